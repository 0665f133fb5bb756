/*
 * Keeps a row of panes, each with an id, style, width and text, which callers reach by position in
 * the row. The getters and setters take that index, while CommandToIndex starts from an id. The
 * bar joins in its frame's layout and command updating through the two overrides of its base
 * class.
 */
#pragma once
// A status bar: panes of text, the first one for messages, with the pane styles.

#include "platform/ui/ControlBar.h"
#include "platform/ui/FrameIds.h"
#include "platform/ui/PlatformUiExport.h"

#include <vector>

// Status-bar pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
// Each pane style is a separate bit, so styles combine with OR: SBPS_NOBORDERS | SBPS_STRETCH is
// 0x08000100.
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_OWNERDRAW = 0x1000;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;
// Has the same value as SBPS_NOBORDERS, so it must not be mixed into a pane's style.
constexpr DWORD SBARS_SIZEGRIP = 0x0100;

class PLATFORMUI_EXPORT CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; the text of an id is its string resource. The first ID_SEPARATOR pane
    // stretches.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    // The count comes from m_panes itself, so valid indexes run from 0 to one less than this.
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        CString text;
    };

protected:
    void SyncPanes();
    std::vector<Pane> m_panes;
};
