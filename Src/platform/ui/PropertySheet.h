#pragma once
// Property sheets: CPropertySheet shows CPropertyPage objects (dialogs from their templates) as
// the pages of a tab control with OK, Cancel and Apply buttons, modal (DoModal) or modeless
// (Create). Pages are created when first shown; switching pages asks the current page
// (OnKillActive) and tells the new one (OnSetActive); Apply is enabled by SetModified.
// CMFCPropertySheet and CMFCPropertyPage are the feature pack's classes of the same kind.

#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TabCtrl.h"

#include <vector>
#include "platform/ui/PlatformUiExport.h"

constexpr DWORD PSH_DEFAULT = 0x00000000;
constexpr DWORD PSH_PROPTITLE = 0x00000001;
constexpr DWORD PSH_USEHICON = 0x00000002;
constexpr DWORD PSH_PROPSHEETPAGE = 0x00000008;
constexpr DWORD PSH_WIZARD = 0x00000020;
constexpr DWORD PSH_USEPSTARTPAGE = 0x00000040;
constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
constexpr DWORD PSH_HASHELP = 0x00000200;
constexpr DWORD PSH_MODELESS = 0x00000400;
constexpr DWORD PSH_NOCONTEXTHELP = 0x02000000;

constexpr DWORD PSP_DEFAULT = 0x00000000;
constexpr DWORD PSP_DLGINDIRECT = 0x00000001;
constexpr DWORD PSP_USEHICON = 0x00000002;
constexpr DWORD PSP_USETITLE = 0x00000008;
constexpr DWORD PSP_HASHELP = 0x00000020;

// PressButton.
constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
constexpr int PSBTN_HELP = 6;

// SetWizardButtons: which of Back and Next are enabled; Finish (enabled or greyed) in the place
// of Next.
constexpr DWORD PSWIZB_BACK = 0x00000001;
constexpr DWORD PSWIZB_NEXT = 0x00000002;
constexpr DWORD PSWIZB_FINISH = 0x00000004;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x00000008;

// Control ids of a sheet's tab control and Apply button.
constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;
constexpr UINT ID_APPLY_NOW = 0x3021;
// The page list of a sheet whose pages are listed at its side.
constexpr UINT AFX_IDC_NAVIGATION_LIST = 0x3022;
// A wizard's buttons.
constexpr UINT ID_WIZBACK = 0x3023;
constexpr UINT ID_WIZNEXT = 0x3024;
constexpr UINT ID_WIZFINISH = 0x3025;

struct PLATFORMUI_EXPORT PROPSHEETHEADERW {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    LPCWSTR pszCaption;
    UINT nPages;
    UINT nStartPage;
};
using PROPSHEETHEADER = PROPSHEETHEADERW;

struct PLATFORMUI_EXPORT PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCWSTR pszTemplate;
    LPCWSTR pszTitle;
    LPARAM lParam;
};
using PROPSHEETPAGE = PROPSHEETPAGEW;

class CPropertySheet;

class PLATFORMUI_EXPORT CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // nIDCaption 0: the tab shows the template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, DWORD dwSize = sizeof(PROPSHEETPAGE));
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0, DWORD dwSize = sizeof(PROPSHEETPAGE));
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);

    // The sheet's Apply button follows the pages' modified flags.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsPageModified() const { return m_bModified; }
    // The Cancel button becomes "Close" (the changes cannot be undone any more).
    void CancelToClose();
    CPropertySheet* GetSheet() const { return m_pSheet; }

    // Overridables, called by the sheet.
    virtual BOOL OnSetActive();
    // FALSE keeps the page (the switch, OK or Apply does not happen); the default takes the
    // dialog data.
    virtual BOOL OnKillActive();
    // Apply or OK: the default calls OnOK; FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    // Cancel: the default calls OnCancel.
    virtual void OnReset();
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnQueryCancel();
    // A wizard's Back and Next: 0 the previous or next page, -1 stay, otherwise the template id
    // of the page to go to. Finish: FALSE keeps the wizard open.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The text of the page's tab.
    CString TabText() const;

    PROPSHEETPAGE m_psp{};
    CString m_strCaption;
    BOOL m_bFirstSetActive = TRUE;

protected:
    CPropertyPage();
    // A page whose layout is built in code (not a registered template); the template must
    // outlive the page.
    void UsePageTemplate(const DialogTemplate& pageTemplate) { m_pageTemplate = &pageTemplate; }

