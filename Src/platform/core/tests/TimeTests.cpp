/*
 * Checks the conversions between FILETIME, SYSTEMTIME, time_t, DOS dates and OLE day numbers,
 * along with the clocks, the formatting and parsing of times, and the locale and time zone
 * helpers. Most tests walk a table of known instants, convert one way, and often convert back to
 * compare the fields. Where local time matters, a TimeZoneScope fixes the process's TZ first, so
 * results do not depend on the machine. TZ and the C locale are process-wide state, so the tests
 * that change them put the old value back at the end.
 */
#include "platform/core/CLocale.h"
#include "platform/core/Errors.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Runs a test in a fixed time zone and puts the previous one back afterwards.
class TimeZoneScope {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may
    // become stale once the variable changes. tzset makes the C library take up the new zone.
    explicit TimeZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }

    // An unset TZ and an empty one mean different things, so a variable that was not there before
    // is removed rather than set to an empty text.
    ~TimeZoneScope() {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

// A POSIX rule, so no zone database is needed. CET is one hour ahead of UTC, as the sign counts
// westwards. CEST runs from the last Sunday in March at 02:00 to the last Sunday in October at
// 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Casts without checking, so tests can build fields that are out of range. wDayOfWeek stays 0,
// whatever the date.
SYSTEMTIME MakeSystemTime(int y, int mo, int d, int h, int mi, int s, int ms) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    st.wMilliseconds = static_cast<WORD>(ms);
    return st;
}

std::wstring W(const CString& s) { return s.GetString(); }

}  // namespace

// ---- FILETIME and SYSTEMTIME -----------------------------------------------------------------

TEST(FileTime, ConvertsToAndFromSystemTime) {
    struct Case {
        SYSTEMTIME st;
        int64_t ticks;
        WORD dayOfWeek;
    };
    // Ticks are 100 ns units since 1 January 1601, so 999 ms adds 9990000. The day of the week
    // counts from Sunday as 0: 1 January 1970, a Thursday, gives 4. Year 30827 comes close to the
    // largest value a signed 64-bit count can hold.
    const Case cases[] = {
        {MakeSystemTime(1601, 1, 1, 0, 0, 0, 0), 0, 1},
        {MakeSystemTime(1970, 1, 1, 0, 0, 0, 0), 116444736000000000LL, 4},
        {MakeSystemTime(1900, 2, 28, 23, 59, 59, 999), 94405823999990000LL, 3},
        {MakeSystemTime(2000, 2, 29, 12, 34, 56, 789), 125963012967890000LL, 2},
        {MakeSystemTime(2024, 12, 31, 23, 59, 59, 999), 133801631999990000LL, 2},
        {MakeSystemTime(9999, 12, 31, 23, 59, 59, 999), 2650467743999990000LL, 5},
        {MakeSystemTime(30827, 12, 31, 23, 59, 59, 999), 9223149887999990000LL, 5},
    };
    for (const Case& c : cases) {
        FILETIME ft{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft)) << c.st.wYear;
        EXPECT_EQ(platform::FileTimeToInt64(ft), c.ticks) << c.st.wYear;
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.st.wYear);
        EXPECT_EQ(back.wMonth, c.st.wMonth);
        EXPECT_EQ(back.wDay, c.st.wDay);
        EXPECT_EQ(back.wHour, c.st.wHour);
        EXPECT_EQ(back.wMinute, c.st.wMinute);
        EXPECT_EQ(back.wSecond, c.st.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
        // The input left this field at 0 and was still accepted, so the weekday that comes back is
        // worked out from the date.
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.st.wYear;
    }
}

TEST(FileTime, RejectsFieldsOutOfRange) {
    // 1900 is divisible by 100 but not by 400, so it has no 29 February; 2000 in the test above
    // does. The last entry is the day before the FILETIME epoch.
    const SYSTEMTIME bad[] = {
        MakeSystemTime(2023, 2, 29, 0, 0, 0, 0),  MakeSystemTime(1900, 2, 29, 0, 0, 0, 0),
        MakeSystemTime(2024, 13, 1, 0, 0, 0, 0),  MakeSystemTime(2024, 0, 1, 0, 0, 0, 0),
        MakeSystemTime(2024, 4, 31, 0, 0, 0, 0),  MakeSystemTime(2024, 1, 0, 0, 0, 0, 0),
        MakeSystemTime(2024, 1, 1, 24, 0, 0, 0),  MakeSystemTime(2024, 1, 1, 0, 60, 0, 0),
        MakeSystemTime(2024, 1, 1, 0, 0, 60, 0),  MakeSystemTime(2024, 1, 1, 0, 0, 0, 1000),
        MakeSystemTime(1600, 12, 31, 0, 0, 0, 0),
    };
    for (const SYSTEMTIME& st : bad) {
        SetLastError(0);
        // The values 1 and 2 are markers: after a refusal the low part must still be 1, so a
        // failed conversion leaves the output alone.
        FILETIME ft{1, 2};
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(ft.dwLowDateTime, 1u);
    }
    // The top bit is set, which makes the count negative when read as a signed 64-bit number.
    const FILETIME tooLarge{0, 0x80000000u};
    SYSTEMTIME st{};
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &st));
    EXPECT_FALSE(SystemTimeToFileTime(nullptr, nullptr));
}

