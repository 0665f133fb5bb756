#include "archive-presentation/ui/GtrArPrDaten.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/data-page/DatenBaumAnsicht.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/ui/PellionUiDll.h"

#include "Bellcove/PrWin.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"

#include <vector>

namespace {

using DS = CGtrArPrDaten;

constexpr DWORD kDatenSeite = WS_CHILD | DS_CONTROL;
constexpr DWORD kDatenKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDatenCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDatenRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;

const DialogTemplate kDatenVorlage{
    kDatenSeite,
    0,
    0,
    0,
    300,
    190,
    L"Daten",
    nullptr,
    0,
    {
        {WC_TREEVIEW, DS::IdBaum, L"",
         TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP | WS_BORDER |
             WS_TABSTOP | WS_VISIBLE,
         7, 7, 180, 176},
        {WC_BUTTON, DS::IdDarstellenIn, L"Darstellen in...", kDatenKnopf, 192, 7, 101, 14},
        {WC_BUTTON, DS::IdAnzeigen, L"Anzeigen", kDatenKnopf, 192, 24, 101, 14},
        {WC_BUTTON, DS::IdWegwischen, L"Wegwischen", kDatenKnopf, 192, 41, 101, 14},
        {WC_BUTTON, DS::IdFilterGruppe, L"Messungen", BS_GROUPBOX | WS_VISIBLE, 192, 59, 101, 48},
        {WC_BUTTON, DS::IdAlle, L"alle zeigen", kDatenRadio | WS_GROUP | WS_TABSTOP, 197, 69, 92, 10},
        {WC_BUTTON, DS::IdNurMarkierte, L"nur markierte zeigen", kDatenRadio, 197, 81, 92, 10},
        {WC_BUTTON, DS::IdNurUnmarkierte, L"nur unmarkierte zeigen", kDatenRadio, 197, 93, 92, 10},
        {WC_BUTTON, DS::IdGrenzen, L"Grenzen zeigen", kDatenCheck | WS_GROUP, 192, 112, 101, 10},
        {WC_BUTTON, DS::IdNurLetzteGrenze, L"nur letzte Grenze", kDatenCheck, 200, 124, 93, 10},
        {WC_BUTTON, DS::IdRekursiv, L"rekursiv anzeigen", kDatenCheck, 192, 136, 101, 10},
        {WC_BUTTON, DS::IdAuswerten, L"Auswerten...", kDatenKnopf, 192, 169, 101, 14},
    }};
const platform::ui::DialogTemplateRegistration g_datenVorlage(DS::kTemplateId, kDatenVorlage);

const std::vector<MenuTemplateItem> kDatenMenue{{MF_POPUP,
                                                 0,
                                                 L"Daten",
                                                 {{MF_STRING, DS::MenueAnzeigen, L"Anzeigen", {}},
                                                  {MF_STRING, DS::MenueWegwischen, L"Wegwischen", {}},
                                                  {MF_STRING, DS::MenueDarstellenIn, L"Darstellen in...", {}},
                                                  {MF_SEPARATOR, 0, L"", {}},
                                                  {MF_STRING, DS::MenueDatenInfo, L"Daten-Info", {}}}}};
const platform::ui::MenuTemplateRegistration g_datenMenue(DS::kMenueId, kDatenMenue);

CString DatenMitName(wchar_t const* muster, CString const& name) {
    CString text(muster);
    text.Replace(L"%1", name);
    return text;
}

bool DatenHatZuordnungen(CDatenBox const* box) { return box->graphZuordnungen.GetCount() > 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CGtrArPrDaten, CPropertyPage3d)
ON_BN_CLICKED(CGtrArPrDaten::IdDarstellenIn, OnDarstellenIn)
ON_BN_CLICKED(CGtrArPrDaten::IdAnzeigen, OnAnzeigen)
ON_BN_CLICKED(CGtrArPrDaten::IdWegwischen, OnWegwischen)
ON_COMMAND(CGtrArPrDaten::MenueDarstellenIn, OnDarstellenIn)
ON_COMMAND(CGtrArPrDaten::MenueAnzeigen, OnAnzeigen)
ON_COMMAND(CGtrArPrDaten::MenueWegwischen, OnWegwischen)
ON_BN_CLICKED(CGtrArPrDaten::IdAlle, OnMarkierungsFilter)
ON_BN_CLICKED(CGtrArPrDaten::IdNurMarkierte, OnMarkierungsFilter)
ON_BN_CLICKED(CGtrArPrDaten::IdNurUnmarkierte, OnMarkierungsFilter)
ON_BN_CLICKED(CGtrArPrDaten::IdGrenzen, OnOptionGeaendert)
ON_BN_CLICKED(CGtrArPrDaten::IdRekursiv, OnOptionGeaendert)
ON_BN_CLICKED(CGtrArPrDaten::IdNurLetzteGrenze, OnOptionGeaendert)
ON_NOTIFY(TVN_SELCHANGED, CGtrArPrDaten::IdBaum, OnSelchangedBaum)
ON_NOTIFY(NM_DBLCLK, CGtrArPrDaten::IdBaum, OnDblclkBaum)
ON_NOTIFY(NM_RCLICK, CGtrArPrDaten::IdBaum, OnRclickBaum)
ON_COMMAND_RANGE(6000, 6099, OnDatenMenue)
END_MESSAGE_MAP()

CGtrArPrDaten::CGtrArPrDaten(CGtrArPrDatenBaum& baum)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, CString(L"Daten")), m_baum(baum) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CGtrArPrDaten::CGtrArPrDaten(CGtrArchivPresent& module)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, CString(L"Daten")), m_module(&module),
      m_kommandos(module.DatenKommandos()), m_baum(*module.DatenBaum()) {
    m_psp.dwFlags &= ~PSP_HASHELP;
    OptionenHolen();
    module.DatenFensterSetzen(this);
}

