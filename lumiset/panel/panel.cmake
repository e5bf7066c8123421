# lumiset_dialog: the main dialog CCameraDlg and its panel. This folder is configured before
# shell/, so the library starts here with the panel's sources and shell/dialog.cmake adds the
# dialog's lifecycle, the About box and the application object.
add_library(lumiset_dialog STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dialog_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/focus_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/focus_routing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_tabs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/radio_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/radio_groups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slider_drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/turnix_codes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/turnix_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/turnix_messages.cpp)
target_include_directories(lumiset_dialog PUBLIC ${PROJECT_SOURCE_DIR}/lumiset)
target_link_libraries(lumiset_dialog PUBLIC lumiset_binding lumiset_preview lumiset_resources afx)
