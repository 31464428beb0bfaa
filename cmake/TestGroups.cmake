# hvmeva_add_test_groups(<suite executable> EMULATOR <launcher> [TIMEOUT_PER_CASE <s>] [MAX_TIMEOUT <s>]
#                        [CASES_PER_GROUP <n>])
#
# Registers a gtest suite with ctest as groups of cases: the cases of one
# fixture (one TEST_F class) run in one process, at most CASES_PER_GROUP at a
# time. Starting a test process (its own virtual display, the sanitizers'
# start, the toolkit's start) costs about as much as a short case, so one
# process per case spent most of the suite's time starting processes; the
# cases of one fixture share their set-up code and were written to follow
# each other. The group's name is <suite>.<fixture>, with .part1, .part2 ...
# when a fixture has more cases than a group takes; gtest's output in it
# names a failing case. To run one case, run the suite's executable with
# --gtest_filter=<fixture>.<case> (under Tests/Tools/OwnDisplay.sh).
#
# As with gtest_discover_tests' PRE_TEST mode, the cases are listed when
# ctest runs (the executable is asked with --gtest_list_tests, again only
# once it has been rebuilt), so a build needs no display.
set(HVMEVA_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteTestGroups.cmake)

function(hvmeva_add_test_groups target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EMULATOR;TIMEOUT_PER_CASE;MAX_TIMEOUT;CASES_PER_GROUP" "")
  if(NOT arg_TIMEOUT_PER_CASE)
    set(arg_TIMEOUT_PER_CASE 120)
  endif()
  if(NOT arg_MAX_TIMEOUT)
    set(arg_MAX_TIMEOUT 900)
  endif()
  if(NOT arg_CASES_PER_GROUP)
    set(arg_CASES_PER_GROUP 10)
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(include_file ${base}_groups_include.cmake)
  set(groups_file ${base}_groups.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(executable \"$<TARGET_FILE:${target}>\")
if(EXISTS \"\${executable}\")
  if(NOT EXISTS \"${groups_file}\" OR NOT \"${groups_file}\" IS_NEWER_THAN \"\${executable}\")
    set(HVMEVA_SUITE \"${target}\")
    set(HVMEVA_EXECUTABLE \"\${executable}\")
    set(HVMEVA_EMULATOR \"${arg_EMULATOR}\")
    set(HVMEVA_GROUPS_FILE \"${groups_file}\")
    set(HVMEVA_TIMEOUT_PER_CASE ${arg_TIMEOUT_PER_CASE})
    set(HVMEVA_MAX_TIMEOUT ${arg_MAX_TIMEOUT})
    set(HVMEVA_CASES_PER_GROUP ${arg_CASES_PER_GROUP})
    include(\"${HVMEVA_TEST_GROUPS_SCRIPT}\")
  endif()
  include(\"${groups_file}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
