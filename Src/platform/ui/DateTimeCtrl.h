#pragma once
// The date and time picker: one date or, with DTS_TIMEFORMAT, one time of day, edited in place.
// Its window class, styles and messages come with it. A change by the user is reported to the
// parent as DTN_DATETIMECHANGE.

#include "platform/core/Time.h"
#include "platform/ui/PlatformUiExport.h"
#include "platform/ui/Window.h"

#define DATETIMEPICK_CLASS L"SysDateTimePick32"

constexpr DWORD DTS_SHORTDATEFORMAT = 0x0;
constexpr DWORD DTS_UPDOWN = 0x1;
constexpr DWORD DTS_LONGDATEFORMAT = 0x4;
constexpr DWORD DTS_TIMEFORMAT = 0x9;
constexpr UINT DTM_GETSYSTEMTIME = 0x1001;
constexpr UINT DTM_SETSYSTEMTIME = 0x1002;
constexpr UINT DTM_SETRANGE = 0x1004;
constexpr WPARAM GDTR_MIN = 0x1;
constexpr WPARAM GDTR_MAX = 0x2;
constexpr WPARAM GDT_ERROR = WPARAM(-1);
constexpr WPARAM GDT_VALID = 0;
constexpr WPARAM GDT_NONE = 1;
constexpr UINT DTN_DATETIMECHANGE = UINT(-759);

class CDataExchange;

class PLATFORMUI_EXPORT CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // GDT_VALID with the shown date and time.
    DWORD GetTime(LPSYSTEMTIME pTimeDest) const;
    BOOL SetTime(const SYSTEMTIME* pTimeNew);
    // The shown date and time as local time; GDT_ERROR when it is no valid time value.
    DWORD GetTime(CTime& timeDest) const;
    BOOL SetTime(const CTime& timeNew);
    // The earliest and latest time the picker takes (either may be null for no limit); a time
    // set outside them is refused, as the user cannot go past them.
    BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
};

// The picker's date and time exchanged with a local time; a time that neither side can show is
// not taken (the other side keeps its own).
PLATFORMUI_EXPORT void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);
