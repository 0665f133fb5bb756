// The timer module: interval and alarm-clock timing, its settings in the application sea, the
// hold-back while timers are inhibited, the secured send and the settings dialog.

#include "NodaraWindowTestSupport.h"

#include "platform/testing/Waiting.h"

#include "module-framework/ui/TimerModuleDialog.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpFor;
using platform::testing::PumpUntil;

using nodarawindowtest::IntReceiver;

// A timer "Clock" sends through its output wire to the receiver's input wire; both wires bear the
// display name "Tick". The constructor leaves out the create broadcast, so that a test can first
// store settings or change the tree and then start the timer with Broadcast(1).
class TimerModule : public ::testing::Test, public nodarawindowtest::ModuleTree {
protected:
    TimerModule() {
        // The application sea outlives a single fixture, so settings are cleared before the timer
        // is made and again at the end; otherwise one test's values would become the next test's
        // starting point.
        ClearSettings();
        timer = Add<CTimerModule>(L"Clock", L"Clock");
        Add<CModuleOutputWire>(L"TimerOutput", L"Tick", timer);
        receiver = Add<IntReceiver>(L"Receiver", L"Receiver");
        // The inner Add runs first, so the wire already exists as a child of the receiver when
        // Listen connects the handler to it.
        receiver->Listen(Add<CModuleInputWire>(L"In", L"Tick", receiver));
    }
    ~TimerModule() override { ClearSettings(); }

    static void ClearSettings() {
        for (wchar_t const* suffix : {L"-timing", L"-intervall", L"-zeitpunkt", L"-inhibierbar", L"-gesichert"})
            CSeaBase::ApplicationSea()->Delete(CString(L"Clock") + suffix);
    }
    // Writes `first` at index 0 and `second` at index 1 of one key. A negative `second` means that
    // the setting has a single value, so this helper cannot store a negative second value.
    static void Store(wchar_t const* suffix, int first, int second = -1) {
        CString const key = CString(L"Clock") + suffix;
        CSeaBase::ApplicationSea()->LookupInt(lookup::write, key, first, 0);
        if (second >= 0)
            CSeaBase::ApplicationSea()->LookupInt(lookup::write, key, second, 1);
    }
    static int Stored(wchar_t const* suffix, unsigned int index = 0) {
        // The fallback of -1 makes a missing entry distinguishable from a stored 0.
        return CSeaBase::ApplicationSea()->LookupGetInt(CString(L"Clock") + suffix, index, -1);
    }
    // A number other than zero inhibits the timers and zero releases them; an inhibitable timer
    // keeps the number and returns it from Inhibited().
    void Inhibit(unsigned long number) { dispatcher.ProcessCommand(L"InhibitTimers", number, nullptr, nullptr); }

    seatest::ReportRecorder reports;
    CTimerModule* timer = nullptr;
    IntReceiver* receiver = nullptr;
};

TEST_F(TimerModule, DefaultsSendTheIntervalOfTenMinutes) {
    Broadcast(1);
    EXPECT_NE(timer->TimerRunning(), 0);
    EXPECT_EQ(timer->TickValue(), 0);
    // Calling the handler directly replaces ten minutes of waiting. Each tick sends the interval
    // in seconds, count times unit: 10 * 60 = 600.
    timer->OnTimer();
    timer->OnTimer();
    EXPECT_EQ(receiver->values, (std::vector<int>{600, 600}));
    EXPECT_TRUE(reports.Containing(L"could not get").empty());
}

TEST_F(TimerModule, TheTimerWindowFiresTheModule) {
    // One unit of one second is short enough to wait for the real window timer, which needs the
    // message pump to be delivered.
    Store(L"-intervall", 1, 1);
    Broadcast(1);
    ASSERT_TRUE(PumpUntil([&] { return receiver->values.size() >= 2; }));
    EXPECT_EQ(receiver->values[0], 1);
    EXPECT_EQ(receiver->values[1], 1);
    Broadcast(3);
    EXPECT_EQ(timer->TimerRunning(), 0);
    size_t const sent = receiver->values.size();
    // The wait is longer than the one-second interval, so a timer that survived the shutdown would
    // have fired within it.
    PumpFor(1300ms);
    EXPECT_EQ(receiver->values.size(), sent);
}

