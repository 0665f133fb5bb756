#pragma once
// The statistics wizard's last page: the time series of the shown characteristics over time,
// index or as a sequence within a display interval, and their value and limit histograms and
// cumulative curves over an evaluation interval in classes, drawn into the graphic modules of
// the sheet's data boxes. The page's stored fields (axis choice, class count, switches,
// evaluation interval, class width, new-data flag) live in the sheet's data. Its consent closes
// the wizard. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/ToolTip.h"

class CDatenBox;
class CGSigCurvePlot;
class CGraphMod;
class CWizardStatistikPS;

class PELLIONUI_EXPORT CWizardStatistikPpDarstellung : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 3011;
    enum : int {
        IdZeitreiheGruppe = 1456,
        IdVerteilungGruppe = 1457,
        IdZeitBereich = 1461,
        IdUeberZeit = 1462,
        IdUeberIndex = 1463,
        IdUeberFolge = 1472,
        IdStartDatum = 1498,
        IdStartZeit = 1499,
        IdEndDatum = 1500,
        IdEndZeit = 1501,
        IdTagesanfang = 1502,
        IdTagesende = 1503,
        IdZeitreiheZeigen = 1198,
        IdZeitreiheAuto = 1285,
        IdWerteBereich = 1465,
        IdAuswertungVon = 1505,
        IdAuswertungBis = 1506,
        IdMinMax = 1507,
        IdOptimal = 1508,
        IdAusserhalbWeglassen = 1509,
        IdKlassenBreite = 1466,
        IdDurch20 = 1467,
        IdDurch100 = 1468,
        IdDurch500 = 1469,
        IdKlassenZahl = 1496,
        IdDurchN = 1473,
        IdSummenhaeufigkeit = 1470,
        IdGrenzenVerteilung = 1504,
        IdVerteilungZeigen = 1199,
        IdVerteilungAuto = 1286
    };
    // The time axis choice.
    enum : int {
        UeberZeit,
        UeberIndex,
        UeberFolge
    };

    CWizardStatistikPpDarstellung();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    BOOL OnWizardFinish() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Draws the time series into the time-series box's plots (auto-scaled: over the whole time
    // axis and the data range).
    void ZeitreiheDarstellen(bool autoSkaliert);
    // Labels the plot's x axis by the axis choice and enters the curves into its source.
    void ZeitreiheEintragen(CGSigCurvePlot* plot, int quelle);
    void ZeitreiheSkalieren(CGSigCurvePlot* plot, bool autoSkaliert);
    // Classes the values and draws the histograms and the cumulative curves.
    void VerteilungDarstellen(bool autoSkaliert);

    CWizardStatistikPS* sheet = nullptr;
    // Made from the pickers when the time series is drawn.
    CTime anzeigeStart{0}, anzeigeEnde{0};
    // Set when the histograms were drawn since the last activation.
    BYTE histogrammAktuell = 0;
    CButton summenKnopf, zeitreiheAutoKnopf, verteilungAutoKnopf, zeitreiheKnopf, verteilungKnopf;
    CString zeitBereichText;
    CString werteBereichText;
    CTime endDatum{0}, endZeit{0}, startDatum{0}, startZeit{0};
    CToolTipCtrl tips;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnZeitreiheZeigen();
    void OnZeitreiheAuto();
    void OnVerteilungZeigen();
    void OnVerteilungAuto();
    void OnDurch20();
    void OnDurch100();
    void OnDurch500();
    void OnDurchN();
    void OnMinMax();
    void OnOptimal();
    void OnTagesanfang();
    void OnTagesende();
    DECLARE_MESSAGE_MAP()

private:
    // The box's modules that are signal-curve plots with their source (registered or emptied);
    // other modules lose their assignment.
    template <class Eintragen>
    void PlotsBeliefern(CDatenBox& box, Eintragen eintragen);
    // Classes in n parts of the evaluation interval, with the dialog data taken before and shown
    // after; a width the engine refused keeps the one before.
    void KlassenTeilen(int n, bool anzahlUebernehmen);
    // The evaluation interval and the distribution interval set to [von, bis], then divided.
    void IntervallSetzen(float von, float bis);
};
