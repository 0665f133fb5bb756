/*
 * Checks the calendar helpers, the date and time texts and the FILETIME arithmetic. The cases are
 * mostly tables of input and expected text, chosen at the borders where a result changes its form:
 * the turn of the year, the step from seconds to minutes, hours and days, and times or numbers
 * outside the usual range. Broken-down times are local, except in the CTimeCalculation cases,
 * which work on UTC ticks.
 */
#include "Fundrel/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// The default of noon keeps cases that give a date alone away from both ends of the day.
CTime Local(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return CTime(year, month, day, hour, minute, second);
}

}  // namespace

TEST(Kalender, DayOfTheYearCountsFromOne) {
    EXPECT_EQ(Kalender::TagImJahr(Local(2024, 1, 1, 0, 0, 0)), 1);
    EXPECT_EQ(Kalender::TagImJahr(Local(2024, 12, 31, 23, 59, 59)), 366);
    EXPECT_EQ(Kalender::TagImJahr(Local(2023, 12, 31)), 365);
    // No leap year: 31 + 28 + 1 = 60.
    EXPECT_EQ(Kalender::TagImJahr(Local(2023, 3, 1)), 60);
}

TEST(Kalender, CalendarWeeksStartWithTheFirstThursdayAndKeepDecemberInItsYear) {
    struct Case {
        int year, month, day;
        int week;
        wchar_t const* text;
    };
    // Early January follows the ISO weeks, so the year in the text can be the one before:
    // 2016-01-01 gives 2015-53. Late December differs from ISO: 2024-12-30 would be week 1 of 2025
    // there, but here it is 2024-53, which keeps the texts of one year in sorting order.
    Case const cases[] = {
        {2015, 1, 1, 1, L"2015-01"},                                   // Thursday: the year's first week
        {2016, 1, 1, 53, L"2015-53"},                                  // Friday: last week of the year before
        {2021, 1, 1, 53, L"2020-53"},   {2010, 1, 3, 53, L"2009-53"},  // Sunday
        {2027, 1, 3, 53, L"2026-53"},   {2024, 2, 15, 7, L"2024-07"},
        {2021, 1, 4, 1, L"2021-01"},    {2020, 1, 1, 1, L"2020-01"},  // Wednesday: the year's first week
        {2024, 12, 29, 52, L"2024-52"},                               // Sunday before the turn
        {2024, 12, 30, 53, L"2024-53"},                               // Monday: the end of December stays in its year
        {2024, 12, 31, 53, L"2024-53"}, {2019, 12, 30, 53, L"2019-53"},
        {2008, 12, 29, 53, L"2008-53"}, {2025, 12, 29, 53, L"2025-53"},
        {2025, 1, 1, 1, L"2025-01"},    {2012, 1, 1, 52, L"2011-52"},  // Sunday after a year of 52 weeks
        {2020, 12, 31, 53, L"2020-53"},                                // Thursday: stays in its own year
        {2026, 12, 31, 53, L"2026-53"},
    };
    for (Case const& c : cases) {
        // The first and the last second of a day must give the same week.
        for (int hour : {0, 23}) {
            CTime t = Local(c.year, c.month, c.day, hour, hour == 0 ? 0 : 59, hour == 0 ? 0 : 59);
            EXPECT_EQ(Kalender::Kalenderwoche(t), c.week) << c.year << "-" << c.month << "-" << c.day;
            EXPECT_EQ(Kalender::KalenderwocheText(t), CString(c.text)) << c.year << "-" << c.month << "-" << c.day;
        }
    }
}

TEST(Kalender, NowFormsUseTheCurrentTime) {
    // The forms without an argument read the clock themselves, so the results agree as long as
    // both readings fall on one day.
    CTime now = CTime::GetCurrentTime();
    EXPECT_EQ(Kalender::TagImJahr(), Kalender::TagImJahr(now));
    EXPECT_EQ(Kalender::Kalenderwoche(), Kalender::Kalenderwoche(now));
    EXPECT_EQ(Kalender::KalenderwocheText(), Kalender::KalenderwocheText(now));
}

TEST(DateTimeFormat, SortableStyleIsFixed) {
    CTime t = Local(2024, 3, 7, 14, 5, 9);
    EXPECT_EQ(DateTimeFormat_Imp::UserDefaultFormat(t, DateTimeFormat_Imp::dtf_sortable),
              CString(L"2024-03-07.14:05:09"));
    EXPECT_EQ(DateTimeFormat::SortableDateTime(t), CString(L"2024-03-07.14:05:09"));
}

