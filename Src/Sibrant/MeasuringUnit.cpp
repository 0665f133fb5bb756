#include "Sibrant/MeasuringUnit.h"

#include "Sibrant/SibrantStrings.h"

#include "Bellcove/PrWin.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"

#include <cmath>
#include <cstring>
#include <cwchar>

namespace {

struct FixedUnit {
    wchar_t const* text;
    unsigned inverse;
    float inverseFactor;
    unsigned standard;
    float standardFactor;
};

constexpr float kTwoPi = 6.283185307179586f;

// Text, inverse unit and factor of the inversion, standard unit and factor into it.
FixedUnit const kFixedUnits[CMeasuringUnit::muFixedCount] = {
    {L"-", 0, 0.0f, 0, 0.0f},
    {L"\u2116", 0, 0.0f, 1, 1.0f},
    {L"x", 0, 0.0f, 2, 1.0f},
    {L"y", 0, 0.0f, 3, 1.0f},
    {L"z", 0, 0.0f, 4, 1.0f},
    {L"N", 0, 0.0f, 5, 1.0f},
    {L"%", 0, 0.0f, 27, 0.01f},
    {L"s", 8, 1.0f, 7, 1.0f},
    {L"Hz", 7, 1.0f, 8, 1.0f},
    {L"rpm", 7, 60.0f, 8, 1.0f / 60.0f},
    {L"rev", 11, 1.0f, 10, 1.0f},
    {L"ord", 10, 1.0f, 11, 1.0f},
    {L"V", 0, 0.0f, 12, 1.0f},
    {L"Pa", 0, 0.0f, 13, 1.0f},
    {L"Nm", 0, 0.0f, 14, 1.0f},
    {L"\u00B0C", 0, 0.0f, 15, 1.0f},
    {L"m/s\u00B2", 0, 0.0f, 16, 1.0f},
    {L"g", 0, 0.0f, 16, 9.80665f},
    {L"m", 0, 0.0f, 18, 1.0f},
    {L"\u00B0", 11, 360.0f, 10, 1.0f / 360.0f},
    {L"rad", 11, kTwoPi, 10, 1.0f / kTwoPi},
    {L"km/h", 0, 0.0f, 23, 1.0f / 3.6f},
    {L"mph", 0, 0.0f, 23, 0.44704f},
    {L"m/s", 0, 0.0f, 23, 1.0f},
    {L"rad/s", 0, 0.0f, 8, 1.0f / kTwoPi},
    {L"rad/s\u00B2", 0, 0.0f, 0, 1.0f},
    {L"A", 0, 0.0f, 26, 1.0f},
    {L"pu", 0, 0.0f, 27, 1.0f},
    {L"bar", 0, 0.0f, 13, 100000.0f},
    {L"\u03C4", 0, 0.0f, 7, 1.0f},
};

struct Alias {
    wchar_t const* text;
    int index;
};

Alias const kAliases[] = {
    {L"Rpm", 9},  {L"Rev", 10}, {L"Rad/s", 24}, {L"Rad/s\u00B2", 25}, {L"UpM", 9}, {L"Upm", 9},
    {L"Umd", 10}, {L"Ord", 11}, {L"n", 1},
};

constexpr uint8_t kFileVersion = 2;

float PowerOf(float base, int exponent) { return static_cast<float>(std::pow(static_cast<double>(base), exponent)); }

float PowerOfTen(int exponent) { return static_cast<float>(std::pow(10.0, exponent)); }

// Restores a flag of the unit table when it goes out of scope.
class FlagScope {
public:
    FlagScope(bool (CMeasuringUnit::UnitStrings::*setter)(bool), bool value)
        : m_setter(setter), m_saved((CMeasuringUnit::UnitStrings::theStrings().*setter)(value)) {}
    ~FlagScope() { (CMeasuringUnit::UnitStrings::theStrings().*m_setter)(m_saved); }
    FlagScope(FlagScope const&) = delete;
    FlagScope& operator=(FlagScope const&) = delete;

private:
    bool (CMeasuringUnit::UnitStrings::*m_setter)(bool);
    bool m_saved;
};

// Reads exactly n bytes or reports false.
bool ReadExactly(CFile& file, void* buffer, unsigned n) { return n == 0 || file.Read(buffer, n) == n; }

}  // namespace

// ---- unit table ----

CMeasuringUnit::UnitStrings::UnitStrings() {
    for (FixedUnit const& unit : kFixedUnits)
        m_texts.emplace_back(unit.text);
    for (unsigned i = 0; i < 3; ++i) {
        CString localised = SibrantLoadString(20 + i);
        if (!localised.IsEmpty())
            m_texts[muRpm + i] = localised;
    }
}

