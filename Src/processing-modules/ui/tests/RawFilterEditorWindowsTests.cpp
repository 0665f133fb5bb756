// The raw filter editor's windows on Qt's offscreen platform: the sheet driven by clicks and keys
// through a table of steps (working and applied copies, the hub's pending stores and flags, the
// notifier events after each), the "Filters in use" view with its layout and clicks, the
// response balloon and both design dialogs, with pictures.

#include "RawFilterTestSupport.h"
#include "TessilTestSupport.h"
#include "processing-modules/ui/tests/TessilWindowTesting.h"

#include "processing-modules/ui/FilterDesignWindow.h"
#include "processing-modules/RawFilter.h"
#include "processing-modules/ui/RawFilterDialog.h"
#include "processing-modules/ui/RawFilterGridPages.h"
#include "processing-modules/ui/RawFilterView.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "Bellcove/SeaBase.h"

#include "FacettaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <list>

namespace {

using namespace tessilwindowtest;
using namespace tessiltest;

// A filter or group made by New carries this name until it is renamed, so the steps below find the
// fresh row by it.
constexpr wchar_t kDash[] = L"\u2014";

// The names come in the container's own order, so a comparison with a literal list checks the
// order as well as the contents. A filter made by New is expected at the end.
std::vector<std::wstring> Names(Filter::filters_t const& filters) {
    std::vector<std::wstring> names;
    for (auto const& [key, filter] : filters)
        names.emplace_back(filter->name().GetString());
    return names;
}

std::vector<std::wstring> GroupNames(Filter::groups_t const& groups) {
    std::vector<std::wstring> names;
    for (auto const& [key, group] : groups)
        names.emplace_back(group.name().GetString());
    return names;
}

// Every event of the four notifiers.
struct Events {
    // The callbacks capture this, so the object must stay where it was built while it is
    // connected. One slot id is kept per notifier, in the order filter, group, signal, option.
    explicit Events(CRawFilterEditor& editor) : m_editor(editor) {
        m_slots[0] = editor.FilterNotifier().Connect([this](SFilterEvent const& e) { Add('f', e); });
        m_slots[1] = editor.GroupNotifier().Connect([this](SFilterEvent const& e) { Add('g', e); });
        m_slots[2] = editor.SignalNotifier().Connect([this](SFilterEvent const& e) { Add('s', e); });
        m_slots[3] = editor.OptionNotifier().Connect([this](SFilterEvent const& e) { Add('o', e); });
    }
    // The editor belongs to the hub and outlives this local object. Without the disconnects a
    // later event would call into a destroyed one.
    ~Events() {
        m_editor.FilterNotifier().Disconnect(m_slots[0]);
        m_editor.GroupNotifier().Disconnect(m_slots[1]);
        m_editor.SignalNotifier().Disconnect(m_slots[2]);
        m_editor.OptionNotifier().Disconnect(m_slots[3]);
    }
    // Writes one event as letter, flags, comma, key and a space. Flags 6 with key 3 from the
    // filter notifier become "f6,3 ", and a run of events reads as one string in the order of
    // arrival.
    void Add(char kind, SFilterEvent const& e) {
        text += kind;
        text += std::to_wstring(e.flags) + L"," + std::to_wstring(e.key) + L" ";
    }
    // Hands out the text and empties it in one go, so two calls in a row split the events into
    // what came before and after the first.
    std::wstring Take() { return std::exchange(text, {}); }

