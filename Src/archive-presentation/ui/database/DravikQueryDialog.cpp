#include "archive-presentation/ui/database/DravikQueryDialog.h"
#include "archive-presentation/ui/database/MultiselectionDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/database/DravikColumnConfigDialog.h"
#include "archive-presentation/ui/database/DravikSettingsDialog.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/MeasurementListFile.h"
#include "production-database/TemporaryTable.h"

#include "dialog-toolkit/ui/Clipboard.h"

#include "Runcible/CentralMessageService.h"

#include "platform/core/CLocale.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

using QD = CDravikQueryDialog;

constexpr DWORD kQdPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kQdKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kQdEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kQdText = WS_VISIBLE;
constexpr DWORD kQdRadio = BS_AUTORADIOBUTTON | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kQdKombi = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kQdDatum = DTS_SHORTDATEFORMAT | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kQdZeit = DTS_TIMEFORMAT | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kQdVorlage{
    kQdPopup,
    0,
    0,
    0,
    648,
    281,
    MAKEINTRESOURCEW(42058),
    nullptr,
    0,
    {
        {WC_STATIC, QD::IdRapportText, MAKEINTRESOURCEW(42059), kQdText, 7, 9, 70, 10},
        {WC_COMBOBOX, QD::IdRapport, L"", CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 80, 7, 150,
         100},
        {WC_BUTTON, QD::IdAnzeigen, MAKEINTRESOURCEW(42060), kQdKnopf, 236, 6, 90, 14},
        {WC_BUTTON, QD::IdKnopf1, MAKEINTRESOURCEW(42061), kQdKnopf, 332, 6, 90, 14},
        {WC_LISTVIEW, QD::IdListe, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 24,
         415, 226},
        {WC_BUTTON, QD::IdListen, MAKEINTRESOURCEW(42062), kQdKnopf, 7, 258, 60, 16},
        {WC_BUTTON, QD::IdAssistenten, MAKEINTRESOURCEW(42063), kQdKnopf, 72, 258, 60, 16},
        {WC_BUTTON, QD::IdKnopf2, MAKEINTRESOURCEW(42064), kQdKnopf, 137, 258, 90, 16},
        {WC_BUTTON, QD::IdEinstellungen, MAKEINTRESOURCEW(42065), kQdKnopf, 430, 6, 60, 14},
        {WC_EDIT, QD::IdAnzahl, L"", kQdEdit | ES_READONLY | ES_RIGHT, 590, 6, 50, 13},
        {WC_BUTTON, QD::IdZeitraum, MAKEINTRESOURCEW(42066), kQdRadio | WS_GROUP, 430, 26, 100, 10},
        {WC_BUTTON, QD::IdEinTag, MAKEINTRESOURCEW(42067), kQdRadio, 535, 26, 100, 10},
        {WC_BUTTON, QD::IdErsteN, MAKEINTRESOURCEW(42068), kQdRadio, 430, 38, 100, 10},
        {WC_BUTTON, QD::IdLetzteN, MAKEINTRESOURCEW(42069), kQdRadio, 535, 38, 100, 10},
        {WC_STATIC, QD::IdVon, MAKEINTRESOURCEW(42070), kQdText, 430, 54, 30, 10},
        {DATETIMEPICK_CLASS, QD::IdVonDatum, L"", kQdDatum | WS_GROUP, 462, 52, 70, 13},
        {DATETIMEPICK_CLASS, QD::IdVonZeit, L"", kQdZeit, 536, 52, 50, 13},
        {WC_STATIC, QD::IdAnzahlErste, MAKEINTRESOURCEW(42071), kQdText, 590, 54, 25, 10},
        {WC_EDIT, QD::IdErste, L"", kQdEdit | ES_NUMBER, 615, 52, 25, 13},
        {WC_STATIC, QD::IdBis, MAKEINTRESOURCEW(42072), kQdText, 430, 70, 30, 10},
        {DATETIMEPICK_CLASS, QD::IdBisDatum, L"", kQdDatum, 462, 68, 70, 13},
        {DATETIMEPICK_CLASS, QD::IdBisZeit, L"", kQdZeit, 536, 68, 50, 13},
        {WC_STATIC, QD::IdAnzahlLetzte, MAKEINTRESOURCEW(42071), kQdText, 590, 70, 25, 10},
        {WC_EDIT, QD::IdLetzte, L"", kQdEdit | ES_NUMBER, 615, 68, 25, 13},
        {WC_STATIC, QD::IdTypText, MAKEINTRESOURCEW(42073), kQdText, 430, 88, 60, 10},
        {WC_BUTTON, QD::IdTyp, L"", kQdKnopf, 495, 86, 145, 14},
        {WC_STATIC, QD::IdStandText, MAKEINTRESOURCEW(42074), kQdText, 430, 104, 60, 10},
        {WC_BUTTON, QD::IdStand, L"", kQdKnopf, 495, 102, 145, 14},
        {WC_STATIC, QD::IdModusText, MAKEINTRESOURCEW(42075), kQdText, 430, 120, 100, 10},
        {WC_BUTTON, QD::IdModus, L"", kQdKnopf, 535, 118, 105, 14},
        {WC_BUTTON, QD::IdSerieCheck, MAKEINTRESOURCEW(42076), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 430, 138, 62,
         10},
        {WC_EDIT, QD::IdSerie, L"", kQdEdit, 495, 136, 145, 13},
        {WC_STATIC, QD::IdKategorieText, MAKEINTRESOURCEW(42077), kQdText, 430, 154, 100, 10},
        {WC_STATIC, QD::IdWertText, MAKEINTRESOURCEW(42078), kQdText, 535, 154, 100, 10},
        {WC_COMBOBOX, 1298, L"", kQdKombi, 430, 165, 100, 100},
        {WC_EDIT, QD::IdMuster1, L"", kQdEdit, 535, 165, 105, 13},
        {WC_COMBOBOX, 1300, L"", kQdKombi, 430, 180, 100, 100},
        {WC_BUTTON, 1301, L"", kQdKnopf, 535, 180, 105, 13},
        {WC_COMBOBOX, 1302, L"", kQdKombi, 430, 195, 100, 100},
        {WC_BUTTON, 1303, L"", kQdKnopf, 535, 195, 105, 13},
        {WC_COMBOBOX, 1308, L"", kQdKombi, 430, 210, 100, 100},
        {WC_BUTTON, 1309, L"", kQdKnopf, 535, 210, 105, 13},
        {WC_COMBOBOX, 1310, L"", kQdKombi, 430, 225, 100, 100},
        {WC_BUTTON, 1314, L"", kQdKnopf, 535, 225, 105, 13},
        {WC_COMBOBOX, 1313, L"", kQdKombi, 430, 240, 100, 100},
        {WC_EDIT, QD::IdMuster6, L"", kQdEdit, 535, 240, 105, 13},
        {WC_BUTTON, QD::IdWiederholen, MAKEINTRESOURCEW(42079), kQdKnopf, 430, 258, 65, 16},
        {WC_BUTTON, QD::IdNeu, MAKEINTRESOURCEW(42080), BS_OWNERDRAW | WS_TABSTOP, 430, 258, 65, 16},
        {WC_BUTTON, QD::IdEindampfen, MAKEINTRESOURCEW(42081), kQdKnopf, 499, 258, 65, 16},
        {WC_BUTTON, QD::IdKnopf3, MAKEINTRESOURCEW(42082), kQdKnopf, 232, 258, 90, 16},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(42083), kQdKnopf, 590, 258, 50, 16},
    }};
