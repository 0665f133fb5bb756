/*
 * Implements the Windows clock, FILETIME and SYSTEMTIME functions, the tick counters and the time
 * and date classes on POSIX clocks and the C library. Dates meet in two plain forms: a day count
 * since 1 January 1970 with a second of the day, and struct tm, from which SYSTEMTIME fields and
 * formatted dates are made. Conversions that need no time zone use the calendar arithmetic here;
 * those that do go through localtime_r and mktime. Date texts pass through one wcsftime wrapper,
 * span texts through one formatter of their own.
 */
#include "platform/core/Time.h"

#include "platform/core/Errors.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <langinfo.h>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int64_t kTicksPerSecond = 10000000;  // FILETIME units
constexpr int64_t kSecondsPerDay = 86400;

// Days since 1 January 1970 of a proleptic Gregorian date; linear in the day, so days past the
// end of a month (or 0) land in the neighbouring month.
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is taken to begin in March, so January and February belong to the year before and a
    // leap day falls at the very end, where it shifts no later month.
    y -= m <= 2;
    // The calendar repeats every 400 years (146097 days). Negative years are moved down first
    // because division truncates towards zero.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // (153 * n + 2) / 5 gives the days before month n counted from March = 0: April (1) gives 31,
    // May (2) gives 61.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1 January 1970 on this scale: year 1969, era 4, year of era 369
    // and day of year 306 make 4 * 146097 + 135080 = 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, on the same March-based years and 400-year eras.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096, this
    // gives (146096 - 100 + 4 - 1) / 365 = 399; a plain division would give 400 and run into the
    // next era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months 0 to 9 are March to December; 10 and 11 are January and February, which belong to the
    // next civil year, hence the one added to the year below.
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; callers check it first.
int DaysInMonth(int64_t y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Rounds down where / rounds towards zero, for a positive divisor as used here. Second -1 falls on
// day -1, which leaves 86399 as its second of the day; with / it would be day 0 and a negative
// time.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// 0 = Sunday.
int WeekdayFromDays(int64_t daysSince1970) {
    const int64_t weekday = (daysSince1970 + 4) % 7;  // 1 January 1970 was a Thursday
    // % keeps the sign of the dividend: day -5 gives -1, which becomes 6, a Saturday.
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

// Day zero of FILETIME on the 1970 scale, -134774: subtracted when a FILETIME is made and added
// when one is read.
const int64_t kDays1601 = DaysFromCivil(1601, 1, 1);

// Expects secondOfDay in 0 to 86399. The daylight flag and UTC offset stay zero, so a caller that
// hands the result to mktime must set tm_isdst itself.
struct tm TmFromParts(int64_t days, int64_t secondOfDay) {
    const Civil c = CivilFromDays(days);
    struct tm tm {};
    tm.tm_year = static_cast<int>(c.year - 1900);
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = static_cast<int>(secondOfDay / 3600);
    tm.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    tm.tm_sec = static_cast<int>(secondOfDay % 60);
    tm.tm_wday = WeekdayFromDays(days);
    tm.tm_yday = static_cast<int>(days - DaysFromCivil(c.year, 1, 1));
    return tm;
}

// struct tm counts years from 1900 and months from 0; the weekday needs no shift, as both sides
// count from Sunday = 0. Milliseconds come separately because struct tm has none.
SYSTEMTIME SystemTimeFromTm(const struct tm& tm, int milliseconds) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    st.wMilliseconds = static_cast<WORD>(milliseconds);
    return st;
}

// Lets a failed check set the last error and return FALSE in one statement.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Rounding down keeps times before 1970 in their own second: one tick before the epoch is second
// -1, not 0.
int64_t UnixSecondsOfFileTime(int64_t ft) { return FloorDiv(ft - platform::kFileTimeUnixEpoch, kTicksPerSecond); }

timespec Now(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts;
}

int64_t FileTimeNow() {
    const timespec ts = Now(CLOCK_REALTIME);
    return platform::kFileTimeUnixEpoch + ts.tv_sec * kTicksPerSecond + ts.tv_nsec / 100;
}

// A null locale argument only queries the current setting. The "C." prefix covers names such as
// C.UTF-8.
bool IsCLocale() {
    const char* name = std::setlocale(LC_TIME, nullptr);
    return name == nullptr || std::strcmp(name, "C") == 0 || std::strncmp(name, "C.", 2) == 0 ||
           std::strcmp(name, "POSIX") == 0;
}

// The "%#" flag: numbers without leading zeros, long forms of %c and %x.
std::wstring TranslateFormat(LPCTSTR format) {
    std::wstring out;
    for (const wchar_t* p = format; *p; ++p) {
        // A percent sign at the very end has no code after it and is copied as it stands.
        if (*p != L'%' || p[1] == 0) {
            out += *p;
            continue;
        }
        ++p;
        // Codes without the flag pass unchanged. Both characters are consumed together, so the
        // second half of "%%" cannot start a new code.
        if (*p != L'#' || p[1] == 0) {
            out += L'%';
            out += *p;
            continue;
        }
        // "%-" is the glibc flag that drops padding: for the 7th, "%#d" becomes "%-d" and prints 7
        // rather than 07. Codes outside the list just lose the "#".
        const wchar_t code = *++p;
        if (code == L'c')
            out += L"%A, %B %-d, %Y %H:%M:%S";
        else if (code == L'x')
            out += L"%A, %B %-d, %Y";
        else if (std::wcschr(L"dHIjmMSUwWyY", code) != nullptr)
            out += std::wstring(L"%-") + code;
        else
            out += std::wstring(L"%") + code;
    }
    return out;
}

// The text of a span format: %D days, %H, %M, %S two-digit parts, %% a percent sign. Unknown
// codes give nothing.
CString FormatSpan(LPCTSTR format, LONGLONG days, LONG hours, LONG minutes, LONG seconds) {
    CString out;
    if (format == nullptr)
        return out;
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        CString part;
        switch (*++p) {
        case L'%': part = L"%"; break;
        case L'D': part.Format(L"%lld", static_cast<long long>(days)); break;
        case L'H': part.Format(L"%02d", static_cast<int>(hours)); break;
        case L'M': part.Format(L"%02d", static_cast<int>(minutes)); break;
        case L'S': part.Format(L"%02d", static_cast<int>(seconds)); break;
        // Returns at once, since the loop's own ++p would step past the terminator.
        case 0: return out;
        default: break;
        }
        out += part;
    }
    return out;
}

