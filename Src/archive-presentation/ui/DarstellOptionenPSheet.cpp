/*
 * Lays out the four option pages and lets the user edit a copy of the options in a modal sheet.
 * Each page holds a reference into the sheet's member werte, so a page's exchange writes straight
 * into that copy. On confirmation the pages read their controls once more, and a page that refuses
 * a value keeps the sheet open. Zeigen copies werte back into the caller's options on OK only, and
 * recomputes the caller's masks after either answer.
 */
#include "archive-presentation/ui/DarstellOptionenPSheet.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

namespace {

constexpr DWORD kSeite = WS_CHILD | DS_CONTROL;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCheckLang = kCheck | BS_MULTILINE;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
// WS_GROUP opens a radio group that runs to the next control with WS_GROUP, and DDX_Radio counts
// its buttons within these bounds. Only the first button is a tab stop; the arrow keys move inside
// the group.
constexpr DWORD kErstesRadio = kRadio | WS_GROUP | WS_TABSTOP;
constexpr DWORD kGruppe = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kText = WS_VISIBLE;

// Texts of the window library's string table.
wchar_t const* T(unsigned id) { return MAKEINTRESOURCEW(id); }

// Each number is used twice, as the caption in a page's template and as the title in its
// constructor, so the two agree.
enum Seitentitel : UINT {
    TitelKurven = 100,
    TitelProtokoll = 101,
    TitelAllgDaten = 102,
    TitelSpektrogramme = 103
};

using K = CDarstellOptionenKurvenPP;
// Control ids need to be unique only within a page, since each page is a dialog window of its own:
// 1100 is a group box here and on the next two pages. The exchange goes by id, so reordering rows
// changes only the tab order and the reach of the WS_GROUP groups.
const DialogTemplate kKurvenVorlage{
    kSeite,
    0,
    0,
    0,
    300,
    172,
    T(TitelKurven),
    nullptr,
    0,
    {
        {WC_BUTTON, K::IdGruppe, T(110), kGruppe, 7, 7, 286, 116},
        {WC_BUTTON, K::IdUrsprung, T(115), kCheck | WS_GROUP, 14, 20, 200, 10},
        {WC_BUTTON, K::IdSeriennummer, T(112), kCheck, 14, 33, 200, 10},
        {WC_BUTTON, K::IdTyp, T(113), kCheck, 14, 46, 200, 10},
        {WC_BUTTON, K::IdZeitpunkt, T(114), kCheck, 14, 59, 200, 10},
        {WC_BUTTON, K::IdPruefstand, T(111), kCheck, 14, 72, 200, 10},
        {WC_BUTTON, K::IdDatenName, T(116), kCheck, 14, 85, 200, 10},
        {WC_BUTTON, K::IdZusatzInfo, T(117), kCheck, 14, 100, 100, 10},
        {WC_EDIT, K::IdZusatzInfoText, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 116, 98, 170, 13},
        {WC_BUTTON, K::IdKurvenNameImTitel, T(118), kCheckLang, 7, 128, 286, 18},
        {WC_BUTTON, K::IdOrdnungenSkalieren, T(119), kCheckLang, 7, 150, 286, 12},
    }};
// Has to stand below its template, as objects of one source file are initialised in the order they
// are defined; the same holds for each template and registration that follow.
const platform::ui::DialogTemplateRegistration g_kurvenVorlage(K::kTemplateId, kKurvenVorlage);

using P = CDarstellOptionenProtokollPP;
// WS_GROUP on the decimal places field ends the group of the two radio buttons. ES_NUMBER keeps
// the keyboard to digits, while the upper limit is checked in DoDataExchange.
const DialogTemplate kProtokollVorlage{
    kSeite,
    0,
    0,
    0,
    300,
    172,
    T(TitelProtokoll),
    nullptr,
    0,
    {
        {WC_BUTTON, P::IdTextGruppe, T(130), kGruppe, 7, 7, 140, 96},
        {WC_BUTTON, P::IdWerte, T(131), kCheck | WS_GROUP, 14, 20, 126, 10},
        {WC_BUTTON, P::IdGrenzen, T(132), kCheck, 14, 33, 126, 10},
        {WC_BUTTON, P::IdPositionen, T(133), kCheck, 14, 46, 126, 10},
        {WC_BUTTON, P::IdMessungId, T(134), kCheck, 14, 59, 126, 10},
        {WC_BUTTON, P::IdTabellenkopf, T(135), kCheck, 14, 72, 126, 10},
        {WC_BUTTON, P::IdMwStdAbw, T(136), kCheck, 14, 85, 126, 10},
        {WC_BUTTON, P::IdWahlGruppe, L"", kGruppe, 154, 7, 139, 44},
        {WC_BUTTON, P::IdEinWert, T(137), kErstesRadio, 161, 20, 126, 10},
        {WC_BUTTON, P::IdMittelwert, T(138), kRadio, 161, 33, 126, 10},
        {WC_STATIC, P::IdStellenText, T(139), kText, 154, 60, 90, 18},
        {WC_EDIT, P::IdNachkommastellen, L"",
         ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE | WS_GROUP, 248, 58, 30, 13},
        {WC_BUTTON, P::IdLabelGruppe, T(140), kGruppe, 7, 110, 286, 30},
        {WC_BUTTON, P::IdLabelPruefzustand, T(141), kCheck | WS_GROUP, 14, 123, 64, 10},
        {WC_BUTTON, P::IdLabelKanal, T(142), kCheck, 82, 123, 64, 10},
        {WC_BUTTON, P::IdLabelInstrument, T(143), kCheck, 150, 123, 64, 10},
        {WC_BUTTON, P::IdLabelSensor, T(144), kCheck, 218, 123, 64, 10},
    }};
const platform::ui::DialogTemplateRegistration g_protokollVorlage(P::kTemplateId, kProtokollVorlage);

using A = CDarstellOptionenAllgdatenPP;
// Two radio groups follow each other: IdKeine carries WS_GROUP and so ends the three column
// choices, and IdLaufendeNummer ends the four buttons after it. Without those flags DDX_Radio
// would count on into the next group.
const DialogTemplate kAllgDatenVorlage{kSeite,
                                       0,
                                       0,
                                       0,
                                       300,
                                       172,
                                       T(TitelAllgDaten),
                                       nullptr,
                                       0,
                                       {
                                           {WC_BUTTON, A::IdVoranstellen, T(150), kCheck | WS_GROUP, 7, 7, 200, 10},
                                           {WC_BUTTON, A::IdUebereinander, T(151), kCheck, 21, 20, 186, 10},
                                           {WC_BUTTON, A::IdTabellenGruppe, T(152), kGruppe, 7, 35, 286, 50},
                                           {WC_BUTTON, A::IdSpaltenListe, T(153), kErstesRadio, 14, 47, 270, 10},
                                           {WC_BUTTON, A::IdSpaltenAlle, T(154), kRadio, 14, 59, 270, 10},
                                           {WC_BUTTON, A::IdSpaltenZusammenfassung, T(155), kRadio, 14, 71, 270, 10},
                                           {WC_BUTTON, A::IdTextfeldGruppe, T(156), kGruppe, 7, 90, 286, 62},
                                           {WC_BUTTON, A::IdKeine, T(157), kErstesRadio, 14, 102, 270, 10},
                                           {WC_BUTTON, A::IdDurchschnitt, T(158), kRadio, 14, 114, 270, 10},
                                           {WC_BUTTON, A::IdKondensiert, T(159), kRadio, 14, 126, 270, 10},
                                           {WC_BUTTON, A::IdNurMarkierte, T(160), kRadio, 14, 138, 270, 10},
                                           {WC_BUTTON, A::IdLaufendeNummer, T(161), kCheck | WS_GROUP, 7, 157, 200, 10},
                                       }};
const platform::ui::DialogTemplateRegistration g_allgDatenVorlage(A::kTemplateId, kAllgDatenVorlage);

using S = CDarstellOptionenSpektgPP;
const DialogTemplate kSpektrogrammVorlage{
    kSeite,
    0,
    0,
    0,
    300,
    172,
    T(TitelSpektrogramme),
    nullptr,
    0,
    {
        {WC_BUTTON, S::IdAlleMessungenLaden, T(170), kCheckLang | WS_GROUP, 7, 7, 286, 20},
        {WC_BUTTON, S::IdZeitachse, T(171), kCheckLang, 7, 32, 286, 20},
    }};
const platform::ui::DialogTemplateRegistration g_spektrogrammVorlage(S::kTemplateId, kSpektrogrammVorlage);

// Confirmed: the page's controls into its fields before the base handling; a refused value
// keeps the sheet open on the page.
bool Uebernehmen(CPropertyPage& seite) { return seite.m_hWnd == nullptr || seite.UpdateData(TRUE); }

}  // namespace

