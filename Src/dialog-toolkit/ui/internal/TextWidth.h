#pragma once
// Width in pixels of a text in a window's font (internal to the toolkit).

#include "platform/core/CString.h"

class CWnd;

namespace facetta {
int TextWidth(CWnd& wnd, const CString& text);
}  // namespace facetta
