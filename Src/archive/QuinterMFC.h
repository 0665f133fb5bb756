#pragma once
// The text key of a measured quantity: six names (mode, channel, location, instrument,
// parameter, sensor), each of which may be the wildcard "*"; and the two small integer key
// records with their helpers.

#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include "archive/CairnelExport.h"

class CAIRNEL_EXPORT CQuinterMFC {
public:
    enum Name {
        ModeName,
        ChannelName,
        LocationName,
        InstrumentName,
        ParameterName,
        SensorName,
        NameCount
    };
    using Flags = std::array<bool, NameCount>;

    CQuinterMFC() = default;
    CQuinterMFC(CQuinterMFC const&) = default;
    // An empty sensor splits the channel text at its comma into channel and sensor.
    CQuinterMFC(wchar_t const* mode, wchar_t const* channel, wchar_t const* location, wchar_t const* instrument,
                wchar_t const* parameter, wchar_t const* sensor);
    CQuinterMFC& operator=(CQuinterMFC const&) = default;

    bool operator==(CQuinterMFC const& other) const { return m_names == other.m_names; }
    bool operator!=(CQuinterMFC const& other) const { return !(*this == other); }
    bool operator<(CQuinterMFC const& other) const;
    bool operator>(CQuinterMFC const& other) const { return other < *this; }
    bool operator<=(CQuinterMFC const& other) const { return !(other < *this); }
    bool operator>=(CQuinterMFC const& other) const { return !(*this < other); }

    CString const& Mode() const { return m_names[ModeName]; }
    void Mode(CString const& name) { m_names[ModeName] = name; }
    CString const& Channel() const { return m_names[ChannelName]; }
    void Channel(CString const& name) { m_names[ChannelName] = name; }
    CString const& Location() const { return m_names[LocationName]; }
    void Location(CString const& name) { m_names[LocationName] = name; }
    CString const& Instrument() const { return m_names[InstrumentName]; }
    void Instrument(CString const& name) { m_names[InstrumentName] = name; }
    CString const& Parameter() const { return m_names[ParameterName]; }
    void Parameter(CString const& name) { m_names[ParameterName] = name; }
    CString const& Sensor() const { return m_names[SensorName]; }
    void Sensor(CString const& name) { m_names[SensorName] = name; }
    CString const& At(int index) const { return m_names[size_t(index)]; }
    void clear();

    CString GetChanPlusSensor() const;
    void SetChanPlusSensor(CString const& text);
    // The six names joined with U+00A6; false when the buffer of `size` characters is too small.
    bool BuildIdentificationString(wchar_t* buffer, unsigned size) const;
    bool ReadIdentificationString(wchar_t const* text);

    static CString const& Asterisk();
    static CQuinterMFC const& TheAsterisks();

    bool IsEmpty() const;
    bool isPattern() const;
    bool isTotalPattern() const;
    Flags pattern() const;
    // The argument is the pattern, this key the concrete one.
    bool matchesPattern(CQuinterMFC const& pattern) const;
    bool Overlay(CQuinterMFC const& other);

private:
    std::array<CString, NameCount> m_names;
};

namespace Quinter {
// Ids in the order mode, instrument, channel, location, parameter; 0 is "not set".
struct SQuinter {
    int32_t id[5];
};
CAIRNEL_EXPORT void SQuinterClear(SQuinter& key);
CAIRNEL_EXPORT void SQuinterCopy(SQuinter& to, SQuinter const& from);
CAIRNEL_EXPORT bool SQuinterIsEmpty(SQuinter const& key);
CAIRNEL_EXPORT bool SQuinterEquals(SQuinter const& a, SQuinter const& b);
// Compares mode, location, instrument, channel, parameter in that order.
CAIRNEL_EXPORT bool SQuinterLessThan(SQuinter const& a, SQuinter const& b);
}  // namespace Quinter

namespace Clavis {
// Ids in the order mode, instrument, channel, location, parameter; -1 is "not set".
struct RQuinter {
    int32_t id[5];
};
CAIRNEL_EXPORT void RQuinterClear(RQuinter& key);
}  // namespace Clavis
