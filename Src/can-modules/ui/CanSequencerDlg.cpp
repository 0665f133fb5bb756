#include "can-modules/ui/CanSequencerDlg.h"

#include "can-modules/engine/CanObdSources.h"
#include "can-modules/ui/KorvidUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kSequencerChild = WS_TABSTOP | WS_VISIBLE;
constexpr UINT kSequencerStatic = 0xFFFF;

using SQ = CCanSequencerDlg;
const DialogTemplate kSequencerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    186,
    140,
    MAKEINTRESOURCEW(52300),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kSequencerStatic, MAKEINTRESOURCEW(52301), BS_GROUPBOX | WS_VISIBLE, 7, 7, 172, 44},
        {WC_BUTTON, SQ::IdActive, MAKEINTRESOURCEW(52302), BS_AUTOCHECKBOX | kSequencerChild, 14, 19, 80, 10},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(52303), WS_VISIBLE, 14, 34, 70, 8},
        {WC_EDIT, SQ::IdResolution, L"", ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | kSequencerChild, 90, 32, 50, 12},
        {WC_BUTTON, kSequencerStatic, MAKEINTRESOURCEW(52304), BS_GROUPBOX | WS_VISIBLE, 7, 56, 172, 32},
        {WC_BUTTON, SQ::IdExecuteAtStart, MAKEINTRESOURCEW(52305), BS_AUTOCHECKBOX | kSequencerChild, 14, 70, 80, 10},
        {WC_BUTTON, SQ::IdOneShot, MAKEINTRESOURCEW(52306), BS_PUSHBUTTON | kSequencerChild, 122, 68, 50, 14},
        {WC_BUTTON, SQ::IdOptions, MAKEINTRESOURCEW(52307), BS_PUSHBUTTON | kSequencerChild, 7, 96, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52308), kSequencerChild, 7, 119, 50, 14},
        {WC_BUTTON, SQ::IdApply, MAKEINTRESOURCEW(52309), kSequencerChild, 72, 119, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52310), BS_DEFPUSHBUTTON | kSequencerChild, 129, 119, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_sequencerTemplate(SQ::kTemplateId, kSequencerTemplate);

}  // namespace

CCanSequencerDlg::CCanSequencerDlg(CCanObdProbe& source) : CDialog3d(KorvidUiDLL, kTemplateId), m_source(source) {}

CCanSequencerDlg::~CCanSequencerDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CCanSequencerDlg::open() {
    if (m_open && IsWindow()) {
        BringWindowToTop();
        return;
    }
    korvid::SequencerFields const fields = m_source.dialog_fields();
    m_executeAtStart = fields.executeAtStart ? 1 : 0;
    m_active = fields.active ? 1 : 0;
    m_resolution = fields.timerResolution;
    DisplayDialog();
    m_open = IsWindow() != FALSE;
}

BOOL CCanSequencerDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

void CCanSequencerDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdExecuteAtStart, m_executeAtStart);
    DDX_Check(pDX, IdActive, m_active);
    DDX_Text(pDX, IdResolution, m_resolution);
}

bool CCanSequencerDlg::apply() {
    if (!UpdateData(TRUE))
        return false;
    return m_source.apply_dialog({m_executeAtStart != 0, m_active != 0, m_resolution});
}

BOOL CCanSequencerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdOneShot: m_source.start_action(); return TRUE;
        case IdOptions: m_source.change_settings(); return TRUE;
        case IdApply: apply(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CCanSequencerDlg::OnOK() {
    // A refused Apply keeps the window with the user's entries.
    if (apply())
        OnCancel();
}

void CCanSequencerDlg::OnCancel() {
    m_open = false;
    DestroyWindow();
}
