/*
 * Shows the engine's measurement list (CGtrArPrListe) as a property page and carries the user's
 * input back to it. Columns, cell texts, pictures and colours are read from the engine; a command
 * on rows first hands over the selected row numbers, then runs in the engine, then the page either
 * rebuilds its rows or refreshes the marks in place. The engine reaches the page through three
 * callbacks that capture it and are released in the destructor. Row numbers of the control are
 * used directly as row numbers of the engine, so the control must be refilled whenever the
 * engine's rows change in number or order.
 */
#include "archive-presentation/ui/measurement-list/GtrArPrListeSeite.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/ArchivFilterDialog.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/MessungKurzinfoDialog.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/measurement-list/ListenBilder.h"
#include "archive-presentation/ui/measurement-list/ListenSpaltenauswahlDlg.h"

#include "archive/MessungReferenz.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlNotifications.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <map>
#include <memory>

namespace {

// Between the row's picture and the text of the first column.
constexpr int kBildAbstand = 4;
constexpr DWORD kListenSeiteStil = WS_CHILD | DS_CONTROL;
// The buttons show a picture instead of their caption; OnInitDialog gives each one its icon.
constexpr DWORD kListenKnopf = BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE;

using LS = CGtrArPrListeSeite;
// LVS_SHOWSELALWAYS keeps the selection visible while a button has the focus, since the buttons
// act on the selected rows. List and buttons end at the same right edge: 7 + 287 = 262 + 32 = 294
// of 300 units.
const DialogTemplate kListenVorlage{
    kListenSeiteStil,
    0,
    0,
    0,
    300,
    190,
    MAKEINTRESOURCEW(42105),
    nullptr,
    0,
    {
        {WC_STATIC, LS::IdAnzahl, MAKEINTRESOURCEW(42106), WS_VISIBLE, 7, 9, 120, 10},
        {WC_BUTTON, LS::IdAktualisieren, MAKEINTRESOURCEW(42107), kListenKnopf, 130, 5, 32, 14},
        {WC_BUTTON, LS::IdHervorheben, MAKEINTRESOURCEW(42108), kListenKnopf, 163, 5, 32, 14},
        {WC_BUTTON, LS::IdMarkieren, MAKEINTRESOURCEW(42109), kListenKnopf, 196, 5, 32, 14},
        {WC_BUTTON, LS::IdMarkenLoeschen, MAKEINTRESOURCEW(42110), kListenKnopf, 229, 5, 32, 14},
        {WC_BUTTON, LS::IdOptionen, MAKEINTRESOURCEW(42096), kListenKnopf, 262, 5, 32, 14},
        {WC_LISTVIEW, LS::IdListe, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 22,
         287, 162},
    }};
// Registered during static initialisation, so the template is known under its id before a page is
// built with it.
const platform::ui::DialogTemplateRegistration g_listenVorlage(LS::kTemplateId, kListenVorlage);

}  // namespace

CGtrArPrListeSeite::CGtrArPrListeSeite(CGtrArchivPresent& module)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, PellionUiText(42254)), m_module(module) {
    m_psp.dwFlags &= ~PSP_HASHELP;
    // The bitmap below is loaded by its id through the current resource handle, so the handle
    // points at this library for the load and is put back afterwards for the rest of the program.
    HINSTANCE const vorher = AfxGetResourceHandle();
    AfxSetResourceHandle(PellionUiDLL.hResource);
    // White is the mask colour, so white pixels of the bitmap become transparent; the window
    // colour set next is what shows through them.
    m_zustandsBilder.Create(kListenZustandsBilder, kListenZustandsBreite, 0, RGB(255, 255, 255));
    m_zustandsBilder.SetBkColor(::GetSysColor(COLOR_WINDOW));
    AfxSetResourceHandle(vorher);
    m_kurzinfo = std::make_unique<CMessungKurzinfoDialog>(&m_module);
    m_kurzinfo->SetDialogTitle(PellionLoadString(265));
}

// The callbacks hold a pointer to this page, so they are replaced by empty ones before it goes.
// That is done just when this page had connected them and the module still has its list, because
// Liste() dereferences it.
CGtrArPrListeSeite::~CGtrArPrListeSeite() {
    if (m_kurzinfoVerbunden && m_module.ListenSeite() != nullptr) {
        Liste().KurzinfoFensterSetzen({});
        Liste().ZeilenFensterSetzen({});
        Liste().BilderFensterSetzen({});
    }
    if (m_kurzinfo && m_kurzinfo->IsWindow())
        m_kurzinfo->DestroyWindow();
}

