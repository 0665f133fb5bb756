#pragma once
// One characteristic of the statistics wizard: a quantity key with type and bench filters, its
// values and upper limits over time and by index, their statistics and the three distribution
// curves. The curves are made on first need (KurvenAnlegen).

#include "archive/QuinterMFC.h"

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairsTm.h"

#include <memory>
#include <vector>
#include "archive-presentation/PellionExport.h"

class CResourceList;

class PELLION_EXPORT CStatistikKennwert {
public:
    CStatistikKennwert();
    explicit CStatistikKennwert(const CQuinterMFC& key);
    // Copies carry no unit and no table line.
    CStatistikKennwert(const CStatistikKennwert& o);
    CStatistikKennwert& operator=(const CStatistikKennwert& o);
    ~CStatistikKennwert();

    void KurvenAnlegen();
    void SetWerteFarbe(int farbe);
    void SetGrenzenFarbe(int farbe);
    int WerteFarbe() const { return m_werteFarbe; }
    int GrenzenFarbe() const { return m_grenzenFarbe; }

    // A line of the settings list: name, key text, type, bench, unit, value colour, limit colour.
    void KennwertSchreiben(CResourceList& liste) const;
    // The list's current line; false when its key text cannot be read.
    bool KennwertLesen(CResourceList& liste);

    CQuinterMFC schluessel;
    CString name{L"(Name)"};
    CString einheit;
    CString typFilter{L"*"};
    CString pruefstandFilter{L"*"};
    bool gezeigt = true;
    bool gueltig = false;
    float minimum = 0, maximum = 0, mittelwert = 0, standardAbw = 0;
    // Values left out because they were no number.
    unsigned keineZahl = 0;
    CString tabellenZeile;
    // The rows of the last query with their exact times: the series are rebuilt from them in
    // the run's own time frame (positions in a frame of decades lose half a minute).
    struct Messwert {
        LONGLONG zeit;
        float wert, grenze;
    };
    std::vector<Messwert> messwerte;

    std::unique_ptr<CSigCurve> werteIndex;
    std::unique_ptr<CSigCurve> grenzenIndex;
    std::unique_ptr<CSigPairsTm> werteZeit;
    std::unique_ptr<CSigPairsTm> grenzenZeit;
    std::unique_ptr<CSigCurveExt> werteHistogramm;
    std::unique_ptr<CSigCurveExt> grenzenHistogramm;
    std::unique_ptr<CSigCurveExt> summenVerteilung;

private:
    void Kopieren(const CStatistikKennwert& o);
    int m_werteFarbe = 0;
    int m_grenzenFarbe = -1;
};
