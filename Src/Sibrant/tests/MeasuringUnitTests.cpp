/*
 * Follows units of measurement from text to canonical spelling, through conversion factors, and
 * into a 16-byte record or a file. Texts are resolved through a single UnitStrings table shared by
 * the whole process. It can gain units, and its allow and complain flags decide whether an unknown
 * text is added, rejected or reported. Names added by one test remain for the next, so new indices
 * are compared with the table size or a lower bound. Messages are collected by a ReportCatcher,
 * and the file tests write a temporary file and reopen it.
 */
#include "Sibrant/MeasuringUnit.h"

#include "SibrantTestSupport.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

using sibranttest::ReportCatcher;
using MU = CMeasuringUnit;

namespace {

struct TextCase {
    wchar_t const* text;
    unsigned unit;
    // The power of ten of the whole unit, after its power is applied: km^2 is (10^3)^2 m^2, so it
    // is 6 and the text is written with the prefix for 10^6.
    short exponent;
    short power;
    bool log;
    wchar_t const* written;
    bool readsBack = true;
};

// m/s^2 is a unit of its own with power 1, while (m/s)^2 is the unit m/s with power 2. Several
// spellings can lead to one unit, which is written in one form: Upm and UpM both give rpm.
TextCase const kTexts[] = {
    {L"kHz", MU::muHertz, 3, 1, false, L"kHz"},
    {L"ms", MU::muSecond, -3, 1, false, L"ms"},
    {L"\u00B5s", MU::muSecond, -6, 1, false, L"\u00B5s"},
    {L"us", MU::muSecond, -6, 1, false, L"\u00B5s"},
    {L"m", MU::muMetre, 0, 1, false, L"m"},
    {L"m/s", MU::muMetrePerSecond, 0, 1, false, L"m/s"},
    {L"m / s", MU::muMetrePerSecond, 0, 1, false, L"m/s"},
    {L"m/s^2", MU::muAcceleration, 0, 1, false, L"m/s\u00B2"},
    {L"m/s\u00B2", MU::muAcceleration, 0, 1, false, L"m/s\u00B2"},
    {L"(m/s)^2", MU::muMetrePerSecond, 0, 2, false, L"(m/s)\u00B2", false},
    {L"km^2", MU::muMetre, 6, 2, false, L"Mm\u00B2", false},
    {L"mm/s^2", MU::muAcceleration, -3, 1, false, L"mm/s\u00B2"},
    {L"m^(-1)", MU::muMetre, 0, -1, false, L"m^(-1)"},
    {L"s^(-1)", MU::muSecond, 0, -1, false, L"s^(-1)"},
    {L"dB(Pa)", MU::muPascal, 0, 1, true, L"dB(Pa)"},
    {L"dB(kPa)", MU::muPascal, 3, 1, true, L"dB(kPa)"},
    {L"Upm", MU::muRpm, 0, 1, false, L"rpm"},
    {L"UpM", MU::muRpm, 0, 1, false, L"rpm"},
    {L"rpm", MU::muRpm, 0, 1, false, L"rpm"},
    {L"n", MU::muCount, 0, 1, false, L"\u2116"},
    {L"mph", MU::muMilesPerHour, 0, 1, false, L"mph"},
    {L"km/h", MU::muKmPerHour, 0, 1, false, L"km/h"},
    {L"pu", MU::muPerUnit, 0, 1, false, L"pu"},
    {L"GPa", MU::muPascal, 9, 1, false, L"GPa"},
    {L"\u00B0C", MU::muCelsius, 0, 1, false, L"\u00B0C"},
    {L"Rad/s\u00B2", MU::muRadPerSecond2, 0, 1, false, L"rad/s\u00B2"},
};

}  // namespace