    std::wstring text;

private:
    CRawFilterEditor& m_editor;
    int m_slots[4] = {};
};

// Gives each test a main window, a folder with its own copies of the filter files and a module
// tree that has already received one train. The helpers drive the sheet through window messages,
// then pump the queue so that posted work is done before the test looks at the result.
class RawFilterEditorWindowsTest : public LakeWindowTest {
protected:
    void SetUp() override {
        LakeWindowTest::SetUp();
        facettatest::StartWindowsAndSeas();
        m_main = new CMDIFrameWnd;  // deletes itself with its window
        // The main window must exist before it is registered with AfxSetMainWnd and before the
        // tree is built below.
        ASSERT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 700)));
        AfxSetMainWnd(m_main);
        // The copy lets a test name this file as a second definition file beside the one the
        // editor works with, editorfilters.xml in the same folder.
        std::filesystem::copy_file(TestData() + "/rawfilters.xml", folder.Path() / "rawfilters.xml");
        UseEditorFilters(folder);
        tree.Build(RawFilterTree());
        // The train goes out after the tree is built, since the tree is what receives it. The
        // tests then start with signals already known: the Signal page lists two.
        SendFirstTrain(tree);
    }
    // Takes things down in the reverse order: first the tree, then the global main window pointer,
    // then the window itself. DestroyWindow also frees the frame object, so m_main must be neither
    // used nor deleted after it.
    void TearDown() override {
        tree.Destroy();
        AfxSetMainWnd(nullptr);
        m_main->DestroyWindow();
        LakeWindowTest::TearDown();
    }

    // Needs a hub that already has an editor, which holds once SetUp has run.
    CRawFilterEditor& Editor() { return *CFilterHub::Instance().Editor(); }
    // Looks the sheet up afresh at each call. The check is an EXPECT because gtest's ASSERT macros
    // return without a value and so cannot stand in a function that returns a reference.
    CRawFilterDialog& Sheet() {
        CRawFilterDialog* sheet = tessilui::RawFilterDialogOf(Editor());
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
    // The index is the tab order: 0 Signal, 1 Group, 2 Filter, 3 Options.
    void Page(int index) {
        Sheet().SetActivePage(index);
        platform::ui::PumpPending();
    }
    // Searches just the rows the grid reports as visible and returns the first with this name, or
    // null. Names are compared exactly, so a renamed row has to be looked up by its new name.
    static CMFCPropertyGridProperty* Row(CMFCPropertyGridCtrl& grid, wchar_t const* name) {
        for (CMFCPropertyGridProperty* row : grid.VisibleRows())
            if (CString(row->GetName()) == name)
                return row;
        return nullptr;
    }
    // Accepts a null row and then returns null, so lookups can be nested, as in
    // Child(Child(Row(...), ...), ...), with one null check at the end.
    static CMFCPropertyGridProperty* Child(CMFCPropertyGridProperty* row, wchar_t const* name) {
        for (int i = 0; row != nullptr && i < row->GetSubItemsCount(); ++i)
            if (CString(row->GetSubItem(i)->GetName()) == name)
                return row->GetSubItem(i);
        return nullptr;
    }
    // Clicks the middle of the rectangle. Tests pass NameRect to select a row and ValueRect to
    // open its in-place editor.
    static void Click(CMFCPropertyGridCtrl& grid, CRect const& rect, bool twice = false) {
        platform::ui::SendClick(grid.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y, twice);
        platform::ui::PumpPending();
    }
    // Types into the open in-place editor and presses Enter.
    static void Type(CMFCPropertyGridCtrl& grid, wchar_t const* text) {
        // An editor must already be open, usually from a click on the value. The ASSERT leaves
        // this helper alone, not the calling test, which goes on to its own checks.
        CWnd* editor = grid.InPlaceEditor();
        ASSERT_NE(editor, nullptr);
        editor->SetWindowText(text);
        platform::ui::SendKey(editor->GetSafeHwnd(), VK_RETURN);
        platform::ui::PumpPending();
    }
    // Picks an option by index in the open combo box. SetCurSel sends no notification when called
    // from code, so the CBN_SELCHANGE that a user's choice would cause is sent to the grid by
    // hand. Without it the grid would not learn of the new selection.
    static void Choose(CMFCPropertyGridCtrl& grid, int option) {
        auto* combo = dynamic_cast<CComboBox*>(grid.InPlaceEditor());
        ASSERT_NE(combo, nullptr);
        combo->SetCurSel(option);
        grid.SendMessage(WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
        platform::ui::PumpPending();
    }
    // Pumps first so that waiting layout and paint work is in the picture. The check asks for a
    // result above zero and does not compare the image with a stored one.
    void Picture(CWnd& window, char const* name) {
        platform::ui::PumpPending();
        EXPECT_GT(facettatest::RenderPicture(window, name), 0u) << name;
    }

    platform::testing::TempFolder folder;
    // Created in SetUp and freed by its own window in TearDown, hence a plain pointer without a
    // delete.
    CMDIFrameWnd* m_main = nullptr;
};

// Runs one long editing session as a table. The steps build on each other, for example "Extra" is
// made in the first, renamed in the third and put into a group in the seventh, so they can be
// neither reordered nor run singly. After each step the whole visible state is compared, which
// also catches side effects on parts the step should leave alone.
TEST_F(RawFilterEditorWindowsTest, TheSheetDrivenStepByStep) {
    CRawFilterEditor& editor = Editor();
    CFilterHub& hub = CFilterHub::Instance();
    Events events(editor);
    tree.Find(L"Filter")->OnPopupDialog();
    platform::ui::PumpPending();
    ASSERT_TRUE(editor.SheetVisible());
    EXPECT_EQ(Sheet().GetActiveIndex(), 0) << "file, filters and groups: the Signal page first";
    EXPECT_EQ(Sheet().SignalPage().List().GetItemCount(), 2);
    Picture(Sheet(), "rawfilter-signal-page.png");

    CRawFilterFilterPP& filters = Sheet().FilterPage();
    CRawFilterGroupPP& groups = Sheet().GroupPage();
    // The ASSERT returns from the lambda alone, so a missing button is reported while the step's
    // later checks still run.
    auto clickButton = [&](CWnd& page, int id) {
        ASSERT_TRUE(facettatest::ClickControl(page, id));
        platform::ui::PumpPending();
    };
    // Same pattern as Choose, for a combo box on the page itself: the selection is set and the
    // notification sent by hand, because the page enables New in answer to it.
    auto chooseKind = [&](int kind) {
        auto* combo = static_cast<CComboBox*>(filters.GetDlgItem(CRawFilterFilterPP::IdKind));
        combo->SetCurSel(kind);
        filters.SendMessage(WM_COMMAND, MAKEWPARAM(CRawFilterFilterPP::IdKind, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    };
    // The name of a filter or group is edited in its child row "Name", not in the title row. A
    // click on the child's value opens the editor that Type then fills.
    auto renameRow = [&](CMFCPropertyGridCtrl& grid, wchar_t const* row, wchar_t const* name) {
        CMFCPropertyGridProperty* nameRow = Child(Row(grid, row), L"Name");
        ASSERT_NE(nameRow, nullptr) << W(row);
        Click(grid, grid.ValueRect(nameRow));
        Type(grid, name);
    };

    // One action and the full state expected after it. The fields working, applied and groups hold
    // names in container order, words the three change words of the editor, events the text
    // recorded since the step before, pendingFilters the size of the hub's store, and modified
    // what HasChanges returns.
    struct Step {
        char const* what;
        std::function<void()> run;
        std::vector<std::wstring> working;
        std::vector<std::wstring> applied;
        std::vector<std::wstring> groups;
        unsigned words[3];
        std::wstring events;
        size_t pendingFilters;
        bool modified;
    };
    // The applied filters as they stand at the start. They are expected unchanged in each step
    // before Apply, however much the working copy has moved on by then.
    std::vector<std::wstring> const start = {L"Peak", L"Low", L"Rumble"};
    // A group edit makes the open Signal page store its rows again, each reported.
    std::wstring const kGroupEdited = L"g6,2 s6,12 s6,7 ";
    // The lambdas capture by reference, so the table must not outlive the locals above. Change
    // words add up over the steps: New sets word 0 to 6, deleting Rumble raises the other two to 6
    // as well since groups and signals are touched too, and Apply brings the three back to 0.
    std::vector<Step> const steps = {
        {"the Filter page: New stays off until a kind is chosen",
         [&] {
             // The Filter page has to be active before its controls are used. No kind is chosen on
             // it yet, which is the state the next check needs.
             Page(2);
             EXPECT_FALSE(Enabled(filters, CRawFilterFilterPP::IdNew));
             chooseKind(0);
             EXPECT_TRUE(Enabled(filters, CRawFilterFilterPP::IdNew));
             clickButton(filters, CRawFilterFilterPP::IdNew);
         },
         {L"Peak", L"Low", L"Rumble", kDash},
         start,
         {L"Live", L"Spare"},
         {6, 0, 0},
         L"f6,3 ",
         0,
         true},
        {"a second New before the rename changes nothing",
         [&] { clickButton(filters, CRawFilterFilterPP::IdNew); },
         {L"Peak", L"Low", L"Rumble", kDash},
         start,
         {L"Live", L"Spare"},
         {6, 0, 0},
         L"",
         0,
         true},
        {"rename through the name row",
         [&] { renameRow(filters.Grid(), kDash, L"Extra"); },
         {L"Peak", L"Low", L"Rumble", L"Extra"},
         start,
         {L"Live", L"Spare"},
         {6, 0, 0},
         L"f6,3 ",
         0,
         true},
        {"a refused name keeps the old one and the edit open",
         [&] {
             // "Peak" is taken by another filter, so the edit is turned down. The expected lists
             // and the empty event text show that nothing was stored or reported.
             renameRow(filters.Grid(), L"Extra", L"Peak");
             EXPECT_NE(filters.Grid().EditedProperty(), nullptr);
             EXPECT_NE(Row(filters.Grid(), L"Extra"), nullptr) << "the row keeps its title";
             // FALSE ends the edit without taking over its text. Otherwise the refused name would
             // still sit in an open editor when the next step clicks in the grid.
             filters.Grid().EndEditItem(FALSE);
         },
         {L"Peak", L"Low", L"Rumble", L"Extra"},
         start,
         {L"Live", L"Spare"},
         {6, 0, 0},
         L"",
         0,
         true},
        {"delete the selected filter row",
         [&] {
             // Delete works on the selected row, so the row is selected first by its name cell,
             // which does not start an edit of a value.
             Click(filters.Grid(), filters.Grid().NameRect(Row(filters.Grid(), L"Rumble")));
             clickButton(filters, CRawFilterGridCtrlCarrierPP::IdDelete);
         },
         {L"Peak", L"Low", L"Extra"},
         start,
         {L"Live", L"Spare"},
         {6, 6, 6},
         L"f6,2 g6,2 s6,12 s6,7 ",
         0,
         true},
        {"a new group on the group page",
         [&] {
             // New and the rename are two separate group edits, which is why this step expects the
             // kGroupEdited text twice.
             Page(1);
             clickButton(groups, CRawFilterGridCtrlCarrierPP::IdNew);
             renameRow(groups.Grid(), kDash, L"Fresh");
         },
         {L"Peak", L"Low", L"Extra"},
         start,
         {L"Live", L"Spare", L"Fresh"},
         {6, 6, 6},
         kGroupEdited + kGroupEdited,
         0,
         true},
        {"add a filter to the group and activate its entry",
         [&] {
             CXListCtrl& list = groups.FilterList();
             // The row is found by its text because the list runs in descending key order, so
             // positions shift as filters come and go.
             for (int row = 0; row < list.GetItemCount(); ++row)
                 if (list.GetItemText(row, 0) == L"Extra")
                     list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
             // Add puts the selected filters into the group selected in the grid, so both
             // selections must be made before the button is pressed.
             Click(groups.Grid(), groups.Grid().NameRect(Row(groups.Grid(), L"Fresh")));
             clickButton(groups, CRawFilterGroupPP::IdAdd);
             // Looked up after Add, since the entry does not exist before it. The path has three
             // levels: group, filter entry in the group, then its Active row.
             CMFCPropertyGridProperty* active = Child(Child(Row(groups.Grid(), L"Fresh"), L"Extra"), L"Active");
             ASSERT_NE(active, nullptr);
             Click(groups.Grid(), groups.Grid().ValueRect(active));
             Choose(groups.Grid(), 0);
         },
         {L"Peak", L"Low", L"Extra"},
         start,
         {L"Live", L"Spare", L"Fresh"},
         {6, 6, 6},
         kGroupEdited + kGroupEdited,
         0,
         true},
        {"assign the new group to a signal",
         [&] {
             Page(0);
             CXListCtrl& list = Sheet().SignalPage().List();
             // Finds the signal by its item data rather than by position. In column 1 entry 2 is
             // the third group, Fresh, and column 2 holds the check box. Both are set from code,
             // so the list's state callback is then called directly to let the page take over the
             // row.
             for (int row = 0; row < list.GetItemCount(); ++row)
                 if (list.GetItemData(row) == kRawClock) {
                     list.SetComboSelection(row, 1, 2);
                     list.SetCheckbox(row, 2, 1);
                     list.m_StateCallback(row, 1);
                 }
         },
         {L"Peak", L"Low", L"Extra"},
         start,
         {L"Live", L"Spare", L"Fresh"},
         {6, 6, 6},
         L"s6,12 s6,7 ",
         0,
         true},
        {"apply",
         [&] { clickButton(Sheet(), ID_APPLY_NOW); },
         {L"Peak", L"Low", L"Extra"},
         {L"Peak", L"Low", L"Extra"},
         {L"Live", L"Spare", L"Fresh"},
         {0, 0, 0},
         L"f2,-1 g2,-1 s6,12 s6,7 s2,-1 ",
         3,
         false},
        {"a new filter after the apply, then Cancel reverts it",
         [&] {
             // Starts from an applied state, so Cancel has exactly one edit to drop. The new
             // filter is reported with key 4, the key 2 of the deleted Rumble is not given out
             // again, and the revert follows as an event with key -1 in place of a single filter's
             // key.
             Page(2);
             chooseKind(1);
             clickButton(filters, CRawFilterFilterPP::IdNew);
             Sheet().PressButton(PSBTN_CANCEL);
             platform::ui::PumpPending();
         },
         {L"Peak", L"Low", L"Extra"},
         {L"Peak", L"Low", L"Extra"},
         {L"Live", L"Spare", L"Fresh"},
         {0, 0, 0},
         L"f6,4 f6,-1 ",
         3,
         false},
    };
    // Throws away what opening the sheet has reported, so that the first step is compared with its
    // own events alone.
    events.Take();
    // SCOPED_TRACE adds the step's description to each failure. The checks are EXPECTs, so a wrong
    // step does not hide the result of the ones after it.
    for (Step const& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(Names(editor.WorkingFilters()), step.working);
        EXPECT_EQ(Names(editor.AppliedFilters()), step.applied);
        EXPECT_EQ(GroupNames(editor.WorkingGroups()), step.groups);
        for (int kind = 0; kind < 3; ++kind)
            EXPECT_EQ(editor.Changes().words[kind], step.words[kind]) << "word " << kind;
        EXPECT_EQ(events.Take(), step.events);
        EXPECT_EQ(hub.CopyOfPendingFilters().size(), step.pendingFilters);
        EXPECT_EQ(editor.HasChanges(), step.modified);
    }
    EXPECT_FALSE(editor.SheetVisible()) << "Cancel closed the sheet";
    // What Apply handed to the hub is still there after Cancel: the revert concerns the editor's
    // working copy and leaves the pending stores alone. Group 2 is Fresh, chosen for the clock
    // signal above.
    EXPECT_EQ(hub.ChangeFlags().words[0], 0x2u);
    EXPECT_EQ(hub.CopyOfPendingSignals().at(kRawClock).group, 2);
    EXPECT_EQ(GroupNames(hub.CopyOfPendingGroups()), (std::vector<std::wstring>{L"Live", L"Spare", L"Fresh"}));
}

// Checks the rows, choices and limits of the pages along with the pictures. It makes no use of
// Apply, so its changes stay in the working copy.
TEST_F(RawFilterEditorWindowsTest, PicturesOfThePagesAndTheirRows) {
    CRawFilterEditor& editor = Editor();
    editor.Show(0);
    platform::ui::PumpPending();
    Page(2);
    CRawFilterFilterPP& filters = Sheet().FilterPage();
    CMFCPropertyGridProperty* peak = Row(filters.Grid(), L"Peak");
    ASSERT_NE(peak, nullptr);
    // The exact list fixes the order of the child rows as well as their number.
    std::vector<std::wstring> rows;
    for (int i = 0; i < peak->GetSubItemsCount(); ++i)
        rows.emplace_back(peak->GetSubItem(i)->GetName());
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"Name", L"Family", L"Order source", L"Frequency restriction",
                                               L"Definition"}));
    CMFCPropertyGridProperty* source = Child(peak, L"Order source");
    EXPECT_EQ(source->GetOption(0), std::wstring(L"-"));
    EXPECT_FALSE(source->IsAllowEdit()) << "only the choices";
    EXPECT_EQ(CString(Child(peak, L"Definition")->GetDescription()), CString(L"Type: Peak"));
    EXPECT_EQ(CString(Child(Row(filters.Grid(), L"Low"), L"Definition")->GetDescription()),
              CString(L"Type: Butterworth Lowpass"));
    // A frequency restriction outside (0, 0.25) is refused and the row shows the old value.
    CMFCPropertyGridProperty* limit = Child(peak, L"Frequency restriction");
    Click(filters.Grid(), filters.Grid().ValueRect(limit));
    Type(filters.Grid(), L"0.25");
    // The upper bound itself is refused: after typing 0.25 the old 1e-5 stands both in the row and
    // in the working filter. Checking the two together shows that the display and the data do not
    // drift apart. The 0.2 typed next lies inside the range and is stored.
    EXPECT_FLOAT_EQ(limit->GetValue().fltVal, 1e-5f);
    EXPECT_FLOAT_EQ(editor.WorkingFilters().find(L"Peak")->second->limit(), 1e-5f);
    Click(filters.Grid(), filters.Grid().ValueRect(limit));
    Type(filters.Grid(), L"0.2");
    EXPECT_FLOAT_EQ(editor.WorkingFilters().find(L"Peak")->second->limit(), 0.2f);
    Picture(Sheet(), "rawfilter-filter-page.png");

    Page(1);
    CRawFilterGroupPP& groups = Sheet().GroupPage();
    EXPECT_EQ(groups.FilterList().GetItemText(0, 0), CString(L"Rumble")) << "descending key order";
    CMFCPropertyGridProperty* live = Row(groups.Grid(), L"Live");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->GetSubItemsCount(), 3) << "the name row and two entries";
    // A double click on a group plots its response; on a filter row nothing.
    Click(groups.Grid(), groups.Grid().NameRect(Child(live, L"Peak")), true);
    // The double click before this hit the filter entry below the group, so no balloon may open.
    // The next one hits the group's own row.
    EXPECT_FALSE(groups.Balloon().OnScreen());
    Click(groups.Grid(), groups.Grid().NameRect(live), true);
    ASSERT_TRUE(groups.Balloon().OnScreen());
    EXPECT_EQ(groups.Balloon().Curves(), 3u) << "the total and two filters";
    // A property grid by itself folds or unfolds a row on a double click. The row staying open
    // shows that the page handled the click first.
    EXPECT_TRUE(live->IsExpanded()) << "the page consumed the double click";
    Picture(Sheet(), "rawfilter-group-page.png");
    // The scope may be missing, so the view becomes null in that case and the ASSERT stops the
    // test before the frame is used.
    CWnd* view = groups.Balloon().Balloon().DasScope() ? groups.Balloon().Balloon().DasScope()->Parent() : nullptr;
    ASSERT_NE(view, nullptr);
    Picture(*view->GetParentFrame(), "rawfilter-group-response.png");
    groups.Balloon().Close();

    Page(3);
    CRawFilterOptionsPP& options = Sheet().OptionsPage();
    EXPECT_EQ(options.FileName(), CString(folder.File("editorfilters.xml")));
    // Connected this late so that it records the option event alone and none of the earlier edits.
    Events events(editor);
    ASSERT_TRUE(facettatest::ClickControl(options, CRawFilterOptionsPP::IdLogLog));
    EXPECT_FALSE(editor.LogLogPlots());
    EXPECT_EQ(events.Take(), L"o0,0 ");
    Picture(Sheet(), "rawfilter-options-page.png");

    // Grown, the page keeps the file's label above its field at the bottom.
    CWnd* label = options.GetDlgItem(0xFFFF);
    ASSERT_NE(label, nullptr);
    // Gives a control's rectangle in the page's client coordinates, so places taken before and
    // after the resize can be compared directly.
    auto place = [&](CWnd& control) {
        CRect area;
        control.GetWindowRect(&area);
        options.ScreenToClient(&area);
        return area;
    };
    CWnd& file = *options.GetDlgItem(CRawFilterOptionsPP::IdFile);
    // Both values must be read before the page grows. The page gets 120 pixels taller, the field
    // has to move down by more than 60 of them, and the distance to its label must come out the
    // same.
    int const gap = place(file).top - place(*label).top;
    int const fileTop = place(file).top;
    CRect frame;
    options.GetWindowRect(&frame);
    options.SetWindowPos(nullptr, 0, 0, frame.Width() + 60, frame.Height() + 120, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::PumpPending();
    ASSERT_GT(place(file).top, fileTop + 60) << "the field keeps to the bottom";
    EXPECT_EQ(place(file).top - place(*label).top, gap);
}

