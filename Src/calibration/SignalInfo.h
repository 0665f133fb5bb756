#pragma once
// The calibration record of one application signal: its live figures with the current factor
// and DC offset, the source it is calibrated with, the state of a calibration run, the new values
// a run found, and the record's entry in the calibration file.

#include "calibration/SignalCharacteristics.h"

#include "platform/core/CString.h"

#include <bitset>

#include "calibration/MensorEngineExport.h"

class CCalibrationSea;

// What the signal of the source looks like.
enum ECalibrationStatus : int {
    csNotAnalysed = 0,
    csGood = 1,
    csAmplitudeUnstable = 2,
    csFrequencyUnstable = 3,
    csNoisy = 4,  // signal-to-noise ratio too low or distortion too high
    csOtherComponent = 5,
    csTooLow = 7
};

// Bits of SSignalInfo::errors.
enum ECalibrationError : int {
    ceOtherComponent = 1,
    ceTooLow = 2,
    ceSnr = 3,
    ceDistortion = 4,
    ceAmplitudeUnstable = 5,
    ceFrequencyUnstable = 6
};

enum ECalibrationResult : int {
    crNoSource = 0,
    crSource = 8,
    crWithin = 10,
    crBeyond = 11
};

struct MENSORENGINE_EXPORT SSignalInfo : SSignalCharacteristics {
    SSignalInfo() = default;
    SSignalInfo(SSignalInfo const&) = default;
    SSignalInfo& operator=(SSignalInfo const&) = default;
    ~SSignalInfo() override;

    void Reset();
    // The live figures of a channel: active, offset, peak level, amplitudes, frequencies,
    // distortion, bands and scale.
    void TakeFigures(SSignalCharacteristics const& live);
    bool HasNewValue() const { return result == crWithin || result == crBeyond; }

    // Resets the record to the signal and reads its entry (found by id or name); false when there
    // is none. The new values then equal the read figures.
    bool ReadCalibration(CCalibrationSea const& document, int signalId, CString const& signalName);
    // The entry with Export "Info", found by id or name; deleted when the record has no source.
    void WriteCalibration(CCalibrationSea& document) const;
    // The report entry of a protocol copy ("Calibrated" or "Proof"), levels in dB when asked.
    void WriteExport(CCalibrationSea& document, bool calibrated, bool inDecibels) const;

    int id = -1;  // application-signal id
    CString signalName;
    int sourceIndex = -1;
    CString sourceName;
    CString date;
    float logReference = 0.0f;
    bool markedForApplying = false;
    bool selected = false;
    CString filterGroup;
    bool acCoupled = false;
    float highPassState = 0.0f;
    std::bitset<7> errors;
    int status = csNotAnalysed;
    int result = crNoSource;
    SBasicSignalCharacteristics newValues;
};
