#pragma once
// The window library's extension-module record, through which its dialogs select the library's
// own resources.

#include "graphic-modules/OrbelleUiExport.h"

#include "platform/core/ExtensionModule.h"

extern ORBELLEUI_EXPORT AFX_EXTENSION_MODULE OrbelleUiDLL;