TEST(FileTime, LocalFileTimeUsesTheOffsetInForceAtThatInstant) {
    TimeZoneScope zone(kCentralEurope);
    struct Case {
        SYSTEMTIME utc;
        int offsetHours;
    };
    // The last two rows lie one second apart, on either side of the change to summer time at 01:00
    // UTC on 31 March 2024. The offset moves from one hour to two between them.
    const Case cases[] = {
        {MakeSystemTime(2024, 1, 15, 12, 0, 0, 250), 1},
        {MakeSystemTime(2024, 7, 15, 12, 0, 0, 250), 2},
        {MakeSystemTime(2024, 3, 31, 0, 59, 59, 0), 1},
        {MakeSystemTime(2024, 3, 31, 1, 0, 0, 0), 2},
    };
    for (const Case& c : cases) {
        FILETIME utc{}, local{}, back{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.utc, &utc));
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        // One hour is 36000000000 ticks of 100 ns.
        EXPECT_EQ(platform::FileTimeToInt64(local) - platform::FileTimeToInt64(utc), c.offsetHours * 36000000000LL)
            << c.utc.wMonth << "/" << c.utc.wDay << " " << c.utc.wHour;
        // None of these local times falls in the hour that repeats in October, so the way back is
        // unambiguous and must give the exact start value.
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
        EXPECT_EQ(platform::FileTimeToInt64(back), platform::FileTimeToInt64(utc));
    }
}

TEST(FileTime, SystemClockAgreesWithTheCLibrary) {
    TimeZoneScope zone("UTC0");
    // The readings of the clock are taken between two calls of time(), which bound the values they
    // may have.
    const time_t before = time(nullptr);
    FILETIME ft{};
    GetSystemTimeAsFileTime(&ft);
    SYSTEMTIME system{}, local{};
    GetSystemTime(&system);
    GetLocalTime(&local);
    const time_t after = time(nullptr);
    // time() reads a coarse clock that may lag the precise one by a few milliseconds.
    const int64_t seconds = (platform::FileTimeToInt64(ft) - platform::kFileTimeUnixEpoch) / 10000000;
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after + 1);
    // CTime reads SYSTEMTIME fields as local time. With the zone set to UTC0 the two are the same,
    // so the UTC fields give the right instant here.
    const CTime fromSystem(system);
    EXPECT_GE(fromSystem.GetTime(), before);
    EXPECT_LE(fromSystem.GetTime(), after + 1);
    EXPECT_EQ(local.wYear, system.wYear);
    EXPECT_EQ(local.wHour, system.wHour);
}

// ---- clocks ----------------------------------------------------------------------------------

TEST(Clock, TickCountsAndPerformanceCounterAdvanceWithSleep) {
    LARGE_INTEGER frequency{}, start{}, stop{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    // The counter ticks in 100 ns steps, so 30 ms are at least 300000 counts.
    EXPECT_EQ(frequency.QuadPart, 10000000);
    ASSERT_TRUE(QueryPerformanceCounter(&start));
    const ULONGLONG tick64 = GetTickCount64();
    const DWORD tick32 = GetTickCount();
    Sleep(30);
    ASSERT_TRUE(QueryPerformanceCounter(&stop));
    EXPECT_GE(GetTickCount64() - tick64, 30u);
    // The cast keeps the difference in 32 bits, so it stays right when the counter wraps to 0
    // between the two readings.
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - tick32), 30u);
    EXPECT_GE(stop.QuadPart - start.QuadPart, 30 * frequency.QuadPart / 1000);
    const ULONGLONG wide = GetTickCount64();
    const DWORD narrow = GetTickCount();  // the low 32 bits of the same clock, read just after
    // Narrowing wide gives its low 32 bits. The wide clock is read first, so the difference is a
    // small positive number; in the other order it could wrap to a huge one.
    EXPECT_LE(static_cast<DWORD>(narrow - static_cast<DWORD>(wide)), 5u);
    // The u member and the unnamed one share the same storage.
    EXPECT_EQ(start.u.LowPart, start.LowPart);
}

