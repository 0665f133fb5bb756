// The window system: one loop for Qt's events and the message queues, and work handed to the
// main thread.

#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include "platform/core/Sync.h"
#include "platform/core/Thread.h"
#include "platform/core/Time.h"

#include "platform/ui/internal/QtPeer.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <filesystem>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_WORK = WM_APP + 7;

class Receiver : public CWnd {
public:
    LRESULT OnWork(WPARAM wParam, LPARAM) {
        handledOn = GetCurrentThreadId();
        value = static_cast<int>(wParam);
        PostQuitMessage(0);
        return 0;
    }
    DWORD handledOn = 0;
    int value = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Receiver, CWnd)
ON_MESSAGE(WM_WORK, OnWork)
END_MESSAGE_MAP()

TEST(WindowSystem, MessagePostedFromWorkerRunsOnMainThread) {
    platform::ui::StartForTests();
    Receiver receiver;
    ASSERT_TRUE(receiver.CreateEx(0, nullptr, L"receiver", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                  nullptr));
    const DWORD mainThread = GetCurrentThreadId();
    const HWND hwnd = receiver.m_hWnd;
    std::thread worker([hwnd] {
        // Give the main thread time to block in its loop, so the wake-up is what ends the wait.
        Sleep(50);
        PostMessage(hwnd, WM_WORK, 42, 0);
    });
    EXPECT_EQ(platform::ui::RunMessageLoop(5000), 0);
    worker.join();
    EXPECT_EQ(receiver.value, 42);
    EXPECT_EQ(receiver.handledOn, mainThread);
}

TEST(WindowSystem, MessageBoxOnWorkerAnswersDefaultButtonWithoutDisplay) {
    platform::ui::StartForTests();
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
    };
    for (const Case& c : cases) {
        std::atomic<int> answer{-1};
        std::thread worker([&] { answer = AfxMessageBox(L"Question from a worker", c.type); });
        worker.join();
        EXPECT_EQ(answer.load(), c.answer) << "type " << c.type;
    }
}

// Paints its client area red through the backing image and remembers what it was told.
class Canvas : public CWnd {
public:
    int paints = 0;
    CSize size;
    void OnPaint() {
        ++paints;
        QImage* image = platform::ui::BackingImage(m_hWnd);
        ASSERT_NE(image, nullptr);
        QPainter painter(image);
        painter.fillRect(image->rect(), Qt::red);
        ValidateRect(nullptr);
    }
    void OnSize(UINT, int cx, int cy) { size = CSize(cx, cy); }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Canvas, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

TEST(WindowSystem, PaintHandlerDrawsIntoWhatTheWindowShows) {
    platform::ui::StartForTests();
    Canvas canvas;
    ASSERT_TRUE(canvas.CreateEx(0, nullptr, L"canvas", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr));
    platform::ui::PumpPending();
    EXPECT_EQ(canvas.size, CSize(60, 40));
    const int before = canvas.paints;
    canvas.Invalidate();
    canvas.UpdateWindow();
    EXPECT_EQ(canvas.paints, before + 1);
    // Nothing invalid: a repaint shows the picture without asking the window again.
    canvas.UpdateWindow();
    EXPECT_EQ(canvas.paints, before + 1);

    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp / "sonvara-canvas.png";
    ASSERT_TRUE(platform::ui::RenderToPng(canvas, file.wstring().c_str()));
    const QImage picture(QString::fromStdString(file.string()));
    ASSERT_EQ(picture.size(), QSize(60, 40));
    EXPECT_EQ(picture.pixelColor(30, 20), QColor(Qt::red));

    canvas.MoveWindow(0, 0, 80, 50);
    platform::ui::PumpPending();
    EXPECT_EQ(canvas.size, CSize(80, 50));
    CRect client;
    canvas.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 80, 50));
}

constexpr UINT WM_NOTE = WM_APP + 20;       // wParam: number; lParam 1: post the next number
constexpr UINT WM_PAINT_NOW = WM_APP + 21;  // invalidates and paints at once

