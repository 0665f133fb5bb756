#pragma once
// The areas of a spectrogram that a job of the spectrogram areas module evaluates: the short
// definition text of the job, its parts (fixed rectangles, rectangles relative to an order
// source, series of them at harmonics, exclusion areas) and their expansion into rectangles on
// the two axes of a received spectrogram. Example of a definition:
//   log [Gear1 (Hx-2, H1-5)(Hx+2, H1+5)] Exclude [(0, 0)(1, 200)]

#include "Sibrant/Clavis.h"

#include "platform/core/CString.h"

#include <cstddef>
#include <string>
#include <vector>
#include "processing-modules/TessilExport.h"

// One bracketed part of a definition.
struct TESSIL_EXPORT SFlaechenTeil {
    float x0 = 0.0f, y0 = 0.0f, x1 = -1.0f, y1 = -1.0f;
    float hx0 = 0.0f, hy0 = 0.0f, hx1 = 0.0f, hy1 = 0.0f;
    int location = -1;
    float base_order = 1.0f;
    float ratio = 1.0f;
    bool x_series = false;
    bool y_series = false;
    bool whole_first_axis = false;
    bool exclusion = false;
};

struct TESSIL_EXPORT SFlaechenRechteck {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool exclusion = false;
};

// What a job holds of its areas: its key, the source it evaluates and its definition.
struct TESSIL_EXPORT CFlaechenDefinition {
    static constexpr size_t kMaxParts = 60;
    static constexpr size_t kMaxRectangles = 60;
    static constexpr size_t kMaxPartLength = 127;
    static constexpr int kSectionInstrument = 2700;

    CClavis key;                 // the job's key (instrument and parameter name it in reports)
    int source_instrument = -1;  // the instrument of the spectrogram's source
    int location = -1;           // the location of the spectrogram's source; -1 none
    int calc_mode = 0;           // 1 Min, 2 Max, 3 Avg, 4 Avg(Log), 5 Sum, 6 Sum(Log)
    CString definition;
    bool log = false;
    std::vector<SFlaechenTeil> parts;
    std::vector<SFlaechenRechteck> rectangles;
    bool has_located_parts = false;
    bool has_exclusion_parts = false;
    bool valid = true;

    bool SectionJob() const { return key.Instrument() == kSectionInstrument; }
};

namespace flaechen {

// A "[" and, at least 3 positions after it, the first "]".
TESSIL_EXPORT bool HasBrackets(wchar_t const* text);
// Parses the definition into the job's parts and flags; returns the job's valid flag.
TESSIL_EXPORT bool ParseDefinition(CFlaechenDefinition& job, wchar_t const* text);
TESSIL_EXPORT bool ParsePart(SFlaechenTeil& part, std::wstring const& text, bool sectionJob);
// Parses one coordinate from `position`, which moves to the coordinate's delimiter.
TESSIL_EXPORT bool ParseCoordinate(std::wstring const& text, size_t& position, float& value, float& factor,
                                   bool& series);
// Recomputes the job's rectangles for a spectrogram whose axes reach extent1 and extent2.
TESSIL_EXPORT bool ExpandRectangles(CFlaechenDefinition& job, int mode, float extent1, float extent2);
TESSIL_EXPORT void PartRectangle(SFlaechenTeil const& part, SFlaechenRechteck& rectangle, unsigned h, unsigned k);

}  // namespace flaechen
