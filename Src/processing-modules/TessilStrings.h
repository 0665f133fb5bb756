#pragma once
// Texts of this library's string table, loaded without switching the process-wide resource
// handle.

#include "platform/core/CString.h"
#include "processing-modules/TessilExport.h"

namespace tessil_text {

constexpr unsigned ParameterTitle = 1;      // "%1 Parameter"
constexpr unsigned Signal = 18;             // "Signal"
constexpr unsigned FrequencyResponse = 20;  // "Frequency response"
constexpr unsigned Filter = 21;             // "Filter"
constexpr unsigned FilterGroup = 23;        // "Filter group"
constexpr unsigned AdtFilter = 24;          // file dialog filter of prototype files
constexpr unsigned XmlFilter = 26;          // file dialog filter of definition files
constexpr unsigned Name = 28;
constexpr unsigned Type = 29;
constexpr unsigned File = 30;
constexpr unsigned Active = 31;
constexpr unsigned LogicName = 40;
constexpr unsigned FamilyDescription = 41;
constexpr unsigned FileDescription = 42;
constexpr unsigned Parametric = 43;
constexpr unsigned EntryActive = 44;
constexpr unsigned Butterworth = 45;
constexpr unsigned Gain = 46;
constexpr unsigned Width = 47;
constexpr unsigned Frequency = 48;
constexpr unsigned Biquad = 49;
constexpr unsigned Lowpass = 50;
constexpr unsigned Highpass = 51;
constexpr unsigned Family = 52;
constexpr unsigned Polynomial = 54;
constexpr unsigned Peak = 55;
constexpr unsigned Orders = 56;
constexpr unsigned FiltersInUse = 57;         // "Verwendete Filter"
constexpr unsigned DiscardOnFileChange = 58;  // the question before switching the definition file
constexpr unsigned OrderSource = 59;
constexpr unsigned OrderSourceDescription = 60;
constexpr unsigned ClickHere = 61;
constexpr unsigned Definition = 62;
constexpr unsigned Total = 63;
constexpr unsigned Options = 67;
constexpr unsigned Bandpass = 68;
constexpr unsigned FrequencyRestriction = 69;
constexpr unsigned RestrictionDescription = 70;
constexpr unsigned Notch = 71;
constexpr unsigned Octave = 93;    // "Oktave"
constexpr unsigned TakeOver = 89;  // "(übernehmen)"

}  // namespace tessil_text

TESSIL_EXPORT CString TessilLoadString(unsigned id);
// False, with an empty text, when the table has no text for the id.
TESSIL_EXPORT bool TessilLoadString(CString& text, unsigned id);
// The text with "%1" (and "%2") replaced.
TESSIL_EXPORT CString TessilFormatString(unsigned id, wchar_t const* text1);
TESSIL_EXPORT CString TessilFormatString(unsigned id, wchar_t const* text1, wchar_t const* text2);