// Tries the same file change twice, answered first with No and then with Yes. The first must leave
// name and edits as they are, the second must load the file and drop the edits.
TEST_F(RawFilterEditorWindowsTest, SwitchingTheDefinitionFileAsksWhileEditsWait) {
    CRawFilterEditor& editor = Editor();
    editor.Show(0);
    Page(3);
    CRawFilterOptionsPP& options = Sheet().OptionsPage();
    // Creates the unapplied edit that the question is about. With the three filters of the file it
    // makes the four counted after the answer No.
    editor.NewFilter(CRawFilterEditor::new_parametric, {});
    std::vector<CString> asked;
    int answer = IDNO;
    // The hook answers in place of a real message box, which would wait for a user. It refers to
    // the locals asked and answer, so changing answer later changes the reply, and the previous
    // hook has to be restored before these locals go.
    auto previous = platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT) {
        asked.push_back(text);
        return answer;
    });
    auto choose = [&](CString const& file) {
        auto* browse = static_cast<CXEditBrowseCtrl*>(options.GetDlgItem(CRawFilterOptionsPP::IdFile));
        // The file name is set beforehand and OnBrowse is called directly, so the control goes
        // through its own browse path without a user picking a file.
        browse->SetDefaultFilename(file);
        browse->OnBrowse();
        platform::ui::PumpPending();
    };
    CString const other = folder.File("rawfilters.xml");
    choose(other);
    // ASSERT because the next line reads the first element, which must exist.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], CString(L"Changing the filter description file will discard all other changes."));
    EXPECT_EQ(options.FileName(), CString(folder.File("editorfilters.xml"))) << "No keeps the old name";
    EXPECT_EQ(Names(editor.WorkingFilters()).size(), 4u);
    answer = IDYES;
    choose(other);
    platform::SetMessageBoxHook(previous);
    EXPECT_EQ(options.FileName(), other);
    EXPECT_EQ(Names(editor.WorkingFilters()), (std::vector<std::wstring>{L"Low", L"Hum", L"Mesh"}))
        << "the new file's filters";
    EXPECT_EQ(editor.Changes().words[0], 0u) << "the filter edits are discarded";
    Page(2);
    EXPECT_EQ(Sheet().FilterPage().Grid().GetPropertyCount(), 3) << "the pages show the new file";
}

