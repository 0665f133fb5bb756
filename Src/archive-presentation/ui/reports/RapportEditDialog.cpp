#include "archive-presentation/ui/reports/RapportEditDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/RapportEditieren.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/reports/RapportBefehlEditDialog.h"
#include "archive-presentation/ui/reports/RapportBilder.h"
#include "archive-presentation/ui/reports/RapportParamEditDialog.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"

namespace {

using Ed = CRapportEditDialog;

constexpr UINT EdTextTitel = 13958;
constexpr UINT EdTextLeer = 42255;
constexpr UINT EdTextName = 13959;
constexpr UINT EdTextTyp = 13960;
constexpr UINT EdTextHilfs = 13961;
constexpr UINT EdTextErsetzen = 13962;
constexpr UINT EdTextParameter = 13963;
constexpr UINT EdTextEinfuegen = 13964;
constexpr UINT EdTextAendern = 13965;
constexpr UINT EdTextLoeschen = 13966;
constexpr UINT EdTextNeu = 13967;
constexpr UINT EdTextDuplizieren = 13968;
constexpr UINT EdTextVor = 13969;
constexpr UINT EdTextZurueck = 13970;
constexpr UINT EdTextAnfang = 13971;
constexpr UINT EdTextEnde = 13972;
constexpr UINT EdTextErsterTyp = 13973;

constexpr unsigned EdTextBitteWaehlen = 37;
constexpr unsigned EdTextLoeschFrage = 111;
constexpr unsigned EdTextEinzufuegen = 240;

constexpr DWORD EdkKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD EdkBildKnopf = BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate EdkEditorVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    400,
    228,
    MAKEINTRESOURCEW(EdTextTitel),
    nullptr,
    0,
    {
        {WC_STATIC, 1600, MAKEINTRESOURCEW(EdTextName), WS_VISIBLE, 7, 9, 35, 10},
        {WC_EDIT, Ed::IdName, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 45, 7, 170, 13},
        {WC_STATIC, Ed::IdTypLabel, MAKEINTRESOURCEW(EdTextTyp), WS_VISIBLE, 222, 9, 25, 10},
        {WC_COMBOBOX, Ed::IdTyp, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 250, 7, 85, 80},
        {WC_BUTTON, Ed::IdHilfsrapport, MAKEINTRESOURCEW(EdTextHilfs), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 340,
         8, 55, 10},
        {WC_BUTTON, Ed::IdNeu, MAKEINTRESOURCEW(EdTextNeu), EdkKnopf, 45, 25, 55, 14},
        {WC_BUTTON, Ed::IdLoeschen, MAKEINTRESOURCEW(EdTextLoeschen), EdkKnopf, 104, 25, 55, 14},
        {WC_BUTTON, Ed::IdAendern, MAKEINTRESOURCEW(EdTextAendern), EdkKnopf, 163, 25, 55, 14},
        {WC_BUTTON, Ed::IdDuplizieren, MAKEINTRESOURCEW(EdTextDuplizieren), EdkKnopf, 222, 25, 60, 14},
        {WC_BUTTON, Ed::IdAnAnfang, MAKEINTRESOURCEW(EdTextAnfang), EdkBildKnopf, 7, 45, 30, 18},
        {WC_BUTTON, Ed::IdVor, MAKEINTRESOURCEW(EdTextVor), EdkBildKnopf, 7, 67, 30, 18},
        {WC_BUTTON, Ed::IdZurueck, MAKEINTRESOURCEW(EdTextZurueck), EdkBildKnopf, 7, 89, 30, 18},
        {WC_BUTTON, Ed::IdAnsEnde, MAKEINTRESOURCEW(EdTextEnde), EdkBildKnopf, 7, 111, 30, 18},
        {WC_LISTVIEW, Ed::IdListe, L"",
         LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 45, 45, 348, 138},
        {WC_BUTTON, Ed::IdEinfuegen, MAKEINTRESOURCEW(EdTextEinfuegen), EdkKnopf, 7, 189, 50, 14},
        {WC_COMBOBOX, Ed::IdEinfuegeAuswahl, L"",
         CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 61, 189, 150, 100},
        {WC_EDIT, Ed::IdErsetzungText, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 208, 222, 13},
        {WC_BUTTON, Ed::IdErsetzen, MAKEINTRESOURCEW(EdTextErsetzen), EdkKnopf, 233, 207, 62, 14},
        {WC_BUTTON, Ed::IdParameter, MAKEINTRESOURCEW(EdTextParameter), EdkKnopf, 299, 207, 55, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 358, 207, 35, 14},
    }};
