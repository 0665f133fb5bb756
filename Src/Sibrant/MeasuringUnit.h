#pragma once
// The physical unit of a value or an axis: a base unit from the process-wide unit table, a power
// of ten of the whole quantity (shown as an SI prefix), an integer power of the base unit and an
// optional logarithmic form with a reference value. Its 16-byte record travels inside channel
// descriptions and scalar results; unit texts such as "kHz", "m/s^2" or "dB(Pa)" are read and
// written here too.

#include "Sibrant/RecordBytes.h"

#include "Fundrel/PODs.h"
#include "platform/core/CString.h"

#include <mutex>
#include <utility>
#include <vector>
#include "Sibrant/SibrantExport.h"

class CFile;

// unit u32 @0, exponent i16 @4, power i16 @6, logref f32 @8, flags u32 @12.
struct SIBRANT_EXPORT SMeasuringUnitPOD : SRecordBytes<16> {
    uint32_t unit() const { return u32(0); }
    void unit(uint32_t v) { u32(0, v); }
    int16_t exponent() const { return i16(4); }
    void exponent(int16_t v) { i16(4, v); }
    int16_t power() const { return i16(6); }
    void power(int16_t v) { i16(6, v); }
    float logref() const { return f32(8); }
    void logref(float v) { f32(8, v); }
    uint32_t flags() const { return u32(12); }
    void flags(uint32_t v) { u32(12, v); }
};

class SIBRANT_EXPORT CMeasuringUnit : public CPODOwner<SMeasuringUnitPOD> {
public:
    // Indexes of the thirty fixed entries of the unit table.
    enum commonUnits : unsigned {
        muNone = 0,
        muCount,
        muX,
        muY,
        muZ,
        muNewton,
        muPercent,
        muSecond,
        muHertz,
        muRpm,
        muRevolution,
        muOrder,
        muVolt,
        muPascal,
        muNewtonMetre,
        muCelsius,
        muAcceleration,
        muGravity,
        muMetre,
        muDegree,
        muRadian,
        muKmPerHour,
        muMilesPerHour,
        muMetrePerSecond,
        muRadPerSecond,
        muRadPerSecond2,
        muAmpere,
        muPerUnit,
        muBar,
        muTau,
        muFixedCount
    };

    static constexpr uint32_t flagLog = 1;

    // The process-wide table of unit texts: the thirty fixed ones, then texts added at run time.
    // Every lookup and every addition holds the table's lock.
    class UnitStrings {
    public:
        static UnitStrings& theStrings();

        // Position of the text, else its alias index, else -1.
        int index(wchar_t const* text) const;
        // As the const form; an unknown text is added (allow flag set) or rejected with 0.
        int index(wchar_t const* text);
        // The text of an index; entry 0 for an index beyond the table.
        CString operator[](unsigned index) const;
        unsigned size() const;

        // Set the flag; return its previous value.
        bool allowAddNewUnits(bool allow);
        bool complainAddNewUnits(bool complain);

        static unsigned inverseIndex(unsigned index);
        static float inverseFactor(unsigned index);
        static unsigned standardIndex(unsigned index);
        static float standardFactor(unsigned index);

    private:
        UnitStrings();
        int find(wchar_t const* text) const;

        mutable std::mutex m_lock;
        std::vector<CString> m_texts;
        bool m_allow = false;
        bool m_complain = true;
    };

    // Whether a logarithmic unit is written with its reference unit, "dB(Pa)", or as "dB".
    static bool m_showUnitWithDb;

    CMeasuringUnit(unsigned unit = muNone, short exponent = 0, short power = 1, float logref = 1.0f,
                   unsigned flags = 0);
    // Works on the caller's record in place.
    explicit CMeasuringUnit(SMeasuringUnitPOD& record);
    CMeasuringUnit(CMeasuringUnit const& other, bool unused = false);
    explicit CMeasuringUnit(CString const& text);

    CMeasuringUnit& operator=(CMeasuringUnit const& other);
    void copy(CMeasuringUnit const& other, bool = false) { *this = other; }

    using CPODOwner<SMeasuringUnitPOD>::ownmem;

    void set(SMeasuringUnitPOD const& record);
    void set(unsigned unit, short exponent, short power, float logref, unsigned flags);
    // Reads a unit text; false for an empty text or an empty normal form.
    bool set(wchar_t const* text);
    // As set, from a Windows-1252 text (a process-wide buffer: one thread at a time).
    bool setA(char const* text);
    void clear();
    // With keep false the default values; with keep true nothing changes.
    void _construct(bool keep) {
        if (!keep)
            clear();
    }

    unsigned unit() const { return pod().unit(); }
    void unit(unsigned v) { pod().unit(v); }
    short exponent() const { return pod().exponent(); }
    CMeasuringUnit& exponent(short v);
    short power() const { return pod().power(); }
    float logref() const { return pod().logref(); }
    CMeasuringUnit& logref(float v);
    unsigned flags() const { return pod().flags(); }
    bool is_log() const { return (flags() & flagLog) != 0; }
    void set_log(bool log);
    void clearExponent() { pod().exponent(0); }
    void clearPower() { pod().power(0); }
    bool empty() const { return unit() == muNone; }
    bool operator!() const { return empty(); }

    // Raises the unit to the n-th power (power and exponent times n).
    CMeasuringUnit& power(short n);
    // False, unchanged, when the power is not a nonzero multiple of n.
    bool root(short n);
    // Turns the unit into its inverse; a value v becomes factor / v.
    float invert();
    // Turns the unit into its standard unit with exponent 0; a value times the factor converts.
    float normalize();
    // The factor from this unit into the target; 0 when the two cannot be converted.
    float scale_to(CMeasuringUnit const& target) const;

    bool operator==(CMeasuringUnit const& other) const;
    bool operator!=(CMeasuringUnit const& other) const { return !(*this == other); }
    // Same quantity: standard unit, power, logref and flags agree.
    bool matches(CMeasuringUnit const& other) const;
    bool operator==(commonUnits unit) const { return this->unit() == unit; }
    bool operator==(CString const& text) const { return text == prefixunit(false); }
    bool operator!=(CString const& text) const { return !(*this == text); }

    // The table text of the unit index.
    CString baseunit() const;
    // Number, prefix letter and base unit with its power: "kHz", "10km", "(m/s)²".
    CString prefixstring() const;
    // The full text with the logarithmic form: "dB(Pa)", "10^ Hz", "log(x)".
    CString prefixunit(bool forceExponentForm = false) const;
    // prefixunit in Windows-1252 (a process-wide buffer: one thread at a time).
    char const* prefixunitA(bool forceExponentForm = false) const;
    // (k, r) with exponent = 3k + r, r in 0 to 2.
    std::pair<int, int> prefixidx() const;
    // The prefix letter of thousands step k (-5 to 4; '-' for 0); '?' outside.
    static wchar_t prefix(int k);
    static wchar_t const* UnitString(unsigned index);

    // The binary file record (version 2): see the .cpp.
    bool WriteToFile(CFile& file) const;
    // False when the record is cut short; the unit then holds the default values (or is
    // untouched when not even the version byte could be read).
    bool ReadFromFile(CFile& file);

private:
    static unsigned inverse(unsigned index) { return UnitStrings::inverseIndex(index); }
    static float inv_fac(unsigned index) { return UnitStrings::inverseFactor(index); }
    static unsigned standard(unsigned index) { return UnitStrings::standardIndex(index); }
    static float std_fac(unsigned index) { return UnitStrings::standardFactor(index); }
};
