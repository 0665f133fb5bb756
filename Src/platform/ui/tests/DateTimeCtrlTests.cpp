// The date and time picker on Qt's offscreen platform: the time set is the time read, a time
// picker shows the time of day, a date the picker cannot show is refused, and a change typed by
// the user reaches the parent as DTN_DATETIMECHANGE while a set value does not.

#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/internal/QtPeer.h"

#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QWidget>

#include <vector>

namespace {

// A host window records the code of each notification it gets and is the parent of two pickers,
// one for dates and one for times. The tests set a time through SYSTEMTIME, CTime or data
// exchange, read it back and compare. Where the shown text or a user's action matters, they reach
// through the window handle to the Qt widget underneath. The recorded codes then tell whether a
// change was reported to the parent.
class PickerHost : public CWnd {
public:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        // A notification's lParam points to a structure that begins with an NMHDR, so the code can
        // be read whichever control sent it.
        codes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        *result = 0;
        return TRUE;
    }
    std::vector<UINT> codes;
};

class DateTimePicker : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
        // The host must exist before its children. The ids 11 and 12 are what data exchange later
        // uses to find the pickers.
        ASSERT_TRUE(date.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 120, 25), &host, 11));
        ASSERT_TRUE(time.Create(WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, CRect(130, 5, 230, 25), &host, 12));
    }
    // Destroying the host takes its child windows with it, so the pickers need no call of their
    // own.
    void TearDown() override { host.DestroyWindow(); }

    PickerHost host;
    CDateTimeCtrl date;
    CDateTimeCtrl time;
};

}  // namespace

TEST_F(DateTimePicker, TheTimeSetIsTheTimeRead) {
    // The day of the week stays 0 here and is read back as 5, so it is worked out from the date
    // and not copied from the input.
    SYSTEMTIME wanted{};
    wanted.wYear = 2024;
    wanted.wMonth = 3;
    wanted.wDay = 15;
    wanted.wHour = 10;
    wanted.wMinute = 20;
    wanted.wSecond = 30;
    for (CDateTimeCtrl* picker : {&date, &time}) {
        ASSERT_TRUE(picker->SetTime(&wanted));
        SYSTEMTIME shown{};
        ASSERT_EQ(picker->GetTime(&shown), DWORD(GDT_VALID));
        EXPECT_EQ(shown.wYear, 2024);
        EXPECT_EQ(shown.wMonth, 3);
        EXPECT_EQ(shown.wDay, 15);
        EXPECT_EQ(shown.wDayOfWeek, 5);  // a Friday
        EXPECT_EQ(shown.wHour, 10);
        EXPECT_EQ(shown.wMinute, 20);
        EXPECT_EQ(shown.wSecond, 30);
    }
    // Only the time picker gets this second value. The date picker still holds 15 March 2024,
    // which is why the two texts below belong to different moments.
    CTime const local(2026, 12, 18, 7, 8, 9);
    ASSERT_TRUE(time.SetTime(local));
    CTime read;
    ASSERT_EQ(time.GetTime(read), DWORD(GDT_VALID));
    EXPECT_EQ(read.GetTime(), local.GetTime());
    // The shown text: the date picker a date, the time picker a time of day.
    auto* dateEdit = qobject_cast<QDateTimeEdit*>(platform::ui::WidgetOf(date.m_hWnd));
    auto* timeEdit = qobject_cast<QDateTimeEdit*>(platform::ui::WidgetOf(time.m_hWnd));
    ASSERT_NE(dateEdit, nullptr);
    ASSERT_NE(timeEdit, nullptr);
    EXPECT_EQ(dateEdit->text().toStdString(), "15.03.2024");
    EXPECT_EQ(timeEdit->text().toStdString(), "07:08:09");
}

TEST_F(DateTimePicker, AnImpossibleDateIsRefusedAndTheShownOneKept) {
    // 2020 is a leap year, so 29 February is valid. The time fields stay 0, which is midnight.
    SYSTEMTIME good{};
    good.wYear = 2020;
    good.wMonth = 2;
    good.wDay = 29;
    ASSERT_TRUE(date.SetTime(&good));
    SYSTEMTIME bad = good;
    bad.wYear = 2021;  // no 29 February
    EXPECT_FALSE(date.SetTime(&bad));
    // Starting again from the good date leaves the hour as the only wrong field: 24 is one past
    // the highest hour, 23.
    bad = good;
    bad.wHour = 24;
    EXPECT_FALSE(date.SetTime(&bad));
    EXPECT_EQ(date.GetTime(static_cast<SYSTEMTIME*>(nullptr)), DWORD(GDT_ERROR));
    SYSTEMTIME shown{};
    // After two refusals and a read into a null pointer the picker still holds 29 February 2020.
    ASSERT_EQ(date.GetTime(&shown), DWORD(GDT_VALID));
    EXPECT_EQ(shown.wYear, 2020);
    EXPECT_EQ(shown.wDay, 29);
}

