# Helpers shared by every folder's CMake file.

# Generated headers (the libraries' export macros) live in the build tree under the same
# include prefixes as the sources.
set(SONVARA_GENERATED_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)
set(SONVARA_INCLUDE_ROOTS ${PROJECT_SOURCE_DIR}/Src ${PROJECT_SOURCE_DIR}/include ${SONVARA_GENERATED_INCLUDE_ROOT})

# Precompiled headers: the standard library and the platform's string and error headers for
# libraries over the platform layer, GoogleTest for test programs. They shorten a build without
# a compiler cache by about a quarter; with a warm cache they cost more than they save (the
# cache hashes the large precompiled header for every source), so they are on by default only
# without ccache. With ccache they hit only when the cache may ignore their time stamps and
# sees the preprocessed header (-fpch-preprocess).
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(SONVARA_PCH_DEFAULT OFF)
else()
  set(SONVARA_PCH_DEFAULT ON)
endif()
option(SONVARA_PCH "Precompile the headers every source includes" ${SONVARA_PCH_DEFAULT})
set(SONVARA_PCH_STD <algorithm> <cstdint> <cstring> <functional> <map> <memory> <mutex> <string> <vector>)
set(SONVARA_PCH_PLATFORM "${PROJECT_SOURCE_DIR}/Src/platform/core/CString.h"
                         "${PROJECT_SOURCE_DIR}/Src/platform/core/Errors.h")
