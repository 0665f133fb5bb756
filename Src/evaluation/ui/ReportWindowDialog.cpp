/*
 * Builds and runs the modeless options dialog from a template held in code, editing a private copy
 * of the module's options. ZeigeDialog copies the options in and shows them; Uebernehmen reads the
 * controls back, hands the copy to the module and has it take effect, or puts the old copy back
 * when a value is refused. Apply and OK share that path, while Cancel just closes the window. The
 * object outlives its window, so it can be shown again later.
 */
#include "evaluation/ui/ReportWindowDialog.h"

#include "platform/core/LibraryStrings.h"
#include "evaluation/VerdanLibrary.h"
#include "evaluation/ui/VerdanUiLibrary.h"

#include "evaluation/VerdanStrings.h"
#include "evaluation/ui/SequencerDlg.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

namespace {

using RD = CReportWindowDialog;

// Texts of the template, in the library's string table.
enum : UINT {
    ReportTextCaption = 20200,
    ReportTextOk = 20001,
    ReportTextCancel = 20002,
    ReportTextApply = 20009,
    ReportTextAllSteps = 20201,
    ReportTextSensor = 20202,
    ReportTextSeverity = 20203,
    ReportTextInternalCodes = 20204,
    ReportTextByPriority = 20205,
    ReportTextMaximum = 20206,
    ReportTextPrintAutomatically = 20207,
    ReportTextBlackAndWhite = 20208,
    ReportTextFontSize = 20209,
    ReportTextFont = 20210
};

// Packs a string id into a pointer value for the template; the result is not readable text and
// must not be used as such.
wchar_t const* ReportT(UINT id) { return MAKEINTRESOURCEW(id); }

constexpr DWORD kReportCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr UINT kReportNoId = static_cast<UINT>(-1);

const DialogTemplate kReportOptionsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    196,
    ReportT(ReportTextCaption),
    nullptr,
    0,
    {
        {WC_BUTTON, RD::IdAllSteps, ReportT(ReportTextAllSteps), kReportCheck, 7, 7, 236, 10},
        {WC_BUTTON, RD::IdSensor, ReportT(ReportTextSensor), kReportCheck, 7, 20, 236, 10},
        {WC_BUTTON, RD::IdSeverity, ReportT(ReportTextSeverity), kReportCheck, 7, 33, 236, 10},
        {WC_BUTTON, RD::IdInternalCodes, ReportT(ReportTextInternalCodes), kReportCheck, 7, 46, 236, 10},
        {WC_BUTTON, RD::IdByPriority, ReportT(ReportTextByPriority), kReportCheck, 7, 59, 236, 10},
        {WC_STATIC, kReportNoId, ReportT(ReportTextMaximum), WS_VISIBLE, 7, 76, 130, 9},
        {WC_EDIT, RD::IdMaximum, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 140, 74, 40, 12},
        {WC_BUTTON, RD::IdPrintAutomatically, ReportT(ReportTextPrintAutomatically), kReportCheck, 7, 94, 236, 10},
        {WC_BUTTON, RD::IdBlackAndWhite, ReportT(ReportTextBlackAndWhite), kReportCheck, 7, 107, 236, 10},
        {WC_STATIC, kReportNoId, ReportT(ReportTextFontSize), WS_VISIBLE, 7, 126, 60, 9},
        {WC_EDIT, RD::IdFontSize, L"", ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 70, 124, 30,
         12},
        {UPDOWN_CLASS, RD::IdFontSpin, L"", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | WS_VISIBLE, 100, 124, 10,
         12},
        {WC_STATIC, kReportNoId, ReportT(ReportTextFont), WS_VISIBLE, 7, 145, 60, 9},
        {WC_COMBOBOX, RD::IdFont, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 70, 143, 173, 120},
        {WC_BUTTON, IDOK, ReportT(ReportTextOk), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 81, 175, 50, 14},
        {WC_BUTTON, IDCANCEL, ReportT(ReportTextCancel), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 137, 175, 50, 14},
        {WC_BUTTON, RD::IdApply, ReportT(ReportTextApply), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 193, 175, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_reportOptionsTemplate(RD::kTemplateId, kReportOptionsTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CReportWindowDialog, CDialog3d)
ON_BN_CLICKED(CReportWindowDialog::IdApply, OnApply)
END_MESSAGE_MAP()

CReportWindowDialog::CReportWindowDialog(CReportWindowModule& module)
    : CDialog3d(VerdanUiDLL, kTemplateId), m_module(module), m_options(module.Options()) {
    SetDialogTitle(module.UserIfName() + L"-" + platform::LoadLibraryString(VerdanInstance(), verdan_text::Options));
}

CReportWindowDialog::~CReportWindowDialog() {
    if (IsWindow())
        DestroyWindow();
}

void CReportWindowDialog::ZeigeDialog() {
    // Taken anew at each showing, so edits given up with Cancel do not come back.
    m_options = m_module.Options();
    if (m_shown && IsWindow()) {
        // The exchange covers the check boxes and numbers; the font name is not part of it, so the
        // font box is selected by hand.
        UpdateData(FALSE);
        m_substitute = m_font.SelectFont(m_options.fontName) ? -1 : m_font.GetCurSel();
        BringWindowToTop();
        return;
    }
    m_shown = true;
    SetDialogTitle(m_module.UserIfName() + L"-" + platform::LoadLibraryString(VerdanInstance(), verdan_text::Options));
    DisplayDialog();
}

BOOL CReportWindowDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The range goes in before the position because the spin button limits a position to its
    // range. Through its buddy it also writes the size into the edit field.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdFontSpin))) {
        spin->SetBuddy(GetDlgItem(IdFontSize));
        spin->SetRange32(verdan::kReportFontMin, verdan::kReportFontMax);
        spin->SetPos32(m_options.fontSize);
    }
    // The font list has to be filled before SelectFont can look for the stored name.
    m_font.Setup();
    // A stored font that is not installed is shown by its substitute and kept unless another
    // entry is chosen.
    m_substitute = m_font.SelectFont(m_options.fontName) ? -1 : m_font.GetCurSel();
    UpdateData(FALSE);
    return TRUE;
}

void CReportWindowDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdFont, m_font);
    DDX_Check(pDX, IdAllSteps, m_options.allSteps);
    DDX_Check(pDX, IdSensor, m_options.sensor);
    DDX_Check(pDX, IdSeverity, m_options.severity);
    DDX_Check(pDX, IdInternalCodes, m_options.internalCodes);
    DDX_Check(pDX, IdByPriority, m_options.byPriority);
    DDX_Text(pDX, IdMaximum, m_options.maximum);
    DDX_Check(pDX, IdPrintAutomatically, m_options.printAutomatically);
    DDX_Check(pDX, IdBlackAndWhite, m_options.blackAndWhite);
    DDX_Text(pDX, IdFontSize, m_options.fontSize);
    // Follows the exchange of the size directly, as the range check reports on the control
    // exchanged last. A size outside the range makes UpdateData(TRUE) fail.
    DDV_MinMaxInt(pDX, m_options.fontSize, verdan::kReportFontMin, verdan::kReportFontMax);
}

