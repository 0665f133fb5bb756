// Splitter windows in frames, tree views, and keyboard accelerators.

#include "platform/ui/Accel.h"
#include "platform/ui/CtrlView.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Named, so that the run-time class functions of the test classes are not unused statics.
namespace splitter_tests {

constexpr UINT kViewCommand = 800;
constexpr UINT kFrameCommand = 801;
constexpr UINT kRangeFirst = 10000;
constexpr UINT kRangeLast = 10100;
constexpr UINT kRefresh = 810;
constexpr UINT kCtrlR = 811;
constexpr UINT kCtrlShiftR = 812;
constexpr UINT kAccelTableId = 830;

std::vector<std::string> g_events;

class PlainView : public CView {
    DECLARE_DYNCREATE(PlainView)
public:
    void OnDraw(CDC*) override {}
    void OnKeyDown(UINT nChar, UINT, UINT) { keys.push_back(nChar); }
    std::vector<UINT> keys;

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PlainView, CView)
BEGIN_MESSAGE_MAP(PlainView, CView)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class OtherView : public PlainView {
    DECLARE_DYNCREATE(OtherView)
};
IMPLEMENT_DYNCREATE(OtherView, PlainView)

class ModuleTreeView : public CTreeView {
    DECLARE_DYNCREATE(ModuleTreeView)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
        return CTreeView::PreCreateWindow(cs);
    }
    void OnSelChanged(NMHDR* header, LRESULT* result) {
        selected.push_back(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem);
        *result = 0;
    }
    // Text on demand: the prefix and the item's parameter.
    void OnGetDispInfo(NMHDR* header, LRESULT* result) {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        if (info->item.mask & TVIF_TEXT) {
            const CString text = prefix + std::to_wstring(info->item.lParam).c_str();
            wcsncpy(info->item.pszText, text, static_cast<size_t>(info->item.cchTextMax) - 1);
            info->item.pszText[info->item.cchTextMax - 1] = L'\0';
        }
        *result = 0;
    }
    void OnViewCommand() { g_events.push_back("view"); }
    void OnRange(UINT id) { range.push_back(id); }
    void OnLButtonDblClk(UINT nFlags, CPoint point) {
        g_events.push_back("view dblclk");
        CTreeView::OnLButtonDblClk(nFlags, point);
    }
    std::vector<HTREEITEM> selected;
    std::vector<UINT> range;
    CString prefix = L"Module ";

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(ModuleTreeView, CTreeView)
BEGIN_MESSAGE_MAP(ModuleTreeView, CTreeView)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnGetDispInfo)
ON_COMMAND(kViewCommand, OnViewCommand)
ON_COMMAND_RANGE(kRangeFirst, kRangeLast, OnRange)
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

// A frame whose client is a static splitter of the given grid and pane classes.
class SplitFrame : public CFrameWnd {
public:
    SplitFrame(int rowCount, int colCount, std::vector<CRuntimeClass*> paneClasses)
        : rows(rowCount), cols(colCount), classes(std::move(paneClasses)) {}
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override {
        if (!splitter.CreateStatic(this, rows, cols))
            return FALSE;
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                if (!splitter.CreateView(row, col, classes[static_cast<size_t>(row * cols + col)], CSize(150, 120),
                                         pContext))
                    return FALSE;
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(wParam);
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    void OnFrameCommand() { g_events.push_back("frame"); }
    void OnPaneDoubleClick(NMHDR*, LRESULT* result) {
        g_events.push_back("frame dblclk");
        *result = 0;
    }
    CSplitterWnd splitter;
    int rows;
    int cols;
    std::vector<CRuntimeClass*> classes;
    std::vector<WPARAM> commands;

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SplitFrame, CFrameWnd)
ON_COMMAND(kFrameCommand, OnFrameCommand)
ON_NOTIFY(NM_DBLCLK, AFX_IDW_PANE_FIRST + 1, OnPaneDoubleClick)
END_MESSAGE_MAP()

CRect RectIn(CWnd& outer, CWnd& inner) {
    CRect rect;
    inner.GetWindowRect(&rect);
    outer.ScreenToClient(&rect);
    return rect;
}

class Splitters : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        g_events.clear();
    }
    void TearDown() override {
        if (::IsWindow(frameHwnd))
            ::DestroyWindow(frameHwnd);
        platform::ui::PumpPending();
    }
    SplitFrame* MakeFrame(int rows, int cols, std::vector<CRuntimeClass*> classes,
                          CRect place = CRect(0, 0, 600, 400)) {
        auto* frame = new SplitFrame(rows, cols, std::move(classes));
        CCreateContext context;
        if (!frame->Create(nullptr, L"split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, place, nullptr, nullptr, 0, &context)) {
            return nullptr;  // the frame deleted itself with its window
        }
        frameHwnd = frame->m_hWnd;
        frame->InitialUpdateFrame(nullptr, TRUE);
        platform::ui::PumpPending();
        return frame;
    }
    CWinApp app{L"SplitterTests"};
    HWND frameHwnd = nullptr;
};

