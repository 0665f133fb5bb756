// The statistics dialog of a thread head: its rows for the two message queues and the buffer
// wires, the refresh of counts and fill, the reset of the queues and the single window.

#include "NodaraWindowTestSupport.h"

#include "module-framework/BufferWire.h"
#include "module-framework/ThreadHead.h"
#include "module-framework/ui/ThreadHeadDialog.h"
#include "module-framework/TrainWires.h"

#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

// The tree is a base class and the report recorder a member, so the recorder is constructed after
// the tree and destroyed before it.
class ThreadHeadDialog : public ::testing::Test, public nodarawindowtest::ModuleTree {
protected:
    // A thread head on the main thread, paired at "$Create" so no worker is needed.
    CThreadHead* MakeHead(int wires) {
        auto* head = Add<CThreadHeadMT>(L"Head", L"Head A");
        for (int i = 0; i < wires; ++i) {
            // One character numbers each wire, so `wires` has to stay at ten or below for the
            // names to end in a digit. Two wires give "In0" with "Wire A" and "In1" with "Wire B".
            CString const name = CString(L"In") + static_cast<wchar_t>(L'0' + i);
            Add<CtBufferWire>(name, CString(L"Wire ") + static_cast<wchar_t>(L'A' + i), head);
        }
        // The output wires all carry the display name "Relay", which differs from the "Wire A",
        // "Wire B" names of the buffer wires.
        for (int i = 0; i < wires; ++i)
            Add<CtOutputWire>(CString(L"Out") + static_cast<wchar_t>(L'0' + i), L"Relay", head);
        // The whole tree has to stand before this point: PostCreate and then the create broadcast
        // run over the modules added so far, and a test that needs a further module at creation
        // adds it before calling MakeHead.
        root.PostCreate();
        Broadcast(1);
        return head;
    }
    // Puts `count` packets into a queue and takes `taken` of them out again.
    static void Traffic(CThreadPipeScdp& queue, int count, int taken) {
        // One packet serves for all pushes because only the number of pushes matters. The queue is
        // left holding `count - taken` packets: 5 and 3 leave two behind and show as "5/3".
        CSimpleCallbackDataPacket const packet;
        for (int i = 0; i < count; ++i)
            queue.Push(&packet, false);
        for (int i = 0; i < taken; ++i)
            queue.NextOne();
    }
    static CString Cell(CThreadHeadDialog& dialog, int row, int column) {
        return dialog.List().GetItemText(row, column);
    }

    seatest::ReportRecorder reports;
};

TEST_F(ThreadHeadDialog, WithoutBufferWiresShowsTheTwoQueueRows) {
    CThreadHead* head = MakeHead(0);
    head->OnPopupDialog();
    // The dialog object belongs to the head and exists before the popup; the popup only opens its
    // window.
    CThreadHeadDialog& dialog = *CThreadHeadDialog::Of(*head);
    ASSERT_TRUE(dialog.IsDialogOpen());
    ASSERT_EQ(dialog.List().GetItemCount(), 2);
    EXPECT_EQ(Cell(dialog, 0, 0), CString(L"Messages --> WT"));
    EXPECT_EQ(Cell(dialog, 1, 0), CString(L"Messages --> MT"));
    EXPECT_EQ(Cell(dialog, 0, 1), CString(L"0/0"));
}

