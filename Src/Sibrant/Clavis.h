#pragma once
// The key of a measured quantity: six signed elements (test step, instrument, channel, location,
// instrument parameter, sensor), -1 meaning "not set" or, in a pattern, "any value". SClavis is
// its 24-byte stored form, CClavisPODOwner the view of that form inside a record, CClavis the
// value class that compares and combines keys.

#include "Sibrant/RecordBytes.h"

#include "Fundrel/PODs.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <iosfwd>
#include "Sibrant/SibrantExport.h"

class CResourceSea;

// Six little-endian 32-bit signed elements in element order.
struct SIBRANT_EXPORT SClavis : SRecordBytes<24> {
    int32_t element(unsigned i) const { return i32(4 * i); }
    void element(unsigned i, int32_t v) { i32(4 * i, v); }
};

namespace Clavis {

// Of a fixed type, so a kind from outside beyond qBench is a value to refuse, not undefined.
enum qOrder : int {
    qMode = 0,
    qInstrument,
    qChannel,
    qLocation,
    qParameter,
    qSensor,
    qType,
    qBench,
};

// Sets all six elements of a bare record to -1.
SIBRANT_EXPORT void SClavisClear(SClavis& record);

}  // namespace Clavis

// The key inside a record: owns its 24 bytes or views them in outside memory.
class SIBRANT_EXPORT CClavisPODOwner : public CPODOwner<SClavis> {
public:
    CClavisPODOwner() { _construct(false); }
    explicit CClavisPODOwner(SClavis& record) : CPODOwner<SClavis>(record) {}
    explicit CClavisPODOwner(SClavis const& record) : CPODOwner<SClavis>(record) {}
    CClavisPODOwner(CClavisPODOwner const& other) : CSerializable(), CPODOwner<SClavis>(other) {}
    CClavisPODOwner& operator=(CClavisPODOwner const& other) {
        CPODOwner<SClavis>::operator=(other);
        return *this;
    }
    CClavisPODOwner& operator=(SClavis const& record) {
        CPODOwner<SClavis>::operator=(record);
        return *this;
    }

    using CPODOwner<SClavis>::ownmem;

    void _construct(bool keep) {
        if (!keep)
            Clavis::SClavisClear(pod());
    }

    int32_t element(unsigned i) const { return pod().element(i); }
    void element(unsigned i, int32_t v) { pod().element(i, v); }

    int Mode() const { return element(0); }
    void Mode(int v) { element(0, v); }
    int Instrument() const { return element(1); }
    void Instrument(int v) { element(1, v); }
    int Channel() const { return element(2); }
    void Channel(int v) { element(2, v); }
    int Location() const { return element(3); }
    void Location(int v) { element(3, v); }
    int Parameter() const { return element(4); }
    void Parameter(int v) { element(4, v); }
    int Sensor() const { return element(5); }
    void Sensor(int v) { element(5, v); }
};

// A key as a plain value: six ints in element order, copied byte for byte.
class SIBRANT_EXPORT CClavis {
public:
    static constexpr unsigned elements = 6;

    CClavis() { clear(); }
    CClavis(int mode, int instrument, int channel, int location, int parameter, int sensor)
        : m_element{mode, instrument, channel, location, parameter, sensor} {}
    CClavis(SClavis const& record) { *this = record; }
    explicit CClavis(int const* six) { *this = six; }
    CClavis(CClavisPODOwner const& view) { *this = view.pod(); }

    CClavis& operator=(SClavis const& record);
    CClavis& operator=(int const* six);
    CClavis& operator=(CClavisPODOwner const& view) { return *this = view.pod(); }

    void clear();

    int Mode() const { return m_element[0]; }
    void Mode(int v) { m_element[0] = v; }
    int Instrument() const { return m_element[1]; }
    void Instrument(int v) { m_element[1] = v; }
    int Channel() const { return m_element[2]; }
    void Channel(int v) { m_element[2] = v; }
    int Location() const { return m_element[3]; }
    void Location(int v) { m_element[3] = v; }
    int Parameter() const { return m_element[4]; }
    void Parameter(int v) { m_element[4] = v; }
    int InstrParam() const { return m_element[4]; }
    void InstrParam(int v) { m_element[4] = v; }
    int Sensor() const { return m_element[5]; }
    void Sensor(int v) { m_element[5] = v; }
    int ApplicationSignal() const { return m_element[5]; }
    void ApplicationSignal(int v) { m_element[5] = v; }

    int& operator[](unsigned i) { return m_element[i]; }
    int operator[](unsigned i) const { return m_element[i]; }
    int* Field() { return m_element; }
    int const* Field() const { return m_element; }
    // The stored form of the key. Written back with Base(record) (the stored form is a byte
    // image, so no reference into the elements can be handed out).
    SClavis Base() const;
    void Base(SClavis const& record) { *this = record; }
    // Puts the key into a record in place (for example the key view of a result).
    void Store(SClavis& record) const;

    bool IsEmpty() const;
    bool IsValid() const;

    bool operator==(CClavis const& other) const;
    bool operator!=(CClavis const& other) const { return !(*this == other); }
    bool operator<(CClavis const& other) const;
    bool operator>(CClavis const& other) const { return other < *this; }
    bool operator<=(CClavis const& other) const { return !(other < *this); }
    bool operator>=(CClavis const& other) const { return !(*this < other); }
    // Compatible: every element is -1 on one side or equal on both.
    bool operator&(CClavis const& other) const;

    // Every set element of `other` replaces this key's element.
    CClavis& operator*=(CClavis const& other);
    // Every unset element of this key takes `other`'s element.
    CClavis& operator+=(CClavis const& other);

    // Reads, writes or deletes the six elements as values 0 to 5 of the entry `name` (`mode` is
    // the sea's lookup mode); a null sea means the application sea.
    void SeaLookup(int mode, wchar_t const* name, CResourceSea* sea = nullptr);

private:
    int m_element[6];
};

static_assert(sizeof(CClavis) == 24);

namespace Clavis {

SIBRANT_EXPORT std::wostream& operator<<(std::wostream& out, CClavis const& key);
SIBRANT_EXPORT std::wistream& operator>>(std::wistream& in, CClavis& key);

SIBRANT_EXPORT CString const& ModeName();
SIBRANT_EXPORT CString const& InstrumentName();
SIBRANT_EXPORT CString const& ChannelName();
SIBRANT_EXPORT CString const& LocationName();
SIBRANT_EXPORT CString const& ParameterName();
SIBRANT_EXPORT CString const& SensorName();
SIBRANT_EXPORT CString const& TypeName();
SIBRANT_EXPORT CString const& BenchName();
SIBRANT_EXPORT CString const& TypeNamePlural();
SIBRANT_EXPORT CString const& BenchNamePlural();
SIBRANT_EXPORT CString const& AllName();
// Singular for count 0 or 1, plural for more; "?" for a kind outside 0 to 7.
SIBRANT_EXPORT CString ElementName(qOrder kind, unsigned count);
// Loads the names again in the current user-interface language.
SIBRANT_EXPORT void ReloadElementNames();

}  // namespace Clavis

using Clavis::operator<<;
using Clavis::operator>>;
