#include "evaluation/QEvalTableDef.h"

#include "numeric/VectorOps.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/File.h"
#include "platform/core/WinTypes.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataVector.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

std::shared_ptr<CAlignedMem<float>> NewBuffer(unsigned n) {
    auto buffer = std::make_shared<CAlignedMem<float>>(0u, nullptr, 32u);
    buffer->alloc(n);
    return buffer;
}

// A private copy of the first n values of a buffer (a missing buffer gives undefined values).
std::shared_ptr<CAlignedMem<float>> CopyBuffer(std::shared_ptr<CAlignedMem<float>> const& from, unsigned n) {
    auto buffer = NewBuffer(n);
    if (from && n != 0 && from->data() != nullptr)
        std::memcpy(buffer->data(), from->data(), sizeof(float) * std::min(n, from->size()));
    return buffer;
}

// Grows a buffer to n values, keeping what it holds; the size it reports never drops.
void Grow(CAlignedMem<float>& buffer, unsigned n) {
    if (n > buffer.size())
        buffer.alloc(n);
}

void Divide(float* values, unsigned n, float d) {
    if (n == 0)
        return;
    if (d == 0.0f)
        std::fill(values, values + n, 0.0f);
    else
        DVL::MulFloatIp(values, n, 1, 1.0f / d);
}

bool ReadExactly(CFile& file, void* buffer, unsigned bytes) { return file.Read(buffer, bytes) == bytes; }

// Values arrive in pieces, so a count the file cannot back is never allocated up front.
bool ReadFloats(CFile& file, float* target, unsigned n) {
    constexpr unsigned kChunk = 4096;
    uint8_t bytes[4 * kChunk];
    for (unsigned done = 0; done < n;) {
        const unsigned take = std::min(kChunk, n - done);
        if (!ReadExactly(file, bytes, 4 * take))
            return false;
        for (unsigned i = 0; i < take; ++i)
            target[done + i] = platform::le::GetF32(bytes + 4 * i);
        done += take;
    }
    return true;
}

// Reads n floats into a vector that grows only as bytes arrive.
bool ReadFloatVector(CFile& file, std::vector<float>& values, unsigned n) {
    constexpr unsigned kChunk = 4096;
    values.clear();
    while (values.size() < n) {
        const unsigned take = std::min<unsigned>(kChunk, n - static_cast<unsigned>(values.size()));
        const size_t at = values.size();
        values.resize(at + take);
        if (!ReadFloats(file, values.data() + at, take)) {
            values.resize(at);
            return false;
        }
    }
    return true;
}

void WriteFloats(std::vector<uint8_t>& bytes, float const* values, unsigned n) {
    platform::le::LeWriter out(bytes);
    for (unsigned i = 0; i < n; ++i)
        out.F32(values[i]);
}

void WriteRecordHead(CFile& file, unsigned n, float delta) {
    std::vector<uint8_t> bytes;
    platform::le::LeWriter out(bytes);
    out.U16(0);
    out.U16(0);
    out.U32(n);
    out.F32(delta);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void WriteValues(CFile& file, float const* values, unsigned n) {
    if (n == 0)
        return;
    std::vector<uint8_t> bytes;
    bytes.reserve(4 * size_t(n));
    WriteFloats(bytes, values, n);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void OneAxis(CDescription& description, unsigned n, float delta) {
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(n));
    description.X(0).delta(delta);
}

CDescription DefaultDescription() {
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    return description;
}

}  // namespace

// ---- QEvSigCurve ----

QEvSigCurve::QEvSigCurve() : m_description(DefaultDescription()) {}

QEvSigCurve::QEvSigCurve(CSignalieee32 const& signal) { *this = signal; }

QEvSigCurve::QEvSigCurve(float const* values, CDescription const& description)
    : m_size(description.elements()), m_description(description), m_data(NewBuffer(m_size)) {
    if (m_size == 0)
        return;
    if (values != nullptr)
        std::memcpy(m_data->data(), values, sizeof(float) * m_size);
    else
        std::fill(m_data->data(), m_data->data() + m_size, 0.0f);
}

QEvSigCurve::QEvSigCurve(std::shared_ptr<Buffer> const& buffer, CDescription const& description)
    : m_size(description.elements()), m_description(description), m_data(buffer) {}

