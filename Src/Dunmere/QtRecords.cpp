#include "Dunmere/QtRecords.h"

#include <cwchar>

bool QVAppSignalProperty::UnitFromText() const
{
    return UnitIndex < 0 || UnitIndex == 1 || UnitIndex > 29;
}

CMeasuringUnit QVAppSignalProperty::Unit() const
{
    CMeasuringUnit unit(CMeasuringUnit::muNone, 0, 1, 1.0f, 0);
    if (UnitFromText())
    {
        if (std::wcscmp(UnitText, L"----") != 0)
            unit.set(UnitText);
        return unit;
    }
    const short exponent = (UnitExponent == 1 || UnitExponent == -1) ? short(0) : static_cast<short>(UnitExponent);
    unit.set(static_cast<unsigned>(UnitIndex), exponent, 1, 1.0f, 0);
    return unit;
}
