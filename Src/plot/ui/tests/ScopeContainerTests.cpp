// The container window (class registration, its scope, wheel, Ctrl + right click and double
// clicks to its user, the end of the scope) and the pop-up scope in a stand-alone frame (shown,
// fed, closed by hand, opened again, printed, copied, failing).

#include "MouseWitness.h"
#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "SeaTestSupport.h"
#include "plot/ui/ScopeContainer.h"
#include "plot/ui/ScopeView.h"

#include "Bellcove/SeaBase.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Records the message boxes shown meanwhile.
class Boxes {
public:
    // The hook takes the place of the real box and answers IDOK, so no test waits for a user. It
    // captures this, so the object must stay at its address while the hook is installed.
    Boxes() {
        m_previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            texts.emplace_back(static_cast<wchar_t const*>(text));
            types.push_back(type);
            return IDOK;
        });
    }
    // Puts back the hook found at construction. Objects that overlap in time must therefore end in
    // reverse order of their creation.
    ~Boxes() { platform::SetMessageBoxHook(m_previous); }
    // A copy would not be the object the hook writes to, and its destructor would restore the
    // previous hook too early.
    Boxes(Boxes const&) = delete;
    Boxes& operator=(Boxes const&) = delete;
    std::vector<std::wstring> texts;
    // Runs parallel to texts: types[i] belongs to texts[i].
    std::vector<UINT> types;

private:
    platform::MessageBoxHook m_previous;
};

// Records what the container reports. The container keeps a pointer to it and calls it at its own
// end, so tests declare the user before the container.
class User : public CnScopeContainerUser {
public:
    std::vector<std::pair<unsigned, CPoint>> doubleClicks;
    // These points are in screen coordinates, while those of doubleClicks are in client
    // coordinates of the container.
    std::vector<CPoint> ctrlRightClicks;
    int ends = 0;
    void OnScopeDestruction() override { ++ends; }
    void OnDblClick(unsigned flags, CPoint point) override { doubleClicks.emplace_back(flags, point); }
    void OnRButtonDownCtrl(CPoint point) override { ctrlRightClicks.push_back(point); }
};

// Gives each test a fresh top-level host window. Containers are locals of the test body, so they
// are gone before TearDown destroys the host.
class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr);
    }
    void TearDown() override { host.DestroyWindow(); }
    void Make(CnScopeContainerWindow& container) {
        // The rectangle is given by its edges, so the client area and with it the scope come to
        // 500 x 300. The tests rely on this size and on the id 5.
        container.Create(&host, CRect(10, 10, 510, 310), WS_CHILD | WS_VISIBLE, 5);
    }
    CWnd host;
    // As a member it is in place before SetUp runs, so message boxes during window creation are
    // recorded too.
    Boxes boxes;
};

