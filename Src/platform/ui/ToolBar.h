#pragma once
// A tool bar: buttons of commands with images, their state updated from the commands'
// user-interface handlers, with the toolbar control and button styles.

#include "platform/ui/ControlBar.h"
#include "platform/ui/FrameIds.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/PlatformUiExport.h"

#include <vector>

// Toolbar control styles and button styles (low word: kind, high word: state).
constexpr DWORD TBSTYLE_BUTTON = 0x0000;
constexpr DWORD TBSTYLE_SEP = 0x0001;
constexpr DWORD TBSTYLE_CHECK = 0x0002;
constexpr DWORD TBSTYLE_GROUP = 0x0004;
constexpr DWORD TBSTYLE_DROPDOWN = 0x0008;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;
constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
constexpr UINT TBBS_GROUP = TBSTYLE_GROUP;
constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
constexpr UINT TBBS_DROPDOWN = TBSTYLE_DROPDOWN;
constexpr UINT TBBS_CHECKED = static_cast<UINT>(TBSTATE_CHECKED) << 16;
constexpr UINT TBBS_PRESSED = static_cast<UINT>(TBSTATE_PRESSED) << 16;
constexpr UINT TBBS_DISABLED = static_cast<UINT>(TBSTATE_ENABLED) << 16;
constexpr UINT TBBS_INDETERMINATE = static_cast<UINT>(TBSTATE_INDETERMINATE) << 16;
constexpr UINT TBBS_HIDDEN = static_cast<UINT>(TBSTATE_HIDDEN) << 16;
constexpr DWORD AFX_DEFAULT_TOOLBAR_STYLE = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE;

class PLATFORMUI_EXPORT CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);
    // Buttons from ids (ID_SEPARATOR: a separator); images are taken in order, one per button.
    // Null ids make count empty buttons to fill with SetButtonInfo.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    // A toolbar template: its buttons and the bitmap of the same id as images.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadBitmap(UINT nIDResource);
    // A strip of images, each sizeImage wide.
    BOOL SetBitmap(HBITMAP hbmImageWell);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // The images of the buttons (not owned; must live as long as the bar shows them).
    void SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const { return m_pImageList; }

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Where the buttons' commands go: the owner (or the parent frame).
    CWnd* CommandTarget() const;
    // Clicks the button of a command (as the user would), the customize button included; false
    // when it is missing or disabled.
    BOOL ClickButton(UINT nID);

    struct Button {
        UINT id = 0;
        UINT style = 0;  // TBBS_ kind and state bits
        int image = -1;
        CString text;
    };

protected:
    void SyncButtons();
    // The tooltip of a button: its command's string after the '\n'.
    virtual CString ButtonToolTip(int nIndex) const;
    std::vector<Button> m_buttons;
    CImageList* m_pImageList = nullptr;
    CImageList m_ownImages;
    CSize m_sizeImage{16, 15};
    CSize m_sizeButton{23, 22};
    // Hot images (CMFCToolBar), drawn when the pointer is over a button.
    CImageList* m_pHotImages = nullptr;
    // The customize button (CMFCToolBar), after the others; not one of the counted buttons.
    Button m_customize;
    bool m_hasCustomize = false;
};
