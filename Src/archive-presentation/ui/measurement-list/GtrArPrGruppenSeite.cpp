/*
 * Shows the engine's measurement groups as a list with colours and member counts, and passes
 * buttons, menu commands and clicks on to the engine. The page holds no group data of its own:
 * each row carries a pointer to the engine's CMessungGruppe, so after a change ListeAuffuellen
 * rebuilds the rows and GruppeSelektieren restores the selection where needed. Double click and
 * the menu's properties entry open the same dialog, which works on a copy of the values and hands
 * them to the engine on OK. Templates, menu and dialog callback are registered by static objects.
 */
#include "archive-presentation/ui/measurement-list/GtrArPrGruppenSeite.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/measurement-list/ListenBilder.h"

#include "archive/MessungReferenz.h"

#include "platform/core/MessageBox.h"
#include "platform/core/UserFolders.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlNotifications.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <utility>
#include <vector>

namespace {

constexpr DWORD kGruppenSeiteStil = WS_CHILD | DS_CONTROL;
constexpr DWORD kGruppenKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kGruppenCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

// A text of the library's string table.
wchar_t const* T(unsigned id) { return MAKEINTRESOURCEW(id); }

using GS = CGtrArPrGruppenSeite;
// Positions and sizes are in dialog units. IdHinweis lacks WS_VISIBLE and so starts hidden until
// Verschieben shows it.
const DialogTemplate kGruppenVorlage{
    kGruppenSeiteStil,
    0,
    0,
    0,
    300,
    190,
    MAKEINTRESOURCEW(42089),
    nullptr,
    0,
    {
        {WC_LISTVIEW, GS::IdListe, L"", LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_VISIBLE, 7, 7,
         200, 120},
        {WC_BUTTON, GS::IdVor, MAKEINTRESOURCEW(42090), kGruppenKnopf | BS_ICON, 212, 7, 38, 14},
        {WC_BUTTON, GS::IdZurueck, MAKEINTRESOURCEW(42091), kGruppenKnopf | BS_ICON, 254, 7, 38, 14},
        {WC_BUTTON, GS::IdNeu, MAKEINTRESOURCEW(42092), kGruppenKnopf, 212, 30, 80, 14},
        {WC_BUTTON, GS::IdLeeren, MAKEINTRESOURCEW(42093), kGruppenKnopf, 212, 47, 80, 14},
        {WC_BUTTON, GS::IdVergessen, MAKEINTRESOURCEW(42094), kGruppenKnopf, 212, 64, 80, 14},
        {WC_BUTTON, GS::IdAusblenden, MAKEINTRESOURCEW(42095), BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE,
         212, 81, 80, 14},
        {WC_STATIC, GS::IdHinweis, MAKEINTRESOURCEW(42200), 0, 212, 98, 82, 40},
        {WC_BUTTON, GS::IdOptionen, MAKEINTRESOURCEW(42096), BS_GROUPBOX | WS_VISIBLE, 7, 140, 286, 44},
        {WC_BUTTON, GS::IdUebersteuert, MAKEINTRESOURCEW(42097), kGruppenCheck, 14, 152, 270, 10},
        {WC_BUTTON, GS::IdExklusiv, MAKEINTRESOURCEW(42098), kGruppenCheck | WS_DISABLED, 14, 166, 270, 10},
    }};
// Objects of one source file are built in the order they are written, so the template has to stand
// above its registration.
const platform::ui::DialogTemplateRegistration g_gruppenVorlage(GS::kTemplateId, kGruppenVorlage);

// KontextMenue finds the submenus by position: the popup at 0 and, in it, the merge submenu at 1.
// An entry put in ahead of that one would make it pick the wrong item. The merge submenu holds
// just a separator here, and the possible targets are appended behind it at each opening.
const std::vector<MenuTemplateItem> kGruppenMenue{{MF_POPUP,
                                                   0,
                                                   T(42201),
                                                   {{MF_STRING, GS::MenueEigenschaften, T(42202), {}},
                                                    {MF_POPUP, 0, T(42203), {{MF_SEPARATOR, 0, L"", {}}}},
                                                    {MF_STRING, GS::MenueLeeren, T(42204), {}},
                                                    {MF_SEPARATOR, 0, L"", {}},
                                                    {MF_STRING, GS::MenueMarkieren, T(42205), {}},
                                                    {MF_STRING, GS::MenueEntmarkieren, T(42206), {}},
                                                    {MF_STRING, GS::MenueAusblenden, T(42207), {}},
                                                    {MF_STRING, GS::MenueEinblenden, T(42208), {}},
                                                    {MF_SEPARATOR, 0, L"", {}},
                                                    {MF_STRING, GS::MenueExport, T(42209), {}}}}};
const platform::ui::MenuTemplateRegistration g_gruppenMenue(GS::kMenueId, kGruppenMenue);

using GD = CMessungGruppeDialog;
// Without CBS_HASSTRINGS an owner-drawn box keeps no text; its rows are plain palette indexes that
// OnDrawItem paints.
constexpr DWORD kFarbListe = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
const DialogTemplate kDialogVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    180,
    112,
    MAKEINTRESOURCEW(42099),
    nullptr,
    0,
    {
        {WC_STATIC, 1000, MAKEINTRESOURCEW(42100), WS_VISIBLE, 7, 9, 40, 10},
        {WC_EDIT, GD::IdName, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 50, 7, 123, 13},
        {WC_STATIC, 1001, MAKEINTRESOURCEW(42101), WS_VISIBLE, 7, 27, 40, 10},
        {WC_COMBOBOX, GD::IdFarbe, L"", kFarbListe, 50, 25, 50, 120},
        {WC_EDIT, GD::IdFarbIndex, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 105, 25, 25, 13},
        {WC_STATIC, 1002, MAKEINTRESOURCEW(42102), WS_VISIBLE, 7, 45, 40, 10},
        {WC_COMBOBOX, GD::IdGrenze, L"", kFarbListe, 50, 43, 50, 120},
        {WC_EDIT, GD::IdGrenzIndex, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 105, 43, 25, 13},
        {WC_STATIC, 1003, MAKEINTRESOURCEW(42103), WS_VISIBLE, 7, 63, 40, 10},
        {WC_EDIT, GD::IdAnzahl, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 50, 61, 30, 13},
        {WC_STATIC, 1004, MAKEINTRESOURCEW(42016), WS_VISIBLE, 85, 63, 50, 10},
        {WC_BUTTON, GD::IdBeibehalten, MAKEINTRESOURCEW(42104), kGruppenCheck, 7, 78, 166, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 60, 93, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(42011), kGruppenKnopf, 118, 93, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_dialogVorlage(GD::kTemplateId, kDialogVorlage);

// The engine's groups run this dialog while the window library is loaded.
struct DialogAnmeldung {
    DialogAnmeldung() {
        CGtrArPrGruppen::SetGruppenDialog([](CGtrArPrGruppen& page, CGtrArPrGruppen::DialogWerte& values) {
            // The dialog writes into values while the user edits, so their content counts only
            // when this returns true.
            CMessungGruppeDialog dialog(page, values);
            return dialog.DoModal() == IDOK;
        });
    }
    // Takes back a callback whose code lives in this library, so the engine isn't left with a
    // pointer into unloaded code.
    ~DialogAnmeldung() { CGtrArPrGruppen::SetGruppenDialog(nullptr); }
} const g_dialogAnmeldung;

}  // namespace

// ---- the group dialog ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMessungGruppeDialog, CDialog3d)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CMessungGruppeDialog::CMessungGruppeDialog(CGtrArPrGruppen& page, CGtrArPrGruppen::DialogWerte& values)
    : CDialog3d(PellionUiDLL, kTemplateId, nullptr), m_seite(page), m_werte(values) {
    // DDX_Check works on an int, so the bool is mirrored here and written back in OnOK.
    m_beibehalten = values.beibehalten ? 1 : 0;
}

// m_werte refers to the caller's structure, so each UpdateData(TRUE) changes it at once, even if
// the dialog is cancelled later. The two index fields show the palette index of the chosen colours
// and are read-only.
void CMessungGruppeDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdFarbe, farben);
    DDX_Control(pDX, IdGrenze, grenzen);
    DDX_Text(pDX, IdName, m_werte.name);
    DDX_Text(pDX, IdFarbIndex, m_werte.farbe);
    DDX_Text(pDX, IdGrenzIndex, m_werte.grenze);
    DDX_Text(pDX, IdAnzahl, m_werte.anzahl);
    DDX_Check(pDX, IdBeibehalten, m_beibehalten);
}

