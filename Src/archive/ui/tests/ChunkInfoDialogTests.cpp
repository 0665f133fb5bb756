// The archive reader's chunk-information dialog and its chunk-tree window on Qt's offscreen
// platform: the entry shown, only ticked properties reaching another entry, the kind list with its
// separator line, and the tree window that closes with its reader.

#include "CairnelTestSupport.h"
#include "CairnelUiTestSupport.h"

#include "archive/ArchiveDialogs.h"
#include "archive/GtrExtraktor.h"
#include "archive/ui/CairnelUiLibrary.h"
#include "archive/ui/ChunkInfoDialog.h"

#include "module-framework/ui/ModuleTree.h"
#include "module-framework/ui/ModuleTreeWindow.h"

#include "FacettaTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Frame.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the call, which shows a modal dialog, with the steps on a timer.
void ChunkRunModal(std::function<void()> const& call, std::vector<std::function<void()>> steps) {
    // The count is taken first because std::move hands the vector away; DuringModal must return
    // the same number, so a step that was left out fails the test.
    size_t const count = steps.size();
    EXPECT_EQ(facettatest::DuringModal(call, std::move(steps)), count);
}

// Asked for inside a step, while the modal call is still running; the steps check the result for
// null before they use it.
CGtrChunkInfoDialog* ShownChunkDialog() { return CGtrChunkInfoDialog::Shown(); }

// The tests rely on these values: in German, kind 12 reads "untere Lernschranke" and verdict 1
// reads "i.O.". CTime takes the date as local time, and GetTime turns it into the number stored in
// the entry.
CGtrChunkInfo Entry() {
    CGtrChunkInfo entry;
    entry.m_typeName = L"Getriebe A";
    entry.m_baseType = L"Basis";
    entry.m_serial = L"S-1";
    entry.m_bench = L"P1";
    entry.m_verdict = 1;
    entry.m_kind = 12;
    entry.m_time = CTime(2024, 3, 15, 10, 20, 30).GetTime();
    return entry;
}

// Gives each test a main window and a reader of its own. The reader is a member, so it is built
// before SetUp runs and destroyed only after TearDown has closed the main window.
class ChunkInfoDialogTest : public ::testing::Test {
protected:
    // The window system is started before the main window is created. A failed assertion in Open
    // returns only from Open, but gtest then skips the test body and still runs TearDown.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        m_main.Open();
    }
    // Pumping after Close lets messages left over from closing the window run in this test instead
    // of the next one.
    void TearDown() override {
        m_main.Close();
        platform::ui::PumpPending();
    }
    cairnel_test::MainWindowForTests m_main;
    CGtrExtraktor m_reader;
};

}  // namespace

TEST(ChunkInfoEdit, KindsAndListPositions) {
    struct Case {
        int kind, position, back;
    };
    // The cases lie on both sides of the separator at position 5. Up to 4, kind and position are
    // equal; behind the separator the kind is the position plus 4, so kind 10 sits at 6 and kind
    // 13 at 9.
    for (Case const& c : {Case{0, 0, 0}, Case{4, 4, 4}, Case{10, 6, 10}, Case{13, 9, 13}}) {
        EXPECT_EQ(cairnel::ChunkInfoEdit::KindPosition(c.kind), c.position) << c.kind;
        EXPECT_EQ(cairnel::ChunkInfoEdit::KindOfPosition(c.position), c.back) << c.kind;
    }
    // Both positions without a kind of their own give 0, the same value as the real first
    // position, so a caller can't tell them apart by the result. -1 is what a combo box reports
    // when nothing is selected.
    EXPECT_EQ(cairnel::ChunkInfoEdit::KindOfPosition(5), 0);   // the separator line
    EXPECT_EQ(cairnel::ChunkInfoEdit::KindOfPosition(-1), 0);  // nothing chosen
}