CGtrArPrDaten::~CGtrArPrDaten() {
    if (m_module != nullptr)
        m_module->DatenFensterSetzen(nullptr);
}

void CGtrArPrDaten::OptionenHolen() {
    if (m_kommandos == nullptr)
        return;
    grenzenZeigen = m_kommandos->grenzenZeigen ? 1 : 0;
    nurLetzteGrenze = m_kommandos->nurLetzteGrenze ? 1 : 0;
    markierungsFilter = m_kommandos->markierungsFilter;
    rekursiv = m_kommandos->rekursivAnzeigen;
    option16 = m_kommandos->optionBit16;
    zuordnungsSee = m_kommandos->aktuelleSee;
}

void CGtrArPrDaten::OptionenAbgeben() {
    if (m_kommandos == nullptr)
        return;
    m_kommandos->grenzenZeigen = grenzenZeigen != 0;
    m_kommandos->nurLetzteGrenze = nurLetzteGrenze != 0;
    m_kommandos->markierungsFilter = markierungsFilter;
    m_kommandos->rekursivAnzeigen = rekursiv;
}

void CGtrArPrDaten::ZeigeDatenSeite() {
    if (m_module != nullptr)
        m_module->ZeigeDatenSeite();
}

bool CGtrArPrDaten::FensterDa() const { return GetSafeHwnd() != nullptr; }

void CGtrArPrDaten::BoxWaehlen(CDatenBox* box) {
    if (box == nullptr || box->baumEintrag == nullptr || m_baumCtrl.GetSafeHwnd() == nullptr)
        return;
    auto* const item = static_cast<HTREEITEM>(box->baumEintrag);
    m_baumCtrl.SelectItem(item);
    m_baumCtrl.EnsureVisible(item);
    UpdateWindow();
}

void CGtrArPrDaten::OptionenZeigen() {
    OptionenHolen();
    if (GetSafeHwnd() == nullptr)
        return;
    UpdateData(FALSE);
    if (CWnd* letzte = GetDlgItem(IdNurLetzteGrenze))
        letzte->EnableWindow(grenzenZeigen != 0);
}

// Neither the absolute-orders display option nor the forming of extractions exist yet.
void CGtrArPrDaten::AbsoluteOrdnungSetzen(bool) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s\n", L"Daten: absolute orders: not available yet");
}

void CGtrArPrDaten::ExtraktionBilden(CDatenBox* box, int) {
    if (box != nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s: extraction: not available yet\n",
                      box->name.GetString());
}

void CGtrArPrDaten::DoDataExchange(CDataExchange* pDX) {
    if (!pDX->m_bSaveAndValidate)
        OptionenHolen();
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdBaum, m_baumCtrl);
    DDX_Check(pDX, IdGrenzen, grenzenZeigen);
    DDX_Radio(pDX, IdAlle, markierungsFilter);
    DDX_Check(pDX, IdRekursiv, rekursiv);
    DDX_Check(pDX, IdNurLetzteGrenze, nurLetzteGrenze);
    if (pDX->m_bSaveAndValidate)
        OptionenAbgeben();
}

BOOL CGtrArPrDaten::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    D3dLayoutChild(IdBaum, CRect(0, 0, 100, 100));
    for (int id : {int(IdDarstellenIn), int(IdAnzeigen), int(IdWegwischen), int(IdFilterGruppe), int(IdAlle),
                   int(IdNurMarkierte), int(IdNurUnmarkierte), int(IdGrenzen), int(IdNurLetzteGrenze), int(IdRekursiv),
                   int(IdAuswerten)})
        D3dLayoutChild(id, CRect(100, 0, 100, 0));
    return TRUE;
}

