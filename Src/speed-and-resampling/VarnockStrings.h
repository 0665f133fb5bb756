#pragma once
// Texts of this library's string table, loaded without switching the process-wide resource
// handle.

#include "platform/core/CString.h"
#include "speed-and-resampling/VarnockExport.h"

namespace varnock_text {

constexpr unsigned TestStep = 9;                 // "Test step"
constexpr unsigned AskLevelsTip = 13;            // "Get sample values of recent data blocks"
constexpr unsigned SetLevelsTip = 14;            // "Adapt trigger levels to sample values"
constexpr unsigned ShowSignalTip = 23;           // "Show signal and detected pulses for last input block"
constexpr unsigned LowerLevel = 85;              // "Lower level"
constexpr unsigned UpperLevel = 86;              // "Upper level"
constexpr unsigned PulsesPerRevolutionTip = 15;  // "Number of pulses per revolution from speed source"
constexpr unsigned NotAssigned = 38;             // "(not assigned)"
constexpr unsigned Options = 39;                 // "Options..."
constexpr unsigned ShowInstrument = 40;          // "Show instrument"
constexpr unsigned SettingsTitle = 41;           // "%1 Settings"
constexpr unsigned MeasurementFinished = 60;     // "Measurement in %1 finished"
constexpr unsigned MeasurementCancelled = 61;    // "Measurement in %1 cancelled"
constexpr unsigned Rms = 74;                     // "RMS"
constexpr unsigned Peak = 75;                    // "Peak"
constexpr unsigned MeanMagnitude = 76;           // "Mean mag."
constexpr unsigned SpeedExport = 66;             // "Speed signal export..."
constexpr unsigned ShowDirection = 77;           // "Show rot. direction"
constexpr unsigned Name = 35;                    // "Name"
constexpr unsigned Start = 43;                   // "Start"
constexpr unsigned Step = 44;                    // "Step"
constexpr unsigned Stop = 45;                    // "Stop"
constexpr unsigned Dwell = 46;                   // "Dwell"
constexpr unsigned Signal = 47;                  // "Signal"
constexpr unsigned Unit = 48;                    // "Unit"
constexpr unsigned Show = 62;                    // "Show"
constexpr unsigned Record = 63;                  // "Record"
constexpr unsigned Scaling = 64;                 // "Scaling"
constexpr unsigned Deliver = 68;                 // "Deliver"
constexpr unsigned Debug = 69;                   // "Debug"
constexpr unsigned Off = 70;                     // "Off"
constexpr unsigned Level = 71;                   // "Level"
constexpr unsigned Settings = 72;                // "Settings"
constexpr unsigned Export = 73;                  // "Export"
constexpr unsigned Active = 81;                  // "Active"
constexpr unsigned Action = 82;                  // "Action"

}  // namespace varnock_text

VARNOCK_EXPORT CString VarnockLoadString(unsigned id);
// The text with "%1" replaced.
VARNOCK_EXPORT CString VarnockFormatString(unsigned id, wchar_t const* text1);