BOOL CMessungGruppeDialog::OnInitDialog() {
    // The base call attaches farben and grenzen through DoDataExchange; before it they have no
    // window to add rows to.
    CDialog3d::OnInitDialog();
    // One empty row per palette colour, so that a row's number is the palette index.
    for (CComboBox* box : {&farben, &grenzen}) {
        for (int i = 0; i < m_seite.PalettenAnzahl(); ++i)
            box->AddString(L"");
    }
    farben.SetCurSel(m_werte.farbe);
    grenzen.SetCurSel(m_werte.grenze);
    UpdateData(FALSE);
    return TRUE;
}

// For a fixed-height box Windows asks before the members are attached, so the handler uses
// constants and touches no control.
void CMessungGruppeDialog::OnMeasureItem(int, LPMEASUREITEMSTRUCT item) {
    item->itemHeight = 14;
    item->itemWidth = 28;
}

void CMessungGruppeDialog::OnDrawItem(int, LPDRAWITEMSTRUCT item) {
    CDC* dc = CDC::FromHandle(item->hDC);
    if (dc == nullptr || item->itemID == UINT(-1))
        return;
    CRect rect(item->rcItem);
    // The white ground wipes out an earlier focus frame, so each drawing starts afresh. The colour
    // sits one pixel in: of 28 by 14 it fills 26 by 12.
    dc->FillSolidRect(&rect, 0xFFFFFF);
    rect.DeflateRect(1, 1);
    dc->FillSolidRect(&rect, m_seite.FarbeZuIndex(int(item->itemID)));
    if (item->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&item->rcItem);
}

