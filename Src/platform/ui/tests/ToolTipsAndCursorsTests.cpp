// Tool tips of windows (EnableToolTips), the wait cursor and the cursor's display counter,
// custom-drawn list items and owner-drawn statics, on Qt's offscreen platform.

#include "platform/ui/Dc.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Tools of its own: a fixed text, a text asked for, and nothing elsewhere.
class TipWindow : public CWnd {
public:
    inline static const CRect kFixed{10, 10, 60, 40};
    inline static const CRect kAsked{100, 10, 150, 40};
    inline static const CRect kQuiet{160, 10, 200, 40};  // asked for, answered with nothing
    std::vector<CPoint> hitPoints;
    std::vector<UINT_PTR> askedIds;
    std::vector<LPARAM> askedParams;
    std::vector<HWND> askedFrom;

    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOW* pTI) const override {
        const_cast<TipWindow*>(this)->hitPoints.push_back(point);
        static wchar_t fixed[] = L"fixed tip";
        if (kFixed.PtInRect(point)) {
            pTI->hwnd = m_hWnd;
            pTI->uId = 1;
            pTI->rect = kFixed;
            pTI->lpszText = fixed;
            return 1;
        }
        for (const auto& [rect, id] : {std::pair{kAsked, 2}, std::pair{kQuiet, 3}}) {
            if (rect.PtInRect(point)) {
                pTI->hwnd = m_hWnd;
                pTI->uId = static_cast<UINT_PTR>(id);
                pTI->rect = rect;
                pTI->lpszText = LPSTR_TEXTCALLBACK;
                pTI->lParam = 70 + id;
                return id;
            }
        }
        return -1;
    }

    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (info->hdr.code != TTN_NEEDTEXT)
            return FALSE;
        askedIds.push_back(info->hdr.idFrom);
        askedParams.push_back(info->lParam);
        askedFrom.push_back(info->hdr.hwndFrom);
        if (info->hdr.idFrom == 2)
            wcscpy(info->szText, L"asked 2");
        *pResult = 0;
        return TRUE;
    }
};

class ToolTips : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(
            wnd.CreateEx(0, nullptr, L"tips", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(
            child.CreateEx(0, nullptr, L"child", WS_CHILD | WS_VISIBLE, 200, 100, 100, 100, wnd.m_hWnd, nullptr));
        platform::ui::PumpPending();
    }
    void TearDown() override {
        wnd.DestroyWindow();
        platform::ui::PumpPending();
    }
    // Moves the mouse and waits past the tip's initial delay.
    void HoverAt(HWND hwnd, int x, int y) {
        platform::ui::SendMouseMove(hwnd, x, y);
        platform::ui::RunMessageLoop(700);
    }
    static bool TipShows() {
        const HWND tip = platform::ui::ToolTipWindowForTests();
        return tip && ::IsWindowVisible(tip);
    }
    static CString TipText() {
        CString text;
        if (CWnd* tip = CWnd::FromHandle(platform::ui::ToolTipWindowForTests()))
            tip->GetWindowText(text);
        return text;
    }
    TipWindow wnd;
    CWnd child;
};

TEST_F(ToolTips, TipShowsTheTextOfTheToolUnderTheMouse) {
    ASSERT_TRUE(wnd.EnableToolTips(TRUE));
    HoverAt(wnd.m_hWnd, 20, 20);
    ASSERT_FALSE(wnd.hitPoints.empty());
    EXPECT_EQ(wnd.hitPoints.back(), CPoint(20, 20));
    EXPECT_TRUE(TipShows());
    EXPECT_EQ(TipText(), CString(L"fixed tip"));
    // A fixed text needs no request.
    EXPECT_TRUE(wnd.askedIds.empty());

    // Off every tool the tip goes at once.
    platform::ui::SendMouseMove(wnd.m_hWnd, 80, 80);
    EXPECT_FALSE(TipShows());
}

