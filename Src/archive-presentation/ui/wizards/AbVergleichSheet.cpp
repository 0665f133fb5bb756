/*
 * Lays out four wizard pages as in-memory dialog templates and moves values between their controls
 * and the one CWizardAbVergleich that the sheet owns. The pages keep a pointer to the sheet and
 * reach that engine through Vergleich(), so what one page stores the next one finds. Control runs
 * forward: the kind fixes the tables, the lists page has the groups loaded, the colours page names
 * and forms them, and the result page starts a report. OnSetActive prepares a page for showing and
 * OnWizardNext stores its input, where -1 keeps the page. The engine borrows two data boxes that
 * the result page owns.
 */
#include "archive-presentation/ui/wizards/AbVergleichSheet.h"

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/wizards/WizardGemeinsam.h"
#include "archive-presentation/ui/wizards/WizardTexte.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/ScopeColours.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "module-framework/Module.h"
#include "production-database/MeasurementListFile.h"
#include "result-views/Progress.h"

#include "platform/core/CLocale.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Icons.h"

namespace {

// Texts of this library's string table.
enum : UINT {
    kAbTitel = 14830,
    kAbArtSeite = 14831,
    kAbArt0 = 14832,
    kAbArt1 = 14833,
    kAbArt2 = 14834,
    kAbArt3 = 14835,
    kAbListenSeite = 14836,
    kAbDurchsuchen = 14837,
    kAbMerken = 14838,
    kAbMarkierte = 14839,
    kAbAusAbfrage = 14840,
    kAbGruppeLeer = 14841,
    kAbFarbenSeite = 14842,
    kAbGruppe = 14843,
    kAbName = 14844,
    kAbKurven = 14845,
    kAbGrenzen = 14846,
    kAbErgebnisSeite = 14847,
    kAbRapport = 14848,
    kAbSortieren = 14849,
    kAbZeitpunkt = 14850,
    kAbSeriennummer = 14851,
    kAbGruppeSpalte = 14852,
    kAbTabelle = 14853,
    kAbLegende = 14854,
    kAbAuswahl = 14855,
    kAbLos = 14856,
    kAbRapportWaehlen = 14857,
    kAbErledigt = 14858,
    kAbAllgemeineDaten = 14859,
    kAbAnzahl = 14860
};

// Packs a string id into a pointer, the form in which a dialog template refers to a resource. The
// result is a number in disguise and must not be read as text.
wchar_t const* T(UINT id) { return MAKEINTRESOURCEW(id); }

// Shared by all labels, so GetDlgItem cannot single one of them out. A label whose text or state
// is to change at run time needs an id of its own.
constexpr UINT kStatisch = UINT(-1);

constexpr DWORD kSeite = WS_CHILD | DS_CONTROL;
constexpr DWORD kText = WS_VISIBLE;
constexpr DWORD kKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// Read-only and without a tab stop, as the count is shown and not typed. A read-only edit asks for
// its colours the way a static control does, which MFC also routes to OnCtlColor.
constexpr DWORD kZahl = ES_READONLY | ES_RIGHT | WS_BORDER | WS_VISIBLE;
// CBS_OWNERDRAWFIXED makes the page measure and paint the entries, so a page that uses this style
// needs handlers for WM_MEASUREITEM and WM_DRAWITEM.
constexpr DWORD kFarbListe = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kListe = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

using Art = CWizardAbVergleichPPArt;
// WS_GROUP stands on the first radio button alone. DDX_Radio counts from that button through its
// group, so the order of the buttons gives art the values 0 to 3; another WS_GROUP in between
// would cut the group short.
const DialogTemplate kArtVorlage{
    kSeite,
    0,
    0,
    0,
    300,
    120,
    T(kAbArtSeite),
    nullptr,
    0,
    {
        {WC_BUTTON, Art::IdArt0, T(kAbArt0), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 14, 14, 280, 12},
        {WC_BUTTON, Art::IdArt1, T(kAbArt1), BS_AUTORADIOBUTTON | WS_VISIBLE, 14, 32, 280, 12},
        {WC_BUTTON, Art::IdArt2, T(kAbArt2), BS_AUTORADIOBUTTON | WS_VISIBLE, 14, 50, 280, 12},
        {WC_BUTTON, Art::IdArt3, T(kAbArt3), BS_AUTORADIOBUTTON | WS_VISIBLE, 14, 68, 280, 12},
    }};
// Objects at namespace scope in one source file are built in the order of their definitions, so a
// template has to stand above the registration that takes it.
const platform::ui::DialogTemplateRegistration g_artVorlage(Art::kTemplateId, kArtVorlage);

using Listen = CWizardAbVergleichPPListen;
// Generates the four group rows in a loop. Row g lies at y = 16 + 20 * g, so A is at 16 and D at
// 76, which leaves the line at 100 free for the check box.
DialogTemplate ListenVorlage() {
    DialogTemplate vorlage{kSeite, 0, 0, 0, 300, 120, T(kAbListenSeite), nullptr, 0, {}};
    vorlage.items.push_back({WC_STATIC, kStatisch, T(kAbName), kText, 24, 4, 150, 9});
    vorlage.items.push_back({WC_STATIC, kStatisch, T(kAbAnzahl), kText, 180, 4, 40, 9});
    for (int g = 0; g < 4; ++g) {
        short const y = short(16 + 20 * g);
        static wchar_t const* const buchstaben[] = {L"A", L"B", L"C", L"D"};
        vorlage.items.push_back({WC_STATIC, kStatisch, buchstaben[g], kText, 8, short(y + 2), 12, 9});
        vorlage.items.push_back({WC_EDIT, UINT(Listen::IdName[size_t(g)]), L"", kEdit, 24, y, 150, 13});
        vorlage.items.push_back({WC_EDIT, UINT(Listen::IdAnzahl[size_t(g)]), L"", kZahl, 180, y, 40, 13});
        vorlage.items.push_back(
            {WC_BUTTON, UINT(Listen::IdAuswahl[size_t(g)]), T(kAbDurchsuchen), kKnopf, 228, y, 64, 13});
    }
    vorlage.items.push_back(
        {WC_BUTTON, UINT(Listen::IdMerken), T(kAbMerken), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 24, 100, 268, 12});
    return vorlage;
}
const DialogTemplate kListenVorlage = ListenVorlage();
const platform::ui::DialogTemplateRegistration g_listenVorlage(Listen::kTemplateId, kListenVorlage);

using Farben = CWizardAbVergleichPPFarben;
DialogTemplate FarbenVorlage() {
    DialogTemplate vorlage{kSeite, 0, 0, 0, 300, 120, T(kAbFarbenSeite), nullptr, 0, {}};
    vorlage.items.push_back({WC_STATIC, kStatisch, T(kAbName), kText, 24, 4, 150, 9});
    vorlage.items.push_back({WC_STATIC, kStatisch, T(kAbKurven), kText, 180, 4, 50, 9});
    vorlage.items.push_back({WC_STATIC, kStatisch, T(kAbGrenzen), kText, 236, 4, 50, 9});
    for (int g = 0; g < 4; ++g) {
        short const y = short(16 + 20 * g);
        static wchar_t const* const buchstaben[] = {L"A", L"B", L"C", L"D"};
        vorlage.items.push_back({WC_STATIC, kStatisch, buchstaben[g], kText, 8, short(y + 2), 12, 9});
        vorlage.items.push_back({WC_EDIT, UINT(Farben::IdName[size_t(g)]), L"", kEdit, 24, y, 150, 13});
        // The height of 120 includes the dropped-down list, as is usual for a combo box; a value
        // near the 13 of the edits would leave no room for the entries.
        vorlage.items.push_back({WC_COMBOBOX, UINT(Farben::IdKurve[size_t(g)]), L"", kFarbListe, 180, y, 50, 120});
        vorlage.items.push_back({WC_COMBOBOX, UINT(Farben::IdGrenze[size_t(g)]), L"", kFarbListe, 236, y, 50, 120});
    }
    return vorlage;
}
const DialogTemplate kFarbenVorlage = FarbenVorlage();
const platform::ui::DialogTemplateRegistration g_farbenVorlage(Farben::kTemplateId, kFarbenVorlage);

using Ergebnis = CWizardAbVergleichPPErgebnis;
// The report list is sorted (CBS_SORT), so a stored position counts in sorted order and not in the
// order of filling. The list of sort columns keeps the order of insertion.
const DialogTemplate kErgebnisVorlage{
    kSeite,
    0,
    0,
    0,
    300,
    120,
    T(kAbErgebnisSeite),
    nullptr,
    0,
    {
        {WC_STATIC, kStatisch, T(kAbRapport), kText, 8, 10, 80, 9},
        {WC_COMBOBOX, Ergebnis::IdRapport, L"", kListe | CBS_SORT, 92, 8, 200, 120},
        {WC_STATIC, kStatisch, T(kAbSortieren), kText, 8, 30, 80, 9},
        {WC_COMBOBOX, Ergebnis::IdSortierung, L"", kListe, 92, 28, 200, 80},
        {WC_STATIC, kStatisch, T(kAbTabelle), kText, 8, 50, 80, 9},
        {WC_EDIT, Ergebnis::IdTabelleModule, L"", kEdit | ES_READONLY, 92, 48, 140, 13},
        {WC_BUTTON, Ergebnis::IdTabelleAuswahl, T(kAbAuswahl), kKnopf, 236, 48, 56, 13},
        {WC_STATIC, kStatisch, T(kAbLegende), kText, 8, 70, 80, 9},
        {WC_EDIT, Ergebnis::IdLegendeModule, L"", kEdit | ES_READONLY, 92, 68, 140, 13},
        {WC_BUTTON, Ergebnis::IdLegendeAuswahl, T(kAbAuswahl), kKnopf, 236, 68, 56, 13},
        {WC_BUTTON, Ergebnis::IdLos, T(kAbLos), kKnopf, 236, 96, 56, 16},
    }};
const platform::ui::DialogTemplateRegistration g_ergebnisVorlage(Ergebnis::kTemplateId, kErgebnisVorlage);

void Meldung(UINT id, UINT typ) { AfxMessageBox(PellionUiWizardText(id), typ); }

}  // namespace

