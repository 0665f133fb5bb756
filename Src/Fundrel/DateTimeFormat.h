#pragma once
// Calendar and time texts: day of the year and calendar week, dates and times in the user's
// regional format or a fixed sortable form, durations, the time-zone list, and arithmetic on
// file times (100-nanosecond intervals since 1 January 1601, UTC).

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <map>
#include "Fundrel/FundrelExport.h"

// Day of the year and calendar week in local time (weeks after ISO 8601: week 1 holds the
// year's first Thursday, and the last days of December may fall into week 1 of the next year).
namespace Kalender {

FUNDREL_EXPORT int TagImJahr();
FUNDREL_EXPORT int TagImJahr(CTime t);
FUNDREL_EXPORT int Kalenderwoche();
FUNDREL_EXPORT int Kalenderwoche(CTime t);
// "<year of the week>-<week>", for example "2024-07".
FUNDREL_EXPORT CString KalenderwocheText();
FUNDREL_EXPORT CString KalenderwocheText(CTime t);

}  // namespace Kalender

namespace DateTimeFormat_Imp {

enum dtf_style_t {
    dtf_date_time_ms = 0,   // short date, three blanks, time with seconds and ".000"
    dtf_date_time_sec = 1,  // short date, three blanks, time with seconds
    dtf_date_time_min = 2,  // short date, three blanks, time without seconds
    dtf_sortable = 3,       // "2024-03-07.14:05:09", whatever the user's settings
};

// t in local time and the given style; empty when t cannot be broken down or its date formatted.
FUNDREL_EXPORT CString UserDefaultFormat(CTime t, dtf_style_t style);

}  // namespace DateTimeFormat_Imp

namespace DateTimeFormat {

FUNDREL_EXPORT CString SortableDateTime(CTime t);
// The user's time with seconds, then ".mmm"; false when the time cannot be formatted.
FUNDREL_EXPORT bool FormatTimeWithMilliseconds(CString& out, SYSTEMTIME const& time);
// The texts lie in a buffer of the calling thread, valid until its next call.
FUNDREL_EXPORT wchar_t const* SecondsToHMS(unsigned int seconds);
// A signed duration with days, `decimals` fraction digits and a layout chosen by `range`
// (a time span in seconds).
FUNDREL_EXPORT wchar_t const* SecondsToDHMS(double seconds, unsigned int decimals, double range);
// Offsets in minutes of UTC minus local time (west positive) and their texts.
FUNDREL_EXPORT void GenerateTimezoneList(std::map<int, CString>& list);

}  // namespace DateTimeFormat

// Arithmetic on file times.
class FUNDREL_EXPORT CTimeCalculation {
public:
    CTimeCalculation() = default;
    CTimeCalculation(FILETIME const& time);
    CTimeCalculation& operator=(FILETIME const& time);

    CTimeCalculation& operator+=(CTimeCalculation const& other);
    CTimeCalculation& operator+=(FILETIME const& time);
    CTimeCalculation& operator-=(CTimeCalculation const& other);
    CTimeCalculation& operator-=(FILETIME const& time);

    FILETIME const& toFileTime() const;
    // Calendar fields of the time in UTC.
    SYSTEMTIME const& toSystemTime() const;
    int64_t toFileTimeTics() const { return static_cast<int64_t>(m_time); }

private:
    uint64_t m_time = 0;
    mutable FILETIME m_fileTime{};
    mutable SYSTEMTIME m_systemTime{};
};
