#pragma once
// Library-internal: a text of the window library's own string table, in the user's language.

#include "Fundrel/LibMgr.h"
#include "evaluation/ui/VerdanUiLibrary.h"

#include "platform/core/CString.h"
#include "platform/core/ExtensionLibrary.h"

#include "evaluation/VerdanUiExport.h"

namespace verdan_ui {

inline CString UiText(UINT id) {
    CSwitchResourceDefault resources(VerdanUiDLL.hModule);
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace verdan_ui
