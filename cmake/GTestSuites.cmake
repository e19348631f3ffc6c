# One CTest entry per GoogleTest suite of a test program. Each entry runs its
# suite's cases in one process (--gtest_filter=Suite.*), so the program starts
# once per suite rather than once per case: under emulation the start of a Qt
# program costs more than most cases. A failing entry's output names the case.
#
# The suites are listed when CTest runs (through the emulator where one is set),
# not at build time, as gtest_discover_tests does in its PRE_TEST mode.
set(ZUNA_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesAdd.cmake)

function(zuna_add_gtest_suites target)
  cmake_parse_arguments(arg "" "PREFIX;TIMEOUT" "ENVIRONMENT" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  set(include_file "${base}_include.cmake")
  set(tests_file "${base}_tests.cmake")
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
    "  if(NOT EXISTS \"${tests_file}\" OR NOT \"${tests_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    set(ZUNA_TEST_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])\n"
    "    set(ZUNA_TEST_EMULATOR [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])\n"
    "    set(ZUNA_TEST_PREFIX [==[${arg_PREFIX}]==])\n"
    "    set(ZUNA_TEST_ENVIRONMENT [==[${arg_ENVIRONMENT}]==])\n"
    "    set(ZUNA_TEST_TIMEOUT [==[${arg_TIMEOUT}]==])\n"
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