TEST_F(ContainerTest, CreatingMakesTheWindowAndAScopeWithLegendsInThePanes) {
    CnScopeContainerWindow container;
    // The scope comes into being with the window, not with the container object, so there is none
    // before Make.
    EXPECT_EQ(container.DasScope(), nullptr);
    Make(container);
    ASSERT_TRUE(::IsWindow(container.GetSafeHwnd()));
    EXPECT_TRUE(container.IsKindOf(RUNTIME_CLASS(CnScopeContainerWindow)));
    CString text;
    container.GetWindowText(text);
    EXPECT_EQ(text, CString(L"ScopeContainerWindow"));
    EXPECT_EQ(container.GetDlgCtrlID(), 5);
    CnScope* scope = container.DasScope();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->Parent(), &container);
    EXPECT_FALSE(scope->LegendeSichtbar);
    EXPECT_TRUE(scope->LegendeInPane);
    EXPECT_TRUE(scope->StatischeKurven());
    EXPECT_EQ(scope->GesamtRect, CRect(0, 0, 500, 300));
    // MoveWindow takes width and height, not edges. The scope must follow the container's new size
    // at once, without an explicit layout call.
    container.MoveWindow(10, 10, 400, 200);
    EXPECT_EQ(scope->GesamtRect, CRect(0, 0, 400, 200));

    // A second container registers nothing new and shows no message box.
    int const classes = platform::ui::RegisteredWindowClassCount();
    CnScopeContainerWindow second;
    Make(second);
    EXPECT_TRUE(::IsWindow(second.GetSafeHwnd()));
    EXPECT_EQ(platform::ui::RegisteredWindowClassCount(), classes);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(ContainerTest, AFailedRegistrationIsShownAndLeavesNoWindowAndNoScope) {
    // The switch is global, not tied to this container. It is reset right after Make and before
    // any check, so a failing assertion cannot leave it on for later tests.
    platform::ui::FailWindowClassRegistrationForTests(true);
    CnScopeContainerWindow container;
    Make(container);
    platform::ui::FailWindowClassRegistrationForTests(false);
    EXPECT_EQ(container.GetSafeHwnd(), nullptr);
    EXPECT_EQ(container.DasScope(), nullptr);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], L"Couldn't register window class for ScopeContainerWindow! (Already registered?)");
    EXPECT_EQ(boxes.types[0], static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

TEST_F(ContainerTest, WheelZoomsWithCtrlAndStepsWithoutShiftChoosesX) {
    CnScopeContainerWindow container;
    Make(container);
    CnScope& scope = *container.DasScope();
    // The same operations on a scope of its own give what the wheel must give.
    CnScope reference;
    ScopeHost referenceHost(false);
    ASSERT_TRUE(reference.Create(referenceHost.parent, CRect(0, 0, 500, 300)));
    CTestItem a(0, 100, 0, 12);
    scope.NeueKurveAnmelden(&a, false, 2, 0, 0);
    reference.NeueKurveAnmelden(&a, false, 2, 0, 0);
    // One wheel message and the call it must equal. Axis 1 is x and 2 is y. A delta of 0 counts as
    // backwards: it zooms out with Ctrl and steps by -1 without. Ctrl with 120, for example, must
    // equal SkalaZoomAusfuehren(2, 0, -1, false) and narrow the y range.
    struct Case {
        UINT flags;
        short delta;
        bool zoom;
        int axes, direction;  // zoom out 1 / in 0; step +1 / -1
    } const cases[] = {
        {MK_CONTROL, -120, true, 2, 1},
        {MK_CONTROL, 0, true, 2, 1},
        {MK_CONTROL, 120, true, 2, 0},
        {MK_CONTROL | MK_SHIFT, -120, true, 1, 1},
        {MK_CONTROL | MK_SHIFT, 120, true, 1, 0},
        {0, 120, false, 2, 1},
        {0, -120, false, 2, -1},
        {0, 0, false, 2, -1},
        {MK_SHIFT, 120, false, 1, 1},
        {MK_SHIFT, -120, false, 1, -1},
    };
    for (Case const& c : cases) {
        // Both scopes start every case from the same autoscaled range, so cases do not build on
        // each other and the limits can be compared exactly.
        scope.AutoscaleAusfuehren(7, -1);
        reference.AutoscaleAusfuehren(7, -1);
        double const xWidth = scope.XSkalaMax - scope.XSkalaMin, yWidth = scope.YSkalaMax - scope.YSkalaMin;
        double const xMin = scope.XSkalaMin, yMin = scope.YSkalaMin;
        // The low word carries the keys and the high word the signed delta, so -120 travels as
        // 0xFF88 and must be read back as a short.
        EXPECT_TRUE(container.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(c.flags, c.delta), 0));
        if (c.zoom)
            reference.SkalaZoomAusfuehren(c.axes, c.direction, -1, false);
        else
            reference.SkalaSchrittAusfuehren(c.axes, c.direction, -1);
        std::string const which = std::to_string(c.flags) + " " + std::to_string(c.delta);
        EXPECT_EQ(scope.XSkalaMin, reference.XSkalaMin) << which;
        EXPECT_EQ(scope.XSkalaMax, reference.XSkalaMax) << which;
        EXPECT_EQ(scope.YSkalaMin, reference.YSkalaMin) << which;
        EXPECT_EQ(scope.YSkalaMax, reference.YSkalaMax) << which;
        // And the change is on the asked axis, in the asked direction.
        double const width = c.axes == 1 ? scope.XSkalaMax - scope.XSkalaMin : scope.YSkalaMax - scope.YSkalaMin;
        // The comparison with the reference alone would also pass if neither scope moved. These
        // checks against the values from before the message rule that out.
        double const widthBefore = c.axes == 1 ? xWidth : yWidth;
        double const start = c.axes == 1 ? scope.XSkalaMin : scope.YSkalaMin;
        double const startBefore = c.axes == 1 ? xMin : yMin;
        if (c.zoom && c.direction == 1)
            EXPECT_GT(width, widthBefore) << which;
        else if (c.zoom)
            EXPECT_LT(width, widthBefore) << which;
        else
            EXPECT_EQ(start > startBefore ? 1 : -1, c.direction) << which;
        // The axis that was not asked for must keep its minimum exactly.
        EXPECT_EQ(c.axes == 1 ? yMin : xMin, c.axes == 1 ? scope.YSkalaMin : scope.XSkalaMin) << which;
    }
}

