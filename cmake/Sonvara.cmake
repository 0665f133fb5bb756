# Helpers shared by every folder's CMake file.

set(SONVARA_INCLUDE_ROOTS ${PROJECT_SOURCE_DIR}/Src ${PROJECT_SOURCE_DIR}/include)

# sonvara_library(NAME SHARED|MODULE|STATIC SOURCES ... LINKS ... [PRIVATE_LINKS ...])
function(sonvara_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} ${kind} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${SONVARA_INCLUDE_ROOTS})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()

# sonvara_tests(NAME SOURCES ... LINKS ... [LABELS ...] [ENVIRONMENT VAR=value ...]): a GoogleTest
# program run by CTest.
function(sonvara_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${SONVARA_INCLUDE_ROOTS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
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
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${properties})
endfunction()

# sonvara_benchmark(NAME SOURCES ... LINKS ...): a Google Benchmark program, built, never run by CTest.
function(sonvara_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${SONVARA_INCLUDE_ROOTS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
endfunction()

# sonvara_string_table(TARGET FILE): compiles the string table in FILE (a resource text file
# beside the library's sources; format described in platform/core/Resources.h) into TARGET. The
# table is registered under the library's module handle when the library loads.
set(SONVARA_STRING_TABLE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SonvaraStringTable.cmake)
function(sonvara_string_table target file)
  get_filename_component(input ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_StringTable.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DLIBRARY=${target}
            -P ${SONVARA_STRING_TABLE_SCRIPT}
    DEPENDS ${input} ${SONVARA_STRING_TABLE_SCRIPT}
    COMMENT "String table of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  if(NOT target STREQUAL "PlatformCore")
    target_link_libraries(${target} PRIVATE PlatformCore)
  endif()
endfunction()
