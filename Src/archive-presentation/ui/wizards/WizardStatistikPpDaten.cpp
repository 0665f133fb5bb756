/*
 * Shows the sheet's characteristics as rows of an editable list and keeps named copies of them as
 * parameter sets. Each row carries a pointer to its element in sheet->daten.kennwerte, so the rows
 * are a view: the commands change that list and then call ListeAufbauen, which makes the rows anew
 * in sorted order. Edits run the other way, from the list's state callback through
 * ZelleUebernehmen into the characteristic, after which ZeilePruefen colours the row again. A
 * press on a cell reaches AuswahlEinschraenken, which refills the column's shared choice map. The
 * sheet pointer has to be set before OnInitDialog, which fills the choice maps from it.
 */
#include "archive-presentation/ui/wizards/WizardStatistikPpDaten.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/statistics/StatistikWizardDaten.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"

#include "production-database/MainDataQueries.h"
#include "production-database/ProtocolTable.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <cwchar>
#include <iterator>

namespace {

using SdSeite = CWizardStatistikPpDaten;

// Texts of PellionUi's string table: the page's caption and controls.
enum : UINT {
    kDatenTitel = 14941,
    kDatenListeHinweis = 14942,
    kDatenNamenHinweis = 14943,
    kDatenParametersatz = 14944,
    kDatenLaden = 14945,
    kDatenSpeichern = 14946,
    kDatenVergessen = 14947,
    kDatenAbhaengigkeiten = 14948
};
// Texts of Pellion's string table.
enum : unsigned {
    kTextNameFehlt = 160,
    kTextSatzFehlt = 225,
    kTextNameZeichen = 226,
    kTipNeu = 192,
    kTipEntfernen = 193,
    kTipAlleEntfernen = 195,
    kTipDuplizieren = 196
};

// Packs the string id into the pointer value itself, so 14941 becomes the pointer 0x3A5D. The
// result is good for resource lookups and must never be read as text.
wchar_t const* SdText(UINT id) { return MAKEINTRESOURCEW(id); }

// The labels share this id because no code here looks them up; a control that GetDlgItem or DDX
// has to find needs an id of its own.
constexpr UINT kSdStatisch = UINT(-1);
constexpr DWORD kSdTextStil = WS_VISIBLE;
constexpr DWORD kSdKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSdBildKnopf = BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kSdVorlage{
    WS_CHILD | DS_CONTROL,
    0,
    0,
    0,
    320,
    200,
    SdText(kDatenTitel),
    nullptr,
    8,
    {
        {WC_STATIC, kSdStatisch, SdText(kDatenListeHinweis), kSdTextStil, 7, 4, 280, 9},
        {WC_STATIC, kSdStatisch, SdText(kDatenNamenHinweis), kSdTextStil, 7, 14, 280, 9},
        {WC_LISTVIEW, SdSeite::IdListe, L"",
         LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 26, 284, 136},
        {WC_BUTTON, SdSeite::IdNeu, L"", kSdBildKnopf, 296, 26, 18, 16},
        {WC_BUTTON, SdSeite::IdDuplizieren, L"", kSdBildKnopf, 296, 45, 18, 16},
        {WC_BUTTON, SdSeite::IdEntfernen, L"", kSdBildKnopf, 296, 64, 18, 16},
        {WC_BUTTON, SdSeite::IdAlleEntfernen, L"", kSdBildKnopf, 296, 83, 18, 16},
        {WC_STATIC, kSdStatisch, SdText(kDatenParametersatz), kSdTextStil, 7, 170, 60, 9},
        {WC_COMBOBOX, SdSeite::IdParametersatz, L"",
         CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 68, 168, 110, 100},
        {WC_BUTTON, SdSeite::IdLaden, SdText(kDatenLaden), kSdKnopf, 182, 168, 42, 14},
        {WC_BUTTON, SdSeite::IdSpeichern, SdText(kDatenSpeichern), kSdKnopf, 227, 168, 42, 14},
        {WC_BUTTON, SdSeite::IdVergessen, SdText(kDatenVergessen), kSdKnopf, 272, 168, 42, 14},
        // Created hidden.
        {WC_BUTTON, SdSeite::IdAbhaengigkeiten, SdText(kDatenAbhaengigkeiten), BS_AUTOCHECKBOX | WS_TABSTOP, 7, 186,
         200, 10},
    }};
// Registered during static initialisation. Objects of one source file are initialised in the order
// of their definition, so this line has to stay below kSdVorlage.
const platform::ui::DialogTemplateRegistration g_sdVorlage(SdSeite::kTemplateId, kSdVorlage);

// kopf is a string id, not a text. breite is only the width at insertion; SpaltenAnlegen sizes the
// columns again afterwards.
struct SdSpaltenArt {
    unsigned kopf;
    int breite;
};
// Headers (Pellion's string table) and widths of the columns.
constexpr SdSpaltenArt kSdSpalten[SdSeite::SpaltenAnzahl] = {{186, 100}, {73, 59}, {76, 59}, {74, 59},
                                                             {75, 59},   {77, 59}, {1, 59},  {27, 59}};
// The choice map of the columns 1 to 7.
constexpr SdSeite::Auswahl kSdSpaltenAuswahl[SdSeite::SpaltenAnzahl] = {
    SdSeite::AuswahlAnzahl,   SdSeite::AuswahlZustand,   SdSeite::AuswahlInstrument, SdSeite::AuswahlKanal,
    SdSeite::AuswahlLocation, SdSeite::AuswahlParameter, SdSeite::AuswahlTyp,        SdSeite::AuswahlPruefstand};

// The channel as the protocol names it (a sensor after a comma); any channel is "*".
CString SdKanalText(const CQuinterMFC& key) {
    // Tested before the sensor is appended, so that an open channel stays exactly "*". The
    // comparisons with Asterisk() in ZeilePruefen rely on that.
    if (key.Channel() == CQuinterMFC::Asterisk())
        return key.Channel();
    return key.GetChanPlusSensor();
}

// emplace leaves an existing entry alone, so adding the same id again is harmless and the first
// name seen for an id stays. Callers can therefore pass in repeated values without filtering them.
void SdEintragen(SdSeite::Auswahlliste& karte, const CIdNamePair& paar) {
    karte.emplace(static_cast<int>(paar.ID()), paar.Name());
}

// The "*" entry has the id -1, the same number ZeileAnlegen passes as the initial selection. A map
// that went through here is never empty, so "*" can be chosen even when no values were found.
void SdNeu(SdSeite::Auswahlliste& karte) {
    karte.clear();
    karte.emplace(-1, CQuinterMFC::Asterisk());
}

// Compares names and not ids, because a characteristic's key holds its members as texts.
bool SdEnthaelt(const CIdNamePairList& werte, const CString& name) {
    for (const CIdNamePair& paar : werte)
        if (paar.Name() == name)
            return true;
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWizardStatistikPpDaten, CPropertyPage)
ON_BN_CLICKED(CWizardStatistikPpDaten::IdNeu, OnNeu)
ON_BN_CLICKED(CWizardStatistikPpDaten::IdDuplizieren, OnDuplizieren)
ON_BN_CLICKED(CWizardStatistikPpDaten::IdEntfernen, OnEntfernen)
ON_BN_CLICKED(CWizardStatistikPpDaten::IdAlleEntfernen, OnAlleEntfernen)
ON_BN_CLICKED(CWizardStatistikPpDaten::IdLaden, OnLaden)
ON_BN_CLICKED(CWizardStatistikPpDaten::IdSpeichern, OnSpeichern)
ON_BN_CLICKED(CWizardStatistikPpDaten::IdVergessen, OnVergessen)
ON_BN_CLICKED(CWizardStatistikPpDaten::IdAbhaengigkeiten, OnAbhaengigkeiten)
ON_NOTIFY(LVN_COLUMNCLICK, CWizardStatistikPpDaten::IdListe, OnSpalteGeklickt)
END_MESSAGE_MAP()

CWizardStatistikPpDaten::CWizardStatistikPpDaten() : CPropertyPage(kTemplateId) {
    // The library's own template: the id is taken in other libraries too.
    UsePageTemplate(kSdVorlage);
    // Gives the maps their "*" entry from the start, before a sheet is known.
    for (Auswahlliste& karte : auswahl)
        SdNeu(karte);
}

CWizardStatistikPpDaten::~CWizardStatistikPpDaten() = default;

void CWizardStatistikPpDaten::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IdParametersatz, parametersatzAuswahl);
    DDX_Control(pDX, IdListe, liste);
    DDX_Text(pDX, IdParametersatz, parametersatzName);
    // The check box writes straight into the sheet's options. Without a sheet there is nowhere to
    // store it, so the exchange is left out in both directions.
    if (sheet != nullptr)
        DDX_Check(pDX, IdAbhaengigkeiten, sheet->daten.optionen.abhaengigkeiten);
}

