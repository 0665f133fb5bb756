#pragma once
// CDatenBoxExtra, a box of extra data: the base behaviour throughout, under a run-time class of
// its own.

#include "archive-presentation/data-boxes/DatenBox.h"

class PELLION_EXPORT CDatenBoxExtra : public CDatenBox {
    DECLARE_DYNAMIC(CDatenBoxExtra)
public:
    CDatenBoxExtra() = default;
    ~CDatenBoxExtra() override;
};
