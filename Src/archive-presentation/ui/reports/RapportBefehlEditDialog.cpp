#include "archive-presentation/ui/reports/RapportBefehlEditDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/layouts/GraphikZuordnenDialog.h"
#include "archive-presentation/ui/reports/RapportBilder.h"

#include "graphic-modules/GraphMod.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using Edit = CRapportBefehlEditDialog;
using Assi = CRapportBefehlAssistent;

constexpr UINT BdTextEditTitel = 13940;
constexpr UINT BdTextErsterLabel = 13941;
constexpr UINT BdTextAbbruch = 13953;
constexpr UINT BdTextAssistent = 13954;
constexpr UINT BdTextAssiTitel = 13955;
constexpr UINT BdTextAssiFrage = 13956;
constexpr UINT BdTextWaehlen = 13957;
constexpr unsigned BdTextNeuesElement = 138;
constexpr unsigned BdTextOhneModul = 13933;

constexpr DWORD BdkFeld = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

DialogTemplate BdEditVorlage() {
    DialogTemplate vorlage{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                           0,
                           0,
                           0,
                           300,
                           152,
                           MAKEINTRESOURCEW(BdTextEditTitel),
                           nullptr,
                           0,
                           {}};
    // Command, object and arguments on the left, numbers and key texts on the right.
    for (int i = 0; i < 12; ++i) {
        bool const links = i < 4;
        short const x = links ? 7 : 155;
        short const y = short(7 + (links ? i : i - 4) * 15);
        short const breite = links ? 95 : 90;
        vorlage.items.push_back({WC_STATIC, UINT(1600 + i), MAKEINTRESOURCEW(BdTextErsterLabel + UINT(i)), WS_VISIBLE,
                                 x, short(y + 2), 45, 10});
        vorlage.items.push_back({WC_EDIT, UINT(Edit::kFeldIds[i]), L"", BdkFeld, short(x + 48), y, breite, 13});
    }
    vorlage.items.push_back({WC_BUTTON, Edit::IdAssistent, MAKEINTRESOURCEW(BdTextAssistent),
                             BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 132, 70, 14});
    vorlage.items.push_back(
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 186, 132, 50, 14});
    vorlage.items.push_back({WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(BdTextAbbruch),
                             BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 243, 132, 50, 14});
    return vorlage;
}

const DialogTemplate BdkEditVorlage = BdEditVorlage();
const platform::ui::DialogTemplateRegistration Bdg_editVorlage(Edit::kTemplateId, BdkEditVorlage);

const DialogTemplate BdkAssiVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    220,
    220,
    MAKEINTRESOURCEW(BdTextAssiTitel),
    nullptr,
    0,
    {
        {WC_STATIC, 1601, MAKEINTRESOURCEW(BdTextAssiFrage), WS_VISIBLE, 7, 5, 206, 10},
        {WC_LISTVIEW, Assi::IdVorlagen, L"",
         LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 17, 206, 140},
        {WC_BUTTON, Assi::IdWaehlen, MAKEINTRESOURCEW(BdTextWaehlen), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 50, 162,
         120, 14},
        {WC_EDIT, Assi::IdAuswahl, L"", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 7, 181, 206, 13},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(BdTextAbbruch), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 200, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 163, 200, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration Bdg_assiVorlage(Assi::kTemplateId, BdkAssiVorlage);

}  // namespace

// ---- The command edit dialog ----

BEGIN_MESSAGE_MAP(CRapportBefehlEditDialog, CDialog3d)
ON_BN_CLICKED(CRapportBefehlEditDialog::IdAssistent, AssistentRufen)
END_MESSAGE_MAP()

CRapportBefehlEditDialog::CRapportBefehlEditDialog(CWnd* eltern) : CDialog3d(PellionUiDLL, kTemplateId, eltern) {
    SetDialogTitle(PellionUiText(BdTextEditTitel));
}

INT_PTR CRapportBefehlEditDialog::DoModal() {
    CSwitchResourceDefault const eigene(PellionUiDLL.hResource);
    return CDialog3d::DoModal();
}

void CRapportBefehlEditDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    for (size_t i = 0; i < texte.size(); ++i)
        DDX_Text(pDX, kFeldIds[i], texte[i]);
}

BOOL CRapportBefehlEditDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(platform::ui::DialogTemplateText(BdkEditVorlage, BdkEditVorlage.caption, PellionUiDLL.hResource));
    for (int id : kFeldIds)
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdAssistent, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    UpdateData(FALSE);
    return TRUE;
}