// Opens the view through the module's context menu and works it with the mouse. Each click is
// followed from the tile to the working filter, the legend colour and the hub.
TEST_F(RawFilterEditorWindowsTest, FiltersInUseViewFromTheContextMenu) {
    CRawFilterEditor& editor = Editor();
    CModule* module = tree.Find(L"Filter");
    // Entry 2 is a toggle: it opens the view here, and the same call near the end of the test
    // closes it.
    module->ProcessContextMenu(2);
    platform::ui::PumpPending();
    ASSERT_TRUE(editor.FilterViewOpen());
    CRawFilterView* view = Sheet().View();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(editor.Legend().size(), 2u);
    EXPECT_EQ(editor.Legend()[0].colour, Farbtabellen::ScopePalette[3]);
    // A fixed size makes the click positions predictable. Two tiles side by side in 600 pixels are
    // 300 wide each, so x = 150 is the middle of the left one and x = 450 the middle of the right
    // one.
    view->MoveWindow(0, 0, 600, 200);
    platform::ui::PumpPending();
    EXPECT_EQ(view->Columns(), 2u);
    EXPECT_EQ(view->Rows(), 1u);
    Picture(*Sheet().Frame(), "rawfilter-filters-in-use.png");

    // A left click toggles the filter: the live filter follows through the hub, the tile recolours.
    int const peak = editor.Legend()[0].key;
    platform::ui::SendClick(view->GetSafeHwnd(), 150, 100);
    platform::ui::PumpPending();
    EXPECT_FALSE(editor.WorkingFilters().find(peak)->second->active());
    // Palette entry 3 marked the tile while the filter was active, entry 1 marks it now that it is
    // off.
    EXPECT_EQ(editor.Legend()[0].colour, Farbtabellen::ScopePalette[1]);
    EXPECT_EQ(CFilterHub::Instance().PendingAdiabatic(), 1u);
    EXPECT_TRUE(editor.HasChanges());
    // Pressed on one tile, released on the other: nothing.
    platform::ui::SendButtonDown(view->GetSafeHwnd(), 150, 100);
    // A click counts when press and release hit the same tile. The filter was off before this pair
    // and must still be off.
    platform::ui::SendButtonUp(view->GetSafeHwnd(), 450, 100);
    platform::ui::PumpPending();
    EXPECT_FALSE(editor.WorkingFilters().find(peak)->second->active());
    // A double click toggles twice.
    platform::ui::SendClick(view->GetSafeHwnd(), 150, 100, true);
    // Two toggles lead back to the state before, so the filter is off again. A double click
    // handled as a single one would have turned it on.
    platform::ui::PumpPending();
    EXPECT_FALSE(editor.WorkingFilters().find(peak)->second->active());
    // The right button opens the design dialog.
    platform::ui::SendRightClick(view->GetSafeHwnd(), 150, 100);
    platform::ui::PumpPending();
    ASSERT_NE(editor.Design(peak), nullptr);
    EXPECT_TRUE(editor.Design(peak)->IsOpen());

    // Closing by hand stores that the frame is not to reopen.
    module->ProcessContextMenu(2);
    platform::ui::PumpPending();
    EXPECT_FALSE(editor.FilterViewOpen());
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"IIRFilter-ShowQuickAccessBar", 0, true));
}

