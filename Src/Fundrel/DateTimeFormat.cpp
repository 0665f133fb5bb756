/*
 * Turns times and durations into calendar numbers and display text, and does arithmetic on
 * FILETIME values. The CTime functions first break the time down into local calendar fields and
 * answer 0 or an empty text when that fails. The duration functions write into per-thread buffers
 * and return a pointer to them, so a text lasts until the same thread calls the same function
 * again. CTimeCalculation keeps one 64-bit count and converts it to the Windows structures on
 * request.
 */
#include "Fundrel/DateTimeFormat.h"

#include <cmath>
#include <cwchar>
#include <utility>

namespace {

bool BreakDown(CTime t, struct tm& tm) { return t.GetLocalTm(&tm) != nullptr; }

// Calendar week of a broken-down day: week 1 holds the year's first Thursday, the days before it
// belong to the last week of the year before, and the days at the end of December always stay
// in their own year.
int Week(int dayOfYear, int weekday) {
    // Day number of the Monday that starts this week, 0 or below if it lies in the year before.
    // For a Thursday 1 January it is 1 - 3 = -2; adding 7 moves on to the year's first Monday, day
    // 5, with the count starting one week lower.
    int monday = dayOfYear - weekday;
    int week = 1;
    if (monday < 0) {
        monday += 7;
        week = 0;
    }
    week += monday / 7;
    // A first Monday on day 5 or 6 leaves a Thursday before it, so the days ahead of it are week 1
    // already. Thursday 1 January reaches 5 and gets week 1; Friday 1 January reaches 4 and stays
    // at 0.
    if (monday % 7 > 4)
        ++week;
    return week;
}

int Weekday(struct tm const& tm) { return (tm.tm_wday + 6) % 7; }  // Monday 0 .. Sunday 6

int Week(struct tm const& tm) {
    int const week = Week(tm.tm_yday + 1, Weekday(tm));
    if (week != 0)
        return week;
    // 31 December of the year before.
    int const year = tm.tm_year + 1900 - 1;
    bool const leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Steps back from the given day to find the weekday of 31 December. The 7 * 53 = 371 keeps the
    // dividend from going negative without changing the remainder: for Friday 1 January, (4 - 1 +
    // 371) % 7 = 3, a Thursday.
    return Week(leap ? 366 : 365, (Weekday(tm) - (tm.tm_yday + 1) + 7 * 53) % 7);
}

// The year a week text names: the days before the year's first full week count to the year before.
int WeekYear(struct tm const& tm) {
    // Picks the same days that the week count numbers 0, a Friday to Sunday at the start of
    // January. Saturday 2 January gives 5 - 2 = 3 and belongs to the year before; Thursday 1
    // January gives 3 - 1 = 2 and stays.
    int const day = tm.tm_yday + 1;
    return tm.tm_year + 1900 - (day <= 3 && Weekday(tm) - day >= 3 ? 1 : 0);
}

}  // namespace

namespace Kalender {

int TagImJahr() { return TagImJahr(CTime::GetCurrentTime()); }

int TagImJahr(CTime t) {
    struct tm tm {};
    return BreakDown(t, tm) ? tm.tm_yday + 1 : 0;
}

int Kalenderwoche() { return Kalenderwoche(CTime::GetCurrentTime()); }

int Kalenderwoche(CTime t) {
    struct tm tm {};
    // A 0 can only mean a failed break-down, since Week() replaces its own 0 with the last week of
    // the year before.
    return BreakDown(t, tm) ? Week(tm) : 0;
}

CString KalenderwocheText() { return KalenderwocheText(CTime::GetCurrentTime()); }

CString KalenderwocheText(CTime t) {
    struct tm tm {};
    if (!BreakDown(t, tm))
        return CString();
    CString text;
    // Year and week must come from matching rules: Friday 1 January 2021 gives "2020-53".
    text.Format(L"%d-%02d", WeekYear(tm), Week(tm));
    return text;
}

}  // namespace Kalender

