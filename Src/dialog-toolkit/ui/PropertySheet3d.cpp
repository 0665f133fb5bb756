#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "dialog-toolkit/ui/FensterManager.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <cassert>
#include <stdexcept>

namespace {

// The resource module in force while a page's base is constructed; restored by the page.
thread_local HINSTANCE t_previousResources = nullptr;

UINT EnterResources(const AFX_EXTENSION_MODULE& module, UINT templateId) {
    t_previousResources = AfxGetResourceHandle();
    if (module.hModule)
        AfxSetResourceHandle(module.hModule);
    return templateId;
}

void LeaveResources() { AfxSetResourceHandle(t_previousResources); }

}  // namespace

// ---- CPropertyPage3d ----

IMPLEMENT_DYNAMIC(CPropertyPage3d, CMFCPropertyPage)

BEGIN_MESSAGE_MAP(CPropertyPage3d, CMFCPropertyPage)
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CPropertyPage3d::CPropertyPage3d() = default;

CPropertyPage3d::CPropertyPage3d(const AFX_EXTENSION_MODULE& module, UINT templateId, UINT captionId)
    : CMFCPropertyPage(EnterResources(module, templateId), captionId), m_firstActivationPending(true) {
    LeaveResources();
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CPropertyPage3d::CPropertyPage3d(const AFX_EXTENSION_MODULE& module, UINT templateId, const CString& title)
    : CMFCPropertyPage(EnterResources(module, templateId), 0), m_firstActivationPending(true) {
    LeaveResources();
    m_psp.dwFlags &= ~PSP_HASHELP;
    SetTitle(title);
}

CPropertyPage3d::~CPropertyPage3d() = default;

void CPropertyPage3d::SetTitle(const CString& title) {
    m_title = title;
    m_psp.pszTitle = m_title;
    m_psp.dwFlags |= PSP_USETITLE;
}

int CPropertyPage3d::OnFirstSetActive() {
    m_firstActivationPending = false;
    return TRUE;
}

BOOL CPropertyPage3d::OnInitDialog() {
    const BOOL result = CMFCPropertyPage::OnInitDialog();
    // Every window of the page gets a layout of its own: one of an earlier window knows only
    // that window's controls.
    m_resizer = std::make_unique<CDialogResizer>(*this, CString());
    return result;
}

BOOL CPropertyPage3d::OnSetActive() {
    const BOOL active = CMFCPropertyPage::OnSetActive();
    if (active && m_firstActivationPending)
        OnFirstSetActive();
    return active;
}

void CPropertyPage3d::D3dLayoutChild(int id, const CEdges& edges, const CRect* initial) {
    assert(m_resizer && "layout before the page is initialised");
    if (m_resizer)
        m_resizer->PositionChild(id, edges, initial);
}

void CPropertyPage3d::D3dLayoutChild(HWND child, const CEdges& edges, const CRect* initial) {
    assert(m_resizer && "layout before the page is initialised");
    if (m_resizer)
        m_resizer->PositionChild(child, edges, initial);
}

void CPropertyPage3d::D3dLayoutChild(int id, const CRect& factors, const CRect* initial) {
    assert(m_resizer && "layout before the page is initialised");
    if (m_resizer)
        m_resizer->PositionChild(id, factors, initial);
}

void CPropertyPage3d::D3dLayoutChild(HWND child, const CRect& factors, const CRect* initial) {
    assert(m_resizer && "layout before the page is initialised");
    if (m_resizer)
        m_resizer->PositionChild(child, factors, initial);
}

void CPropertyPage3d::D3dLayoutComplete() {
    assert(m_resizer && "layout before the page is initialised");
    if (m_resizer)
        m_resizer->OnSize();
}

void CPropertyPage3d::ClientCoordinates(int id, CRect& rect) const {
    rect.SetRectEmpty();
    if (CWnd* child = GetDlgItem(id)) {
        child->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
}

void CPropertyPage3d::OnSize(UINT type, int cx, int cy) {
    CMFCPropertyPage::OnSize(type, cx, cy);
    if (m_resizer) {
        m_resizer->OnSize();
        Invalidate(TRUE);
    }
}

void CPropertyPage3d::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (m_resizer)
        m_resizer->OnGetMinMaxInfo(info, CDialogResizer::RESIZE_BOTH);
}

// ---- CPropertySheet3d ----

IMPLEMENT_DYNAMIC(CPropertySheet3d, CMFCPropertySheet)

BEGIN_MESSAGE_MAP(CPropertySheet3d, CMFCPropertySheet)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_MESSAGE(CPropertySheet3d::kResizeActivePage, OnResizePage)
END_MESSAGE_MAP()

CPropertySheet3d::CPropertySheet3d(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : CMFCPropertySheet(caption, parent, selectPage), m_title(caption ? caption : L"") {}

CPropertySheet3d::CPropertySheet3d(UINT captionId, CWnd* parent, UINT selectPage)
    : CMFCPropertySheet(captionId, parent, selectPage) {
    m_title.LoadString(captionId);
}

CPropertySheet3d::~CPropertySheet3d() {
    if (m_hWnd)
        DestroyWindow();
}

int CPropertySheet3d::DisplayDialog(CWnd* parent) {
    m_psh.dwFlags &= ~(PSH_HASHELP | PSH_NOAPPLYNOW);
    if (m_open && m_hWnd) {
        BringWindowToTop();
        return 1;
    }
    if (GetPageCount() == 0)
        return 0;
    return Create(parent) ? 1 : 0;
}

int CPropertySheet3d::Display() { return DisplayDialog(AfxGetMainWnd()); }

void CPropertySheet3d::CloseDialog() {
    if (m_hWnd)
        PostMessage(WM_CLOSE);
}

int CPropertySheet3d::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (m_resizable)
        ModifyStyle(0, WS_SYSMENU | WS_THICKFRAME);
    return 0;
}

BOOL CPropertySheet3d::OnInitDialog() {
    if (GetPageCount() == 0) {
        AfxMessageBox(platform::FormatLibraryString(15, {m_title.GetString()}), MB_ICONSTOP);
        throw std::runtime_error("Property Sheet without pages cannot be displayed!");
    }
    m_open = true;
    m_psh.dwFlags |= PSH_WIZARD;
    const BOOL result = CMFCPropertySheet::OnInitDialog();
    m_psh.dwFlags &= ~PSH_WIZARD;

    if (m_title.IsEmpty())
        GetWindowText(m_title);
    else
        SetWindowText(m_title);
    if (!m_fensterManager) {
        m_fensterManager = std::make_unique<CFensterManager>(m_title, CFensterManager::dialog);
        m_fensterManager->PreferedPosition(this);
    }
    // Every display comes back where the last one was closed.
    m_fensterManager->ReadMyPosition(this);
    m_resizer = std::make_unique<CDialogResizer>(*this, CString());
    if (CTabCtrl* tab = GetTabControl())
        D3dLayoutChild(tab->m_hWnd, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    if (CListBox* pages = GetNavigationList())
        D3dLayoutChild(pages->m_hWnd, CEdges::TOP_BOTTOM() | CEdges::LEFT());
    CPropertyPage* page = GetActivePage();
    if (page && page->m_hWnd)
        D3dLayoutChild(page->m_hWnd, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {IDOK, IDCANCEL, static_cast<int>(ID_APPLY_NOW)})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete();
    if (page && page->m_hWnd) {
        page->GetWindowRect(&m_pageRect);
        if (CWnd* holder = page->GetParent())
            holder->ScreenToClient(&m_pageRect);
    }
    return result;
}

void CPropertySheet3d::D3dLayoutChild(int id, const CEdges& edges, const CRect* initial) {
    if (m_resizer && GetDlgItem(id))
        m_resizer->PositionChild(id, edges, initial);
}

void CPropertySheet3d::D3dLayoutChild(HWND child, const CEdges& edges, const CRect* initial) {
    if (m_resizer && child)
        m_resizer->PositionChild(child, edges, initial);
}

void CPropertySheet3d::D3dLayoutComplete() {
    if (m_resizer)
        m_resizer->OnSize();
}

BOOL CPropertySheet3d::OnCommand(WPARAM wParam, LPARAM lParam) {
    const BOOL handled = CMFCPropertySheet::OnCommand(wParam, lParam);
    const UINT id = LOWORD(wParam);
    if ((id == IDOK || id == IDCANCEL) && HIWORD(wParam) == BN_CLICKED && m_hWnd)
        PostMessage(WM_CLOSE);
    return handled;
}

BOOL CPropertySheet3d::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const BOOL handled = CMFCPropertySheet::OnNotify(wParam, lParam, pResult);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    CTabCtrl* tab = GetTabControl();
    if (header && tab && header->hwndFrom == tab->m_hWnd && header->code == TCN_SELCHANGE)
        PostMessage(kResizeActivePage);
    return handled;
}

LRESULT CPropertySheet3d::OnResizePage(WPARAM, LPARAM) {
    CPropertyPage* page = GetActivePage();
    if (page && page->m_hWnd) {
        D3dLayoutChild(page->m_hWnd, CEdges::TOP_LEFT_BOTTOM_RIGHT(), &m_pageRect);
        D3dLayoutComplete();
    }
    return 0;
}

void CPropertySheet3d::OnSize(UINT type, int cx, int cy) {
    CMFCPropertySheet::OnSize(type, cx, cy);
    if (m_resizer)
        m_resizer->OnSize();
}

void CPropertySheet3d::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (m_resizer)
        m_resizer->OnGetMinMaxInfo(info, m_resizable ? CDialogResizer::RESIZE_BOTH : CDialogResizer::RESIZE_NONE);
}

void CPropertySheet3d::OnDestroy() {
    if (m_fensterManager) {
        m_fensterManager->CalcMyPosition(this);
        m_fensterManager->SaveMyPosition();
    }
    CMFCPropertySheet::OnDestroy();
    m_open = false;
}
