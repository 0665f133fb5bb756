#include "archive-presentation/ui/data-dialogs/EzakeweAuswertungDlg.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/VisDataHelper.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

#include <algorithm>
#include <charconv>

namespace {

using Dlg = CEzakeweAuswertungDlg;
using Optn = CEzakeweAuswerteOptnDlg;

wchar_t const* EzText(unsigned id) { return MAKEINTRESOURCEW(id); }

constexpr DWORD kKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kZahl = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kFest = ES_READONLY | WS_BORDER | WS_VISIBLE;

// Strings of the library's table.
constexpr unsigned kTextZeitreihe = 211;
constexpr unsigned kTextVerteilung = 212;
constexpr unsigned kTextMarkieren = 292;
constexpr unsigned kTextOptionen = 86;
constexpr unsigned kTextExport = 275;
constexpr unsigned kTextZeitpunkt = 3;
constexpr unsigned kTextSerie = 2;
constexpr unsigned kTextPruefstand = 27;
constexpr unsigned kTextWert = 95;
constexpr unsigned kTextGrenze = 96;
constexpr unsigned kTextPosition = 97;
// Summary rows: not part of the data.
constexpr unsigned kSummenZeile = 0x800;
constexpr int kGrenzFarbe = 2;

DialogTemplate AuswertungVorlage() {
    DialogTemplate v{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 0, 420, 300, EzText(14380), nullptr, 0, {}};
    v.items.push_back({WC_EDIT, Dlg::IdTitel, L"", kFest | ES_AUTOHSCROLL, 7, 7, 340, 13});
    v.items.push_back({WC_EDIT, Dlg::IdAnzahl, L"", kFest | ES_RIGHT, 353, 7, 60, 13});
    v.items.push_back({WC_LISTVIEW, Dlg::IdListe, L"",
                       LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 24, 406, 150});
    v.items.push_back({WC_BUTTON, Dlg::IdPlot, L"", BS_OWNERDRAW | WS_VISIBLE, 7, 178, 406, 94});
    const std::pair<int, wchar_t const*> knoepfe[] = {{Dlg::IdMarken, L"Mk"},
                                                      {Dlg::IdZeitreihe, L"ZR"},
                                                      {Dlg::IdVerteilung, L"V"},
                                                      {Dlg::IdOptionen, L"Opt"},
                                                      {Dlg::IdExport, L"Exp"}};
    short x = 7;
    for (auto const& [id, text] : knoepfe) {
        v.items.push_back({WC_BUTTON, static_cast<UINT>(id), text, kKnopf, x, 279, 22, 14});
        x = static_cast<short>(x + 25);
    }
    v.items.push_back(
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 309, 279, 50, 14});
    v.items.push_back({WC_BUTTON, IDCANCEL, EzText(14273), kKnopf, 363, 279, 50, 14});
    return v;
}

DialogTemplate OptionenVorlage() {
    DialogTemplate v{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 230, 200, EzText(14381), nullptr, 0, {}};
    v.items.push_back({WC_BUTTON, 1640, EzText(14382), BS_GROUPBOX | WS_VISIBLE, 7, 7, 216, 76});
    v.items.push_back({WC_BUTTON, Optn::IdAutoIntervall, EzText(14383), kCheck, 14, 19, 120, 10});
    v.items.push_back({WC_STATIC, 1641, EzText(14384), WS_VISIBLE, 14, 34, 30, 10});
    v.items.push_back({WC_EDIT, Optn::IdMin, L"", kZahl, 46, 32, 55, 13});
    v.items.push_back({WC_STATIC, 1642, EzText(14385), WS_VISIBLE, 110, 34, 30, 10});
    v.items.push_back({WC_EDIT, Optn::IdMax, L"", kZahl, 142, 32, 55, 13});
    v.items.push_back({WC_BUTTON, Optn::IdAutoAufloesung, EzText(14386), kCheck, 14, 50, 120, 10});
    v.items.push_back({WC_STATIC, 1643, EzText(14387), WS_VISIBLE, 14, 66, 60, 10});
    v.items.push_back({WC_EDIT, Optn::IdAufloesung, L"", kZahl, 80, 64, 55, 13});
    v.items.push_back({WC_BUTTON, Optn::IdGrenzVerteilung, EzText(14388), kCheck, 7, 90, 140, 10});
    v.items.push_back({WC_BUTTON, Optn::IdGruppen, EzText(14389), kCheck, 7, 104, 100, 10});
    v.items.push_back({WC_BUTTON, Optn::IdKeineMarken, EzText(14390),
                       BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 7, 120, 70, 10});
    v.items.push_back(
        {WC_BUTTON, Optn::IdObergrenzen, EzText(14391), BS_AUTORADIOBUTTON | WS_VISIBLE, 80, 120, 70, 10});
    v.items.push_back(
        {WC_BUTTON, Optn::IdUntergrenzen, EzText(14392), BS_AUTORADIOBUTTON | WS_VISIBLE, 153, 120, 70, 10});
    v.items.push_back({WC_BUTTON, Optn::IdSpeichern, EzText(14393), kCheck | WS_GROUP, 7, 138, 100, 10});
    v.items.push_back({WC_BUTTON, Optn::IdAktualisieren, EzText(14394), kKnopf, 7, 179, 60, 14});
    v.items.push_back({WC_BUTTON, Optn::IdUebernehmen, EzText(14395), kKnopf, 71, 179, 50, 14});
    v.items.push_back(
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 125, 179, 46, 14});
    v.items.push_back({WC_BUTTON, IDCANCEL, EzText(14273), kKnopf, 175, 179, 48, 14});
    return v;
}

