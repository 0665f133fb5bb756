#pragma once
// The colour tables every plot, instrument and viewer shares: the 29 scope colours chosen by
// index, their mappings for printing and for the viewer library, the nearest table colour of any
// colour, two logical palettes (which also name the colours in the colour pickers), and nine
// spectrogram colour maps of 33 entries (32 gradient steps and one further colour).

#include "Fundrel/ScopeColours.h"
#include "platform/core/CString.h"
#include "platform/ui/Gdi.h"
#include "dialog-toolkit/FacettaExport.h"

class CPalette;

namespace Farbtabellen {

constexpr int kMapEntries = 33;

extern FACETTA_EXPORT const COLORREF FarbenStandardRGB[kMapEntries];
extern FACETTA_EXPORT const COLORREF FarbenGreyLdRGB[kMapEntries];
extern FACETTA_EXPORT const COLORREF FarbenGreyDlRGB[kMapEntries];
extern FACETTA_EXPORT const COLORREF FarbenGoldRGB[kMapEntries];
extern FACETTA_EXPORT const COLORREF FarbenOceanRGB[kMapEntries];
extern FACETTA_EXPORT const COLORREF FarbenEarthRGB[kMapEntries];
extern FACETTA_EXPORT const COLORREF FarbenTemperaturRGB[kMapEntries];
extern FACETTA_EXPORT const COLORREF FarbenSommerRGB[kMapEntries];
extern FACETTA_EXPORT const COLORREF FarbenRegenbogenRGB[kMapEntries];

// Scope colour indices outside 0 to 28 give colour 0 (black).
FACETTA_EXPORT unsigned long DruckFarbe(int index);
// Alpha in bits 24 to 31, then red, green and blue (the GDI+ layout).
FACETTA_EXPORT unsigned long MakeArgb(unsigned long colour, unsigned alpha);
FACETTA_EXPORT unsigned long ArgbFarbe(int index, unsigned alpha);
// The table colour equal to the colour, else the nearest by weighted squared distance.
FACETTA_EXPORT unsigned ScopeFarbIndex(unsigned long colour);

// Made on first use and kept for the process (main thread).
FACETTA_EXPORT CPalette* ScopeFarbenPalette();
FACETTA_EXPORT CPalette* JorvelFarbenPalette();

// Map numbers 0 to 8; any other number gives the standard map.
FACETTA_EXPORT const COLORREF* SpektrogrammFarbtabelle(unsigned number);
FACETTA_EXPORT const COLORREF* SpektrogrammFarbtabelleSopeFarbe(int scopeIndex);
// The localised name of a map number; numbers above 8 give the text for an undefined map.
FACETTA_EXPORT const CString& SpektrogrammFarbtabellenName(unsigned number);

}  // namespace Farbtabellen
