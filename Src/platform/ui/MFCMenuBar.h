#pragma once
// The feature pack's menu bar: a pane that shows a menu on its frame. Hiding it takes the menu off
// the frame, showing it puts the menu back; ResetAll shows the frame's default menu again.

#include "platform/ui/ControlBar.h"
#include "platform/ui/Menu.h"

#include "platform/ui/PlatformUiExport.h"

constexpr UINT AFX_IDW_MENUBAR = 0xE807;

class PLATFORMUI_EXPORT CMFCMenuBar : public CControlBar {
    DECLARE_DYNAMIC(CMFCMenuBar)
public:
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
    BOOL IsVisible() const override { return m_shown; }
    bool TakesDockPlace() const override { return false; }
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(0, 0); }
    static void SetShowAllCommands(BOOL bShowAllCommands = TRUE) { s_showAll = bShowAllCommands; }
    static BOOL IsShowAllCommands() { return s_showAll; }

private:
    void Apply();
    HMENU m_menu = nullptr;
    HMENU m_defaultMenu = nullptr;
    BOOL m_shown = TRUE;
    static BOOL s_showAll;
};
