/*
 * Declares the abstract base that the concrete item kinds share. A derived class passes its kind
 * to the protected constructor, implements IsValid and CalcRange, and fills the raw block through
 * the protected functions. Code holding just a base pointer reads the kind and casts accordingly,
 * as CVisDataHelper does. Ranges are stored values that do not follow the samples by themselves,
 * so whoever changes samples has to call CalcRange or set the range.
 */
#pragma once
// Visualisation data items: one named block of float values over up to three axes, each with a
// range and a measuring unit, plus display attributes, an item id and the key of the quantity.

#include "Sibrant/MeasuringUnit.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <utility>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CVisDataItem : public CObject {
    DECLARE_DYNAMIC(CVisDataItem)

public:
    // Stands in for a dynamic type check before static_casts, so each class must carry the value
    // that matches it.
    enum Datatype : int32_t {
        dtNone = 0,
        dtVector = 1,
        dtIntVector = 2,
        dtPolygon = 3,
        dtArray = 4,
        dtGrid = 5,
    };
    // The values are distinct bits, but Range compares for equality and therefore expects exactly
    // one axis.
    enum Dataaxis : int32_t {
        daX = 1,
        daY = 2,
        daZ = 4,
    };
    // Bits that can be combined in one display mode, unlike the kinds above.
    enum Displaymode : uint32_t {
        dmBackground = 0x01,
        dmHistogram = 0x02,
        dmSideBar = 0x04,
        dmStairs = 0x08,
        dmForeground = 0x10,
        dmThick = 0x20,
    };
    enum FileCompress : int32_t {
        fcNone = 0,
        fcLossless = 1,
    };
    using Range_t = std::pair<float, float>;

    // Counted in wchar_t with the terminator, so 39 characters fit before the buffer grows.
    static constexpr unsigned kInitialNameCapacity = 40;

    // Leaves the kind at dtNone, for which all the DtIs tests are false.
    CVisDataItem();
    CVisDataItem(CVisDataItem const& other);
    CVisDataItem& operator=(CVisDataItem const& other);
    ~CVisDataItem() override;

    virtual void Reset();
    virtual bool IsValid() const = 0;
    // Refreshes the stored range of one axis; needed after samples were written through a raw
    // pointer.
    virtual void CalcRange(Dataaxis axis) = 0;
    virtual void CalcYRangePos(Range_t& positions) const;
    virtual float GetValue(float x) const;
    virtual CVisDataItem& AddOffset(float value, Dataaxis axis);
    virtual CVisDataItem& MultFactor(float value, Dataaxis axis);

    // Names.
    wchar_t const* Name() const { return m_name; }
    // Size of the buffer including the terminator, not the length of the name.
    unsigned NameCapacity() const { return m_nameCapacity; }
    void SetName(wchar_t const* text);
    void AppendToName(wchar_t const* text);
    CString const& ExtName() const { return m_extName; }
    void SetExtName(CString const& text) { m_extName = text; }
    void SetExtName(char const* text) { m_extName = CString(text); }
    void ClearNames();

    // Attributes.
    int ItemId() const { return m_itemId; }
    void SetItemId(int id) { m_itemId = id; }
    int ColourCode() const { return m_colourCode; }
    void SetColourCode(int code) { m_colourCode = code; }
    float ScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor) { m_scaleFactor = factor; }
    FileCompress FileCompressionMode() const { return m_fileCompress; }
    void SetFileCompressionMode(FileCompress mode) { m_fileCompress = mode; }
    uint32_t DisplayMode() const { return m_displayMode; }
    void SetDisplayMode(uint32_t bits) { m_displayMode = bits; }
    void AddDisplayMode(uint32_t bits) { m_displayMode |= bits; }
    void RemoveDisplayMode(uint32_t bits) { m_displayMode &= ~bits; }
    // True as soon as one of the bits is set: a mode of 0x08 tested with 0x09 gives true.
    bool HasDisplayMode(uint32_t bits) const { return (m_displayMode & bits) != 0; }

    // Key of the measured quantity: eight integers, the first six a six-part key.
    int const* ClavisData() const { return m_clavis; }
    // Gives direct write access to all eight parts; the pointer is valid as long as the item
    // lives.
    int* ClavisData() { return m_clavis; }
    void SetClavis6Data(int const* key);
    void SetClavis8Data(int const* key);

    // Kind.
    Datatype DataType() const { return m_dataType; }
    bool DtIsVector() const { return m_dataType == dtVector; }
    bool DtIsPolygon() const { return m_dataType == dtPolygon; }
    bool DtIsArray() const { return m_dataType == dtArray; }
    bool DtIsGrid() const { return m_dataType == dtGrid; }
    bool DtSameAs(CVisDataItem const& other) const { return m_dataType == other.m_dataType; }

    // Axes.
    CMeasuringUnit& XUnit() { return m_xUnit; }
    CMeasuringUnit& YUnit() { return m_yUnit; }
    CMeasuringUnit& ZUnit() { return m_zUnit; }
    CMeasuringUnit const& XUnit() const { return m_xUnit; }
    CMeasuringUnit const& YUnit() const { return m_yUnit; }
    CMeasuringUnit const& ZUnit() const { return m_zUnit; }
    void ClearUnits();
    // The reference allows both limits to be set directly, and nothing checks them against the
    // samples or puts them in order.
    Range_t& XRange() { return m_xRange; }
    Range_t& YRange() { return m_yRange; }
    Range_t& ZRange() { return m_zRange; }
    Range_t const& XRange() const { return m_xRange; }
    Range_t const& YRange() const { return m_yRange; }
    Range_t const& ZRange() const { return m_zRange; }
    Range_t& Range(Dataaxis axis);
    Range_t const& Range(Dataaxis axis) const;
    // Only a range of zero width fails; one with its limits reversed, such as 5 to 1, passes.
    static bool RangeValid(Range_t const& range) { return range.first != range.second; }
    // Both limits belong to the range. With reversed limits no position is inside.
    bool PosInXRange(float x) const { return m_xRange.first <= x && x <= m_xRange.second; }
    // Narrows range to its intersection with the axis range; true when something is left.
    bool IntersectRange(Range_t& range, Dataaxis axis) const;

    // Raw data.
    float const* FData() const { return m_raw; }
    // Null as long as no block was allocated. Growing or freeing the block makes a pointer fetched
    // earlier invalid, so fetch it again afterwards.
    float* FDataA() { return m_raw; }
    // Number of floats allocated, which can exceed the number in use: ExpandRawData rounds up by
    // doubling.
    unsigned RawCapacity() const { return m_rawCapacity; }

    // Everything but the kind and the raw data.
    void CopyInfos(CVisDataItem const& other);

    static wchar_t const* DataTypeName(int type);
    // Fills one buffer shared by all callers, which the next call overwrites.
    static wchar_t const* DisplayModeName(int bits);
    static void CalcVecRange(float const* values, unsigned count, Range_t& range);