// ---- kind ---------------------------------------------------------------------------------------

CWizardAbVergleichPPArt::CWizardAbVergleichPPArt(CWizardAbVergleichPS* blatt) : m_blatt(blatt) {
    // The sheet builds its pages before m_vergleich, so a page constructor may store blatt but
    // must not call Vergleich() on it.
    Construct(kTemplateId);
}

void CWizardAbVergleichPPArt::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    // DDX_Radio yields -1 when no button of the group is checked; OnWizardNext turns that into 0.
    DDX_Radio(pDX, IdArt0, art);
}

// Takes the kind from the engine at each showing, so the page follows a restarted run although its
// window may live on from the run before.
BOOL CWizardAbVergleichPPArt::OnSetActive() {
    art = m_blatt->Vergleich().art;
    UpdateData(FALSE);
    m_blatt->SetWizardButtons(PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

// The kind is stored before TabellenFuerArt is called, because that call takes no argument and can
// learn of the new choice only through the engine.
LRESULT CWizardAbVergleichPPArt::OnWizardNext() {
    UpdateData(TRUE);
    CWizardAbVergleich& vergleich = m_blatt->Vergleich();
    vergleich.art = art < 0 ? 0 : art;
    // The tables the kind fixes, once per choice (not at each showing of the lists).
    vergleich.TabellenFuerArt();
    return 0;
}

// ---- lists --------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWizardAbVergleichPPListen, CPropertyPage)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CWizardAbVergleichPPListen::CWizardAbVergleichPPListen(CWizardAbVergleichPS* blatt) : m_blatt(blatt) {
    Construct(kTemplateId);
    // Kept as a member since OnCtlColor hands out its handle: the control still paints with the
    // brush after the handler has returned.
    m_hintergrund.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
}

// The counts travel in both directions. UpdateData(TRUE) reads them back from the read-only
// fields, so a count put into anzahl has to be shown with UpdateData(FALSE) before the next read,
// or it is lost.
void CWizardAbVergleichPPListen::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    for (int g = 0; g < 4; ++g) {
        DDX_Text(pDX, IdName[size_t(g)], namen[size_t(g)]);
        DDX_Text(pDX, IdAnzahl[size_t(g)], anzahl[size_t(g)]);
    }
    DDX_Check(pDX, IdMerken, merken);
}

