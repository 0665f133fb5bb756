// The small controls: the language choice, the id/name multi-selection and its dialog, the edit
// with browse button, the combo box with tool tip, the folder dialog, the level slider and the
// list box with tips.

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/FacettaLibrary.h"
#include "dialog-toolkit/ui/FacettaResources.h"
#include "dialog-toolkit/ui/FolderDialog.h"
#include "dialog-toolkit/ui/IdNameMultiselect.h"
#include "dialog-toolkit/ui/SprachauswahlDlg.h"
#include "dialog-toolkit/ui/SmallControls.h"
#include "dialog-toolkit/ui/XEditBrowseCtrl.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icons.h"
#include "platform/testing/TempFolder.h"

#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A parent that records the messages its controls send or post.
class RecordingParent : public CWnd {
public:
    // Notes the message first and then hands it on, so the window behaves like a plain CWnd. Sent
    // messages appear in the lists at once, posted ones only after the test has pumped the queue.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_IDNAME_MULTISELECT_EVENT || message == WM_XEDITBROWSE_COMPLETED)
            events.push_back({message, wParam, lParam});
        // Only the code is kept, because the NMHDR belongs to the sender and may be gone once the
        // message has been handled.
        if (message == WM_NOTIFY)
            notifications.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    struct Event {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Kept in order of arrival, which lets the tests check the sequence as well as the contents.
    std::vector<Event> events;
    std::vector<UINT> notifications;
};

// Gives each test a fresh visible parent window and a fixed English thread language. Derived
// fixtures that add their own SetUp must call this one first, since their controls are created as
// children of the parent.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        // The parent is visible because a child counts as visible only if its parents are. With a
        // hidden parent, the check that the OK button is not shown would pass for the wrong
        // reason.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"controls", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
    }
    // Runs before any fixture member is destroyed. Destroying the parent takes its child windows
    // along, so the control objects are destructed after their windows have gone.
    void TearDown() override {
        parent.DestroyWindow();
        SetThreadUILanguage(0x0400);
    }
    RecordingParent parent;
};

// ---- Language ----

class LanguageDialogTest : public ControlTest {
protected:
    // The dialog opened modeless, the entry chosen, then OK.
    CSprachauswahlDlg* OkWith(WORD entering, int choose, int* preselected = nullptr) {
        // The fixture keeps ownership through the dialogs list, so the returned pointer stays
        // valid for the whole test and the result can still be queried after OK has closed the
        // dialog.
        auto* dialog = new CSprachauswahlDlg(entering, &parent);
        dialogs.emplace_back(dialog);
        EXPECT_TRUE(dialog->Create(CSprachauswahlDlg::kTemplateId, &parent));
        auto* list = static_cast<CComboBox*>(dialog->GetDlgItem(CSprachauswahlDlg::kLanguageList));
        EXPECT_EQ(list->GetCount(), 15);
        // Hungarian and Romanian, whose texts the string tables hold, are offered too.
        for (DWORD_PTR language : {1038, 1048}) {
            bool listed = false;
            // The item data holds the language id, so the search does not depend on the order of
            // the entries.
            for (int i = 0; i < list->GetCount(); ++i)
                listed = listed || list->GetItemData(i) == language;
            EXPECT_TRUE(listed) << language;
        }
        // Read before the choice below is applied, so that it shows what the dialog selected by
        // itself.
        if (preselected)
            *preselected = list->GetCurSel();
        // -1 clears the selection, as usual for a combo box, so -2 is the value that means "leave
        // the selection alone".
        if (choose >= -1)
            list->SetCurSel(choose);
        // Sent rather than posted: the OK handler has finished when this returns, and no message
        // loop is needed.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return dialog;
    }
    std::vector<std::unique_ptr<CSprachauswahlDlg>> dialogs;
};

