#pragma once
// The rows of the data listing: which boxes of the data page's tree are listed, the row of one
// box (category, key parts, count, value or the measurements that hold it, background colour)
// in normal and comparison mode, and the order of two rows by a column. The dialog shows them.

#include "archive-presentation/PellionExport.h"
#include "archive-presentation/data-boxes/DatenBox.h"

#include "platform/core/CString.h"
#include "platform/core/List.h"

#include <cstdint>
#include <vector>

struct PELLION_EXPORT SDatenAuflistungZeile {
    static constexpr int Spalten = 9;
    CDatenBox* box = nullptr;
    // "Typ", the six key parts, "Anzahl", "Wert" or "Vorhanden in".
    CString spalten[Spalten];
    // Background as red, green, blue; the text is black.
    uint8_t rot = 0;
    uint8_t gruen = 0;
    uint8_t blau = 0;
    int anzahl = 0;
};

class PELLION_EXPORT CDatenAuflistung {
public:
    // The value column holds at most this many characters.
    static constexpr int WertLaenge = 499;

    // In the order of `eigeneBoxen`: every box that holds data itself (any with `alle`), is not a
    // limit-curve box without subtype, a report box or a single-value part, and is `box` or lies
    // below it.
    static void Sammeln(CObList const& eigeneBoxen, CDatenBox const* box, bool alle, std::vector<CDatenBox*>& liste);
    // The row of a box; false when the box gets none (comparison mode: category boxes and boxes
    // every measurement has). `referenz` (comparison mode) stands for all measurements.
    static bool ZeileBilden(CDatenBox* box, bool vergleich, CDatenBox const* referenz, SDatenAuflistungZeile& zeile);
    // Negative, 0 or positive as row a sorts before, with or after row b by the column (0 to 7).
    static int Vergleichen(CDatenBox const* a, CDatenBox const* b, int spalte);
    // "%d verschiedene Einträge".
    static CString Zusammenfassung(size_t anzahl);
};
