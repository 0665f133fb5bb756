/*
 * Turns a resampling definition into the numbers a job works with: block advance, output rate,
 * interval statistics and a verdict on whether the record can be used. Loading fills the record
 * from the parameter tables and ends in the validity check, which looks only at fields already
 * set. The advance formulas exist twice, as methods on the job record and as free functions on the
 * bare definition, and the two sets differ in rounding and in their guards. In both, RevsPerBlock
 * changes meaning with the speed-synchronous flag.
 */
#include "speed-and-resampling/ResampJobParams.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"

#include <cmath>

// Speed-synchronous: Advance counts revolutions, so 4096 samples over 4 revolutions with Advance 1
// give 1024. Fixed frequency: RevsPerBlock above 1 is itself the advance in samples, and from
// above 0 up to 1 it is a fraction of the block. Anything else advances by a whole block, without
// overlap. The speed-synchronous result may be fractional: 4096 over 3 gives about 1365.33.
float SResampJobParams::AdvanceSamples() const {
    auto const n = static_cast<float>(Definition.BlockLength);
    float const b = Definition.RevsPerBlock;
    if (IsSpeedSynchronous())
        return Definition.Advance != 0 && b > 0.0f ? n * static_cast<float>(Definition.Advance) / b : n;
    if (b > 1.0f)
        return b;
    if (b > 0.0f)
        return std::round(n * b);
    return n;
}

float SResampJobParams::AdvanceFraction() const {
    float const b = Definition.RevsPerBlock;
    if (IsSpeedSynchronous())
        return Definition.Advance != 0 && b > 0.0f ? static_cast<float>(Definition.Advance) / b : 1.0f;
    // Here the value is a sample count, so it is divided by the block length: 1024 of 4096 gives
    // 0.25.
    if (b > 1.0f)
        return Definition.BlockLength != 0 ? b / static_cast<float>(Definition.BlockLength) : 1.0f;
    if (b > 0.0f)
        return b;
    return 1.0f;
}

wchar_t const* ResampModeName(int mode) {
    // The order must follow the values of ResampMode, since the mode is used directly as the
    // index.
    static wchar_t const* const names[] = {L"(stop)", L"Downsamp-Average", L"Normal", L"Upsampling", L"(overflow)"};
    return mode >= 0 && mode <= 4 ? names[mode] : L"?";
}

void SResampOptions::Reset() {
    MinRatio = 0.0f;
    MaxRatio = 0.0f;
    MinKind = 0;
    MaxKind = 0;
    First = true;
}

void SResampOptions::Record(float ratio, int kind) {
    // The first interval has to overwrite the zeros left by Reset; otherwise a minimum of 0 would
    // survive every positive ratio.
    if (First) {
        MinRatio = MaxRatio = ratio;
        MinKind = MaxKind = kind;
        First = false;
        return;
    }
    if (ratio < MinRatio)
        MinRatio = ratio;
    if (ratio > MaxRatio)
        MaxRatio = ratio;
    if (kind < MinKind)
        MinKind = kind;
    if (kind > MaxKind)
        MaxKind = kind;
}

namespace resampdef {

float SamplesPerRevolution(QVResampling const& d) { return static_cast<float>(d.BlockLength) / d.RevsPerBlock; }

float AdvanceFraction(QVResampling const& d) {
    float const b = d.RevsPerBlock;
    if (IsSpeedSynchronous(d))
        return d.Advance != 0 ? static_cast<float>(d.Advance) / b : 1.0f;
    if (b == 0.0f)
        return 1.0f;
    if (b <= 1.0f)
        return b;
    return b / static_cast<float>(d.BlockLength);
}

unsigned AdvanceSamples(QVResampling const& d) {
    float const n = static_cast<float>(d.BlockLength);
    float const b = d.RevsPerBlock;
    if (IsSpeedSynchronous(d)) {
        if (d.Advance == 0 || b <= 0.0f)
            return d.BlockLength;
        // The cast drops the fraction, so 4096 over 3 revolutions gives 1365 here, while the job
        // record's method keeps the remainder.
        return static_cast<unsigned>(n * static_cast<float>(d.Advance) / b);
    }
    if (b > 1.0f)
        return static_cast<unsigned>(b);
    if (b > 0.0f)
        return static_cast<unsigned>(n * b + 0.5f);
    return d.BlockLength;
}

float FixedFsHz(QVResampling const& d) { return d.FixFs * 1000.0f; }

float FixedRateHz(QVResampling const& d, float baseRate) {
    if (d.FixFs >= 0.0f)
        return FixedFsHz(d);
    // Zero has already taken the branch above, so the divisor is not 0. A base rate of 48000 with
    // FixFs -4 gives 12000.
    return baseRate / -d.FixFs;
}

bool Equal(QVResampling const& a, QVResampling const& b) {
    return a.RotorId == b.RotorId && a.ChannelId == b.ChannelId && a.SensorGroupId == b.SensorGroupId &&
           a.BlockLength == b.BlockLength && a.Flags == b.Flags && a.RevsPerBlock == b.RevsPerBlock &&
           a.Advance == b.Advance && a.FixFs == b.FixFs && a.ParamSetId == b.ParamSetId;
}

}  // namespace resampdef