TEST_F(LanguageDialogTest, PreselectsTheCurrentLanguageAndSwitchesOnlyOnAChange) {
    // Neither a list index nor the -1 for "no selection", so a value that was never written would
    // be noticed.
    int preselected = -2;
    CSprachauswahlDlg* same = OkWith(1031, -2, &preselected);
    EXPECT_EQ(preselected, 1) << "Deutsch";
    EXPECT_FALSE(same->SpracheGeaendert());
    // The thread is still English from SetUp although the dialog was entered with 1031. Confirming
    // the unchanged entry does not apply that language to the thread.
    EXPECT_EQ(GetThreadUILanguage(), MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)) << "untouched";

    // OK without a selection must keep the id the dialog was entered with, instead of reporting
    // some default.
    CSprachauswahlDlg* unknown = OkWith(1043, -2, &preselected);
    EXPECT_EQ(preselected, -1) << "not in the list: no selection";
    EXPECT_FALSE(unknown->SpracheGeaendert());
    EXPECT_EQ(unknown->SprachId(), 1043);

    CSprachauswahlDlg* spanish = OkWith(1031, 5);
    EXPECT_TRUE(spanish->SpracheGeaendert());
    EXPECT_EQ(spanish->SprachId(), 3082);
    EXPECT_EQ(GetThreadUILanguage(), 3082);
    // Loads a string after the switch, which shows that later resource lookups use the new
    // language without a restart.
    CString all;
    platform::LoadStringResource(FacettaInstance(), 13, all);
    EXPECT_EQ(all, CString(L"(todos)")) << "the library's texts follow at once";

    // Entry 0 carries the id 1024. The dialog reports this id unchanged, while the thread receives
    // the actual language that the default resolves to.
    CSprachauswahlDlg* windows = OkWith(3082, 0);
    EXPECT_TRUE(windows->SpracheGeaendert());
    EXPECT_EQ(windows->SprachId(), 1024);
    EXPECT_EQ(GetThreadUILanguage(), platform::GetDefaultResourceLanguage()) << "the user's default";
}

TEST_F(LanguageDialogTest, TextsFollowTheThreadLanguage) {
    struct Case {
        LANGID language;
        const wchar_t* caption;
        const wchar_t* prompt;
        const wchar_t* cancel;
    } cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Anzeigesprache w\u00E4hlen",
         L"W\u00E4hlen Sie die Anzeigesprache des Messprogramms f\u00FCr das aktuelle Projekt:", L"Abbruch"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), L"Choose Display Language",
         L"Choose a display language for the current measurement project:", L"Cancel"},
        {MAKELANGID(LANG_ITALIAN, SUBLANG_DEFAULT), L"Choose Display Language",
         L"Choose a display language for the current measurement project:", L"Cancel"},
    };
    // The dialog is entered with 1031 on each pass, so only the thread language can account for
    // the different texts. Italian expects the English texts.
    for (const Case& c : cases) {
        SetThreadUILanguage(c.language);
        CSprachauswahlDlg dialog(1031, &parent);
        ASSERT_TRUE(dialog.Create(CSprachauswahlDlg::kTemplateId, &parent));
        CString caption, prompt, note, ok, cancel;
        dialog.GetWindowText(caption);
        dialog.GetDlgItem(1045)->GetWindowText(prompt);
        dialog.GetDlgItem(1046)->GetWindowText(note);
        dialog.GetDlgItem(IDOK)->GetWindowText(ok);
        dialog.GetDlgItem(IDCANCEL)->GetWindowText(cancel);
        EXPECT_EQ(caption, CString(c.caption)) << c.language;
        EXPECT_EQ(prompt, CString(c.prompt)) << c.language;
        // Only the first eight characters are compared, enough to tell the languages apart:
        // "Hinweis:" and "Note: th" are both exactly eight long.
        EXPECT_EQ(note.Left(8),
                  CString(c.language == MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT) ? L"Hinweis:" : L"Note: th"));
        EXPECT_EQ(ok, CString(L"OK"));
        EXPECT_EQ(cancel, CString(c.cancel)) << c.language;
        dialog.DestroyWindow();
    }
}

// ---- Id/name multi-selection ----

class MultiselectTest : public ControlTest {
protected:
    // Creates the control for one test. Whether it has OK and Cancel is a constructor argument, so
    // this is not done in SetUp. List() and Button() need the child windows, hence the check at
    // the end.
    void Make(bool okCancel) {
        control = std::make_unique<CIdNameMultiselectCtrl>(okCancel);
        ASSERT_TRUE(control->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 250, 210), &parent, 77));
        control->MoveWindow(10, 10, 240, 200);
        ASSERT_TRUE(control->ChildrenCreated());
    }
    // Reads the rows from top to bottom, so a comparison covers the order as well as the texts.
    std::vector<std::wstring> Texts() {
        std::vector<std::wstring> texts;
        for (int i = 0; i < control->List().GetItemCount(); ++i)
            texts.push_back(control->List().GetItemText(i, 0).GetString());
        return texts;
    }
    std::unique_ptr<CIdNameMultiselectCtrl> control;
};

