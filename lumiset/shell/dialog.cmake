# The shell's part of lumiset_dialog (the library is created in panel/panel.cmake): the main
# dialog's lifecycle, the About box, the application object and the registered messages.
target_sources(lumiset_dialog PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/about_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_lifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/power_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registered_messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_position.cpp)

# The program. Its process-wide objects (resources, application object, registered messages)
# are made in program_objects.cpp; main comes from afx_main.
add_executable(lumiset ${CMAKE_CURRENT_LIST_DIR}/program_objects.cpp)
target_link_libraries(lumiset PRIVATE lumiset_dialog afx_main)
