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
};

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
