/*
 * Runs the archive presentation's property sheet and its archive page, and gives the engine its
 * way to both. BlattFenster is the hook the engine calls: it keeps one sheet per module and passes
 * requests on to it. A sheet object outlives its window, so closing destroys the window while the
 * pages stay ready for the next Zeigen, until Vergessen drops the sheet. The archive page keeps no
 * settings of its own: its controls exchange values directly with the module's CGtrArPrArchive,
 * which sends new list lines back through a callback. Closing goes through WM_CLOSE so that the
 * module can refuse, and OnDestroy then reports the closed state to the module.
 */
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"

#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/presentation/PraesentationFenster.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/ui/ArchivFilterDialog.h"
#include "archive-presentation/ui/KleineDialoge.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/layouts/GraphikZuordnenDialog.h"
#include "archive-presentation/ui/reports/RapportEditDialog.h"

#include "archive/MessungReferenz.h"

#include "databases/ui/ResultDbQueryDialog.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "dialog-toolkit/ui/FolderDialog.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CLocale.h"
#include "platform/core/HookRegistration.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The page is a child window inside the sheet. DS_CONTROL lets the keyboard move between the
// page's controls and those of the sheet around it.
constexpr DWORD kBlattSeite = WS_CHILD | DS_CONTROL;
constexpr DWORD kBlattKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kBlattCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

// The group menu's entry for a new group.
constexpr unsigned kTextNeueGruppe = 42236;

using AS = CGtrArPrArchivSeite;
// Positions and sizes are dialog units on a 300 by 190 page. OnInitDialog ties the controls to
// edges, so a control added here needs a layout entry there as well to follow a resize.
const DialogTemplate kArchivVorlage{
    kBlattSeite,
    0,
    0,
    0,
    300,
    190,
    MAKEINTRESOURCEW(42024),
    nullptr,
    0,
    {
        {WC_STATIC, AS::IdLabel, MAKEINTRESOURCEW(42025), WS_VISIBLE, 7, 7, 180, 10},
        {WC_LISTBOX, AS::IdListe, L"", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_VISIBLE, 7,
         19, 120, 150},
        {WC_BUTTON, AS::IdHinzufuegen, MAKEINTRESOURCEW(42026), kBlattKnopf, 132, 19, 90, 14},
        {WC_BUTTON, AS::IdEntfernen, MAKEINTRESOURCEW(42027), kBlattKnopf, 225, 19, 68, 14},
        {WC_BUTTON, AS::IdOrdner, MAKEINTRESOURCEW(42028), kBlattKnopf, 132, 36, 90, 14},
        {WC_BUTTON, AS::IdAlleEntfernen, MAKEINTRESOURCEW(42029), kBlattKnopf, 225, 36, 68, 14},
        {WC_BUTTON, AS::IdVorauswahl, MAKEINTRESOURCEW(42030), kBlattKnopf, 132, 53, 90, 14},
        {WC_BUTTON, AS::IdFilter, MAKEINTRESOURCEW(42031), kBlattCheck, 132, 72, 90, 10},
        {WC_BUTTON, AS::IdFilterDialog, MAKEINTRESOURCEW(42032), kBlattKnopf, 225, 70, 68, 14},
        {WC_STATIC, AS::IdMindestText, MAKEINTRESOURCEW(42033), WS_VISIBLE, 132, 89, 161, 18},
        {WC_EDIT, AS::IdMindestgroesse, L"", ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 132, 108,
         50, 13},
        {WC_BUTTON, AS::IdAufraeumen, MAKEINTRESOURCEW(42034), kBlattKnopf, 132, 126, 161, 14},
        {WC_BUTTON, AS::IdNeuLesen, MAKEINTRESOURCEW(42035), kBlattKnopf, 132, 143, 161, 14},
        {WC_BUTTON, AS::IdMarkieren, MAKEINTRESOURCEW(42036), kBlattKnopf, 132, 160, 90, 14},
        {WC_BUTTON, AS::IdGruppe, MAKEINTRESOURCEW(42037), kBlattKnopf, 225, 160, 68, 14},
        {WC_BUTTON, AS::IdPersistenz, MAKEINTRESOURCEW(42038), kBlattCheck, 7, 176, 287, 10},
    }};
// Registered during static initialisation, so the template is known under kTemplateId before a
// page is constructed with that number.
const platform::ui::DialogTemplateRegistration g_archivVorlage(AS::kTemplateId, kArchivVorlage);

