#pragma once
// Signals: a result head (key, set point, series id, ...) and a description, followed in the
// serialised form by a sample count and the samples (channel fastest). CSignalBase is the part
// independent of the sample type; CTypedSignal adds the 32-byte aligned sample array for 16-bit,
// 32-bit, unsigned 32-bit and float samples. A signal read from a buffer views record and
// samples in place.

#include "Sibrant/Description.h"
#include "Sibrant/MeasuringResult.h"

#include "Fundrel/AlignedMem.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include "Sibrant/SibrantExport.h"

// Samples are viewed in place in little-endian buffers.
static_assert(std::endian::native == std::endian::little);

// result head @0 (192 bytes), description @192 (2440 bytes).
struct SIBRANT_EXPORT SSignalBasePOD : SRecordBytes<2632> {
    SMeasuringResultAggregatePOD& head() { return sub<SMeasuringResultAggregatePOD>(0); }
    SMeasuringResultAggregatePOD const& head() const { return sub<SMeasuringResultAggregatePOD>(0); }
    SDescriptionPOD& description() { return sub<SDescriptionPOD>(192); }
    SDescriptionPOD const& description() const { return sub<SDescriptionPOD>(192); }
};

class SIBRANT_EXPORT CSignalBase : public CNestingRecordOwner<CSignalBase, SSignalBasePOD, CMeasuringResultAggregate> {
public:
    using POD = SSignalBasePOD;
    using Nesting = CNestingRecordOwner<CSignalBase, POD, CMeasuringResultAggregate>;
    static constexpr unsigned all_channels = 0xFFFFFFFFu;

    // Owning: result defaults with a fresh id, empty description.
    CSignalBase();
    // Owning: result defaults with a fresh id, a copy of the description.
    explicit CSignalBase(CDescription const& description);
    // Owning copy of the other's record (its id too), then the description reshaped by the mask.
    CSignalBase(CSignalBase const& other, unsigned mask);
    CSignalBase& operator=(CSignalBase const& other);

    void _construct(bool keep);

    virtual unsigned element_size() const = 0;
    virtual void const* data() const = 0;

    // All channels (mask 0xFFFFFFFF): a copy of the other's description. Otherwise the other's
    // axes and its channels j with mask bit j set, in ascending order.
    void reshape_description(CSignalBase const& other, unsigned mask);
    CDescription& description() { return m_description; }
    CDescription const& description() const { return m_description; }
    unsigned channels() const { return m_description.YDims(); }
    unsigned stride(unsigned dims) const { return m_description.stride(dims); }
    unsigned elements() const override { return m_description.elements(); }
    // Any used channel is parametric.
    bool parametric() const;
    int FindAppSigId(int id, int start = 0) const { return m_description.FindAppSigId(id, start); }

protected:
    bool _description_eq(CMeasuringResultBase const& other) const override;

private:
    friend Owner;
    friend Nesting;
    template <class Record>
    static auto& inner_record(Record& record) {
        return record.head();
    }
    void repoint();
    void read_attached() { _construct(true); }

    CDescription m_description;
};

template <class T>
class SIBRANT_EXPORT CTypedSignal : public CSignalBase {
public:
    // A position in the sample array and a step in samples; comparisons look at positions only.
    template <class P>
    class basic_iterator {
    public:
        basic_iterator(P* position = nullptr, unsigned step = 1) : m_position(position), m_step(step) {}

        P& operator*() const { return *m_position; }
        basic_iterator& operator++() {
            m_position += m_step;
            return *this;
        }
        basic_iterator operator++(int) {
            basic_iterator before = *this;
            m_position += m_step;
            return before;
        }
        basic_iterator operator+(std::ptrdiff_t n) const { return basic_iterator(m_position + n * m_step, m_step); }
        basic_iterator operator-(std::ptrdiff_t n) const { return basic_iterator(m_position - n * m_step, m_step); }
        bool operator==(basic_iterator const& other) const { return m_position == other.m_position; }
        bool operator!=(basic_iterator const& other) const { return m_position != other.m_position; }
        bool operator<(basic_iterator const& other) const { return m_position < other.m_position; }
        bool operator<=(basic_iterator const& other) const { return m_position <= other.m_position; }
        bool operator>(basic_iterator const& other) const { return m_position > other.m_position; }
        bool operator>=(basic_iterator const& other) const { return m_position >= other.m_position; }

        P* position() const { return m_position; }
        unsigned step() const { return m_step; }

    private:
        P* m_position;
        unsigned m_step;
    };
    using iterator = basic_iterator<T>;
    using const_iterator = basic_iterator<T const>;

    CTypedSignal() = default;
    // An owned array of the description's elements; the samples are undefined.
    explicit CTypedSignal(CDescription const& description);
    // The selected channels of the other signal (all by default).
    CTypedSignal(CTypedSignal const& other, unsigned mask = all_channels);
    CTypedSignal& operator=(CTypedSignal const& other);

    void reshape(CTypedSignal const& other, unsigned mask);
    // Sizes the array to the description's elements (an attached array becomes an owned one).
    void reshape_array();
    // Views the description's elements at `samples`, which the signal never frees.
    void assign_buffer(T* samples) { m_array.assign(CSignalBase::elements(), samples); }

    T* begin() { return m_array.data(); }
    T const* begin() const { return m_array.data(); }
    iterator begin(unsigned dims, unsigned offset) { return iterator(m_array.data() + offset, stride(dims)); }
    const_iterator begin(unsigned dims, unsigned offset) const {
        return const_iterator(m_array.data() + offset, stride(dims));
    }
    const_iterator end(unsigned dims, unsigned offset) const {
        return const_iterator(m_array.data() + m_array.size() + offset, stride(dims));
    }

    void const* data() const override { return m_array.data(); }
    unsigned element_size() const override { return sizeof(T); }
    // The array's size, or the description's elements while the array is empty.
    unsigned elements() const override;
    unsigned samples() const { return m_array.size(); }
    unsigned length() const override;
    int write(void* target) const override;
    int read(void* buffer) override;
    int read(void const* buffer) override;
    // Bounded forms for outside buffers: -1, with nothing attached, when the buffer is shorter
    // than the record and the samples it announces.
    int read(void* buffer, size_t size);
    int read(void const* buffer, size_t size);

    // One channel into `out` (reshaped to it when asked).
    void demux(unsigned channel, CTypedSignal& out, bool reshape) const;
    // The selected channels into `out` from its channel `first` on.
    void transmux(unsigned mask, CTypedSignal& out, unsigned first, bool reshape) const;

protected:
    CAlignedMem<T> m_array;

private:
    static bool fits(void const* buffer, size_t size);
};

using CSignalInt16 = CTypedSignal<short>;
using CSignalInt32 = CTypedSignal<int>;
// The unsigned 32-bit signal ("unsigned long" where that type has 32 bits).
using CSignalUInt32 = CTypedSignal<uint32_t>;

extern template class CTypedSignal<short>;
extern template class CTypedSignal<int>;
extern template class CTypedSignal<uint32_t>;
extern template class CTypedSignal<float>;

template <>
char const MarshalingYard::ID<CTypedSignal<short>>::m_id[4];
template <>
char const MarshalingYard::ID<CTypedSignal<int>>::m_id[4];
template <>
char const MarshalingYard::ID<CTypedSignal<uint32_t>>::m_id[4];