BOOL CGtrArPrDaten::OnSetActive() {
    BOOL const ok = CPropertyPage3d::OnSetActive();
    aktiv = true;
    BaumFuellen();
    if (CWnd* letzte = GetDlgItem(IdNurLetzteGrenze))
        letzte->EnableWindow(grenzenZeigen != 0);
    return ok;
}

BOOL CGtrArPrDaten::OnKillActive() {
    BOOL const ok = CPropertyPage3d::OnKillActive();
    aktiv = false;
    return ok;
}

int CGtrArPrDaten::DarstellungsFlags() const {
    int flags = markierungsFilter;
    if (grenzenZeigen != 0) {
        flags += 0x4;
        if (nurLetzteGrenze != 0)
            flags += 0x100;
    }
    return flags;
}

void CGtrArPrDaten::BaumFuellen() {
    if (m_baumCtrl.GetSafeHwnd() == nullptr)
        return;
    m_baumCtrl.DeleteAllItems();
    m_baum.wurzel.BaumEintraegeVergessen();
    std::vector<HTREEITEM> eltern;
    HTREEITEM wurzelItem = nullptr;
    HTREEITEM aktuellesItem = nullptr;
    for (SDatenBaumEintrag const& e : CDatenBaumAnsicht::Eintraege(m_baum, alleInfos)) {
        eltern.resize(size_t(e.tiefe));
        HTREEITEM const item = m_baumCtrl.InsertItem(e.text, e.bild, e.bildSelektiert,
                                                     eltern.empty() ? TVI_ROOT : eltern.back(), TVI_LAST);
        m_baumCtrl.SetItemData(item, reinterpret_cast<DWORD_PTR>(e.box));
        e.box->baumEintrag = item;
        if (e.tiefe == 0)
            wurzelItem = item;
        if (e.box == aktuelleBox)
            aktuellesItem = item;
        eltern.push_back(item);
    }
    if (wurzelItem != nullptr)
        m_baumCtrl.Expand(wurzelItem, TVE_EXPAND);
    if (aktuellesItem != nullptr) {
        m_baumCtrl.EnsureVisible(aktuellesItem);
        m_baumCtrl.SelectItem(aktuellesItem);
    }
}

CDatenBox* CGtrArPrDaten::SelektierteBox() {
    if (m_baumCtrl.GetSafeHwnd() == nullptr)
        return nullptr;
    HTREEITEM const item = m_baumCtrl.GetSelectedItem();
    return item != nullptr ? reinterpret_cast<CDatenBox*>(m_baumCtrl.GetItemData(item)) : nullptr;
}

void CGtrArPrDaten::OnSelchangedBaum(NMHDR*, LRESULT* ergebnis) {
    *ergebnis = 0;
    UpdateData(TRUE);
    CDatenBox* box = SelektierteBox();
    if (box == nullptr || box == &m_baum.wurzel)
        return;
    aktuelleBox = box;
    ZuordnungenLesen(box);
    struct Knopf {
        int id;
        wchar_t const* muster;
    };
    for (Knopf k : {Knopf{IdDarstellenIn, L"'%1' darstellen in..."}, Knopf{IdWegwischen, L"'%1' wegwischen"},
                    Knopf{IdAnzeigen, L"'%1' anzeigen"}})
        if (CWnd* knopf = GetDlgItem(k.id))
            knopf->SetWindowText(DatenMitName(k.muster, box->name));
    AnzeigenFreigeben();
}

void CGtrArPrDaten::ZuordnungenLesen(CDatenBox* box) {
    if (!DatenHatZuordnungen(box) && zuordnungsSee != nullptr)
        box->GraphZuordnungenLookup(zuordnungsSee, 1, false);
}

void CGtrArPrDaten::AnzeigenFreigeben() {
    CWnd* knopf = GetDlgItem(IdAnzeigen);
    if (knopf == nullptr)
        return;
    bool frei = true;
    if (CDatenBox* box = aktuelleBox; box != nullptr) {
        if (rekursiv != 0)
            frei = !(box->unterboxen.IsEmpty() && !DatenHatZuordnungen(box));
        else
            frei = box->HatDaten(false) && DatenHatZuordnungen(box);
    }
    knopf->EnableWindow(frei);
}

void CGtrArPrDaten::OnAnzeigen() {
    UpdateData(TRUE);
    SelektionAnzeigen(0);
}