TEST_F(Splitters, OneByTwoPlacesViewsSideBySideAndFollowsResizing) {
    SplitFrame* frame = MakeFrame(1, 2, {RUNTIME_CLASS(PlainView), RUNTIME_CLASS(OtherView)});
    ASSERT_NE(frame, nullptr);
    CSplitterWnd& splitter = frame->splitter;
    EXPECT_EQ(frame->GetDlgItem(AFX_IDW_PANE_FIRST), &splitter) << "the splitter is the frame's client";
    CWnd* left = splitter.GetPane(0, 0);
    CWnd* right = splitter.GetPane(0, 1);
    ASSERT_TRUE(left && left->IsKindOf(RUNTIME_CLASS(PlainView)) && !left->IsKindOf(RUNTIME_CLASS(OtherView)));
    ASSERT_TRUE(right && right->IsKindOf(RUNTIME_CLASS(OtherView)));
    EXPECT_EQ(splitter.GetPane(0, 2), nullptr);
    EXPECT_EQ(splitter.GetPane(1, 0), nullptr);
    EXPECT_EQ(splitter.GetPane(-1, 0), nullptr);
    EXPECT_EQ(left->GetDlgCtrlID(), splitter.IdFromRowCol(0, 0));
    EXPECT_EQ(splitter.IdFromRowCol(0, 1), static_cast<int>(AFX_IDW_PANE_FIRST) + 1);
    EXPECT_EQ(splitter.IdFromRowCol(1, 0), static_cast<int>(AFX_IDW_PANE_FIRST) + 16);
    EXPECT_EQ(frame->GetActiveView(), left) << "the first pane becomes the active view";

    for (CSize size : {CSize(600, 400), CSize(820, 520), CSize(400, 300)}) {
        frame->MoveWindow(0, 0, size.cx, size.cy);
        platform::ui::PumpPending();
        CRect client;
        frame->GetClientRect(&client);
        const CRect a = RectIn(*frame, *left);
        const CRect b = RectIn(*frame, *right);
        EXPECT_EQ(a.left, 0);
        EXPECT_EQ(a.Width(), 150) << "the first column keeps its ideal width";
        EXPECT_EQ(b.left, a.right + splitter.GetSplitterWidth()) << "the bar lies between, no overlap";
        EXPECT_EQ(b.right, client.right) << "the last column takes the rest";
        for (const CRect& pane : {a, b}) {
            EXPECT_EQ(pane.top, 0);
            EXPECT_EQ(pane.bottom, client.bottom);
        }
    }
}

