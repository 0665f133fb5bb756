# Unity batches whose files include their sources by relative path.
#
# CMake's own batches (CMAKE_UNITY_BUILD) include every source by its absolute path, so a batch
# file differs between two clones of the tree and the compiler cache's direct mode never hits in
# a clone in another folder; every hit then costs a run of the preprocessor. With
# CMAKE_UNITY_BUILD=ON on the command line, the batches are made here instead, once every folder
# is read: each target's C++ sources in their order, CMAKE_UNITY_BUILD_BATCH_SIZE to a batch
# (8 by default), written to <folder's build dir>/Unity/<target>/unity_<n>_cxx.cxx. As with
# CMake's, a source stays out of the batches when it has SKIP_UNITY_BUILD_INCLUSION or a compile
# property of its own (COMPILE_OPTIONS, COMPILE_DEFINITIONS, COMPILE_FLAGS, INCLUDE_DIRECTORIES).
# A batched source is a header of its target (HEADER_FILE_ONLY): still listed, never compiled alone.

if(CMAKE_UNITY_BUILD)
  set(SONVARA_UNITY ON)
  # Targets start without CMake's batching; this variable hides the cache entry for the tree.
  set(CMAKE_UNITY_BUILD OFF)
else()
  set(SONVARA_UNITY OFF)
endif()
if(NOT CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# The targets of a folder and of every folder below it.
function(sonvara_unity_collect_targets folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    sonvara_unity_collect_targets(${subfolder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Writes `content` to `file` unless it holds it already (a batch rewritten compiles again).
function(sonvara_unity_write file content)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

function(sonvara_unity_batch target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_folder ${target} SOURCE_DIR)
  get_target_property(binary_folder ${target} BINARY_DIR)
  set(batchable "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    # Relative names are taken from the target's folders here: this runs in the top folder.
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_folder})
    get_source_file_property(generated ${path} TARGET_DIRECTORY ${target} GENERATED)
    if(generated OR NOT EXISTS ${path})
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${binary_folder})
    endif()
    set(own_properties FALSE)
    foreach(property IN ITEMS SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY COMPILE_OPTIONS COMPILE_DEFINITIONS
                              COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value ${path} TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(own_properties TRUE)
      endif()
    endforeach()
    if(NOT own_properties)
      list(APPEND batchable ${path})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES batchable)
  if(NOT batchable)
    return()
  endif()

  set(folder ${binary_folder}/Unity/${target})
  set(batch 0)
  set(count 0)
  set(content "")
  set(batches "")
  foreach(path IN LISTS batchable)
    file(RELATIVE_PATH relative ${folder} ${path})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL CMAKE_UNITY_BUILD_BATCH_SIZE)
      sonvara_unity_write(${folder}/unity_${batch}_cxx.cxx "${content}")
      list(APPEND batches ${folder}/unity_${batch}_cxx.cxx)
      math(EXPR batch "${batch} + 1")
      set(count 0)
      set(content "")
    endif()
  endforeach()
  if(count GREATER 0)
    sonvara_unity_write(${folder}/unity_${batch}_cxx.cxx "${content}")
    list(APPEND batches ${folder}/unity_${batch}_cxx.cxx)
  endif()
  target_sources(${target} PRIVATE ${batches})
  set_property(TARGET ${target} PROPERTY SONVARA_UNITY_SOURCES ${batchable})
  # The compiler cache hands the compiler the batch's path relative to the build folder, so a
  # batched source's __FILE__ is "<batch folder>/<way up>/Src/..."; that prefix is cut, leaving
  # the source's path in the tree, as with CMake's batches and the tree-wide map of CMakeLists.txt.
  file(RELATIVE_PATH batch_folder ${PROJECT_BINARY_DIR} ${folder})
  file(RELATIVE_PATH way_up ${folder} ${PROJECT_SOURCE_DIR})
  string(REGEX REPLACE "/$" "" way_up "${way_up}")
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${batch_folder}/${way_up}/=)
endfunction()

# Sources are marked once every target is batched: the mark is a folder's, and another target of
# the folder may batch the same source.
function(sonvara_unity_batches)
  sonvara_unity_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    sonvara_unity_batch(${target})
  endforeach()
  foreach(target IN LISTS targets)
    get_property(batched TARGET ${target} PROPERTY SONVARA_UNITY_SOURCES)
    if(batched)
      set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
  endforeach()
endfunction()

if(SONVARA_UNITY)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL sonvara_unity_batches)
endif()