TEST_F(TimerModule, SettingsAreReadAtCreateAndWrittenAtShutdownOnly) {
    Store(L"-timing", 2);
    Store(L"-intervall", 3, 3600);
    Store(L"-zeitpunkt", 6, 30);
    Store(L"-inhibierbar", 1);
    Store(L"-gesichert", 1);
    Broadcast(1);
    EXPECT_EQ(timer->Timing(), 2);
    EXPECT_EQ(timer->IntervalCount(), 3);
    EXPECT_EQ(timer->IntervalUnit(), 3600);
    EXPECT_EQ(timer->Hour(), 6);
    EXPECT_EQ(timer->Minute(), 30);
    EXPECT_EQ(timer->Inhibitable(), 1);
    EXPECT_EQ(timer->Secured(), 1);
    // The delay depends on the time of day at which the test runs, so only its limits can be
    // checked: at least one second and at most a full day of 86400.
    EXPECT_GE(timer->TickValue(), 1);
    EXPECT_LE(timer->TickValue(), 86400);

    // The store changes behind the module's back: "$FileSave" leaves it, "$Shutdown" writes.
    Store(L"-intervall", 7, 60);
    Broadcast(4);
    EXPECT_EQ(Stored(L"-intervall"), 7);
    // Shutdown writes the values the module holds, so the 7 and 60 stored in between are
    // overwritten with 3 and 3600.
    Broadcast(3);
    EXPECT_EQ(Stored(L"-intervall"), 3);
    EXPECT_EQ(Stored(L"-intervall", 1), 3600);
    EXPECT_EQ(timer->TimerRunning(), 0);
}

TEST_F(TimerModule, SettingsAreTakenAsStoredUnlessTheIntervalOverflowsItsSeconds) {
    struct Case {
        wchar_t const* suffix;
        int first;
        int second;
        wchar_t const* refused;  // null: taken without a message
        int count, unit, hour, minute;
    };
    // 2^31 and more reads as the largest int; times 60 it overflowed the interval.
    Case const cases[] = {
        {L"-intervall", 2147483647, 60, L"\"Clock-intervall\" 2147483647 60 is out of range; 10 60 is kept.", 10, 60,
         11, 55},
        {L"-intervall", 10, 1000000000, L"\"Clock-intervall\" 10 1000000000 is out of range; 10 60 is kept.", 10, 60,
         11, 55},
        {L"-intervall", -1, 60, nullptr, -1, 60, 11, 55},
        {L"-intervall", 10, 0, nullptr, 10, 0, 11, 55},
        {L"-intervall", 30, 1000, nullptr, 30, 1000, 11, 55},
        {L"-zeitpunkt", 24, 0, nullptr, 10, 60, 24, 0},
        {L"-zeitpunkt", 11, -1, nullptr, 10, 60, 11, -1},
    };
    for (Case const& c : cases) {
        ClearSettings();
        // A fresh module for each case starts from the defaults. It stands outside the tree and is
        // never created, so the names from which its keys and messages are formed are set by hand.
        CTimerModule module;
        module.SetUserIfName(L"Clock");
        module.SetName(L"Clock");
        // The whole line is written as text because Store would drop the negative second value of
        // the last case.
        CSeaBase::ApplicationSea()->SetLine(CString(L"Clock") + c.suffix,
                                            CString(std::to_wstring(c.first) + L" " + std::to_wstring(c.second)));
        // The recorder is made just before the read, so what it holds comes from this case alone.
        seatest::ReportRecorder recorder;
        module.LookupParams(lookup::read);
        std::vector<seatest::ReportRecorder::Report> const reported = recorder.Reports();
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        if (c.refused != nullptr) {
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0].text, std::wstring(L"Clock: ") + c.refused + L"\n");
        } else {
            EXPECT_TRUE(reported.empty());
        }
        EXPECT_EQ(module.IntervalCount(), c.count);
        EXPECT_EQ(module.IntervalUnit(), c.unit);
        EXPECT_EQ(module.Hour(), c.hour);
        EXPECT_EQ(module.Minute(), c.minute);
    }
}

