#pragma once
// Showing and closing the library's modeless windows. Internal to the window library.

#include "dialog-toolkit/ui/Dialog3d.h"

namespace plexoui {

// Brings an existing window to the top, otherwise shows it; false when it could not be made.
inline bool OpenModeless(CDialog3d& window) {
    if (window.IsWindow()) {
        window.BringWindowToTop();
        return true;
    }
    return window.DisplayDialog() != 0 && window.IsWindow();
}

inline void CloseModeless(CDialog3d& window) {
    if (window.IsWindow())
        window.DestroyWindow();
}

}  // namespace plexoui
