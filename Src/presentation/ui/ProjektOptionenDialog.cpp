#include "presentation/ui/ProjektOptionenDialog.h"

#include "presentation/engine/RevoraraduzoStrings.h"
#include "presentation/ui/DialogTexte.h"
#include "presentation/ui/RevoraraduzoUiLibrary.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"

namespace {

enum OptionenTexte : int {
    kOptAllgemein = 3101,
    kOptExport,
    kOptStellenText,
    kOptZeitzonenText,
    kOptUnicodeGruppe,
    kOptCodepageText,
    kOptNeustart,
    kOptZeitGruppe = 1043
};

constexpr DWORD kOptCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kOptRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD kOptText = WS_VISIBLE | SS_LEFT;
using O = CProjektOptionenDialog;

const DialogTemplate kOptionenTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER,
    0,
    0,
    0,
    330,
    290,
    MAKEINTRESOURCEW(48024),
    L"MS Shell Dlg",
    8,
    {
        {WC_BUTTON, kOptAllgemein, MAKEINTRESOURCEW(48025), WS_VISIBLE | BS_GROUPBOX, 7, 4, 316, 50},
        {WC_BUTTON, O::kDatenAnzeigen, MAKEINTRESOURCEW(48026), kOptCheck, 14, 15, 300, 11},
        {WC_BUTTON, O::kInterneFehler, MAKEINTRESOURCEW(48027), kOptCheck, 14, 27, 300, 11},
        {WC_BUTTON, O::kMaxVerbergen, MAKEINTRESOURCEW(48028), kOptCheck, 14, 39, 300, 11},
        {WC_BUTTON, kOptExport, MAKEINTRESOURCEW(48029), WS_VISIBLE | BS_GROUPBOX, 7, 58, 316, 56},
        {WC_BUTTON, O::kSpalten, MAKEINTRESOURCEW(48030), kOptRadio | WS_GROUP | WS_TABSTOP, 14, 69, 300, 11},
        {WC_BUTTON, O::kZeilen, MAKEINTRESOURCEW(48031), kOptRadio, 14, 81, 300, 11},
        {WC_BUTTON, O::kRunden, MAKEINTRESOURCEW(48032), kOptCheck | WS_GROUP, 14, 96, 90, 11},
        {WC_EDIT, O::kStellen, L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 106, 95, 30, 13},
        {UPDOWN_CLASS, O::kDrehfeld, L"", WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS,
         136, 95, 10, 13},
        {WC_STATIC, kOptStellenText, MAKEINTRESOURCEW(48033), kOptText, 150, 97, 160, 10},
        {WC_BUTTON, kOptZeitGruppe, MAKEINTRESOURCEW(48034), WS_VISIBLE | BS_GROUPBOX, 7, 118, 316, 80},
        {WC_BUTTON, O::kOrtszeit, MAKEINTRESOURCEW(48035), kOptRadio | WS_GROUP | WS_TABSTOP, 14, 129, 300, 11},
        {WC_BUTTON, O::kUrsprung, MAKEINTRESOURCEW(48036), kOptRadio, 14, 141, 300, 11},
        {WC_STATIC, kOptZeitzonenText, MAKEINTRESOURCEW(48037), kOptText | WS_GROUP, 14, 155, 300, 20},
        {WC_COMBOBOX, O::kZeitzonen, L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 14, 177, 200, 120},
        {WC_BUTTON, kOptUnicodeGruppe, MAKEINTRESOURCEW(48038), WS_VISIBLE | BS_GROUPBOX, 7, 202, 316, 62},
        {WC_BUTTON, O::kUnicode, MAKEINTRESOURCEW(48039), kOptCheck, 14, 213, 300, 11},
        {WC_STATIC, kOptCodepageText, MAKEINTRESOURCEW(48040), kOptText, 14, 229, 230, 10},
        {WC_EDIT, O::kCodepage, L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 246, 227, 50, 13},
        {WC_STATIC, kOptNeustart, MAKEINTRESOURCEW(48041), kOptText, 14, 245, 300, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(48003), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 219, 270, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(48015), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 273, 270, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_optionenTemplate(CProjektOptionenDialog::kTemplateId,
                                                                  kOptionenTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CProjektOptionenDialog, CDialog3d)
ON_BN_CLICKED(CProjektOptionenDialog::kRunden, OnRunden)
END_MESSAGE_MAP()

CProjektOptionenDialog::CProjektOptionenDialog(CProjektOptionen& options, CWnd* parent)
    : CDialog3d(RevoraraduzoUiDLL, kTemplateId, parent), m_optionen(options) {}

void CProjektOptionenDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, kDrehfeld, m_drehfeld);
    DDX_Control(pDX, kZeitzonen, m_zeitzonen);
    DDX_Radio(pDX, kSpalten, m_optionen.exportLayout);
    DDX_Check(pDX, kRunden, m_optionen.rundenAn);
    DDX_Text(pDX, kStellen, m_optionen.nachkommastellen);
    DDX_Check(pDX, kInterneFehler, m_optionen.interneFehler);
    DDX_Check(pDX, kUnicode, m_optionen.unicode);
    DDX_Text(pDX, kCodepage, m_optionen.codepage);
    DDX_Check(pDX, kDatenAnzeigen, m_optionen.datenAnzeigen);
    DDX_Check(pDX, kMaxVerbergen, m_optionen.maxVerbergen);
    DDX_Radio(pDX, kOrtszeit, m_optionen.zeitanzeige);
}

BOOL CProjektOptionenDialog::OnInitDialog() {
    m_optionen.Oeffnen(CSeaBase::ApplicationSea());
    CDialog3d::OnInitDialog();
    DialogTexteSetzen(*this, 14200,
                      {{kOptAllgemein, 14201},
                       {kDatenAnzeigen, 14202},
                       {kInterneFehler, 14203},
                       {kMaxVerbergen, 14204},
                       {kOptExport, 14205},
                       {kSpalten, 14206},
                       {kZeilen, 14207},
                       {kRunden, 14208},
                       {kOptStellenText, 14209},
                       {kOptZeitGruppe, 14210},
                       {kOrtszeit, 14211},
                       {kUrsprung, 14212},
                       {kOptZeitzonenText, 14213},
                       {kOptUnicodeGruppe, 14214},
                       {kUnicode, 14215},
                       {kOptCodepageText, 14216},
                       {kOptNeustart, 14217},
                       {IDCANCEL, 14218}});
    m_drehfeld.SetRange(0, 10);
    RundenFolgen();
    if (CWnd* unicode = GetDlgItem(kUnicode))
        unicode->EnableWindow(m_optionen.unicodeAenderbar ? TRUE : FALSE);
    for (CProjektOptionen::Zeitzone const& zone : CProjektOptionen::Zeitzonen())
        m_zeitzonen.AddItem(zone.text, zone.minuten);
    m_zeitzonen.SetCurSel(CProjektOptionen::ZeitzonenIndex(m_optionen.zeitzone));
    return TRUE;
}

void CProjektOptionenDialog::RundenFolgen() {
    BOOL const on = m_optionen.rundenAn != 0 ? TRUE : FALSE;
    if (CWnd* digits = GetDlgItem(kStellen))
        digits->EnableWindow(on);
    m_drehfeld.EnableWindow(on);
}

void CProjektOptionenDialog::OnRunden() {
    UpdateData(TRUE);
    RundenFolgen();
}

void CProjektOptionenDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    int const selected = m_zeitzonen.GetCurSel();
    m_optionen.zeitzone = selected >= 0 ? static_cast<int>(m_zeitzonen.GetItemData(selected)) : -1;
    if (unsigned const message = m_optionen.Ok(CSeaBase::ApplicationSea()); message != 0) {
        CString number;
        number.Format(L"%d", m_optionen.codepage);
        ::AfxMessageBox(RevoraraduzoFormat(message, number), MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}
