/*
 * Copies, reshapes, splits and merges multichannel signals and moves them to and from flat
 * buffers. A signal has two parts that must agree: the record with its description, kept by
 * CSignalBase, and the sample array of CTypedSignal. Copying and reshaping therefore settle the
 * description first, size the array from it with reshape_array, and move samples last. The sample
 * loops go by what the array holds, because it can be empty while the description announces
 * elements.
 */
#include "Sibrant/Signal.h"

#include "numeric/SampleConversion.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

// The four characters carry no terminating zero, so an id must not be handled as a C string.
template <>
SIBRANT_EXPORT char const MarshalingYard::ID<CTypedSignal<short>>::m_id[4] = {'S', 'f', '1', '6'};
template <>
SIBRANT_EXPORT char const MarshalingYard::ID<CTypedSignal<int>>::m_id[4] = {'S', 'i', '3', '2'};
template <>
SIBRANT_EXPORT char const MarshalingYard::ID<CTypedSignal<uint32_t>>::m_id[4] = {'S', 'x', '3', '2'};

// ---- signal base ----

CSignalBase::CSignalBase() : m_description(pod().description()) {
    // Zeroing has to come before _construct(false), which lays the defaults over the record;
    // afterwards it would wipe them.
    std::memset(CPODOwner<POD>::pod().bytes, 0, POD::size);
    _construct(false);
}

CSignalBase::CSignalBase(CDescription const& description) : CSignalBase() { m_description = description; }

CSignalBase::CSignalBase(CSignalBase const& other, unsigned mask)
    : CSerializable(), Nesting(other), m_description(pod().description()) {
    _construct(true);
    reshape_description(other, mask);
}

CSignalBase& CSignalBase::operator=(CSignalBase const& other) {
    Nesting::operator=(other);
    // The description needs no assignment of its own: it views the record that Nesting has just
    // copied, and keep = true leaves those values in place.
    _construct(true);
    return *this;
}

void CSignalBase::repoint() {
    repoint_inner();
    AttachView(m_description, CPODOwner<POD>::writable(), std::as_const(*this).pod().description());
}

void CSignalBase::_construct(bool keep) {
    CMeasuringResultBase::_construct(keep);
    m_description._construct(keep);
}

void CSignalBase::reshape_description(CSignalBase const& other, unsigned mask) {
    if (mask == all_channels) {
        m_description = other.m_description;
        return;
    }
    CDescription const& from = other.m_description;
    unsigned count = 0;
    // Mask bits at or above YDims() select nothing, and the bound of 32 keeps the shift within the
    // width of the mask. Mask 0 gives a description without channels.
    for (unsigned j = 0; j < from.YDims() && j < 32; ++j)
        count += (mask >> j) & 1u;
    m_description.XDims(from.XDims());
    m_description.YDims(count);
    for (unsigned i = 0; i < from.XDims(); ++i)
        m_description.X(i) = from.X(i);
    unsigned to = 0;
    // Selected channels close up without gaps: mask 0b101 on three channels gives count 2, with
    // Y(0) taken from channel 0 and Y(1) from channel 2.
    for (unsigned j = 0; j < from.YDims() && j < 32; ++j)
        if ((mask >> j) & 1u)
            m_description.Y(to++) = from.Y(j);
}

bool CSignalBase::parametric() const {
    for (unsigned j = 0; j < m_description.YDims(); ++j)
        if (m_description.Y(j).parametric())
            return true;
    return false;
}

bool CSignalBase::_description_eq(CMeasuringResultBase const& other) const {
    // The cast is unchecked, so other must be a CSignalBase.
    return m_description == static_cast<CSignalBase const&>(other).m_description;
}

// ---- typed signal ----

namespace {

constexpr unsigned kCountSize = 4;

// Strided copy of count samples.
template <class T>
void CopyStrided(T* dst, unsigned dstStep, T const* src, unsigned srcStep, unsigned count) {
    // Steps count samples, not bytes. Four-byte types go through the Interleave kernel, which
    // takes unsigned rather than uint32_t; 16-bit samples use the plain loop.
    if constexpr (sizeof(T) == 4 && std::is_same_v<T, uint32_t>)
        DVL::Interleave(reinterpret_cast<unsigned*>(dst), dstStep, reinterpret_cast<unsigned const*>(src), srcStep,
                        count);
    else if constexpr (sizeof(T) == 4)
        DVL::Interleave(dst, dstStep, src, srcStep, count);
    else
        for (unsigned k = 0; k < count; ++k)
            dst[k * dstStep] = src[k * srcStep];
}

}  // namespace

template <class T>
CTypedSignal<T>::CTypedSignal(CDescription const& description)
    : CSignalBase(description), m_array(description.elements()) {}

template <class T>
CTypedSignal<T>::CTypedSignal(CTypedSignal const& other, unsigned mask) : CSerializable(), CSignalBase(other, mask) {
    reshape_array();
    // The description and array already have their final shape here, so transmux is told not to
    // reshape.
    other.transmux(mask, *this, 0, false);
}

