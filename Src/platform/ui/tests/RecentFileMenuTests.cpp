// The recent-file list shown in a frame's menu at its placeholder item.

#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/RecentFileMenu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace recent_file_menu_tests {

// Shows a recent-file list in a frame's File popup and compares the whole menu with the expected
// items. Opening is simulated by sending WM_INITMENUPOPUP, which makes the frame run its update
// handlers; the handler for the placeholder's id then replaces that item with the list's entries.
// The fixture keeps the frame and the popup's handle, so one menu is opened repeatedly while the
// list grows, reorders and empties.
constexpr UINT kFirst = 57616;
constexpr UINT kOpen = 57601;
constexpr UINT kExit = 57665;

class RecentFrame : public CFrameWnd {
public:
    // Holds at most four entries. They take consecutive ids from kFirst, so 57616 to 57619 must
    // stay free of other commands.
    CRecentFileList list{kFirst, L"Recent File List", L"File%d", 4};

protected:
    void OnUpdateRecent(CCmdUI* ui) { platform::ui::UpdateRecentFileMenu(list, ui); }
    // The check mark is a probe: Exit sits behind the entries, so its mark shows that updating
    // went on past the items inserted before it.
    void OnUpdateExit(CCmdUI* ui) { ui->SetCheck(1); }
    // Empty but needed: a frame greys menu commands that have no handler, and the tests expect
    // "&Open..." enabled.
    void OnOpen() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RecentFrame, CFrameWnd)
ON_COMMAND(kOpen, OnOpen)
ON_UPDATE_COMMAND_UI(kFirst, OnUpdateRecent)
ON_UPDATE_COMMAND_UI(kExit, OnUpdateExit)
END_MESSAGE_MAP()

class RecentFileMenu : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
    // The frame is not deleted here, because a CFrameWnd deletes itself when its window is
    // destroyed.
    void TearDown() override {
        if (m_frame != nullptr && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
    }
    // Uses fatal assertions, which merely return from this function. Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Make() {
        m_frame = new RecentFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, L"recent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        CMenu bar;
        ASSERT_TRUE(bar.CreateMenu());
        CMenu file;
        ASSERT_TRUE(file.CreatePopupMenu());
        file.AppendMenu(MF_STRING, kOpen, L"&Open...");
        file.AppendMenu(MF_STRING, kFirst, L"Recent File");
        file.AppendMenu(MF_SEPARATOR);
        file.AppendMenu(MF_STRING, kExit, L"E&xit");
        // Detached so that the local CMenu does not destroy the popup on leaving; the bar owns it
        // once it is appended.
        m_file = file.Detach();
        bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_file), L"&File");
        ASSERT_TRUE(m_frame->SetMenu(&bar));
        // The window owns the bar after SetMenu, so the local object must let go of it too.
        bar.Detach();
    }
    // The popup as it opens: text, id, greyed and checked of each item.
    struct Item {
        std::wstring text;
        UINT id;
        bool greyed;
        bool checked;
        bool operator==(Item const&) const = default;
    };
    std::vector<Item> Opened() {
        // Sent, not posted, so the handlers have finished before the items are read. The count is
        // taken afresh in the loop, as they may have changed it.
        m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m_file), 0);
        std::vector<Item> items;
        for (int i = 0; i < ::GetMenuItemCount(m_file); ++i) {
            wchar_t text[128] = {};
            ::GetMenuString(m_file, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            UINT const state = ::GetMenuState(m_file, static_cast<UINT>(i), MF_BYPOSITION);
            items.push_back({text, ::GetMenuItemID(m_file, i), (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0});
        }
        return items;
    }

    RecentFrame* m_frame = nullptr;
    HMENU m_file = nullptr;
};

TEST_F(RecentFileMenu, ThePlaceholderGivesWayToTheEntriesAndComesBackGreyedWhenTheListEmpties) {
    ASSERT_NO_FATAL_FAILURE(Make());
    using Items = std::vector<Item>;
    Items const empty{{L"&Open...", kOpen, false, false},
                      {L"Recent File", kFirst, true, false},
                      {L"", 0, false, false},
                      {L"E&xit", kExit, false, true}};
    EXPECT_EQ(Opened(), empty);

    m_frame->list.Add(L"/data/first.bse");
    m_frame->list.Add(L"/data/second.mzq");
    Items const two{{L"&Open...", kOpen, false, false},
                    {L"&1 /data/second.mzq", kFirst, false, false},
                    {L"&2 /data/first.bse", kFirst + 1, false, false},
                    {L"", 0, false, false},
                    {L"E&xit", kExit, false, true}};
    EXPECT_EQ(Opened(), two) << "the items after the entries are still updated";
    EXPECT_EQ(Opened(), two) << "opened again: the same items, not twice";

    // Adding a known file moves it to the front instead of listing it twice. After "third" the
    // order is third, first, second: three entries plus Open, the separator and Exit make six
    // items.
    m_frame->list.Add(L"/data/first.bse");
    m_frame->list.Add(L"/data/third.bse");
    std::vector<Item> const three = Opened();
    ASSERT_EQ(three.size(), 6u);
    EXPECT_EQ(three[1], (Item{L"&1 /data/third.bse", kFirst, false, false}));
    EXPECT_EQ(three[2], (Item{L"&2 /data/first.bse", kFirst + 1, false, false}));
    EXPECT_EQ(three[3], (Item{L"&3 /data/second.mzq", kFirst + 2, false, false}));

    // Removing index 0 repeatedly empties the list, as the rest move up each time.
    while (m_frame->list.GetCount() > 0)
        m_frame->list.Remove(0);
    EXPECT_EQ(Opened(), empty) << "the placeholder's own text, greyed";
}

}  // namespace recent_file_menu_tests
