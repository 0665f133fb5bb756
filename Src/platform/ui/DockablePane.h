#pragma once
// A docking pane with a caption, docked at one side of its frame, with the docking-pane styles.

#include "platform/ui/BasePane.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/PlatformUiExport.h"

// Docking-pane styles.
constexpr DWORD AFX_CBRS_FLOAT = 0x1;
constexpr DWORD AFX_CBRS_AUTOHIDE = 0x2;
constexpr DWORD AFX_CBRS_RESIZE = 0x4;
constexpr DWORD AFX_CBRS_CLOSE = 0x8;
constexpr DWORD AFX_CBRS_AUTO_ROLLUP = 0x10;
constexpr DWORD AFX_CBRS_REGULAR_TABS = 0x20;
constexpr DWORD AFX_CBRS_OUTLOOK_TABS = 0x40;
constexpr DWORD AFX_DEFAULT_DOCKING_PANE_STYLE = AFX_CBRS_FLOAT | AFX_CBRS_CLOSE | AFX_CBRS_RESIZE | AFX_CBRS_AUTOHIDE;

class PLATFORMUI_EXPORT CDockablePane : public CBasePane {
    DECLARE_DYNAMIC(CDockablePane)
public:
    CDockablePane();
    ~CDockablePane() override;

    // A pane with a caption, docked at the side its style names (CBRS_LEFT ...), of the given
    // size across that side.
    virtual BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper, UINT nID,
                        DWORD dwStyle, DWORD dwTabbedStyle = AFX_CBRS_REGULAR_TABS,
                        DWORD dwControlBarStyle = AFX_DEFAULT_DOCKING_PANE_STYLE, CCreateContext* pContext = nullptr);
    virtual BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper, UINT nID,
                        DWORD dwStyle, DWORD dwTabbedStyle = AFX_CBRS_REGULAR_TABS,
                        DWORD dwControlBarStyle = AFX_DEFAULT_DOCKING_PANE_STYLE);
    virtual void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate);
    BOOL IsVisible() const override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Lays out the pane's children; derived panes override it.
    virtual void AdjustLayout() {}
    // Caption height in pixels (the strip above the client area).
    int GetCaptionHeight() const;
    DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CSize m_sizeDefault{200, 200};
    DWORD m_dwControlBarStyle = 0;
};