TEST_F(Splitters, ColumnAndRowInfoMoveTheBars) {
    SplitFrame* frame = MakeFrame(
        2, 2, {RUNTIME_CLASS(PlainView), RUNTIME_CLASS(OtherView), RUNTIME_CLASS(OtherView), RUNTIME_CLASS(PlainView)});
    ASSERT_NE(frame, nullptr);
    CSplitterWnd& splitter = frame->splitter;
    EXPECT_EQ(splitter.GetRowCount(), 2);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    CRect client;
    splitter.GetClientRect(&client);
    const int bar = splitter.GetSplitterWidth();

    splitter.SetColumnInfo(0, 300, 20);
    splitter.SetRowInfo(0, 80, 10);
    splitter.RecalcLayout();
    int cur = 0;
    int min = 0;
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 300);
    EXPECT_EQ(min, 20);
    splitter.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, client.Width() - 300 - bar);
    splitter.GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 80);
    EXPECT_EQ(min, 10);
    const CRect bottomRight = RectIn(splitter, *splitter.GetPane(1, 1));
    EXPECT_EQ(bottomRight.TopLeft(), CPoint(300 + bar, 80 + bar));
    EXPECT_EQ(bottomRight.BottomRight(), client.BottomRight());
    EXPECT_EQ(RectIn(splitter, *splitter.GetPane(0, 0)), CRect(0, 0, 300, 80));

    // An ideal size below the minimum collapses the column.
    splitter.SetColumnInfo(0, 15, 20);
    splitter.RecalcLayout();
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 0);
    EXPECT_EQ(RectIn(splitter, *splitter.GetPane(0, 1)).left, bar);
    // An ideal size beyond the window leaves the last column empty, not overlapped.
    splitter.SetColumnInfo(0, client.Width() + 50, 0);
    splitter.RecalcLayout();
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, client.Width());
    splitter.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, 0);
    // Out of the grid: nothing.
    splitter.GetColumnInfo(5, cur, min);
    EXPECT_EQ(cur, 0);
}

TEST_F(Splitters, DraggingTheBarResizesTheColumns) {
    SplitFrame* frame = MakeFrame(1, 2, {RUNTIME_CLASS(PlainView), RUNTIME_CLASS(OtherView)});
    ASSERT_NE(frame, nullptr);
    CSplitterWnd& splitter = frame->splitter;
    // Grabbed 2 pixels into the bar at x 150, dragged 60 to the left.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(152, 40));
    EXPECT_EQ(CWnd::GetCapture(), &splitter);
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(122, 60));
    int cur = 0;
    int min = 0;
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 120) << "the panes follow while dragging";
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(92, 60));
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 90);
    EXPECT_EQ(RectIn(splitter, *splitter.GetPane(0, 0)).Width(), 90);
    EXPECT_EQ(RectIn(splitter, *splitter.GetPane(0, 1)).left, 90 + splitter.GetSplitterWidth());
    EXPECT_NE(CWnd::GetCapture(), &splitter);
    // After the drag, moving the mouse changes nothing; a press inside a pane area is no drag.
    splitter.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(300, 60));
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 40));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 60));
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 90);
}

TEST_F(Splitters, TwoRowsPutTheFirstClassOnTop) {
    SplitFrame* frame = MakeFrame(2, 1, {RUNTIME_CLASS(OtherView), RUNTIME_CLASS(PlainView)});
    ASSERT_NE(frame, nullptr);
    CWnd* top = frame->splitter.GetPane(0, 0);
    CWnd* bottom = frame->splitter.GetPane(1, 0);
    ASSERT_TRUE(top && top->IsKindOf(RUNTIME_CLASS(OtherView)));
    ASSERT_TRUE(bottom && !bottom->IsKindOf(RUNTIME_CLASS(OtherView)));
    EXPECT_EQ(RectIn(*frame, *top).Height(), 120);
    EXPECT_EQ(RectIn(*frame, *bottom).top, 120 + frame->splitter.GetSplitterWidth());
}

