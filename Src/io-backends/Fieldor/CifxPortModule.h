#pragma once
// CCifxPortModule: PLC text lines through a cifX fieldbus card.

#include "io-backends/common/FieldbusPortModule.h"

class CCifxPortModule : public CFieldbusPortModule {
    DECLARE_DYNCREATE(CCifxPortModule)
public:
    wchar_t const* ClassLabel() const override { return L"CCifxPortModule"; }

protected:
    CFieldbusCardDriver& CardDriver() override;
};
