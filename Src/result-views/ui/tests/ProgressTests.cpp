// Progress indicators: the dialog driven from the busy GUI thread and from a worker thread, the
// Cancel click, clamping, and the cancellation exception out of a progress tree's update.

#include "RavelinTestSupport.h"

#include <QImage>

#include "result-views/Progress.h"

#include "platform/ui/Controls.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <limits>
#include <thread>
#include <vector>

namespace {

// Reads the position from the bar control itself, so the tests check what the dialog shows and not
// what the indicator was told.
int BarPosition(HWND dialog) { return static_cast<int>(::SendMessage(::GetDlgItem(dialog, 1066), PBM_GETPOS, 0, 0)); }
HWND CancelButton(HWND dialog) { return ::GetDlgItem(dialog, 1059); }
CString Label(HWND dialog) {
    wchar_t text[100] = {};
    ::GetWindowTextW(::GetDlgItem(dialog, 1027), text, 100);
    return text;
}
// Aims at the middle of the button in the button's own client coordinates, so neither its size nor
// its place in the dialog matters.
void ClickCancel(HWND dialog) {
    CRect r;
    ::GetClientRect(CancelButton(dialog), &r);
    platform::ui::SendClick(CancelButton(dialog), r.Width() / 2, r.Height() / 2);
}

class ProgressDialog : public ::testing::Test {
protected:
    void SetUp() override { ravelintest::StartWindowsAndSeas(); }
};

TEST_F(ProgressDialog, PositionsAreClampedToTheRange) {
    CFortschrittAnzeiger2 indicator;
    indicator.BereichIst(10, 50);
    indicator.AufDenSchirm();
    const HWND dialog = indicator.DialogWindow();
    ASSERT_TRUE(::IsWindowVisible(dialog));
    struct Case {
        int position;
        int shown;
    };
    // With the range 10 to 50, 80 shows as 50 and -5 as 10; values inside the range, the limit 50
    // included, pass unchanged.
    for (const Case& c : {Case{30, 30}, Case{80, 50}, Case{-5, 10}, Case{50, 50}}) {
        indicator.Fortschritt(c.position);
        EXPECT_EQ(c.shown, BarPosition(dialog)) << c.position;
    }
    indicator.Fortschritt(45);
    // 45 + 20 = 65 lies above the maximum, so the bar stops at 50, and the single step after it
    // changes nothing.
    indicator += 20;
    EXPECT_EQ(50, BarPosition(dialog));
    ++indicator;
    EXPECT_EQ(50, BarPosition(dialog));
    // Steps that take the sum beyond the int range end at the nearest end of the range.
    indicator.Inkrement(INT_MAX);
    EXPECT_EQ(50, BarPosition(dialog));
    indicator.BereichIst(-20, 50);
    indicator.Fortschritt(-5);
    // -5 + INT_MIN is below the int range. A sum that wrapped round would be a large positive
    // number and show as 50; the bar has to show the minimum, -20.
    indicator.Inkrement(INT_MIN);
    EXPECT_EQ(-20, BarPosition(dialog));
    // A minimum above the maximum: the maximum wins.
    indicator.BereichIst(60, 40);
    // With 60 as minimum and 40 as maximum, position 0 ends at 40, which still holds after the
    // dialog is hidden and shown again.
    indicator.Fortschritt(0);
    indicator.Verschwinden();
    indicator.AufDenSchirm();
    EXPECT_EQ(40, BarPosition(dialog));
}

TEST_F(ProgressDialog, RangeAndLabelGivenWhileHiddenShowAtTheNextShow) {
    CFortschrittAnzeiger2 indicator;
    indicator.BereichIst(200);
    indicator.Fortschritt(150);
    indicator.Beschriftung(L"Datenbank lesen");
    // The handle is taken while the dialog is still hidden and used again after the show, so the
    // window has to exist before its first show and stay the same one.
    const HWND dialog = indicator.DialogWindow();
    EXPECT_FALSE(::IsWindowVisible(dialog));
    indicator.AufDenSchirm();
    EXPECT_EQ(150, BarPosition(dialog));
    EXPECT_EQ(CString(L"Datenbank lesen"), Label(dialog));
    ravelintest::Grab(*CWnd::FromHandle(dialog))
        .save(QString::fromStdString(ravelintest::PictureFolder() + "/progress.png"));
    indicator.Verschwinden();
    EXPECT_FALSE(::IsWindowVisible(dialog));
}

TEST_F(ProgressDialog, CancelHoldsUntilTheNextShowAndKeysDoNotClose) {
    CFortschrittAnzeiger2 indicator;
    indicator.AufDenSchirm();
    const HWND dialog = indicator.DialogWindow();
    ASSERT_TRUE(::IsWindowVisible(CancelButton(dialog)));
    // A standard dialog takes Return as OK and Escape as Cancel and closes on both. Here neither
    // key may hide the dialog or count as a wish to cancel.
    platform::ui::SendKey(dialog, VK_RETURN);
    platform::ui::SendKey(dialog, VK_ESCAPE);
    platform::ui::PumpPending();
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_FALSE(indicator.AbbruchGewuenscht());

    ClickCancel(dialog);
    indicator.Fortschritt(3);  // the busy caller's next call
    EXPECT_TRUE(indicator.AbbruchGewuenscht());
    EXPECT_FALSE(::IsWindowEnabled(CancelButton(dialog)));
    indicator.Verschwinden();
    // Hiding keeps the wish to cancel, so a caller can close the dialog first and ask afterwards.
    // The next show clears it and enables the button again.
    EXPECT_TRUE(indicator.AbbruchGewuenscht());
    indicator.AufDenSchirm();
    EXPECT_FALSE(indicator.AbbruchGewuenscht());
    EXPECT_TRUE(::IsWindowEnabled(CancelButton(dialog)));
}

TEST_F(ProgressDialog, TheIndicatorWithoutCancelShowsNoButton) {
    CFortschrittAnzeiger indicator;
    indicator.AufDenSchirm();
    EXPECT_FALSE(::IsWindowVisible(CancelButton(indicator.DialogWindow())));
}

TEST_F(ProgressDialog, AWorkerThreadDrivesTheDialogAndSeesCancel) {
    constexpr std::chrono::seconds kPatience(10);
    // Written by the worker and read by the test's thread while both run, hence atomic.
    // positionSeen carries the cancel state, 1 or 0; -1 means that the worker never got that far.
    std::atomic<HWND> dialog{nullptr};
    std::atomic<bool> done{false};
    std::atomic<int> steps{0};
    std::atomic<int> positionSeen{-1};
    std::thread worker([&] {
        {
            // The inner block destroys the indicator before done is set, so done also tells that
            // its destructor has returned on the worker thread.
            CFortschrittAnzeiger2 indicator;
            indicator.BereichIst(1000000);
            indicator.Beschriftung(L"Worker");
            indicator.AufDenSchirm();
            indicator.Fortschritt(7);
            dialog = indicator.DialogWindow();
            // The step limit ends the loop even if no cancel arrives; at one millisecond or more a
            // step it lies far beyond kPatience.
            while (!indicator.AbbruchGewuenscht() && steps < 1000000) {
                ++indicator;
                ++steps;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            positionSeen = indicator.AbbruchGewuenscht() ? 1 : 0;
        }
        done = true;
    });
    // Waits by pumping messages, since this thread has to go on serving its windows while the
    // worker drives the dialog. More than 5 steps show that the worker is inside its loop before
    // Cancel is clicked.
    ASSERT_TRUE(platform::testing::PumpUntil(
        [&] { return dialog.load() && ::IsWindowVisible(dialog.load()) && steps > 5; }, kPatience));
    EXPECT_EQ(CString(L"Worker"), Label(dialog));
    // The worker started at 7 and only counts upwards, so the exact position depends on timing but
    // cannot be lower.
    EXPECT_GE(BarPosition(dialog), 7);
    ClickCancel(dialog);
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return done.load(); }, kPatience));
    worker.join();
    EXPECT_EQ(1, positionSeen.load());
    EXPECT_LT(steps.load(), 1000000);
    // The window may outlive the worker for a moment, so messages are pumped until it is gone. The
    // result of this wait is left to the check that follows.
    platform::testing::PumpUntil([&] { return !::IsWindow(dialog.load()); }, kPatience);
    EXPECT_FALSE(::IsWindow(dialog.load()));
}