BOOL CMessungGruppeDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == CBN_SELCHANGE && (LOWORD(wParam) == IdFarbe || LOWORD(wParam) == IdGrenze)) {
        // What the user has typed is fetched first, since UpdateData(FALSE) below rewrites the
        // fields and would otherwise bring back the old name. The new index is set after the
        // fetch, because that also reads the index fields still showing the old number.
        UpdateData(TRUE);
        if (LOWORD(wParam) == IdFarbe)
            m_werte.farbe = farben.GetCurSel();
        else
            m_werte.grenze = grenzen.GetCurSel();
        UpdateData(FALSE);
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CMessungGruppeDialog::OnOK() {
    UpdateData(TRUE);
    // GetCurSel gives -1 without a selection; the former index then stays.
    m_werte.farbe = farben.GetCurSel() >= 0 ? farben.GetCurSel() : m_werte.farbe;
    m_werte.grenze = grenzen.GetCurSel() >= 0 ? grenzen.GetCurSel() : m_werte.grenze;
    m_werte.beibehalten = m_beibehalten != 0;
    // With a refused name neither DialogUebernehmen nor the base OnOK is reached: the dialog stays
    // open with its entries.
    if (!m_seite.NameGueltig(m_werte.name, m_werte.gruppe))
        return;
    m_seite.DialogUebernehmen(m_werte);
    CDialog3d::OnOK();
}

// ---- the groups page -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGtrArPrGruppenSeite, CPropertyPage3d)
ON_WM_TIMER()
END_MESSAGE_MAP()

CGtrArPrGruppenSeite::CGtrArPrGruppenSeite(CGtrArchivPresent& module)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, PellionUiText(42089)), m_module(module) {
    m_psp.dwFlags &= ~PSP_HASHELP;
    HINSTANCE const vorher = AfxGetResourceHandle();
    // LoadBitmap looks in the current resource handle, so the library's own is set for the moment
    // and the former one put back below, also when loading fails.
    AfxSetResourceHandle(PellionUiDLL.hResource);
    CBitmap bild;
    if (m_bilder.Create(kGruppenBildGroesse, kGruppenBildGroesse, ILC_COLOR8 | ILC_MASK, kGruppenBilderAnfang,
                        kGruppenBilderZuwachs) &&
        bild.LoadBitmap(kGruppenBilder))
        m_bilder.Add(&bild, RGB(255, 0, 255));
    m_bilder.SetBkColor(::GetSysColor(COLOR_WINDOW));
    AfxSetResourceHandle(vorher);
}