// Lets the overloads that take a resource id share the code of those that take text.
CString LoadFormat(UINT nID) {
    CString format;
    format.LoadString(nID);
    return format;
}

}  // namespace

// ---- platform helpers ----------------------------------------------------------------------

namespace platform {

// The high half is widened before the shift, as a 32-bit value cannot be shifted by 32. A set top
// bit makes the result negative, which FileTimeToSystemTime uses to refuse such a time.
int64_t FileTimeToInt64(const FILETIME& ft) {
    return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

// Splits the unsigned bit pattern, so a negative value also comes back unchanged through
// FileTimeToInt64.
FILETIME FileTimeFromInt64(int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    return {static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

// The C locale's own short date is month/day/two-digit year; the ISO order replaces it there.
CString UserShortDateFormat() { return IsCLocale() ? CString(L"%Y-%m-%d") : platform::FromUtf8(nl_langinfo(D_FMT)); }

CString UserTimeFormat(bool withSeconds) {
    CString format = IsCLocale() ? CString(L"%H:%M:%S") : platform::FromUtf8(nl_langinfo(T_FMT));
    if (withSeconds)
        return format;
    // %T and %r carry their seconds inside one code, so they are expanded to forms without them.
    // In the other formats the seconds go together with their separator: "%H.%M.%S" becomes
    // "%H.%M".
    format.Replace(L"%T", L"%H:%M");
    format.Replace(L"%r", L"%I:%M %p");
    format.Replace(L":%S", L"");
    format.Replace(L".%S", L"");
    return format;
}

CString FormatTm(LPCTSTR format, const struct tm& tm) {
    if (format == nullptr || *format == 0)
        return CString();
    const std::wstring translated = TranslateFormat(format);
    // Most texts fit a buffer on the stack; a longer one is tried in growing heap buffers.
    wchar_t shortText[256];
    // wcsftime returns 0 for a buffer that is too small and for a text that is really empty (%p in
    // a locale without AM and PM marks). The two look alike, so an empty text tries all sizes
    // below and ends in the empty return.
    if (const size_t length = std::wcsftime(shortText, std::size(shortText), translated.c_str(), &tm); length > 0)
        return CString(shortText, static_cast<int>(length));
    // Tries 1024, 4096, 16384 and 65536 characters; a longer text comes back empty.
    for (size_t size = 1024; size <= 65536; size *= 4) {
        std::wstring buffer(size, L'\0');
        const size_t length = std::wcsftime(buffer.data(), size, translated.c_str(), &tm);
        if (length > 0) {
            buffer.resize(length);
            return CString(buffer);
        }
    }
    return CString();
}

}  // namespace platform

// ---- clock functions ----------------------------------------------------------------------------

void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
    if (lpSystemTimeAsFileTime != nullptr)
        *lpSystemTimeAsFileTime = platform::FileTimeFromInt64(FileTimeNow());
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
    if (lpSystemTime == nullptr)
        return;
    // Goes through FILETIME so that both functions share one clock reading and one conversion.
    const FILETIME ft = platform::FileTimeFromInt64(FileTimeNow());
    FileTimeToSystemTime(&ft, lpSystemTime);
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    if (lpSystemTime == nullptr)
        return;
    // One reading supplies the seconds and the milliseconds; two readings could straddle a second
    // and disagree.
    const timespec ts = Now(CLOCK_REALTIME);
    struct tm tm {};
    localtime_r(&ts.tv_sec, &tm);
    *lpSystemTime = SystemTimeFromTm(tm, static_cast<int>(ts.tv_nsec / 1000000));
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
    if (lpSystemTime == nullptr || lpFileTime == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const SYSTEMTIME& st = *lpSystemTime;
    // The month is tested before DaysInMonth uses it as an index, so the order of these checks
    // matters. 30827 is the last full year whose tick count fits a signed 64-bit value.
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
        st.wMilliseconds > 999)
        return Fail(ERROR_INVALID_PARAMETER);
    // wDayOfWeek is neither checked nor used; the date alone decides.
    const int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) - kDays1601;
    const int64_t seconds = days * kSecondsPerDay + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    *lpFileTime = platform::FileTimeFromInt64(seconds * kTicksPerSecond + st.wMilliseconds * 10000LL);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
    if (lpFileTime == nullptr || lpSystemTime == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const int64_t ticks = platform::FileTimeToInt64(*lpFileTime);
    // Past this check ticks is not negative, so plain / and % below round down without FloorDiv.
    if (ticks < 0)
        return Fail(ERROR_INVALID_PARAMETER);
    const int64_t seconds = ticks / kTicksPerSecond;
    const int64_t days = seconds / kSecondsPerDay + kDays1601;
    const struct tm tm = TmFromParts(days, seconds % kSecondsPerDay);
    *lpSystemTime = SystemTimeFromTm(tm, static_cast<int>(ticks % kTicksPerSecond / 10000));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
    if (lpFileTime == nullptr || lpLocalFileTime == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const int64_t ticks = platform::FileTimeToInt64(*lpFileTime);
    // The offset is looked up for this very instant, so a summer time gets the summer offset
    // whatever the season now. It is added to the full tick count, which keeps the fraction of a
    // second.
    const time_t seconds = static_cast<time_t>(UnixSecondsOfFileTime(ticks));
    struct tm tm {};
    if (localtime_r(&seconds, &tm) == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    *lpLocalFileTime = platform::FileTimeFromInt64(ticks + tm.tm_gmtoff * kTicksPerSecond);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
    if (lpLocalFileTime == nullptr || lpFileTime == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const int64_t ticks = platform::FileTimeToInt64(*lpLocalFileTime);
    const int64_t localSeconds = UnixSecondsOfFileTime(ticks);
    // Splits the local time as if it were UTC, just to get its calendar fields; mktime then reads
    // those fields as local time.
    const int64_t days = FloorDiv(localSeconds, kSecondsPerDay);
    struct tm tm = TmFromParts(days, localSeconds - days * kSecondsPerDay);
    // Lets mktime decide from the zone's rules whether daylight time applies.
    tm.tm_isdst = -1;
    // -1 is also a real result, one second before 1970, so errno has to be clear beforehand to
    // tell an error.
    errno = 0;
    const time_t utc = mktime(&tm);
    if (utc == static_cast<time_t>(-1) && errno != 0)
        return Fail(ERROR_INVALID_PARAMETER);
    // mktime works in whole seconds; the 0 to 9999999 ticks left over are carried across here.
    const int64_t subSecond = ticks - (localSeconds * kTicksPerSecond + platform::kFileTimeUnixEpoch);
    *lpFileTime = platform::FileTimeFromInt64(platform::kFileTimeUnixEpoch + utc * kTicksPerSecond + subSecond);
    return TRUE;
}

ULONGLONG GetTickCount64() {
    // The monotonic clock does not jump when the system time is set, so differences between two
    // counts stay meaningful.
    const timespec ts = Now(CLOCK_MONOTONIC);
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u;
}

// Keeps the low 32 bits and so wraps to 0 after about 49.7 days; an unsigned difference of two
// counts stays right across one wrap.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

namespace {
constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;
}  // namespace

DWORD timeGetTime() { return GetTickCount(); }

MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
    // A structure larger than TIMECAPS is accepted, and just the two known fields are written.
    if (ptc == nullptr || cbtc < sizeof(TIMECAPS))
        return TIMERR_NOCANDO;
    ptc->wPeriodMin = kPeriodMin;
    ptc->wPeriodMax = kPeriodMax;
    return TIMERR_NOERROR;
}

// Checks the range and changes no timer setting, so timeEndPeriod has nothing to undo and can
// share the check.
MMRESULT timeBeginPeriod(UINT uPeriod) {
    return uPeriod >= kPeriodMin && uPeriod <= kPeriodMax ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT uPeriod) { return timeBeginPeriod(uPeriod); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
    if (lpPerformanceCount == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const timespec ts = Now(CLOCK_MONOTONIC);
    // Counts in the unit that QueryPerformanceFrequency reports, so the two must change together:
    // 1 s and 500 ns give 10000005.
    lpPerformanceCount->QuadPart = ts.tv_sec * kTicksPerSecond + ts.tv_nsec / 100;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
    if (lpFrequency == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    lpFrequency->QuadPart = kTicksPerSecond;
    return TRUE;
}

void Sleep(DWORD dwMilliseconds) {
    // Zero gives up the processor once without waiting.
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    // The Windows value for an endless wait. pause returns after a signal handler has run, hence
    // the loop.
    if (dwMilliseconds == 0xFFFFFFFFu) {
        for (;;)
            pause();
    }
    // Nanoseconds must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
    timespec request{static_cast<time_t>(dwMilliseconds / 1000), static_cast<long>(dwMilliseconds % 1000) * 1000000L};
    // nanosleep writes the time still left back into request, so a sleep cut short by a signal
    // goes on for the rest instead of starting over.
    while (nanosleep(&request, &request) != 0 && errno == EINTR) {
    }
}

// ---- CTimeSpan ------------------------------------------------------------------------------

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(static_cast<time_t>(lDays) * kSecondsPerDay + nHours * 3600LL + nMins * 60LL + nSecs) {}

CString CTimeSpan::Format(LPCTSTR pFormat) const {
    return FormatSpan(pFormat, GetDays(), GetHours(), GetMinutes(), GetSeconds());
}

CString CTimeSpan::Format(UINT nID) const { return Format(LoadFormat(nID).GetString()); }

// ---- CTime ------------------------------------------------------------------------------------

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
    // Days up to 31 pass for any month and mktime carries the excess over: 31 April becomes 1 May.
    // Anything outside these ranges gives the time -1.
    if (nYear < 1900 || nYear > 3000 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 ||
        nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59) {
        m_time = -1;
        return;
    }
    struct tm tm {};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMin;
    tm.tm_sec = nSec;
    // Positive means daylight time, 0 standard time, and a negative value leaves the choice to
    // mktime.
    tm.tm_isdst = nDST;
    m_time = mktime(&tm);
}

// Unpacks the DOS format: years since 1980, month and day in 7, 4 and 5 bits; hours, minutes and
// two-second units in 5, 6 and 5. The date 0x5867 gives 44, 3 and 7, so 7 March 2024. A zero date
// has month 0 and ends as -1 through the range check of the constructor it calls.
CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST)
    : CTime((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11, (wDosTime >> 5) & 0x3F,
            (wDosTime & 0x1F) * 2, nDST) {}

CTime::CTime(const SYSTEMTIME& st, int nDST) {
    // Dates before 1900 have no CTime; they give the start of 1970.
    if (st.wYear >= 1900)
        *this = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST);
}

CTime::CTime(const FILETIME& ft, int nDST) {
    UNREFERENCED_PARAMETER(nDST);  // a file time is one instant, whatever the local clock says
    // A file time outside 1900 to 3000 does not set m_time. For the others the fraction of a
    // second is dropped by rounding down.
    if (IsValidFILETIME(ft))
        m_time = static_cast<time_t>(UnixSecondsOfFileTime(platform::FileTimeToInt64(ft)));
}

CTime CTime::GetCurrentTime() { return CTime(time(nullptr)); }

BOOL CTime::IsValidFILETIME(const FILETIME& ft) {
    SYSTEMTIME st;
    // The conversion must come first: it fills st, and when it fails the years are not read.
    return FileTimeToSystemTime(&ft, &st) && st.wYear >= 1900 && st.wYear <= 3000;
}

// The caller owns the buffer and gets the same pointer back; a null buffer, or a time the C
// library cannot convert, gives null.
struct tm* CTime::GetGmtTm(struct tm* ptm) const {
    return ptm != nullptr ? gmtime_r(&m_time, ptm) : nullptr;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
    return ptm != nullptr ? localtime_r(&m_time, ptm) : nullptr;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    struct tm tm {};
    if (GetLocalTm(&tm) == nullptr)
        return false;
    // The milliseconds are 0 because a time_t holds whole seconds.
    st = SystemTimeFromTm(tm, 0);
    return true;
}

// The whole body of a getter: converts m_time to local time afresh and gives 0 when that fails. It
// ends in a return, so nothing can follow it in the function.
#define CTIME_LOCAL_PART(expr)                                                                                         \
    struct tm tm {};                                                                                                   \
    if (GetLocalTm(&tm) == nullptr)                                                                                    \
        return 0;                                                                                                      \
    return expr;

int CTime::GetYear() const { CTIME_LOCAL_PART(tm.tm_year + 1900) }
int CTime::GetMonth() const { CTIME_LOCAL_PART(tm.tm_mon + 1) }
int CTime::GetDay() const { CTIME_LOCAL_PART(tm.tm_mday) }
int CTime::GetHour() const { CTIME_LOCAL_PART(tm.tm_hour) }
int CTime::GetMinute() const { CTIME_LOCAL_PART(tm.tm_min) }
int CTime::GetSecond() const { CTIME_LOCAL_PART(tm.tm_sec) }
// Counts from 1 for Sunday to 7 for Saturday, one more than struct tm.
int CTime::GetDayOfWeek() const {CTIME_LOCAL_PART(tm.tm_wday + 1)}
#undef CTIME_LOCAL_PART

CString CTime::Format(LPCTSTR pszFormat) const {
    struct tm tm {};
    if (GetLocalTm(&tm) == nullptr)
        return CString();
    return platform::FormatTm(pszFormat, tm);
}

CString CTime::Format(UINT nFormatID) const { return Format(LoadFormat(nFormatID).GetString()); }

CString CTime::FormatGmt(LPCTSTR pszFormat) const {
    struct tm tm {};
    if (GetGmtTm(&tm) == nullptr)
        return CString();
    return platform::FormatTm(pszFormat, tm);
}

CString CTime::FormatGmt(UINT nFormatID) const { return FormatGmt(LoadFormat(nFormatID).GetString()); }

// ---- COleDateTimeSpan ----------------------------------------------------------------------

namespace {

// Most seconds have no exact value as a fraction of a day, so the product may land just below the
// whole number; rounding keeps a span of one hour from showing as 59 minutes 59 seconds.
int64_t SpanSeconds(double span) { return std::llround(span * kSecondsPerDay); }

// A DATE keeps the time of day as an unsigned fraction even before 1899-12-30 (-1.25 is
// 29 December, 06:00); arithmetic and comparisons use the continuous day count instead.
double LinearFromDate(DATE dt) {
    // Splits off the day and adds the time forwards: -1.25 becomes -1 + 0.25 = -0.75.
    const double whole = std::trunc(dt);
    return whole + std::fabs(dt - whole);
}

// The inverse of LinearFromDate, from whole seconds. -64800 gives day -1 and 21600 seconds, a
// fraction of 0.25, which is subtracted for negative days: -1.25.
DATE DateFromLinearSeconds(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const double fraction = static_cast<double>(seconds - days * kSecondsPerDay) / kSecondsPerDay;
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

// Both ends belong to the range; a NaN fails both comparisons and so counts as outside.
bool DateInRange(DATE dt) { return dt >= COleDateTime::kMinDate && dt <= COleDateTime::kMaxDate; }

// Seconds since 1899-12-30 00:00, rounded to whole seconds.
int64_t LinearSecondsOfDate(DATE dt) { return std::llround(LinearFromDate(dt) * kSecondsPerDay); }

// Day zero of a DATE on the 1970 scale, -25569; it links DATE day numbers to the calendar
// functions.
const int64_t kDaysDateEpoch = DaysFromCivil(1899, 12, 30);

// A template, so that the status enums of dates and spans can share it. Null outweighs invalid:
// null with invalid gives null.
template <class Status>
Status CombinedStatus(Status a, Status b) {
    if (a == Status::null || b == Status::null)
        return Status::null;
    if (a != Status::valid || b != Status::valid)
        return Status::invalid;
    return Status::valid;
}

}  // namespace

COleDateTimeSpan::COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) {
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) {
    // Parts need not be in their usual range: 36 hours give 1.5 days. The floating constants keep
    // large hour counts from overflowing int.
    m_span = lDays + (nHours * 3600.0 + nMins * 60.0 + nSecs) / kSecondsPerDay;
    m_status = valid;
}

double COleDateTimeSpan::GetTotalDays() const { return m_span; }
double COleDateTimeSpan::GetTotalHours() const { return m_span * 24.0; }
double COleDateTimeSpan::GetTotalMinutes() const { return m_span * 1440.0; }
double COleDateTimeSpan::GetTotalSeconds() const { return m_span * kSecondsPerDay; }

// The four parts come from the same rounded second count, so they fit together. Division truncates
// towards zero, which gives the parts of a negative span its sign: -1.5 days are -1 day and -12
// hours.
LONG COleDateTimeSpan::GetDays() const { return static_cast<LONG>(SpanSeconds(m_span) / kSecondsPerDay); }
LONG COleDateTimeSpan::GetHours() const { return static_cast<LONG>(SpanSeconds(m_span) / 3600 % 24); }
LONG COleDateTimeSpan::GetMinutes() const { return static_cast<LONG>(SpanSeconds(m_span) / 60 % 60); }
LONG COleDateTimeSpan::GetSeconds() const { return static_cast<LONG>(SpanSeconds(m_span) % 60); }

CString COleDateTimeSpan::Format(LPCTSTR pFormat) const {
    return FormatSpan(pFormat, GetDays(), GetHours(), GetMinutes(), GetSeconds());
}

CString COleDateTimeSpan::Format(UINT nID) const { return Format(LoadFormat(nID).GetString()); }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& span) const {
    COleDateTimeSpan result(m_span + span.m_span);
    // Replaces the status the constructor set, so that a null or invalid operand shows in the
    // result.
    result.m_status = CombinedStatus(m_status, span.m_status);
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& span) const { return *this + (-span); }

COleDateTimeSpan COleDateTimeSpan::operator-() const {
    COleDateTimeSpan result(-m_span);
    result.m_status = m_status;
    return result;
}

bool COleDateTimeSpan::operator==(const COleDateTimeSpan& other) const {
    // The value counts only when both are valid; two null or two invalid spans are equal whatever
    // they hold.
    return m_status == other.m_status && (m_status != valid || m_span == other.m_span);
}

bool COleDateTimeSpan::operator<(const COleDateTimeSpan& other) const { return m_span < other.m_span; }

// ---- COleDateTime ----------------------------------------------------------------------------

namespace {

struct DateParts {
    int64_t days;  // since 1970-01-01
    int64_t secondOfDay;
};

// The gate for the getters and both Format methods: parts is filled only for a valid date in
// range.
bool PartsOf(const COleDateTime& date, DateParts& parts) {
    if (date.GetStatus() != COleDateTime::valid || !DateInRange(date.m_dt))
        return false;
    // Rounding before the split lets a time just short of midnight carry into the next day:
    // 0.999999 is 86399.9 seconds, so it becomes day 1, 00:00, and not the impossible 24:00:00.
    const int64_t seconds = LinearSecondsOfDate(date.m_dt);
    const int64_t days = FloorDiv(seconds, kSecondsPerDay);
    parts = {days + kDaysDateEpoch, seconds - days * kSecondsPerDay};
    return true;
}

bool PartsTm(const COleDateTime& date, struct tm& tm) {
    DateParts parts{};
    if (!PartsOf(date, parts))
        return false;
    tm = TmFromParts(parts.days, parts.secondOfDay);
    return true;
}

}  // namespace

// An out-of-range value is kept in m_dt and just marked invalid.
COleDateTime::COleDateTime(DATE dtSrc) : m_dt(dtSrc), m_status(DateInRange(dtSrc) ? valid : invalid) {}

COleDateTime::COleDateTime(time_t timeSrc) {
    struct tm tm {};
    // A DATE has no time zone, so the instant is stored as local wall-clock time.
    if (localtime_r(&timeSrc, &tm) == nullptr) {
        m_status = invalid;
        return;
    }
    SetDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

COleDateTime::COleDateTime(const SYSTEMTIME& systimeSrc) {
    SetDateTime(systimeSrc.wYear, systimeSrc.wMonth, systimeSrc.wDay, systimeSrc.wHour, systimeSrc.wMinute,
                systimeSrc.wSecond);
}

COleDateTime::COleDateTime(const FILETIME& filetimeSrc) {
    FILETIME local{};
    SYSTEMTIME st{};
    // Shifts to local time before splitting into fields, as the time_t constructor does. The
    // fraction of a second is lost, since the SYSTEMTIME constructor takes whole seconds.
    if (!FileTimeToLocalFileTime(&filetimeSrc, &local) || !FileTimeToSystemTime(&local, &st)) {
        m_status = invalid;
        return;
    }
    *this = COleDateTime(st);
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(time(nullptr)); }

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& sysTime) const {
    struct tm tm {};
    if (!PartsTm(*this, tm))
        return false;
    sysTime = SystemTimeFromTm(tm, 0);
    return true;
}

// Like the getters of CTime, but with -1 as the answer for a date that is null, invalid or out of
// range.
#define OLEDATE_PART(expr)                                                                                             \
    struct tm tm {};                                                                                                   \
    if (!PartsTm(*this, tm))                                                                                           \
        return -1;                                                                                                     \
    return expr;

int COleDateTime::GetYear() const { OLEDATE_PART(tm.tm_year + 1900) }
int COleDateTime::GetMonth() const { OLEDATE_PART(tm.tm_mon + 1) }
int COleDateTime::GetDay() const { OLEDATE_PART(tm.tm_mday) }
int COleDateTime::GetHour() const { OLEDATE_PART(tm.tm_hour) }
int COleDateTime::GetMinute() const { OLEDATE_PART(tm.tm_min) }
int COleDateTime::GetSecond() const { OLEDATE_PART(tm.tm_sec) }
int COleDateTime::GetDayOfWeek() const { OLEDATE_PART(tm.tm_wday + 1) }
int COleDateTime::GetDayOfYear() const { OLEDATE_PART(tm.tm_yday + 1) }

#undef OLEDATE_PART

// Days past the end of the month run on into the next one, and day 0 is the last day of the
// previous month.
int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 0 || nDay > 31 || nHour < 0 || nHour > 23 ||
        nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59) {
        // A refused call changes the status alone; m_dt keeps its earlier value.
        m_status = invalid;
        return 1;
    }
    // Works for a day outside the month because the day count is linear in the day: 31 April gets
    // the number of 1 May.
    const int64_t days = DaysFromCivil(nYear, nMonth, nDay) - kDaysDateEpoch;
    const DATE dt = DateFromLinearSeconds(days * kSecondsPerDay + nHour * 3600 + nMin * 60 + nSec);
    if (!DateInRange(dt)) {
        m_status = invalid;
        return 1;
    }
    m_dt = dt;
    m_status = valid;
    return 0;
}

int COleDateTime::SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }

// 30 December 1899 is day 0 of a DATE, so the value is the bare fraction: 06:00 gives 0.25.
int COleDateTime::SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

namespace {

// A cursor over a null-terminated text that it does not copy, so the text must outlive it. The
// reading methods move forwards only, and a failed one may leave the cursor midway; the caller
// then has to give up on the text.
class DateTextReader {
public:
    explicit DateTextReader(LPCTSTR text) : m_p(text) {}

    void SkipBlanks() {
        while (*m_p == L' ' || *m_p == L'\t')
            ++m_p;
    }

    bool AtEnd() const { return *m_p == 0; }
    bool Peek(wchar_t c) const { return *m_p == c; }

    // Moves on a match alone. Callers pass real characters, never 0, so the cursor cannot step
    // over the terminator.
    bool Take(wchar_t c) {
        if (*m_p != c)
            return false;
        ++m_p;
        return true;
    }

    // 1 to maxDigits decimal digits; the count read goes to digits.
    bool Number(int maxDigits, int& value, int& digits) {
        value = 0;
        digits = 0;
        while (digits < maxDigits && *m_p >= L'0' && *m_p <= L'9') {
            value = value * 10 + (*m_p++ - L'0');
            ++digits;
        }
        // A longer run of digits fails instead of being cut: with two digits allowed, "123" reads
        // 12, sees the 3 and gives false.
        return digits > 0 && !(*m_p >= L'0' && *m_p <= L'9');
    }

