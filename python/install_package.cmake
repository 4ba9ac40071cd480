# cmake --install of the package trafo, run at install time with the prefix given then: the
# extension, the package's Python files and the catalogues into the folder the interpreter the
# module was built for looks for packages in under that prefix (Debian's /usr/local:
# lib/python3.X/dist-packages; the user's ~/.local: the user's site folder), or, under a prefix it
# does not look in (a virtual environment's, a folder of one's own), lib/python3.X/site-packages.
# TRAFO_PYTHON_INSTALL_DIR, when set at configuration, says where instead.
#
# Given: trafo_python_interpreter, trafo_python_dir (empty: find it), trafo_python_module,
# trafo_python_files, trafo_python_locale.
if(trafo_python_dir STREQUAL "")
  set(find_site [=[
import os, site, sys
prefix = os.path.abspath(sys.argv[1])
folders = [site.getusersitepackages()] + site.getsitepackages()
under = [os.path.relpath(os.path.abspath(f), prefix) for f in folders
         if os.path.commonpath([os.path.abspath(f), prefix]) == prefix]
# The nearest under the prefix: /usr's own dist-packages, not /usr/local's.
under.sort(key=lambda f: len(f.split(os.sep)))
print(under[0] if under else "lib/python%d.%d/site-packages" % sys.version_info[:2])
]=])
  execute_process(COMMAND ${trafo_python_interpreter} -c "${find_site}" ${CMAKE_INSTALL_PREFIX}
                  OUTPUT_VARIABLE trafo_python_dir OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE found)
  if(NOT found EQUAL 0 OR trafo_python_dir STREQUAL "")
    message(FATAL_ERROR "${trafo_python_interpreter} does not say where its packages go")
  endif()
endif()
if(NOT IS_ABSOLUTE "${trafo_python_dir}")
  set(trafo_python_dir "${CMAKE_INSTALL_PREFIX}/${trafo_python_dir}")
endif()
file(INSTALL DESTINATION "${trafo_python_dir}/trafo" TYPE MODULE FILES "${trafo_python_module}")
file(INSTALL DESTINATION "${trafo_python_dir}/trafo" TYPE FILE FILES ${trafo_python_files})
file(INSTALL DESTINATION "${trafo_python_dir}/trafo" TYPE DIRECTORY FILES "${trafo_python_locale}")
execute_process(COMMAND ${trafo_python_interpreter} -c
                "import sys; print('%d.%d' % sys.version_info[:2])"
                OUTPUT_VARIABLE trafo_python_version OUTPUT_STRIP_TRAILING_WHITESPACE)
message(STATUS "The Python module trafo is in ${trafo_python_dir}, built for "
               "${trafo_python_interpreter} (Python ${trafo_python_version}): import it with that "
               "interpreter")
