#include "archive-presentation/ui/reports/RapportParamEditDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/reports/Rapport.h"
#include "archive-presentation/reports/RapportEditieren.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/reports/RapportBilder.h"

#include "Bellcove/ResourceSea.h"
#include "Fundrel/LibMgr.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {

using Pe = CRapportParamEditDialog;
using Eintrag = CRapportParameterEintragDlg;

constexpr UINT PeTextTitel = 13977;
constexpr UINT PeTextListe = 13978;
constexpr UINT PeTextNeu = 13979;
constexpr UINT PeTextAendern = 13980;
constexpr UINT PeTextLoeschenLinks = 13981;
constexpr UINT PeTextLoeschenRechts = 13989;
constexpr UINT PeTextEintragTitel = 13982;
constexpr UINT PeTextBezeichnung = 13983;
constexpr UINT PeTextNameFeld = 13984;
constexpr UINT PeTextNameHinweis = 13985;
constexpr UINT PeTextWertTitel = 13986;
constexpr UINT PeTextWertFeld = 13987;
constexpr UINT PeTextWertHinweis = 13988;
constexpr UINT PeTextAbbruch = 13953;

constexpr unsigned PeTextLoeschFrage = 111;
constexpr unsigned PeTextSpalteBezeichnung = 186;
constexpr unsigned PeTextUeberschrift = 187;
constexpr unsigned PeTextParameterWaehlen = 190;
constexpr unsigned PeTextSpalteParameter = 77;
constexpr unsigned PeTextSpalteWert = 95;

constexpr DWORD PekKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD PekListe = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate PekEditorVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    330,
    190,
    MAKEINTRESOURCEW(PeTextTitel),
    nullptr,
    0,
    {
        {WC_STATIC, 1600, MAKEINTRESOURCEW(PeTextListe), WS_VISIBLE, 7, 7, 150, 10},
        {WC_EDIT, Pe::IdUeberschrift, L"", ES_READONLY | WS_VISIBLE, 170, 7, 153, 10},
        {WC_LISTVIEW, Pe::IdParameterListe, L"", PekListe, 7, 19, 153, 130},
        {WC_LISTVIEW, Pe::IdWerteListe, L"", PekListe, 170, 19, 153, 130},
        {WC_BUTTON, Pe::IdParameterNeu, MAKEINTRESOURCEW(PeTextNeu), PekKnopf, 7, 153, 48, 14},
        {WC_BUTTON, Pe::IdParameterAendern, MAKEINTRESOURCEW(PeTextAendern), PekKnopf, 59, 153, 48, 14},
        {WC_BUTTON, Pe::IdParameterLoeschen, MAKEINTRESOURCEW(PeTextLoeschenLinks), PekKnopf, 111, 153, 48, 14},
        {WC_BUTTON, Pe::IdWertNeu, MAKEINTRESOURCEW(PeTextNeu), PekKnopf, 170, 153, 48, 14},
        {WC_BUTTON, Pe::IdWertAendern, MAKEINTRESOURCEW(PeTextAendern), PekKnopf, 222, 153, 48, 14},
        {WC_BUTTON, Pe::IdWertLoeschen, MAKEINTRESOURCEW(PeTextLoeschenRechts), PekKnopf, 274, 153, 48, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 273, 172, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration Peg_editorVorlage(Pe::kTemplateId, PekEditorVorlage);

DialogTemplate PeEintragVorlage(UINT titel, UINT feld, UINT hinweis) {
    return DialogTemplate{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        0,
        0,
        0,
        240,
        100,
        MAKEINTRESOURCEW(titel),
        nullptr,
        0,
        {
            {WC_STATIC, 1601, MAKEINTRESOURCEW(PeTextBezeichnung), WS_VISIBLE, 7, 9, 80, 10},
            {WC_EDIT, Eintrag::IdBezeichnung, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 90, 7, 143,
             13},
            {WC_STATIC, 1602, MAKEINTRESOURCEW(feld), WS_VISIBLE, 7, 27, 80, 10},
            {WC_EDIT, Eintrag::IdName, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 90, 25, 143, 13},
            {WC_STATIC, 1603, MAKEINTRESOURCEW(hinweis), WS_VISIBLE, 7, 44, 226, 30},
            {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 129, 80, 50, 14},
            {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(PeTextAbbruch), PekKnopf, 183, 80, 50, 14},
        }};
}

const DialogTemplate PekParameterVorlage = PeEintragVorlage(PeTextEintragTitel, PeTextNameFeld, PeTextNameHinweis);
const DialogTemplate PekWertVorlage = PeEintragVorlage(PeTextWertTitel, PeTextWertFeld, PeTextWertHinweis);
const platform::ui::DialogTemplateRegistration Peg_parameterVorlage(Eintrag::kParameterVorlage, PekParameterVorlage);
const platform::ui::DialogTemplateRegistration Peg_wertVorlage(Eintrag::kWertVorlage, PekWertVorlage);

}  // namespace

// ---- The entry dialog ----

CRapportParameterEintragDlg::CRapportParameterEintragDlg(UINT vorlage, CWnd* eltern)
    : CDialog(vorlage, eltern), m_vorlage(vorlage) {}

INT_PTR CRapportParameterEintragDlg::DoModal() {
    CSwitchResourceDefault const eigene(PellionUiDLL.hResource);
    return CDialog::DoModal();
}

BOOL CRapportParameterEintragDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(rapportbilder::UiText(m_vorlage == kWertVorlage ? PeTextWertTitel : PeTextEintragTitel));
    UpdateData(FALSE);
    return TRUE;
}

void CRapportParameterEintragDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IdBezeichnung, bezeichnung);
    DDX_Text(pDX, IdName, nameOderWert);
}

// ---- The parameter definitions editor ----

BEGIN_MESSAGE_MAP(CRapportParamEditDialog, CDialog3d)
ON_NOTIFY(NM_CLICK, CRapportParamEditDialog::IdParameterListe, OnParameterKlick)
ON_NOTIFY(NM_DBLCLK, CRapportParamEditDialog::IdParameterListe, OnParameterDoppelklick)
ON_NOTIFY(NM_DBLCLK, CRapportParamEditDialog::IdWerteListe, OnWertDoppelklick)
ON_BN_CLICKED(CRapportParamEditDialog::IdParameterNeu, ParameterNeu)
ON_BN_CLICKED(CRapportParamEditDialog::IdParameterAendern, ParameterAendern)
ON_BN_CLICKED(CRapportParamEditDialog::IdParameterLoeschen, ParameterLoeschen)
ON_BN_CLICKED(CRapportParamEditDialog::IdWertNeu, WertNeu)
ON_BN_CLICKED(CRapportParamEditDialog::IdWertAendern, WertAendern)
ON_BN_CLICKED(CRapportParamEditDialog::IdWertLoeschen, WertLoeschen)
END_MESSAGE_MAP()

CRapportParamEditDialog::CRapportParamEditDialog(CRapport* rapport, CResourceSea* sea, CWnd* eltern)
    : CDialog3d(PellionUiDLL, kTemplateId, eltern), m_rapport(rapport), m_sea(sea) {
    SetDialogTitle(PellionUiText(PeTextTitel));
}

INT_PTR CRapportParamEditDialog::DoModal() {
    CSwitchResourceDefault const eigene(PellionUiDLL.hResource);
    return CDialog3d::DoModal();
}

void CRapportParamEditDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdParameterListe, parameterListe);
    DDX_Control(pDX, IdWerteListe, werteListe);
    DDX_Text(pDX, IdUeberschrift, ueberschrift);
}

