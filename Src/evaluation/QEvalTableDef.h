#pragma once
// The values that evaluation keeps per measured quantity: single values with their limit, points
// of scalar tracks, sampled curves (copy on write over a shared 32-byte aligned buffer), curves
// with their limit curve, error entries and learn records. Plain value classes, no threads.
// Binary records are little-endian, field by field, without padding.

#include "Dunmere/QtKeys.h"
#include "Dunmere/QtRecords.h"
#include "Fundrel/AlignedMem.h"
#include "Sibrant/Description.h"
#include "Sibrant/MeasuringResult.h"
#include "Sibrant/MeasuringUnit.h"

#include <cstdint>
#include <memory>
#include <tuple>
#include "evaluation/VerdanExport.h"

class CFile;
class CSignalieee32;
class CVisDataVector;
class CVisDataGrid;

// Base of every stored value: the test-run time slices it belongs to (bit 1 measurement, 2 mode,
// 3 shift lane, 4 test object) and the slice at whose end it is due for evaluation.
class VERDAN_EXPORT QValueStoreItemBase : public QValueBase {
public:
    static constexpr uint64_t kDefaultContext = 22;
    static constexpr SignalBase::measuring_expire_t kDefaultExpire = SignalBase::measuring_expire_t(1);

    QValueStoreItemBase() = default;
    QValueStoreItemBase(uint64_t context, SignalBase::measuring_expire_t expire)
        : m_context(context), m_expire(expire) {}

    uint64_t context() const { return m_context; }
    void context(uint64_t mask) { m_context = mask; }
    SignalBase::measuring_expire_t expire() const { return m_expire; }
    void expire(SignalBase::measuring_expire_t slice) { m_expire = slice; }
    void SetItemBase(QValueStoreItemBase const& other) {
        m_context = other.m_context;
        m_expire = other.m_expire;
    }

private:
    uint64_t m_context = kDefaultContext;
    SignalBase::measuring_expire_t m_expire = kDefaultExpire;
};

class VERDAN_EXPORT QEvStoreSValue : public QValueStoreItemBase {
public:
    QEvStoreSValue() = default;
    QEvStoreSValue(float value, float position, QVInstrumentParam::eval_mode_t state, float limit, float reference)
        : Value(value), Position(position), LimitState(state), Limit(limit), Reference(reference) {}

    auto tuple() { return std::tie(Value, Position, LimitState, Extra, Limit, Reference); }
    auto tuple() const { return std::tie(Value, Position, LimitState, Extra, Limit, Reference); }

    float Value = 0.0f;
    float Position = 0.0f;
    // QVInstrumentParam::eval_mode_t: 0 no limit, 1 lower, 2 upper, 3 both.
    int32_t LimitState = 0;
    // Kept and stored with the value; nothing here interprets it.
    int32_t Extra = 0;
    float Limit = 0.0f;
    float Reference = 0.0f;
};

class VERDAN_EXPORT QEvStoreTrackPoint : public QValueStoreItemBase {
public:
    auto tuple() { return std::tie(Value, LimitState, UpperLimit, LowerLimit, Reference); }
    auto tuple() const { return std::tie(Value, LimitState, UpperLimit, LowerLimit, Reference); }

    float Value = 0.0f;
    // Bit value 1: the lower limit applies; bit value 2: the upper limit applies.
    int32_t LimitState = 0;
    float UpperLimit = 0.0f;
    float LowerLimit = 0.0f;
    float Reference = 0.0f;
};

class VERDAN_EXPORT QEvStoreError : public QValueBase {
public:
    static constexpr unsigned s_version = 1;

    QEvStoreError() = default;
    QEvStoreError(int32_t code, float value, float limit, float reference, float position, int32_t serial)
        : Code(code), Value(value), Limit(limit), Reference(reference), Position(position), Serial(serial) {}

    // The serial number is not part of a row.
    auto tuple() { return std::tie(Code, Value, Limit, Reference, Position); }
    auto tuple() const { return std::tie(Code, Value, Limit, Reference, Position); }

    int32_t Code = 0;
    float Value = 0.0f;
    float Limit = 0.0f;
    float Reference = 0.0f;
    float Position = 0.0f;
    int32_t Serial = -1;
};

class QEvSigLimitCurve;

// A sampled curve. Copies share the buffer; the first change of a shared buffer copies it.
// The buffer may hold more than size() values; only the first size() are meaningful.
class VERDAN_EXPORT QEvSigCurve : public QValueStoreItemBase {
public:
    static constexpr unsigned s_version = 1;
    using Buffer = CAlignedMem<float>;

