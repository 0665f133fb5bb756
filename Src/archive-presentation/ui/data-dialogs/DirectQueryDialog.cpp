#include "archive-presentation/ui/data-dialogs/DirectQueryDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-queries/DirektAbfrage.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

namespace {

namespace text {
constexpr unsigned Gueltig = 32823;
constexpr unsigned Spezialabfrage = 13970;
constexpr unsigned SeriennummernTitel = 13971;
constexpr unsigned FehlercodesTitel = 13972;
constexpr unsigned KeinFehlercode = 13973;
constexpr unsigned SerienHinweis1 = 13974;
constexpr unsigned SerienHinweis2 = 13975;
constexpr unsigned CodesHinweis1 = 13976;
constexpr unsigned CodesHinweis2 = 13977;
}  // namespace text

using Spezial = CDirectQueryDialog;
using Listen = CDirectQuerySerialsDialog;
constexpr DWORD kTaste = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kMehrzeilig = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_VISIBLE;

const DialogTemplate kSpezialVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME,
    0,
    0,
    0,
    320,
    200,
    MAKEINTRESOURCEW(42052),
    nullptr,
    0,
    {
        {WC_EDIT, Spezial::IdKopf, L"", kMehrzeilig | ES_READONLY, 7, 7, 190, 24},
        {WC_BUTTON, Spezial::IdNeu, MAKEINTRESOURCEW(42053), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE,
         203, 7, 110, 10},
        {WC_BUTTON, Spezial::IdEinschraenken, MAKEINTRESOURCEW(42054), BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE,
         203, 20, 110, 10},
        {WC_EDIT, Spezial::IdBedingung, L"", kMehrzeilig | WS_TABSTOP, 7, 36, 306, 120},
        {WC_EDIT, Spezial::IdSchwanz, L"", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 7, 160, 306, 13},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(42055), kTaste, 7, 179, 60, 14},
        {WC_BUTTON, Spezial::IdTest, MAKEINTRESOURCEW(42056), kTaste, 183, 179, 60, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42057), kTaste | BS_DEFPUSHBUTTON, 253, 179, 60, 14},
    }};
const platform::ui::DialogTemplateRegistration g_spezialVorlage(Spezial::kTemplateId, kSpezialVorlage);

// Both forms of the list query share it; their captions and hints are the engine's texts, set
// when the dialog opens.
DialogTemplate ListenVorlage() {
    return {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
            0,
            0,
            0,
            260,
            200,
            L"",
            nullptr,
            0,
            {
                {WC_STATIC, Listen::IdHinweis1, L"", WS_VISIBLE, 7, 7, 246, 18},
                {WC_STATIC, Listen::IdHinweis2, L"", WS_VISIBLE, 7, 27, 246, 36},
                {WC_EDIT, Listen::IdListe, L"", kMehrzeilig | WS_TABSTOP, 7, 66, 246, 108},
                {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), kTaste | BS_DEFPUSHBUTTON, 139, 179, 55, 14},
                {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(42055), kTaste, 198, 179, 55, 14},
            }};
}
const DialogTemplate kListenVorlage = ListenVorlage();
const platform::ui::DialogTemplateRegistration g_serienVorlage(Listen::kSeriennummern, kListenVorlage);
const platform::ui::DialogTemplateRegistration g_codesVorlage(Listen::kFehlercodes, kListenVorlage);

void Zeigen(const CString& text, UINT symbol) { AfxMessageBox(text, MB_OK | symbol); }

}  // namespace

CDirectQueryDialog::CDirectQueryDialog(CTemporaryTable& aktuell, CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), m_aktuell(aktuell),
      m_ziel(std::make_unique<CTemporaryTable>(aktuell.Settings(), L"DQD")),
      m_hauptDaten(std::make_unique<CMainDataTable>(aktuell.Settings())) {
    m_kopf = direkt_abfrage::Kopf(*m_hauptDaten);
    m_schwanz = direkt_abfrage::Schwanz();
    // An example: a serial of seven digits.
    m_bedingung = L"[Serial] = '1234567'";
    SetDialogTitle(PellionLoadString(text::Spezialabfrage));
}

CDirectQueryDialog::~CDirectQueryDialog() = default;