bool CReportWindowDialog::Uebernehmen() {
    if (!IsWindow())
        return false;
    verdan::ReportOptions const before = m_options;
    // A failed exchange may already have written some of the members, so the whole copy is put
    // back.
    if (!UpdateData(TRUE)) {
        m_options = before;
        return false;
    }
    int const chosen = m_font.GetCurSel();
    // With a missing stored font shown by entry 4, m_substitute is 4: leaving entry 4 selected
    // keeps the stored name, while choosing entry 6 takes that entry's name. With m_substitute at
    // -1, whichever entry is selected gives the name.
    if (chosen >= 0 && chosen != m_substitute)
        m_options.fontName = m_font.GetSelFontName();
    else
        m_options.fontName = m_module.Options().fontName;
    if (!m_module.SetOptions(m_options)) {
        m_options = before;
        return false;
    }
    // A font just chosen from the list is found, which sets m_substitute to -1; a missing one that
    // was kept gets its substitute noted again.
    m_substitute = m_font.SelectFont(m_options.fontName) ? -1 : m_font.GetCurSel();
    m_module.OptionenUebernehmen();
    return true;
}

void CReportWindowDialog::OnApply() { Uebernehmen(); }

// Destroys the window but not the object. Clearing m_shown sends the next ZeigeDialog down the
// path that creates the window anew.
void CReportWindowDialog::Close() {
    m_shown = false;
    DestroyWindow();
}

void CReportWindowDialog::OnOK() {
    // A refused value leaves the dialog open with the input still in the controls.
    if (Uebernehmen())
        Close();
}

void CReportWindowDialog::OnCancel() { Close(); }
