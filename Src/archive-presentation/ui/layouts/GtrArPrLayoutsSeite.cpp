/*
 * Puts the layouts page's controls on screen and turns clicks into calls on the layouts engine
 * held in m_layouts, which owns the page list, the colour indices and the printer choice. Most
 * button handlers take the selected page from SelektiertesLayout, call the engine and then rebuild
 * the list or refresh the fields. In the other direction the engine reaches the list box through
 * two callbacks set in the constructor. List rows carry plain page pointers, so the list has to be
 * rebuilt whenever pages come or go. Colours and printer choice travel both ways through
 * DoDataExchange, which makes the order of UpdateData and direct engine calls matter.
 */
#include "archive-presentation/ui/layouts/GtrArPrLayoutsSeite.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/KleineDialoge.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/layouts/FarbEintrag.h"

#include "Bellcove/SeaBase.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Dc.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/Static.h"

#include <vector>

namespace {

using LyS = CGtrArPrLayoutsSeite;

// BS_ICON is needed because OnInitDialog gives these buttons pictures with SetIcon; their template
// text stays empty.
constexpr DWORD kLayoutKnopf = BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE;
// The colour rows' labels in the engine's colour order, and the groups' titles (control texts).
constexpr UINT kLayoutZeilen[5] = {42115, 42116, 42117, 42118, 42119};
constexpr UINT kLayoutSeitenText = 42120;
constexpr UINT kLayoutFarbenText = 42121;
// The page's caption and the printer choice.
constexpr UINT kLayoutSeitenTitel = 42253;
constexpr UINT kLayoutDruckerText = 42271;

// Builds the template in memory, so the control ids and the button order come straight from the
// class's tables.
DialogTemplate LayoutsVorlage() {
    DialogTemplate t{WS_CHILD | DS_CONTROL, 0, 0, 0, 322, 192, MAKEINTRESOURCEW(kLayoutSeitenTitel), nullptr, 0, {}};
    auto add = [&t](wchar_t const* klasse, int id, wchar_t const* text, DWORD stil, int x, int y, int b, int h) {
        t.items.push_back({klasse, static_cast<UINT>(id), text, stil, static_cast<short>(x), static_cast<short>(y),
                           static_cast<short>(b), static_cast<short>(h)});
    };
    add(WC_BUTTON, LyS::IdSeiten, MAKEINTRESOURCEW(kLayoutSeitenText), BS_GROUPBOX | WS_VISIBLE, 4, 2, 176, 186);
    add(WC_LISTBOX, LyS::IdListe, L"", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 9, 13, 166, 110);
    add(WC_EDIT, LyS::IdDatei, L"", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 9, 126, 166, 12);
    int i = 0;
    for (LyS::Knopf const& k : LyS::kKnoepfe) {
        // Four buttons to a row, 41 units apart and 15 units down, in table order. Entry 5 lands
        // in column 1 of row 1, at x = 50 and y = 157.
        add(WC_BUTTON, k.id, L"", kLayoutKnopf, 9 + (i % 4) * 41, 142 + (i / 4) * 15, 40, 14);
        ++i;
    }
    // This is grid cell 11, directly after the eleven buttons: 9 + 3 * 41 = 132 and 142 + 2 * 15 =
    // 172. A twelfth button in kKnoepfe would cover it.
    add(WC_BUTTON, LyS::IdDruckerwahl, MAKEINTRESOURCEW(kLayoutDruckerText), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE,
        132, 172, 46, 14);
    add(WC_BUTTON, LyS::IdFarben, MAKEINTRESOURCEW(kLayoutFarbenText), BS_GROUPBOX | WS_VISIBLE, 184, 2, 134, 110);
    for (int z = 0; z < 5; ++z) {
        int const y = 14 + z * 19;
        add(WC_STATIC, 1310 + z, MAKEINTRESOURCEW(kLayoutZeilen[z]), SS_LEFT | WS_VISIBLE, 188, y + 2, 73, 10);
        add(WC_EDIT, LyS::kZahl[z], L"", ES_READONLY | ES_NUMBER | WS_BORDER | WS_VISIBLE, 262, y, 16, 12);
        add(UPDOWN_CLASS, LyS::kSpin[z], L"", UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | WS_VISIBLE, 270, y, 8,
            12);
        // For a drop-down box the height of 120 includes the opened list, not just the closed
        // field. There is no CBS_SORT, so items keep the order in which they are added.
        add(WC_COMBOBOX, LyS::kKombi[z], L"",
            CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 287, y, 28,
            120);
    }
    return t;
}

// Must stay above the registration: objects in one source file are initialised in the order of
// their definition, and the registration needs the finished template.
const DialogTemplate kLayoutsVorlage = LayoutsVorlage();
const platform::ui::DialogTemplateRegistration g_layoutsVorlage(LyS::kTemplateId, kLayoutsVorlage);

// A title as a module name: blanks and tabs become '_', ':' and '=' become '-'.
CString LayoutModulName(CString title) {
    // The title is a copy, so the caller still has the original to display. "Seite 1: A=B" becomes
    // "Seite_1-_A-B".
    title.Replace(L' ', L'_');
    title.Replace(L'\t', L'_');
    title.Replace(L':', L'-');
    title.Replace(L'=', L'-');
    return title;
}

}  // namespace

