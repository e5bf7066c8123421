# The program's command line, run as built without a display.
add_test(NAME lumiset_command_line COMMAND ${CMAKE_CURRENT_LIST_DIR}/command_line.sh)
set_tests_properties(lumiset_command_line PROPERTIES
  LABELS integration
  ENVIRONMENT "LUMISET=$<TARGET_FILE:lumiset>;VERSION=${PROJECT_VERSION}")
