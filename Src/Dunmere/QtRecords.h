#pragma once
// The records of the parameter tables. Each is a plain value on QValueBase with the defaults a
// table line starts from, and exposes the fields of its text line through tuple(), in line
// order. Texts are buffers of 200 characters (at most 199 and the terminator).

#include "Dunmere/FieldText.h"
#include "Dunmere/QtKeys.h"
#include "Dunmere/TableType.h"

#include "Sibrant/MeasuringUnit.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <ctime>
#include <list>
#include <tuple>
#include "Dunmere/DunmereExport.h"

using field_text::AsLong;

// One referenced id (physical gear, speed source, parent channel, rotor, speed signal, or the
// highest severity of a retype), per table.
struct DUNMERE_EXPORT QVRefIdx : QValueBase {
    int32_t Ref = -1;
    auto tuple() { return std::tie(Ref); }
};

struct DUNMERE_EXPORT QVRefFlag : QValueBase {
    int32_t Ref = -1;
    int32_t Flags = 0;
    auto tuple() { return std::tie(Ref, Flags); }
};

struct DUNMERE_EXPORT QVInstrumentParam : QValueBase {
    enum eval_mode_t : int32_t {
        evalNone = 0,
        evalLower = 1,
        evalUpper = 2,
        evalInterval = 3
    };
    int32_t InstrumentId = -1;
    wchar_t Name[kNameSize] = {};
    int32_t EvalMode = evalNone;
    uint32_t ResultContext = 0;
    uint32_t ResultExpire = 0;
    auto tuple() { return std::tie(InstrumentId, Name, EvalMode, ResultContext, ResultExpire); }
};

struct DUNMERE_EXPORT QVInstrumentProperty : QValueBase {
    int32_t PropertyValue1 = -1;
    int32_t PropertyValue2 = 0;
    int32_t PropertyValue3 = 0;
    auto tuple() { return std::tie(PropertyValue1, PropertyValue2, PropertyValue3); }
};

struct DUNMERE_EXPORT QVClassIdName : QValueBase {
    int32_t ClassId = -1;
    wchar_t Name[kNameSize] = {};
    auto tuple() { return std::tie(ClassId, Name); }
};

struct DUNMERE_EXPORT QVIpPolygonProperty : QValueBase {
    int32_t RotorId = -1;
    int32_t Usage = 1;
    auto tuple() { return std::tie(RotorId, Usage); }
};

struct DUNMERE_EXPORT QVIpY : QValueBase {
    float y = 0.0f;
    auto tuple() { return std::tie(y); }
};

// Base of the bound records: the row is checked only when EvalOn is exactly 1.
struct DUNMERE_EXPORT QVLimitBase : QValueBase {
    int32_t EvalOn = 0;
};

struct DUNMERE_EXPORT QVLimSValue : QVLimitBase {
    float MinBound = 0.0f;
    float MaxBound = 0.0f;
    auto tuple() { return std::tie(EvalOn, MinBound, MaxBound); }
};

struct DUNMERE_EXPORT QVLimCValue : QVLimitBase {
    int32_t MinBoundIdx = -1;
    int32_t MaxBoundIdx = -1;
    int32_t LimitType = 0;
    int32_t FixLimitIdx = -1;
    auto tuple() { return std::tie(EvalOn, MinBoundIdx, MaxBoundIdx, LimitType, FixLimitIdx); }
};

struct DUNMERE_EXPORT QVLimArea : QVLimitBase {
    float MinBound = 0.0f;
    float MaxBound = 0.0f;
    auto tuple() { return std::tie(EvalOn, MinBound, MaxBound); }
};

struct DUNMERE_EXPORT QVRelativeLimit : QValueBase {
    float Tolerance = 0.0f;
    float TolerancePercent = 0.0f;
    auto tuple() { return std::tie(Tolerance, TolerancePercent); }
};

