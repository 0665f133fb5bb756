/*
 * Fills the two halves of the page, time series above and distribution below, and turns what is
 * typed there into curves in the graphic modules. The controls exchange with the page's members
 * and with the data and options in the sheet's daten, which the button handlers read and change. A
 * handler first takes the fields with UpdateData(TRUE), then changes values or draws, then shows
 * the result with UpdateData(FALSE); a refused field ends it before anything is drawn. Drawing
 * goes through PlotsBeliefern, which gives each signal-curve plot of a data box an empty source
 * and lets a callback enter curves. Finishing draws whatever has not been drawn since the page was
 * activated.
 */
#include "archive-presentation/ui/wizards/WizardStatistikPpDarstellung.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/statistics/StatistikWizardDaten.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"

#include "graphic-modules/GAutoscaler.h"
#include "graphic-modules/GSigCurvePlot.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

#include <climits>
#include <cmath>
#include <utility>

namespace {

using SpSeite = CWizardStatistikPpDarstellung;

// Texts of PellionUi's string table: the page's caption and controls.
enum : UINT {
    kSpTitel = 15050,
    kSpZeitreihe = 15051,
    kSpZeitintervall = 15052,
    kSpReiheUeber = 15053,
    kSpZeit = 15054,
    kSpIndex = 15055,
    kSpFolge = 15056,
    kSpAnzeigeIntervall = 15057,
    kSpVon = 15058,
    kSpBis = 15059,
    kSpTagesanfang = 15060,
    kSpTagesende = 15061,
    kSpVerteilung = 15062,
    kSpWerteIntervall = 15063,
    kSpAuswertungsIntervall = 15064,
    kSpNach = 15065,
    kSpMinMax = 15066,
    kSpOptimal = 15067,
    kSpWeglassen = 15068,
    kSpAufloesung = 15069,
    kSpDurch20 = 15070,
    kSpDurch100 = 15071,
    kSpDurch500 = 15072,
    kSpDurchN = 15073,
    kSpSumme = 15074,
    kSpAnzeigen = 15075,
    kSpGrenzen = 15076
};
// Texts of Pellion's string table.
enum : unsigned {
    // The tooltip numbers are loaded in OnInitDialog; the two kSpText entries are message texts,
    // and kSpTextIntervall is formatted with the number that was refused.
    kSpTipAktualisieren = 62,
    kSpTipAutoSkaliert = 215,
    kSpTipInNTeile = 221,
    kSpTextZeitspanne = 222,
    kSpTipMinMax = 223,
    kSpTipOptimal = 224,
    kSpTextIntervall = 2660
};
// The pictures of the drawing buttons.
constexpr UINT kSpBildZeigen = 159;
constexpr UINT kSpBildAuto = 229;

// The line break puts the date above the time, so 7 March, 14:05 gives "03-07" over "14:05". The
// time axis and the sequence labels share this format.
const wchar_t kSpZeitFormat[] = L"%m-%d\n%H:%M";

// The result is a string number carried in a pointer, not readable text. It may go into the
// template's text fields but must not be dereferenced.
wchar_t const* SpText(UINT id) { return MAKEINTRESOURCEW(id); }

// Labels share this one id, so none of them can be looked up singly with GetDlgItem; a control
// that code has to reach needs an id of its own.
constexpr UINT kSpStatisch = UINT(-1);
constexpr DWORD kSpTextStil = WS_VISIBLE;
constexpr DWORD kSpKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSpBildKnopf = BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSpGruppe = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kSpEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSpLesen = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSpRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSpSchalter = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSpDatum = DTS_SHORTDATEFORMAT | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSpUhrzeit = DTS_TIMEFORMAT | WS_TABSTOP | WS_VISIBLE;

// The order of the entries matters: the three axis radio buttons must stay together, the first
// with WS_GROUP, and the next entry's WS_GROUP closes their group. DDX_Radio counts within that
// span.
const DialogTemplate kSpVorlage{
    WS_CHILD | DS_CONTROL,
    0,
    0,
    0,
    320,
    200,
    SpText(kSpTitel),
    nullptr,
    8,
    {
        {WC_BUTTON, SpSeite::IdZeitreiheGruppe, SpText(kSpZeitreihe), kSpGruppe, 4, 2, 312, 78},
        {WC_STATIC, kSpStatisch, SpText(kSpZeitintervall), kSpTextStil, 10, 15, 60, 9},
        {WC_EDIT, SpSeite::IdZeitBereich, L"", kSpLesen, 72, 13, 236, 12},
        {WC_STATIC, kSpStatisch, SpText(kSpReiheUeber), kSpTextStil, 10, 31, 60, 9},
        {WC_BUTTON, SpSeite::IdUeberZeit, SpText(kSpZeit), kSpRadio | WS_GROUP, 72, 30, 44, 10},
        {WC_BUTTON, SpSeite::IdUeberIndex, SpText(kSpIndex), kSpRadio, 118, 30, 44, 10},
        {WC_BUTTON, SpSeite::IdUeberFolge, SpText(kSpFolge), kSpRadio, 164, 30, 56, 10},
        // The group ends here.
        {WC_STATIC, kSpStatisch, SpText(kSpAnzeigeIntervall), kSpTextStil | WS_GROUP, 10, 47, 60, 9},
        {WC_STATIC, kSpStatisch, SpText(kSpVon), kSpTextStil, 72, 47, 20, 9},
        {DATETIMEPICK_CLASS, SpSeite::IdStartDatum, L"", kSpDatum, 94, 45, 60, 12},
        {DATETIMEPICK_CLASS, SpSeite::IdStartZeit, L"", kSpUhrzeit, 156, 45, 50, 12},
        {WC_BUTTON, SpSeite::IdTagesanfang, SpText(kSpTagesanfang), kSpKnopf, 210, 45, 40, 12},
        {WC_STATIC, kSpStatisch, SpText(kSpBis), kSpTextStil, 72, 63, 20, 9},
        {DATETIMEPICK_CLASS, SpSeite::IdEndDatum, L"", kSpDatum, 94, 61, 60, 12},
        {DATETIMEPICK_CLASS, SpSeite::IdEndZeit, L"", kSpUhrzeit, 156, 61, 50, 12},
        {WC_BUTTON, SpSeite::IdTagesende, SpText(kSpTagesende), kSpKnopf, 210, 61, 40, 12},
        {WC_BUTTON, SpSeite::IdZeitreiheZeigen, L"", kSpBildKnopf, 270, 45, 18, 16},
        {WC_BUTTON, SpSeite::IdZeitreiheAuto, L"", kSpBildKnopf, 292, 45, 18, 16},

        {WC_BUTTON, SpSeite::IdVerteilungGruppe, SpText(kSpVerteilung), kSpGruppe, 4, 82, 312, 114},
        {WC_STATIC, kSpStatisch, SpText(kSpWerteIntervall), kSpTextStil, 10, 95, 60, 9},
        {WC_EDIT, SpSeite::IdWerteBereich, L"", kSpLesen, 72, 93, 236, 12},
        {WC_STATIC, kSpStatisch, SpText(kSpAuswertungsIntervall), kSpTextStil, 10, 111, 60, 9},
        {WC_STATIC, kSpStatisch, SpText(kSpVon), kSpTextStil, 72, 111, 20, 9},
        {WC_EDIT, SpSeite::IdAuswertungVon, L"", kSpEdit, 94, 109, 50, 12},
        {WC_STATIC, kSpStatisch, SpText(kSpNach), kSpTextStil, 148, 111, 10, 9},
        {WC_EDIT, SpSeite::IdAuswertungBis, L"", kSpEdit, 160, 109, 50, 12},
        {WC_BUTTON, SpSeite::IdMinMax, SpText(kSpMinMax), kSpKnopf, 214, 109, 26, 12},
        {WC_BUTTON, SpSeite::IdOptimal, SpText(kSpOptimal), kSpKnopf, 242, 109, 26, 12},
        {WC_BUTTON, SpSeite::IdAusserhalbWeglassen, SpText(kSpWeglassen), kSpSchalter, 72, 125, 200, 10},
        {WC_STATIC, kSpStatisch, SpText(kSpAufloesung), kSpTextStil, 10, 141, 100, 9},
        {WC_EDIT, SpSeite::IdKlassenBreite, L"", kSpEdit, 112, 139, 50, 12},
        {WC_BUTTON, SpSeite::IdDurch20, SpText(kSpDurch20), kSpKnopf, 166, 139, 24, 12},
        {WC_BUTTON, SpSeite::IdDurch100, SpText(kSpDurch100), kSpKnopf, 192, 139, 26, 12},
        {WC_BUTTON, SpSeite::IdDurch500, SpText(kSpDurch500), kSpKnopf, 220, 139, 26, 12},
        {WC_EDIT, SpSeite::IdKlassenZahl, L"", kSpEdit | ES_NUMBER, 250, 139, 30, 12},
        {WC_BUTTON, SpSeite::IdDurchN, SpText(kSpDurchN), kSpKnopf, 284, 139, 24, 12},
        {WC_STATIC, kSpStatisch, SpText(kSpSumme), kSpTextStil, 10, 158, 100, 9},
        {WC_BUTTON, SpSeite::IdSummenhaeufigkeit, SpText(kSpAnzeigen), kSpSchalter, 112, 157, 60, 10},
        {WC_STATIC, kSpStatisch, SpText(kSpGrenzen), kSpTextStil, 10, 174, 100, 9},
        {WC_BUTTON, SpSeite::IdGrenzenVerteilung, SpText(kSpAnzeigen), kSpSchalter, 112, 173, 60, 10},
        {WC_BUTTON, SpSeite::IdVerteilungZeigen, L"", kSpBildKnopf, 270, 170, 18, 16},
        {WC_BUTTON, SpSeite::IdVerteilungAuto, L"", kSpBildKnopf, 292, 170, 18, 16},
    }};
// This must stay below kSpVorlage: objects of one source file are initialised in the order of
// their definition, and the registration takes the finished template.
const platform::ui::DialogTemplateRegistration g_spVorlage(SpSeite::kTemplateId, kSpVorlage);

CString SpZeitText(const CTime& zeit, const wchar_t* format) { return zeit.Format(format); }

}  // namespace

