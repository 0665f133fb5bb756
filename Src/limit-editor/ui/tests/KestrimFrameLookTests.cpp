// The limit editor's frame as the user sees it, offscreen with Qt's events: the plot painted
// whole and scaled to the polygon shown first.

#include "limit-editor/ui/KestrimFrame.h"
#include "limit-editor/ui/PgScopeView.h"

#include "KestrimTestSupport.h"

#include "plot/ui/ScaleArea.h"
#include "plot/ui/ScopeWnd9.h"

#include "limit-editor/ui/LimTablePane.h"
#include "limit-editor/ui/NaviPane.h"
#include "limit-editor/ui/OutputWnd.h"

#include "platform/core/UiLanguage.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/BuildPaths.h"
#include "platform/testing/Processes.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/internal/QtPeer.h"

#include "dialog-toolkit/ui/XListCtrl.h"
#include "dialog-toolkit/ui/XListCtrlEditors.h"
#include "limit-editor/ui/PgTableView.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrimtest {
namespace {

// The bounds of the dark (text) pixels in a part of the picture.
QRect InkBounds(const QImage& picture, const QRect& part) {
    QRect bounds;
    const QRect inside = part.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 160)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

class FrameLookTest : public KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        platform::ui::StartForTests();
        m_previousHook = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_texts.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        if (m_frame)
            m_frame->DestroyWindow();
        platform::SetMessageBoxHook(std::move(m_previousHook));
        ::SetThreadUILanguage(1024);
        KestrimTest::TearDown();
    }
    // The frame at a size, shown, as the program shows it.
    void Open(const CRect& place = CRect(0, 0, 1100, 900)) {
        m_frame = new CMainFrame(m_app);
        ASSERT_TRUE(m_frame->CreateFrame());
        m_frame->MoveWindow(place);
        m_frame->ShowWindow(SW_SHOW);
        m_frame->RecalcLayout();
        platform::ui::PumpPending();
    }
    // The fixture with the polygon store's polygons (3: "B", 10:1 20:2.5 30:3), opened.
    void OpenDatabase() {
        m_db = WritePolygonStoreFixture();
        ASSERT_TRUE(m_app.Document().OnOpenDocument(Wide(m_db)));
    }
    // What the window shows now.
    QImage Picture(CWnd& window) {
        const std::string path = (m_folder / "picture.png").string();
        EXPECT_TRUE(platform::ui::RenderToPng(window, Wide(path)));
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }
    // The window's place in the client area of another.
    static CRect PlaceIn(CWnd& outer, CWnd& window) {
        CRect place;
        window.GetWindowRect(&place);
        outer.ScreenToClient(&place);
        return place;
    }

    CKestrimApp m_app;
    CMainFrame* m_frame = nullptr;
    std::string m_db;
    std::vector<CString> m_texts;

private:
    platform::MessageBoxHook m_previousHook;
};

// The plot's pane is painted all over (its background, never the white of a window that does
// not paint), the polygon shown first lies within the axes, which fit it, and no two numbers of
// the x axis lie on each other.
TEST_F(FrameLookTest, ThePlotIsPaintedWholeAndFitsThePolygonShownFirst) {
    Open();
    OpenDatabase();
    m_app.Document().SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    platform::ui::PumpPending();
    CPgScopeView& view = *m_frame->PlotView();
    CnScope& scope = *view.Scope();
    const QImage picture = Picture(view);
    const CRect pane = PlaceIn(view, *scope.PaneWindow(0));
    ASSERT_GT(pane.Width(), 300);
    ASSERT_GT(pane.Height(), 100);
    int white = 0;
    for (int y = pane.top; y < pane.bottom; ++y)
        for (int x = pane.left; x < pane.right; ++x)
            white += picture.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_EQ(white, 0) << "of " << pane.Width() * pane.Height() << " pixels";

    const auto [x0, x1] = scope.Skalenbereich(1);
    const auto [y0, y1] = scope.Skalenbereich(2);
    EXPECT_LE(x0, 10.0);
    EXPECT_GE(x1, 30.0);
    EXPECT_LE(y0, 1.0);
    EXPECT_GE(y1, 3.0);
    EXPECT_LE(x1 - x0, 2 * (30.0 - 10.0)) << x0 << " ... " << x1;
    EXPECT_LE(y1 - y0, 2 * (3.0 - 1.0)) << y0 << " ... " << y1;

    CnScaleArea& axis = *scope.ScaleArea(0);
    std::vector<std::pair<CString, CRect>> labels;
    for (CWnd* child = axis.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        CString text;
        child->GetWindowText(text);
        // The numbers (the axis title sits at the end of the axis, beside the last one).
        if (child->IsWindowVisible() && !text.IsEmpty() && text.SpanIncluding(L"0123456789.,-") == text &&
            child->IsKindOf(RUNTIME_CLASS(CStatic)))
            labels.emplace_back(text, PlaceIn(axis, *child));
    }
    ASSERT_GE(labels.size(), 3u);
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j) {
            CRect both;
            EXPECT_FALSE(both.IntersectRect(&labels[i].second, &labels[j].second))
                << Narrow(labels[i].first) << " and " << Narrow(labels[j].first);
        }
}

