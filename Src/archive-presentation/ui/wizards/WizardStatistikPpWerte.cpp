/*
 * Lists the characteristics of the sheet's data and lets the user tick those to be shown and
 * colour their values and limits. The rows carry pointers to the characteristics themselves, so a
 * colour choice is written there at once, while the ticks are copied back when Back or Next leaves
 * the page. The list is filled anew whenever the page becomes active. A click on a row loads its
 * colours into the two boxes, and a choice in a box goes to the selected row and then clears the
 * selection. Next also sees to the module assignment and has the table and legend texts rebuilt.
 */
#include "archive-presentation/ui/wizards/WizardStatistikPpWerte.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/statistics/StatistikExport.h"
#include "archive-presentation/statistics/StatistikWizardDaten.h"
#include "archive-presentation/ui/wizards/WizardGemeinsam.h"
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <cwchar>

namespace {

using SwSeite = CWizardStatistikPpWerte;

// Texts of PellionUi's string table: the page's caption and controls.
enum : UINT {
    kWerteTitel = 15000,
    kWerteHinweis = 15001,
    kWerteFarbenHinweis = 15002,
    kWerteFarbeWerte = 15003,
    kWerteFarbeGrenzen = 15004,
    kWerteExport = 15005,
    kWerteGrafik = 15006,
    kWerteTabelle = 15007
};

wchar_t const* SwText(UINT id) { return MAKEINTRESOURCEW(id); }

// For labels that the code does not address; the two colour labels have ids of their own because
// they are greyed together with their boxes.
constexpr UINT kSwStatisch = UINT(-1);
constexpr DWORD kSwText = WS_VISIBLE;
constexpr DWORD kSwKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// The items keep their strings although the page paints them itself: CBS_HASSTRINGS lets AddString
// store the text, and OnDrawItem does the drawing.
constexpr DWORD kSwFarbListe =
    CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

// Used twice: by the registration below and by the constructor, which hands it to the page
// directly. It must be defined before the registration object.
const DialogTemplate kSwVorlage{
    WS_CHILD | DS_CONTROL,
    0,
    0,
    0,
    320,
    200,
    SwText(kWerteTitel),
    nullptr,
    8,
    {
        {WC_STATIC, kSwStatisch, SwText(kWerteHinweis), kSwText, 7, 4, 306, 9},
        {WC_STATIC, kSwStatisch, SwText(kWerteFarbenHinweis), kSwText, 7, 14, 306, 18},
        {WC_LISTVIEW, SwSeite::IdListe, L"",
         LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 34, 306, 122},
        {WC_STATIC, SwSeite::IdWerteFarbeText, SwText(kWerteFarbeWerte), kSwText, 7, 163, 52, 9},
        {WC_COMBOBOX, SwSeite::IdWerteFarbe, L"", kSwFarbListe, 60, 161, 44, 120},
        {WC_STATIC, SwSeite::IdGrenzenFarbeText, SwText(kWerteFarbeGrenzen), kSwText, 114, 163, 52, 9},
        {WC_COMBOBOX, SwSeite::IdGrenzenFarbe, L"", kSwFarbListe, 167, 161, 44, 120},
        {WC_BUTTON, SwSeite::IdGrafik, SwText(kWerteGrafik), kSwKnopf, 7, 180, 80, 14},
        {WC_BUTTON, SwSeite::IdTabelle, SwText(kWerteTabelle), kSwKnopf, 92, 180, 72, 14},
        {WC_BUTTON, SwSeite::IdExport, SwText(kWerteExport), kSwKnopf, 241, 180, 72, 14},
    }};
const platform::ui::DialogTemplateRegistration g_swVorlage(SwSeite::kTemplateId, kSwVorlage);

// One list column: heading, alignment and starting width. The width is provisional, since
// ListeFuellen fits the columns to their contents.
struct SwSpaltenArt {
    unsigned kopf;  // Pellion's string table; 0: the text below
    wchar_t const* text;
    int ausrichtung;
    int breite;
};
// The position in this array is the column number, so the order must match the Spalte...
// enumeration; a new column needs an entry in both at the same place.
const SwSpaltenArt kSwSpalten[SwSeite::SpaltenAnzahl] = {
    {186, nullptr, LVCFMT_LEFT, 100}, {278, nullptr, LVCFMT_RIGHT, 49},  {0, L"Min", LVCFMT_RIGHT, 50},
    {0, L"Max", LVCFMT_RIGHT, 50},    {0, L"  ", LVCFMT_CENTER, 40},     {198, nullptr, LVCFMT_RIGHT, 60},
    {199, nullptr, LVCFMT_RIGHT, 60}, {200, nullptr, LVCFMT_CENTER, 50}, {96, nullptr, LVCFMT_CENTER, 50}};

constexpr COLORREF kSwSchwarz = RGB(0, 0, 0);
constexpr COLORREF kSwWeiss = RGB(255, 255, 255);

}  // namespace

