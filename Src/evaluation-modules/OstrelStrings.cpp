/*
 * Forwards the text id to the platform's loader for library strings.
 */
#include "evaluation-modules/OstrelStrings.h"

#include "platform/core/LibraryStrings.h"

CString OstrelLoadString(unsigned id) { return platform::LoadLibraryOwnString(id); }