const DialogTemplate kAuswertungVorlage = AuswertungVorlage();
const platform::ui::DialogTemplateRegistration g_auswertungVorlage(Dlg::kTemplateId, kAuswertungVorlage);
const DialogTemplate kOptionenVorlage = OptionenVorlage();
const platform::ui::DialogTemplateRegistration g_optionenVorlage(Optn::kTemplateId, kOptionenVorlage);

CResourceSea* EzSee(CDatenBoxEzakewe const* box) {
    return box != nullptr && box->praesentation != nullptr ? box->praesentation->ApplicationSea() : nullptr;
}

// "%6.3f" of the number (to_chars is several times quicker than the printf family here, and
// 10 000 rows take 30 000 of them).
CString Zahl(float x) {
    char puffer[64];
    auto const [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, double(x), std::chars_format::fixed, 3);
    if (fehler != std::errc()) {
        CString text;
        text.Format(L"%6.3f", double(x));
        return text;
    }
    const auto laenge = static_cast<int>(ende - puffer);
    const int rand = laenge < 6 ? 6 - laenge : 0;
    CString text;
    wchar_t* ziel = text.GetBuffer(rand + laenge);
    for (int i = 0; i < rand; ++i)
        ziel[i] = L' ';
    for (int i = 0; i < laenge; ++i)
        ziel[rand + i] = static_cast<wchar_t>(puffer[i]);
    text.ReleaseBuffer(rand + laenge);
    return text;
}

}  // namespace

// ---- options ----

BEGIN_MESSAGE_MAP(CEzakeweAuswerteOptnDlg, CDialog3d)
ON_BN_CLICKED(CEzakeweAuswerteOptnDlg::IdUebernehmen, OnUebernehmen)
ON_BN_CLICKED(CEzakeweAuswerteOptnDlg::IdAktualisieren, OnAktualisieren)
ON_BN_CLICKED(CEzakeweAuswerteOptnDlg::IdAutoIntervall, OnAutomatisch)
ON_BN_CLICKED(CEzakeweAuswerteOptnDlg::IdAutoAufloesung, OnAutomatisch)
END_MESSAGE_MAP()

CEzakeweAuswerteOptnDlg::CEzakeweAuswerteOptnDlg(CEzakeweAuswertungDlg* owner)
    : CDialog3d(PellionUiDLL, kTemplateId, owner), m_besitzer(owner) {
    werte.Lookup(EzSee(owner != nullptr ? owner->Box() : nullptr), 3);
}

CEzakeweAuswerteOptnDlg::~CEzakeweAuswerteOptnDlg() { Schliessen(); }

void CEzakeweAuswerteOptnDlg::Schliessen() {
    if (m_offen && IsWindow())
        DestroyWindow();
    m_offen = false;
}

void CEzakeweAuswerteOptnDlg::Zeigen() {
    if (Offen()) {
        VomBesitzer();
        UpdateData(FALSE);
        EditsFreigeben();
        BringWindowToTop();
        return;
    }
    if (DisplayDialog()) {
        m_offen = true;
        ShowWindow(SW_SHOW);
    }
}

