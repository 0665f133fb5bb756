#pragma once
// The check boxes the extended list draws in its header and its cells (internal to the toolkit).

#include "platform/core/WinTypes.h"

class CDC;
class CRect;

// Side of a check box in pixels, and the colour of the cross of an unchecked one.
constexpr int kCheckBox = 13;
constexpr COLORREF kCheckCrossRed = RGB(153, 51, 51);

void DrawCheckMark(CDC* dc, const CRect& box, COLORREF colour);
void DrawCross(CDC* dc, const CRect& box, COLORREF colour);
