#pragma once
// The records a resampling job hands its channels: the job's parameters for one test step and
// the container's limits with the interval statistics of the current mode.

#include "Dunmere/QtRecords.h"

#include <cstdint>
#include "speed-and-resampling/VarnockExport.h"

struct VARNOCK_EXPORT SResampJobParams {
    bool Valid = false;
    int Mode = -1;
    QVResampling Definition;
    int SensorCount = 0;
    // Application signal of the speed list the job follows.
    int SpeedSourceId = -1;
    // Revolutions of the resampled shaft per revolution of the speed list's shaft.
    float RotorRatio = 1.0f;

    bool IsSpeedSynchronous() const { return (Definition.Flags & 1u) != 0; }
    bool IsAngular() const { return (Definition.Flags & 2u) != 0; }
    bool IsZeroDegreeSync() const { return (Definition.Flags & 4u) != 0; }
    // Output samples from the start of one block to the start of the next.
    float AdvanceSamples() const;
    // That advance as a fraction of a block.
    float AdvanceFraction() const;

    // Reads the definition of (job, mode) with its rotor and sensor group; false, with the
    // problem told in the parameter-data-base tab, when the record cannot be used.
    bool ReadFromTables(int jobId, int mode);
    // Valid: a block length, a sensor group with sensors and, as the kind asks, a speed source
    // with a rotor ratio or a fixed frequency.
    bool Validate();
    bool IsValid() const { return Valid; }
    int GetMode() const { return Mode; }
    int GetSpeedSourceId() const { return SpeedSourceId; }
    float GetRotorRatio() const { return RotorRatio; }
    QVResampling const& GetDefinition() const { return Definition; }
    // Definition and speed source; mode, sensor count and ratio do not count.
    bool DiffersFrom(SResampJobParams const& other) const;
};

// Quantities derived from a resampling definition.
namespace resampdef {
inline bool IsSpeedSynchronous(QVResampling const& d) { return (d.Flags & 1u) != 0; }
inline bool IsFixedFrequency(QVResampling const& d) { return (d.Flags & 1u) == 0; }
inline bool IsAngular(QVResampling const& d) { return (d.Flags & 2u) != 0; }
inline bool IsZeroDegreeSync(QVResampling const& d) { return (d.Flags & 4u) != 0; }
VARNOCK_EXPORT float SamplesPerRevolution(QVResampling const& d);
VARNOCK_EXPORT float AdvanceFraction(QVResampling const& d);
// Cut to a whole number of samples.
VARNOCK_EXPORT unsigned AdvanceSamples(QVResampling const& d);
VARNOCK_EXPORT float FixedFsHz(QVResampling const& d);
// The output rate of a fixed-frequency definition: kHz for 0 and above, the base rate / k for
// -k; 0 when FixFs is 0.
VARNOCK_EXPORT float FixedRateHz(QVResampling const& d, float baseRate);
// All nine fields, floats compared as numbers.
VARNOCK_EXPORT bool Equal(QVResampling const& a, QVResampling const& b);
}  // namespace resampdef

// Kinds of a pulse interval, in increasing order.
enum ResampMode : int {
    ResampStop = 0,
    ResampAverage = 1,
    ResampNormal = 2,
    ResampUpsampling = 3,
    ResampOverflow = 4,
};

// "(stop)", "Downsamp-Average", "Normal", "Upsampling", "(overflow)"; "?" for any other number.
VARNOCK_EXPORT wchar_t const* ResampModeName(int mode);

struct VARNOCK_EXPORT SResampOptions {
    bool ExtremeDownsampling = true;
    // Revolutions per second.
    float MinSpeed = 0.5f;
    bool AllowUpsampling = true;
    float WarnRatio = 1.2f;
    float MinRatio = 0.0f;
    float MaxRatio = 0.0f;
    int MinKind = 0;
    int MaxKind = 0;
    bool First = true;

    // Statistics only; the limits keep their values.
    void Reset();
    // Widens the extremes by one interval (the first one sets them).
    void Record(float ratio, int kind);
};
