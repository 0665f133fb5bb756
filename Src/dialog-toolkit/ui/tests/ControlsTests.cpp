// The smaller pieces of the toolkit: the advanced combo box, the list header's item parts, the
// theme binding, the menu manager, the clipboard functions and the colour button.

#include "FacettaTestSupport.h"

#include "platform/testing/Waiting.h"

#include "dialog-toolkit/ui/AdvComboBox.h"
#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/ColorButton.h"
#include "dialog-toolkit/ui/MenueManager.h"
#include "dialog-toolkit/ui/ThemeLibrary.h"
#include "dialog-toolkit/ui/XHeaderCtrl.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <future>
#include <thread>
#include <vector>

namespace {

using platform::testing::PumpUntil;

// The combo's notify window: records WM_COMMAND codes of the box.
class NotifyHost : public CWnd {
public:
    // Codes stay in the order of arrival and add up until a test clears them, so a test that
    // compares the whole vector clears it just before the step it checks.
    std::vector<UINT> codes;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // A control's notification carries the control's window handle in lParam, while menu and
        // accelerator commands carry 0 there. Only the former are recorded; the notification code
        // is the high word of wParam and the control id the low word.
        if (lParam != 0)
            codes.push_back(HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

// A box whose hooks count.
class HookedCombo : public XListCtrl::CAdvComboBox {
public:
    // The window given here receives the box's notifications; the fixture passes its NotifyHost,
    // so that each one lands in codes.
    explicit HookedCombo(CWnd* notify) : CAdvComboBox(notify) {}
    // Both counters run over the lifetime of the box and are not reset between the steps of a
    // test.
    int escapes = 0;
    int completes = 0;
    void OnEscapeHook() override { ++escapes; }
    void OnCompleteHook() override { ++completes; }
};

// Each test gets a fresh host window and a child box with the items b, a, c, a at the indexes 0 to
// 3. The text "a" is there twice on purpose of the searches: several expected indexes depend on
// whether the first (1) or the second (3) is found.
class ComboTest : public ::testing::Test {
protected:
    // A failed ASSERT here leaves SetUp and makes the test framework skip the test body, so no
    // test runs against a box that was not created.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, L"Combo host", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(m_combo.Create(WS_VISIBLE, CRect(10, 10, 160, 32), &m_host, 77));
        for (const wchar_t* text : {L"b", L"a", L"c", L"a"})
            m_combo.AddString(text);
    }
    void TearDown() override {
        // The child goes before its parent, so that the box is still a complete window when it is
        // destroyed.
        m_combo.DestroyWindow();
        m_host.DestroyWindow();
    }
    // Has to be declared before m_combo, whose initialiser takes its address. Members are
    // destroyed in reverse order, so the host object also outlives the box that points to it.
    NotifyHost m_host;
    HookedCombo m_combo{&m_host};
};

// Covers reading items, the exact search and the answers to indexes out of range, partly through
// methods and partly through the CB_ messages, which have to agree.
TEST_F(ComboTest, ItemsKeepInsertionOrderAndExactSearchStartsAtTheGivenItem) {
    CString text;
    m_combo.GetLBText(0, text);
    EXPECT_EQ(text, L"b") << "a box without the sort style keeps the order of adding";
    struct Case {
        int start;
        const wchar_t* text;
        int found;
    };
    // The start index itself is searched: from 1 the "a" at 1 is found, from 2 the one at 3. The
    // standard combo box message instead starts after the given index and wraps round; here a
    // start of 5, past the four items, finds nothing. -1 searches from the top, and "A" does not
    // match "a".
    const Case cases[] = {{-1, L"a", 1}, {1, L"a", 1}, {2, L"a", 3}, {5, L"a", -1}, {0, L"z", -1}, {0, L"A", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(m_combo.FindStringExact(c.start, c.text), c.found) << c.start << " " << c.text;
    EXPECT_EQ(m_combo.SendMessage(CB_GETCOUNT), 4);
    // Only the indexes 0 to 3 exist, so 9 here and 7 in the next check are answered with an error
    // value instead of a length or an item's data.
    EXPECT_EQ(m_combo.SendMessage(CB_GETLBTEXTLEN, 9), CB_ERR);
    EXPECT_EQ(m_combo.GetItemData(7), -1);
    // The search for the selection starts at 2 and so picks the second "a". The message answers 3
    // while GetCurSel below gives 1, so with equal texts the two indexes can differ.
    EXPECT_EQ(m_combo.SendMessage(CB_SELECTSTRING, 2, reinterpret_cast<LPARAM>(L"a")), 3);
    EXPECT_EQ(m_combo.GetCurSel(), 1) << "the current selection is found by its text from the start";
}

// The messages are built by hand and passed straight to PreTranslateMessage, so the test depends
// neither on the message queue nor on the keyboard focus.
TEST_F(ComboTest, KeysMoveTheSelectionAndStopAtTheEnds) {
    // Selects the second "a". The keys count from this position and not from the index found by
    // text: from 1, down would go to "c" and up to "b", but the checks below want no move and "c".
    m_combo.SetCurSel(3);
    m_host.codes.clear();
    MSG down{m_combo.m_hWnd, WM_KEYDOWN, VK_DOWN, 0, 0, POINT{0, 0}};
    // TRUE means the key is used up, even though the selection has nowhere to go.
    EXPECT_TRUE(m_combo.PreTranslateMessage(&down));
    EXPECT_TRUE(m_host.codes.empty()) << "down on the last item sends nothing";
    MSG up{m_combo.m_hWnd, WM_KEYDOWN, VK_UP, 0, 0, POINT{0, 0}};
    EXPECT_TRUE(m_combo.PreTranslateMessage(&up));
    EXPECT_EQ(m_combo.CurrentText(), L"c");
    // The receiver hears that the choice is accepted before it hears that the selection changed.
    EXPECT_EQ(m_host.codes, (std::vector<UINT>{CBN_SELENDOK, CBN_SELCHANGE}));
    // Page up goes from "c" at index 2 to "b" at index 0, past the "a" between them.
    MSG pageUp{m_combo.m_hWnd, WM_KEYDOWN, VK_PRIOR, 0, 0, POINT{0, 0}};
    m_combo.PreTranslateMessage(&pageUp);
    EXPECT_EQ(m_combo.CurrentText(), L"b");
    // Escape is the one key here that is both acted on and passed on: the hook runs, and FALSE
    // lets the surrounding window handle the key as well.
    MSG escape{m_combo.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, POINT{0, 0}};
    EXPECT_FALSE(m_combo.PreTranslateMessage(&escape)) << "escape goes on to the window";
    EXPECT_EQ(m_combo.escapes, 1);
}

// Plays the messages that the drop window sends to its box. Notifications and closing have to be
// done when the sent message returns; the completion hook runs only once the queue is pumped.
TEST_F(ComboTest, ChoosingFromTheDropWindowNotifiesInOrderThenCompletes) {
    m_combo.SetCurSel(0);
    m_combo.ToggleDropList();
    ASSERT_TRUE(m_combo.IsDropped());
    // Drops whatever opening the list has sent, so that the comparison below holds the codes of
    // the choice alone.
    m_host.codes.clear();
    // wParam is the index of the chosen row, here 2 for "c".
    m_combo.SendMessage(XListCtrl::WM_SELECTED_ITEM, 2, 0);
    m_combo.PostMessage(XListCtrl::WM_DESTROY_DROPLIST, 0, 0);
    // Nothing has been pumped yet. Code that handles CBN_SELCHANGE therefore runs after the list
    // has been reported closed, and before OnCompleteHook.
    EXPECT_EQ(m_host.codes, (std::vector<UINT>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_FALSE(m_combo.IsDropped());
    EXPECT_EQ(m_combo.completes, 0);
    EXPECT_TRUE(PumpUntil([&] { return m_combo.completes == 1; }));
    EXPECT_EQ(m_combo.CurrentText(), L"c");

    // Closing without a choice is a cancel.
    m_combo.ToggleDropList();
    // A second toggle closes the list. No CBN_SELCHANGE may follow, and the text chosen before
    // stays.
    m_host.codes.clear();
    m_combo.ToggleDropList();
    EXPECT_EQ(m_host.codes, (std::vector<UINT>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

// The drop window holds the mouse capture; over its list the list takes it, over its scroll bar
// the scroll bar; leaving either, or the end of scrolling, gives it back.
TEST_F(ComboTest, TheMouseCaptureFollowsTheMouseOverTheDropWindow) {
    // With these the box has 34 items, more than the drop window shows at once, so that its scroll
    // bar appears; the assertion on bar below depends on it.
    for (int i = 0; i < 30; ++i)
        m_combo.AddString(L"more");
    m_combo.ToggleDropList();
    ASSERT_TRUE(m_combo.IsDropped());
    // Owned by the box and valid only while the list is open; the toggle at the end of the test
    // invalidates it together with the list and bar references.
    XListCtrl::CDropWnd* drop = m_combo.DropWindow();
    ASSERT_NE(drop, nullptr);
    platform::ui::PumpPending();
    EXPECT_EQ(::GetCapture(), drop->m_hWnd) << "the drop window takes the capture when it opens";
    // Gives the middle of a child in the client coordinates of the drop window, because the
    // simulated moves below are addressed to that window and not to the child.
    const auto centreOf = [&](CWnd& child) {
        const CRect rect = platform::ui::RectInClient(drop->m_hWnd, child.m_hWnd);
        return CRect(rect).CenterPoint();
    };
    CListBox& list = drop->List();
    CScrollBar& bar = drop->ScrollBar();
    ASSERT_TRUE(bar.IsWindowVisible());

    CPoint at = centreOf(list);
    platform::ui::SendMouseMove(drop->m_hWnd, at.x, at.y);
    platform::ui::PumpPending();
    EXPECT_EQ(::GetCapture(), list.m_hWnd);
    // The point is in the list's own client coordinates, four pixels outside its top left corner.
    // A window holding the capture still receives moves outside its area, and that is how the list
    // notices that the mouse has left.
    platform::ui::SendMouseMove(list.m_hWnd, -4, -4);
    platform::ui::PumpPending();
    EXPECT_EQ(::GetCapture(), drop->m_hWnd) << "leaving the list";

    at = centreOf(bar);
    platform::ui::SendMouseMove(drop->m_hWnd, at.x, at.y);
    platform::ui::PumpPending();
    EXPECT_EQ(::GetCapture(), bar.m_hWnd);
    // The end of scrolling has to return the capture without any mouse move; otherwise the bar
    // would keep it although the button is up.
    bar.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar.m_hWnd));
    platform::ui::PumpPending();
    EXPECT_EQ(::GetCapture(), drop->m_hWnd) << "at the end of scrolling";
    // The end of scrolling took the capture from the bar, so the mouse enters it once more before
    // the leaving is tried.
    platform::ui::SendMouseMove(drop->m_hWnd, at.x, at.y);
    platform::ui::SendMouseMove(bar.m_hWnd, -4, -4);
    platform::ui::PumpPending();
    EXPECT_EQ(::GetCapture(), drop->m_hWnd) << "leaving the scroll bar";
    // Closing deletes the drop window: its handle is kept before.
    HWND const dropWindow = drop->m_hWnd;
    m_combo.ToggleDropList();
    // Any other holder, or none, is accepted; only the closed window must not keep the capture.
    EXPECT_NE(::GetCapture(), dropWindow);
}

// The texts the open drop window lists, top to bottom.
std::vector<std::wstring> DropTexts(XListCtrl::CAdvComboBox& box) {
    std::vector<std::wstring> texts;
    // A closed list gives an empty result, so a comparison fails with a readable difference
    // instead of following a null pointer.
    if (!box.DropWindow())
        return texts;
    CListBox& list = box.DropWindow()->List();
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        texts.emplace_back(text.GetString());
    }
    return texts;
}

// Reads the items from the box itself, whether or not its list is open. Compared with DropTexts,
// it shows whether the drop window lists the same items in the same order.
std::vector<std::wstring> BoxTexts(const XListCtrl::CAdvComboBox& box) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        texts.emplace_back(text.GetString());
    }
    return texts;
}

TEST_F(ComboTest, AnUnsortedBoxAddsAtTheEndAndDropsDownInThatOrder) {
    // AddString returns the index of the new item: four items were there, so the fifth gets 4.
    EXPECT_EQ(m_combo.AddString(L"0"), 4);
    // The items from index 1 on move down by one; the "a" that was at 1 is at 2 afterwards.
    EXPECT_EQ(m_combo.InsertString(1, L"zz"), 1);
    const std::vector<std::wstring> added = {L"b", L"zz", L"a", L"c", L"a", L"0"};
    EXPECT_EQ(BoxTexts(m_combo), added);
    m_combo.ToggleDropList();
    ASSERT_TRUE(m_combo.IsDropped());
    EXPECT_EQ(DropTexts(m_combo), added);
    m_combo.ToggleDropList();
}

// The sort style is not honoured: a box with it keeps its items in the order of adding, each
// with its data, and inserting at an index puts the text there.
TEST_F(ComboTest, ABoxWithTheSortStyleKeepsTheOrderOfAddingAndItsDataFollowsTheItem) {
    // A second box under the same host with its own control id. The fixture does not know it, so
    // the test destroys its window itself at the end.
    HookedCombo sorted{&m_host};
    ASSERT_TRUE(sorted.Create(WS_VISIBLE | CBS_SORT, CRect(10, 40, 160, 62), &m_host, 78));
    struct Case {
        const wchar_t* text;
        int data;
    };
    // The data numbers count in the order of adding, so any reordering of texts or data shows up
    // as a gap in 1 to 7. The texts mix cases, digits and a symbol, which a sorting box would
    // move.
    const Case cases[] = {{L"b", 1}, {L"a", 2}, {L"C", 3}, {L"a", 4}, {L"10", 5}, {L"~x", 6}, {L"B", 7}};
    int expected = 0;
    for (const Case& c : cases) {
        const int index = sorted.AddString(c.text);
        EXPECT_EQ(index, expected++) << c.text;
        sorted.SetItemData(index, c.data);
    }
    EXPECT_EQ(BoxTexts(sorted), (std::vector<std::wstring>{L"b", L"a", L"C", L"a", L"10", L"~x", L"B"}));
    std::vector<int> data;
    for (int i = 0; i < sorted.GetCount(); ++i)
        data.push_back(sorted.GetItemData(i));
    EXPECT_EQ(data, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // "B" and "b" are different items for the exact search, found at 6 and 0.
    EXPECT_EQ(sorted.FindStringExact(-1, L"B"), 6);
    EXPECT_EQ(sorted.FindStringExact(-1, L"b"), 0);
    EXPECT_EQ(sorted.FindStringExact(2, L"a"), 3);
    // Adding by message takes the same path as AddString: seven items are there, and the new one
    // gets index 7.
    EXPECT_EQ(sorted.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Ab")), 7);

    // Inserting puts the text where it is asked to, or nowhere beyond the end.
    EXPECT_EQ(sorted.SendMessage(CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(L"zz")), 1);
    // Index -1 means append. Nine items are there by now, so this one gets 9; the next call asks
    // for 11 with ten items and is refused without changing the list.
    EXPECT_EQ(sorted.InsertString(-1, L"0"), 9);
    EXPECT_EQ(sorted.InsertString(11, L"x"), CB_ERR);
    const std::vector<std::wstring> shown = {L"b", L"zz", L"a", L"C", L"a", L"10", L"~x", L"B", L"Ab", L"0"};
    EXPECT_EQ(BoxTexts(sorted), shown);
    // "B" has moved from index 6 to 7 through the insertion of "zz" and still has the data set for
    // it before that.
    EXPECT_EQ(sorted.GetItemData(sorted.FindStringExact(-1, L"B")), 7);

    // The selection stays on its item when an item is inserted before it.
    sorted.SetCurSel(sorted.FindStringExact(-1, L"~x"));
    // The new first item moves "~x" from index 7 to 8, and down then reaches "B" at 9. A selection
    // kept as the bare index 7 would stand on "10" and move to "~x" instead.
    EXPECT_EQ(sorted.InsertString(0, L"!"), 0);
    MSG down{sorted.m_hWnd, WM_KEYDOWN, VK_DOWN, 0, 0, POINT{0, 0}};
    EXPECT_TRUE(sorted.PreTranslateMessage(&down));
    EXPECT_EQ(sorted.CurrentText(), L"B");

    sorted.ToggleDropList();
    ASSERT_TRUE(sorted.IsDropped());
    std::vector<std::wstring> dropped = shown;
    dropped.insert(dropped.begin(), L"!");
    EXPECT_EQ(DropTexts(sorted), dropped);
    sorted.ToggleDropList();
    sorted.DestroyWindow();
}

// DropRect is static and works on plain numbers, so neither a window nor a real screen is needed;
// the screen is taken as 800 x 600.
TEST(AdvComboDropRect, OpensAboveWhenTooFewRowsFitBelow) {
    const CRect screen(0, 0, 800, 600);
    struct Case {
        CRect box;
        int items, maxRows;
        bool above;
        int height;
    };
    // Uncut heights are the rows times 20 plus 2: eight rows give 162, ten give 202, three give
    // 62. A limit of -1 means no limit. The forty unlimited rows would need 802 pixels and get the
    // 480 between the box's bottom at 120 and the screen's at 600.
    const Case cases[] = {
        {CRect(10, 490, 160, 510), 8, -1, true, 162},  // 90 pixels below: four rows of 20
        {CRect(10, 100, 160, 120), 8, -1, false, 162},
        {CRect(10, 100, 160, 120), 40, 10, false, 202},
        {CRect(10, 490, 160, 510), 40, 10, true, 202},
        {CRect(10, 100, 160, 120), 40, -1, false, 480},  // cut at the screen bottom
        {CRect(10, 100, 160, 120), 3, 20, false, 62},    // a limit above the item count: no empty rows
    };
    for (const Case& c : cases) {
        const CRect rect = XListCtrl::CAdvComboBox::DropRect(c.box, screen, c.items, 20, c.maxRows, 5, 60, 16);
        // A rectangle above the box ends at or before the box's top, so one comparison serves both
        // directions.
        EXPECT_EQ(rect.bottom <= c.box.top, c.above) << c.box.top << " " << c.items;
        EXPECT_EQ(rect.Height(), c.height) << c.box.top << " " << c.items;
        EXPECT_EQ(rect.Width(), c.box.Width()) << "never narrower than the box";
    }
    const CRect wide = XListCtrl::CAdvComboBox::DropRect(CRect(700, 100, 790, 120), screen, 3, 20, -1, 5, 300, 16);
    // The requested content is wider than the box's 90 pixels, so the list grows beyond the box.
    // Its right edge would pass 800, and the left edge goes back to 476.
    EXPECT_EQ(wide.Width(), 324);
    EXPECT_EQ(wide.right, 800) << "moved left to stay on the screen";
}

// Draws into a memory bitmap with a header object that has no window. The returned width is what
// the caller has to leave free for the picture before drawing what follows.
TEST(XHeaderCtrlParts, ImagesReserveTheirWidthsAndDrawNothingBeyondSix) {
    facettatest::StartWindowsAndSeas();
    CXHeaderCtrl header;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(100, 20, 1, 32, nullptr));
    // A new memory DC holds only a one-pixel bitmap, so a real one is selected first. The old one
    // is kept because it has to be put back before bitmap is destroyed, which happens before dc
    // is.
    CBitmap* previous = dc.SelectObject(&bitmap);
    struct Case {
        int image;
        int width;
    };
    // Images 1 to 4 take 13 pixels, the same side as kCheckBox, and 5 and 6 take 6. Zero and
    // numbers from 7 on draw nothing and reserve nothing.
    const Case cases[] = {{0, 0}, {1, 13}, {2, 13}, {3, 13}, {4, 13}, {5, 6}, {6, 6}, {7, 0}, {12, 0}};
    for (const Case& c : cases) {
        HDITEM item{};
        item.mask = HDI_FORMAT | HDI_IMAGE;
        item.fmt = HDF_STRING;
        item.iImage = c.image;
        EXPECT_EQ(header.DrawImage(&dc, CRect(0, 0, 100, 20), item), c.width) << c.image;
    }
    HDITEM plain{};
    plain.mask = HDI_FORMAT | HDI_IMAGE;
    // Image 2 would take 13 pixels, so the 0 below comes from the empty rectangle alone.
    plain.iImage = 2;
    EXPECT_EQ(header.DrawImage(&dc, CRect(0, 0, 0, 20), plain), 0) << "an empty rectangle draws nothing";
    CBitmap wide;
    ASSERT_TRUE(wide.CreateBitmap(150, 10, 1, 32, nullptr));
    HDITEM withBitmap{};
    withBitmap.mask = HDI_FORMAT | HDI_BITMAP;
    withBitmap.fmt = HDF_BITMAP;
    // The item holds just the handle; wide stays the owner and has to live until the last
    // DrawBitmap call.
    withBitmap.hbm = wide.GetSafeHandle();
    EXPECT_EQ(header.DrawBitmap(&dc, CRect(0, 0, 100, 20), withBitmap), 0) << "a bitmap wider than its column";
    // In a column of 200 the same bitmap takes its full 150 pixels. Too wide a bitmap is left out
    // altogether, not cut to the column.
    EXPECT_EQ(header.DrawBitmap(&dc, CRect(0, 0, 200, 20), withBitmap), 150);
    dc.SelectObject(previous);
}

// Without the library each call must still return, with a fixed answer that lets callers go on to
// unthemed drawing.
TEST(ThemeLibrary, MissingLibraryAnswersEveryFallback) {
    CThemeLibrary& themes = CThemeLibrary::Instance();
    EXPECT_FALSE(themes.IsLoaded());
    EXPECT_EQ(themes.OpenThemeData(nullptr, L"COMBOBOX"), nullptr);
    RECT rect{0, 0, 10, 10};
    EXPECT_EQ(themes.DrawThemeBackground(nullptr, nullptr, 1, 1, &rect, nullptr), E_FAIL);
    // A recognisable start value: the failing call must leave the caller's colour as it was, so a
    // caller can put its default there beforehand.
    COLORREF colour = 7;
    EXPECT_EQ(themes.GetThemeColor(nullptr, 0, 0, 3801, &colour), E_FAIL);
    EXPECT_EQ(colour, 7u);
    EXPECT_EQ(themes.GetThemeSysColor(nullptr, COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(themes.IsThemeActive(), FALSE);
    EXPECT_EQ(themes.IsAppThemed(), FALSE);
    EXPECT_EQ(themes.GetThemeSysSize(nullptr, 1), 0);
    EXPECT_EQ(themes.GetThemeAppProperties(), 0u);
    // Returns nothing that could be checked; the step is passed when the call comes back.
    themes.SetThemeAppProperties(3);
    wchar_t name[255] = {};
    EXPECT_EQ(themes.GetCurrentThemeName(name, 255, nullptr, 0, nullptr, 0), E_FAIL);
    EXPECT_EQ(themes.IsThemed(), FALSE);
}

TEST(ThemeLibrary, ThemedOnlyForVersionSixZeroWithAShellColourScheme) {
    struct Case {
        DWORD major, minor;
        HRESULT query;
        const wchar_t* scheme;
        bool themed;
    };
    // Themed needs all of: major 6, minor exactly 0, a successful query and one of the three known
    // schemes. 6.10 is refused although it is higher than 6.0, and a failed query outweighs a good
    // scheme name.
    const Case cases[] = {
        {6, 0, S_OK, L"NormalColor", true},    {6, 0, S_OK, L"metallic", true},
        {6, 0, S_OK, L"HomeStead", true},      {6, 0, S_OK, L"Royale", false},
        {6, 0, E_FAIL, L"normalcolor", false}, {6, 10, S_OK, L"normalcolor", false},
        {5, 82, S_OK, L"normalcolor", false},  {0, 0, S_OK, L"normalcolor", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CThemeLibrary::ThemedForVersion(c.major, c.minor, c.query, c.scheme), c.themed)
            << c.major << "." << c.minor << " " << c.query;
}

TEST(MenueManager, NewIdsCountOnAcrossMenusAndSearchesFindTheLastMatch) {
    facettatest::StartWindowsAndSeas();
    CMenu first;
    CMenu second;
    ASSERT_TRUE(first.CreatePopupMenu());
    ASSERT_TRUE(second.CreatePopupMenu());
    // The counter belongs to the manager and not to a menu: it starts at 1 and goes on when the
    // target menu changes. The separator takes no number, so the next "Open" gets 3.
    CMenueManager manager;
    EXPECT_EQ(manager.AppendString(&first, L"Open"), 1u);
    EXPECT_EQ(manager.AppendString(&second, L"Open"), 2u);
    EXPECT_TRUE(manager.AppendSeparator(&first));
    EXPECT_EQ(manager.AppendString(&first, L"Open"), 3u);
    EXPECT_EQ(manager.AppendString(nullptr, L"Lost"), 0u);
    // Sets the number that the next item gets, not the last one used; "Close" therefore has 40000
    // itself.
    manager.SetNewID(40000);
    EXPECT_EQ(manager.AppendString(&first, L"Close"), 40000u);
    // Positions count the separator: Open 0, separator 1, Open 2, Close 3. The overloads search by
    // text or by command id, and both answer with a position or -1.
    EXPECT_EQ(CMenueManager::FindItem(&first, CString(L"Open")), 2) << "the later of two equal texts";
    EXPECT_EQ(CMenueManager::FindItem(&first, CString(L"open")), -1);
    EXPECT_EQ(CMenueManager::FindItem(&first, 40000u), 3);
    EXPECT_EQ(CMenueManager::FindItem(&first, 99u), -1);
    // "Open" exists as a plain item, but only an item that opens a submenu counts here.
    EXPECT_EQ(CMenueManager::FindSubMenue(&first, L"Open"), nullptr);
    CMenueManager copy;
    copy = manager;
    // Assignment takes the counter along, so the copy goes on after 40000 instead of starting
    // again at 1.
    EXPECT_EQ(copy.GetNewID(), 40001u);
}

TEST(FacettaClipboard, TextRoundTripsEmptyTextEmptiesAndOtherDataIsNoText) {
    facettatest::StartWindowsAndSeas();
    std::vector<CString> boxes;
    // The hook answers each message box at once with IDOK, so none waits for a user. It refers to
    // the local vector, which is why the previous hook is put back before the test ends.
    const auto previous = platform::SetMessageBoxHook([&boxes](const CString& text, const CString&, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    ASSERT_TRUE(Clipboard::StringToClipboard(L"Kanal 3\tüber"));
    CString text;
    ASSERT_TRUE(Clipboard::StringFromClipboard(text));
    EXPECT_EQ(text, L"Kanal 3\tüber");

    ASSERT_TRUE(Clipboard::StringToClipboard(L""));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // A failed read must leave the caller's string alone; the text set here would show any
    // overwriting.
    text = L"kept";
    EXPECT_FALSE(Clipboard::StringFromClipboard(text));
    EXPECT_EQ(text, L"kept");

    // The zero byte in the middle shows that the length given is what counts and not a terminator.
    const char bytes[] = {1, 2, 3, 0, 5};
    ASSERT_TRUE(Clipboard::DataToClipboard(L"Sonvara wagon", bytes, sizeof(bytes)));
    // Registering a name that is already registered returns the same format number, so this is the
    // number the data was stored under.
    const UINT format = RegisterClipboardFormatW(L"Sonvara wagon");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE block = GetClipboardData(format);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), sizeof(bytes));
    // The block belongs to the clipboard and is not freed here. Closing comes before the next
    // toolkit call, which has to open the clipboard itself.
    CloseClipboard();
    EXPECT_FALSE(Clipboard::StringFromClipboard(text));
    // Finding no text is an ordinary answer and shows no box, unlike a clipboard that cannot be
    // opened.
    EXPECT_TRUE(boxes.empty());

    // The clipboard held open by another thread: the failure is shown and reported.
    std::promise<void> opened;
    // The two promises fix the order: opened tells that the other thread holds the clipboard,
    // tried that it may let go. Without the first, this thread could get there before the holder.
    std::promise<void> tried;
    std::thread holder([&] {
        OpenClipboard(nullptr);
        opened.set_value();
        tried.get_future().wait();
        CloseClipboard();
    });
    opened.get_future().wait();
    EXPECT_FALSE(Clipboard::StringToClipboard(L"blocked"));
    // Has to come before the join, since the holder waits for it and the join would never return.
    tried.set_value();
    holder.join();
    EXPECT_EQ(boxes.size(), 1u);
    platform::SetMessageBoxHook(previous);
}

// The clipboard owns a picture it takes; one it refuses is deleted, so no caller keeps or
// deletes it a second time.
TEST(FacettaClipboard, PictureGoesToTheClipboardOrIsDeleted) {
    facettatest::StartWindowsAndSeas();
    int boxes = 0;
    const auto previous = platform::SetMessageBoxHook([&boxes](const CString&, const CString&, UINT) {
        ++boxes;
        return IDOK;
    });
    // Records a small red square. Closing the recording hands over a metafile handle that the
    // caller has to pass on or delete.
    const auto picture = [] {
        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, nullptr);
        dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
        return dc.CloseEnhanced();
    };
    // Not deleted anywhere in the test, because after a successful call the handle belongs to the
    // clipboard.
    HENHMETAFILE taken = picture();
    ASSERT_NE(taken, nullptr);
    ASSERT_TRUE(Clipboard::WmfToClipboard(taken));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));

    std::promise<void> opened;
    std::promise<void> tried;
    std::thread holder([&] {
        OpenClipboard(nullptr);
        opened.set_value();
        tried.get_future().wait();
        CloseClipboard();
    });
    opened.get_future().wait();
    HENHMETAFILE refused = picture();
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(Clipboard::WmfToClipboard(refused));
    tried.set_value();
    holder.join();
    // Deleting a handle that is already gone fails, so FALSE proves that WmfToClipboard has freed
    // the picture itself.
    EXPECT_FALSE(DeleteEnhMetaFile(refused)) << "the refused picture was deleted";
    EXPECT_EQ(boxes, 1);
    platform::SetMessageBoxHook(previous);
}

TEST(ColorControl, HotPenIsMadeOnlyForANewColourAndCopiesOwnTheirPen) {
    facettatest::StartWindowsAndSeas();
    CColorControl colours;
    EXPECT_EQ(colours.RgbColor(CColorControl::yellow), RGB(255, 255, 0));
    EXPECT_EQ(colours.RgbColor(CColorControl::lightGrey), RGB(192, 192, 192));
    EXPECT_EQ(colours.RgbColor(CColorControl::buttonFace), GetSysColor(COLOR_BTNFACE));
    CPen* pen = colours.HotPen();
    // Setting the colour it already has must keep the same pen object, so pointers to it stay
    // usable.
    colours.SetHotFgColor(colours.GetHotFgColor());
    EXPECT_EQ(colours.HotPen(), pen);
    // The order is foreground, background, hot foreground, hot background: red is read back as the
    // foreground, blue as the hot foreground and black, 0, as the hot background.
    colours.SetColors(CColorControl::red, CColorControl::white, CColorControl::blue, CColorControl::black);
    EXPECT_NE(colours.HotPen(), pen);
    EXPECT_EQ(colours.GetFgColor(), RGB(255, 0, 0));
    EXPECT_EQ(colours.GetHotBgColor(), 0u);
    const CColorControl copy(colours);
    EXPECT_EQ(copy.GetHotFgColor(), RGB(0, 0, 255));
    // Same colours but separate pens, so destroying one of the two objects does not take the pen
    // from the other.
    EXPECT_NE(copy.HotPen(), colours.HotPen());
}

TEST(ColorButton, PaintsItsColoursAndLeavesTheFaceAloneWithoutFrame) {
    facettatest::StartWindowsAndSeas();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Buttons", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 260, 80, nullptr, nullptr));
    CColorButton coloured;
    CColorButton plain;
    ASSERT_TRUE(coloured.Create(L"Start", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 50), &host, 1));
    ASSERT_TRUE(plain.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(130, 10, 230, 50), &host, 2));
    coloured.ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    coloured.SetColors(RGB(255, 255, 255), RGB(20, 90, 200));
    plain.DrawFrame(false);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(100, 40, 1, 32, nullptr));
    CBitmap* previous = dc.SelectObject(&bitmap);
    // The drawing request is filled in by hand and given to DrawItem directly, so the result can
    // be read pixel by pixel from the bitmap, which is as large as each button.
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_BUTTON;
    draw.hDC = dc.GetSafeHdc();
    draw.rcItem = RECT{0, 0, 100, 40};
    draw.hwndItem = coloured.m_hWnd;
    coloured.DrawItem(&draw);
    EXPECT_EQ(dc.GetPixel(20, 20), RGB(20, 90, 200));
    draw.itemState = ODS_DISABLED;
    coloured.DrawItem(&draw);
    EXPECT_EQ(dc.GetPixel(20, 20), GetSysColor(COLOR_BTNFACE)) << "disabled background";

    // A marker colour replaces what the first button has left in the bitmap; it can only survive
    // if the second button paints nothing there.
    dc.FillSolidRect(0, 0, 100, 40, RGB(1, 2, 3));
    // The structure is used again, so the disabled state and the window of the first button have
    // to be replaced.
    draw.itemState = 0;
    draw.hwndItem = plain.m_hWnd;
    plain.DrawItem(&draw);
    EXPECT_EQ(dc.GetPixel(50, 20), RGB(1, 2, 3)) << "no frame and the face colour: the area keeps what was there";
    dc.SelectObject(previous);
    EXPECT_TRUE(platform::ui::RenderToPng(host, facettatest::PicturePath("colour-buttons.png")));
    host.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(ComboTest, TheDropWindowCanGrowAHundredPixelsButNotShrinkBelowTheBox) {
    m_combo.ToggleDropList();
    XListCtrl::CDropWnd* drop = m_combo.DropWindow();
    ASSERT_NE(drop, nullptr);
    CRect opened;
    drop->GetWindowRect(&opened);
    CRect box;
    m_combo.GetWindowRect(&box);
    EXPECT_EQ(opened.top, box.bottom) << "room enough below the box";
    EXPECT_EQ(drop->List().GetCount(), 4);
    // Asks for far more than is allowed; each direction stops 100 pixels above the opened size.
    drop->SetWindowPos(nullptr, 0, 0, opened.Width() + 300, opened.Height() + 300, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::PumpPending();
    CRect grown;
    drop->GetWindowRect(&grown);
    EXPECT_EQ(grown.Width(), opened.Width() + 100);
    EXPECT_EQ(grown.Height(), opened.Height() + 100);
    // The width ends at the box's own width, not at the 10 asked for.
    drop->SetWindowPos(nullptr, 0, 0, 10, 5, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::PumpPending();
    CRect shrunk;
    drop->GetWindowRect(&shrunk);
    EXPECT_EQ(shrunk.Width(), box.Width());
    m_combo.ToggleDropList();
    EXPECT_EQ(m_combo.DropWindow(), nullptr);
}

TEST_F(ComboTest, DraggingTheGripResizesTheDropWindowWithinItsLimits) {
    // The rows are a drag within the limit, one beyond it that is cut to 100 each way, and one
    // that starts outside the grip and changes nothing.
    const struct {
        bool onGrip;
        CSize drag;
        CSize growth;
    } drags[] = {
        {true, CSize(40, 30), CSize(40, 30)},
        {true, CSize(250, 180), CSize(100, 100)},
        {false, CSize(40, 30), CSize(0, 0)},
    };
    for (const auto& drag : drags) {
        // Opened and closed again in each round, so that every drag starts from the opening size
        // and the growth limit is not partly used up.
        m_combo.ToggleDropList();
        XListCtrl::CDropWnd* drop = m_combo.DropWindow();
        ASSERT_NE(drop, nullptr);
        platform::ui::PumpPending();
        CRect opened;
        drop->GetWindowRect(&opened);
        CRect client;
        drop->GetClientRect(&client);
        const int square = GetSystemMetrics(SM_CXVSCROLL);
        // The grip is the square below the scroll bar; the list is left of the scroll bar.
        const CPoint from = drag.onGrip ? CPoint(client.right - square / 2, client.bottom - square / 2)
                                        : CPoint(client.left + 3, client.bottom - 3);
        HWND const dropWindow = drop->m_hWnd;
        platform::ui::SendButtonDown(dropWindow, from.x, from.y);
        // Half the way first, then all of it. Growth is measured from the button press: 20 and
        // then 40 pixels give 40 in the end, not 60.
        platform::ui::SendDragMove(dropWindow, from.x + drag.drag.cx / 2, from.y + drag.drag.cy / 2);
        platform::ui::SendDragMove(dropWindow, from.x + drag.drag.cx, from.y + drag.drag.cy);
        platform::ui::SendButtonUp(dropWindow, from.x + drag.drag.cx, from.y + drag.drag.cy);
        platform::ui::PumpPending();
        ASSERT_EQ(m_combo.DropWindow(), drop) << "dragging keeps the drop window open";
        CRect sized;
        drop->GetWindowRect(&sized);
        // Only the right and bottom edges move. The client coordinates of the drag thus keep their
        // meaning while the window grows.
        EXPECT_EQ(sized.TopLeft(), opened.TopLeft());
        EXPECT_EQ(sized.Size(), opened.Size() + drag.growth) << drag.drag.cx << " x " << drag.drag.cy;
        CRect list;
        drop->List().GetWindowRect(&list);
        // From the window's right edge inwards come one side of the frame, which is half of window
        // width minus client width, then the scroll bar and one pixel of gap.
        EXPECT_EQ(list.right, sized.right - square - 1 - (opened.Width() - client.Width()) / 2)
            << "the list follows the new size";
        m_combo.ToggleDropList();
    }
}

}  // namespace
