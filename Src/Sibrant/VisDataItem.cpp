/*
 * Manages the memory and the descriptive data common to all item kinds: a growable name buffer and
 * an aligned block of floats, both owned by the item. The base knows how many floats are allocated
 * but not how many are in use, so copying takes the whole block and unused room is filled with
 * zeros. Derived classes obtain their samples through AllocRawData, ExpandRawData or CopyRawData,
 * which differ in what happens to the old values. Value and scaling functions have neutral
 * defaults here for kinds that do not override them.
 */
#include "Sibrant/VisDataItem.h"

#include "numeric/VectorStatistics.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>

IMPLEMENT_DYNAMIC(CVisDataItem, CObject)

namespace {

// Memory from the aligned operator new must be released with the same alignment, so NewRaw and
// DeleteRaw share this constant and blocks must not be mixed with plain new or delete.
constexpr std::align_val_t kRawAlignment{128};

}  // namespace

// Returns uninitialised memory, or null on failure instead of throwing; callers fill it or zero
// it.
float* CVisDataItem::NewRaw(unsigned count) {
    return static_cast<float*>(::operator new(sizeof(float) * count, kRawAlignment, std::nothrow));
}

void CVisDataItem::DeleteRaw(float* raw) {
    if (raw != nullptr)
        ::operator delete(raw, kRawAlignment);
}

CVisDataItem::CVisDataItem() { Init(); }

CVisDataItem::CVisDataItem(Datatype type) : m_dataType(type) { Init(); }

// Shared by the two constructors that start an empty item. The copy constructor does this work
// itself, since it takes name and key from the other item.
void CVisDataItem::Init() {
    m_nameCapacity = kInitialNameCapacity;
    m_name = new wchar_t[m_nameCapacity];
    m_name[0] = L'\0';
    std::fill(std::begin(m_clavis), std::end(m_clavis), -1);
}

CVisDataItem::CVisDataItem(CVisDataItem const& other)
    : CObject(), m_dataType(other.m_dataType), m_nameCapacity(other.m_nameCapacity), m_extName(other.m_extName),
      m_itemId(other.m_itemId), m_displayMode(other.m_displayMode), m_colourCode(other.m_colourCode),
      m_fileCompress(other.m_fileCompress), m_xUnit(other.m_xUnit), m_yUnit(other.m_yUnit), m_zUnit(other.m_zUnit),
      m_xRange(other.m_xRange), m_yRange(other.m_yRange), m_zRange(other.m_zRange), m_scaleFactor(other.m_scaleFactor) {
    // The capacity was copied along with the other members, so the buffer is sure to hold the
    // other item's name.
    m_name = new wchar_t[m_nameCapacity];
    std::wcscpy(m_name, other.m_name);
    std::copy(std::begin(other.m_clavis), std::end(other.m_clavis), m_clavis);
    // Relies on m_raw being null and the capacity 0 from the member initialisers, as the reserving
    // step frees whatever block is there.
    CopyRawData(other);
}

// The kind is not assigned, so both items should already be of the same one.
CVisDataItem& CVisDataItem::operator=(CVisDataItem const& other) {
    if (this != &other) {
        CopyInfos(other);
        CopyRawData(other);
    }
    return *this;
}

CVisDataItem::~CVisDataItem() {
    delete[] m_name;
    DeleteRaw(m_raw);
}

// Puts the description back to its defaults but leaves the kind, the compression mode and the raw
// block alone; derived classes deal with their own samples.
void CVisDataItem::Reset() {
    ClearNames();
    m_xRange = m_yRange = m_zRange = Range_t(0.0f, 1.0f);
    m_displayMode = 0;
    m_colourCode = 0;
    m_itemId = -1;
    m_scaleFactor = 1.0f;
    std::fill(std::begin(m_clavis), std::end(m_clavis), -1);
}

void CVisDataItem::CalcYRangePos(Range_t& positions) const { positions = m_xRange; }

float CVisDataItem::GetValue(float) const { return 0.0f; }

