// The explorer: splitter sizes per frame name, the pooled tree records, the list strip, and the
// events that reach a recording user.

#include "RavelinTestSupport.h"

#include "platform/testing/Waiting.h"

#include <QImage>

#include "result-views/ui/DiggerFrameWnd.h"
#include "result-views/ui/MosaicView.h"
#include "result-views/ui/XListView.h"
#include "result-views/ui/XTreeView.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/WinApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpFor;

// Writes every kind of notification into one list, so tests can check the order across menu
// commands, events and double clicks.
struct ExplorerUser : CStandaloneFrameUser {
    struct Call {
        std::string what;
        int a = 0;
        unsigned long number = 0;
        void* data = nullptr;
        CPoint point;
    };
    std::vector<Call> calls;
    void MenueKommando(int command) override { calls.push_back({"menu", command, 0, nullptr, CPoint()}); }
    void FrameEreignis(int event, unsigned long number, void* data, const wchar_t*) override {
        Call c{"event", event, number, data, CPoint()};
        // With event 1 the data points to a CPoint of the caller. It is copied at once, as the
        // pointer need not be valid after the call; with other events only the pointer itself is
        // kept.
        if (event == 1)
            c.point = *static_cast<CPoint*>(data);
        calls.push_back(c);
    }
    void MausLDoppelKlick(unsigned, CPoint point) override { calls.push_back({"dblclk", 0, 0, nullptr, point}); }
    void BeiFrameAbleben() override {
        calls.push_back({"dies", 0, 0, nullptr, CPoint()});
        // The notice is passed on after recording, because overriding the method would otherwise
        // skip what the base class does when the frame goes.
        CStandaloneFrameUser::BeiFrameAbleben();
    }
};

// An MDI frame serves as the application's main window while the explorer frames are made. The
// user is a member and so outlives the frames that report to it.
class ExplorerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ravelintest::StartWindowsAndSeas();
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 900)));
        AfxSetMainWnd(main);
    }
    void TearDown() override {
        // The main window is unset before it is destroyed, so nothing can reach a dying window
        // through it. The pump afterwards lets its last messages run.
        AfxSetMainWnd(nullptr);
        main->DestroyWindow();
        PumpFor(10ms);
    }
    // The user is attached before the frame is created, so no notification can be missed. The pump
    // after the move lets the layout finish before a test reads sizes; the caller destroys the
    // frame.
    CDiggerFrameWnd* Make(const wchar_t* name, int width, int height) {
        auto* frame = new CDiggerFrameWnd;
        frame->BitteUmNachricht(&user);
        EXPECT_TRUE(frame->Erzeugen(name, width, height));
        frame->MoveWindow(CRect(0, 0, 900, 700));
        PumpFor(20ms);
        return frame;
    }
    CMDIFrameWnd* main = nullptr;
    ExplorerUser user;
};

TEST_F(ExplorerTest, SplitterSizesAreKeptPerFrameName) {
    CResourceSea* sea = CSeaBase::PreferenceSea();
    // Index 0 holds the column width and index 1 the row height. They are set first, so the test
    // does not depend on what the preferences held before.
    sea->LookupSetInt(L"Explorer-SplitterSizes", 240, 0);
    sea->LookupSetInt(L"Explorer-SplitterSizes", 60, 1);
    struct Case {
        const wchar_t* name;
        int width, height;
        int column, row;
    };
    // A size of 0 or -1 means none is given: the stored one is used, or 100 if the name has none.
    // The order matters, because the second case replaces the stored width of 240 by 300.
    for (const Case& c :
         {Case{L"Explorer", 0, 0, 240, 60}, Case{L"Explorer", 300, -1, 300, 60}, Case{L"Unbekannt", 0, 0, 100, 100}}) {
        CDiggerFrameWnd* frame = Make(c.name, c.width, c.height);
        int column = 0, row = 0;
        frame->GetSplitterSize(column, row);
        EXPECT_EQ(c.column, column) << CString(c.name).GetString();
        EXPECT_EQ(c.row, row);
        ASSERT_NE(nullptr, frame->GetListView());
        ASSERT_NE(nullptr, frame->GetTreeView());
        ASSERT_NE(nullptr, frame->GetMoasicView());
        if (std::wstring(c.name) == L"Unbekannt") {
            // While the frame is open nothing is stored for a new name. The entry checked after
            // the loop is written when the frame is destroyed.
            EXPECT_EQ(nullptr, sea->FindEntry(L"Unbekannt-SplitterSizes"));
        }
        frame->DestroyWindow();
        PumpFor(10ms);
    }
    EXPECT_EQ(100, sea->LookupGetInt(L"Unbekannt-SplitterSizes", 0, -1));
    EXPECT_EQ(300, sea->LookupGetInt(L"Explorer-SplitterSizes", 0, -1));
    EXPECT_EQ(60, sea->LookupGetInt(L"Explorer-SplitterSizes", 1, -1));
    EXPECT_EQ(CString(L"Explorer-SplitterSizes"), CDiggerFrameWnd::SplitterKey(L"Explorer"));
    // A name of 100 characters is cut so that the whole key has at most 79.
    EXPECT_EQ(80 - 1, CDiggerFrameWnd::SplitterKey(CString(L'n', 100)).GetLength());
}

