/*
 * These tests fix the arithmetic and naming of virtual test steps. A virtual id carries a base
 * step in its low 11 bits and an extension above them, and the extension in turn holds one base-64
 * digit for each automatic-mode parameter. The first tests check the static packing and the
 * rounding of operating points. The fixture tests then go from choices to an extension, from there
 * to an id, and from the id to a display name built out of one fragment per parameter. Several of
 * them edit the parameter tables first to show which record a name depends on.
 */
#include "Dunmere/QtParamInstance.h"

#include "DerivedLake.h"

#include <gtest/gtest.h>

#include <string>

using namespace dunmeretest;

// An id is base + 2048 * extension, so 6149 splits into 5 and 3, and 2048 is the smallest virtual
// id, with base 0. Negative ids are not virtual, and both the base and the extension return them
// unchanged. The largest int leaves 20 bits for the extension, 0xFFFFF.
TEST(VirtualMode, IdsPackAndUnpack) {
    struct Case {
        int id;
        bool isVirtual;
        int base;
        int extension;
    } const cases[] = {
        {2048, true, 0, 1}, {2047, false, 2047, 0}, {-1, false, -1, -1},          {0, false, 0, 0},
        {6149, true, 5, 3}, {-7, false, -7, -7},    {3 + 67 * 2048, true, 3, 67}, {0x7FFFFFFF, true, 2047, 0xFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQtParamInstance::IsVirtualMode(c.id), c.isVirtual) << c.id;
        EXPECT_EQ(CQtParamInstance::VirtMode2BaseMode(c.id), c.base) << c.id;
        EXPECT_EQ(CQtParamInstance::VirtModeExtension(c.id), c.extension) << c.id;
        if (c.id > 0) {
            EXPECT_EQ(CQtParamInstance::VirtModeGenerateId(c.base, c.extension), c.id) << c.id;
        }
    }
}

// A negative base is returned as it stands, so "no step" cannot become a virtual id. An extension
// of 0x1000000 would need bit 35, which an int does not have, and the result falls back to the
// bare base.
TEST(VirtualMode, GenerateIdKeepsNegativeBasesAndDropsHighExtensionBits) {
    EXPECT_EQ(CQtParamInstance::VirtModeGenerateId(5, 3), 6149);
    EXPECT_EQ(CQtParamInstance::VirtModeGenerateId(-1, 3), -1);
    EXPECT_EQ(CQtParamInstance::VirtModeGenerateId(5, 0x1000000), 5);
    // The base is not masked: its high bits add to the extension.
    EXPECT_EQ(CQtParamInstance::VirtModeGenerateId(2049, 1), 2049 + 2048);
}

// The position is start + (index + 0.5) * step, rounded to a whole number with halves going up:
// index 2 gives 1000 + 2.5 * 500 = 2250. Halves go toward positive infinity and not away from
// zero, which the negative case makes visible.
TEST(VirtualMode, OperatingPointIsTheRoundedIntervalCentre) {
    QVAutoModeParams params;
    params.Start = 1000.0f;
    params.Step = 500.0f;
    EXPECT_EQ(CQtParamInstance::VirtModePosition(params, 0), 1250.0f);
    EXPECT_EQ(CQtParamInstance::VirtModePosition(params, 2), 2250.0f);
    params.Start = 0.0f;
    params.Step = 25.0f;
    EXPECT_EQ(CQtParamInstance::VirtModePosition(params, 0), 13.0f);  // 12.5 rounds up
    params.Start = -10.0f;
    params.Step = 3.0f;
    EXPECT_EQ(CQtParamInstance::VirtModePosition(params, 1), -5.0f);  // -5.5 rounds up to -5
}

// Each digit is the choice plus one, so that 0 can mean "no choice" (-1). Choices 2 and 0 give 3 +
// 1 * 64 = 67.
TEST_F(DerivedLakeTest, ChoicesPackOneDigitPerParameter) {
    const int twoChoices[] = {2, 0};
    EXPECT_EQ(m_instance.VirtModeExtension(twoChoices), 3 + 1 * 64);
    const int none[] = {-1, -1};
    EXPECT_EQ(m_instance.VirtModeExtension(none), 0);
    // The digits are summed, not masked. Choice 63 makes a digit of 64, which carries into the
    // next parameter, and the total is 4096; 62 is the largest choice that stays within its own
    // digit.
    const int high[] = {63, 62};
    EXPECT_EQ(m_instance.VirtModeExtension(high), 64 + 63 * 64);
}

