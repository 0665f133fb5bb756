// Owner-data lists, label editing, the list's header window and owner-drawn list items, on
// Qt's offscreen platform.

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

enum : UINT {
    IDC_LIST = 3001
};

// A parent that answers and records the list's notifications.
class ListHost : public CWnd {
public:
    // Being an ordered set, its first and last elements are the lowest and highest item asked for.
    std::set<int> asked;  // items asked for with LVN_GETDISPINFO
    std::vector<std::pair<int, int>> hints;
    std::vector<UINT> codes;
    std::vector<int> headerItems;
    // A member rather than a local, because the list reads the text through pszText after the
    // handler has returned.
    std::wstring answer;
    // The two flags work in opposite directions: a nonzero result to LVN_BEGINLABELEDIT stops the
    // editing, while a nonzero result to LVN_ENDLABELEDIT accepts the text.
    BOOL refuseBegin = FALSE;
    BOOL acceptEnd = TRUE;
    // Tells a missing text from an empty one, since `endText` is empty in both cases.
    bool endTextGiven = false;
    CString endText;
    std::vector<std::pair<int, CRect>> drawn;

    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        *pResult = 0;
        // Recorded before the switch, so that Saw also finds codes without a case of their own,
        // such as LVN_COLUMNCLICK.
        codes.push_back(header->code);
        switch (header->code) {
        case LVN_GETDISPINFO: {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            asked.insert(info->item.iItem);
            answer = L"row " + std::to_wstring(info->item.iItem) + L"/" + std::to_wstring(info->item.iSubItem);
            // Pointing at the parent's own text, as handlers often do.
            info->item.pszText = answer.data();
            break;
        }
        case LVN_ODCACHEHINT: {
            auto* hint = reinterpret_cast<NMLVCACHEHINT*>(lParam);
            hints.emplace_back(hint->iFrom, hint->iTo);
            break;
        }
        case LVN_BEGINLABELEDIT: *pResult = refuseBegin; break;
        case LVN_ENDLABELEDIT: {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            endTextGiven = info->item.pszText != nullptr;
            endText = info->item.pszText ? info->item.pszText : L"";
            *pResult = acceptEnd;
            break;
        }
        case HDN_ITEMCLICK: headerItems.push_back(reinterpret_cast<NMHEADER*>(lParam)->iItem); break;
        default: break;
        }
        return TRUE;
    }

    // Owner drawing arrives as a message of its own, not as a notification. Even items are filled
    // red and odd ones green, so that a picture shows which row the parent painted.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DRAWITEM) {
            auto* item = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
            // The rectangle is copied because the structure belongs to the message and is not
            // kept.
            drawn.emplace_back(static_cast<int>(item->itemID), CRect(item->rcItem));
            CDC* dc = CDC::FromHandle(item->hDC);
            if (dc)
                dc->FillSolidRect(&item->rcItem, item->itemID % 2 ? RGB(0, 160, 0) : RGB(200, 0, 0));
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    bool Saw(UINT code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
};

class ListExtras : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 420, 320, nullptr, nullptr));
    }
    void TearDown() override {
        // The list is not destroyed by itself here: as a child window it goes with the host.
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    // To be called once per test, with the styles that test needs. The two columns are 150 pixels
    // each, which the tests rely on: x = 200 and x = 250 both lie in column 1, and a whole row is
    // 300 wide.
    void MakeList(DWORD style) {
        ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | style, CRect(5, 5, 405, 205), &host, IDC_LIST));
        list.InsertColumn(0, L"Name", LVCFMT_LEFT, 150);
        list.InsertColumn(1, L"Value", LVCFMT_LEFT, 150);
    }
    ListHost host;
    CListCtrl list;
};