TEST_F(ThreadHeadDialog, ShowsTheQueuesAndTheWiresWithTheirCounts) {
    CThreadHead* head = MakeHead(2);
    ASSERT_EQ(head->BufferWires().size(), 2u);
    // The two queues get different traffic, so swapped rows would be noticed: row 0 must show 5/3
    // and row 1 must show 4/4.
    Traffic(head->WtMessageQueue(), 5, 3);
    Traffic(head->MtMessageQueue(), 4, 4);
    head->OnPopupDialog();
    CThreadHeadDialog& dialog = *CThreadHeadDialog::Of(*head);
    CXListCtrl& list = dialog.List();
    ASSERT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(Cell(dialog, 0, 1), CString(L"5/3"));
    EXPECT_EQ(Cell(dialog, 1, 1), CString(L"4/4"));
    // The wire rows follow the two queue rows in the order in which MakeHead added the wires. No
    // train has passed through them, hence 0/0.
    EXPECT_EQ(Cell(dialog, 2, 0), CString(L"Wire A"));
    EXPECT_EQ(Cell(dialog, 3, 0), CString(L"Wire B"));
    EXPECT_EQ(Cell(dialog, 2, 1), CString(L"0/0"));

    // The progress cells: green while no queue ran full, the balloon size in the text format.
    for (int row = 0; row < 4; ++row) {
        XLISTCTRLDATA const* cell = list.GetRowItemDataDirect(row, 2);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->crBackground, CThreadHeadDialog::kFine) << row;
        EXPECT_EQ(cell->crMarker, RGB(255, 255, 255));
    }
    CString balloon;
    // The doubled percent sign survives formatting as a single one, so for a balloon size of 100
    // the expected text is "%d / 100", a format into which the list puts the progress value
    // itself.
    balloon.Format(L"%%d / %u", head->WtMessageQueue().BalloonSize());
    EXPECT_EQ(list.GetRowItemDataDirect(0, 2)->ExtraOrDefault().progressFormat, balloon);
    // A wire row carries no progress format of its own.
    EXPECT_TRUE(list.GetRowItemDataDirect(2, 2)->ExtraOrDefault().progressFormat.IsEmpty());

    // Update reads the statistics again.
    Traffic(head->WtMessageQueue(), 2, 0);
    // SendMessage returns only after the handler has run, so the cell can be read on the next
    // line. The counts are running totals: 5 + 2 pushed and still 3 taken give 7/3.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CThreadHeadDialog::IdUpdate, BN_CLICKED), 0);
    EXPECT_EQ(Cell(dialog, 0, 1), CString(L"7/3"));
    // The size only matters for the picture rendered next; SWP_NOMOVE makes the two zero
    // coordinates irrelevant.
    dialog.SetWindowPos(nullptr, 0, 0, 640, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, facettatest::PicturePath("thread-head-statistics.png")));
}

TEST_F(ThreadHeadDialog, AQueueThatRanFullTurnsRed) {
    CThreadHead* head = MakeHead(0);
    CThreadPipeScdp& queue = head->MtMessageQueue();
    // One packet more than the balloon size, with none taken out, is what makes the queue count as
    // having run full.
    Traffic(queue, static_cast<int>(queue.BalloonSize()) + 1, 0);
    head->OnPopupDialog();
    CThreadHeadDialog& dialog = *CThreadHeadDialog::Of(*head);
    EXPECT_EQ(dialog.List().GetRowItemDataDirect(1, 2)->crBackground, CThreadHeadDialog::kRanFull);
    // The colour is decided for each queue separately, so the untouched queue in row 0 stays
    // green.
    EXPECT_EQ(dialog.List().GetRowItemDataDirect(0, 2)->crBackground, CThreadHeadDialog::kFine);
    EXPECT_GT(dialog.List().GetRowItemDataDirect(1, 2)->ExtraOrDefault().progress, 0);
}

TEST_F(ThreadHeadDialog, ResetClearsTheQueuesButNotTheWires) {
    // This source sits directly under the root and shares its display name with the buffer wire
    // MakeHead adds. It comes first so that it is already in the tree when MakeHead runs
    // PostCreate and the create broadcast.
    Add<CtOutputWire>(L"Source", L"Wire A");
    CThreadHead* head = MakeHead(1);
    Traffic(head->WtMessageQueue(), 3, 1);
    CtBufferWire* wire = head->BufferWires().front();
    // The wire may already be enabled after the broadcast. Otherwise an empty handler connects it,
    // so the train below is scheduled on an enabled wire either way.
    if (!wire->IsEnabled()) {
        ASSERT_TRUE(wire->Connect([](CTrain const&) {}));
    }
    CTrain const train;
    wire->ScheduleData(train);
    head->OnPopupDialog();
    CThreadHeadDialog& dialog = *CThreadHeadDialog::Of(*head);
    // The exact counts are not fixed here, only remembered. They must differ from 0/0, or the
    // comparison after the reset could not tell a kept count from a cleared one.
    CString const wireCounts = Cell(dialog, 2, 1);
    EXPECT_NE(wireCounts, CString(L"0/0"));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CThreadHeadDialog::IdReset, BN_CLICKED), 0);
    EXPECT_EQ(Cell(dialog, 0, 1), CString(L"0/0"));
    EXPECT_EQ(Cell(dialog, 2, 1), wireCounts);
}

