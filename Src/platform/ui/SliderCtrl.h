/*
 * Defines the numbers that programs and the slider's peer exchange, and the wrapper class that
 * sends them. The TBS_ styles are given at creation, the TBM_ messages go to the control, and the
 * TB_ codes come back to the parent in the low word of WM_HSCROLL or WM_VSCROLL.
 */
#pragma once
// A slider (track bar): a position in a range, with ticks.
// Its window class, styles, messages and notification codes come with it.

#include "platform/ui/PlatformUiExport.h"
#include "platform/ui/Window.h"

#define TRACKBAR_CLASS L"msctls_trackbar32"

constexpr DWORD TBS_AUTOTICKS = 0x1;
constexpr DWORD TBS_VERT = 0x2;
constexpr DWORD TBS_HORZ = 0x0;
// Has the same bit as TBS_LEFT; the orientation tells which side is meant.
constexpr DWORD TBS_TOP = 0x4;
constexpr DWORD TBS_BOTTOM = 0x0;
constexpr DWORD TBS_LEFT = 0x4;
constexpr DWORD TBS_RIGHT = 0x0;
constexpr DWORD TBS_BOTH = 0x8;
constexpr DWORD TBS_NOTICKS = 0x10;
constexpr DWORD TBS_ENABLESELRANGE = 0x20;
constexpr DWORD TBS_FIXEDLENGTH = 0x40;
constexpr DWORD TBS_NOTHUMB = 0x80;
constexpr DWORD TBS_TOOLTIPS = 0x100;
// Numbers from WM_USER up have a meaning only within one window class, so these must be sent to a
// track bar alone.
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETTIC = WM_USER + 4;
constexpr UINT TBM_SETPOS = WM_USER + 5;
constexpr UINT TBM_SETRANGE = WM_USER + 6;
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
constexpr UINT TBM_CLEARTICS = WM_USER + 9;
constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
constexpr UINT TB_LINEUP = 0;
constexpr UINT TB_LINEDOWN = 1;
constexpr UINT TB_PAGEUP = 2;
constexpr UINT TB_PAGEDOWN = 3;
constexpr UINT TB_THUMBPOSITION = 4;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_TOP = 6;
constexpr UINT TB_BOTTOM = 7;
// Follows every other code except TB_THUMBTRACK, so a parent can wait for it to act once per
// change.
constexpr UINT TB_ENDTRACK = 8;

class PLATFORMUI_EXPORT CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Current also inside the parent's scroll handler, as the slider stores the position before it
    // notifies.
    int GetPos() const;
    void SetPos(int nPos);
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    int SetPageSize(int nSize);
    int GetPageSize() const;
    int SetLineSize(int nSize);
    int GetLineSize() const;
    void SetTicFreq(int nFreq);
    BOOL SetTic(int nTic);
    void ClearTics(BOOL bRedraw = FALSE);
};
