#pragma once
// The evaluation-modules library's extension-module record.

#include "platform/core/ExtensionLibrary.h"

#include "evaluation-modules/OstrelExport.h"

extern OSTREL_EXPORT AFX_EXTENSION_MODULE OstrelDLL;