TEST_F(ContainerTest, CtrlRightClickReachesOnlyTheUserOtherClicksThePanes) {
    User user;  // outlives the container, which tells it of its end
    CnScopeContainerWindow container;
    Make(container);
    // A child window placed in the panes that records the mouse messages arriving there. It shows
    // whether the container passed a click on.
    MouseWitness pane;
    ASSERT_TRUE(pane.Make(container.DasScope()->PanesWindow(), 901));
    // Keeps only the LPARAM, the packed position, of each right click the pane has seen, in order
    // of arrival.
    auto rightClicks = [&pane] {
        std::vector<LPARAM> found;
        for (auto const& [w, l] : pane.Seen(WM_RBUTTONDOWN))
            found.push_back(l);
        return found;
    };
    // The user is told of the click in screen coordinates, so the expected point is converted the
    // same way.
    CPoint screen(30, 290);
    container.ClientToScreen(&screen);

    // Without a user, Ctrl + right click goes to the panes as usual.
    container.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(30, 290));
    EXPECT_EQ(rightClicks(), std::vector<LPARAM>{MAKELPARAM(30, 290)});

    container.SetUser(&user);
    container.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(30, 290));
    ASSERT_EQ(user.ctrlRightClicks.size(), 1u);
    EXPECT_EQ(user.ctrlRightClicks[0], screen);
    // Still the one click from before SetUser: a click handed to the user is not passed to the
    // panes as well.
    EXPECT_EQ(rightClicks().size(), 1u);

    // Without Ctrl the user is bypassed even when one is set, and the pane receives the click.
    container.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(31, 291));
    EXPECT_EQ(user.ctrlRightClicks.size(), 1u);
    EXPECT_EQ(rightClicks(), (std::vector<LPARAM>{MAKELPARAM(30, 290), MAKELPARAM(31, 291)}));

    // Double clicks need no Ctrl. The key flags and the client position arrive unchanged.
    container.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT, MAKELPARAM(40, 50));
    ASSERT_EQ(user.doubleClicks.size(), 1u);
    EXPECT_EQ(user.doubleClicks[0].first, unsigned(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(user.doubleClicks[0].second, CPoint(40, 50));
}

TEST_F(ContainerTest, TheUserHearsOfTheEndOfTheScopeOnce) {
    User user;
    HWND panes = nullptr;
    {
        CnScopeContainerWindow container;
        Make(container);
        container.SetUser(&user);
        // The handle is copied now, because DasScope() is null once the window has been destroyed.
        panes = container.DasScope()->PanesWindow()->GetSafeHwnd();
        container.DestroyWindow();
        EXPECT_EQ(user.ends, 1);
        EXPECT_EQ(container.DasScope(), nullptr);
        EXPECT_FALSE(::IsWindow(panes));
    }
    // The container's destructor has run since, and it must not report the same end a second time.
    EXPECT_EQ(user.ends, 1);
    // A container that goes with its window still open tells its user too.
    {
        CnScopeContainerWindow container;
        Make(container);
        // Here no DestroyWindow comes first, so the destructor itself has to end the scope and
        // tell the user, raising the count from 1 to 2.
        container.SetUser(&user);
    }
    EXPECT_EQ(user.ends, 2);
}

// ---- The pop-up scope ----

class FrameUser : public CStandaloneFrameUser {
public:
    int ends = 0;
    // Counts the call and then runs the base version, which this override would otherwise replace.
    void BeiFrameAbleben() override {
        ++ends;
        CStandaloneFrameUser::BeiFrameAbleben();
    }
};

// Sets up what a pop-up scope needs around it: a main frame to live in, a preference store, and a
// printer that writes to a file.
class BalloonTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        // The frames keep their places in the preference sea, in memory for the test.
        main = new CMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 700)));
        // The balloon finds its parent through the application's main window. With none set it
        // cannot open.
        AfxSetMainWnd(main);
        // Sends print output to a file in the temporary folder, so a test can tell from the file's
        // existence whether something was printed.
        platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    }
    void TearDown() override {
        platform::ui::SetDefaultPrinterOutput(CString());
        // Cleared before the window goes, so the application never points to a destroyed main
        // frame.
        AfxSetMainWnd(nullptr);
        main->DestroyWindow();
    }
    // The frame window of a balloon on screen, found from its scope.
    static HWND FrameOf(CnScopeBalloon& balloon) {
        // Goes from the scope to its view and on to the frame around it. Any missing link gives a
        // null handle, as for a closed balloon.
        CWnd* view = balloon.DasScope() ? balloon.DasScope()->Parent() : nullptr;
        CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
        return frame ? frame->GetSafeHwnd() : nullptr;
    }

    seatest::ScopedSeas seas;
    CMDIFrameWnd* main = nullptr;
    Boxes boxes;
    platform::testing::TempFolder m_folder{"balloon"};
    // Must stay below m_folder, because members are initialised in order of declaration and the
    // path is built from the folder.
    std::string pdf = (m_folder / "balloon.pdf").string();
};

