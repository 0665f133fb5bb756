/*
 * Declares the scroll bar's class name, its styles and a thin wrapper whose calls go to the CWnd
 * functions of the same purpose. Each scrolling call passes SB_CTL, which means the control itself
 * and not a standard bar at a window's edge.
 */
#pragma once
// A scroll bar control.
// Its window class, styles, messages and notification codes come with it.

#include "platform/ui/PlatformUiExport.h"
#include "platform/ui/Window.h"

#define WC_SCROLLBAR L"ScrollBar"

// Zero, so it can't be tested as a bit: a bar is horizontal when SBS_VERT is missing.
constexpr DWORD SBS_HORZ = 0x0;
constexpr DWORD SBS_VERT = 0x1;
constexpr DWORD SBS_SIZEGRIP = 0x10;
constexpr DWORD SBS_SIZEBOX = 0x8;
// Alignment within the given rectangle: the bar keeps its rectangle here.
constexpr DWORD SBS_BOTTOMALIGN = 0x4;
constexpr DWORD SBS_RIGHTALIGN = 0x4;

class PLATFORMUI_EXPORT CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Hides the CWnd function of the same name, hence the qualified call.
    int GetScrollPos() const { return CWnd::GetScrollPos(SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return CWnd::SetScrollPos(SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { CWnd::GetScrollRange(SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) {
        CWnd::SetScrollRange(SB_CTL, nMinPos, nMaxPos, bRedraw);
    }
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) {
        return CWnd::SetScrollInfo(SB_CTL, lpScrollInfo, bRedraw);
    }
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) {
        return CWnd::GetScrollInfo(SB_CTL, lpScrollInfo, nMask);
    }
    void ShowScrollBar(BOOL bShow = TRUE) { ShowWindow(bShow ? SW_SHOW : SW_HIDE); }
};
