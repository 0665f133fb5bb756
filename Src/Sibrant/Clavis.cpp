#include "Sibrant/Clavis.h"

#include "Sibrant/SibrantStrings.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <array>
#include <istream>
#include <ostream>

void Clavis::SClavisClear(SClavis& record) {
    for (unsigned i = 0; i < CClavis::elements; ++i)
        record.element(i, -1);
}

CClavis& CClavis::operator=(SClavis const& record) {
    for (unsigned i = 0; i < elements; ++i)
        m_element[i] = record.element(i);
    return *this;
}

CClavis& CClavis::operator=(int const* six) {
    for (unsigned i = 0; i < elements; ++i)
        m_element[i] = six[i];
    return *this;
}

void CClavis::clear() {
    for (int& e : m_element)
        e = -1;
}

SClavis CClavis::Base() const {
    SClavis record;
    Store(record);
    return record;
}

void CClavis::Store(SClavis& record) const {
    for (unsigned i = 0; i < elements; ++i)
        record.element(i, m_element[i]);
}

bool CClavis::IsEmpty() const {
    for (int e : m_element)
        if (e != -1)
            return false;
    return true;
}

bool CClavis::IsValid() const {
    for (int e : m_element)
        if (e == -1)
            return false;
    return true;
}

bool CClavis::operator==(CClavis const& other) const {
    for (unsigned i = 0; i < elements; ++i)
        if (m_element[i] != other.m_element[i])
            return false;
    return true;
}

bool CClavis::operator<(CClavis const& other) const {
    for (unsigned i = 0; i < elements; ++i)
        if (m_element[i] != other.m_element[i])
            return m_element[i] < other.m_element[i];
    return false;
}

bool CClavis::operator&(CClavis const& other) const {
    for (unsigned i = 0; i < elements; ++i)
        if (m_element[i] != -1 && other.m_element[i] != -1 && m_element[i] != other.m_element[i])
            return false;
    return true;
}

CClavis& CClavis::operator*=(CClavis const& other) {
    for (unsigned i = 0; i < elements; ++i)
        if (other.m_element[i] != -1)
            m_element[i] = other.m_element[i];
    return *this;
}

CClavis& CClavis::operator+=(CClavis const& other) {
    for (unsigned i = 0; i < elements; ++i)
        if (m_element[i] == -1)
            m_element[i] = other.m_element[i];
    return *this;
}

void CClavis::SeaLookup(int mode, wchar_t const* name, CResourceSea* sea) {
    if (sea == nullptr)
        sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    for (unsigned i = 0; i < elements; ++i)
        sea->LookupInt(mode, name, m_element[i], i);
}

namespace Clavis {

std::wostream& operator<<(std::wostream& out, CClavis const& key) {
    for (unsigned i = 0; i < CClavis::elements; ++i) {
        if (i > 0)
            out << L' ';
        out << key[i];
    }
    return out;
}

std::wistream& operator>>(std::wistream& in, CClavis& key) {
    for (unsigned i = 0; i < CClavis::elements; ++i)
        in >> key[i];
    return in;
}

namespace {

struct ElementNames {
    bool loaded = false;
    std::array<CString, 8> singular;
    std::array<CString, 8> plural;
    CString all;

    void load() {
        for (UINT i = 0; i < 8; ++i) {
            singular[i] = SibrantLoadString(1 + i);
            plural[i] = SibrantLoadString(11 + i);
        }
        all = SibrantLoadString(23);
        loaded = true;
    }

    ElementNames& ensure() {
        if (!loaded)
            load();
        return *this;
    }
};

ElementNames g_elementNames;
CString const g_unknownElement(L"?");

}  // namespace

CString const& ModeName() { return g_elementNames.ensure().singular[qMode]; }
CString const& InstrumentName() { return g_elementNames.ensure().singular[qInstrument]; }
CString const& ChannelName() { return g_elementNames.ensure().singular[qChannel]; }
CString const& LocationName() { return g_elementNames.ensure().singular[qLocation]; }
CString const& ParameterName() { return g_elementNames.ensure().singular[qParameter]; }
CString const& SensorName() { return g_elementNames.ensure().singular[qSensor]; }
CString const& TypeName() { return g_elementNames.ensure().singular[qType]; }
CString const& BenchName() { return g_elementNames.ensure().singular[qBench]; }
CString const& TypeNamePlural() { return g_elementNames.ensure().plural[qType]; }
CString const& BenchNamePlural() { return g_elementNames.ensure().plural[qBench]; }
CString const& AllName() { return g_elementNames.ensure().all; }

CString ElementName(qOrder kind, unsigned count) {
    if (kind < qMode || kind > qBench)
        return g_unknownElement;
    ElementNames& names = g_elementNames.ensure();
    return count >= 2 ? names.plural[kind] : names.singular[kind];
}

void ReloadElementNames() { g_elementNames.load(); }

}  // namespace Clavis
