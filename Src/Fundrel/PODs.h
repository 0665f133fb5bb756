#pragma once
// How objects travel inside trains and other flat buffers: the serialisation interface, the owner
// of one plain record (owned, or viewed in place inside a buffer), and the four-character type tag.

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <cstring>
#include "Fundrel/FundrelExport.h"

// Inherited virtually, so an object composed of several owners has one serialisable part.
class FUNDREL_EXPORT CSerializable {
public:
    virtual ~CSerializable() {}
    // Byte length of the serialised form.
    virtual unsigned int length() const = 0;
    // Attaches read-only to (or takes) the serialised form at `source`; returns the bytes consumed.
    virtual int read(void const* source) = 0;
    // Writes the serialised form to `target`; returns the bytes written.
    virtual int write(void* target) const = 0;
};

// One plain record, either owned or attached to outside memory (read-write or read-only).
// An attached owner never owns the outside memory: the buffer must outlive the attachment.
template <class POD>
class CPODOwner : public virtual CSerializable {
public:
    virtual ~CPODOwner() {}

    // Attaches read-write to a record in outside memory; returns the size of the record.
    virtual int read(void* source) {
        _assign_ptr(*static_cast<POD*>(source));
        return static_cast<int>(sizeof(POD));
    }
    int read(void const* source) override {
        _assign_ptr(*static_cast<POD const*>(source));
        return static_cast<int>(sizeof(POD));
    }
    int write(void* target) const override {
        std::memcpy(target, m_cpod, sizeof(POD));
        return static_cast<int>(sizeof(POD));
    }
    unsigned int length() const override { return static_cast<unsigned int>(sizeof(POD)); }

    void _assign_data(POD const& record) {
        ASSERT(m_pod != nullptr);
        *m_pod = record;
    }
    void _assign_ptr(POD& record) {
        m_pod = &record;
        m_cpod = &record;
    }
    void _assign_ptr(POD const& record) {
        m_pod = nullptr;
        m_cpod = &record;
    }

    POD& pod() {
        ASSERT(m_pod != nullptr);
        return *m_pod;
    }
    POD const& pod() const { return *m_cpod; }

    // Takes a private copy of the viewed record, so the buffer may go away.
    void unhitch() {
        if (ownmem())
            return;
        m_data = *m_cpod;
        own();
    }

protected:
    CPODOwner() : m_pod(&m_data), m_cpod(&m_data) {}
    explicit CPODOwner(POD& record) : m_pod(&record), m_cpod(&record) {}
    explicit CPODOwner(POD const& record) : m_data(record), m_pod(&m_data), m_cpod(&m_data) {}
    CPODOwner(CPODOwner const& other) : CSerializable(), m_data(*other.m_cpod), m_pod(&m_data), m_cpod(&m_data) {}

    // With a write view the record behind it changes (outside memory too); read-only owners
    // take the record into their own storage instead.
    CPODOwner& operator=(POD const& record) {
        if (m_pod) {
            *m_pod = record;
            return *this;
        }
        m_data = record;
        own();
        return *this;
    }
    CPODOwner& operator=(CPODOwner const& other) {
        if (!m_pod) {
            m_data = *other.m_cpod;
            own();
        } else if (&other != this)
            *m_pod = *other.m_cpod;
        return *this;
    }

    bool ownmem() const { return m_pod == &m_data; }
    // False while attached read-only.
    bool writable() const { return m_pod != nullptr; }

private:
    void own() {
        m_pod = &m_data;
        m_cpod = &m_data;
    }

    POD m_data;
    POD* m_pod;
    POD const* m_cpod;
};

namespace MarshalingYard {

// The four-character tag of a transportable class. The library that owns T defines the tag once:
//     template <> char const MarshalingYard::ID<T>::m_id[4] = {'T', 'S', 'O', ' '};
// and declares it in T's header (the same line without the initialiser) for every user.
template <class T>
class ID {
public:
    // The four characters as one little-endian number: the wagon id of T in trains.
    static unsigned long id() {
        return static_cast<unsigned long>(static_cast<uint8_t>(m_id[0])) |
               static_cast<unsigned long>(static_cast<uint8_t>(m_id[1])) << 8 |
               static_cast<unsigned long>(static_cast<uint8_t>(m_id[2])) << 16 |
               static_cast<unsigned long>(static_cast<uint8_t>(m_id[3])) << 24;
    }
    static char const (&tag())[4] { return m_id; }

private:
    static char const m_id[4];
};

}  // namespace MarshalingYard
