# Tests of the program's main dialog, its panel and the application object, run against the
# real libTessvid and the installed camera (libTessvid is loaded by its recorded path).
vistrel_test(lumiset_dialog_tests integration
  ${CMAKE_CURRENT_LIST_DIR}/dialog_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_app_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_camera_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_lifecycle_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_panel_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_position_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_power_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_resources_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_sliders_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_stills_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/still_capture_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/still_file_test.cpp)
target_link_libraries(lumiset_dialog_tests PRIVATE lumiset_dialog glimmercam capturesink private_bus)
# The still tests read the PNG files back with cairo.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VistrelStillTests REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(lumiset_dialog_tests PRIVATE PkgConfig::VistrelStillTests)
add_dependencies(lumiset_dialog_tests Tessvid)
target_compile_definitions(lumiset_dialog_tests PRIVATE
  TESSVID_LIBRARY_PATH="$<TARGET_FILE:Tessvid>")
