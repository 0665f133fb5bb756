/*
 * Gives the settings windows their common life cycle: open or bring forward, apply, confirm,
 * cancel and destroy. Derived classes supply the steps as virtual methods, and this code fixes
 * their order: controls into the state, then the state's action, then closing.
 */
#include "processing-modules/ui/ProcModuleDialogWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

CProcModuleDialogWindow::CProcModuleDialogWindow(UINT templateId, CString const& title)
    : CDialog3d(TessilUiDLL, templateId) {
    SetDialogTitle(title);
}

CProcModuleDialogWindow::CProcModuleDialogWindow(AFX_EXTENSION_MODULE& library, UINT templateId, CString const& title)
    : CDialog3d(library, templateId) {
    SetDialogTitle(title);
}

// The derived parts are gone by now, so virtual calls made while the window is destroyed end in
// this class or its bases.
CProcModuleDialogWindow::~CProcModuleDialogWindow() { Close(); }

void CProcModuleDialogWindow::Show() {
    if (IsWindow()) {
        Refresh();
        BringWindowToTop();
        return;
    }
    // The title is fetched at each creation; StateTitle() is pure virtual here and could not be
    // called from the constructor.
    SetDialogTitle(StateTitle());
    DisplayDialog();
}

void CProcModuleDialogWindow::Close() {
    if (IsWindow())
        DestroyWindow();
}

void CProcModuleDialogWindow::OnApply() {
    ReadControls();
    StateApply();
}

void CProcModuleDialogWindow::OnOK() {
    ReadControls();
    StateOk();
    Close();
}

// Skips ReadControls, so edits still in the controls do not reach the state.
void CProcModuleDialogWindow::OnCancel() {
    StateCancel();
    Close();
}

void CProcModuleDialogWindow::CompleteLayoutWithButtonsBelow(bool cancelLeft) {
    D3dLayoutChild(cancelLeft ? IDCANCEL : IDOK, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(cancelLeft ? IDOK : IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
}

BOOL CProcModuleDialogWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        // Apply is handled before OnButton, so a derived class does not see that click.
        if (LOWORD(wParam) == IdApply) {
            OnApply();
            return TRUE;
        }
        if (OnButton(LOWORD(wParam)))
            return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}
