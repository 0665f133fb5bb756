/*
 * Implements the six-name text key and the helpers of the two integer key records. A text key can
 * be compared, joined into one string and split again, or used as a pattern in which "*" stands
 * for any name. The methods of the text key loop over the names in the order of the Name enum,
 * which therefore sets both the sort order and the field order of the identification string.
 */
#include "archive/QuinterMFC.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr wchar_t kQuinterSeparator = 0x00A6;
constexpr unsigned kQuinterWorkBuffer = 1200;

}  // namespace

CQuinterMFC::CQuinterMFC(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                         wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor) {
    m_names[ModeName] = mode;
    m_names[ChannelName] = channel;
    m_names[LocationName] = location;
    m_names[InstrumentName] = instrument;
    m_names[ParameterName] = parameter;
    // With no sensor given, a channel text such as "A,B" is split into channel "A" and sensor "B",
    // replacing the channel stored above.
    if (sensor == nullptr || *sensor == 0)
        SetChanPlusSensor(CString(channel));
    else
        m_names[SensorName] = sensor;
}

// The first differing name decides, so mode weighs most and sensor least. This is not the order
// SQuinterLessThan uses, where the instrument comes before the channel.
bool CQuinterMFC::operator<(CQuinterMFC const& other) const {
    for (int i = 0; i < NameCount; ++i) {
        const int order = m_names[size_t(i)].Compare(other.m_names[size_t(i)]);
        if (order != 0)
            return order < 0;
    }
    return false;
}

void CQuinterMFC::clear() {
    for (CString& name : m_names)
        name.Empty();
}

CString CQuinterMFC::GetChanPlusSensor() const {
    if (Sensor().IsEmpty())
        return Channel();
    CString text;
    text.Format(L"%s,%s", Channel(), Sensor());
    return text;
}

void CQuinterMFC::SetChanPlusSensor(CString const& text) {
    // The first comma splits, so "A,B,C" gives "A" and "B,C". A comma at position 0 does not
    // count: ",B" stays whole as the channel and the sensor is emptied.
    const int comma = text.Find(L',');
    if (comma > 0) {
        Channel(text.Left(comma));
        Sensor(text.Mid(comma + 1));
    } else {
        Channel(text);
        m_names[SensorName].Empty();
    }
}

bool CQuinterMFC::BuildIdentificationString(wchar_t* buffer, unsigned size) const {
    CString text;
    for (int i = 0; i < NameCount; ++i) {
        // Empty names still get their separator, which keeps every name at its place. Six empty
        // names give five separators and need a buffer of 6.
        if (i > 0)
            text += kQuinterSeparator;
        text += m_names[size_t(i)];
    }
    // The joined text is built in a work buffer of fixed size.
    if (unsigned(text.GetLength()) >= kQuinterWorkBuffer || size < unsigned(text.GetLength()) + 1)
        return false;
    std::wmemcpy(buffer, text.GetString(), size_t(text.GetLength()) + 1);
    return true;
}

// Splits at the separators and always returns true. Names for which the text has no field stay
// empty from clear(), so "A" alone sets just the mode; a null text empties the key. Whatever
// follows a sixth separator is ignored.
bool CQuinterMFC::ReadIdentificationString(wchar_t const* text) {
    clear();
    wchar_t const* start = text ? text : L"";
    for (int i = 0; i < NameCount; ++i) {
        wchar_t const* end = std::wcschr(start, kQuinterSeparator);
        if (end == nullptr) {
            m_names[size_t(i)] = start;
            break;
        }
        m_names[size_t(i)] = CString(start, int(end - start));
        start = end + 1;
    }
    return true;
}

CString const& CQuinterMFC::Asterisk() {
    static const CString asterisk(L"*");
    return asterisk;
}

CQuinterMFC const& CQuinterMFC::TheAsterisks() {
    // The sensor is given as "*" and not left empty, as an empty one would end up as an empty name
    // and not as a wildcard.
    static const CQuinterMFC all(L"*", L"*", L"*", L"*", L"*", L"*");
    return all;
}

// A name counts as empty when it is blank or "*". So TheAsterisks() is empty and a total pattern
// at once, while a default key is empty but no pattern.
bool CQuinterMFC::IsEmpty() const {
    return std::all_of(m_names.begin(), m_names.end(),
                       [](CString const& name) { return name.IsEmpty() || name == Asterisk(); });
}

CQuinterMFC::Flags CQuinterMFC::pattern() const {
    Flags flags{};
    for (int i = 0; i < NameCount; ++i)
        flags[size_t(i)] = m_names[size_t(i)] == Asterisk();
    return flags;
}

bool CQuinterMFC::isPattern() const {
    const Flags flags = pattern();
    return std::any_of(flags.begin(), flags.end(), [](bool set) { return set; });
}

bool CQuinterMFC::isTotalPattern() const {
    const Flags flags = pattern();
    return std::all_of(flags.begin(), flags.end(), [](bool set) { return set; });
}

// Only a "*" in patternKey is a wildcard. A "*" in this key is compared as plain text, and an
// empty name in the pattern matches only an empty name.
bool CQuinterMFC::matchesPattern(CQuinterMFC const& patternKey) const {
    for (int i = 0; i < NameCount; ++i) {
        CString const& wanted = patternKey.m_names[size_t(i)];
        if (wanted != Asterisk() && wanted != m_names[size_t(i)])
            return false;
    }
    return true;
}

// Fills the wildcards of this key from the other one and leaves concrete names alone: mode "*"
// over "M" becomes "M", while mode "N" stays "N". Returns true as long as at least one "*"
// remains.
bool CQuinterMFC::Overlay(CQuinterMFC const& other) {
    bool open = false;
    for (int i = 0; i < NameCount; ++i) {
        CString& name = m_names[size_t(i)];
        if (name == Asterisk() && other.m_names[size_t(i)] != Asterisk())
            name = other.m_names[size_t(i)];
        open = open || name == Asterisk();
    }
    return open;
}

void Quinter::SQuinterClear(SQuinter& key) { std::fill(std::begin(key.id), std::end(key.id), 0); }

void Quinter::SQuinterCopy(SQuinter& to, SQuinter const& from) { to = from; }

bool Quinter::SQuinterIsEmpty(SQuinter const& key) {
    return std::all_of(std::begin(key.id), std::end(key.id), [](int32_t id) { return id == 0; });
}

bool Quinter::SQuinterEquals(SQuinter const& a, SQuinter const& b) { return std::equal(a.id, a.id + 5, b.id); }

bool Quinter::SQuinterLessThan(SQuinter const& a, SQuinter const& b) {
    // These are positions in id. With {1, 9, 0, 2, 0} and {1, 1, 0, 3, 0} the modes tie and
    // location 2 < 3 decides, although the first instrument id is the larger one.
    static constexpr int order[] = {0, 3, 1, 2, 4};
    for (int index : order)
        if (a.id[index] != b.id[index])
            return a.id[index] < b.id[index];
    return false;
}

void Clavis::RQuinterClear(RQuinter& key) { std::fill(std::begin(key.id), std::end(key.id), -1); }
