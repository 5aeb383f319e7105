# What an install puts where: `cmake --install` of the build into an empty folder, and the
# Debian package that `cpack -G DEB` makes, checked file by file: the programs stripped, the
# bash completion where bash-completion loads it from, the copyright file and changelog, and
# the package as lintian judges it (no error, no warning).
#   cmake -DBUILD_DIR=... -DWORK_DIR=... [-DCHECK_PACKAGE=ON -DLINTIAN=...] -P check_install.cmake
cmake_minimum_required(VERSION 3.25)

set(expected
    bin/quorvan
    bin/ts450-sim
    share/bash-completion/completions/quorvan
    share/bash-completion/completions/ts450-sim
    share/doc/quorvan/README.md
    share/doc/quorvan/changelog.gz
    share/doc/quorvan/copyright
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
if(NOT status EQUAL 0 OR NOT version MATCHES "^quorvan .*\nLicense GPLv3\\+: GNU GPL version 3")
  message(FATAL_ERROR "the installed quorvan does not run: ${status} ${version}")
endif()

# A plain install leaves no debug information and no compiler notes in the programs.
foreach(program quorvan ts450-sim)
  execute_process(COMMAND readelf -S -W "${WORK_DIR}/root/bin/${program}" OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.debug_|\\.symtab|\\.comment")
    message(FATAL_ERROR "bin/${program} is not stripped:\n${sections}")
  endif()
endforeach()

# The copyright file is in Debian's machine-readable form under the GPL 3 or later, and the
# changelog a Debian changelog whose newest entry is this version.
file(READ "${WORK_DIR}/root/share/doc/quorvan/copyright" copyright)
foreach(needed "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
               "\nFiles: \\*\n" "\nLicense: GPL-3\\+\n" "/usr/share/common-licenses/GPL-3")
  if(NOT copyright MATCHES "${needed}")
    message(FATAL_ERROR "the copyright file lacks ${needed}:\n${copyright}")
  endif()
endforeach()
execute_process(COMMAND gzip -dc "${WORK_DIR}/root/share/doc/quorvan/changelog.gz"
                OUTPUT_FILE "${WORK_DIR}/changelog")
execute_process(COMMAND dpkg-parsechangelog -l "${WORK_DIR}/changelog" -S Version
                OUTPUT_VARIABLE changelog_version OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "^quorvan ([^\n]*)" version_line "${version}")
if(NOT "quorvan ${changelog_version}" STREQUAL version_line)
  message(FATAL_ERROR "the changelog's newest entry is '${changelog_version}', the program is "
                      "'${version_line}'")
endif()

# bash-completion finds the scripts where the install put them (a prefix in XDG_DATA_DIRS, as
# /usr and /usr/local are) and loads the completion of each program.
set(loader /usr/share/bash-completion/bash_completion)
if(NOT EXISTS ${loader})
  message(FATAL_ERROR "the test needs bash-completion (${loader})")
endif()
foreach(program quorvan ts450-sim)
  string(REPLACE "-" "_" function "_${program}")
  execute_process(
    COMMAND env "XDG_DATA_DIRS=${WORK_DIR}/root/share" "BASH_COMPLETION_USER_DIR=${WORK_DIR}/none"
            bash --norc --noprofile -c
            "source ${loader} && __load_completion ${program} && complete -p ${program}"
    OUTPUT_VARIABLE registered RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT registered STREQUAL "complete -F ${function} ${program}\n")
    message(FATAL_ERROR "bash-completion does not load the completion of ${program}: ${registered}")
  endif()
endforeach()

# The installed completion offers for a device (`--com1 <Tab>`) the serial devices that the
# installed program's --list-ports lists on this machine: /dev/ttyS* with hardware behind them
# among them.
execute_process(COMMAND "${WORK_DIR}/root/bin/quorvan" --list-ports OUTPUT_VARIABLE listing
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorvan --list-ports failed: ${status}")
endif()
string(REGEX MATCHALL "\n  /[^\n]*" listed "${listing}")
list(TRANSFORM listed REPLACE "^\n  " "")
list(SORT listed)
execute_process(
  COMMAND env "XDG_DATA_DIRS=${WORK_DIR}/root/share" "BASH_COMPLETION_USER_DIR=${WORK_DIR}/none"
          bash --norc --noprofile -c
          "source ${loader} && __load_completion quorvan && COMP_WORDS=(quorvan --com1 '') && \
COMP_CWORD=2 && _quorvan && printf '%s\\n' \"\${COMPREPLY[@]}\""
  OUTPUT_VARIABLE offered RESULT_VARIABLE status)
string(REGEX REPLACE "\n$" "" offered "${offered}")
if(offered STREQUAL "")
  set(offered_list)
else()
  string(REPLACE "\n" ";" offered_list "${offered}")
endif()
list(SORT offered_list)
if(NOT status EQUAL 0 OR NOT offered_list STREQUAL listed)
  message(FATAL_ERROR "--com1 <Tab> offers '${offered_list}', --list-ports lists '${listed}'")
endif()
message(STATUS "--com1 <Tab> offers the devices --list-ports lists: '${listed}'")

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
  # The Maintainer comes from the build's cache setting.
  execute_process(COMMAND dpkg-deb -f ${debs} Maintainer OUTPUT_VARIABLE maintainer
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(STRINGS "${BUILD_DIR}/CMakeCache.txt" cached REGEX "^QUORVAN_PACKAGE_MAINTAINER:")
  string(REGEX REPLACE "^[^=]*=" "" cached "${cached}")
  if(NOT maintainer STREQUAL cached)
    message(FATAL_ERROR "the package's Maintainer is '${maintainer}', the cache says '${cached}'")
  endif()

  # lintian, as a distribution runs it: no error and no warning. Informational tags (such as
  # the missing fortified functions of a build without optimisation) are shown, not counted.
  if(NOT LINTIAN)
    message(FATAL_ERROR "the package check needs lintian")
  endif()
  execute_process(COMMAND ${LINTIAN} --tag-display-limit 0 --display-info ${debs}
                  OUTPUT_VARIABLE judged ERROR_VARIABLE lintian_errors RESULT_VARIABLE status)
  message(STATUS "lintian: ${judged}")
  if(judged MATCHES "(^|\n)[EW]: " OR status GREATER 1)
    message(FATAL_ERROR "lintian finds fault with the package (status ${status}):\n${judged}"
                        "${lintian_errors}")
  endif()
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