template <class T>
CTypedSignal<T>& CTypedSignal<T>::operator=(CTypedSignal const& other) {
    // Self-assignment must leave before reshape_array, which may replace the array that is also
    // the source.
    if (&other == this)
        return *this;
    CSignalBase::operator=(other);
    reshape_array();
    // Never more than the other holds, whatever the two descriptions say.
    unsigned n = std::min(m_array.size(), other.m_array.size());
    if (n > 0)
        std::memcpy(m_array.data(), other.m_array.data(), sizeof(T) * n);
    return *this;
}

template <class T>
void CTypedSignal<T>::reshape(CTypedSignal const& other, unsigned mask) {
    reshape_description(other, mask);
    reshape_array();
}

template <class T>
void CTypedSignal<T>::reshape_array() {
    // The qualified call matters: the virtual elements() returns the array's own size whenever
    // that is not 0, so a filled array would never be seen to differ from its description.
    unsigned n = CSignalBase::elements();
    if (m_array.size() != n)
        m_array.alloc(n);
}

template <class T>
unsigned CTypedSignal<T>::elements() const {
    return m_array.size() != 0 ? m_array.size() : CSignalBase::elements();
}

template <class T>
unsigned CTypedSignal<T>::length() const {
    return static_cast<unsigned>(POD::size) + m_array.flat_len();
}

template <class T>
int CTypedSignal<T>::write(void* target) const {
    int head = CSignalBase::write(target);
    if (head < 0)
        return -1;
    // The head's byte count is also the offset of the samples. Nothing here checks the target's
    // size; the caller provides the room.
    return head + static_cast<int>(m_array.write(static_cast<uint8_t*>(target) + head));
}

template <class T>
int CTypedSignal<T>::read(void* buffer) {
    int head = CSignalBase::read(buffer);
    if (head < 0)
        return -1;
    return head + static_cast<int>(m_array.read(static_cast<void*>(static_cast<uint8_t*>(buffer) + head)));
}

template <class T>
int CTypedSignal<T>::read(void const* buffer) {
    int head = CSignalBase::read(buffer);
    if (head < 0)
        return -1;
    return head + static_cast<int>(m_array.read(static_cast<void const*>(static_cast<uint8_t const*>(buffer) + head)));
}

template <class T>
bool CTypedSignal<T>::fits(void const* buffer, size_t size) {
    // The record and the count must both be present before the count can be read. With the
    // 2632-byte record, 100 float samples need 2632 + 4 + 400 = 3036 bytes.
    if (buffer == nullptr || size < POD::size + kCountSize)
        return false;
    platform::le::LeReader in(static_cast<uint8_t const*>(buffer) + POD::size, size - POD::size);
    uint32_t count = in.U32();
    return in.fits(count, sizeof(T));
}

template <class T>
int CTypedSignal<T>::read(void* buffer, size_t size) {
    // The check runs before anything is attached, so a refused buffer leaves the signal as it was.
    return fits(buffer, size) ? read(buffer) : -1;
}

template <class T>
int CTypedSignal<T>::read(void const* buffer, size_t size) {
    return fits(buffer, size) ? read(buffer) : -1;
}

template <class T>
void CTypedSignal<T>::demux(unsigned channel, CTypedSignal& out, bool reshape) const {
    // A channel past the mask's 32 bits or past the signal's channels selects none.
    bool const held = channel < 32 && channel < channels();
    // Testing held first keeps the shift below 32. A channel that is not held reshapes out to no
    // channels.
    if (reshape)
        out.reshape(*this, held ? 1u << channel : 0u);
    if (!held)
        return;
    unsigned c = channels();
    // Frames of the samples actually held (an empty array holds none, whatever the description).
    unsigned frames = m_array.size() / c;
    if (frames == 0)
        return;
    // With 12 samples in 3 channels there are 4 frames, and channel 1 is gathered from positions
    // 1, 4, 7 and 10. Without reshape, out must already have room for them.
    CopyStrided(out.m_array.data(), 1, m_array.data() + channel, c, frames);
}

template <class T>
void CTypedSignal<T>::transmux(unsigned mask, CTypedSignal& out, unsigned first, bool reshape) const {
    if (reshape)
        out.reshape(*this, mask);
    if (mask == 0)
        return;
    unsigned cIn = channels();
    unsigned cOut = out.channels();
    // Equal channel counts mean equal layouts, so the samples go over in one block and first plays
    // no part.
    if (mask == all_channels && cIn == cOut) {
        unsigned n = std::min(m_array.size(), out.m_array.size());
        if (n > 0)
            std::memcpy(out.m_array.data(), m_array.data(), sizeof(T) * n);
        return;
    }
    if (cIn == 0)
        return;
    unsigned frames = m_array.size() / cIn;
    if (frames == 0)
        return;
    unsigned r = 0;
    // Each selected channel takes the next output channel from first on. Mask 0b101 with first = 1
    // and cOut = 4 sends channel 0 to positions 1, 5, 9 and so on, and channel 2 to positions 2,
    // 6, 10. Other channels of out stay untouched, so several calls can fill one signal.
    for (unsigned i = 0; i < cIn && i < 32; ++i)
        if ((mask >> i) & 1u)
            CopyStrided(out.m_array.data() + first + r++, cOut, m_array.data() + i, cIn, frames);
}

// The template bodies exist only in this file, so a further sample type needs a line here and its
// extern declaration in the header.
template class CTypedSignal<short>;
template class CTypedSignal<int>;
template class CTypedSignal<uint32_t>;
template class CTypedSignal<float>;
