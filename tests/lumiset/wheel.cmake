# Tests of the thumb-wheel binding and the wheel's codes, with a recording stand-in for the
# thumb-wheel library (built whole, and without two of its names) beside the real libTessvid;
# the real libTurnix.so checks that it accepts what the program hands over.
add_library(fake_turnix SHARED ${CMAKE_CURRENT_LIST_DIR}/fake_turnix.cpp)
add_library(fake_turnix_partial SHARED ${CMAKE_CURRENT_LIST_DIR}/fake_turnix.cpp)
target_compile_definitions(fake_turnix_partial PRIVATE FAKE_TURNIX_PARTIAL)
foreach(fake fake_turnix fake_turnix_partial)
  target_link_libraries(${fake} PRIVATE platform)
endforeach()

vistrel_test(lumiset_wheel_tests integration
  ${CMAKE_CURRENT_LIST_DIR}/dialog_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wheel_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wheel_library_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wheel_codes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wheel_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wheel_notice_test.cpp)
target_link_libraries(lumiset_wheel_tests PRIVATE lumiset_dialog glimmercam)
# The libraries are loaded by path, never linked.
add_dependencies(lumiset_wheel_tests Tessvid Turnix fake_turnix fake_turnix_partial)
target_compile_definitions(lumiset_wheel_tests PRIVATE
  TESSVID_LIBRARY_PATH="$<TARGET_FILE:Tessvid>"
  TURNIX_LIBRARY_PATH="$<TARGET_FILE:Turnix>"
  FAKE_TURNIX_PATH="$<TARGET_FILE:fake_turnix>"
  FAKE_TURNIX_PARTIAL_PATH="$<TARGET_FILE:fake_turnix_partial>")
