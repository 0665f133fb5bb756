#pragma once
// A rebar: a control bar holding other bars (toolbars, dialog bars) as bands. Bands sit side by
// side in rows, each band with a gripper when asked for; a band starts a new row when it asks
// for one or no longer fits. The bands' bars are updated and report through the rebar to its
// owner as if the frame held them itself.

#include "platform/ui/ControlBar.h"
#include "platform/ui/FrameIds.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/PlatformUiExport.h"

#include <vector>

// Rebar control styles.
constexpr DWORD RBS_TOOLTIPS = 0x0100;
constexpr DWORD RBS_VARHEIGHT = 0x0200;
constexpr DWORD RBS_BANDBORDERS = 0x0400;
constexpr DWORD RBS_FIXEDORDER = 0x0800;
constexpr DWORD RBS_AUTOSIZE = 0x2000;
// Band styles.
constexpr UINT RBBS_BREAK = 0x0001;
constexpr UINT RBBS_FIXEDSIZE = 0x0002;
constexpr UINT RBBS_CHILDEDGE = 0x0004;
constexpr UINT RBBS_HIDDEN = 0x0008;
constexpr UINT RBBS_FIXEDBMP = 0x0020;
constexpr UINT RBBS_NOGRIPPER = 0x0100;
constexpr UINT RBBS_GRIPPERALWAYS = 0x0080;
// What REBARBANDINFO carries.
constexpr UINT RBBIM_STYLE = 0x0001;
constexpr UINT RBBIM_COLORS = 0x0002;
constexpr UINT RBBIM_TEXT = 0x0004;
constexpr UINT RBBIM_CHILD = 0x0010;
constexpr UINT RBBIM_CHILDSIZE = 0x0020;
constexpr UINT RBBIM_SIZE = 0x0040;
constexpr UINT RBBIM_ID = 0x0100;

constexpr UINT AFX_IDW_REBAR = 0xE804;

// One band as asked for or reported (the fields that fMask names).
struct REBARBANDINFOW {
    UINT cbSize = sizeof(REBARBANDINFOW);
    UINT fMask = 0;
    UINT fStyle = 0;
    COLORREF clrFore = 0;
    COLORREF clrBack = 0;
    LPWSTR lpText = nullptr;
    UINT cch = 0;
    HWND hwndChild = nullptr;
    UINT cxMinChild = 0;
    UINT cyMinChild = 0;
    UINT cx = 0;
    UINT wID = 0;
};
using REBARBANDINFO = REBARBANDINFOW;

class CReBar;

// The band operations of a rebar (GetReBarCtrl).
class PLATFORMUI_EXPORT CReBarCtrl {
public:
    explicit CReBarCtrl(CReBar& bar) : m_bar(bar) {}
    UINT GetBandCount() const;
    UINT GetRowCount() const;
    UINT GetBarHeight() const;
    // The band's place in the rebar's client area (gripper included).
    BOOL GetRect(UINT uBand, LPRECT prc) const;
    // Copies what pbbi->fMask names; a text goes into lpText, at most cch characters with the end.
    BOOL GetBandInfo(UINT uBand, REBARBANDINFOW* pbbi) const;

private:
    CReBar& m_bar;
};

class PLATFORMUI_EXPORT CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    CReBar();
    ~CReBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                UINT nID = AFX_IDW_REBAR);
    // Takes a bar (or any window) as the next band: it becomes the rebar's child and leaves the
    // frame's own layout. FALSE without a window or when it is a band already.
    BOOL AddBar(CWnd* pBar, LPCTSTR pszText = nullptr, CBitmap* pbmp = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    BOOL AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCTSTR pszText = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS);
    CReBarCtrl GetReBarCtrl() { return CReBarCtrl(*this); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void MoveToDockPlace(const CRect& place) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    struct Band {
        HWND hwnd = nullptr;
        // The band's window; null once it is gone (the band then takes no place).
        CWnd* Window() const { return ::IsWindow(hwnd) ? CWnd::FromHandlePermanent(hwnd) : nullptr; }
        UINT style = 0;
        CString text;
        COLORREF fore = 0;
        COLORREF back = 0;
        CRect place;  // in the rebar's client area
        int row = 0;
    };
    const std::vector<Band>& Bands() const { return m_bands; }
    // The size a band's window asks for.
    CSize ChildSizeOf(UINT index) const { return index < m_bands.size() ? ChildSize(m_bands[index]) : CSize(0, 0); }

    // Width of a band's gripper.
    static constexpr int kGripper = 8;

protected:
    BOOL AddBand(CWnd* pBar, LPCTSTR pszText, DWORD dwStyle, COLORREF fore, COLORREF back);
    CSize ChildSize(const Band& band) const;
    // Places the bands in rows across width; the height they need.
    int LayoutBands(int width);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<Band> m_bands;
    DWORD m_ctrlStyle = 0;
    int m_rows = 0;
};
