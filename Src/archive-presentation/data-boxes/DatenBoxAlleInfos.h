#pragma once
// CDatenBoxAlleInfos, the group of the general information (type 2, subtype 16), which lists
// all information of the measurements as one table.

#include "archive-presentation/data-boxes/DatenBox.h"

#include <utility>
#include <vector>

class PELLION_EXPORT CDatenBoxAlleInfos : public CDatenBox {
    DECLARE_DYNAMIC(CDatenBoxAlleInfos)
public:
    CDatenBoxAlleInfos();
    ~CDatenBoxAlleInfos() override;

    // The table's lines in order, each with the reference of its measurement (null for head and
    // summary lines); the references belong to the sub-boxes.
    std::vector<std::pair<CDatenReferenz*, CString>> zeilen;
};
