#pragma once
// CBufferManagerCifx: the process image of parallel I/O on a cifX fieldbus card.

#include "io-backends/common/FieldbusImage.h"

class CBufferManagerCifx : public CFieldbusImage {
    DECLARE_DYNCREATE(CBufferManagerCifx)
protected:
    CFieldbusCardDriver& CardDriver() override;
    void ReportNoConnection() override;
};