// The sheets of the modules there are, and the engine's way to them.
class BlattFenster : public pellion::PraesentationFenster {
public:
    // The map's operator[] makes an empty slot for a module seen for the first time, and the
    // reference lets the new sheet go straight into it. Later calls reuse the same sheet with its
    // pages.
    void DialogZeigen(CGtrArchivPresent& module) override {
        std::unique_ptr<CGtrArchivPresentPSheet>& blatt = m_blaetter[&module];
        if (!blatt)
            blatt = std::make_unique<CGtrArchivPresentPSheet>(module);
        blatt->Zeigen();
    }
    // Without a sheet or a window there is nothing to close. The sheet object stays in the map, so
    // DialogZeigen can open it again.
    void DialogSchliessen(CGtrArchivPresent& module) override {
        auto const gefunden = m_blaetter.find(&module);
        if (gefunden == m_blaetter.end() || gefunden->second->GetSafeHwnd() == nullptr)
            return;
        if (CRapportEditDialog* editor = gefunden->second->rapportSeite.Editor())
            editor->Schliessen();
        // WM_CLOSE rather than DestroyWindow, so that OnClose runs and can ask the module whether
        // closing is forbidden.
        gefunden->second->SendMessage(WM_CLOSE);
    }
    void SeiteWaehlen(CGtrArchivPresent& module, wchar_t page) override {
        auto const gefunden = m_blaetter.find(&module);
        if (gefunden != m_blaetter.end())
            gefunden->second->SeiteWaehlen(page);
    }
    // The null character stands both for a module without a sheet and for a sheet without a
    // window.
    wchar_t AktiveSeite(CGtrArchivPresent& module) override {
        auto const gefunden = m_blaetter.find(&module);
        return gefunden != m_blaetter.end() ? gefunden->second->AktiveSeite() : L'\0';
    }
    // Destroys the sheet, and its window if one is still open. The module must still be alive
    // here: the sheet's OnDestroy calls it, and the archive page's destructor withdraws its
    // callback from the module's archive part.
    void Vergessen(CGtrArchivPresent& module) override { m_blaetter.erase(&module); }
    void Verbergen(CGtrArchivPresent& module, bool hide) override {
        auto const gefunden = m_blaetter.find(&module);
        if (gefunden == m_blaetter.end())
            return;
        // Handled ahead of the window check, so the assignment dialog is switched even when the
        // sheet has no window.
        if (CGraphikZuordnenDialog* zuordnen = gefunden->second->datenSeite.ZuordnenDialog())
            zuordnen->UnsichtbarMachen(hide);
        if (gefunden->second->GetSafeHwnd() != nullptr)
            gefunden->second->ShowWindow(hide ? SW_HIDE : SW_SHOW);
    }
    // Puts the first entry at the top of the menu and the others at its end, and returns how many
    // were added. The count is taken before inserting, so the commands run on from it: with 4
    // items present and 3 entries, the commands are 5, 6 and 7, where 5 stands at position 0 and 6
    // and 7 at the bottom.
    int KontextMenueBauen(CMenu* menu, std::vector<std::pair<CString, bool>> const& entries) override {
        UINT const n = UINT(menu->GetMenuItemCount());
        for (size_t k = 0; k < entries.size(); ++k) {
            UINT const flags = MF_STRING | (entries[k].second ? MF_CHECKED : MF_UNCHECKED);
            UINT_PTR const command = n + 1 + k;
            if (k == 0)
                menu->InsertMenu(0, MF_BYPOSITION | flags, command, entries[k].first);
            else
                menu->AppendMenu(flags, command, entries[k].first);
        }
        return int(entries.size());
    }
    void DatenbankSeite(CGtrArchivPresent& module, bool show) override {
        auto const gefunden = m_blaetter.find(&module);
        if (gefunden != m_blaetter.end())
            gefunden->second->DatenbankSeiteZeigen(show);
    }
    void KommandoHaken(CCmdUI* ui, bool checked) override { ui->SetCheck(checked ? 1 : 0); }
    // Loads archives without showing the sheet. The sheet may be created here just for that, which
    // is why Laden and OrdnerLaden look for a window before they read the controls.
    void ArchivDialog(CGtrArchivPresent& module, bool folder) override {
        std::unique_ptr<CGtrArchivPresentPSheet>& blatt = m_blaetter[&module];
        if (!blatt)
            blatt = std::make_unique<CGtrArchivPresentPSheet>(module);
        if (folder)
            blatt->archivSeite.OrdnerLaden();
        else
            blatt->archivSeite.Laden(nullptr);
    }
    std::shared_ptr<CResultDbQueryDialog> AbfrageDialogMachen() override {
        return std::make_shared<CResultDbQueryDialog>(nullptr);
    }
    // Searches with find instead of operator[], so asking for a module without a sheet leaves no
    // empty slot behind.
    CGtrArchivPresentPSheet* Finden(CGtrArchivPresent const& module) const {
        auto const gefunden = m_blaetter.find(&module);
        return gefunden != m_blaetter.end() ? gefunden->second.get() : nullptr;
    }

private:
    // Owns the sheets. The key is the module's address, so an entry has to be removed through
    // Vergessen before that address can belong to another module.
    std::map<CGtrArchivPresent const*, std::unique_ptr<CGtrArchivPresentPSheet>> m_blaetter;
};

