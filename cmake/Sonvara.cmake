# Helpers shared by every folder's CMake file.

set(SONVARA_INCLUDE_ROOTS ${PROJECT_SOURCE_DIR}/Src ${PROJECT_SOURCE_DIR}/include)

# sonvara_library(NAME SHARED|MODULE|STATIC SOURCES ... LINKS ... [PRIVATE_LINKS ...])
function(sonvara_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} ${kind} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${SONVARA_INCLUDE_ROOTS})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()

# sonvara_tests(NAME SOURCES ... LINKS ... [LABELS ...]): a GoogleTest program run by CTest.
function(sonvara_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${SONVARA_INCLUDE_ROOTS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "SONVARA_TESTDATA=${CMAKE_CURRENT_SOURCE_DIR}/testdata")
endfunction()

# sonvara_benchmark(NAME SOURCES ... LINKS ...): a Google Benchmark program, built, never run by CTest.
function(sonvara_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${SONVARA_INCLUDE_ROOTS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
endfunction()
