#include "Dunmere/QtParamInstance.h"

#include "DerivedLake.h"

#include <gtest/gtest.h>

#include <string>

using namespace dunmeretest;

namespace {

std::wstring S(const CString& text) { return text.GetString(); }

}  // namespace

TEST_F(DerivedLakeTest, CompactKeyTexts) {
    using I = CQtParamInstance;
    const std::bitset<6> all("111111");
    struct Case {
        QClavis key;
        I::show_id_t show;
        std::bitset<6> parts;
        const wchar_t* text;
    } const cases[] = {
        {QClavis(3, -1, -1, -1, -1, -1), I::show_id_never, all, L"Run up / (Nil) / (Nil) / (Nil) / (Nil) / (Nil)"},
        {QClavis(3, -1, -1, -1, -1, -1), I::show_id_always, std::bitset<6>("000011"), L"Run up [3] / (Nil) [-1]"},
        {QClavis(3, -1, -1, -1, -1, -1), I::show_id_auto, std::bitset<6>("000011"), L"Run up / (Nil)"},
        {QClavis(3, 1001, 2, 5, 150, 20), I::show_id_never, std::bitset<6>("000100"), L"Input shaft"},
        {QClavis(3, 1001, 2, 5, 150, 20), I::show_id_auto, all,
         L"Run up / Level / Input shaft / Bearing / RMS / Speed"},
        {QClavis(99, 4444, 2, 5, 150, 20), I::show_id_auto, std::bitset<6>("000111"), L"[99] / [4444] / Input shaft"},
        {QClavis(99, 4444, 2, 5, 150, 20), I::show_id_always, std::bitset<6>("000111"),
         L"[99] / [4444] / Input shaft [2]"},
        {QClavis(99, 4444, 2, 5, 150, 20), I::show_id_never, std::bitset<6>("000011"),
         L""},  // all empty: no separators
        {QClavis(99, 4444, 2, 5, 150, 20), I::show_id_never, std::bitset<6>("000001"), L""},
        {QClavis(3 + 2048 * 130, -1, -1, -1, -1, -1), I::show_id_never, std::bitset<6>("000001"),
         L"Gear 1\u00B71250rpm--Z\u00B738Nm"},
        {QClavis(3, 1001, 2, 5, 150, 20), I::show_id_never, std::bitset<6>(), L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(m_instance.FormatClavisText(c.key, c.show, c.parts)), c.text) << c.text;
        EXPECT_EQ(S(m_instance.FormatClavisText(CClavis(c.key.part), c.show, c.parts)), c.text) << c.text;
    }
}

TEST_F(DerivedLakeTest, IdsAreShownWhenTheSwitchIsSet) {
    const QClavis key(3, -1, 7, -1, -1, -1);
    const std::bitset<6> parts("000101");
    EXPECT_FALSE(CQtParamInstance::ShowIdsInDialogs());
    EXPECT_EQ(S(m_instance.FormatClavisText(key, parts)), L"Run up / Output");
    CQtParamInstance::ShowIdsInDialogs(true);
    EXPECT_TRUE(CQtParamInstance::ShowIdsInDialogs());
    EXPECT_EQ(S(m_instance.FormatClavisText(key, parts)), L"Run up [3] / Output [7]");
    CQtParamInstance::ShowIdsInDialogs(false);
    EXPECT_EQ(S(m_instance.FormatClavisText(CClavis(key.part), parts)), L"Run up / Output");
}

TEST_F(DerivedLakeTest, InstrumentAndParameterTexts) {
    struct Case {
        int instrument, parameter;
        const wchar_t* text;
    } const cases[] = {
        {1001, 150, L"Level"},  // the instrument's only parameter
        {2001, 153, L"Level track Track min"},
        {-1, 152, L"Level track Track max"},  // instrument taken from the parameter
        {-1, 777, L""},
    };
    for (const Case& c : cases) {
        CString out = L"old";
        EXPECT_EQ(S(m_instance.FormatInstrParamText(out, c.instrument, c.parameter)), c.text) << c.text;
        EXPECT_EQ(S(out), c.text);
    }
    CString out;
    EXPECT_EQ(S(m_instance.FormatInstrParamText(out, QClavis(3, 2001, 1, 1, 152, -1))), L"Level track Track max");
}

TEST_F(DerivedLakeTest, LocationAndChannelTexts) {
    struct Case {
        int location, channel;
        const wchar_t* text;
    } const cases[] = {
        {5, 1, L"Bearing Housing"},     // sync
        {5, 2, L"Input shaft"},         // the only fix channel with its flags; location record lacks bit 2
        {2, 2, L"Gear 1"},              // location without a record
        {1, 2, L"Rotor A"},             // location record with bit 2
        {5, 8, L"Bearing (Fix A)"},     // two fix channels
        {5, 3, L"Left mic (Bearing)"},  // two mix channels
        {5, 7, L"Output"},              // no channel record: flags 0, not counted
        {2, 7, L"Gear 1"},
    };
    for (const Case& c : cases) {
        CString out;
        EXPECT_EQ(S(m_instance.FormatLocaChanText(out, c.location, c.channel)), c.text) << c.text;
    }
    CString out;
    EXPECT_EQ(S(m_instance.FormatLocaChanText(out, QClavis(3, 1001, 3, 5, 150, 20))), L"Left mic (Bearing)");
}

TEST_F(DerivedLakeTest, ReadableKeyTexts) {
    EXPECT_EQ(S(m_instance.FormatClavisTextNice(QClavis(3, 1001, 1, 5, 150, 20), L"|")),
              L"Run up | Level | Bearing Housing | Speed");
    EXPECT_EQ(S(m_instance.FormatClavisTextNice(CClavis(-1, 2001, 3, 5, 153, -1), L"-")),
              L"(Nil) - Level track Track min - Left mic (Bearing) - (Nil)");
}

TEST_F(DerivedLakeTest, NamesOfKeyParts) {
    const struct {
        int part, id;
        const wchar_t* name;
    } cases[] = {
        {0, 1, L"Idle"},   {1, 2100, L"Spectrum"}, {2, 9, L"Fix B"}, {3, 1, L"Rotor A"},
        {4, 151, L"Peak"}, {5, 12, L"Clock"},      {2, 1234, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(m_instance.ClavisElementName(c.part, c.id)), c.name) << c.part << " " << c.id;
}
