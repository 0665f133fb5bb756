#pragma once
// The extension-module record of the evaluation modules' window library.

#include "platform/core/ExtensionLibrary.h"

#include "evaluation-modules/OstrelUiExport.h"

extern OSTRELUI_EXPORT AFX_EXTENSION_MODULE OstrelUiDLL;