TEST(MeasuringUnitText, TextsParseAndWriteBack) {
    for (TextCase const& c : kTexts) {
        SCOPED_TRACE(testing::Message() << "text " << CStringA(c.text).GetString());
        MU unit;
        ASSERT_TRUE(unit.set(c.text));
        EXPECT_EQ(unit.unit(), c.unit);
        EXPECT_EQ(unit.exponent(), c.exponent);
        EXPECT_EQ(unit.power(), c.power);
        EXPECT_EQ(unit.is_log(), c.log);
        EXPECT_EQ(unit.prefixunit(false), CString(c.written));
        EXPECT_TRUE(unit == CString(c.written));
        if (c.readsBack) {
            EXPECT_EQ(MU(unit.prefixunit(false)), unit) << "written text reads back";
        }
    }
}

// A prefix covers multiples of three and the rest goes in front: 10^4 m is 10km and 10^-4 m is 100
// micrometres. 10^18 gets no prefix and is written as a number. With force, a logarithmic pascal
// unit is written as 10^ Pa instead of in decibels.
TEST(MeasuringUnitText, WrittenForms) {
    struct Case {
        MU unit;
        bool force;
        wchar_t const* written;
    } const cases[] = {
        {MU(MU::muHertz, 3), false, L"kHz"},
        {MU(MU::muMetre, 4), false, L"10km"},
        {MU(MU::muMetre, -4), false, L"100\u00B5m"},
        {MU(MU::muMetrePerSecond, 0, 2), false, L"(m/s)\u00B2"},
        {MU(MU::muMetrePerSecond, 0, 3), false, L"(m/s)\u00B3"},
        {MU(MU::muMetre, 0, 4), false, L"m^4"},
        {MU(MU::muSecond, 0, -1), false, L"s^(-1)"},
        {MU(MU::muHertz, 4), false, L"10kHz"},
        {MU(MU::muPascal, 0, 1, 2e-5f, MU::flagLog), false, L"dB(Pa)"},
        {MU(MU::muPascal, 0, 1, 2e-5f, MU::flagLog), true, L"10^ Pa"},
        {MU(MU::muHertz, 0, 1, 1.0f, MU::flagLog), false, L"10^ Hz"},
        {MU(MU::muX, 0, 1, 1.0f, MU::flagLog), false, L"log(x)"},
        {MU(MU::muMetre, 18), false, L"1E18m"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.unit.prefixunit(c.force), CString(c.written));

    // A static switch for the whole class: it is set back right after the check so that other
    // tests see the unit in decibel texts.
    MU::m_showUnitWithDb = false;
    EXPECT_EQ(MU(MU::muPascal, 0, 1, 1.0f, MU::flagLog).prefixunit(false), CString(L"dB"));
    MU::m_showUnitWithDb = true;
    // The narrow text is in Windows-1252. The literal is split because C is a hex digit and would
    // otherwise become part of the escape.
    EXPECT_STREQ(MU(MU::muCelsius).prefixunitA(), "\xB0"
                                                  "C");
}

TEST(MeasuringUnitText, PrefixIndexSplitsIntoThousandsAndRemainder) {
    // The exponent is 3 * first + second, with the second kept in 0 to 2: -4 gives 3 * -2 + 2, not
    // -1 and -1. The first is the argument of prefix(), so 4 gives T for 10^12.
    EXPECT_EQ(MU(MU::muMetre, -4).prefixidx(), std::make_pair(-2, 2));
    EXPECT_EQ(MU(MU::muMetre, 14).prefixidx(), std::make_pair(4, 2));
    EXPECT_EQ(MU(MU::muMetre, 0).prefixidx(), std::make_pair(0, 0));
    EXPECT_EQ(MU(MU::muMetre, -3).prefixidx(), std::make_pair(-1, 0));
    EXPECT_EQ(MU::prefix(-5), L'f');
    EXPECT_EQ(MU::prefix(0), L'-');
    EXPECT_EQ(MU::prefix(4), L'T');
}

TEST(MeasuringUnitText, EmptyAndMalformedTexts) {
    MU unit(MU::muVolt);
    EXPECT_FALSE(unit.set(L""));
    EXPECT_EQ(unit, MU());

    ReportCatcher catcher;
    // With additions allowed the malformed text could be registered as a new unit, and the check
    // for muNone would fail.
    MU::UnitStrings::theStrings().allowAddNewUnits(false);
    // set() returns true even for a malformed text, so the message and the resulting muNone are
    // what show the error.
    EXPECT_TRUE(unit.set(L"m^x"));
    ASSERT_FALSE(catcher.reports().empty());
    EXPECT_EQ(catcher.reports().front().category, PrWin::CatParameterDataBase);
    EXPECT_EQ(catcher.reports().front().style, PrWin::StyleWarning);
    EXPECT_NE(catcher.reports().front().text.find(L"CMeasuringUnit::set(): Invalid argument: m^x caused: "),
              std::wstring::npos);
    EXPECT_EQ(unit.power(), 1);
    EXPECT_EQ(unit.unit(), MU::muNone) << "the unknown text is rejected";
}

// The decibel form is the whole text matching dB\((.+)\) (ECMAScript), at any length.
TEST(MeasuringUnitText, DecibelFormAsTheRegularExpressionMatchesIt) {
    MU::UnitStrings& table = MU::UnitStrings::theStrings();
    bool const allowed = table.allowAddNewUnits(false);
    ReportCatcher catcher;
    std::wregex const reference(L"dB\\((.+)\\)");
    // The group takes at least one character up to the last bracket, so dB(Pa)) matches and dB()
    // does not. The dot excludes line ends, so the texts with a newline, a carriage return or
    // U+2028 are not logarithmic.
    for (wchar_t const* text : {L"dB(Pa)", L"dB((m/s)^2)", L"dB(Pa))", L"dB()", L"dB(", L"xdB(Pa)", L"dB(Pa)x",
                                L"db(Pa)", L"dB(P\na)", L"dB(P\ra)", L"dB(P\u2028a)", L"dB(\u00B5s)"}) {
        MU unit;
        unit.set(text);
        EXPECT_EQ(unit.is_log(), std::regex_match(std::wstring(text), reference)) << CStringA(text).GetString();
    }
    // Only the parser sees this text. Common std::regex implementations recurse for each character
    // and may exhaust the stack at this length.
    std::wstring const longText = L"dB(" + std::wstring(100000, L'a') + L")";
    MU unit;
    EXPECT_TRUE(unit.set(longText.c_str()));
    EXPECT_TRUE(unit.is_log());
    table.allowAddNewUnits(allowed);
}

// Power and power of ten are 16-bit fields: a power beyond what femto can scale is malformed.
TEST(MeasuringUnitText, PowersBeyondTheRecordAreMalformed) {
    // The limit comes from femto, 10^-15: 15 * 2184 = 32760 fits a signed 16-bit field while 15 *
    // 2185 = 32775 does not. It applies without a prefix too, so m^2185 fails. A rejected km^20000
    // keeps the prefix already read, exponent 3, with power 1.
    struct Case {
        wchar_t const* text;
        bool accepted;
        short exponent;
        short power;
    } const cases[] = {
        {L"fm^2184", true, -32760, 2184},
        {L"m^(-2184)", true, 0, -2184},
        {L"m^2185", false, 0, 1},
        {L"m^99999", false, 0, 1},
        {L"km^20000", false, 3, 1},
        {L"m^(-40000)", false, 0, 1},
        {L"s^99999999999999999999", false, 0, 1},
    };
    MU::UnitStrings& table = MU::UnitStrings::theStrings();
    bool const allowed = table.allowAddNewUnits(false);
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << CStringA(c.text).GetString());
        ReportCatcher catcher;
        MU unit;
        EXPECT_TRUE(unit.set(c.text));
        EXPECT_EQ(unit.power(), c.power);
        EXPECT_EQ(unit.exponent(), c.exponent);
        if (c.accepted) {
            EXPECT_EQ(unit.unit(), MU::muMetre);
            EXPECT_TRUE(catcher.reports().empty());
        } else {
            ASSERT_FALSE(catcher.reports().empty());
            EXPECT_NE(catcher.reports().front().text.find(L"CMeasuringUnit::set(): Invalid argument: " +
                                                          std::wstring(c.text) + L" caused: Expression Syntax"),
                      std::wstring::npos);
        }
    }
    table.allowAddNewUnits(allowed);
}