TEST_F(ListExtras, OwnerDataListAsksOnlyForShownItemsAndShowsTheAnswers) {
    MakeList(LVS_OWNERDATA);
    // No row is inserted: an owner-data list holds only the number of its items and takes their
    // texts from the parent.
    ASSERT_TRUE(list.SetItemCount(100000));
    EXPECT_EQ(list.GetItemCount(), 100000);
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp / "sonvara-ownerdata.png";
    // Painting the list is what makes it ask for the texts of its visible rows.
    ASSERT_TRUE(platform::ui::RenderToPng(list, file.wstring().c_str()));
    ASSERT_FALSE(host.asked.empty());
    // Only the rows of one page, from the top.
    EXPECT_EQ(*host.asked.begin(), 0);
    // The list is 200 pixels high, so 40 rows are more than a page at usual row heights, yet far
    // below the 100000 items.
    EXPECT_LT(*host.asked.rbegin(), 40);
    ASSERT_FALSE(host.hints.empty());
    EXPECT_EQ(host.hints.front().first, 0);
    // The first cache hint must reach at least as far as the last item asked for, so that a parent
    // can fetch the whole page beforehand.
    EXPECT_GE(host.hints.front().second, *host.asked.rbegin());
    // An item far outside the page is still answered when it is read directly.
    EXPECT_EQ(list.GetItemText(76543, 1), CString(L"row 76543/1"));
    // A smaller count keeps the selection of surviving items only.
    list.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(50, LVIS_SELECTED, LVIS_SELECTED);
    // Item 50 no longer exists among ten items and leaves the selection; item 5 stays, so one
    // remains.
    ASSERT_TRUE(list.SetItemCount(10));
    EXPECT_EQ(list.GetItemCount(), 10);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetItemState(5, LVIS_SELECTED), LVIS_SELECTED);
}

TEST_F(ListExtras, WithCheckBoxesNewRowsStartUncheckedAndKeepAGivenState) {
    MakeList(0);
    // Set before the rows go in, because the test is about rows that are new under this style.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    list.InsertItem(0, L"alpha");
    list.InsertItem(LVIF_TEXT | LVIF_STATE, 1, L"beta", INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK, 0, 0);
    EXPECT_FALSE(list.GetCheck(0));
    // The check state is the state image index in the item's state: 1 is unchecked (0x1000), 2 is
    // checked (0x2000). A row inserted without a state gets 1, not 0.
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_TRUE(list.GetCheck(1));
    list.SetCheck(0, TRUE);
    list.SetCheck(1, FALSE);
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_FALSE(list.GetCheck(1));
}

TEST_F(ListExtras, LabelEditingCommitsCancelsAndHonoursTheParent) {
    MakeList(LVS_EDITLABELS);
    list.InsertItem(0, L"alpha");
    list.InsertItem(1, L"beta");
    platform::ui::PumpPending();

    // Commit with Return: the parent accepts and the item takes the text.
    CEdit* edit = list.EditLabel(0);
    ASSERT_NE(edit, nullptr);
    // While editing goes on, the list hands out the same edit object that EditLabel returned.
    EXPECT_EQ(list.GetEditControl(), edit);
    CString start;
    edit->GetWindowText(start);
    EXPECT_EQ(start, CString(L"alpha"));
    edit->SetWindowText(L"gamma");
    // The key goes to the edit box, not to the list; the box has to end the editing and report to
    // the list's parent.
    platform::ui::SendKey(edit->m_hWnd, VK_RETURN);
    platform::ui::PumpPending();
    EXPECT_EQ(list.GetEditControl(), nullptr);
    EXPECT_TRUE(host.endTextGiven);
    EXPECT_EQ(host.endText, CString(L"gamma"));
    EXPECT_EQ(list.GetItemText(0, 0), CString(L"gamma"));

    // The parent refuses the new text: the item keeps its own.
    host.acceptEnd = FALSE;
    // Fetched anew for each edit, since the previous box is gone once its editing has ended.
    edit = list.EditLabel(1);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(L"delta");
    platform::ui::SendKey(edit->m_hWnd, VK_RETURN);
    platform::ui::PumpPending();
    // The parent did get the new text, so the unchanged item is the result of its refusal.
    EXPECT_EQ(host.endText, CString(L"delta"));
    EXPECT_EQ(list.GetItemText(1, 0), CString(L"beta"));

    // Escape cancels: the end notification carries no text.
    host.acceptEnd = TRUE;
    // The parent would accept again, so only Escape can be the reason that the item keeps "beta".
    edit = list.EditLabel(1);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(L"epsilon");
    platform::ui::SendKey(edit->m_hWnd, VK_ESCAPE);
    platform::ui::PumpPending();
    EXPECT_FALSE(host.endTextGiven);
    EXPECT_EQ(list.GetItemText(1, 0), CString(L"beta"));

    // The parent refuses to start: no box, no end notification.
    host.refuseBegin = TRUE;
    // The earlier edits left both codes in the record; without clearing it the check for a missing
    // end notification would fail.
    host.codes.clear();
    EXPECT_EQ(list.EditLabel(0), nullptr);
    EXPECT_TRUE(host.Saw(LVN_BEGINLABELEDIT));
    EXPECT_FALSE(host.Saw(LVN_ENDLABELEDIT));
    EXPECT_EQ(list.EditLabel(7), nullptr);  // no such item
}