// Shown as the program shows it (made, shown, no size given): the bars and the docked panes are
// laid out at once, and none of them covers another or the views.
TEST_F(FrameLookTest, TheFirstShowLaysOutTheBarsAndPanes) {
    m_frame = new CMainFrame(m_app);
    ASSERT_TRUE(m_frame->CreateFrame());
    m_frame->ShowWindow(SW_SHOW);
    m_frame->UpdateWindow();
    platform::ui::PumpPending();
    const CRect ribbon = PlaceIn(*m_frame, m_frame->RibbonBar());
    EXPECT_GT(ribbon.Height(), 40);
    std::vector<std::pair<const char*, CWnd*>> windows = {
        {"ribbon", &m_frame->RibbonBar()},    {"status bar", &m_frame->StatusBar()},
        {"output", &m_frame->OutputWindow()}, {"navigation", &m_frame->NavigationPane()},
        {"clavis", &m_frame->ClavisPane()},   {"views", &m_frame->Splitter()}};
    for (auto& [name, window] : windows)
        EXPECT_TRUE(window->IsWindowVisible()) << name;
    for (size_t i = 0; i < windows.size(); ++i)
        for (size_t j = i + 1; j < windows.size(); ++j) {
            const CRect a = PlaceIn(*m_frame, *windows[i].second), b = PlaceIn(*m_frame, *windows[j].second);
            CRect both;
            EXPECT_FALSE(both.IntersectRect(&a, &b)) << windows[i].first << " and " << windows[j].first;
        }
}

// A click into a cell of the points opens its editor in the font the table shows its numbers in.
TEST_F(FrameLookTest, TheCellEditorWritesInTheTablesFont) {
    Open();
    OpenDatabase();
    m_app.Document().SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    platform::ui::PumpPending();
    CXListCtrl& list = m_frame->TableView()->GetListCtrl();
    ASSERT_GE(list.GetItemCount(), 3);
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell));
    platform::ui::SendClick(list.GetSafeHwnd(), cell.CenterPoint().x, cell.CenterPoint().y);
    platform::ui::PumpPending();
    XListCtrl::CXEdit* editor = list.InPlaceEdit();
    ASSERT_NE(editor, nullptr);
    // The editor writes in the list's font, and the table draws its numbers in that font too:
    // the ink of the first row's "10" is as wide and high as the font's.
    QWidget* typed = platform::ui::WidgetOf(editor->GetSafeHwnd());
    QWidget* table = platform::ui::WidgetOf(list.GetSafeHwnd());
    ASSERT_NE(typed, nullptr);
    ASSERT_NE(table, nullptr);
    const QFont font = table->font();
    EXPECT_EQ(QFontInfo(typed->font()).family().toStdString(), QFontInfo(font).family().toStdString());
    EXPECT_EQ(QFontInfo(typed->font()).pixelSize(), QFontInfo(font).pixelSize());
    ASSERT_EQ(list.GetItemText(0, 0), L"10");
    CRect first;
    ASSERT_TRUE(list.GetSubItemRect(0, 0, LVIR_BOUNDS, first));
    // The rows' places start below the header; the picture holds it.
    CRect header;
    list.GetHeaderCtrl()->GetWindowRect(&header);
    first.OffsetRect(0, header.Height());
    const QRect ink = InkBounds(Picture(list), QRect(first.left, first.top, first.Width(), first.Height()));
    const QRect glyphs = QFontMetrics(font).tightBoundingRect(QStringLiteral("10"));
    EXPECT_NEAR(ink.width(), glyphs.width(), 2);
    EXPECT_NEAR(ink.height(), glyphs.height(), 1);
}