TEST(SplitterCreation, RejectsBadGridsAndTakenPanes) {
    platform::ui::StartForTests();
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CSplitterWnd none;
    EXPECT_FALSE(none.CreateStatic(&parent, 0, 2));
    EXPECT_FALSE(none.CreateStatic(&parent, 1, 17));
    EXPECT_FALSE(none.CreateStatic(nullptr, 1, 1));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&parent, 1, 2));
    CRect area;
    splitter.GetClientRect(&area);
    EXPECT_EQ(area.Width(), 300) << "fills the parent";
    EXPECT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(PlainView), CSize(100, 100), nullptr));
    EXPECT_FALSE(splitter.CreateView(0, 0, RUNTIME_CLASS(OtherView), CSize(100, 100), nullptr)) << "pane taken";
    EXPECT_FALSE(splitter.CreateView(0, 2, RUNTIME_CLASS(OtherView), CSize(100, 100), nullptr)) << "outside";
    EXPECT_FALSE(splitter.CreateView(0, 1, RUNTIME_CLASS(CObject), CSize(100, 100), nullptr)) << "not a window";
    EXPECT_TRUE(splitter.GetPane(0, 0)->IsKindOf(RUNTIME_CLASS(PlainView)));
    EXPECT_EQ(splitter.GetPane(0, 1), nullptr);
    parent.DestroyWindow();
}

TEST_F(Splitters, TreeViewIsATreeControlWithTheViewsCommandRouting) {
    SplitFrame* frame = MakeFrame(1, 2, {RUNTIME_CLASS(PlainView), RUNTIME_CLASS(ModuleTreeView)});
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<ModuleTreeView*>(frame->splitter.GetPane(0, 1));
    ASSERT_NE(view, nullptr);
    CTreeCtrl& tree = view->GetTreeCtrl();
    EXPECT_EQ(tree.m_hWnd, view->m_hWnd);
    EXPECT_EQ(CWnd::FromHandle(view->m_hWnd), view) << "the view stays the window's object";
    const DWORD style = view->GetStyle();
    EXPECT_EQ(style & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT),
              TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);

    HTREEITEM root = tree.InsertItem(L"Root");
    HTREEITEM leaf = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, L"Leaf", 0, 0, 0, 0, 42, root, TVI_LAST);
    ASSERT_TRUE(root && leaf);
    EXPECT_EQ(tree.GetCount(), 2u);
    EXPECT_EQ(tree.GetParentItem(leaf), root);
    EXPECT_EQ(tree.GetItemData(leaf), 42u);
    EXPECT_EQ(tree.GetItemText(leaf), CString(L"Leaf"));
    EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_NE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);

    // Text on demand comes from the view each time it is needed, so a change shows without
    // inserting again.
    HTREEITEM onDemand = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, LPSTR_TEXTCALLBACK, 0, 0, 0, 0, 7, root, TVI_LAST);
    ASSERT_NE(onDemand, nullptr);
    EXPECT_EQ(tree.GetItemText(onDemand), CString(L"Module 7"));
    view->prefix = L"Modul ";
    EXPECT_EQ(tree.GetItemText(onDemand), CString(L"Modul 7"));
    EXPECT_TRUE(tree.SetItemText(onDemand, L"Fixed"));
    EXPECT_EQ(tree.GetItemText(onDemand), CString(L"Fixed"));
    EXPECT_TRUE(tree.DeleteItem(onDemand));

    // The tree's notifications come back to the view through reflection.
    EXPECT_TRUE(tree.SelectItem(leaf));
    ASSERT_EQ(view->selected.size(), 1u);
    EXPECT_EQ(view->selected[0], leaf);

    // Commands sent to the frame reach the active view first; the rest go on to the frame.
    frame->SetActiveView(view);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kViewCommand, 0));
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kFrameCommand, 0));
    EXPECT_EQ(g_events, (std::vector<std::string>{"view", "frame"}));
    // A popup menu's choice with the view as owner arrives at the view's range handler.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kRangeFirst + 7, 0));
    EXPECT_EQ(view->range, std::vector<UINT>{kRangeFirst + 7});

    // A double click reaches the view's handler; the unreflected notification passes the
    // splitter on to the frame; the control's default handling then collapses the item.
    g_events.clear();
    CRect item;
    ASSERT_TRUE(tree.GetItemRect(root, &item, TRUE));
    platform::ui::SendClick(view->m_hWnd, item.CenterPoint().x, item.CenterPoint().y, true);
    platform::ui::PumpPending();
    EXPECT_EQ(g_events, (std::vector<std::string>{"view dblclk", "frame dblclk"}));
    EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);

    // The control paints itself: its item text shows in the view's rectangle.
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "splitter-tree-view.png";
    std::filesystem::remove(file);
    ASSERT_TRUE(platform::ui::RenderToPng(view->m_hWnd, file.wstring().c_str()));
    QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull());
    // The label stands out from the label's background, whatever the look's colours (a look set
    // earlier in the process may draw the selected item light on a light highlight).
    std::map<QRgb, int> colours;
    for (int y = item.top; y < item.bottom && y < picture.height(); ++y)
        for (int x = item.left; x < item.right && x < picture.width(); ++x)
            ++colours[picture.pixel(x, y)];
    ASSERT_FALSE(colours.empty());
    const QRgb background = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first;
    int contrasting = 0;
    for (const auto& [colour, count] : colours)
        if (std::abs(QColor(colour).lightness() - QColor(background).lightness()) > 64)
            contrasting += count;
    EXPECT_GT(contrasting, 5) << "the label of the item is drawn";
    std::filesystem::remove(file);
}

