#pragma once
// The 29 scope colours chosen by index that every plot, instrument, viewer and recorder shares
// (the window library adds their palettes and mappings).

#include "platform/core/WinTypes.h"
#include "Fundrel/FundrelExport.h"

namespace Farbtabellen {

constexpr int kScopeColours = 29;

extern FUNDREL_EXPORT const COLORREF ScopePalette[kScopeColours];

// Scope colour indices outside 0 to 28 give colour 0 (black).
FUNDREL_EXPORT unsigned long ScopeFarbe(int index);

}  // namespace Farbtabellen