TEST(MeasuringUnitText, SetAConvertsFromWindows1252) {
    MU unit;
    EXPECT_TRUE(unit.setA("\xB5s"));
    EXPECT_EQ(unit.unit(), MU::muSecond);
    EXPECT_EQ(unit.exponent(), -6);
}

TEST(MeasuringUnitTable, LookupsAliasesAndRangeChecks) {
    // The const reference selects a lookup that does not change the table: a miss gives -1. The
    // same call on a non-const table registers the text or rejects it with 0.
    MU::UnitStrings const& table = MU::UnitStrings::theStrings();
    EXPECT_EQ(table.index(L"Hz"), 8);
    EXPECT_EQ(table.index(L"Upm"), 9);
    EXPECT_EQ(table.index(L"UpM"), 9);
    EXPECT_EQ(table.index(L"n"), 1);
    EXPECT_EQ(table.index(L"Ord"), 11);
    EXPECT_EQ(table.index(L"hz"), -1) << "case-sensitive";
    EXPECT_EQ(table[16], CString(L"m/s\u00B2"));
    EXPECT_EQ(table[100000], CString(L"-"));
    EXPECT_EQ(MU::UnitStrings::inverseIndex(9), 7u);
    EXPECT_FLOAT_EQ(MU::UnitStrings::inverseFactor(9), 60.0f);
    EXPECT_EQ(MU::UnitStrings::standardIndex(28), 13u);
    // 30 is the first index past the fixed units; there the standard index and the factor are 0.
    EXPECT_EQ(MU::UnitStrings::standardIndex(30), 0u);
    EXPECT_EQ(MU::UnitStrings::standardFactor(30), 0.0f);
}