// Called on initialisation and again on each activation: if the module has no list yet, nothing is
// marked as connected and a later call tries again. Once connected, further calls return at once.
void CGtrArPrListeSeite::KurzinfoVerbinden() {
    if (m_kurzinfoVerbunden || m_module.ListenSeite() == nullptr)
        return;
    m_kurzinfoVerbunden = true;
    Liste().KurzinfoFensterSetzen([this](CMessungReferenz* measurement, bool zeigen) {
        // Set anew on every call rather than once, because the data tree may not exist when the
        // callbacks are connected; without a tree the root is null.
        m_kurzinfo->DatenWurzelSetzen(m_module.DatenBaum() != nullptr ? &m_module.DatenBaum()->wurzel : nullptr);
        if (zeigen)
            m_kurzinfo->Zeigen(measurement);
        else
            m_kurzinfo->Aktualisieren(measurement);
    });
    // The result tells the engine whether the page has a list window to show rows in. With false
    // as argument it is a mere query and changes nothing.
    Liste().ZeilenFensterSetzen([this](bool zeigen) {
        if (GetSafeHwnd() == nullptr || liste.GetSafeHwnd() == nullptr)
            return false;
        if (zeigen)
            ZeilenAufbauen();
        return true;
    });
    // Refreshes pictures and marks without rebuilding, so selection and scroll position stay;
    // ignored while there is no window.
    Liste().BilderFensterSetzen([this] {
        if (GetSafeHwnd() != nullptr && liste.GetSafeHwnd() != nullptr)
            MarkenZeigen();
    });
}

// Precondition: the module has its list. Code that can run without one tests ListenSeite() first.
CGtrArPrListe& CGtrArPrListeSeite::Liste() { return *m_module.ListenSeite(); }

void CGtrArPrListeSeite::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    // Binds the member to the control, so liste can be used once the base class's OnInitDialog has
    // run the first exchange.
    DDX_Control(pDX, IdListe, liste);
    DDX_Text(pDX, IdAnzahl, anzahlText);
}

BOOL CGtrArPrListeSeite::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    // The list grows with the page in both directions, while the buttons keep their size and stay
    // at the top right corner.
    D3dLayoutChild(IdListe, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {IdAktualisieren, IdHervorheben, IdMarkieren, IdMarkenLoeschen, IdOptionen})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    D3dLayoutComplete();
    liste.SetFullRowSelect();
    liste.SetImageList(&m_zustandsBilder, LVSIL_SMALL);
    liste.SetHeaderAutoCheckbox(false);
    struct {
        int id;
        UINT bild;
    } const bilder[] = {{IdAktualisieren, kBildAktualisieren},
                        {IdHervorheben, kBildHervorheben},
                        {IdMarkieren, kBildMarkieren},
                        {IdMarkenLoeschen, kBildMarkenLoeschen},
                        {IdOptionen, kBildOptionen}};
    for (auto const& bild : bilder)
        if (auto* knopf = static_cast<CButton*>(GetDlgItem(bild.id)))
            knopf->SetIcon(PellionKnopfBild(bild.bild));
    KurzinfoVerbinden();
    // The selection is handed over before the double click is reported, so the engine works on
    // what the user sees selected; afterwards the rows are brought up to date.
    liste.m_DblClickCallback = [this](int row, int) {
        SelektionUebergeben();
        Liste().DoppelKlick(row);
        NachBefehl();
    };
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    struct {
        int id;
        unsigned text;
    } const tips[] = {
        {IdAktualisieren, 62}, {IdHervorheben, 47}, {IdMarkieren, 46}, {IdMarkenLoeschen, 169}, {IdOptionen, 135}};
    for (auto const& tip : tips)
        if (CWnd* knopf = GetDlgItem(tip.id))
            m_tips.AddTool(knopf, PellionLoadString(tip.text));
    // Columns come first: the cells of the rows are written into columns that must already exist.
    SpaltenAufbauen();
    ZeilenAufbauen();
    return TRUE;
}

BOOL CGtrArPrListeSeite::PreTranslateMessage(MSG* pMsg) {
    // The tooltip control has to see the mouse messages before they are dispatched to the buttons,
    // otherwise it never notices the pointer resting on one.
    m_tips.RelayEvent(pMsg);
    return CPropertyPage3d::PreTranslateMessage(pMsg);
}