TEST_F(TimerModule, AStoredUnitOfThirtySecondsRunsAndSendsThirtySeconds) {
    // An interval of 2 units of 30 seconds has to arrive as 60, which shows that the stored unit
    // is used as a number and not matched against a fixed list.
    Store(L"-intervall", 2, 30);
    Broadcast(1);
    EXPECT_EQ(timer->IntervalUnit(), 30);
    timer->OnTimer();
    EXPECT_EQ(receiver->values, (std::vector<int>{60}));
}

TEST(TimerModuleAlarm, DelayRunsToTheSetTimeOfDayOrTheNextDay) {
    struct Case {
        int hour, minute, nowHour, nowMinute, nowSecond, delay;
    };
    // The delay is the set time minus the present time in seconds, with a day added when the
    // result is not positive. 11:55 is 42900 and 11:00:30 is 39630, which gives 3270; at 12:00:00
    // the difference is -300, so 86100 results; at exactly 11:55:00 it is 0 and becomes a full
    // day. Results beyond the int range are held at its ends, as the last two cases show.
    for (Case const& c :
         {Case{11, 55, 11, 0, 30, 3270}, Case{11, 55, 12, 0, 0, 86100}, Case{11, 55, 11, 55, 0, 86400},
          Case{11, 55, 11, 54, 59, 1}, Case{0, 0, 23, 59, 59, 1}, Case{23, 59, 0, 0, 0, 86340},
          // Settings as stored, far out of the day as well.
          Case{24, 0, 0, 0, 0, 86400}, Case{0, -1, 0, 0, 0, 86340}, Case{2147483647, 0, 0, 0, 0, 2147483647},
          Case{-2147483647 - 1, 0, 23, 0, 0, -2147483647 - 1}})
        EXPECT_EQ(CTimerModule::AlarmDelay(c.hour, c.minute, c.nowHour, c.nowMinute, c.nowSecond), c.delay)
            << c.hour << ":" << c.minute << " at " << c.nowHour << ":" << c.nowMinute << ":" << c.nowSecond;
}

TEST_F(TimerModule, AnAlarmSendsItsDelayAndRearmsForTheNextDay) {
    Store(L"-timing", 2);
    Broadcast(1);
    // Read before the tick, because OnTimer re-arms the alarm and replaces the tick value with the
    // next delay.
    int const firstDelay = timer->TickValue();
    ASSERT_NE(timer->TimerRunning(), 0);
    timer->OnTimer();
    ASSERT_EQ(receiver->values.size(), 1u);
    EXPECT_EQ(receiver->values[0], firstDelay);
    // Re-armed at once after the tick: the same time of day, now almost a day away.
    EXPECT_NE(timer->TimerRunning(), 0);
    EXPECT_GE(timer->TickValue(), 1);
}

TEST_F(TimerModule, TimingOffStartsNothingButSendNowStillSends) {
    Store(L"-timing", 0);
    Broadcast(1);
    EXPECT_EQ(timer->TimerRunning(), 0);
    EXPECT_TRUE(reports.Reports().empty());
    // Sending by hand needs no running timer. With timing off there is neither an interval nor a
    // delay, so the value sent is 0.
    timer->RunNowDialog();
    EXPECT_EQ(receiver->values, (std::vector<int>{0}));
}

TEST_F(TimerModule, AnInhibitedTimerHoldsItsTicksBackAndSendsOneAfterwards) {
    Store(L"-inhibierbar", 1);
    Broadcast(1);
    Inhibit(7);
    EXPECT_EQ(timer->Inhibited(), 7u);
    // Three ticks during the inhibition leave one held-back mark, not a count, so the release
    // sends a single 600.
    timer->OnTimer();
    timer->OnTimer();
    timer->OnTimer();
    EXPECT_TRUE(receiver->values.empty());
    EXPECT_TRUE(timer->HeldBack());
    Inhibit(0);
    EXPECT_EQ(receiver->values, (std::vector<int>{600}));
    EXPECT_FALSE(timer->HeldBack());
    // The first release used up the mark, so a repeated release has nothing to send.
    Inhibit(0);
    EXPECT_EQ(receiver->values.size(), 1u);
}

TEST_F(TimerModule, ReleaseWithoutAHeldTickSendsNothing) {
    Store(L"-inhibierbar", 1);
    Broadcast(1);
    Inhibit(3);
    Inhibit(0);
    EXPECT_TRUE(receiver->values.empty());
}