// The selection is a set of ids in which an extra -1 marks "everything selected". The setters
// change only the set, RefreshContent carries it into the check boxes, and RetrieveSelection reads
// the boxes back into the set.
TEST_F(MultiselectTest, AllCheckedReadsBackWithMinusOneAndOneUncheckedWithout) {
    Make(false);
    control->SetTheMap({{1, L"one"}, {2, L"two"}, {3, L"three"}});
    control->SetSelectionAll();
    control->RefreshContent();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(control->List().GetCheck(i));
    control->RetrieveSelection();
    EXPECT_EQ(control->TheSelection(), (std::set<int>{-1, 1, 2, 3}));
    // With one row unchecked, the marker must go as well: two ids remain, and a leftover -1 would
    // make the size three.
    control->List().SetCheck(1, FALSE);
    control->RetrieveSelection();
    EXPECT_EQ(control->TheSelection().count(-1), 0u);
    EXPECT_EQ(control->TheSelection().size(), 2u);
    EXPECT_FALSE(control->Button(CIdNameMultiselectCtrl::IdOk).IsWindowVisible()) << "no OK without the option";
    EXPECT_EQ(control->GetName(2), CString(L"two"));
    EXPECT_EQ(control->GetName(9), CString(L"?"));

    // An empty map is shown as one placeholder row. Reading the selection back must not mistake
    // that row for an entry.
    control->ResetTheMap();
    control->RefreshContent();
    EXPECT_EQ(Texts(), std::vector<std::wstring>{L"(keine Eintr\u00e4ge)"});
    control->RetrieveSelection();
    EXPECT_TRUE(control->TheSelection().empty());
}

// Grouping puts the selected entries first, and sorting then works inside each group. With 1 and 4
// selected, bravo and delta come before alpha and charlie.
TEST_F(MultiselectTest, GroupedSortedOrderAndIdTexts) {
    Make(true);
    control->SetTheMap({{1, L"delta"}, {2, L"alpha"}, {3, L"charlie"}, {4, L"bravo"}});
    control->SetSelection(std::set<int>{1, 4});
    control->SortAlphabetically(true);
    control->RefreshContent();
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"bravo", L"delta", L"alpha", L"charlie"}));
    // Sorting is still switched on, but ids in the texts override it. The grouping stays, so the
    // order is 1, 4, then 2, 3.
    control->ShowIds(true);
    control->RefreshContent();
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"1: delta", L"4: bravo", L"2: alpha", L"3: charlie"}))
        << "with ids: not sorted";
    // Without grouping and ids, the sorting requested earlier takes effect again, now over the
    // whole list.
    control->ShowGroupedSelection(false);
    control->ShowIds(false);
    control->RefreshContent();
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"alpha", L"bravo", L"charlie", L"delta"}));
    EXPECT_TRUE(platform::ui::RenderToPng(parent, facettatest::PicturePath("id-name-multiselect.png")));
}

TEST_F(MultiselectTest, ButtonsAndClicksReachTheParentAsEvents) {
    Make(true);
    control->SetTheMap({{5, L"five"}, {6, L"six"}});
    control->SetSelectionNone();
    control->RefreshContent();
    // Select all updates both the set and the check boxes by itself; no RetrieveSelection or
    // RefreshContent call is needed here.
    control->Button(CIdNameMultiselectCtrl::IdSelectAll).Click();
    EXPECT_EQ(control->TheSelection(), (std::set<int>{-1, 5, 6}));
    EXPECT_TRUE(control->List().GetCheck(0));
    control->Button(CIdNameMultiselectCtrl::IdDeselectAll).Click();
    EXPECT_FALSE(control->List().GetCheck(0));

    CRect label;
    // LVIR_LABEL gives the rectangle of the text alone, so its centre lies beside the check box
    // and not on it.
    control->List().GetItemRect(1, &label, LVIR_LABEL);
    platform::ui::SendClick(control->List().m_hWnd, label.CenterPoint().x, label.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_TRUE(control->List().GetCheck(1)) << "a click on the text toggles the check box";
    control->Button(CIdNameMultiselectCtrl::IdOk).Click();
    control->Button(CIdNameMultiselectCtrl::IdCancel).Click();
    platform::ui::PumpPending();
    // The three events are the click on the row, OK and Cancel. The select-all and deselect-all
    // buttons add none, although they changed the selection.
    ASSERT_EQ(parent.events.size(), 3u);
    EXPECT_EQ(parent.events[0].wParam, 6u);
    EXPECT_EQ(parent.events[0].lParam, 6) << "the clicked item's id";
    EXPECT_EQ(parent.events[1].wParam, 1u);
    EXPECT_EQ(parent.events[2].wParam, 2u);
    // The set was empty after deselecting and the click checked only row 1, id 6. The Cancel that
    // followed did not take back what OK had read.
    EXPECT_EQ(control->TheSelection(), std::set<int>{6}) << "OK read the check boxes back";
    EXPECT_TRUE(control->SelectionRetrieved());
}

TEST_F(ControlTest, MultiselectDialogReturnsTheSelectionAsShownOnOk) {
    CIdNameMultiselectDlg dialog(&parent);
    dialog.m_control.SetTheMap({{1, L"a"}, {2, L"b"}});
    dialog.m_control.SetSelection(2);
    dialog.m_initialRect = CRect(40, 50, 240, 250);
    // Has to be armed before DoModal, which returns only when the dialog ends. The timer fires
    // inside the modal loop and presses OK there; the captured dialog still exists at that moment.
    QTimer::singleShot(100, [&] { dialog.m_control.Button(CIdNameMultiselectCtrl::IdOk).Click(); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Only one of the two entries is selected, so no -1 marker is added.
    EXPECT_EQ(dialog.m_control.TheSelection(), std::set<int>{2});
}

// ---- Edit with browse button ----

class BrowseEditTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 300, 34), &parent, 88));
    }
    // Measures with the control's own font, since the default font of the device context would
    // give other widths than the control works with. The old font is put back before the context
    // is released.
    int Width(const CString& text) {
        CClientDC dc(&edit);
        CFont* old = dc.SelectObject(edit.GetFont());
        const int width = dc.GetTextExtent(text).cx;
        dc.SelectObject(old);
        return width;
    }
    CString Text() {
        CString text;
        edit.GetWindowText(text);
        return text;
    }
    CXEditBrowseCtrl edit;
};

