# Tests of the file dialog and the help system; included by tests/platform/CMakeLists.txt.
include_guard(GLOBAL)
trafo_add_test(test_platform_files
  ${CMAKE_CURRENT_LIST_DIR}/test_file_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_file_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_help_file.cpp
  LIBS trafo_platform)

# The views, and the gallery's use of them with its sample help file.
trafo_add_test(test_platform_file_views
  ${CMAKE_CURRENT_LIST_DIR}/test_file_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_help_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_gallery_files.cpp
  ${PROJECT_SOURCE_DIR}/examples/gallery_files.cpp
  LIBS trafo_platform)
target_compile_definitions(test_platform_file_views PRIVATE
  TRAFO_GALLERY_HELP="${PROJECT_SOURCE_DIR}/examples/gallery.hlp.txt")