const platform::ui::DialogTemplateRegistration g_qdVorlage(QD::kTemplateId, kQdVorlage);

wchar_t const* QdT(unsigned id) { return MAKEINTRESOURCEW(id); }

const std::vector<MenuTemplateItem> kListenMenueVorlage{{MF_POPUP,
                                                         0,
                                                         L"",
                                                         {{MF_STRING, QD::CmdSpeichern, QdT(32812), {}},
                                                          {MF_STRING, QD::CmdLaden, QdT(32813), {}},
                                                          {MF_STRING, QD::CmdErweitern, QdT(32814), {}},
                                                          {MF_STRING, QD::CmdHinzuladen, QdT(32818), {}},
                                                          {MF_SEPARATOR, 0, nullptr, {}},
                                                          {MF_STRING, QD::CmdEinschraenken, QdT(32827), {}},
                                                          {MF_STRING, QD::CmdGanzeDatenbank, QdT(32828), {}}}}};
const platform::ui::MenuTemplateRegistration g_listenMenue(QD::kListenMenue, kListenMenueVorlage);
const std::vector<MenuTemplateItem> kEinstellungsMenueVorlage{
    {MF_POPUP,
     0,
     L"",
     {{MF_STRING, QD::CmdAbfrageEinstellungen, QdT(32830), {}}, {MF_STRING, QD::CmdSpalten, QdT(32831), {}}}}};
const platform::ui::MenuTemplateRegistration g_einstellungsMenue(QD::kEinstellungsMenue, kEinstellungsMenueVorlage);

// The control texts of the other languages, by language code and control id.
const std::map<std::string, std::map<int, const wchar_t*>>& DravikControlTexts() {
    static const std::map<std::string, std::map<int, const wchar_t*>> texts = [] {
        struct Zeile {
            int id;
            const wchar_t* de;
            const wchar_t* es;
            const wchar_t* fr;
            const wchar_t* it;
        };
        const Zeile zeilen[] = {
            {1350, L"Darstellungsrapport", L"Informe de presentación", L"Rapport de représentation :",
             L"Visualizza Macro:"},
            {1351, L"&Von:", L"de:", L"&de :", L"&Da:"},
            {1352, L"&Bis:", L"hasta:", L"&à :", L"&Fino a:"},
            {1436, L"&Anzahl:", L"Cantidad:", L"&Nombre :", L"&numero:"},
            {1437, L"&Anzahl:", L"Cantidad:", L"&Nombre :", L"&numero:"},
            {1304, L"Zeit&raum", L"Lapso de tiempo", L"Intervalle de temps", L"Periodo di tempo"},
            {1305, L"Ein Tag", L"Un día", L"Un seul jour", L"Seleziona un giorno"},
            {1434, L"Erste N seit ...", L"Primero N desde ...", L"X premières depuis ...", L"Primo N da ..."},
            {1435, L"Letzte N vor ...", L"Ultimo N antes ...", L"X dernières avant ...", L"Ultimo N prima ..."},
            {1353, L"&Typ:", L"&Tipo:", L"&Type :", L"&Tipo:"},
            {1354, L"&Prüfstand:", L"Banco de pruebas:", L"&Banc d'essai :", L"&Banco prova:"},
            {1577, L"&Seriennummer:", L"Número de serie:", L"&N° de série :", L"&Numero di serie:"},
            {1357, L"&Kategorie: ", L"Categoría: ", L"&Catègorie : ", L"&Categoria: "},
            {1358, L"&Wert: ", L"Valor: ", L"&Valeur : ", L"&Valore: "},
            {1356, L"&Zustand gemessen: ", L"Estado medido: ", L"&Etat mesurè : ",
             L"&Elemento costrut. misurato nel modo: "},
            {1285, L"&Messungen Darstellen", L"Presentar mediciones", L"&Représenter mesures",
             L"&Visualizza misurazoni"},
            {1487, L"Einstellungen...", L"Ajustes...", L"Paramètres...", L"Impostazioni..."},
            {1077, L"Abfrage wiederholen", L"Repetir interrogación", L"Nouvelle demande", L"Nuova richiesta"},
            {1346, L"Liste eindampfen", L"Limpiar lista", L"Condenser la liste", L"Riduci lista"},
            {2, L"Schließen", L"Cerrar", L"Fermer", L"Chiudi"},
            {1376, L"Listen...", L"Listas...", L"Listes...", L"Liste..."},
            {1377, L"Assistenten...", L"Asistentes...", L"Assistants...", L"Assistenti..."},
            {1459, L"Neue Abfrage", L"Nueva interrogación", L"Relire tableaux base données", L"Rileggi tabelle DB"},
        };
        std::map<std::string, std::map<int, const wchar_t*>> out;
        for (const Zeile& z : zeilen) {
            out["DE"][z.id] = z.de;
            out["ES"][z.id] = z.es;
            out["FR"][z.id] = z.fr;
            out["IT"][z.id] = z.it;
        }
        return out;
    }();
    return texts;
}

constexpr COLORREF kQdRot = RGB(240, 0, 0);
constexpr COLORREF kQdRosa = RGB(240, 128, 128);

// The multiple-selection dialog on the selection: its choice replaces the selection on OK; an
// empty choice is refused while there are entries.
bool AbfrageAuswahlBearbeiten(CMultiselectionListe& auswahl, CWnd* parent) {
    CMultiselectionDialog dialog(auswahl, false, parent);
    return dialog.DoModal() == IDOK;
}

int AbfrageZeitVergleich(LPARAM a, LPARAM b, LPARAM data) {
    return DravikCompareTimes(*reinterpret_cast<std::map<long, int64_t>*>(data), static_cast<long>(a),
                              static_cast<long>(b));
}

}  // namespace

const std::array<int, 6> CDravikQueryDialog::kKategorien{1298, 1300, 1302, 1308, 1310, 1313};
const std::array<int, 6> CDravikQueryDialog::kWerte{1513, 1301, 1303, 1309, 1314, 1512};

