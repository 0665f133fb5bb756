/*
 * Keeps at most one window per object: opening again reuses the existing one, and destroying the
 * object closes it.
 */
#include "command-centre/ui/PluvetModelessWnd.h"

CPluvetModelessWnd::CPluvetModelessWnd(AFX_EXTENSION_MODULE const& resources, UINT templateId)
    : CDialog3d(resources, templateId) {}

CPluvetModelessWnd::~CPluvetModelessWnd() { Close(); }

bool CPluvetModelessWnd::Open() {
    if (IsWindow()) {
        if (RaisedOnReopen())
            BringWindowToTop();
        OnReopen();
        return true;
    }
    // Both are checked, as a dialog can already be gone again after a successful start.
    return DisplayDialog() != 0 && IsWindow();
}

void CPluvetModelessWnd::Close() {
    if (IsWindow())
        DestroyWindow();
}