const platform::ui::DialogTemplateRegistration Edg_editorVorlage(Ed::kTemplateId, EdkEditorVorlage);

// The editing controls: enabled exactly when a report is set.
constexpr int kBearbeitung[] = {Ed::IdVor,          Ed::IdZurueck,       Ed::IdAnAnfang, Ed::IdAnsEnde,
                                Ed::IdAendern,      Ed::IdLoeschen,      Ed::IdNeu,      Ed::IdDuplizieren,
                                Ed::IdHilfsrapport, Ed::IdParameter,     Ed::IdTyp,      Ed::IdEinfuegeAuswahl,
                                Ed::IdEinfuegen,    Ed::IdErsetzungText, Ed::IdErsetzen};

}  // namespace

BEGIN_MESSAGE_MAP(CRapportEditDialog, CDialog3d)
ON_WM_SIZE()
ON_BN_CLICKED(CRapportEditDialog::IdVor, BefehlEinsVor)
ON_BN_CLICKED(CRapportEditDialog::IdZurueck, BefehlEinsZurueck)
ON_BN_CLICKED(CRapportEditDialog::IdAnAnfang, BefehlAnAnfang)
ON_BN_CLICKED(CRapportEditDialog::IdAnsEnde, BefehlAnsEnde)
ON_BN_CLICKED(CRapportEditDialog::IdAendern, BefehlBearbeiten)
ON_BN_CLICKED(CRapportEditDialog::IdLoeschen, BefehlLoeschen)
ON_BN_CLICKED(CRapportEditDialog::IdNeu, BefehlNeu)
ON_BN_CLICKED(CRapportEditDialog::IdDuplizieren, BefehlDuplizieren)
ON_BN_CLICKED(CRapportEditDialog::IdErsetzen, ErsetzungAusfuehren)
ON_BN_CLICKED(CRapportEditDialog::IdHilfsrapport, HilfsrapportGeklickt)
ON_BN_CLICKED(CRapportEditDialog::IdParameter, ParameterBearbeiten)
ON_BN_CLICKED(CRapportEditDialog::IdEinfuegen, RapportEinfuegen)
ON_CBN_SELCHANGE(CRapportEditDialog::IdTyp, TypGewaehlt)
ON_EN_KILLFOCUS(CRapportEditDialog::IdName, OnNameKillFocus)
ON_NOTIFY(NM_DBLCLK, CRapportEditDialog::IdListe, OnListeDoppelklick)
END_MESSAGE_MAP()

CRapportEditDialog::CRapportEditDialog(CGtrArPrRapport* seite)
    : CDialog3d(PellionUiDLL, kTemplateId, nullptr), m_seite(seite) {
    SetDialogTitle(PellionUiText(EdTextTitel));
}

CRapportEditDialog::~CRapportEditDialog() {
    if (IsWindow())
        DestroyWindow();
}

void CRapportEditDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdListe, liste);
    DDX_Control(pDX, IdTyp, typAuswahl);
    DDX_Control(pDX, IdEinfuegeAuswahl, einfuegeAuswahl);
    DDX_Text(pDX, IdErsetzungText, ersetzung);
    DDX_Text(pDX, IdName, name);
    DDX_Check(pDX, IdHilfsrapport, hilfsrapport);
    DDX_CBIndex(pDX, IdTyp, typIndex);
}