TEST_F(ToolTips, CallbackTextComesFromTheNeedTextRequest) {
    ASSERT_TRUE(wnd.EnableToolTips());
    HoverAt(wnd.m_hWnd, 120, 20);
    ASSERT_EQ(wnd.askedIds.size(), 1u);
    EXPECT_EQ(wnd.askedIds[0], 2u);
    EXPECT_EQ(wnd.askedParams[0], 72);
    EXPECT_EQ(wnd.askedFrom[0], platform::ui::ToolTipWindowForTests());
    EXPECT_TRUE(TipShows());
    EXPECT_EQ(TipText(), CString(L"asked 2"));

    // Moving within the same tool asks nothing more; another tool replaces the tip.
    HoverAt(wnd.m_hWnd, 130, 25);
    EXPECT_EQ(wnd.askedIds.size(), 1u);
    HoverAt(wnd.m_hWnd, 30, 30);
    EXPECT_TRUE(TipShows());
    EXPECT_EQ(TipText(), CString(L"fixed tip"));
    // An empty answer shows no tip.
    HoverAt(wnd.m_hWnd, 170, 20);
    ASSERT_EQ(wnd.askedIds.size(), 2u);
    EXPECT_EQ(wnd.askedIds[1], 3u);
    EXPECT_FALSE(TipShows());
}

TEST_F(ToolTips, MovesOverAChildAreHitTestedInTheParentsCoordinates) {
    ASSERT_TRUE(wnd.EnableToolTips());
    wnd.hitPoints.clear();
    platform::ui::SendMouseMove(child.m_hWnd, 10, 15);
    ASSERT_FALSE(wnd.hitPoints.empty());
    EXPECT_EQ(wnd.hitPoints.back(), CPoint(210, 115));
}

TEST_F(ToolTips, DisabledOrNeverEnabledWindowsShowNoTips) {
    // Never enabled: the hit test is not even asked.
    platform::ui::SendMouseMove(wnd.m_hWnd, 20, 20);
    EXPECT_TRUE(wnd.hitPoints.empty());
    ASSERT_TRUE(wnd.EnableToolTips(TRUE));
    HoverAt(wnd.m_hWnd, 20, 20);
    EXPECT_TRUE(TipShows());
    ASSERT_TRUE(wnd.EnableToolTips(FALSE));
    EXPECT_FALSE(TipShows());
    wnd.hitPoints.clear();
    HoverAt(wnd.m_hWnd, 25, 25);
    EXPECT_TRUE(wnd.hitPoints.empty());
    EXPECT_FALSE(TipShows());
    // A window without a handle cannot have tips.
    CWnd none;
    EXPECT_FALSE(none.EnableToolTips());
}

// ---- Cursors ----

class WaitAndShownCursors : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        cross = LoadCursor(nullptr, IDC_CROSS);
        wait = LoadCursor(nullptr, IDC_WAIT);
        arrow = LoadCursor(nullptr, IDC_ARROW);
        ASSERT_NE(cross, nullptr);
        ASSERT_NE(wait, nullptr);
        SetCursor(cross);
    }
    void TearDown() override { SetCursor(arrow); }
    static int Shape() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? cursor->shape() : -1;
    }
    HCURSOR cross = nullptr;
    HCURSOR wait = nullptr;
    HCURSOR arrow = nullptr;
};

