# What an install puts where: `cmake --install` of the build into an empty folder, and the
# Debian package that `cpack -G DEB` makes, checked file by file.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... [-DCHECK_PACKAGE=ON] -P check_install.cmake
cmake_minimum_required(VERSION 3.25)

set(expected
    bin/quorvan
    bin/ts450-sim
    share/doc/quorvan/README.md
    share/man/man1/quorvan.1.gz
    share/man/man1/ts450-sim.1.gz)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/root"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
file(GLOB_RECURSE installed RELATIVE "${WORK_DIR}/root" "${WORK_DIR}/root/*")
list(SORT installed)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

foreach(page quorvan ts450-sim)
  execute_process(COMMAND gzip -dc "${WORK_DIR}/root/share/man/man1/${page}.1.gz"
                  OUTPUT_VARIABLE roff RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT roff MATCHES "^\\.TH ")
    message(FATAL_ERROR "${page}.1.gz is not a gzipped manual page")
  endif()
endforeach()
execute_process(COMMAND "${WORK_DIR}/root/bin/quorvan" --version OUTPUT_VARIABLE version
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version MATCHES "^quorvan ")
  message(FATAL_ERROR "the installed quorvan does not run: ${status} ${version}")
endif()

if(CHECK_PACKAGE)
  execute_process(COMMAND cpack -G DEB -B "${WORK_DIR}/package"
                  WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  file(GLOB debs "${WORK_DIR}/package/quorvan_*.deb")
  list(LENGTH debs count)
  if(NOT status EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack -G DEB made no package: ${out}")
  endif()
  execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE contents)
  foreach(path IN LISTS expected)
    if(NOT contents MATCHES " \\./usr/${path}\n")
      message(FATAL_ERROR "the package lacks /usr/${path}:\n${contents}")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb -f ${debs} Package Depends Section OUTPUT_VARIABLE fields)
  foreach(needed "Package: quorvan" "Section: hamradio" "libc6 \\(>= " "libncursesw6 \\(>= "
                 "libstdc\\+\\+6 \\(>= ")
    if(NOT fields MATCHES "${needed}")
      message(FATAL_ERROR "the package's control lacks ${needed}:\n${fields}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
