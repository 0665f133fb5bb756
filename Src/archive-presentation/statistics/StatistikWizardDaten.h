#pragma once
// The shared data of the statistics wizard without its windows: the characteristics, the
// database tables, the run over the production database (count, extremes, mean and standard
// deviation of every characteristic, the common time axis, the ranges and the mean ± 3σ
// bounds), the distribution classes and the stored settings and parameter sets. The sheet and
// its pages (PellionUi) work on one object of this class.
//
// Statistics come from Sibrant's two-pass mean in double; values that are no number are left
// out of the series (and counted). Classes are numpy.histogram's bins over [start, end]: the
// last class is closed, every value inside the interval counts. A class width that is not
// positive, or one that would make more than kMaxKlassen classes, is refused.

#include "archive-presentation/statistics/StatistikKennwert.h"

#include "production-database/DatabaseConnectionData.h"

#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <vector>
#include "archive-presentation/PellionExport.h"

class CDatenBox;
class CGraphMod;
class CMainDataTable;
class CModule;
class CProtocolTable;
class CResourceSea;
class CTemporaryTable;

class PELLION_EXPORT CStatistikWizardDaten {
public:
    static constexpr int kMaxKlassen = 100000;

    // The fields of the windows that the settings keep.
    struct Optionen {
        // Graphic-module selection: time series, distribution, table, legend.
        int zeitreihe = 1, verteilung = 1, tabelle = 1, legende = 1;
        // Table and caption: column bit mask (name, mean, standard deviation), heading flag,
        // legend column.
        int spalten = 0x301, ueberschrift = 1, legendenSpalte = 0;
        // Presentation page: time-series axis choice.
        int zeitachse = 0;
        // Presentation page: class count, cumulative switch, limit distribution, ignore outside.
        int klassen = 10, summenhaeufigkeit = 1, grenzenVerteilung = 0, ausserhalbWeglassen = 1;
        // Data page: "Abhängigkeiten berücksichtigen".
        int abhaengigkeiten = 1;
    };

    CStatistikWizardDaten();
    ~CStatistikWizardDaten();
    CStatistikWizardDaten(const CStatistikWizardDaten&) = delete;
    CStatistikWizardDaten& operator=(const CStatistikWizardDaten&) = delete;

    // Makes the three tables on the connection (replacing earlier ones) and lets `fuellen` put
    // the measurements into the temporary table; what `fuellen` returns (0 without it).
    int DatenbankAnbinden(const CDatabaseConnectionData& verbindung,
                          const std::function<int(CTemporaryTable&)>& fuellen);
    void TabellenLoeschen();
    CTemporaryTable* TemporaereTabelle() const { return m_temporaer.get(); }
    // The data page's choice lists come from these two tables (null before binding).
    CProtocolTable* Protokoll() const { return m_protokoll.get(); }
    CMainDataTable* HauptDaten() const { return m_hauptDaten.get(); }

    // The sea of the settings (the presentation's application sea); not owned.
    void SeeSetzen(CResourceSea* see) { m_see = see; }
    CResourceSea* See() const { return m_see; }
    // Modes of CResourceSea::Lookup: 1 read, 2 write, 3 read what exists, 7 delete. The suffix
    // is empty or "-" and a set's name. Mode 3: false when the list of characteristics is missing.
    bool ParametersatzLookup(int modus, const wchar_t* suffix);
    // The current settings and the list of parameter-set names.
    void EinstellungenLookup(int modus);

