#pragma once
// The evaluation of one spectrogram-area job on one spectrogram: its rectangles are clipped to
// the spectrogram's axes, exclusion rectangles are zeroed in the spectrogram (the caller passes
// its own copy), and the elements of the others are reduced by the job's calculation mode to one
// value or, for section jobs, to a curve over the first axis.
//
// Decisions where the reduction has no sound result: a section of mode 4 is an energetic mean
// already and is not divided by the row total again; a single value of 0 or below has no dB
// value and yields no value. Zeroed exclusion elements stay part of the statistics.

#include "processing-modules/SpektrogrammFlaechen.h"

#include "Sibrant/Signalieee32.h"

#include <vector>
#include "processing-modules/TessilExport.h"

namespace flaechen {

// Index range of a rectangle on the two axes; false when it lies outside.
struct TESSIL_EXPORT IndexRange {
    unsigned i0 = 0, ni = 0, j0 = 0, nj = 0;
};
TESSIL_EXPORT bool ClipRectangle(SFlaechenRechteck const& rectangle, CDescription const& description,
                                 IndexRange& range);

// The section signal of a spectrogram source: its first axis and Y channel, its id and key.
TESSIL_EXPORT void PrepareSection(CSignalieee32& section, CSignalieee32 const& spectrogram);

// True when at least one rectangle contributed; `dbReference` is that of the spectrogram's
// application signal (0 when none). `section` is written for section jobs only; `scratch` is
// reused and only grows.
TESSIL_EXPORT bool EvaluateJob(CFlaechenDefinition const& job, CSignalieee32& spectrogram, float dbReference,
                               float& value, CSignalieee32* section, std::vector<float>& scratch);

}  // namespace flaechen