TEST_F(DerivedLakeTest, VirtualNamesAreThoseTheGeneratorComputed) {
    const auto cases = ReadCases("derived.cases.txt");
    // The count is asserted so that an empty or shortened case file cannot let the loop pass
    // without checking anything.
    ASSERT_EQ(cases.size(), 5u);
    for (const auto& [mode, name] : cases) {
        EXPECT_EQ(std::wstring(m_instance.VirtModeName(static_cast<int>(mode)).GetString()), name) << mode;
        EXPECT_EQ(std::wstring(m_instance.ModeName(static_cast<int>(mode))), name) << mode;
    }
}

// Parameter 0 (signal 20, from 1000 in steps of 500) is two-way: its choice value is twice the
// interval index plus the direction bit.
TEST_F(DerivedLakeTest, TwoWayChoiceCarriesTheDirectionInItsLowestBit) {
    struct Case {
        int choice;
        const wchar_t* fragment;
    } const cases[] = {
        {0, L"1250rpm--S"}, {1, L"1250rpm--Z"}, {2, L"1750rpm--S"},
        {3, L"1750rpm--Z"}, {4, L"2250rpm--S"}, {5, L"2250rpm--Z"},
    };
    for (const Case& c : cases) {
        const int choices[] = {c.choice, 0};
        const int extension = m_instance.VirtModeExtension(choices);
        EXPECT_EQ(extension & 63, c.choice + 1) << c.choice;
        // For choice 0 the extension is 1 + 1 * 64 = 65 and the id is 3 + 65 * 2048 = 133123.
        const int id = CQtParamInstance::VirtModeGenerateId(3, extension);
        EXPECT_EQ(std::wstring(m_instance.VirtModeName(id).GetString()),
                  std::wstring(L"Gear 1\u00B7") + c.fragment + L"\u00B713Nm")
            << c.choice;
    }
}

// VirtModeName gives an empty string for a plain step, while ModeName returns its stored name.
// Unknown ids also give empty strings, so callers need no special case for -1.
TEST_F(DerivedLakeTest, NamesOfStepsThatAreNotVirtualOrHaveNoPhysicalStep) {
    EXPECT_EQ(std::wstring(m_instance.VirtModeName(3).GetString()), L"");
    EXPECT_EQ(std::wstring(m_instance.ModeName(3)), L"Run up");
    EXPECT_EQ(std::wstring(m_instance.ModeName(-1)), L"");
    // Mode 2 has no property record, so no physical step: no virtual name.
    const int id = CQtParamInstance::VirtModeGenerateId(2, 1);
    EXPECT_EQ(std::wstring(m_instance.VirtModeName(id).GetString()), L"");
    EXPECT_EQ(std::wstring(m_instance.ModeName(id)), L"");
}

// A stored name changes what ModeName returns, but VirtModeName keeps computing from the
// parameters. Code that needs the operating point in the text must call the latter.
TEST_F(DerivedLakeTest, StoredNameOfAVirtualStepWins) {
    const int id = CQtParamInstance::VirtModeGenerateId(3, 1 + 64);
    ASSERT_TRUE(m_instance.AddVModeName(id, L"Run up slow"));
    EXPECT_EQ(std::wstring(m_instance.ModeName(id)), L"Run up slow");
    EXPECT_EQ(std::wstring(m_instance.VirtModeName(id).GetString()), L"Gear 1\u00B71250rpm--S\u00B713Nm");
}

// The arguments are the parameter, the interval index, the direction and, optionally, the number
// of significant digits; two digits turn 2250 into 2.2e+03. Parameter 1 is not two-way, so its
// direction is ignored, and a parameter that does not exist gives an empty fragment.
TEST_F(DerivedLakeTest, FragmentsOfOneParameter) {
    EXPECT_EQ(std::wstring(m_instance.VirtModeNameFragment(0, 2, 1).GetString()), L"2250rpm--Z");
    EXPECT_EQ(std::wstring(m_instance.VirtModeNameFragment(0, 2, 0).GetString()), L"2250rpm--S");
    EXPECT_EQ(std::wstring(m_instance.VirtModeNameFragment(1, 3, 1).GetString()), L"88Nm");
    EXPECT_EQ(std::wstring(m_instance.VirtModeNameFragment(0, 2, 1, 2).GetString()), L"2.2e+03rpm--Z");
    EXPECT_EQ(std::wstring(m_instance.VirtModeNameFragment(2, 0, 0).GetString()), L"");
}