TEST(Clock, MultimediaTimerFollowsTickCountAndAcceptsItsPeriodRange) {
    TIMECAPS caps{};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof(caps)), TIMERR_NOERROR);
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof(caps)), TIMERR_NOCANDO);
    // A size of 1 is too small for the structure and is refused, as is the null pointer above.
    EXPECT_EQ(timeGetDevCaps(&caps, 1), TIMERR_NOCANDO);
    EXPECT_LE(caps.wPeriodMin, caps.wPeriodMax);
    EXPECT_EQ(timeBeginPeriod(caps.wPeriodMin), TIMERR_NOERROR);
    // Each successful timeBeginPeriod needs a timeEndPeriod with the same value.
    EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    const DWORD before = GetTickCount();
    const DWORD now = timeGetTime();
    EXPECT_LE(static_cast<DWORD>(now - before), 5u);
}

// ---- CTimeSpan and CTime -----------------------------------------------------------------------

TEST(CTimeSpan, BreaksDownAndFormats) {
    // One day, 2 hours, 3 minutes and 4 seconds are 86400 + 7200 + 180 + 4 = 93784 seconds. The
    // GetTotal functions count the whole span, so 26 hours, while GetHours gives the 2 left over
    // after the days.
    const CTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetTotalHours(), 26);
    EXPECT_EQ(span.GetTotalMinutes(), 1563);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);

    struct Case {
        CTimeSpan span;
        const wchar_t* format;
        const wchar_t* expected;
    };
    // %D is the number of days without padding, and the other parts have two digits. An unknown
    // code such as %Q disappears from the output, and so does a single % at the end.
    const Case cases[] = {
        {span, L"%D days %H:%M:%S", L"1 days 02:03:04"},
        {CTimeSpan(45 * 86400 + 59), L"%D/%H/%M/%S", L"45/00/00/59"},
        {CTimeSpan(0), L"100%% %S", L"100% 00"},
        {span, L"%H%Q%M", L"0203"},
        {span, L"end %", L"end "},
        {span, L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(W(c.span.Format(c.format)), c.expected) << c.format;
}

TEST(CTime, FieldsGiveTheKnownInstantInUtc) {
    TimeZoneScope zone("UTC0");
    struct Case {
        int y, mo, d, h, mi, s;
        time_t expected;
        int dayOfWeek;
    };
    // GetDayOfWeek counts from Sunday as 1, unlike wDayOfWeek, so the Thursday of 1 January 1970
    // gives 5. The row for 2100 lies beyond a signed 32-bit time_t, in a year without a leap day.
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 0, 5},
        {2000, 2, 29, 23, 59, 59, 951868799, 3},
        {2024, 2, 29, 12, 0, 0, 1709208000, 5},
        {2024, 3, 3, 0, 0, 0, 1709424000, 1},
        {2100, 3, 1, 0, 0, 0, 4107542400, 2},
    };
    for (const Case& c : cases) {
        const CTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.GetTime(), c.expected) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(t.GetYear(), c.y);
        EXPECT_EQ(t.GetMonth(), c.mo);
        EXPECT_EQ(t.GetDay(), c.d);
        EXPECT_EQ(t.GetHour(), c.h);
        EXPECT_EQ(t.GetMinute(), c.mi);
        EXPECT_EQ(t.GetSecond(), c.s);
        EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek);
    }
}

TEST(CTime, FieldsOutOfRangeGiveTheInvalidTime) {
    EXPECT_EQ(CTime(1899, 12, 31, 0, 0, 0).GetTime(), -1);
    EXPECT_EQ(CTime(2024, 13, 1, 0, 0, 0).GetTime(), -1);
    EXPECT_EQ(CTime(2024, 1, 32, 0, 0, 0).GetTime(), -1);
    EXPECT_EQ(CTime(2024, 1, 1, 24, 0, 0).GetTime(), -1);
    EXPECT_EQ(CTime(2024, 1, 1, 0, -1, 0).GetTime(), -1);
    // The SYSTEMTIME constructor gives 0 for a date it does not take, while the constructor from
    // separate fields gives -1.
    EXPECT_EQ(CTime(MakeSystemTime(1850, 1, 1, 0, 0, 0, 0)).GetTime(), 0);
}

