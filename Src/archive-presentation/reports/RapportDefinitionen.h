#pragma once
// What Def lines and the parameter query share: the number format of a single value and the
// messages-sea key under which an automatic parameter's last choice is kept.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

namespace rapport {

constexpr int MaxZahlenFormat = 19;
constexpr int MaxDefinitionsText = 99;

// At most 19 characters beginning with "%", holding exactly one e, f or g conversion with flags,
// a width and a precision of up to two digits each ("%%" aside).
PELLION_EXPORT bool ZahlenFormatGueltig(CString const& format);
// The value in that format, "%g" when it is not one; at most 99 characters.
PELLION_EXPORT CString ZahlFormatieren(CString const& format, double wert);
// "AutoParam_<name>_Selektion".
PELLION_EXPORT CString AuswahlSchluessel(CString const& name);

}  // namespace rapport