namespace DateTimeFormat_Imp {

CString UserDefaultFormat(CTime t, dtf_style_t style) {
    constexpr int kMaxLength = 198;
    struct tm tm {};
    if (!BreakDown(t, tm))
        return CString();
    CString text;
    // This style ignores the user's settings; its zero-padded fields, largest unit first, make
    // text order equal to time order for four-digit years.
    if (style == dtf_sortable) {
        text.Format(L"%04d-%02d-%02d.%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                    tm.tm_min, tm.tm_sec);
        return text;
    }
    text = platform::FormatTm(platform::UserShortDateFormat(), tm);
    // Without a date the whole text is given up, so a time never stands alone.
    if (text.IsEmpty())
        return text;
    text += L"   ";
    text += platform::FormatTm(platform::UserTimeFormat(style != dtf_date_time_min), tm);
    // A CTime has no milliseconds.
    if (style == dtf_date_time_ms)
        text += L".000";
    if (text.GetLength() > kMaxLength)
        text.Truncate(kMaxLength);
    return text;
}

}  // namespace DateTimeFormat_Imp

namespace DateTimeFormat {

namespace {

constexpr int kBufferLength = 128;
constexpr int kLongText = 400;
// Separate buffers let one expression use a result of SecondsToHMS() and one of SecondsToDHMS(),
// but not two results of the same function.
thread_local wchar_t t_hms[kBufferLength];
thread_local wchar_t t_dhms[kBufferLength];

long long Rounded(double x) { return static_cast<long long>(x + 0.5); }

// The fraction part of SecondsToDHMS, from the fraction f of a second.
std::wstring FractionText(double f, unsigned int decimals) {
    // Room for the digits of any double, for many decimals.
    wchar_t text[kLongText] = L"";
    if (decimals == 0)
        return text;
    if (decimals <= 4) {
        static wchar_t const* const formats[] = {L".%d", L".%02d", L".%03d", L".%04d"};
        // The padding keeps leading zeros: 0.05 with two decimals is 5 and must read ".05".
        std::swprintf(text, kLongText, formats[decimals - 1], static_cast<int>(Rounded(f * std::pow(10.0, decimals))));
        return text;
    }
    if (decimals <= 7) {
        // Thousandths, a thin space, then the remaining digits.
        static wchar_t const* const formats[] = {L".%03d\u2009%02d", L".%03d\u2009%03d", L".%03d\u2009%04d"};
        long long n = Rounded(f * std::pow(10.0, decimals));
        // For five decimals the split is 100, so 0.12345 becomes 12345 and then 123 and 45. The
        // second width in each format equals decimals - 3.
        long long split = static_cast<long long>(std::pow(10.0, decimals - 3));
        std::swprintf(text, kLongText, formats[decimals - 5], static_cast<int>(n / split), static_cast<int>(n % split));
        return text;
    }
    // Stays in floating point, as the scaled value may exceed a 64-bit integer, for example with
    // 20 decimals.
    std::swprintf(text, kLongText, L".%.0f", std::floor(f * std::pow(10.0, decimals) + 0.5));
    return text;
}

}  // namespace

CString SortableDateTime(CTime t) { return DateTimeFormat_Imp::UserDefaultFormat(t, DateTimeFormat_Imp::dtf_sortable); }

bool FormatTimeWithMilliseconds(CString& out, SYSTEMTIME const& time) {
    // Just the time of day is checked; a month or day of 0 is replaced below by the first one. On
    // failure the caller's string is left unchanged.
    if (time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999)
        return false;
    struct tm tm {};
    tm.tm_year = time.wYear - 1900;
    tm.tm_mon = time.wMonth > 0 ? time.wMonth - 1 : 0;
    tm.tm_mday = time.wDay > 0 ? time.wDay : 1;
    tm.tm_wday = time.wDayOfWeek % 7;
    tm.tm_hour = time.wHour;
    tm.tm_min = time.wMinute;
    tm.tm_sec = time.wSecond;
    CString text = platform::FormatTm(platform::UserTimeFormat(true), tm);
    if (text.IsEmpty())
        return false;
    text.AppendFormat(L".%3.3d", static_cast<int>(time.wMilliseconds));
    out = text;
    return true;
}

wchar_t const* SecondsToHMS(unsigned int seconds) {
    // 3725 seconds give 1, 62 % 60 = 2 and 5, shown as "1 : 02 : 05"; 65 seconds give "1 : 05".
    unsigned int h = seconds / 3600;
    unsigned int m = seconds / 60 % 60;
    unsigned int s = seconds % 60;
    if (h > 0)
        std::swprintf(t_hms, kBufferLength, L"%u : %02u : %02u", h, m, s);
    else if (m > 0)
        std::swprintf(t_hms, kBufferLength, L"%u : %02u", m, s);
    else
        std::swprintf(t_hms, kBufferLength, L"%02u s", s);
    return t_hms;
}

wchar_t const* SecondsToDHMS(double seconds, unsigned int decimals, double range) {
    wchar_t const* sign = L"";
    // With the sign set apart, the divisions and FractionText() work on a non-negative value. A
    // NaN fails this comparison and gets no sign.
    if (seconds < 0) {
        sign = L"\u2212";
        seconds = -seconds;
    }
    wchar_t text[2 * kLongText];
    if (!std::isfinite(seconds)) {
        // No whole seconds to lay out: the sign and "inf" or "nan".
        std::swprintf(text, 2 * kLongText, L"%ls%ls", sign, std::isnan(seconds) ? L"nan" : L"inf");
    } else if (seconds >= 9.2e18) {
        // Beyond a 64-bit count (always whole days): the day count in floating point, the time of
        // day from the exact remainder.
        double const whole = std::trunc(seconds);
        double const ofDay = std::fmod(whole, 86400.0);
        long long const time = static_cast<long long>(ofDay);
        std::swprintf(text, 2 * kLongText, L"%ls%.0fd%02lld:%02lld:%02lld%ls", sign,
                      std::nearbyint((whole - ofDay) / 86400.0), time / 3600, time / 60 % 60, time % 60,
                      FractionText(seconds - whole, decimals).c_str());
    } else {
        long long whole = static_cast<long long>(seconds);
        std::wstring fraction = FractionText(seconds - static_cast<double>(whole), decimals);
        long long s = whole % 60;
        long long minutes = whole / 60 % 60;
        long long hours = whole / 3600 % 24;
        long long days = whole / 86400;
        wchar_t const* p = fraction.c_str();
        // Below one day the range picks the layout, not the value, so texts made for one range
        // look alike. 75 seconds read "75" for a range of 60, "1:15" for 300, "01:15" for 900 and
        // "0:01:15" for 7200. From one day on the range no longer matters: 90061 seconds read
        // "1d01:01:01".
        if (days >= 1)
            std::swprintf(text, 2 * kLongText, L"%ls%lldd%02lld:%02lld:%02lld%ls", sign, days, hours, minutes, s, p);
        else if (range > 5400)
            std::swprintf(text, 2 * kLongText, L"%ls%lld:%02lld:%02lld%ls", sign, hours, minutes, s, p);
        else if (range >= 600)
            std::swprintf(text, 2 * kLongText, L"%ls%02lld:%02lld%ls", sign, hours * 60 + minutes, s, p);
        else if (range > 90)
            std::swprintf(text, 2 * kLongText, L"%ls%lld:%02lld%ls", sign, hours * 60 + minutes, s, p);
        else
            std::swprintf(text, 2 * kLongText, L"%ls%lld%ls", sign, whole, p);
    }
    // The text lies in the buffer of 128 characters; a longer one is cut.
    std::wcsncpy(t_dhms, text, kBufferLength - 1);
    // wcsncpy writes no terminator when the text fills the space it was given.
    t_dhms[kBufferLength - 1] = L'\0';
    return t_dhms;
}

void GenerateTimezoneList(std::map<int, CString>& list) {
    // The keys are the minutes to add to local time to reach UTC, so west is positive: UTC -5h is
    // 300 and UTC +5:30h is -330.
    static std::pair<int, wchar_t const*> const zones[] = {
        {660, L"UTC -11h W"},
        {600, L"UTC -10h W"},
        {540, L"UTC -9h W"},
        {480, L"UTC -8h W (PST)"},
        {420, L"UTC -7h W (MST)"},
        {360, L"UTC -6h W (CST)"},
        {300, L"UTC -5h W (EST)"},
        {270, L"UTC -4:30h W (Venezuela)"},
        {240, L"UTC -4h W (AST)"},
        {210, L"UTC -3:30h W (Canada: Newfoundland)"},
        {180, L"UTC -3h W"},
        {120, L"UTC -2h W"},
        {60, L"UTC -1h W"},
        {0, L"UTC +0 (Greenwich)"},
        {-60, L"UTC +1h E (CET)"},
        {-120, L"UTC +2h E"},
        {-180, L"UTC +3h E"},
        {-210, L"UTC +3:30h E (Iran)"},
        {-240, L"UTC +4h E"},
        {-270, L"UTC +4:30h E (Afghanistan)"},
        {-300, L"UTC +5h E"},
        {-330, L"UTC +5:30h E (India)"},
        {-360, L"UTC +6h E"},
        {-390, L"UTC +6:30h E (Myanmar)"},
        {-420, L"UTC +7h E"},
        {-480, L"UTC +8h E (China)"},
        {-540, L"UTC +9h E (Korea, Japan)"},
        {-570, L"UTC +9:30h E"},
        {-600, L"UTC +10h E"},
        {-660, L"UTC +11h E"},
        {-720, L"UTC +12h E"},
    };
    list.clear();
    // The map sorts by key, so a reader going through it meets UTC +12h first and UTC -11h last,
    // the reverse of the table.
    for (auto const& [offset, text] : zones)
        list[offset] = text;
}

}  // namespace DateTimeFormat

namespace {

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t Count(FILETIME const& time) { return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime; }

}  // namespace

CTimeCalculation::CTimeCalculation(FILETIME const& time) : m_time(Count(time)) {}

CTimeCalculation& CTimeCalculation::operator=(FILETIME const& time) {
    m_time = Count(time);
    return *this;
}

CTimeCalculation& CTimeCalculation::operator+=(CTimeCalculation const& other) {
    m_time += other.m_time;
    return *this;
}

CTimeCalculation& CTimeCalculation::operator+=(FILETIME const& time) {
    m_time += Count(time);
    return *this;
}

CTimeCalculation& CTimeCalculation::operator-=(CTimeCalculation const& other) {
    m_time -= other.m_time;
    return *this;
}

CTimeCalculation& CTimeCalculation::operator-=(FILETIME const& time) {
    m_time -= Count(time);
    return *this;
}

FILETIME const& CTimeCalculation::toFileTime() const {
    // The result is a member that the next toFileTime() or toSystemTime() call overwrites, so copy
    // it to keep it. As these const calls change the object, threads sharing one need a lock.
    m_fileTime.dwLowDateTime = static_cast<DWORD>(m_time);
    m_fileTime.dwHighDateTime = static_cast<DWORD>(m_time >> 32);
    return m_fileTime;
}

SYSTEMTIME const& CTimeCalculation::toSystemTime() const {
    // The count is converted as UTC, with no shift to local time. A count that cannot be converted
    // yields all zeros, recognisable by month 0.
    if (!FileTimeToSystemTime(&toFileTime(), &m_systemTime))
        m_systemTime = SYSTEMTIME{};
    return m_systemTime;
}
