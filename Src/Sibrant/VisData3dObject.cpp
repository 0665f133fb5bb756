#include "Sibrant/VisData3dObject.h"

#include "Sibrant/SortOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

IMPLEMENT_DYNAMIC(CVisData3dObject, CVisDataItem)
IMPLEMENT_DYNAMIC(CVisDataArray, CVisData3dObject)
IMPLEMENT_DYNAMIC(CVisDataGrid, CVisData3dObject)

namespace {

// rows * columns floats as a buffer size; 0 when it does not fit 32 bits.
unsigned CellCount(unsigned rows, unsigned columns) {
    uint64_t const count = static_cast<uint64_t>(rows) * columns;
    return count > UINT32_MAX ? 0 : static_cast<unsigned>(count);
}

// The index of a position on an axis of n cells, rounded and at most the last.
unsigned RoundedIndex(float a, unsigned n, std::pair<float, float> const& range) {
    if (range.first == range.second)
        return 0;
    auto const index =
        static_cast<unsigned>(static_cast<float>(n) * (a - range.first) / (range.second - range.first) + 0.5f);
    return std::min(index, n - 1);
}

bool Within(float v, std::pair<float, float> const& range) { return range.first <= v && v <= range.second; }

}  // namespace

CVisData3dObject::CVisData3dObject(Datatype type) : CVisDataItem(type) {}

CVisData3dObject::~CVisData3dObject() = default;

void CVisData3dObject::Reset() {
    CVisDataItem::Reset();
    m_xLen = m_yLen = 0;
    m_xFirst = true;
}

bool CVisData3dObject::IsInside(float x, float y) const {
    if (m_xLen == 0 || m_yLen == 0)
        return false;
    if (m_xFirst)
        return Within(x, XRange()) && Within(y, YRange());
    return Within(x, YRange()) && Within(y, XRange());
}

bool CVisData3dObject::IsIdxInside(unsigned i, unsigned j) const {
    if (m_xFirst)
        return i < m_xLen && j < m_yLen;
    return i < m_yLen && j < m_xLen;
}

void CVisData3dObject::GetVector(unsigned, CVisDataVector& vector, bool withInfo) const {
    if (withInfo)
        vector.Reset();
}

void CVisData3dObject::MaxVector(unsigned, CVisDataVector&) const {}

bool CVisData3dObject::GetYIndex(float v, unsigned& index) const {
    bool const inside = m_xFirst ? m_yLen != 0 && Within(v, YRange()) : m_xLen != 0 && Within(v, XRange());
    if (inside)
        index = 0;
    return inside;
}

unsigned CVisData3dObject::CrossIndex(float v, unsigned n, Range_t const& range) {
    if (range.first == range.second)
        return 0;
    float const scaled = static_cast<float>(n) * (v - range.first) / (range.second - range.first);
    if (!(scaled > 0.0f))
        return 0;
    return std::min(static_cast<unsigned>(scaled), n - 1);
}

float const* CVisData3dObject::CellAt(float a, float b) const {
    unsigned index = 0;
    if (!GetYIndex(b, index))
        return nullptr;
    if (m_xFirst) {
        if (!Within(a, XRange()) || m_xLen == 0)
            return nullptr;
        return Cell(index, RoundedIndex(a, m_xLen, XRange()));
    }
    if (!Within(a, YRange()) || m_yLen == 0)
        return nullptr;
    return Cell(RowAt(a), index);
}

bool CVisData3dObject::GetValueAt(float a, float b, float& value) const {
    float const* cell = CellAt(a, b);
    if (cell == nullptr)
        return false;
    value = *cell;
    return true;
}

bool CVisData3dObject::SetValueAt(float a, float b, float value) {
    auto* cell = const_cast<float*>(CellAt(a, b));
    if (cell == nullptr)
        return false;
    *cell = value;
    return true;
}

bool CVisData3dObject::GetValueAtIdx(unsigned i, unsigned j, float& value) const {
    if (!IsIdxInside(i, j))
        return false;
    value = m_xFirst ? *Cell(j, i) : *Cell(i, j);
    return true;
}

bool CVisData3dObject::SetValueAtIdx(unsigned i, unsigned j, float value) {
    if (!IsIdxInside(i, j))
        return false;
    *(m_xFirst ? Cell(j, i) : Cell(i, j)) = value;
    return true;
}

