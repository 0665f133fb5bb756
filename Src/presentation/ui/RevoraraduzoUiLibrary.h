#pragma once
// The window library's extension-module record, through which its dialogs find their templates.

#include "platform/core/ExtensionModule.h"

#include "presentation/RevoraraduzoUiExport.h"

// Initialised when the library is loaded.
extern REVORARADUZOUI_EXPORT AFX_EXTENSION_MODULE RevoraraduzoUiDLL;
