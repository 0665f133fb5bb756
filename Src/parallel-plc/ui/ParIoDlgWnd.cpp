/*
 * Shows a CParIoDlg in a modeless window and carries its texts both ways: ShowTexts fills the
 * controls, and TakeTexts reads them back before OK or Apply is passed on. The buttons are handed
 * to the CParIoDlg and do not end the window here. CParIoDlgWindows keeps one window object per
 * dialog address, and g_windows lets ParIoDlgWindow find it once a dialog has been shown.
 */
#include "parallel-plc/ui/ParIoDlgWnd.h"

#include "parallel-plc/ui/PluvarUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kButton = WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kParIoTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    217,
    63,
    MAKEINTRESOURCEW(55000),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, CParIoDlg::kInfoId, MAKEINTRESOURCEW(55001), WS_VISIBLE, 7, 7, 203, 10},
        {WC_EDIT, CParIoDlg::kValueId, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 7, 20, 203, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(55002), BS_DEFPUSHBUTTON | kButton, 7, 42, 60, 14},
        {WC_BUTTON, CParIoDlg::kApplyId, MAKEINTRESOURCEW(55003), kButton, 78, 42, 60, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(55004), kButton, 150, 42, 60, 14},
    }};
const platform::ui::DialogTemplateRegistration g_parIoTemplate(CParIoDlg::kTemplateId, kParIoTemplate);

}  // namespace

CParIoDlgWnd::CParIoDlgWnd(CParIoDlg& dialog) : CDialog3d(PluvarUiDLL, CParIoDlg::kTemplateId), m_dialog(dialog) {}

CParIoDlgWnd::~CParIoDlgWnd() { Close(); }

// A window that is already open is brought to the front and refilled, which discards text typed
// but not yet applied.
bool CParIoDlgWnd::Open() {
    if (IsWindow()) {
        BringWindowToTop();
        ShowTexts();
        return true;
    }
    return DisplayDialog() != 0 && IsWindow();
}

// Destroying the window sends WM_DESTROY, which calls WindowGone on the dialog. m_closing keeps a
// close requested from there from destroying the window a second time.
void CParIoDlgWnd::Close() {
    if (IsWindow() && !m_closing) {
        m_closing = true;
        DestroyWindow();
        m_closing = false;
    }
}

BOOL CParIoDlgWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    ShowTexts();
    return TRUE;
}

void CParIoDlgWnd::ShowTexts() {
    if (!IsWindow())
        return;
    SetWindowText(m_dialog.m_title);
    SetDlgItemText(CParIoDlg::kInfoId, m_dialog.m_infoText);
    SetDlgItemText(CParIoDlg::kValueId, m_dialog.m_valueText);
}

void CParIoDlgWnd::TakeTexts() {
    if (!IsWindow())
        return;
    GetDlgItemText(CParIoDlg::kInfoId, m_dialog.m_infoText);
    GetDlgItemText(CParIoDlg::kValueId, m_dialog.m_valueText);
}

// Apply has its own id, so it is caught here; the texts are taken first so that OnApply works with
// what was typed.
BOOL CParIoDlgWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == CParIoDlg::kApplyId) {
        TakeTexts();
        m_dialog.OnApply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// The base class is not called, so its own handling of OK does not run.
void CParIoDlgWnd::OnOK() {
    TakeTexts();
    m_dialog.OnOK();
}

void CParIoDlgWnd::OnCancel() { m_dialog.OnCancel(); }

LRESULT CParIoDlgWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY)
        m_dialog.WindowGone();
    return CDialog3d::WindowProc(message, wParam, lParam);
}

// ---- the hook ----

namespace {

CParIoDlgWindows* g_windows = nullptr;

}  // namespace

bool CParIoDlgWindows::ShowParIoDlg(CParIoDlg& dialog) {
    g_windows = this;
    // The lookup adds an empty entry for a new dialog, which is filled at once; later shows reuse
    // the same window object.
    std::unique_ptr<CParIoDlgWnd>& window = m_windows[&dialog];
    if (!window)
        window = std::make_unique<CParIoDlgWnd>(dialog);
    return window->Open();
}

void CParIoDlgWindows::CloseParIoDlg(CParIoDlg& dialog) {
    auto const found = m_windows.find(&dialog);
    if (found == m_windows.end())
        return;
    // The window object stays (its own buttons may be closing it); the next show makes a new window.
    found->second->Close();
}

CParIoDlgWnd* CParIoDlgWindows::Window(CParIoDlg const& dialog) const {
    auto const found = m_windows.find(&dialog);
    return found != m_windows.end() ? found->second.get() : nullptr;
}

CParIoDlgWnd* ParIoDlgWindow(CParIoDlg const& dialog) {
    return g_windows != nullptr ? g_windows->Window(dialog) : nullptr;
}