BOOL CWizardStatistikPpDaten::OnInitDialog() {
    // The base call has to come first: it runs the data exchange that attaches liste and
    // parametersatzAuswahl to their windows, and the steps below work on those windows.
    CPropertyPage::OnInitDialog();
    m_druecken = ArgArgDelegate::MakeClient(this, &CWizardStatistikPpDaten::AuswahlEinschraenken);
    m_geaendert = ArgArgDelegate::MakeClient(this, &CWizardStatistikPpDaten::ZelleUebernehmen);
    // The lambdas hold their own copies of the delegates, and the delegates are bound to this
    // page. The page must therefore outlive the calls made by the list.
    liste.m_ClickCallback = [druecken = m_druecken](int zeile, int spalte) { druecken(zeile, spalte); };
    liste.m_StateCallback = [geaendert = m_geaendert](int zeile, int spalte) { geaendert(zeile, spalte); };
    // The check box stays hidden when the page is shown.
    if (CWnd* schalter = GetDlgItem(IdAbhaengigkeiten))
        schalter->ShowWindow(SW_HIDE);
    AuswahlListenFuellen();
    SpaltenAnlegen();
    tips.Create(this);
    tips.Activate(TRUE);
    struct Knopf {
        int id;
        unsigned tip;
        UINT bild;
    } const knoepfe[] = {{IdNeu, kTipNeu, 147},
                         {IdEntfernen, kTipEntfernen, 148},
                         {IdAlleEntfernen, kTipAlleEntfernen, 225},
                         {IdDuplizieren, kTipDuplizieren, 227}};
    for (const Knopf& k : knoepfe)
        if (auto* knopf = static_cast<CButton*>(GetDlgItem(k.id))) {
            // Adding a tool is not enough for the tip to appear; PreTranslateMessage has to relay
            // the mouse messages to the tip control as well.
            tips.AddTool(knopf, PellionLoadString(k.tip));
            knopf->SetIcon(PellionKnopfBild(k.bild));
        }
    return TRUE;
}