// Writes down, in order, the messages it handles and its paints.
class OrderLog : public CWnd {
public:
    std::vector<std::string> log;
    void OnPaint() {
        CPaintDC dc(this);
        log.push_back("paint");
    }
    LRESULT OnNote(WPARAM number, LPARAM chain) {
        log.push_back("message " + std::to_string(number));
        if (chain)
            PostMessage(WM_NOTE, number + 1, 0);
        return 0;
    }
    LRESULT OnPaintNow(WPARAM, LPARAM) {
        log.push_back("begin");
        Invalidate();
        UpdateWindow();
        log.push_back("end");
        return 0;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OrderLog, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_NOTE, OnNote)
ON_MESSAGE(WM_PAINT_NOW, OnPaintNow)
END_MESSAGE_MAP()

using Log = std::vector<std::string>;

TEST(WindowSystem, PostedMessagesRunBeforeAPendingPaint) {
    platform::ui::StartForTests();
    OrderLog window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"order", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr));
    platform::ui::PumpPending();

    struct Case {
        const char* name;
        std::function<void()> queue;
        Log expected;
    } cases[] = {
        {"posted, then invalidated",
         [&] {
             window.PostMessage(WM_NOTE, 1, 0);
             window.Invalidate();
         },
         {"message 1", "paint"}},
        {"invalidated, then a message that posts another",
         [&] {
             window.Invalidate();
             window.PostMessage(WM_NOTE, 1, 1);
         },
         {"message 1", "message 2", "paint"}},
        {"a handler's UpdateWindow paints at once, before the next message",
         [&] {
             window.Invalidate();
             window.PostMessage(WM_PAINT_NOW);
             window.PostMessage(WM_NOTE, 1, 0);
         },
         {"begin", "paint", "end", "message 1"}},
    };
    for (const Case& c : cases) {
        window.log.clear();
        c.queue();
        platform::ui::PumpPending();
        EXPECT_EQ(window.log, c.expected) << c.name;
    }

    // A message sent from another thread is handled before the paint too.
    window.log.clear();
    window.Invalidate();
    const HWND hwnd = window.m_hWnd;
    std::thread sender([hwnd] { ::SendMessage(hwnd, WM_NOTE, 7, 0); });
    while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE))
        Sleep(1);
    platform::ui::PumpPending();
    sender.join();
    EXPECT_EQ(window.log, (Log{"message 7", "paint"}));

    // The message loop: a message posted while it waits in Qt's events is taken before the
    // paint that was pending already.
    window.log.clear();
    window.Invalidate();
    QTimer::singleShot(0, [&] { window.PostMessage(WM_NOTE, 3, 0); });
    platform::ui::RunMessageLoop(300);
    EXPECT_EQ(window.log, (Log{"message 3", "paint"}));
    window.DestroyWindow();
}

TEST(WindowSystem, MsgWaitOnTheMainThreadKeepsHandlingWindowEvents) {
    platform::ui::StartForTests();
    platform::ui::PumpPending();
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);

    // Only the window system's own loop runs this; a wait that does not handle its events
    // never sees the event set.
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        SetEvent(event);
    });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20000, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_TRUE(ran);

    // Queue input ends the wait with the index behind the objects.
    ResetEvent(event);
    ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_APP + 9, 0, 0));
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_APP + 9, WM_APP + 9, PM_REMOVE));

    // An object signalled by another thread while the main thread waits.
    std::thread worker([event] {
        Sleep(30);
        SetEvent(event);
    });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20000, QS_ALLINPUT), WAIT_OBJECT_0);
    worker.join();

    // Wait-all wants the objects and input; the objects alone time out.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 30, QS_ALLINPUT, MWMO_WAITALL), static_cast<DWORD>(WAIT_TIMEOUT));
    QTimer::singleShot(0, [] { PostThreadMessage(GetCurrentThreadId(), WM_APP + 9, 0, 0); });
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 20000, QS_ALLINPUT, MWMO_WAITALL), WAIT_OBJECT_0);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_APP + 9, WM_APP + 9, PM_REMOVE));

    ResetEvent(event);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(event);
}

TEST(WindowSystem, SetParentMovesTheWindowAndItsRecord) {
    platform::ui::StartForTests();
    CWnd first, second, child, grandchild;
    ASSERT_TRUE(
        first.CreateEx(0, nullptr, L"first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr));
    ASSERT_TRUE(
        second.CreateEx(0, nullptr, L"second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, CRect(5, 5, 50, 30), &first, 101));
    ASSERT_TRUE(grandchild.Create(nullptr, L"grandchild", WS_VISIBLE, CRect(1, 1, 10, 10), &child, 102));

    EXPECT_EQ(child.SetParent(&second), &first);
    EXPECT_EQ(child.GetParent(), &second);
    EXPECT_EQ(::GetParent(child.m_hWnd), second.m_hWnd);
    EXPECT_EQ(second.GetDlgItem(101), &child);
    EXPECT_EQ(first.GetDlgItem(101), nullptr);
    // What the screen shows agrees: the widget now lies in the new parent's.
    QWidget* childWidget = platform::ui::WidgetOf(child.m_hWnd);
    ASSERT_NE(childWidget, nullptr);
    EXPECT_TRUE(platform::ui::WidgetOf(second.m_hWnd)->isAncestorOf(childWidget));
    EXPECT_FALSE(platform::ui::WidgetOf(first.m_hWnd)->isAncestorOf(childWidget));

    // A window never goes below itself.
    EXPECT_EQ(child.SetParent(&grandchild), nullptr);
    EXPECT_EQ(child.SetParent(&child), nullptr);
    EXPECT_EQ(child.GetParent(), &second);

    // Destruction follows the new record: the child goes with its new parent, not the old one.
    first.DestroyWindow();
    EXPECT_TRUE(::IsWindow(child.m_hWnd));
    second.DestroyWindow();
    EXPECT_FALSE(::IsWindow(child.m_hWnd));
    EXPECT_FALSE(::IsWindow(grandchild.m_hWnd));
}

}  // namespace
