# The CTest entries of a test program: each runs a few consecutive GoogleTest
# suites in one process (--gtest_filter=A.*:B.*), gathered until the entry
# holds CASES_PER_ENTRY cases, so that the program starts once for them rather
# than once per suite or case: under emulation the start of a Qt program and
# its first drawing cost more than most suites. Suites named by the ALONE
# pattern stand alone. An entry is named after its suite, or after its first
# suite and how many follow ("model.TieValueTest+5"), and is labelled with the
# names of its suites (ctest -L); a failing entry's output names the case.
#
# The suites are listed when CTest runs (through the emulator where one is set),
# not at build time, as gtest_discover_tests does in its PRE_TEST mode.
set(ZUNA_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesAdd.cmake)

function(zuna_add_gtest_suites target)
  cmake_parse_arguments(arg "" "PREFIX;TIMEOUT;CASES_PER_ENTRY;ALONE" "ENVIRONMENT" ${ARGN})
  if(NOT arg_CASES_PER_ENTRY)
    set(arg_CASES_PER_ENTRY 1)
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  set(include_file "${base}_include.cmake")
  set(tests_file "${base}_tests.cmake")
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
    "  if(NOT EXISTS \"${tests_file}\" OR NOT \"${tests_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"${ZUNA_GTEST_SUITES_SCRIPT}\")\n"
    "    set(ZUNA_TEST_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])\n"
    "    set(ZUNA_TEST_EMULATOR [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])\n"
    "    set(ZUNA_TEST_PREFIX [==[${arg_PREFIX}]==])\n"
    "    set(ZUNA_TEST_ENVIRONMENT [==[${arg_ENVIRONMENT}]==])\n"
    "    set(ZUNA_TEST_TIMEOUT [==[${arg_TIMEOUT}]==])\n"
    "    set(ZUNA_TEST_CASES_PER_ENTRY [==[${arg_CASES_PER_ENTRY}]==])\n"
    "    set(ZUNA_TEST_ALONE [==[${arg_ALONE}]==])\n"
    "    set(ZUNA_TESTS_FILE [==[${tests_file}]==])\n"
    "    include([==[${ZUNA_GTEST_SUITES_SCRIPT}]==])\n"
    "  endif()\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