private:
    friend class CPropertySheet;
    void CommonConstruct(UINT nIDTemplate, UINT nIDCaption);
    // Makes the page's window as a child of the sheet.
    BOOL CreatePage(CPropertySheet* sheet);
    SIZE TemplateSize() const;

    CPropertySheet* m_pSheet = nullptr;
    const DialogTemplate* m_pageTemplate = nullptr;
    BOOL m_bModified = FALSE;
};

class PLATFORMUI_EXPORT CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;
    void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // Modeless; dwStyle -1: a visible pop-up with caption and system menu. FALSE when the
    // window cannot be made.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    // Modal: IDOK or IDCANCEL (the button that ended it), -1 when it cannot be shown.
    virtual INT_PTR DoModal();
    void EndDialog(int nEndID);
    BOOL PressButton(int nButton);

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage);
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    // The tab control; with the pages listed at the side it stays hidden and follows the list.
    CTabCtrl* GetTabControl() const;
    // The page list at the side; null with tabs.
    CListBox* GetNavigationList() const;
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);

    // Wizard mode (set before the sheet is made): no tabs; Back, Next, Finish, Cancel and Help
    // under the pages. Back and Next ask the active page (OnWizardBack, OnWizardNext) and then
    // switch as SetActivePage does; Finish asks it (OnWizardFinish) and ends a modal wizard with
    // ID_WIZFINISH; a modeless one stays for its owner to close.
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    // PSWIZB_ flags; kept for the window when it is made later.
    void SetWizardButtons(DWORD dwFlags);
    DWORD GetWizardButtons() const { return m_wizardButtons; }
    // The Finish button's text (shown in the place of Next, Back hidden, from now on); null or
    // empty text undoes that: the caption is "Finish" again and the buttons follow
    // SetWizardButtons.
    void SetFinishText(LPCTSTR lpszText);

    virtual BOOL OnInitDialog();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    PROPSHEETHEADER m_psh{};

protected:
    void OnClose();
    // The width of the page list at the side, in pixels; 0 for tabs.
    virtual int NavigationWidth() const { return 0; }
    DECLARE_MESSAGE_MAP()

private:
    friend class CPropertyPage;
    // The list's choice, asked of the active page and told as the tab control's change.
    void OnNavigationChange();
    BOOL CreateSheet(HWND parent, DWORD style, DWORD exStyle);
    // Shows page nPage; FALSE when the page cannot be made.
    BOOL ShowPage(int nPage);
    // Asks every created page to apply; FALSE (and that page shown) when one refuses.
    BOOL ApplyAll();
    void UpdateApply();
    void UpdateWizardButtons();
    // Back or Next in a wizard: the page the active one names, or its neighbour `step` away.
    void WizardStep(int step);
    CRect PageArea() const;

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    int m_nActive = -1;
    CTabCtrl m_tab;
    CListBox m_nav;
    bool m_bModal = false;
    bool m_bEndModal = false;
    INT_PTR m_nModalResult = -1;
    DWORD m_wizardButtons = PSWIZB_NEXT;
    bool m_finishAlways = false;
    CString m_finishText;
};

class PLATFORMUI_EXPORT CMFCPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CMFCPropertyPage)
public:
    explicit CMFCPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0) : CPropertyPage(nIDTemplate, nIDCaption) {}
    explicit CMFCPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0)
        : CPropertyPage(lpszTemplateName, nIDCaption) {}

protected:
    CMFCPropertyPage() = default;
};

class PLATFORMUI_EXPORT CMFCPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CMFCPropertySheet)
public:
    enum PropSheetLook {
        PropSheetLook_Tabs,
        PropSheetLook_OutlookBar,
        PropSheetLook_Tree,
        PropSheetLook_OneNoteTabs,
        PropSheetLook_List
    };
    CMFCPropertySheet() = default;
    explicit CMFCPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0)
        : CPropertySheet(nIDCaption, pParentWnd, iSelectPage) {}
    explicit CMFCPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0)
        : CPropertySheet(pszCaption, pParentWnd, iSelectPage) {}
    // Tabs, or (the list look) the pages listed at the side, the list `width` pixels wide (-1:
    // 100); the other looks show tabs. Set before the sheet is made.
    void SetLook(PropSheetLook look, int width = -1) {
        m_look = look;
        m_navigationWidth = width > 0 ? width : 100;
    }
    PropSheetLook GetLook() const { return m_look; }

protected:
    int NavigationWidth() const override { return m_look == PropSheetLook_List ? m_navigationWidth : 0; }

private:
    PropSheetLook m_look = PropSheetLook_Tabs;
    int m_navigationWidth = 100;
};
