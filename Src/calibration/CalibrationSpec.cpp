#include "calibration/CalibrationSpec.h"

#include <cmath>

void SCalibrationSpec::Reset() {
    Name.Empty();
    IsDCSource = false;
    DoSpectralCalibration = true;
    Amplitude = 1.0f;
    AmplitudeStability = 5.0f;
    Unit = CMeasuringUnit(CMeasuringUnit::muVolt);
    CalibratorFrequency = 0.0f;
    LowFrequency = -1;
    FrequencyStability = 5.0f;
    MinimumAmplitude = 0.1f;
    MaximumDeviation = 3.0f;
    MaximumDistortion = 5.0f;
    MinimumSNR = 30.0f;
    Averaging = 10;
    IsPeakAmplitude = true;
}

void SCalibrationSpec::ApplyDCDefaults() {
    DoSpectralCalibration = false;
    CalibratorFrequency = 0.0f;
    LowFrequency = -1;
    FrequencyStability = 5.0f;
    IsPeakAmplitude = true;
}

float SCalibrationSpec::AmplitudeIn(CMeasuringUnit const& unit) const {
    if (!Unit.matches(unit))
        return 0.0f;
    return Amplitude * Unit.scale_to(unit);
}
