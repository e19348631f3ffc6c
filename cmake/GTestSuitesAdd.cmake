# Run by CTest (see GTestSuites.cmake): lists the suites of ZUNA_TEST_EXECUTABLE
# and writes their add_test calls into ZUNA_TESTS_FILE. A program that cannot
# list its cases becomes one failing entry that says why.
execute_process(
  COMMAND ${ZUNA_TEST_EMULATOR} "${ZUNA_TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_error
  RESULT_VARIABLE listing_result
  TIMEOUT 300)

set(content "")
if(NOT listing_result EQUAL 0)
  string(APPEND content "add_test([==[${ZUNA_TEST_PREFIX}LISTING_FAILED]==] ${CMAKE_COMMAND} -E echo "
                        "[==[${ZUNA_TEST_EXECUTABLE} --gtest_list_tests failed: ${listing_result} ${listing_error}]==])\n"
                        "set_tests_properties([==[${ZUNA_TEST_PREFIX}LISTING_FAILED]==] PROPERTIES WILL_FAIL TRUE)\n")
else()
  # Suite lines start at the left margin and end with a dot; typed and
  # parameterised suites carry a comment after it. Case lines are indented.
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(cases_of_${suite} 0)
    elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
      math(EXPR cases_of_${suite} "${cases_of_${suite}} + 1")
    endif()
  endforeach()

  # One entry for the suites gathered: named after the suite where it is one,
  # after the first and how many follow it where they are several; each
  # suite's name is a label of the entry (ctest -L).
  function(zuna_add_entry)
    list(GET gathered 0 first)
    list(LENGTH gathered count)
    if(count EQUAL 1)
      set(name "${ZUNA_TEST_PREFIX}${first}")
    else()
      math(EXPR more "${count} - 1")
      set(name "${ZUNA_TEST_PREFIX}${first}+${more}")
    endif()
    list(TRANSFORM gathered APPEND ".*" OUTPUT_VARIABLE patterns)
    list(JOIN patterns ":" filter)
    string(APPEND content
      "add_test([==[${name}]==] ${ZUNA_TEST_EMULATOR} [==[${ZUNA_TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${ZUNA_TEST_ENVIRONMENT}]==] LABELS [==[${gathered}]==]")
    if(ZUNA_TEST_TIMEOUT)
      string(APPEND content " TIMEOUT ${ZUNA_TEST_TIMEOUT}")
    endif()
    string(APPEND content ")\n")
    set(content "${content}" PARENT_SCOPE)
  endfunction()

  # Consecutive suites are gathered into one entry until it holds
  # ZUNA_TEST_CASES_PER_ENTRY cases. A suite that holds as many by itself
  # stands alone, as does one named by ZUNA_TEST_ALONE (the instantiations a
  # long suite was split into, to run side by side).
  set(gathered "")
  set(gathered_cases 0)
  foreach(suite IN LISTS suites)
    if(cases_of_${suite} GREATER_EQUAL ZUNA_TEST_CASES_PER_ENTRY OR
       (ZUNA_TEST_ALONE AND suite MATCHES "${ZUNA_TEST_ALONE}"))
      if(NOT gathered STREQUAL "")
        zuna_add_entry()
      endif()
      set(gathered "${suite}")
      zuna_add_entry()
      set(gathered "")
      set(gathered_cases 0)
      continue()
    endif()
    list(APPEND gathered "${suite}")
    math(EXPR gathered_cases "${gathered_cases} + ${cases_of_${suite}}")
    if(gathered_cases GREATER_EQUAL ZUNA_TEST_CASES_PER_ENTRY)
      zuna_add_entry()
      set(gathered "")
      set(gathered_cases 0)
    endif()
  endforeach()
  if(NOT gathered STREQUAL "")
    zuna_add_entry()
  endif()
endif()
file(WRITE "${ZUNA_TESTS_FILE}" "${content}")