// ---- Curves ----

BEGIN_MESSAGE_MAP(CDarstellOptionenKurvenPP, CPropertyPage3d)
ON_BN_CLICKED(IdZusatzInfo, OnZusatzInfo)
ON_BN_CLICKED(IdTyp, OnGeaendert)
ON_BN_CLICKED(IdSeriennummer, OnGeaendert)
ON_BN_CLICKED(IdZeitpunkt, OnGeaendert)
ON_BN_CLICKED(IdPruefstand, OnGeaendert)
ON_BN_CLICKED(IdUrsprung, OnGeaendert)
ON_BN_CLICKED(IdKurvenNameImTitel, OnGeaendert)
END_MESSAGE_MAP()

CDarstellOptionenKurvenPP::CDarstellOptionenKurvenPP(SDarstellKurvenSeite& felder)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, TitelKurven), m_felder(felder) {}

// m_felder belongs to the sheet's copy, so each UpdateData(TRUE) changes that copy at once, even
// before the sheet is confirmed; the caller's options stay untouched.
void CDarstellOptionenKurvenPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdPruefstand, m_felder.pruefstand);
    DDX_Check(pDX, IdSeriennummer, m_felder.seriennummer);
    DDX_Check(pDX, IdTyp, m_felder.typ);
    DDX_Check(pDX, IdZeitpunkt, m_felder.zeitpunkt);
    DDX_Check(pDX, IdUrsprung, m_felder.ursprungsbezeichnung);
    DDX_Check(pDX, IdDatenName, m_felder.datenName);
    DDX_Check(pDX, IdZusatzInfo, m_felder.zusatzInfo);
    DDX_Text(pDX, IdZusatzInfoText, m_felder.zusatzInfoText);
    DDX_Check(pDX, IdKurvenNameImTitel, m_felder.kurvenNameImTitel);
    DDX_Check(pDX, IdOrdnungenSkalieren, m_felder.ordnungenSkalieren);
}

