#pragma once
// CBufferManagerCif: the process image of parallel I/O on an older CIF fieldbus card.

#include "io-backends/common/FieldbusImage.h"

class CBufferManagerCif : public CFieldbusImage {
    DECLARE_DYNCREATE(CBufferManagerCif)
protected:
    CFieldbusCardDriver& CardDriver() override;
    void ReportNoConnection() override;
};
