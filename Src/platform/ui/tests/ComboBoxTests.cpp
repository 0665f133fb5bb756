// The combo box's drop-down notifications, a combo box destroyed while its list is open, its cue
// text, the order of sorted combo and list boxes, owner-drawn items, and mouse moves over list
// boxes and scroll bars.

#include "platform/ui/Controls.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/SortedText.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr UINT kComboId = 3101;

class ComboHost : public CWnd {
public:
    // The list's notifications (focus changes as the list opens are left out).
    std::vector<UINT> codes;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kComboId) {
            const UINT code = HIWORD(wParam);
            if (code == CBN_DROPDOWN || code == CBN_SELENDCANCEL || code == CBN_SELENDOK || code == CBN_CLOSEUP)
                codes.push_back(code);
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(5, 5, 205, 155), &host, kComboId));
        combo.AddString(L"one");
        combo.AddString(L"two");
        platform::ui::PumpPending();
        host.codes.clear();
    }
    void TearDown() override {
        if (combo.m_hWnd)
            combo.DestroyWindow();
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    ComboHost host;
    CComboBox combo;
};

TEST_F(ComboBoxTest, ClosingTheListWithoutChoosingCancelsThenClosesUp) {
    combo.ShowDropDown(TRUE);
    platform::ui::PumpPending();
    EXPECT_TRUE(combo.GetDroppedState());
    combo.ShowDropDown(FALSE);
    platform::ui::PumpPending();
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(host.codes, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

// Destroying the control hides its widget, which closes the list: the control is gone by then
// and tells its parent nothing more.
TEST_F(ComboBoxTest, DestroyedWhileDroppedTellsTheParentNothingMore) {
    combo.ShowDropDown(TRUE);
    platform::ui::PumpPending();
    ASSERT_EQ(host.codes, (std::vector<UINT>{CBN_DROPDOWN}));
    ASSERT_TRUE(combo.DestroyWindow());
    platform::ui::PumpPending();
    EXPECT_EQ(host.codes, (std::vector<UINT>{CBN_DROPDOWN}));
}

// SetFont hands the font's handle to the window; GetFont gives the same font back.
TEST_F(ComboBoxTest, SetFontReachesTheWindowAndGetFontReturnsIt) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(140, L"DejaVu Sans"));
    combo.SetFont(&font);
    EXPECT_EQ(reinterpret_cast<HFONT>(combo.SendMessage(WM_GETFONT)), static_cast<HFONT>(font));
    CFont* back = combo.GetFont();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<HFONT>(*back), static_cast<HFONT>(font));
    combo.SetFont(nullptr);
    EXPECT_EQ(combo.SendMessage(WM_GETFONT), 0);
}

TEST_F(ComboBoxTest, CueTextStandsWhileNothingIsChosen) {
    EXPECT_EQ(combo.GetCueBanner(), CString());
    EXPECT_TRUE(combo.SetCueBanner(L"New"));
    EXPECT_EQ(combo.GetCueBanner(), CString(L"New"));
    // A short buffer gets the text cut to fit, a missing one nothing.
    wchar_t shortBuffer[3] = {L'x', L'x', L'x'};
    EXPECT_TRUE(combo.SendMessage(CB_GETCUEBANNER, reinterpret_cast<WPARAM>(shortBuffer), 3));
    EXPECT_EQ(std::wstring(shortBuffer), L"Ne");
    EXPECT_FALSE(combo.SendMessage(CB_GETCUEBANNER, 0, 3));
    // Choosing and clearing the choice leave the cue text as it was.
    combo.SetCurSel(1);
    combo.SetCurSel(-1);
    EXPECT_EQ(combo.GetCueBanner(), CString(L"New"));
}

TEST_F(ComboBoxTest, SortedBoxesPutSymbolsBeforeDigitsAndDigitsBeforeLettersIgnoringCase) {
    const wchar_t* const added[] = {L"Gear oil", L"zebra", L"\u2015", L"10 bar", L"Apple", L"apple pie", L"~x", L"2"};
    const std::vector<std::wstring> expected = {L"~x",    L"\u2015",    L"10 bar",   L"2",
                                                L"Apple", L"apple pie", L"Gear oil", L"zebra"};
    CComboBox sortedCombo;
    ASSERT_TRUE(sortedCombo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(5, 5, 205, 155), &host, kComboId + 1));
    CListBox sortedList;
    ASSERT_TRUE(sortedList.Create(WS_CHILD | LBS_SORT, CRect(5, 5, 205, 155), &host, kComboId + 2));
    for (const wchar_t* text : added) {
        sortedCombo.AddString(text);
        sortedList.AddString(text);
    }
    std::vector<std::wstring> inCombo, inList;
    for (int i = 0; i < sortedCombo.GetCount(); ++i) {
        CString text;
        sortedCombo.GetLBText(i, text);
        inCombo.emplace_back(text.GetString());
        sortedList.GetText(i, text);
        inList.emplace_back(text.GetString());
    }
    EXPECT_EQ(inCombo, expected);
    EXPECT_EQ(inList, expected);
    // Controls that keep their items themselves sort them by the same rule.
    std::vector<std::wstring> byRule(std::begin(added), std::end(added));
    std::stable_sort(byRule.begin(), byRule.end(), [](const std::wstring& a, const std::wstring& b) {
        return platform::ui::CompareSortedItemText(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ(byRule, expected);
    EXPECT_EQ(platform::ui::CompareSortedItemText(L"APPLE", L"apple"), 0);
    EXPECT_EQ(platform::ui::CompareSortedItemText(nullptr, L""), 0);
    EXPECT_LT(platform::ui::CompareSortedItemText(nullptr, L"a"), 0);
    sortedCombo.DestroyWindow();
    sortedList.DestroyWindow();
}

// Counts the mouse moves a control is sent.
template <class Control>
class MoveCounting : public Control {
public:
    std::vector<CPoint> moves;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEMOVE)
            moves.emplace_back(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return Control::WindowProc(message, wParam, lParam);
    }
};

// As on the original platform, list boxes and scroll bars get mouse moves with no button held.
TEST_F(ComboBoxTest, ListBoxesAndScrollBarsGetMouseMovesWithoutAButton) {
    MoveCounting<CListBox> list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(5, 5, 105, 105), &host, kComboId + 3));
    list.AddString(L"one");
    MoveCounting<CScrollBar> bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(120, 5, 137, 105), &host, kComboId + 4));
    platform::ui::PumpPending();
    platform::ui::SendMouseMove(list.m_hWnd, 20, 8);
    platform::ui::SendMouseMove(list.m_hWnd, -3, -4);
    platform::ui::SendMouseMove(bar.m_hWnd, 5, 50);
    EXPECT_EQ(list.moves, (std::vector<CPoint>{CPoint(20, 8), CPoint(-3, -4)}));
    EXPECT_EQ(bar.moves, (std::vector<CPoint>{CPoint(5, 50)}));
    list.DestroyWindow();
    bar.DestroyWindow();
}

}  // namespace

