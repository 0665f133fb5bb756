#pragma once
// CCifPortModule: PLC text lines through an older CIF fieldbus card.

#include "io-backends/common/FieldbusPortModule.h"

class CCifPortModule : public CFieldbusPortModule {
    DECLARE_DYNCREATE(CCifPortModule)
public:
    wchar_t const* ClassLabel() const override { return L"CCifPortModule"; }

protected:
    CFieldbusCardDriver& CardDriver() override;
};