BOOL CWizardStatistikPpDaten::OnSetActive() {
    const BOOL ergebnis = CPropertyPage::OnSetActive();
    // Only Next is enabled, since no page lies before this one. The rows and the set names are
    // then rebuilt on each activation, so the page shows the sheet's present data when the user
    // comes back to it.
    GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    ListeAufbauen();
    ParametersatzListeFuellen();
    return ergebnis;
}

LRESULT CWizardStatistikPpDaten::OnWizardNext() {
    // The evaluation runs before the base class lets the wizard move on, so it works on the
    // characteristics as they stand when Next is pressed.
    if (sheet != nullptr)
        sheet->daten.Auswerten();
    return CPropertyPage::OnWizardNext();
}

BOOL CWizardStatistikPpDaten::PreTranslateMessage(MSG* pMsg) {
    // Messages can arrive before OnInitDialog has created the tip control, hence the window test.
    if (tips.GetSafeHwnd() != nullptr)
        tips.RelayEvent(pMsg);
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// A true result also guarantees that sheet is not null. AuswahlEinschraenken and ZeilePruefen use
// sheet right after this test without checking it again, so the null test must stay part of it.
bool CWizardStatistikPpDaten::AbhaengigkeitenBeachten() const {
    return sheet != nullptr && sheet->daten.optionen.abhaengigkeiten != 0;
}

// The pointer is the one ZeileAnlegen stored with the row. kennwerte is a std::list, whose
// elements do not move when others are added or erased, so it stays valid until its own element
// goes. Rows outside the list, including -1 for no selection, give null.
CStatistikKennwert* CWizardStatistikPpDaten::KennwertVon(int zeile) const {
    if (zeile < 0 || zeile >= liste.GetItemCount())
        return nullptr;
    return static_cast<CStatistikKennwert*>(const_cast<void*>(liste.GetItemDataPtr(zeile)));
}

CWizardStatistikPpDaten::Auswahlliste* CWizardStatistikPpDaten::AuswahlDerSpalte(int spalte) {
    if (spalte < SpalteZustand || spalte >= SpaltenAnzahl)
        return nullptr;
    // The name column has no map; its table entry is AuswahlAnzahl, one past the end of auswahl.
    // The lower bound of the test above keeps that entry from being used as an index.
    return &auswahl[kSdSpaltenAuswahl[spalte]];
}

// ---- Choices and columns ----

void CWizardStatistikPpDaten::AuswahlListenFuellen() {
    // The maps are reset before the sheet is tested, so without a sheet they offer "*" alone and
    // keep nothing from an earlier filling.
    for (Auswahlliste& karte : auswahl)
        SdNeu(karte);
    if (sheet == nullptr)
        return;
    CStatistikWizardDaten& daten = sheet->daten;
    if (CProtocolTable* protokoll = daten.Protokoll()) {
        CIdNameQuinterList kombinationen;
        protokoll->GetQuinterList(kombinationen, daten.TemporaereTabelle());
        struct Glied {
            CMember glied;
            Auswahl karte;
        } const glieder[] = {{CMember::Mode(), AuswahlZustand},
                             {CMember::Instrument(), AuswahlInstrument},
                             {CMember::Channel(), AuswahlKanal},
                             {CMember::Location(), AuswahlLocation},
                             {CMember::Parameter(), AuswahlParameter}};
        // Each combination supplies one id and name for each of the five maps. Three combinations
        // that share instrument id 4 but have channels 1, 2 and 3 add one instrument and three
        // channels, because SdEintragen ignores repeated ids.
        for (const CIdNameQuinter& kombination : kombinationen)
            for (const Glied& g : glieder)
                SdEintragen(auswahl[g.karte], kombination.GetMember(g.glied));
    }
    if (CMainDataTable* haupt = daten.HauptDaten()) {
        CIdNamePairList typen, pruefstaende;
        haupt->GetTypeList(typen, false);
        haupt->GetBenchList(pruefstaende, false);
        for (const CIdNamePair& paar : typen)
            SdEintragen(auswahl[AuswahlTyp], paar);
        for (const CIdNamePair& paar : pruefstaende)
            SdEintragen(auswahl[AuswahlPruefstand], paar);
    }
}

void CWizardStatistikPpDaten::SpaltenAnlegen() {
    liste.SetFullRowSelect();
    liste.DeleteAllColumns();
    for (int s = 0; s < SpaltenAnzahl; ++s)
        liste.InsertColumn(s, PellionLoadString(kSdSpalten[s].kopf), LVCFMT_LEFT, kSdSpalten[s].breite);
    // Upper bound for AuswahlEinschraenken, which leaves type and bench alone. While it is still
    // 0, a press narrows no column.
    typSpalte = SpalteTyp;
    // A second loop is needed because this mode stretches the last column over the rest of the
    // control. Sized right after its insertion, each column would be the last one at that moment.
    for (int s = 0; s < SpaltenAnzahl; ++s)
        liste.SetColumnWidth(s, LVSCW_AUTOSIZE_USEHEADER);
}

// Both the cells and the sort order take their text from here, so rows are sorted by what the user
// sees. A new column needs a case here, or it shows empty and compares equal.
CString CWizardStatistikPpDaten::SpaltenText(const CStatistikKennwert& c, int spalte) {
    switch (spalte) {
    case SpalteName: return c.name;
    case SpalteZustand: return c.schluessel.Mode();
    case SpalteInstrument: return c.schluessel.Instrument();
    case SpalteKanal: return SdKanalText(c.schluessel);
    case SpalteLocation: return c.schluessel.Location();
    case SpalteParameter: return c.schluessel.Parameter();
    case SpalteTyp: return c.typFilter;
    case SpaltePruefstand: return c.pruefstandFilter;
    default: return CString();
    }
}

// ---- Rows ----

void CWizardStatistikPpDaten::ListeAufbauen() {
    // Without a window there are no rows to build. The characteristics are left untouched, and
    // OnSetActive builds the rows later.
    if (liste.GetSafeHwnd() == nullptr)
        return;
    liste.DeleteAllItems();
    liste.SetBatchInsertMode(true);
    if (sheet != nullptr)
        for (CStatistikKennwert& c : sheet->daten.kennwerte)
            EintragEinsortieren(c);
    liste.SetBatchInsertMode(false);
}

int CWizardStatistikPpDaten::EintraegeVergleichen(const CStatistikKennwert& a, const CStatistikKennwert& b,
                                                  int spalte) {
    // With a column out of range all characteristics count as equal, and EintragEinsortieren then
    // puts each new row at the top.
    if (spalte < SpalteName || spalte >= SpaltenAnzahl)
        return 0;
    // The temporary strings live until the whole expression is finished, so both pointers are
    // valid during the comparison. Numbers are compared as text: "10" comes before "9".
    return std::wcscmp(SpaltenText(a, spalte).GetString(), SpaltenText(b, spalte).GetString());
}

// Binary search, which needs the rows already present to be sorted by sortierSpalte; ListeAufbauen
// ensures this by starting from an empty list. Equal texts go in front of each other: from the
// names B, A, B the second B meets the first at row 1, moves hi down to 1, passes A and lands at
// row 1, giving A, second B, first B.
void CWizardStatistikPpDaten::EintragEinsortieren(CStatistikKennwert& c) {
    int lo = 0, hi = liste.GetItemCount();
    while (lo < hi) {
        const int mitte = (lo + hi) / 2;
        const CStatistikKennwert* dort = KennwertVon(mitte);
        if (dort == nullptr || EintraegeVergleichen(c, *dort, sortierSpalte) <= 0)
            hi = mitte;
        else
            lo = mitte + 1;
    }
    ZeileAnlegen(c, lo);
    // Only possible once the row exists, because the check finds the characteristic through the
    // row's item data and colours its cells.
    ZeilePruefen(lo);
}

void CWizardStatistikPpDaten::ZeileAnlegen(CStatistikKennwert& c, int zeile) {
    if (zeile < 0)
        zeile = liste.GetItemCount();
    // Stores the address of the characteristic with the row, not a copy. The caller has to pass an
    // element of kennwerte and not a temporary, since KennwertVon hands this address out later.
    zeile = liste.InsertItem(zeile, c.name, &c);
    if (zeile < 0)
        return;
    liste.SetEdit(zeile, SpalteName, true);
    for (int s = SpalteZustand; s < SpaltenAnzahl; ++s) {
        Auswahlliste* karte = AuswahlDerSpalte(s);
        liste.SetComboBox(zeile, s, karte, -1, -1);
        liste.SetComboStyle(zeile, s, true, 20);
        const CString text = SpaltenText(c, s);
        liste.SetComboSelection(zeile, s, text);
        // A value no selected measurement has is shown as it is, not as "*".
        if (liste.GetItemText(zeile, s) != text)
            liste.SetItemText(zeile, s, text);
    }
}

// Only instrument to parameter are narrowed: the mode has no member to its left, and type and
// bench do not belong to the key. The map belongs to the column and is handed to each of its rows,
// so after a press it holds the choices that fit the pressed row.
void CWizardStatistikPpDaten::AuswahlEinschraenken(int zeile, int spalte) {
    CStatistikKennwert* c = KennwertVon(zeile);
    if (c == nullptr || !AbhaengigkeitenBeachten() || spalte < SpalteInstrument || spalte >= typSpalte)
        return;
    CStatistikWizardDaten& daten = sheet->daten;
    CProtocolTable* protokoll = daten.Protokoll();
    if (protokoll == nullptr)
        return;
    const CQuinterMFC& key = c->schluessel;
    CIdNamePairList filter;
    if (key.Mode() != CQuinterMFC::Asterisk())
        filter.push_back(protokoll->GetModeId(key.Mode()));
    // The strict comparisons keep the pressed member and those to its right out of the filter. For
    // a press on the location, column 4, the mode, instrument and channel take part unless they
    // are "*", while 4 > 4 keeps the location itself out; otherwise only its present value could
    // be offered.
    if (spalte > SpalteInstrument && key.Instrument() != CQuinterMFC::Asterisk())
        filter.push_back(protokoll->GetInstrumentId(key.Instrument()));
    if (spalte > SpalteKanal && key.Channel() != CQuinterMFC::Asterisk())
        filter.push_back(protokoll->GetChannelId(SdKanalText(key)));
    if (spalte > SpalteLocation && key.Location() != CQuinterMFC::Asterisk())
        filter.push_back(protokoll->GetLocationId(key.Location()));
    // Must keep the order of the columns from SpalteInstrument on, because the column is the
    // index: the location, column 4, reads entry 4 - 2 = 2.
    const CMember glieder[] = {CMember::Instrument(), CMember::Channel(), CMember::Location(), CMember::Parameter()};
    CIdNamePairList werte;
    protokoll->GetQuinterMemberValues(werte, glieder[spalte - SpalteInstrument], filter, false,
                                      daten.TemporaereTabelle());
    // The selected id is read before the map is refilled, because afterwards the old choice may no
    // longer be in it.
    const int gewaehlt = liste.GetComboCurSel(zeile, spalte);
    Auswahlliste& karte = *AuswahlDerSpalte(spalte);
    SdNeu(karte);
    for (const CIdNamePair& paar : werte)
        SdEintragen(karte, paar);
    // The shown text is saved before the combo box is set again. If the selected id is missing
    // from the narrowed map, the text is put back, so a mere press does not change the cell. "*"
    // has the id -1, which SdNeu always enters.
    const CString text = liste.GetItemText(zeile, spalte);
    liste.SetComboBox(zeile, spalte, &karte, gewaehlt, -1);
    if (karte.find(gewaehlt) == karte.end())
        liste.SetItemText(zeile, spalte, text);
}

void CWizardStatistikPpDaten::ZelleUebernehmen(int zeile, int spalte) {
    CStatistikKennwert* c = KennwertVon(zeile);
    if (c == nullptr || spalte < SpalteName || spalte >= SpaltenAnzahl)
        return;
    const CString text = liste.GetItemText(zeile, spalte);
    CQuinterMFC& key = c->schluessel;
    switch (spalte) {
    // The name is not part of the key, so it returns without a new check of the row.
    case SpalteName: c->name = text; return;
    case SpalteZustand: key.Mode(text); break;
    case SpalteInstrument: key.Instrument(text); break;
    case SpalteKanal: key.SetChanPlusSensor(text); break;
    case SpalteLocation: key.Location(text); break;
    case SpalteParameter: key.Parameter(text); break;
    case SpalteTyp: c->typFilter = text; break;
    // Only the bench column can get here, as the test at the top has turned away columns out of
    // range.
    default: c->pruefstandFilter = text; break;
    }
    liste.SetBatchInsertMode(true);
    // The whole row is checked and not just the edited cell, because a changed member alters the
    // filter for the cells to its right. The row is not sorted in again here; it keeps its place
    // until the next ListeAufbauen.
    ZeilePruefen(zeile);
    liste.SetBatchInsertMode(false);
    liste.SetNoSelection();
}

// With the dependencies switched off it returns before touching a colour, so existing marks are
// not removed here; OnAbhaengigkeiten gets rid of them by making new rows. Otherwise a row costs
// up to four value queries, one for each member after the mode that is not "*".
void CWizardStatistikPpDaten::ZeilePruefen(int zeile) {
    CStatistikKennwert* c = KennwertVon(zeile);
    if (c == nullptr || !AbhaengigkeitenBeachten())
        return;
    CStatistikWizardDaten& daten = sheet->daten;
    CProtocolTable* protokoll = daten.Protokoll();
    if (protokoll == nullptr)
        return;
    const CQuinterMFC& key = c->schluessel;
    const COLORREF schwarz = RGB(0, 0, 0), weiss = RGB(255, 255, 255);
    CIdNamePairList filter;
    // Sets the cell to normal; a value other than "*" missing among the member's values for the
    // filter marks it; its id then joins the filter.
    auto pruefen = [&](int spalte, CMember glied, const CString& wert, bool weiterreichen) {
        // The colours are reset before the test for "*", so a cell that was marked earlier loses
        // its mark when it is set to "*".
        liste.SetItemColors(zeile, spalte, schwarz, weiss);
        if (wert == CQuinterMFC::Asterisk())
            return;
        CIdNamePairList werte;
        protokoll->GetQuinterMemberValues(werte, glied, filter, false, daten.TemporaereTabelle());
        if (!SdEnthaelt(werte, wert))
            liste.SetItemColors(zeile, spalte, schwarz, kMarkiert);
        // The parameter is the last member and stops here. The branches below know only instrument
        // and channel and take everything else for a location, so no other member may be passed on
        // without a branch of its own.
        if (!weiterreichen)
            return;
        if (glied == CMember::Instrument())
            filter.push_back(protokoll->GetInstrumentId(wert));
        else if (glied == CMember::Channel())
            filter.push_back(protokoll->GetChannelId(wert));
        else
            filter.push_back(protokoll->GetLocationId(wert));
    };
    if (key.Mode() != CQuinterMFC::Asterisk())
        filter.push_back(protokoll->GetModeId(key.Mode()));
    // The calls must run from left to right, because each one extends the filter the next one
    // uses. With mode M, instrument "*" and channel K, the channel is checked against M alone,
    // since "*" adds nothing.
    pruefen(SpalteInstrument, CMember::Instrument(), key.Instrument(), true);
    pruefen(SpalteKanal, CMember::Channel(), SdKanalText(key), true);
    pruefen(SpalteLocation, CMember::Location(), key.Location(), true);
    pruefen(SpalteParameter, CMember::Parameter(), key.Parameter(), false);
}

// ---- Parameter sets ----

void CWizardStatistikPpDaten::ParametersatzListeFuellen() {
    if (parametersatzAuswahl.GetSafeHwnd() == nullptr || sheet == nullptr)
        return;
    parametersatzAuswahl.ResetContent();
    for (const CString& name : sheet->daten.parametersaetze)
        parametersatzAuswahl.AddString(name);
}

bool CWizardStatistikPpDaten::Suffix(CString& suffix) const {
    // A name of 79 characters passes and one of 80 is refused. The empty name passes too and gives
    // just "-"; OnSpeichern turns it away before it gets here.
    if (parametersatzName.GetLength() > kNamenLaenge)
        return false;
    suffix.Format(L"-%s", parametersatzName.GetString());
    return true;
}

void CWizardStatistikPpDaten::OnLaden() {
    UpdateData(TRUE);
    if (sheet == nullptr)
        return;
    CString suffix;
    // The lookup runs only if the name gives a suffix. A name that is too long and a set that is
    // not found end in the same message below.
    if (Suffix(suffix) && sheet->daten.ParametersatzLookup(lookup::readonly, suffix)) {
        ListeAufbauen();
        UpdateData(FALSE);
        return;
    }
    CString text;
    PellionFormatStringInto(text, kTextSatzFehlt, parametersatzName);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void CWizardStatistikPpDaten::OnSpeichern() {
    UpdateData(TRUE);
    if (sheet == nullptr)
        return;
    if (parametersatzName.IsEmpty() || parametersatzName.GetLength() > kNamenLaenge) {
        AfxMessageBox(PellionLoadString(kTextNameFehlt), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A blank or a colon anywhere in the name is refused: "Test 1" has its blank at index 4, so
    // nothing is stored.
    if (parametersatzName.FindOneOf(L" :") >= 0) {
        AfxMessageBox(PellionLoadString(kTextNameZeichen), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString suffix;
    // The result can be ignored because the length was checked above.
    Suffix(suffix);
    CStatistikWizardDaten& daten = sheet->daten;
    daten.ParametersatzLookup(lookup::write, suffix);
    // Saving under a known name writes the set again but must not list the name twice.
    bool bekannt = false;
    for (const CString& name : daten.parametersaetze)
        bekannt = bekannt || name == parametersatzName;
    if (!bekannt)
        daten.parametersaetze.push_back(parametersatzName);
    ParametersatzListeFuellen();
    // Refilling the combo box also emptied its edit field, so the name has to be selected again.
    // The box sorts its entries, so the position cannot be derived from the list and is searched
    // for. If it is not found, the name is put back as plain text.
    const int index = parametersatzAuswahl.FindStringExact(-1, parametersatzName);
    parametersatzAuswahl.SetCurSel(index);
    if (index < 0)
        parametersatzAuswahl.SetWindowText(parametersatzName);
}

void CWizardStatistikPpDaten::OnVergessen() {
    UpdateData(TRUE);
    if (sheet == nullptr)
        return;
    CStatistikWizardDaten& daten = sheet->daten;
    CString suffix;
    if (!Suffix(suffix)) {
        CString text;
        PellionFormatStringInto(text, kTextSatzFehlt, parametersatzName);
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Removing a name that is not in the list does nothing and brings no message; only a name that
    // is too long is reported.
    daten.parametersaetze.remove(parametersatzName);
    daten.ParametersatzLookup(lookup::remove, suffix);
    ParametersatzListeFuellen();
}

// ---- Commands on the list ----

void CWizardStatistikPpDaten::OnNeu() {
    if (sheet == nullptr)
        return;
    // Appended to the list, but the new row appears where the sort column places it, not
    // necessarily at the bottom.
    sheet->daten.kennwerte.emplace_back();
    ListeAufbauen();
}

void CWizardStatistikPpDaten::OnDuplizieren() {
    CStatistikKennwert* c = KennwertVon(liste.GetSelectedItem());
    if (c == nullptr || sheet == nullptr)
        return;
    // Only the key is handed over; the name, the type filter and the bench filter of the selected
    // row are not. Passing a reference into the same list is fine here, because a std::list does
    // not move its elements when it grows.
    sheet->daten.kennwerte.emplace_back(c->schluessel);
    ListeAufbauen();
}

void CWizardStatistikPpDaten::OnEntfernen() {
    CStatistikKennwert* c = KennwertVon(liste.GetSelectedItem());
    if (c == nullptr || sheet == nullptr)
        return;
    std::list<CStatistikKennwert>& kennwerte = sheet->daten.kennwerte;
    // Compares addresses and not contents, so that of two equal characteristics the selected one
    // goes. The loop must end after erase, which makes the iterator invalid.
    for (auto it = kennwerte.begin(); it != kennwerte.end(); ++it)
        if (&*it == c) {
            kennwerte.erase(it);
            break;
        }
    sheet->daten.GraphikenLoesen();
    ListeAufbauen();
}

void CWizardStatistikPpDaten::OnAlleEntfernen() {
    if (sheet == nullptr)
        return;
    sheet->daten.GraphikenLoesen();
    // The rows point at the characteristics: none stays behind them.
    liste.DeleteAllItems();
    sheet->daten.kennwerte.clear();
    ListeAufbauen();
}

void CWizardStatistikPpDaten::OnAbhaengigkeiten() {
    // Stores the check box in the sheet's options first, because the rebuild reads the switch from
    // there through AbhaengigkeitenBeachten.
    UpdateData(TRUE);
    ListeAufbauen();
}

void CWizardStatistikPpDaten::OnSpalteGeklickt(NMHDR* kopf, LRESULT* ergebnis) {
    if (ergebnis != nullptr)
        *ergebnis = 0;
    const int spalte = kopf != nullptr ? reinterpret_cast<NMLISTVIEW*>(kopf)->iSubItem : -1;
    if (spalte < 0)
        return;
    // Kept for later rebuilds, so new and loaded characteristics are sorted by this column too.
    // Clicking the same header again does not reverse the order.
    sortierSpalte = spalte;
    ListeAufbauen();
}