if(SONVARA_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
endif()

# sonvara_precompile(TARGET HEADERS...): precompiled headers of a target when SONVARA_PCH is on.
function(sonvara_precompile target)
  if(SONVARA_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Shared libraries name every library they use: a missing link line fails at link time, not
# when a program loads the library. Sanitizer runtimes are linked into programs only, so the
# check is left to ordinary builds.
if(SONVARA_SANITIZE STREQUAL "")
  set(SONVARA_NO_UNDEFINED -Wl,-z,defs)
else()
  set(SONVARA_NO_UNDEFINED "")
endif()

include(GenerateExportHeader)

# sonvara_library(NAME SHARED|MODULE|STATIC [WINDOWLESS] SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
#
# LINKS are the libraries the public headers need (linked publicly); PRIVATE_LINKS those only
# the sources use. Symbols are hidden unless a declaration carries the library's export macro:
# NAME_EXPORT from "<folder>/<NAME>Export.h", generated into the build tree (the folder is the
# library's folder below Src/, e.g. "platform/core/PlatformCoreExport.h").
#
# WINDOWLESS: the library and its test programs (those whose first LINKS entry it is) must not
# reach the window layer. At the end of configuration their whole link closure is walked and
# configuration stops if PlatformUi or a Qt6:: target is in it; a CTest test checks with ldd
# that the built files load no Qt library.
function(sonvara_library name kind)
  cmake_parse_arguments(ARG "WINDOWLESS" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  if(ARG_WINDOWLESS)
    set_property(GLOBAL APPEND PROPERTY SONVARA_WINDOWLESS_LIBRARIES ${name})
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY SONVARA_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC ${SONVARA_INCLUDE_ROOTS})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/Src ${CMAKE_CURRENT_SOURCE_DIR})
  string(TOUPPER ${name} upper)
  generate_export_header(${name}
    EXPORT_MACRO_NAME ${upper}_EXPORT
    EXPORT_FILE_NAME ${SONVARA_GENERATED_INCLUDE_ROOT}/${folder}/${name}Export.h)
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(kind STREQUAL "SHARED")
    target_link_options(${name} PRIVATE ${SONVARA_NO_UNDEFINED})
  endif()
  # Libraries over the platform layer also precompile its most included headers (not the
  # windowed layer, whose sources include Qt's headers first).
  if(name STREQUAL "PlatformCore" OR ((ARG_LINKS OR ARG_PRIVATE_LINKS) AND NOT name STREQUAL "PlatformUi"))
    sonvara_precompile(${name} ${SONVARA_PCH_STD} ${SONVARA_PCH_PLATFORM})
  else()
    sonvara_precompile(${name} ${SONVARA_PCH_STD})
  endif()
endfunction()

# sonvara_interface(NAME HEADERS ...): an interface of headers only, whose calls several libraries
# implement (a vendor's library and its simulations): an INTERFACE target that libraries link to
# include its headers, each implementation among them. Its calls carry NAME_EXPORT from
# "<folder>/<NAME>Export.h", generated into the build tree: default visibility, in whichever
# library defines them. HEADERS are paths relative to the folder.
function(sonvara_interface name)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${SONVARA_INCLUDE_ROOTS})
  set(headers "")
  foreach(header IN LISTS ARG_HEADERS)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
    list(APPEND headers ${path})
  endforeach()
  set_property(TARGET ${name} PROPERTY SONVARA_INTERFACE_HEADERS ${headers})
  set_property(GLOBAL APPEND PROPERTY SONVARA_INTERFACES ${name})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/Src ${CMAKE_CURRENT_SOURCE_DIR})
  string(TOUPPER ${name} upper)
  file(CONFIGURE OUTPUT ${SONVARA_GENERATED_INCLUDE_ROOT}/${folder}/${name}Export.h CONTENT
"#pragma once
// Generated: the export macro of the interface ${name}, which several libraries implement.
#define ${upper}_EXPORT __attribute__((visibility(\"default\")))
")
endfunction()

# sonvara_engine_and_ui(ENGINE UI SHARED|STATIC [SOURCES ...] [LINKS ...] [PRIVATE_LINKS ...]
#                       [UI_SOURCES ...] [UI_LINKS ...] [UI_PRIVATE_LINKS ...])
#
# A folder's engine and its window library, declared together so that the folder shows which is
# which: the engine's sources sit in the folder (by default its *.cpp), the window library's in
# its ui/ folder (by default ui/*.cpp), the tests of the windows in ui/tests/. The engine is
# WINDOWLESS; the window library links it publicly (first, before UI_LINKS). Configuration stops,
# naming the file, at an engine source inside ui/ or a window source outside it (or in
# ui/tests/). Sources are paths relative to the folder or absolute.
function(sonvara_engine_and_ui engine ui kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS;UI_SOURCES;UI_LINKS;UI_PRIVATE_LINKS" ${ARGN})
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  set(ui_folder ${folder}/ui)
  set(ui_tests_folder ${folder}/ui/tests)
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${folder}/*.cpp)
  endif()
  if(NOT ARG_UI_SOURCES)
    file(GLOB ARG_UI_SOURCES CONFIGURE_DEPENDS ${folder}/ui/*.cpp)
  endif()
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX ui_folder "${path}" NORMALIZE in_ui)
    if(in_ui)
      file(RELATIVE_PATH shown ${folder} ${path})
      message(FATAL_ERROR "${engine} is the engine of ${ui}, but its source ${shown} lies in ui/, "
        "which holds the windows")
    endif()
  endforeach()
  foreach(source IN LISTS ARG_UI_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX ui_folder "${path}" NORMALIZE in_ui)
    cmake_path(IS_PREFIX ui_tests_folder "${path}" NORMALIZE in_tests)
    file(RELATIVE_PATH shown ${folder} ${path})
    if(NOT in_ui)
      message(FATAL_ERROR "${ui} is the window library of ${engine}, but its source ${shown} lies "
        "outside ui/")
    elseif(in_tests)
      message(FATAL_ERROR "${ui} is the window library of ${engine}, but its source ${shown} lies "
        "in ui/tests/, which holds the tests of the windows")
    endif()
  endforeach()
  sonvara_library(${engine} ${kind} WINDOWLESS
    SOURCES ${ARG_SOURCES} LINKS ${ARG_LINKS} PRIVATE_LINKS ${ARG_PRIVATE_LINKS})
  list(REMOVE_ITEM ARG_UI_LINKS ${engine})
  sonvara_library(${ui} ${kind}
    SOURCES ${ARG_UI_SOURCES} LINKS ${engine} ${ARG_UI_LINKS} PRIVATE_LINKS ${ARG_UI_PRIVATE_LINKS})
endfunction()

# sonvara_program(NAME [WINDOWLESS] SOURCES ... [LINKS ...]): a program of the suite, its symbols
# hidden. WINDOWLESS: as for a library, configuration stops when the program reaches the window
# layer, and a CTest test checks with ldd that it loads no Qt library.
function(sonvara_program name)
  cmake_parse_arguments(ARG "WINDOWLESS" "" "SOURCES;LINKS" ${ARGN})
  if(ARG_WINDOWLESS)
    set_property(GLOBAL APPEND PROPERTY SONVARA_WINDOWLESS_PROGRAMS ${name})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${SONVARA_INCLUDE_ROOTS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# What one CTest test runs. suite: one GoogleTest suite in one process ("Fundrel.Kalender" runs
# every test of the suite Kalender); test: one test per process ("Fundrel.Kalender.CalendarWeeks");
# program: the whole program in one process, its tests shuffled, from a fresh folder
# ("Fundrel.FundrelTests"). Starting a program costs a quarter of a second under
# AddressSanitizer; there are four times as many tests as suites and fifteen times as many suites
# as programs, so on two cores whole programs take a third less time than suites.
set(SONVARA_TEST_UNIT suite CACHE STRING "What one CTest test runs: suite, test or program")
set_property(CACHE SONVARA_TEST_UNIT PROPERTY STRINGS suite test program)
if(NOT SONVARA_TEST_UNIT MATCHES "^(suite|test|program)$")
  message(FATAL_ERROR "SONVARA_TEST_UNIT is '${SONVARA_TEST_UNIT}'; it takes suite, test or program")
endif()
set(SONVARA_ADD_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SonvaraAddSuites.cmake)
set(SONVARA_RUN_WHOLE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SonvaraRunWhole.py)
# The command that runs any other test command as it is and stops it early, naming it, when it
# hangs (see SonvaraRunWhole.py --as-is): ${SONVARA_WATCH} --name=TEST [limits] COMMAND ARGS...
set(SONVARA_WATCH /usr/bin/python3 ${SONVARA_RUN_WHOLE_SCRIPT} --as-is)

# A test run whole is stopped when one of its tests runs longer than this (seconds), naming it;
# TEST_TIME_LIMITS of sonvara_tests gives longer tests their own ("Suite.Test=SECONDS", the name
# may end in '*'). Under the sanitizers tests take several times as long.
if(SONVARA_SANITIZE STREQUAL "")
  set(SONVARA_TEST_TIME_LIMIT 120 CACHE STRING "Seconds one test of a program run whole may take")
else()
  set(SONVARA_TEST_TIME_LIMIT 300 CACHE STRING "Seconds one test of a program run whole may take")
endif()

# The variables a test program's CTest run gets, for the program to set at its start when they are
# not set (Src/platform/testing/TestEnvironment.cpp), so that it runs by hand from any folder:
# SONVARA_TESTDATA (the folder's testdata) and the leading VAR=value entries of ENVIRONMENT, paths
# in the tree given relative to it. LD_PRELOAD is left out: it acts only when a program starts.
# The command ENVIRONMENT runs the program under (xvfb-run for the OpenGL tests) becomes "wrap"
# lines: started by hand without a display, the program starts itself again under it.
function(sonvara_test_environment_file name environment)
  set(lines "")
  set(wrapping FALSE)
  foreach(entry IN LISTS environment)
    if(wrapping OR NOT entry MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
      set(wrapping TRUE)
      string(APPEND lines "wrap ${entry}\n")
      continue()
    endif()
    set(variable ${CMAKE_MATCH_1})
    set(value "${CMAKE_MATCH_2}")
    if(variable STREQUAL "LD_PRELOAD")
      continue()
    endif()
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${value}" NORMALIZE inside)
    if(inside AND IS_ABSOLUTE "${value}")
      file(RELATIVE_PATH value ${PROJECT_SOURCE_DIR} "${value}")
      string(APPEND lines "tree ${variable}=${value}\n")
    else()
      string(APPEND lines "set ${variable}=${value}\n")
    endif()
  endforeach()
  # Last: a variable is set only once, so ENVIRONMENT's own SONVARA_TESTDATA comes first.
  file(RELATIVE_PATH testdata ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/testdata)
  string(APPEND lines "tree SONVARA_TESTDATA=${testdata}\n")
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/test-environments/$<TARGET_FILE_NAME:${name}>.env CONTENT "${lines}")
endfunction()

# sonvara_tests(NAME SOURCES ... LINKS ... [LIBRARY name] [LABELS ...] [ENVIRONMENT VAR=value ...]
# [TEST_TIME_LIMITS Suite.Test=SECONDS ...]):
# a GoogleTest program run by CTest. Its tests are named after the library they test, e.g.
# "Fundrel.Kalender" (per test: "Fundrel.Kalender.CalendarWeeks"; whole: "Fundrel.FundrelTests"),
# so `ctest -R '^Fundrel\.'` runs one library's tests; the library is LIBRARY, or else the first
# of LINKS.
function(sonvara_tests name)
  cmake_parse_arguments(ARG "" "LIBRARY" "SOURCES;LINKS;LABELS;ENVIRONMENT;TEST_TIME_LIMITS" ${ARGN})
  if(NOT ARG_LIBRARY)
    list(GET ARG_LINKS 0 ARG_LIBRARY)
  endif()
  list(GET ARG_LINKS 0 subject)
  set_property(GLOBAL APPEND PROPERTY SONVARA_TEST_PROGRAMS_OF_${subject} ${name})
  set_property(GLOBAL PROPERTY SONVARA_TEST_PREFIX_OF_${subject} ${ARG_LIBRARY})
  set_property(GLOBAL PROPERTY SONVARA_TEST_ENVIRONMENT_OF_${name} "${ARG_ENVIRONMENT}")
  set_property(GLOBAL PROPERTY SONVARA_TEST_LIBRARY_OF_${name} ${ARG_LIBRARY})
  set_property(GLOBAL APPEND PROPERTY SONVARA_TEST_PROGRAMS ${name})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${SONVARA_INCLUDE_ROOTS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} PlatformTesting PlatformBuildPaths PlatformApplicationEndEnvironment
    PlatformTestEnvironment GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  sonvara_test_environment_file(${name} "${ARG_ENVIRONMENT}")
  sonvara_precompile(${name} ${SONVARA_PCH_STD} <gtest/gtest.h>)
  if(NOT SONVARA_TEST_OPTIMIZE STREQUAL "")
    target_compile_options(${name} PRIVATE -O${SONVARA_TEST_OPTIMIZE})
  endif()
  # The fuzzer's coverage is for the libraries; a test program's own sources need none.
  if(SONVARA_FUZZ)
    target_compile_options(${name} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  set(properties ENVIRONMENT "SONVARA_TESTDATA=${CMAKE_CURRENT_SOURCE_DIR}/testdata")
  # Further variables go through `cmake -E env` (a test property cannot carry a list here).
  if(ARG_ENVIRONMENT)
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${ARG_ENVIRONMENT})
  endif()
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if("tsan" IN_LIST ARG_LABELS)
    add_dependencies(tsan-tests ${name})
  endif()
  # The build without sanitizers also runs each program whole, in three shuffled orders, each
  # from a fresh folder, one CTest test per order ("Fundrel.Whole.FundrelTests.Seed7", label
  # whole; see SonvaraRunWhole.py). A run stops itself before CTest's 900 s and names the test
  # it stood in.
  get_property(emulator TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR)
  string(JOIN "|" executor ${emulator})
  set(whole_command /usr/bin/python3 ${SONVARA_RUN_WHOLE_SCRIPT} "--executor=${executor}"
      --time-limit=870 --test-time-limit=${SONVARA_TEST_TIME_LIMIT})
  if(ARG_TEST_TIME_LIMITS)
    string(JOIN "," limits ${ARG_TEST_TIME_LIMITS})
    list(APPEND whole_command "--test-time-limits=${limits}")
  endif()
  if(SONVARA_SANITIZE STREQUAL "" AND NOT SONVARA_TEST_UNIT STREQUAL "program")
    foreach(seed 7 11 23)
      add_test(NAME ${ARG_LIBRARY}.Whole.${name}.Seed${seed}
               COMMAND ${whole_command} --seeds=${seed} $<TARGET_FILE:${name}>)
      set_tests_properties(${ARG_LIBRARY}.Whole.${name}.Seed${seed} PROPERTIES LABELS whole
        ENVIRONMENT "SONVARA_TESTDATA=${CMAKE_CURRENT_SOURCE_DIR}/testdata")
    endforeach()
  endif()
  if(SONVARA_TEST_UNIT STREQUAL "program")
    # Shuffled by SONVARA_TEST_SEED's seed (1 without it), which scripts/test.sh changes per run.
    # Until CTest has timed them, the programs with the most sources start first: the long ones
    # then do not end the phase alone.
    list(LENGTH ARG_SOURCES sources)
    add_test(NAME ${ARG_LIBRARY}.${name} COMMAND ${whole_command} $<TARGET_FILE:${name}>)
    set_tests_properties(${ARG_LIBRARY}.${name} PROPERTIES ${properties} COST ${sources})
  elseif(SONVARA_TEST_UNIT STREQUAL "suite")
    # One CTest test per suite, listed when the program is built (see SonvaraAddSuites.cmake).
    # A suite stops itself before the 600 s scripts/test.sh gives it, and when one of its tests
    # runs longer than its own limit, naming the test.
    set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    set(watch ${SONVARA_WATCH} --time-limit=570 --test-time-limit=${SONVARA_TEST_TIME_LIMIT})
    if(ARG_TEST_TIME_LIMITS)
      list(APPEND watch "--test-time-limits=${limits}")
    endif()
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -D "TEST_EXECUTABLE=$<TARGET_FILE:${name}>" "-DTEST_EXECUTOR=${emulator}"
              "-DTEST_WORKING_DIR=${CMAKE_CURRENT_SOURCE_DIR}" "-DTEST_PREFIX=${ARG_LIBRARY}."
              "-DTEST_WATCH=${watch}"
              "-DTEST_PROPERTIES=${properties}" "-DCTEST_FILE=${ctest_file}" -P ${SONVARA_ADD_SUITES_SCRIPT}
      BYPRODUCTS ${ctest_file}
      VERBATIM)
    # A program not built yet shows as one test that fails, as GoogleTest's discovery does.
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
    file(WRITE ${include_file}
      "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nelse()\n"
      "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  else()
    gtest_discover_tests(${name}
      TEST_PREFIX "${ARG_LIBRARY}."
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      DISCOVERY_TIMEOUT 120
      PROPERTIES ${properties})
  endif()
endfunction()

# sonvara_fake_clock_tests(PROGRAM FILTER): the tests of PROGRAM (declared by sonvara_tests in the
# same folder) that FILTER names (a --gtest_filter) start programs of this build under libfaketime.
# A sanitizer build cannot run them (they skip there, see platform/testing/Processes.h), so the
# build without sanitizers runs them as one CTest test of their own, "<Library>.FakeClock", label
# fakeclock, which scripts/test.sh runs in every case, like the desktop tests.
function(sonvara_fake_clock_tests name filter)
  if(NOT SONVARA_SANITIZE STREQUAL "")
    return()
  endif()
  get_property(library GLOBAL PROPERTY SONVARA_TEST_LIBRARY_OF_${name})
  get_property(emulator TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR)
  string(JOIN "|" executor ${emulator})
  add_test(NAME ${library}.FakeClock
           COMMAND /usr/bin/python3 ${SONVARA_RUN_WHOLE_SCRIPT} "--executor=${executor}" --seeds=1
                   --time-limit=870 --test-time-limit=${SONVARA_TEST_TIME_LIMIT} "--gtest-filter=${filter}"
                   $<TARGET_FILE:${name}>)
  set_tests_properties(${library}.FakeClock PROPERTIES LABELS fakeclock
    ENVIRONMENT "SONVARA_TESTDATA=${CMAKE_CURRENT_SOURCE_DIR}/testdata")
endfunction()

# sonvara_test_by_hand(LIBRARY PROGRAM): a CTest test "<LIBRARY>.ByHand.<PROGRAM>" that runs the
# test program whole, as someone runs it by hand: from a fresh folder outside the tree and
# without SONVARA_TESTDATA, so that it finds its data as it does from any folder; and
# "<LIBRARY>.ByHand.<PROGRAM>.DataFolderMissing": with SONVARA_TESTDATA naming no folder, the
# program stops at once and names both folders.
function(sonvara_test_by_hand library program)
  add_test(NAME ${library}.ByHand.${program}
           COMMAND ${CMAKE_COMMAND} -E env --unset=SONVARA_TESTDATA
                   /usr/bin/python3 ${SONVARA_RUN_WHOLE_SCRIPT} --seeds=1 $<TARGET_FILE:${program}>)
  add_test(NAME ${library}.ByHand.${program}.DataFolderMissing
           COMMAND ${CMAKE_COMMAND} -E env SONVARA_TESTDATA=/nonexistent/testdata $<TARGET_FILE:${program}>)
  set_tests_properties(${library}.ByHand.${program}.DataFolderMissing PROPERTIES
    PASS_REGULAR_EXPRESSION "the test data folder /nonexistent/testdata \\(SONVARA_TESTDATA\\) does not exist; this program's is /")
endfunction()

# sonvara_benchmark(NAME SOURCES ... LINKS ...): a Google Benchmark program, built, never run by CTest.
# With SONVARA_BENCHMARKS off (the sanitizer builds of scripts/test.sh) it is built only when asked
# for by name: the normal build already shows that it compiles and links.
option(SONVARA_BENCHMARKS "Build the benchmark programs with everything else" ON)
function(sonvara_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(NOT SONVARA_BENCHMARKS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
  target_include_directories(${name} PRIVATE ${SONVARA_INCLUDE_ROOTS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} PlatformBuildPaths benchmark::benchmark benchmark::benchmark_main Threads::Threads)
endfunction()

# sonvara_string_table(TARGET FILE [NAMESPACE NAME]): compiles the string table in FILE (a
# resource text file beside the library's sources; format described in platform/core/Resources.h)
# into TARGET. The table is registered under the library's module handle when the library loads.
# With NAMESPACE, the ids the table names ("12 NoData<TAB>text") become constants in that
# namespace, in the generated header "<folder>/<TARGET>TextIds.h" (one target per table may ask).
set(SONVARA_STRING_TABLE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SonvaraStringTable.cmake)
function(sonvara_string_table target file)
  cmake_parse_arguments(ARG "" "NAMESPACE" "" ${ARGN})
  get_filename_component(input ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH input_name ${PROJECT_SOURCE_DIR} ${input})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_StringTable.cpp)
  set(outputs ${output})
  set(header_options "")
  if(ARG_NAMESPACE)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/Src ${CMAKE_CURRENT_SOURCE_DIR})
    set(header ${SONVARA_GENERATED_INCLUDE_ROOT}/${folder}/${target}TextIds.h)
    list(APPEND outputs ${header})
    set(header_options -DHEADER=${header} -DNAMESPACE=${ARG_NAMESPACE})
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DINPUT_NAME=${input_name} -DOUTPUT=${output} -DLIBRARY=${target}
            ${header_options}
            -P ${SONVARA_STRING_TABLE_SCRIPT}
    DEPENDS ${input} ${SONVARA_STRING_TABLE_SCRIPT}
    COMMENT "String table of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  if(NOT target STREQUAL "PlatformCore")
    target_link_libraries(${target} PRIVATE PlatformCore)
  endif()
endfunction()

# What `target` links: its own links (public and private) and its interface's.
function(sonvara_direct_links target out)
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# The target a link item names, aliases resolved; empty for what is no target. Static libraries
# list their private links as $<LINK_ONLY:...>; other generator expressions and the directory
# markers of links made in another folder are no targets.
function(sonvara_link_target item out)
  string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
  if(NOT TARGET "${item}")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  get_target_property(aliased ${item} ALIASED_TARGET)
  if(aliased)
    set(item ${aliased})
  endif()
  set(${out} ${item} PARENT_SCOPE)
endfunction()

# The link path from `target` to the first window-layer target (PlatformUi or a Qt6:: target)
# in its link closure, public and private, e.g. "Nodara -> Facetta -> PlatformUi"; empty when
# there is none.
function(sonvara_window_link_path target out)
  set(queue ${target})
  set(seen ${target})
  while(queue)
    list(POP_FRONT queue current)
    sonvara_direct_links(${current} links)
    foreach(item IN LISTS links)
      sonvara_link_target("${item}" item)
      if(NOT item OR item IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${item})
      set("from_${item}" ${current})
      if(item STREQUAL "PlatformUi" OR item MATCHES "^Qt6::")
        set(path ${item})
        set(step ${item})
        while(NOT step STREQUAL target)
          set(step ${from_${step}})
          string(PREPEND path "${step} -> ")
        endwhile()
        set(${out} "${path}" PARENT_SCOPE)
        return()
      endif()
      list(APPEND queue ${item})
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Run once all folders are read (links may be added after a target is declared): stops
# configuration at a windowless library or test program that reaches the window layer, and adds
# one test per windowless library that checks its built files with ldd.
set(SONVARA_WINDOWLESS_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SonvaraWindowlessCheck.cmake)
# A windowless target's own sources and the headers beside them include nothing of the window
# system: no Qt, no platform/ui and no window library's header (a folder named ui).
function(sonvara_check_windowless_includes target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(files "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|h)$" AND NOT source MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE path)
      list(APPEND files "${path}")
      cmake_path(GET path PARENT_PATH directory)
      list(APPEND directories "${directory}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES directories)
  foreach(directory IN LISTS directories)
    file(GLOB headers "${directory}/*.h")
    list(APPEND files ${headers})
  endforeach()
  list(REMOVE_DUPLICATES files)
  foreach(file IN LISTS files)
    if(NOT EXISTS "${file}")
      continue()
    endif()
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]*[>/]|Qt[A-Za-z]*/|platform/ui/|[^>\"]*/ui/)")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${file}")
      message(FATAL_ERROR "${target} is windowless but ${shown} has \"${line}\"")
    endforeach()
  endforeach()
endfunction()

# The targets whose headers `target` may include: itself, what it links and, through those, what
# they link publicly (the usage requirements a link brings).
function(sonvara_include_closure target out)
  set(closure ${target})
  sonvara_direct_links(${target} queue)
  while(queue)
    list(POP_FRONT queue item)
    sonvara_link_target("${item}" item)
    if(NOT item OR item IN_LIST closure)
      continue()
    endif()
    list(APPEND closure ${item})
    get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# Every library's own sources, and the headers beside them, include the tree's headers only from
# what they link: a header of a folder is provided by the libraries with sources in that folder
# (or declared there) and by the interface that lists it. A header beside the sources may include
# what any library or test program with sources in its folder links (test helpers' headers serve
# the programs; a test program provides no headers). Headers of folders without a library are not
# checked.
function(sonvara_check_linked_includes)
  get_property(libraries GLOBAL PROPERTY SONVARA_LIBRARIES)
  get_property(test_programs GLOBAL PROPERTY SONVARA_TEST_PROGRAMS)
  get_property(interfaces GLOBAL PROPERTY SONVARA_INTERFACES)
  set(root ${PROJECT_SOURCE_DIR}/Src)
  set(folders "")
  foreach(library IN LISTS libraries test_programs)
    get_target_property(sources ${library} SOURCES)
    get_target_property(declared ${library} SOURCE_DIR)
    set(program FALSE)
    if(library IN_LIST test_programs)
      set(program TRUE)
    endif()
    file(RELATIVE_PATH folder ${root} ${declared})
    if(NOT program)
      list(APPEND "provides_${folder}" ${library})
    endif()
    set("cpp_of_${library}" "")
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(cpp|h)$" OR source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${declared}" NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX root "${path}" NORMALIZE inside)
      if(NOT inside)
        continue()
      endif()
      list(APPEND "cpp_of_${library}" "${path}")
      cmake_path(GET path PARENT_PATH directory)
      file(RELATIVE_PATH folder ${root} ${directory})
      if(NOT program)
        list(APPEND "provides_${folder}" ${library})
      endif()
      list(APPEND "owners_${folder}" ${library})
      list(APPEND folders ${folder})
    endforeach()
  endforeach()
  foreach(interface IN LISTS interfaces)
    get_target_property(headers ${interface} SONVARA_INTERFACE_HEADERS)
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH shown ${root} ${header})
      list(APPEND "provides_${shown}" ${interface})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(problems "")
  # One file against the targets it may include from (allowed), shown as `who`.
  macro(sonvara_check_file_includes file who)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"/]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
      cmake_path(GET included PARENT_PATH included_folder)
      set(providers ${provides_${included_folder}} ${provides_${included}})
      if(NOT providers)
        continue()
      endif()
      set(reached FALSE)
      foreach(provider IN LISTS providers)
        if(provider IN_LIST allowed)
          set(reached TRUE)
          break()
        endif()
      endforeach()
      if(NOT reached)
        list(REMOVE_DUPLICATES providers)
        file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${file}")
        string(JOIN ", " named ${providers})
        list(APPEND problems "${shown} (${who}) includes \"${included}\", but links none of ${named}")
      endif()
    endforeach()
  endmacro()
  foreach(program IN LISTS test_programs)
    sonvara_include_closure(${program} allowed)
    set("closure_of_${program}" ${allowed})
  endforeach()
  foreach(library IN LISTS libraries)
    sonvara_include_closure(${library} allowed)
    set("closure_of_${library}" ${allowed})
    foreach(file IN LISTS cpp_of_${library})
      if(file MATCHES "\\.cpp$")
        sonvara_check_file_includes("${file}" ${library})
      endif()
    endforeach()
  endforeach()
  foreach(folder IN LISTS folders)
    set(allowed "")
    foreach(owner IN LISTS owners_${folder})
      list(APPEND allowed ${closure_of_${owner}})
    endforeach()
    file(GLOB headers "${root}/${folder}/*.h")
    list(REMOVE_DUPLICATES owners_${folder})
    string(JOIN ", " who ${owners_${folder}})
    foreach(header IN LISTS headers)
      sonvara_check_file_includes("${header}" "${who}")
    endforeach()
  endforeach()
  if(problems)
    string(JOIN "\n  " text ${problems})
    message(FATAL_ERROR "Includes of what is not linked:\n  ${text}")
  endif()