BEGIN_MESSAGE_MAP(CDravikQueryDialog, CDialog3d)
ON_CONTROL_RANGE(CBN_SELCHANGE, 1298, 1313, OnCategoryRange)
ON_BN_CLICKED(IdTyp, OnTypeButton)
ON_BN_CLICKED(IdStand, OnBenchButton)
ON_CONTROL_RANGE(BN_CLICKED, IdErsteN, IdLetzteN, OnTimeSpanRadio)
ON_CONTROL_RANGE(BN_CLICKED, IdZeitraum, IdEinTag, OnTimeSpanRadio)
ON_NOTIFY_RANGE(DTN_DATETIMECHANGE, IdVonDatum, IdBisZeit, OnTimeChanged)
ON_BN_CLICKED(IdWiederholen, OnRepeat)
ON_NOTIFY(LVN_KEYDOWN, IdListe, OnListKeyDownNotify)
ON_BN_CLICKED(1301, OnValueButton2)
ON_BN_CLICKED(1303, OnValueButton3)
ON_BN_CLICKED(1309, OnValueButton4)
ON_BN_CLICKED(1314, OnValueButton5)
ON_BN_CLICKED(IdEinstellungen, OnSettingsButton)
ON_BN_CLICKED(IdAnzeigen, DisplayMeasurements)
ON_NOTIFY(NM_DBLCLK, IdListe, OnListDblClk)
ON_NOTIFY(LVN_COLUMNCLICK, IdListe, OnListColumnClickNotify)
ON_BN_CLICKED(IdEindampfen, CondenseList)
ON_CONTROL_RANGE(EN_CHANGE, IdWiederholen, IdMuster1, OnTextChanged)
ON_BN_CLICKED(IdModus, OnModeButton)
ON_NOTIFY(LVN_ITEMCHANGED, IdListe, OnListItemChanged)
ON_BN_CLICKED(IdListen, OnListsButton)
ON_BN_CLICKED(IdAssistenten, OnWizardsButton)
ON_BN_CLICKED(IdNeu, OnNewQuery)
ON_CONTROL_RANGE(CBN_DROPDOWN, 1298, 1313, OnDropDownRange)
ON_NOTIFY(NM_RCLICK, IdListe, OnListRightClickNotify)
ON_BN_CLICKED(IdSerieCheck, OnUseSerialNumber)
ON_COMMAND(CmdLaden, OnLoadList)
ON_COMMAND(CmdSpeichern, OnSaveList)
ON_COMMAND(CmdErweitern, OnExtendList)
ON_COMMAND(CmdHinzuladen, OnAddList)
ON_COMMAND(CmdEinschraenken, OnRestrict)
ON_COMMAND(CmdGanzeDatenbank, OnWholeDatabase)
ON_COMMAND(CmdSpalten, OnEditColumns)
ON_COMMAND(CmdAbfrageEinstellungen, OnEditQuerySettings)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDravikQueryDialog::CDravikQueryDialog(CDravikAbfrageAuftrag auftrag, CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent),
      m_abfrage(std::make_unique<CDravikQuery>(auftrag.name, *auftrag.connection)),
      m_rapportNamen(std::move(auftrag.reports)), m_anzeigeRuf(std::move(auftrag.anzeigen)),
      m_confCallbacks(std::move(auftrag.buttons)), m_assistentenBefehle(std::move(auftrag.commands)) {
    m_confCallbacks.resize(3);
    m_neu.SetColors(kQdRot, GetSysColor(COLOR_BTNFACE));
    m_abfrage->SetView(this);
}

CDravikQueryDialog::~CDravikQueryDialog() {
    if (m_callbackHandle != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callbackHandle);
    m_abfrage->SetView(nullptr);
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CDravikQueryDialog::Melden(const CDatabaseAccessorException& error) {
    AfxMessageBox(error.ErrorMessage(), MB_OK | MB_ICONERROR);
}

// ---- the page's operations ----

void CDravikQueryDialog::Zeigen() {
    if (GetSafeHwnd() == nullptr)
        Create(kTemplateId, GetParent());
    ShowWindow(SW_SHOW);
}

void CDravikQueryDialog::Verbergen() {
    if (GetSafeHwnd() != nullptr)
        ShowWindow(SW_HIDE);
}

void CDravikQueryDialog::CheckMeasurement(long ident) {
    for (int i = 0; i < m_liste.GetItemCount(); ++i)
        if (static_cast<long>(m_liste.GetItemData(i)) == ident) {
            m_liste.SetCheck(i, TRUE);
            return;
        }
}

void CDravikQueryDialog::UncheckAll() { MarkAll(3); }

std::vector<std::pair<long, bool>> CDravikQueryDialog::Zeilen() {
    std::vector<std::pair<long, bool>> rows;
    if (m_liste.GetSafeHwnd() == nullptr || m_zurueckgestellt)
        return rows;
    for (int i = 0; i < m_liste.GetItemCount(); ++i)
        rows.emplace_back(static_cast<long>(m_liste.GetItemData(i)), m_liste.GetCheck(i) != FALSE);
    return rows;
}

int CDravikQueryDialog::FillTable(CTemporaryTable& table, bool checked) {
    return DravikFillTable(*m_abfrage, table, Zeilen(), checked);
}

int CDravikQueryDialog::ReadListFile(CTemporaryTable& table, CString const& path, bool add) {
    CWaitCursor warten;
    return m_abfrage->ReadListFile(table, path, add);
}

CString CDravikQueryDialog::StandardReport(long ident) { return m_abfrage->StandardReport(ident); }

void CDravikQueryDialog::ShowResult(CTemporaryTable& result) {
    CWaitCursor warten;
    m_abfrage->ShowResult(result);
}

void CDravikQueryDialog::RunQuery() {
    CWaitCursor warten;
    m_abfrage->RunQuery();
}

void CDravikQueryDialog::VorAbfrage() { Uebertragen(true); }

// ---- the window ----

void CDravikQueryDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSerie, m_serie);
    DDX_Control(pDX, IdSerieCheck, m_serieCheck);
    DDX_Control(pDX, IdNeu, m_neu);
    DDX_Control(pDX, IdListen, m_listen);
    DDX_Control(pDX, IdKnopf1, m_knoepfe[0]);
    DDX_Control(pDX, IdKnopf2, m_knoepfe[1]);
    DDX_Control(pDX, IdKnopf3, m_knoepfe[2]);
    DDX_Control(pDX, IdAnzeigen, m_anzeigen);
    DDX_Control(pDX, IdRapport, m_rapporte);
    DDX_Control(pDX, IdListe, m_liste);
    for (size_t i = 0; i < kKategorien.size(); ++i)
        DDX_Control(pDX, kKategorien[i], m_kategorien[i]);
    const int zeiten[] = {IdVonDatum, IdVonZeit, IdBisDatum, IdBisZeit};
    for (size_t i = 0; i < 4; ++i)
        DDX_Control(pDX, zeiten[i], m_zeiten[i]);
    CDravikQuery& q = *m_abfrage;
    DDX_Radio(pDX, IdZeitraum, q.m_timeSpanType);
    DDX_Text(pDX, IdAnzahl, m_zeilenAnzahl);
    DDX_Text(pDX, IdSerie, q.m_serial);
    DDX_Text(pDX, IdErste, q.m_firstCount);
    DDX_Text(pDX, IdLetzte, q.m_lastCount);
    DDX_Check(pDX, IdSerieCheck, q.m_useSerial);
    DDX_Text(pDX, IdMuster1, q.Zeile(0).pattern);
    DDX_Text(pDX, IdMuster6, q.Zeile(5).pattern);
}

