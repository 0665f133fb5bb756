#pragma once
// The window library's extension-module record: its pages take their templates from it.

#include "platform/core/ExtensionModule.h"
#include "acquisition-box/FenwickUiExport.h"

extern FENWICKUI_EXPORT AFX_EXTENSION_MODULE FenwickUiDLL;