// Shared by the array and the grid: the vector i of the set into a vector item.
namespace {

void ExtractVector(CVisData3dObject const& set, unsigned i, CVisDataVector& vector, bool withInfo,
                   std::pair<float, float> const& columnRange) {
    if (withInfo)
        vector.Reset();
    if (set.XFirst()) {
        if (i >= set.YLen() || set.XLen() == 0)
            return;
        vector.CopyCurveData(set.Vector(i), set.XLen());
        vector.SetXMinMax(set.XRange().first, set.XRange().second);
    } else {
        if (i >= set.XLen() || set.YLen() == 0 || !vector.Prepare(set.YLen()))
            return;
        for (unsigned k = 0; k < set.YLen(); ++k)
            vector.SetAt(k, set.Vector(k)[i]);
        vector.SetXMinMax(columnRange.first, columnRange.second);
    }
    if (withInfo) {
        vector.CalcRange(CVisDataItem::daY);
        vector.SetName(set.Name());
        vector.XUnit() = set.XUnit();
        vector.YUnit() = set.ZUnit();
    }
}

void PeakHold(CVisData3dObject const& set, unsigned i, CVisDataVector& vector) {
    for (unsigned k = 0; k < set.VXLen(); ++k) {
        float const sample = set.XFirst() ? set.Vector(i)[k] : set.Vector(k)[i];
        vector.SetAt(k, std::max(vector[k], sample));
    }
}

void ValueRange(CVisData3dObject const& set, std::pair<float, float>& range) {
    bool first = true;
    for (unsigned row = 0; row < set.YLen(); ++row) {
        std::pair<float, float> rowRange;
        CVisDataItem::CalcVecRange(set.Vector(row), set.XLen(), rowRange);
        range.first = first ? rowRange.first : std::min(range.first, rowRange.first);
        range.second = first ? rowRange.second : std::max(range.second, rowRange.second);
        first = false;
    }
}

}  // namespace

CVisDataArray::CVisDataArray() : CVisData3dObject(dtArray) {}

CVisDataArray::CVisDataArray(CVisDataArray const& other) : CVisData3dObject(other), m_xDelta(other.m_xDelta) {}

CVisDataArray& CVisDataArray::operator=(CVisDataArray const& other) {
    if (this != &other) {
        CVisData3dObject::operator=(other);
        m_xDelta = other.m_xDelta;
    }
    return *this;
}

CVisDataArray::~CVisDataArray() = default;

void CVisDataArray::Reset() {
    CVisData3dObject::Reset();
    m_xDelta = 1.0f;
}

void CVisDataArray::CalcRange(Dataaxis axis) {
    if (YLen() == 0 || XLen() == 0)
        return;
    if (axis & daZ)
        ValueRange(*this, ZRange());
    if (axis & daY)
        YRange() = Range_t(Position(0), Position(YLen() - 1));
}

void CVisDataArray::GetVector(unsigned i, CVisDataVector& vector, bool withInfo) const {
    ExtractVector(*this, i, vector, withInfo, YRange());
}

void CVisDataArray::MaxVector(unsigned i, CVisDataVector& vector) const { PeakHold(*this, i, vector); }

float CVisDataArray::Position(unsigned i) const {
    if (XFirst())
        return FData()[static_cast<size_t>(i) * (XLen() + 1)];
    return static_cast<float>(i) * m_xDelta + XRange().first;
}

unsigned CVisDataArray::RowAt(float a) const {
    for (unsigned row = YLen(); row-- > 0;)
        if (!(FData()[static_cast<size_t>(row) * (XLen() + 1)] > a))
            return row;
    return 0;
}

bool CVisDataArray::GetYIndex(float v, unsigned& index) const {
    if (!CVisData3dObject::GetYIndex(v, index))
        return false;
    index = XFirst() ? RowAt(v) : CrossIndex(v, XLen(), XRange());
    return true;
}

