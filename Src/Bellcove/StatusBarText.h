#pragma once
// The receiving side of StatusBarInfo::PostStatusBarInfo: each post carries a copy of its text.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include "Bellcove/BellcoveExport.h"

namespace StatusBarInfo {

// When lParam is a text posted by PostStatusBarInfo and not yet taken: sets text, frees the copy
// and returns true. Otherwise (a number, or a text sent by other means) returns false. Texts
// never taken are freed at exit.
BELLCOVE_EXPORT bool TakeText(LPARAM lParam, CString& text);

}  // namespace StatusBarInfo