TEST(MeasuringUnitTable, UnknownTextsAreRejectedOrRegistered) {
    MU::UnitStrings& table = MU::UnitStrings::theStrings();
    bool allowed = table.allowAddNewUnits(false);
    {
        ReportCatcher catcher;
        EXPECT_EQ(table.index(L"furlong"), 0);
        ASSERT_EQ(catcher.reports().size(), 1u);
        EXPECT_EQ(catcher.reports()[0].text,
                  L"CMeasuringUnit::UnitStrings: Unknown measuring unit \u2018furlong\u2019 rejected!\n");
        EXPECT_EQ(catcher.reports()[0].category, PrWin::CatDebugging);
    }
    table.allowAddNewUnits(true);
    {
        ReportCatcher catcher;
        unsigned before = table.size();
        int added = table.index(L"furlong");
        // A new unit is appended, so its index is the old size.
        EXPECT_EQ(added, static_cast<int>(before));
        EXPECT_GE(added, 30);
        ASSERT_EQ(catcher.reports().size(), 1u);
        EXPECT_NE(catcher.reports()[0].text.find(L"registered as #" + std::to_wstring(added)), std::wstring::npos);
        EXPECT_EQ(table.index(L"furlong"), added);
        EXPECT_EQ(catcher.reports().size(), 1u) << "a second lookup is silent";
        EXPECT_EQ(MU(CString(L"kfurlong")).unit(), static_cast<unsigned>(added));
        // "^2" inside the text is no operator after its first letter: no prefix is split off.
        MU viscosity(CString(L"m^2/s"));
        EXPECT_EQ(viscosity.unit(), static_cast<unsigned>(table.index(L"m\u00B2/s")));
        EXPECT_EQ(viscosity.exponent(), 0);
        EXPECT_EQ(viscosity.power(), 1);
    }
    table.allowAddNewUnits(allowed);
}