QEvSigCurve& QEvSigCurve::operator=(CSignalieee32 const& signal) {
    m_description = signal.description();
    Resize(signal.elements());
    if (m_size != 0 && signal.begin() != nullptr)
        std::memcpy(data(), signal.begin(), sizeof(float) * m_size);
    context(signal.context());
    expire(signal.expire());
    return *this;
}

float const* QEvSigCurve::data() const {
    ASSERT(m_size == 0 || m_data);
    return m_size != 0 && m_data ? m_data->data() : nullptr;
}

float* QEvSigCurve::data() {
    touch();
    return m_size != 0 ? m_data->data() : nullptr;
}

void QEvSigCurve::touch() {
    if (m_data && m_data.use_count() == 1)
        return;
    m_data = CopyBuffer(m_data, m_size);
}

void QEvSigCurve::SetUnits(CMeasuringUnit const& x, CMeasuringUnit const& y) {
    m_description.X(0).unit() = x;
    m_description.Y(0).unit() = y;
}

void QEvSigCurve::Resize(unsigned n) {
    touch();
    Grow(*m_data, n);
    m_size = n;
}

void QEvSigCurve::SetOneAxis(unsigned n, float delta) { OneAxis(m_description, n, delta); }

void QEvSigCurve::ImportData(float const* src, unsigned n, float delta, CMeasuringUnit const& x,
                             CMeasuringUnit const& y) {
    Resize(n);
    if (src != nullptr && n != 0)
        std::memcpy(m_data->data(), src, sizeof(float) * n);
    m_description = CDescription();
    SetOneAxis(n, delta);
    SetUnits(x, y);
}

void QEvSigCurve::ZeroData(unsigned n) {
    Resize(n);
    if (n != 0)
        std::fill(m_data->data(), m_data->data() + n, 0.0f);
}

void QEvSigCurve::ZeroData(QEvSigCurve const& other) {
    ZeroData(other.size());
    m_description = other.description();
}

void QEvSigCurve::ZeroData(QEvSigLimitCurve const& other) {
    ZeroData(other.size());
    m_description = other.description();
}

bool QEvSigCurve::FitTogether(QEvSigCurve const& other) const {
    return m_size == other.m_size && m_description.XDims() == other.m_description.XDims() && delta(0) == other.delta(0);
}

QEvSigCurve& QEvSigCurve::operator+=(QEvSigCurve const& other) {
    if (!FitTogether(other) || m_size == 0)
        return *this;
    DVL::VectorAddVector(data(), 1, other.data(), 1, m_size, 1.0f);
    return *this;
}

QEvSigCurve& QEvSigCurve::operator/=(float d) {
    Divide(data(), m_size, d);
    return *this;
}

bool QEvSigCurve::AddData(QEvSigCurve const& c, float f) {
    if (!FitTogether(c))
        return false;
    if (m_size != 0)
        DVL::VectorWeightedSum(data(), 1, c.data(), 1, m_size, f, 1.0f - f);
    return true;
}

bool QEvSigCurve::AddSquaredData(QEvSigCurve const& c, float f) {
    if (!FitTogether(c))
        return false;
    if (m_size == 0)
        return true;
    float* v = data();
    float const* src = c.data();
    const float g = 1.0f - f;
    for (unsigned i = 0; i < m_size; ++i)
        v[i] = f * v[i] + g * (src[i] * src[i]);
    return true;
}

bool QEvSigCurve::CopyToCurve(CVisDataVector* vector) const {
    if (m_size == 0)
        return false;
    ASSERT(m_data);
    if (!m_data)
        return false;
    vector->CopyCurve(data(), m_size, 0.0f, delta(0));
    vector->XUnit() = XUnit(0);
    vector->YUnit() = YUnit();
    return true;
}

bool QEvSigCurve::CopyToGrid(CVisDataGrid* grid) const {
    if (m_size == 0)
        return false;
    ASSERT(m_data);
    if (!m_data)
        return false;
    grid->SetGridData(data(), static_cast<unsigned>(dlen(0)), static_cast<unsigned>(dlen(1)));
    grid->SetXDelta(0.0f, delta(0));
    grid->SetYDelta(0.0f, delta(1));
    grid->XUnit() = XUnit(0);
    grid->YUnit() = XUnit(1);
    grid->ZUnit() = YUnit();
    return true;
}