// "Save Changes" with changes made and the commit dialog answered "Yes, keep changes": the
// output window says so, with the new version.
TEST_F(FrameLookTest, SavingChangesIsConfirmedWithTheNewVersion) {
    ASSERT_TRUE(CKestrimApp::SetUiLanguage(1033));
    Open();
    OpenDatabase();
    CKestrimDoc& document = m_app.Document();
    ASSERT_TRUE(document.EnsureWorkingCopy());
    ASSERT_TRUE(document.Connection()->Database().ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = 'Changed'"));
    document.MarkModified(true);
    const unsigned long before = document.DbVersion();
    auto previous = CKestrimDoc::InstallCommitDialog([](const CKestrimDoc::CommitRequest&) {
        return CKestrimDoc::CommitAnswer{true, 0, L"raised"};
    });
    COutputWnd& output = m_frame->OutputWindow();
    for (int tab = 0; tab < COutputWnd::kTabs; ++tab)
        output.List(tab).OnClearAll();
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(57603, 0), 0);
    CKestrimDoc::InstallCommitDialog(std::move(previous));
    EXPECT_EQ(document.DbVersion(), before + 1);
    EXPECT_FALSE(document.WorkingCopyOpen());
    output.OnTextMessage(0, 0);
    CString expected;
    expected.Format(L"The changes are saved: the database is at version %lu now.", before + 1);
    std::vector<std::string> lines;
    COutputList& list = output.List(0);
    for (int i = 0; i < list.GetCount(); ++i) {
        CString line;
        list.GetText(i, line);
        lines.push_back(Narrow(line));
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), Narrow(expected)), lines.end()) << ::testing::PrintToString(lines);
    EXPECT_TRUE(m_texts.empty());
}

// A click on the "Limit Table" tab lays the frame out again; the navigation pane's tool bar stays
// under its caption, above the tree.
TEST_F(FrameLookTest, ThePaneToolBarStaysInItsPaneAfterATabClick) {
    ASSERT_TRUE(CKestrimApp::SetUiLanguage(1033));
    Open();
    CNaviPane& navigation = m_frame->NavigationPane();
    const CRect bar = PlaceIn(navigation, navigation.ToolBar());
    const CRect tree = PlaceIn(navigation, navigation.Tree());
    ASSERT_GT(bar.Height(), 0);
    EXPECT_LE(bar.bottom, tree.top);
    auto* strip = dynamic_cast<CTabCtrl*>(m_frame->LimitTable().GetTabStrip());
    ASSERT_NE(strip, nullptr);
    int tab = -1;
    for (int i = 0; i < strip->GetItemCount(); ++i) {
        wchar_t text[100] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 99;
        if (strip->GetItem(i, &item) && CString(text) == L"Limit Table")
            tab = i;
    }
    ASSERT_GE(tab, 0);
    CRect place;
    ASSERT_TRUE(strip->GetItemRect(tab, &place));
    platform::ui::SendClick(strip->GetSafeHwnd(), place.CenterPoint().x, place.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_TRUE(m_frame->LimitTable().IsWindowVisible());
    EXPECT_EQ(PlaceIn(navigation, navigation.ToolBar()), bar);
    EXPECT_EQ(PlaceIn(navigation, navigation.Tree()), tree);
}

// The navigation pane's right edge dragged 120 pixels to the right: the pane is that much wider,
// its tree too, and the views begin where it ends.
TEST_F(FrameLookTest, TheNavigationPaneWidensByADragOnItsEdge) {
    Open();
    CNaviPane& navigation = m_frame->NavigationPane();
    const CRect before = PlaceIn(*m_frame, navigation);
    const int treeBefore = navigation.Tree().GetSafeHwnd() ? PlaceIn(*m_frame, navigation.Tree()).Width() : 0;
    ASSERT_GT(before.Width(), 0);
    // The bar at the pane's inner edge, grabbed in its middle and moved 120 pixels on the screen.
    const HWND edge = platform::ui::WindowAtPaneEdge(navigation.GetSafeHwnd(), CBRS_ALIGN_LEFT);
    ASSERT_NE(edge, nullptr);
    CRect bar;
    ::GetClientRect(edge, &bar);
    platform::ui::SendDragBy(edge, bar.CenterPoint(), POINT{120, 0});
    platform::ui::PumpPending();
    const CRect after = PlaceIn(*m_frame, navigation);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.Width(), before.Width() + 120);
    EXPECT_EQ(PlaceIn(*m_frame, navigation.Tree()).Width(), treeBefore + 120);
    EXPECT_GE(PlaceIn(*m_frame, m_frame->Splitter()).left, after.right);
}

