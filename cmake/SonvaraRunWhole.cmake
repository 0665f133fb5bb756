# cmake -DTEST_EXECUTABLE=... [-DTEST_EXECUTOR="a|b|..."] [-DSEEDS="7;11;23"] -P SonvaraRunWhole.cmake:
# runs every test of a test program in one process, once per seed in the order that seed
# shuffles them to, each time from a fresh temporary working folder, so that a test which needs
# what another left behind, or which writes into its working folder, fails here. The folder is
# removed after each run; what a run left in it is named.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" executor "${TEST_EXECUTOR}")
if(NOT SEEDS)
  set(SEEDS 7 11 23)
endif()
set(failed "")
foreach(seed IN LISTS SEEDS)
  execute_process(COMMAND mktemp -d --tmpdir sonvara-whole-XXXXXX
    OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
  if(NOT made EQUAL 0 OR folder STREQUAL "")
    message(FATAL_ERROR "No temporary folder for ${TEST_EXECUTABLE}")
  endif()
  execute_process(
    COMMAND ${executor} "${TEST_EXECUTABLE}" --gtest_shuffle --gtest_random_seed=${seed}
    WORKING_DIRECTORY "${folder}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE result)
  file(GLOB left RELATIVE "${folder}" "${folder}/*" "${folder}/.*")
  file(REMOVE_RECURSE "${folder}")
  if(NOT result EQUAL 0)
    # The summary at the end names the failed tests; the whole output comes first for the reasons.
    message("${output}")
    string(REGEX MATCHALL "\\[  FAILED  \\] [A-Za-z0-9_/.]+" names "${output}")
    list(REMOVE_DUPLICATES names)
    string(REPLACE "[  FAILED  ] " "" names "${names}")
    string(JOIN ", " names ${names})
    list(APPEND failed "seed ${seed}: exit ${result}; failed: ${names}")
  endif()
  if(left)
    string(JOIN ", " left ${left})
    list(APPEND failed "seed ${seed}: left in the working folder: ${left}")
  endif()
endforeach()
if(failed)
  string(JOIN "\n" failed ${failed})
  message(FATAL_ERROR "${TEST_EXECUTABLE} run whole and shuffled:\n${failed}")
endif()
message(STATUS "${TEST_EXECUTABLE}: passed whole with the seeds ${SEEDS}")
