#pragma once
// One item of an owner-drawn colour list: its colour, one pixel in from the item's edge, and the
// focus frame when the focus is on it.

#include "platform/ui/Dc.h"
#include "platform/ui/Window.h"

void FarbEintragZeichnen(DRAWITEMSTRUCT const& item, COLORREF farbe);