TEST_F(WaitAndShownCursors, WaitCursorNestsAndRestoresThePreviousCursor) {
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        EXPECT_EQ(Shape(), Qt::WaitCursor);
        {
            CWaitCursor inner;
            EXPECT_EQ(GetCursor(), wait);
        }
        // The inner end keeps the wait on.
        EXPECT_EQ(GetCursor(), wait);
        // Something else took the cursor: Restore brings the wait back.
        SetCursor(arrow);
        outer.Restore();
        EXPECT_EQ(GetCursor(), wait);
        EXPECT_EQ(Shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(GetCursor(), cross);
    EXPECT_EQ(Shape(), Qt::CrossCursor);
}

TEST_F(WaitAndShownCursors, WindowWaitCursorCallsPairUpAndUnmatchedEndsChangeNothing) {
    CWnd target;
    target.EndWaitCursor();
    EXPECT_EQ(GetCursor(), cross);
    target.RestoreWaitCursor();
    EXPECT_EQ(GetCursor(), cross);
    target.BeginWaitCursor();
    target.BeginWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    target.EndWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    target.EndWaitCursor();
    EXPECT_EQ(GetCursor(), cross);
    target.EndWaitCursor();
    EXPECT_EQ(GetCursor(), cross);
}

TEST_F(WaitAndShownCursors, ShowCursorCountsAndHidesBelowZero) {
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(Shape(), Qt::BlankCursor);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    // A cursor set while hidden waits until the counter is back at 0.
    SetCursor(wait);
    EXPECT_EQ(Shape(), Qt::BlankCursor);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(Shape(), Qt::BlankCursor);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(Shape(), Qt::WaitCursor);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(Shape(), Qt::WaitCursor);
    EXPECT_EQ(ShowCursor(FALSE), 0);
    EXPECT_EQ(Shape(), Qt::WaitCursor);
}

// ---- Custom-drawn list items and owner-drawn statics ----

enum : UINT {
    IDC_LIST = 4001,
    IDC_STATIC_OWNER
};

class DrawHost : public CWnd {
public:
    CListCtrl* list = nullptr;
    std::vector<std::pair<int, int>> cells;  // (item, sub-item) asked at the sub-item stage
    bool nullDc = false;
    std::vector<UINT> staticTypes;
    std::vector<UINT> drawIds;  // every WM_DRAWITEM

    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        if (draw->nmcd.hdr.code != NM_CUSTOMDRAW)
            return FALSE;
        *pResult = CDRF_DODEFAULT;
        switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: *pResult = CDRF_NOTIFYITEMDRAW; break;
        case CDDS_ITEMPREPAINT: *pResult = CDRF_NOTIFYSUBITEMDRAW; break;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            const int item = static_cast<int>(draw->nmcd.dwItemSpec);
            cells.emplace_back(item, draw->iSubItem);
            if (item != 1)
                break;
            CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
            if (!dc) {
                nullDc = true;
                break;
            }
            // Drawn in client coordinates, as handlers take them from the list.
            CRect cell;
            list->GetSubItemRect(item, draw->iSubItem, LVIR_BOUNDS, cell);
            dc->FillSolidRect(&cell, draw->iSubItem == 1 ? RGB(0, 0, 210) : RGB(0, 170, 0));
            // Column 0 goes on with the default drawing, column 1 is complete.
            *pResult = draw->iSubItem == 1 ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
            break;
        }
        default: break;
        }
        return TRUE;
    }

    // Draws the framed static; other controls are left to draw themselves.
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item) {
        drawIds.push_back(static_cast<UINT>(nIDCtl));
        if (item->CtlID != IDC_STATIC_OWNER) {
            CWnd::OnDrawItem(nIDCtl, item);
            return;
        }
        staticTypes.push_back(item->CtlType);
        if (CDC* dc = CDC::FromHandle(item->hDC)) {
            CRect inner(item->rcItem);
            dc->FillSolidRect(&inner, RGB(250, 200, 0));
            inner.DeflateRect(8, 8);
            dc->FillSolidRect(&inner, RGB(120, 0, 120));
        }
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DrawHost, CWnd)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

// A static that draws itself when the parent leaves WM_DRAWITEM alone.
class SelfDrawnStatic : public CStatic {
public:
    int draws = 0;
    UINT type = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        ++draws;
        type = item->CtlType;
        if (CDC* dc = CDC::FromHandle(item->hDC))
            dc->FillSolidRect(&item->rcItem, RGB(0, 200, 200));
    }
};

class OwnerDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 420, 320, nullptr, nullptr));
    }
    void TearDown() override {
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    QImage Render(CWnd& wnd) {
        platform::ui::PumpPending();
        if (!platform::ui::RenderToPng(wnd, file.wstring().c_str()))
            return QImage();
        return QImage(QString::fromStdString(file.string()));
    }
    DrawHost host;
    platform::testing::TempFolder m_folder{"sonvara-tips-cursors"};
    std::filesystem::path file = m_folder / "picture.png";
};