TEST(CTime, SystemTimeAndFileTimeRoundTrip) {
    TimeZoneScope zone(kCentralEurope);
    const SYSTEMTIME summer = MakeSystemTime(2024, 7, 1, 14, 30, 15, 0);
    // The fields are taken as local time: 14:30:15 in summer is two hours ahead of UTC.
    const CTime local(summer);
    EXPECT_EQ(local.GetTime(), 1719837015);  // 12:30:15 UTC
    SYSTEMTIME back{};
    ASSERT_TRUE(local.GetAsSystemTime(back));
    EXPECT_EQ(back.wHour, 14);
    EXPECT_EQ(back.wDayOfWeek, 1);

    const SYSTEMTIME utc = MakeSystemTime(2024, 7, 1, 12, 30, 15, 999);
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    // A FILETIME is UTC, so no offset is applied, and the 999 ms are cut off rather than rounded
    // up to the next second.
    EXPECT_EQ(CTime(ft).GetTime(), 1719837015);
    EXPECT_EQ(CTime(MakeSystemTime(2024, 1, 10, 8, 0, 0, 0)).GetTime(), 1704870000);  // winter: UTC+1
    EXPECT_EQ(CTime::GetCurrentTime().GetTime() / 10, time(nullptr) / 10);
}

TEST(CTime, DosDateAndTime) {
    TimeZoneScope zone("UTC0");
    // The date packs the year since 1980 above bit 9, the month above bit 5 and the day below. The
    // time packs hours above bit 11, minutes above bit 5 and half the seconds below, so 58 is
    // stored as 29 and odd seconds cannot be expressed.
    const WORD date = static_cast<WORD>(((2024 - 1980) << 9) | (2 << 5) | 29);
    const WORD time = static_cast<WORD>((13 << 11) | (45 << 5) | (58 / 2));
    EXPECT_EQ(CTime(date, time).GetTime(), CTime(2024, 2, 29, 13, 45, 58).GetTime());
}