bool CVisDataArray::Prepare(unsigned xlen, unsigned ylen) {
    if (xlen == 0 || ylen == 0)
        return false;
    m_xDelta = 1.0f / static_cast<float>(xlen);
    unsigned const count = CellCount(ylen, xlen + 1);
    if (count == 0 || xlen == UINT32_MAX || !AllocRawData(count)) {
        SetLengths(0, 0);
        return false;
    }
    SetLengths(xlen, ylen);
    return true;
}

bool CVisDataArray::Prepare(CVisDataVector const& vector, unsigned ylen) {
    if (!Prepare(vector.DLen(), ylen))
        return false;
    XRange() = vector.XRange();
    m_xDelta = vector.XDelta();
    SetScaleFactor(vector.ScaleFactor());
    XUnit() = vector.XUnit();
    ZUnit() = vector.YUnit();
    return true;
}

bool CVisDataArray::SetVector(unsigned i, float const* values, unsigned n, float position) {
    if (i >= YLen() || n != XLen())
        return false;
    FDataA()[static_cast<size_t>(i) * (XLen() + 1)] = position;
    std::memcpy(Vector(i), values, sizeof(float) * n);
    return true;
}

bool CVisDataArray::SetVector(unsigned i, CVisDataVector const& vector, float position) {
    return SetVector(i, vector.FData(), vector.DLen(), position);
}

bool CVisDataArray::AddVector(CVisDataVector const& vector, float position) {
    if (YLen() == 0)
        return Prepare(vector, 1) && SetVector(0, vector, position);
    if (vector.DLen() != XLen())
        return false;
    unsigned const count = CellCount(YLen() + 1, XLen() + 1);
    if (count == 0 || !ExpandRawData(count))
        return false;
    SetLengths(XLen(), YLen() + 1);
    return SetVector(YLen() - 1, vector, position);
}

void CVisDataArray::ArrayCompleted() {
    if (YLen() == 0)
        return;
    size_t const stride = XLen() + 1;
    std::vector<unsigned> order(YLen());
    std::iota(order.begin(), order.end(), 0u);
    float const* raw = FData();
    std::sort(order.begin(), order.end(),
              [&](unsigned a, unsigned b) { return sibrant::AscendingNanLast(raw[a * stride], raw[b * stride]); });
    std::vector<float> sorted(stride * YLen());
    for (size_t row = 0; row < order.size(); ++row)
        std::memcpy(&sorted[row * stride], raw + order[row] * stride, sizeof(float) * stride);
    std::memcpy(FDataA(), sorted.data(), sizeof(float) * sorted.size());
    CalcRange(static_cast<Dataaxis>(daX | daY | daZ));
}

void CVisDataArray::SetXDelta(float xmin, float xstep) {
    XRange().first = xmin;
    m_xDelta = xstep;
    XRange().second = static_cast<float>(XLen()) * xstep + xmin;
}

void CVisDataArray::SetXRange(float a, float b) {
    XRange() = Range_t(a, b);
    m_xDelta = XLen() != 0 ? (b - a) / static_cast<float>(XLen()) : 1.0f;
}

CVisDataGrid::CVisDataGrid() : CVisData3dObject(dtGrid) {}

CVisDataGrid::CVisDataGrid(CVisDataGrid const& other)
    : CVisData3dObject(other), m_yDelta(other.m_yDelta), m_xDelta(other.m_xDelta) {}

CVisDataGrid& CVisDataGrid::operator=(CVisDataGrid const& other) {
    if (this != &other) {
        CVisData3dObject::operator=(other);
        m_yDelta = other.m_yDelta;
        m_xDelta = other.m_xDelta;
    }
    return *this;
}

CVisDataGrid::~CVisDataGrid() = default;

void CVisDataGrid::Reset() {
    CVisData3dObject::Reset();
    m_xDelta = m_yDelta = 1.0f;
}

void CVisDataGrid::CalcRange(Dataaxis axis) {
    if (XLen() != 0 && YLen() != 0 && (axis & daZ))
        ValueRange(*this, ZRange());
}

void CVisDataGrid::GetVector(unsigned i, CVisDataVector& vector, bool withInfo) const {
    ExtractVector(*this, i, vector, withInfo, YRange());
}

void CVisDataGrid::MaxVector(unsigned i, CVisDataVector& vector) const { PeakHold(*this, i, vector); }