TEST_F(BalloonTest, ShownAtOnceWithItsTitleAndACopyOfTheData) {
    CnScopeBalloon balloon(L"Order spectrum");
    ASSERT_TRUE(balloon.OnScreen());
    CnScope* scope = balloon.DasScope();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->Titel, CString(L"Order spectrum"));
    EXPECT_TRUE(scope->StatischeKurven());
    EXPECT_TRUE(scope->Parent()->IsKindOf(RUNTIME_CLASS(CnScopeView)));
    HWND frame = FrameOf(balloon);
    ASSERT_TRUE(::IsWindow(frame));
    // The expected value is the whole mask, so every one of these bits must be set: the frame is a
    // visible child window with all the parts of an overlapped one.
    EXPECT_EQ(CWnd::FromHandle(frame)->GetStyle() & (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW),
              static_cast<DWORD>(0x50CF0000));
    CString text;
    CWnd::FromHandle(frame)->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Order spectrum"));

    CTestItem a(0, 10, 0, 1), b(0, 10, -1, 1);
    // Show returns the id of the new curve, at least 1 on success. Update, SetCurveMoreText and
    // Dismiss take this id.
    int const first = balloon.Show(&a, 2, 0);
    int const second = balloon.Show(&b, 3, 0);
    ASSERT_GE(first, 1);
    EXPECT_NE(second, first);
    EXPECT_NE(scope->FindeKurvenDaten(first), &a);  // its own copy
    balloon.Update(first, &b);
    balloon.SetCurveMoreText(first, L"left wheel");
    EXPECT_EQ(scope->DieKurvenListe().KurveSuchen(first)->ZusatzName, CString(L"left wheel"));
    balloon.TreppenDarstellung(true);
    EXPECT_NE(scope->Treppen, 0);
    balloon.VorbereitenFuerTracks();
    EXPECT_EQ(scope->PopupMenueFunktion, 1);
    // An id removes that one curve, while -1 below removes all that are left, here the first and
    // the one shown again.
    balloon.Dismiss(second);
    EXPECT_EQ(scope->FindeKurve(second), nullptr);
    EXPECT_NE(scope->FindeKurve(first), nullptr);
    balloon.Show(&b, 3, 0);
    balloon.Dismiss(-1);
    EXPECT_TRUE(scope->DieKurvenListe().IsEmpty());

    // SetTitle changes both the window caption and the scope's title. SetPrintTexts touches only
    // the subtitles, and SetTexts changes the scope's title and subtitles but leaves the caption
    // alone.
    balloon.SetTitle(L"Order spectrum 2");
    CWnd::FromHandle(frame)->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Order spectrum 2"));
    EXPECT_EQ(scope->Titel, CString(L"Order spectrum 2"));
    balloon.SetPrintTexts(L"Line 1", L"Line 2");
    EXPECT_EQ(scope->Titel, CString(L"Order spectrum 2"));
    EXPECT_EQ(scope->Untertitel1, CString(L"Line 1"));
    balloon.SetTexts(L"Printed", L"a", L"b");
    EXPECT_EQ(scope->Titel, CString(L"Printed"));
    EXPECT_EQ(scope->Untertitel2, CString(L"b"));
    CWnd::FromHandle(frame)->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Order spectrum 2"));
    balloon.Close();
    EXPECT_FALSE(::IsWindow(frame));
}