BOOL CGtrArPrListeSeite::OnSetActive() {
    BOOL const ok = CPropertyPage3d::OnSetActive();
    KurzinfoVerbinden();
    Liste().Aktiv(true);
    // The rows are refilled on each activation, as the list may have changed while another page
    // was in front.
    ZeilenAufbauen();
    return ok;
}

BOOL CGtrArPrListeSeite::OnKillActive() {
    Liste().Aktiv(false);
    return CPropertyPage3d::OnKillActive();
}

void CGtrArPrListeSeite::OnOK() {
    m_module.DarstellungAktualisieren(128);
    CPropertyPage3d::OnOK();
}

BOOL CGtrArPrListeSeite::OnApply() {
    UpdateData(TRUE);
    return CPropertyPage3d::OnApply();
}

// The engine lays out its columns first, because their number, titles and widths are read from it
// right after. The sort marks start again at 0. Callers must refill the rows afterwards.
void CGtrArPrListeSeite::SpaltenAufbauen() {
    Liste().SpaltenAnlegen();
    liste.DeleteAllColumns();
    m_sortMarken.assign(size_t(Liste().AnzahlSpalten()), 0);
    for (int c = 0; c < Liste().AnzahlSpalten(); ++c)
        liste.InsertColumn(c, Liste().SpaltenTitel(c), LVCFMT_LEFT,
                           CGtrArPrListe::SpaltenBreite(Liste().InformationDerSpalte(c)));
    SpaltenBreitenSetzen();
}

void CGtrArPrListeSeite::SpaltenBreitenSetzen() {
    if (liste.GetSafeHwnd() == nullptr)
        return;
    // Each column as wide as its widest text and its header (the first with the row's picture),
    // then the list's free width shared out. Without room for them all the list scrolls: a
    // column never gets narrower than its texts.
    std::vector<int> breiten;
    // Measures the natural width of each column and remembers it for the comparison after the free
    // width has been shared out.
    for (int c = 0; c < liste.GetColumnCount(); ++c) {
        liste.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
        if (c == 0)
            liste.CListCtrl::SetColumnWidth(0, liste.GetColumnWidth(0) + kListenZustandsBreite + kBildAbstand);
        breiten.push_back(liste.GetColumnWidth(c));
    }
    liste.AutosizeColumnWidth(-1);
    // One column below its natural width is enough to restore all of them. With natural widths 80
    // and 120 and a result of 80 and 100, both are set back to 80 and 120 and the list scrolls
    // sideways.
    bool enger = false;
    for (int c = 0; c < int(breiten.size()); ++c)
        enger = enger || liste.GetColumnWidth(c) < breiten[size_t(c)];
    if (enger)
        for (int c = 0; c < int(breiten.size()); ++c)
            liste.CListCtrl::SetColumnWidth(c, breiten[size_t(c)]);
}

LRESULT CGtrArPrListeSeite::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class runs first so that the layout has already resized the list when the widths
    // are computed. A WM_SIZE that arrives before the control is bound is harmless:
    // SpaltenBreitenSetzen returns without a window.
    LRESULT const ergebnis = CPropertyPage3d::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        SpaltenBreitenSetzen();
    return ergebnis;
}

// Throws away all rows and inserts them again from the engine, so the selection in the control is
// lost. Use MarkenZeigen when just marks changed.
void CGtrArPrListeSeite::ZeilenAufbauen() {
    liste.SetBatchInsertMode(true);
    liste.DeleteAllItems();
    // The information number of each column is looked up once here instead of once per cell.
    int const spalten = Liste().AnzahlSpalten();
    std::vector<int> informationen(static_cast<size_t>(spalten));
    for (int c = 0; c < spalten; ++c)
        informationen[size_t(c)] = Liste().InformationDerSpalte(c);
    for (int r = 0; r < Liste().AnzahlZeilen(); ++r) {
        CMessungReferenz* m = Liste().MessungInZeile(r);
        int row = -1;
        for (int c = 0; c < spalten; ++c) {
            int const information = informationen[size_t(c)];
            // The group and origin columns have texts of their own; the others are the
            // measurement's, taken without a copy.
            CString eigen;
            // Points into eigen or into the measurement's own string, so it is valid for this pass
            // of the loop and must be used before eigen is destroyed.
            wchar_t const* text = nullptr;
            if (information == 9 || information == 11) {
                eigen = CGtrArPrListe::InformationsText(m, information);
                text = eigen.GetString();
            } else {
                text = m->InfoWert(information).GetString();
            }
            // Column 0 creates the row and yields its index, which the remaining columns need; the
            // loop therefore has to begin with column 0.
            if (c == 0) {
                row = liste.InsertItem(r, text, m);
                liste.SetItemImage(row, 0, Liste().ZeilenBild(r));
            } else
                liste.SetItemText(row, c, text);
            // Colours are asked for in the columns of information 6 and 9 alone; the other cells
            // keep the list's colours.
            if (information == 6 || information == 9) {
                CGtrArPrListe::Farben const farben = Liste().ZellenFarben(r, c);
                if (farben.gesetzt)
                    liste.SetItemColors(row, c, farben.text, farben.hintergrund, 0xFFFFFF);
            }
        }
    }
    // Batch mode ends before the widths are measured and the list is scrolled, as both need the
    // finished rows.
    liste.SetBatchInsertMode(false);
    SpaltenBreitenSetzen();
    anzahlText = Liste().AnzahlText();
    if (IsWindow())
        UpdateData(FALSE);
    // Comes last because emptying the list also loses its scroll position; a negative row means
    // there is nothing to bring into view.
    if (Liste().SichtbareZeile() >= 0)
        liste.EnsureVisible(Liste().SichtbareZeile(), FALSE);
}