// Installs the one BlattFenster as the engine's window hook. VomModul reaches the same object
// through g_fenster.
platform::HookRegistration<BlattFenster,
                           platform::HookFunctions<pellion::PraesentationFenster, pellion::RegisterPraesentationFenster,
                                                   pellion::GetPraesentationFenster>>
    g_fenster;

}  // namespace

// ---- pages ----

CGtrArPrArchivSeite::CGtrArPrArchivSeite(CGtrArchivPresent& module)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, PellionUiText(42024)), m_module(module),
      m_archiv(*module.ArchivSeite()) {
    m_psp.dwFlags &= ~PSP_HASHELP;
    // The callback captures this page, so it must not outlast it; the destructor takes it back.
    m_archiv.ZeilenZiel([this](CString const& line, int archivId) { ZeileAnfuegen(line, archivId); });
}

CGtrArPrArchivSeite::~CGtrArPrArchivSeite() { m_archiv.ZeilenZiel(nullptr); }

// Adds one line as the engine reports it. Lines arriving before the list has a window are dropped
// here without loss, since OnSetActive rebuilds the list from the engine.
void CGtrArPrArchivSeite::ZeileAnfuegen(CString const& line, int archivId) {
    if (m_liste.GetSafeHwnd() == nullptr)
        return;
    int const zeile = m_liste.AddString(line);
    m_liste.SetItemData(zeile, DWORD_PTR(archivId));
    // The scroll width can only grow here, as just the new line is measured.
    // ArchivListeAuffrischen sets it afresh from all lines.
    m_liste.SetHorizontalExtent(std::max(m_liste.GetHorizontalExtent(), ZeilenBreite({line})));
}

// Gives the widest line in pixels, or 0 for no lines. A list box does not work out its horizontal
// scroll range from its strings, so both ways of filling the list set it from this value.
int CGtrArPrArchivSeite::ZeilenBreite(std::vector<CString> const& lines) {
    CClientDC dc(&m_liste);
    CFont* const font = m_liste.GetFont();
    // A new device context carries the system font, so without selecting the list's own font the
    // widths would not match what is drawn. The previous font goes back in before the context is
    // released.
    CFont* const vorher = font != nullptr ? dc.SelectObject(font) : nullptr;
    int breite = 0;
    for (CString const& line : lines)
        breite = std::max(breite, int(dc.GetTextExtent(line).cx));
    if (vorher != nullptr)
        dc.SelectObject(vorher);
    return breite;
}

// The check boxes and the minimum size are bound to members of the engine's archive part.
// UpdateData(TRUE) therefore changes the engine's settings at once, with no separate apply step.
void CGtrArPrArchivSeite::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdListe, m_liste);
    DDX_Check(pDX, IdPersistenz, m_archiv.m_persistenz);
    DDX_Check(pDX, IdFilter, m_archiv.m_filterAktiv);
    DDX_Text(pDX, IdMindestgroesse, m_archiv.m_mindestGroesse);
}

BOOL CGtrArPrArchivSeite::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    // The list takes up the extra width and height, the controls beside it keep to the right edge,
    // and the check box below keeps to the bottom.
    D3dLayoutChild(IdListe, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {IdHinzufuegen, IdEntfernen, IdOrdner, IdAlleEntfernen, IdVorauswahl, IdFilter, IdFilterDialog,
                   IdMindestText, IdMindestgroesse, IdAufraeumen, IdNeuLesen, IdMarkieren, IdGruppe})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdPersistenz, CEdges::BOTTOM_LEFT());
    D3dLayoutComplete();
    struct {
        int knopf;
        UINT bild;
    } const bilder[] = {{IdHinzufuegen, 186}, {IdEntfernen, 139},    {IdOrdner, 187},    {IdAlleEntfernen, 188},
                        {IdVorauswahl, 191},  {IdFilterDialog, 190}, {IdMarkieren, 163}, {IdGruppe, 206}};
    for (auto const& bild : bilder)
        if (auto* knopf = static_cast<CButton*>(GetDlgItem(bild.knopf)))
            knopf->SetIcon(PellionKnopfBild(bild.bild));
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    struct {
        int id;
        unsigned text;
    } const tips[] = {{IdHinzufuegen, 120}, {IdEntfernen, 122},    {IdOrdner, 121},     {IdAlleEntfernen, 125},
                      {IdVorauswahl, 262},  {IdFilterDialog, 128}, {IdAufraeumen, 127}, {IdNeuLesen, 124},
                      {IdMarkieren, 126},   {IdGruppe, 162}};
    for (auto const& tip : tips)
        if (CWnd* knopf = GetDlgItem(tip.id))
            m_tips.AddTool(knopf, PellionLoadString(tip.text));
    return TRUE;
}