TEST_F(BrowseEditTest, SelectionTextShowsNamesUntilTheyNoLongerFit) {
    edit.PrepareIdNameBrowser();
    EXPECT_EQ(Text(), CString(L"\u2015\u2015")) << "empty map";
    edit.SetTheMap({{1, L"First"}, {2, L"Second"}, {3, L"Third"}});
    edit.SetSelectionAll();
    edit.UpdateSelectionText();
    EXPECT_EQ(Text(), CString(L"(all)"));
    edit.SetSelectionNone();
    edit.UpdateSelectionText();
    EXPECT_EQ(Text(), CString(L"\u2015\u2015"));

    const int two = Width(L"First, Second");
    const int three = Width(L"First, Second, Third");
    // Makes sure that the narrower width used next is really too small for all three names.
    // Otherwise a font with a very narrow third name would break the test for no good reason.
    ASSERT_LT(two + 2, three);
    edit.MoveWindow(10, 10, 50 + two + 1, 24);
    // Passed as 3, 1, 2, but a set is ordered by id, so the names appear in the order 1, 2, 3.
    edit.SetSelection(std::set<int>{3, 1, 2});
    edit.UpdateSelectionText();
    EXPECT_EQ(Text(), CString(L"First, Second, \u2026"));
    // At 50 + three pixels all the names are shown, whereas at 50 + two + 1 an ellipsis stood in
    // for the third. The text is updated explicitly after each change of width.
    edit.MoveWindow(10, 10, 50 + three, 24);
    edit.UpdateSelectionText();
    EXPECT_EQ(Text(), CString(L"First, Second, Third"));
}

// The folder set before a browse is where the dialog looks for the proposed name.
TEST_F(BrowseEditTest, InitialFolderSetBeforeBrowsingIsWhereTheDialogStarts) {
    platform::testing::TempFolder temp;
    std::ofstream(temp / "facetta-in-folder.txt") << "x";
    // The folder does not exist, so the first browse finds no file under the proposed name and
    // must end without text or event.
    edit.PrepareFileOpenBrowser(L"Text (*.txt)|*.txt||", L"txt", L"/nonexistent-folder");
    edit.SetDefaultFilename(L"facetta-in-folder.txt");
    edit.BrowseNow();
    platform::ui::PumpPending();
    EXPECT_TRUE(parent.events.empty()) << "not in the prepared folder";
    // Only the folder changes; the proposed file name from before is still in effect for the
    // second browse.
    edit.SetInitialFolder(platform::FromNativePath(temp.Path().string()));
    edit.BrowseNow();
    platform::ui::PumpPending();
    EXPECT_EQ(Text(), platform::FromNativePath((temp / "facetta-in-folder.txt").string()));
    EXPECT_EQ(parent.events.size(), 1u);
}

// The icon drawn on white, as pixels.
static std::vector<unsigned char> IconPixels(HICON icon) {
    return facettatest::PaintedPixels(
        32, 32, [icon](CDC& dc) { ::DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL); });
}