// Works on the page's own names and paths; OnSetActive carries the cleaned paths into the engine
// afterwards. The result depends on merken, so that has to be set first.
void CWizardAbVergleichPPListen::Zuruecksetzen() {
    anzahl.fill(0);
    CWizardAbVergleich::ListenZuruecksetzen(merken != FALSE, namen, pfade);
}

// A row with a name and count 0 gives RGB(200, 0, 0), while an unused row, with no name and count
// 0, keeps the normal window text colour.
COLORREF CWizardAbVergleichPPListen::AnzahlFarbe(int g) const {
    return !namen[size_t(g)].IsEmpty() && anzahl[size_t(g)] == 0 ? kDunkelrot : ::GetSysColor(COLOR_WINDOWTEXT);
}

// Turns row g into one that the kind fills itself: name and button are locked and the count comes
// from the engine. Just the page's copy of the path is emptied; the engine's listenPfade stays as
// it is. The caller still has to show the values with UpdateData(FALSE).
void CWizardAbVergleichPPListen::Festlegen(int g, CString const& name) {
    GetDlgItem(IdAuswahl[size_t(g)])->EnableWindow(FALSE);
    GetDlgItem(IdName[size_t(g)])->EnableWindow(FALSE);
    anzahl[size_t(g)] = m_blatt->Vergleich().GruppenRows(g);
    namen[size_t(g)] = name;
    pfade[size_t(g)].Empty();
}

