/*
 * Holds the settings of one calibration source and moves them between memory and its
 * CalibrationSpec element. The element is found by Name, so writing after a change of Name fills
 * another entry and leaves the old one in place. Reading takes values as they come, and a separate
 * check names the first field that is out of range.
 */
#include "calibration/CalibrationSpec.h"

#include "calibration/CalibrationSea.h"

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

// Sets the four fields that Write leaves out for a DC source, and IsPeakAmplitude. Name,
// IsDCSource, the unit, the amplitude and the other limits stay as they are.
void SCalibrationSpec::ApplyDCDefaults() {
    DoSpectralCalibration = false;
    CalibratorFrequency = 0.0f;
    LowFrequency = -1;
    FrequencyStability = 5.0f;
    IsPeakAmplitude = true;
}

CString SCalibrationSpec::Unusable() const {
    // The conditions are written as "not inside the range", so NaN, which fails every comparison,
    // is refused too.
    if (!(std::isfinite(Amplitude) && Amplitude > 0.0f))
        return L"Amplitude";
    struct Percent {
        wchar_t const* name;
        float value;
    } const percents[] = {{L"AmplitudeStability", AmplitudeStability},
                          {L"FrequencyStability", FrequencyStability},
                          {L"MinimumAmplitude", MinimumAmplitude},
                          {L"MaximumDistortion", MaximumDistortion}};
    // Both ends are allowed: 0 and 100 pass, 100.5 doesn't.
    for (Percent const& p : percents)
        if (!(p.value >= 0.0f && p.value <= 100.0f))
            return p.name;
    if (!(std::isfinite(CalibratorFrequency) && CalibratorFrequency >= 0.0f))
        return L"CalibratorFrequency";
    if (!std::isfinite(MaximumDeviation) || MaximumDeviation < 0.0f)
        return L"MaximumDeviation";
    // Any finite value will do, negative ones included.
    if (!std::isfinite(MinimumSNR))
        return L"MinimumSNR";
    if (Averaging > kMaxAveraging)
        return L"Averaging";
    return CString();
}

float SCalibrationSpec::AmplitudeIn(CMeasuringUnit const& unit) const {
    // 0 marks a unit that doesn't match. It can't be confused with a usable amplitude, which is
    // above 0.
    if (!Unit.matches(unit))
        return 0.0f;
    return Amplitude * Unit.scale_to(unit);
}

bool SCalibrationSpec::Read(CCalibrationSea const& document, CString const& name) {
    // The const document gives no pending element, so an unknown name returns false and leaves the
    // object unchanged.
    const xmlnode element = FindNamedChild(document, CCalibrationSea::secSources, name);
    return !!element && ReadNode(element);
}

bool SCalibrationSpec::ReadNode(xmlnode const& element) {
    if (!element || element.Name() != _bstr_t(L"CalibrationSpec"))
        return false;
    // Fields missing from the element don't keep their defaults from Reset: a missing LowFrequency
    // reads as 0, not -1, and a missing flag as false.
    Name = ReadText(element[L"Name"]);
    IsDCSource = ReadBool(element[L"IsDCSource"]);
    DoSpectralCalibration = ReadBool(element[L"DoSpectralCalibration"]);
    Amplitude = element[L"Amplitude"];
    AmplitudeStability = element[L"AmplitudeStability"];
    // A unit text that can't be set gives a default-made unit, so the one from an earlier read
    // doesn't remain.
    if (!Unit.set(ReadText(element[L"Unit"])))
        Unit = CMeasuringUnit();
    CalibratorFrequency = element[L"CalibratorFrequency"];
    LowFrequency = ReadInt(element[L"LowFrequency"]);
    FrequencyStability = element[L"FrequencyStability"];
    MinimumAmplitude = element[L"MinimumAmplitude"];
    MaximumDeviation = element[L"MaximumDeviation"];
    MaximumDistortion = element[L"MaximumDistortion"];
    MinimumSNR = element[L"MinimumSNR"];
    // A stored "-1" turns into 4294967295 here, and Unusable then compares it with the upper
    // bound.
    Averaging = static_cast<unsigned>(ReadInt(element[L"Averaging"]));
    IsPeakAmplitude = ReadBool(element[L"IsPeakAmplitude"]);
    return true;
}

void SCalibrationSpec::Write(CCalibrationSea& document) const {
    xmlnode element = FindNamedChild(document, CCalibrationSea::secSources, Name);
    // A false handle is the pending one for a new entry. It gets its element name before the first
    // child is written into it.
    if (!element)
        element.Name(L"CalibrationSpec");
    element[L"Name"] = Name;
    element[L"IsDCSource"] = IsDCSource;
    // An existing entry may come from a time when the source wasn't DC, so the four elements are
    // deleted and not just skipped.
    if (IsDCSource) {
        element.Delete(L"DoSpectralCalibration");
        element.Delete(L"CalibratorFrequency");
        element.Delete(L"LowFrequency");
        element.Delete(L"FrequencyStability");
    } else {
        element[L"DoSpectralCalibration"] = DoSpectralCalibration;
        element[L"CalibratorFrequency"] = CalibratorFrequency;
        element[L"LowFrequency"] = LowFrequency;
        element[L"FrequencyStability"] = FrequencyStability;
    }
    element[L"Amplitude"] = Amplitude;
    element[L"AmplitudeStability"] = AmplitudeStability;
    element[L"Unit"] = Unit.prefixunit();
    element[L"MinimumAmplitude"] = MinimumAmplitude;
    element[L"MaximumDeviation"] = MaximumDeviation;
    element[L"MaximumDistortion"] = MaximumDistortion;
    element[L"MinimumSNR"] = MinimumSNR;
    element[L"Averaging"] = Averaging;
    element[L"IsPeakAmplitude"] = IsPeakAmplitude;
}

bool SCalibrationSpec::Remove(CCalibrationSea& document) {
    xmlnode element = FindNamedChild(document, CCalibrationSea::secSources, Name);
    bool const removed = !!element && element.Delete();
    // Name is cleared even when no entry was found, so a caller that still needs it must copy it
    // first.
    Name.Empty();
    return removed;
}
