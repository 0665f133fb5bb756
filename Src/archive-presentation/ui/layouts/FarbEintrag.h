#pragma once
// One item of an owner-drawn colour list: its colour, one pixel in from the item's edge, and the
// focus frame at every change of the focus (drawn twice it is gone).

#include "archive-presentation/PellionUiExport.h"

#include "platform/ui/Dc.h"
#include "platform/ui/Window.h"

PELLIONUI_EXPORT void FarbEintragZeichnen(DRAWITEMSTRUCT const& item, COLORREF farbe);
