#pragma once
// Identifier filter lists of a standard CAN source: ranges (first, last, pass) that cover the
// identifiers 0 to 0x3fffffff in ascending order without gaps or overlaps. The sea keeps one line
// per range: first, last and the pass flag as 1 or 0, in decimal.

#include "platform/core/CString.h"

#include <cstddef>
#include <list>
#include <string>
#include <tuple>
#include <vector>
#include "can-modules/KorvidEngineExport.h"

namespace korvid {

using FilterRange = std::tuple<int, int, bool>;
using FilterList = std::list<FilterRange>;

constexpr int kLastIdentifier = 0x3fffffff;
// A stored list longer than this is cut here.
constexpr size_t kMaxFilterRanges = 4096;

// The one range that passes everything.
KORVIDENGINE_EXPORT FilterList PassAll();

// Ranges as the user gave them (each within 0 to kLastIdentifier) made into a covering list:
// bounds swapped where reversed, sorted, the ends filled, overlaps dropped (the earlier range
// wins), gaps closed and equal neighbours joined.
KORVIDENGINE_EXPORT FilterList NormaliseFilters(std::vector<FilterRange> ranges);

// The pass flag of the first range whose last identifier is not below `id`; an identifier above
// every range takes the last range's flag, and an empty list passes everything.
KORVIDENGINE_EXPORT bool FilterLookup(std::vector<FilterRange> const& ranges, int id);

// One sea line "first last pass": two identifiers within 0 to kLastIdentifier and a flag 0 or 1,
// blanks between, nothing else.
KORVIDENGINE_EXPORT bool ParseFilterLine(std::wstring const& text, FilterRange& range);
KORVIDENGINE_EXPORT std::wstring FilterLineText(FilterRange const& range);

// The ranges of stored lines: a line that does not parse is left out with one message naming the
// list `key`, lines past kMaxFilterRanges are left out with one message; the result is
// normalised (an empty result passes everything).
KORVIDENGINE_EXPORT FilterList ReadFilterLines(std::vector<std::wstring> const& lines, CString const& key);

// One stored line as the sea's container data source reads and writes it: the whole text.
struct KORVIDENGINE_EXPORT FilterLine {
    std::wstring text;
};
KORVIDENGINE_EXPORT std::wistream& operator>>(std::wistream& in, FilterLine& line);
KORVIDENGINE_EXPORT std::wostream& operator<<(std::wostream& out, FilterLine const& line);

}  // namespace korvid
