/*
 * Runs the common life of a settings window whose fields a derived class supplies. Display loads
 * the module's values before the window appears or comes to the front, and OnCommand offers clicks
 * and notifications to the derived class before the base dialog. The object outlives its Win32
 * window, so it can be displayed again after Close.
 */
#include "speed-and-resampling/ui/speed-sources/DerivedSourceDlg.h"

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "module-framework/Module.h"

#include "platform/ui/Dialog.h"

#include <cmath>

CDerivedSourceDlg::CDerivedSourceDlg(CModule& module, UINT templateId) : CDialog3d(VarnockUiDLL, templateId) {
    CString const name = module.UserIfName().IsEmpty() ? CString(module.Name()) : module.UserIfName();
    SetDialogTitle(VarnockFormatString(varnock_text::SettingsTitle, name));
}

CDerivedSourceDlg::~CDerivedSourceDlg() { Close(); }

void CDerivedSourceDlg::Display() {
    TakeModuleValues();
    if (IsShown()) {
        UpdateData(FALSE);
        BringWindowToTop();
        return;
    }
    // Set before the window is created, so IsShown already holds while the dialog initialises.
    m_shown = true;
    DisplayDialog();
}

void CDerivedSourceDlg::Toggle() {
    if (IsShown())
        Close();
    else
        Display();
}

void CDerivedSourceDlg::Close() {
    // Cleared first, so IsShown is false during the messages DestroyWindow sends.
    m_shown = false;
    if (IsWindow())
        DestroyWindow();
}

bool CDerivedSourceDlg::Numbers(std::initializer_list<float> values) {
    for (float value : values)
        if (std::isnan(value)) {
            AskForNumber();
            return false;
        }
    return true;
}

void CDerivedSourceDlg::AskForNumber() {
    MessageBox(VarnockLoadString(varnock_text::EnterANumber), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void CDerivedSourceDlg::Enable(int id, bool on) {
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

void CDerivedSourceDlg::Show(int id, bool on) {
    if (CWnd* control = GetDlgItem(id))
        control->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

BOOL CDerivedSourceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if (code == BN_CLICKED && id == IdApply) {
        Apply();
        return TRUE;
    }
    // OK and Cancel are left to the base class, which turns them into OnOK and OnCancel.
    if (code == BN_CLICKED && id != IDOK && id != IDCANCEL && OnButton(id))
        return TRUE;
    if (code != BN_CLICKED && OnNotify(id, code))
        return TRUE;
    return CDialog3d::OnCommand(wParam, lParam);
}

void CDerivedSourceDlg::OnOK() {
    if (Apply())
        Close();
}

void CDerivedSourceDlg::OnCancel() { Close(); }