BOOL CRapportEditDialog::OnInitDialog() {
    CSwitchResourceDefault const eigene(PellionUiDLL.hResource);
    CDialog3d::OnInitDialog();
    SetWindowText(rapportbilder::UiText(EdTextTitel));
    liste.SetFullRowSelect();
    liste.SetHeaderAutoCheckbox(false);
    rapportbilder::Laden(bilder);
    liste.SetImageList(&bilder, LVSIL_SMALL);
    struct Spalte {
        unsigned text;
        wchar_t const* fest;
        int breite;
    } const spalten[] = {{259, nullptr, 150}, {260, nullptr, 90}, {0, L"Arg2", 50},  {0, L"Arg3", 50},
                         {0, L"n1", 30},      {0, L"n2", 30},     {73, nullptr, 60}, {74, nullptr, 60},
                         {75, nullptr, 60},   {76, nullptr, 60},  {77, nullptr, 60}, {294, nullptr, 60}};
    int nummer = 0;
    for (Spalte const& s : spalten)
        liste.InsertColumn(nummer++, s.fest != nullptr ? CString(s.fest) : PellionLoadString(s.text), LVCFMT_LEFT,
                           s.breite);
    SpaltenAnpassen();
    typAuswahl.ResetContent();
    for (UINT i = 0; i < 4; ++i)
        typAuswahl.AddString(rapportbilder::UiText(EdTextErsterTyp + i));

    struct Bild {
        int knopf;
        UINT icon;
    } const bilderTafel[] = {{IdVor, 181},     {IdZurueck, 182},     {IdAnAnfang, 184},
                             {IdAnsEnde, 185}, {IdAendern, 230},     {IdLoeschen, 148},
                             {IdNeu, 147},     {IdDuplizieren, 227}, {IdEinfuegen, 243}};
    for (Bild const& b : bilderTafel)
        if (auto* knopf = static_cast<CButton*>(GetDlgItem(b.knopf)))
            knopf->SetIcon(PellionKnopfBild(b.icon));

    D3dLayoutChild(IdName, CEdges::TOP_LEFT_RIGHT());
    for (int id : {int(IdNeu), int(IdLoeschen), int(IdAendern), int(IdDuplizieren)})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    for (int id : {int(IdTypLabel), int(IdTyp), int(IdHilfsrapport)})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdListe, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdEinfuegen, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdEinfuegeAuswahl, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdErsetzungText, CEdges::BOTTOM_LEFT_RIGHT());
    for (int id : {int(IdParameter), int(IdErsetzen), int(IDOK)})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);

    tips.Create(this);
    tips.Activate(TRUE);
    struct Tip {
        int id;
        unsigned text;
    } const tipTafel[] = {
        {IdVor, 227},      {IdZurueck, 229},   {IdAnAnfang, 228},    {IdAnsEnde, 230},      {IdAendern, 231},
        {IdLoeschen, 233}, {IdNeu, 232},       {IdDuplizieren, 234}, {IdEinfuegen, 237},    {IdErsetzungText, 236},
        {IdErsetzen, 236}, {IdParameter, 235}, {IdName, 238},        {IdHilfsrapport, 239}, {IdEinfuegeAuswahl, 240}};
    for (Tip const& t : tipTafel)
        if (CWnd* control = GetDlgItem(t.id))
            tips.AddTool(control, PellionLoadString(t.text));

    name = m_rapport != nullptr ? m_rapport->Name : CString();
    hilfsrapport = m_rapport != nullptr ? (m_rapport->Merkmale & 1) : 0;
    typIndex = rapport::TypAusFlags(m_rapport != nullptr ? m_rapport->Merkmale : 0);
    ListeFuellen();
    UpdateData(FALSE);
    EinfuegeAuswahlFuellen();
    SteuerelementeFreigeben();
    return TRUE;
}

BOOL CRapportEditDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg != nullptr && tips.GetSafeHwnd() != nullptr)
        tips.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