BEGIN_MESSAGE_MAP(CWizardStatistikPpWerte, CPropertyPage)
ON_CBN_SELCHANGE(CWizardStatistikPpWerte::IdWerteFarbe, OnWerteFarbeGewaehlt)
ON_CBN_SELCHANGE(CWizardStatistikPpWerte::IdGrenzenFarbe, OnGrenzenFarbeGewaehlt)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
ON_NOTIFY(NM_CLICK, CWizardStatistikPpWerte::IdListe, OnListeGeklickt)
ON_BN_CLICKED(CWizardStatistikPpWerte::IdExport, OnExport)
ON_BN_CLICKED(CWizardStatistikPpWerte::IdGrafik, OnGrafik)
ON_BN_CLICKED(CWizardStatistikPpWerte::IdTabelle, OnTabelle)
END_MESSAGE_MAP()

CWizardStatistikPpWerte::CWizardStatistikPpWerte() : CPropertyPage(kTemplateId) {
    // The library's own template: the id is taken in other libraries too.
    UsePageTemplate(kSwVorlage);
}

void CWizardStatistikPpWerte::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IdGrenzenFarbe, grenzenFarbe);
    DDX_Control(pDX, IdWerteFarbe, werteFarbe);
    DDX_Control(pDX, IdListe, liste);
}

BOOL CWizardStatistikPpWerte::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    liste.SetWithCheckboxes();
    liste.SetFullRowSelect();
    liste.DeleteAllColumns();
    for (int s = 0; s < SpaltenAnzahl; ++s) {
        const SwSpaltenArt& art = kSwSpalten[s];
        const CString kopf = art.kopf != 0 ? PellionLoadString(art.kopf) : CString(art.text);
        liste.InsertColumn(s, kopf, art.ausrichtung, art.breite);
    }
    liste.AutosizeColumnWidth(-1);
    farbAnzahl = 0;
    // Two bounds apply, the palette's size and the table's room. With 29 colours and 100 places,
    // farbAnzahl ends at 29.
    for (int i = 0; i < kPalette && farbAnzahl < kTabellenGroesse; ++i)
        farbTabelle[farbAnzahl++] = static_cast<COLORREF>(Farbtabellen::JorvelFarbe(i));
    for (CComboBox* kombi : {&werteFarbe, &grenzenFarbe}) {
        kombi->ResetContent();
        // An item's index is also the colour's index in farbTabelle, so GetCurSel can be stored as
        // the colour. Index 7 gets the text "007".
        for (int i = 0; i < farbAnzahl; ++i) {
            CString text;
            text.Format(L"%03d", i);
            kombi->AddString(text);
        }
    }
    werteFarbe.SetCurSel(werteFarbeWahl);
    grenzenFarbe.SetCurSel(grenzenFarbeWahl);
    // Without a clicked row there is nothing to colour.
    FarbKombisFreigeben(false);
    return TRUE;
}

// Greys or frees both boxes along with their labels.
void CWizardStatistikPpWerte::FarbKombisFreigeben(bool frei) {
    for (int id : {int(IdWerteFarbe), int(IdGrenzenFarbe), int(IdWerteFarbeText), int(IdGrenzenFarbeText)})
        if (CWnd* fenster = GetDlgItem(id))
            fenster->EnableWindow(frei ? TRUE : FALSE);
}

BOOL CWizardStatistikPpWerte::OnSetActive() {
    const BOOL ergebnis = CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // Without a sheet the check gets a null presentation. Its answer governs the graphic and table
    // buttons; the export button is left alone.
    const BOOL frei = WizardSchreibenErlaubt(sheet != nullptr ? sheet->Praesentation() : nullptr) ? TRUE : FALSE;
    for (int id : {int(IdGrafik), int(IdTabelle)})
        if (CWnd* knopf = GetDlgItem(id))
            knopf->EnableWindow(frei);
    // Filling on each activation ties the row pointers to the characteristics the sheet holds now,
    // and shows their present ticks and colours.
    ListeFuellen();
    return ergebnis;
}

LRESULT CWizardStatistikPpWerte::OnWizardBack() {
    // The ticks exist in the list alone until now, and the next activation rebuilds the rows from
    // gezeigt; without this call they would be lost.
    HaekchenUebernehmen();
    return CPropertyPage::OnWizardBack();
}