bool SResampJobParams::DiffersFrom(SResampJobParams const& other) const {
    return !resampdef::Equal(Definition, other.Definition) || SpeedSourceId != other.SpeedSourceId;
}

bool SResampJobParams::Validate() {
    Valid = Definition.BlockLength != 0 && Definition.SensorGroupId != -1 && SensorCount != 0;
    // Only the fields of the definition's own kind are tested; a negative FixFs passes as a
    // divisor of the base rate.
    if (Valid && IsSpeedSynchronous())
        Valid = RotorRatio != 0.0f && SpeedSourceId != -1;
    if (Valid && !IsSpeedSynchronous())
        Valid = Definition.FixFs != 0.0f;
    return Valid;
}

bool SResampJobParams::ReadFromTables(int jobId, int mode) {
    Mode = mode;
    // Cleared first so that each early return leaves the record invalid, even if it was valid
    // before the call.
    Valid = false;
    CQtParamInstance params(nullptr);
    auto const& table = params.ResamplingParams();
    auto const found = table.find(QIdx2(jobId, mode));
    if (found == table.end())
        return false;
    Definition = found->second;
    // Drops the source of an earlier load; a fixed-frequency definition keeps -1, which
    // DiffersFrom also compares.
    SpeedSourceId = -1;
    CString const job = params.ResamplingJobName(jobId);
    CString const modeName = params.ModeName(mode);
    if (IsSpeedSynchronous()) {
        float const r = params.RotorFrequencyRelativeToSpeedSourceRotor(mode, Definition.RotorId);
        if (r == 0.0f) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"Resamp group %s: zero rotor frequency for %s in %s\n", job.GetString(),
                          params.LocationName(Definition.RotorId), modeName.GetString());
            return false;
        }
        // Only the size of the ratio is kept; the sense of rotation is lost.
        RotorRatio = std::abs(r);
        SpeedSourceId = params.RotorSpeedSourceAppId(mode, Definition.RotorId);
        // This and the following problems are only reported, so one call can tell several;
        // Validate then rejects the record.
        if (SpeedSourceId == -1)
            PrWin::Output(PrWin::CatParameterDataBase, L"No speed source specified for resamp group %s in mode %s!\n",
                          job.GetString(), modeName.GetString());
    } else if (Definition.FixFs == 0.0f) {
        PrWin::Output(PrWin::CatParameterDataBase, L"Fixed resamp frequency 0 for Resamp Group %s in mode %s!\n",
                      job.GetString(), modeName.GetString());
    }
    SensorCount = 0;
    if (Definition.SensorGroupId == -1) {
        PrWin::Output(PrWin::CatParameterDataBase, L"No sensor group specified for Resamp Group %s in mode %s!\n",
                      job.GetString(), modeName.GetString());
    } else {
        for (auto const& row : params.SensorGroupList())
            if (row.first.part[0] == Definition.SensorGroupId)
                ++SensorCount;
        if (SensorCount == 0)
            PrWin::Output(PrWin::CatParameterDataBase,
                          L"Sensor group %s contains no sensors (resamp group %s in mode %s)!\n",
                          params.SensorGroupName(Definition.SensorGroupId), job.GetString(), modeName.GetString());
    }
    return Validate();
}
