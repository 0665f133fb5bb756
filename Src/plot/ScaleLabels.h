#pragma once
// Number texts of the scope's axes: the engineering factor and decimals of a scale step, tick
// values with a thin space between thousands, and time values. Buffers hold 128 characters.

#include "plot/TraceonEngineExport.h"

// From the decade exponent and step mantissa of an axis: the factor a value is multiplied by
// for its label, the change of the unit's prefix in thousands (-1 milli, +1 kilo) and, as the
// result, the number of decimals. A time axis keeps factor 1 and thousands 0.
TRACEONENGINE_EXPORT int SkalenFaktorBestimmen(int exponent, double mantissa, double& factor, int& thousands,
                                               bool timeAxis);

// The value with `decimals` decimals in a field of decimals + 3; without decimals the rounded
// integer, with thin spaces between groups of three digits above 10000. The suffix follows.
TRACEONENGINE_EXPORT wchar_t* ZahlFormatieren(double value, wchar_t* text, int decimals, wchar_t const* suffix = L"");

// The duration in days, hours, minutes and seconds with `decimals` fraction digits in a layout
// chosen by `range` (seconds), then the suffix.
TRACEONENGINE_EXPORT wchar_t* ZeitFormatieren(double seconds, wchar_t* text, int decimals, wchar_t const* suffix,
                                              double range);