LRESULT CWizardStatistikPpWerte::OnWizardNext() {
    // The order matters: first the ticks, because the texts are built from the sheet's data, then
    // the assignment dialog, because a table or legend without a module is not built, and the
    // texts last. The dialog's result is not looked at, so Next goes on after Cancel too.
    HaekchenUebernehmen();
    if (sheet != nullptr && !sheet->grafikDialog.HatZuordnungen())
        sheet->grafikDialog.DoModal();
    if (sheet != nullptr)
        sheet->tabelleDialog.TabelleAktualisieren();
    return CPropertyPage::OnWizardNext();
}

// Gives null for an index outside the list, so callers can pass GetSelectedItem directly, even
// when no row is selected.
CStatistikKennwert* CWizardStatistikPpWerte::KennwertVon(int zeile) const {
    if (zeile < 0 || zeile >= liste.GetItemCount())
        return nullptr;
    return static_cast<CStatistikKennwert*>(const_cast<void*>(liste.GetItemDataPtr(zeile)));
}

// ---- Rows ----

void CWizardStatistikPpWerte::ListeFuellen() {
    // The controls are attached during the dialog's first data exchange; before that there is no
    // list to fill.
    if (liste.GetSafeHwnd() == nullptr)
        return;
    liste.DeleteAllItems();
    liste.SetBatchInsertMode(true);
    // Iterated by reference because the rows store the element's address; with a copy they would
    // point to a dead local. The elements must not move while the rows exist.
    if (sheet != nullptr)
        for (CStatistikKennwert& c : sheet->daten.kennwerte)
            KennwertEinfuegen(c);
    // Fitted to what the rows hold: the numbers must be readable whole.
    for (int s = 0; s < SpaltenAnzahl; ++s)
        liste.SetColumnWidth(s, LVSCW_AUTOSIZE_USEHEADER);
    liste.SetBatchInsertMode(false);
}

// Binary search for the first name not smaller than the new one, which needs the rows already in
// order. With rows A, C, E and a new C: the middle row 1 is not smaller, so hi = 1; row 0 is
// smaller, so lo = 1, and the new C goes in front of the old one. wcscmp compares character codes,
// so capital letters precede small ones.
void CWizardStatistikPpWerte::KennwertEinfuegen(CStatistikKennwert& c) {
    int lo = 0, hi = liste.GetItemCount();
    while (lo < hi) {
        const int mitte = (lo + hi) / 2;
        const CStatistikKennwert* dort = KennwertVon(mitte);
        if (dort == nullptr || std::wcscmp(dort->name.GetString(), c.name.GetString()) >= 0)
            hi = mitte;
        else
            lo = mitte + 1;
    }
    ZeileEinfuegen(c, lo);
}

void CWizardStatistikPpWerte::ZeileEinfuegen(CStatistikKennwert& c, int zeile) {
    // The list reports the row actually used; the cells below must go there, and a negative value
    // means that nothing was inserted.
    zeile = liste.InsertItem(zeile, c.name, &c);
    if (zeile < 0)
        return;
    liste.SetCheckbox(zeile, SpalteName, c.gezeigt ? 1 : 0);
    const int anzahl = c.werteZeit ? static_cast<int>(c.werteZeit->NPaare()) : 0;
    liste.SetItemText(zeile, SpalteAnzahl, anzahl);
    // The row is filled in stages: name, tick and count in any case, range and unit with a valid
    // series, and mean, deviation and colours with a valid characteristic. Cells of a stage not
    // reached stay empty.
    if (!c.werteZeit || !c.werteZeit->Gueltig())
        return;
    liste.SetItemText(zeile, SpalteMinimum, c.minimum, nullptr);
    liste.SetItemText(zeile, SpalteMaximum, c.maximum, nullptr);
    liste.SetItemText(zeile, SpalteEinheit, c.einheit);
    if (!c.gueltig)
        return;
    liste.SetItemText(zeile, SpalteMittelwert, c.mittelwert, nullptr);
    liste.SetItemText(zeile, SpalteStdAbw, c.standardAbw, nullptr);
    WerteFarbeZeigen(zeile, c.WerteFarbe());
    GrenzenFarbeZeigen(zeile, c.GrenzenFarbe());
}

// With 29 colours loaded, 5 is shown on farbTabelle[5], while 40 or a negative value falls back to
// white instead of reading past the loaded entries.
void CWizardStatistikPpWerte::WerteFarbeZeigen(int zeile, int farbe) {
    CString text;
    text.Format(L"%d", farbe);
    liste.SetItemText(zeile, SpalteFarbe, text, kSwSchwarz,
                      farbe >= 0 && farbe < farbAnzahl ? farbTabelle[farbe] : kSwWeiss);
}

