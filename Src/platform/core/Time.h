#pragma once
// Clock and calendar: the Windows time structures and clock functions, and the MFC time
// classes. CTime counts seconds since 1970 (UTC) and breaks down in local time; COleDateTime
// is a DATE, days since 30 December 1899 with the time of day as the fraction, no time zone;
// FILETIME counts 100-nanosecond intervals since 1 January 1601 (UTC).

#include "platform/core/CString.h"

#include <ctime>
#include "platform/core/PlatformCoreExport.h"

struct PLATFORMCORE_EXPORT SYSTEMTIME {
    WORD wYear;
    WORD wMonth;      // 1 = January
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using PSYSTEMTIME = SYSTEMTIME*;
using LPSYSTEMTIME = SYSTEMTIME*;

struct PLATFORMCORE_EXPORT FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using PFILETIME = FILETIME*;
using LPFILETIME = FILETIME*;

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};
using PLARGE_INTEGER = LARGE_INTEGER*;

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
using PULARGE_INTEGER = ULARGE_INTEGER*;

using DATE = double;
using LCID = DWORD;

#ifndef LANG_USER_DEFAULT
#define LANG_USER_DEFAULT 0x0400
#endif
#ifndef LOCALE_NOUSEROVERRIDE
#define LOCALE_NOUSEROVERRIDE 0x80000000
#endif
#ifndef VAR_TIMEVALUEONLY
#define VAR_TIMEVALUEONLY 0x00000001
#endif
#ifndef VAR_DATEVALUEONLY
#define VAR_DATEVALUEONLY 0x00000002
#endif

// ---- Clock functions ------------------------------------------------------------------------

PLATFORMCORE_EXPORT void GetLocalTime(LPSYSTEMTIME lpSystemTime);
PLATFORMCORE_EXPORT void GetSystemTime(LPSYSTEMTIME lpSystemTime);
PLATFORMCORE_EXPORT void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);

// Fail with ERROR_INVALID_PARAMETER on fields out of range (wDayOfWeek is ignored) or on file
// times beyond the representable range.
PLATFORMCORE_EXPORT BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
PLATFORMCORE_EXPORT BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);

// Local file times use the UTC offset in force at that instant (daylight saving included).
PLATFORMCORE_EXPORT BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
PLATFORMCORE_EXPORT BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);

// Milliseconds of a monotonic clock; the 32-bit count wraps after 49.7 days.
PLATFORMCORE_EXPORT DWORD GetTickCount();
PLATFORMCORE_EXPORT ULONGLONG GetTickCount64();

// The multimedia timer functions: timeGetTime is GetTickCount's clock. Linux timers need no
// raised resolution, so the period calls accept any period from the reported range and change
// nothing.
struct PLATFORMCORE_EXPORT TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};
using LPTIMECAPS = TIMECAPS*;
using MMRESULT = UINT;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;
PLATFORMCORE_EXPORT DWORD timeGetTime();
PLATFORMCORE_EXPORT MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);
PLATFORMCORE_EXPORT MMRESULT timeBeginPeriod(UINT uPeriod);
PLATFORMCORE_EXPORT MMRESULT timeEndPeriod(UINT uPeriod);

// A monotonic counter ticking QueryPerformanceFrequency times a second (10 MHz).
PLATFORMCORE_EXPORT BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
PLATFORMCORE_EXPORT BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);

// 0 gives up the rest of the time slice; 0xFFFFFFFF (INFINITE) never returns.
PLATFORMCORE_EXPORT void Sleep(DWORD dwMilliseconds);

namespace platform {

// 100-nanosecond intervals between 1 January 1601 and 1 January 1970.
constexpr int64_t kFileTimeUnixEpoch = 116444736000000000LL;

PLATFORMCORE_EXPORT int64_t FileTimeToInt64(const FILETIME& ft);
PLATFORMCORE_EXPORT FILETIME FileTimeFromInt64(int64_t value);

// The user's regional date and time formats as strftime patterns, from the LC_TIME locale; in
// the C locales (C, C.UTF-8, POSIX) the ISO forms "%Y-%m-%d", "%H:%M:%S" and "%H:%M".
PLATFORMCORE_EXPORT CString UserShortDateFormat();
PLATFORMCORE_EXPORT CString UserTimeFormat(bool withSeconds);

// strftime on wide strings with the "%#" flag of the Windows run-time library; empty when the
// text cannot be made.
PLATFORMCORE_EXPORT CString FormatTm(LPCTSTR format, const struct tm& tm);

// The Windows time-zone bias at the instant `when` (seconds since 1970): the minutes to add to
// local time to get UTC, daylight saving included (-60 in Central Europe in winter, -120 in
// summer, -330 in India).
PLATFORMCORE_EXPORT int TimeZoneBiasMinutes(time_t when);

// The Bias of GetTimeZoneInformation: the minutes to add to local time to get UTC in the zone's
// standard time, daylight saving left out (-60 in Central Europe all year, 0 in UTC, 300 in New
// York); the zone as TZ names it now.
PLATFORMCORE_EXPORT int StandardTimeZoneBiasMinutes();

}  // namespace platform

// ---- CTimeSpan, CTime -------------------------------------------------------------------------