// Signal 20 (speed, two-way parameter 0) given each unit code that names its unit: the fragment
// carries the unit of the code, with the prefix of the second unit field, and the stored text
// becomes that unit text.
TEST_F(DerivedLakeTest, FragmentUnitComesFromTheUnitCode) {
    struct Case {
        int32_t code;
        int32_t exponent;
        const wchar_t* unit;
    } const cases[] = {
        {0, 0, L"-"},          {2, 0, L"x"},    {3, 0, L"y"},    {4, 0, L"z"},       {5, 0, L"N"},
        {6, 0, L"%"},          {7, 0, L"s"},    {8, 0, L"Hz"},   {9, 0, L"rpm"},     {10, 0, L"rev"},
        {11, 0, L"ord"},       {12, 0, L"V"},   {13, 0, L"Pa"},  {14, 0, L"Nm"},     {15, 0, L"\u00B0C"},
        {16, 0, L"m/s\u00B2"}, {17, 0, L"g"},   {18, 0, L"m"},   {19, 0, L"\u00B0"}, {20, 0, L"rad"},
        {21, 0, L"km/h"},      {22, 0, L"mph"}, {23, 0, L"m/s"}, {24, 0, L"rad/s"},  {25, 0, L"rad/s\u00B2"},
        {26, 0, L"A"},         {27, 0, L"pu"},  {28, 0, L"bar"}, {29, 0, L"\u03C4"}, {8, 3, L"kHz"},
        {12, -3, L"mV"},       {8, 1, L"Hz"},   {8, -1, L"Hz"},  {18, 4, L"10km"},
    };
    // This is a reference into the instance's own table, so each edit is seen by the next call.
    // Building a fragment also writes to the record, which is why UnitText is checked after the
    // name.
    QVAppSignalProperty& props = m_instance.AppSignalProperty().find(QIdx1(20))->second;
    for (const Case& c : cases) {
        props.UnitIndex = c.code;
        props.UnitExponent = c.exponent;
        const std::wstring unit = c.unit;
        EXPECT_EQ(std::wstring(m_instance.VirtModeNameFragment(0, 2, 1).GetString()), L"2250" + unit + L"--Z")
            << c.code << ' ' << c.exponent;
        EXPECT_EQ(std::wstring(props.UnitText), unit) << c.code << ' ' << c.exponent;
    }
}

TEST_F(DerivedLakeTest, FragmentUnitOfOtherCodesIsTheStoredText) {
    QVAppSignalProperty& props = m_instance.AppSignalProperty().find(QIdx1(20))->second;
    // Code 1 lies inside the range of known codes but names no unit, so it is treated like the
    // values outside the range: the stored text is used and left alone.
    for (const int32_t code : {-1, 1, 30, 1000}) {
        props.UnitIndex = code;
        EXPECT_EQ(std::wstring(m_instance.VirtModeNameFragment(0, 2, 1).GetString()), L"2250rpm--Z") << code;
        EXPECT_EQ(std::wstring(props.UnitText), L"rpm") << code;
    }
}

TEST_F(DerivedLakeTest, WithoutAutomaticModeParametersTheNameIsBaseAndExtension) {
    // Clearing through a copy works because copies of a parameter instance share their tables. A
    // change made through one is seen by all of them.
    CQtParamInstance(m_instance).AutoModeParams().clear();
    EXPECT_EQ(std::wstring(m_instance.VirtModeName(CQtParamInstance::VirtModeGenerateId(3, 3)).GetString()),
              L"Run up#3");
}

// The extension is stripped before the record is looked up, so step 3 with extension 5 has the
// type of step 3. A step without a record is of neither type asked about and does not raise an
// error.
TEST_F(DerivedLakeTest, TypeOfAVirtualStepIsThatOfItsBase) {
    const int runUp = CQtParamInstance::VirtModeGenerateId(3, 5);
    EXPECT_TRUE(m_instance.ModeIsOfType(runUp, QVModeProps::modeMeasuring));
    EXPECT_FALSE(m_instance.ModeIsOfType(runUp, QVModeProps::modeHidden));
    EXPECT_TRUE(m_instance.ModeIsOfType(6, QVModeProps::modeHidden));
    EXPECT_FALSE(m_instance.ModeIsOfType(2, QVModeProps::modeMeasuring));  // no record
}