void CEzakeweAuswerteOptnDlg::VomBesitzer() {
    if (m_besitzer == nullptr)
        return;
    werte.gruppen = m_besitzer->gruppen;
    werte.intervallMin = m_besitzer->intervallMin;
    werte.intervallMax = m_besitzer->intervallMax;
    werte.aufloesung = m_besitzer->aufloesung;
}

BOOL CEzakeweAuswerteOptnDlg::OnInitDialog() {
    VomBesitzer();
    CDialog3d::OnInitDialog();
    EditsFreigeben();
    return TRUE;
}

void CEzakeweAuswerteOptnDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        m_autoIntervall = werte.autoIntervall;
        m_autoAufloesung = werte.autoAufloesung;
        m_grenzVerteilung = werte.grenzVerteilung;
        m_speichern = werte.speichern;
        m_gruppen = werte.gruppen;
        m_marken = werte.markenModus;
    }
    DDX_Text(pDX, IdAufloesung, werte.aufloesung);
    DDX_Text(pDX, IdMin, werte.intervallMin);
    DDX_Text(pDX, IdMax, werte.intervallMax);
    DDX_Check(pDX, IdAutoIntervall, m_autoIntervall);
    DDX_Check(pDX, IdAutoAufloesung, m_autoAufloesung);
    DDX_Check(pDX, IdGrenzVerteilung, m_grenzVerteilung);
    DDX_Check(pDX, IdSpeichern, m_speichern);
    DDX_Check(pDX, IdGruppen, m_gruppen);
    DDX_Radio(pDX, IdKeineMarken, m_marken);
    if (pDX->m_bSaveAndValidate) {
        werte.autoIntervall = m_autoIntervall != 0;
        werte.autoAufloesung = m_autoAufloesung != 0;
        werte.grenzVerteilung = m_grenzVerteilung != 0;
        werte.speichern = m_speichern != 0;
        werte.gruppen = m_gruppen != 0;
        werte.markenModus = std::clamp(m_marken, 0, 2);
    }
}

void CEzakeweAuswerteOptnDlg::EditsFreigeben() {
    const bool autoI = IsDlgButtonChecked(IdAutoIntervall) != 0;
    const bool autoA = IsDlgButtonChecked(IdAutoAufloesung) != 0;
    if (CWnd* w = GetDlgItem(IdMin))
        w->EnableWindow(!autoI);
    if (CWnd* w = GetDlgItem(IdMax))
        w->EnableWindow(!autoI);
    if (CWnd* w = GetDlgItem(IdAufloesung))
        w->EnableWindow(!autoA);
}

void CEzakeweAuswerteOptnDlg::OnAutomatisch() { EditsFreigeben(); }

void CEzakeweAuswerteOptnDlg::Anwenden() {
    if (!UpdateData(TRUE))
        return;
    if (m_besitzer == nullptr)
        return;
    int code = Dlg::CodeDatenNeu;
    if (werte.gruppen != m_besitzer->gruppen) {
        m_besitzer->gruppen = werte.gruppen;
        m_besitzer->ListeFuellen();
        code = Dlg::CodeKurvenNeu;
    }
    m_besitzer->markenModus = werte.markenModus;
    m_besitzer->VerteilungBerechnen();
    m_besitzer->PlotCode(code);
    VomBesitzer();
    UpdateData(FALSE);
    EditsFreigeben();
}

void CEzakeweAuswerteOptnDlg::OnUebernehmen() { Anwenden(); }

void CEzakeweAuswerteOptnDlg::OnAktualisieren() {
    if (!UpdateData(TRUE) || m_besitzer == nullptr)
        return;
    m_besitzer->gruppen = werte.gruppen;
    m_besitzer->ListeFuellen();
    m_besitzer->VerteilungBerechnen();
    m_besitzer->PlotCode(Dlg::CodeKurvenNeu);
    VomBesitzer();
    UpdateData(FALSE);
}

void CEzakeweAuswerteOptnDlg::OnOK() {
    Anwenden();
    werte.Lookup(EzSee(m_besitzer != nullptr ? m_besitzer->Box() : nullptr), 2);
    m_offen = false;
    DestroyWindow();
}