// Does nothing by default but still returns the item, so calls can be chained on any kind.
CVisDataItem& CVisDataItem::AddOffset(float, Dataaxis) { return *this; }

CVisDataItem& CVisDataItem::MultFactor(float, Dataaxis) { return *this; }

void CVisDataItem::SetName(wchar_t const* text) {
    size_t const length = std::wcslen(text);
    // The terminator counts too: 39 characters fit the initial 40, while 40 need 41 and make the
    // buffer grow. The new buffer is obtained before the old one is deleted, so the old name
    // survives if new throws. The text must not be null.
    if (length + 1 > m_nameCapacity) {
        auto* grown = new wchar_t[length + 1];
        delete[] m_name;
        m_name = grown;
        m_nameCapacity = static_cast<uint32_t>(length + 1);
    }
    std::wmemcpy(m_name, text, length + 1);
}

void CVisDataItem::AppendToName(wchar_t const* text) {
    size_t const old = std::wcslen(m_name);
    size_t const length = old + std::wcslen(text);
    if (length + 1 > m_nameCapacity) {
        auto* grown = new wchar_t[length + 1];
        // Copies the terminator as well, because wcscat below looks for it to find where to
        // append.
        std::wmemcpy(grown, m_name, old + 1);
        delete[] m_name;
        m_name = grown;
        m_nameCapacity = static_cast<uint32_t>(length + 1);
    }
    std::wcscat(m_name, text);
}

// Clears the units of all three axes too, not just the two names. The name buffer keeps its size.
void CVisDataItem::ClearNames() {
    m_name[0] = L'\0';
    m_extName.Empty();
    ClearUnits();
}

// Parts seven and eight of the key keep their values.
void CVisDataItem::SetClavis6Data(int const* key) { std::copy(key, key + 6, m_clavis); }

void CVisDataItem::SetClavis8Data(int const* key) { std::copy(key, key + 8, m_clavis); }

void CVisDataItem::ClearUnits() {
    m_xUnit.clear();
    m_yUnit.clear();
    m_zUnit.clear();
}

CVisDataItem::Range_t& CVisDataItem::Range(Dataaxis axis) {
    // Any value other than daX or daY, a combination of axes included, selects the Z range.
    return axis == daX ? m_xRange : axis == daY ? m_yRange : m_zRange;
}

CVisDataItem::Range_t const& CVisDataItem::Range(Dataaxis axis) const {
    return axis == daX ? m_xRange : axis == daY ? m_yRange : m_zRange;
}

// The range is overwritten even when nothing is left. With an own range of 0 to 10, 8 to 15
// becomes 8 to 10 and gives true, while 12 to 15 becomes 12 to 10 and gives false. Ranges that
// share a single point also give false.
bool CVisDataItem::IntersectRange(Range_t& range, Dataaxis axis) const {
    Range_t const& own = Range(axis);
    range.first = std::max(range.first, own.first);
    range.second = std::min(range.second, own.second);
    return range.second > range.first;
}

void CVisDataItem::CopyInfos(CVisDataItem const& other) {
    if (this == &other)
        return;
    SetName(other.m_name);
    m_extName = other.m_extName;
    m_displayMode = other.m_displayMode;
    m_colourCode = other.m_colourCode;
    m_fileCompress = other.m_fileCompress;
    m_xRange = other.m_xRange;
    m_yRange = other.m_yRange;
    m_zRange = other.m_zRange;
    m_xUnit = other.m_xUnit;
    m_yUnit = other.m_yUnit;
    m_zUnit = other.m_zUnit;
    m_scaleFactor = other.m_scaleFactor;
    m_itemId = other.m_itemId;
    std::copy(std::begin(other.m_clavis), std::end(other.m_clavis), m_clavis);
}

wchar_t const* CVisDataItem::DataTypeName(int type) {
    switch (type) {
    case dtVector: return L"Vector";
    case dtIntVector: return L"IntVector";
    case dtPolygon: return L"Polygon";
    case dtArray: return L"Vector-Array";
    case dtGrid: return L"Grid";
    default: return L"(unknown)";
    }
}

