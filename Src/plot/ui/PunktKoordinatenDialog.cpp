/*
 * Builds the dialog from a template registered in code and passes texts and numbers between
 * members and controls by data exchange. Units, limits and start values have to be set before the
 * dialog opens, because the first exchange copies the members into the controls. OK reads both
 * fields back and tests x alone against the limits; y is taken as typed.
 */
#include "plot/ui/PunktKoordinatenDialog.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"

namespace {

using Punkt = CnPunktKoordinatenDialog;

DialogTemplate const kPunktTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    150,
    62,
    MAKEINTRESOURCEW(310),
    L"MS Shell Dlg",
    8,
    {
        {L"Static", Punkt::IdXTitle, L"x", WS_VISIBLE, 7, 7, 65, 8},
        {L"Edit", Punkt::IdX, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 17, 65, 12},
        {L"Static", Punkt::IdYTitle, L"y", WS_VISIBLE, 78, 7, 65, 8},
        {L"Edit", Punkt::IdY, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 78, 17, 65, 12},
        {L"Button", IDOK, MAKEINTRESOURCEW(110), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 40, 65, 14},
        {L"Button", IDCANCEL, MAKEINTRESOURCEW(311), WS_TABSTOP | WS_VISIBLE, 78, 40, 65, 14},
    }};
// Stands after the template because objects in one file are initialised from top to bottom.
platform::ui::DialogTemplateRegistration const g_punktTemplate(Punkt::IDD, kPunktTemplate);

}  // namespace

CnPunktKoordinatenDialog::CnPunktKoordinatenDialog(CWnd* parent) : CDialog3d(CDialog3d::NO_DLL, IDD, parent) {}

void CnPunktKoordinatenDialog::GrenzenSetzen(float xMin, float xMax, float xStep) {
    m_checkRange = true;
    m_xMin = xMin;
    m_xMax = xMax;
    m_xStep = xStep;
}

void CnPunktKoordinatenDialog::EinheitenSetzen(CString const& xUnit, CString const& yUnit) {
    m_xTitle.Format(L"x [%s]", static_cast<LPCWSTR>(xUnit));
    m_yTitle.Format(L"y [%s]", static_cast<LPCWSTR>(yUnit));
}

void CnPunktKoordinatenDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdY, m_yEdit);
    DDX_Control(pDX, IdX, m_xEdit);
    DDX_Text(pDX, IdX, m_x);
    DDX_Text(pDX, IdY, m_y);
    DDX_Text(pDX, IdYTitle, m_yTitle);
    DDX_Text(pDX, IdXTitle, m_xTitle);
}

BOOL CnPunktKoordinatenDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // m_xEdit is bound to its control by the exchange that the base call runs, so this cannot come
    // earlier.
    if (m_xReadOnly)
        m_xEdit.SetReadOnly(TRUE);
    return TRUE;
}

void CnPunktKoordinatenDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    const float typed = m_x;
    if (m_checkRange) {
        if (m_x < m_xMin)
            m_x = m_xMin;
        if (m_x > m_xMax)
            m_x = m_xMax;
    }
    // With limits 0 to 10 and 12 typed, m_x becomes 10, differs from typed and is written back to
    // the field. The next OK finds 10 unchanged and closes.
    if (m_x != typed) {
        UpdateData(FALSE);
        ::MessageBeep(MB_ICONQUESTION);
        return;
    }
    EndDialog(IDOK);
}
