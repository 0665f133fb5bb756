#pragma once
// The feature pack's menu bar. Created without a gripper it is a pane over the frame's own menu:
// hiding it takes the menu off the frame, showing it puts the menu back; ResetAll shows the
// frame's default menu again. Created with a gripper (CBRS_GRIPPER, as in the default toolbar
// style) it is a bar of its own that shows the frame's menu in place of the frame's menu row:
// docked at any side its frame and the bar allow, or floating in a small window of its own. A
// double click on the gripper floats a docked bar and docks a floating one at its last side;
// dragging the gripper docks the bar at the side of the frame it is dropped near, else floats
// it there. The frame's layout (CFrameWnd::SaveLayout) keeps where the bar is.
//
// Personalised menus: once basic commands are set, the bar's menus open shortened, with the
// basic commands and the commands used often (at least kFrequentPercent of all the commands
// chosen from the bar's menus) only, and an expand entry at their end. Choosing the expand entry,
// or leaving the menu open for kExpandDelayMs, shows every item; the submenus opened from there
// show all of theirs too. A submenu without any item to show is left out itself. The usage
// counts live with the frame's layout; ResetUsageData forgets them.

#include "platform/ui/ControlBar.h"
#include "platform/ui/Menu.h"

#include "platform/ui/PlatformUiExport.h"

#include <map>
#include <memory>
#include <vector>

constexpr UINT AFX_IDW_MENUBAR = 0xE807;

class PLATFORMUI_EXPORT CMFCMenuBar : public CControlBar {
    DECLARE_DYNAMIC(CMFCMenuBar)
public:
    static constexpr int kExpandDelayMs = 2500;
    static constexpr int kFrequentPercent = 5;

    CMFCMenuBar();
    ~CMFCMenuBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_MENUBAR);
    // The menu to show (a copy of the frame's default menu when null); the bar keeps the handle.
    void CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu = FALSE, BOOL bForceUpdate = FALSE);
    HMENU GetHMenu() const { return m_menu; }
    HMENU GetDefaultMenu() const { return m_defaultMenu; }
    // Shows the default menu again.
    void ResetAll();
    void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate);
    BOOL IsVisible() const override;
    bool TakesDockPlace() const override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    static void SetShowAllCommands(BOOL bShowAllCommands = TRUE) { s_showAll = bShowAllCommands; }
    static BOOL IsShowAllCommands() { return s_showAll; }

    // A bar of its own (created with a gripper) rather than the frame's menu row.
    bool IsDockingBar() const { return m_ownBar; }
    // Floats the bar at rectFloat (screen; empty: beside where it is); FALSE for a bar that is
    // the frame's menu row.
    BOOL FloatPane(CRect rectFloat);
    // Docks the bar at a side of its frame (CBRS_ALIGN_ value) the frame and the bar allow.
    BOOL DockToFrameWindow(DWORD dwAlignment);
    BOOL IsFloating() const { return m_floatWnd != nullptr; }
    CWnd* GetParentMiniFrame() const { return m_floatWnd.get(); }
    // Where the bar floated last (screen; empty: never) and the side it was docked at last.
    CRect GetFloatRect() const { return m_floatRect; }
    DWORD GetLastDockSide() const { return m_lastDockSide ? m_lastDockSide : GetCurrentAlignment(); }
    // Sizes the floating window so that its client area takes the entries in one row.
    void FitFloatWindow();
    // The width of the gripper at the bar's start (left, or top when docked at a side).
    static constexpr int kGripper = 9;

    // The commands personalised menus always show (empty: menus are not personalised).
    static void SetBasicCommands(const std::vector<UINT>& commands);
    static const std::vector<UINT>& GetBasicCommands();
    static bool IsBasicCommand(UINT nID);
    // Personalised menus on or off (on by default); off, every menu shows all its items.
    static void SetRecentlyUsedMenus(BOOL bOn = TRUE) { s_recentlyUsed = bOn; }
    static BOOL IsRecentlyUsedMenus() { return s_recentlyUsed; }
    // Whether a shortened menu leaves the command out: personalised menus, neither a basic
    // command nor one used often.
    static bool IsCommandRarelyUsed(UINT nID);
    // Counts a command chosen from the bar's menus.
    static void AddCommandUsage(UINT nID);
    static int GetCommandUsage(UINT nID);
    static void ResetUsageData();
    // The usage counts as one settings value ("id:count id:count ..."), and back; a value that
    // cannot be read leaves no counts and gives false.
    static CString UsageText();
    static bool ReadUsageText(const CString& text);

    // For tests and the unattended runs: opens the menu of the bar's top-level entry nIndex as a
    // click would (not waiting for it to close); what the open menu shows; its expand entry;
    // choosing one of its commands (or of its submenus).
    BOOL OpenMenu(int nIndex);
    // The visible entries of the open menu, in order: a command's id, 0 for a separator,
    // -1 (as UINT) for a submenu. Empty while no menu of the bar is open.
    std::vector<UINT> OpenMenuItems() const;
    // The visible command ids of the open menu's submenu at position nIndex of the visible entries.
    std::vector<UINT> OpenSubmenuItems(int nIndex) const;
    bool OpenMenuCanExpand() const;
    BOOL ExpandOpenMenu();
    BOOL ChooseFromOpenMenu(UINT nID);
    void CloseOpenMenu();

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    friend class CFrameWnd;
    void Apply();
    void ShowMenu(HMENU menu);
    bool InGripper(CPoint point) const;
    void DropAt(CPoint screen);
    HMENU m_menu = nullptr;
    HMENU m_defaultMenu = nullptr;
    BOOL m_shown = TRUE;
    bool m_ownBar = false;
    HWND m_hostFrame = nullptr;
    std::unique_ptr<CWnd> m_floatWnd;
    CRect m_floatRect;
    DWORD m_lastDockSide = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    CPoint m_pressAt;
    static BOOL s_showAll;
    static BOOL s_recentlyUsed;
};