protected:
    explicit CVisDataItem(Datatype type);

    // Makes room for count values and sets them to zero; what the block held before is lost.
    bool AllocRawData(unsigned count);
    // Keeps the existing values and zeroes the added room, which suits items that grow point by
    // point.
    bool ExpandRawData(unsigned count);
    bool CopyRawData(float const* values, unsigned count);
    bool CopyRawData(CVisDataItem const& other);
    void FreeRawData();

    // Set at construction and left alone by assignment and Reset.
    Datatype m_dataType = dtNone;

private:
    static float* NewRaw(unsigned count);
    static void DeleteRaw(float* raw);
    // Room for `count` values, their contents left as they are; false when it cannot be had.
    bool ReserveRawData(unsigned count);
    void Init();

    // Owned by the item and not null once a constructor has run, so Name can be used without a
    // test.
    wchar_t* m_name = nullptr;
    uint32_t m_nameCapacity = 0;
    CString m_extName;
    int32_t m_itemId = -1;
    // Has no initialiser here; Init sets all parts to -1, and the copy constructor takes them from
    // the other item.
    int32_t m_clavis[8];
    uint32_t m_displayMode = 0;
    int32_t m_colourCode = 0;
    FileCompress m_fileCompress = fcNone;
    CMeasuringUnit m_xUnit;
    CMeasuringUnit m_yUnit;
    CMeasuringUnit m_zUnit;
    Range_t m_xRange{0.0f, 1.0f};
    Range_t m_yRange{0.0f, 1.0f};
    Range_t m_zRange{0.0f, 1.0f};
    float m_scaleFactor = 1.0f;
    // Owned, and null exactly when m_rawCapacity is 0; the two have to be changed together.
    float* m_raw = nullptr;
    uint32_t m_rawCapacity = 0;
};