BOOL CDarstellOptionenKurvenPP::OnInitDialog() {
    BOOL const ergebnis = CPropertyPage3d::OnInitDialog();
    // Follows the value just loaded. Greyed out, the text field still takes part in the exchange,
    // so its text outlives a cleared box.
    GetDlgItem(IdZusatzInfoText)->EnableWindow(m_felder.zusatzInfo != 0);
    return ergebnis;
}

void CDarstellOptionenKurvenPP::OnZusatzInfo() {
    // The box has already flipped when the click arrives; reading it first gives zusatzInfo the
    // new state that the enabling below goes by. Ticking it turns 0 into 1 and opens the text
    // field.
    UpdateData(TRUE);
    SetModified();
    GetDlgItem(IdZusatzInfoText)->EnableWindow(m_felder.zusatzInfo != 0);
}

// Marks the page as changed and leaves the fields alone; the new value is fetched by a later
// UpdateData(TRUE).
void CDarstellOptionenKurvenPP::OnGeaendert() { SetModified(); }

// A page whose window was not created has nothing to read and counts as taken over, with its
// fields as they came.
BOOL CDarstellOptionenKurvenPP::OnApply() { return Uebernehmen(*this) && CPropertyPage3d::OnApply(); }

// ---- Single values ----

CDarstellOptionenProtokollPP::CDarstellOptionenProtokollPP(SDarstellProtokollSeite& felder)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, TitelProtokoll), m_felder(felder) {}

void CDarstellOptionenProtokollPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdWerte, m_felder.werteAnzeigen);
    DDX_Check(pDX, IdGrenzen, m_felder.grenzenAnzeigen);
    DDX_Check(pDX, IdPositionen, m_felder.positionenAnzeigen);
    DDX_Check(pDX, IdMessungId, m_felder.messungIdAnzeigen);
    DDX_Check(pDX, IdTabellenkopf, m_felder.tabellenkopfAnzeigen);
    DDX_Check(pDX, IdMwStdAbw, m_felder.mwStdAbwAnzeigen);
    // Yields the button's position in its group, not its id: 0 for IdEinWert, 1 for IdMittelwert,
    // -1 when neither is set.
    DDX_Radio(pDX, IdEinWert, m_felder.wertWahl);
    DDX_Text(pDX, IdNachkommastellen, m_felder.nachkommastellen);
    // Must directly follow the DDX_Text of the same field, because a failed check puts the focus
    // on the control exchanged last. The failure aborts the exchange: the boxes above are already
    // in the copy, the four label boxes below are not read.
    DDV_MinMaxInt(pDX, m_felder.nachkommastellen, 0, CDarstellOptionen::MaxNachkommastellen);
    DDX_Check(pDX, IdLabelPruefzustand, m_felder.labelPruefzustand);
    DDX_Check(pDX, IdLabelKanal, m_felder.labelKanal);
    DDX_Check(pDX, IdLabelInstrument, m_felder.labelInstrument);
    DDX_Check(pDX, IdLabelSensor, m_felder.labelSensor);
}

// A number of decimal places out of range ends UpdateData with FALSE, so the base is skipped and
// the FALSE returned keeps the sheet open.
BOOL CDarstellOptionenProtokollPP::OnApply() { return Uebernehmen(*this) && CPropertyPage3d::OnApply(); }

// ---- General data ----

BEGIN_MESSAGE_MAP(CDarstellOptionenAllgdatenPP, CPropertyPage3d)
ON_BN_CLICKED(IdVoranstellen, OnVoranstellen)
ON_BN_CLICKED(IdUebereinander, OnGeaendert)
ON_BN_CLICKED(IdLaufendeNummer, OnGeaendert)
ON_CONTROL_RANGE(BN_CLICKED, IdSpaltenListe, IdSpaltenZusammenfassung, OnGeaendertBereich)
ON_CONTROL_RANGE(BN_CLICKED, IdKeine, IdNurMarkierte, OnGeaendertBereich)
END_MESSAGE_MAP()

CDarstellOptionenAllgdatenPP::CDarstellOptionenAllgdatenPP(SDarstellAllgDatenSeite& felder)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, TitelAllgDaten), m_felder(felder) {}

void CDarstellOptionenAllgdatenPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdVoranstellen, m_felder.bezeichnungVoranstellen);
    DDX_Check(pDX, IdUebereinander, m_felder.uebereinander);
    // The value is the position within the group: IdSpaltenZusammenfassung gives 2 here, and
    // IdNurMarkierte gives 3 in the group after it.
    DDX_Radio(pDX, IdSpaltenListe, m_felder.tabellenSpalten);
    DDX_Radio(pDX, IdKeine, m_felder.zusammenfassung);
    DDX_Check(pDX, IdLaufendeNummer, m_felder.laufendeNummer);
}

BOOL CDarstellOptionenAllgdatenPP::OnInitDialog() {
    BOOL const ergebnis = CPropertyPage3d::OnInitDialog();
    // The same condition as in OnVoranstellen, so the state on opening matches the one later
    // clicks produce.
    GetDlgItem(IdUebereinander)->EnableWindow(m_felder.bezeichnungVoranstellen != 0);
    return ergebnis;
}

// Clearing the box only greys IdUebereinander: bezeichnungVoranstellen goes from 1 to 0, while
// uebereinander keeps its 1 and is still ticked when the box is set again.
void CDarstellOptionenAllgdatenPP::OnVoranstellen() {
    UpdateData(TRUE);
    SetModified();
    GetDlgItem(IdUebereinander)->EnableWindow(m_felder.bezeichnungVoranstellen != 0);
}

void CDarstellOptionenAllgdatenPP::OnGeaendert() { SetModified(); }

// Serves both radio groups through ON_CONTROL_RANGE, which covers the ids 1291 to 1293 and 1460 to
// 1463. A button with an id outside these ranges would not reach it. The id is ignored, since each
// choice has the same effect here.
void CDarstellOptionenAllgdatenPP::OnGeaendertBereich(UINT) { SetModified(); }

// The radio clicks leave their values in the controls, so the read in Uebernehmen has to succeed
// before the base is called.
BOOL CDarstellOptionenAllgdatenPP::OnApply() { return Uebernehmen(*this) && CPropertyPage3d::OnApply(); }

