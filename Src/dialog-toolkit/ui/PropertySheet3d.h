#pragma once
// Tabbed settings windows: a modeless, optionally resizable property sheet that keeps its
// position, closes itself on OK or Cancel and gives every page the size of the page area; and
// pages that take their templates from the library owning them and lay out their controls by
// anchors like the dialog base.

#include "dialog-toolkit/ui/DialogResizer.h"

#include "platform/core/ExtensionModule.h"
#include "platform/ui/PropertySheet.h"

#include <memory>
#include "dialog-toolkit/FacettaExport.h"

class CFensterManager;

class FACETTA_EXPORT CPropertyPage3d : public CMFCPropertyPage {
    DECLARE_DYNAMIC(CPropertyPage3d)
public:
    // Template and caption come from the module of the record (a loaded library).
    CPropertyPage3d(const AFX_EXTENSION_MODULE& module, UINT templateId, UINT captionId);
    CPropertyPage3d(const AFX_EXTENSION_MODULE& module, UINT templateId, const CString& title);
    ~CPropertyPage3d() override;

    // The tab text.
    void SetTitle(const CString& title);
    // Runs at every successful activation until the base form cleared the pending flag.
    virtual int OnFirstSetActive();
    bool FirstActivationPending() const { return m_firstActivationPending; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    CPropertyPage3d();
    // Layout of the page's controls; only after the page is initialised.
    void D3dLayoutChild(int id, const CEdges& edges, const CRect* initial = nullptr);
    void D3dLayoutChild(HWND child, const CEdges& edges, const CRect* initial = nullptr);
    void D3dLayoutChild(int id, const CRect& factors, const CRect* initial = nullptr);
    void D3dLayoutChild(HWND child, const CRect& factors, const CRect* initial = nullptr);
    void D3dLayoutComplete();
    void ClientCoordinates(int id, CRect& rect) const;

    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    DECLARE_MESSAGE_MAP()

    bool m_firstActivationPending = false;
    CString m_title;
    std::unique_ptr<CDialogResizer> m_resizer;
};

class FACETTA_EXPORT CPropertySheet3d : public CMFCPropertySheet {
    DECLARE_DYNAMIC(CPropertySheet3d)
public:
    // Private message: lay out the page that just became active.
    static constexpr UINT kResizeActivePage = WM_USER + 111;

    CPropertySheet3d(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet3d() override;

    // Shows the sheet modeless; an open sheet only comes to the top. 0 without pages.
    int DisplayDialog(CWnd* parent);
    int Display();
    void CloseDialog();
    void SetDialogTitle(const CString& title) { m_title = title; }
    void SetResizable(bool resizable) { m_resizable = resizable; }
    bool IsVisible() const { return m_open; }
    const CFensterManager* FensterManager() const { return m_fensterManager.get(); }
    const CRect& PageRect() const { return m_pageRect; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void D3dLayoutChild(int id, const CEdges& edges, const CRect* initial = nullptr);
    void D3dLayoutChild(HWND child, const CEdges& edges, const CRect* initial = nullptr);
    void D3dLayoutComplete();

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    LRESULT OnResizePage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CPropertySheet3d(UINT captionId, CWnd* parent, UINT selectPage);

    bool m_open = false;
    std::unique_ptr<CFensterManager> m_fensterManager;
    bool m_resizable = false;
    std::unique_ptr<CDialogResizer> m_resizer;
    CRect m_pageRect;
    CString m_title;
};
