// The serialised form of a train: "MTRN", the total length, then the wagons back to back, each
// with its id and length; all lengths little-endian, nothing aligned.

#include "Runcible/Train.h"

#include "Runcible/ThreadPaternoster.h"
#include "platform/core/ByteOrder.h"

#include <cstring>

namespace {

using platform::le::GetU32;
using platform::le::PutU32;

bool HasTag(unsigned char const* src) { return std::memcmp(src, CTrain::idTag, sizeof CTrain::idTag) == 0; }

}  // namespace

unsigned int CTrain::wagon_len(SWagon const& wagon) {
    return wagon.object ? wagon.object->length() + headlen : wagon.len;
}

unsigned int CTrain::len() const {
    unsigned int total = headlen;
    for (SWagon const& wagon : *this)
        total += wagon_len(wagon);
    return total;
}

unsigned int CTrain::write(SWagon const* wagon, void* dst) const {
    auto* out = static_cast<unsigned char*>(dst);
    unsigned int const length = wagon_len(*wagon);
    PutU32(out, wagon->id);
    PutU32(out + lenlen, length);
    if (wagon->object) {
        int const written = wagon->object->write(out + headlen);
        ASSERT(written == static_cast<int>(length - headlen));
        (void)written;
    } else if (length > headlen)
        std::memcpy(out + headlen, wagon->data, length - headlen);
    return length;
}

unsigned int CTrain::write(void* dst) const {
    auto* out = static_cast<unsigned char*>(dst);
    unsigned int const total = len();
    std::memcpy(out, idTag, sizeof idTag);
    PutU32(out + lenlen, total);
    unsigned int position = headlen;
    for (SWagon const& wagon : *this)
        position += write(&wagon, out + position);
    return total;
}

unsigned int CTrain::read(void* src) {
    shipout();
    auto* in = static_cast<unsigned char*>(src);
    if (!HasTag(in)) {
        ASSERT(!"no serialised train at this address");
        return 0;
    }
    uint32_t const total = GetU32(in + lenlen);
    uint32_t position = headlen;
    // Never past the total and never on a wagon shorter than its header, whatever the bytes say.
    while (position < total) {
        if (total - position < headlen)
            break;
        uint32_t const length = GetU32(in + position + lenlen);
        if (length < headlen || length > total - position)
            break;
        append(static_cast<void*>(in + position));
        position += length;
    }
    ASSERT(position == total || total < headlen);
    return position;
}

unsigned int CTrain::read(void* src, unsigned int available) {
    shipout();
    auto* in = static_cast<unsigned char*>(src);
    if (available < headlen || !HasTag(in) || GetU32(in + lenlen) > available)
        return 0;
    return read(src);
}

void CTrain::append(void* serialised) {
    auto* in = static_cast<unsigned char*>(serialised);
    SWagon wagon;
    wagon.id = GetU32(in);
    wagon.len = GetU32(in + lenlen);
    wagon.object = nullptr;
    wagon.data = in + headlen;
    append(wagon);
}

template <class Ring>
void* CTrain::read_ring(Ring& ring) {
    shipout();
    // A train is committed whole, so once its header is readable all of it is.
    if (ring.readable(headlen) < headlen)
        return nullptr;
    auto* header = static_cast<unsigned char*>(ring.read(headlen));
    if (header == nullptr || !HasTag(header))
        return nullptr;
    uint32_t const total = GetU32(header + lenlen);
    if (total < headlen)
        return nullptr;
    if (total > headlen && ring.read(total - headlen) == nullptr)
        return nullptr;
    read(header);
    return header;
}

void* CTrain::read(CThreadPaternoster& ring) { return read_ring(ring); }

void* CTrain::read(CGrowableThreadPaternoster& ring) { return read_ring(ring); }