TEST_F(ListExtras, EnsureVisibleScrollsTheRowsAndKeepsTheHorizontalPosition) {
    MakeList(0);
    // The third column brings the width to 150 + 150 + 300 = 600 pixels in a list 400 wide, which
    // gives it room to scroll sideways.
    list.InsertColumn(2, L"Note", LVCFMT_LEFT, 300);
    for (int i = 0; i < 60; ++i)
        list.InsertItem(i, (L"row " + std::to_wstring(i)).c_str());
    platform::ui::PumpPending();
    CRect first;
    ASSERT_TRUE(list.GetItemRect(0, &first, LVIR_BOUNDS));
    const int left = first.left;
    ASSERT_TRUE(list.Scroll(CSize(120, 0)));
    ASSERT_TRUE(list.GetItemRect(0, &first, LVIR_BOUNDS));
    // Confirms the sideways scroll first; otherwise the last check could not show that
    // EnsureVisible left it alone.
    ASSERT_EQ(first.left, left - 120);
    ASSERT_TRUE(list.EnsureVisible(50, FALSE));
    CRect row;
    ASSERT_TRUE(list.GetItemRect(50, &row, LVIR_BOUNDS));
    CRect client;
    list.GetClientRect(&client);
    // Row 50 has to lie wholly inside the client area, not just touch it.
    EXPECT_GE(row.top, client.top);
    EXPECT_LE(row.bottom, client.bottom);
    EXPECT_EQ(row.left, left - 120);
}

TEST_F(ListExtras, HeaderWindowReportsClicksToTheListsParent) {
    MakeList(0);
    list.InsertItem(0, L"alpha");
    platform::ui::PumpPending();
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    // A second call must return the same object, so callers may keep the pointer while the list
    // lives.
    EXPECT_EQ(list.GetHeaderCtrl(), header);
    EXPECT_EQ(::GetParent(header->m_hWnd), list.m_hWnd);
    EXPECT_EQ(header->GetItemCount(), 2);
    WCHAR text[32] = {};
    HDITEM item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = text;
    item.cchTextMax = 32;
    ASSERT_TRUE(header->GetItem(1, &item));
    EXPECT_EQ(std::wstring(text), L"Value");
    EXPECT_EQ(item.cxy, 150);
    // Image indexes are kept per item (sort marks, check states of richer headers).
    HDITEM image{};
    image.mask = HDI_IMAGE;
    image.iImage = 5;
    ASSERT_TRUE(header->SetItem(1, &image));
    // Overwritten before reading back, so that the 5 can only come from the header.
    image.iImage = 0;
    ASSERT_TRUE(header->GetItem(1, &image));
    EXPECT_EQ(image.iImage, 5);

    // Column 0 covers x from 0 to 149, so a click at 200 hits item 1. The one click must reach the
    // list's parent twice: as the header's HDN_ITEMCLICK and as the list's LVN_COLUMNCLICK.
    platform::ui::SendClick(header->m_hWnd, 200, 5);
    platform::ui::PumpPending();
    ASSERT_EQ(host.headerItems.size(), 1u);
    EXPECT_EQ(host.headerItems[0], 1);
    EXPECT_TRUE(host.Saw(LVN_COLUMNCLICK));
}

