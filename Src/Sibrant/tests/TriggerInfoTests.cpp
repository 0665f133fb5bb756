// Trigger information: state texts and the tag in trains.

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
