# Compile definitions that name the tree's or the build's folder make every object of their batch
# differ between two clones of the tree, so the compiler cache shares none of them. Tests give
# paths relative to the tree or the build's bin folder and resolve them at run time
# (platform/testing/BuildPaths.h); this check keeps it so.

# Run once all folders are read: stops configuration at a target's (or a folder's) compile
# definition that holds a path below the tree or the build, or a generator expression giving a
# built file's full path or folder.
function(sonvara_check_folder_free_definitions)
  set(folders ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  set(expressions "$<TARGET_FILE:" "$<TARGET_FILE_DIR:" "$<TARGET_LINKER_FILE")
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending directory)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    set(holders "directory ${directory}")
    foreach(target IN LISTS targets)
      list(APPEND holders "target ${target}")
    endforeach()
    foreach(holder IN LISTS holders)
      if(holder MATCHES "^directory (.*)")
        get_property(definitions DIRECTORY ${CMAKE_MATCH_1} PROPERTY COMPILE_DEFINITIONS)
      else()
        string(REGEX REPLACE "^target " "" target "${holder}")
        get_property(definitions TARGET ${target} PROPERTY COMPILE_DEFINITIONS)
        get_property(interface TARGET ${target} PROPERTY INTERFACE_COMPILE_DEFINITIONS)
        list(APPEND definitions ${interface})
      endif()
      foreach(definition IN LISTS definitions)
        set(named "")
        foreach(folder IN LISTS folders)
          string(FIND "${definition}" "${folder}" at)
          if(at GREATER -1)
            string(LENGTH "${folder}" length)
            math(EXPR after "${at} + ${length}")
            string(SUBSTRING "${definition}" ${after} 1 next)
            if(next MATCHES "^([/\"\\\\]|)$")
              set(named "the folder ${folder}")
            endif()
          endif()
        endforeach()
        foreach(expression IN LISTS expressions)
          string(FIND "${definition}" "${expression}" at)
          if(at GREATER -1)
            set(named "${expression}...>")
          endif()
        endforeach()
        if(named)
          message(FATAL_ERROR "The ${holder} has the compile definition ${definition}, which holds ${named}: "
            "give the path relative to the tree (or a built file's name, $<TARGET_FILE_NAME:...>) and "
            "resolve it at run time with platform::testing::TreePath or BinPath")
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL sonvara_check_folder_free_definitions)
# The check itself, on a small project: each kind of such definition stops configuration with
# the target (or folder) and the definition; a clean project passes.
if(PROJECT_NAME STREQUAL "Sonvara")
  set(folder_refusals
    "source_dir|target Tool has the compile definition DATA=\"<source>/data\", which holds the folder <source>"
    "binary_dir|target Tool has the compile definition OUT=\"<binary>\", which holds the folder <binary>"
    "target_file|target Tool has the compile definition PLUGIN=\"$<TARGET_FILE:Plugin>\", which holds $<TARGET_FILE:...>"
    "target_file_dir|target Tool has the compile definition PLUGINS=\"$<TARGET_FILE_DIR:Plugin>\", which holds $<TARGET_FILE_DIR:...>"
    "linker_file|target Tool has the compile definition LINK=\"$<TARGET_LINKER_FILE:Plugin>\", which holds $<TARGET_LINKER_FILE...>"
    "interface|target Support has the compile definition DATA=\"<source>/data\", which holds the folder <source>"
    "directory|directory <source>/sub has the compile definition DATA=\"<source>/sub/data\", which holds the folder <source>")
  foreach(case clean ${folder_refusals})
    string(REGEX REPLACE "\\|.*" "" name "${case}")
    set(source ${CMAKE_CURRENT_LIST_DIR}/tests/build-paths)
    set(binary ${PROJECT_BINARY_DIR}/build-paths-check/${name})
    add_test(NAME Sonvara.FolderFreeDefinitions.Check_${name}
      COMMAND ${CMAKE_COMMAND} -S ${source} -B ${binary} -G ${CMAKE_GENERATOR} -DCASE=${name})
    if(case MATCHES "\\|(.*)")
      set(expected "${CMAKE_MATCH_1}")
      string(REPLACE "<source>" "${source}" expected "${expected}")
      string(REPLACE "<binary>" "${binary}" expected "${expected}")
      # Escaped for the regular expression; CMake may wrap the message at a space.
      string(REGEX REPLACE "([][$^.*+?(){}|\\\\])" "\\\\\\1" expected "${expected}")
      string(REPLACE " " "[ \n]+" expected "${expected}")
      # Test properties are generator expressions, so the "$" of "$<" is matched as any character.
      string(REPLACE "\\$<" ".<" expected "${expected}")
      set_tests_properties(Sonvara.FolderFreeDefinitions.Check_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
    endif()
  endforeach()
endif()