// Feeds the view legends made by hand, so the layout can be checked with entry counts the loaded
// filters do not offer.
TEST_F(RawFilterEditorWindowsTest, ViewLayoutAndHitTest) {
    CRawFilterEditor& editor = Editor();
    editor.Show(1);
    CRawFilterView* view = Sheet().View();
    ASSERT_NE(view, nullptr);
    // The legend entries point at these strings, so the vector must not grow or go away while a
    // legend built from it is in use.
    std::vector<CString> names = {L"one", L"two", L"three", L"four", L"five", L"six", L"seven"};
    legend_t legend;
    // The keys run from 10 to 16, apart from the indexes 0 to 6, so a mix-up of key and index
    // would show in the checks below.
    for (size_t i = 0; i < names.size(); ++i)
        legend.push_back({int(10 + i), &names[i], RGB(40 * int(i), 120, 200)});
    // The shape of the window decides the grid: seven entries make 3 by 3 in 600 x 200 but a
    // single row of seven in 2000 x 40. One entry gets one tile even in a narrow, tall window.
    struct Case {
        size_t entries;
        int width, height;
        unsigned columns, rows;
    } const cases[] = {
        {7, 600, 200, 3, 3},
        {1, 600, 200, 1, 1},
        {1, 50, 600, 1, 1},
        {7, 2000, 40, 7, 1},
    };
    // A std::list does not move its elements when it grows, so the pointers given to SetLegend
    // stay valid through the loop. In a vector, the next emplace_back could move the legend the
    // view is still showing.
    std::list<legend_t> parts;  // the view keeps a pointer to its legend
    for (Case const& c : cases) {
        legend_t& part = parts.emplace_back(legend.begin(), legend.begin() + std::ptrdiff_t(c.entries));
        view->MoveWindow(0, 0, c.width, c.height);
        view->SetLegend(&part);
        platform::ui::PumpPending();
        EXPECT_EQ(view->Columns(), c.columns) << c.entries << " in " << c.width << " x " << c.height;
        EXPECT_EQ(view->Rows(), c.rows) << c.entries << " in " << c.width << " x " << c.height;
        EXPECT_GE(view->FontHeight(), 10);
    }
    view->MoveWindow(0, 0, 600, 200);
    view->SetLegend(&legend);
    platform::ui::PumpPending();
    // HitTest returns an index, counted row by row. With 3 columns of 200 and 3 rows of about 66
    // pixels, (590, 70) is column 2 in row 1, thus 1 * 3 + 2 = 5. The point (300, 190) would be
    // index 7, past the last index 6, and gives -1.
    EXPECT_EQ(view->HitTest(CPoint(10, 10)), 0);
    EXPECT_EQ(view->HitTest(CPoint(590, 70)), 5);
    EXPECT_EQ(view->HitTest(CPoint(10, 190)), 6) << "the seventh alone in the third row";
    EXPECT_EQ(view->HitTest(CPoint(300, 190)), -1) << "no tile there";
    // The second argument is a percentage. Darker by 50 halves each channel, 200 to 100. Lighter
    // by 80 goes that part of the way to 255: 200 + 55 * 80 / 100 = 244, 100 + 155 * 80 / 100 =
    // 224, 50 + 205 * 80 / 100 = 214.
    EXPECT_EQ(CRawFilterView::Darker(RGB(200, 100, 50), 50), RGB(100, 50, 25));
    EXPECT_EQ(CRawFilterView::Lighter(RGB(200, 100, 50), 80), RGB(244, 224, 214));
    std::vector<int> clicked;
    // The handler receives the entry's key, not its index. The press on the first tile with the
    // release on the second adds nothing, and the full click on the second tile, index 1, adds 11.
    view->m_leftClick = [&](int key) { clicked.push_back(key); };
    platform::ui::SendButtonDown(view->GetSafeHwnd(), 10, 10);
    platform::ui::SendButtonUp(view->GetSafeHwnd(), 300, 10);
    platform::ui::SendClick(view->GetSafeHwnd(), 300, 10);
    platform::ui::PumpPending();
    EXPECT_EQ(clicked, std::vector<int>{11});
    Picture(*Sheet().Frame(), "rawfilter-view-seven.png");
    // The view keeps a pointer to its legend, so it gets the editor's own legend back before the
    // local one is destroyed.
    view->SetLegend(&editor.Legend());
}

