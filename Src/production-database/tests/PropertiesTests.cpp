/*
 * Checks that typed properties keep their values as text lines in a resource sea, under the key
 * "owner-property". An assignment writes the line at once, Value() reads it again, and the plain
 * conversion returns the value held from the last read or write. The owner supplies the sea and
 * the first part of the key, and saves, loads or clears all properties registered with it. The
 * cases look at the sea directly through the fixture, so both sides of each transfer are seen.
 */
#include "production-database/CollectorProperties.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "SeaTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Properties : public ::testing::Test {
protected:
    CResourceSea& Sea() { return *CSeaBase::ApplicationSea(); }
    // The entry's text in the sea, or "missing".
    std::wstring Text(const wchar_t* key) {
        CString text;
        if (!Sea().GetLine(key, text))
            return L"missing";
        return text.GetString();
    }
    // Gives each case its own seas, so that no entry of one case is found by the next.
    seatest::ScopedSeas m_seas;
};

TEST_F(Properties, AnOwnerWithoutSeaUsesTheApplicationSea) {
    CPropertyOwner owner(L"MainData", nullptr);
    ASSERT_NE(CSeaBase::ApplicationSea(), nullptr);
    EXPECT_EQ(owner.Sea(), CSeaBase::ApplicationSea());
    CIntProperty threshold(L"RepairThreshold", owner, -1);
    threshold = 5;
    EXPECT_EQ(Text(L"MainData-RepairThreshold"), L"5");
    EXPECT_EQ(threshold.Value(), 5);
    EXPECT_EQ(static_cast<int>(threshold), 5);
}

// A missing string reads as empty even though the property holds "initial"; the bool and number
// types fall back to what they hold.
TEST_F(Properties, MissingEntriesReadAsTheHeldValueAndStringsAsEmpty) {
    CPropertyOwner owner(L"Query", nullptr);
    CBoolProperty autoQuery(L"AutoQuery", owner, true);
    CStringProperty folder(L"Folder", owner, L"initial");
    CUIntProperty timeout(L"AutoQueryTimeout", owner, 30u);
    CFloatProperty factor(L"Factor", owner, 1.5f);
    EXPECT_TRUE(autoQuery.Value());
    EXPECT_EQ(folder.Value(), L"");
    EXPECT_EQ(timeout.Value(), 30u);
    EXPECT_EQ(factor.Value(), 1.5f);
    // Nothing was written by reading.
    for (const wchar_t* key : {L"Query-AutoQuery", L"Query-Folder", L"Query-AutoQueryTimeout", L"Query-Factor"})
        EXPECT_EQ(Text(key), L"missing") << key;
}

TEST_F(Properties, EveryReadSeesTheSeaTheConversionTheLastValue) {
    CPropertyOwner owner(L"MainData", nullptr);
    CIntProperty threshold(L"RepairThreshold", owner, -1);
    Sea().SetLine(L"MainData-RepairThreshold", L"12");
    // The conversion still gives the initial -1, since SetLine changed the sea behind the
    // property's back. Value() then fetches 12, and the next conversion gives 12 although the sea
    // already says 13.
    EXPECT_EQ(static_cast<int>(threshold), -1);
    EXPECT_EQ(threshold.Value(), 12);
    Sea().SetLine(L"MainData-RepairThreshold", L"13");
    EXPECT_EQ(static_cast<int>(threshold), 12);
    EXPECT_EQ(threshold.Value(), 13);
    CBoolProperty flag(L"Flag", owner, false);
    flag = true;
    EXPECT_TRUE(Sea().LookupGetBool(L"MainData-Flag", 0, false));
    Sea().LookupSetBool(L"MainData-Flag", false);
    EXPECT_FALSE(flag.Value());
    CStringProperty text(L"Text", owner, L"");
    // The assignment's own result is compared, and quotes inside the text must survive the way
    // into the sea and back.
    EXPECT_EQ(text = CString(L"a \"quoted\" text"), L"a \"quoted\" text");
    EXPECT_EQ(Sea().LookupGetString(L"MainData-Text", 0, CString(L"none")), L"a \"quoted\" text");
}

