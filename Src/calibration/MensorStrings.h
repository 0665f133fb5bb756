#pragma once
// Texts of the calibration library's string table, in the user-interface language, loaded
// with the library's own handle whatever resource handle the caller has; unknown ids give an
// empty text.

#include "calibration/MensorEngineTextIds.h"
#include "platform/core/CString.h"

#include "calibration/MensorEngineExport.h"

MENSORENGINE_EXPORT CString MensorLoadString(unsigned int id);
