#pragma once
// The edit box in which tree and list controls let the user change an item's text.
// Internal to platform/ui.

#include "platform/ui/Controls.h"

#include <functional>
#include "platform/ui/PlatformUiExport.h"

namespace platform::ui {

// What happens when editing ends: commit false means cancelled (Escape); text is the box's.
using LabelEditDone = std::function<void(bool commit, const CString& text)>;

// Opens an edit box over rect (owner's client coordinates) holding text, all selected, with the
// focus. Return or losing the focus commits, Escape cancels; done runs once, after the box is
// gone. Null when the box cannot be made.
PLATFORMUI_EXPORT CEdit* StartLabelEdit(CWnd& owner, const RECT& rect, const CString& text, LabelEditDone done);
// Ends editing in the box as Return (commit) or Escape would.
PLATFORMUI_EXPORT void EndLabelEdit(CEdit* edit, bool commit);

}  // namespace platform::ui