TEST_F(ExplorerTest, EventsReachTheUser) {
    CDiggerFrameWnd* frame = Make(L"Events", 200, 120);
    auto* tool = dynamic_cast<CDiggerToolView*>(frame->GetSplitPane(0, 0));
    // The tool view sits in the upper left pane. The cast gives null for any other view, so a
    // changed arrangement stops the test here.
    ASSERT_NE(nullptr, tool);
    // The message is built as a real button click would send it: control id in the low word,
    // notification code in the high word, and the button's handle in lParam.
    tool->SendMessage(WM_COMMAND, MAKEWPARAM(CDiggerToolView::kHomeId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(tool->m_HomeKnopf.GetSafeHwnd()));
    tool->SendMessage(WM_COMMAND, MAKEWPARAM(CDiggerToolView::kSettingsId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(tool->m_SettingsKnopf.GetSafeHwnd()));
    CXTreeView* tree = frame->GetTreeView();
    // Creating items must not report a selection, since the recorded calls 2 and 3 are expected to
    // be the two SelectItem calls.
    HTREEITEM a = tree->CreateTreeItem(L"Mode 1", nullptr, 0, 0);
    HTREEITEM b = tree->CreateTreeItem(L"Mode 2", nullptr, 0, 0);
    tree->GetTreeCtrl().SelectItem(a);
    tree->GetTreeCtrl().SelectItem(b);
    CXListView* list = frame->GetListView();
    // Calls the list's callback directly with row 4 and column 2, so no mouse position has to be
    // worked out.
    list->GetListCtrl().m_DblClickCallback(4, 2);
    ravelintest::Grab(*frame).save(QString::fromStdString(ravelintest::PictureFolder() + "/explorer.png"));

    // Further calls are allowed, but the first five must exist before they are indexed.
    ASSERT_GE(user.calls.size(), 5u);
    EXPECT_EQ("menu", user.calls[0].what);
    EXPECT_EQ(0, user.calls[0].a);
    EXPECT_EQ(1, user.calls[1].a);
    EXPECT_EQ("event", user.calls[2].what);
    EXPECT_EQ(static_cast<void*>(a), user.calls[2].data);
    EXPECT_EQ(static_cast<void*>(b), user.calls[3].data);
    EXPECT_EQ(1, user.calls[4].a);
    EXPECT_EQ(4ul, user.calls[4].number);
    // The point carries the column as x and the row as y, so row 4 and column 2 arrive as (2, 4).
    // The row is also given as the number.
    EXPECT_EQ(CPoint(2, 4), user.calls[4].point);
    EXPECT_EQ(CString(L"Home View"), tool->m_HomeKnopf.GetTooltip());
    EXPECT_EQ(CString(L"Settings..."), tool->m_SettingsKnopf.GetTooltip());
    EXPECT_NE(nullptr, tool->m_HomeKnopf.GetImageIcon());
    EXPECT_NE(nullptr, tool->m_SettingsKnopf.GetImageIcon());
    frame->DestroyWindow();
    // The end of the frame has to be the last thing the user hears, and afterwards the user must
    // no longer regard the frame as alive.
    PumpFor(10ms);
    EXPECT_EQ("dies", user.calls.back().what);
    EXPECT_FALSE(user.FrameLebt());
}

TEST_F(ExplorerTest, ToolButtonsShareThePaneTop) {
    CDiggerFrameWnd* frame = Make(L"Knoepfe", 200, 30);
    auto* tool = dynamic_cast<CDiggerToolView*>(frame->GetSplitPane(0, 0));
    ASSERT_NE(nullptr, tool);
    struct Case {
        int w, h, side;
    };
    // In a pane 30 high the buttons are 28 high, two less than the pane. In one 300 high they stop
    // at 98, which equals their width, so they become square instead of filling the pane.
    for (const Case& c : {Case{200, 30, 28}, Case{200, 300, 98}}) {
        tool->MoveWindow(CRect(0, 0, c.w, c.h));
        // Sending WM_SIZE directly runs the layout at once with exactly these sizes, so the
        // rectangles can be read without a pump.
        tool->SendMessage(WM_SIZE, 0, MAKELPARAM(c.w, c.h));
        CRect home, settings;
        tool->m_HomeKnopf.GetWindowRect(&home);
        tool->m_SettingsKnopf.GetWindowRect(&settings);
        EXPECT_EQ(98, home.Width());
        EXPECT_EQ(c.side, home.Height());
        EXPECT_EQ(100, settings.left - home.left);
    }
    frame->DestroyWindow();
}

// The Home tooltip is the same text in every language; the Settings tooltip follows the language.
TEST_F(ExplorerTest, ToolTipsInEachLanguage) {
    // The language applies to all resources, so the one in use is remembered and set again after
    // the loop.
    const LANGID before = platform::GetResourceLanguage();
    const struct {
        LANGID language;
        const wchar_t* settings;
    } cases[] = {{MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Einstellungen..."},
                 {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Settings..."}};
    for (const auto& c : cases) {
        // The language is set before the frame is made, because the buttons get their tooltips
        // along with it. Each language therefore needs a new frame.
        platform::SetResourceLanguage(c.language);
        CDiggerFrameWnd* frame = Make(L"Sprache", 200, 30);
        auto* tool = dynamic_cast<CDiggerToolView*>(frame->GetSplitPane(0, 0));
        ASSERT_NE(nullptr, tool);
        EXPECT_EQ(CString(L"Home View"), tool->m_HomeKnopf.GetTooltip()) << c.language;
        EXPECT_EQ(CString(c.settings), tool->m_SettingsKnopf.GetTooltip()) << c.language;
        frame->DestroyWindow();
        PumpFor(10ms);
    }
    platform::SetResourceLanguage(before);
}

// Hosts a tree view on its own, without an explorer frame, so no other view creates or deletes
// items.
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ravelintest::StartWindowsAndSeas();
        ASSERT_TRUE(host.Make(500, 400));
        view = static_cast<CXTreeView*>(RUNTIME_CLASS(CXTreeView)->CreateObject());
        ASSERT_TRUE(host.Place(view, 400, 300));
    }
    void TearDown() override {
        view->DestroyWindow();
        host.DestroyWindow();
    }
    ravelintest::Host host;
    CXTreeView* view = nullptr;
};

TEST_F(TreeTest, RecordsArePooled) {
    std::vector<CXTreeView::ItemData*> first;
    // The addresses of the three records are kept to recognise them when they are handed out
    // again.
    for (const wchar_t* text : {L"a", L"b", L"c"})
        first.push_back(view->GetItemData(view->CreateTreeItem(text, nullptr, 0, 0)));
    const int key[6] = {1, 2, 3, 4, 5, 6};
    // Gives the first record values that must not show up in its next use. After the reset none of
    // the three is in use and all of them wait in the store.
    view->SetItemData(view->GetTreeCtrl().GetRootItem(), 2, 7, key);
    view->ResetTreeView();
    EXPECT_EQ(0u, view->RecordsInUse());
    EXPECT_EQ(3u, view->RecordsInStore());
    HTREEITEM x = view->CreateTreeItem(L"x", nullptr, 3, 4);
    HTREEITEM y = view->CreateTreeItem(L"y", x, 0, 0);
    // Records come back in the order of their first use, so "x" gets the one that belonged to "a"
    // and "y" the one of "b".
    EXPECT_EQ(first[0], view->GetItemData(x));
    EXPECT_EQ(first[1], view->GetItemData(y));
    // A record is set back to -1 before it is used again, down to the last of its six key numbers.
    // Otherwise the new item would carry the 2, 7 and key of the old one.
    EXPECT_EQ(-1, view->GetItemData(x)->nFirst);
    EXPECT_EQ(-1, view->GetItemData(x)->clavis[5]);
    EXPECT_EQ(3u, view->RecordsInUse() + view->RecordsInStore());  // nothing allocated
    int image = 0, selected = 0;
    view->GetTreeCtrl().GetItemImage(x, image, selected);
    EXPECT_EQ(3, image);
    EXPECT_EQ(4, selected);

    view->SetItemData(x, 2, 7, key);
    int a = 0, b = 0;
    // Returns the six key numbers as a pointer and the two other numbers through the references.
    const int* clavis = view->GetItemClavis(x, a, b);
    EXPECT_EQ(2, a);
    EXPECT_EQ(7, b);
    EXPECT_TRUE(std::equal(key, key + 6, clavis));
    // Deleting a parent returns its own record only.
    view->DeleteTreeItem(x);
    // The store grows from one to two. The record of "y" still counts as in use, although its
    // parent is gone, so children have to be deleted on their own to get their records back.
    EXPECT_EQ(2u, view->RecordsInStore());
    EXPECT_EQ(1u, view->RecordsInUse());
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ravelintest::StartWindowsAndSeas();
        ASSERT_TRUE(host.Make(600, 500));
        view = static_cast<CXListView*>(RUNTIME_CLASS(CXListView)->CreateObject());
        ASSERT_TRUE(host.Place(view, 400, 300));
    }
    void TearDown() override {
        view->DestroyWindow();
        host.DestroyWindow();
    }
    // The rectangle is in screen coordinates, so tests use only its width and height.
    static CRect Rect(CWnd& wnd) {
        CRect r;
        wnd.GetWindowRect(&r);
        return r;
    }
    ravelintest::Host host;
    CXListView* view = nullptr;
};

TEST_F(ListTest, TheStripLaysOutTextButtonAndList) {
    // The strip of 22 at the top is shared by the text field with 320 and the button with 80. The
    // list gets the remaining 300 - 22 = 278.
    view->SendMessage(WM_SIZE, 0, MAKELPARAM(400, 300));
    EXPECT_EQ(CSize(320, 22), Rect(view->TextField()).Size());
    EXPECT_EQ(CSize(80, 22), Rect(view->Button()).Size());
    EXPECT_EQ(CSize(400, 278), Rect(view->GetListCtrl()).Size());
    CString text;
    view->Button().GetWindowText(text);
    EXPECT_EQ(CString(L"Settings..."), text);

    // Without the button the text field takes the full width, and the button is hidden and also
    // has no width left.
    view->RemoveButton(true);
    view->MoveWindow(CRect(0, 0, 500, 300));
    view->SendMessage(WM_SIZE, 0, MAKELPARAM(500, 300));
    EXPECT_EQ(CSize(500, 22), Rect(view->TextField()).Size());
    EXPECT_FALSE(view->Button().IsWindowVisible());
    EXPECT_EQ(0, Rect(view->Button()).Width());
    EXPECT_EQ(CSize(500, 278), Rect(view->GetListCtrl()).Size());
    // A new height takes effect at once, without a size message: the list grows to 300 - 20 = 280.
    view->SetTextFieldHeight(20);
    EXPECT_EQ(280, Rect(view->GetListCtrl()).Height());
    // An index beyond the palette is not refused but brought down to 6.
    view->SetTextFieldColor(9);
    EXPECT_EQ(6u, view->TextFieldColor());
    EXPECT_EQ(RGB(130, 130, 255), view->TextFieldColour());
}

// A subclass that handles the end of an edit itself.
class OwnListView : public CXListView {
public:
    std::vector<unsigned> hooked;
    // Records every kind of event but returns true only for EditDone. True means the event is
    // dealt with and must go no further.
    bool OnListFieldEvent(int, int, unsigned kind) override {
        hooked.push_back(kind);
        return kind == EditDone;
    }
};

TEST_F(ListTest, EventsGoToHookCallbacksAndUser) {
    ExplorerUser user;
    view->BenutzerAnbinden(&user);
    std::vector<std::pair<int, int>> clicks, edits, checks;
    view->m_OnDoppelklick = [&](int r, int c) { clicks.push_back({r, c}); };
    view->m_OnEditDone = [&](int r, int c) { edits.push_back({r, c}); };
    view->m_OnCheckbox = [&](int r, int c) { checks.push_back({r, c}); };
    // A double click goes to the callback as row and column, and also to the frame user as a point
    // with the column as x. Row 3 and column 1 thus arrive there as (1, 3).
    view->GetListCtrl().m_DblClickCallback(3, 1);
    // The row travels in wParam and the column in lParam. The result 1 is the answer the list
    // control gets after an edit.
    EXPECT_EQ(1, view->SendMessage(WM_XLISTCTRL_EDIT_END, 5, 2));
    view->SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, 6, 0);
    view->SendMessage(WM_XLISTCTRL_LINK_CLICKED, 7, 0);  // no callback set
    view->SendMessage(WM_COMMAND, MAKEWPARAM(CXListView::kButtonId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(view->Button().GetSafeHwnd()));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 1}}), clicks);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{5, 2}}), edits);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{6, 0}}), checks);
    // Edits, checkboxes and links reach only their callbacks. The user hears of just the double
    // click and the button, the latter as command -1.
    ASSERT_EQ(2u, user.calls.size());
    EXPECT_EQ("dblclk", user.calls[0].what);
    EXPECT_EQ(CPoint(1, 3), user.calls[0].point);
    EXPECT_EQ("menu", user.calls[1].what);
    EXPECT_EQ(-1, user.calls[1].a);
}