void CWizardStatistikPpWerte::GrenzenFarbeZeigen(int zeile, int farbe) {
    // Index 0 means no limits here, unlike in the values column, where 0 is an ordinary colour.
    if (farbe < 1) {
        liste.SetItemText(zeile, SpalteGrenze, L"--", kSwSchwarz, kSwWeiss);
        return;
    }
    CString text;
    text.Format(L"%d", farbe);
    liste.SetItemText(zeile, SpalteGrenze, text, kSwSchwarz, farbe < farbAnzahl ? farbTabelle[farbe] : kSwWeiss);
}

void CWizardStatistikPpWerte::HaekchenUebernehmen() {
    if (liste.GetSafeHwnd() == nullptr)
        return;
    for (int zeile = 0; zeile < liste.GetItemCount(); ++zeile)
        if (CStatistikKennwert* c = KennwertVon(zeile))
            c->gezeigt = c->gueltig && liste.GetCheckbox(zeile, SpalteName) == 1;
}

// ---- Colours ----

void CWizardStatistikPpWerte::OnListeGeklickt(NMHDR*, LRESULT* ergebnis) {
    // Zero lets the control carry on with its own handling of the click.
    if (ergebnis != nullptr)
        *ergebnis = 0;
    CStatistikKennwert* c = KennwertVon(liste.GetSelectedItem());
    if (c == nullptr) {
        FarbKombisFreigeben(false);
        return;
    }
    // Both choices are taken from the row before the boxes are set, so that members and boxes
    // agree.
    werteFarbeWahl = c->WerteFarbe();
    grenzenFarbeWahl = c->GrenzenFarbe();
    FarbKombisFreigeben(true);
    werteFarbe.SetCurSel(werteFarbeWahl);
    grenzenFarbe.SetCurSel(grenzenFarbeWahl);
    werteFarbe.Invalidate();
    grenzenFarbe.Invalidate();
}

void CWizardStatistikPpWerte::OnWerteFarbeGewaehlt() {
    const int wahl = werteFarbe.GetCurSel();
    // CB_ERR is negative: no item is selected, and the old choice stays.
    if (wahl < 0)
        return;
    werteFarbe.Invalidate();
    werteFarbeWahl = wahl;
    const int zeile = liste.GetSelectedItem();
    if (CStatistikKennwert* c = KennwertVon(zeile)) {
        c->SetWerteFarbe(wahl);
        WerteFarbeZeigen(zeile, wahl);
    }
    // With the selection gone, a further choice changes no characteristic until another row is
    // selected.
    liste.SetNoSelection();
}

void CWizardStatistikPpWerte::OnGrenzenFarbeGewaehlt() {
    const int wahl = grenzenFarbe.GetCurSel();
    if (wahl < 0)
        return;
    grenzenFarbe.Invalidate();
    grenzenFarbeWahl = wahl;
    const int zeile = liste.GetSelectedItem();
    if (CStatistikKennwert* c = KennwertVon(zeile)) {
        c->SetGrenzenFarbe(wahl);
        // Choosing item 0 turns the cell into "--".
        GrenzenFarbeZeigen(zeile, wahl);
    }
    liste.SetNoSelection();
}

void CWizardStatistikPpWerte::OnMeasureItem(int, LPMEASUREITEMSTRUCT eintrag) { FarbKombiMessen(eintrag); }

void CWizardStatistikPpWerte::OnDrawItem(int id, LPDRAWITEMSTRUCT eintrag) {
    // Draw requests from other controls are ignored; the painting below is meant for the two
    // colour boxes.
    if (eintrag == nullptr || (id != IdWerteFarbe && id != IdGrenzenFarbe))
        return;
    FarbKombiZeichnen(eintrag, farbTabelle, farbAnzahl, id == IdGrenzenFarbe, true);
}

// ---- Buttons ----

void CWizardStatistikPpWerte::OnExport() {
    // The ticks are not copied back before the export, so gezeigt still has the state of the last
    // page change.
    if (sheet != nullptr)
        statistik_export::Befehl(sheet->daten, sheet->daten.See());
}

void CWizardStatistikPpWerte::OnGrafik() {
    if (sheet != nullptr)
        sheet->grafikDialog.DoModal();
}

void CWizardStatistikPpWerte::OnTabelle() {
    if (sheet != nullptr)
        sheet->TabelleDialogZeigen();
}