// The range entry relies on the five colour boxes having the consecutive ids 1270 to 1274,
// although kKombi lists them in another order. A box outside that range would reach neither
// OnKombi nor the painting in OnDrawItem. The spins are handled in the OnNotify override instead.
BEGIN_MESSAGE_MAP(CGtrArPrLayoutsSeite, CPropertyPage3d)
ON_LBN_SELCHANGE(CGtrArPrLayoutsSeite::IdListe, OnSelchangeListe)
ON_LBN_DBLCLK(CGtrArPrLayoutsSeite::IdListe, OnDblclkListe)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdLaden, OnLaden)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdEntfernen, OnEntfernen)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdKlonen, OnKlonen)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdNeu, OnNeu)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdVariante, OnVariante)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdSpeichernAls, OnSpeichernAls)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdVordergrund, OnVordergrund)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdWischen, OnWischen)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdDrucken, OnDrucken)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdAlleDrucken, OnAlleDrucken)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdZuordnungen, OnZuordnungen)
ON_BN_CLICKED(CGtrArPrLayoutsSeite::IdDruckerwahl, OnDruckerwahl)
ON_CONTROL_RANGE(CBN_SELCHANGE, 1270, 1274, OnKombi)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CGtrArPrLayoutsSeite::CGtrArPrLayoutsSeite(CGtrArPrLayouts& layouts)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, PellionUiText(kLayoutSeitenTitel)), m_layouts(layouts) {
    m_psp.dwFlags &= ~PSP_HASHELP;
    // Both callbacks capture this, so they are valid only while the page object lives. The handle
    // check covers calls made before the page's window exists, since a property page gets its
    // window only when it is first needed. SetCurSel sends no LBN_SELCHANGE, so OnSelchangeListe
    // does not run for a selection made by the engine.
    m_layouts.ListenAuswahl = [this](int index) {
        if (m_liste.GetSafeHwnd() != nullptr)
            m_liste.SetCurSel(index);
    };
    m_layouts.ListeGeaendert = [this] {
        if (m_liste.GetSafeHwnd() != nullptr)
            ListeFuellen();
    };
}

// When loading, the engine's values are fetched into the members before the DDX call writes them
// to the controls; when saving, they go to the engine after the DDX call has read them. The
// selections of the colour boxes are not part of this exchange and are set separately.
void CGtrArPrLayoutsSeite::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdListe, m_liste);
    for (int i = 0; i < 5; ++i) {
        DDX_Control(pDX, kKombi[i], m_kombi[i]);
        if (!pDX->m_bSaveAndValidate)
            m_farben[i] = m_layouts.FarbIndex(i);
        DDX_Text(pDX, kZahl[i], m_farben[i]);
        if (pDX->m_bSaveAndValidate)
            m_layouts.FarbIndexSetzen(i, m_farben[i]);
    }
    DDX_Text(pDX, IdDatei, dateiText);
    if (!pDX->m_bSaveAndValidate)
        m_druckerAuswahl = m_layouts.DruckerAuswahl();
    DDX_Check(pDX, IdDruckerwahl, m_druckerAuswahl);
    if (pDX->m_bSaveAndValidate)
        m_layouts.DruckerAuswahl(m_druckerAuswahl);
}