struct DUNMERE_EXPORT QVModeProps : QValueBase {
    enum modeFlag : uint32_t {
        modeMeasuring = 1,
        modeShifting = 0x80,
        modeFunction = 0x100,
        modeHidden = 0x400
    };
    int32_t PhysModeId = -1;
    uint32_t ModeTypeFlags = 0;
    int32_t ModeOptions = -1;
    int32_t DisplayLevel = 0;
    auto tuple() { return std::tie(PhysModeId, ModeTypeFlags, ModeOptions, DisplayLevel); }
};

// One learning procedure of the limit learning: runs, base runs, averaging time constant.
struct DUNMERE_EXPORT QVLearnProcedures : QValueBase {
    int32_t NrToLearn = 0;
    uint32_t NrOfBaseLearn = 0;
    float ExpTc = 1.0f;
    wchar_t Name[kNameSize] = {};
    auto tuple() { return std::tie(NrToLearn, NrOfBaseLearn, ExpTc, Name); }
};

// A parametrised quantity: its error code, the learned-limit terms (mean percent, standard
// deviations, offset) and the storage strategies (bits) under which its values are archived.
struct DUNMERE_EXPORT QVIpParamAndStore : QValueBase {
    int32_t ErrorCode = 0;
    float LimitOffset = 0.0f;
    float StdDevFactor = 0.0f;
    int32_t StoreMask = 0;
    float MeanPercent = 0.0f;
    auto tuple() { return std::tie(ErrorCode, LimitOffset, StdDevFactor, StoreMask, MeanPercent); }
};

// The learn procedure of a quantity (-1: none); the time stamps and counter are only carried.
struct DUNMERE_EXPORT QVIpLearnParameter : QValueBase {
    int32_t LearnProcId = -1;
    int64_t TimeStampA = static_cast<int64_t>(std::time(nullptr));
    uint32_t Counter = 0;
    int64_t TimeStampB = static_cast<int64_t>(std::time(nullptr));
    auto tuple() { return std::tie(LearnProcId, TimeStampA, Counter, TimeStampB); }
};

// Under (-1, 11, -1, -1, -1, -1): 0 = the type is not tested at this bench.
struct DUNMERE_EXPORT QVIpRunTest : QValueBase {
    int32_t RunTestOn = 1;
    auto tuple() { return std::tie(RunTestOn); }
};

// A pattern row (-1 matches any part): the single value of a scalar track inside a polygon, the
// polygon PolygonId or, with PolygonMode 1, the two points given here shifted by Offset.
struct DUNMERE_EXPORT QVIpSvTrackPolygon : QValueBase {
    int32_t CalcMode = 0;
    int32_t TrackInstrument = -1;
    int32_t TrackParameter = -1;
    int32_t PolygonId = -1;
    float Offset = 0.0f;
    int32_t PolygonMode = 0;
    float X0 = 0.0f;
    float X1 = 0.0f;
    float Y0 = 0.0f;
    float Y1 = 0.0f;
    static constexpr uint32_t s_version = 1;
    auto tuple() {
        return std::tie(CalcMode, TrackInstrument, TrackParameter, PolygonId, Offset, PolygonMode, X0, X1, Y0, Y1);
    }
    auto tuple() const {
        return std::tie(CalcMode, TrackInstrument, TrackParameter, PolygonId, Offset, PolygonMode, X0, X1, Y0, Y1);
    }
};

// One calculation setting (numbers 0 to 42) of an instrument parameter, kept as text.
struct DUNMERE_EXPORT QVIpCalcParameter : QValueBase {
    static constexpr uint32_t s_version = 1;
    // Parameters with enumerated values: 0, 2, 9, 27, 33 and 34.
    static constexpr uint32_t NumEnums = 6;
    static constexpr int kCount = 43;

