#pragma once
// The library's start-up and its texts: Trivolt joins the chain of extension libraries when it
// is loaded, so that its run-time classes and resources are found, and registers its graphic
// modules by class name. Every text it loads by number comes from its own string table.

#include "spectrogram-3d/TrivoltTextIds.h"
#include "platform/core/CString.h"
#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"
#include "spectrogram-3d/TrivoltExport.h"

extern TRIVOLT_EXPORT AFX_EXTENSION_MODULE TrivoltDLL;

// The library's module, the one its string table is registered under; unlike the record's
// handle it stays right in a program that holds a copy of the record.
TRIVOLT_EXPORT HINSTANCE TrivoltInstance();

// The same with its placeholder "%1" replaced by `arg`.
TRIVOLT_EXPORT CString TrivoltFormatString(unsigned id, wchar_t const* arg);