endfunction()

function(sonvara_check_windowless)
  sonvara_check_linked_includes()
  get_property(libraries GLOBAL PROPERTY SONVARA_WINDOWLESS_LIBRARIES)
  get_property(windowless_programs GLOBAL PROPERTY SONVARA_WINDOWLESS_PROGRAMS)
  foreach(library IN LISTS libraries windowless_programs)
    sonvara_check_windowless_includes(${library})
    get_property(programs GLOBAL PROPERTY SONVARA_TEST_PROGRAMS_OF_${library})
    set(files "")
    get_target_property(type ${library} TYPE)
    if(type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      list(APPEND files "$<TARGET_FILE:${library}>")
    endif()
    foreach(target IN ITEMS ${library} ${programs})
      sonvara_window_link_path(${target} path)
      if(path)
        string(REGEX REPLACE ".* -> " "" reached "${path}")
        if(target STREQUAL library)
          message(FATAL_ERROR "${library} is windowless but links ${reached} via ${path}")
        endif()
        message(FATAL_ERROR "${target} tests the windowless ${library} but links ${reached} via "
          "${path}; its window tests belong in a program that tests the library's Ui target")
      endif()
      get_property(environment GLOBAL PROPERTY SONVARA_TEST_ENVIRONMENT_OF_${target})
      if(environment MATCHES "QT_QPA_PLATFORM")
        message(FATAL_ERROR "${target} tests the windowless ${library} but sets QT_QPA_PLATFORM")
      endif()
    endforeach()
    foreach(program IN LISTS programs)
      list(APPEND files "$<TARGET_FILE:${program}>")
    endforeach()
    if(files)
      get_property(prefix GLOBAL PROPERTY SONVARA_TEST_PREFIX_OF_${library})
      if(NOT prefix)
        set(prefix ${library})
      endif()
      string(JOIN "|" joined ${files})
      add_test(NAME ${prefix}.Windowless.${library}LoadsNoQt
        COMMAND ${CMAKE_COMMAND} "-DFILES=${joined}" -P ${SONVARA_WINDOWLESS_CHECK_SCRIPT})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL sonvara_check_windowless)

