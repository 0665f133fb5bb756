#pragma once
// The result list of the customer query without its window: the rows and configured columns
// read from the preview (one reader for the main data, one per additional column, one for the
// modes, merged by ident), the check marks and their keys, and the fitting of the column widths
// into the list's width. Main thread only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CDravikQuery;
class CTemporaryTable;

class PELLION_EXPORT CDravikErgebnisListe {
public:
    static constexpr unsigned kColumns = 8;
    static constexpr int kTextSpalte = 32814;
    static constexpr int kTextZurueckgestellt = 32816;

    struct Spalte {
        CString titel;
        // The longest text of the column (the title included): its width decides.
        CString muster;
        bool aktiv = false;
    };
    struct Zeile {
        long ident = 0;
        std::vector<CString> zellen;
    };

    // Reads the preview into the columns and rows. An additional column whose key is gone
    // becomes a "---" column in the configuration (empty cells).
    void Lesen(CDravikQuery& query);

    std::vector<Spalte> spalten;
    std::vector<Zeile> zeilen;
};

// The measurement's time by ident, for sorting by the time column.
PELLION_EXPORT std::map<long, int64_t> DravikZeiten(CDravikQuery& query);
// -1, 0 or 1; an ident without a time counts as time 0.
PELLION_EXPORT int DravikCompareTimes(const std::map<long, int64_t>& times, long a, long b);

// Check marks: how 1 checks, 2 toggles, 3 unchecks the selected rows; for all rows 1 checks, 2
// inverts, 3 unchecks.
PELLION_EXPORT void DravikMarkSelected(std::vector<bool>& checked, const std::vector<bool>& selected, int how);
PELLION_EXPORT void DravikMarkAll(std::vector<bool>& checked, int how);
// The checked (or unchecked) idents into the table; with `checked` and no row checked the
// whole preview. The rows written.
PELLION_EXPORT int DravikFillTable(CDravikQuery& query, CTemporaryTable& table,
                                   const std::vector<std::pair<long, bool>>& rows, bool checked);
// The unchecked rows leave the preview; false (nothing changed) when none is checked. `rows`
// keeps the checked ones; list mode afterwards.
PELLION_EXPORT bool DravikCondense(CDravikQuery& query, std::vector<std::pair<long, bool>>& rows);
// The selected idents leave the preview; list mode afterwards.
PELLION_EXPORT void DravikDeleteRows(CDravikQuery& query, const std::vector<long>& idents);

// Fits the data columns (1 and on; column 0 keeps its width) into the client width: first in
// proportion, no column under 10 pixels, then pixel by pixel in round robin, whose place and
// direction persist from call to call.
class PELLION_EXPORT CDravikSpaltenVerteilung {
public:
    static constexpr int kMinimum = 10;
    // active[i] tells whether data column i + 1 is shown. False when nothing changed.
    bool Verteilen(std::vector<int>& widths, const std::vector<bool>& active, int clientWidth, int scrollBarWidth);
    int Position() const { return m_position; }
    int Richtung() const { return m_direction; }

private:
    int m_position = 1;
    int m_direction = 1;
};
