# Run by CTest (see GTestSuites.cmake): lists the suites of ZUNA_TEST_EXECUTABLE
# and writes one add_test per suite into ZUNA_TESTS_FILE. A program that cannot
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
  # parameterised suites carry a comment after it.
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      set(name "${ZUNA_TEST_PREFIX}${suite}")
      string(APPEND content
        "add_test([==[${name}]==] ${ZUNA_TEST_EMULATOR} [==[${ZUNA_TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${ZUNA_TEST_ENVIRONMENT}]==]")
      if(ZUNA_TEST_TIMEOUT)
        string(APPEND content " TIMEOUT ${ZUNA_TEST_TIMEOUT}")
      endif()
      string(APPEND content ")\n")
    endif()
  endforeach()
endif()
file(WRITE "${ZUNA_TESTS_FILE}" "${content}")