void CDravikQueryDialog::Uebertragen(bool toMembers) {
    if (GetSafeHwnd() == nullptr)
        return;
    CDravikQuery& q = *m_abfrage;
    CTime* werte[] = {&q.m_fromDate, &q.m_fromTime, &q.m_toDate, &q.m_toTime};
    if (toMembers) {
        UpdateData(TRUE);
        for (size_t i = 0; i < 4; ++i) {
            CTime zeit;
            if (m_zeiten[i].GetTime(zeit) == GDT_VALID)
                *werte[i] = zeit;
        }
    } else {
        // Texts set here are no change by the user: they arm no query.
        m_uebertragen = true;
        UpdateData(FALSE);
        for (size_t i = 0; i < 4; ++i)
            m_zeiten[i].SetTime(*werte[i]);
        m_uebertragen = false;
    }
}

BOOL CDravikQueryDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The same two times are the open ends of the first-N and last-N queries.
    const CTime frueheste(1970, 1, 2, 0, 0, 0), spaeteste(2038, 1, 17, 0, 0, 0);
    for (CDateTimeCtrl& zeit : m_zeiten)
        zeit.SetRange(&frueheste, &spaeteste);
    m_liste.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_serie.EnableWindow(m_abfrage->m_useSerial != 0);
    m_tip.Create(this);
    m_tip.Activate(TRUE);
    const std::pair<int, unsigned> tips[] = {{IdListe, 179},      {IdWiederholen, 182}, {IdEindampfen, 181},
                                             {IdAnzeigen, 183},   {IdSerie, 184},       {IdListen, 188},
                                             {IdAssistenten, 189}};
    for (const auto& [id, text] : tips)
        if (CWnd* control = GetDlgItem(id))
            m_tip.AddTool(control, PellionUiText(text));
    const bool ohneAnzeige = m_rapportNamen.empty() || m_anzeigeRuf.IsNull();
    for (size_t i = 0; i < m_knoepfe.size(); ++i) {
        CQueryCommand const& befehl = m_confCallbacks[i];
        CButton& knopf = m_knoepfe[i];
        if (befehl.callback.IsNull()) {
            knopf.ShowWindow(SW_HIDE);
            continue;
        }
        knopf.SetWindowText(befehl.label);
        m_tip.AddTool(&knopf, befehl.hint);
        m_befehlsListe.emplace_back(befehl.callback, knopf.GetDlgCtrlID());
        CRect eigen, a, b;
        knopf.GetWindowRect(&eigen);
        if (i == 0 && ohneAnzeige) {
            m_rapporte.GetWindowRect(&a);
            m_anzeigen.GetWindowRect(&b);
            eigen.UnionRect(&a, &b);
        } else if (i == 1 && m_assistentenBefehle.empty()) {
            GetDlgItem(IdAssistenten)->GetWindowRect(&a);
            eigen.UnionRect(&eigen, &a);
        } else {
            continue;
        }
        ScreenToClient(&eigen);
        knopf.MoveWindow(&eigen);
    }
    if (m_assistentenBefehle.empty())
        GetDlgItem(IdAssistenten)->ShowWindow(SW_HIDE);
    SetupLayout();
    TranslateControls();
    CString& name = m_abfrage->m_reportName;
    if (!ohneAnzeige) {
        for (const CString& rapport : m_rapportNamen)
            m_rapporte.AddString(rapport);
        if (name.IsEmpty())
            name = m_rapportNamen.front();
        m_rapporte.SetCurSel(m_rapporte.FindStringExact(-1, name));
    } else {
        m_rapporte.ShowWindow(SW_HIDE);
        m_anzeigen.ShowWindow(SW_HIDE);
        SetDlgItemText(IdRapportText, PellionLoadString(280));
    }
    EinschraenkungGeaendert(false);
    try {
        m_abfrage->KategorienAufbauen();
        for (int row = 0; row < CDravikQuery::kRows; ++row) {
            CComboBox& kombi = m_kategorien[static_cast<size_t>(row)];
            kombi.ResetContent();
            int index = 0;
            for (const CIdNamePair& kategorie : m_abfrage->Zeile(row).categories) {
                const int at = kombi.AddString(kategorie.Name());
                kombi.SetItemData(at, static_cast<DWORD_PTR>(index++));
            }
        }
        m_abfrage->SeaLookup(false);
    } catch (const CDatabaseAccessorException& error) {
        Melden(error);
    }
    Uebertragen(false);
    ModusGeaendert(m_abfrage->QueryMode());
    if (m_callbackHandle == 0)
        m_callbackHandle =
            CCentralMessageService::RegisterRegularCallback([this] { m_abfrage->AutoQueryTick(); }, 200, true);
    m_assistent.DeleteContentAndColumns();
    m_assistent.AddColumn(PellionLoadString(32802), LVCFMT_LEFT, PellionLoadString(32802));
    m_abfrage->ArmAutoQuery();
    return TRUE;
}

void CDravikQueryDialog::SetupLayout() {
    // Each control keeps its distances to the named edges (factors in 1/10 000 of the growth);
    // the list grows with the dialog.
    const std::pair<CRect, std::vector<int>> gruppen[] = {
        {CRect(0, 0, 0, 0), {1344, 1285, 1200, 1350}},
        {CRect(10000, 0, 10000, 0), {1487, 1307, 1436, 1437, 1439, 1438, 1292, 1293, 1294, 1295, 1296,
                                     1297, 1304, 1305, 1434, 1435, 1311, 1351, 1352, 1353, 1354, 1356}},
        {CRect(10000, 10000, 10000, 10000), {1349, 1577, 1298, 1300, 1302, 1308, 1310, 1313, 1513, 1301, 1303,
                                             1309, 1314, 1512, 1357, 1358, 2,    1077, 1459, 1346, 1199}},
        {CRect(0, 10000, 0, 10000), {1376, 1377, 1198}},
        {CRect(0, 0, 10000, 10000), {IdListe}}};
    for (const auto& [faktoren, ids] : gruppen)
        for (int id : ids)
            if (GetDlgItem(id) != nullptr)
                D3dLayoutChild(id, faktoren);
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
}

