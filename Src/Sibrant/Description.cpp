/*
 * Keeps the layout of a signal in one flat byte record, with axis and channel objects acting as
 * views onto their parts of it. A description first gets its record, then repoint() attaches the
 * slot views, and only then may _construct() write defaults through them. Passing keep as true
 * leaves the stored values of this layout alone and just hands the call down to the units.
 * Inserting and removing slots moves bytes inside the record while the views stay where they are.
 */
#include "Sibrant/Description.h"

#include <cstring>

// ---- channel description ----

CChannelDescription::CChannelDescription() : m_unit(pod().unit()) { _construct(false); }

CChannelDescription::CChannelDescription(POD& record) : Owner(record), m_unit(pod().unit()) {}

CChannelDescription::CChannelDescription(CChannelDescription const& other)
    : CSerializable(), Owner(other), m_unit(pod().unit()) {}

CChannelDescription& CChannelDescription::operator=(CChannelDescription const& other) {
    Owner::operator=(other);
    return *this;
}

void CChannelDescription::repoint() { AttachView(m_unit, writable(), std::as_const(*this).pod().unit()); }

void CChannelDescription::_construct(bool keep) {
    m_unit._construct(keep);
    // -1 marks a channel or axis without an application signal; FindAppSigId() relies on this
    // value.
    if (!keep)
        AppSigId(-1);
}

// ---- axis ----

CXChannelDescription::CXChannelDescription() { _construct(false); }

CXChannelDescription::CXChannelDescription(POD& record) : Nesting(record) {}

CXChannelDescription::CXChannelDescription(CXChannelDescription const& other) : CSerializable(), Nesting(other) {}

CXChannelDescription& CXChannelDescription::operator=(CXChannelDescription const& other) {
    Nesting::operator=(other);
    return *this;
}

void CXChannelDescription::_construct(bool keep) {
    CChannelDescription::_construct(keep);
    if (keep)
        return;
    size(0);
    origin(0.0f);
    delta(1.0f);
}

// Resets the held range as well, so a narrower begin and end must be set after the size.
void CXChannelDescription::size(int n) {
    pod().i32(0, n);
    begin(0);
    end(n);
}

// The floats are compared exactly, so an axis whose origin or delta is NaN is unequal even to
// itself.
bool CXChannelDescription::operator==(CXChannelDescription const& other) const {
    return size() == other.size() && origin() == other.origin() && delta() == other.delta() &&
           channel() == other.channel();
}

// ---- channel ----

CYChannelDescription::CYChannelDescription() {
    // _construct() writes only byte 0 of the first four, so the padding at 1 to 3 gets its value
    // here.
    std::memset(pod().bytes, 0, POD::size);
    _construct(false);
}

CYChannelDescription::CYChannelDescription(POD& record) : Nesting(record) {}

CYChannelDescription::CYChannelDescription(CYChannelDescription const& other) : CSerializable(), Nesting(other) {}

CYChannelDescription& CYChannelDescription::operator=(CYChannelDescription const& other) {
    Nesting::operator=(other);
    return *this;
}

void CYChannelDescription::_construct(bool keep) {
    CChannelDescription::_construct(keep);
    if (keep)
        return;
    parametric(false);
    kind(0);
    flags(0);
    gauge_factor(1.0f);
}

// ---- description ----

CDescription::CDescription() {
    // Padding and unused bytes are written out as they are: start them at zero.
    std::memset(pod().bytes, 0, POD::size);
    // Must precede _construct(): the defaults are written through the slot views, which have to
    // lie on this record by then.
    repoint();
    _construct(false);
}

CDescription::CDescription(POD& record) : Owner(record) { repoint(); }

CDescription::CDescription(CDescription const& other) : CSerializable(), Owner(other) {
    repoint();
    _construct(true);
}

CDescription& CDescription::operator=(CDescription const& other) {
    if (&other == this)
        return *this;
    Owner::operator=(other);
    _construct(true);
    return *this;
}

void CDescription::repoint() {
    bool w = writable();
    POD const& record = std::as_const(*this).pod();
    // Attaches all the slots, not just those in use, so raising a count later needs no new
    // attachment.
    for (unsigned i = 0; i < POD::slots; ++i) {
        AttachView(m_x[i], w, record.X(i));
        AttachView(m_y[i], w, record.Y(i));
    }
}

void CDescription::_construct(bool keep) {
    for (unsigned i = 0; i < POD::slots; ++i) {
        m_x[i]._construct(keep);
        m_y[i]._construct(keep);
    }
    if (keep)
        return;
    XDims(0);
    YDims(0);
}

// The ranges may overlap, hence memmove. A reference from X() or Y() keeps its slot number and so
// shows another entry after a move.
void CDescription::moveSlots(size_t at, size_t slotSize, unsigned from, unsigned to, unsigned count) {
    uint8_t* base = pod().bytes + at;
    std::memmove(base + slotSize * to, base + slotSize * from, slotSize * count);
}

void CDescription::XInsert(unsigned pos, unsigned n) {
    if (n == 0)
        return;
    // Needs pos <= XDims() and a new count of at most 32, as the subtraction is unsigned. The move
    // uses the old count, so the count changes last.
    moveSlots(POD::at_x, SXChannelDescriptionPOD::size, pos, pos + n, XDims() - pos);
    XDims(XDims() + n);
}

void CDescription::XRemove(unsigned pos, unsigned n) {
    if (n == 0)
        return;
    // With 5 axes, removing 2 at position 1 moves slots 3 and 4 to 1 and 2 and leaves a count of
    // 3; the vacated slots keep their bytes.
    moveSlots(POD::at_x, SXChannelDescriptionPOD::size, pos + n, pos, XDims() - pos - n);
    XDims(XDims() - n);
}

void CDescription::YInsert(unsigned pos, unsigned n) {
    if (n == 0)
        return;
    moveSlots(POD::at_y, SYChannelDescriptionPOD::size, pos, pos + n, YDims() - pos);
    YDims(YDims() + n);
}

void CDescription::YRemove(unsigned pos, unsigned n) {
    if (n == 0)
        return;
    moveSlots(POD::at_y, SYChannelDescriptionPOD::size, pos + n, pos, YDims() - pos - n);
    YDims(YDims() - n);
}

// Uses the held points, not size(). With 2 channels and axes holding 100 and 50 points, strides 0,
// 1 and 2 are 2, 200 and 10000, the last being elements().
unsigned CDescription::stride(unsigned dims) const {
    unsigned n = YDims();
    for (unsigned i = 0; i < dims; ++i)
        n *= static_cast<unsigned>(m_x[i].count());
    return n;
}

int CDescription::FindAppSigId(int id, int start) const {
    // Otherwise a search for -1 would match channels that have no signal assigned.
    if (id == -1)
        return -1;
    for (unsigned j = start > 0 ? static_cast<unsigned>(start) : 0u; j < YDims(); ++j)
        if (m_y[j].AppSigId() == id)
            return static_cast<int>(j);
    return -1;
}

// Compares only slots in use, so bytes left behind by a removal don't matter. Channels differing
// just in kind, flags or gauge factor count as equal.
bool CDescription::operator==(CDescription const& other) const {
    if (XDims() != other.XDims() || YDims() != other.YDims())
        return false;
    for (unsigned i = 0; i < XDims(); ++i)
        if (m_x[i] != other.m_x[i])
            return false;
    for (unsigned j = 0; j < YDims(); ++j)
        if (m_y[j] != other.m_y[j])
            return false;
    return true;
}