void CRapportEditDialog::RapportSetzen(CRapport* rapport, CResourceSea* sea) {
    m_rapport = rapport;
    m_sea = sea;
    if (!m_offen || GetSafeHwnd() == nullptr)
        return;
    SteuerelementeFreigeben();
    name = rapport != nullptr ? rapport->Name : CString();
    hilfsrapport = rapport != nullptr ? (rapport->Merkmale & 1) : 0;
    typIndex = rapport::TypAusFlags(rapport != nullptr ? rapport->Merkmale : 0);
    ListeFuellen();
    UpdateData(FALSE);
}

void CRapportEditDialog::Anzeigen() {
    if (m_offen && GetSafeHwnd() != nullptr) {
        BringWindowToTop();
        return;
    }
    DisplayDialog();
    m_offen = GetSafeHwnd() != nullptr;
    if (m_offen)
        ShowWindow(SW_SHOW);
}

void CRapportEditDialog::Schliessen() {
    m_offen = false;
    if (IsWindow())
        DestroyWindow();
}

void CRapportEditDialog::OnOK() {
    UpdateData(TRUE);
    Schliessen();
}

void CRapportEditDialog::OnCancel() { Schliessen(); }

void CRapportEditDialog::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    SpaltenAnpassen();
}

void CRapportEditDialog::SpaltenAnpassen() {
    if (liste.GetSafeHwnd() == nullptr)
        return;
    for (int s = 0; s < liste.GetColumnCount(); ++s)
        liste.SetColumnWidth(s, LVSCW_AUTOSIZE_USEHEADER);
}

void CRapportEditDialog::SteuerelementeFreigeben() {
    for (int id : kBearbeitung)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_rapport != nullptr);
}

void CRapportEditDialog::EinfuegeAuswahlFuellen() {
    einfuegeAuswahl.ResetContent();
    if (rapportListe == nullptr)
        return;
    for (CRapport* r : rapportListe->Rapporte) {
        int const index = einfuegeAuswahl.AddString(r->Name);
        einfuegeAuswahl.SetItemDataPtr(index, r);
    }
    einfuegeAuswahl.SetCurSel(-1);
}

void CRapportEditDialog::ListeFuellen() {
    if (liste.GetSafeHwnd() == nullptr)
        return;
    liste.DeleteAllItems();
    if (m_rapport == nullptr)
        return;
    liste.SetBatchInsertMode(true);
    for (CRapportBefehl* befehl : m_rapport->Befehle)
        BefehlZeileEinfuegen(liste.GetItemCount(), befehl);
    liste.SetBatchInsertMode(false);
    SpaltenAnpassen();
}

int CRapportEditDialog::BefehlZeileEinfuegen(int zeile, CRapportBefehl* befehl) {
    std::array<CString, 12> const texte = rapport::EditorZeile(*befehl);
    int const index = liste.InsertItem(zeile, texte[0], befehl);
    if (index < 0)
        return index;
    liste.SetItemImage(index, 0, rapport::EditorIcon(*befehl));
    for (int s = 1; s < 12; ++s)
        liste.SetItemText(index, s, texte[size_t(s)]);
    return index;
}

CRapportBefehl* CRapportEditDialog::GewaehlterBefehl(int& zeile) const {
    zeile = liste.GetSafeHwnd() != nullptr ? liste.GetSelectedItem() : -1;
    return zeile >= 0 ? liste.GetItemDataPtr(zeile) : nullptr;
}

void CRapportEditDialog::NurMeldung37() const {
    AfxMessageBox(PellionLoadString(EdTextBitteWaehlen), MB_OK | MB_ICONERROR);
}

CRapportBefehl* CRapportEditDialog::BefehlOderMeldung(int& zeile) const {
    zeile = -1;
    if (m_rapport == nullptr)
        return nullptr;
    CRapportBefehl* befehl = GewaehlterBefehl(zeile);
    if (befehl == nullptr)
        NurMeldung37();
    return befehl;
}