# The check that no compile definition names the tree's or the build's folder.
include(${CMAKE_CURRENT_LIST_DIR}/SonvaraFolderFreeDefinitions.cmake)

# The check itself, on a small project: a window link through a static library's private link
# and through an interface library stops configuration with the path; a clean closure passes.
if(PROJECT_NAME STREQUAL "Sonvara")
  foreach(case ui qt program clean)
    add_test(NAME Sonvara.Windowless.Check_${case}
      COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/tests/windowless
              -B ${PROJECT_BINARY_DIR}/windowless-check/${case} -G ${CMAKE_GENERATOR} -DCASE=${case})
  endforeach()
  set_tests_properties(Sonvara.Windowless.Check_program PROPERTIES
    PASS_REGULAR_EXPRESSION "Tool is windowless but links PlatformUi via[ \n]+Tool[ \n]+->[ \n]+Middle[ \n]+->[ \n]+PlatformUi")
  set_tests_properties(Sonvara.Windowless.Check_ui PROPERTIES
    PASS_REGULAR_EXPRESSION "Engine is windowless but links PlatformUi via[ \n]+Engine[ \n]+->[ \n]+Middle[ \n]+->[ \n]+PlatformUi")
  # An engine and its window library declared together: the folders are checked, the engine is
  # windowless (tests/engine-and-ui).
  # Each refusal: the case and the message, whose words configuration may wrap across lines.
  set(engine_and_ui_refusals
    "engine_in_ui|Engine is the engine of EngineUi, but its source ui/EngineWindow.cpp lies in ui/"
    "ui_outside|EngineUi is the window library of Engine, but its source Engine.cpp lies outside ui/"
    "ui_in_tests|EngineUi is the window library of Engine, but its source ui/tests/EngineWindowTests.cpp lies in ui/tests/"
    "ui_dotdot|EngineUi is the window library of Engine, but its source uiextra/Extra.cpp lies outside ui/"
    "engine_window|Engine is windowless but links PlatformUi via Engine -> PlatformUi")
  foreach(case clean explicit ${engine_and_ui_refusals})
    string(REGEX REPLACE "\\|.*" "" name "${case}")
    add_test(NAME Sonvara.Windowless.EngineAndUi_${name}
      COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/tests/engine-and-ui
              -B ${PROJECT_BINARY_DIR}/engine-and-ui-check/${name} -G ${CMAKE_GENERATOR} -DCASE=${name})
    if(case MATCHES "\\|(.*)")
      string(REPLACE " " "[ \n]+" expected "${CMAKE_MATCH_1}")
      set_tests_properties(Sonvara.Windowless.EngineAndUi_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
    endif()
  endforeach()
  # Includes of what a library does not link stop configuration, naming the file and the header
  # (tests/linked-includes).
  set(linked_includes_refusals
    "unlinked|Src/upper/UsesLower.cpp (Upper) includes \"lower/Lower.h\", but links none of Lower"
    "private|Src/upper/UsesLower.cpp (Upper) includes \"lower/Lower.h\", but links none of Lower"
    "beside_interface|Src/upper/UsesImpl.cpp (Upper) includes \"api/Impl.h\", but links none of Impl"
    "header|Src/upper/Upper.h (Upper) includes \"lower/Lower.h\", but links none of Lower")
  foreach(case clean ${linked_includes_refusals})
    string(REGEX REPLACE "\\|.*" "" name "${case}")
    add_test(NAME Sonvara.LinkedIncludes.Check_${name}
      COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/tests/linked-includes
              -B ${PROJECT_BINARY_DIR}/linked-includes-check/${name} -G ${CMAKE_GENERATOR} -DCASE=${name})
    if(case MATCHES "\\|(.*)")
      string(REGEX REPLACE "([().])" "\\\\\\1" expected "${CMAKE_MATCH_1}")
      string(REPLACE " " "[ \n]+" expected "${expected}")
      set_tests_properties(Sonvara.LinkedIncludes.Check_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
    endif()
  endforeach()
  # The string-table generator refuses a name on two lines, a name for two ids and an id under two
  # names, each with the file and the line.
  set(refusals
    "name_twice|name_twice.str:4: the name First is given twice \\(first at line 2\\)"
    "name_two_ids|name_two_ids.str:4: the name First stands for 3 here and for 1 at line 2"
    "id_two_names|id_two_names.str:5: the id 1 is named Erste here and First at line 3")
  foreach(refusal IN LISTS refusals)
    string(REPLACE "|" ";" refusal "${refusal}")
    list(GET refusal 0 case)
    list(GET refusal 1 expected)
    # CMake wraps the message.
    string(REPLACE " " "[ \n]+" expected "${expected}")
    set(out ${PROJECT_BINARY_DIR}/stringtable-check/${case})
    add_test(NAME Sonvara.StringTable.Refuses_${case}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_LIST_DIR}/tests/stringtable/${case}.str
              -DOUTPUT=${out}.cpp -DLIBRARY=Check -DHEADER=${out}.h -DNAMESPACE=check_text
              -P ${SONVARA_STRING_TABLE_SCRIPT})
    # The script stops with a fatal error whose message names the file and the line.
    set_tests_properties(Sonvara.StringTable.Refuses_${case} PROPERTIES
      PASS_REGULAR_EXPRESSION "CMake Error at [^\n]*SonvaraStringTable.cmake[^\n]*\n[^\n]*${expected}")
  endforeach()
  # The runner of whole test programs on a stand-in program: a test that hangs is stopped at its
  # own time limit and named, with what it started.
  add_test(NAME Sonvara.RunWhole
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/tests/run-whole/check_run_whole_test.py
            ${SONVARA_RUN_WHOLE_SCRIPT})
  # The check that every batched source compiles on its own, on a small unity build.
  add_test(NAME Sonvara.StandaloneCheck
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/tests/standalone/check_standalone_test.py
            ${PROJECT_SOURCE_DIR}/scripts/check-standalone.py ${CMAKE_COMMAND})
  set_tests_properties(Sonvara.Windowless.Check_qt PROPERTIES
    PASS_REGULAR_EXPRESSION "Engine is windowless but links Qt6::Core via[ \n]+Engine[ \n]+->[ \n]+Middle[ \n]+->[ \n]+Plain[ \n]+->[ \n]+Qt6::Core")
endif()