// The owner of an owner-drawn combo box: its items are 14 pixels high, item n a colour of its own.
class OwnerDrawnComboHost : public CWnd {
public:
    static COLORREF ItemColour(UINT item) { return item == 0 ? RGB(220, 0, 0) : RGB(0, 0, 200); }
    void OnMeasureItem(int, LPMEASUREITEMSTRUCT measure) {
        ++measures;
        measure->itemHeight = 14;
    }
    void OnDrawItem(int, LPDRAWITEMSTRUCT draw) {
        draws.push_back(*draw);
        if (draw->itemID == static_cast<UINT>(-1))
            return;
        CRect rect(draw->rcItem);
        rect.DeflateRect(1, 1);
        ::SetBkColor(draw->hDC, ItemColour(draw->itemID));
        ::ExtTextOutW(draw->hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    }
    int measures = 0;
    std::vector<DRAWITEMSTRUCT> draws;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnerDrawnComboHost, CWnd)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST(OwnerDrawnComboBox, TheParentMeasuresAndDrawsTheFieldAndEveryListItem) {
    platform::ui::StartForTests();
    OwnerDrawnComboHost host;
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(5, 5, 125, 155),
                             &host, kComboId));
    combo.AddString(L"Eintrag");
    combo.AddString(L"Eintrag");
    combo.SetCurSel(1);
    platform::ui::PumpPending();
    EXPECT_EQ(combo.GetItemHeight(0), 14);
    EXPECT_EQ(host.measures, 1) << "a fixed height is measured once";

    // The closed box: its field shows the chosen item as the parent drew it.
    host.draws.clear();
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp / "owner-drawn-combo.png";
    ASSERT_TRUE(platform::ui::RenderToPng(host, file.wstring().c_str()));
    ASSERT_FALSE(host.draws.empty());
    const DRAWITEMSTRUCT field = host.draws.back();
    EXPECT_EQ(field.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(field.CtlID, kComboId);
    EXPECT_EQ(field.itemID, 1u);
    EXPECT_TRUE(field.itemState & ODS_COMBOBOXEDIT);
    EXPECT_EQ(field.hwndItem, combo.m_hWnd);
    QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull());
    CRect box;
    combo.GetWindowRect(&box);
    host.ScreenToClient(&box);
    const CRect drawn(field.rcItem);
    const QPoint centre(box.left + drawn.CenterPoint().x, box.top + drawn.CenterPoint().y);
    EXPECT_EQ(picture.pixelColor(centre), QColor(0, 0, 200));
    EXPECT_NE(picture.pixelColor(box.left + drawn.left, box.top + drawn.top), QColor(0, 0, 200))
        << "the 1-pixel margin the parent left is not its colour";

    // The open list: each item drawn by the parent at the measured height, none as the field.
    host.draws.clear();
    combo.ShowDropDown(TRUE);
    platform::ui::RunMessageLoop(100);
    std::vector<UINT> listed;
    for (const DRAWITEMSTRUCT& draw : host.draws) {
        if (draw.itemState & ODS_COMBOBOXEDIT)
            continue;
        listed.push_back(draw.itemID);
        EXPECT_EQ(draw.rcItem.bottom - draw.rcItem.top, 14);
    }
    EXPECT_NE(std::find(listed.begin(), listed.end(), 0u), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), 1u), listed.end());
    combo.ShowDropDown(FALSE);
    platform::ui::PumpPending();

    // Emptied: the field is drawn without an item.
    combo.ResetContent();
    host.draws.clear();
    ASSERT_TRUE(platform::ui::RenderToPng(host, file.wstring().c_str()));
    ASSERT_FALSE(host.draws.empty());
    EXPECT_EQ(host.draws.back().itemID, static_cast<UINT>(-1));
    combo.DestroyWindow();
    host.DestroyWindow();
    platform::ui::PumpPending();
}
