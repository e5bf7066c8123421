# Tests of the preview control and its media graph (run with the framework's streaming threads)
# and of the compatibility driver's device-path rewrite.
vistrel_test(lumiset_preview_tests threads
  ${CMAKE_CURRENT_LIST_DIR}/preview_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_build_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_downstream_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_running_test.cpp)
target_link_libraries(lumiset_preview_tests PRIVATE lumiset_preview media_test_support)

# The control's colours, the driver's readiness flag and the device-path rewrite: no graph.
vistrel_test(lumiset_preview_unit_tests unit
  ${CMAKE_CURRENT_LIST_DIR}/preview_colour_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_readiness_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_vfw_test.cpp)
target_link_libraries(lumiset_preview_unit_tests PRIVATE lumiset_preview)
