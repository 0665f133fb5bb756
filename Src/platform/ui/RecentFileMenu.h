#pragma once
// A recent-file list in a menu: the update of its placeholder item (the list's first command id)
// puts the entries there as items of consecutive ids, "&1 <name>" and on, newest first; with an
// empty list the placeholder stays, greyed, with its own text.

#include "platform/core/RecentFileList.h"
#include "platform/ui/Window.h"

#include "platform/ui/PlatformUiExport.h"

namespace platform::ui {

// Called from the ON_UPDATE_COMMAND_UI handler of the first id. Outside a menu (a toolbar
// button) the item is only enabled while the list has entries.
PLATFORMUI_EXPORT void UpdateRecentFileMenu(CRecentFileList& list, CCmdUI* pCmdUI);

}  // namespace platform::ui