    QVIpCalcParameter() = default;
    QVIpCalcParameter(const QVIpCalcParameter& other) : QValueBase(other) {
        TableType::strcopy(Val, other.Val, kNameSize);
    }
    QVIpCalcParameter& operator=(const QVIpCalcParameter& other) {
        if (this != &other)
            TableType::strcopy(Val, other.Val, kNameSize);
        return *this;
    }

    wchar_t Val[kNameSize] = {};
    // The text buffer itself, so that lines read into it within its capacity.
    auto tuple() { return std::tie(Val); }
    auto tuple() const { return std::tie(Val); }

    // -1 for an empty text, else the leading decimal integer (0 when there is none).
    int32_t ValueInt() const;
    // The leading decimal number; 0 for an empty or non-numeric text.
    float ValueFloat() const;
    const wchar_t* ValueText() const { return Val; }

    // The display name of a calculation parameter; without a text, "Calculation parameter #n".
    static CString GetCalcParamEnumText(int32_t number);
    // The names of parameters 0 to 42 (a missing one as "(n)") in place of the list's entries.
    static uint32_t GetCalcParamEnumTexts(std::list<CString>& texts);
    // The text of an enumerated value; empty for a parameter without enumerated values or a
    // value without a text.
    static CString GetCalcParamEnumSubText(int32_t number, int32_t value);
    // The texts of the values 0 to the parameter's last listed value (a missing one as "(n)").
    static uint32_t GetCalcParamEnumSubTexts(int32_t number, std::list<CString>& texts);
};

struct DUNMERE_EXPORT QVChannelProperty : QValueBase {
    uint32_t ResamplingType = 0;  // bit 0 sync, bit 1 mix, bit 2 fix
    int32_t ChannelValue2 = -1;
    auto tuple() { return std::tie(ResamplingType, ChannelValue2); }
};

// LocationFlags: bit 0 rotor (carries a speed), bit 2 shifting location; ShiftCode: 2 x gear +
// direction bit; LocationClass 1 with no flags: where type-wide errors are stored.
struct DUNMERE_EXPORT QVLocationProperty : QValueBase {
    int32_t LocationFlags = 0;
    int32_t ShiftCode = 0;
    int32_t LocationClass = 0;
    auto tuple() { return std::tie(LocationFlags, ShiftCode, LocationClass); }
};

// The first five fields are the text line; the rest are set at run time.
struct DUNMERE_EXPORT QVAppSignalProperty : QValueBase {
    int32_t SensorType = 0;  // exactly 4: the time signal
    float DbReference = 1.0f;
    wchar_t UnitText[kNameSize] = {};
    int32_t UnitIndex = 0;
    int32_t UnitExponent = 0;
    wchar_t VyrChannelName[20] = {};
    float CalibrationFactor = 1.0f;
    float VyrFactor = 1.0f;
    float DcOffset = 0.0f;
    float AcqChannelValue = 0.0f;
    int32_t SignalTag = 0;
    // Delay of the acquisition channel in samples; below 0 when unknown.
    float SignalLatency = -1.0f;
    auto tuple() { return std::tie(SensorType, UnitText, DbReference, UnitIndex, UnitExponent); }

    // The unit from its index, or parsed from UnitText when the index is below 0, 1 or above 29
    // ("----": no unit). A pure read, as worker threads call it on the shared table without a
    // lock; it reads UnitText only where the index does not name the unit, and only there does
    // UnitText stay as read (the virtual test-step names renew it from the index on the main
    // thread).
    CMeasuringUnit Unit() const;
    bool UnitFromText() const;
};

// The signal under which the key's signal is delivered; -1: its own.
struct DUNMERE_EXPORT QVSignalDispatch : QValueBase {
    int32_t DispatchTarget = -1;
    auto tuple() { return std::tie(DispatchTarget); }
};

// Bit g-1 of ShadowMask: errors of this group shadow group g.
struct DUNMERE_EXPORT QVShadowGroupProperty : QValueBase {
    // The groups an error of group `group` shadows: only groups above it; 0 for a group of 0
    // or below.
    uint32_t EffectiveMask(int32_t group) const;

