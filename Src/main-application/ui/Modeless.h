#pragma once
// The open and close of the main program's modeless dialogs, which keep their own open flag.

#include "platform/ui/Dialog.h"

namespace modeless_dialog {

// Brings an open dialog to the top; otherwise creates it from its template and shows it. The
// flag says afterwards whether the window exists.
inline void Show(CDialog& dialog, bool& open, UINT templateId) {
    if (open && dialog.IsWindow()) {
        dialog.BringWindowToTop();
        return;
    }
    open = dialog.Create(templateId, nullptr) != FALSE;
    if (open)
        dialog.ShowWindow(SW_SHOW);
}

}  // namespace modeless_dialog