class PLATFORMCORE_EXPORT CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(time_t time) : m_timeSpan(time) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    LONGLONG GetDays() const { return m_timeSpan / 86400; }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    time_t GetTimeSpan() const { return m_timeSpan; }

    // %D days, %H hours (00-23), %M minutes, %S seconds, %% a percent sign.
    CString Format(LPCTSTR pFormat) const;
    CString Format(UINT nID) const;

    CTimeSpan operator+(CTimeSpan span) const { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan span) const { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
    CTimeSpan operator-() const { return CTimeSpan(-m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan span) {
        m_timeSpan += span.m_timeSpan;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan span) {
        m_timeSpan -= span.m_timeSpan;
        return *this;
    }
    friend auto operator<=>(CTimeSpan a, CTimeSpan b) = default;
    friend bool operator==(CTimeSpan a, CTimeSpan b) = default;

private:
    time_t m_timeSpan = 0;
};

class PLATFORMCORE_EXPORT CTime {
public:
    CTime() = default;
    CTime(time_t time) : m_time(time) {}
    // Local time; nDST: -1 decides by itself, 0 standard time, 1 daylight saving time. Fields
    // out of range give the invalid time -1.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(WORD wDosDate, WORD wDosTime, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);
    CTime(const FILETIME& ft, int nDST = -1);

    static CTime GetCurrentTime();
    static BOOL IsValidFILETIME(const FILETIME& ft);

    CTime& operator=(time_t time) {
        m_time = time;
        return *this;
    }

    time_t GetTime() const { return m_time; }
    struct tm* GetGmtTm(struct tm* ptm) const;
    struct tm* GetLocalTm(struct tm* ptm) const;
    bool GetAsSystemTime(SYSTEMTIME& st) const;  // local time

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday

    // strftime codes, local time; "%#" drops leading zeros of numbers and makes %c and %x long.
    CString Format(LPCTSTR pszFormat) const;
    CString Format(UINT nFormatID) const;
    CString FormatGmt(LPCTSTR pszFormat) const;
    CString FormatGmt(UINT nFormatID) const;

    CTimeSpan operator-(CTime time) const { return CTimeSpan(m_time - time.m_time); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan span) {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span) {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    friend auto operator<=>(CTime a, CTime b) = default;
    friend bool operator==(CTime a, CTime b) = default;

private:
    time_t m_time = 0;
};

// ---- COleDateTimeSpan, COleDateTime ----------------------------------------------------------

class PLATFORMCORE_EXPORT COleDateTimeSpan {
public:
    enum DateTimeSpanStatus {
        error = -1,
        valid = 0,
        invalid = 1,
        null = 2
    };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc) {}
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    DateTimeSpanStatus GetStatus() const { return m_status; }

    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    // Parts of the span rounded to whole seconds; negative spans give negative parts.
    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;

    operator double() const { return m_span; }
    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    // %D days, %H hours, %M minutes, %S seconds, %% a percent sign.
    CString Format(LPCTSTR pFormat) const;
    CString Format(UINT nID) const;

    COleDateTimeSpan operator+(const COleDateTimeSpan& span) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& span) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }
    COleDateTimeSpan operator-() const;

    bool operator==(const COleDateTimeSpan& other) const;
    bool operator!=(const COleDateTimeSpan& other) const { return !(*this == other); }
    bool operator<(const COleDateTimeSpan& other) const;
    bool operator>(const COleDateTimeSpan& other) const { return other < *this; }
    bool operator<=(const COleDateTimeSpan& other) const { return !(other < *this); }
    bool operator>=(const COleDateTimeSpan& other) const { return !(*this < other); }

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;
};

class PLATFORMCORE_EXPORT COleDateTime {
public:
    enum DateTimeStatus {
        error = -1,
        valid = 0,
        invalid = 1,
        null = 2
    };

    // The valid range: 1 January 100 to 31 December 9999.
    static constexpr DATE kMinDate = -657434.0;
    static constexpr DATE kMaxDate = 2958465.999988426;

    COleDateTime() = default;
    COleDateTime(DATE dtSrc);
    COleDateTime(time_t timeSrc);  // local time
    COleDateTime(const SYSTEMTIME& systimeSrc);
    COleDateTime(const FILETIME& filetimeSrc);  // converted to local time
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    bool GetAsSystemTime(SYSTEMTIME& sysTime) const;

    // -1 when the value is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    int GetDayOfYear() const;  // 1 = 1 January

    // 0 when set; otherwise 1 and the status becomes invalid.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay);
    int SetTime(int nHour, int nMin, int nSec);

    // ISO dates ("2024-03-07", "2024-03-07T14:05:09", "2024/03/07 14:05"), dotted dates
    // ("07.03.2024 14:05:09", two-digit years: 00-29 are 20xx) and times alone ("14:05:09").
    // VAR_DATEVALUEONLY and VAR_TIMEVALUEONLY keep only that part. Failure: invalid and false.
    bool ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

    // Without a format: the user's short date and time (the time left out at midnight, the
    // date on 30 December 1899); "Invalid DateTime" when invalid, empty when null.
    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
    // No overload for a format string id: DWORD and UINT are one type here, so it would clash
    // with the flags; load the string and pass it.
    CString Format(LPCTSTR lpszFormat) const;

    COleDateTime operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTime operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTime& operator+=(const COleDateTimeSpan& dateSpan) { return *this = *this + dateSpan; }
    COleDateTime& operator-=(const COleDateTimeSpan& dateSpan) { return *this = *this - dateSpan; }
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    bool operator==(const COleDateTime& date) const;
    bool operator!=(const COleDateTime& date) const { return !(*this == date); }
    bool operator<(const COleDateTime& date) const;
    bool operator>(const COleDateTime& date) const { return date < *this; }
    bool operator<=(const COleDateTime& date) const { return !(date < *this); }
    bool operator>=(const COleDateTime& date) const { return !(*this < date); }

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;
};
