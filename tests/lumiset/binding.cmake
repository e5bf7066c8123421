# Tests of the binding to libTessvid, the registry readers and the setting accessors. Three
# stand-ins for the library, exporting different subsets of its names, are built beside them.
foreach(variant 1 2 3)
  add_library(fake_tessvid_${variant} SHARED ${CMAKE_CURRENT_LIST_DIR}/fake_tessvid.cpp)
  target_compile_definitions(fake_tessvid_${variant} PRIVATE FAKE_TESSVID_VARIANT=${variant})
  target_include_directories(fake_tessvid_${variant} PRIVATE ${PROJECT_SOURCE_DIR}/tessvid)
  target_link_libraries(fake_tessvid_${variant} PRIVATE platform)
endforeach()

vistrel_test(lumiset_binding_tests integration
  ${CMAKE_CURRENT_LIST_DIR}/binding_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_camera_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_library_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_parameters_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_path_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_retry_test.cpp)
target_link_libraries(lumiset_binding_tests PRIVATE lumiset_binding glimmercam)
# The libraries under test are loaded by path, never linked.
add_dependencies(lumiset_binding_tests Tessvid fake_tessvid_1 fake_tessvid_2 fake_tessvid_3)
target_compile_definitions(lumiset_binding_tests PRIVATE
  TESSVID_LIBRARY_PATH="$<TARGET_FILE:Tessvid>"
  FAKE_TESSVID_1_PATH="$<TARGET_FILE:fake_tessvid_1>"
  FAKE_TESSVID_2_PATH="$<TARGET_FILE:fake_tessvid_2>"
  FAKE_TESSVID_3_PATH="$<TARGET_FILE:fake_tessvid_3>")

# The installer, in-process through its core and as the program itself.
vistrel_test(setup_tests integration ${CMAKE_CURRENT_LIST_DIR}/binding_setup_test.cpp)
target_link_libraries(setup_tests PRIVATE setup_core)
add_dependencies(setup_tests setup reg Tessvid Turnix user_station_helper)
target_compile_definitions(setup_tests PRIVATE
  TESSVID_LIBRARY_PATH="$<TARGET_FILE:Tessvid>"
  STATION_HELPER_PATH="$<TARGET_FILE:user_station_helper>"
  SETUP_TOOL_PATH="$<TARGET_FILE:setup>"
  REG_TOOL_PATH="$<TARGET_FILE:reg>")