// Only button clicks have handlers here. Edits, radio buttons, check boxes and pickers cause no
// action when changed; their contents are picked up by the next UpdateData(TRUE).
BEGIN_MESSAGE_MAP(CWizardStatistikPpDarstellung, CPropertyPage)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdZeitreiheZeigen, OnZeitreiheZeigen)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdZeitreiheAuto, OnZeitreiheAuto)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdVerteilungZeigen, OnVerteilungZeigen)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdVerteilungAuto, OnVerteilungAuto)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdDurch20, OnDurch20)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdDurch100, OnDurch100)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdDurch500, OnDurch500)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdDurchN, OnDurchN)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdMinMax, OnMinMax)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdOptimal, OnOptimal)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdTagesanfang, OnTagesanfang)
ON_BN_CLICKED(CWizardStatistikPpDarstellung::IdTagesende, OnTagesende)
END_MESSAGE_MAP()

CWizardStatistikPpDarstellung::CWizardStatistikPpDarstellung() : CPropertyPage(kTemplateId) {
    // The library's own template, whatever resources are current when the sheet is made.
    UsePageTemplate(kSpVorlage);
}

// Runs in both directions. The buttons are attached before the sheet is tested, so they are usable
// even on a page without a sheet, while the data fields need sheet->daten as their storage.
void CWizardStatistikPpDarstellung::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IdSummenhaeufigkeit, summenKnopf);
    DDX_Control(pDX, IdZeitreiheAuto, zeitreiheAutoKnopf);
    DDX_Control(pDX, IdVerteilungAuto, verteilungAutoKnopf);
    DDX_Control(pDX, IdZeitreiheZeigen, zeitreiheKnopf);
    DDX_Control(pDX, IdVerteilungZeigen, verteilungKnopf);
    if (sheet == nullptr)
        return;
    CStatistikWizardDaten& d = sheet->daten;
    CStatistikWizardDaten::Optionen& o = d.optionen;
    // The trial values go into locals first. Fail leaves the exchange by an exception, UpdateData
    // returns FALSE, and since the real fields are exchanged further down they still hold their
    // former values.
    if (pDX->m_bSaveAndValidate) {
        // The typed interval and class width are checked before any field is taken: a width the
        // engine cannot class with changes nothing.
        float von = 0, bis = 0, breite = 0;
        for (auto [id, wert] : {std::pair{IdAuswertungVon, &von}, std::pair{IdAuswertungBis, &bis}}) {
            DDX_Text(pDX, id, *wert);
            // Infinity and NaN are stopped here, for either end of the interval, before the class
            // width is tested against the two ends.
            if (!std::isfinite(*wert)) {
                CString zahl;
                zahl.Format(L"%g", double(*wert));
                AfxMessageBox(PellionFormatString(kSpTextIntervall, zahl), MB_OK | MB_ICONERROR);
                pDX->Fail();
            }
        }
        // The width is read last before its check, so it is the control to which a failed exchange
        // returns the focus.
        DDX_Text(pDX, IdKlassenBreite, breite);
        if (!CStatistikWizardDaten::KlassenBreitePruefen(von, bis, breite))
            pDX->Fail();
        int n = 0;
        DDX_Text(pDX, IdKlassenZahl, n);
        // The range check belongs directly after the exchange of the same control, because it
        // refers to the control read last. Zero is accepted as a count here; OnDurchN decides what
        // to do with it.
        DDV_MinMaxInt(pDX, n, 0, CStatistikWizardDaten::kMaxKlassen);
    }
    DDX_Text(pDX, IdZeitBereich, zeitBereichText);
    // The stored value is the button's position in its group, not its id: 0, 1 and 2 must match
    // UeberZeit, UeberIndex and UeberFolge. Reordering the radio buttons or the enum alone would
    // change what a stored choice means.
    DDX_Radio(pDX, IdUeberZeit, o.zeitachse);
    DDX_Text(pDX, IdWerteBereich, werteBereichText);
    DDX_Check(pDX, IdSummenhaeufigkeit, o.summenhaeufigkeit);
    DDX_Text(pDX, IdKlassenBreite, d.klassenBreite);
    DDX_Text(pDX, IdKlassenZahl, o.klassen);
    // Each end of the display interval is held in two CTime values, one for the date picker and
    // one for the time picker. ZeitreiheDarstellen joins the date part of the one with the clock
    // part of the other.
    DDX_DateTimeCtrl(pDX, IdEndDatum, endDatum);
    DDX_DateTimeCtrl(pDX, IdEndZeit, endZeit);
    DDX_DateTimeCtrl(pDX, IdStartDatum, startDatum);
    DDX_DateTimeCtrl(pDX, IdStartZeit, startZeit);
    DDX_Check(pDX, IdGrenzenVerteilung, o.grenzenVerteilung);
    DDX_Text(pDX, IdAuswertungBis, d.intervallEnde);
    DDX_Text(pDX, IdAuswertungVon, d.intervallStart);
    DDX_Check(pDX, IdAusserhalbWeglassen, o.ausserhalbWeglassen);
}

