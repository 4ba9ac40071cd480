# Sources of the file dialog and the help system; included by platform/CMakeLists.txt after the
# trafo_platform target is defined.
include_guard(GLOBAL)
target_sources(trafo_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/file_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dir_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_file.cpp
)