void CDravikQueryDialog::TranslateControls() {
    const std::string code = platform::WideToUtf8(PellionUiText(32822).Left(10).GetString());
    const auto& tabelle = DravikControlTexts();
    auto sprache = tabelle.find(code);
    if (sprache != tabelle.end())
        for (CWnd* kind = GetWindow(GW_CHILD); kind != nullptr; kind = kind->GetWindow(GW_HWNDNEXT)) {
            auto text = sprache->second.find(kind->GetDlgCtrlID());
            if (text != sprache->second.end())
                kind->SetWindowText(text->second);
        }
    UpdateTitle();
}

void CDravikQueryDialog::UpdateTitle() {
    if (GetSafeHwnd() != nullptr)
        SetWindowText(m_abfrage->Titel());
}

BOOL CDravikQueryDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CDialog3d::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (nCode != 0 || pHandlerInfo != nullptr)
        return FALSE;
    for (const auto& [callback, id] : m_befehlsListe)
        if (id == static_cast<int>(nID) && callback.IsNull() == false) {
            RunCommand(callback);
            return TRUE;
        }
    return FALSE;
}

BOOL CDravikQueryDialog::PreTranslateMessage(MSG* pMsg) {
    if (m_tip.GetSafeHwnd() != nullptr)
        m_tip.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

void CDravikQueryDialog::OnCancel() {
    m_abfrage->DisarmAutoQuery();
    Uebertragen(true);
    try {
        m_abfrage->SeaLookup(true);
    } catch (const CDatabaseAccessorException& error) {
        Melden(error);
    }
    CDialog3d::OnCancel();
}

void CDravikQueryDialog::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    DistributeColumnWidths();
}

// ---- the view of the engine ----

void CDravikQueryDialog::ModusGeaendert(bool queryMode) {
    if (GetSafeHwnd() == nullptr)
        return;
    GetDlgItem(IdWiederholen)->ShowWindow(queryMode ? SW_SHOW : SW_HIDE);
    GetDlgItem(IdNeu)->ShowWindow(queryMode ? SW_HIDE : SW_SHOW);
    const int filter[] = {1351, 1352, 1436, 1437, 1292, 1293, 1439, 1438, 1294, 1295, 1304, 1305, 1434,
                          1435, 1353, 1354, 1577, 1349, 1357, 1358, 1356, 1296, 1297, 1311, 1298, 1513,
                          1300, 1301, 1302, 1303, 1308, 1309, 1310, 1314, 1313, 1512, 1199};
    for (int id : filter)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(queryMode);
    if (queryMode) {
        m_serie.EnableWindow(m_abfrage->m_useSerial != 0);
        OnTimeSpanType();
    }
}

void CDravikQueryDialog::EinschraenkungGeaendert(bool on) {
    if (GetSafeHwnd() == nullptr)
        return;
    UpdateTitle();
    m_listen.SetColors(on ? kQdRot : GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE));
    m_listen.Invalidate();
    m_liste.SetBkColor(on ? kQdRosa : GetSysColor(COLOR_WINDOW));
    m_liste.SetTextBkColor(on ? kQdRosa : GetSysColor(COLOR_WINDOW));
    m_liste.Invalidate();
}

void CDravikQueryDialog::FilterGeaendert() {
    if (GetSafeHwnd() == nullptr)
        return;
    CDravikQuery& q = *m_abfrage;
    SetTextAndTip(IdTyp, q.TypAuswahl().AuswahlText());
    SetTextAndTip(IdStand, q.Pruefstaende().AuswahlText());
    SetTextAndTip(IdModus, q.Modi().AuswahlText());
    for (int row = 0; row < CDravikQuery::kRows; ++row) {
        CDravikQuery::FilterRow& zeile = q.Zeile(row);
        CComboBox& kombi = m_kategorien[static_cast<size_t>(row)];
        int auswahl = -1;
        for (int i = 0; i < kombi.GetCount(); ++i)
            if (static_cast<int>(kombi.GetItemData(i)) == zeile.chosen)
                auswahl = i;
        kombi.SetCurSel(auswahl);
        if (zeile.selection != nullptr)
            SetTextAndTip(kWerte[static_cast<size_t>(row)], zeile.summary);
        if (CWnd* wert = GetDlgItem(kWerte[static_cast<size_t>(row)]))
            wert->EnableWindow(zeile.valuesEnabled && q.QueryMode());
    }
    Uebertragen(false);
}

void CDravikQueryDialog::SetTextAndTip(int id, CString const& text) {
    if (CWnd* control = GetDlgItem(id)) {
        control->SetWindowText(text);
        if (m_tip.GetSafeHwnd() != nullptr) {
            m_tip.DelTool(control);
            m_tip.AddTool(control, text);
        }
    }
}

// ---- filters ----

void CDravikQueryDialog::OnTimeSpanRadio(UINT) { OnTimeSpanType(); }

void CDravikQueryDialog::OnTimeSpanType() {
    Uebertragen(true);
    const int typ = m_abfrage->m_timeSpanType;
    if (typ < 0 || typ > 3) {
        ASSERT(false);
        return;
    }
    // Shown and enabled per type: from pickers and label, to pickers, to label, first, last.
    struct Zustand {
        bool von, bisZeigen, bisAn, erste, letzte;
    };
    const Zustand zustaende[] = {{true, true, true, false, false},
                                 {true, true, false, false, false},
                                 {true, false, false, true, false},
                                 {false, true, true, false, true}};
    const Zustand& z = zustaende[typ];
    const auto setzen = [this](int id, bool zeigen, bool an) {
        if (CWnd* control = GetDlgItem(id)) {
            control->ShowWindow(zeigen ? SW_SHOW : SW_HIDE);
            control->EnableWindow(zeigen && an && m_abfrage->QueryMode());
        }
    };
    for (int id : {int(IdVonDatum), int(IdVonZeit), int(IdVon)})
        setzen(id, z.von, true);
    setzen(IdBisDatum, z.bisZeigen, z.bisAn);
    setzen(IdBisZeit, z.bisZeigen, z.bisAn);
    setzen(IdBis, z.bisZeigen, true);
    setzen(IdAnzahlErste, z.erste, true);
    setzen(IdErste, z.erste, true);
    setzen(IdAnzahlLetzte, z.letzte, true);
    setzen(IdLetzte, z.letzte, true);
    Uebertragen(false);
    m_abfrage->AdjustTimes();
    Uebertragen(false);
    m_abfrage->ArmAutoQuery();
}

