#pragma once
// Texts of this library's string table, loaded without switching the process-wide resource
// handle.

#include "evaluation-modules/OstrelTextIds.h"
#include "platform/core/CString.h"
#include "evaluation-modules/OstrelExport.h"

// The text in the user-interface language.
OSTREL_EXPORT CString OstrelLoadString(unsigned id);
