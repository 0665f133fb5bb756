/*
 * Fills the item inside its edge, then inverts the focus frame on that edge, which the fill leaves
 * untouched.
 */
#include "archive-presentation/ui/layouts/FarbEintrag.h"

void FarbEintragZeichnen(DRAWITEMSTRUCT const& item, COLORREF farbe) {
    CDC* dc = CDC::FromHandle(item.hDC);
    if (dc == nullptr)
        return;
    CRect rect(item.rcItem);
    rect.DeflateRect(1, 1);
    dc->FillSolidRect(&rect, farbe);
    if (item.itemAction & ODA_FOCUS)
        dc->DrawFocusRect(&item.rcItem);
}