void CDravikQueryDialog::OnTimeChanged(UINT, NMHDR*, LRESULT* result) {
    Uebertragen(true);
    m_abfrage->AdjustTimes();
    Uebertragen(false);
    m_abfrage->ArmAutoQuery();
    if (result != nullptr)
        *result = 0;
}

void CDravikQueryDialog::OnTextChanged(UINT id) {
    if (m_uebertragen)
        return;
    const int armieren[] = {IdSerie, IdLetzte, IdErste, IdMuster6, IdMuster1};
    if (std::find(std::begin(armieren), std::end(armieren), static_cast<int>(id)) != std::end(armieren))
        m_abfrage->ArmAutoQuery();
}

void CDravikQueryDialog::OnUseSerialNumber() {
    Uebertragen(true);
    m_serie.EnableWindow(m_abfrage->m_useSerial != 0);
    m_abfrage->ArmAutoQuery();
}

void CDravikQueryDialog::OnCategoryRange(UINT id) {
    auto at = std::find(kKategorien.begin(), kKategorien.end(), static_cast<int>(id));
    if (at != kKategorien.end())
        OnCategoryChanged(static_cast<int>(at - kKategorien.begin()));
}

void CDravikQueryDialog::OnDropDownRange(UINT id) {
    if (std::find(kKategorien.begin(), kKategorien.end(), static_cast<int>(id)) != kKategorien.end())
        OnCategoryDropDown();
}

void CDravikQueryDialog::OnCategoryDropDown() { m_abfrage->DisarmAutoQuery(); }

void CDravikQueryDialog::OnCategoryChanged(int row) {
    CComboBox& kombi = m_kategorien.at(static_cast<size_t>(row));
    const int auswahl = kombi.GetCurSel();
    m_abfrage->KategorieWaehlen(row, auswahl < 0 ? -1 : static_cast<int>(kombi.GetItemData(auswahl)));
    const bool musterZeile = m_abfrage->Zeile(row).selection == nullptr;
    m_abfrage->OnCategoryChanged(row);
    CDravikQuery::FilterRow& zeile = m_abfrage->Zeile(row);
    const int wert = kWerte[static_cast<size_t>(row)];
    if (musterZeile) {
        m_uebertragen = true;
        SetDlgItemText(wert, zeile.pattern);
        m_uebertragen = false;
    } else
        SetTextAndTip(wert, zeile.summary);
    GetDlgItem(wert)->EnableWindow(zeile.valuesEnabled);
}

void CDravikQueryDialog::EditSelection(CWnd& button, CMultiselectionListe& selection) {
    const bool warScharf = m_abfrage->Armed();
    m_abfrage->DisarmAutoQuery();
    const bool ok = AbfrageAuswahlBearbeiten(selection, this);
    if (ok)
        SetTextAndTip(button.GetDlgCtrlID(), selection.AuswahlText());
    if (warScharf || ok)
        m_abfrage->ArmAutoQuery();
}

void CDravikQueryDialog::OnTypeButton() { EditSelection(*GetDlgItem(IdTyp), m_abfrage->TypAuswahl()); }
void CDravikQueryDialog::OnBenchButton() { EditSelection(*GetDlgItem(IdStand), m_abfrage->Pruefstaende()); }
void CDravikQueryDialog::OnModeButton() { EditSelection(*GetDlgItem(IdModus), m_abfrage->Modi()); }

void CDravikQueryDialog::OnValueButton2() { EditValues(1); }
void CDravikQueryDialog::OnValueButton3() { EditValues(2); }
void CDravikQueryDialog::OnValueButton4() { EditValues(3); }
void CDravikQueryDialog::OnValueButton5() { EditValues(4); }

void CDravikQueryDialog::EditValues(int row) {
    const bool warScharf = m_abfrage->Armed();
    m_abfrage->DisarmAutoQuery();
    Uebertragen(true);
    CMultiselectionListe angeboten{CIdNamePairList(), CString()};
    bool ok = false;
    if (m_abfrage->WerteAnbieten(row, angeboten) && AbfrageAuswahlBearbeiten(angeboten, this)) {
        m_abfrage->WerteUebernehmen(row, angeboten);
        SetTextAndTip(kWerte[static_cast<size_t>(row)], m_abfrage->Zeile(row).summary);
        ok = true;
    }
    if (warScharf || ok)
        m_abfrage->ArmAutoQuery();
}

// ---- the list ----

void CDravikQueryDialog::ListeErneuern() {
    if (m_fuellen || m_liste.GetSafeHwnd() == nullptr)
        return;
    m_fuellen = true;
    try {
        const int n = m_abfrage->Preview().Rows();
        m_zeilenAnzahl = n;
        SetDlgItemInt(IdAnzahl, static_cast<UINT>(n), FALSE);
        if (static_cast<unsigned>(n) <= m_abfrage->Einstellungen().m_autoDisplayMax) {
            FillList();
            return;
        }
        m_assistent.DeleteContentAndColumns();
        CString zahl;
        zahl.Format(L"%d", n);
        const CString text = PellionFormatString(CDravikErgebnisListe::kTextZurueckgestellt, zahl.GetString());
        m_assistent.AddColumn(text, LVCFMT_LEFT, text);
        m_zurueckgestellt = true;
    } catch (const CDatabaseAccessorException& error) {
        Melden(error);
    }
    m_fuellen = false;
}

void CDravikQueryDialog::FillList() {
    CWaitCursor warten;
    m_fuellen = true;
    m_assistent.DeleteContentAndColumns();
    m_assistent.AddColumn(CString(), LVCFMT_LEFT, L"M ");
    m_zurueckgestellt = false;
    try {
        CDravikErgebnisListe liste;
        liste.Lesen(*m_abfrage);
        for (const auto& spalte : liste.spalten)
            m_assistent.AddColumn(spalte.titel, LVCFMT_LEFT, spalte.muster);
        m_liste.SetRedraw(FALSE);
        for (const auto& zeile : liste.zeilen) {
            const int row = m_assistent.AddRow(zeile.ident, CString(), -1);
            for (size_t i = 0; i < zeile.zellen.size(); ++i)
                m_assistent.SetValue(row, static_cast<int>(i) + 1, zeile.zellen[i]);
        }
        for (size_t i = 0; i < liste.spalten.size(); ++i)
            m_assistent.SetColumnWidth(static_cast<int>(i) + 1, liste.spalten[i].muster);
        DistributeColumnWidths();
        m_liste.SetRedraw(TRUE);
        m_liste.Invalidate();
        if (m_liste.GetItemCount() > 0) {
            const long ident = FirstCheckedIdent();
            SelectStandardReport(ident >= 0 ? ident : static_cast<long>(m_liste.GetItemData(0)));
        }
    } catch (const CDatabaseAccessorException& error) {
        m_liste.SetRedraw(TRUE);
        Melden(error);
    }
    m_fuellen = false;
}