TEST_F(TimerModule, ANotInhibitableTimerIgnoresTheCommand) {
    Broadcast(1);
    // The dialog is opened before the command so that its send button can show a reaction; as the
    // timer is not inhibitable by default, the button has to stay enabled.
    timer->OnPopupDialog();
    CWnd* sendNow = dynamic_cast<CTimerModuleDialog*>(timer->Dialog())->GetDlgItem(CTimerModuleDialog::IdSendNow);
    ASSERT_NE(sendNow, nullptr);
    Inhibit(5);
    EXPECT_EQ(timer->Inhibited(), 0u);
    EXPECT_TRUE(sendNow->IsWindowEnabled());
    timer->OnTimer();
    EXPECT_EQ(receiver->values, (std::vector<int>{600}));
}

TEST_F(TimerModule, ASecuredTimerSkipsATickDuringARunningSend) {
    for (int secured : {0, 1}) {
        SCOPED_TRACE(secured);
        receiver->values.clear();
        Store(L"-gesichert", secured);
        // Settings are read at creation, so the create broadcast is repeated in each pass to make
        // the newly stored value take effect.
        Broadcast(1);
        bool nested = false;
        receiver->during = [&] {
            // The flag limits the nesting to one level. Unsecured, the inner OnTimer delivers a
            // second value, whose own hook call returns here, which makes two values; secured, the
            // inner tick is skipped and one value remains.
            if (nested)
                return;
            nested = true;
            timer->OnTimer();
        };
        timer->OnTimer();
        // The hook refers to the local `nested`, which ends with this pass, so it must not stay
        // installed.
        receiver->during = nullptr;
        EXPECT_EQ(receiver->values.size(), secured ? 1u : 2u);
        EXPECT_FALSE(timer->Sending());
    }
}

TEST_F(TimerModule, WithoutOutputWireTicksSendNothing) {
    // The output wire goes before the create broadcast, so the timer finds none when it starts.
    timer->SubModules().DeleteAllModules();
    Broadcast(1);
    EXPECT_EQ(timer->OutputWire(), nullptr);
    timer->OnTimer();
    timer->RunNowDialog();
    EXPECT_TRUE(receiver->values.empty());
}

TEST_F(TimerModule, ATimerDeletedAtRunTimeIsNoLongerCalled) {
    Broadcast(1);
    // The module is taken out of the tree before it is deleted, so the root keeps no pointer to
    // it. The two commands that follow would reach the deleted object if it were still registered
    // with the dispatcher.
    root.RemoveModule(timer);
    delete timer;
    timer = nullptr;
    Inhibit(4);
    Broadcast(3);
    EXPECT_TRUE(receiver->values.empty());
}

// Adds the settings dialog to the timer fixture and collects message box texts in `boxes` instead
// of showing them; the hook answers IDOK at once, so no test waits for a user.
class TimerModuleDialog : public TimerModule {
protected:
    TimerModuleDialog() {
        previousHook = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(std::wstring(text.GetString()));
            return IDOK;
        });
    }
    // The hook captures this fixture, so the earlier one is put back before the members it uses
    // are destroyed.
    ~TimerModuleDialog() override { platform::SetMessageBoxHook(previousHook); }

    // The cast to a reference throws when the dialog has another type, so a helper never goes on
    // with a wrong pointer.
    CTimerModuleDialog& Dialog() { return dynamic_cast<CTimerModuleDialog&>(*timer->Dialog()); }
    void SetText(int id, wchar_t const* text) { Dialog().GetDlgItem(id)->SetWindowText(text); }
    CString Text(int id) {
        CString text;
        Dialog().GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    void Click(int id) {
        // The message has the form of a real button click, with the control id and BN_CLICKED in
        // one parameter and the button's handle in the other.
        Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(Dialog().GetDlgItem(id)->GetSafeHwnd()));
    }

    platform::MessageBoxHook previousHook;
    std::vector<std::wstring> boxes;
};