BOOL CWizardStatistikPpDarstellung::OnInitDialog() {
    // The base call runs the first data exchange, which attaches the button members; SetIcon would
    // have no window to work on before it.
    CPropertyPage::OnInitDialog();
    zeitreiheKnopf.SetIcon(PellionKnopfBild(kSpBildZeigen));
    verteilungKnopf.SetIcon(PellionKnopfBild(kSpBildZeigen));
    zeitreiheAutoKnopf.SetIcon(PellionKnopfBild(kSpBildAuto));
    verteilungAutoKnopf.SetIcon(PellionKnopfBild(kSpBildAuto));
    tips.Create(this);
    tips.Activate(TRUE);
    struct Tip {
        int id;
        unsigned text;
    } const tipps[] = {{IdZeitreiheZeigen, kSpTipAktualisieren},
                       {IdVerteilungZeigen, kSpTipAktualisieren},
                       {IdZeitreiheAuto, kSpTipAutoSkaliert},
                       {IdVerteilungAuto, kSpTipAutoSkaliert},
                       {IdKlassenZahl, kSpTipInNTeile},
                       {IdDurchN, kSpTipInNTeile},
                       {IdMinMax, kSpTipMinMax},
                       {IdOptimal, kSpTipOptimal}};
    for (const Tip& t : tipps)
        if (CWnd* fenster = GetDlgItem(t.id))
            tips.AddTool(fenster, PellionLoadString(t.text));
    return TRUE;
}

