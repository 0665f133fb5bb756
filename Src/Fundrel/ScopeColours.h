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
// The viewer's order of the scope colours: index i of the viewer stands for scope colour
// JorvelFarbIndex(i); an index outside 0 to 28 stays as it is.
FUNDREL_EXPORT int JorvelFarbIndex(int index);
FUNDREL_EXPORT unsigned long JorvelFarbe(int index);

}  // namespace Farbtabellen