// The tool tip control learns of mouse movement only through the messages relayed here. The handle
// check covers messages that come before OnInitDialog has created it.
BOOL CGtrArPrArchivSeite::PreTranslateMessage(MSG* pMsg) {
    if (pMsg != nullptr && m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(pMsg);
    return CPropertyPage3d::PreTranslateMessage(pMsg);
}

// Offers a new group first and then the existing ones for the selected archive. With no line
// selected, Ausgewaehlt has already told the user and no menu opens.
void CGtrArPrArchivSeite::GruppenMenue() {
    if (Ausgewaehlt() < 0)
        return;
    CMenu menue;
    menue.CreatePopupMenu();
    menue.AppendMenu(MF_STRING, IdNeueGruppe, PellionUiText(kTextNeueGruppe));
    CMessungReferenzSammlung const& messungen = *m_module.Messungen();
    // The limit kMenueGruppen keeps the ids inside the range that OnCommand recognises as groups.
    // The group at index 2 gets IdErsteGruppe + 2, OnCommand turns that into number 3, and
    // ZuGruppe looks up index 2 again.
    for (unsigned i = 0; i < messungen.GruppenAnzahl() && i < kMenueGruppen; ++i)
        menue.AppendMenu(MF_STRING, IdErsteGruppe + i, messungen.GruppeNr(i)->m_name);
    CRect knopf;
    GetDlgItem(IdGruppe)->GetWindowRect(&knopf);
    menue.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, knopf.left + 2, knopf.bottom - 5, this);
}

// Takes the group number counted from 1, so 0 and numbers above the current group count do
// nothing.
void CGtrArPrArchivSeite::ZuGruppe(unsigned nummer) {
    int const zeile = m_liste.GetCurSel();
    CMessungReferenzSammlung const& messungen = *m_module.Messungen();
    if (zeile < 0 || nummer < 1 || nummer > messungen.GruppenAnzahl())
        return;
    m_module.ArchivMessungenZuGruppe(int(m_liste.GetItemData(zeile)), messungen.GruppeNr(nummer - 1)->m_id);
}

// Copies the engine's filter into the dialog and, after OK only, back again. A cancelled dialog
// leaves the stored filter as it was.
void CGtrArPrArchivSeite::FilterDialog() {
    UpdateData(TRUE);
    CArchivFilterFileDialog dialog(this);
    dialog.m_typ = m_archiv.m_filterTyp;
    dialog.m_serienNr = m_archiv.m_filterSerNr;
    dialog.m_pruefstand = m_archiv.m_filterPrfst;
    dialog.m_zeitraum = m_archiv.m_zeitFilter;
    // Date and time are separate fields in the dialog, so both start from the same moment.
    // GetZeitraum delivers the two limits of the period on the way back.
    dialog.m_vonDatum = dialog.m_vonZeit = CTime(time_t(m_archiv.m_vonZeit));
    dialog.m_bisDatum = dialog.m_bisZeit = CTime(time_t(m_archiv.m_bisZeit));
    for (int i = 0; i < 3; ++i) {
        dialog.m_infoTitel[i] = m_archiv.m_infoTitel[i];
        dialog.m_infoWert[i] = m_archiv.m_infoWert[i];
    }
    dialog.m_pruefzustand = m_archiv.m_pruefzustand;
    dialog.m_datenArt = m_archiv.m_datenArt;
    // Verdict selection 2 any, 1 only OK, 0 only not OK; the dialog's list in the other order.
    dialog.m_ergebnisIndex = m_archiv.m_bewertung == 1 ? 1 : m_archiv.m_bewertung == 0 ? 2 : 0;
    if (dialog.DoModal() == IDOK) {
        m_archiv.m_filterTyp = dialog.m_typ;
        m_archiv.m_filterSerNr = dialog.m_serienNr;
        m_archiv.m_filterPrfst = dialog.m_pruefstand;
        m_archiv.m_zeitFilter = dialog.m_zeitraum;
        CTime von, bis;
        dialog.GetZeitraum(von, bis);
        m_archiv.m_vonZeit = von.GetTime();
        m_archiv.m_bisZeit = bis.GetTime();
        for (int i = 0; i < 3; ++i) {
            m_archiv.m_infoTitel[i] = dialog.m_infoTitel[i];
            m_archiv.m_infoWert[i] = dialog.m_infoWert[i];
        }
        m_archiv.m_pruefzustand = dialog.m_pruefzustand;
        m_archiv.m_datenArt = dialog.m_datenArt;
        // Reverses the mapping made before the dialog: 0 went in as index 2 and comes back as 0, 1
        // stays 1, and index 0 gives 2. A stored value other than 0 or 1 therefore returns as 2.
        m_archiv.m_bewertung = dialog.m_ergebnisIndex == 1 ? 1 : dialog.m_ergebnisIndex == 2 ? 0 : 2;
    }
    UpdateData(TRUE);
    if (CWnd* filter = GetDlgItem(IdFilterDialog))
        filter->EnableWindow(m_archiv.m_filterAktiv != 0);
}

