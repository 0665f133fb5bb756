#pragma once
// Images beside menu items, lent by the buttons of toolbar templates.

#include "platform/ui/PlatformUiExport.h"
#include "platform/ui/Window.h"

namespace platform::ui {

// The buttons of toolbar template uiResID lend their images (cut from bitmap uiBmpResID, else
// from the template's own bitmap) to the menu items of the same commands, in every menu shown
// afterwards. FALSE when the template or the bitmap is missing.
PLATFORMUI_EXPORT BOOL AddToolBarForImageCollection(UINT uiResID, UINT uiBmpResID = 0);
// Whether the menu items of a command show an image.
PLATFORMUI_EXPORT bool HasMenuImage(UINT command);
// Whether the item of the command in the open popup menu (or one of its submenus) shows an image.
PLATFORMUI_EXPORT bool OpenPopupMenuItemHasImage(UINT id);

}  // namespace platform::ui
