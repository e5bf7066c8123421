# lumiset_binding: the binding to libTessvid, the registry readers and the setting accessors.
# This folder is configured before shell/, so the library starts here and shell/binding.cmake
# adds its own sources. Headers are included as "shell/..." and "panel/..." (root: lumiset/).
add_library(lumiset_binding STATIC
  ${CMAKE_CURRENT_LIST_DIR}/retry_rule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/setting_accessors.cpp)
target_include_directories(lumiset_binding PUBLIC
  ${PROJECT_SOURCE_DIR}/lumiset
  # The public header of libTessvid, for the entry-point types only: never linked.
  ${PROJECT_SOURCE_DIR}/tessvid)
target_link_libraries(lumiset_binding PUBLIC platform afx)