void CRapportEditDialog::Markieren(int zeile) {
    liste.SetItemState(zeile, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    liste.EnsureVisible(zeile, FALSE);
}

void CRapportEditDialog::Bewegen(int richtung) {
    int zeile = -1;
    CRapportBefehl* befehl = BefehlOderMeldung(zeile);
    if (befehl == nullptr)
        return;
    int const letzte = liste.GetItemCount() - 1;
    bool const hoch = richtung < 0;
    if ((hoch && zeile == 0) || (!hoch && zeile == letzte)) {
        ::MessageBeep(MB_ICONERROR);
        return;
    }
    int ziel = 0;
    switch (richtung) {
    case -1:
        m_rapport->BefehlHoch(befehl);
        ziel = zeile - 1;
        break;
    case 1:
        m_rapport->BefehlRunter(befehl);
        ziel = zeile + 1;
        break;
    case -2:
        m_rapport->BefehlNachOben(befehl);
        ziel = 0;
        break;
    default:
        m_rapport->BefehlNachUnten(befehl);
        ziel = letzte;
        break;
    }
    liste.DeleteItem(zeile);
    Markieren(BefehlZeileEinfuegen(ziel, befehl));
}

void CRapportEditDialog::BefehlEinsVor() { Bewegen(-1); }
void CRapportEditDialog::BefehlEinsZurueck() { Bewegen(1); }
void CRapportEditDialog::BefehlAnAnfang() { Bewegen(-2); }
void CRapportEditDialog::BefehlAnsEnde() { Bewegen(2); }

bool CRapportEditDialog::Bearbeiten(CRapportBefehl& befehl) {
    CRapportBefehlEditDialog dialog(this);
    dialog.layoutWurzel = layoutWurzel;
    dialog.BefehlLaden(befehl);
    INT_PTR const antwort = befehlDialogZeigen ? befehlDialogZeigen(dialog) : dialog.DoModal();
    if (antwort != IDOK)
        return false;
    dialog.BefehlSchreiben(befehl);
    return true;
}

void CRapportEditDialog::BefehlBearbeiten() {
    int zeile = -1;
    CRapportBefehl* befehl = BefehlOderMeldung(zeile);
    if (befehl == nullptr)
        return;
    if (!Bearbeiten(*befehl))
        return;
    liste.DeleteItem(zeile);
    Markieren(BefehlZeileEinfuegen(zeile, befehl));
}

void CRapportEditDialog::OnListeDoppelklick(NMHDR* kopf, LRESULT* ergebnis) {
    if (ergebnis != nullptr)
        *ergebnis = 0;
    auto const* info = reinterpret_cast<NMITEMACTIVATE const*>(kopf);
    if (info == nullptr || m_rapport == nullptr)
        return;
    int zeile = info->iItem;
    if (zeile < 0 && info->iSubItem > 0)
        zeile = liste.HitTest(CPoint(10, info->ptAction.y));
    // Below the last row there is no row to take: nothing happens.
    if (zeile < 0)
        return;
    liste.SetNoSelection();
    Markieren(zeile);
    BefehlBearbeiten();
}

void CRapportEditDialog::BefehlLoeschen() {
    int zeile = -1;
    CRapportBefehl* befehl = BefehlOderMeldung(zeile);
    if (befehl == nullptr)
        return;
    if (AfxMessageBox(PellionFormatString(EdTextLoeschFrage, befehl->Text), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_rapport->BefehlEntfernen(befehl);
    liste.DeleteItem(zeile);
}

void CRapportEditDialog::BefehlNeu() {
    if (m_rapport == nullptr)
        return;
    int zeile = -1;
    CRapportBefehl* gewaehlt = GewaehlterBefehl(zeile);
    CRapportBefehl* befehl = gewaehlt != nullptr ? m_rapport->BefehlEinfuegen(gewaehlt) : m_rapport->NeuerBefehl();
    if (!Bearbeiten(*befehl)) {
        m_rapport->BefehlEntfernen(befehl);
        return;
    }
    if (zeile >= 0)
        liste.SetItemState(zeile, 0, LVIS_SELECTED | LVIS_FOCUSED);
    Markieren(BefehlZeileEinfuegen(zeile >= 0 ? zeile + 1 : liste.GetItemCount(), befehl));
}

void CRapportEditDialog::BefehlDuplizieren() {
    int zeile = -1;
    CRapportBefehl* gewaehlt = BefehlOderMeldung(zeile);
    if (gewaehlt == nullptr)
        return;
    CRapportBefehl* befehl = m_rapport->BefehlEinfuegen(gewaehlt);
    *befehl = *gewaehlt;
    liste.SetItemState(zeile, 0, LVIS_SELECTED | LVIS_FOCUSED);
    Markieren(BefehlZeileEinfuegen(zeile + 1, befehl));
}

void CRapportEditDialog::RapportEinfuegen() {
    if (m_rapport == nullptr)
        return;
    UpdateData(TRUE);
    int const index = einfuegeAuswahl.GetCurSel();
    auto* quelle = index >= 0 ? static_cast<CRapport*>(einfuegeAuswahl.GetItemDataPtr(index)) : nullptr;
    if (quelle == nullptr) {
        NurMeldung37();
        return;
    }
    CString frage;
    frage.Format(L"%s: %s?", PellionLoadString(EdTextEinzufuegen).GetString(), quelle->Name.GetString());
    if (AfxMessageBox(frage, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    if (quelle->Befehle.empty()) {
        CString leer;
        LPCTSTR const name = quelle->Name.GetString();
        AfxFormatStrings(leer, PellionUiText(EdTextLeer), &name, 1);
        AfxMessageBox(leer, MB_OK);
        return;
    }
    int zeile = -1;
    CRapportBefehl* gewaehlt = GewaehlterBefehl(zeile);
    std::vector<CRapportBefehl*> const kopien = rapport::RapportEinfuegen(*m_rapport, *quelle, gewaehlt);
    int naechste = zeile >= 0 ? zeile + 1 : liste.GetItemCount();
    int letzte = -1;
    for (CRapportBefehl* kopie : kopien) {
        letzte = BefehlZeileEinfuegen(naechste, kopie);
        naechste = letzte + 1;
    }
    liste.SetNoSelection();
    if (letzte >= 0)
        Markieren(letzte);
}

void CRapportEditDialog::ErsetzungAusfuehren() {
    if (m_rapport == nullptr)
        return;
    UpdateData(TRUE);
    if (rapport::TextErsetzen(*m_rapport, ersetzung) < 0)
        return;
    ListeFuellen();
}

void CRapportEditDialog::HilfsrapportGeklickt() {
    if (m_rapport == nullptr)
        return;
    UpdateData(TRUE);
    m_rapport->Merkmale = hilfsrapport != 0 ? (m_rapport->Merkmale | 1) : (m_rapport->Merkmale & ~1);
}

void CRapportEditDialog::TypGewaehlt() {
    if (m_rapport == nullptr)
        return;
    UpdateData(TRUE);
    m_rapport->Merkmale = rapport::MerkmaleMitTyp(typIndex, hilfsrapport != 0);
}

void CRapportEditDialog::OnNameKillFocus() {
    if (m_offen)
        NameGeaendert();
}

void CRapportEditDialog::NameGeaendert() {
    if (m_rapport == nullptr)
        return;
    UpdateData(TRUE);
    bool const angenommen =
        m_seite != nullptr && m_seite->AktuellerRapport == m_rapport && m_seite->RapportUmbenennen(name);
    if (angenommen)
        return;
    name = m_rapport->Name;
    UpdateData(FALSE);
}

void CRapportEditDialog::ParameterBearbeiten() {
    if (m_rapport == nullptr)
        return;
    CRapportParamEditDialog dialog(m_rapport, m_sea, this);
    if (m_seite != nullptr)
        dialog.speichern = [seite = m_seite] { seite->RapportSeeSpeichern(); };
    if (parameterDialogZeigen)
        parameterDialogZeigen(dialog);
    else
        dialog.DoModal();
}
