#include "basic-modules/ui/ParameterDbExtErrorDialog.h"

#include "basic-modules/StemwoodStrings.h"
#include "basic-modules/ui/StemwoodUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using ExtErrorDlg = CParameterDbExtErrorDialog;

const DialogTemplate kExtErrorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    190,
    MAKEINTRESOURCEW(50053),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(50056), WS_VISIBLE, 7, 7, 286, 26},
        {WC_LISTVIEW, ExtErrorDlg::IdKey, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | LVS_REPORT, 7, 36, 286, 110},
        {WC_BUTTON, ExtErrorDlg::IdHelp, MAKEINTRESOURCEW(50054), WS_TABSTOP | WS_VISIBLE, 7, 152, 50, 14},
        {WC_BUTTON, ExtErrorDlg::IdPrint, MAKEINTRESOURCEW(50055), WS_TABSTOP | WS_VISIBLE, 62, 152, 130, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(50058), WS_TABSTOP | WS_VISIBLE, 133, 170, 50, 14},
        {WC_BUTTON, ExtErrorDlg::IdApply, MAKEINTRESOURCEW(50059), WS_TABSTOP | WS_VISIBLE, 188, 170, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(50004), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 243, 170, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_extErrorTemplate(ExtErrorDlg::kTemplateId, kExtErrorTemplate);

void Line(const wchar_t* text) { PrWin::Output(text, PrWin::CatParameterDataBase, PrWin::StyleLine); }

}  // namespace

CParameterDbExtErrorDialog::CParameterDbExtErrorDialog() : CDialog3d(StemwoodUiDLL, kTemplateId, nullptr) {}

CParameterDbExtErrorDialog::~CParameterDbExtErrorDialog() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CParameterDbExtErrorDialog::Show() {
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        SetForegroundWindow();
        return;
    }
    if (Create(kTemplateId, nullptr))
        ShowWindow(SW_SHOW);
}

BOOL CParameterDbExtErrorDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    const CQtParamInstance instance;
    m_typeLoaded = instance.Initialized();
    m_table.ReadTable(false);
    if (!m_table.DefaultExists() && m_typeLoaded &&
        AfxMessageBox(StemwoodLoadString(stemwood_text::CreateDefaultEntry), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_table.SetDefaultKey(stemwood::CExternalErrorTable::ProposeDefaultKey(instance));
        m_table.WriteDefaultKey();
    }
    m_key.fill(m_table.DefaultKey());
    for (int id : {static_cast<int>(IdKey), static_cast<int>(IdPrint), static_cast<int>(IdApply), IDOK})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_typeLoaded ? TRUE : FALSE);
    return TRUE;
}

void CParameterDbExtErrorDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdKey, m_key);
}

BOOL CParameterDbExtErrorDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdApply: OnApply(); return TRUE;
        case IdPrint: OnPrintTable(); return TRUE;
        case IdHelp: OnHelp(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CParameterDbExtErrorDialog::OnApply() {
    UpdateData(TRUE);
    m_table.SetDefaultKey(m_key.retrieve());
    if (!m_table.WriteDefaultKey())
        AfxMessageBox(StemwoodLoadString(stemwood_text::DatabaseWriteFailed), MB_ICONERROR);
}

void CParameterDbExtErrorDialog::OnPrintTable() {
    if (!m_table.ReadTable(true))
        return;
    AfxMessageBox(StemwoodLoadString(stemwood_text::SeeOutputWindow), MB_ICONINFORMATION);
    if (m_table.DefaultExists())
        m_key.fill(m_table.DefaultKey());
}

void CParameterDbExtErrorDialog::OnHelp() {
    // The type as it was when the dialog opened: the hints ask to reopen it after a test run.
    if (!m_typeLoaded) {
        AfxMessageBox(StemwoodLoadString(stemwood_text::StartTestRunFirst), MB_ICONINFORMATION);
        return;
    }
    const wchar_t* const hints[] = {
        L"\u2014\u2014\u2014\u2014\u2014\n",
        L"Some hints for setting up \u201CExternalError\u201D data:\n",
        L"For test stand error messages, a Clavis has to be specified. If for one or more of the Clavis elements there "
        L"are no appropriate values predefined in the parameter data base,\n",
        L"these have to be added to the data base using VyrForms. Open the \u201CExperts-Experts-Form\u201D in "
        L"VyrForms "
        L"and in addition access the database tables directly by pressing F11.\n",
        L"\u2022 Mode: create a new mode (e.g. \u201CFunction\u201D) as a copy of some other moe, but copy only 'basic "
        L"information'. If in the table 'ModeProperty' you set the entry 'ModeTypeFlags' to 256, you get a real "
        L"'Function' mode.\n",
        L"\u2022 Instrument: the instrument \u201CTestStand\u201D (9000) should be pre-defined in all databases.\n",
        L"\u2022 Instrument parameter: if not already present in table 'InstrumentParam', create a new entry there for "
        L"Id 9000 with Instrument 9000, Name \u201CGeneral\u201D, EvalMode 2.\n",
        L"\u2022 Location: it is very complicated to create a new 'Location', so you should use one of the existing "
        L"entries, for example the location used for the fixed frequency channel.\n",
        L"\u2022 Channel: using the \u201CExperts-Experts-Form\u201D, create a new channel \u201CPLC\u201D as a copy "
        L"(only basic information) of any other channel. Then go to table 'ChannelProperties' and set the value "
        L"'Resampling' for the new channel to 0.\n",
        L"\u2022 Sensor: the best way is to create a new sensor directly in the 'ApplicationSignal' table and then in "
        L"table 'ApplicationSignalProperty' for the new mode id set all entries to 0.\n",
        L"After these changes, it is necessary to start a new test run here in Sonvara (insert a type, press F5) in "
        L"order to update the internal copies of the data base tables. Reopen the 'ExternalErrors' dialog "
        L"afterwards.\n",
        L"\u2014\u2014\u2014\u2014\u2014\n",
    };
    for (const wchar_t* hint : hints)
        Line(hint);
    AfxMessageBox(StemwoodLoadString(stemwood_text::HintsWritten), MB_ICONINFORMATION);
}

void CParameterDbExtErrorDialog::OnOK() {
    OnApply();
    DestroyWindow();
}

void CParameterDbExtErrorDialog::OnCancel() { DestroyWindow(); }