CGtrArPrGruppenSeite::~CGtrArPrGruppenSeite() {
    // The callback captured this, so it has to go with the page. If OnInitDialog never ran the
    // page set none, and if the groups are gone there is nothing to take it from.
    if (m_auswahlVerbunden && m_module.GruppenSeite() != nullptr)
        Gruppen().AuswahlFensterSetzen({});
}

// The module must have its groups page when this is called; the destructor therefore tests for it
// first.
CGtrArPrGruppen& CGtrArPrGruppenSeite::Gruppen() { return *m_module.GruppenSeite(); }

void CGtrArPrGruppenSeite::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdListe, liste);
    // The two check boxes are tied straight to the engine's members: UpdateData(TRUE) in OnCommand
    // changes the engine, UpdateData(FALSE) shows its state.
    DDX_Check(pDX, IdUebersteuert, Gruppen().m_uebersteuert);
    DDX_Check(pDX, IdExklusiv, Gruppen().m_exklusiv);
}

BOOL CGtrArPrGruppenSeite::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    // The list is tied to all four edges and grows with the page, the buttons keep to the right
    // edge and the options to the bottom.
    D3dLayoutChild(IdListe, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {IdVor, IdZurueck, IdNeu, IdLeeren, IdVergessen, IdAusblenden, IdHinweis})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    for (int id : {IdOptionen, IdUebersteuert, IdExklusiv})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    D3dLayoutComplete();
    liste.SetFullRowSelect();
    liste.SetHeaderAutoCheckbox(false);
    // The column titles "Gruppe", "Grenze" and "Anzahl".
    liste.InsertColumn(0, PellionUiText(42243), LVCFMT_LEFT, 100);
    liste.InsertColumn(1, PellionUiText(42244), LVCFMT_CENTER, 10);
    liste.InsertColumn(2, PellionUiText(42245), LVCFMT_CENTER, 30);
    for (auto [knopf, bild] : {std::pair{IdVor, kBildVor}, std::pair{IdZurueck, kBildZurueck},
                               std::pair{IdAusblenden, kBildGruppeVerborgen}})
        if (auto* b = static_cast<CButton*>(GetDlgItem(knopf)))
            b->SetIcon(PellionKnopfBild(bild));
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    for (auto [knopf, text] : {std::pair{IdVor, 270u}, std::pair{IdZurueck, 271u}, std::pair{IdAusblenden, 245u}})
        if (CWnd* w = GetDlgItem(knopf))
            m_tips.AddTool(w, PellionLoadString(text));
    // The menu's properties entry calls this too, with the row it looks up. werte is a copy, so a
    // cancelled dialog leaves the group as it was; on OK the dialog has already handed the values
    // to the engine. Refilling drops the selection, which is why g is selected again.
    liste.m_DblClickCallback = [this](int row, int) {
        CMessungGruppe* g = liste.GetItemDataPtr(row);
        if (g == nullptr)
            return;
        CGtrArPrGruppen::DialogWerte werte{
            g, g->Name(), g->m_farbe, g->m_grenze, Gruppen().MitgliederAnzahl(g), g->m_beibehalten};
        CMessungGruppeDialog dialog(Gruppen(), werte);
        if (dialog.DoModal() == IDOK) {
            ListeAuffuellen();
            GruppeSelektieren(g);
            m_module.DarstellungAktualisierenNurMarken(0);
        }
    };
    // A group chosen elsewhere (grouping the marked measurements) is selected here, with the
    // list brought up to date first.
    m_auswahlVerbunden = true;
    Gruppen().AuswahlFensterSetzen([this](CMessungGruppe const* group) {
        // The page object can outlive its window; false then tells that nothing was selected here.
        if (GetSafeHwnd() == nullptr || liste.GetSafeHwnd() == nullptr)
            return false;
        ListeAuffuellen();
        return GruppeSelektieren(group) >= 0;
    });
    ListeAuffuellen();
    return TRUE;
}