TEST(ListHook, ASubclassKeepsItsEventsFromTheCallbacks) {
    ravelintest::StartWindowsAndSeas();
    ravelintest::Host host;
    ASSERT_TRUE(host.Make(500, 400));
    auto* view = new OwnListView;
    ASSERT_TRUE(host.Place(view, 400, 300));
    ExplorerUser user;
    view->BenutzerAnbinden(&user);
    int edits = 0, clicks = 0;
    view->m_OnEditDone = [&](int, int) { ++edits; };
    view->m_OnDoppelklick = [&](int, int) { ++clicks; };
    view->SendMessage(WM_XLISTCTRL_EDIT_END, 1, 1);
    view->GetListCtrl().m_DblClickCallback(2, 2);
    EXPECT_EQ(0, edits);
    EXPECT_EQ(1, clicks);
    // The hook sees both events, 3 for the end of the edit and 0 for the double click. Only the
    // edit was claimed, so its callback stays silent while the double click still reaches callback
    // and user.
    EXPECT_EQ((std::vector<unsigned>{3, 0}), view->hooked);
    ASSERT_EQ(1u, user.calls.size());
    EXPECT_EQ("dblclk", user.calls[0].what);
    view->DestroyWindow();
    host.DestroyWindow();
}

// A subclass whose default handling hands out a brush of its own for every control colour.
class TintedListView : public CXListView {
public:
    CBrush tint{RGB(1, 2, 3)};
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The messages asking for control colours have consecutive numbers, so one range covers
        // them. Whatever the view answers itself never gets here, which is how the test tells the
        // two cases apart.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return reinterpret_cast<LRESULT>(tint.GetSafeHandle());
        return CXListView::DefWindowProc(message, wParam, lParam);
    }
};

