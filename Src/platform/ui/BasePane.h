#pragma once
// Anything a frame lays out around its view: docked at one side, sized by CalcFixedLayout; with
// the control-bar styles.

#include "platform/ui/PlatformUiExport.h"
#include "platform/ui/Window.h"

class CFrameWnd;

// Control-bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_BORDER_3D = 0x0080;
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_ALL = 0x0040FFFF;

class PLATFORMUI_EXPORT CBasePane : public CWnd {
    DECLARE_DYNAMIC(CBasePane)
public:
    CBasePane() = default;
    ~CBasePane() override;

    // The size the pane asks for: along its side the full length when bStretch.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Updates the state of the pane's commands against the target.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    DWORD GetPaneStyle() const { return m_dwStyle; }
    virtual void SetPaneStyle(DWORD dwNewStyle) { m_dwStyle = dwNewStyle; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { SetPaneStyle(dwStyle); }
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetEnabledAlignment() const { return m_dwDockStyle; }
    // The side the frame docks the pane at (CBRS_ALIGN_ value).
    DWORD GetCurrentAlignment() const;
    virtual BOOL IsVisible() const;
    CFrameWnd* GetDockSiteFrameWnd() const { return m_pDockSite; }
    virtual BOOL IsAutoHideMode() const { return FALSE; }
    // Whether the frame gives the pane a place now (created and shown).
    virtual bool TakesDockPlace() const;
    // Moves the pane, and what the frame lays out with it, into its place.
    virtual void MoveToDockPlace(const CRect& place);

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;

protected:
    // Joins the frame that lays the pane out (the parent frame), once created.
    void JoinDockSite();
    // Creates a bar's window of a control class and joins the frame.
    BOOL CreateBar(CWnd* pParentWnd, LPCWSTR className, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID);
    LRESULT OnIdleUpdate(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
