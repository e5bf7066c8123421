# Tests of the preview control and its media graph (run with the framework's streaming threads)
# and of the compatibility driver's device-path rewrite.
vistrel_test(lumiset_preview_tests threads
  ${CMAKE_CURRENT_LIST_DIR}/preview_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_build_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_downstream_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_fake_classes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_running_test.cpp)
target_link_libraries(lumiset_preview_tests PRIVATE lumiset_preview media_test_support)

# A server that stands in for the framework's filter graph or capture graph builder, for the
# failures the framework's own objects never produce.
add_library(fake_media_classes SHARED ${CMAKE_CURRENT_LIST_DIR}/fake_media_classes.cpp)
target_link_libraries(fake_media_classes PRIVATE platform)
target_link_options(fake_media_classes PRIVATE -Wl,--no-undefined)
add_dependencies(lumiset_preview_tests fake_media_classes)
target_compile_definitions(lumiset_preview_tests PRIVATE
  FAKE_MEDIA_CLASSES_PATH="$<TARGET_FILE:fake_media_classes>")

# The control's colours, the driver's readiness flag and the device-path rewrite: no graph.
vistrel_test(lumiset_preview_unit_tests unit
  ${CMAKE_CURRENT_LIST_DIR}/preview_colour_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_readiness_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_vfw_test.cpp)
target_link_libraries(lumiset_preview_unit_tests PRIVATE lumiset_preview)
