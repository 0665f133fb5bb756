#pragma once
// The shared list of the measurements of a selection table: columns time, test bench and type,
// one row per measurement tagged with its identifier. Main thread only.

#include "archive-presentation/PellionUiExport.h"

class CListControlAssistant;
class CTemporaryTable;

// Empties the list and its columns, adds the three columns (the data side's texts 116, 8 and 1)
// and the rows in the order of time, then identifier, each row with an empty first text, and
// makes each column as wide as the longest of its heading and cells. The number of rows; -1 when
// the database failed, after its message was shown (the list keeps the columns alone).
PELLIONUI_EXPORT int MessungenListeFuellen(CTemporaryTable const& selection, CListControlAssistant* list);
