#pragma once
// The library's start-up and its texts: Trivolt joins the chain of extension libraries when it
// is loaded, so that its run-time classes and resources are found, and registers its graphic
// modules by class name. Every text it loads by number comes from its own string table.

#include "platform/core/CString.h"
#include "platform/core/ExtensionModule.h"
#include "spectrogram-3d/TrivoltExport.h"

extern TRIVOLT_EXPORT AFX_EXTENSION_MODULE TrivoltDLL;

// Text number `id` of the library's string table in the user-interface language; empty for an
// unknown id.
TRIVOLT_EXPORT CString TrivoltLoadString(unsigned id);
// The same with its placeholder "%1" replaced by `arg`.
TRIVOLT_EXPORT CString TrivoltFormatString(unsigned id, wchar_t const* arg);

namespace trivolt_text {
constexpr unsigned NoPlot = 3;
constexpr unsigned NoTextBox = 4;
constexpr unsigned ExternalSections = 15;
constexpr unsigned NoData = 31;
constexpr unsigned ZRangeUnsuitable = 33;
constexpr unsigned LoadColourTable = 35;
constexpr unsigned ColourTableFilter = 36;
constexpr unsigned FileReadError = 37;
constexpr unsigned LineRowsRefused = 38;
constexpr unsigned AreaNotFound = 40;
constexpr unsigned SaveUnderNewName = 41;
constexpr unsigned ReallyDelete = 42;
}  // namespace trivolt_text