// Quit keeps the window's place and its panes' layout; the next start shows them so.
TEST_F(FrameLookTest, TheWindowKeepsItsPlaceAndPaneLayoutForTheNextStart) {
    // A place on the test's screen (a kept place is fitted into the work area).
    Open(CRect(40, 30, 760, 580));
    m_frame->SetDockedPaneSize(&m_frame->NavigationPane(), 333);
    m_frame->SetDockedPaneSize(&m_frame->ClavisPane(), 222);
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(32779, 0), 0);  // the output window closes
    platform::ui::PumpPending();
    ASSERT_FALSE(m_frame->OutputWindow().IsPaneOpen());
    const int navigation = PlaceIn(*m_frame, m_frame->NavigationPane()).Width();
    EXPECT_EQ(navigation, 333);
    CRect place;
    m_frame->GetWindowRect(&place);
    // Quit, as the program's exit command does it.
    m_frame->SendMessage(WM_CLOSE);
    platform::ui::PumpPending();
    m_frame = nullptr;

    CKestrimApp next;
    auto* frame = new CMainFrame(next);
    ASSERT_TRUE(frame->CreateFrame());
    frame->ShowWindow(SW_SHOW);
    platform::ui::PumpPending();
    CRect again;
    frame->GetWindowRect(&again);
    EXPECT_EQ(again, place);
    EXPECT_EQ(PlaceIn(*frame, frame->NavigationPane()).Width(), 333);
    EXPECT_EQ(frame->GetDockedPaneSize(&frame->ClavisPane()), 222);
    EXPECT_FALSE(frame->OutputWindow().IsPaneOpen());
    EXPECT_TRUE(frame->ClavisPane().IsPaneOpen());
    // Maximised at Quit: maximised at the next start, over the same place when restored.
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    platform::ui::PumpPending();
    ASSERT_TRUE(frame->IsZoomed());
    frame->SendMessage(WM_CLOSE);
    platform::ui::PumpPending();

    CKestrimApp third;
    frame = new CMainFrame(third);
    ASSERT_TRUE(frame->CreateFrame());
    frame->ShowWindow(SW_SHOW);
    platform::ui::PumpPending();
    EXPECT_TRUE(frame->IsZoomed());
    frame->ShowWindow(SW_RESTORE);
    platform::ui::PumpPending();
    frame->GetWindowRect(&again);
    EXPECT_EQ(again, place);
    frame->DestroyWindow();
}

// Without a kept layout the frame takes the screen's work area.
TEST_F(FrameLookTest, TheFirstStartHasTheFirstSize) {
    m_frame = new CMainFrame(m_app);
    ASSERT_TRUE(m_frame->CreateFrame());
    CRect place;
    m_frame->GetWindowRect(&place);
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(place, CRect(area));
    EXPECT_EQ(m_frame->GetDockedPaneSize(&m_frame->NavigationPane()), 200);
}

// A place kept on a larger screen comes back on the work area there is now.
TEST_F(FrameLookTest, APlaceBeyondTheScreenComesBackOnIt) {
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    Open(CRect(area.right - 200, area.bottom - 150, area.right + 400, area.bottom + 350));
    CRect first;
    m_frame->GetWindowRect(&first);
    ASSERT_GT(first.right, area.right);
    m_frame->SendMessage(WM_CLOSE);
    platform::ui::PumpPending();
    m_frame = nullptr;

    CKestrimApp next;
    auto* frame = new CMainFrame(next);
    ASSERT_TRUE(frame->CreateFrame());
    frame->ShowWindow(SW_SHOW);
    platform::ui::PumpPending();
    CRect again;
    frame->GetWindowRect(&again);
    EXPECT_EQ(again, CRect(area.right - first.Width(), area.bottom - first.Height(), area.right, area.bottom));
    frame->DestroyWindow();
}

}  // namespace
}  // namespace kestrimtest