    // The length of the first number picks the form: four digits mean year first, one or two mean
    // day.month.year. Just the shape is checked here; ValidDate judges the values.
    bool Date(int& year, int& month, int& day) {
        int digits = 0;
        int first = 0;
        if (!Number(4, first, digits))
            return false;
        int monthDigits = 0;
        int dayDigits = 0;
        int yearDigits = 0;
        if (digits == 4) {
            // Year first: 2024-03-07 or 2024/03/07.
            const wchar_t sep = *m_p;
            // The same separator must appear twice, so 2024-03/07 is refused; month and day may
            // have one digit.
            if ((sep != L'-' && sep != L'/') || !Take(sep) || !Number(2, month, monthDigits) || !Take(sep) ||
                !Number(2, day, dayDigits))
                return false;
            year = first;
            return true;
        }
        if (digits > 2 || !Take(L'.') || !Number(2, month, monthDigits) || !Take(L'.') || !Number(4, year, yearDigits))
            return false;
        day = first;
        // Two-digit years turn at 30: 29 is 2029 and 30 is 1930. One or three digits are refused.
        if (yearDigits == 2)
            year += year < 30 ? 2000 : 1900;
        else if (yearDigits != 4)
            return false;
        return true;
    }

    bool Time(int& hour, int& minute, int& second) {
        int digits = 0;
        second = 0;
        // The hour may have one digit but the minute needs two: 7:05 passes, 7:5 does not.
        if (!Number(2, hour, digits) || !Take(L':') || !Number(2, minute, digits) || digits != 2)
            return false;
        // Seconds may be left out, but a second colon demands them.
        if (Take(L':') && (!Number(2, second, digits) || digits != 2))
            return false;
        return true;
    }