wchar_t const* CVisDataItem::DisplayModeName(int bits) {
    static wchar_t buffer[100];
    buffer[0] = L'\0';
    if (bits & dmBackground)
        std::wcscat(buffer, L"Bg");
    // Each text brings its own separator, so 0x09 gives "Bg|St" but 0x08 alone gives "|St". All
    // bits together need 17 characters, well within the buffer.
    static struct {
        int bit;
        wchar_t const* text;
    } const others[] = {
        {dmForeground, L"|Fg"}, {dmThick, L"|Th"}, {dmHistogram, L"|Hg"}, {dmSideBar, L"|Sb"}, {dmStairs, L"|St"}};
    for (auto const& other : others)
        if (bits & other.bit)
            std::wcscat(buffer, other.text);
    return buffer;
}

void CVisDataItem::CalcVecRange(float const* values, unsigned count, Range_t& range) {
    DVL::VectorMinMax(values, count, 1, range.first, range.second);
}

// Values survive only when the block is already large enough. To grow, the old block is freed
// first, so both need not fit in memory at once; on failure pointer and capacity are both cleared
// and stay consistent.
bool CVisDataItem::ReserveRawData(unsigned count) {
    if (m_rawCapacity < count) {
        DeleteRaw(m_raw);
        m_raw = NewRaw(count);
        if (m_raw == nullptr) {
            m_rawCapacity = 0;
            return false;
        }
        m_rawCapacity = count;
    }
    return true;
}

bool CVisDataItem::AllocRawData(unsigned count) {
    if (count == 0)
        return true;
    if (!ReserveRawData(count))
        return false;
    // The whole capacity is zeroed, not just count, so no old values remain behind the requested
    // part.
    std::fill(m_raw, m_raw + m_rawCapacity, 0.0f);
    return true;
}

// Grows while keeping the values, and on failure leaves the old block as it was. Doubling makes
// repeated appending cheap: from empty, 100 values get room for 128, and a later 300 get 512.
bool CVisDataItem::ExpandRawData(unsigned count) {
    if (m_rawCapacity >= count)
        return true;
    // Counted in 64 bits because a 32-bit capacity would wrap to 0 while doubling and the loop
    // would not end.
    uint64_t capacity = m_rawCapacity == 0 ? 64 : m_rawCapacity;
    while (capacity < count)
        capacity *= 2;
    if (capacity > UINT32_MAX)
        return false;
    float* grown = NewRaw(static_cast<unsigned>(capacity));
    if (grown == nullptr)
        return false;
    if (m_raw != nullptr)
        std::memcpy(grown, m_raw, sizeof(float) * m_rawCapacity);
    std::fill(grown + m_rawCapacity, grown + capacity, 0.0f);
    DeleteRaw(m_raw);
    m_raw = grown;
    m_rawCapacity = static_cast<uint32_t>(capacity);
    return true;
}

// The values must not lie in this item's own block, which may be freed before they are copied. A
// count of 0 succeeds and leaves the block unchanged.
bool CVisDataItem::CopyRawData(float const* values, unsigned count) {
    if (count == 0)
        return true;
    // As AllocRawData and a copy, but only the room behind the copied values is zeroed.
    if (!ReserveRawData(count))
        return false;
    std::memcpy(m_raw, values, sizeof(float) * count);
    std::fill(m_raw + count, m_raw + m_rawCapacity, 0.0f);
    return true;
}

bool CVisDataItem::CopyRawData(CVisDataItem const& other) {
    if (this == &other)
        return true;
    return CopyRawData(other.m_raw, other.m_rawCapacity);
}

// Pointer and capacity are reset together, so a later reservation allocates anew and the
// destructor has nothing left to free.
void CVisDataItem::FreeRawData() {
    DeleteRaw(m_raw);
    m_raw = nullptr;
    m_rawCapacity = 0;
}
