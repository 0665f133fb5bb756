# Run after a test program is built (cmake -P): writes CTEST_FILE with one CTest test per
# GoogleTest suite of TEST_EXECUTABLE, named TEST_PREFIX + the suite's name, which runs the
# suite's tests in one process (--gtest_filter=<suite>.*), in TEST_WORKING_DIR, through
# TEST_EXECUTOR when set, with TEST_PROPERTIES (pairs of a property and its value). With
# TEST_WATCH (a command that runs another, e.g. SonvaraRunWhole.py --as-is with its limits), each
# runs under it, named.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${TEST_EXECUTOR} "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}${errors}")
endif()

# Only the suites' lines matter ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."); the tests'
# lines, indented, may hold any text, so list separators and brackets in them are dropped first.
string(REGEX REPLACE "[][;]" " " output "${output}")
string(REPLACE "\n" ";" lines "${output}")

set(script "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    set(name "${TEST_PREFIX}${suite}")
    set(command "")
    set(watch "")
    if(TEST_WATCH)
      set(watch ${TEST_WATCH} "--name=${name}")
    endif()
    foreach(arg IN LISTS watch TEST_EXECUTOR ITEMS "${TEST_EXECUTABLE}" "--gtest_filter=${suite}.*")
      string(APPEND command " [==[${arg}]==]")
    endforeach()
    string(APPEND script "add_test([==[${name}]==]${command})\n")
    set(properties " WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]")
    set(pending "")
    foreach(item IN LISTS TEST_PROPERTIES)
      if(pending STREQUAL "")
        set(pending "${item}")
      else()
        string(APPEND properties " ${pending} [==[${item}]==]")
        set(pending "")
      endif()
    endforeach()
    string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES${properties})\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