TEST(DateTimeFormat, UserStylesJoinDateAndTimeWithThreeBlanks) {
    // The tests run in the C locale, whose formats are the ISO forms.
    CTime t = Local(2024, 3, 7, 14, 5, 9);
    // CTime counts whole seconds, so the milliseconds are 000.
    EXPECT_EQ(DateTimeFormat_Imp::UserDefaultFormat(t, DateTimeFormat_Imp::dtf_date_time_ms),
              CString(L"2024-03-07   14:05:09.000"));
    EXPECT_EQ(DateTimeFormat_Imp::UserDefaultFormat(t, DateTimeFormat_Imp::dtf_date_time_sec),
              CString(L"2024-03-07   14:05:09"));
    EXPECT_EQ(DateTimeFormat_Imp::UserDefaultFormat(t, DateTimeFormat_Imp::dtf_date_time_min),
              CString(L"2024-03-07   14:05"));
}

TEST(DateTimeFormat, TimesThatCannotBeBrokenDownGiveEmptyTexts) {
    // The year of this time does not fit the broken-down form, so the conversion fails and the
    // text stays empty.
    CTime beyond(std::numeric_limits<time_t>::max());
    EXPECT_TRUE(DateTimeFormat_Imp::UserDefaultFormat(beyond, DateTimeFormat_Imp::dtf_sortable).IsEmpty());
    EXPECT_TRUE(DateTimeFormat_Imp::UserDefaultFormat(beyond, DateTimeFormat_Imp::dtf_date_time_sec).IsEmpty());
}

TEST(DateTimeFormat, TimeWithMillisecondsPadsToThreeDigits) {
    // The third member is the day of the week, so 4 means Thursday and the 7 after it is the day
    // of the month.
    SYSTEMTIME time{2024, 3, 4, 7, 14, 5, 9, 7};
    CString out;
    EXPECT_TRUE(DateTimeFormat::FormatTimeWithMilliseconds(out, time));
    EXPECT_EQ(out, CString(L"14:05:09.007"));
    time.wMilliseconds = 999;
    EXPECT_TRUE(DateTimeFormat::FormatTimeWithMilliseconds(out, time));
    EXPECT_EQ(out, CString(L"14:05:09.999"));

    CString kept(L"unchanged");
    // Hour 24 is refused, and the output text must keep its earlier content.
    time.wHour = 24;
    EXPECT_FALSE(DateTimeFormat::FormatTimeWithMilliseconds(kept, time));
    EXPECT_EQ(kept, CString(L"unchanged"));
}