void CEzakeweAuswerteOptnDlg::OnCancel() {
    VomBesitzer();
    m_offen = false;
    DestroyWindow();
}

// ---- evaluation ----

BEGIN_MESSAGE_MAP(CEzakeweAuswertungDlg, CDialog3d)
ON_MESSAGE(CEzakeweAuswertungDlg::kPlotMeldung, OnPlotMeldung)
ON_BN_CLICKED(CEzakeweAuswertungDlg::IdMarken, OnMarken)
ON_BN_CLICKED(CEzakeweAuswertungDlg::IdZeitreihe, OnZeitreihe)
ON_BN_CLICKED(CEzakeweAuswertungDlg::IdVerteilung, OnVerteilung)
ON_BN_CLICKED(CEzakeweAuswertungDlg::IdOptionen, OnOptionen)
ON_BN_CLICKED(CEzakeweAuswertungDlg::IdExport, OnExport)
ON_NOTIFY(NM_DBLCLK, CEzakeweAuswertungDlg::IdListe, OnDoppelKlick)
ON_NOTIFY(LVN_COLUMNCLICK, CEzakeweAuswertungDlg::IdListe, OnSpaltenKlick)
ON_WM_SIZE()
END_MESSAGE_MAP()

CEzakeweAuswertungDlg::CEzakeweAuswertungDlg(CDatenBoxEzakewe* box, CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), m_box(box != nullptr ? box->Haupt() : nullptr) {
    m_haupt.fill(-1);
    m_grenz.fill(-1);
    if (m_box != nullptr && m_box->praesentation != nullptr) {
        gruppenSeite = m_box->praesentation->GruppenSeite();
        listenSeite = m_box->praesentation->ListenSeite();
    }
    // The series count measurements along x; the distributions give percent along y.
    const CMeasuringUnit anzahlEinheit(CMeasuringUnit::muCount, 0, 1, 1.0f, 0);
    const CMeasuringUnit prozentEinheit(CMeasuringUnit::muPercent, 0, 1, 1.0f, 0);
    const CString zeitreihe = PellionLoadString(kTextZeitreihe);
    const CString verteilung = PellionLoadString(kTextVerteilung);
    for (size_t s = 0; s < size_t(kSlots); ++s) {
        m_kurve[s].SetName(zeitreihe);
        m_grenzKurve[s].SetName(zeitreihe + L" lim");
        m_vertKurve[s].SetName(verteilung);
        m_vertGrenzKurve[s].SetName(verteilung + L" lim");
        m_kurve[s].SetXUnit(anzahlEinheit);
        m_grenzKurve[s].SetXUnit(anzahlEinheit);
        for (CSigCurveExt* kurve : {&m_vertKurve[s], &m_vertGrenzKurve[s]}) {
            kurve->SetYUnit(prozentEinheit);
            kurve->m_viewable[0] = kVerteilungsAttribut;
        }
        m_reihe[s].SetName(zeitreihe);
        m_reiheGrenze[s].SetName(zeitreihe + L" lim");
        m_vert[s].SetName(verteilung);
        m_vertGrenze[s].SetName(verteilung + L" lim");
        // Distributions are drawn as bars.
        m_vert[s].SetDisplayMode(2);
        m_vertGrenze[s].SetDisplayMode(2);
    }
    m_optionen = std::make_unique<CEzakeweAuswerteOptnDlg>(this);
}

CEzakeweAuswertungDlg::~CEzakeweAuswertungDlg() {
    m_optionen.reset();
    if (m_offen && IsWindow())
        DestroyWindow();
}

CEzakeweAuswertung::Palette CEzakeweAuswertungDlg::Palette() const {
    return [](int index) { return static_cast<COLORREF>(CnScope::RgbFarbe(index)); };
}

void CEzakeweAuswertungDlg::Zeigen() {
    m_optionen->werte.Lookup(EzSee(m_box), 3);
    titel = m_box != nullptr ? m_box->PfadName() : CString();
    if (Offen()) {
        BringWindowToTop();
    } else if (DisplayDialog()) {
        m_offen = true;
        ShowWindow(SW_SHOW);
        CRect rahmen;
        m_plot.GetClientRect(&rahmen);
        m_plot.Create(rahmen);
        ListeFuellen();
        VerteilungBerechnen();
        PlotCode(CodeErsteAnzeige);
        return;
    }
    ListeFuellen();
    VerteilungBerechnen();
    PlotCode(CodeDatenNeu);
}

