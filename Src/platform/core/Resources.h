#pragma once
// String resources. Every library (and the program) carries its own string table, compiled in
// from a resource text file by the CMake function sonvara_string_table; it is registered when
// the library loads and removed when it unloads. Texts are looked up by module handle
// (HINSTANCE) and the resource language of the calling thread.
//
// Resource text format (UTF-8):
//   # comment                      lines starting with '#' and empty lines are skipped
//   [en] / [de] / [0x0407]         the language of the lines that follow; lines before any
//                                  section are language neutral
//   12<TAB>Some text               id (decimal or 0x hex), one tab, the text
//   12 NoData<TAB>Some text        the same with a name for the id: sonvara_string_table takes
//                                  it out of the embedded text and can make it a constant
// Escapes in texts: \n \r \t \\ \uXXXX; any other character stands for itself.
//
// Language choice for an id: the exact language, then the same primary language, then
// neutral, then English, then whatever language has the id.

#include "platform/core/CString.h"
#include "platform/core/Errors.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include "platform/core/PlatformCoreExport.h"

using LANGID = WORD;
// Languages with string tables beyond those Errors.h names.
#ifndef LANG_FRENCH
#define LANG_FRENCH 0x0c
#endif
#ifndef LANG_SPANISH
#define LANG_SPANISH 0x0a
#endif
#ifndef LANG_ITALIAN
#define LANG_ITALIAN 0x10
#endif

struct HRSRC__;
using HRSRC = HRSRC__*;

#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)
#define RT_STRING MAKEINTRESOURCE(6)

// Only string-table blocks are resources here: lpName is MAKEINTRESOURCE(id / 16 + 1) and
// lpType RT_STRING. Non-null when the module has a text for any id of that block.
PLATFORMCORE_EXPORT HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
// Copies the text of the id (at most cchBufferMax - 1 characters and a terminator) and returns
// the number of characters copied; 0 when the module has no (or an empty) text for it. With
// cchBufferMax 0 the buffer receives a read-only pointer to the text instead.
PLATFORMCORE_EXPORT int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

inline constexpr auto& FindResource = FindResourceW;
inline constexpr auto& LoadString = LoadStringW;

// The module searched first for resources (default: the program), and the program itself.
PLATFORMCORE_EXPORT HINSTANCE AfxGetResourceHandle();
PLATFORMCORE_EXPORT void AfxSetResourceHandle(HINSTANCE hInstResource);
PLATFORMCORE_EXPORT HINSTANCE AfxGetInstanceHandle();
// The module that has a string table block of the id: the current resource module first, then
// the loaded libraries, the most recently loaded first. Null when none has it.
PLATFORMCORE_EXPORT HINSTANCE AfxFindStringResourceHandle(UINT nID);

// Load the string of the id through that search and replace "%1" (and "%2") by the arguments;
// an unknown id gives an empty text.
PLATFORMCORE_EXPORT void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
PLATFORMCORE_EXPORT void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);
// Replaces "%1" ... "%9" in the format by the given strings (nString of them).
PLATFORMCORE_EXPORT void AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString);

// Modules do not switch state on this platform: nothing to manage.
#define AFX_MANAGE_STATE(p)

namespace platform {

// The text of the id in one module; false (out unchanged) when it has none or it is empty.
PLATFORMCORE_EXPORT bool LoadStringResource(HINSTANCE module, UINT id, CStringW& out);
// The text of the id through the resource search (current module, then the loaded libraries).
PLATFORMCORE_EXPORT bool LoadStringResource(UINT id, CStringW& out);
// The same without a CString: the text (static for as long as the module is loaded), or null.
PLATFORMCORE_EXPORT const wchar_t* FindStringResource(HINSTANCE module, UINT id);
PLATFORMCORE_EXPORT const wchar_t* FindStringResource(UINT id);

// Resource language of the calling thread; 0 returns to the process default.
PLATFORMCORE_EXPORT void SetResourceLanguage(LANGID language);
PLATFORMCORE_EXPORT LANGID GetResourceLanguage();
// Process default: initially from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
// English when they name no language.
PLATFORMCORE_EXPORT void SetDefaultResourceLanguage(LANGID language);
PLATFORMCORE_EXPORT LANGID GetDefaultResourceLanguage();
// The language a locale name ("de_DE.UTF-8", "en-GB") names; 0 when it names none we know.
PLATFORMCORE_EXPORT LANGID LanguageOfLocaleName(const char* name);

// A compiled-in string table. Made by the code sonvara_string_table generates; registration
// finds the module holding this object and puts it at the front of the library chain.
class PLATFORMCORE_EXPORT StringTableRegistration {
public:
    StringTableRegistration(const wchar_t* libraryName, const char* text, size_t length);
    ~StringTableRegistration();
    StringTableRegistration(const StringTableRegistration&) = delete;
    StringTableRegistration& operator=(const StringTableRegistration&) = delete;

    HINSTANCE Module() const { return m_module; }

private:
    HINSTANCE m_module;
};

// Registers a table parsed from resource text for a module (a second table for the same module
// is merged into it); returns the number of lines that could not be read.
PLATFORMCORE_EXPORT int RegisterStringTable(HINSTANCE module, const wchar_t* libraryName, const char* text,
                                            size_t length);
PLATFORMCORE_EXPORT void UnregisterStringTable(HINSTANCE module);

}  // namespace platform