TEST_F(BrowseEditTest, FileBrowsersShowTheBrowseIconAndLeaveTheNumericLocaleC) {
    EXPECT_EQ(edit.GetBrowseButtonImage(), nullptr);
    const std::vector<unsigned char> expected =
        IconPixels(::LoadIconW(FacettaInstance(), MAKEINTRESOURCEW(IDI_FACETTA_BROWSE)));
    // Drawing no icon leaves the plain white background. If the resource failed to load, the
    // expected picture would look just like this, and the comparisons in the loop would prove
    // nothing.
    const std::vector<unsigned char> white = IconPixels(nullptr);
    ASSERT_NE(expected, white);
    for (bool open : {true, false}) {
        // A new control for each mode, so that an image set by the first Prepare call cannot
        // satisfy the check for the second.
        CXEditBrowseCtrl browser;
        ASSERT_TRUE(browser.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 300, 64), &parent, 89));
        if (open)
            browser.PrepareFileOpenBrowser(L"Text (*.txt)|*.txt||", L"txt", L"");
        else
            browser.PrepareFileSaveAsBrowser(L"Text (*.txt)|*.txt||", L"txt", L"");
        ASSERT_NE(browser.GetBrowseButtonImage(), nullptr) << open;
        EXPECT_EQ(IconPixels(browser.GetBrowseButtonImage()), expected) << open;
        browser.DestroyWindow();
    }

    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the buffer the pointer
    // refers to.
    const std::string saved = numeric ? numeric : "C";
    // Some locale with a name other than "C" must be active, or the check after browsing could not
    // tell whether anything was reset. A failed setlocale changes nothing, so skipping leaves
    // nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "C.UTF-8"))
        GTEST_SKIP() << "no other numeric locale";
    // The hook stands in for the save dialog and answers as if the user had cancelled. The numeric
    // locale must be "C" afterwards even so.
    auto previous = platform::SetSaveFileHook([](const platform::SaveFileRequest&, CString&) { return false; });
    edit.PrepareFileSaveAsBrowser(L"Text (*.txt)|*.txt||", L"txt", L"");
    edit.OnBrowse();
    platform::SetSaveFileHook(previous);
    const char* after = std::setlocale(LC_NUMERIC, nullptr);
    EXPECT_STREQ(after, "C");
    // The locale belongs to the whole process and would otherwise affect number formatting in
    // later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(BrowseEditTest, FileChoicesSetTheTextAndReportWithTheTag) {
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp / "facetta-browse-choice.txt";
    std::ofstream(file) << "x";
    const CString path = platform::FromNativePath(file.string());
    // The tag comes back as wParam of the completion message, which lets a parent tell several
    // browse controls apart.
    edit.SetNotifyTag(42);
    edit.PrepareFileOpenBrowser(L"Text (*.txt)|*.txt||", L"txt", L"");
    edit.SetDefaultFilename(path);
    // BrowseNow only queues the browse, so nothing has happened until the queue is pumped.
    // OnBrowse, used further down, runs the dialog directly.
    edit.BrowseNow();
    EXPECT_TRUE(parent.events.empty()) << "only after the current message";
    platform::ui::PumpPending();
    EXPECT_EQ(Text(), path);
    ASSERT_EQ(parent.events.size(), 1u);
    EXPECT_EQ(parent.events[0].wParam, 42u);
    // The part 0x2000008 appears again in the save mode below, while 0x1800 is expected only for
    // opening.
    EXPECT_EQ(edit.FileDialogFlags(), 0x1800ul | 0x2000008ul);

    // A file that is gone: the open dialog cannot confirm it; nothing changes.
    edit.SetDefaultFilename(L"/nonexistent-folder/none.txt");
    edit.OnBrowse();
    platform::ui::PumpPending();
    EXPECT_EQ(Text(), path);
    EXPECT_EQ(parent.events.size(), 1u);

    // Save as: overwrite prompt and the fixed flags.
    unsigned long askedFlags = 0;
    // The hook plays the user: it notes the flags it was asked with, names a file and accepts. The
    // previous hook is put back right after the browse, because the hook refers to local variables
    // of this test.
    auto previous = platform::SetSaveFileHook([&](const platform::SaveFileRequest& request, CString& chosen) {
        askedFlags = request.flags;
        chosen = L"/tmp/saved.txt";
        return true;
    });
    edit.PrepareFileSaveAsBrowser(L"Text (*.txt)|*.txt||", nullptr, nullptr);
    edit.SetAdditionalFileFlags(0x10000);
    edit.OnBrowse();
    platform::SetSaveFileHook(previous);
    platform::ui::PumpPending();
    // The extra 0x10000 is combined with the fixed flags and does not replace them.
    EXPECT_EQ(edit.FileDialogFlags(), 0x8004ul | 0x2ul | 0x10000ul | 0x2000008ul);
    // Masked before comparing, so the request may carry further flags, but none of the control's
    // own may be missing.
    EXPECT_EQ(askedFlags & edit.FileDialogFlags(), edit.FileDialogFlags()) << "the dialog was asked with them";
    EXPECT_EQ(Text(), CString(L"/tmp/saved.txt"));
    EXPECT_EQ(parent.events.size(), 2u);
}