// ---- Accelerators ----

const std::vector<ACCEL> kTable = {
    {FVIRTKEY, static_cast<WORD>(VK_F5), static_cast<WORD>(kRefresh)},
    {FVIRTKEY | FCONTROL, static_cast<WORD>('R'), static_cast<WORD>(kCtrlR)},
    {FVIRTKEY | FCONTROL | FSHIFT, static_cast<WORD>('R'), static_cast<WORD>(kCtrlShiftR)},
};
const platform::ui::AcceleratorTableRegistration g_table(kAccelTableId, kTable);

TEST_F(Splitters, AcceleratorKeyArrivesAsCommandAtTheFrame) {
    SplitFrame* frame = MakeFrame(1, 2, {RUNTIME_CLASS(PlainView), RUNTIME_CLASS(OtherView)});
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->LoadAccelTable(MAKEINTRESOURCEW(kAccelTableId + 1)));
    EXPECT_EQ(frame->GetDefaultAccelerator(), nullptr);
    ASSERT_TRUE(frame->LoadAccelTable(MAKEINTRESOURCEW(kAccelTableId)));
    auto* view = static_cast<PlainView*>(frame->splitter.GetPane(0, 1));

    struct Case {
        UINT key;
        std::initializer_list<UINT> held;
        UINT command;  // 0: no accelerator, the view gets the key
    };
    const Case cases[] = {
        {VK_F5, {}, kRefresh}, {'R', {VK_CONTROL}, kCtrlR}, {'R', {VK_CONTROL, VK_SHIFT}, kCtrlShiftR},
        {'R', {}, 0},          {'R', {VK_SHIFT}, 0},        {VK_F5, {VK_CONTROL}, 0},
    };
    for (const Case& c : cases) {
        frame->commands.clear();
        view->keys.clear();
        platform::ui::SendKey(view->m_hWnd, c.key, c.held);
        platform::ui::PumpPending();
        if (c.command) {
            EXPECT_EQ(frame->commands, std::vector<WPARAM>{MAKEWPARAM(c.command, 1)}) << c.key;
            EXPECT_TRUE(view->keys.empty()) << "the translated key goes no further";
        } else {
            EXPECT_TRUE(frame->commands.empty()) << c.key;
            EXPECT_EQ(view->keys, std::vector<UINT>{c.key});
        }
    }
}

