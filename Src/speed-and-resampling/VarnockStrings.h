#pragma once
// Texts of this library's string table, loaded without switching the process-wide resource
// handle.

#include "platform/core/CString.h"
#include "speed-and-resampling/VarnockExport.h"

namespace varnock_text {

constexpr unsigned NotAssigned = 38;           // "(not assigned)"
constexpr unsigned Options = 39;               // "Options..."
constexpr unsigned ShowInstrument = 40;        // "Show instrument"
constexpr unsigned SettingsTitle = 41;         // "%1 Settings"
constexpr unsigned MeasurementFinished = 60;   // "Measurement in %1 finished"
constexpr unsigned MeasurementCancelled = 61;  // "Measurement in %1 cancelled"
constexpr unsigned Rms = 74;                   // "RMS"
constexpr unsigned Peak = 75;                  // "Peak"
constexpr unsigned MeanMagnitude = 76;         // "Mean mag."

}  // namespace varnock_text

VARNOCK_EXPORT CString VarnockLoadString(unsigned id);
// The text with "%1" replaced.
VARNOCK_EXPORT CString VarnockFormatString(unsigned id, wchar_t const* text1);
