/*
 * Turns counters that wrap after a few bits into continuous 64-bit times and declares the machine
 * that aligns several of them. A raw reading enters through Set, where Unwrap extends it relative
 * to the previous reading; GetTime then applies adjustment, offset and delay. Poll feeds Set from
 * a reader, or copies the state of a source capsule if there is no reader. CTimeMachine polls such
 * capsules and changes their adjustment only.
 */
#pragma once
// Clock synchronisation: time capsules unwrap narrow hardware counters into 64-bit times with an
// adjustment, an offset and a delay; the time machine polls them together and adjusts the slaves
// to the master clock.

#include <cassert>
#include <cstdint>
#include <functional>
#include <vector>
#include "Sibrant/SibrantExport.h"

namespace ZorTimeMachine {

class SIBRANT_EXPORT CTimeCapsuleBase {
public:
    using Callback = std::function<void()>;

    CTimeCapsuleBase() = default;
    // A copy shares the source pointer and carries the same callbacks.
    CTimeCapsuleBase(CTimeCapsuleBase const&) = default;
    CTimeCapsuleBase& operator=(CTimeCapsuleBase const&) = default;
    virtual ~CTimeCapsuleBase() = 0;

    // Extended value, adjustment and delay 0, then the on-reset callback.
    virtual void Reset() {
        m_extended = 0;
        m_adjustment = 0;
        m_delay = 0;
        // The callback runs after the clearing, so a delay it sets is kept. Offset, source and
        // callbacks survive a reset.
        if (m_onReset)
            m_onReset();
    }
    virtual void Poll() {}
    virtual bool IsPollable() const { return false; }
    virtual int Shift() const = 0;
    virtual int Bits() const = 0;

    int64_t GetTime() const { return Sum(m_extended); }
    void Adjust(int64_t d) {
        // Adds to the earlier adjustment rather than replacing it; the unsigned detour makes
        // overflow wrap instead of being undefined.
        m_adjustment = static_cast<int64_t>(static_cast<uint64_t>(m_adjustment) + static_cast<uint64_t>(d));
    }
    int64_t Adjustment() const { return m_adjustment; }
    void SetDelay(int64_t d) { m_delay = d; }
    int64_t Delay() const { return m_delay; }
    void SetOffset(int64_t o) { m_offset = o; }
    int64_t Offset() const { return m_offset; }
    // The source is not owned and must outlive its use here. Poll accepts only a source with the
    // same raw type.
    void SetSource(CTimeCapsuleBase* source) { m_source = source; }
    CTimeCapsuleBase* Source() const { return m_source; }
    void SetOnReset(Callback callback) { m_onReset = std::move(callback); }
    int64_t Extended() const { return m_extended; }

protected:
    // value + adjustment + offset - delay, wrapping modulo 2^64.
    int64_t Sum(int64_t value) const {
        return static_cast<int64_t>(static_cast<uint64_t>(value) + static_cast<uint64_t>(m_adjustment) +
                                    static_cast<uint64_t>(m_offset) - static_cast<uint64_t>(m_delay));
    }

    CTimeCapsuleBase* m_source = nullptr;
    int64_t m_offset = 0;
    int64_t m_extended = 0;
    int64_t m_adjustment = 0;
    int64_t m_delay = 0;
    Callback m_onReset;
};

// A pure virtual destructor still needs a body, since the destructors of derived classes call it.
inline CTimeCapsuleBase::~CTimeCapsuleBase() = default;

template <class T>
class CTimeCapsuleTypedBase : public CTimeCapsuleBase {
public:
    using Reader = std::function<T()>;

    // The raw value is the reference for the first unwrapping, while the extended value starts at
    // 0. For an 8-bit counter without shift, a first reading of 200 after raw 0 looks like a step
    // back and gives -56; after raw 190 it gives 200.
    explicit CTimeCapsuleTypedBase(T raw = 0) : m_raw(raw) {}

    void Reset() override { Init(0); }
    void Poll() override {
        // A reader takes precedence over a source; with neither, polling does nothing.
        if (m_reader) {
            Set(m_reader());
        } else if (m_source != nullptr) {
            auto const* source = dynamic_cast<CTimeCapsuleTypedBase<T> const*>(m_source);
            assert(source != nullptr);
            if (source == nullptr)
                return;
            // Only the counter state is taken over. This capsule keeps its own adjustment, offset
            // and delay, so it can show a different time from its source.
            m_extended = source->m_extended;
            m_raw = source->m_raw;
            if (m_onSet)
                m_onSet();
        }
    }
    bool IsPollable() const override { return static_cast<bool>(m_reader); }