    int32_t ShadowMask = 0;
    auto tuple() { return std::make_tuple(AsLong{ShadowMask}); }
};

// An error code: the code reported outward, its text, priority (greater is more important),
// severity and shadow group (1 to 32; 0 or below: none).
struct DUNMERE_EXPORT QVErrorCode : QValueBase {
    // Bit (ShadowGroup - 1) mod 32 for a group above 0; 0 otherwise.
    uint32_t ShadowGroupBit() const { return ShadowGroup > 0 ? 1u << ((ShadowGroup - 1) % 32) : 0u; }

    int32_t ExternCode = 0;
    wchar_t ErrorText[kNameSize] = {};
    int32_t Priority = -1;
    int32_t Severity = -1;
    int32_t ShadowGroup = 0;
    auto tuple() {
        return std::tuple<int32_t&, wchar_t(&)[kNameSize], int32_t&, int32_t&, AsLong>(ExternCode, ErrorText, Priority,
                                                                                       Severity, AsLong{ShadowGroup});
    }
};

// A severity: the verdict it gives, its display state and texts.
struct DUNMERE_EXPORT QVErrorGroup : QValueBase {
    int32_t Result = 0;
    int32_t DisplayState = 4;
    wchar_t ResultText[kNameSize] = {};
    wchar_t SeverityName[kNameSize] = {};
    auto tuple() {
        return std::tuple<AsLong, AsLong, wchar_t(&)[kNameSize], wchar_t(&)[kNameSize]>(
            AsLong{Result}, AsLong{DisplayState}, ResultText, SeverityName);
    }
};

// An error the bench reports: the code to file and the key to file it under (row 0: default).
struct DUNMERE_EXPORT QVExternalError : QValueBase {
    int32_t ErrorCode = -1;
    int32_t ModeId = -1;
    int32_t InstrumentId = -1;
    int32_t AnaChannelId = -1;
    int32_t LocationId = -1;
    int32_t InstrParamId = -1;
    int32_t ApplicationSignalId = -1;
    auto tuple() {
        return std::tie(ErrorCode, ModeId, InstrumentId, AnaChannelId, LocationId, InstrParamId, ApplicationSignalId);
    }
    // The key under which the error is filed.
    operator QClavis() const {
        return QClavis(ModeId, InstrumentId, AnaChannelId, LocationId, InstrParamId, ApplicationSignalId);
    }
};

// The bench's name and value key of a quantity; ValueCount 0 or less: not in value lists.
// Key parts: instrument, channel, sensor, location, instrument parameter.
struct DUNMERE_EXPORT QVClavisUserNames : QValueBase {
    wchar_t UserName[kNameSize] = {};
    int32_t ValueKey = 0;
    int32_t ValueCount = 1;
    auto tuple() { return std::tie(UserName, ValueKey, ValueCount); }

    // Sets the quantity parts of `clavis` from a row key (instrument, channel, sensor, location,
    // instrument parameter); the test step stays as the caller set it.
    static void Clavis(const QIdx5& key, QClavis& clavis);
};

// A step of the automatic sequence: the mode it measures; -1 ends the sequence.
struct DUNMERE_EXPORT QVAutoMode : QValueBase {
    int32_t ModeId = -1;
    auto tuple() { return std::tie(ModeId); }
};

// After its step: matches when the quantity's value is in [LowerLimit, UpperLimit) (always when
// every key part is -1; a mode part of -1 is the step's mode); NextStep -1 ends the sequence.
struct DUNMERE_EXPORT QVAutoModeSelector : QValueBase {
    QClavis Clavis;
    float LowerLimit = 0.0f;
    float UpperLimit = 0.0f;
    int32_t NextStep = -1;
    auto tuple() { return std::tie(Clavis, LowerLimit, UpperLimit, NextStep); }
};