TEST(MeasuringUnitArithmetic, InvertNormalizeScale) {
    MU ms(MU::muSecond, -3);
    // 1 / ms is kHz, so the exponent changes sign and no factor is left.
    EXPECT_FLOAT_EQ(ms.invert(), 1.0f);
    EXPECT_EQ(ms, MU(MU::muHertz, 3));

    MU rpm(MU::muRpm);
    EXPECT_FLOAT_EQ(rpm.invert(), 60.0f);
    EXPECT_EQ(rpm, MU(MU::muSecond));

    MU metre(MU::muMetre);
    // The metre has no reciprocal unit of its own, so the power becomes -1.
    EXPECT_FLOAT_EQ(metre.invert(), 1.0f);
    EXPECT_EQ(metre, MU(MU::muMetre, 0, -1));

    MU log(MU::muHertz, 3, 1, 1.0f, MU::flagLog);
    EXPECT_FLOAT_EQ(log.invert(), 1.0f);
    EXPECT_EQ(log, MU(MU::muHertz, 3, 1, 1.0f, MU::flagLog));

    // normalize() changes the unit to its standard unit without prefix and returns the factor for
    // the values. The factor takes part in the power: bar^2 gives (10^5)^2 = 10^10.
    struct Normalize {
        MU unit;
        float factor;
        MU normal;
    } const normals[] = {
        {MU(MU::muRpm), 1.0f / 60.0f, MU(MU::muHertz)},
        {MU(MU::muPascal, 3), 1000.0f, MU(MU::muPascal)},
        {MU(MU::muGravity), 9.80665f, MU(MU::muAcceleration)},
        {MU(MU::muBar, 0, 2), 1e10f, MU(MU::muPascal, 0, 2)},
        {MU(MU::muKmPerHour), 1.0f / 3.6f, MU(MU::muMetrePerSecond)},
    };
    for (Normalize const& c : normals) {
        MU unit = c.unit;
        EXPECT_FLOAT_EQ(unit.normalize(), c.factor);
        EXPECT_EQ(unit, c.normal);
    }

    // The factor combines prefix and unit: kPa to bar is 1000 / 100000 = 0.01, kHz to rpm 1000 *
    // 60. Metre to second gives 0, which means no conversion and must not be used as a scale.
    struct Scale {
        MU from, to;
        float factor;
    } const scales[] = {
        {MU(MU::muRpm), MU(MU::muHertz), 1.0f / 60.0f}, {MU(MU::muMetre), MU(MU::muSecond), 0.0f},
        {MU(MU::muPascal, 3), MU(MU::muBar), 0.01f},    {MU(MU::muMetre), MU(MU::muMetre, 0, 2), 1.0f},
        {MU(MU::muMetre), MU(MU::muMetre, 3, 2), 0.0f}, {MU(MU::muGravity, -3), MU(MU::muAcceleration), 9.80665e-3f},
        {MU(MU::muHertz, 3), MU(MU::muRpm), 60000.0f},
    };
    for (Scale const& c : scales)
        EXPECT_FLOAT_EQ(c.from.scale_to(c.to), c.factor);
}

TEST(MeasuringUnitArithmetic, PowerRootAndMatches) {
    MU kHz(MU::muHertz, 3);
    // power(2) multiplies the exponent as well, 3 * 2 = 6; root(2) undoes both.
    kHz.power(2);
    EXPECT_EQ(kHz.power(), 2);
    EXPECT_EQ(kHz.exponent(), 6);

    MU square(MU::muMetre, 6, 2);
    EXPECT_TRUE(square.root(2));
    EXPECT_EQ(square, MU(MU::muMetre, 3, 1));
    // Half of power 1 is not whole: the call gives false and leaves the unit unchanged.
    EXPECT_FALSE(square.root(2));
    EXPECT_EQ(square, MU(MU::muMetre, 3, 1));
    MU cube(MU::muMetre, 0, 3);
    EXPECT_FALSE(cube.root(2));
    EXPECT_TRUE(cube.root(1));

    // matches() goes by the standard unit and ignores the prefix, so rpm fits kHz, but a linear
    // unit does not fit a logarithmic one.
    EXPECT_TRUE(MU(MU::muRpm).matches(MU(MU::muHertz, 3)));
    EXPECT_FALSE(MU(MU::muHertz).matches(MU(MU::muSecond)));
    EXPECT_FALSE(MU(MU::muPascal).matches(MU(MU::muPascal, 0, 1, 1.0f, MU::flagLog)));
    EXPECT_TRUE(MU(MU::muHertz) == MU::muHertz);
    EXPECT_TRUE(!MU());
}