TEST_F(TimerModuleDialog, OpensWithTheModuleSettingsOnce) {
    Store(L"-intervall", 2, 3600);
    Store(L"-zeitpunkt", 7, 5);
    Broadcast(1);
    timer->OnPopupDialog();
    ASSERT_TRUE(Dialog().IsDialogOpen());
    HWND const first = Dialog().GetSafeHwnd();
    EXPECT_EQ(Text(CTimerModuleDialog::IdIntervalCount), CString(L"2"));
    EXPECT_EQ(Text(CTimerModuleDialog::IdHour), CString(L"7"));
    EXPECT_EQ(Text(CTimerModuleDialog::IdMinute), CString(L"5"));
    EXPECT_EQ(Text(CTimerModuleDialog::IdUnit), CString(L"Hour(s)"));
    // The timing buttons are numbered from IdTiming upwards, and the first one stands for timing
    // off; it is unchecked because the default timing is the interval.
    EXPECT_EQ(Dialog().IsDlgButtonChecked(CTimerModuleDialog::IdTiming + 0), 0u);
    // This command leads to the same dialog, so with the window already open the handle must not
    // change.
    timer->OnUserIfCommand(3);
    EXPECT_EQ(Dialog().GetSafeHwnd(), first);
    EXPECT_TRUE(platform::ui::RenderToPng(Dialog(), facettatest::PicturePath("timer-module-dialog.png")));
}

TEST_F(TimerModuleDialog, TextsFollowTheThreadLanguage) {
    struct Case {
        LANGID language;
        wchar_t const* sendNow;
        wchar_t const* inhibitable;
        wchar_t const* interval;
        wchar_t const* seconds;
        wchar_t const* cancel;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Jetzt ausl\u00F6sen",
         L"Kann von der Ablaufsteuerung inhibiert werden", L"Intervall", L"Sekunde(n)", L"Cancel"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Send signal now", L"Can be inhibited by measurement control",
         L"Regular interval", L"Second(s)", L"Cancel"},
    };
    Broadcast(1);
    for (Case const& c : cases) {
        platform::SetResourceLanguage(c.language);
        timer->OnPopupDialog();
        ASSERT_TRUE(Dialog().IsDialogOpen());
        EXPECT_EQ(Text(CTimerModuleDialog::IdSendNow), CString(c.sendNow)) << c.language;
        EXPECT_EQ(Text(CTimerModuleDialog::IdInhibitable), CString(c.inhibitable)) << c.language;
        EXPECT_EQ(Text(CTimerModuleDialog::IdTiming + 4), CString(c.interval)) << c.language;
        EXPECT_EQ(Text(IDCANCEL), CString(c.cancel)) << c.language;
        auto* units = static_cast<CComboBox*>(Dialog().GetDlgItem(CTimerModuleDialog::IdUnit));
        // The unit list holds seconds, minutes and hours at the indexes 0, 1 and 2, which other
        // tests use to select a unit.
        ASSERT_EQ(units->GetCount(), 3);
        CString seconds;
        units->GetLBText(0, seconds);
        EXPECT_EQ(seconds, CString(c.seconds)) << c.language;
        Click(IDCANCEL);
        EXPECT_FALSE(Dialog().IsDialogOpen());
    }
    platform::SetResourceLanguage(0);
}

TEST_F(TimerModuleDialog, AValueOutOfRangeKeepsTheDialogOpenAndAppliesNothing) {
    struct Case {
        wchar_t const* hour;
        wchar_t const* count;
        int unitIndex;
    };
    // An interval whose seconds do not fit an int: 596524 hours and more, or minutes past 35791394.
    Broadcast(1);
    // Each case has one wrong value. Hour 24 lies past 23 while its count is fine; 596524 * 3600 =
    // 2147486400 and 35791395 * 60 = 2147483700 both exceed 2147483647, and the negative count
    // falls below the smallest int.
    for (Case const& c :
         {Case{L"24", L"4", 1}, Case{L"7", L"596524", 2}, Case{L"7", L"-596524", 2}, Case{L"7", L"35791395", 1}}) {
        timer->OnPopupDialog();
        SetText(CTimerModuleDialog::IdHour, c.hour);
        SetText(CTimerModuleDialog::IdIntervalCount, c.count);
        static_cast<CComboBox*>(Dialog().GetDlgItem(CTimerModuleDialog::IdUnit))->SetCurSel(c.unitIndex);
        boxes.clear();
        Click(IDOK);
        SCOPED_TRACE(std::wstring(c.hour) + L" " + c.count);
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(Dialog().IsDialogOpen());
        // The count of 4 typed beside the wrong hour is valid by itself, yet it must not be
        // applied either: the input is taken as a whole or not at all.
        EXPECT_EQ(timer->IntervalCount(), 10);
        EXPECT_EQ(timer->IntervalUnit(), 60);
        EXPECT_EQ(Stored(L"-intervall"), 10);
        Click(IDCANCEL);
    }
    // The largest interval that fits is taken.
    timer->OnPopupDialog();
    // 596523 * 3600 = 2147482800 still fits, so one hour less than the refused value is accepted
    // without a message.
    SetText(CTimerModuleDialog::IdIntervalCount, L"596523");
    static_cast<CComboBox*>(Dialog().GetDlgItem(CTimerModuleDialog::IdUnit))->SetCurSel(2);
    boxes.clear();
    Click(IDOK);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(timer->IntervalCount(), 596523);
    EXPECT_EQ(timer->IntervalUnit(), 3600);
}