BOOL CEzakeweAuswertungDlg::OnInitDialog() {
    m_haupt.fill(-1);
    m_grenz.fill(-1);
    CDialog3d::OnInitDialog();
    m_liste.SetFullRowSelect();
    const int ids[5] = {IdZeitreihe, IdVerteilung, IdMarken, IdOptionen, IdExport};
    const unsigned tips[5] = {kTextZeitreihe, kTextVerteilung, kTextMarkieren, kTextOptionen, kTextExport};
    const UINT bilder[5] = {255, 256, 258, 194, 154};
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    for (int i = 0; i < 5; ++i) {
        if (HICON bild = PellionKnopfBild(bilder[i]))
            m_knoepfe[i].SetIcon(bild);
        m_tips.AddTool(GetDlgItem(ids[i]), PellionLoadString(tips[i]));
    }
    D3dLayoutChild(IdTitel, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdAnzahl, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdListe, CEdges::TOP_TWOTHIRD() | CEdges::LEFT_RIGHT());
    D3dLayoutChild(IdPlot, CEdges::BOTTOM_THIRD() | CEdges::LEFT_RIGHT());
    for (int id : ids)
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CEzakeweAuswertungDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdListe, m_liste);
    DDX_Control(pDX, IdPlot, m_plot);
    const int ids[5] = {IdZeitreihe, IdVerteilung, IdMarken, IdOptionen, IdExport};
    for (int i = 0; i < 5; ++i)
        DDX_Control(pDX, ids[i], m_knoepfe[i]);
    DDX_Text(pDX, IdTitel, titel);
    DDX_Text(pDX, IdAnzahl, anzahl);
}

