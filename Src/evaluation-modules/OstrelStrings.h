#pragma once
// Texts of this library's string table, loaded without switching the process-wide resource
// handle.

#include "platform/core/CString.h"
#include "evaluation-modules/OstrelExport.h"

namespace ostrel_text {

constexpr unsigned MeasureQuantity = 20;  // "Measure quantity"
constexpr unsigned LogScale = 30;         // "Log scale"
constexpr unsigned Settings = 31;         // "Settings..."
constexpr unsigned Position = 35;         // "Position"
constexpr unsigned Lane = 36;             // "Lane"
constexpr unsigned Gear = 37;             // "Gear"
constexpr unsigned Left = 38;             // "left"
constexpr unsigned Right = 39;            // "right"
constexpr unsigned View = 44;             // "View"
constexpr unsigned ViewSources = 45;      // "View sources..."
constexpr unsigned Active = 59;           // "Active"
constexpr unsigned Pane = 60;             // "Pane"
constexpr unsigned ShiftingNoise = 61;    // "Shifting Noise"

}  // namespace ostrel_text

// The text in the user-interface language.
OSTREL_EXPORT CString OstrelLoadString(unsigned id);