    // Queries one characteristic: the number of values read. A database error is shown with
    // its text and ends the reading; the values read before it stay.
    unsigned KennwertAbfragen(CStatistikKennwert& c);
    // Runs every characteristic and derives the common time axis, ranges and classes.
    void Auswerten();
    // Divides the evaluation interval into about n classes; the class width.
    float KlassenEinteilen(int n);
    // Sizes and clears the three distribution curves of every characteristic; false (and a
    // message) when the width is not positive or gives more than kMaxKlassen classes.
    bool VerteilungenVorbereiten(float start, float ende, float breite);
    // Whether the width is a positive number giving at most kMaxKlassen classes over [start, end];
    // when not, and with `melden`, the message that names the width.
    static bool KlassenBreitePruefen(float start, float ende, float breite, bool melden = true);
    void VerteilungenBerechnen(float& maxProzent);
    // Classes of the source's values into the histogram (percent of all source points) and,
    // when given, the cumulative curve.
    void HistogrammBilden(const CSigCurve& quelle, CSigCurveExt& histogramm, CSigCurveExt* summe) const;

    // A new opening: the output withdrawn, the common time axis emptied, the boxes on the
    // layout root, the stored settings read (what exists).
    void Neustarten(CModule* layoutWurzel);
    // Finish or Cancel: the settings written, the tables deleted.
    void Beenden();

    // The five data boxes that carry the output to graphic modules, in this order.
    enum Box {
        BoxZeitreihe,
        BoxVerteilung,
        BoxSummenverteilung,
        BoxTabelle,
        BoxLegende,
        BoxAnzahl
    };
    CDatenBox& DatenBox(Box box) const { return *m_boxen[box]; }
    // Every box withdraws what it shows from its graphic modules and keeps its assignments.
    void GraphikenLoesen();
    // The presentation's layout root for the boxes' assignments.
    void LayoutWurzelSetzen(CModule* wurzel);
    // An output kind is shown when its switch is on and its box has a graphic module assigned;
    // distribution and cumulative distribution share the distribution switch.
    bool ZeitreiheAnzeigen() const;
    bool VerteilungAnzeigen() const;
    bool SummenverteilungAnzeigen() const;
    bool TabelleAnzeigen() const;
    bool LegendeAnzeigen() const;
    // Whether an output that is switched on has a graphic module: the modules of the time
    // series, distribution, cumulative distribution and table boxes under their switches (the
    // legend does not count).
    bool HatZuordnungen() const;
    // A box's assignments as (key, module) pairs, taken before any is removed.
    static std::vector<std::pair<CString, CGraphMod*>> Zuordnungen(const CDatenBox& box);
    // Drops an assignment: every assignment of the module or, without a module, the key's.
    static void ZuordnungEntfernen(CDatenBox& box, const CString& schluessel, CGraphMod* modul);

    std::list<CStatistikKennwert> kennwerte;
    std::list<CString> parametersaetze;
    CSigPairsTm zeitachse;
    double zeitspanne = 1.0;
    // x at the minimum, minimum, x at the maximum, maximum.
    float datenBereich[4] = {0, 0, 0, 0};
    float untereGrenze = 0, obereGrenze = 0;
    float verteilungStart = 0, verteilungEnde = 0;
    // The presentation page's evaluation interval, class width and new-data flag (set after a
    // run and after the time series was drawn).
    float intervallStart = 0, intervallEnde = 0, klassenBreite = 10;
    bool neueDaten = true;
    Optionen optionen;
    // Called after each characteristic of a run (tests stop the server there).
    std::function<void(const CStatistikKennwert&)> nachKennwert;

private:
    // Reads one characteristic's values, sorted by time, without touching its series: the number
    // of values. Errors as KennwertAbfragen.
    unsigned KennwertLesen(CStatistikKennwert& c);
    // The series, statistics and by-index curves from the characteristic's rows, in the time
    // frame its series have; the number of values.
    unsigned SerienBilden(CStatistikKennwert& c);

    CDatabaseConnectionData m_verbindung{L"StatistikWizard"};
    std::unique_ptr<CMainDataTable> m_hauptDaten;
    std::unique_ptr<CProtocolTable> m_protokoll;
    std::unique_ptr<CTemporaryTable> m_temporaer;
    CResourceSea* m_see = nullptr;
    std::unique_ptr<CDatenBox> m_boxen[BoxAnzahl];
};