    QEvSigCurve();
    explicit QEvSigCurve(CSignalieee32 const& signal);
    QEvSigCurve(float const* values, CDescription const& description);
    QEvSigCurve(std::shared_ptr<Buffer> const& buffer, CDescription const& description);
    QEvSigCurve(QEvSigCurve const& other) = default;
    QEvSigCurve& operator=(QEvSigCurve const& other) = default;
    QEvSigCurve& operator=(CSignalieee32 const& signal);
    virtual ~QEvSigCurve() = default;

    unsigned size() const { return m_size; }
    CDescription const& description() const { return m_description; }
    CMeasuringUnit const& XUnit(unsigned axis) const { return m_description.X(axis).unit(); }
    CMeasuringUnit const& YUnit() const { return m_description.Y(0).unit(); }
    float delta(unsigned axis) const { return m_description.X(axis).delta(); }
    int dlen(unsigned axis) const { return m_description.X(axis).size(); }
    std::shared_ptr<Buffer> handle() const { return m_data; }
    // Null when the size is 0; never copies.
    float const* data() const;

    void SetUnits(CMeasuringUnit const& x, CMeasuringUnit const& y);
    void Resize(unsigned n);
    void ImportData(float const* src, unsigned n, float delta, CMeasuringUnit const& x, CMeasuringUnit const& y);
    void ZeroData(unsigned n);
    void ZeroData(QEvSigCurve const& other);
    void ZeroData(QEvSigLimitCurve const& other);

    bool FitTogether(QEvSigCurve const& other) const;
    QEvSigCurve& operator+=(QEvSigCurve const& other);
    // Division by 0 sets every value to 0.
    QEvSigCurve& operator/=(float d);
    // v = f * v + (1 - f) * c; false when the curves do not fit together.
    bool AddData(QEvSigCurve const& c, float f);
    // v = f * v + (1 - f) * c^2.
    bool AddSquaredData(QEvSigCurve const& c, float f);

    bool CopyToCurve(CVisDataVector* vector) const;
    bool CopyToGrid(CVisDataGrid* grid) const;

    // The curve record inside learned-curve rows: 16-bit 0, 16-bit 0, u32 size, f32 step,
    // X unit, Y unit, then the values.
    void WriteToFile(CFile& file) const;
    bool ReadFromFile(CFile& file, unsigned version);

    auto tuple() { return std::tie(m_size); }
    auto tuple() const { return std::tie(m_size); }

protected:
    float* data();
    void touch();

private:
    friend class QEvSigLimitCurve;
    void SetOneAxis(unsigned n, float delta);

    unsigned m_size = 0;
    CDescription m_description;
    std::shared_ptr<Buffer> m_data;
};

// A curve and its limit curve, of one size and one description.
class VERDAN_EXPORT QEvSigLimitCurve : public QValueStoreItemBase {
public:
    static constexpr unsigned s_version = 1;
    using Buffer = CAlignedMem<float>;
    using min_lim_dist_t = std::tuple<float, unsigned int, bool>;

    QEvSigLimitCurve();
    QEvSigLimitCurve(float const* curve, unsigned n, float delta, QVInstrumentParam::eval_mode_t state);
    explicit QEvSigLimitCurve(QEvSigCurve const& curve);
    QEvSigLimitCurve(QEvSigCurve const& curve, QEvSigCurve const& limit);
    QEvSigLimitCurve(QEvSigLimitCurve const& other) = default;
    QEvSigLimitCurve& operator=(QEvSigLimitCurve const& other) = default;
    QEvSigLimitCurve& operator=(QEvSigCurve const& curve);
    virtual ~QEvSigLimitCurve() = default;

    QEvSigLimitCurve& operator+=(QEvSigLimitCurve const& other);
    QEvSigLimitCurve& operator/=(float d);
    QEvSigLimitCurve& maximize(QEvSigLimitCurve const& other);
    void Resize(unsigned n);
    bool FitTogether(QEvSigLimitCurve const& other) const;

    QEvSigCurve Curve() const;
    QEvSigCurve Limit() const;
    float const* CurveData() const { return m_size != 0 && m_curve ? m_curve->data() : nullptr; }
    float* LimitData();
    float const* LimitData() const { return m_size != 0 && m_limit ? m_limit->data() : nullptr; }