bool CGtrArPrDaten::SelektionAnzeigen(int extraFlags) {
    CDatenBox* box = SelektierteBox();
    if (box == nullptr)
        return false;
    if (m_kommandos != nullptr)
        option16 = m_kommandos->optionBit16;
    int const flags = DarstellungsFlags() | (option16 ? 0x10 : 0) | extraFlags;
    if (rekursiv != 0 && !box->unterboxen.IsEmpty()) {
        std::function<void(CDatenBox*)> rekursivZeigen = [&](CDatenBox* b) {
            if (b->HatDaten(false) && DatenHatZuordnungen(b) && anzeigen)
                anzeigen(b, flags);
            for (POSITION pos = b->unterboxen.GetHeadPosition(); pos != nullptr;)
                rekursivZeigen(static_cast<CDatenBox*>(b->unterboxen.GetNext(pos)));
        };
        rekursivZeigen(box);
        return true;
    }
    if (!box->HatDaten(false)) {
        AfxMessageBox(DatenMitName(L"%1: keine Daten vorhanden.", box->PfadName()), MB_OK | MB_ICONINFORMATION);
        return true;
    }
    ZuordnungenLesen(box);
    if (!DatenHatZuordnungen(box)) {
        OnDarstellenIn();
        return true;
    }
    if (anzeigen)
        anzeigen(box, flags);
    return true;
}

void CGtrArPrDaten::Wegwischen(CDatenBox* box) {
    if (wegwischen)
        wegwischen(box);
    for (POSITION pos = box->unterboxen.GetHeadPosition(); pos != nullptr;)
        Wegwischen(static_cast<CDatenBox*>(box->unterboxen.GetNext(pos)));
}

void CGtrArPrDaten::OnWegwischen() {
    UpdateData(TRUE);
    if (CDatenBox* box = SelektierteBox())
        Wegwischen(box);
}

void CGtrArPrDaten::OnDarstellenIn() {
    CDatenBox* box = SelektierteBox();
    if (box == nullptr)
        return;
    ZuordnungenLesen(box);
    if (darstellenIn)
        darstellenIn(box);
}

void CGtrArPrDaten::OnOptionGeaendert() {
    UpdateData(TRUE);
    if (CWnd* letzte = GetDlgItem(IdNurLetzteGrenze))
        letzte->EnableWindow(grenzenZeigen != 0);
    if (darstellungAktualisieren)
        darstellungAktualisieren(0x20 | DarstellungsFlags());
    if (rekursiv != 0)
        if (CWnd* knopf = GetDlgItem(IdAnzeigen))
            knopf->EnableWindow(TRUE);
}

void CGtrArPrDaten::OnMarkierungsFilter() {
    UpdateData(TRUE);
    if (darstellungAktualisieren)
        darstellungAktualisieren(0x80 | DarstellungsFlags());
}

void CGtrArPrDaten::OnDblclkBaum(NMHDR*, LRESULT* ergebnis) {
    OnAnzeigen();
    *ergebnis = 1;
}

void CGtrArPrDaten::OnRclickBaum(NMHDR*, LRESULT* ergebnis) {
    *ergebnis = 0;
    HTREEITEM item = m_baumCtrl.GetDropHilightItem();
    if (item == nullptr)
        item = m_baumCtrl.GetSelectedItem();
    if (item == nullptr)
        return;
    m_baumCtrl.SelectItem(item);
    auto* box = reinterpret_cast<CDatenBox*>(m_baumCtrl.GetItemData(item));
    if (m_menue.GetSafeHmenu() != nullptr)
        m_menue.DestroyMenu();
    if (!m_menue.LoadMenu(kMenueId))
        return;
    CMenu* popup = m_menue.GetSubMenu(0);
    if (!DatenHatZuordnungen(box)) {
        popup->EnableMenuItem(MenueAnzeigen, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(MenueWegwischen, MF_BYCOMMAND | MF_GRAYED);
    }
    if (box->KontextMenueErgaenzen(popup) > 0) {
        CString text;
        popup->GetMenuString(MenueDatenInfo, text, MF_BYCOMMAND);
        popup->AppendMenu(MF_SEPARATOR);
        popup->AppendMenu(MF_STRING, MenueDatenInfo, text);
    }
    CRect rechteck;
    m_baumCtrl.GetItemRect(item, &rechteck, TRUE);
    m_baumCtrl.ClientToScreen(&rechteck);
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_TOPALIGN, rechteck.CenterPoint().x, rechteck.bottom, this);
}

void CGtrArPrDaten::OnDatenMenue(UINT id) {
    int const index = int(id) - int(MenueDatenInfo);
    if (index < 0 || index > 99)
        return;
    CDatenBox* box = SelektierteBox();
    if (box == nullptr)
        return;
    if (index > 0)
        box->KontextMenueKommando(index);
    else if (datenInfo)
        datenInfo(box);
}