TEST_F(Properties, UnsignedValuesStandInTheSeaAsTheSignedIntegerOfTheSameBits) {
    CPropertyOwner owner(L"Query", nullptr);
    CUIntProperty maximum(L"AutoDisplayMax", owner, 0u);
    // 4294967295 has all 32 bits set, which is -1 as a signed integer; 2147483648 has only the top
    // bit set, which is the smallest one.
    maximum = 4294967295u;
    EXPECT_EQ(Text(L"Query-AutoDisplayMax"), L"-1");
    EXPECT_EQ(maximum.Value(), 4294967295u);
    maximum = 2147483648u;
    EXPECT_EQ(Text(L"Query-AutoDisplayMax"), L"-2147483648");
    EXPECT_EQ(maximum.Value(), 2147483648u);
    // A size beyond 32 bits is kept as the largest one, not cut to its low bits.
    CSize_tProperty size(L"ProtokollwerteLadenMax", owner, 10);
    // The low 32 bits of this number are 5, so a plain cut would read back as 5.
    size = (size_t{1} << 32) + 5;
    EXPECT_EQ(size.Value(), 4294967295u);
    size = 1000;
    EXPECT_EQ(size.Value(), 1000u);
}

TEST_F(Properties, SetNameMovesTheKeysAndClearSettingsDeletesThem) {
    CPropertyOwner owner(L"Old", nullptr);
    CIntProperty number(L"Number", owner, 3);
    CStringProperty text(L"Text", owner, L"held");
    owner.SaveSettings();
    EXPECT_EQ(Text(L"Old-Number"), L"3");
    // Renaming moves no entries: what was saved under "Old" stays there, and only later writes and
    // ClearSettings use "New".
    owner.SetName(L"New");
    EXPECT_EQ(owner.Name(), L"New");
    number = 4;
    text = CString(L"new text");
    EXPECT_EQ(Text(L"New-Number"), L"4");
    EXPECT_EQ(Text(L"Old-Number"), L"3");
    owner.ClearSettings();
    EXPECT_EQ(Text(L"New-Number"), L"missing");
    EXPECT_EQ(Text(L"New-Text"), L"missing");
    EXPECT_EQ(Text(L"Old-Number"), L"3");
    // The entries are gone, so the number falls back to its held 4 and the string to empty.
    EXPECT_EQ(number.Value(), 4);
    EXPECT_EQ(text.Value(), L"");
    Sea().SetLine(L"New-Number", L"9");
    owner.LoadSettings();
    EXPECT_EQ(static_cast<int>(number), 9);
}

TEST_F(Properties, ACopyTakesTheOthersEntryAndRegistersWithItsOwnOwner) {
    CPropertyOwner first(L"First", nullptr);
    CPropertyOwner second(L"Second", nullptr);
    CFloatProperty factor(L"Factor", first, 1.0f);
    factor = 2.5f;
    // Changes the entry without telling `factor`, which still holds 2.5. The copy must have 7.25,
    // so it is taken from the sea and not from the held value.
    Sea().LookupSetFloat(L"First-Factor", 7.25f);
    CFloatProperty copy(second, factor);
    EXPECT_EQ(copy.Name(), L"Factor");
    EXPECT_EQ(static_cast<float>(copy), 7.25f);
    // Copying writes nothing for the new owner; its entry appears with SaveSettings.
    EXPECT_EQ(Text(L"Second-Factor"), L"missing");
    second.SaveSettings();
    EXPECT_EQ(Sea().LookupGetFloat(L"Second-Factor", 0, 0.0f), 7.25f);
    CBoolProperty flag(L"Flag", first, true);
    CBoolProperty flagCopy(second, flag);
    EXPECT_TRUE(static_cast<bool>(flagCopy));
    CStringProperty name(L"Name", first, L"x");
    name = CString(L"first's");
    CStringProperty nameCopy(second, name);
    // "Second-Name" does not exist yet, so this read gives the empty text and replaces the held
    // one. The save below therefore writes an empty entry, not "first's".
    EXPECT_EQ(nameCopy.Value(), L"");
    second.SaveSettings();
    EXPECT_EQ(Sea().LookupGetString(L"Second-Name", 0, CString(L"none")), L"");
}

TEST_F(Properties, APropertyThatGoesLeavesItsOwner) {
    CPropertyOwner owner(L"Group", nullptr);
    CIntProperty kept(L"Kept", owner, 1);
    { CIntProperty gone(L"Gone", owner, 2); }
    // `gone` was destroyed at the end of its block, so saving must not reach it any more.
    owner.SaveSettings();
    EXPECT_EQ(Text(L"Group-Kept"), L"1");
    EXPECT_EQ(Text(L"Group-Gone"), L"missing");
}

TEST_F(Properties, AnOwnerOfAnotherSeaWritesThere) {
    CResourceSea other;
    CPropertyOwner owner(L"Group", &other);
    CIntProperty number(L"Number", owner, 0);
    number = 8;
    EXPECT_EQ(other.LookupGetInt(L"Group-Number", 0, -1), 8);
    EXPECT_EQ(Text(L"Group-Number"), L"missing");
}

}  // namespace