// ---- Combo box with tool tip ----

class ComboBoxXTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // For a drop-down combo box the height of 200 includes the opened list, not just the edit
        // line.
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 200, 200), &parent, 99));
    }
    CComboBoxX combo;
};

TEST_F(ComboBoxXTest, ItemDataFillingAndSelection) {
    combo.AddItem(L"zero", 0);
    // With false the new items are appended and numbered upwards from 10, so "eleven" has the data
    // 11 and stands in row 2 after "zero" and "ten".
    combo.FillItems(std::list<CString>{L"ten", L"eleven"}, 10, false);
    ASSERT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.FindItemData(11), 2);
    combo.SetCurSel(-1);
    // The argument is the value to return when nothing is selected, so callers should pick one
    // that is not used as item data.
    EXPECT_EQ(combo.GetSelectedItemData(-1), -1) << "nothing selected";
    EXPECT_EQ(combo.SelectItemData(10), 1);
    EXPECT_EQ(combo.GetSelectedItemData(-1), 10);
    EXPECT_EQ(combo.SelectItemData(99), -1);
    // Filling from a map replaces the old items, leaving two. The rows follow the keys, so 3 comes
    // before 7 although it was written second.
    combo.FillItems(std::map<int, CString>{{7, L"seven"}, {3, L"three"}});
    ASSERT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.FindItemData(3), 0) << "ascending ids";
    // The true clears the list first, which leaves only this one entry. It is wide enough for the
    // first FitToWidth to have something to do.
    combo.FillItems(std::list<CString>{L"a very long entry of the list that is wide"}, 1, true);
    EXPECT_EQ(combo.GetCount(), 1);
    EXPECT_TRUE(combo.FitToWidth());
    EXPECT_FALSE(combo.FitToWidth()) << "already wide enough";
}

TEST_F(ComboBoxXTest, TipAppearsOnlyForTextsWiderThanTheTextArea) {
    const CString text = L"a text that is cut off";
    combo.SetWindowText(text);
    CClientDC dc(&combo);
    CFont* old = dc.SelectObject(combo.GetFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    CRect window;
    combo.GetWindowRect(&window);
    // Make the text area exactly wide enough: text width = area width - 6.
    const int grow = width + 6 - combo.TextArea().Width();
    combo.MoveWindow(10, 10, window.Width() + grow, window.Height());
    ASSERT_EQ(combo.TextArea().Width() - 6, width);
    const CPoint inside = combo.TextArea().CenterPoint();
    combo.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_FALSE(combo.TipShown()) << "fits";
    // One pixel less tips the balance, which pins the limit down exactly: a text as wide as the
    // area minus 6 still counts as fitting.
    combo.MoveWindow(10, 10, window.Width() + grow - 1, window.Height());
    combo.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_TRUE(combo.TipShown()) << "one pixel too narrow";
    EXPECT_EQ(combo.TipText(), text);
    // Read again because the box has just become narrower; the old right edge would no longer be
    // the border of the text area.
    const CRect area = combo.TextArea();
    combo.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(area.right + 2, inside.y));
    EXPECT_FALSE(combo.TipShown()) << "outside the text area";
}

TEST_F(ComboBoxXTest, TypedTextIsCompletedAndBackspaceDoesNotCompleteAgain) {
    combo.AutoComplete(true);
    combo.AddItem(L"abc", 1);
    combo.AddItem(L"xyz", 2);
    combo.SetCurSel(-1);
    combo.SetWindowText(L"");
    combo.SetFocus();
    platform::ui::SendText(combo.m_hWnd, L"ab");
    platform::ui::PumpPending();
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString(L"abc"));
    // The low word is the start and the high word the end of the selection: from 2 to 3 is the
    // added "c". Typing on would therefore replace it.
    const DWORD selection = combo.GetEditSel();
    EXPECT_EQ(LOWORD(selection), 2) << "the completed part is selected";
    EXPECT_EQ(HIWORD(selection), 3);
    // Backspace deletes the selected "c" only. If the remaining "ab" were completed again, the
    // user could never get rid of the added letter.
    platform::ui::SendKey(combo.m_hWnd, VK_BACK);
    platform::ui::PumpPending();
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString(L"ab")) << "Backspace removes the selection without completing again";
}

