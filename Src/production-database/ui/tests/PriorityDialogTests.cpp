// The priority dialog on Qt's offscreen platform: opened as the module opens it, its list, the
// OK button's state, a real choice and OK, Cancel, and the dialog closed with its module.

#include "production-database/PriorityModule.h"
#include "production-database/ui/PriorityDialog.h"

#include "Bellcove/SeaBase.h"
#include "FacettaTestSupport.h"
#include "platform/core/Thread.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using facettatest::ClickControl;
using facettatest::ControlEnabled;
using facettatest::SelectedComboText;

// Keeps each received value in call order, so an empty vector proves that no callback came and a
// longer one would reveal a second call.
class RecordingCallback : public IntCallback {
public:
    void Call(int value) override { values.push_back(value); }
    std::vector<int> values;
};

// Each test gets a fresh fixture and with it an empty callback, which also serves as the key for
// finding the dialogs opened on it.
class PriorityDialog : public ::testing::Test {
protected:
    void SetUp() override { facettatest::StartWindowsAndSeas(); }
    // A test that stops at a failed ASSERT can leave its dialog open. It is destroyed here, while
    // the callback member it was opened with still exists.
    void TearDown() override {
        for (CPriorityDialog* dialog : CPriorityDialog::DialogsOn(callback))
            dialog->DestroyWindow();
        platform::ui::PumpPending();
    }
    // Opens through the window hook, as the module does.
    CPriorityDialog* Open(int priority) {
        hollet::PriorityWindows* windows = hollet::GetPriorityWindows();
        // EXPECT rather than ASSERT, because ASSERT macros need a function returning void; hence
        // the separate null check on the next line.
        EXPECT_NE(windows, nullptr) << "HolletUi fills the hook";
        if (!windows || !windows->ShowPriorityDialog(priority, callback))
            return nullptr;
        platform::ui::PumpPending();
        auto open = CPriorityDialog::DialogsOn(callback);
        // Null unless exactly one dialog is open on the callback, so the callers' ASSERT_NE also
        // catches a duplicate.
        return open.size() == 1 ? open[0] : nullptr;
    }
    // Joins each entry's text and item data, as in "THREAD_PRIORITY_LOWEST=-2", so one comparison
    // covers names, values and order. Item data is unsigned; the casts through LPARAM to int bring
    // back the negative priorities. A missing list gives an empty vector.
    std::vector<std::wstring> Choices(CPriorityDialog& dialog) {
        auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(CPriorityDialog::IdPriorities));
        std::vector<std::wstring> texts;
        for (int i = 0; list && i < list->GetCount(); ++i) {
            CString text;
            list->GetLBText(i, text);
            texts.emplace_back(text.GetString() + std::wstring(L"=") +
                               std::to_wstring(static_cast<int>(static_cast<LPARAM>(list->GetItemData(i)))));
        }
        return texts;
    }

    RecordingCallback callback;
};

TEST_F(PriorityDialog, ListsTheFivePrioritiesAndSelectsTheCurrentOne) {
    CPriorityDialog* dialog = Open(THREAD_PRIORITY_BELOW_NORMAL);
    ASSERT_NE(dialog, nullptr);
    CString caption;
    dialog->GetWindowText(caption);
    EXPECT_EQ(caption, L"Set Main Thread Priority");
    EXPECT_EQ(facettatest::ControlText(*dialog, CPriorityDialog::IdLabel), L"Select main thread priority: ");
    EXPECT_EQ(Choices(*dialog),
              (std::vector<std::wstring>{L"THREAD_PRIORITY_HIGHEST=2", L"THREAD_PRIORITY_ABOVE_NORMAL=1",
                                         L"THREAD_PRIORITY_NORMAL=0", L"THREAD_PRIORITY_BELOW_NORMAL=-1",
                                         L"THREAD_PRIORITY_LOWEST=-2"}));
    EXPECT_EQ(SelectedComboText(*dialog, CPriorityDialog::IdPriorities), L"THREAD_PRIORITY_BELOW_NORMAL");
    EXPECT_TRUE(ControlEnabled(*dialog, IDOK));
    EXPECT_GT(facettatest::RenderPicture(*dialog, "hollet-priority-dialog.png"), 0U);
}

// Time critical is a valid thread priority but not one of the five entries, so nothing in the list
// can match it.
TEST_F(PriorityDialog, AStoredFifteenShowsNoSelectionWithOkDisabledUntilAPriorityIsChosen) {
    CPriorityDialog* dialog = Open(THREAD_PRIORITY_TIME_CRITICAL);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SelectedComboText(*dialog, CPriorityDialog::IdPriorities), L"");
    EXPECT_FALSE(ControlEnabled(*dialog, IDOK));
    EXPECT_GT(facettatest::RenderPicture(*dialog, "hollet-priority-dialog-no-selection.png"), 0U);
    // Return on the disabled OK does nothing.
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    platform::ui::PumpPending();
    EXPECT_TRUE(callback.values.empty());
    ASSERT_EQ(CPriorityDialog::DialogsOn(callback).size(), 1U) << "still open";

    // A choice made with the keyboard, as a user makes it.
    CWnd* list = dialog->GetDlgItem(CPriorityDialog::IdPriorities);
    list->SetFocus();
    // With nothing selected, Down moves to the first entry, which is the highest priority.
    platform::ui::SendKey(list->m_hWnd, VK_DOWN);
    platform::ui::PumpPending();
    EXPECT_EQ(SelectedComboText(*dialog, CPriorityDialog::IdPriorities), L"THREAD_PRIORITY_HIGHEST");
    EXPECT_TRUE(ControlEnabled(*dialog, IDOK));
    ASSERT_TRUE(ClickControl(*dialog, IDOK));
    // Comparing the whole vector checks both the value and that OK called back once only.
    EXPECT_EQ(callback.values, std::vector<int>{THREAD_PRIORITY_HIGHEST});
    EXPECT_TRUE(CPriorityDialog::DialogsOn(callback).empty()) << "closed and gone";
}

TEST_F(PriorityDialog, CancelClosesWithoutCallingBack) {
    CPriorityDialog* dialog = Open(THREAD_PRIORITY_NORMAL);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ClickControl(*dialog, IDCANCEL));
    EXPECT_TRUE(callback.values.empty());
    EXPECT_TRUE(CPriorityDialog::DialogsOn(callback).empty());
}

TEST_F(PriorityDialog, TheModuleOpensItsDialogAndClosesItWhenItGoes) {
    // On the heap, because the test has to end the module's life while its dialogs are still open.
    auto* module = new CPriorityModule;
    module->Create(L"Prio", nullptr);
    module->OnPopupDialog();
    module->OnPopupDialog();
    platform::ui::PumpPending();
    // These dialogs hang on the module's own callback, so TearDown does not find them; deleting
    // the module has to close them.
    ASSERT_EQ(CPriorityDialog::DialogsOn(module->Callback()).size(), 2U) << "one dialog per call";
    EXPECT_EQ(CPriorityDialog::DialogsOn(module->Callback())[0]->Priority(), module->Priority());
    // The address has to be taken before the delete, as the module cannot be asked for it
    // afterwards.
    IntCallback* gone = &module->Callback();
    delete module;
    platform::ui::PumpPending();
    EXPECT_TRUE(CPriorityDialog::DialogsOn(*gone).empty());
}

}  // namespace
