#pragma once
// The open and close of the framework's modeless dialogs, which keep their own open flag.
// Internal to the framework's window library.

#include "dialog-toolkit/ui/Dialog3d.h"

namespace modeless {

// Brings an open dialog to the top (false), otherwise shows it and sets the flag from the result
// (true when it was shown now).
inline bool Open(CDialog3d& dialog, bool& open) {
    if (open && dialog.IsWindow()) {
        dialog.BringWindowToTop();
        return false;
    }
    open = dialog.DisplayDialog() != 0;
    return open;
}

inline void Close(CDialog3d& dialog, bool& open) {
    if (dialog.IsWindow())
        dialog.DestroyWindow();
    open = false;
}

}  // namespace modeless