void CRapportBefehlEditDialog::BefehlLaden(CRapportBefehl const& befehl) {
    texte = rapport::BefehlFelderLaden(befehl);
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

void CRapportBefehlEditDialog::BefehlSchreiben(CRapportBefehl& befehl) const {
    rapport::BefehlFelderSchreiben(texte, befehl);
}

void CRapportBefehlEditDialog::AssistentRufen() {
    CRapportBefehlAssistent assistent(this);
    assistent.layoutWurzel = layoutWurzel;
    if ((assistentZeigen ? assistentZeigen(assistent) : assistent.DoModal()) != IDOK)
        return;
    BefehlLaden(assistent.befehl);
}

// ---- The command assistant ----

BEGIN_MESSAGE_MAP(CRapportBefehlAssistent, CDialog3d)
ON_BN_CLICKED(CRapportBefehlAssistent::IdWaehlen, GrafikmodulWaehlen)
ON_NOTIFY(NM_DBLCLK, CRapportBefehlAssistent::IdVorlagen, OnVorlageDoppelklick)
END_MESSAGE_MAP()

CRapportBefehlAssistent::CRapportBefehlAssistent(CWnd* eltern)
    : CDialog3d(PellionUiDLL, kTemplateId, eltern), deutsch(rapport::AssistentDeutsch()) {
    SetDialogTitle(PellionUiText(BdTextAssiTitel));
    rapportbilder::Laden(bilder);
}

CRapportBefehlAssistent::~CRapportBefehlAssistent() = default;

INT_PTR CRapportBefehlAssistent::DoModal() {
    CSwitchResourceDefault const eigene(PellionUiDLL.hResource);
    return CDialog3d::DoModal();
}

void CRapportBefehlAssistent::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdVorlagen, vorlagen);
    DDX_Text(pDX, IdAuswahl, auswahlText);
}

BOOL CRapportBefehlAssistent::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(platform::ui::DialogTemplateText(BdkAssiVorlage, BdkAssiVorlage.caption, PellionUiDLL.hResource));
    D3dLayoutChild(IdVorlagen, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdWaehlen, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IdAuswahl, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    vorlagen.SetImageList(&bilder, LVSIL_SMALL);
    // The extended list keeps its rows' data by column: one column, which list mode does not head.
    CRect innen;
    vorlagen.GetClientRect(&innen);
    vorlagen.InsertColumn(0, L"", LVCFMT_LEFT, innen.Width());
    VorlagenFuellen();
    UpdateData(FALSE);
    return TRUE;
}

void CRapportBefehlAssistent::VorlagenFuellen() {
    vorlagen.DeleteAllItems();
    for (int i = 0; i < rapport::VorlagenAnzahl; ++i) {
        int const zeile = vorlagen.InsertItem(i, rapport::VorlagenText(i, deutsch), nullptr, i);
        vorlagen.SetItemImage(zeile, 0, rapport::VorlagenIcon(i));
    }
}

void CRapportBefehlAssistent::OnVorlageDoppelklick(NMHDR* kopf, LRESULT* ergebnis) {
    if (ergebnis != nullptr)
        *ergebnis = 0;
    auto const* info = reinterpret_cast<NMITEMACTIVATE const*>(kopf);
    if (info != nullptr && info->iItem >= 0)
        OnOK();
}

void CRapportBefehlAssistent::OnOK() {
    UpdateData(TRUE);
    int const zeile = vorlagen.GetSelectedItem();
    if (zeile < 0)
        return;
    int const vorlage = vorlagen.GetItemData(zeile);
    rapport::BefehlAusVorlage(vorlage, deutsch, layoutName, modulName, befehl);
    if (auswahlText.IsEmpty() && rapport::VorlageBrauchtModul(vorlage) &&
        AfxMessageBox(PellionLoadString(BdTextOhneModul), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDOK);
}

CGraphMod* CRapportBefehlAssistent::ErstesModul(CDatenBox const& box) {
    POSITION pos = box.graphZuordnungen.GetStartPosition();
    if (pos == nullptr)
        return nullptr;
    CString code;
    void* wert = nullptr;
    box.graphZuordnungen.GetNextAssoc(pos, code, wert);
    return static_cast<CGraphMod*>(wert);
}

void CRapportBefehlAssistent::GrafikmodulWaehlen() {
    CDatenBox box;
    box.name = PellionLoadString(BdTextNeuesElement);
    box.typ = 3;
    box.datenquellenArten = 9;
    box.layoutWurzel = layoutWurzel;
    CGraphikZuordnenDialog dialog(nullptr, nullptr, nullptr, nullptr);
    dialog.LayoutWurzel(layoutWurzel);
    dialog.Vorgabe(&box);
    INT_PTR const antwort = zuordnenZeigen ? zuordnenZeigen(dialog) : dialog.DoModal();
    if (antwort == IDOK) {
        if (CGraphMod* modul = ErstesModul(box)) {
            CGraphMod const* seite = modul->TopGraphModule() != nullptr ? modul->TopGraphModule() : modul;
            layoutName = seite->Name();
            modulName = modul->Name();
            auswahlText = layoutName + L" / " + modulName;
        }
    }
    box.GraphZuordnungenLoesen();
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}