BOOL CEzakeweAuswertungDlg::PreTranslateMessage(MSG* pMsg) {
    if (m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

void CEzakeweAuswertungDlg::ListeFuellen() {
    markenModus = m_optionen->werte.markenModus;
    if (m_box == nullptr)
        return;
    auto gruppe = [this](CMessungReferenz const& messung, int& index, COLORREF& farbe) {
        if (gruppenSeite == nullptr)
            return false;
        CMessungGruppe const* g = gruppenSeite->GruppeZuId(messung.GruppenId());
        if (g == nullptr)
            return false;
        for (int i = 0; i < gruppenSeite->Anzahl(); ++i)
            if (gruppenSeite->Gruppe(i) == g) {
                index = i;
                farbe = gruppenSeite->FarbeZuIndex(g->m_farbe);
                return true;
            }
        return false;
    };
    m_auswertung.Fuellen(*m_box, gruppen, markenModus, gruppe, Palette());
    anzahl = m_auswertung.anzahl;
    pruefstandSpalte = m_auswertung.pruefstandSpalte;
    ZeilenZeigen();
}

void CEzakeweAuswertungDlg::ZeilenZeigen() {
    if (!IsWindow())
        return;
    m_liste.DeleteAllItems();
    if (anzahl == 0) {
        UpdateData(FALSE);
        return;
    }
    m_liste.DeleteAllColumns();
    m_liste.InsertColumn(0, PellionLoadString(kTextZeitpunkt), LVCFMT_LEFT, 110);
    m_liste.InsertColumn(1, PellionLoadString(kTextSerie), LVCFMT_LEFT, 110);
    int spalte = 2;
    if (pruefstandSpalte)
        m_liste.InsertColumn(spalte++, PellionLoadString(kTextPruefstand), LVCFMT_LEFT, 70);
    const int wertSpalte = spalte;
    for (unsigned id : {kTextWert, kTextGrenze, kTextPosition})
        m_liste.InsertColumn(spalte++, PellionLoadString(id), LVCFMT_RIGHT, 55);
    m_liste.SetBatchInsertMode(true);
    const COLORREF schwarz = RGB(0, 0, 0);
    // The longest text of each column, for its width.
    m_laengste.assign(size_t(spalte), CString());
    auto nehmen = [this](int s, CString const& text) {
        CString& l = m_laengste[size_t(s)];
        if (text.GetLength() > l.GetLength())
            l = text;
    };
    int row = 0;
    for (SEzakeweZeile const& z : m_auswertung.zeilen) {
        const CString wert = Zahl(z.wert), grenze = Zahl(z.grenze), position = Zahl(z.position);
        m_liste.InsertItem(row, z.zeit, z.referenz);
        // A new cell is black on white: only other colours are set.
        if (z.gruppenFarbe)
            m_liste.SetItemText(row, 1, z.serie, z.serienText, z.serienHintergrund);
        else
            m_liste.SetItemText(row, 1, z.serie);
        if (pruefstandSpalte) {
            m_liste.SetItemText(row, 2, z.pruefstand);
            nehmen(2, z.pruefstand);
        }
        if (z.wertHintergrund != CEzakeweAuswertung::kWeiss)
            m_liste.SetItemText(row, wertSpalte, wert, schwarz, z.wertHintergrund);
        else
            m_liste.SetItemText(row, wertSpalte, wert);
        m_liste.SetItemText(row, wertSpalte + 1, grenze);
        m_liste.SetItemText(row, wertSpalte + 2, position);
        nehmen(0, z.zeit);
        nehmen(1, z.serie);
        nehmen(wertSpalte, wert);
        nehmen(wertSpalte + 1, grenze);
        nehmen(wertSpalte + 2, position);
        ++row;
    }
    nehmen(0, m_auswertung.mittelText);
    nehmen(0, m_auswertung.lernText);
    nehmen(1, m_auswertung.abweichungText);
    const int leer = m_liste.InsertItem(row, L"");
    m_liste.SetRowProperty(leer, kSummenZeile, true);
    const int mittel = m_liste.InsertItem(row + 1, m_auswertung.mittelText);
    m_liste.SetRowProperty(mittel, kSummenZeile, true);
    m_liste.SetItemColors(mittel, 0, schwarz, CEzakeweAuswertung::kMittelFarbe);
    m_liste.SetItemText(mittel, 1, m_auswertung.abweichungText, schwarz, CEzakeweAuswertung::kMittelFarbe);
    const int lern = m_liste.InsertItem(row + 2, m_auswertung.lernText);
    m_liste.SetRowProperty(lern, kSummenZeile, true);
    m_liste.SetItemColors(lern, 0, schwarz, CEzakeweAuswertung::kLernFarbe);
    m_liste.SetBatchInsertMode(false);
    SpaltenBreitenSetzen();
    UpdateData(FALSE);
    PlotDatenBilden();
}

void CEzakeweAuswertungDlg::SpaltenBreitenSetzen() {
    // Each column as wide as its heading or its longest text, measured once in the list's own
    // device context as the cells are drawn (none is bold): measuring every cell of 10 000 rows
    // costs more than the fill.
    CClientDC dc(&m_liste);
    for (int c = 0; c < m_liste.GetColumnCount() && c < static_cast<int>(m_laengste.size()); ++c) {
        wchar_t kopf[128] = {};
        LVCOLUMNW spalte{};
        spalte.mask = LVCF_TEXT;
        spalte.pszText = kopf;
        spalte.cchTextMax = 127;
        int breite = static_cast<int>(dc.GetTextExtent(m_laengste[size_t(c)]).cx);
        if (m_liste.GetColumn(c, &spalte))
            breite = std::max(breite, static_cast<int>(dc.GetTextExtent(CString(kopf)).cx));
        m_liste.SetColumnWidth(c, breite + 4);
    }
}

void CEzakeweAuswertungDlg::KurvenNeuBilden() {
    m_auswertung.KurvenNeuBilden(Palette());
    PlotDatenBilden();
    if (zeitreihe)
        PlotCode(CodeDatenNeu);
}

void CEzakeweAuswertungDlg::VerteilungBerechnen() {
    if (anzahl == 0)
        return;
    m_auswertung.VerteilungenBilden(m_optionen->werte);
    intervallMin = m_auswertung.intervallVon;
    intervallMax = m_auswertung.intervallBis;
    aufloesung = m_auswertung.aufloesung;
    PlotDatenBilden();
}

void CEzakeweAuswertungDlg::PlotDatenBilden() {
    // A curve without points is invalidated and its plot form emptied; else the plot form is
    // built from the curve with its name and units.
    auto bilden = [](CSigCurveExt& kurve, CVisDataVector& plot, float von, float schritt, unsigned n,
                     auto const& wert) {
        if (n == 0 || !kurve.Resize(n)) {
            kurve.Invalidate();
            plot.Reset();
            return;
        }
        for (unsigned i = 0; i < n; ++i)
            kurve.SetAt(i, wert(i));
        kurve.SetXMinMax(von, von + schritt * static_cast<float>(n));
        kurve.ResetVMinMax();
        CVisDataHelper::BuildFromSigCurve(kurve, &plot, true);
    };
    auto reihe = [&](CSigCurveExt& kurve, CVisDataVector& plot, std::vector<float> const& werte) {
        bilden(kurve, plot, 0.0f, 1.0f, unsigned(werte.size()), [&](unsigned i) { return werte[i]; });
    };
    auto verteilung = [&](CSigCurveExt& kurve, CVisDataVector& plot, SEzakeweVerteilung const& v) {
        bilden(kurve, plot, v.von, v.schritt, unsigned(v.prozent.size()),
               [&](unsigned i) { return static_cast<float>(v.prozent[i]); });
        plot.SetDisplayMode(2);
    };
    // Values and limits in the box's unit, also along the distributions' x axis.
    const CMeasuringUnit einheit(m_auswertung.einheit);
    for (size_t s = 0; s < size_t(kSlots); ++s) {
        for (CSigCurveExt* kurve : {&m_kurve[s], &m_grenzKurve[s]})
            kurve->SetYUnit(einheit);
        for (CSigCurveExt* kurve : {&m_vertKurve[s], &m_vertGrenzKurve[s]})
            kurve->SetXUnit(einheit);
        reihe(m_kurve[s], m_reihe[s], m_auswertung.werte[s]);
        reihe(m_grenzKurve[s], m_reiheGrenze[s], m_auswertung.grenzen[s]);
        verteilung(m_vertKurve[s], m_vert[s], m_auswertung.verteilung[s]);
        verteilung(m_vertGrenzKurve[s], m_vertGrenze[s], m_auswertung.grenzVerteilung[s]);
        m_reihe[s].SetColourCode(m_auswertung.farbe[s]);
        m_vert[s].SetColourCode(m_auswertung.farbe[s]);
    }
}

void CEzakeweAuswertungDlg::KurvenAnmelden() {
    m_plot.AlleKurvenAbmelden();
    m_haupt.fill(-1);
    m_grenz.fill(-1);
    m_plot.DasScope()->TreppenDarstellung(!zeitreihe);
    for (size_t s = 0; s < size_t(kSlots); ++s) {
        if (!m_auswertung.benutzt[s])
            continue;
        const auto farbe = static_cast<unsigned>(m_auswertung.farbe[s]);
        if (zeitreihe) {
            m_grenz[s] = m_plot.NeueKurveAnmelden(&m_reiheGrenze[s], false, kGrenzFarbe, 0, -1);
            m_haupt[s] = m_plot.NeueKurveAnmelden(&m_reihe[s], false, farbe, 0, -1);
        } else {
            if (m_optionen->werte.grenzVerteilung && m_vertGrenze[s].IsValid())
                m_grenz[s] = m_plot.NeueKurveAnmelden(&m_vertGrenze[s], false, kGrenzFarbe, 0, -1);
            if (m_vert[s].IsValid())
                m_haupt[s] = m_plot.NeueKurveAnmelden(&m_vert[s], false, farbe, 0, -1);
        }
    }
    m_plot.Autoscale(7);
}

LRESULT CEzakeweAuswertungDlg::OnPlotMeldung(WPARAM wParam, LPARAM lParam) {
    CnScope* scope = m_plot.DasScope();
    if (scope == nullptr)
        return 0;
    const int code = static_cast<int>(wParam);
    switch (code) {
    case CodeErsteAnzeige:
        scope->GitterfarbeSetzen(0x4000);
        KurvenAnmelden();
        break;
    case CodeKurvenNeu: KurvenAnmelden(); break;
    case CodeDatenNeu: {
        PlotDatenBilden();
        const bool grenzZeigen = m_optionen->werte.grenzVerteilung;
        bool neu = false;
        for (size_t s = 0; s < size_t(kSlots) && !neu; ++s) {
            const bool haben = m_auswertung.benutzt[s];
            if (zeitreihe)
                neu = haben != (m_haupt[s] >= 0);
            else
                neu = (haben && m_vert[s].IsValid()) != (m_haupt[s] >= 0) ||
                      (haben && grenzZeigen && m_vertGrenze[s].IsValid()) != (m_grenz[s] >= 0);
        }
        // A shown or hidden limit distribution (or a slot come or gone): registered anew, the
        // limit before the value.
        if (neu) {
            KurvenAnmelden();
            break;
        }
        for (size_t s = 0; s < size_t(kSlots); ++s) {
            if (m_haupt[s] >= 0)
                m_plot.NeueDaten(m_haupt[s], zeitreihe ? &m_reihe[s] : &m_vert[s]);
            if (m_grenz[s] >= 0)
                m_plot.NeueDaten(m_grenz[s], zeitreihe ? &m_reiheGrenze[s] : &m_vertGrenze[s]);
        }
        break;
    }
    case CodeCursor: {
        auto* ref = reinterpret_cast<CDatenReferenz*>(lParam);
        double position = 0;
        if (ref != nullptr) {
            if (zeitreihe) {
                auto const& z = m_auswertung.zeilen;
                auto const gefunden =
                    std::find_if(z.begin(), z.end(), [ref](SEzakeweZeile const& r) { return r.referenz == ref; });
                position = gefunden != z.end() ? double(gefunden - z.begin()) : 0.0;
            } else {
                position = ref->FWert();
            }
        }
        scope->CursorbewegungMelden(true);
        scope->CursorSetzen(0, ref != nullptr, position);
        break;
    }
    default: break;
    }
    return 0;
}

void CEzakeweAuswertungDlg::OnZeitreihe() {
    zeitreihe = true;
    PlotCode(CodeKurvenNeu);
}

void CEzakeweAuswertungDlg::OnVerteilung() {
    zeitreihe = false;
    PlotCode(CodeKurvenNeu);
}

void CEzakeweAuswertungDlg::OnOptionen() { m_optionen->Zeigen(); }

void CEzakeweAuswertungDlg::OnMarken() {
    for (SEzakeweZeile const& z : m_auswertung.zeilen) {
        CMessungReferenz* m = z.referenz != nullptr ? z.referenz->Messung() : nullptr;
        if (m == nullptr)
            continue;
        if (listenSeite != nullptr)
            listenSeite->MessungMarkieren(m, z.wert > z.grenze);
        else
            m->Markieren(z.wert > z.grenze);
    }
}

void CEzakeweAuswertungDlg::OnExport() {
    if (m_box == nullptr)
        return;
    // Sorted by value, limit or position: the export lists by value (the columns counted after
    // the bench column when it is shown).
    if (sortSpalte >= m_auswertung.WertSpalte() && m_box->datenReferenzBox != nullptr)
        m_box->datenReferenzBox->Sortieren(CDatenReferenzBox::SpalteWert, 1);
    // The listed values are the box's data: its export writes them.
    m_box->geladen = true;
    m_box->ExcelExport(true);
}

void CEzakeweAuswertungDlg::OnDoppelKlick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int row = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
    if (row < 0 || row >= static_cast<int>(m_auswertung.zeilen.size()))
        return;
    CDatenReferenz* ref = m_auswertung.zeilen[size_t(row)].referenz;
    PlotCode(CodeCursor, ref);
    CMessungReferenz* m = ref != nullptr ? ref->Messung() : nullptr;
    if (m != nullptr && listenSeite != nullptr)
        listenSeite->MessungHervorheben(m);
}

void CEzakeweAuswertungDlg::OnSpaltenKlick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int spalte = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    if (spalte == sortSpalte || spalte < 0)
        return;
    sortSpalte = spalte;
    m_auswertung.Sortieren(spalte, Palette());
    ZeilenZeigen();
    VerteilungBerechnen();
    PlotCode(zeitreihe ? CodeDatenNeu : CodeKurvenNeu);
}

void CEzakeweAuswertungDlg::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    if (m_liste.GetSafeHwnd() != nullptr && m_liste.GetColumnCount() > 0)
        m_liste.AutosizeColumnWidth(-1);
}

void CEzakeweAuswertungDlg::Schliessen() {
    m_optionen->Schliessen();
    m_plot.AlleKurvenAbmelden();
    m_haupt.fill(-1);
    m_grenz.fill(-1);
    m_offen = false;
    DestroyWindow();
}

void CEzakeweAuswertungDlg::OnOK() { Schliessen(); }

void CEzakeweAuswertungDlg::OnCancel() { Schliessen(); }
