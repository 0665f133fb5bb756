#pragma once
// The library's extension-module record, through which its pages select the library's own
// resources.

#include "platform/core/ExtensionModule.h"
#include "acquisition-box/FenwickExport.h"

// Initialised when the library is loaded.
extern FENWICK_EXPORT AFX_EXTENSION_MODULE FenwickDLL;
