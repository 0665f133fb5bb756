#pragma once
// The mosaic window: the explorer frame of the result views, showing the mosaic window module's
// tree and tiles, one per module, made by the window hook that VerdanUi fills; and the module's
// settings dialog. Main thread only.

#include "result-views/ui/MosaicView.h"

#include "evaluation/VerdanUiExport.h"

class CDiggerFrameWnd;
class CDiggerWindowDialog;
class CDiggerWindowModule;
class CImageList;

namespace verdanui {

// The module's frame while its window is open, else null.
VERDANUI_EXPORT CDiggerFrameWnd* DiggerFrame(CDiggerWindowModule const& module);
// The module's settings dialog once it was shown, else null.
VERDANUI_EXPORT CDiggerWindowDialog* DiggerDialog(CDiggerWindowModule const& module);
// The view's tile of the module's tile `index`; null without window or tile.
VERDANUI_EXPORT CMosaicView::Mosaikstein* DiggerViewTile(CDiggerWindowModule const& module, int index);
// The level icons (bitmap 10029 cut into 15 x 15 images: level code c is image c, selected
// c + 1), made on first use.
VERDANUI_EXPORT CImageList& DiggerLevelIcons();

}  // namespace verdanui
