# Sanitizer and fuzzing builds.
#
#   SONVARA_SANITIZE=address  AddressSanitizer + UndefinedBehaviorSanitizer (+ LeakSanitizer),
#                             halting on the first error.
#   SONVARA_SANITIZE=thread   ThreadSanitizer (SONVARA_TSAN=ON is the same).
#   SONVARA_FUZZ=ON           libFuzzer targets (clang only); implies SONVARA_SANITIZE=address and
#                             instruments every library for coverage.
#
# sonvara_fuzzer(NAME SOURCES ... LINKS ... CORPUS dir [DICT file] [LABELS ...]) adds one fuzz
# target. In a fuzz build it is a libFuzzer program; in every other build the same source is
# linked to a small driver that feeds it each file of the corpus once, as a CTest test (label
# fuzz), so a corpus entry that once crashed a reader stays a regression test everywhere. LABELS
# adds labels to that test: tsan for a target whose reader starts threads.

set(SONVARA_SANITIZE "" CACHE STRING "Sanitizer build: empty, address (with undefined) or thread")
set_property(CACHE SONVARA_SANITIZE PROPERTY STRINGS "" address thread)
option(SONVARA_TSAN "Build with ThreadSanitizer (same as SONVARA_SANITIZE=thread)" OFF)
option(SONVARA_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
set(SONVARA_FUZZ_SMOKE_RUNS 20000 CACHE STRING "Inputs each fuzz target runs in the CTest smoke run")
set(SONVARA_FUZZ_SMOKE_BUDGET 240 CACHE STRING
  "Seconds the CTest smoke runs of all fuzz targets take together, run one after another")

if(SONVARA_TSAN)
  set(SONVARA_SANITIZE thread)
endif()
if(SONVARA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SONVARA_FUZZ needs clang (configure with CXX=clang++-14 CC=clang-14)")
  endif()
  if(SONVARA_SANITIZE STREQUAL "thread")
    message(FATAL_ERROR "SONVARA_FUZZ runs with AddressSanitizer, not ThreadSanitizer")
  endif()
  set(SONVARA_SANITIZE address)
endif()

if(SONVARA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(SONVARA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT SONVARA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "SONVARA_SANITIZE must be empty, address or thread, not '${SONVARA_SANITIZE}'")
endif()

if(SONVARA_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz programs link libFuzzer itself.
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
  add_custom_target(fuzz)
endif()

# The test programs that start threads carry the label tsan; this target builds them all, so a
# ThreadSanitizer build need not build the rest.
add_custom_target(tsan-tests)

# Every fuzz target with its corpus (and dictionary), one a line, for long runs by hand.
set(SONVARA_FUZZ_LIST ${PROJECT_BINARY_DIR}/fuzz-targets.txt)
file(WRITE ${SONVARA_FUZZ_LIST} "")

function(sonvara_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;DICT" "SOURCES;LINKS;LABELS" ${ARGN})
  if(NOT ARG_CORPUS)
    message(FATAL_ERROR "sonvara_fuzzer(${name}): CORPUS is required")
  endif()
  get_filename_component(corpus ${ARG_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${SONVARA_INCLUDE_ROOTS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} PlatformBuildPaths)
  set(dict "")
  if(ARG_DICT)
    get_filename_component(dict ${ARG_DICT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(SONVARA_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz ${name})
    file(APPEND ${SONVARA_FUZZ_LIST} "${name} ${corpus} ${dict}\n")
    # A short run from the corpus; what it finds new goes to a folder of the build, not the tree.
    set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}-new)
    file(MAKE_DIRECTORY ${scratch})
    set_property(GLOBAL APPEND PROPERTY SONVARA_FUZZ_SMOKE_TARGETS ${name})
    set_property(GLOBAL PROPERTY SONVARA_FUZZ_SMOKE_${name} "${CMAKE_CURRENT_BINARY_DIR}|${scratch}|${corpus}|${dict}")
    get_property(scheduled GLOBAL PROPERTY SONVARA_FUZZ_SMOKE_SCHEDULED)
    if(NOT scheduled)
      # The budget is shared out once every target is known: at the end of the top folder.
      set_property(GLOBAL PROPERTY SONVARA_FUZZ_SMOKE_SCHEDULED ON)
      cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL sonvara_fuzz_smoke_tests)
    endif()
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/FuzzReplay.cpp)
    # Outside the target's batches: the driver asks whether the target has a start of its own.
    set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/FuzzReplay.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    # The replay names each input before it runs it: one that hangs is stopped and named.
    add_test(NAME ${name}.corpus COMMAND ${SONVARA_WATCH} --name=${name}.corpus --time-limit=570 --quiet-limit=120
                                         $<TARGET_FILE:${name}> ${corpus})
    set(labels fuzz ${ARG_LABELS})
    set_tests_properties(${name}.corpus PROPERTIES LABELS "${labels}")
    if("tsan" IN_LIST ARG_LABELS)
      add_dependencies(tsan-tests ${name})
    endif()
  endif()
endfunction()

# The smoke runs: each target replays its whole corpus, then runs inputs of its own until it has
# run SONVARA_FUZZ_SMOKE_RUNS or its share of SONVARA_FUZZ_SMOKE_BUDGET is spent, whichever
# comes first. The budget is for all targets together, so CI's time does not grow with their
# number; readers that touch files run a few dozen inputs a second and end on the time.
function(sonvara_fuzz_smoke_tests)
  get_property(targets GLOBAL PROPERTY SONVARA_FUZZ_SMOKE_TARGETS)
  list(LENGTH targets count)
  math(EXPR seconds "${SONVARA_FUZZ_SMOKE_BUDGET} / ${count}")
  if(seconds LESS 1)
    set(seconds 1)
  endif()
  foreach(name IN LISTS targets)
    get_property(entry GLOBAL PROPERTY SONVARA_FUZZ_SMOKE_${name})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 folder)
    list(GET entry 1 scratch)
    list(GET entry 2 corpus)
    list(GET entry 3 dict)
    set(options -runs=${SONVARA_FUZZ_SMOKE_RUNS} -max_total_time=${seconds} -seed=1 -timeout=60)
    if(dict)
      file(RELATIVE_PATH dict ${folder} ${dict})
      list(APPEND options -dict=${dict})
    endif()
    # Stopped and named when it hangs where libFuzzer's own -timeout does not reach (its start, or
    # libFuzzer itself), and failed when it fuzzes nothing (--fuzz; see SonvaraRunWhole.py).
    # The folders (and the dictionary) are named relative to the working folder, as by hand, so that a target that
    # moves elsewhere before libFuzzer has read them shows as fuzzing nothing.
    file(RELATIVE_PATH scratch ${folder} ${scratch})
    file(RELATIVE_PATH corpus ${folder} ${corpus})
    add_test(NAME ${name}.smoke
             COMMAND ${SONVARA_WATCH} --name=${name}.smoke --fuzz --time-limit=870 --quiet-limit=120
                     $<TARGET_FILE:${name}> ${options} ${scratch} ${corpus}
             WORKING_DIRECTORY ${folder})
    # Started first, so that the long runs overlap the many short tests.
    set_tests_properties(${name}.smoke PROPERTIES LABELS fuzz COST 1000)
  endforeach()
endfunction()