// The list is rebuilt on each activation, which picks up archives that were loaded or removed
// while the page had no window or was not in front.
BOOL CGtrArPrArchivSeite::OnSetActive() {
    BOOL const ergebnis = CPropertyPage3d::OnSetActive();
    m_archiv.Aktiv(true);
    ArchivListeAuffrischen();
    if (CWnd* filter = GetDlgItem(IdFilterDialog))
        filter->EnableWindow(m_archiv.m_filterAktiv != 0);
    return ergebnis;
}

BOOL CGtrArPrArchivSeite::OnKillActive() {
    // Stores the typed values in the engine before the page is left, since the edit field has no
    // command handler of its own that would do it.
    UpdateData(TRUE);
    BOOL const ergebnis = CPropertyPage3d::OnKillActive();
    m_archiv.Aktiv(false);
    return ergebnis;
}

// Rebuilds all rows from the engine. Each row carries its archive id as item data, and the
// commands work with that id, so they do not depend on row order matching the engine's order.
void CGtrArPrArchivSeite::ArchivListeAuffrischen() {
    if (m_liste.GetSafeHwnd() == nullptr)
        return;
    m_liste.ResetContent();
    std::vector<CString> zeilen;
    for (int i = 0; i < m_archiv.AnzahlArchive(); ++i) {
        zeilen.push_back(CGtrArPrArchive::ListenZeile(m_archiv.Archiv(i)));
        int const zeile = m_liste.AddString(zeilen.back());
        m_liste.SetItemData(zeile, DWORD_PTR(m_archiv.Archiv(i).archivId));
    }
    m_liste.SetHorizontalExtent(ZeilenBreite(zeilen));
}