TEST_F(ListExtras, ItemsShowTheirImageOfTheSmallImageList) {
    MakeList(0);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 2, 0));
    CBitmap strip;
    // One strip of 32 x 16 pixels holds two images side by side: x = 15 is the last red column, x
    // = 16 the first blue one.
    std::vector<DWORD> pixels(32 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            pixels[static_cast<size_t>(y * 32 + x)] = x < 16 ? 0x00FF0000 : 0x000000FF;  // red, then blue
    ASSERT_TRUE(strip.CreateBitmap(32, 16, 1, 32, pixels.data()));
    // The return value is the index of the first image added; the strip is cut by the image width
    // into images 0 and 1.
    ASSERT_EQ(images.Add(&strip, static_cast<CBitmap*>(nullptr)), 0);
    list.SetImageList(&images, LVSIL_SMALL);
    list.InsertItem(0, L"rot", 0);
    list.InsertItem(1, L"blau", 1);
    list.InsertItem(2, L"ohne");
    platform::ui::PumpPending();
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp / "sonvara-list-images.png";
    ASSERT_TRUE(platform::ui::RenderToPng(list, file.wstring().c_str()));
    QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull());
    int red = 0;
    int blue = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // Only the left 40 pixels are searched, where the small images stand. Each image has 16 x
        // 16 = 256 pixels, so more than 100 of its colour means that most or much of it was drawn.
        for (int x = 0; x < 40; ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 40 && c.blue() < 40;
            blue += c.blue() > 200 && c.red() < 40 && c.green() < 40;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    // The image list is local to this test while the list lives on in the fixture, so it is taken
    // off before it is destroyed.
    list.SetImageList(nullptr, LVSIL_SMALL);
}

TEST_F(ListExtras, OwnerDrawnItemsAreDrawnByTheParent) {
    MakeList(LVS_OWNERDRAWFIXED);
    list.InsertItem(0, L"alpha");
    list.InsertItem(1, L"beta");
    platform::ui::PumpPending();
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp / "sonvara-list-owner-draw.png";
    ASSERT_TRUE(platform::ui::RenderToPng(list, file.wstring().c_str()));
    ASSERT_FALSE(host.drawn.empty());
    CRect first;
    CRect second;
    // A row may be drawn more than once; the last rectangle of each is kept.
    for (const auto& [itemId, rect] : host.drawn)
        (itemId == 0 ? first : second) = rect;
    ASSERT_FALSE(first.IsRectEmpty());
    ASSERT_FALSE(second.IsRectEmpty());
    // The whole row, both columns.
    EXPECT_GE(first.Width(), 300);
    QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull());
    // The picture holds the whole control: find the rows by their colours below the header.
    const int x = 250;
    // Row 0 is the view's current row, which the style tints: red must still dominate.
    bool sawRed = false;
    bool sawGreen = false;
    for (int y = 0; y < picture.height(); ++y) {
        // The column at x = 250 lies in the second column, so finding both colours there shows
        // that the parent's fill spans more than the first.
        const QColor c = picture.pixelColor(x, y);
        sawRed = sawRed || (c.red() > 150 && c.green() < 60 && c.blue() < 60);
        // Row 1 is not the current row, so its green can be compared exactly.
        sawGreen = sawGreen || c == QColor(0, 160, 0);
    }
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawGreen);
}

}  // namespace