float CVisDataGrid::Position(unsigned i) const {
    if (XFirst())
        return static_cast<float>(i) * m_yDelta + YRange().first;
    return static_cast<float>(i) * m_xDelta + XRange().first;
}

unsigned CVisDataGrid::RowAt(float a) const { return RoundedIndex(a, YLen(), YRange()); }

bool CVisDataGrid::GetYIndex(float v, unsigned& index) const {
    if (!CVisData3dObject::GetYIndex(v, index))
        return false;
    index = XFirst() ? CrossIndex(v, YLen(), YRange()) : CrossIndex(v, XLen(), XRange());
    return true;
}

bool CVisDataGrid::Prepare(unsigned xlen, unsigned ylen) {
    if (xlen == 0 || ylen == 0)
        return false;
    unsigned const count = CellCount(xlen, ylen);
    if (count == 0 || !AllocRawData(count)) {
        SetLengths(0, 0);
        return false;
    }
    SetLengths(xlen, ylen);
    m_xDelta = (XRange().second - XRange().first) / static_cast<float>(xlen);
    m_yDelta = (YRange().second - YRange().first) / static_cast<float>(ylen);
    return true;
}

bool CVisDataGrid::Prepare(CVisDataVector const& vector, unsigned ylen) {
    if (!Prepare(vector.DLen(), ylen))
        return false;
    XRange() = vector.XRange();
    XUnit() = vector.XUnit();
    ZUnit() = vector.YUnit();
    SetScaleFactor(vector.ScaleFactor());
    m_xDelta = (XRange().second - XRange().first) / static_cast<float>(XLen());
    return true;
}

bool CVisDataGrid::SetVector(unsigned i, float const* values, unsigned n) {
    if (i >= YLen() || n > XLen())
        return false;
    std::memcpy(Vector(i), values, sizeof(float) * n);
    return true;
}

bool CVisDataGrid::SetVector(unsigned i, CVisDataVector const& vector) {
    return SetVector(i, vector.FData(), vector.DLen());
}

bool CVisDataGrid::SetGridData(float const* values, unsigned xlen, unsigned ylen) {
    if (xlen == 0 || ylen == 0)
        return true;
    unsigned const count = CellCount(xlen, ylen);
    if (count == 0 || !AllocRawData(count)) {
        SetLengths(0, 0);
        return false;
    }
    SetLengths(xlen, ylen);
    std::memcpy(FDataA(), values, sizeof(float) * count);
    GridCompleted();
    return true;
}

void CVisDataGrid::SetXDelta(float xmin, float xstep) {
    XRange().first = xmin;
    m_xDelta = xstep;
    XRange().second = static_cast<float>(XLen()) * xstep + xmin;
}

void CVisDataGrid::SetYDelta(float ymin, float ystep) {
    YRange().first = ymin;
    m_yDelta = ystep;
    YRange().second = static_cast<float>(YLen()) * ystep + ymin;
}

void CVisDataGrid::SetXRange(float a, float b) {
    XRange() = Range_t(a, b);
    m_xDelta = XLen() != 0 ? (b - a) / static_cast<float>(XLen()) : 1.0f;
}

void CVisDataGrid::SetYRange(float a, float b) {
    YRange() = Range_t(a, b);
    m_yDelta = YLen() != 0 ? (b - a) / static_cast<float>(YLen()) : 1.0f;
}

void CVisDataGrid::ShiftY(unsigned n) {
    if (n == 0 || n >= YLen())
        return;
    std::memmove(Vector(n), Vector(0), sizeof(float) * XLen() * (YLen() - n));
}

void CVisDataGrid::Transpose() {
    if (DLen() == 0)
        return;
    std::vector<float> const old(FData(), FData() + DLen());
    unsigned const xlen = XLen();
    unsigned const ylen = YLen();
    float* raw = FDataA();
    for (unsigned row = 0; row < ylen; ++row)
        for (unsigned column = 0; column < xlen; ++column)
            raw[static_cast<size_t>(column) * ylen + row] = old[static_cast<size_t>(row) * xlen + column];
    SetLengths(ylen, xlen);
    std::swap(m_xDelta, m_yDelta);
    CMeasuringUnit const xUnit(XUnit());
    XUnit() = YUnit();
    YUnit() = xUnit;
    std::swap(XRange(), YRange());
}
