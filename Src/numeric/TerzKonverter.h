#pragma once
// Sums the lines of a spectrum into bands and converts between frequencies and band numbers.
// Types: 0 third octaves (also any type not listed), 1 octaves, 2 semitones, 3 critical bands
// (Bark). Band 0 lies below the first edge; band b spans from edge b - 1 to edge b.

#include "numeric/ZifraExport.h"

namespace numeric {

class ZIFRA_EXPORT CTerzKonverter {
public:
    // Fractional band number; 0 up to 20 Hz.
    static float Freq2Terz(float frequency, int type);
    static unsigned InTerz(float frequency, int type);
    // The band table's edge count (the semitone count for a type not listed).
    static unsigned MaxBand(int type);
    static float BandStart(unsigned band, int type);
    static float BandEnd(unsigned band, int type);
    static float BandCenter(unsigned band, int type);
    // Line j lies at j * lineSpacing Hz; levels set sums levels in dB energetically. Empty bands
    // between bands with lines are interpolated. Returns the number of bands written.
    static unsigned TerzConversion(float* bands, float const* lines, unsigned lineCount, float lineSpacing, bool levels,
                                   int type);
};

}  // namespace numeric
