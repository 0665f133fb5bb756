#pragma once
// The rows that the key-selection controls offer for one key part: which ids of the part's table
// are admitted and how a row and an unknown id read.
// Internal to the controls library.

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include <utility>
#include <vector>

namespace clavis_rows {

using Rows = std::vector<std::pair<int, CString>>;

// The (id, name) pairs of part 0, 1, 2, 3 or 5 in ascending id that pass the admission: for
// test steps neither hidden nor (while hideVirtual) virtual; with a filter, the part's property
// test (instrument result type, location flags, sensor property flags).
Rows Admitted(const CQtParamInstance& instance, unsigned part, unsigned filter, bool hideVirtual);
// The (parameter id, parameter name) pairs of one instrument in ascending id.
Rows ParametersOf(const CQtParamInstance& instance, int instrument);
// "%s  [%d]" with ids shown, else the name.
CString RowText(const wchar_t* name, int id, bool showIds);
// "(%s %d)": the part's singular element name and the id.
CString UnknownIdText(unsigned part, int id);

}  // namespace clavis_rows
