// The context menus of the measuring station and the evaluation sequencer, built through the
// window hook that VerdanUi fills.

#include "SeaTestSupport.h"
#include "evaluation/MainStation.h"
#include "evaluation/QEvSequencer.h"
#include "evaluation/VerdanWindows.h"

#include "Bellcove/SeaBase.h"

#include "platform/ui/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One menu entry as a test expects it; the defaulted comparison lets whole menus be compared as
// vectors, order included.
struct MenuItem {
    std::wstring text;
    unsigned int id;
    bool checked;
    bool operator==(MenuItem const&) const = default;
};

// Reads the menu by position, so the vector keeps the display order; submenus are not descended
// into.
std::vector<MenuItem> Items(CMenu& menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        // The state is a set of flags, so the check mark has to be masked out of it.
        bool const checked = (menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
        items.push_back({text.GetString(), menu.GetMenuItemID(i), checked});
    }
    return items;
}

class VerdanWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running on a menu that was never created.
        ASSERT_TRUE(m_menu.CreatePopupMenu());
        // The entry that is already there takes id 300, and the tests expect the added entries to
        // count on from 301.
        m_menu.AppendMenu(MF_STRING, 300, L"Module Info");
    }

    seatest::ScopedSeas m_seas;
    CMenu m_menu;
};

TEST_F(VerdanWindowsTest, HookIsFilledWhenTheLibraryLoads) { EXPECT_NE(verdan::GetVerdanWindows(), nullptr); }

TEST_F(VerdanWindowsTest, StationMenuCarriesItsDebugFlags) {
    CMainStation station;
    station.ProcessContextMenu(2);
    EXPECT_EQ(station.BuildContextMenu(&m_menu), 1);
    // Command 2 has checked id 302, two above the existing 300. The first new entry goes in front
    // of Module Info, the others behind it.
    EXPECT_EQ(Items(m_menu), (std::vector<MenuItem>{{L"Debug mode (final)", 301, false},
                                                    {L"Module Info", 300, false},
                                                    {L"Debug mode (spectral tracks)", 302, true},
                                                    {L"Debug mode (other tracks)", 303, false}}));
}

TEST_F(VerdanWindowsTest, SequencerMenuChoosesTheVerbosity) {
    CQEvSequencer sequencer;
    sequencer.ProcessContextMenu(2);
    EXPECT_EQ(sequencer.BuildContextMenu(&m_menu), 1);
    // The popup and Module Info. The ASSERT forms end the test before a missing popup could be
    // used.
    ASSERT_EQ(m_menu.GetMenuItemCount(), 2);
    CString title;
    m_menu.GetMenuString(0, title, MF_BYPOSITION);
    EXPECT_EQ(title, CString(L"Debug"));
    CMenu* popup = m_menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Items(*popup),
              (std::vector<MenuItem>{{L"Off", 301, false}, {L"Results", 302, true}, {L"Events", 303, false}}));
}

}  // namespace