TEST_F(DateTimePicker, OnlyTheUsersChangeIsReported) {
    SYSTEMTIME wanted{};
    wanted.wYear = 2024;
    wanted.wMonth = 1;
    wanted.wDay = 1;
    ASSERT_TRUE(date.SetTime(&wanted));
    EXPECT_TRUE(host.codes.empty());
    auto* edit = qobject_cast<QDateTimeEdit*>(platform::ui::WidgetOf(date.m_hWnd));
    ASSERT_NE(edit, nullptr);
    // stepBy is what Qt runs for the arrow keys and the spin buttons, so it stands in for the
    // user. One step must give exactly one notification.
    edit->stepBy(1);
    ASSERT_EQ(host.codes.size(), 1u);
    EXPECT_EQ(host.codes[0], DTN_DATETIMECHANGE);
}

TEST_F(DateTimePicker, ARangeRefusesTimesOutsideItAndCanBeLifted) {
    // Both ends belong to the range: latest itself is accepted below, while one day later is
    // refused. At the lower end, noon on 1 January is twelve hours too early.
    const CTime earliest(1970, 1, 2, 0, 0, 0), latest(2038, 1, 17, 0, 0, 0);
    ASSERT_TRUE(date.SetRange(&earliest, &latest));
    EXPECT_FALSE(date.SetTime(CTime(2038, 1, 18, 0, 0, 0)));
    EXPECT_FALSE(date.SetTime(CTime(1970, 1, 1, 12, 0, 0)));
    const CTime inside(2024, 3, 31, 14, 0, 0);
    EXPECT_TRUE(date.SetTime(inside));
    CTime shown;
    ASSERT_EQ(date.GetTime(shown), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(shown.GetTime(), inside.GetTime());
    EXPECT_TRUE(date.SetTime(latest));
    // A time picker keeps every time of day of the days inside.
    ASSERT_TRUE(time.SetRange(&earliest, &latest));
    const CTime abend(1979, 12, 31, 23, 59, 0);
    EXPECT_TRUE(time.SetTime(abend));
    ASSERT_EQ(time.GetTime(shown), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(shown.GetTime(), abend.GetTime());
    // Two null pointers lift both limits, so a date in 2040 is accepted afterwards.
    ASSERT_TRUE(date.SetRange(nullptr, nullptr));
    EXPECT_TRUE(date.SetTime(CTime(2040, 5, 1, 0, 0, 0)));
    // Neither the accepted nor the refused values, nor the changes of range, were reported to the
    // parent.
    EXPECT_TRUE(host.codes.empty());
}

TEST_F(DateTimePicker, DataExchangeSetsAndTakesTheShownLocalTime) {
    CTime const gesetzt(2026, 3, 27, 14, 30, 5);
    CTime const tag(2025, 10, 26, 23, 59, 59);
    CTime wert = tag;
    // FALSE moves the variable into the control, TRUE further down moves the control's value into
    // the variable.
    CDataExchange zeigen(&host, FALSE);
    DDX_DateTimeCtrl(&zeigen, 11, wert);
    CTime gelesen;
    ASSERT_EQ(date.GetTime(gelesen), DWORD(GDT_VALID));
    // The whole time is compared, so the date picker must keep 23:59:59 although it shows only the
    // date.
    EXPECT_EQ(gelesen.GetTime(), tag.GetTime());

    ASSERT_TRUE(time.SetTime(gesetzt));
    CTime erwartet;
    ASSERT_EQ(time.GetTime(erwartet), DWORD(GDT_VALID));
    CDataExchange nehmen(&host, TRUE);
    // wert still holds 23:59:59 from the first half, so reading 14:30:05 afterwards proves that
    // the exchange wrote to it.
    DDX_DateTimeCtrl(&nehmen, 12, wert);
    EXPECT_EQ(wert.GetTime(), erwartet.GetTime());
    EXPECT_EQ(wert.GetHour(), 14);
    EXPECT_EQ(wert.GetMinute(), 30);
    EXPECT_EQ(wert.GetSecond(), 5);
}