// The order matters: copy names and paths from the engine, clean them by the remember flag, hand
// the cleaned paths back, let the engine load, and only then ask for row counts. The groups that
// the kind fixes are laid over this at the end.
BOOL CWizardAbVergleichPPListen::OnSetActive() {
    CWizardAbVergleich& vergleich = m_blatt->Vergleich();
    for (int g = 0; g < 4; ++g) {
        // Undoes what Festlegen locked at an earlier showing. Without it a row would stay disabled
        // after the user has gone back and chosen another kind.
        GetDlgItem(IdAuswahl[size_t(g)])->EnableWindow(TRUE);
        GetDlgItem(IdName[size_t(g)])->EnableWindow(TRUE);
    }
    merken = vergleich.listenMerken != 0;
    for (int g = 0; g < 4; ++g) {
        namen[size_t(g)] = vergleich.listenNamen[size_t(g)];
        pfade[size_t(g)] = vergleich.listenPfade[size_t(g)];
    }
    Zuruecksetzen();
    for (int g = 0; g < 4; ++g)
        vergleich.listenPfade[size_t(g)] = pfade[size_t(g)];
    // The groups the kind takes from list files: the remembered files read again, the others empty.
    vergleich.ListenLaden();
    // Rows without a path keep the 0 from Zuruecksetzen, unless Festlegen sets their count below.
    for (int g = 0; g < 4; ++g)
        if (!pfade[size_t(g)].IsEmpty())
            anzahl[size_t(g)] = vergleich.GruppenRows(g);
    DWORD knoepfe = PSWIZB_BACK | PSWIZB_NEXT;
    switch (vergleich.art) {
    case CWizardAbVergleich::MarkierteMitNichtMarkierten:
        Festlegen(0, PellionUiWizardText(kAbMarkierte));
        Festlegen(1, PellionUiWizardText(kAbAusAbfrage));
        break;
    case CWizardAbVergleich::AktuelleMitGespeicherten: Festlegen(0, PellionUiWizardText(kAbMarkierte)); break;
    case CWizardAbVergleich::AufVierGruppenVerteilt:
        // With merken off, the second Zuruecksetzen starts the page from cleared rows. The groups
        // are then titled with a common text and a letter, C for g = 2, and the page offers no
        // Back button.
        merken = FALSE;
        Zuruecksetzen();
        for (int g = 0; g < 4; ++g) {
            CString name;
            name.Format(L"%s %c", PellionUiWizardText(kAbAusAbfrage).GetString(), wchar_t(L'A' + g));
            Festlegen(g, name);
        }
        knoepfe = PSWIZB_NEXT;
        break;
    default: break;
    }
    UpdateData(FALSE);
    m_blatt->SetWizardButtons(knoepfe);
    return CPropertyPage::OnSetActive();
}

// For a count field the text background and the returned brush have the same colour; if they
// differed, the digits would stand on a patch of their own. Other controls are left to the base
// class.
HBRUSH CWizardAbVergleichPPListen::OnCtlColor(CDC* dc, CWnd* fenster, UINT art) {
    if (dc != nullptr && fenster != nullptr)
        for (int g = 0; g < 4; ++g)
            if (fenster->GetDlgCtrlID() == IdAnzahl[size_t(g)]) {
                dc->SetTextColor(AnzahlFarbe(g));
                dc->SetBkColor(::GetSysColor(COLOR_BTNFACE));
                return static_cast<HBRUSH>(m_hintergrund.GetSafeHandle());
            }
    return CPropertyPage::OnCtlColor(dc, fenster, art);
}

void CWizardAbVergleichPPListen::Auswaehlen(int g) {
    // Takes over the names typed so far, as the UpdateData(FALSE) at the end rewrites the fields
    // and would otherwise undo them.
    UpdateData(TRUE);
    CFileDialog dialog(TRUE, L".ml", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       CMeasurementListFile::FileDialogFilter(), this);
    INT_PTR const antwort = dialog.DoModal();
    // The dialog may leave the user's number format behind.
    platform::NumbersTheCWay();
    if (antwort != IDOK)
        return;
    CWizardAbVergleich& vergleich = m_blatt->Vergleich();
    // Path and name go to the page and to the engine alike, so the choice outlasts leaving the
    // page by Back. The file name without its folder, such as Serie1.ml, becomes the list's name,
    // which the user can still overwrite.
    pfade[size_t(g)] = dialog.GetPathName();
    namen[size_t(g)] = dialog.GetFileName();
    vergleich.listenPfade[size_t(g)] = pfade[size_t(g)];
    vergleich.listenNamen[size_t(g)] = namen[size_t(g)];
    anzahl[size_t(g)] = vergleich.ListeLaden(pfade[size_t(g)], g);
    UpdateData(FALSE);
}

