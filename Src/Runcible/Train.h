#pragma once
// CTrain, the unit in which data travels between modules: an ordered sequence of wagons, each a
// typed payload by pointer (a live object, or bytes already serialised). Within a thread a train
// is passed by reference; to cross threads it is serialised ("MTRN" header, then the wagons) into
// a ring and rebuilt on the other side over the ring's bytes, without copying them.

#include "Fundrel/FastVectors.h"
#include "Fundrel/PODs.h"
#include "Fundrel/PrivateHeap.h"

#include <cstdint>
#include "Runcible/RuncibleExport.h"

class CThreadPaternoster;
class CGrowableThreadPaternoster;
template <class T>
class CWagonBuffer;

class RUNCIBLE_EXPORT CTrain {
public:
    // A wagon never owns what it points to.
    struct SWagon {
        uint32_t id;            // type tag of the payload, its four characters in memory order
        uint32_t len;           // raw wagon: serialised length including the 8-byte header; object wagon: 0
        CSerializable* object;  // payload of an object wagon, else null
        unsigned char* data;    // raw wagon: first payload byte, else null
    };

    static constexpr char idTag[4] = {'M', 'T', 'R', 'N'};
    // Length of the train header and of each wagon header.
    static constexpr unsigned int headlen = 8;

    CTrain() = default;
    // Copies the wagon records only; both trains point to the same payloads.
    CTrain(CTrain const& other);
    CTrain& operator=(CTrain const& other);
    ~CTrain() = default;

    void append(SWagon const* wagon);
    // A raw wagon for the serialised wagon at `serialised`; nothing is copied.
    void append(void* serialised);

    SWagon* begin() { return m_wagons.data(); }
    SWagon* end() { return m_wagons.data() + m_wagons.size(); }
    SWagon const* begin() const { return m_wagons.data(); }
    SWagon const* end() const { return m_wagons.data() + m_wagons.size(); }
    SWagon const* cbegin() const { return begin(); }
    SWagon const* cend() const { return end(); }

    int count() const { return m_wagons.size(); }
    int count(unsigned long id) const;
    bool empty() const { return m_wagons.empty(); }

    // The next wagon with `id` from `cursor` on (inclusive), leaving the cursor just behind it;
    // end() with the cursor at end() when there is none.
    SWagon* find_id(unsigned long id, SWagon*& cursor);
    SWagon const* find_id(unsigned long id, SWagon const*& cursor) const;

    // Appends a wagon that carries `object` itself; the object must outlive every use of the train.
    template <class T>
    void couple(T& object) {
        SWagon const wagon{static_cast<uint32_t>(MarshalingYard::ID<T>::id()), 0, &object, nullptr};
        append(&wagon);
    }
    // Makes the first wagon of T's type carry `object` in place of its payload; false, with
    // nothing changed, when the train has none.
    template <class T>
    bool replace(T& object) {
        uint32_t const id = static_cast<uint32_t>(MarshalingYard::ID<T>::id());
        for (SWagon* wagon = begin(); wagon != end(); ++wagon)
            if (wagon->id == id) {
                *wagon = SWagon{id, 0, &object, nullptr};
                return true;
            }
        return false;
    }

    // Removes the wagon if it is one of this train's; a foreign pointer changes nothing.
    void uncouple(SWagon const* wagon);
    int uncouple_id(unsigned long id);
    // Both empty the train and keep its storage.
    void uncouple_all() { m_wagons.clear(); }
    void shipout() { m_wagons.clear(); }

    // Serialised length: 8 plus the wagon lengths.
    unsigned int len() const;
    // Writes the serialised train (the caller provides len() bytes); returns len().
    unsigned int write(void* dst) const;
    // Writes one serialised wagon; returns its length.
    unsigned int write(SWagon const* wagon, void* dst) const;
    // Makes this train the view of the serialised train at `src`; returns the bytes consumed.
    unsigned int read(void* src);
    // The same for bytes from outside, `available` of them at `src`: 0 and an empty train when
    // they hold no train header or fewer bytes than the header's total.
    unsigned int read(void* src, unsigned int available);
    // Takes the next serialised train out of the ring and views it; returns the address of its
    // bytes in the ring (pass it to the ring's commit_read once done), or null when no complete
    // train can be taken.
    void* read(CThreadPaternoster& ring);
    void* read(CGrowableThreadPaternoster& ring);

private:
    template <class T>
    friend class CWagonBuffer;

    static constexpr unsigned int lenlen = 4;
    static constexpr unsigned int std_train_len = 5;

    void append(SWagon const& wagon);
    static unsigned int wagon_len(SWagon const& wagon);
    template <class Ring>
    void* read_ring(Ring& ring);

    FastVector<SWagon, tl_allocator<SWagon>> m_wagons;
};

// Finds a transportable object of type T in a wagon: the object itself for an object wagon (null
// when it is not a T), or `scratch` attached writable to the wagon's bytes when the wagon carries
// T's tag and holds all the bytes the record counts; null otherwise.
template <class T>
class CWagonBuffer {
public:
    static T* Get(CTrain::SWagon const* wagon, T& scratch) {
        if (wagon == nullptr)
            return nullptr;
        if (wagon->object)
            return dynamic_cast<T*>(wagon->object);
        if (wagon->id != static_cast<uint32_t>(MarshalingYard::ID<T>::id()) || wagon->data == nullptr)
            return nullptr;
        if (wagon->len < CTrain::headlen + scratch.length())
            return nullptr;
        // A record that can count its own bytes must find them all in the wagon: a header that
        // counts more samples than follow is refused, never read past.
        void* const bytes = wagon->data;
        if constexpr (requires(T & record, void* image, size_t size) { record.read(image, size); }) {
            if (scratch.read(bytes, wagon->len - CTrain::headlen) < 0)
                return nullptr;
        } else {
            scratch.read(bytes);
        }
        return &scratch;
    }
};