TEST_F(BalloonTest, ClosedByHandEveryOperationDoesNothingUntilEnsureVisibleOpensAnEmptyOne) {
    FrameUser user;
    CnScopeBalloon balloon(L"Tracks", true, &user);
    CTestItem a(0, 10, 0, 1);
    ASSERT_GE(balloon.Show(&a, 2, 0), 1);
    EXPECT_TRUE(user.FrameLebt());
    // Kept for later, since the frame can no longer be found through the balloon once it is
    // closed.
    HWND const frame = FrameOf(balloon);
    ::SendMessage(frame, WM_CLOSE, 0, 0);  // the user closes the window
    // Lets pending messages run before the window is checked, so that the closing is complete.
    platform::ui::PumpPending();
    ASSERT_FALSE(::IsWindow(frame));
    EXPECT_EQ(user.ends, 1);

    EXPECT_FALSE(balloon.OnScreen());
    // With no window there is nothing to show in: Show reports -1 and does not open a new one.
    EXPECT_EQ(balloon.Show(&a, 2, 0), -1);
    EXPECT_EQ(balloon.DasScope(), nullptr);
    balloon.Update(1, &a);
    balloon.Dismiss(-1);
    balloon.Autoscale();
    balloon.Print();
    balloon.Close();
    // Proves that Print on the closed balloon wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(pdf));
    balloon.SetTexts(L"ignored", L"", L"");
    // Unlike the texts set just before, a title given while closed is remembered and used at the
    // next opening.
    balloon.SetTitle(L"Tracks again");

    // Opens a new window with a new scope. The curve shown earlier is not carried over, but the
    // user is attached again.
    ASSERT_TRUE(balloon.EnsureVisible());
    ASSERT_TRUE(balloon.OnScreen());
    EXPECT_NE(FrameOf(balloon), frame);
    EXPECT_EQ(balloon.DasScope()->Titel, CString(L"Tracks again"));
    EXPECT_TRUE(balloon.DasScope()->DieKurvenListe().IsEmpty());
    EXPECT_TRUE(user.FrameLebt());
    // On screen: brought to the top, the same window.
    HWND const again = FrameOf(balloon);
    EXPECT_TRUE(balloon.EnsureVisible());
    EXPECT_EQ(FrameOf(balloon), again);
    EXPECT_TRUE(boxes.texts.empty());
    balloon.Close();
}