// ---- Spectrograms ----

BEGIN_MESSAGE_MAP(CDarstellOptionenSpektgPP, CPropertyPage3d)
ON_BN_CLICKED(IdAlleMessungenLaden, OnGeaendert)
END_MESSAGE_MAP()

CDarstellOptionenSpektgPP::CDarstellOptionenSpektgPP(SDarstellSpektrogrammSeite& felder)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, TitelSpektrogramme), m_felder(felder) {}

void CDarstellOptionenSpektgPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdAlleMessungenLaden, m_felder.alleMessungenLaden);
    DDX_Check(pDX, IdZeitachse, m_felder.zeitachse);
}

void CDarstellOptionenSpektgPP::OnGeaendert() { SetModified(); }

// A FALSE from the read stops the && before the base handling, as on the other pages.
BOOL CDarstellOptionenSpektgPP::OnApply() { return Uebernehmen(*this) && CPropertyPage3d::OnApply(); }

// ---- Sheet ----

CDarstellOptionenPSheet::CDarstellOptionenPSheet(CDarstellOptionen const& optionen, CWnd* eltern)
    : CPropertySheet3d(PellionLoadString(pellion_text::Darstellungsoptionen), eltern,
                       static_cast<UINT>(optionen.startSeite)),
      werte(optionen), kurvenSeite(werte.kurvenSeite), protokollSeite(werte.protokollSeite),
      allgDatenSeite(werte.allgDatenSeite), spektrogrammSeite(werte.spektrogrammSeite) {
    // Both flags take effect when the sheet's window is created, so they have to be set before
    // DoModal.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    // AddPage keeps pointers and takes no ownership; the pages are members and live as long as the
    // sheet. The order fixes the index startSeite refers to: 0 curves, 1 single values, 2 general
    // data, 3 spectrograms. werte must stay declared before the pages, because their constructors
    // bind references to its parts.
    AddPage(&kurvenSeite);
    AddPage(&protokollSeite);
    AddPage(&allgDatenSeite);
    AddPage(&spektrogrammSeite);
}

BOOL CDarstellOptionenPSheet::OnInitDialog() {
    BOOL const ergebnis = CPropertySheet3d::OnInitDialog();
    // With four pages only 0 to 3 pass; -1 or 4 leaves the sheet on the page the base has opened.
    if (werte.startSeite >= 0 && werte.startSeite < GetPageCount())
        SetActivePage(werte.startSeite);
    return ergebnis;
}

BOOL CDarstellOptionenPSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The sheet is modal: its loop ends it on OK or Cancel. The modeless base would close it
    // after every OK, also one a page refused.
    UINT const id = LOWORD(wParam);
    // BN_CLICKED is 0, the code that Enter and Escape also produce for these two ids, so the
    // keyboard takes this way as well. Naming CMFCPropertySheet passes over the handling in
    // CPropertySheet3d.
    if ((id == IDOK || id == IDCANCEL) && HIWORD(wParam) == BN_CLICKED)
        return CMFCPropertySheet::OnCommand(wParam, lParam);
    return CPropertySheet3d::OnCommand(wParam, lParam);
}

// The sheet shows werte as it stands; `optionen` is not read before the display. A second call on
// the same sheet starts from what its pages last wrote, even after a cancel.
int CDarstellOptionenPSheet::Zeigen(CDarstellOptionen& optionen) {
    // Each result other than IDOK, a failed DoModal included, counts as a cancel.
    int const antwort = DoModal() == IDOK ? IDOK : IDCANCEL;
    // Replaces the whole object, not just the edited fields, so changes made to `optionen` since
    // the sheet was constructed are overwritten.
    if (antwort == IDOK)
        optionen = werte;
    // Runs after the copy so that the masks follow the values just taken over.
    optionen.FlagsBerechnen();
    return antwort;
}

// Each call works on a new sheet with a fresh copy, so values left from a cancelled run cannot
// carry over into the next.
int CDarstellOptionenPSheet::Zeigen(CDarstellOptionen& optionen, CWnd* eltern) {
    CDarstellOptionenPSheet blatt(optionen, eltern);
    return blatt.Zeigen(optionen);
}