BOOL CWizardAbVergleichPPListen::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int g = 0; g < 4; ++g)
            if (id == IdAuswahl[size_t(g)]) {
                Auswaehlen(g);
                return TRUE;
            }
        if (id == IdMerken) {
            // Stored at the click and not just on Next, so the following OnSetActive finds the
            // flag even if the user goes back from here.
            UpdateData(TRUE);
            m_blatt->Vergleich().listenMerken = merken ? 1 : 0;
            return TRUE;
        }
    }
    // This branch has no return, so the message still reaches the base class. Without the
    // Invalidate a count of 0 would keep its old colour until some other repaint.
    if (HIWORD(wParam) == EN_CHANGE)
        for (int g = 0; g < 4; ++g)
            if (id == IdName[size_t(g)]) {
                // The count's colour follows the name.
                GetDlgItemText(id, namen[size_t(g)]);
                if (CWnd* zahl = GetDlgItem(IdAnzahl[size_t(g)]))
                    zahl->Invalidate();
            }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// Names and the remember flag are stored even if the page then stays. Groups A and B need rows
// while C and D may be empty: counts of 5, 0, 3, 0 are refused, 5, 2, 0, 0 go on.
LRESULT CWizardAbVergleichPPListen::OnWizardNext() {
    UpdateData(TRUE);
    CWizardAbVergleich& vergleich = m_blatt->Vergleich();
    vergleich.listenMerken = merken ? 1 : 0;
    for (int g = 0; g < 4; ++g)
        vergleich.listenNamen[size_t(g)] = namen[size_t(g)];
    if (anzahl[0] == 0 || anzahl[1] == 0) {
        Meldung(kAbGruppeLeer, MB_OK | MB_ICONERROR);
        return -1;
    }
    bool ganz = false;
    // The load runs under a progress bar if there is a windows object and without one otherwise.
    // An interruption by the user arrives as CUserInterruption and counts like a failed load, so
    // -1 keeps the page; other exceptions pass through.
    auto laden = [&](CContainerProgress* fortschritt) { return vergleich.GruppenLaden(fortschritt) ? 1 : 0; };
    try {
        pellion::PellionWindows* fenster = pellion::GetPellionWindows();
        ganz = (fenster != nullptr ? fenster->MitFortschrittsbalken(laden) : laden(nullptr)) != 0;
    } catch (CUserInterruption const&) {
        ganz = false;
    }
    return ganz ? 0 : -1;
}

// ---- colours ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWizardAbVergleichPPFarben, CPropertyPage)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CWizardAbVergleichPPFarben::CWizardAbVergleichPPFarben(CWizardAbVergleichPS* blatt) : m_blatt(blatt) {
    Construct(kTemplateId);
}

// Gives each group two neighbouring combos, 2 * g for the curves and 2 * g + 1 for the limits.
// FarbIndex relies on this pairing.
void CWizardAbVergleichPPFarben::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    for (int g = 0; g < 4; ++g) {
        DDX_Text(pDX, IdName[size_t(g)], namen[size_t(g)]);
        DDX_Control(pDX, IdKurve[size_t(g)], kombis[size_t(2 * g)]);
        DDX_Control(pDX, IdGrenze[size_t(g)], kombis[size_t(2 * g + 1)]);
    }
}

// Returns a reference into the engine, so assigning to it stores the colour there directly. For k
// = 5, which is odd, 5 / 2 = 2 leads to the limits colour of group C.
int& CWizardAbVergleichPPFarben::FarbIndex(size_t k) {
    CWizardAbVergleich& vergleich = m_blatt->Vergleich();
    return k % 2 == 0 ? vergleich.kurvenFarben[k / 2] : vergleich.grenzFarben[k / 2];
}

BOOL CWizardAbVergleichPPFarben::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the combos to their windows; before that,
    // ResetContent and AddString would have no window to work on.
    CPropertyPage::OnInitDialog();
    farbAnzahl = 0;
    // Fills 29 entries, 0 to 28, of the 100 that the table holds. The combos offer just the first
    // eintragAnzahl of them.
    for (int i = 0; i <= 28; ++i)
        farbTabelle[size_t(farbAnzahl++)] = static_cast<COLORREF>(Farbtabellen::JorvelFarbe(i));
    for (size_t k = 0; k < kombis.size(); ++k) {
        kombis[k].ResetContent();
        for (int i = 0; i < eintragAnzahl; ++i) {
            CString text;
            text.Format(L"%03d", i);
            kombis[k].AddString(text);
        }
        // The position in the list is the colour index itself. A stored index beyond the list
        // shows as no selection and stays in the engine until the user picks another.
        kombis[k].SetCurSel(FarbIndex(k) < eintragAnzahl ? FarbIndex(k) : -1);
    }
    return TRUE;
}