// One dimension of the automatic (virtual) modes, keyed by its signal: classes of width Step
// from Start to End (doubling around Centre with LogClasses), split in Z and S with SplitZS.
struct DUNMERE_EXPORT QVAutoModeParams : QValueBase {
    float Start = 0.0f;
    float End = 10.0f;
    float Step = 1.0f;
    int32_t SplitZS = 0;
    int32_t LogClasses = 0;
    float Centre = 5.0f;
    auto tuple() { return std::tie(Start, End, Step, SplitZS, LogClasses, Centre); }
};

// A member of a sensor group (GroupValue is only carried).
struct DUNMERE_EXPORT QVSensorGroupList : QValueBase {
    int32_t GroupValue = -1;
    int32_t SensorId = -1;
    auto tuple() { return std::tie(GroupValue, SensorId); }
};

// Key (configuration, tool, signal): the signal delivered as MappedSignal; tool 0 is selected.
struct DUNMERE_EXPORT QVSensorConfiguration : QValueBase {
    int32_t MappedSignal = -1;
    auto tuple() { return std::tie(MappedSignal); }
};

// A trigger's name and its eight option bits.
struct DUNMERE_EXPORT QVTrigger : QValueBase {
    wchar_t TriggerName[kNameSize] = {};
    int32_t TriggerOptions = 0;
    auto tuple() { return std::tie(TriggerName, TriggerOptions); }
};

// Key (mode, trigger, dimension 1 to 4): the interval of one dimension. Direction 1 both, 2
// rising, 3 falling, 0 from start and stop; IntervalMode 0/2 equidistant, 1 no cell count, 3 one
// cell. TriggerType, DwellTime and ChainTrigger count in the trigger's first row.
struct DUNMERE_EXPORT QVTriggerParams : QValueBase {
    int32_t SignalId = -1;
    uint32_t TriggerType = 0;
    float Start = 0.0f;
    float Stop = 0.0f;
    float Step = 0.0f;
    uint32_t DwellTime = 0;
    int32_t Direction = 0;
    int32_t IntervalMode = 0;
    int32_t ChainTrigger = -1;
    int32_t TriggerParam10 = 0;
    auto tuple() {
        return std::tie(SignalId, TriggerType, Start, Stop, Step, DwellTime, Direction, IntervalMode, ChainTrigger,
                        TriggerParam10);
    }
};

// The order of a physical gear relative to its generating rotor.
struct DUNMERE_EXPORT QVBaseOrder : QValueBase {
    float Order = 0.0f;
    auto tuple() { return std::tie(Order); }
};

// Key (physical mode, rotor): a relative speed; only ratios of two are used.
struct DUNMERE_EXPORT QVRotorSpeeds : QValueBase {
    float Speed = 0.0f;
    auto tuple() { return std::tie(Speed); }
};

// Key (resampling group, mode). Flags: bit 0 revolution-synchronous (else FixFs kHz; -d: the
// base rate / d), bit 1 angle axis in degrees, bit 2 synchronised to 0 degrees.
struct DUNMERE_EXPORT QVResampling : QValueBase {
    int32_t RotorId = -1;
    int32_t ChannelId = -1;
    int32_t SensorGroupId = -1;
    uint32_t BlockLength = 1024;
    uint32_t Flags = 1;
    float RevsPerBlock = 1.0f;
    int32_t Advance = 1;
    float FixFs = 50.0f;
    int32_t ParamSetId = -1;
    auto tuple() {
        return std::tie(RotorId, ChannelId, SensorGroupId, BlockLength, Flags, RevsPerBlock, Advance, FixFs,
                        ParamSetId);
    }
};

// An error entry as a module hands it to the result shop with "AddErrorEntryToResultShop": the
// key, the error code and the four values of the entry (measured value, limit, reference,
// position). Passed in memory only.
struct QVErrorEntry {
    QClavis Key;
    int32_t ErrorCode = -1;
    float Values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