void CDravikQueryDialog::DistributeColumnWidths() {
    if (m_liste.GetSafeHwnd() == nullptr)
        return;
    const int n = m_assistent.GetColumnCount();
    if (n < 2)
        return;
    CRect client;
    m_liste.GetClientRect(&client);
    std::vector<int> breiten;
    for (int i = 0; i < n; ++i)
        breiten.push_back(m_liste.GetColumnWidth(i));
    std::vector<bool> aktiv;
    for (unsigned i = 0; i + 1 < static_cast<unsigned>(n); ++i)
        aktiv.push_back(!m_zurueckgestellt && m_abfrage->Spalten().IsActive(i));
    if (!m_verteilung.Verteilen(breiten, aktiv, client.Width(), GetSystemMetrics(SM_CXVSCROLL)))
        return;
    m_liste.SetRedraw(FALSE);
    for (int i = 0; i < n; ++i)
        m_liste.SetColumnWidth(i, breiten[static_cast<size_t>(i)]);
    m_liste.SetRedraw(TRUE);
}

long CDravikQueryDialog::FirstCheckedIdent() {
    for (int i = 0; i < m_liste.GetItemCount(); ++i)
        if (m_liste.GetCheck(i))
            return static_cast<long>(m_liste.GetItemData(i));
    return -1;
}

void CDravikQueryDialog::MarkSelected(int how) {
    std::vector<bool> checked, selected;
    for (int i = 0; i < m_liste.GetItemCount(); ++i) {
        checked.push_back(m_liste.GetCheck(i) != FALSE);
        selected.push_back((m_liste.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0);
    }
    DravikMarkSelected(checked, selected, how);
    MarkenSetzen(checked);
}

void CDravikQueryDialog::MarkenSetzen(const std::vector<bool>& checked) {
    // One look-up of the report for the whole key, not one per row.
    m_fuellen = true;
    for (int i = 0; i < m_liste.GetItemCount() && static_cast<size_t>(i) < checked.size(); ++i)
        m_liste.SetCheck(i, checked[static_cast<size_t>(i)] ? TRUE : FALSE);
    m_fuellen = false;
    LRESULT ignored = 0;
    OnListItemChanged(nullptr, &ignored);
}

void CDravikQueryDialog::MarkAll(int how) {
    if (m_liste.GetSafeHwnd() == nullptr)
        return;
    std::vector<bool> checked;
    for (int i = 0; i < m_liste.GetItemCount(); ++i)
        checked.push_back(m_liste.GetCheck(i) != FALSE);
    DravikMarkAll(checked, how);
    MarkenSetzen(checked);
}

void CDravikQueryDialog::OnListKeyDown(WORD key) {
    switch (key) {
    case VK_SPACE: MarkSelected(2); break;
    case 'M': MarkSelected(1); break;
    case 'X': MarkSelected(3); break;
    case 'A': MarkAll(1); break;
    case 'N': MarkAll(3); break;
    case VK_DELETE: DeleteSelectedRows(); break;
    default: break;
    }
}

void CDravikQueryDialog::OnListKeyDownNotify(NMHDR* header, LRESULT* result) {
    OnListKeyDown(reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey);
    *result = 0;
}

void CDravikQueryDialog::OnListDblClk(NMHDR*, LRESULT* result) {
    MarkSelected(2);
    *result = 0;
}

void CDravikQueryDialog::DeleteSelectedRows() {
    CWaitCursor warten;
    std::vector<long> idents;
    for (int i = 0; i < m_liste.GetItemCount(); ++i)
        if (m_liste.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
            idents.push_back(static_cast<long>(m_liste.GetItemData(i)));
    m_fuellen = true;
    DravikDeleteRows(*m_abfrage, idents);
    m_assistent.DeleteSelectedRows();
    m_fuellen = false;
    SetDlgItemInt(IdAnzahl, m_assistent.size(), FALSE);
}

void CDravikQueryDialog::CondenseList() {
    CWaitCursor warten;
    std::vector<std::pair<long, bool>> rows = Zeilen();
    m_fuellen = true;
    if (DravikCondense(*m_abfrage, rows))
        for (int i = m_liste.GetItemCount() - 1; i >= 0; --i)
            if (!m_liste.GetCheck(i))
                m_assistent.RemoveRow(i);
    m_fuellen = false;
    SetDlgItemInt(IdAnzahl, m_assistent.size(), FALSE);
}

void CDravikQueryDialog::OnListColumnClick(int column) {
    if (m_zurueckgestellt) {
        FillList();
        return;
    }
    if (column <= 0)
        return;
    CDravikColumnConfig& config = m_abfrage->Spalten();
    const unsigned konfiguriert = static_cast<unsigned>(column - 1);
    if (config.GetColumnType(konfiguriert) == CDravikColumnConfig::ColumnTypeStandard &&
        config.GetColumnId(konfiguriert) == 1) {
        try {
            m_zeitenSortierung = DravikZeiten(*m_abfrage);
        } catch (const CDatabaseAccessorException& error) {
            Melden(error);
            return;
        }
        m_liste.SortItems(AbfrageZeitVergleich, reinterpret_cast<DWORD_PTR>(&m_zeitenSortierung));
        return;
    }
    m_assistent.Sort(column);
}

void CDravikQueryDialog::OnListColumnClickNotify(NMHDR* header, LRESULT* result) {
    OnListColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    *result = 0;
}

void CDravikQueryDialog::OnListItemChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    if (m_fuellen || m_liste.GetItemCount() == 0)
        return;
    try {
        const long ident = FirstCheckedIdent();
        SelectStandardReport(ident >= 0 ? ident : static_cast<long>(m_liste.GetItemData(0)));
    } catch (const CDatabaseAccessorException& error) {
        Melden(error);
    }
}

void CDravikQueryDialog::OnListRightClickNotify(NMHDR* header, LRESULT* result) {
    auto* klick = reinterpret_cast<NMITEMACTIVATE*>(header);
    *result = 0;
    CPoint at(klick->ptAction);
    LVHITTESTINFO info{};
    info.pt = at;
    m_liste.SubItemHitTest(&info);
    m_liste.ClientToScreen(&at);
    OnListRightClick(info.iItem, info.iSubItem, at);
}

void CDravikQueryDialog::OnListRightClick(int row, int column, CPoint at) {
    if (row < 0 || row >= m_liste.GetItemCount() || column <= 0)
        return;
    const CString titel = m_assistent.GetColumnName(column);
    const CString wert = m_assistent.GetValue(row, column);
    const int ende = m_assistent.GetColumnCount();
    CPopupConfig menue;
    menue.emplace_back(PellionLoadString(32844), [this, ende] { m_assistent.ColumnsToClipboard(1, ende, false); });
    menue.emplace_back(PellionFormatString(32845, titel.GetString()),
                       [this, column] { m_assistent.ColumnsToClipboard(column, column + 1, false); });
    menue.emplace_back(PellionFormatString(32846, wert.GetString()), [wert] { Clipboard::StringToClipboard(wert); });
    menue.emplace_back(CString(), std::function<void()>());
    menue.emplace_back(PellionLoadString(32847), [this, ende] { m_assistent.ColumnsToClipboard(1, ende, true); });
    menue.emplace_back(PellionFormatString(32848, titel.GetString()),
                       [this, column] { m_assistent.ColumnsToClipboard(column, column + 1, true); });
    ActivatePopup(menue, at.x, at.y);
}

// ---- commands ----

void CDravikQueryDialog::SelectStandardReport(long ident) {
    CString s = m_abfrage->StandardReport(ident);
    if (s.IsEmpty() || m_rapporte.GetSafeHwnd() == nullptr)
        return;
    const int leer = s.Find(L' ');
    if (leer > 0)
        s = s.Left(leer);
    const int index = m_rapporte.FindStringExact(-1, s);
    if (index >= 0)
        m_rapporte.SetCurSel(index);
}

void CDravikQueryDialog::DisplayMeasurements() {
    if (m_anzeigeRuf.IsNull() || m_rapporte.GetCurSel() < 0)
        return;
    try {
        CTemporaryTable auswahl(m_abfrage->Preview().Settings(), L"DravSelec");
        FillTable(auswahl, true);
        CString name;
        m_rapporte.GetLBText(m_rapporte.GetCurSel(), name);
        long ident = FirstCheckedIdent();
        if (ident < 0) {
            if (m_liste.GetItemCount() == 0 || m_zurueckgestellt)
                return;
            ident = static_cast<long>(m_liste.GetItemData(0));
        }
        const CString s = m_abfrage->StandardReport(ident);
        const int leer = s.Find(L' ');
        if (leer > 0 && s.Left(leer) == name)
            name = s;
        m_anzeigeRuf(name, auswahl);
        m_abfrage->m_reportName = name;
    } catch (const CDatabaseAccessorException& error) {
        Melden(error);
    }
}

void CDravikQueryDialog::RunCommand(CArgDelegate<CTemporaryTable&> const& callback) {
    try {
        CTemporaryTable auswahl(m_abfrage->Preview().Settings(), L"DravSelec");
        FillTable(auswahl, true);
        callback(auswahl);
    } catch (const CDatabaseAccessorException& error) {
        Melden(error);
    }
}

CPopupConfig CDravikQueryDialog::WizardPopup() {
    CPopupConfig menue;
    for (const CQueryCommand& befehl : m_assistentenBefehle) {
        if (befehl.callback.IsNull() || befehl.flag) {
            menue.emplace_back(befehl.label, std::function<void()>());
            continue;
        }
        CArgDelegate<CTemporaryTable&> ruf = befehl.callback;
        menue.emplace_back(befehl.label, [this, ruf] { RunCommand(ruf); });
    }
    return menue;
}

void CDravikQueryDialog::OnWizardsButton() {
    if (m_assistentenBefehle.empty())
        return;
    CRect knopf;
    GetDlgItem(IdAssistenten)->GetWindowRect(&knopf);
    ActivatePopup(WizardPopup(), knopf.left, knopf.bottom);
}

void CDravikQueryDialog::ShowMenu(UINT menu, int button) {
    CMenu laden;
    if (!laden.LoadMenu(menu))
        return;
    CMenu* popup = laden.GetSubMenu(0);
    if (popup == nullptr)
        return;
    if (menu == kListenMenue && m_abfrage->Restriction() == nullptr)
        popup->EnableMenuItem(CmdGanzeDatenbank, MF_BYCOMMAND | MF_GRAYED);
    CRect knopf;
    GetDlgItem(button)->GetWindowRect(&knopf);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, knopf.left, knopf.bottom, this);
}