// Goes through both kinds of design dialog while the sheet stays hidden. In that state the dialogs
// are the sole editors, which decides what their buttons show and what closing them does.
TEST_F(RawFilterEditorWindowsTest, DesignDialogsChangeTheFilterAndPlotItsResponse) {
    CRawFilterEditor& editor = Editor();
    CFilterHub& hub = CFilterHub::Instance();
    int const peak = editor.WorkingFilters().find(L"Peak")->first;
    editor.OpenDesign(peak);
    auto* design = dynamic_cast<CParametricFilterDesign*>(editor.Design(peak));
    ASSERT_NE(design, nullptr);
    ASSERT_TRUE(design->IsOpen());
    editor.OpenDesign(peak);
    EXPECT_EQ(editor.Design(peak), design) << "the same dialog again";
    EXPECT_EQ(ControlText(*design, CFilterDesign::IdFrequencyEdit), L"1000.0");
    EXPECT_EQ(design->Sections().GetItemCount(), 2);
    EXPECT_EQ(ControlText(*design, CFilterDesign::IdFrequencyLabel), L"Frequency");
    EXPECT_TRUE(design->GetDlgItem(CFilterDesign::IdGainEdit)->IsWindowVisible()) << "a peak filter has gains";
    EXPECT_TRUE(design->GetDlgItem(CFilterDesign::IdApply)->IsWindowVisible()) << "the sheet is hidden";

    // The frequency slider moves section 0: the live filter takes it through the hub.
    CSliderCtrl& slider = design->FrequencySlider();
    // The scale translates between frequencies and slider positions, so the test need not know the
    // slider's range.
    CDesignSliderScale const scale = design->Model().FrequencyScale();
    slider.SetPos(scale.Position(2000.0f));
    // SetPos moves the thumb without telling the dialog. The WM_HSCROLL that a drag would cause is
    // therefore sent by hand, with the slider's handle as its sender.
    design->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(slider.GetSafeHwnd()));
    float const moved = editor.WorkingFilters().find(peak)->second->frequencies()[0];
    // Slider positions are whole numbers, so 2000 is met just approximately. The later text check
    // uses the frequency actually stored.
    EXPECT_NEAR(moved, 2000.0f, 3.0f);
    CString shown;
    shown.Format(L"%.1f", static_cast<double>(moved));
    EXPECT_EQ(ControlText(*design, CFilterDesign::IdFrequencyEdit), W(shown));
    EXPECT_EQ(hub.PendingAdiabatic(), 1u);
    // A moved frequency can go to the running filter and leaves the Live box checked, unlike the
    // change of type further down, which clears it.
    EXPECT_EQ(design->IsDlgButtonChecked(CFilterDesign::IdLive), BST_CHECKED);
    // Text that is no number gives 0.
    design->SetDlgItemText(CFilterDesign::IdGainEdit, L"loud");
    EXPECT_FLOAT_EQ(design->Model().Gain(0), 0.0f);
    design->SetDlgItemText(CFilterDesign::IdGainEdit, L"-6.5");
    EXPECT_FLOAT_EQ(design->Model().Gain(0), -6.5f);

    ASSERT_TRUE(facettatest::ClickControl(*design, CFilterDesign::IdShow));
    platform::ui::PumpPending();
    ASSERT_TRUE(design->Plot().OnScreen());
    EXPECT_EQ(design->Plot().Curves(), 3u) << "the total and one curve per section";
    EXPECT_NE(design->LiveTimer(), 0u);
    Picture(*design, "rawfilter-design-parametric.png");
    CWnd* plotView = design->Plot().Balloon().DasScope()->Parent();
    Picture(*plotView->GetParentFrame(), "rawfilter-design-response.png");

    // The type Lowpass hides the gain row and swaps the labels; Add and Delete change sections.
    auto* type = static_cast<CComboBox*>(design->GetDlgItem(CFilterDesign::IdType));
    // Entry 0 of the type list is Lowpass. As with the other combo boxes the selection alone is
    // silent, so the notification is sent to the dialog by hand.
    type->SetCurSel(0);
    design->SendMessage(WM_COMMAND, MAKEWPARAM(CFilterDesign::IdType, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(type->GetSafeHwnd()));
    EXPECT_FALSE(design->GetDlgItem(CFilterDesign::IdGainEdit)->IsWindowVisible());
    EXPECT_EQ(ControlText(*design, CFilterDesign::IdWidthLabel), L"Gain");
    EXPECT_FALSE(design->IsDlgButtonChecked(CFilterDesign::IdLive)) << "a definition change";
    ASSERT_TRUE(facettatest::ClickControl(*design, CFilterDesign::IdAdd));
    EXPECT_EQ(design->Sections().GetItemCount(), 3);
    // Selects the two original sections and the added one, so that Delete empties the list and the
    // dialog has to cope with a filter without sections.
    for (int row = 0; row < 3; ++row)
        design->Sections().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(facettatest::ClickControl(*design, CFilterDesign::IdDelete));
    EXPECT_EQ(design->Sections().GetItemCount(), 0);
    EXPECT_FALSE(Enabled(*design, CFilterDesign::IdShow)) << "no sections: nothing to show";
    EXPECT_FALSE(design->Plot().OnScreen());

    // The polynomial dialog.
    int const low = editor.WorkingFilters().find(L"Low")->first;
    editor.OpenDesign(low);
    auto* polynomial = dynamic_cast<CPolynomialFilterDesign*>(editor.Design(low));
    ASSERT_NE(polynomial, nullptr);
    EXPECT_EQ(ControlText(*polynomial, CFilterDesign::IdFrequencyEdit), L"8000.0");
    EXPECT_EQ(ComboItems(*polynomial, CFilterDesign::IdPolynomial), std::vector<std::wstring>{L"Butterworth"});
    Picture(*polynomial, "rawfilter-design-polynomial.png");

    // Closing both dialogs with the sheet hidden: the last one discards the edits.
    ASSERT_TRUE(facettatest::ClickControl(*polynomial, CFilterDesign::IdClose));
    // With the sheet hidden, the edits last as long as some design dialog is open. Closing the
    // first leaves them, closing the second reverts the working filters to the applied ones.
    EXPECT_TRUE(editor.HasChanges()) << "another design dialog is still open";
    ASSERT_TRUE(facettatest::ClickControl(*design, CFilterDesign::IdClose));
    EXPECT_FALSE(editor.HasChanges());
    EXPECT_EQ(editor.WorkingFilters().find(peak)->second->size(), 2u) << "the applied sections are back";
}

