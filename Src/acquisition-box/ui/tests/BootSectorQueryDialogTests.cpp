// The boot-sector choice on Qt's offscreen platform: its texts, the three sectors, OK giving
// 0x100 with the chosen sector number and Cancel the plain result.

#include "acquisition-box/ui/BootSectorQueryDialog.h"

#include "acquisition-box/FenwickWindows.h"

#include "FacettaTestSupport.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Query = CBootSectorQueryDialog;

// The fixture holds no state; it only makes sure that the suite's one-time setup has run before a
// test creates a window.
class BootSectorQuery : public ::testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test, so the window platform is up
    // before a dialog or the window hook needs it.
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
};

// Reads the text through the control's id, so it has to run while the window still exists, that
// is, inside a step of the modal loop.
std::wstring QueryText(CWnd& window, int id) {
    CString text;
    window.GetDlgItemText(id, text);
    return text.GetString();
}

// Imitates a button click with WM_COMMAND and a zero control handle. SendMessage returns only
// after the handler has run, so the dialog's reaction is complete when this returns.
void QueryClick(CWnd& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// The cast is unchecked and the result is dereferenced at once: call it only while the dialog's
// controls exist, which here means from a step that DuringModal runs.
CComboBox& QuerySectors(Query& dialog) { return *static_cast<CComboBox*>(dialog.GetDlgItem(Query::IdSector)); }

TEST_F(BootSectorQuery, OkGivesTheChosenSectorWithTheChoiceBitAndCancelThePlainResult) {
    struct Case {
        int select;
        int button;
        INT_PTR result;
    };
    // An OK result is 0x100 plus the one-based sector number: index 1 gives 0x100 + 2 = 0x102. The
    // last case chooses index 2 and cancels, so a result that still carried the choice would show
    // up as 0x103.
    Case const cases[] = {{1, IDOK, 0x102}, {0, IDOK, 0x101}, {2, IDOK, 0x103}, {2, IDCANCEL, IDCANCEL}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.select);
        // A new dialog for each case keeps one case's selection out of the next.
        Query dialog;
        INT_PTR result = 0;
        // DoModal blocks, so the selection and the click are handed over as a step to be run while
        // the dialog is open. The click must come last, because it ends the modal loop.
        size_t const ran = facettatest::DuringModal([&] { result = dialog.DoModal(); }, {[&] {
                                                        QuerySectors(dialog).SetCurSel(c.select);
                                                        QueryClick(dialog, c.button);
                                                    }});
        // One step was given and one must have run; otherwise the result below would not stem from
        // the click.
        EXPECT_EQ(ran, 1u);
        EXPECT_EQ(result, c.result);
        // The chosen index is compared for OK only. The low byte alone gives the sector number:
        // 0x103 & 0xFF is 3 for index 2.
        if (c.button == IDOK) {
            EXPECT_EQ(dialog.SectorIndex(), c.select);
            EXPECT_EQ(result & 0xFF, c.select + 1);
        }
    }
}

TEST_F(BootSectorQuery, TheDialogOffersThreeSectorsTheFirstChosenAndWarnsOfTheDuration) {
    Query dialog;
    std::wstring caption;
    std::vector<std::wstring> entries;
    // Starts at -1 so that a step that never ran cannot pass for the expected selection 0.
    int selected = -1;
    std::wstring intro;
    std::wstring warning;
    std::wstring label;
    // Everything is copied into locals while the controls exist and compared after the dialog has
    // closed. Cancel at the end of the step lets DoModal return.
    facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                 CString text;
                                 dialog.GetWindowText(text);
                                 caption = text.GetString();
                                 for (int i = 0; i < QuerySectors(dialog).GetCount(); ++i) {
                                     QuerySectors(dialog).GetLBText(i, text);
                                     entries.push_back(text.GetString());
                                 }
                                 selected = QuerySectors(dialog).GetCurSel();
                                 intro = QueryText(dialog, Query::IdIntro);
                                 label = QueryText(dialog, Query::IdSectorLabel);
                                 warning = QueryText(dialog, Query::IdWarning);
                                 QueryClick(dialog, IDCANCEL);
                             }});
    EXPECT_EQ(caption, L"Bootsektorauswahl");
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"1", L"2", L"3"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(intro, L"Es sind drei Bootsektoren verf\u00fcgbar. Bitte w\u00e4hlen Sie denjenigen aus, den Sie "
                     L"\u00fcberschreiben m\u00f6chten.");
    EXPECT_EQ(label, L"Sektor");
    EXPECT_EQ(warning, L"Dr\u00fccken von \"OK\" startet den Schreibvorgang. Der dauert etwa 10 Minuten und darf "
                       L"nicht unterbrochen werden.");
    // The selection was never touched, so the index still names the first sector after Cancel.
    EXPECT_EQ(dialog.SectorIndex(), 0);
}

}  // namespace

namespace {

// The box library asks through its window hook: the same dialog, its result as it gave it.
TEST_F(BootSectorQuery, TheWindowHookAsksWithTheDialog) {
    fenwick::FenwickWindows* windows = fenwick::GetFenwickWindows();
    // An assertion rather than an expectation, since the pointer is used in the loop below.
    ASSERT_NE(windows, nullptr);
    struct Case {
        int select;
        int button;
        int result;
    };
    for (Case const& c : {Case{2, IDOK, 0x103}, Case{0, IDCANCEL, IDCANCEL}}) {
        int result = 0;
        // Shared by reference among the copies of the step below, so that one success stops the
        // rest.
        bool answered = false;
        // The dialog is made inside the hook: it is found as the active window, which a loaded
        // machine may report a few ticks late, so each tick tries until it is there.
        auto const answer = [&] {
            // Ticks left over after the answer do nothing, so the button is clicked once only.
            if (answered)
                return;
            CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
            // The active window may be missing or a different one; the sector control is what
            // identifies the dialog.
            if (dialog == nullptr || dialog->GetDlgItem(Query::IdSector) == nullptr)
                return;
            static_cast<CComboBox*>(dialog->GetDlgItem(Query::IdSector))->SetCurSel(c.select);
            // Set before the click: if the click lets further ticks run, they already find the
            // question answered.
            answered = true;
            QueryClick(*dialog, c.button);
        };
        // The step is repeated 500 times, which bounds the number of tries. The copies hold
        // references, so they work on the same case and the same flag.
        facettatest::DuringModal([&] { result = windows->QueryBootSector(); },
                                 std::vector<std::function<void()>>(500, answer));
        // Tells a dialog that was never found apart from one that gave a wrong result.
        EXPECT_TRUE(answered);
        EXPECT_EQ(result, c.result);
    }
}

// A transfer's progress window comes up and goes with the object the hook gives.
TEST_F(BootSectorQuery, TheWindowHookGivesAProgressWindow) {
    // The hook hands over ownership, so the window's life is tied to this pointer.
    std::unique_ptr<fenwick::FlashProgress> progress = fenwick::GetFenwickWindows()->MakeFlashProgress();
    ASSERT_NE(progress, nullptr);
    progress->Caption(L"Transfering data...");
    // The range is set before the position moves; the values 4 and 7 both lie within 10.
    progress->Range(10);
    progress->Show();
    progress->Advance(4);
    progress->Position(7);
    // Destroys the object while the test is still running, so that taking the window down is part
    // of what is exercised.
    progress.reset();
}

}  // namespace