// Updates pictures and mark texts in the existing rows. The loop stops at the smaller of the two
// row counts, so it stays in range even if the engine's rows have changed in number. The text
// column is skipped when information 10 is not shown.
void CGtrArPrListeSeite::MarkenZeigen() {
    int const marken = Liste().SpalteDerInformation(10);
    for (int r = 0; r < liste.GetItemCount() && r < Liste().AnzahlZeilen(); ++r) {
        int const bild = Liste().ZeilenBild(r);
        // Unchanged pictures are left alone, which spares the control needless repainting.
        if (liste.GetItemImage(r, 0) != bild)
            liste.SetItemImage(r, 0, bild);
        if (marken >= 0)
            liste.SetItemText(r, marken, Liste().ZeilenText(r, marken));
    }
}

// Collects the selected row numbers in ascending order. With nothing selected an empty list is
// passed on, which replaces the earlier selection in the engine.
void CGtrArPrListeSeite::SelektionUebergeben() {
    std::vector<int> rows;
    for (int r = liste.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = liste.GetNextItem(r, LVNI_SELECTED))
        rows.push_back(r);
    Liste().Selektion(rows);
}

// The engine's rows may have been rebuilt: shown again when their number changed, otherwise the
// marks.
void CGtrArPrListeSeite::NachBefehl() {
    if (liste.GetItemCount() != Liste().AnzahlZeilen())
        ZeilenAufbauen();
    else
        MarkenZeigen();
}

void CGtrArPrListeSeite::KopfGeklickt(int column) {
    // The engine handles the click first, so the refill shows its new order. All marks are then
    // cleared, leaving one column marked at most: a mark of 1 for column 2 of five gives 0, 0, 1,
    // 0, 0.
    int const marke = Liste().KopfKlick(column);
    ZeilenAufbauen();
    m_sortMarken.assign(size_t(Liste().AnzahlSpalten()), 0);
    if (column >= 0 && column < int(m_sortMarken.size()))
        m_sortMarken[size_t(column)] = marke;
}

// A column outside the range counts as unsorted and gives 0.
int CGtrArPrListeSeite::SortMarke(int column) const {
    return column >= 0 && column < int(m_sortMarken.size()) ? m_sortMarken[size_t(column)] : 0;
}