// Returns the archive id of the selected row. Without a selection it shows a message and returns
// -1, so callers test for id >= 0 and need no message of their own.
int CGtrArPrArchivSeite::Ausgewaehlt() {
    int const zeile = m_liste.GetCurSel();
    if (zeile < 0) {
        AfxMessageBox(PellionLoadString(37), MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    return int(m_liste.GetItemData(zeile));
}

// Room for the names of many archives chosen at once.
constexpr DWORD kNamenPuffer = 260000;

// Asks for one or more archive files and loads them, handing the suffix through; null means none
// was asked for.
void CGtrArPrArchivSeite::Laden(wchar_t const* suffix) {
    if (GetSafeHwnd() != nullptr)
        UpdateData(TRUE);
    platform::OpenFileRequest request;
    request.filter = PellionLoadString(5);
    request.title = PellionLoadString(38);
    request.initialFolder = m_archiv.DialogOrdner();
    request.flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    request.nameChars = kNamenPuffer;
    std::vector<CString> pfade;
    bool const gewaehlt = platform::AskOpenFileNames(request, pfade);
    // Numbers are read and written the C way again, whatever the dialog left behind.
    platform::NumbersTheCWay();
    // Tested only after the number format has been restored, so a cancelled dialog gets that
    // treatment too.
    if (!gewaehlt)
        return;
    m_archiv.ArchiveLaden(pfade, suffix);
}

// Loads a whole folder while a progress window reports on it. Cancelling the folder choice ends
// the method before anything is loaded.
void CGtrArPrArchivSeite::OrdnerLaden() {
    if (GetSafeHwnd() != nullptr)
        UpdateData(TRUE);
    CFolderDialog dialog(GetSafeHwnd());
    CString const titel = PellionLoadString(121);
    dialog.SetTitleMessage(titel);
    CString const start = m_archiv.DialogOrdner();
    CFolderDialog::SetInitialDir(start);
    if (dialog.DoModal() != IDOK)
        return;
    CString const ordner = dialog.GetPathName();
    OrdnerLadenFortschrittDialog fortschritt(this);
    // The first callback is asked file by file and returns false once a stop is wanted; the second
    // receives the total and opens the progress window. Both hold a reference to the local dialog,
    // so they are valid only during this call.
    m_archiv.OrdnerLaden(
        ordner,
        [&fortschritt](CString const& datei, int geladen, int verworfen) {
            if (fortschritt.m_stopGewuenscht)
                return false;
            // Shows only the part after the last slash: for "a/b.x" the slash is at 1 and Mid(2)
            // gives "b.x". Without a slash ReverseFind gives -1, and Mid(0) keeps the whole name.
            fortschritt.Melden(datei.Mid(datei.ReverseFind(L'/') + 1), geladen, verworfen);
            return true;
        },
        [&fortschritt](int gesamt) {
            fortschritt.m_gesamt = gesamt;
            fortschritt.Zeigen();
        });
    fortschritt.Schliessen();
}

// Handles the buttons and the group menu together, because a menu choice also arrives with a high
// word of 0, the value of BN_CLICKED. Other notifications, such as those of the list and the edit
// field, go to the base.
BOOL CGtrArPrArchivSeite::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED)
        return CPropertyPage3d::OnCommand(wParam, lParam);
    UINT const befehl = LOWORD(wParam);
    // An lParam of 0 marks a menu choice, whereas a button sends its window handle. This keeps a
    // control whose id falls into the group range from being taken for a group.
    if (lParam == 0 && befehl >= IdErsteGruppe && befehl < IdErsteGruppe + kMenueGruppen) {
        ZuGruppe(befehl - IdErsteGruppe + 1);
        return TRUE;
    }
    switch (befehl) {
    case IdHinzufuegen: Laden(nullptr); return TRUE;
    case IdVorauswahl: {
        CNamenszusatzFragenDialog dialog(this);
        if (dialog.DoModal() == IDOK)
            Laden(dialog.m_zusatz);
        return TRUE;
    }
    case IdOrdner: OrdnerLaden(); return TRUE;
    case IdEntfernen:
        // The engine is told by id, while the row goes by the selection, which is still the same
        // one at that point.
        if (int const id = Ausgewaehlt(); id >= 0) {
            m_archiv.ArchivAustragen(id, true);
            m_liste.DeleteString(UINT(m_liste.GetCurSel()));
        }
        return TRUE;
    case IdAlleEntfernen:
        m_archiv.AlleArchiveAustragen(true);
        m_liste.ResetContent();
        return TRUE;
    case IdNeuLesen:
        if (int const id = Ausgewaehlt(); id >= 0) {
            // The path is fetched first, because the id can no longer be relied on to find it once
            // the archive has been taken out.
            CString const pfad = m_archiv.ArchivNameVon(id);
            m_archiv.ArchivAustragen(id, true);
            m_liste.DeleteString(UINT(m_liste.GetCurSel()));
            // Loading is completed only after a successful read. When the read fails, the user
            // decides whether the archive is also removed by its name.
            if (m_archiv.ArchivEinlesen(pfad, true, nullptr))
                m_archiv.LadenAbschliessen();
            else if (AfxMessageBox(PellionFormatString(39, pfad), MB_YESNO | MB_ICONQUESTION) == IDYES)
                m_archiv.ArchivNachNamenEntfernen(pfad);
        }
        return TRUE;
    case IdMarkieren:
        if (int const id = Ausgewaehlt(); id >= 0)
            m_module.ArchivMessungenMarkieren(id);
        return TRUE;
    case IdFilter:
        // Brings the new state of the check box into the engine first; the filter button is then
        // enabled or disabled from that value.
        UpdateData(TRUE);
        if (CWnd* filter = GetDlgItem(IdFilterDialog))
            filter->EnableWindow(m_archiv.m_filterAktiv != 0);
        return TRUE;
    case IdPersistenz: UpdateData(TRUE); return TRUE;
    case IdAufraeumen:
        if (int const id = Ausgewaehlt(); id >= 0) {
            CWaitCursor const warten;
            m_archiv.ArchivAufraeumen(id);
            m_liste.DeleteString(UINT(m_liste.GetCurSel()));
        }
        return TRUE;
    case IdGruppe: GruppenMenue(); return TRUE;
    case IdNeueGruppe:
        // The menu opened on a selected line; without one the command does nothing.
        if (int const zeile = m_liste.GetCurSel(); zeile >= 0)
            if (CMessungGruppe const* gruppe = m_module.NeueGruppe())
                m_module.ArchivMessungenZuGruppe(int(m_liste.GetItemData(zeile)), gruppe->Id());
        return TRUE;
    case IdFilterDialog: FilterDialog(); return TRUE;
    default: return CPropertyPage3d::OnCommand(wParam, lParam);
    }
}

// ---- the sheet ----

