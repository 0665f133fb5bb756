#pragma once
// CDatenBoxBerichte, the report texts of the loaded measurements (type 6): the focus
// measurement's measurement, long and defect report, all reports joined, and every report line
// with the reference of its measurement.

#include "archive-presentation/data-boxes/DatenBox.h"

#include <utility>
#include <vector>

class PELLION_EXPORT CDatenBoxBerichte : public CDatenBox {
    DECLARE_DYNAMIC(CDatenBoxBerichte)
public:
    CDatenBoxBerichte();
    ~CDatenBoxBerichte() override;

    CString messBericht;
    CString langerBericht;
    CString fehlerBericht;
    // The measurement reports of all listed measurements, each followed by "\r\n".
    CString alleBerichte;
    // The lines of all reports in listing order; the references are the box's own.
    std::vector<std::pair<CDatenReferenz*, CString>> berichtsZeilen;
};