BOOL CGtrArPrLayoutsSeite::OnInitDialog() {
    // The base call comes first because its data exchange binds m_liste and m_kombi, which the
    // code below uses.
    CPropertyPage3d::OnInitDialog();
    D3dLayoutChild(IdSeiten, CRect(0, 0, 10000, 10000));
    D3dLayoutChild(IdListe, CRect(0, 0, 10000, 10000));
    D3dLayoutChild(IdDatei, CRect(0, 10000, 10000, 10000));
    for (int id : {int(IdLaden), int(IdEntfernen), int(IdKlonen), int(IdNeu), int(IdSpeichernAls), int(IdVariante),
                   int(IdVordergrund), int(IdWischen), int(IdDrucken), int(IdAlleDrucken), int(IdZuordnungen),
                   int(IdDruckerwahl)})
        D3dLayoutChild(id, CRect(0, 10000, 0, 10000));
    D3dLayoutChild(IdFarben, CRect(10000, 0, 10000, 0));
    for (int z = 0; z < 5; ++z)
        for (int id : {1310 + z, kZahl[z], kSpin[z], kKombi[z]})
            D3dLayoutChild(id, CRect(10000, 0, 10000, 0));
    for (int i = 0; i < 5; ++i) {
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin[i])))
            spin->SetRange(0, static_cast<short>(CGtrArPrLayouts::kHoechsterFarbIndex));
        // The item position is the colour index: item 7 carries the text "007" and stands for
        // index 7. OnKombi, OnNotify and OnDrawItem all depend on this, so nothing may be inserted
        // or sorted.
        m_kombi[i].ResetContent();
        for (int f = 0; f < m_layouts.FarbAnzahl(); ++f) {
            CString text;
            text.Format(L"%03d", f);
            m_kombi[i].AddString(text);
        }
        m_kombi[i].SetCurSel(m_layouts.FarbIndex(i));
    }
    for (Knopf const& k : kKnoepfe)
        if (auto* knopf = static_cast<CButton*>(GetDlgItem(k.id)))
            knopf->SetIcon(PellionKnopfBild(k.bild));
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    for (Knopf const& k : kKnoepfe)
        if (CWnd* knopf = GetDlgItem(k.id))
            m_tips.AddTool(knopf, PellionLoadString(k.tip));
    if (CWnd* wahl = GetDlgItem(IdDruckerwahl))
        m_tips.AddTool(wahl, PellionLoadString(kDruckerwahlTip));
    // Checked once, when the window is created; a later change of this setting does not switch the
    // buttons.
    if (!m_layouts.LayoutsSpeichern())
        for (int id : {int(IdKlonen), int(IdNeu), int(IdSpeichernAls)})
            if (CWnd* knopf = GetDlgItem(id))
                knopf->EnableWindow(FALSE);
    return TRUE;
}