BOOL CDirectQueryDialog::OnInitDialog() {
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        direkt_abfrage::EinstellungenLesen(*sea, PellionLoadString(text::Spezialabfrage), m_modus, m_bedingung);
    CDialog3d::OnInitDialog();
    SetWindowText(PellionLoadString(text::Spezialabfrage));
    if (Resizer() != nullptr) {
        D3dLayoutChild(IdKopf, CEdges::TOP() | CEdges::LEFT_RIGHT());
        D3dLayoutChild(IdNeu, CEdges::TOP_RIGHT());
        D3dLayoutChild(IdEinschraenken, CEdges::TOP_RIGHT());
        D3dLayoutChild(IdBedingung, CEdges::TOP_LEFT_BOTTOM_RIGHT());
        D3dLayoutChild(IdSchwanz, CEdges::BOTTOM() | CEdges::LEFT_RIGHT());
        D3dLayoutChild(IdTest, CEdges::BOTTOM_RIGHT());
        D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
        D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    }
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CDirectQueryDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdKopf, m_kopf);
    DDX_Text(pDX, IdBedingung, m_bedingung);
    DDX_Text(pDX, IdSchwanz, m_schwanz);
    if (pDX->m_bSaveAndValidate) {
        m_modus = static_cast<CButton*>(GetDlgItem(IdEinschraenken))->GetCheck() == BST_CHECKED ? 1 : 0;
    } else {
        static_cast<CButton*>(GetDlgItem(IdNeu))->SetCheck(m_modus == 1 ? BST_UNCHECKED : BST_CHECKED);
        static_cast<CButton*>(GetDlgItem(IdEinschraenken))->SetCheck(m_modus == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
}

BOOL CDirectQueryDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IdNeu || id == IdEinschraenken)) {
        m_modus = id == IdEinschraenken ? 1 : 0;
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IdTest) {
        Testen();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CDirectQueryDialog::Testen() {
    UpdateData(TRUE);
    try {
        CWaitCursor warten;
        direkt_abfrage::BedingungLesen(*m_hauptDaten, m_bedingung);
    } catch (const CDatabaseAccessorException& fehler) {
        Zeigen(fehler.ErrorMessage(), MB_ICONSTOP);
        return;
    }
    Zeigen(PellionLoadString(text::Gueltig), MB_ICONINFORMATION);
}

void CDirectQueryDialog::OnOK() {
    UpdateData(TRUE);
    // Kept also when the query then fails.
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        direkt_abfrage::EinstellungenSchreiben(*sea, PellionLoadString(text::Spezialabfrage), m_modus, m_bedingung);
    try {
        CWaitCursor warten;
        direkt_abfrage::BedingungEinfuegen(*m_hauptDaten, *m_ziel, m_bedingung, m_modus == 1 ? &m_aktuell : nullptr);
    } catch (const CDatabaseAccessorException& fehler) {
        Zeigen(fehler.ErrorMessage(), MB_ICONSTOP);
        return;
    }
    CDialog3d::OnOK();
}

IMPLEMENT_DYNAMIC(CDirectQuerySerialsDialog, CDialog)

CDirectQuerySerialsDialog::CDirectQuerySerialsDialog(UINT vorlage, CTemporaryTable& aktuell, CWnd* parent)
    : CDialog3d(PellionUiDLL, vorlage == kFehlercodes ? kFehlercodes : kSeriennummern, parent),
      m_vorlage(vorlage == kFehlercodes ? kFehlercodes : kSeriennummern), m_aktuell(aktuell),
      m_ziel(std::make_unique<CTemporaryTable>(aktuell.Settings(), L"DSQD")),
      m_hauptDaten(std::make_unique<CMainDataTable>(aktuell.Settings())) {
    SetDialogTitle(PellionLoadString(m_vorlage == kFehlercodes ? text::FehlercodesTitel : text::SeriennummernTitel));
}

CDirectQuerySerialsDialog::~CDirectQuerySerialsDialog() = default;

BOOL CDirectQuerySerialsDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    const bool codes = m_vorlage == kFehlercodes;
    SetWindowText(PellionLoadString(codes ? text::FehlercodesTitel : text::SeriennummernTitel));
    SetDlgItemText(IdHinweis1, PellionLoadString(codes ? text::CodesHinweis1 : text::SerienHinweis1));
    SetDlgItemText(IdHinweis2, PellionLoadString(codes ? text::CodesHinweis2 : text::SerienHinweis2));
    return TRUE;
}

void CDirectQuerySerialsDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdListe, m_Liste);
}

void CDirectQuerySerialsDialog::OnOK() {
    UpdateData(TRUE);
    const bool codes = m_vorlage == kFehlercodes;
    if (m_Liste.Find(L'\'') >= 0) {
        Zeigen(PellionLoadString(pellion_text::ListeMitHochkomma), MB_ICONSTOP);
        return;
    }
    const direkt_abfrage::Liste art = codes ? direkt_abfrage::Liste::Fehlercodes : direkt_abfrage::Liste::Seriennummern;
    const std::vector<std::wstring> eintraege = direkt_abfrage::Eintraege(m_Liste.GetString(), art);
    if (!direkt_abfrage::PasstInSchranke(eintraege, art)) {
        Zeigen(PellionLoadString(codes ? pellion_text::ZuVieleFehlercodes : pellion_text::ZuVieleSeriennummern),
               MB_ICONSTOP);
        return;
    }
    std::vector<long> zahlen;
    std::wstring falsch;
    if (codes && !direkt_abfrage::Fehlercodes(eintraege, zahlen, falsch)) {
        Zeigen(PellionFormatString(text::KeinFehlercode, falsch.c_str()), MB_ICONSTOP);
        return;
    }
    try {
        CWaitCursor warten;
        if (codes)
            direkt_abfrage::FehlercodesEinfuegen(*m_hauptDaten, *m_ziel, zahlen, m_aktuell);
        else
            direkt_abfrage::SeriennummernEinfuegen(*m_hauptDaten, *m_ziel, eintraege, m_aktuell);
    } catch (const CDatabaseAccessorException& fehler) {
        Zeigen(fehler.ErrorMessage(), MB_ICONSTOP);
        return;
    }
    CDialog3d::OnOK();
}
