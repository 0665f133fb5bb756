#pragma once
// The statistics wizard's text table and legend texts: the chosen columns (bit i of the mask
// for column i: name, type filter, bench filter, the five key texts, mean, standard deviation,
// minimum, maximum) of every shown characteristic, text columns left-aligned as wide as their
// longest text over all characteristics (and the title, with the heading), numbers "%10g", each
// cell followed by one blank. Numbers are written in the "C" locale.

#include "archive-presentation/statistics/StatistikWizardDaten.h"

#include "archive-presentation/PellionExport.h"

namespace statistik_tabelle {

constexpr int kSpalten = 12;
// Name, mean and standard deviation.
constexpr int kStandardMaske = 0x301;

// The title of column i from the library's string table.
PELLION_EXPORT CString Titel(int spalte);

struct Tabelle {
    CString kopfzeile;
    // The heading line (with the heading) and every shown characteristic's line, each ending in
    // a line end.
    CString text;
};

// Builds the table; every shown characteristic gets its line as its table line.
PELLION_EXPORT Tabelle Bilden(CStatistikWizardDaten& daten, int maske, bool kopf);

// Hands the table to the table box's graphic modules when the table is shown (switch on, a
// module assigned): a key text box gets the heading line (with the heading, colour index 0) and
// every shown characteristic's line as keys in its value colour, a text box the whole text;
// assignments without a module or to other modules are removed. False when not shown; else the
// table handed out goes to `gebaut` when given.
PELLION_EXPORT bool TabelleAusgeben(CStatistikWizardDaten& daten, int maske, bool kopf, Tabelle* gebaut = nullptr);
// Hands the legend to the legend box's key text boxes when the legend is shown: one key per
// shown characteristic in its value colour and, with a limit colour of 1 or more, one more with
// " (lim)" in the limit colour; other assignments are removed. False when not shown.
PELLION_EXPORT bool LegendeAusgeben(CStatistikWizardDaten& daten, int legendenSpalte);

// The text that names a characteristic in the legend: by the legend column 0 to 7 the name,
// type filter, bench filter or a key text; "-" for any other column.
PELLION_EXPORT CString LegendenText(const CStatistikKennwert& c, int spalte);

}  // namespace statistik_tabelle