void CDravikQueryDialog::OnListsButton() { ShowMenu(kListenMenue, IdListen); }
void CDravikQueryDialog::OnSettingsButton() { ShowMenu(kEinstellungsMenue, IdEinstellungen); }

bool CDravikQueryDialog::DateiWaehlen(bool open, DWORD options, CString& path) {
    if (!m_naechsteDatei.IsEmpty()) {
        path = m_naechsteDatei;
        m_naechsteDatei.Empty();
        return true;
    }
    CFileDialog dialog(open ? TRUE : FALSE, L".ml", nullptr, OFN_HIDEREADONLY | options,
                       CMeasurementListFile::FileDialogFilter(), this);
    const INT_PTR answer = dialog.DoModal();
    // The dialog may leave the user's number format behind.
    platform::NumbersTheCWay();
    if (answer != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

void CDravikQueryDialog::OnLoadList() {
    CString path;
    if (!DateiWaehlen(true, OFN_FILEMUSTEXIST, path))
        return;
    CWaitCursor warten;
    m_abfrage->LoadList(path);
}

void CDravikQueryDialog::OnSaveList() {
    CString path;
    if (!DateiWaehlen(false, OFN_OVERWRITEPROMPT, path))
        return;
    CWaitCursor warten;
    m_abfrage->SaveList(path);
}

void CDravikQueryDialog::OnExtendList() {
    CString path;
    if (!DateiWaehlen(false, OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT, path))
        return;
    CWaitCursor warten;
    m_abfrage->ExtendList(path);
}

void CDravikQueryDialog::OnAddList() {
    CString path;
    if (!DateiWaehlen(true, OFN_FILEMUSTEXIST, path))
        return;
    CWaitCursor warten;
    m_abfrage->AddList(path);
}

void CDravikQueryDialog::OnRestrict() {
    Uebertragen(true);
    m_abfrage->RestrictToList();
}

void CDravikQueryDialog::OnWholeDatabase() {
    Uebertragen(true);
    m_abfrage->QueryWholeDatabase();
}

void CDravikQueryDialog::OnEditColumns() {
    CDravikColumnConfigDialog dialog(m_abfrage->Spaltenbeschreibungen(), m_abfrage->Zusatzschluessel(),
                                     &m_abfrage->Spalten(), this);
    if (dialog.DoModal() == IDOK)
        RunQuery();
}

void CDravikQueryDialog::OnEditQuerySettings() {
    CDravikSettingsDialog dialog(&m_abfrage->Einstellungen(), this);
    if (dialog.DoModal() == IDOK) {
        m_abfrage->ApplySettings();
        FilterGeaendert();
    }
}