// Windows asks for the height of an owner-drawn combo while creating it, before OnInitDialog has
// run, so this handler cannot depend on farbTabelle or on attached combos.
void CWizardAbVergleichPPFarben::OnMeasureItem(int, LPMEASUREITEMSTRUCT eintrag) { FarbKombiMessen(eintrag); }

void CWizardAbVergleichPPFarben::OnDrawItem(int, LPDRAWITEMSTRUCT eintrag) {
    FarbKombiZeichnen(eintrag, farbTabelle.data(), farbAnzahl);
}

// A chosen colour goes to the engine at once, so OnWizardNext deals with the names alone. The
// handle check covers messages that come before DDX_Control has attached the combos.
BOOL CWizardAbVergleichPPFarben::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == CBN_SELCHANGE)
        for (size_t k = 0; k < kombis.size(); ++k)
            if (kombis[k].GetSafeHwnd() != nullptr && int(LOWORD(wParam)) == kombis[k].GetDlgCtrlID()) {
                int const wahl = kombis[k].GetCurSel();
                if (wahl >= 0)
                    FarbIndex(k) = wahl;
                return TRUE;
            }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CWizardAbVergleichPPFarben::OnSetActive() {
    CWizardAbVergleich& vergleich = m_blatt->Vergleich();
    // A name can be edited just for a group with rows, so this relies on the loading done by the
    // lists page before.
    for (int g = 0; g < 4; ++g)
        GetDlgItem(IdName[size_t(g)])->EnableWindow(vergleich.GruppenRows(g) > 0 ? TRUE : FALSE);
    m_blatt->SetWizardButtons(PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

LRESULT CWizardAbVergleichPPFarben::OnWizardNext() {
    UpdateData(TRUE);
    CWizardAbVergleich& vergleich = m_blatt->Vergleich();
    // A name left empty falls back to the group's letter, so index 2 becomes "C" and the engine
    // gets no empty name. The replacements are stored and shown before GruppenBilden is called.
    for (int g = 0; g < 4; ++g) {
        if (namen[size_t(g)].IsEmpty())
            namen[size_t(g)] = CString(wchar_t(L'A' + g));
        vergleich.namen[size_t(g)] = namen[size_t(g)];
    }
    UpdateData(FALSE);
    vergleich.GruppenBilden();
    return 0;
}

// ---- result -------------------------------------------------------------------------------------

CWizardAbVergleichPPErgebnis::CWizardAbVergleichPPErgebnis(CWizardAbVergleichPS* blatt)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, kAbErgebnisSeite), tabellenBox(std::make_unique<CDatenBox>()),
      legendenBox(std::make_unique<CDatenBox>()), m_blatt(blatt) {}

// Without a presentation the boxes are still set up, with null measurements. The sheet calls this
// before it lends the boxes to the engine.
void CWizardAbVergleichPPErgebnis::BoxenAnlegen(CGtrArchivPresent* praesentation) {
    for (CDatenBox* box : {tabellenBox.get(), legendenBox.get()}) {
        box->Initialisieren(praesentation != nullptr ? praesentation->Messungen() : nullptr, 3, 1);
        box->name = PellionUiWizardText(kAbAllgemeineDaten);
        box->praesentation = praesentation;
    }
}

// Defined here, where DatenBox.h is included, because unique_ptr needs the complete CDatenBox to
// delete it.
CWizardAbVergleichPPErgebnis::~CWizardAbVergleichPPErgebnis() = default;

void CWizardAbVergleichPPErgebnis::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdRapport, rapporte);
    DDX_Control(pDX, IdSortierung, sortierung);
    DDX_Text(pDX, IdTabelleModule, tabelleText);
    DDX_Text(pDX, IdLegendeModule, legendeText);
}

BOOL CWizardAbVergleichPPErgebnis::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    // The second argument is the column number, kept as item data: positions 0, 1 and 2 stand for
    // columns 0, 1 and 9. A position must therefore be translated before it is used as a column.
    sortierung.AddItem(PellionUiWizardText(kAbZeitpunkt), 0);
    sortierung.AddItem(PellionUiWizardText(kAbSeriennummer), 1);
    sortierung.AddItem(PellionUiWizardText(kAbGruppeSpalte), 9);
    return TRUE;
}

