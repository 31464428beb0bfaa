# Run by ctest (see TestGroups.cmake): lists the cases of HVMEVA_EXECUTABLE
# and writes HVMEVA_GROUPS_FILE, one ctest test per group of cases of one
# fixture.
execute_process(COMMAND "${HVMEVA_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed
                TIMEOUT 60)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${HVMEVA_EXECUTABLE} --gtest_list_tests failed (${listed}):\n${listing}${listing_errors}")
endif()

set(script "")
set(fixture "")
set(cases "")
set(fixture_groups 0)

# Writes the cases gathered so far as one group.
macro(write_group)
  list(LENGTH cases count)
  if(count GREATER 0)
    math(EXPR fixture_groups "${fixture_groups} + 1")
    set(name "${HVMEVA_SUITE}.${fixture}")
    if(fixture_groups GREATER 1 OR split_fixture)
      set(name "${name}.part${fixture_groups}")
    endif()
    list(JOIN cases ":" filter)
    math(EXPR timeout "${count} * ${HVMEVA_TIMEOUT_PER_CASE}")
    if(timeout GREATER HVMEVA_MAX_TIMEOUT)
      set(timeout ${HVMEVA_MAX_TIMEOUT})
    endif()
    string(APPEND script
      "add_test([==[${name}]==] \"${HVMEVA_EMULATOR}\" \"${HVMEVA_EXECUTABLE}\" [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${timeout})\n")
    set(cases "")
  endif()
endmacro()

# Which fixtures have more cases than one group takes (their groups are
# numbered from the first).
set(counts_fixture "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(counts_fixture "${CMAKE_MATCH_1}")
    set(count_${counts_fixture} 0)
  elseif(line MATCHES "^  ([^ ]+)" AND counts_fixture)
    math(EXPR count_${counts_fixture} "${count_${counts_fixture}} + 1")
  endif()
endforeach()

foreach(line IN LISTS lines)
  # "Fixture." (or "Prefix/Fixture.  # TypeParam = ..."), then its cases
  # indented by two ("  Case" or "  Case/0  # GetParam() = ...").
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    write_group()
    set(fixture "${CMAKE_MATCH_1}")
    set(fixture_groups 0)
    set(split_fixture OFF)
    if(count_${fixture} GREATER HVMEVA_CASES_PER_GROUP)
      set(split_fixture ON)
    endif()
  elseif(line MATCHES "^  ([^ ]+)" AND fixture)
    list(APPEND cases "${fixture}.${CMAKE_MATCH_1}")
    list(LENGTH cases count)
    if(count EQUAL HVMEVA_CASES_PER_GROUP)
      write_group()
    endif()
  endif()
endforeach()
write_group()

file(WRITE "${HVMEVA_GROUPS_FILE}" "${script}")
