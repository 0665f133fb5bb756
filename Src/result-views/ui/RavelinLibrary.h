#pragma once
// The library's start-up and its texts: Ravelin joins the chain of extension libraries when it
// is loaded; its classes select the library's own resources through its module handle.

#include "platform/core/CString.h"
#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"
#include "result-views/RavelinExport.h"

extern RAVELIN_EXPORT AFX_EXTENSION_MODULE RavelinDLL;

// The library's own module handle.
RAVELIN_EXPORT HINSTANCE RavelinInstance();

// The text with its first placeholder ("%1" or a printf field "%s") filled by `argument`.
RAVELIN_EXPORT CString RavelinFormatString(UINT id, const wchar_t* argument);