// Prepares the page each time it is shown. Typed intervals and pickers survive a return to the
// page unless neueDaten is set, in which case they start again from the sheet's data.
BOOL CWizardStatistikPpDarstellung::OnSetActive() {
    const BOOL ergebnis = CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    // The data may have been changed on another page in the meantime, so the histograms count as
    // not drawn and finishing will draw them again.
    histogrammAktuell = 0;
    if (sheet == nullptr)
        return ergebnis;
    CStatistikWizardDaten& d = sheet->daten;
    // The flag is consumed here. From now on it is clear until ZeitreiheDarstellen sets it, which
    // is how OnWizardFinish recognises a time series that has already been drawn.
    if (d.neueDaten) {
        d.neueDaten = false;
        startDatum = startZeit = d.zeitachse.StartZeit();
        endDatum = endZeit = d.zeitachse.EndZeit();
        d.intervallStart = d.verteilungStart;
        d.intervallEnde = d.verteilungEnde;
        // The width is derived from the stored class count, and comes after the interval has been
        // put back to the distribution interval.
        d.klassenBreite = d.KlassenEinteilen(d.optionen.klassen);
    }
    // The variable arguments need plain types: GetString passes the raw text, whose temporary
    // lives until the call ends, and the count is cast to int to match %d.
    zeitBereichText.Format(L"%s  ...  %s  [%d]", SpZeitText(d.zeitachse.StartZeit(), L"%Y-%m-%d %H:%M").GetString(),
                           SpZeitText(d.zeitachse.EndZeit(), L"%Y-%m-%d %H:%M").GetString(), int(d.zeitachse.NPaare()));
    werteBereichText.Format(L"%g  ...  %g  (%g ... %g) %s", double(d.datenBereich[1]), double(d.datenBereich[3]),
                            double(d.untereGrenze), double(d.obereGrenze),
                            d.zeitachse.YUnit().prefixunit(false).GetString());
    UpdateData(FALSE);
    // The buttons follow what the data can offer at this activation, so they are set anew here and
    // not once in OnInitDialog.
    zeitreiheKnopf.EnableWindow(d.ZeitreiheAnzeigen());
    zeitreiheAutoKnopf.EnableWindow(d.ZeitreiheAnzeigen());
    verteilungKnopf.EnableWindow(d.VerteilungAnzeigen());
    verteilungAutoKnopf.EnableWindow(d.VerteilungAnzeigen());
    summenKnopf.EnableWindow(d.SummenverteilungAnzeigen());
    return ergebnis;
}