    // A time follows when digits run up to a colon.
    bool TimeAhead() const {
        // Scans with its own pointer, so the cursor stays at the first digit for Date or Time to
        // read.
        const wchar_t* p = m_p;
        while (*p >= L'0' && *p <= L'9')
            ++p;
        return *p == L':' && p != m_p;
    }

private:
    const wchar_t* m_p;
};

// Stricter than SetDateTime: in a text, 31 April is an error and does not run on into May. The
// month is checked before it reaches DaysInMonth.
bool ValidDate(int year, int month, int day) {
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool ValidTime(int hour, int minute, int second) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

}  // namespace

bool COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID lcid) {
    UNREFERENCED_PARAMETER(lcid);
    // Day 0 of a DATE at midnight, so a text with just a time leaves the date part at 0.
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    bool ok = lpszDate != nullptr;
    if (ok) {
        DateTextReader reader(lpszDate);
        reader.SkipBlanks();
        // Whatever does not begin like a time is read as a date, so an empty text fails in Date.
        const bool hasDate = !reader.TimeAhead();
        bool timeRequired = !hasDate;
        if (hasDate) {
            ok = reader.Date(year, month, day) && ValidDate(year, month, day);
            // A "T" promises a time, so "2024-03-07T" fails while "2024-03-07" and trailing blanks
            // pass.
            if (ok && reader.Take(L'T'))
                timeRequired = true;
            else
                reader.SkipBlanks();
        }
        bool hasTime = false;
        if (ok && (timeRequired || !reader.AtEnd())) {
            hasTime = true;
            ok = reader.Time(hour, minute, second) && ValidTime(hour, minute, second);
        }
        reader.SkipBlanks();
        // Text left over after the date and time makes the whole parse fail.
        ok = ok && reader.AtEnd() && (hasDate || hasTime);
    }
    if (!ok) {
        m_dt = 0;
        m_status = invalid;
        return false;
    }
    // The flags apply after the whole text has been checked, so a bad time fails even when just
    // the date is wanted.
    if (dwFlags & VAR_DATEVALUEONLY)
        hour = minute = second = 0;
    if (dwFlags & VAR_TIMEVALUEONLY)
        year = 1899, month = 12, day = 30;
    return SetDateTime(year, month, day, hour, minute, second) == 0;
}

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const {
    UNREFERENCED_PARAMETER(lcid);
    if (m_status == null)
        return CString();
    DateParts parts{};
    if (!PartsOf(*this, parts))
        return CString(L"Invalid DateTime");
    // A value on day 0 counts as a bare time and prints without 30 December 1899, unless the date
    // is asked for. With both flags set, the time wins.
    const bool timeOnly =
        (dwFlags & VAR_TIMEVALUEONLY) || (parts.days == kDaysDateEpoch && !(dwFlags & VAR_DATEVALUEONLY));
    // A time of exactly midnight is left out, unless the time was asked for.
    const bool dateOnly = !timeOnly && ((dwFlags & VAR_DATEVALUEONLY) || parts.secondOfDay == 0);
    CString format;
    if (timeOnly)
        format = platform::UserTimeFormat(true);
    else if (dateOnly)
        format = platform::UserShortDateFormat();
    else
        format = platform::UserShortDateFormat() + L" " + platform::UserTimeFormat(true);
    return platform::FormatTm(format, TmFromParts(parts.days, parts.secondOfDay));
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const {
    if (m_status == null)
        return CString();
    struct tm tm {};
    if (!PartsTm(*this, tm))
        return CString(L"Invalid DateTime");
    return platform::FormatTm(lpszFormat, tm);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& dateSpan) const {
    COleDateTime result;
    // The cast relies on both status enums giving the same numbers to the same states.
    result.m_status = CombinedStatus(m_status, static_cast<DateTimeStatus>(dateSpan.GetStatus()));
    if (result.m_status != valid)
        return result;
    // Adds on the continuous scale: -1.25 plus half a day is -0.75 + 0.5 = -0.25, stored as -1.75,
    // 29 December 18:00. Adding to the raw DATE would give -0.75, which reads as 30 December.
    const DATE dt = DateFromLinearSeconds(std::llround((LinearFromDate(m_dt) + dateSpan.m_span) * kSecondsPerDay));
    result.m_dt = dt;
    result.m_status = DateInRange(dt) ? valid : invalid;
    return result;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& dateSpan) const { return *this + (-dateSpan); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const {
    // The difference is computed whatever the states are; the status set below tells whether it
    // means anything.
    COleDateTimeSpan result(LinearFromDate(m_dt) - LinearFromDate(date.m_dt));
    const DateTimeStatus status = CombinedStatus(m_status, date.m_status);
    result.SetStatus(static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status));
    return result;
}

bool COleDateTime::operator==(const COleDateTime& date) const {
    return m_status == date.m_status && (m_status != valid || m_dt == date.m_dt);
}

bool COleDateTime::operator<(const COleDateTime& date) const {
    // Raw values run backwards within a day before day 0: -1.25 is 06:00 and -1.75 is 18:00 of the
    // same day. On the continuous scale they are -0.75 and -0.25, in the right order.
    return LinearFromDate(m_dt) < LinearFromDate(date.m_dt);
}

int platform::StandardTimeZoneBiasMinutes() {
    // Loads the zone's rules into `timezone`, which is read below.
    tzset();
    // `timezone` holds the seconds west of UTC of the zone's standard time.
    return int(timezone / 60);
}

int platform::TimeZoneBiasMinutes(time_t when) {
    struct tm local {};
    if (localtime_r(&when, &local) == nullptr)
        return 0;
    // tm_gmtoff counts seconds east of UTC and the bias minutes west, hence the sign: two hours
    // ahead is 7200 and gives -120. Unlike the standard bias, this includes daylight time in force
    // at that moment.
    return int(-local.tm_gmtoff / 60);
}