BOOL CGtrArPrGruppenSeite::OnSetActive() {
    BOOL const ok = CPropertyPage3d::OnSetActive();
    Gruppen().Aktiv(true);
    // Groups may have changed while another page was in front, so the list is refilled at each
    // activation.
    ListeAuffuellen();
    if (CWnd* hinweis = GetDlgItem(IdHinweis))
        hinweis->ShowWindow(SW_HIDE);
    return ok;
}

BOOL CGtrArPrGruppenSeite::OnKillActive() {
    Gruppen().Aktiv(false);
    return CPropertyPage3d::OnKillActive();
}

void CGtrArPrGruppenSeite::ListeAuffuellen() {
    // The rows hold plain pointers to groups, so after a removal the list must be refilled before
    // a row's data is read. Clearing it also drops the selection; callers that need it select
    // again.
    liste.DeleteAllItems();
    for (int i = 0; i < Gruppen().Anzahl(); ++i) {
        CMessungGruppe* g = Gruppen().Gruppe(i);
        COLORREF const farbe = Gruppen().FarbeZuIndex(g->m_farbe);
        int const row = liste.InsertItem(i, g->Name(), g);
        liste.SetItemColors(row, 0, CGtrArPrGruppen::TextFarbe(farbe), farbe, 0xFFFFFF);
        liste.SetItemColors(row, 1, 0, Gruppen().FarbeZuIndex(g->m_grenze), 0xFFFFFF);
        int const n = Gruppen().MitgliederAnzahl(g);
        // Three members show as [ 3 ], an empty group as a dash in brackets. The temporary string
        // lives to the end of the call, so its pointer still holds inside SetItemText.
        liste.SetItemText(row, 2,
                          n > 0 ? (L"[ " + CString(std::to_wstring(n).c_str()) + L" ]").GetString() : L"[\u2014]");
    }
    liste.AutosizeColumnWidth(-1);
    if (CMessungGruppe const* wartend = Gruppen().AuswahlNehmen())
        GruppeSelektieren(wartend);
}

// Gives the row, or a negative number if the group isn't listed. The list allows a single
// selection, so the row selected before loses its mark.
int CGtrArPrGruppenSeite::GruppeSelektieren(CMessungGruppe const* group) {
    int const row = liste.FindDataItemPtr(group);
    if (row >= 0)
        liste.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    return row;
}

CMessungGruppe* CGtrArPrGruppenSeite::Selektierte() const { return liste.GetSelectedItemDataPtr(); }

void CGtrArPrGruppenSeite::KontextMenue(CPoint point) {
    CMenu menue;
    if (!menue.LoadMenu(kMenueId))
        return;
    CMenu* popup = menue.GetSubMenu(0);
    CMenu* vereinigen = popup != nullptr ? popup->GetSubMenu(1) : nullptr;
    if (vereinigen == nullptr)
        return;
    std::vector<std::pair<CString, bool>> const eintraege = Gruppen().VereinigenMenue(Selektierte());
    // The command id carries the position: the third entry gets MenueVereinigen + 2, and
    // MenueBefehl turns that back into 3 for Vereinigen, which is given numbers from 1. Entries
    // whose flag is false are greyed.
    for (size_t k = 0; k < eintraege.size(); ++k)
        vereinigen->AppendMenu(MF_STRING | (eintraege[k].second ? 0u : MF_GRAYED), UINT(MenueVereinigen + k),
                               eintraege[k].first);
    if (eintraege.empty())
        popup->EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED);
    // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND; 0 means that the menu was
    // closed without a choice.
    UINT const befehl = UINT(popup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    if (befehl != 0)
        MenueBefehl(befehl);
}

