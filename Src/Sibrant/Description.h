#pragma once
// How the samples of a signal are laid out: up to 32 axes (extent, origin, step, unit) and up to
// 32 channels (unit, kind, flags, gauge factor), each with the id of its application signal.
// The channel index varies fastest in the sample array, then axis 0, then axis 1, ...

#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/RecordOwner.h"
#include "Sibrant/SibrantExport.h"

// AppSigId i32 @0, unit @4 (16 bytes).
struct SIBRANT_EXPORT SChannelDescriptionPOD : SRecordBytes<20> {
    SMeasuringUnitPOD& unit() { return sub<SMeasuringUnitPOD>(4); }
    SMeasuringUnitPOD const& unit() const { return sub<SMeasuringUnitPOD>(4); }
};

// size i32 @0, begin i32 @4, end i32 @8, origin f32 @12, delta f32 @16, channel @20 (20 bytes).
struct SIBRANT_EXPORT SXChannelDescriptionPOD : SRecordBytes<40> {
    SChannelDescriptionPOD& channel() { return sub<SChannelDescriptionPOD>(20); }
    SChannelDescriptionPOD const& channel() const { return sub<SChannelDescriptionPOD>(20); }
};

// parametric u8 @0, padding @1..3, kind i32 @4, flags i32 @8, gauge_factor f32 @12, channel @16.
struct SIBRANT_EXPORT SYChannelDescriptionPOD : SRecordBytes<36> {
    SChannelDescriptionPOD& channel() { return sub<SChannelDescriptionPOD>(16); }
    SChannelDescriptionPOD const& channel() const { return sub<SChannelDescriptionPOD>(16); }
};

// XDims u32 @0, YDims u32 @4, 32 axes @8 (40 bytes each), 32 channels @1288 (36 bytes each).
struct SIBRANT_EXPORT SDescriptionPOD : SRecordBytes<2440> {
    static constexpr unsigned slots = 32;
    static constexpr size_t at_x = 8;
    static constexpr size_t at_y = 1288;

    SXChannelDescriptionPOD& X(unsigned i) { return sub<SXChannelDescriptionPOD>(at_x + 40 * i); }
    SXChannelDescriptionPOD const& X(unsigned i) const { return sub<SXChannelDescriptionPOD>(at_x + 40 * i); }
    SYChannelDescriptionPOD& Y(unsigned i) { return sub<SYChannelDescriptionPOD>(at_y + 36 * i); }
    SYChannelDescriptionPOD const& Y(unsigned i) const { return sub<SYChannelDescriptionPOD>(at_y + 36 * i); }
};

// What axes and channels have in common: the application signal and the unit.
class SIBRANT_EXPORT CChannelDescription : public CRecordOwner<CChannelDescription, SChannelDescriptionPOD> {
public:
    using POD = SChannelDescriptionPOD;
    using Owner = CRecordOwner<CChannelDescription, POD>;

    CChannelDescription();
    explicit CChannelDescription(POD& record);
    CChannelDescription(CChannelDescription const& other);
    CChannelDescription& operator=(CChannelDescription const& other);

    using CPODOwner<POD>::ownmem;

    void _construct(bool keep);

    int AppSigId() const { return pod().i32(0); }
    void AppSigId(int id) { pod().i32(0, id); }
    CMeasuringUnit& unit() { return m_unit; }
    CMeasuringUnit const& unit() const { return m_unit; }

    // Equal units; the application signal does not count.
    bool operator==(CChannelDescription const& other) const { return m_unit == other.m_unit; }
    bool operator!=(CChannelDescription const& other) const { return !(*this == other); }

private:
    friend Owner;
    void repoint();

    CMeasuringUnit m_unit;
};

class SIBRANT_EXPORT CXChannelDescription
    : public CNestingRecordOwner<CXChannelDescription, SXChannelDescriptionPOD, CChannelDescription> {
public:
    using POD = SXChannelDescriptionPOD;
    using Nesting = CNestingRecordOwner<CXChannelDescription, POD, CChannelDescription>;

    CXChannelDescription();
    explicit CXChannelDescription(POD& record);
    CXChannelDescription(CXChannelDescription const& other);
    CXChannelDescription& operator=(CXChannelDescription const& other);

    void _construct(bool keep);

    int size() const { return pod().i32(0); }
    // An axis of n points, all of them held: size and end n, begin 0.
    void size(int n);
    int begin() const { return pod().i32(4); }
    void begin(int v) { pod().i32(4, v); }
    int end() const { return pod().i32(8); }
    void end(int v) { pod().i32(8, v); }
    float origin() const { return pod().f32(12); }
    void origin(float v) { pod().f32(12, v); }
    float delta() const { return pod().f32(16); }
    void delta(float v) { pod().f32(16, v); }
    // Number of points the samples hold.
    int count() const { return end() - begin(); }
    // Axis value of point i.
    float value(int i) const { return origin() + static_cast<float>(i) * delta(); }
    // Axis value of the first held point; setting it moves the origin.
    float first_value() const { return value(begin()); }
    void first_value(float v) { origin(v - static_cast<float>(begin()) * delta()); }
    CChannelDescription& channel() { return *this; }
    CChannelDescription const& channel() const { return *this; }

    // Size, origin, delta (exactly) and unit equal; begin, end and AppSigId do not count.
    bool operator==(CXChannelDescription const& other) const;
    bool operator!=(CXChannelDescription const& other) const { return !(*this == other); }

private:
    friend Owner;
    friend Nesting;
    template <class Record>
    static auto& inner_record(Record& record) {
        return record.channel();
    }
    void repoint() { repoint_inner(); }
};

