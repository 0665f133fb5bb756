// Trigger information: the record's fields, state texts and the tag in trains.

#include "Sibrant/TriggerInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(TriggerInfo, StateNamesAndOutOfRange) {
    struct Case {
        int state;
        wchar_t const* text;
    } const cases[] = {{0, L"undef"}, {1, L"start"}, {2, L"enter"}, {3, L"leave"},
                       {4, L"inval"}, {5, L"stop"},  {6, L"?"},     {-1, L"?"}};
    for (auto const& c : cases)
        EXPECT_EQ(std::wstring(CTriggerInfo::StateName(static_cast<STriggerInfoPOD::state>(c.state))),
                  std::wstring(c.text))
            << c.state;
}

TEST(TriggerInfo, TagAndLittleEndianId) {
    EXPECT_EQ(std::memcmp(MarshalingYard::ID<CTriggerInfo>::tag(), "TrgI", 4), 0);
    EXPECT_EQ(MarshalingYard::ID<CTriggerInfo>::id(), 0x49677254ul);
}

TEST(TriggerInfo, FieldsSitAtTheirPlacesOfTheRecord) {
    const CTriggerInfo info(7, STriggerInfoPOD::leave, 0x123456789ull);
    uint8_t bytes[32];
    ASSERT_EQ(info.length(), 32u);
    ASSERT_EQ(info.write(bytes), 32);
    const uint8_t expected[32] = {7,    0,    0,    0,    0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0,
                                  0x89, 0x67, 0x45, 0x23, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 32), 0);

    CTriggerInfo viewed;
    EXPECT_EQ(viewed.TriggerId(), -1);
    EXPECT_EQ(viewed.State(), STriggerInfoPOD::undef);
    EXPECT_EQ(viewed.Cell(), 0u);
    static_cast<CSerializable&>(viewed).read(static_cast<void const*>(bytes));
    EXPECT_EQ(viewed.TriggerId(), 7);
    EXPECT_EQ(viewed.State(), STriggerInfoPOD::leave);
    EXPECT_EQ(viewed.Cell(), 0x123456789ull);
}

TEST(TriggerInfo, RecordOfThirtyTwoLittleEndianBytesRoundTrips) {
    CTriggerInfo info;
    EXPECT_EQ(info.TriggerId(), -1);
    EXPECT_EQ(info.length(), 32u);
    info.TriggerId(3);
    info.Position(0x0102);
    info.State(STriggerInfoPOD::leave);
    info.Value(-2);
    info.Cell(0x0004000300020001ull);
    info.Distance(0x0807060504030201ull);
    unsigned char bytes[32] = {};
    info.write(bytes);
    unsigned char const expected[32] = {3, 0, 0, 0, 2, 1, 0, 0, 3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,
                                        1, 0, 2, 0, 3, 0, 4, 0, 1, 2, 3, 4, 5,    6,    7,    8};
    EXPECT_EQ(std::memcmp(bytes, expected, 32), 0);
    CTriggerInfo back;
    back.read(bytes);
    EXPECT_EQ(back.TriggerId(), 3);
    EXPECT_EQ(back.State(), STriggerInfoPOD::leave);
    EXPECT_EQ(back.CellIndex(2), 3);
    EXPECT_EQ(back.Distance(), 0x0807060504030201ull);
}
