# Knobs that trade debugging comfort for build time; scripts/test.sh (and so CI) turns them on.
# Left at their defaults, a build is what its CMAKE_BUILD_TYPE says.
#
#   SONVARA_DEBUG_INFO=full|lines|none  debug information: the build type's (full), line tables
#                                       only (enough for the sanitizers' reports), or none.
#   SONVARA_OPTIMIZE=<level>            overrides the build type's -O level (e.g. 1).
#   SONVARA_TEST_OPTIMIZE=<level>       the -O level of the test programs' own sources (the
#                                       libraries they test keep theirs).
#   SONVARA_LINKER=<name>               links with -fuse-ld=<name> (e.g. lld).
#   CMAKE_UNITY_BUILD=ON                compiles each target's sources in batches of
#                                       CMAKE_UNITY_BUILD_BATCH_SIZE. A source that cannot share
#                                       a batch (it defines a name another source of the target
#                                       defines too) leaves it with
#                                       set_source_files_properties(X.cpp PROPERTIES
#                                       SKIP_UNITY_BUILD_INCLUSION ON).

set(SONVARA_DEBUG_INFO full CACHE STRING "Debug information: full (the build type's), lines or none")
set_property(CACHE SONVARA_DEBUG_INFO PROPERTY STRINGS full lines none)
set(SONVARA_OPTIMIZE "" CACHE STRING "Optimisation level instead of the build type's (empty: the build type's)")
set(SONVARA_TEST_OPTIMIZE "" CACHE STRING "Optimisation level of the test programs' own sources (empty: as the rest)")
set(SONVARA_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: the compiler's default)")

# Options given here come after the build type's flags on the command line, so they win.
if(SONVARA_DEBUG_INFO STREQUAL "none")
  add_compile_options(-g0)
elseif(SONVARA_DEBUG_INFO STREQUAL "lines")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-gline-tables-only)
  else()
    add_compile_options(-g1)
  endif()
elseif(NOT SONVARA_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "SONVARA_DEBUG_INFO must be full, lines or none, not '${SONVARA_DEBUG_INFO}'")
endif()

if(NOT SONVARA_OPTIMIZE STREQUAL "")
  add_compile_options(-O${SONVARA_OPTIMIZE})
endif()

if(NOT SONVARA_LINKER STREQUAL "")
  add_link_options(-fuse-ld=${SONVARA_LINKER})
endif()

# In a unity batch every source but the first is an included file, so g++ takes a type of one
# source that holds another's unnamed-namespace type for a header's, which it warns about.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()