TEST(MeasuringUnitRecord, OwnedAndAttachedRecords) {
    MU unit(MU::muHertz, 3, 1, 1.0f, 0);
    EXPECT_EQ(unit.length(), 16u);
    uint8_t bytes[16];
    EXPECT_EQ(unit.write(bytes), 16);
    // The bytes are the unit index 8 in four bytes, exponent 3 and power 1 in two bytes each, the
    // float 1.0 and the flags, in little-endian order.
    uint8_t const expected[16] = {8, 0, 0, 0, 3, 0, 1, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 16));

    SMeasuringUnitPOD& record = *reinterpret_cast<SMeasuringUnitPOD*>(bytes);
    // The view has no record of its own and works in bytes, which must outlive it. -3 is stored as
    // FD FF, so byte 4 changes at once.
    MU view(record);
    EXPECT_EQ(view, unit);
    view.exponent(-3);
    EXPECT_EQ(bytes[4], 0xFD);
    // A copy gets its own record, so changes to it do not reach the view or the bytes.
    MU copy(view);
    EXPECT_TRUE(copy.ownmem());
    copy.exponent(6);
    EXPECT_EQ(view.exponent(), -3);
    // Assignment copies the values and keeps the attachment; it does not rebind the view.
    view = MU(MU::muVolt);
    EXPECT_EQ(bytes[0], 12) << "assignment goes into the attached record";
    EXPECT_FALSE(view.ownmem());
}