TEST_F(OwnerDrawing, CustomDrawHandlerDrawsIntoTheItemsPixels) {
    CListCtrl list;
    host.list = &list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(5, 5, 405, 205), &host, IDC_LIST));
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 150);
    list.InsertColumn(1, L"Value", LVCFMT_LEFT, 150);
    for (int i = 0; i < 3; ++i) {
        list.InsertItem(i, L"");
        list.SetItemText(i, 1, L"");
    }
    const QImage picture = Render(list);
    ASSERT_FALSE(picture.isNull());
    EXPECT_FALSE(host.nullDc);
    ASSERT_FALSE(host.cells.empty());

    // The picture holds the whole control: client points move by the client area's offset.
    CRect window;
    list.GetWindowRect(&window);
    auto pixel = [&](int item, int sub) {
        CRect cell;
        EXPECT_TRUE(list.GetSubItemRect(item, sub, LVIR_BOUNDS, cell));
        // Sub-item 0 reports the whole row: its own cell is the first 150 pixels.
        if (sub == 0)
            cell.right = cell.left + 150;
        CPoint centre = cell.CenterPoint();
        list.ClientToScreen(&centre);
        return picture.pixelColor(centre.x - window.left, centre.y - window.top);
    };
    EXPECT_EQ(pixel(1, 1), QColor(0, 0, 210));
    // Under the default drawing of an empty cell the handler's fill still shows.
    EXPECT_EQ(pixel(1, 0), QColor(0, 170, 0));
    for (int item : {0, 2})
        for (int sub : {0, 1}) {
            const QColor c = pixel(item, sub);
            EXPECT_NE(c, QColor(0, 0, 210)) << item << "/" << sub;
            EXPECT_NE(c, QColor(0, 170, 0)) << item << "/" << sub;
        }
    host.list = nullptr;
}

TEST_F(OwnerDrawing, OwnerDrawnStaticIsDrawnByItsParent) {
    CStatic label;
    ASSERT_TRUE(
        label.Create(L"text", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(20, 20, 120, 80), &host, IDC_STATIC_OWNER));
    const QImage picture = Render(host);
    ASSERT_FALSE(picture.isNull());
    ASSERT_FALSE(host.staticTypes.empty());
    EXPECT_EQ(host.staticTypes.back(), ODT_STATIC);
    // The picture of the host: client coordinates plus the frame's offset.
    CRect window;
    host.GetWindowRect(&window);
    CPoint origin(0, 0);
    host.ClientToScreen(&origin);
    const int dx = origin.x - window.left;
    const int dy = origin.y - window.top;
    EXPECT_EQ(picture.pixelColor(dx + 23, dy + 23), QColor(250, 200, 0));
    EXPECT_EQ(picture.pixelColor(dx + 70, dy + 50), QColor(120, 0, 120));
    EXPECT_NE(picture.pixelColor(dx + 150, dy + 150), QColor(250, 200, 0));
}

TEST_F(OwnerDrawing, PlainAndOwnerDrawnStaticsDifferAndUnhandledDrawingReachesTheStatic) {
    CStatic plain;
    ASSERT_TRUE(plain.Create(L"plain", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(20, 100, 120, 140), &host, 4100));
    SelfDrawnStatic self;
    ASSERT_TRUE(self.Create(L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(150, 100, 250, 140), &host, 4101));
    const QImage picture = Render(host);
    ASSERT_FALSE(picture.isNull());
    // Only owner-drawn statics are asked to draw.
    EXPECT_EQ(std::count(host.drawIds.begin(), host.drawIds.end(), 4100u), 0);
    EXPECT_GT(std::count(host.drawIds.begin(), host.drawIds.end(), 4101u), 0);
    EXPECT_GT(self.draws, 0);
    EXPECT_EQ(self.type, ODT_STATIC);
    CRect window;
    host.GetWindowRect(&window);
    CPoint origin(0, 0);
    host.ClientToScreen(&origin);
    EXPECT_EQ(picture.pixelColor(origin.x - window.left + 200, origin.y - window.top + 120), QColor(0, 200, 200));
}

}  // namespace