void QEvSigCurve::WriteToFile(CFile& file) const {
    WriteRecordHead(file, m_size, delta(0));
    XUnit(0).WriteToFile(file);
    YUnit().WriteToFile(file);
    WriteValues(file, data(), m_size);
}

bool QEvSigCurve::ReadFromFile(CFile& file, unsigned version) {
    ASSERT(version == 1);
    if (version != 1)
        return false;
    uint8_t head[12];
    if (!ReadExactly(file, head, 12) || platform::le::GetU16(head) != 0)
        return false;
    const unsigned n = platform::le::GetU32(head + 4);
    const float step = platform::le::GetF32(head + 8);
    CMeasuringUnit x;
    CMeasuringUnit y;
    if (!x.ReadFromFile(file) || !y.ReadFromFile(file))
        return false;
    std::vector<float> values;
    const bool complete = ReadFloatVector(file, values, n);
    m_description = CDescription();
    SetOneAxis(n, step);
    SetUnits(x, y);
    Resize(static_cast<unsigned>(values.size()));
    if (!values.empty())
        std::memcpy(m_data->data(), values.data(), sizeof(float) * values.size());
    if (!complete)
        return false;
    return true;
}

// ---- QEvSigLimitCurve ----

QEvSigLimitCurve::QEvSigLimitCurve() : m_description(DefaultDescription()) {}

QEvSigLimitCurve::QEvSigLimitCurve(float const* curve, unsigned n, float delta, QVInstrumentParam::eval_mode_t state)
    : m_curve(NewBuffer(n)), m_limit(NewBuffer(n)), m_size(n), m_limitState(state) {
    if (curve != nullptr && n != 0)
        std::memcpy(m_curve->data(), curve, sizeof(float) * n);
    OneAxis(m_description, n, delta);
}

QEvSigLimitCurve::QEvSigLimitCurve(QEvSigCurve const& curve)
    : QValueStoreItemBase(curve), m_curve(curve.handle()), m_limit(NewBuffer(curve.size())), m_size(curve.size()),
      m_description(curve.description()) {}

QEvSigLimitCurve::QEvSigLimitCurve(QEvSigCurve const& curve, QEvSigCurve const& limit)
    : QValueStoreItemBase(curve), m_curve(curve.handle()), m_limit(limit.handle()), m_size(curve.size()),
      m_description(curve.description()) {
    ASSERT(curve.size() == limit.size() && curve.description() == limit.description());
}

QEvSigLimitCurve& QEvSigLimitCurve::operator=(QEvSigCurve const& curve) {
    SetItemBase(curve);
    m_size = curve.size();
    m_description = curve.description();
    m_curve = curve.handle();
    if (!m_limit || m_limit.use_count() != 1)
        m_limit = CopyBuffer(m_limit, m_size);
    Grow(*m_limit, m_size);
    ResetMinLimDist();
    m_limitState = 0;
    return *this;
}

void QEvSigLimitCurve::touch() {
    if (m_curve && m_limit && m_curve.use_count() == 1 && m_limit.use_count() == 1)
        return;
    m_curve = CopyBuffer(m_curve, m_size);
    m_limit = CopyBuffer(m_limit, m_size);
}

float* QEvSigLimitCurve::CurveDataW() {
    touch();
    return m_size != 0 ? m_curve->data() : nullptr;
}

float* QEvSigLimitCurve::LimitData() {
    touch();
    return m_size != 0 ? m_limit->data() : nullptr;
}

bool QEvSigLimitCurve::FitTogether(QEvSigLimitCurve const& other) const {
    return m_size == other.m_size && m_description.XDims() == other.m_description.XDims() && delta(0) == other.delta(0);
}

QEvSigLimitCurve& QEvSigLimitCurve::operator+=(QEvSigLimitCurve const& other) {
    if (FitTogether(other) && m_size != 0)
        DVL::VectorAddVector(CurveDataW(), 1, other.CurveData(), 1, m_size, 1.0f);
    return *this;
}

QEvSigLimitCurve& QEvSigLimitCurve::operator/=(float d) {
    if (m_size != 0)
        Divide(CurveDataW(), m_size, d);
    return *this;
}

QEvSigLimitCurve& QEvSigLimitCurve::maximize(QEvSigLimitCurve const& other) {
    if (FitTogether(other) && m_size != 0)
        DVL::MaximizeVectors(CurveDataW(), other.CurveData(), m_size);
    return *this;
}