void CGtrArPrGruppenSeite::MenueBefehl(UINT id) {
    CMessungGruppe* g = Selektierte();
    if (id == MenueEigenschaften) {
        // Without a selection: a new group.
        if (g == nullptr) {
            if (Gruppen().NeueGruppe() != nullptr)
                ListeAuffuellen();
            return;
        }
        liste.m_DblClickCallback(liste.FindDataItemPtr(g), 0);
        return;
    }
    if (g == nullptr) {
        AfxMessageBox(PellionLoadString(37), MB_OK);
        return;
    }
    // Twelve ids from MenueVereinigen on belong to the merge entries, so no other command may lie
    // among them.
    if (id >= MenueVereinigen && id < MenueVereinigen + 12) {
        if (Gruppen().Vereinigen(g, int(id - MenueVereinigen) + 1))
            ListeAuffuellen();
        return;
    }
    switch (id) {
    case MenueLeeren:
        // false empties the group; true, in OnCommand's IdVergessen branch, forgets it. Here as
        // there g isn't used after the call.
        Gruppen().GruppeEntfernen(g, false);
        ListeAuffuellen();
        m_module.DarstellungAktualisierenNurMarken(0);
        break;
    case MenueMarkieren:
    case MenueEntmarkieren: Gruppen().Markieren(g, id == MenueMarkieren); break;
    case MenueAusblenden:
    case MenueEinblenden:
        Gruppen().Verbergen(g, id == MenueAusblenden);
        AusblendKnopfZeigen(g->m_verborgen);
        break;
    case MenueExport: ListenExport(g); break;
    default: break;
    }
}

void CGtrArPrGruppenSeite::ListenExport(CMessungGruppe* g) {
    if (Gruppen().MitgliederAnzahl(g) == 0) {
        AfxMessageBox(PellionLoadString(170), MB_OK | MB_ICONINFORMATION);
        return;
    }
    platform::SaveFileRequest request;
    request.fileName = g->Name() + L".htm";
    request.filter = PellionLoadString(pellion_text::HtmlDateiFilter);
    request.title = PellionLoadString(44);
    request.initialFolder = platform::UserFolderOf(L"C:\\tmp");
    request.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NOREADONLYRETURN;
    CString path;
    if (!platform::AskSaveFileName(request, path))
        return;
    Gruppen().ListenExportNach(g, path);
}

BOOL CGtrArPrGruppenSeite::PreTranslateMessage(MSG* pMsg) {
    // The tip control learns of mouse movements through the messages relayed here; without this no
    // tip appears.
    m_tips.RelayEvent(pMsg);
    return CPropertyPage3d::PreTranslateMessage(pMsg);
}

void CGtrArPrGruppenSeite::AusblendKnopfZeigen(bool verborgen) {
    if (auto* knopf = static_cast<CButton*>(GetDlgItem(IdAusblenden))) {
        knopf->SetIcon(PellionKnopfBild(verborgen ? kBildGruppeVerborgen : kBildGruppeSichtbar));
        knopf->SetCheck(verborgen ? BST_CHECKED : BST_UNCHECKED);
    }
}

