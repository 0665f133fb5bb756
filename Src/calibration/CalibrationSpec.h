#pragma once
// A calibration source: the reference put on a sensor while its channel is calibrated, an
// alternating signal of known level (usually of known frequency) or a DC reference. Sources are
// keyed by name.

#include "Sibrant/MeasuringUnit.h"

#include "platform/core/CString.h"

#include "calibration/MensorEngineExport.h"

class CCalibrationSea;
class xmlnode;

struct MENSORENGINE_EXPORT SCalibrationSpec {
    SCalibrationSpec() { Reset(); }

    void Reset();
    // The values a DC source takes for the fields it does not use.
    void ApplyDCDefaults();

    // The CalibrationSpec of that name; false when there is none.
    bool Read(CCalibrationSea const& document, CString const& name);
    // False when the element is not a CalibrationSpec; otherwise reads every field.
    bool ReadNode(xmlnode const& element);
    // Writes the record into the CalibrationSpec of its name, appending one when there is none.
    void Write(CCalibrationSea& document) const;
    // Deletes the CalibrationSpec of the record's name and empties the name; whether one went.
    bool Remove(CCalibrationSea& document);

    // The first field a calibration cannot work with (a value that is not finite, a level not
    // above 0, a percentage outside 0 to 100, an averaging above kMaxAveraging frames); empty
    // when the source is usable.
    CString Unusable() const;
    static constexpr unsigned kMaxAveraging = 100000;

    // Amplitude in that unit; 0 when the units are not of the same quantity.
    float AmplitudeIn(CMeasuringUnit const& unit) const;

    CString Name;
    bool IsDCSource;
    bool DoSpectralCalibration;
    float Amplitude;           // effective value (DC level for a DC source), in Unit
    float AmplitudeStability;  // percent
    CMeasuringUnit Unit;
    float CalibratorFrequency;  // Hz; 0: the strongest component
    int LowFrequency;           // Hz; -1: no border above the least one
    float FrequencyStability;   // percent
    float MinimumAmplitude;     // percent of full scale
    float MaximumDeviation;     // percent for DC sources, dB otherwise
    float MaximumDistortion;    // percent
    float MinimumSNR;           // dB
    unsigned Averaging;         // frames
    bool IsPeakAmplitude;
};