// One module Text under the top module Blatt gives "Blatt / Text", two assignments give "Blatt /
// Text, ...". Which one comes first is decided by the map and not by the order of assigning.
CString CWizardAbVergleichPPErgebnis::ModulText(CDatenBox const& box) {
    POSITION p = box.graphZuordnungen.GetStartPosition();
    if (p == nullptr)
        return CString();
    CString code;
    void* zeiger = nullptr;
    box.graphZuordnungen.GetNextAssoc(p, code, zeiger);
    auto* modul = static_cast<CModule*>(zeiger);
    CString text;
    if (modul != nullptr) {
        CModule* oben = modul->TopModule();
        text = (oben != nullptr ? oben->UserIfName() : CString()) + L" / " + modul->UserIfName();
    }
    if (box.graphZuordnungen.GetCount() > 1)
        text += L", ...";
    return text;
}

void CWizardAbVergleichPPErgebnis::ModuleZeigen() {
    tabelleText = ModulText(*tabellenBox);
    legendeText = ModulText(*legendenBox);
}

BOOL CWizardAbVergleichPPErgebnis::OnSetActive() {
    CWizardAbVergleich& vergleich = m_blatt->Vergleich();
    CGtrArchivPresent* praesentation = m_blatt->Praesentation();
    rapporte.ResetContent();
    if (praesentation != nullptr) {
        CString const standard = vergleich.StandardRapportGruppeA();
        praesentation->OnExternesKommando(59, &rapporte, standard.GetString(),
                                          reinterpret_cast<void const*>(uintptr_t(2)));
    }
    ModuleZeigen();
    BOOL const frei = WizardSchreibenErlaubt(praesentation) ? TRUE : FALSE;
    GetDlgItem(IdTabelleAuswahl)->EnableWindow(frei);
    GetDlgItem(IdLegendeAuswahl)->EnableWindow(frei);
    // The saved index is a position in a list that has just been refilled. If the list has become
    // too short, it falls back to -1, and then the selection is left as the list has it.
    rapportIndex = vergleich.rapportIndex;
    if (rapportIndex >= rapporte.GetCount())
        rapportIndex = -1;
    if (rapportIndex >= 0)
        rapporte.SetCurSel(rapportIndex);
    sortierSpalte = vergleich.sortierSpalte;
    int const sortierEintrag = sortierung.FindItemData(sortierSpalte);
    sortierung.SetCurSel(sortierEintrag);
    // The groups may have changed on the way here, so each showing asks for a new run of the
    // report; Finish starts it if the user has not.
    erledigt = false;
    UpdateData(FALSE);
    m_blatt->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage3d::OnSetActive();
}

// UpdateData(TRUE) reads the old module texts back from the fields, and ModuleZeigen replaces them
// directly afterwards. In the opposite order the old texts would win.
void CWizardAbVergleichPPErgebnis::Zuordnen(CDatenBox& box) {
    m_blatt->ModuleZuordnen(box, this);
    UpdateData(TRUE);
    ModuleZeigen();
    UpdateData(FALSE);
    m_blatt->Vergleich().ErgebnisDarstellen();
}

// Stores the report's position even when it is -1, then gives up without a report or a
// presentation. In those cases erledigt is not set, which keeps OnWizardFinish from closing the
// wizard.
bool CWizardAbVergleichPPErgebnis::Ausfuehren() {
    UpdateData(TRUE);
    CWizardAbVergleich& vergleich = m_blatt->Vergleich();
    rapportIndex = rapporte.GetCurSel();
    vergleich.rapportIndex = rapportIndex;
    if (rapportIndex < 0) {
        Meldung(kAbRapportWaehlen, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CString rapport;
    rapporte.GetLBText(rapportIndex, rapport);
    int const sortierEintrag = sortierung.GetCurSel();
    // No selected entry counts as column 0; the third entry gives its item data 9, not its
    // position 2.
    sortierSpalte = sortierEintrag >= 0 ? int(sortierung.GetItemData(sortierEintrag)) : 0;
    vergleich.sortierSpalte = sortierSpalte;
    CGtrArchivPresent* praesentation = m_blatt->Praesentation();
    if (praesentation == nullptr)
        return false;
    CGtrArPrGruppen* gruppen = praesentation->GruppenSeite();
    // The earlier state is remembered and put back at the end, so an override that was already on
    // stays on. It covers the report, the drawing of the result and the marker update.
    bool const vorher = gruppen != nullptr && gruppen->GruppenFarbeUebersteuert();
    if (gruppen != nullptr)
        gruppen->GruppenFarbeUebersteuern(true);
    {
        CWaitCursor warten;
        praesentation->StarteRapport(CWizardAbVergleich::RapportText(rapport), false, true, 0);
        vergleich.ErgebnisDarstellen();
        praesentation->AlleSeitenErneuern();
    }
    praesentation->DarstellungAktualisierenNurMarken(8);
    if (gruppen != nullptr)
        gruppen->GruppenFarbeUebersteuern(vorher);
    erledigt = true;
    m_blatt->SetFinishText(PellionUiWizardText(kAbErledigt));
    return true;
}

BOOL CWizardAbVergleichPPErgebnis::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id == IdLos) {
            Ausfuehren();
            return TRUE;
        }
        if (id == IdTabelleAuswahl || id == IdLegendeAuswahl) {
            Zuordnen(id == IdTabelleAuswahl ? *tabellenBox : *legendenBox);
            return TRUE;
        }
    }
    // A newly selected report has not been run yet, so Finish has to run it.
    if (HIWORD(wParam) == CBN_SELCHANGE && id == IdRapport)
        erledigt = false;
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