BEGIN_MESSAGE_MAP(CGtrArchivPresentPSheet, CPropertySheet3d)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CGtrArchivPresentPSheet::CGtrArchivPresentPSheet(CGtrArchivPresent& module)
    : CPropertySheet3d(module.UserIfName().IsEmpty() ? module.Name() : module.UserIfName(), nullptr),
      listenSeite(module), gruppenSeite(module), datenSeite(module), archivSeite(module),
      layoutSeite(*module.LayoutSeite()), rapportSeite(module), datenbankSeite(*module.SQLSeite()), m_module(module) {
    m_psh.dwFlags &= ~PSH_HASHELP;
    // Rows padded to 16-bit words: each row's first byte holds its eight pixels, highest bit first.
    WORD const karo[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    m_karo.CreateBitmap(8, 8, 1, 1, karo);
    m_karoPinsel.CreatePatternBrush(&m_karo);
    // The order here is the order of the tabs. The pages are members of the sheet, which adds them
    // by pointer and does not own them separately.
    for (CPropertyPage* seite : std::initializer_list<CPropertyPage*>{&listenSeite, &gruppenSeite, &datenSeite,
                                                                      &archivSeite, &layoutSeite, &rapportSeite})
        AddPage(seite);
    // The database page is optional at the start; DatenbankSeiteZeigen can add or remove it later.
    if (module.DatenbankSeiteSichtbar())
        AddPage(&datenbankSeite);
}

// Compares the wish with the present state, so repeated calls neither add the page twice nor
// remove one that is not there.
void CGtrArchivPresentPSheet::DatenbankSeiteZeigen(bool show) {
    bool const da = GetPageIndex(&datenbankSeite) >= 0;
    if (show && !da)
        AddPage(&datenbankSeite);
    else if (!show && da)
        RemovePage(&datenbankSeite);
}

// The window has to go while the pages and the message handlers of this class still exist. Left to
// the base destructor, it would go after the member pages had been destroyed.
CGtrArchivPresentPSheet::~CGtrArchivPresentPSheet() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CGtrArchivPresentPSheet::Zeigen() {
    // An existing window is raised and shown, which also brings back one that Verbergen has
    // hidden.
    if (GetSafeHwnd() != nullptr) {
        BringWindowToTop();
        ShowWindow(SW_SHOW);
        return;
    }
    // The dialog resources lie in the UI library, so its handle is made current while the window
    // is created and the previous one is put back for the rest of the program.
    HINSTANCE const vorher = AfxGetResourceHandle();
    AfxSetResourceHandle(PellionUiDLL.hResource);
    DisplayDialog(AfxGetMainWnd());
    AfxSetResourceHandle(vorher);
}

BOOL CGtrArchivPresentPSheet::OnInitDialog() {
    BOOL const ergebnis = CPropertySheet3d::OnInitDialog();
    // Pairs with DialogOffen(false) in OnDestroy, so the module's notion of an open dialog follows
    // the window and not the sheet object.
    m_module.DialogOffen(true);
    if (CWnd* schliessen = GetDlgItem(IDCANCEL))
        schliessen->SetWindowText(PellionLoadString(157));
    return ergebnis;
}

namespace {

// One letter per page, matched by position with the page arrays in SeiteWaehlen and AktiveSeite. A
// new page must go into all three at the same place; the static_assert compares lengths, not
// order.
constexpr wchar_t kBlattSeitenNamen[] = {L'L', L'G', L'D', L'A', L'Y', L'R', L'S'};

}  // namespace

// L'Y' is found at index 4 and selects layoutSeite. An unknown letter, a sheet without a window,
// or L'S' while the database page is not added changes nothing.
void CGtrArchivPresentPSheet::SeiteWaehlen(wchar_t page) {
    CPropertyPage* const seiten[] = {&listenSeite, &gruppenSeite, &datenSeite,    &archivSeite,
                                     &layoutSeite, &rapportSeite, &datenbankSeite};
    static_assert(std::size(seiten) == std::size(kBlattSeitenNamen));
    for (size_t i = 0; i < std::size(seiten); ++i)
        if (kBlattSeitenNamen[i] == page && GetSafeHwnd() != nullptr && GetPageIndex(seiten[i]) >= 0)
            SetActivePage(seiten[i]);
}

wchar_t CGtrArchivPresentPSheet::AktiveSeite() {
    if (GetSafeHwnd() == nullptr)
        return L'\0';
    CPropertyPage const* const seiten[] = {&listenSeite, &gruppenSeite, &datenSeite,    &archivSeite,
                                           &layoutSeite, &rapportSeite, &datenbankSeite};
    CPropertyPage const* const aktiv = GetActivePage();
    for (size_t i = 0; i < std::size(seiten); ++i)
        if (seiten[i] == aktiv)
            return kBlattSeitenNamen[i];
    return L'\0';
}

// Null when the module has no sheet yet; asking does not create one.
CGtrArchivPresentPSheet* CGtrArchivPresentPSheet::VomModul(CGtrArchivPresent const& module) {
    return g_fenster.Hook().Finden(module);
}

// Covers the virtual keys from F2 (0x71) to F12 (0x7B), both pressed and released. F1 (0x70) is
// left to the normal dialog handling.
bool CGtrArchivPresentPSheet::FunktionstasteDurchlassen(MSG const& message) {
    return (message.message == WM_KEYDOWN || message.message == WM_KEYUP) && message.wParam >= 0x71 &&
           message.wParam <= 0x7B;
}

BOOL CGtrArchivPresentPSheet::PreTranslateMessage(MSG* pMsg) {
    // FALSE means the message is not consumed. It skips the sheet's own key handling and is
    // dispatched in the ordinary way.
    if (pMsg != nullptr && FunktionstasteDurchlassen(*pMsg))
        return FALSE;
    return CPropertySheet3d::PreTranslateMessage(pMsg);
}

// OK applies the active page and leaves the sheet open; Cancel asks for it to be closed. Both
// close the assignment dialog and the report editor. Returning TRUE keeps the base from handling
// the two buttons a second time.
BOOL CGtrArchivPresentPSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    bool const ok = LOWORD(wParam) == IDOK;
    if ((ok || LOWORD(wParam) == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) {
        if (CPropertyPage* seite = GetActivePage()) {
            if (ok)
                seite->OnOK();
            else
                seite->OnCancel();
        }
        if (CGraphikZuordnenDialog* zuordnen = datenSeite.ZuordnenDialog())
            zuordnen->FensterSchliessen();
        if (CRapportEditDialog* editor = rapportSeite.Editor())
            editor->Schliessen();
        // Sent as a message so that OnClose can still refuse.
        if (!ok)
            SendMessage(WM_CLOSE);
        return TRUE;
    }
    return CPropertySheet3d::OnCommand(wParam, lParam);
}

// While GelieheneProjekte() holds, the dialog background is drawn with the checked brush; other
// kinds of control keep the base's colours. Without a device context just the brush is returned.
// The brush stays a member because the caller goes on using the handle after this returns.
HBRUSH CGtrArchivPresentPSheet::Hintergrund(CDC* dc, CWnd* window, UINT kind) {
    if (kind == CTLCOLOR_DLG && m_module.GelieheneProjekte()) {
        if (dc != nullptr)
            dc->SetTextColor(RGB(200, 80, 50));
        return static_cast<HBRUSH>(m_karoPinsel.GetSafeHandle());
    }
    return CPropertySheet3d::OnCtlColor(dc, window, kind);
}

HBRUSH CGtrArchivPresentPSheet::OnCtlColor(CDC* dc, CWnd* window, UINT kind) { return Hintergrund(dc, window, kind); }

void CGtrArchivPresentPSheet::OnClose() {
    // A refusal comes before anything is closed, so the sheet and its helper dialogs stay as they
    // are.
    if (m_module.DialogSchliessenVerboten())
        return;
    if (CGraphikZuordnenDialog* zuordnen = datenSeite.ZuordnenDialog())
        zuordnen->FensterSchliessen();
    if (CRapportEditDialog* editor = rapportSeite.Editor())
        editor->Schliessen();
    // Destroys just the window. The object remains in BlattFenster's map, and Zeigen can create a
    // new window for it.
    DestroyWindow();
}

void CGtrArchivPresentPSheet::OnDestroy() {
    if (CResourceSea* sea = m_module.ApplicationSea()) {
        // 1 when the window goes because the application is exiting, 0 when the sheet alone is
        // closed. The key starts with the module's name, so a module named "A" uses
        // "A-BeimStartOffen" and does not share the entry with others.
        int offen = CFensterManager::NowExit() ? 1 : 0;
        sea->Lookup(2, m_module.Name() + L"-BeimStartOffen", L"%d", &offen);
    }
    // Every page's window goes with the sheet.
    rapportSeite.Vergessen();
    // The list, group and archive parts are set inactive whichever page was in front, so none of
    // them goes on treating its page as shown. Each part may be null.
    if (CGtrArPrListe* liste = m_module.ListenSeite())
        liste->Aktiv(false);
    if (CGtrArPrGruppen* gruppen = m_module.GruppenSeite())
        gruppen->Aktiv(false);
    if (CGtrArPrArchive* archive = m_module.ArchivSeite())
        archive->Aktiv(false);
    m_module.DialogOffen(false);
    // Repeated here because the window can also go without OnClose, as it does when the destructor
    // calls DestroyWindow.
    if (CGraphikZuordnenDialog* zuordnen = datenSeite.ZuordnenDialog())
        zuordnen->FensterSchliessen();
    CPropertySheet3d::OnDestroy();
}
