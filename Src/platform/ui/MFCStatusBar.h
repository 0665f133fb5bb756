#pragma once
// CMFCStatusBar: the feature pack's status bar. Beyond the text panes of CStatusBar a pane may
// show a bitmap (drawn left of its text, with one colour transparent; the pane grows by the
// bitmap's width), a tool tip and a progress bar in place of its text.

#include "platform/ui/Frame.h"

#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CMFCStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CMFCStatusBar)
public:
    CMFCStatusBar();
    ~CMFCStatusBar() override;

    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    // The width without the bitmap.
    void SetPaneWidth(int nIndex, int cx);
    int GetPaneWidth(int nIndex) const;

    // A null bitmap removes the icon. The bitmap stays the caller's and must live while shown.
    void SetPaneIcon(int nIndex, HBITMAP hBmp, COLORREF clrTransparent = RGB(255, 0, 255), BOOL bUpdate = TRUE);
    HBITMAP GetPaneIcon(int nIndex) const;
    COLORREF GetPaneIconTransparency(int nIndex) const;

    void SetTipText(int nIndex, LPCTSTR pszTipText);
    CString GetTipText(int nIndex) const;

    // Shows a progress bar of nTotal steps in the pane (no text unless bDisplayText); colours
    // of -1 are the defaults. A negative total removes the bar.
    void EnablePaneProgressBar(int nIndex, long nTotal = 100, BOOL bDisplayText = FALSE, COLORREF clrBar = -1,
                               COLORREF clrBarDest = -1, COLORREF clrProgressText = -1);
    void SetPaneProgress(int nIndex, long nCurr, BOOL bUpdate = TRUE);
    long GetPaneProgress(int nIndex) const;
    // -1 while the pane shows no progress bar.
    long GetPaneProgressTotal(int nIndex) const;

    void EnablePaneDoubleClick(BOOL bEnable = TRUE) { m_doubleClick = bEnable; }
    BOOL IsPaneDoubleClickEnabled() const { return m_doubleClick; }
    void InvalidatePaneContent(int nIndex);

    struct Extra {
        int width = 0;
        HBITMAP icon = nullptr;
        COLORREF transparent = RGB(255, 0, 255);
        CString tip;
        long total = -1;
        long position = 0;
        BOOL progressText = FALSE;
    };

private:
    void Apply(int nIndex);
    Extra* ExtraOf(int nIndex);
    const Extra* ExtraOf(int nIndex) const;
    std::vector<Extra> m_extras;
    BOOL m_doubleClick = FALSE;
};
