# Sources of the file dialog and the help system. platform/CMakeLists.txt already takes every
# .cpp of this folder; this list is for a build that names its sources.
include_guard(GLOBAL)
target_sources(trafo_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/file_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dir_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_window.cpp
)
