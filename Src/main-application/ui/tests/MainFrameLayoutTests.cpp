// The main frame on the desktop: its first size and the places of its panes, the bars that
// resize the panes, and the layout kept from one start of the program to the next.

#include "MainTestSupport.h"

#include "main-application/ui/MainFrm.h"

#include "platform/testing/Environment.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/internal/QtPeer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

namespace {

CRect InFrame(CWnd& frame, CWnd& child) { return CRect(platform::ui::RectInClient(frame.m_hWnd, child.m_hWnd)); }

class MainFrameLayout : public ::testing::Test {
protected:
    void SetUp() override { maintest::StartWindowsAndSeas(); }
    void TearDown() override {
        if (m_frame && ::IsWindow(m_frameHwnd))
            m_frame->DestroyWindow();
        AfxSetMainWnd(nullptr);
        platform::ui::PumpPending();
    }
    // Loads and shows the frame as the program does at its start.
    CMainFrame& Start(CWinApp& app) {
        m_frame = new CMainFrame;
        EXPECT_TRUE(m_frame->LoadFrame(CMainFrame::kFrameResource, 0x00CF8000));
        m_frameHwnd = m_frame->m_hWnd;
        AfxSetMainWnd(m_frame);
        m_frame->ShowWindow(app.m_nCmdShow);
        platform::ui::PumpPending();
        return *m_frame;
    }
    // Quits as the program does: the frame's window goes, and the frame object with it.
    void Quit() {
        m_frame->DestroyWindow();
        m_frame = nullptr;
        AfxSetMainWnd(nullptr);
        platform::ui::PumpPending();
    }

    CMainFrame* m_frame = nullptr;
    HWND m_frameHwnd = nullptr;
};

TEST_F(MainFrameLayout, TheFirstWindowTakesMostOfTheScreenAndItsPanesLieSideBySide) {
    platform::testing::TempFolder settingsFolder{"main-frame-layout"};
    platform::testing::ScopedEnv settings("SONVARA_REGISTRY_DIR", settingsFolder.Path().c_str());
    CWinApp app{L"MainFrameLayoutTests"};
    CMainFrame& frame = Start(app);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    CRect window;
    frame.GetWindowRect(&window);
    EXPECT_GE(window.Width(), free.width() * 3 / 4);
    EXPECT_GE(window.Height(), free.height() * 3 / 4);
    EXPECT_GE(window.left, free.left());
    EXPECT_LE(window.right, free.right() + 1) << "on the screen";
    EXPECT_LE(window.bottom, free.bottom() + 1);

    // The tree (the shown tab of the left group), the measurement control and the output pane
    // each have a place of their own, within the frame, at their first sizes.
    CRect client;
    frame.GetClientRect(&client);
    const CRect tree = InFrame(frame, frame.TreePane());
    const CRect manual = InFrame(frame, frame.ManualControl());
    const CRect output = InFrame(frame, frame.OutputWindow());
    EXPECT_TRUE(frame.TreePane().IsWindowVisible());
    EXPECT_EQ(tree.Width(), 100);
    // The measurement control at least 100 high, more where its captions need it.
    EXPECT_GE(manual.Height(), 100);
    EXPECT_LE(manual.Height(), 130);
    EXPECT_EQ(output.Height(), 100);
    for (const CRect& place : {tree, manual, output}) {
        CRect inside;
        EXPECT_TRUE(inside.IntersectRect(&place, &client) && inside == place) << "within the frame";
    }
    CRect common;
    EXPECT_FALSE(common.IntersectRect(&tree, &manual)) << "the measurement control leaves the tree free";
    EXPECT_FALSE(common.IntersectRect(&tree, &output));
    EXPECT_FALSE(common.IntersectRect(&manual, &output));
    EXPECT_GT(tree.Height(), client.Height() / 2) << "the tree runs down the left side";

    // Each tab of the left group fits the narrow strip, its caption cut short at the end, so
    // that the tree's tab reads from the start of its caption.
    CWnd* strip = frame.TreePane().GetTabStrip();
    ASSERT_NE(strip, nullptr);
    const QTabBar* tabs = platform::ui::WidgetOf(strip->m_hWnd)->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->elideMode(), Qt::ElideRight);
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_LE(tabs->tabRect(i).width(), tabs->width()) << "tab " << i << ": " << tabs->tabText(i).toStdString();