    virtual void Init(T raw) {
        // The on-reset callback runs inside this call and still sees the old m_raw.
        CTimeCapsuleBase::Reset();
        m_raw = raw;
    }
    virtual void Set(T raw) = 0;
    virtual int64_t Unwrap(T raw) const = 0;

    using CTimeCapsuleBase::GetTime;
    // The time a raw value stands for in the current state; changes nothing.
    int64_t GetTime(T raw) const { return Sum(Unwrap(raw)); }
    // The cast lets the sum wrap like the counter: with an 8-bit T, 250 + 10 becomes 4, which Set
    // then recognises as a wrap.
    void Advance(T delta) { Set(static_cast<T>(m_raw + delta)); }
    T Raw() const { return m_raw; }
    void SetClockReader(Reader reader) { m_reader = std::move(reader); }
    void SetOnSet(Callback callback) { m_onSet = std::move(callback); }

protected:
    // Belongs to m_extended: Unwrap compares new readings with it, so the two must change
    // together.
    T m_raw;
    Callback m_onSet;
    Reader m_reader;
};

template <class T, int BitCount, int ShiftCount>
class CTimeCapsule : public CTimeCapsuleTypedBase<T> {
    // At most 62 bits, so that the modulus 2^width fits a positive int64_t.
    static_assert(BitCount > 0 && BitCount + ShiftCount > 1 && BitCount + ShiftCount < 63);

public:
    explicit CTimeCapsule(T raw = 0) : CTimeCapsuleTypedBase<T>(raw) {}

    int Shift() const override { return ShiftCount; }
    int Bits() const override { return BitCount; }

    void Set(T raw) override {
        // Unwrap needs the previous m_raw, so the new one is stored only afterwards; the callback
        // then sees both updated.
        this->m_extended = Unwrap(raw);
        this->m_raw = raw;
        if (this->m_onSet)
            this->m_onSet();
    }

    // Puts the new low bits under the old high bits and corrects by one modulus if the reading
    // moved more than half the range. For 16 bits without shift, going from 65530 to 4 gives e = 4
    // and d = 65526 > 32768, hence 65540. Small backward steps over the boundary work the same
    // way. Readings must therefore come less than half a range apart, and raw must fit in BitCount
    // bits, since nothing masks it.
    int64_t Unwrap(T raw) const override {
        constexpr int kWidth = BitCount + ShiftCount;
        constexpr int64_t kModulus = int64_t{1} << kWidth;
        constexpr int64_t kHalf = int64_t{1} << (kWidth - 1);
        int64_t const v = Scale(static_cast<int64_t>(static_cast<uint64_t>(raw)));
        int64_t e = (this->m_extended & ~(kModulus - 1)) | v;
        int64_t const d = Scale(static_cast<int64_t>(static_cast<uint64_t>(this->m_raw)) -
                                static_cast<int64_t>(static_cast<uint64_t>(raw)));
        if (d > kHalf)
            e += kModulus;
        else if (d < -kHalf)
            e -= kModulus;
        return e;
    }

private:
    static int64_t Scale(int64_t x) {
        if constexpr (ShiftCount > 0)
            return static_cast<int64_t>(static_cast<uint64_t>(x) << ShiftCount);
        else if constexpr (ShiftCount < 0)
            return x >> -ShiftCount;
        else
            return x;
    }
};

class SIBRANT_EXPORT CTimeMachine {
public:
    struct CCapsuleItem {
        CCapsuleItem() = default;
        CCapsuleItem(CTimeCapsuleBase* c, bool m) : capsule(c), master(m) {}
        // Not owned, so the capsule must outlive its slot; null marks a slot as free.
        CTimeCapsuleBase* capsule = nullptr;
        bool master = false;
    };

    static constexpr int kMaxAttempts = 10;

    explicit CTimeMachine(float resolution = 0.0f) : m_resolution(resolution) {}

    int add(CCapsuleItem& item);
    void erase(int index);
    CCapsuleItem* get(int index);
    CCapsuleItem const* get(int index) const;
    // Counts erased slots too, so it bounds the indices rather than telling how many capsules are
    // present.
    unsigned int size() const { return static_cast<unsigned int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    int64_t get_time() const;
    float resolution() const { return m_resolution; }
    bool sync_requested() const { return m_syncRequest; }
    void poll();
    void sync_request() { m_syncRequest = true; }
    void reset_adj();
    void capsule_set();

private:
    std::vector<CCapsuleItem> m_items;
    // -1 means no master; get() turns it into a null pointer.
    int m_master = -1;
    bool m_syncRequest = true;
    float m_resolution = 0.0f;
};

}  // namespace ZorTimeMachine