TEST(CTime, FormatsWithStrftimeCodesAndTheHashFlag) {
    TimeZoneScope zone(kCentralEurope);
    const CTime t(2024, 3, 7, 9, 5, 3);
    struct Case {
        const wchar_t* format;
        const wchar_t* expected;
    };
    // The # flag drops leading zeros from a number and turns %x into the long date. %j is the day
    // of the year: 31 + 29 + 7 = 67.
    const Case cases[] = {
        {L"%Y-%m-%d %H:%M:%S", L"2024-03-07 09:05:03"},
        {L"%#d.%#m.%Y %#H:%M", L"7.3.2024 9:05"},
        {L"%j %a %A %b %B", L"067 Thu Thursday Mar March"},
        {L"%#x", L"Thursday, March 7, 2024"},
        {L"100%%", L"100%"},
        {L"\u00e4 %y", L"\u00e4 24"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(W(t.Format(c.format)), c.expected) << c.format;
    // 7 March is still winter time, so UTC is one hour behind the local 09:05.
    EXPECT_EQ(W(t.FormatGmt(L"%H:%M")), L"08:05");
}

TEST(CTime, ArithmeticWithSpans) {
    TimeZoneScope zone("UTC0");
    CTime t(2024, 2, 28, 12, 0, 0);
    // 2024 is a leap year: one day after 28 February is the 29th, and one more gives 1 March.
    t += CTimeSpan(1, 0, 0, 0);
    EXPECT_EQ(t.GetDay(), 29);
    const CTime march = t + CTimeSpan(1, 0, 0, 0);
    EXPECT_EQ(march.GetMonth(), 3);
    EXPECT_EQ(march.GetDay(), 1);
    EXPECT_EQ((march - t).GetTotalHours(), 24);
    // A span has a sign, so the earlier time minus the later one is negative.
    EXPECT_EQ((t - march).GetTotalSeconds(), -86400);
    EXPECT_TRUE(t < march);
    EXPECT_TRUE(march - CTimeSpan(86400) == t);
}

// ---- COleDateTime ------------------------------------------------------------------------------

TEST(COleDateTime, DateValuesMatchTheDayCountFrom1899) {
    struct Case {
        int y, mo, d, h, mi, s;
        DATE dt;
        int dayOfWeek;
        int dayOfYear;
    };
    // A DATE is the number of days since 30 December 1899, with the time as the fraction: 18:00
    // adds 0.75. Before that day the whole part is negative but the fraction still counts
    // forwards, so -1.25 is 29 December at 06:00. The years 100 and 9999 are the ends of the
    // range.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0, 7, 364},       {1900, 1, 1, 0, 0, 0, 2.0, 2, 1},
        {1900, 3, 1, 0, 0, 0, 61.0, 5, 60},         {2000, 1, 1, 0, 0, 0, 36526.0, 7, 1},
        {2024, 2, 29, 12, 0, 0, 45351.5, 5, 60},    {2024, 12, 31, 18, 0, 0, 45657.75, 3, 366},
        {1899, 12, 29, 6, 0, 0, -1.25, 6, 363},     {100, 1, 1, 0, 0, 0, -657434.0, 6, 1},
        {9999, 12, 31, 0, 0, 0, 2958465.0, 6, 365},
    };
    for (const Case& c : cases) {
        const COleDateTime date(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(date.GetStatus(), COleDateTime::valid) << c.y;
        EXPECT_DOUBLE_EQ(date.m_dt, c.dt) << c.y << "-" << c.mo << "-" << c.d;
        // Built from the expected number rather than from date, so the way back is checked on its
        // own.
        const COleDateTime back(c.dt);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
        EXPECT_EQ(back.GetMinute(), c.mi);
        EXPECT_EQ(back.GetSecond(), c.s);
        EXPECT_EQ(back.GetDayOfWeek(), c.dayOfWeek) << c.y;
        EXPECT_EQ(back.GetDayOfYear(), c.dayOfYear) << c.y;
    }
}

TEST(COleDateTime, PartsRoundToTheNearestSecond) {
    // 86399.6 seconds round to 86400, a full day, so the carry runs through hour, day and month:
    // 29 February becomes 1 March at 00:00:00. The 0.4 seconds below round down to 0.
    const COleDateTime almostMidnight(45351.0 + 86399.6 / 86400.0);
    EXPECT_EQ(almostMidnight.GetDay(), 1);
    EXPECT_EQ(almostMidnight.GetMonth(), 3);
    EXPECT_EQ(almostMidnight.GetHour(), 0);
    const COleDateTime justAfter(45351.0 + 0.4 / 86400.0);
    EXPECT_EQ(justAfter.GetDay(), 29);
    EXPECT_EQ(justAfter.GetSecond(), 0);
}

TEST(COleDateTime, SetDateTimeValidatesAndRunsOverDays) {
    COleDateTime date;
    // 0 means success. A day from 0 to 31 that the month does not have runs over: 29 February 2023
    // becomes 1 March, and day 0 of March 2024 becomes 29 February.
    EXPECT_EQ(date.SetDateTime(2023, 2, 29, 0, 0, 0), 0);
    EXPECT_EQ(date.GetMonth(), 3);
    EXPECT_EQ(date.GetDay(), 1);
    EXPECT_EQ(date.SetDate(2024, 3, 0), 0);
    EXPECT_EQ(date.GetMonth(), 2);
    EXPECT_EQ(date.GetDay(), 29);
    // Setting just the time drops the date set before: the whole part of m_dt becomes 0 and the
    // fraction holds the time.
    EXPECT_EQ(date.SetTime(14, 5, 9), 0);
    EXPECT_NEAR(date.m_dt, (14 * 3600 + 5 * 60 + 9) / 86400.0, 1e-12);

    const int bad[][6] = {{2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
                          {2024, 13, 1, 0, 0, 0}, {2024, 1, 32, 0, 0, 0}, {99, 12, 31, 0, 0, 0},
                          {10000, 1, 1, 0, 0, 0}, {2024, 1, -1, 0, 0, 0}};
    for (const auto& f : bad) {
        // Starts from a valid date, so the checks show that a failed call replaces it with the
        // invalid state instead of keeping the old value.
        COleDateTime d(2020, 1, 1, 0, 0, 0);
        EXPECT_EQ(d.SetDateTime(f[0], f[1], f[2], f[3], f[4], f[5]), 1) << f[0] << "-" << f[1] << "-" << f[2];
        EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(d.GetYear(), -1);
        EXPECT_EQ(W(d.Format(L"%Y")), L"Invalid DateTime");
    }
    // 3000000 lies beyond 2958465, the number of 31 December 9999.
    EXPECT_EQ(COleDateTime(3e6).GetStatus(), COleDateTime::invalid);
}

TEST(COleDateTime, ParsesIsoAndDottedTexts) {
    struct Case {
        const wchar_t* text;
        DWORD flags;
        int y, mo, d, h, mi, s;
    };
    // Two-digit years fall into either century: 24 becomes 2024 and 95 becomes 1995. A text with a
    // time alone gets day 0, 30 December 1899, and so does a full text read with
    // VAR_TIMEVALUEONLY.
    const Case good[] = {
        {L"2024-03-07", 0, 2024, 3, 7, 0, 0, 0},
        {L"2024-03-07T14:05:09", 0, 2024, 3, 7, 14, 5, 9},
        {L"  2024-03-07 14:05  ", 0, 2024, 3, 7, 14, 5, 0},
        {L"2024/3/7 4:05:09", 0, 2024, 3, 7, 4, 5, 9},
        {L"07.03.2024 14:05:09", 0, 2024, 3, 7, 14, 5, 9},
        {L"7.3.2024", 0, 2024, 3, 7, 0, 0, 0},
        {L"29.02.2024 23:59:59", 0, 2024, 2, 29, 23, 59, 59},
        {L"07.03.24", 0, 2024, 3, 7, 0, 0, 0},
        {L"07.03.95", 0, 1995, 3, 7, 0, 0, 0},
        {L"14:05:09", 0, 1899, 12, 30, 14, 5, 9},
        {L"07.03.2024 14:05:09", VAR_DATEVALUEONLY, 2024, 3, 7, 0, 0, 0},
        {L"07.03.2024 14:05:09", VAR_TIMEVALUEONLY, 1899, 12, 30, 14, 5, 9},
    };
    for (const Case& c : good) {
        COleDateTime date;
        ASSERT_TRUE(date.ParseDateTime(c.text, c.flags)) << c.text;
        EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(date, COleDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.text;
    }
    // Parsing is stricter than SetDateTime: 30 February is refused instead of running over into
    // March. The whole text must match, so a trailing x, a T without a time or a one-digit minute
    // makes it fail.
    const wchar_t* bad[] = {L"",
                            L"   ",
                            L"2024-02-30",
                            L"29.02.2023",
                            L"2024-03-07 24:00",
                            L"2024-03-07T",
                            L"2024-03-07 14:5",
                            L"07.03.2024 14:05:09 x",
                            L"2024-13-01",
                            L"12345-01-01",
                            L"07-03-2024",
                            L"14:05:60",
                            L"hello"};
    for (const wchar_t* text : bad) {
        // The valid start value shows that a failed parse marks the object invalid.
        COleDateTime date(2020, 1, 1, 0, 0, 0);
        EXPECT_FALSE(date.ParseDateTime(text)) << text;
        EXPECT_EQ(date.GetStatus(), COleDateTime::invalid) << text;
    }
    COleDateTime date;
    EXPECT_FALSE(date.ParseDateTime(nullptr));
}

TEST(COleDateTime, ArithmeticAndOrderFollowTimeNotTheRawNumber) {
    const COleDateTime leap(2024, 2, 28, 12, 0, 0);
    const COleDateTime next = leap + COleDateTimeSpan(1, 0, 0, 0);
    EXPECT_EQ(next.GetDay(), 29);
    EXPECT_EQ((next + COleDateTimeSpan(1.0)).GetMonth(), 3);
    // 36 hours before noon on the 28th is midnight at the start of the 27th.
    EXPECT_EQ((leap - COleDateTimeSpan(0, 36, 0, 0)).GetDay(), 27);

    const COleDateTime morning(-1.25);  // 29 December 1899, 06:00
    const COleDateTime evening(-1.75);  // 29 December 1899, 18:00
    // As raw numbers -1.75 is less than -1.25, yet it is the later time on the same day.
    // Comparison and subtraction must therefore work on the time and not on m_dt.
    EXPECT_TRUE(morning < evening);
    EXPECT_NEAR((evening - morning).GetTotalHours(), 12.0, 1e-9);
    // Adding 20/24 straight to -1.25 would give about -0.417, which reads as 10:00 on 30 December.
    // The sum has to be formed on a continuous time scale and then turned back into a DATE.
    const COleDateTime crossed = morning + COleDateTimeSpan(0, 20, 0, 0);  // 30 December, 02:00
    EXPECT_EQ(crossed.GetDay(), 30);
    EXPECT_EQ(crossed.GetHour(), 2);
    EXPECT_NEAR(crossed.m_dt, 2.0 / 24.0, 1e-9);
    const COleDateTime back = crossed - COleDateTimeSpan(0, 20, 0, 0);
    EXPECT_NEAR(back.m_dt, -1.25, 1e-9);

    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    // An invalid operand makes the result invalid, and so does a sum that leaves the range, here
    // two days past 31 December 9999.
    EXPECT_EQ((invalid + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(2.0)).GetStatus(), COleDateTime::invalid);
}

// Texts around the lengths where the formatting changes buffers come out whole.
TEST(COleDateTime, LongFormattedTextsAreWhole) {
    const COleDateTime date(2024, 3, 7, 14, 5, 9);
    for (const size_t length : {4u, 255u, 256u, 257u, 1023u, 1024u, 1025u, 5000u}) {
        // The four characters left out of the filler are taken by the year, so the result has
        // exactly the wanted length. For 4 the filler is empty.
        const std::wstring filler(length - 4, L'x');
        EXPECT_EQ(W(date.Format((filler + L"%Y").c_str())), filler + L"2024") << length;
    }
}

TEST(COleDateTime, FormatsWithCodesAndTheUserDefault) {
    const COleDateTime date(2024, 3, 7, 14, 5, 9);
    EXPECT_EQ(W(date.Format(L"%d.%m.%Y %H:%M:%S")), L"07.03.2024 14:05:09");
    EXPECT_EQ(W(date.Format(L"%#d/%#m %j")), L"7/3 067");
    EXPECT_EQ(W(date.Format()), L"2024-03-07 14:05:09");
    EXPECT_EQ(W(date.Format(VAR_DATEVALUEONLY)), L"2024-03-07");
    EXPECT_EQ(W(date.Format(VAR_TIMEVALUEONLY)), L"14:05:09");
    // Without a format, a time of midnight is left out, and a value on day 0 shows just its time,
    // as 08:00:01 below does.
    EXPECT_EQ(W(COleDateTime(2024, 3, 7, 0, 0, 0).Format()), L"2024-03-07");
    COleDateTime time;
    time.SetTime(8, 0, 1);
    EXPECT_EQ(W(time.Format()), L"08:00:01");
    COleDateTime empty;
    // Null and invalid are separate states: the first formats as an empty text, the second as a
    // fixed message.
    empty.SetStatus(COleDateTime::null);
    EXPECT_EQ(W(empty.Format()), L"");
    empty.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(W(empty.Format()), L"Invalid DateTime");
}

TEST(COleDateTime, ConvertsFromClockValues) {
    TimeZoneScope zone(kCentralEurope);
    // A time_t is turned into local time, two hours ahead of UTC on this date.
    const COleDateTime fromTime(static_cast<time_t>(1719837015));  // 12:30:15 UTC, summer
    EXPECT_EQ(fromTime, COleDateTime(2024, 7, 1, 14, 30, 15));
    const SYSTEMTIME utc = MakeSystemTime(2024, 1, 10, 7, 0, 0, 0);
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    // The same UTC fields give two results: as a FILETIME they are converted to local time, 08:00,
    // while as a SYSTEMTIME they are taken as they stand, 07:00.
    EXPECT_EQ(COleDateTime(ft), COleDateTime(2024, 1, 10, 8, 0, 0));
    EXPECT_EQ(COleDateTime(utc), COleDateTime(2024, 1, 10, 7, 0, 0));
    SYSTEMTIME back{};
    ASSERT_TRUE(COleDateTime(2024, 2, 29, 23, 59, 59).GetAsSystemTime(back));
    EXPECT_EQ(back.wDay, 29);
    // SYSTEMTIME counts weekdays from Sunday as 0, so this Thursday is 4, where GetDayOfWeek would
    // give 5.
    EXPECT_EQ(back.wDayOfWeek, 4);
    EXPECT_EQ(back.wSecond, 59);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    EXPECT_GE(now.GetYear(), 2024);
}

TEST(COleDateTimeSpan, PartsAndFormat) {
    const COleDateTimeSpan span(2, 3, 4, 5);
    EXPECT_EQ(span.GetDays(), 2);
    EXPECT_EQ(span.GetHours(), 3);
    EXPECT_EQ(span.GetMinutes(), 4);
    EXPECT_EQ(span.GetSeconds(), 5);
    // Two days and 3 hours are 51 hours; in seconds the span is 172800 + 10800 + 240 + 5 = 183845.
    EXPECT_NEAR(span.GetTotalHours(), 51.0 + 4.0 / 60 + 5.0 / 3600, 1e-9);
    EXPECT_NEAR(span.GetTotalSeconds(), 183845.0, 1e-6);
    EXPECT_EQ(W(span.Format(L"%D d %H:%M:%S %%")), L"2 d 03:04:05 %");
    const COleDateTimeSpan negative = -COleDateTimeSpan(0, 1, 30, 0);
    // Minus one and a half hours splits into -1 hour and -30 minutes: both parts carry the sign,
    // rather than -2 hours and +30 minutes.
    EXPECT_EQ(negative.GetHours(), -1);
    EXPECT_EQ(negative.GetMinutes(), -30);
    EXPECT_TRUE(negative < span);
    EXPECT_EQ(span + negative, COleDateTimeSpan(2, 1, 34, 5));
}

TEST(UserFormats, CLocalesGiveIsoForms) {
    // A null locale name only asks for the current one. The answer is copied because a later
    // setlocale call may overwrite the text it points to.
    const std::string old = std::setlocale(LC_TIME, nullptr);
    for (const char* name : {"C", "C.utf8", "POSIX"}) {
        ASSERT_NE(std::setlocale(LC_TIME, name), nullptr) << name;
        EXPECT_EQ(W(platform::UserShortDateFormat()), L"%Y-%m-%d") << name;
        EXPECT_EQ(W(platform::UserTimeFormat(true)), L"%H:%M:%S") << name;
        EXPECT_EQ(W(platform::UserTimeFormat(false)), L"%H:%M") << name;
    }
    std::setlocale(LC_TIME, old.c_str());
}

TEST(TimeZoneBias, FollowsTheZoneAndDaylightSavingAtThatInstant) {
    struct Case {
        const char* zone;
        time_t when;
        int bias;
    };
    const time_t winter = 1705320000;  // 2024-01-15 12:00 UTC
    const time_t summer = 1721044800;  // 2024-07-15 12:00 UTC
    // The bias is UTC minus local time in minutes, so zones east of Greenwich are negative. The
    // POSIX strings use the same sign: IST-5:30 gives -330 and NST3:30 gives 210. New York in
    // summer is four hours behind, hence 240 and not 300.
    const Case cases[] = {
        {kCentralEurope, winter, -60}, {kCentralEurope, summer, -120}, {"UTC0", summer, 0},
        {"IST-5:30", winter, -330},    {"NST3:30", winter, 210},       {"EST5EDT,M3.2.0,M11.1.0", summer, 240},
    };
    for (const Case& c : cases) {
        TimeZoneScope zone(c.zone);
        EXPECT_EQ(platform::TimeZoneBiasMinutes(c.when), c.bias) << c.zone;
    }
}

// The standard-time bias ignores daylight saving: the same in summer as in winter, and the
// offset of the zone's standard time, whatever the date today.
TEST(TimeZoneBias, StandardTimeOfTheZone) {
    struct Case {
        const char* zone;
        int bias;
    };
    const Case cases[] = {{"UTC", 0},
                          {"Europe/Berlin", -60},
                          {kCentralEurope, -60},
                          {"America/New_York", 300},
                          {"Asia/Kolkata", -330},
                          {"EST5EDT,M3.2.0,M11.1.0", 300}};
    for (const Case& c : cases) {
        // The scope ends with each round, so the next zone starts from the original TZ.
        TimeZoneScope zone(c.zone);
        EXPECT_EQ(platform::StandardTimeZoneBiasMinutes(), c.bias) << c.zone;
    }
    // In Central Europe the bias at an instant of summer time differs from the standard one.
    TimeZoneScope zone("Europe/Berlin");
    // This instant falls in July 2024, when Berlin is two hours ahead of UTC.
    EXPECT_EQ(platform::TimeZoneBiasMinutes(1720000000), -120);
    EXPECT_EQ(platform::StandardTimeZoneBiasMinutes(), -60);
}

TEST(UserFormats, NumberSeparatorsOfTheLocale) {
    wchar_t thousands[4];
    wchar_t decimal[4];
    platform::UserNumberSeparators(thousands, decimal, "C");
    // The C locale groups no digits, so the thousands separator is an empty text.
    EXPECT_EQ(std::wstring(thousands), L"");
    EXPECT_EQ(std::wstring(decimal), L".");
    // German: a full stop between thousands, a comma before the decimals (when installed).
    platform::UserNumberSeparators(thousands, decimal, "de_DE.UTF-8");
    // Without the German locale the decimal separator does not come back as a comma, and the check
    // on the thousands separator is passed over instead of failing.
    if (std::wstring(decimal) == L",") {
        EXPECT_EQ(std::wstring(thousands), L".");
    }
    // An unknown locale name falls back to the decimal point.
    platform::UserNumberSeparators(thousands, decimal, "no-such-locale");
    EXPECT_EQ(std::wstring(decimal), L".");
}

TEST(UserFormats, NumbersTheCWayLeavesThePointAsTheDecimalSeparator) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale changes nothing, so the test can be skipped here without restoring the
    // locale.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    // Shows that the German locale really affects printf; without this the "2.5" below would prove
    // nothing.
    EXPECT_STREQ(text, "2,5");
    platform::NumbersTheCWay();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");
    // Already "C": it stays so.
    platform::NumbersTheCWay();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // The numeric locale applies to the whole process, so the earlier one is put back for later
    // tests.
    std::setlocale(LC_NUMERIC, before.c_str());
}