CMeasuringUnit::UnitStrings& CMeasuringUnit::UnitStrings::theStrings() {
    static UnitStrings strings;
    return strings;
}

int CMeasuringUnit::UnitStrings::find(wchar_t const* text) const {
    for (size_t i = 0; i < m_texts.size(); ++i)
        if (m_texts[i] == text)
            return static_cast<int>(i);
    for (Alias const& alias : kAliases)
        if (std::wcscmp(alias.text, text) == 0)
            return alias.index;
    return -1;
}

int CMeasuringUnit::UnitStrings::index(wchar_t const* text) const {
    std::lock_guard<std::mutex> hold(m_lock);
    return find(text);
}

int CMeasuringUnit::UnitStrings::index(wchar_t const* text) {
    int found = static_cast<UnitStrings const&>(*this).index(text);
    if (found >= 0)
        return found;
    std::unique_lock<std::mutex> hold(m_lock);
    if (!m_allow) {
        hold.unlock();
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                      L"CMeasuringUnit::UnitStrings: Unknown measuring unit \u2018%s\u2019 rejected!\n", text);
        return 0;
    }
    // Another thread may have added the text since the lookup above.
    found = find(text);
    if (found >= 0)
        return found;
    m_texts.emplace_back(text);
    int added = static_cast<int>(m_texts.size() - 1);
    bool complain = m_complain;
    hold.unlock();
    if (complain)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                      L"CMeasuringUnit::UnitStrings: Uncommon measuring unit \u2018%s\u2019 registered as #%d. "
                      L"This may cause compatibility issues. Please check for a newer version of the "
                      L"Revoraraduzo app.\n",
                      text, added);
    return added;
}

CString CMeasuringUnit::UnitStrings::operator[](unsigned index) const {
    std::lock_guard<std::mutex> hold(m_lock);
    return index < m_texts.size() ? m_texts[index] : m_texts[0];
}

unsigned CMeasuringUnit::UnitStrings::size() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<unsigned>(m_texts.size());
}

bool CMeasuringUnit::UnitStrings::allowAddNewUnits(bool allow) {
    std::lock_guard<std::mutex> hold(m_lock);
    return std::exchange(m_allow, allow);
}

bool CMeasuringUnit::UnitStrings::complainAddNewUnits(bool complain) {
    std::lock_guard<std::mutex> hold(m_lock);
    return std::exchange(m_complain, complain);
}

unsigned CMeasuringUnit::UnitStrings::inverseIndex(unsigned index) {
    return index < muFixedCount ? kFixedUnits[index].inverse : 0;
}

float CMeasuringUnit::UnitStrings::inverseFactor(unsigned index) {
    return index < muFixedCount ? kFixedUnits[index].inverseFactor : 0.0f;
}

unsigned CMeasuringUnit::UnitStrings::standardIndex(unsigned index) {
    return index < muFixedCount ? kFixedUnits[index].standard : 0;
}

float CMeasuringUnit::UnitStrings::standardFactor(unsigned index) {
    return index < muFixedCount ? kFixedUnits[index].standardFactor : 0.0f;
}

// ---- the unit ----

bool CMeasuringUnit::m_showUnitWithDb = true;

CMeasuringUnit::CMeasuringUnit(unsigned unit, short exponent, short power, float logref, unsigned flags) {
    set(unit, exponent, power, logref, flags);
}

CMeasuringUnit::CMeasuringUnit(SMeasuringUnitPOD& record) : CPODOwner<SMeasuringUnitPOD>(record) {}

CMeasuringUnit::CMeasuringUnit(CMeasuringUnit const& other, bool)
    : CSerializable(), CPODOwner<SMeasuringUnitPOD>(other) {}

CMeasuringUnit::CMeasuringUnit(CString const& text) { set(text.GetString()); }

CMeasuringUnit& CMeasuringUnit::operator=(CMeasuringUnit const& other) {
    if (&other != this)
        CPODOwner<SMeasuringUnitPOD>::operator=(other);
    return *this;
}

void CMeasuringUnit::set(SMeasuringUnitPOD const& record) { pod() = record; }

void CMeasuringUnit::set(unsigned unit, short exponent, short power, float logref, unsigned flags) {
    SMeasuringUnitPOD& record = pod();
    record.unit(unit);
    record.exponent(exponent);
    record.power(power);
    record.logref(logref);
    record.flags(flags);
}

void CMeasuringUnit::clear() { set(muNone, 0, 1, 1.0f, 0); }

CMeasuringUnit& CMeasuringUnit::exponent(short v) {
    pod().exponent(v);
    return *this;
}

CMeasuringUnit& CMeasuringUnit::logref(float v) {
    pod().logref(v);
    return *this;
}

void CMeasuringUnit::set_log(bool log) { pod().flags(log ? (flags() | flagLog) : (flags() & ~flagLog)); }