TEST_F(BalloonTest, CopiesShareTheWindowAndPrintingNeedsNoDialog) {
    // Passing false puts off the opening, and until then the balloon behaves like a closed one.
    CnScopeBalloon later(L"Later", false);
    EXPECT_FALSE(later.OnScreen());
    EXPECT_EQ(later.Show(nullptr, 0, 0), -1);

    CnScopeBalloon balloon(L"Printed run");
    // Copying opens no second window: both balloons refer to the same scope.
    CnScopeBalloon copy(balloon);
    EXPECT_TRUE(copy.OnScreen());
    EXPECT_EQ(copy.DasScope(), balloon.DasScope());
    { CnScopeBalloon gone(balloon); }
    EXPECT_TRUE(balloon.OnScreen());  // a balloon that goes leaves the window open
    copy.Print();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // Direct printing is on at most during the print, so a later print from the window is not
    // affected. The cast relies on the scope's parent being a CnScopeView.
    EXPECT_FALSE(static_cast<CnScopeView*>(balloon.DasScope()->Parent())->IsDirectPrintOn());
    // Closing through one balloon closes the shared window, so the other is off screen as well.
    copy.Close();
    EXPECT_FALSE(balloon.OnScreen());
    EXPECT_FALSE(copy.OnScreen());
}

TEST_F(BalloonTest, WithoutAMainFrameTheWindowFailsWithAMessage) {
    // Overrides the main window set in SetUp, so the constructor fails to open its frame and shows
    // the message.
    AfxSetMainWnd(nullptr);
    FrameUser user;
    CnScopeBalloon balloon(L"Nowhere", true, &user);
    EXPECT_FALSE(balloon.OnScreen());
    EXPECT_FALSE(user.FrameLebt());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], L"Failed to create Scope window!");
    EXPECT_EQ(boxes.types[0], static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    // Each failed attempt reports again, hence two boxes.
    EXPECT_FALSE(balloon.EnsureVisible());
    EXPECT_EQ(boxes.texts.size(), 2u);
    // The failure is not final: with a main window back in place, the same balloon object can
    // open.
    AfxSetMainWnd(main);
    EXPECT_TRUE(balloon.EnsureVisible());
    balloon.Close();
}

}  // namespace

namespace {

TEST_F(ContainerTest, RealClicksReachTheUserAndThePanes) {
    User user;  // outlives the container, which tells it of its end
    CnScopeContainerWindow container;
    Make(container);
    container.SetUser(&user);
    MouseWitness pane;
    ASSERT_TRUE(pane.Make(container.DasScope()->PanesWindow(), 901));
    // Input goes in as clicks rather than as ready-made messages, so the path from the event to
    // the handler is covered too. The last argument asks for a double click.
    platform::ui::SendClick(container.GetSafeHwnd(), 40, 280, true);
    platform::ui::SendRightClick(container.GetSafeHwnd(), 41, 281);
    // Delivers what is still queued before the records are read.
    platform::ui::PumpPending();
    ASSERT_EQ(user.doubleClicks.size(), 1u);
    EXPECT_EQ(user.doubleClicks[0].second, CPoint(40, 280));
    // The right click came without Ctrl, so it belongs to the pane although a user is set.
    EXPECT_TRUE(user.ctrlRightClicks.empty());
    ASSERT_EQ(pane.Seen(WM_RBUTTONDOWN).size(), 1u);
    EXPECT_EQ(pane.Seen(WM_RBUTTONDOWN)[0].second, MAKELPARAM(41, 281));
}

}  // namespace

namespace {

TEST_F(BalloonTest, AnEmptyPopUpScopeTakesEveryOperation) {
    // Without arguments the balloon also opens at once, with an empty title.
    CnScopeBalloon balloon;
    ASSERT_TRUE(balloon.OnScreen());
    EXPECT_TRUE(balloon.DasScope()->Titel.IsEmpty());
    balloon.Autoscale();
    balloon.Dismiss(-1);
    // No curve has this id, and dismissing it must simply have no effect.
    balloon.Dismiss(5);
    balloon.TreppenDarstellung(false);
    balloon.VorbereitenFuerSpektren();
    EXPECT_FALSE(balloon.DasScope()->YZoomZentriert);
    // A scope without curves still prints, so the file has to exist afterwards.
    balloon.Print();
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(balloon.DasScope()->DieKurvenListe().IsEmpty());
    EXPECT_TRUE(boxes.texts.empty());
    balloon.Close();
}

}  // namespace