bool CGtrArPrListeSeite::TasteGedrueckt(UINT key) {
    SelektionUebergeben();
    // The context-menu key: the normal form at the centre of the first selected row's label.
    constexpr UINT kMenueTaste = 0x5D;
    if (key == kMenueTaste) {
        int const row = liste.GetNextItem(-1, LVNI_SELECTED);
        CRect feld;
        // Without a selected row there is no place for the menu, and the key is reported as not
        // used.
        if (row < 0 || !liste.GetItemRect(row, &feld, LVIR_LABEL))
            return false;
        CPoint punkt = feld.CenterPoint();
        liste.ClientToScreen(&punkt);
        KontextMenue(punkt, false);
        return true;
    }
    // Row count and focus are taken before the key is passed on, since the engine may change both
    // while handling it.
    int const vorher = Liste().AnzahlZeilen();
    CMessungReferenz const* const fokusVorher = Liste().Fokus();
    bool const verbraucht = Liste().Taste(key);
    // X, A and H force a refill even if the number of rows is the same; for other keys an
    // unchanged number leads to the cheaper refresh, which keeps the selection.
    if (vorher != Liste().AnzahlZeilen() || key == 'X' || key == 'A' || key == 'H')
        ZeilenAufbauen();
    else
        MarkenZeigen();
    // Left and Right: the row the focus moved to gets the keyboard focus.
    constexpr UINT kLinks = 0x25, kRechts = 0x27;
    if ((key == kLinks || key == kRechts) && Liste().Fokus() != fokusVorher) {
        int const row = Liste().ZeileDerMessung(Liste().Fokus());
        if (row >= 0)
            liste.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    return verbraucht;
}

void CGtrArPrListeSeite::KontextMenue(CPoint point, bool extended) {
    SelektionUebergeben();
    CMenu menu;
    menu.CreatePopupMenu();
    // Holds one submenu per popup title. Map nodes do not move when others are added, so the
    // pointer to a submenu stays valid, and the menus live until the tracking below is over.
    std::map<CString, CMenu> popups;
    std::vector<CString> reihenfolge;
    for (CGtrArPrListe::MenueEintrag const& e : Liste().KontextMenue(extended)) {
        CMenu* ziel = &menu;
        if (!e.popup.IsEmpty()) {
            auto [it, neu] = popups.try_emplace(e.popup);
            // The submenu is attached where its title first occurs; later entries with the same
            // title go into it. Three entries titled A, B, A give two submenus, A with two entries
            // and B with one.
            if (neu) {
                it->second.CreatePopupMenu();
                menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(it->second.m_hMenu), e.popup);
            }
            ziel = &it->second;
        }
        if (e.id == 0)
            ziel->AppendMenu(MF_SEPARATOR);
        else
            ziel->AppendMenu(MF_STRING, e.id, e.text);
    }
    // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND; 0 means the
    // menu was closed without a choice, and then nothing is run or refilled.
    UINT const befehl = UINT(menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    // This command needs a dialog, so the page handles it itself; all other ids go to the engine.
    if (befehl == kMitFilter)
        MitFilterMarkieren();
    else if (befehl != 0)
        Liste().MenueBefehl(befehl);
    if (befehl != 0)
        ZeilenAufbauen();
}

void CGtrArPrListeSeite::MitFilterMarkieren() {
    // A dialog of its own defaults each time.
    CArchivFilterFileDialog dialog(this);
    // Cancelling leaves the marks as they are.
    if (dialog.DoModal() != IDOK)
        return;
    CGtrArPrListe::MarkenFilter filter;
    filter.typ = dialog.m_typ;
    filter.seriennummer = dialog.m_serienNr;
    filter.pruefstand = dialog.m_pruefstand;
    // Translates the dialog's choice: index 1 becomes 1, index 2 becomes 0, and anything else
    // becomes 2.
    filter.bewertung = dialog.m_ergebnisIndex == 1 ? 1 : dialog.m_ergebnisIndex == 2 ? 0 : 2;
    CTime von, bis;
    dialog.GetZeitraum(von, bis);
    filter.von = von.GetTime();
    filter.bis = bis.GetTime();
    // Both times are filled in regardless; this flag says whether a period was chosen at all.
    filter.zeitFilter = dialog.m_zeitraum != 0;
    for (int i = 0; i < 3; ++i) {
        filter.infoTitel[i] = dialog.m_infoTitel[i];
        filter.infoWert[i] = dialog.m_infoWert[i];
    }
    filter.pruefzustand = dialog.m_pruefzustand;
    filter.datenArt = dialog.m_datenArt;
    Liste().MitFilterMarkieren(filter);
    MarkenZeigen();
}

BOOL CGtrArPrListeSeite::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IdAktualisieren: m_module.DarstellungAktualisieren(0); return TRUE;
    case IdHervorheben:
        SelektionUebergeben();
        Liste().Hervorheben();
        MarkenZeigen();
        return TRUE;
    case IdMarkieren:
        SelektionUebergeben();
        Liste().MarkenUmschalten();
        MarkenZeigen();
        return TRUE;
    case IdMarkenLoeschen:
        // Concerns all rows, so no selection is handed over.
        Liste().AlleMarken(0);
        ZeilenAufbauen();
        return TRUE;
    case IdOptionen: SpaltenWaehlen(); return TRUE;
    default: return CPropertyPage3d::OnCommand(wParam, lParam);
    }
}

