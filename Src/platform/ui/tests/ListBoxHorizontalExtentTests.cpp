// The horizontal extent of list boxes, on Qt's offscreen platform: a list with WS_HSCROLL that is
// narrower than its extent scrolls sideways over it, by pixels.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/internal/QtPeer.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace {

enum : UINT {
    IDC_SCROLLED = 1311,
    IDC_UNSCROLLED,
    IDC_ALWAYS
};

const DialogTemplate kExtentTemplate{
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    0,
    260,
    150,
    L"Extent",
    L"MS Shell Dlg",
    8,
    {
        {WC_LISTBOX, IDC_SCROLLED, L"", WS_HSCROLL | WS_VSCROLL | WS_BORDER | WS_VISIBLE, 10, 10, 100, 40},
        {WC_LISTBOX, IDC_UNSCROLLED, L"", WS_VSCROLL | WS_BORDER | WS_VISIBLE, 10, 55, 100, 40},
        {WC_LISTBOX, IDC_ALWAYS, L"", LBS_DISABLENOSCROLL | WS_HSCROLL | WS_VSCROLL | WS_BORDER | WS_VISIBLE, 10, 100,
         100, 40},
    }};

class HorizontalExtent : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(m_dialog.CreateIndirect(kExtentTemplate));
        for (UINT id : {IDC_SCROLLED, IDC_UNSCROLLED, IDC_ALWAYS})
            List(id).AddString(L"A line much wider than the list that shows it, by far");
        m_dialog.ShowWindow(SW_SHOW);
        platform::ui::PumpPending();
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    CListBox& List(UINT id) { return *static_cast<CListBox*>(m_dialog.GetDlgItem(static_cast<int>(id))); }
    QScrollBar* Bar(UINT id) {
        auto* area = qobject_cast<QAbstractScrollArea*>(platform::ui::WidgetOf(List(id).m_hWnd));
        return area ? area->horizontalScrollBar() : nullptr;
    }
    int ClientWidth(UINT id) {
        CRect client;
        List(id).GetClientRect(&client);
        return client.Width();
    }

    CDialog m_dialog;
};

TEST_F(HorizontalExtent, AWiderExtentGivesTheScrollBarTheRestOfItsWidth) {
    EXPECT_EQ(List(IDC_SCROLLED).GetHorizontalExtent(), 0);
    const int extent = 3 * ClientWidth(IDC_SCROLLED);
    List(IDC_SCROLLED).SetHorizontalExtent(extent);
    platform::ui::PumpPending();
    EXPECT_EQ(List(IDC_SCROLLED).GetHorizontalExtent(), extent);
    QScrollBar* bar = Bar(IDC_SCROLLED);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // It scrolls over what the list cannot show.
    EXPECT_EQ(bar->maximum(), extent - ClientWidth(IDC_SCROLLED));

    // Scrolled to the end, the rows stand that many pixels further left.
    CRect before;
    List(IDC_SCROLLED).GetItemRect(0, &before);
    bar->setValue(bar->maximum());
    platform::ui::PumpPending();
    CRect after;
    List(IDC_SCROLLED).GetItemRect(0, &after);
    EXPECT_EQ(before.left - after.left, bar->maximum());

    // The extent outlives the rows; an extent the list holds takes the bar away.
    List(IDC_SCROLLED).ResetContent();
    EXPECT_EQ(List(IDC_SCROLLED).GetHorizontalExtent(), extent);
    List(IDC_SCROLLED).SetHorizontalExtent(ClientWidth(IDC_SCROLLED) / 2);
    platform::ui::PumpPending();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(HorizontalExtent, OnlyAListWithAHorizontalScrollBarScrollsSideways) {
    const int extent = 4 * ClientWidth(IDC_UNSCROLLED);
    List(IDC_UNSCROLLED).SetHorizontalExtent(extent);
    List(IDC_ALWAYS).SetHorizontalExtent(ClientWidth(IDC_ALWAYS) / 2);
    platform::ui::PumpPending();
    EXPECT_EQ(List(IDC_UNSCROLLED).GetHorizontalExtent(), extent);
    ASSERT_NE(Bar(IDC_UNSCROLLED), nullptr);
    EXPECT_FALSE(Bar(IDC_UNSCROLLED)->isVisible());
    EXPECT_EQ(Bar(IDC_UNSCROLLED)->maximum(), 0);
    // LBS_DISABLENOSCROLL keeps the bar, with nothing to scroll.
    ASSERT_NE(Bar(IDC_ALWAYS), nullptr);
    EXPECT_TRUE(Bar(IDC_ALWAYS)->isVisible());
    EXPECT_EQ(Bar(IDC_ALWAYS)->maximum(), 0);
    // A negative extent is none.
    List(IDC_ALWAYS).SetHorizontalExtent(-5);
    EXPECT_EQ(List(IDC_ALWAYS).GetHorizontalExtent(), 0);
}

}  // namespace
