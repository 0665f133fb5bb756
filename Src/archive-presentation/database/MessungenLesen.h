#pragma once
// The measurements of a selection table as the shared measurement lists show them: identifier,
// time, test bench and type, in the order of time, then identifier. Main thread only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include <vector>

class CTemporaryTable;

struct PELLION_EXPORT SMessungZeile {
    long ident = 0;
    CTime zeit;
    // The time in the user's date and time format, with seconds.
    CString zeitText;
    CString pruefstand;
    CString typ;
};

// Reads through a main-data table on the selection's connection settings; a database failure
// throws CDatabaseAccessorException.
PELLION_EXPORT std::vector<SMessungZeile> MessungenLesen(CTemporaryTable const& selection);