    // Dragging the tree's right edge and the output pane's top edge resizes them.
    const HWND treeBar = platform::ui::WindowAtPaneEdge(frame.TreePane().m_hWnd, CBRS_ALIGN_LEFT);
    ASSERT_NE(treeBar, nullptr);
    ASSERT_NE(treeBar, frame.TreePane().m_hWnd);
    platform::ui::SendDragBy(treeBar, POINT{1, 40}, POINT{150, 0});
    EXPECT_EQ(InFrame(frame, frame.TreePane()).Width(), 250);
    EXPECT_EQ(InFrame(frame, frame.ManualControl()).left, 250) << "the bottom panes give way";
    const HWND outputBar = platform::ui::WindowAtPaneEdge(frame.OutputWindow().m_hWnd, CBRS_ALIGN_BOTTOM);
    ASSERT_NE(outputBar, nullptr);
    ASSERT_NE(outputBar, treeBar);
    platform::ui::SendDragBy(outputBar, POINT{40, 1}, POINT{0, -80});
    EXPECT_EQ(InFrame(frame, frame.OutputWindow()).Height(), 180);
    EXPECT_EQ(InFrame(frame, frame.ManualControl()).bottom, InFrame(frame, frame.OutputWindow()).top);
}

TEST_F(MainFrameLayout, TheLayoutLeftAtQuitComesBackAtTheNextStart) {
    platform::testing::TempFolder settingsFolder{"main-frame-layout"};
    platform::testing::ScopedEnv settings("SONVARA_REGISTRY_DIR", settingsFolder.Path().c_str());
    CWinApp app{L"MainFrameLayoutTests"};
    app.m_bSaveState = TRUE;
    CRect normal;
    {
        CMainFrame& frame = Start(app);
        // A place on the test's screen (a kept place is fitted into the work area).
        frame.MoveWindow(30, 40, 700, 600);
        platform::ui::PumpPending();
        frame.GetWindowRect(&normal);
        platform::ui::SendDragBy(platform::ui::WindowAtPaneEdge(frame.TreePane().m_hWnd, CBRS_ALIGN_LEFT), POINT{1, 40},
                                 POINT{120, 0});
        platform::ui::SendDragBy(platform::ui::WindowAtPaneEdge(frame.OutputWindow().m_hWnd, CBRS_ALIGN_BOTTOM),
                                 POINT{40, 1}, POINT{0, -60});
        frame.ManualControl().ShowPane(FALSE, FALSE, FALSE);
        frame.ShowWindow(SW_SHOWMAXIMIZED);
        platform::ui::PumpPending();
        Quit();
    }
    EXPECT_EQ(app.m_nCmdShow, SW_SHOWNORMAL);
    CMainFrame& frame = Start(app);
    EXPECT_EQ(app.m_nCmdShow, SW_SHOWMAXIMIZED) << "the frame was maximised at quit";
    EXPECT_TRUE(frame.IsZoomed());
    frame.ShowWindow(SW_RESTORE);
    platform::ui::PumpPending();
    CRect window;
    frame.GetWindowRect(&window);
    EXPECT_EQ(window, normal) << "restored, the frame is where it was before";
    EXPECT_EQ(InFrame(frame, frame.TreePane()).Width(), 220);
    EXPECT_EQ(InFrame(frame, frame.OutputWindow()).Height(), 160);
    EXPECT_FALSE(frame.ManualControl().IsPaneOpen()) << "a closed pane stays closed";

    // Without the switch nothing is kept: the next frame starts as the first did.
    app.m_bSaveState = FALSE;
    app.m_nCmdShow = SW_SHOWNORMAL;
    Quit();
    CMainFrame& plain = Start(app);
    EXPECT_EQ(InFrame(plain, plain.TreePane()).Width(), 100) << "without the switch the settings are not read";
    EXPECT_TRUE(plain.ManualControl().IsPaneOpen());
}

}  // namespace
