# Run by sonvara_string_table: writes a C++ file that carries the resource text INPUT and
# registers it for the library LIBRARY when the library loads; it also defines the library's
# platform::ThisLibrary().
#
# A line may name its id: "12 NoData<TAB>text". The names are taken out of the embedded text (the
# reader knows only "12<TAB>text"); with HEADER and NAMESPACE given they become the constants
# NAMESPACE::NoData = 12 in HEADER. A name on two lines, or an id under two names, stops the
# build with the file and line.
file(READ ${INPUT} text)
# The generated files name the table by its path in the tree (INPUT_NAME), so that they are the
# same in every clone of the tree and the compiler cache shares what includes them.
if(NOT INPUT_NAME)
  set(INPUT_NAME ${INPUT})
endif()
set(delimiter "sonvara_strings")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT}: the text contains the sequence )${delimiter}\"")
endif()

# Each match starts at the line end before its line, so the newlines up to it count the lines.
set(name_pattern "\n(0[xX][0-9a-fA-F]+|[0-9]+) ([A-Za-z_][A-Za-z0-9_]*)\t")
set(rest "\n${text}")
string(REGEX MATCHALL "${name_pattern}" named "${rest}")
set(line 0)
set(names "")
set(constants "")
foreach(match IN LISTS named)
  string(FIND "${rest}" "${match}" at)
  math(EXPR after "${at} + 1")
  string(SUBSTRING "${rest}" 0 ${after} passed)
  string(SUBSTRING "${rest}" ${after} -1 rest)
  string(REGEX REPLACE "[^\n]" "" newlines "${passed}")
  string(LENGTH "${newlines}" count)
  math(EXPR line "${line} + ${count}")
  string(REGEX MATCH "${name_pattern}" match "${match}")
  math(EXPR id "${CMAKE_MATCH_1}")
  set(name ${CMAKE_MATCH_2})
  if(DEFINED name_line_${name})
    if(name_id_${name} EQUAL id)
      message(FATAL_ERROR "${INPUT}:${line}: the name ${name} is given twice (first at line ${name_line_${name}})")
    endif()
    message(FATAL_ERROR "${INPUT}:${line}: the name ${name} stands for ${id} here and for "
                        "${name_id_${name}} at line ${name_line_${name}}")
  endif()
  if(DEFINED id_name_${id})
    message(FATAL_ERROR "${INPUT}:${line}: the id ${id} is named ${name} here and ${id_name_${id}} "
                        "at line ${id_line_${id}}")
  endif()
  set(name_line_${name} ${line})
  set(name_id_${name} ${id})
  set(id_name_${id} ${name})
  set(id_line_${id} ${line})
  string(APPEND constants "inline constexpr unsigned ${name} = ${id};\n")
endforeach()
string(REGEX REPLACE "${name_pattern}" "\n\\1\t" text "\n${text}")
string(SUBSTRING "${text}" 1 -1 text)

file(WRITE ${OUTPUT}.tmp
"// Generated from ${INPUT_NAME}; edit that file instead.
#include \"platform/core/LibraryStrings.h\"

namespace {

const char kStringTableText[] = R\"${delimiter}(${text})${delimiter}\";

struct StringTableLoad
{
    platform::StringTableRegistration registration{L\"${LIBRARY}\", kStringTableText, sizeof(kStringTableText) - 1};
    StringTableLoad() { TRACE(L\"${LIBRARY} loaded\\n\"); }
    ~StringTableLoad() { TRACE(L\"${LIBRARY} unloaded\\n\"); }
};

// Made on first use, so that a text may be loaded from another object's start-up; the reference
// makes it at the latest when the library loads.
StringTableLoad& Load()
{
    static StringTableLoad load;
    return load;
}

StringTableLoad& g_stringTableLoad = Load();

} // namespace

HINSTANCE platform::ThisLibrary() { return Load().registration.Module(); }
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)

if(HEADER)
  file(WRITE ${HEADER}.tmp
"// Generated from ${INPUT_NAME}; edit that file instead.
#pragma once

namespace ${NAMESPACE} {

${constants}
}  // namespace ${NAMESPACE}
")
  file(COPY_FILE ${HEADER}.tmp ${HEADER} ONLY_IF_DIFFERENT)
  file(REMOVE ${HEADER}.tmp)
endif()