BOOL CGtrArPrListeSeite::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* kopf = reinterpret_cast<NMHDR const*>(lParam);
    if (kopf != nullptr && kopf->idFrom == UINT_PTR(IdListe)) {
        if (kopf->code == LVN_COLUMNCLICK) {
            KopfGeklickt(reinterpret_cast<NMLISTVIEW const*>(lParam)->iSubItem);
            return TRUE;
        }
        if (kopf->code == LVN_KEYDOWN) {
            TasteGedrueckt(reinterpret_cast<NMLVKEYDOWN const*>(lParam)->wVKey);
            return TRUE;
        }
        if (kopf->code == NM_RCLICK) {
            auto const* klick = reinterpret_cast<NMITEMACTIVATE const*>(lParam);
            // The item is -1 for a click right of the last column, so the row is looked up from
            // the height of the click.
            int const row = ZeileDesKlicks(klick->iItem, klick->ptAction);
            if (row >= 0) {
                // Selects the clicked row in addition to those already selected, so the menu can
                // act on several rows.
                liste.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
                CPoint punkt = klick->ptAction;
                liste.ClientToScreen(&punkt);
                // GetKeyState is negative while a key is down; the extended menu needs Ctrl and
                // Shift together.
                bool const erweitert = (GetKeyState(VK_CONTROL) < 0) && (GetKeyState(VK_SHIFT) < 0);
                KontextMenue(punkt, erweitert);
            }
            return TRUE;
        }
        // A double click on a row reaches the list's own handler; one right of the last column
        // is taken here.
        if (kopf->code == NM_DBLCLK) {
            auto const* klick = reinterpret_cast<NMITEMACTIVATE const*>(lParam);
            if (klick->iItem < 0) {
                int const row = ZeileDesKlicks(klick->iItem, klick->ptAction);
                if (row >= 0) {
                    liste.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
                    SelektionUebergeben();
                    Liste().DoppelKlick(row);
                    NachBefehl();
                }
                return TRUE;
            }
        }
    }
    return CPropertyPage3d::OnNotify(wParam, lParam, pResult);
}

int CGtrArPrListeSeite::ZeileDesKlicks(int row, CPoint point) {
    if (row >= 0)
        return row;
    LVHITTESTINFO treffer{};
    // Keeps the height but tests near the left edge, where the row has content: a click at (600,
    // 50) is tested at (10, 50). Below the last row the result is -1.
    treffer.pt = CPoint(10, point.y);
    return liste.HitTest(&treffer);
}

bool CGtrArPrListeSeite::SpaltenWaehlen() {
    CGtrArPrListe& l = Liste();
    CListenSpaltenauswahlDlg dialog(this);
    dialog.SpaltenSetzen(l.WelcheSpalten());
    dialog.infoName1 = l.ZusatzTitel(1);
    dialog.infoName2 = l.ZusatzTitel(2);
    CGtrArPrListe::TeilSortierung teil = l.SerienTeilSortierung();
    dialog.teilSortierung = teil.an ? 1 : 0;
    // The engine counts the start from 0 and the dialog from 1, so a start of 0 is shown as 1 and
    // converted back after OK.
    dialog.abPosition = teil.anfang + 1;
    dialog.anzahl = teil.laenge;
    // Points to a local object, so it is cleared as soon as the dialog has closed.
    m_spaltenDialog = &dialog;
    INT_PTR const antwort = dialog.DoModal();
    m_spaltenDialog = nullptr;
    if (antwort != IDOK)
        return false;
    unsigned spalten = dialog.Spalten();
    // A title the list cannot store is refused with its message and the old one stays; without
    // an old one its column goes, as for an empty name.
    CString const namen[2] = {dialog.infoName1, dialog.infoName2};
    // Title i belongs to bit 12 + i of the column mask: title 1 clears bit 13 (8192), title 2 bit
    // 14 (16384).
    for (int i = 1; i <= 2; ++i)
        if (!l.ZusatzTitelSetzen(i, namen[i - 1]) && l.ZusatzTitel(i).IsEmpty())
            spalten &= ~(1u << (12 + i));
    // The mask is stored after the titles have been settled, since a refused title can still
    // remove its column.
    l.WelcheSpalten(spalten);
    teil.an = dialog.teilSortierung != 0;
    teil.anfang = dialog.abPosition - 1;
    teil.laenge = dialog.anzahl;
    // teil is a copy, so the changes take effect with this call; it comes before the rebuild so
    // that the new rows are read with it in place.
    l.SerienTeilSortierung(teil);
    SpaltenAufbauen();
    ZeilenAufbauen();
    return true;
}