TEST_F(ProgressDialog, CancelBecomesAnInterruptionAtTheNextUpdate) {
    CInterruptibleProgressBar bar;
    bar.Display();
    const HWND dialog = bar.Anzeiger().DialogWindow();
    CNumberProgress step(bar.Progress(), 1.0f);
    step.SetProgress(0.25f);
    // The step covers the whole bar (share 1.0), and the bar counts in ten-thousandths: 0.25 gives
    // 2500.
    EXPECT_EQ(2500, BarPosition(dialog));
    step.Info(L"Rechnen");
    platform::ui::PumpPending();
    EXPECT_EQ(CString(L"Rechnen"), Label(dialog));
    ClickCancel(dialog);
    platform::ui::PumpPending();
    // The click alone throws nothing; the exception comes out of the next SetProgress. Display
    // then starts afresh, and the same step can go on to 0.6.
    EXPECT_THROW(step.SetProgress(0.5f), CUserInterruption);
    bar.Display();
    EXPECT_NO_THROW(step.SetProgress(0.6f));
    EXPECT_EQ(6000, BarPosition(dialog));
}

TEST_F(ProgressDialog, AFractionThatIsNoNumberLeavesTheBar) {
    CInterruptibleProgressBar bar;
    bar.Display();
    const HWND dialog = bar.Anzeiger().DialogWindow();
    CNumberProgress step(bar.Progress(), 1.0f);
    bar.Info(L"Rechnen");
    struct Case {
        float fraction;
        int shown;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The order counts: the first case puts the bar at 2500, where NaN and both infinities must
    // leave it. Huge finite values go to the ends, 10000 and 0. The last two show rounding to the
    // nearest position: 0.4 becomes 0 and 0.6 becomes 1.
    const Case cases[] = {{0.25f, 2500},  {std::numeric_limits<float>::quiet_NaN(), 2500},
                          {inf, 2500},    {-inf, 2500},
                          {1e30f, 10000}, {-1e30f, 0},
                          {0.00004f, 0},  {0.00006f, 1}};
    for (const Case& c : cases) {
        EXPECT_NO_THROW(step.SetProgress(c.fraction)) << c.fraction;
        EXPECT_EQ(c.shown, BarPosition(dialog)) << c.fraction;
    }
    platform::ui::PumpPending();
    EXPECT_EQ(CString(L"Rechnen"), Label(dialog));
    // Cancel is still seen at an update that does not move the bar.
    ClickCancel(dialog);
    platform::ui::PumpPending();
    EXPECT_THROW(step.SetProgress(std::numeric_limits<float>::quiet_NaN()), CUserInterruption);
}

}  // namespace