class SIBRANT_EXPORT CYChannelDescription
    : public CNestingRecordOwner<CYChannelDescription, SYChannelDescriptionPOD, CChannelDescription> {
public:
    using POD = SYChannelDescriptionPOD;
    using Nesting = CNestingRecordOwner<CYChannelDescription, POD, CChannelDescription>;

    // Flag bits.
    static constexpr int flagTwoAppSigIds = 1;
    static constexpr int flagNotNamedByAppSig = 8;

    CYChannelDescription();
    explicit CYChannelDescription(POD& record);
    CYChannelDescription(CYChannelDescription const& other);
    CYChannelDescription& operator=(CYChannelDescription const& other);

    // With keep false: not parametric, kind 0, flags 0, gauge factor 1 (padding untouched).
    void _construct(bool keep);

    bool parametric() const { return pod().u8(0) != 0; }
    void parametric(bool v) { pod().u8(0, v ? 1 : 0); }
    int kind() const { return pod().i32(4); }
    void kind(int v) { pod().i32(4, v); }
    int flags() const { return pod().i32(8); }
    void flags(int v) { pod().i32(8, v); }
    float gauge_factor() const { return pod().f32(12); }
    void gauge_factor(float v) { pod().f32(12, v); }
    CChannelDescription& channel() { return *this; }
    CChannelDescription const& channel() const { return *this; }

    // Equal units.
    bool operator==(CYChannelDescription const& other) const { return channel() == other.channel(); }
    bool operator!=(CYChannelDescription const& other) const { return !(*this == other); }

private:
    friend Owner;
    friend Nesting;
    template <class Record>
    static auto& inner_record(Record& record) {
        return record.channel();
    }
    void repoint() { repoint_inner(); }
};

class SIBRANT_EXPORT CDescription : public CRecordOwner<CDescription, SDescriptionPOD> {
public:
    using POD = SDescriptionPOD;
    using Owner = CRecordOwner<CDescription, POD>;

    CDescription();
    // Attached writable; nothing reset.
    explicit CDescription(POD& record);
    CDescription(CDescription const& other);
    CDescription& operator=(CDescription const& other);

    using CPODOwner<POD>::ownmem;

    void _construct(bool keep);

    // Counts and slots are not range checked: at most 32 each.
    unsigned XDims() const { return pod().u32(0); }
    void XDims(unsigned n) { pod().u32(0, n); }
    unsigned YDims() const { return pod().u32(4); }
    void YDims(unsigned n) { pod().u32(4, n); }
    CXChannelDescription& X(unsigned i) { return m_x[i]; }
    CXChannelDescription const& X(unsigned i) const { return m_x[i]; }
    CYChannelDescription& Y(unsigned i) { return m_y[i]; }
    CYChannelDescription const& Y(unsigned i) const { return m_y[i]; }

    // Move the slots from pos on up by n (the n slots keep their old bytes) or remove n slots.
    void XInsert(unsigned pos, unsigned n);
    void XRemove(unsigned pos, unsigned n);
    void YInsert(unsigned pos, unsigned n);
    void YRemove(unsigned pos, unsigned n);

    // Distance in samples between neighbouring points of axis `dims`: YDims times the counts
    // of axes 0 to dims - 1.
    unsigned stride(unsigned dims) const;
    unsigned elements() const { return stride(XDims()); }
    // The first channel from `start` on that carries the application signal; -1 when none.
    int FindAppSigId(int id, int start = 0) const;

    bool operator==(CDescription const& other) const;
    bool operator!=(CDescription const& other) const { return !(*this == other); }

private:
    friend Owner;
    void repoint();
    void read_attached() { _construct(true); }
    void moveSlots(size_t at, size_t slotSize, unsigned from, unsigned to, unsigned count);

    CXChannelDescription m_x[POD::slots];
    CYChannelDescription m_y[POD::slots];
};