CMeasuringUnit& CMeasuringUnit::power(short n) {
    pod().power(static_cast<int16_t>(power() * n));
    pod().exponent(static_cast<int16_t>(exponent() * n));
    return *this;
}

bool CMeasuringUnit::root(short n) {
    if (n == 1)
        return true;
    if (n == 0 || power() / n == 0 || power() % n != 0)
        return false;
    pod().power(static_cast<int16_t>(power() / n));
    pod().exponent(static_cast<int16_t>(exponent() / n));
    return true;
}

float CMeasuringUnit::invert() {
    if (is_log())
        return 1.0f;
    float factor = 1.0f;
    unsigned inv = inverse(unit());
    if (inv != 0) {
        factor = PowerOf(inv_fac(unit()), power());
        unit(inv);
    } else
        pod().power(static_cast<int16_t>(-power()));
    pod().exponent(static_cast<int16_t>(-exponent()));
    return factor;
}

float CMeasuringUnit::normalize() {
    float factor = PowerOf(std_fac(unit()), power()) * PowerOfTen(exponent());
    unit(standard(unit()));
    pod().exponent(0);
    return factor;
}

float CMeasuringUnit::scale_to(CMeasuringUnit const& target) const {
    if (unit() == target.unit() && exponent() == target.exponent())
        return 1.0f;
    if (power() != target.power())
        return 0.0f;
    if (standard(unit()) != standard(target.unit()))
        return 0.0f;
    return PowerOf(std_fac(unit()), power()) / PowerOf(std_fac(target.unit()), power()) *
           PowerOfTen(exponent() - target.exponent());
}

bool CMeasuringUnit::operator==(CMeasuringUnit const& other) const {
    return unit() == other.unit() && exponent() == other.exponent() && power() == other.power() &&
           logref() == other.logref() && flags() == other.flags();
}

bool CMeasuringUnit::matches(CMeasuringUnit const& other) const {
    return standard(unit()) == standard(other.unit()) && power() == other.power() && logref() == other.logref() &&
           flags() == other.flags();
}

// ---- file record ----
// u8 version 2, u8 n, n bytes of the base-unit text in Windows-1252, u32 unit, i16 exponent,
// i16 power, f32 logref, u32 flags.

bool CMeasuringUnit::WriteToFile(CFile& file) const {
    std::string text = platform::WideToCp1252(baseunit().GetString());
    uint8_t n = static_cast<uint8_t>(text.size());
    std::vector<uint8_t> bytes;
    platform::le::LeWriter out(bytes);
    out.U8(kFileVersion);
    out.U8(n);
    out.Bytes(text.data(), n);
    out.U32(unit());
    out.I16(exponent());
    out.I16(power());
    out.F32(logref());
    out.U32(flags());
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return true;
}

bool CMeasuringUnit::ReadFromFile(CFile& file) {
    uint8_t version = 0;
    if (!ReadExactly(file, &version, 1))
        return false;
    clear();
    uint8_t n = 0;
    char text[256];
    if (!ReadExactly(file, &n, 1) || !ReadExactly(file, text, n))
        return false;

    // Version 0 has no unit index; version 2 and above add the flags.
    bool withIndex = version != 0;
    bool withFlags = static_cast<int8_t>(version) >= 2;
    uint8_t tail[16];
    unsigned tailLength = (withIndex ? 4u : 0u) + 8u + (withFlags ? 4u : 0u);
    if (!ReadExactly(file, tail, tailLength))
        return false;
    // A text ends at a NUL byte: the table knows units by their text.
    const size_t length = strnlen(text, n);
    if (!withIndex && length == 0)
        return true;

    platform::le::LeReader in(tail, tailLength);
    unsigned index = withIndex ? in.U32() : muFixedCount;
    short exponent = in.I16();
    short power = in.I16();
    float logref = in.F32();
    unsigned flags = withFlags ? in.U32() : (logref != 0.0f ? flagLog : 0u);

    // Texts beyond the fixed table are looked up, and registered when the table lacks them.
    if (index >= muFixedCount && length == 0)
        index = muNone;
    else if (index >= muFixedCount) {
        std::wstring wide = platform::Cp1252ToWide(std::string_view(text, length));
        FlagScope allow(&UnitStrings::allowAddNewUnits, true);
        auto lookup = [&] { return static_cast<unsigned>(UnitStrings::theStrings().index(wide.c_str())); };
        // A version 0 record adds its text silently; later versions as the table's complain flag says.
        if (withIndex) {
            index = lookup();
        } else {
            FlagScope quiet(&UnitStrings::complainAddNewUnits, false);
            index = lookup();
        }
    }
    set(index, exponent, power, logref, flags);
    return true;
}
