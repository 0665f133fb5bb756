#pragma once
// Texts of the library's own string table, in the user-interface language; unknown ids give
// an empty text.

#include "archive/CairnelTextIds.h"
#include "platform/core/CString.h"
#include "archive/CairnelExport.h"

CAIRNEL_EXPORT CString CairnelLoadString(unsigned int id);