    QVInstrumentParam::eval_mode_t LimitState() const { return QVInstrumentParam::eval_mode_t(m_limitState); }
    void LimitState(QVInstrumentParam::eval_mode_t state) { m_limitState = state; }
    min_lim_dist_t MinLimDist() const { return m_minLimDist; }
    void SetMinLimDist(float distance, unsigned index) { m_minLimDist = min_lim_dist_t(distance, index, true); }
    void ResetMinLimDist() { m_minLimDist = min_lim_dist_t(0.0f, 0u, false); }

    unsigned size() const { return m_size; }
    CDescription const& description() const { return m_description; }
    CMeasuringUnit const& XUnit(unsigned axis) const { return m_description.X(axis).unit(); }
    CMeasuringUnit const& YUnit() const { return m_description.Y(0).unit(); }
    float delta(unsigned axis) const { return m_description.X(axis).delta(); }
    int dlen(unsigned axis) const { return m_description.X(axis).size(); }

    bool CopyToCurve(CVisDataVector* vector) const;
    bool CopyLimitToCurve(CVisDataVector* vector) const;
    bool CopyToGrid(CVisDataGrid* grid) const;

    // u16 0, u16 0, u32 size, f32 step, i32 limit state, X unit, Y unit, curve values, limit values.
    void WriteToFile(CFile& file) const;
    bool ReadFromFile(CFile& file, unsigned version);

    auto tuple() { return std::tie(m_size, m_limitState); }
    auto tuple() const { return std::tie(m_size, m_limitState); }

protected:
    void touch();

private:
    float* CurveDataW();

    std::shared_ptr<Buffer> m_curve;
    std::shared_ptr<Buffer> m_limit;
    unsigned m_size = 0;
    CDescription m_description;
    min_lim_dist_t m_minLimDist{0.0f, 0u, false};
    int32_t m_limitState = 0;
};

// The counters of a learn: remaining samples (-1 without end), samples learned, the learning
// flag, and when the learn was started and its target last set (seconds since 1970).
class VERDAN_EXPORT QEvLearnItemBaseKernel {
public:
    QEvLearnItemBaseKernel();

    int32_t Remaining = 0;
    uint32_t LearnCount = 0;
    int32_t Learning = 1;
    int64_t StartTime = 0;
    int64_t UpdateTime = 0;
};

class VERDAN_EXPORT QEvLearnItemBase : public QEvLearnItemBaseKernel {
public:
    virtual ~QEvLearnItemBase() = default;
    virtual void InitNewLearn(unsigned n) = 0;
    virtual void SetLearnTarget(int n);
    virtual void SetEndlessLearn();

    auto kernel_tuple() { return std::tie(Remaining, LearnCount, Learning, StartTime, UpdateTime); }
    auto kernel_tuple() const { return std::tie(Remaining, LearnCount, Learning, StartTime, UpdateTime); }

protected:
    QEvLearnItemBase() = default;
    QEvLearnItemBase(QEvLearnItemBase const&) = default;
    QEvLearnItemBase& operator=(QEvLearnItemBase const&) = default;
};

class VERDAN_EXPORT QEvLearnCurveBase : public QEvLearnItemBase, public QValueBase {};

class VERDAN_EXPORT QEvLearnSValue : public QEvLearnItemBase, public QValueBase {
public:
    static constexpr unsigned s_version = 2;

    QEvLearnSValue() = default;
    QEvLearnSValue(int32_t remaining, uint32_t count, int32_t learning, float mean, float meanSquares);

    void InitNewLearn(unsigned n) override;

    auto tuple() { return std::tie(Remaining, LearnCount, Learning, StartTime, UpdateTime, Mean, MeanSquares); }
    auto tuple() const { return std::tie(Remaining, LearnCount, Learning, StartTime, UpdateTime, Mean, MeanSquares); }

    float Mean = 0.0f;
    float MeanSquares = 0.0f;
};

class VERDAN_EXPORT QEvLearnCurve : public QEvLearnCurveBase {
public:
    static constexpr unsigned s_version = 2;

    void InitNewLearn(unsigned n) override;
    // Learns one curve with weight f; a curve that does not fit restarts the count at 0.
    void Learn(QEvSigCurve const& c, float f);

    QEvSigCurve& Average() { return m_average; }
    QEvSigCurve const& Average() const { return m_average; }
    QEvSigCurve& SqAverage() { return m_sqAverage; }
    QEvSigCurve const& SqAverage() const { return m_sqAverage; }

    auto tuple() { return kernel_tuple(); }
    auto tuple() const { return kernel_tuple(); }

private:
    QEvSigCurve m_average;
    QEvSigCurve m_sqAverage;
};
