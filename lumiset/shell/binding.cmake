# The shell's part of lumiset_binding (the library is created in panel/settings.cmake).
target_sources(lumiset_binding PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/camera_library_binding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_library_handle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_library_wrappers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/driver_parameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_path.cpp)