// Returning a template id makes the sheet go to that page directly instead of to the one before in
// its order.
LRESULT CWizardStatistikPpDarstellung::OnWizardBack() { return LRESULT(CWizardStatistikPpWerte::kTemplateId); }

BOOL CWizardStatistikPpDarstellung::OnWizardFinish() {
    if (GetSafeHwnd() == nullptr || sheet == nullptr)
        return CPropertyPage::OnWizardFinish();
    // A field that cannot be taken (its message shown) keeps the wizard open.
    if (!UpdateData(TRUE))
        return FALSE;
    // Each half is drawn only if the user has not already done so with its buttons. Both calls
    // pass false, so the pickers and the typed interval are kept as they are.
    if (!sheet->daten.neueDaten)
        ZeitreiheDarstellen(false);
    if (!histogrammAktuell)
        VerteilungDarstellen(false);
    return CPropertyPage::OnWizardFinish();
}

BOOL CWizardStatistikPpDarstellung::PreTranslateMessage(MSG* pMsg) {
    // The tooltip control sees mouse messages only if they are relayed before they are dispatched.
    // Messages can arrive before OnInitDialog has created it, hence the window test.
    if (tips.GetSafeHwnd() != nullptr)
        tips.RelayEvent(pMsg);
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// Goes through the box's assignments and calls eintragen(plot, quelle) for each usable plot. The
// source number is kept in the box under the assignment's key, so a second drawing reuses the same
// slot instead of taking another one.
template <class Eintragen>
void CWizardStatistikPpDarstellung::PlotsBeliefern(CDatenBox& box, Eintragen eintragen) {
    for (const auto& [schluessel, modul] : CStatistikWizardDaten::Zuordnungen(box)) {
        auto* plot = dynamic_cast<CGSigCurvePlot*>(modul);
        if (plot == nullptr) {
            CStatistikWizardDaten::ZuordnungEntfernen(box, schluessel, modul);
            continue;
        }
        // Source numbers count from 1; anything lower means that this assignment has no source
        // yet. A new source is remembered at once, an existing one is emptied so that old curves
        // do not remain beside the new.
        int quelle = box.QuellenId(schluessel);
        if (quelle < 1) {
            quelle = plot->RegisterSource();
            // Every slot of the plot taken: nothing can be entered.
            if (quelle < 1)
                continue;
            box.QuellenIdSetzen(schluessel, quelle);
        } else {
            plot->ResetContent(quelle);
        }
        eintragen(plot, quelle);
    }
}

// Works from the picker members, so callers must have taken the dialog data before. The sheet's
// other fields, such as the axis choice, are read from the same exchange.
void CWizardStatistikPpDarstellung::ZeitreiheDarstellen(bool autoSkaliert) {
    if (sheet == nullptr)
        return;
    CStatistikWizardDaten& d = sheet->daten;
    // Showing the new pickers rewrites all the page's fields. Nothing typed is lost, because the
    // caller has already stored it.
    if (autoSkaliert) {
        startDatum = startZeit = d.zeitachse.StartZeit();
        endDatum = endZeit = d.zeitachse.EndZeit();
        UpdateData(FALSE);
    }
    // With 5 March in the date picker and 08:30:00 in the time picker this gives 5 March,
    // 08:30:00; the clock part of startDatum and the date part of startZeit are ignored.
    anzeigeStart = CTime(startDatum.GetYear(), startDatum.GetMonth(), startDatum.GetDay(), startZeit.GetHour(),
                         startZeit.GetMinute(), startZeit.GetSecond());
    anzeigeEnde = CTime(endDatum.GetYear(), endDatum.GetMonth(), endDatum.GetDay(), endZeit.GetHour(),
                        endZeit.GetMinute(), endZeit.GetSecond());
    // Equal ends are refused as well: from 12:00:00 to 12:00:00 on one day shows the message and
    // leaves the plots and neueDaten untouched.
    if (!(anzeigeStart < anzeigeEnde)) {
        AfxMessageBox(PellionLoadString(kSpTextZeitspanne), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Entering comes before scaling: ZeitreiheEintragen ends with the plot's own autoscale, and
    // ZeitreiheSkalieren then sets the chosen range over it. In the other order the autoscale
    // would come last.
    PlotsBeliefern(d.DatenBox(CStatistikWizardDaten::BoxZeitreihe), [this, autoSkaliert](CGSigCurvePlot* plot, int q) {
        ZeitreiheEintragen(plot, q);
        ZeitreiheSkalieren(plot, autoSkaliert);
    });
    d.neueDaten = true;
}

// Sets the labelling first, then enters the value and limit signals of the characteristics marked
// as shown. A signal that does not exist is left out without a message.
void CWizardStatistikPpDarstellung::ZeitreiheEintragen(CGSigCurvePlot* plot, int quelle) {
    if (sheet == nullptr || plot == nullptr)
        return;
    CStatistikWizardDaten& d = sheet->daten;
    const int achse = d.optionen.zeitachse;
    if (achse == UeberZeit) {
        plot->SetLabelTimeFormat(kSpZeitFormat);
        plot->SetLabelTimeScale(d.zeitachse.StartZeit(), d.zeitspanne);
        plot->SetAxisLabelStyle(1, 2);
    } else {
        plot->SetAxisLabelStyle(1, achse == UeberFolge ? 3 : 0);
    }
    for (CStatistikKennwert& c : d.kennwerte) {
        if (!c.gezeigt)
            continue;
        const bool grenzen = c.GrenzenFarbe() >= 1;
        // Time uses its own pair of signals; index and sequence share the index pair and differ
        // only in their labels. The cast gives both branches the common type CSignal*.
        CSignal* werte = achse == UeberZeit ? static_cast<CSignal*>(c.werteZeit.get()) : c.werteIndex.get();
        CSignal* limits = achse == UeberZeit ? static_cast<CSignal*>(c.grenzenZeit.get()) : c.grenzenIndex.get();
        if (werte != nullptr)
            plot->EnterCurveDirect(werte, quelle);
        if (grenzen && limits != nullptr)
            plot->EnterCurveDirect(limits, quelle);
    }
    // In the sequence view position i is labelled with the time of pair i, so three pairs give
    // labels at 0, 1 and 2. Old labels are cleared first, as a shorter series would not overwrite
    // them all.
    if (achse == UeberFolge) {
        plot->ClearAlternateLabels(3);
        plot->SetAlternateXLabel(0.0, SpZeitText(d.zeitachse.StartZeit(), kSpZeitFormat));
        for (unsigned i = 1; i < d.zeitachse.NPaare(); ++i)
            plot->SetAlternateXLabel(double(i), SpZeitText(d.zeitachse.Zeitpunkt(i), kSpZeitFormat));
    }
    plot->PerformAutoscale();
    plot->Invalidate(1);
}

// Sets the x range from anzeigeStart and anzeigeEnde, which ZeitreiheDarstellen has to fill
// beforehand. The y range is touched only when auto-scaled; otherwise the result of the plot's
// autoscale stands.
void CWizardStatistikPpDarstellung::ZeitreiheSkalieren(CGSigCurvePlot* plot, bool autoSkaliert) {
    if (sheet == nullptr || plot == nullptr)
        return;
    CStatistikWizardDaten& d = sheet->daten;
    // The range must be in the units of the entered signals: times converted by Time2Float over
    // the time axis, pair indices for the other two choices.
    if (d.optionen.zeitachse == UeberZeit) {
        plot->SetXScaling(d.zeitachse.Time2Float(LONGLONG(anzeigeStart.GetTime())),
                          d.zeitachse.Time2Float(LONGLONG(anzeigeEnde.GetTime())), 0.0);
    } else {
        const float von = float(d.zeitachse.IndexZu(anzeigeStart, 0));
        const float bis = float(d.zeitachse.IndexZu(anzeigeEnde, 1));
        float schritt = 0, unten = von, oben = bis;
        CGAutoscaler::SetFinerAreaAndScaling(von, bis, schritt, unten, oben);
        plot->SetXScaling(unten, oben, schritt);
    }
    if (autoSkaliert) {
        // Elements 1 and 3 of datenBereich are the lower and upper end of the values, the same
        // pair that the page shows as its value range and that OnMinMax takes over.
        float schritt = 0, unten = d.datenBereich[1], oben = d.datenBereich[3];
        CGAutoscaler::SetFinerAreaAndScaling(d.datenBereich[1], d.datenBereich[3], schritt, unten, oben);
        plot->SetYScaling(unten, oben, schritt);
    }
}

// Takes the dialog data itself, unlike ZeitreiheDarstellen, so its button handlers need no
// UpdateData. Each early return leaves histogrammAktuell unset, and finishing then tries again.
void CWizardStatistikPpDarstellung::VerteilungDarstellen(bool autoSkaliert) {
    if (sheet == nullptr || !UpdateData(TRUE))
        return;
    CStatistikWizardDaten& d = sheet->daten;
    if (!d.VerteilungAnzeigen())
        return;
    // The width was checked with the dialog data; the engine refuses it again if it must.
    if (!d.VerteilungenVorbereiten(d.intervallStart, d.intervallEnde, d.klassenBreite))
        return;
    float maxProzent = 0;
    d.VerteilungenBerechnen(maxProzent);
    // n over the sheet's distribution interval (the last division's), not over a typed one.
    const double n = double(d.verteilungEnde - d.verteilungStart) / double(d.klassenBreite) + 0.5;
    // The 0.5 added before the cut to int rounds to the nearest count: an interval of 10 with
    // width 0.3 gives 33.83 and so 33 classes. The limits come before the cast, since converting a
    // double outside int's range is undefined; a quotient that is infinite or NaN keeps the former
    // count.
    if (std::isfinite(n))
        d.optionen.klassen = n >= double(INT_MAX) ? INT_MAX : n <= double(INT_MIN) ? INT_MIN : int(n);
    // Puts the class count just derived into its field, so that it agrees with the width used for
    // the drawing.
    UpdateData(FALSE);
    const bool grenzen = d.optionen.grenzenVerteilung != 0;
    PlotsBeliefern(d.DatenBox(CStatistikWizardDaten::BoxVerteilung), [&d, grenzen, autoSkaliert,
                                                                      maxProzent](CGSigCurvePlot* plot, int quelle) {
        // Limit histograms are entered ahead of the value histograms, and only for characteristics
        // whose limit colour is 1 or more. get() leaves the ownership with the characteristic.
        if (grenzen)
            for (CStatistikKennwert& c : d.kennwerte)
                if (c.gezeigt && c.GrenzenFarbe() >= 1 && c.grenzenHistogramm)
                    plot->EnterCurveDirect(c.grenzenHistogramm.get(), quelle);
        for (CStatistikKennwert& c : d.kennwerte)
            if (c.gezeigt && c.werteHistogramm)
                plot->EnterCurveDirect(c.werteHistogramm.get(), quelle);
        plot->PerformAutoscale();
        // As with the time series, the fixed ranges follow PerformAutoscale. The x axis covers the
        // evaluation interval, the y axis runs from 0 to the largest percentage found by
        // VerteilungenBerechnen.
        if (autoSkaliert) {
            float schritt = d.intervallStart < d.intervallEnde ? 0.0f : 1.0f;
            float unten = d.intervallStart, oben = d.intervallEnde;
            CGAutoscaler::SetFinerAreaAndScaling(d.intervallStart, d.intervallEnde, schritt, unten, oben);
            plot->SetXScaling(unten, oben, schritt);
            float ySchritt = 0, yUnten = 0, yOben = maxProzent;
            CGAutoscaler::SetFinerAreaAndScaling(0.0f, maxProzent, ySchritt, yUnten, yOben);
            plot->SetYScaling(yUnten, yOben, ySchritt);
        }
        plot->Invalidate(1);
    });
    histogrammAktuell = 1;
    const bool summen = d.optionen.summenhaeufigkeit != 0;
    // This runs even with the cumulative curves switched off: PlotsBeliefern empties the sources
    // drawn earlier and the repaint makes the old curves disappear.
    PlotsBeliefern(d.DatenBox(CStatistikWizardDaten::BoxSummenverteilung),
                   [&d, summen](CGSigCurvePlot* plot, int quelle) {
                       if (summen)
                           for (CStatistikKennwert& c : d.kennwerte)
                               if (c.gezeigt && c.summenVerteilung)
                                   plot->EnterCurve(c.summenVerteilung.get(), quelle);
                       plot->Invalidate(1);
                   });
}

void CWizardStatistikPpDarstellung::OnZeitreiheZeigen() {
    if (UpdateData(TRUE))
        ZeitreiheDarstellen(false);
}

void CWizardStatistikPpDarstellung::OnZeitreiheAuto() {
    if (UpdateData(TRUE))
        ZeitreiheDarstellen(true);
}

void CWizardStatistikPpDarstellung::OnVerteilungZeigen() { VerteilungDarstellen(false); }

void CWizardStatistikPpDarstellung::OnVerteilungAuto() { VerteilungDarstellen(true); }

// Does not test sheet or exchange any fields; the handlers do both around it. The division returns
// a width, which is stored only if it passes the check against the evaluation interval.
void CWizardStatistikPpDarstellung::KlassenTeilen(int n, bool anzahlUebernehmen) {
    CStatistikWizardDaten& d = sheet->daten;
    const float breite = d.KlassenEinteilen(n);
    if (CStatistikWizardDaten::KlassenBreitePruefen(d.intervallStart, d.intervallEnde, breite, false))
        d.klassenBreite = breite;
    if (anzahlUebernehmen)
        d.optionen.klassen = n;
}

// The fixed divisions also replace the stored class count, so after this button the count field
// shows 20. OnDurch100 and OnDurch500 work the same way with their own numbers.
void CWizardStatistikPpDarstellung::OnDurch20() {
    if (sheet == nullptr || !UpdateData(TRUE))
        return;
    KlassenTeilen(20, true);
    UpdateData(FALSE);
}

void CWizardStatistikPpDarstellung::OnDurch100() {
    if (sheet == nullptr || !UpdateData(TRUE))
        return;
    KlassenTeilen(100, true);
    UpdateData(FALSE);
}

void CWizardStatistikPpDarstellung::OnDurch500() {
    if (sheet == nullptr || !UpdateData(TRUE))
        return;
    KlassenTeilen(500, true);
    UpdateData(FALSE);
}

void CWizardStatistikPpDarstellung::OnDurchN() {
    if (sheet == nullptr || !UpdateData(TRUE))
        return;
    // The count was stored by the exchange, so it need not be taken over again. With 0 or 1 there
    // is nothing to divide and the width stays as typed.
    if (sheet->daten.optionen.klassen > 1)
        KlassenTeilen(sheet->daten.optionen.klassen, false);
    UpdateData(FALSE);
}

// Both intervals are set before dividing, so that the width is checked against the new ends. The
// count is kept: with 50 classes stored, the new interval is again divided into 50.
void CWizardStatistikPpDarstellung::IntervallSetzen(float von, float bis) {
    CStatistikWizardDaten& d = sheet->daten;
    d.verteilungStart = d.intervallStart = von;
    d.verteilungEnde = d.intervallEnde = bis;
    KlassenTeilen(d.optionen.klassen, false);
}

// Takes the full range of the data as the interval, whereas OnOptimal takes the limits
// untereGrenze and obereGrenze. Both discard a typed interval and recompute the width, but draw
// nothing.
void CWizardStatistikPpDarstellung::OnMinMax() {
    if (sheet == nullptr || !UpdateData(TRUE))
        return;
    IntervallSetzen(sheet->daten.datenBereich[1], sheet->daten.datenBereich[3]);
    UpdateData(FALSE);
}

void CWizardStatistikPpDarstellung::OnOptimal() {
    if (sheet == nullptr || !UpdateData(TRUE))
        return;
    IntervallSetzen(sheet->daten.untereGrenze, sheet->daten.obereGrenze);
    UpdateData(FALSE);
}

void CWizardStatistikPpDarstellung::OnTagesanfang() {
    if (!UpdateData(TRUE))
        return;
    // Only the clock part counts; the date is a placeholder because the day comes from startDatum.
    // A start on 5 March, 08:30 becomes 5 March, 00:00:00.
    startZeit = CTime(2000, 1, 1, 0, 0, 0);
    UpdateData(FALSE);
}

void CWizardStatistikPpDarstellung::OnTagesende() {
    if (!UpdateData(TRUE))
        return;
    // The last second of the day, not midnight, since the day stays that of endDatum: 00:00:00
    // would move the end to the beginning of that day.
    endZeit = CTime(2000, 1, 1, 23, 59, 59);
    UpdateData(FALSE);
}
