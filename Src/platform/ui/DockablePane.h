#pragma once
// A docking pane with a caption, docked at one side of its frame, with the docking-pane styles.

#include "platform/ui/BasePane.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/PlatformUiExport.h"

#include <memory>
#include <vector>

// Docking-pane styles.
constexpr DWORD AFX_CBRS_FLOAT = 0x1;
constexpr DWORD AFX_CBRS_AUTOHIDE = 0x2;
constexpr DWORD AFX_CBRS_RESIZE = 0x4;
constexpr DWORD AFX_CBRS_CLOSE = 0x8;
constexpr DWORD AFX_CBRS_AUTO_ROLLUP = 0x10;
constexpr DWORD AFX_CBRS_REGULAR_TABS = 0x20;
constexpr DWORD AFX_CBRS_OUTLOOK_TABS = 0x40;
// How a pane came to be docked.
enum AFX_DOCK_METHOD {
    DM_UNKNOWN,
    DM_MOUSE,
    DM_DBL_CLICK,
    DM_SHOW,
    DM_RECT,
    DM_STANDARD
};

class CDockablePaneTabStrip;

namespace platform::ui {
class PaneDrag;
}

// How panes are docked by dragging their caption: DT_SMART shows markers at the frame's sides to
// drop the pane on; the other modes dock a pane dropped near a side.
enum AFX_DOCK_TYPE {
    DT_UNDEFINED = 0,
    DT_IMMEDIATE = 1,
    DT_STANDARD = 2,
    DT_SMART = 0x80
};
enum AFX_SMARTDOCK_THEME {
    AFX_SDT_DEFAULT = 0,
    AFX_SDT_VS2005 = 1,
    AFX_SDT_VS2008 = 2
};

class PLATFORMUI_EXPORT CDockingManager {
public:
    static void SetDockingMode(AFX_DOCK_TYPE dockMode, AFX_SMARTDOCK_THEME theme = AFX_SDT_DEFAULT);
    static AFX_DOCK_TYPE GetDockingMode();
};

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
    // Shows or hides the pane. A hidden pane of a tab group loses its tab until it is shown
    // again, then as the shown tab.
    virtual void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate);
    // Whether the pane is open: shown, or in a shown tab group with its tab.
    bool IsPaneOpen() const;
    // The pane a window stands in: its nearest parent that is a dockable pane (null in none).
    static CDockablePane* Containing(CWnd* child);
    // The small icon (bBigIcon false) shows before the caption and on the pane's tab.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    BOOL IsVisible() const override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Lays out the pane's children; derived panes override it.
    virtual void AdjustLayout() {}
    // The pane's size while docked: across its side the width (left, right) or the height (top,
    // bottom) that the frame gives it; dragging the bar at its inner edge changes it.
    CSize GetDockSize() const { return m_sizeDefault; }
    void SetDockSize(CSize size) { m_sizeDefault = size; }
    // Caption height in pixels (the strip above the client area).
    int GetCaptionHeight() const;
    DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }

    // Tabbed panes. The pane joins the tab group of pTabControlBarAttachTo (which starts one
    // when alone): the group takes the first pane's place, with a tab per pane along its bottom,
    // and shows the pane of the chosen tab. Shown at once when bSetActive. Returns the group's
    // first pane, also through ppTabbedControlBar; null when the pane cannot join.
    CDockablePane* AttachToTabWnd(CDockablePane* pTabControlBarAttachTo, AFX_DOCK_METHOD dockMethod,
                                  BOOL bSetActive = TRUE, CDockablePane** ppTabbedControlBar = nullptr);
    // The pane leaves its tab group and takes a place of its own again.
    void DetachFromTabWnd();
    BOOL IsTabbed() const { return m_tabHost != nullptr; }
    // The group's first pane (this pane when it is in no group).
    CDockablePane* GetTabGroupHost() const { return m_tabHost ? m_tabHost : const_cast<CDockablePane*>(this); }
    // The panes of this pane's group in tab order (empty when in none).
    std::vector<CDockablePane*> GetTabGroup() const;
    // The panes of the group that have a tab (not hidden), in tab order (the host only).
    std::vector<CDockablePane*> OpenTabPanes() const;
    // The index of the shown tab of the pane's group (-1 when in none).
    int GetActiveTab() const;
    // Shows the pane of tab nTab of the pane's group.
    BOOL SetActiveTab(int nTab);
    // The group's tab control (null when in none).
    CWnd* GetTabStrip() const;
    bool TakesDockPlace() const override;
    void MoveToDockPlace(const CRect& place) override;

    // Floating (control-bar style AFX_CBRS_FLOAT): the pane leaves its place and tab group for a
    // window of its own at rectFloat (screen). A double click on the caption floats a docked
    // pane and docks a floating one at its last side; dragging the caption docks the pane at
    // the side it is dropped on, else floats it there.
    virtual BOOL FloatPane(CRect rectFloat, AFX_DOCK_METHOD dockMethod = DM_UNKNOWN, bool bShow = true);
    // Docks the pane at a side of its frame (CBRS_ALIGN_ value) again, from floating or
    // auto-hidden.
    BOOL DockToFrameWindow(DWORD dwAlignment);
    BOOL IsFloating() const { return m_floatWnd != nullptr; }
    // The window a floating pane sits in (null while docked).
    CWnd* GetParentMiniFrame() const;

    // Auto-hide (control-bar style AFX_CBRS_AUTOHIDE, a side the frame enabled with
    // EnableAutoHidePanes): the pane gives up its place for a button on the frame's strip at
    // that side; the button slides it out over the view and in again. The caption's pin button
    // switches between the two.
    void SetAutoHideMode(BOOL bMode, DWORD dwAlignment);
    BOOL IsAutoHideMode() const override;
    // Slides an auto-hidden pane out (shown beside its strip, over the view) or in.
    void Slide(BOOL bSlideOut);
    BOOL IsSlidOut() const;
    // Whether the caption shows the pin (docked or auto-hidden at a side that allows it).
    bool CanAutoHide() const;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnDestroy();
    // The caption's mouse input (screen points): press, moves with the button down, release,
    // double click; the pin button comes as a release at HTMAXBUTTON.
    LRESULT OnCaptionDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptionMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptionUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptionDoubleClick(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowTabGroup();
    // The group's tabs again, one per open pane (the host only).
    void RefillTabStrip();
    // Hidden by ShowPane while in a tab group.
    bool m_closedInGroup = false;
    // Tells the caption whether to show the pin, pinned or not.
    void ShowPin();
    friend class platform::ui::PaneDrag;
    friend class CFrameWnd;
    std::unique_ptr<CWnd> m_floatWnd;
    std::unique_ptr<platform::ui::PaneDrag> m_drag;
    CRect m_floatRect;  // where the pane floated last (screen; empty: never)
    DWORD m_lastDockSide = 0;
    bool m_autoHide = false;
    // Set on every pane of a group: its first pane. The first pane holds the list and the tabs.
    CDockablePane* m_tabHost = nullptr;
    std::vector<CDockablePane*> m_tabPanes;
    std::unique_ptr<CDockablePaneTabStrip> m_tabStrip;
    int m_activeTab = 0;
    CSize m_sizeDefault{200, 200};
    DWORD m_dwControlBarStyle = 0;
};