BOOL CGtrArPrLayoutsSeite::PreTranslateMessage(MSG* pMsg) {
    // The tips see mouse messages only when they are relayed here. The handle check lets messages
    // through that arrive before OnInitDialog has created the tip window.
    if (pMsg != nullptr && m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(pMsg);
    return CPropertyPage3d::PreTranslateMessage(pMsg);
}

BOOL CGtrArPrLayoutsSeite::OnSetActive() {
    // Emptied before the base call, which may write the member to its field. The list is refilled
    // below without a selection, so no file name may remain.
    dateiText.Empty();
    BOOL const ok = CPropertyPage3d::OnSetActive();
    aktiv = true;
    ListeFuellen();
    return ok;
}

BOOL CGtrArPrLayoutsSeite::OnKillActive() {
    BOOL const ok = CPropertyPage3d::OnKillActive();
    aktiv = false;
    return ok;
}

void CGtrArPrLayoutsSeite::ListeFuellen() {
    // Clears the selection along with the rows. The template has no LBS_SORT, so row numbers match
    // the order of Seiten(), and each row stores a pointer that it does not own.
    m_liste.ResetContent();
    for (CLayoutViewContainer* page : m_layouts.Seiten()) {
        int const at = m_liste.AddString(page->LayoutName());
        m_liste.SetItemDataPtr(at, page);
    }
}

void CGtrArPrLayoutsSeite::Steuerungen() { UpdateData(FALSE); }

CLayoutViewContainer* CGtrArPrLayoutsSeite::SelektiertesLayout(bool ask) {
    // A missing list window counts as no selection, so the function can be called before the page
    // has been shown.
    int const at = m_liste.GetSafeHwnd() != nullptr ? m_liste.GetCurSel() : LB_ERR;
    if (at == LB_ERR) {
        if (ask)
            AfxMessageBox(PellionLoadString(37), MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    return static_cast<CLayoutViewContainer*>(m_liste.GetItemDataPtr(at));
}

void CGtrArPrLayoutsSeite::OnSelchangeListe() {
    if (CLayoutViewContainer* page = SelektiertesLayout(true)) {
        dateiText = m_layouts.EintragsName(page);
        Steuerungen();
    }
}

void CGtrArPrLayoutsSeite::OnDblclkListe() {
    if (CLayoutViewContainer* page = SelektiertesLayout(false))
        page->ShowView();
}

void CGtrArPrLayoutsSeite::OnLaden() {
    CGtrArchivPresent* modul = m_layouts.Modul();
    platform::OpenFileRequest request;
    request.title = PellionLoadString(87);
    request.filter = PellionLoadString(88);
    request.initialFolder = modul != nullptr ? modul->ProjectPath() : CString();
    request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    CString path;
    bool const ok = platform::AskOpenFileName(request, path);
    if (!ok)
        return;
    CLayoutViewContainer* page = m_layouts.LayoutLaden(path, nullptr);
    if (page == nullptr)
        return;
    // The new page processes this command before it is listed and shown; the module hears of the
    // change last. A cancelled dialog or a failed load leaves the list untouched.
    CGraphModCommand load(L"DurchschlägeLaden", 0);
    page->ProcessGMCommand(&load, L"");
    ListeFuellen();
    page->ShowView();
    if (modul != nullptr)
        modul->LayoutsOderRapportsGeaendert();
}

void CGtrArPrLayoutsSeite::OnEntfernen() {
    if (CLayoutViewContainer* page = SelektiertesLayout(true)) {
        m_layouts.LayoutEntfernen(page);
        // Without the rebuild the row would still hold the pointer to the removed page.
        ListeFuellen();
    }
}

bool CGtrArPrLayoutsSeite::NamenFragen(CString const& title, bool keepTitle, CString& file, CString& pageTitle) {
    CNamenFragenDialog dialog(this);
    dialog.m_seitenTitel = title;
    dialog.m_dateiName = L"Layout-";
    dialog.m_titelBehalten = keepTitle ? 1 : 0;
    // The same dialog object is used for every round, so the user's entries are still there after
    // the message. Only the page title is checked against the loaded pages, and the outputs are
    // written only on success.
    for (;;) {
        if (dialog.DoModal() != IDOK)
            return false;
        if (!m_layouts.IstGeladen(dialog.m_seitenTitel))
            break;
        AfxMessageBox(PellionLoadString(105), MB_OK | MB_ICONERROR);
    }
    file = dialog.m_dateiName;
    pageTitle = dialog.m_seitenTitel;
    return true;
}

void CGtrArPrLayoutsSeite::OnNeu() {
    CString file, title;
    // Cancelling the dialog skips the engine call, and the list is rebuilt only when a page was
    // created.
    if (NamenFragen(PellionLoadString(104), false, file, title) &&
        m_layouts.NeuesLayout(title, LayoutModulName(title), file))
        ListeFuellen();
}

void CGtrArPrLayoutsSeite::OnKlonen() {
    CLayoutViewContainer* source = SelektiertesLayout(true);
    if (source == nullptr)
        return;
    CString proposal;
    // If "X (2)" is itself already loaded, NamenFragen rejects it and asks again.
    proposal.Format(L"%s (2)", source->LayoutName());
    CString file, title;
    if (NamenFragen(proposal, true, file, title) && m_layouts.LayoutKlonen(source, title, LayoutModulName(title), file))
        ListeFuellen();
}

void CGtrArPrLayoutsSeite::OnSpeichernAls() {
    CLayoutViewContainer* page = SelektiertesLayout(true);
    if (page == nullptr)
        return;
    CGtrArchivPresent* modul = m_layouts.Modul();
    platform::SaveFileRequest request;
    request.title = PellionLoadString(103);
    request.filter = PellionLoadString(88);
    request.initialFolder = modul != nullptr ? modul->ProjectPath() : CString();
    // Added when the user types no extension: "kurve" becomes "kurve.sea".
    request.defaultExtension = L"sea";
    request.flags = OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN;
    CString path;
    bool const ok = platform::AskSaveFileName(request, path);
    if (ok && m_layouts.AlsVarianteSpeichern(page, path)) {
        dateiText = m_layouts.EintragsName(page);
        Steuerungen();
    }
}

void CGtrArPrLayoutsSeite::OnVariante() {
    CLayoutViewContainer* page = SelektiertesLayout(true);
    if (page == nullptr)
        return;
    platform::OpenFileRequest request;
    request.title = PellionLoadString(87);
    request.filter = PellionLoadString(88);
    request.initialFolder = CSeaBase::DefaultPath();
    request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    CString path;
    bool const ok = platform::AskOpenFileName(request, path);
    // A cancelled dialog or a failed switch ends here, so only a completed switch is announced
    // below.
    if (!ok || !m_layouts.VarianteWechseln(page, path, true))
        return;
    SFernbedienungTexte texts;
    texts.text1 = page->LayoutName();
    texts.text2 = path;
    m_layouts.Melden(L"Layouts:VarianteWechseln", L"Layouts:ChangeVariant", &texts);
    dateiText = m_layouts.EintragsName(page);
    Steuerungen();
}

void CGtrArPrLayoutsSeite::OnVordergrund() {
    if (CLayoutViewContainer* page = SelektiertesLayout(true)) {
        m_layouts.InDenVordergrund(page);
        ListeFuellen();
    }
}

// Without a selection the engine receives null and no message appears; OnZuordnungen works the
// same way.
void CGtrArPrLayoutsSeite::OnWischen() { m_layouts.Wischen(SelektiertesLayout(false)); }

void CGtrArPrLayoutsSeite::OnDrucken() {
    if (CLayoutViewContainer* page = SelektiertesLayout(true)) {
        m_layouts.SeiteDrucken(page);
        ListeFuellen();
    }
}

void CGtrArPrLayoutsSeite::OnAlleDrucken() { m_layouts.AlleDruckenMelden(); }

void CGtrArPrLayoutsSeite::OnZuordnungen() { m_layouts.ZuordnungenLoesen(SelektiertesLayout(false)); }

// The save pass hands over the check box and, with it, the five number fields.
void CGtrArPrLayoutsSeite::OnDruckerwahl() { UpdateData(TRUE); }

void CGtrArPrLayoutsSeite::OnKombi(UINT id) {
    for (int i = 0; i < 5; ++i)
        if (static_cast<int>(id) == kKombi[i]) {
            int const at = m_kombi[i].GetCurSel();
            if (at == CB_ERR)
                return;
            m_kombi[i].Invalidate();
            // This save pass also writes the row's old number to the engine, so the chosen index
            // must be set after it. With 3 in the field and item 7 chosen, the engine gets 3, then
            // 7, and Steuerungen then shows 7.
            UpdateData(TRUE);
            m_layouts.FarbIndexSetzen(i, at);
            Steuerungen();
        }
}

void CGtrArPrLayoutsSeite::OnMeasureItem(int, LPMEASUREITEMSTRUCT item) {
    if (item == nullptr)
        return;
    // Windows asks for this size while the box is being created, before m_kombi is bound, so it
    // cannot depend on the member controls.
    item->itemHeight = 14;
    item->itemWidth = 30;
}

void CGtrArPrLayoutsSeite::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    // A box without a selection passes item -1, which as an unsigned number is above every index
    // and is rejected here too.
    if (item == nullptr || id < 1270 || id > 1274 || item->itemID >= UINT(m_layouts.FarbAnzahl()))
        return;
    FarbEintragZeichnen(*item, m_layouts.FarbeZuIndex(int(item->itemID)));
}

BOOL CGtrArPrLayoutsSeite::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto const* kopf = reinterpret_cast<NMHDR const*>(lParam);
    if (kopf != nullptr && kopf->code == UDN_DELTAPOS)
        for (int i = 0; i < 5; ++i)
            if (static_cast<int>(kopf->idFrom) == kSpin[i]) {
                auto const* spin = reinterpret_cast<NMUPDOWN const*>(lParam);
                // Brings the engine up to date with the number fields, so that the step below
                // starts from the displayed value.
                UpdateData(TRUE);
                int const neu = m_layouts.FarbIndex(i) + spin->iDelta;
                // Keeps the selection inside the table: index 0 with a step of -1 gives -1, which
                // would clear the box's selection.
                if (neu >= 0 && neu < m_layouts.FarbAnzahl())
                    m_kombi[i].SetCurSel(neu);
                m_kombi[i].Invalidate();
            }
    return CPropertyPage3d::OnNotify(wParam, lParam, result);
}