TEST_F(TimerModuleDialog, OkAppliesRestartsAndWritesTheSettingsAtOnce) {
    Broadcast(1);
    timer->OnPopupDialog();
    SetText(CTimerModuleDialog::IdIntervalCount, L"4");
    SetText(CTimerModuleDialog::IdHour, L"23");
    SetText(CTimerModuleDialog::IdMinute, L"59");
    static_cast<CComboBox*>(Dialog().GetDlgItem(CTimerModuleDialog::IdUnit))->SetCurSel(0);
    Dialog().CheckDlgButton(CTimerModuleDialog::IdInhibitable, BST_CHECKED);
    Click(IDOK);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(Dialog().IsDialogOpen());
    EXPECT_EQ(timer->IntervalCount(), 4);
    EXPECT_EQ(timer->IntervalUnit(), 1);
    EXPECT_EQ(timer->Hour(), 23);
    EXPECT_EQ(timer->Minute(), 59);
    EXPECT_EQ(timer->Inhibitable(), 1);
    EXPECT_NE(timer->TimerRunning(), 0);
    // No shutdown broadcast has been sent here, so the stored values can only come from the OK
    // button.
    EXPECT_EQ(Stored(L"-intervall"), 4);
    EXPECT_EQ(Stored(L"-intervall", 1), 1);
    EXPECT_EQ(Stored(L"-zeitpunkt"), 23);
    EXPECT_EQ(Stored(L"-inhibierbar"), 1);
}

TEST_F(TimerModuleDialog, StopStopsTheTimerAndSendNowFollowsTheInhibition) {
    Store(L"-inhibierbar", 1);
    Broadcast(1);
    timer->OnPopupDialog();
    CWnd* sendNow = Dialog().GetDlgItem(CTimerModuleDialog::IdSendNow);
    Inhibit(9);
    EXPECT_FALSE(sendNow->IsWindowEnabled());
    // The message goes straight to the dialog and so arrives although the button is disabled. The
    // inhibition holds back timer ticks, not a send by hand, so 600 is received.
    Click(CTimerModuleDialog::IdSendNow);
    EXPECT_EQ(receiver->values, (std::vector<int>{600}));
    Inhibit(0);
    EXPECT_TRUE(sendNow->IsWindowEnabled());

    // CheckRadioButton clears the whole group of six and checks the button named last, here the
    // first one, which turns timing off.
    Dialog().CheckRadioButton(CTimerModuleDialog::IdTiming, CTimerModuleDialog::IdTiming + 5,
                              CTimerModuleDialog::IdTiming);
    Click(IDOK);
    EXPECT_EQ(timer->Timing(), 0);
    EXPECT_EQ(timer->TimerRunning(), 0);
    EXPECT_EQ(Stored(L"-timing"), 0);
}

TEST_F(TimerModuleDialog, CancelClosesWithoutApplying) {
    Broadcast(1);
    timer->OnPopupDialog();
    SetText(CTimerModuleDialog::IdIntervalCount, L"99");
    Click(IDCANCEL);
    EXPECT_FALSE(Dialog().IsDialogOpen());
    // The typed 99 existed only in the edit control; the module keeps its default count.
    EXPECT_EQ(timer->IntervalCount(), 10);
}

}  // namespace
