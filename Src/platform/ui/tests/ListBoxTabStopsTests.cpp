// Tab stops of list boxes with LBS_USETABSTOPS, on Qt's offscreen platform: a tab moves the text
// on to the next stop, in dialog units of the list's font.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

enum : UINT {
    IDC_TABBED = 1301,
    IDC_PLAIN
};

const DialogTemplate kTabTemplate{
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    0,
    260,
    100,
    L"Tab stops",
    L"MS Shell Dlg",
    8,
    {
        {WC_LISTBOX, IDC_TABBED, L"", LBS_USETABSTOPS | WS_BORDER | WS_VISIBLE, 10, 10, 240, 40},
        {WC_LISTBOX, IDC_PLAIN, L"", WS_BORDER | WS_VISIBLE, 10, 55, 240, 40},
    }};

class TabStops : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(m_dialog.CreateIndirect(kTabTemplate));
        List().AddString(L"\tX");
        m_dialog.ShowWindow(SW_SHOW);
        platform::ui::PumpPending();
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    CListBox& List(UINT id = IDC_TABBED) { return *static_cast<CListBox*>(m_dialog.GetDlgItem(id)); }

    // The leftmost dark pixel of the first row, in the dialog's client coordinates.
    int TextStart() {
        List().Invalidate();
        platform::ui::PumpPending();
        platform::testing::TempFolder temp;
        const auto file = temp / "tab-stops.png";
        platform::ui::RenderToPng(m_dialog, file.wstring().c_str());
        QImage picture(QString::fromStdString(file.string()));
        CRect row;
        List().GetItemRect(0, &row);
        List().ClientToScreen(&row);
        m_dialog.ScreenToClient(&row);
        for (int x = row.left + 1; x < row.right - 1; ++x)
            for (int y = row.top + 1; y < row.bottom - 1; ++y)
                if (picture.pixelColor(x, y).lightness() < 100)
                    return x;
        return -1;
    }

    CDialog m_dialog;
};

TEST_F(TabStops, ATabMovesTheTextToTheNextStopInDialogUnits) {
    const double perUnit = platform::ui::DialogBaseUnits(L"MS Shell Dlg", 8).cx / 4.0;
    const int byDefault = TextStart();  // a stop every 32 units
    ASSERT_GT(byDefault, 0);
    EXPECT_TRUE(List().SetTabStops(20));
    const int at20 = TextStart();
    EXPECT_TRUE(List().SetTabStops(60));
    const int at60 = TextStart();
    EXPECT_NEAR(at60 - at20, 40 * perUnit, 2.0);
    EXPECT_NEAR(byDefault - at20, 12 * perUnit, 2.0);
    int stops[] = {50, 70};
    EXPECT_TRUE(List().SetTabStops(2, stops));
    EXPECT_NEAR(TextStart() - at20, 30 * perUnit, 2.0);
    // Without values the stops are 2 units apart: the text hardly moves.
    List().SetTabStops();
    EXPECT_NEAR(TextStart() - at20, -18 * perUnit, 2.0);
    int refused[] = {10, -5};
    EXPECT_FALSE(List().SetTabStops(2, refused));
}

TEST_F(TabStops, AListWithoutTheStyleTakesNoTabStops) { EXPECT_FALSE(List(IDC_PLAIN).SetTabStops(20)); }

}  // namespace