TEST_F(ComboBoxXTest, ReturnIsReportedToTheOwnerWhenEditable) {
    combo.Editable(true);
    // The message is handed straight to PreTranslateMessage, so the return value can be checked
    // without a message loop.
    MSG msg{combo.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(combo.PreTranslateMessage(&msg)) << "consumed";
    EXPECT_EQ(parent.notifications, std::vector<UINT>{NM_RETURN});
    combo.Editable(false);
    EXPECT_FALSE(combo.PreTranslateMessage(&msg));
    // The count is still the one from before: a box that is not editable neither consumes the key
    // nor notifies its owner.
    EXPECT_EQ(parent.notifications.size(), 1u);
}

// ---- Folder dialog, level slider, list box ----

TEST(FolderDialogTest, TheSecondBrowserOpensAtTheFirstChoiceAndCancelKeepsIt) {
    facettatest::StartWindowsAndSeas();
    platform::testing::TempFolder temp;
    const std::filesystem::path folder = temp / "facetta-folder-choice";
    std::filesystem::create_directories(folder);
    const CString path = platform::FromNativePath(folder.string());
    // The start folder is static and shared by all folder dialogs, so it also outlasts each dialog
    // object and this test.
    CFolderDialog::SetInitialDir(path);
    CFolderDialog first(nullptr);
    EXPECT_EQ(first.BrowseInfoFlags(), 5u);
    // The start folder exists, so the dialog can confirm it without any input. With the missing
    // folder below, the same call ends as cancelled.
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(first.GetPathName(), path);
    CFolderDialog second(first);
    EXPECT_EQ(second.GetFolder(), path) << "opens where the first one ended";

    CFolderDialog::SetInitialDir(L"/nonexistent-folder-of-the-test");
    CFolderDialog cancelled(nullptr);
    EXPECT_EQ(cancelled.GetFolder(), CString());
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // The failed attempt leaves the start folder as it was, and passing null afterwards does not
    // clear it either.
    EXPECT_EQ(CString(CFolderDialog::m_initialDir), CString(L"/nonexistent-folder-of-the-test"));
    CFolderDialog::SetInitialDir(nullptr);
    EXPECT_EQ(CString(CFolderDialog::m_initialDir), CString(L"/nonexistent-folder-of-the-test"));
    std::filesystem::remove(folder);
}

TEST_F(ControlTest, LevelSliderShowsTheMainColourBelowTheThumbAndTheSecondAbove) {
    CLevelSliderCtrl horizontal;
    ASSERT_TRUE(horizontal.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &parent, 101));
    CLevelSliderCtrl vertical;
    ASSERT_TRUE(vertical.Create(WS_CHILD | WS_VISIBLE | TBS_VERT, CRect(250, 10, 280, 210), &parent, 102));
    for (CLevelSliderCtrl* slider : {&horizontal, &vertical}) {
        slider->SetRange(0, 100);
        slider->SetMainColor(RGB(200, 0, 0));
        slider->SetSecondColor(RGB(0, 0, 200));
    }
    // Draws the slider into a picture and returns red minus blue of one pixel. Main colour (200,
    // 0, 0) gives a positive value and second colour (0, 0, 200) a negative one; only the sign is
    // tested, so shading does not matter.
    auto redness = [&](CLevelSliderCtrl& slider, int x, int y) {
        const CString file = facettatest::PicturePath("level-slider.png");
        EXPECT_TRUE(platform::ui::RenderToPng(slider, file));
        const QImage image(QString::fromWCharArray(file.GetString()));
        const QRgb pixel = image.pixel(x, y);
        return qRed(pixel) - qBlue(pixel);
    };
    // The thumb stands at the left end, so a point at x = 150 lies beyond it, on the side of the
    // second colour. At 100 the thumb is at the right end, and x = 50 lies before it.
    horizontal.SetPos(0);
    EXPECT_LT(redness(horizontal, 150, 15), 0) << "at the minimum only the second colour";
    horizontal.SetPos(100);
    EXPECT_GT(redness(horizontal, 50, 15), 0) << "at the maximum only the main colour";
    // A vertical slider has its minimum at the top, so at position 0 the whole bar lies below the
    // thumb. Both a low and a high point must show the main colour.
    vertical.SetPos(0);
    EXPECT_GT(redness(vertical, 15, 150), 0) << "vertical at the minimum: the main colour";
    EXPECT_GT(redness(vertical, 15, 50), 0);
    EXPECT_NE(horizontal.LightShade(true), horizontal.DarkShade(true));
    EXPECT_TRUE(platform::ui::RenderToPng(parent, facettatest::PicturePath("level-sliders.png")));
}

