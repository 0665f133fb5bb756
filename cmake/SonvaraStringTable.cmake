# Run by sonvara_string_table: writes a C++ file that carries the resource text INPUT and
# registers it for the library LIBRARY when the library loads; it also defines the library's
# platform::ThisLibrary().
file(READ ${INPUT} text)
set(delimiter "sonvara_strings")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT}: the text contains the sequence )${delimiter}\"")
endif()
file(WRITE ${OUTPUT}.tmp
"// Generated from ${INPUT}; edit that file instead.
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
