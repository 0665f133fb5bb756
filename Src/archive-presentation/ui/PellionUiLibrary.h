#pragma once
// The window library's extension-module record, through which its pages find their templates
// and texts.

#include "platform/core/CString.h"
#include "platform/core/ExtensionModule.h"
#include "platform/core/Resources.h"

#include "archive-presentation/PellionUiExport.h"

// Initialised when the library is loaded.
extern PELLIONUI_EXPORT AFX_EXTENSION_MODULE PellionUiDLL;

// A text of the library's own string table in the thread's language; empty when it has none.
inline CString PellionUiText(unsigned id) {
    CString text;
    platform::LoadStringResource(PellionUiDLL.hResource, id, text);
    return text;
}