TEST_F(ControlTest, LevelSliderThumbIsLightWhileThePointerIsOverItOrHoldsIt) {
    CLevelSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &parent, 101));
    slider.SetRange(0, 100);
    slider.SetPos(50);
    slider.SetMainColor(RGB(200, 0, 0));
    const CPoint thumb = slider.ThumbRect().CenterPoint();
    // At the same height as the thumb, so only the horizontal distance decides whether the pointer
    // is over it.
    const CPoint away(5, thumb.y);
    // Draws the slider anew for each question and reads the centre of the thumb. PNG stores
    // colours without loss, so the result can be compared exactly with the shades the slider
    // reports.
    const auto thumbColour = [&] {
        const CString file = facettatest::PicturePath("level-slider-thumb.png");
        EXPECT_TRUE(platform::ui::RenderToPng(slider, file));
        const QImage image(QString::fromWCharArray(file.GetString()));
        const QRgb pixel = image.pixel(thumb.x, thumb.y);
        return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
    };
    const auto send = [&](UINT message, CPoint point, WPARAM keys) {
        slider.SendMessage(message, keys, MAKELPARAM(point.x, point.y));
    };
    const COLORREF main = slider.MainColor();
    const COLORREF light = slider.LightShade(true);
    // The steps build on each other, because the slider remembers between messages whether the
    // thumb is hovered or held. Reordering them changes the expected colours: the same move beside
    // the thumb gives the main colour at first, but the light one while the button holds the
    // thumb.
    const struct {
        UINT message;
        CPoint point;
        WPARAM keys;
        COLORREF expected;
        const char* what;
    } steps[] = {
        {WM_MOUSEMOVE, away, 0, main, "the pointer beside the thumb"},
        {WM_MOUSEMOVE, thumb, 0, light, "the pointer over the thumb"},
        {WM_MOUSELEAVE, CPoint(0, 0), 0, main, "the pointer gone"},
        {WM_LBUTTONDOWN, thumb, MK_LBUTTON, light, "the thumb held"},
        {WM_MOUSEMOVE, away, MK_LBUTTON, light, "held while the pointer is beside it"},
        {WM_LBUTTONUP, away, 0, main, "let go"},
        {WM_LBUTTONDOWN, away, MK_LBUTTON, main, "a press beside the thumb does not hold it"},
        {WM_LBUTTONUP, away, 0, main, "let go beside"},
    };
    for (const auto& step : steps) {
        send(step.message, step.point, step.keys);
        EXPECT_EQ(thumbColour(), step.expected) << step.what;
    }
    // The pointer itself, with no button held.
    platform::ui::SendMouseMove(slider.m_hWnd, thumb.x, thumb.y);
    EXPECT_EQ(thumbColour(), light) << "moved over the thumb";
    platform::ui::SendMouseMove(slider.m_hWnd, away.x, away.y);
    EXPECT_EQ(thumbColour(), main) << "moved beside it";
}

TEST_F(ControlTest, ListBoxFindsDataAndTipsOnlyCutTexts) {
    CListBoxX list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 160, 200), &parent, 103));
    list.AddItem(L"short", 5);
    // Numbering starts at 5 again, so "short" and "x" share the data 5 and "y" gets 6 in row 2.
    // This sets up the search for equal data.
    list.FillItems(std::list<CString>{L"x", L"y"}, 5, false);
    EXPECT_EQ(list.FindItemData(5), 0) << "the first of equal data";
    EXPECT_EQ(list.GetSelectedItemData(-7), -7);
    EXPECT_EQ(list.SelectItemData(6), 2);
    EXPECT_EQ(list.GetSelectedItemData(-7), 6);
    const CString hundred(L'a', 50);
    // One hundred characters, half a and half b, so that the tip text shows which end was kept.
    // The entry becomes row 3.
    const CString longText = hundred + CString(L'b', 50);
    list.AddItem(longText, 9);

    CRect first;
    list.GetItemRect(0, &first);
    TTTOOLINFOW info{};
    // The hit test returns -1 when no tip is needed, otherwise the row number, as with the long
    // text in row 3 below.
    EXPECT_EQ(list.OnToolHitTest(first.CenterPoint(), &info), -1) << "a text that fits";
    CRect last;
    list.GetItemRect(3, &last);
    EXPECT_EQ(list.OnToolHitTest(last.CenterPoint(), &info), 3);
    EXPECT_TRUE(info.uFlags & TTF_CENTERTIP);
    // A long text loses its beginning: of the 100 characters the last 76 remain, 26 times a and 50
    // times b, behind three dots.
    EXPECT_EQ(CListBoxX::TipText(longText), L"..." + longText.Right(76));
    EXPECT_EQ(CListBoxX::TipText(L"short"), CString(L"short"));
    BOOL outside = TRUE;
    EXPECT_EQ(list.LbxZeileZumPunkt(last.CenterPoint(), outside), 3);
}

}  // namespace
