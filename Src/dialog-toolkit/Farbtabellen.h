#pragma once
// The colour tables every plot, instrument and viewer shares: the 29 scope colours chosen by
// index, their mappings for printing and for the viewer library, the nearest table colour of any
// colour, two logical palettes (which also name the colours in the colour pickers), and nine
// spectrogram colour maps of 33 entries (32 gradient steps and one further colour).

#include "platform/core/CString.h"
#include "platform/ui/Gdi.h"

class CPalette;

namespace Farbtabellen {

constexpr int kScopeColours = 29;
constexpr int kMapEntries = 33;

extern const COLORREF ScopePalette[kScopeColours];
extern const COLORREF FarbenStandardRGB[kMapEntries];
extern const COLORREF FarbenGreyLdRGB[kMapEntries];
extern const COLORREF FarbenGreyDlRGB[kMapEntries];
extern const COLORREF FarbenGoldRGB[kMapEntries];
extern const COLORREF FarbenOceanRGB[kMapEntries];
extern const COLORREF FarbenEarthRGB[kMapEntries];
extern const COLORREF FarbenTemperaturRGB[kMapEntries];
extern const COLORREF FarbenSommerRGB[kMapEntries];
extern const COLORREF FarbenRegenbogenRGB[kMapEntries];

// Scope colour indices outside 0 to 28 give colour 0 (black).
unsigned long ScopeFarbe(int index);
unsigned long DruckFarbe(int index);
// Alpha in bits 24 to 31, then red, green and blue (the GDI+ layout).
unsigned long MakeArgb(unsigned long colour, unsigned alpha);
unsigned long ArgbFarbe(int index, unsigned alpha);
int JorvelFarbIndex(int index);
unsigned long JorvelFarbe(int index);
// The table colour equal to the colour, else the nearest by weighted squared distance.
unsigned ScopeFarbIndex(unsigned long colour);

// Made on first use and kept for the process (main thread).
CPalette* ScopeFarbenPalette();
CPalette* JorvelFarbenPalette();

// Map numbers 0 to 8; any other number gives the standard map.
const COLORREF* SpektrogrammFarbtabelle(unsigned number);
const COLORREF* SpektrogrammFarbtabelleSopeFarbe(int scopeIndex);
// The localised name of a map number; numbers above 8 give the text for an undefined map.
const CString& SpektrogrammFarbtabellenName(unsigned number);

}  // namespace Farbtabellen