namespace {

std::vector<uint8_t> WriteUnitFile(MU const& unit) {
    std::string path = sibranttest::TempPath("unit.bin");
    {
        // The scope closes the file before it is opened again, so its full length can be read.
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        EXPECT_TRUE(unit.WriteToFile(file));
    }
    CFile file(CString(path.c_str()), CFile::modeRead);
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

bool ReadUnitFile(std::vector<uint8_t> const& bytes, MU& unit) {
    std::string path = sibranttest::TempPath("unit-in.bin");
    {
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    CFile file(CString(path.c_str()), CFile::modeRead);
    return unit.ReadFromFile(file);
}

}  // namespace

TEST(MeasuringUnitFile, RecordMatchesGoldenImageAndReadsBack) {
    MU kHz(MU::muHertz, 3);
    std::vector<uint8_t> bytes = WriteUnitFile(kHz);
    EXPECT_EQ(bytes, sibranttest::Golden("unit_file_khz.bin"));
    ASSERT_EQ(bytes.size(), 20u);
    MU back(MU::muVolt);
    EXPECT_TRUE(ReadUnitFile(bytes, back));
    EXPECT_EQ(back, kHz);
}

TEST(MeasuringUnitFile, EveryCutRecordFailsCleanly) {
    MU unit(MU::muPascal, -3, 2, 2e-5f, MU::flagLog);
    std::vector<uint8_t> bytes = WriteUnitFile(unit);
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        // Differs from the default unit, so an untouched target can be told from a reset one. An
        // empty file leaves it alone; with one byte or more, a failed read resets it.
        MU back(MU::muVolt, 3);
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(ReadUnitFile(cut, back));
        EXPECT_EQ(back, length == 0 ? MU(MU::muVolt, 3) : MU()) << "untouched, or the default values";
    }
}

TEST(MeasuringUnitFile, OlderVersions) {
    // Version 1 (no flags): the log form follows logref.
    std::vector<uint8_t> v1 = sibranttest::Golden("unit_file_v1_logref0.bin");
    MU unit;
    ASSERT_TRUE(ReadUnitFile(v1, unit));
    EXPECT_FALSE(unit.is_log());
    EXPECT_EQ(unit.unit(), MU::muPascal);
    v1 = sibranttest::Golden("unit_file_v1_logref20.bin");
    ASSERT_TRUE(ReadUnitFile(v1, unit));
    EXPECT_TRUE(unit.is_log());
    EXPECT_FLOAT_EQ(unit.logref(), 20.0f);

    // Version 0 without a text: the default unit after 8 skipped bytes.
    std::vector<uint8_t> v0 = sibranttest::Golden("unit_file_v0_empty.bin");
    unit = MU(MU::muVolt);
    ASSERT_TRUE(ReadUnitFile(v0, unit));
    EXPECT_EQ(unit, MU());
    // The skipped bytes must still be there: one short and the read fails.
    v0.pop_back();
    EXPECT_FALSE(ReadUnitFile(v0, unit));

    // Version 0 with a text: looked up by the text.
    v0 = sibranttest::Golden("unit_file_v0_hz.bin");
    ASSERT_TRUE(ReadUnitFile(v0, unit));
    EXPECT_EQ(unit, MU(MU::muHertz, 3, 1, 1.0f, MU::flagLog)) << "a reference value makes it logarithmic";
}

// Found by the fuzz target: a text of NUL bytes was registered as a new unit without a name,
// which wrote back with an empty text and then read as no unit.
TEST(MeasuringUnitFile, TextsEndAtANulByte) {
    const std::vector<uint8_t> v0 = {0, 2, 0, 0, 0x7A, 0x03, 0x00, 0x01, 0x00, 0x00, 0x80, 0x3F};
    MU unit(MU::muVolt);
    ASSERT_TRUE(ReadUnitFile(v0, unit));
    EXPECT_EQ(unit, MU()) << "no text: the default unit";
    // Just Hz counts; the x after the NUL is ignored.
    std::vector<uint8_t> named = {0, 4, 'H', 'z', 0, 'x', 0x7A, 0x03, 0x00, 0x01, 0x00, 0x00, 0x80, 0x3F};
    ASSERT_TRUE(ReadUnitFile(named, unit));
    EXPECT_EQ(unit.unit(), static_cast<unsigned>(MU::muHertz));
    MU back;
    ASSERT_TRUE(ReadUnitFile(WriteUnitFile(unit), back));
    EXPECT_EQ(back, unit);
}

TEST(MeasuringUnitFile, UnknownTextsFromFilesAreRegistered) {
    MU::UnitStrings& table = MU::UnitStrings::theStrings();
    // Set to false to show that a version 0 file adds its unit regardless: reading lifts the ban
    // for the moment and then restores it.
    bool allowed = table.allowAddNewUnits(false);
    ReportCatcher catcher;
    MU unit;
    // Version 0 has no index: its text is added silently.
    ASSERT_TRUE(ReadUnitFile(sibranttest::Golden("unit_file_v0_parsec.bin"), unit));
    EXPECT_GE(unit.unit(), 30u);
    EXPECT_EQ(unit.baseunit(), CString(L"parsec"));
    EXPECT_TRUE(catcher.reports().empty());
    // The returned former setting is the false set above, which proves the restoration; the same
    // call puts back the value from before the test.
    EXPECT_FALSE(table.allowAddNewUnits(allowed)) << "the allow flag is restored";
    bool const complaining = table.complainAddNewUnits(true);
    EXPECT_TRUE(complaining) << "the complain flag is restored";

    // A later version names an index beyond the fixed units: registered with a message.
    ASSERT_TRUE(ReadUnitFile(sibranttest::Golden("unit_file_v2_index31_lightyear.bin"), unit));
    // Compared by name, since the index in the file need not be the one this table gives the unit.
    EXPECT_EQ(unit.baseunit(), CString(L"lightyear"));
    ASSERT_EQ(catcher.reports().size(), 1u);
    EXPECT_NE(catcher.reports()[0].text.find(L"Uncommon measuring unit"), std::wstring::npos);
    table.complainAddNewUnits(complaining);
}