TEST_F(Splitters, LoadFrameLoadsTheAcceleratorsOfItsId) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(kAccelTableId, WS_OVERLAPPEDWINDOW));
    frameHwnd = frame->m_hWnd;
    HACCEL table = frame->GetDefaultAccelerator();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 3);
    MSG keyDown{frameHwnd, WM_KEYDOWN, VK_F5, 1, 0, {0, 0}};
    EXPECT_TRUE(frame->PreTranslateMessage(&keyDown));
    MSG otherKey{frameHwnd, WM_KEYDOWN, VK_F6, 1, 0, {0, 0}};
    EXPECT_FALSE(frame->PreTranslateMessage(&otherKey));
}

TEST(Accelerators, TablesTranslateKeysAndCharactersAndCanBeCopiedAndDestroyed) {
    platform::ui::StartForTests();
    struct Target : CWnd {
        BOOL OnCommand(WPARAM wParam, LPARAM) override {
            commands.push_back(wParam);
            return TRUE;
        }
        std::vector<WPARAM> commands;
    } target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, nullptr, 0, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(CreateAcceleratorTable(nullptr, 2), nullptr);
    ACCEL entries[] = {{0, static_cast<WORD>('q'), 900}, {FALT, static_cast<WORD>('q'), 901}, {FVIRTKEY, 'Q', 902}};
    EXPECT_EQ(CreateAcceleratorTable(entries, 0), nullptr);
    HACCEL table = CreateAcceleratorTable(entries, 3);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 3);
    ACCEL copy[2] = {};
    EXPECT_EQ(CopyAcceleratorTable(table, copy, 2), 2);
    EXPECT_EQ(copy[1].fVirt, FALT);
    EXPECT_EQ(copy[1].cmd, 901);

    MSG character{target.m_hWnd, WM_CHAR, 'q', 1, 0, {0, 0}};
    MSG altCharacter{target.m_hWnd, WM_SYSCHAR, 'q', 1 | (LPARAM{1} << 29), 0, {0, 0}};
    MSG keyDown{target.m_hWnd, WM_KEYDOWN, 'Q', 1, 0, {0, 0}};
    MSG keyUp{target.m_hWnd, WM_KEYUP, 'Q', 1, 0, {0, 0}};
    MSG other{target.m_hWnd, WM_CHAR, 'x', 1, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(target.m_hWnd, table, &character), 1);
    EXPECT_EQ(TranslateAccelerator(target.m_hWnd, table, &altCharacter), 1);
    EXPECT_EQ(TranslateAccelerator(target.m_hWnd, table, &keyDown), 1);
    EXPECT_EQ(TranslateAccelerator(target.m_hWnd, table, &keyUp), 0);
    EXPECT_EQ(TranslateAccelerator(target.m_hWnd, table, &other), 0);
    EXPECT_EQ(target.commands, (std::vector<WPARAM>{MAKEWPARAM(900, 1), MAKEWPARAM(901, 1), MAKEWPARAM(902, 1)}));

    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_EQ(TranslateAccelerator(target.m_hWnd, table, &character), 0) << "a destroyed table translates nothing";
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 0);
    target.DestroyWindow();
}

TEST(Accelerators, LoadedTablesAreCopiesOfTheRegisteredOne) {
    EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCEW(kAccelTableId + 5)), nullptr);
    HACCEL first = LoadAccelerators(nullptr, MAKEINTRESOURCEW(kAccelTableId));
    HACCEL second = LoadAccelerators(nullptr, MAKEINTRESOURCEW(kAccelTableId));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    std::vector<ACCEL> entries(3);
    ASSERT_EQ(CopyAcceleratorTable(first, entries.data(), 3), 3);
    EXPECT_EQ(entries[2].fVirt, FVIRTKEY | FCONTROL | FSHIFT);
    EXPECT_EQ(entries[2].cmd, kCtrlShiftR);
    EXPECT_TRUE(DestroyAcceleratorTable(first));
    EXPECT_EQ(CopyAcceleratorTable(second, nullptr, 0), 3) << "each load is its own table";
    EXPECT_TRUE(DestroyAcceleratorTable(second));
}

}  // namespace splitter_tests