TEST(DateTimeFormat, SecondsToHMSDropsEmptyLeadingUnits) {
    struct Case {
        unsigned int seconds;
        wchar_t const* text;
    };
    // The hours are not folded into days: 90061 s = 25 * 3600 + 61 gives 25 : 01 : 01. The leading
    // unit is not padded, the ones after it have two digits.
    Case const cases[] = {
        {0, L"00 s"},
        {5, L"05 s"},
        {59, L"59 s"},
        {61, L"1 : 01"},
        {3600, L"1 : 00 : 00"},
        {3661, L"1 : 01 : 01"},
        {90061, L"25 : 01 : 01"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(std::wstring(DateTimeFormat::SecondsToHMS(c.seconds)), c.text) << c.seconds;
}

TEST(DateTimeFormat, SecondsToDHMSLaysOutByRangeAndDecimals) {
    struct Case {
        double seconds;
        unsigned int decimals;
        double range;
        wchar_t const* text;
    };
    // The range, not the value, picks the layout: 3725 s reads 1:02:05 for a range of 6000, 62:05
    // for 3000 and 3725 for 60, while range 0 splits off days. Five to seven decimals get a thin
    // space after the third; four and nine do not. Negative values carry the minus sign U+2212. A
    // value past 64 bits, such as -9.3e18, is laid out in days even with a range of 100.
    Case const cases[] = {
        {-75.25, 2, 100, L"\u22121:15.25"},
        {3725, 0, 6000, L"1:02:05"},
        {3725, 0, 3000, L"62:05"},
        {3725, 0, 600, L"62:05"},
        {65, 0, 599, L"1:05"},
        {65, 0, 90, L"65"},
        {3725, 0, 60, L"3725"},
        {90061, 0, 0, L"1d01:01:01"},
        {172800.5, 1, 0, L"2d00:00:00.5"},
        {1.123456, 6, 10, L"1.123\u2009456"},
        {2.25, 5, 10, L"2.250\u200900"},
        {2.5, 7, 10, L"2.500\u20090000"},
        {0.05, 1, 10, L"0.1"},
        {0.0625, 3, 10, L"0.063"},
        {0.0625, 4, 10, L"0.0625"},
        {0.5, 9, 10, L"0.500000000"},
        {-0.5, 0, 10, L"\u22120"},
        {0.9996, 3, 10, L"0.1000"},
        // Beyond a 64-bit count of seconds, and no number at all (days from Python's integers).
        {1e20, 0, 0, L"1157407407407407d09:46:40"},
        {-9.3e18, 0, 100, L"\u2212107638888888888d21:20:00"},
        {std::numeric_limits<double>::infinity(), 2, 100, L"inf"},
        {-std::numeric_limits<double>::infinity(), 0, 100, L"\u2212inf"},
        {std::numeric_limits<double>::quiet_NaN(), 3, 100, L"nan"},
        // A hundred decimals: the double's digits as Python's '%.0f' writes them.
        {0.5, 100, 10,
         L"0.5000000000000000079514455548799590234180404281972640694890663778873919386085190530406734992928407552"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(std::wstring(DateTimeFormat::SecondsToDHMS(c.seconds, c.decimals, c.range)), c.text)
            << c.seconds << " " << c.decimals << " " << c.range;
}

TEST(DateTimeFormat, TimezoneListHasTheThirtyOneZones) {
    // The stale entry shows that the list is emptied before it is filled.
    std::map<int, CString> list{{12345, L"stale"}};
    DateTimeFormat::GenerateTimezoneList(list);
    // The size is checked before the lookups, because operator[] would add a missing key.
    EXPECT_EQ(list.size(), 31u);
    EXPECT_EQ(list.count(12345), 0u);
    // Keys are minutes to be added to local time to reach UTC, so zones east of Greenwich are
    // negative: -60 is UTC +1h and 210 is UTC -3:30h.
    EXPECT_EQ(list[-60], CString(L"UTC +1h E (CET)"));
    EXPECT_EQ(list[210], CString(L"UTC -3:30h W (Canada: Newfoundland)"));
    EXPECT_EQ(list[0], CString(L"UTC +0 (Greenwich)"));
    EXPECT_EQ(list.begin()->first, -720);
    EXPECT_EQ(list.rbegin()->second, CString(L"UTC -11h W"));
}

TEST(CTimeCalculation, AddsAndSubtractsFileTimes) {
    constexpr int64_t kMarch7 = 133542939090000000LL;  // 2024-03-07 14:05:09 UTC
    // A FILETIME holds 64 bits in two halves, low half first, counting steps of 100 ns since 1601.
    FILETIME start{static_cast<DWORD>(kMarch7), static_cast<DWORD>(kMarch7 >> 32)};
    CTimeCalculation time(start);
    EXPECT_EQ(time.toFileTimeTics(), kMarch7);

    SYSTEMTIME const& st = time.toSystemTime();
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 7);
    EXPECT_EQ(st.wDayOfWeek, 4);
    EXPECT_EQ(st.wHour, 14);
    EXPECT_EQ(st.wMinute, 5);
    EXPECT_EQ(st.wSecond, 9);

    // 86400 s * 10,000,000 steps.
    constexpr int64_t kDay = 864000000000LL;
    FILETIME day{static_cast<DWORD>(kDay), static_cast<DWORD>(kDay >> 32)};
    time += day;
    EXPECT_EQ(time.toSystemTime().wDay, 8);
    // From March 8 two days back is March 6; one more day back leaves the start less two days.
    CTimeCalculation twoDays(day);
    twoDays += CTimeCalculation(day);
    time -= twoDays;
    EXPECT_EQ(time.toSystemTime().wDay, 6);
    time -= day;
    EXPECT_EQ(time.toFileTimeTics(), kMarch7 - 2 * kDay);

    FILETIME const& ft = time.toFileTime();
    EXPECT_EQ(ft.dwLowDateTime, static_cast<DWORD>(kMarch7 - 2 * kDay));
    EXPECT_EQ(ft.dwHighDateTime, static_cast<DWORD>((kMarch7 - 2 * kDay) >> 32));
}

TEST(CTimeCalculation, WrapsOnOverflow) {
    CTimeCalculation time;
    EXPECT_EQ(time.toFileTimeTics(), 0);
    // 0 - 1 sets all 64 bits, so the signed count is -1 and the high half 0xFFFFFFFF; adding 2
    // comes back to 1.
    time -= FILETIME{1, 0};
    EXPECT_EQ(time.toFileTimeTics(), -1);
    EXPECT_EQ(time.toFileTime().dwHighDateTime, 0xFFFFFFFFu);
    time += FILETIME{2, 0};
    EXPECT_EQ(time.toFileTimeTics(), 1);
    CTimeCalculation copy;
    // Low half 5, high half 1, hence 2^32 + 5.
    copy = FILETIME{5, 1};
    time = copy;
    EXPECT_EQ(time.toFileTimeTics(), (int64_t{1} << 32) + 5);
}