TEST_F(ThreadHeadDialog, TextsFollowTheThreadLanguage) {
    struct Case {
        LANGID language;
        wchar_t const* heading;
        wchar_t const* update;
        wchar_t const* reset;
        wchar_t const* channel;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Durchleitungs-Statistik:", L"Aktualisieren", L"R\u00FCcksetzen",
         L"Kanal"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Transfer Statistics:", L"Update", L"Reset", L"Channel"},
    };
    CThreadHead* head = MakeHead(0);
    for (Case const& c : cases) {
        // The language is set before the popup because the texts are taken when the window opens.
        // Each pass therefore closes the dialog again, and the same head serves both languages.
        platform::SetResourceLanguage(c.language);
        head->OnPopupDialog();
        CThreadHeadDialog& dialog = *CThreadHeadDialog::Of(*head);
        ASSERT_TRUE(dialog.IsDialogOpen());
        CString heading, update, reset;
        dialog.GetDlgItem(CThreadHeadDialog::IdHeading)->GetWindowText(heading);
        dialog.GetDlgItem(CThreadHeadDialog::IdUpdate)->GetWindowText(update);
        dialog.GetDlgItem(CThreadHeadDialog::IdReset)->GetWindowText(reset);
        EXPECT_EQ(heading, CString(c.heading)) << c.language;
        EXPECT_EQ(update, CString(c.update)) << c.language;
        EXPECT_EQ(reset, CString(c.reset)) << c.language;
        wchar_t header[64] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        // For LVCF_TEXT the caller supplies the buffer; the column text is copied into `header`,
        // and the size counts characters including the terminator.
        column.pszText = header;
        column.cchTextMax = 64;
        ASSERT_TRUE(dialog.List().GetColumn(0, &column));
        EXPECT_EQ(CString(header), CString(c.channel)) << c.language;
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_FALSE(dialog.IsDialogOpen());
    }
    // The language is global to the following tests, so it is put back to neutral.
    platform::SetResourceLanguage(0);
}

TEST_F(ThreadHeadDialog, IsMadeWithTheModuleAndKeepsTheDisplayNameItHadThen) {
    CThreadHead* head = MakeHead(0);
    ASSERT_NE(CThreadHeadDialog::Of(*head), nullptr) << "made before the first popup";
    // The rename comes after the dialog was made but before its window first opens, which shows
    // that the title is fixed when the dialog is made and not at the popup.
    head->SetUserIfName(L"Renamed");
    head->OnPopupDialog();
    CThreadHeadDialog& dialog = *CThreadHeadDialog::Of(*head);
    ASSERT_TRUE(dialog.IsDialogOpen());
    CString title;
    dialog.GetWindowText(title);
    EXPECT_EQ(title, CString(L"Head A"));
}

TEST_F(ThreadHeadDialog, OpeningTwiceKeepsOneWindowAndOkCloses) {
    CThreadHead* head = MakeHead(1);
    head->OnPopupDialog();
    CThreadHeadDialog& dialog = *CThreadHeadDialog::Of(*head);
    HWND const first = dialog.GetSafeHwnd();
    head->OnPopupDialog();
    EXPECT_EQ(dialog.GetSafeHwnd(), first);
    // Two queue rows and one wire row. A second popup that filled the list again without clearing
    // it would show six.
    EXPECT_EQ(dialog.List().GetItemCount(), 3);
    // Closing ends the window but not the dialog object, so the reference stays usable for the
    // reopening below.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(dialog.IsDialogOpen());
    // Reopened, it is filled afresh.
    head->OnPopupDialog();
    EXPECT_TRUE(dialog.IsDialogOpen());
    EXPECT_EQ(dialog.List().GetItemCount(), 3);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(dialog.IsDialogOpen());
}

}  // namespace