BOOL CGtrArPrGruppenSeite::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* kopf = reinterpret_cast<NMHDR const*>(lParam);
    if (kopf != nullptr && kopf->idFrom == UINT_PTR(IdListe) && kopf->code == NM_RCLICK) {
        auto const* klick = reinterpret_cast<NMITEMACTIVATE const*>(lParam);
        // iItem is -1 on the empty area, where no menu opens. The row is selected first because
        // the menu commands act on the selection.
        if (klick->iItem >= 0) {
            if (CMessungGruppe const* g = liste.GetItemDataPtr(klick->iItem))
                GruppeSelektieren(g);
            CPoint punkt = klick->ptAction;
            liste.ClientToScreen(&punkt);
            KontextMenue(punkt);
        }
        return TRUE;
    }
    if (kopf != nullptr && kopf->idFrom == UINT_PTR(IdListe) && kopf->code == NM_CLICK) {
        int const row = reinterpret_cast<NMITEMACTIVATE const*>(lParam)->iItem;
        if (CMessungGruppe const* g = row >= 0 ? liste.GetItemDataPtr(row) : nullptr) {
            AusblendKnopfZeigen(g->m_verborgen);
            UpdateData(FALSE);
        }
    }
    return CPropertyPage3d::OnNotify(wParam, lParam, pResult);
}

bool CGtrArPrGruppenSeite::HinweisSichtbar() {
    CWnd* hinweis = GetDlgItem(IdHinweis);
    return hinweis != nullptr && hinweis->IsWindowVisible();
}

void CGtrArPrGruppenSeite::Verschieben(bool forward) {
    CMessungGruppe* g = Selektierte();
    if (g == nullptr) {
        AfxMessageBox(PellionLoadString(37), MB_OK);
        return;
    }
    if (Gruppen().Verschieben(g, forward)) {
        ListeAuffuellen();
        GruppeSelektieren(g);
        // Every successful move starts the delay again, so the sort in OnTimer comes once after
        // the last of several quick clicks, not after each.
        if (m_timer != 0)
            KillTimer(m_timer);
        m_timer = SetTimer(kTimer, kTimerMs, nullptr);
    }
    // The hint comes up even if the group couldn't be moved; OnSetActive hides it again.
    if (CWnd* hinweis = GetDlgItem(IdHinweis))
        hinweis->ShowWindow(SW_SHOW);
}

void CGtrArPrGruppenSeite::OnTimer(UINT_PTR id) {
    if (id != kTimer) {
        CPropertyPage3d::OnTimer(id);
        return;
    }
    Gruppen().NachSortieren();
    // A Windows timer repeats until it is killed; m_timer at 0 tells Verschieben that none is
    // running.
    KillTimer(m_timer);
    m_timer = 0;
}

BOOL CGtrArPrGruppenSeite::OnCommand(WPARAM wParam, LPARAM lParam) {
    auto selektiert = [this]() -> CMessungGruppe* {
        CMessungGruppe* g = Selektierte();
        if (g == nullptr)
            AfxMessageBox(PellionLoadString(37), MB_OK);
        return g;
    };
    switch (LOWORD(wParam)) {
    case IdVor: Verschieben(true); return TRUE;
    case IdZurueck: Verschieben(false); return TRUE;
    case IdNeu:
        if (Gruppen().NeueGruppe() != nullptr)
            ListeAuffuellen();
        return TRUE;
    case IdVergessen:
        if (CMessungGruppe* g = selektiert()) {
            Gruppen().GruppeEntfernen(g, true);
            ListeAuffuellen();
            m_module.DarstellungAktualisierenNurMarken(0);
        }
        return TRUE;
    case IdLeeren:
        if (CMessungGruppe* g = selektiert()) {
            Gruppen().GruppeEntfernen(g, false);
            ListeAuffuellen();
            m_module.DarstellungAktualisierenNurMarken(0);
        }
        return TRUE;
    case IdAusblenden:
        if (CMessungGruppe* g = selektiert()) {
            auto* knopf = static_cast<CButton*>(GetDlgItem(IdAusblenden));
            // BS_AUTOCHECKBOX has already flipped the button when its command arrives, so the
            // check read here is the state wanted.
            bool const verbergen = knopf != nullptr && knopf->GetCheck() == BST_CHECKED;
            Gruppen().Verbergen(g, verbergen);
            AusblendKnopfZeigen(g->m_verborgen);
        }
        return TRUE;
    case IdUebersteuert:
    case IdExklusiv: UpdateData(TRUE); return TRUE;
    default: return CPropertyPage3d::OnCommand(wParam, lParam);
    }
}