// The counterpart to the end of the test before: with the sheet open, closing the last design
// dialog must not discard anything, since the user can still press Apply or Cancel there.
TEST_F(RawFilterEditorWindowsTest, ADesignDialogClosingWhileTheSheetIsOpenKeepsTheEdits) {
    CRawFilterEditor& editor = Editor();
    editor.Show(0);
    platform::ui::PumpPending();
    int const peak = editor.WorkingFilters().find(L"Peak")->first;
    editor.OpenDesign(peak);
    // The base class is enough here, as the test uses controls that both kinds of dialog share.
    auto* design = dynamic_cast<CFilterDesign*>(editor.Design(peak));
    ASSERT_NE(design, nullptr);
    EXPECT_FALSE(design->GetDlgItem(CFilterDesign::IdApply)->IsWindowVisible()) << "the sheet's Apply serves";
    design->SetDlgItemText(CFilterDesign::IdFrequencyEdit, L"1500");
    // The typed value reaches the working filter without a button. Checking it before and after
    // the close shows that Close itself changes nothing.
    EXPECT_FLOAT_EQ(editor.WorkingFilters().find(peak)->second->frequencies()[0], 1500.0f);
    EXPECT_TRUE(editor.HasChanges());
    ASSERT_TRUE(facettatest::ClickControl(*design, CFilterDesign::IdClose));
    EXPECT_FALSE(design->IsOpen());
    EXPECT_TRUE(editor.HasChanges()) << "the sheet still edits";
    EXPECT_FLOAT_EQ(editor.WorkingFilters().find(peak)->second->frequencies()[0], 1500.0f);
}

}  // namespace