// A kind-12 entry opens with "untere Lernschranke"; the serial number changed and the separator
// chosen as kind: the other entry takes exactly those two.
TEST_F(ChunkInfoDialogTest, OnlyTheTickedPropertiesReachTheEntry) {
    // The choices in German, as the bench shows them.
    struct GermanTexts {
        // The resource language is shared state, so the destructor resets it even when an ASSERT
        // leaves the test early. Declared first, the object is destroyed last.
        GermanTexts() { platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)); }
        ~GermanTexts() { platform::SetResourceLanguage(0); }
    } const german;
    CGtrChunkInfo const shown = Entry();
    std::wstring kind, verdict, serial;
    // The start values are the opposite of what is expected, so a step that never ran can't pass
    // the checks below.
    bool serialEnabledBefore = true, serialEnabledAfter = false;
    int result = 0;
    ChunkRunModal([&] { result = m_reader.DoChunkInfoDialog(&shown); }, {[&] {
                      CGtrChunkInfoDialog* dialog = ShownChunkDialog();
                      ASSERT_NE(dialog, nullptr);
                      // Texts and the enabled state are read before the first click, so they show
                      // how the dialog opened. They are compared only after the modal call has
                      // returned.
                      kind = facettatest::SelectedComboText(*dialog, CGtrChunkInfoDialog::IdKind);
                      verdict = facettatest::SelectedComboText(*dialog, CGtrChunkInfoDialog::IdVerdict);
                      serial = facettatest::ControlText(*dialog, CGtrChunkInfoDialog::IdSerial).GetString();
                      serialEnabledBefore = facettatest::ControlEnabled(*dialog, CGtrChunkInfoDialog::IdSerial);
                      // Ticking the box is what enables the serial field: it is disabled before
                      // the click and enabled after it.
                      facettatest::ClickControl(*dialog, CGtrChunkInfoDialog::IdSerialBox);
                      serialEnabledAfter = facettatest::ControlEnabled(*dialog, CGtrChunkInfoDialog::IdSerial);
                      dialog->SetDlgItemText(CGtrChunkInfoDialog::IdSerial, L"S-2");
                      // The type's box stays unticked, so this text must not reach the target,
                      // which has to keep "Typ B".
                      dialog->SetDlgItemText(CGtrChunkInfoDialog::IdType, L"not ticked");
                      facettatest::ClickControl(*dialog, CGtrChunkInfoDialog::IdKindBox);
                      // Position 5 is the separator, which maps to kind 0. The target starts with
                      // kind 3, so a 0 there shows that the ticked kind was carried over.
                      static_cast<CComboBox*>(dialog->GetDlgItem(CGtrChunkInfoDialog::IdKind))->SetCurSel(5);
                      facettatest::RenderPicture(*dialog, "cairnel-chunk-info.png");
                      // Comes last, since it ends the dialog; the picture above needs the dialog
                      // still open.
                      dialog->SendMessage(WM_COMMAND, IDOK, 0);
                  }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(kind, L"untere Lernschranke");
    EXPECT_EQ(verdict, L"i.O.");
    EXPECT_EQ(serial, L"S-1");
    EXPECT_FALSE(serialEnabledBefore);
    EXPECT_TRUE(serialEnabledAfter);
    ASSERT_TRUE(m_reader.ChunkInfoDialogHasChanges());
    // The target's values differ from both the entry shown and the texts typed in, so each check
    // below tells which source a property came from. The time 77 must survive because its box
    // wasn't ticked.
    CGtrChunkInfo target;
    target.m_typeName = L"Typ B";
    target.m_serial = L"alt";
    target.m_kind = 3;
    target.m_time = 77;
    m_reader.ChunkInfoDialogApplyChanges(&target);
    EXPECT_EQ(target.m_serial, CString(L"S-2"));
    EXPECT_EQ(target.m_kind, 0);
    EXPECT_EQ(target.m_typeName, CString(L"Typ B"));
    EXPECT_EQ(target.m_time, 77);
}

// A new time from both pickers; a dialog left without a tick has no changes.
TEST_F(ChunkInfoDialogTest, TheTimeComesFromBothPickersAndNoTickChangesNothing) {
    CGtrChunkInfo const shown = Entry();
    ChunkRunModal([&] { m_reader.DoChunkInfoDialog(&shown); }, {[&] {
                      CGtrChunkInfoDialog* dialog = ShownChunkDialog();
                      ASSERT_NE(dialog, nullptr);
                      facettatest::ClickControl(*dialog, CGtrChunkInfoDialog::IdTimeBox);
                      auto* day = static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CGtrChunkInfoDialog::IdDate));
                      auto* clock = static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CGtrChunkInfoDialog::IdTime));
                      // Each picker is given a part that must be ignored: the midnight here and
                      // the date 6 June 2000 in the other. The result joins 2 January 2025 with
                      // 23:59:58.
                      ASSERT_TRUE(day->SetTime(CTime(2025, 1, 2, 0, 0, 0)));
                      ASSERT_TRUE(clock->SetTime(CTime(2000, 6, 6, 23, 59, 58)));
                      dialog->SendMessage(WM_COMMAND, IDOK, 0);
                  }});
    CGtrChunkInfo target = Entry();
    m_reader.ChunkInfoDialogApplyChanges(&target);
    EXPECT_EQ(target.m_time, CTime(2025, 1, 2, 23, 59, 58).GetTime());
    EXPECT_EQ(target.m_serial, CString(L"S-1"));

    // The same reader still holds the ticked time from the first dialog, so this run also shows
    // that a new dialog drops earlier changes. The call takes a null entry, and the 0 is neither
    // IDOK nor IDCANCEL, so the result must come from the call.
    int result = 0;
    ChunkRunModal([&] { result = m_reader.DoChunkInfoDialog(nullptr); }, {[&] {
                      CGtrChunkInfoDialog* dialog = ShownChunkDialog();
                      ASSERT_NE(dialog, nullptr);
                      dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
                  }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(m_reader.ChunkInfoDialogHasChanges());
}

// The reader's tree in a window titled "Archive Structure", gone with the reader.
TEST_F(ChunkInfoDialogTest, TheChunkTreeWindowShowsTheTreeAndClosesWithItsReader) {
    // Held by pointer so that the test can end this reader halfway through; the fixture's own
    // reader isn't used here.
    auto reader = std::make_unique<CGtrExtraktor>();
    ASSERT_TRUE(reader->Initialisieren(true));
    CStoreModuleTree const* tree = reader->StoreModuleTree();
    ASSERT_NE(tree, nullptr);
    // The window is looked up by its tree, and none exists until ModulBaumZeigen is called.
    EXPECT_EQ(cairnelui::ChunkTreeWindowOf(*tree), nullptr);
    reader->ModulBaumZeigen();
    platform::ui::PumpPending();
    CModuleTree* window = cairnelui::ChunkTreeWindowOf(*tree);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->ViewIsOpen(), 1);
    CString title;
    window->Frame()->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Archive Structure"));
    CModuleTreeView* view = window->View();
    ASSERT_NE(view, nullptr);
    // Only a lower bound: more than five items show that the tree was filled, without tying the
    // test to the exact number of modules.
    EXPECT_GT(view->GetTreeCtrl().GetCount(), 5u);
    reader.reset();
    platform::ui::PumpPending();
    EXPECT_EQ(cairnelui::ChunkTreeWindowOf(*tree), nullptr);
}
