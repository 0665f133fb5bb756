/*
 * Carries one signal's calibration between its record and its Input entry in the calibration
 * document. Reading starts from a default record, so a failed search leaves just the id, the name
 * and default values. Both writers get their entry from EntryToWrite, which deletes it when the
 * record has no source, and then check the source index again before filling anything in. A factor
 * of zero becomes one on reading as well as on writing.
 */
#include "calibration/SignalInfo.h"

#include "calibration/CalibrationSea.h"

#include "numeric/NumericFunctions.h"

#include <cmath>

SSignalInfo::~SSignalInfo() = default;

void SSignalInfo::Reset() { *this = SSignalInfo(); }

// Copies field by field instead of assigning the base, so the factor and DC offset read from the
// file survive an update of the live figures.
void SSignalInfo::TakeFigures(SSignalCharacteristics const& live) {
    active = live.active;
    offset = live.offset;
    peakLevel = live.peakLevel;
    amplitude = live.amplitude;
    narrowBandAmplitude = live.narrowBandAmplitude;
    signalFrequency = live.signalFrequency;
    noiseAmplitude = live.noiseAmplitude;
    noiseFrequency = live.noiseFrequency;
    distortion = live.distortion;
    signalBand = live.signalBand;
    noiseBand = live.noiseBand;
    scale = live.scale;
}

namespace {

// A factor of 0 is stored as 1.
float StoredFactor(float factor) { return factor == 0.0f ? 1.0f : factor; }

// The record's Input, found by id or name (a pending one named Input when there is none); a
// missing handle, with the entry deleted, when the record has no source.
xmlnode EntryToWrite(CCalibrationSea& document, SSignalInfo const& record) {
    xmlnode input = FindInputByIdOrName(document, record.signalName, record.id);
    if (record.sourceIndex < 0) {
        if (!!input)
            input.Delete();
        return xmlnode();
    }
    if (!input)
        input.Name(L"Input");
    return input;
}

}  // namespace

bool SSignalInfo::ReadCalibration(CCalibrationSea const& document, int signalId, CString const& name) {
    Reset();
    id = signalId;
    signalName = name;
    const xmlnode input = FindInputByIdOrName(document, name, signalId);
    if (!input)
        return false;
    factor = input[L"Calibration"];
    dcOffset = input[L"DC"];
    sourceName = ReadText(input[L"CalibrationSpec"]);
    date = ReadText(input[L"Date"]);
    // Values that are no finite number are not taken over.
    if (!std::isfinite(factor) || factor == 0.0f)
        factor = 1.0f;
    if (!std::isfinite(dcOffset))
        dcOffset = 0.0f;
    // The copy brings the factor along, but its offset is still the reset live offset; the next
    // line therefore puts the stored DC offset in its place.
    static_cast<SBasicSignalCharacteristics&>(newValues) = static_cast<SBasicSignalCharacteristics const&>(*this);
    newValues.offset = dcOffset;
    return true;
}

void SSignalInfo::WriteCalibration(CCalibrationSea& document) const {
    xmlnode input = EntryToWrite(document, *this);
    if (sourceIndex < 0)
        return;
    input[L"Export"] = L"Info";
    input.Attribute(L"Id") = _bstr_t(std::to_wstring(id).c_str());
    input[L"Name"] = signalName;
    input[L"Calibration"] = StoredFactor(factor);
    input[L"DC"] = dcOffset;
    input[L"CalibrationSpec"] = sourceName;
    input[L"Date"] = date;
}

void SSignalInfo::WriteExport(CCalibrationSea& document, bool calibrated, bool inDecibels) const {
    xmlnode input = EntryToWrite(document, *this);
    if (sourceIndex < 0)
        return;
    // Linear levels are marked in the entry by a LogReference of 0.
    float const reference = inDecibels ? logReference : 0.0f;
    input[L"Export"] = calibrated ? L"Calibrated" : L"Proof";
    input[L"Name"] = signalName;
    input[L"LogReference"] = reference;
    input[L"Calibration"] = StoredFactor(factor);
    input[L"DC"] = dcOffset;
    input[L"ProofCalibration"] = StoredFactor(newValues.factor);
    input[L"ProofDC"] = newValues.offset;
    input[L"SignalFrequency"] = newValues.signalFrequency;
    input[L"Amplitude"] = inDecibels ? numeric::todB(newValues.amplitude, reference, -144.0f) : newValues.amplitude;
    input[L"NoiseFrequency"] = newValues.noiseFrequency;
    input[L"SNR"] = numeric::todB(newValues.narrowBandAmplitude, newValues.noiseAmplitude, -144.0f);
    input[L"Distortion"] = newValues.distortion;
    // The absolute value makes direction irrelevant: 0.1 to 0.2 and 0.2 to 0.1 both give about
    // 6.02 dB.
    input[L"Deviation"] = std::fabs(numeric::todB(newValues.factor, factor, -144.0f));
    input[L"CalibrationSpec"] = sourceName;
    input[L"Date"] = date;
}