TEST(ListColours, TheTextFieldTakesItsBrushAndOtherControlsTheDefault) {
    ravelintest::StartWindowsAndSeas();
    ravelintest::Host host;
    ASSERT_TRUE(host.Make(500, 400));
    auto* view = new TintedListView;
    ASSERT_TRUE(host.Place(view, 400, 300));
    view->SetTextFieldColor(6);
    CClientDC dc(view);
    // Asks for a brush the way a control does, with the device context in wParam and the control's
    // window in lParam.
    auto brushFor = [&](UINT message, CWnd& control) {
        return reinterpret_cast<HBRUSH>(view->SendMessage(message, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                          reinterpret_cast<LPARAM>(control.GetSafeHwnd())));
    };
    const HBRUSH field = brushFor(WM_CTLCOLORSTATIC, view->TextField());
    ASSERT_NE(nullptr, field);
    EXPECT_NE(static_cast<HBRUSH>(view->tint.GetSafeHandle()), field);
    LOGBRUSH fieldBrush{};
    ASSERT_NE(0, ::GetObject(field, sizeof(fieldBrush), &fieldBrush));
    // The brush must have the colour of palette index 6, which was chosen above.
    EXPECT_EQ(RGB(130, 130, 255), fieldBrush.lbColor);
    EXPECT_EQ(static_cast<HBRUSH>(view->tint.GetSafeHandle()), brushFor(WM_CTLCOLORBTN, view->Button()));
    // This is the same message the text field sends, but from the list. The view must therefore
    // decide by the control and not by the message alone.
    EXPECT_EQ(static_cast<HBRUSH>(view->tint.GetSafeHandle()), brushFor(WM_CTLCOLORSTATIC, view->GetListCtrl()));
    view->DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