// Starts the report if it has not run since the page was shown or another one was selected. FALSE
// keeps the wizard open, for instance when no report is chosen.
BOOL CWizardAbVergleichPPErgebnis::OnWizardFinish() {
    if (!erledigt)
        Ausfuehren();
    return erledigt ? TRUE : FALSE;
}

// ---- sheet --------------------------------------------------------------------------------------

CWizardAbVergleichPS::CWizardAbVergleichPS(CGtrArchivPresent* praesentation, CString const& titel, CWnd* eltern,
                                           UINT ersteSeite)
    : CWizardBlatt(praesentation, titel.GetString(), eltern, ersteSeite, L"WizardAbVergleich"), artSeite(this),
      listenSeite(this), farbenSeite(this), ergebnisSeite(this), m_vergleich(praesentation) {
    // The engine gets raw pointers to boxes that belong to the result page. They hold during
    // destruction too: m_vergleich is declared after the pages and is therefore destroyed before
    // them.
    ergebnisSeite.BoxenAnlegen(praesentation);
    m_vergleich.tabellenBox = ergebnisSeite.tabellenBox.get();
    m_vergleich.legendenBox = ergebnisSeite.legendenBox.get();
    SeitenHinzufuegen({&artSeite, &listenSeite, &farbenSeite, &ergebnisSeite});
}

CWizardAbVergleichPS::~CWizardAbVergleichPS() {
    // The window has to go while the pages and the engine still exist, because destroying it still
    // sends them messages.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CWizardAbVergleichPS::DatenbankAnbinden(CDatabaseConnectionData const* verbindung) {
    m_vergleich.DatenbankAnbinden(verbindung, m_praesentation != nullptr ? m_praesentation->SQLSeite() : nullptr);
}

void CWizardAbVergleichPS::AssistentNeustarten() {
    m_vergleich.AssistentNeustarten();
    artSeite.art = m_vergleich.art;
    listenSeite.merken = m_vergleich.listenMerken != 0;
    listenSeite.anzahl.fill(0);
    // An empty name in the engine leaves the page's name in place, at first a default such as
    // Gruppe-C.
    for (int g = 0; g < 4; ++g) {
        farbenSeite.namen[size_t(g)] =
            m_vergleich.namen[size_t(g)].IsEmpty() ? farbenSeite.namen[size_t(g)] : m_vergleich.namen[size_t(g)];
    }
    CDialog3d::PumpWindowsMessages(0);
    if (m_hWnd == nullptr)
        Create(AfxGetMainWnd());
    ShowWindow(SW_SHOW);
    // Replaces the text that Ausfuehren put on the finish button in an earlier run of the same
    // window.
    SetFinishText(L"");
    SetActivePage(&artSeite);
}

void CWizardAbVergleichPS::AssistentBeenden() { m_vergleich.AssistentBeenden(); }

BOOL CWizardAbVergleichPS::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDOK: Schliessen(); return TRUE;
        case IDCANCEL:
            AssistentBeenden();
            Schliessen();
            return TRUE;
        // The base class does not see this click, so the page's OnWizardFinish is called from
        // here. The wizard stays open if another page is active or the result page returns FALSE.
        case ID_WIZFINISH:
            if (GetActivePage() == &ergebnisSeite && ergebnisSeite.OnWizardFinish()) {
                AssistentBeenden();
                Schliessen();
            }
            return TRUE;
        default: break;
        }
    }
    return CWizardBlatt::OnCommand(wParam, lParam);
}