BOOL CRapportParamEditDialog::OnInitDialog() {
    CSwitchResourceDefault const eigene(PellionUiDLL.hResource);
    ueberschrift = PellionFormatString(PeTextUeberschrift, L" -");
    CDialog3d::OnInitDialog();
    SetWindowText(rapportbilder::UiText(PeTextTitel));
    for (CXListCtrl* l : {static_cast<CXListCtrl*>(&parameterListe), static_cast<CXListCtrl*>(&werteListe)}) {
        l->SetFullRowSelect();
        l->SetHeaderAutoCheckbox(false);
    }
    parameterListe.InsertColumn(0, PellionLoadString(PeTextSpalteBezeichnung), LVCFMT_LEFT, 100);
    parameterListe.InsertColumn(1, PellionLoadString(PeTextSpalteParameter), LVCFMT_LEFT, 100);
    werteListe.InsertColumn(0, PellionLoadString(PeTextSpalteParameter), LVCFMT_LEFT, 100);
    werteListe.InsertColumn(1, PellionLoadString(PeTextSpalteWert), LVCFMT_LEFT, 100);
    parameterListe.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    werteListe.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    D3dLayoutChild(IdParameterListe, CRect(0, 0, 5000, 10000));
    D3dLayoutChild(IdWerteListe, CRect(5000, 0, 10000, 10000));
    D3dLayoutChild(IdUeberschrift, CRect(5000, 0, 10000, 0));
    for (int id : {int(IdParameterNeu), int(IdParameterAendern), int(IdParameterLoeschen)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    for (int id : {int(IdWertNeu), int(IdWertAendern), int(IdWertLoeschen)})
        D3dLayoutChild(id, CRect(5000, 10000, 5000, 10000));
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    UpdateData(FALSE);
    ParameterListeFuellen();
    return TRUE;
}

INT_PTR CRapportParamEditDialog::Eintrag(CRapportParameterEintragDlg& dialog) {
    CSwitchResourceDefault const eigene(PellionUiDLL.hResource);
    return eintragZeigen ? eintragZeigen(dialog) : dialog.DoModal();
}

void CRapportParamEditDialog::ParameterListeFuellen() {
    parameterListe.DeleteAllItems();
    if (m_rapport == nullptr || m_sea == nullptr)
        return;
    for (CRapportVariable& v : m_rapport->Parameter.variablen) {
        int const zeile = parameterListe.AddItem(v.Titel(), &v);
        parameterListe.SetItemText(zeile, 1, v.Name());
    }
}

void CRapportParamEditDialog::WerteListeFuellen(CRapportVariable* parameter) {
    werteListe.DeleteAllItems();
    ueberschrift =
        PellionFormatString(PeTextUeberschrift, parameter != nullptr ? parameter->Titel().GetString() : L"-");
    UpdateData(FALSE);
    if (parameter == nullptr)
        return;
    for (SRapportWert& wert : parameter->auswahl) {
        int const zeile = werteListe.AddItem(wert.text, &wert);
        werteListe.SetItemText(zeile, 1, wert.wert);
    }
}

CRapportVariable* CRapportParamEditDialog::GewaehlterParameter() const {
    int const zeile = parameterListe.GetSafeHwnd() != nullptr ? parameterListe.GetSelectedItem() : -1;
    return zeile >= 0 ? parameterListe.GetItemDataPtr(zeile) : nullptr;
}

SRapportWert* CRapportParamEditDialog::GewaehlterWert() const {
    int const zeile = werteListe.GetSafeHwnd() != nullptr ? werteListe.GetSelectedItem() : -1;
    return zeile >= 0 ? werteListe.GetItemDataPtr(zeile) : nullptr;
}

void CRapportParamEditDialog::OnParameterKlick(NMHDR* kopf, LRESULT* ergebnis) {
    if (ergebnis != nullptr)
        *ergebnis = 0;
    auto const* info = reinterpret_cast<NMITEMACTIVATE const*>(kopf);
    ParameterGeklickt(info != nullptr ? info->iItem : -1);
}

void CRapportParamEditDialog::ParameterGeklickt(int zeile) {
    if (zeile < 0) {
        WerteListeFuellen(nullptr);
        return;
    }
    parameterListe.SetItemState(zeile, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    WerteListeFuellen(parameterListe.GetItemDataPtr(zeile));
}

void CRapportParamEditDialog::OnParameterDoppelklick(NMHDR*, LRESULT* ergebnis) {
    if (ergebnis != nullptr)
        *ergebnis = 0;
    ParameterAendern();
}

void CRapportParamEditDialog::OnWertDoppelklick(NMHDR*, LRESULT* ergebnis) {
    if (ergebnis != nullptr)
        *ergebnis = 0;
    WertAendern();
}

void CRapportParamEditDialog::ParameterNeu() {
    if (m_rapport == nullptr)
        return;
    CRapportParameterEintragDlg dialog(CRapportParameterEintragDlg::kParameterVorlage, this);
    if (Eintrag(dialog) != IDOK)
        return;
    CString const fehler = rapport::ParameterNameFehler(*m_rapport, dialog.nameOderWert);
    if (!fehler.IsEmpty()) {
        AfxMessageBox(fehler, MB_OK | MB_ICONERROR);
        return;
    }
    rapport::ParameterAnlegen(*m_rapport, dialog.nameOderWert, dialog.bezeichnung);
    ParameterListeFuellen();
    WerteListeFuellen(nullptr);
}

void CRapportParamEditDialog::ParameterAendern() {
    CRapportVariable* parameter = GewaehlterParameter();
    if (parameter == nullptr)
        return;
    CRapportParameterEintragDlg dialog(CRapportParameterEintragDlg::kParameterVorlage, this);
    dialog.bezeichnung = parameter->Titel();
    dialog.nameOderWert = parameter->Name();
    if (Eintrag(dialog) != IDOK)
        return;
    CString const fehler = rapport::ParameterNameFehler(*m_rapport, dialog.nameOderWert, parameter);
    if (!fehler.IsEmpty()) {
        AfxMessageBox(fehler, MB_OK | MB_ICONERROR);
        return;
    }
    parameter->NameUndTitelSetzen(dialog.nameOderWert, dialog.bezeichnung);
    ParameterListeFuellen();
    WerteListeFuellen(nullptr);
}

void CRapportParamEditDialog::ParameterLoeschen() {
    CRapportVariable* parameter = GewaehlterParameter();
    if (parameter == nullptr)
        return;
    if (AfxMessageBox(PellionFormatString(PeTextLoeschFrage, parameter->Titel()), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    auto& liste = m_rapport->Parameter.variablen;
    liste.erase(liste.begin() + (parameter - liste.data()));
    ParameterListeFuellen();
    WerteListeFuellen(nullptr);
}

bool CRapportParamEditDialog::WertParameterFehlt() const {
    if (GewaehlterParameter() != nullptr)
        return false;
    AfxMessageBox(PellionLoadString(PeTextParameterWaehlen), MB_OK | MB_ICONINFORMATION);
    return true;
}

void CRapportParamEditDialog::WertNeu() {
    if (WertParameterFehlt())
        return;
    CRapportParameterEintragDlg dialog(CRapportParameterEintragDlg::kWertVorlage, this);
    if (Eintrag(dialog) != IDOK)
        return;
    CRapportVariable* parameter = GewaehlterParameter();
    rapport::ParameterWertHinzufuegen(*parameter, SRapportWert(dialog.nameOderWert, dialog.bezeichnung));
    WerteListeFuellen(parameter);
}

void CRapportParamEditDialog::WertAendern() {
    SRapportWert* wert = GewaehlterWert();
    if (wert == nullptr || WertParameterFehlt())
        return;
    CRapportParameterEintragDlg dialog(CRapportParameterEintragDlg::kWertVorlage, this);
    dialog.bezeichnung = wert->text;
    dialog.nameOderWert = wert->wert;
    if (Eintrag(dialog) != IDOK)
        return;
    CRapportVariable* parameter = GewaehlterParameter();
    parameter->AuswahlErsetzen(*wert, SRapportWert(dialog.nameOderWert, dialog.bezeichnung));
    WerteListeFuellen(parameter);
}

void CRapportParamEditDialog::WertLoeschen() {
    SRapportWert* wert = GewaehlterWert();
    if (wert == nullptr || WertParameterFehlt())
        return;
    if (AfxMessageBox(PellionFormatString(PeTextLoeschFrage, wert->text), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CRapportVariable* parameter = GewaehlterParameter();
    parameter->AuswahlEntfernen(SRapportWert(*wert));
    WerteListeFuellen(parameter);
}

void CRapportParamEditDialog::OnOK() {
    // The edits are in the report: the page's save writes them with its parameters.
    if (speichern)
        speichern();
    else if (m_sea != nullptr)
        m_sea->UpdateIfPossible();
    EndDialog(IDOK);
}