void QEvSigLimitCurve::Resize(unsigned n) {
    touch();
    Grow(*m_curve, n);
    Grow(*m_limit, n);
    m_size = n;
}

QEvSigCurve QEvSigLimitCurve::Curve() const {
    QEvSigCurve curve(m_curve, m_description);
    curve.m_size = m_size;
    return curve;
}

QEvSigCurve QEvSigLimitCurve::Limit() const {
    QEvSigCurve curve(m_limit, m_description);
    curve.m_size = m_size;
    return curve;
}

bool QEvSigLimitCurve::CopyToCurve(CVisDataVector* vector) const { return Curve().CopyToCurve(vector); }

bool QEvSigLimitCurve::CopyLimitToCurve(CVisDataVector* vector) const {
    const bool copied = Limit().CopyToCurve(vector);
    return copied && m_limitState != 0;
}

bool QEvSigLimitCurve::CopyToGrid(CVisDataGrid* grid) const { return Curve().CopyToGrid(grid); }

void QEvSigLimitCurve::WriteToFile(CFile& file) const {
    WriteRecordHead(file, m_size, delta(0));
    std::vector<uint8_t> state;
    platform::le::LeWriter(state).I32(m_limitState);
    file.Write(state.data(), 4);
    XUnit(0).WriteToFile(file);
    YUnit().WriteToFile(file);
    WriteValues(file, CurveData(), m_size);
    WriteValues(file, LimitData(), m_size);
}

bool QEvSigLimitCurve::ReadFromFile(CFile& file, unsigned version) {
    ASSERT(version == 1);
    if (version != 1)
        return false;
    uint8_t head[8];
    if (!ReadExactly(file, head, 8))
        return false;
    const unsigned n = platform::le::GetU32(head + 4);
    uint8_t bytes[4];
    const float step = ReadExactly(file, bytes, 4) ? platform::le::GetF32(bytes) : 1.0f;
    m_description = CDescription();
    OneAxis(m_description, n, step);
    ResetMinLimDist();
    if (!ReadExactly(file, bytes, 4))
        return false;
    m_limitState = static_cast<int32_t>(platform::le::GetU32(bytes));
    CMeasuringUnit x;
    CMeasuringUnit y;
    if (!x.ReadFromFile(file) || !y.ReadFromFile(file))
        return false;
    m_description.X(0).unit() = x;
    m_description.Y(0).unit() = y;
    std::vector<float> curve;
    std::vector<float> limit;
    const bool complete = ReadFloatVector(file, curve, n) && ReadFloatVector(file, limit, n);
    const unsigned got = static_cast<unsigned>(curve.size());
    m_curve = NewBuffer(got);
    m_limit = NewBuffer(got);
    m_size = got;
    if (got != 0) {
        std::memcpy(m_curve->data(), curve.data(), sizeof(float) * got);
        std::fill(m_limit->data(), m_limit->data() + got, 0.0f);
        std::memcpy(m_limit->data(), limit.data(), sizeof(float) * std::min<size_t>(limit.size(), got));
    }
    return complete;
}

// ---- learn records ----

QEvLearnItemBaseKernel::QEvLearnItemBaseKernel() : StartTime(std::time(nullptr)), UpdateTime(StartTime) {}

void QEvLearnItemBase::SetLearnTarget(int n) {
    Remaining = n;
    Learning = n;
    UpdateTime = std::time(nullptr);
}

void QEvLearnItemBase::SetEndlessLearn() { Remaining = -1; }

QEvLearnSValue::QEvLearnSValue(int32_t remaining, uint32_t count, int32_t learning, float mean, float meanSquares)
    : Mean(mean), MeanSquares(meanSquares) {
    Remaining = remaining;
    LearnCount = count;
    Learning = learning;
}

void QEvLearnSValue::InitNewLearn(unsigned n) {
    LearnCount = 0;
    SetLearnTarget(static_cast<int>(n));
    StartTime = std::time(nullptr);
    Mean = 0.0f;
    MeanSquares = 0.0f;
}

void QEvLearnCurve::InitNewLearn(unsigned n) {
    LearnCount = 0;
    SetLearnTarget(static_cast<int>(n));
    StartTime = std::time(nullptr);
}

void QEvLearnCurve::Learn(QEvSigCurve const& c, float f) {
    if (m_sqAverage.AddSquaredData(c, f))
        m_average.AddData(c, f);
    else
        LearnCount = 0;
}
