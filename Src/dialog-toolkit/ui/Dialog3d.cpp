#include "dialog-toolkit/ui/Dialog3d.h"

#include "dialog-toolkit/ui/FacettaLibrary.h"
#include "dialog-toolkit/ui/FacettaResources.h"
#include "dialog-toolkit/ui/FensterManager.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TrackingLimits.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNAMIC(CDialog3d, CDialogEx)

const AFX_EXTENSION_MODULE CDialog3d::NO_DLL = {FALSE, nullptr, nullptr, nullptr, nullptr};
bool CDialog3d::g_touchFreeze = false;

namespace {

constexpr UINT_PTR kFadeTimer = 99;
constexpr int kActivationFade = 200;

}  // namespace

// ---- Size grip ----

BEGIN_MESSAGE_MAP(CDialog3d::CSizeGrip, CScrollBar)
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CDialog3d::CSizeGrip::CSizeGrip() : m_size(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)) {}

BOOL CDialog3d::CSizeGrip::CreateGrip(CWnd* dialog) {
    if (!dialog || !dialog->IsWindow())
        return FALSE;
    CRect client;
    dialog->GetClientRect(&client);
    const CRect rect(CPoint(client.right - m_size.cx, client.bottom - m_size.cy), m_size);
    if (!Create(WS_CHILD | WS_CLIPSIBLINGS | SBS_SIZEGRIP, rect, dialog, 0))
        return FALSE;
    SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(SW_SHOW);
    return TRUE;
}

LRESULT CDialog3d::CSizeGrip::OnNcHitTest(CPoint) { return HTBOTTOMRIGHT; }

// ---- Dialog ----

BEGIN_MESSAGE_MAP(CDialog3d, CDialogEx)
ON_WM_DESTROY()
ON_WM_GETMINMAXINFO()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_TIMER()
ON_WM_ACTIVATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
AFX_MSG_ENTRY(WM_MOVING, 0, 0, 0, AfxInvoke_Sizing, void(UINT, LPRECT), OnMoving)
ON_WM_SIZING()
END_MESSAGE_MAP()

CDialog3d::CDialog3d(const AFX_EXTENSION_MODULE& module, UINT templateId, CWnd* parent)
    : CDialogEx(templateId, parent), m_module(module), m_templateId(templateId),
      m_fensterManager(std::make_unique<CFensterManager>(L"Dialog", CFensterManager::dialog)) {}

CDialog3d::~CDialog3d() {
    // The window goes first: its handlers still use the resizer and the window manager.
    if (IsWindow())
        DestroyWindow();
    m_resizer.reset();
}

INT_PTR CDialog3d::DoModal() {
    CSwitchResourceDefault resources(m_module.hModule);
    return CDialogEx::DoModal();
}

int CDialog3d::DisplayDialog() {
    CSwitchResourceDefault resources(m_module.hModule);
    return CDialogEx::Create(m_templateId, nullptr);
}

bool CDialog3d::OpenInitially() const { return CFensterManager::OpenInitially(m_title); }

BOOL CDialog3d::OnInitDialog() {
    CSwitchResourceDefault resources(m_module.hModule);
    const BOOL result = CDialogEx::OnInitDialog();
    // Rectangles taken from here on include the frame, as on screen.
    platform::ui::RealizeFrame(m_hWnd);
    if (!m_icon)
        m_icon = ::LoadIconW(FacettaInstance(), MAKEINTRESOURCE(IDI_FACETTA_DIALOG));
    SetIcon(m_icon, FALSE);

    const bool resizable = m_paneChild || (GetStyle() & WS_THICKFRAME);
    m_dims = resizable ? CDialogResizer::RESIZE_BOTH : CDialogResizer::RESIZE_NONE;
    if (resizable) {
        MakeResizingDialog();
        m_resizer.reset();
        m_resizer = std::make_unique<CDialogResizer>(*this, CString());
        platform::ui::ApplyTrackingLimits(m_hWnd);
    }

    if (m_title == L"Dialog")
        GetWindowText(m_title);
    else
        SetWindowText(m_title);
    m_fensterManager->WhoAmI(m_title);

    if (!m_paneChild) {
        CRect window;
        GetWindowRect(&window);
        m_fensterManager->PreferedPosition(window);
        m_fensterManager->ReadMyPosition(this);
    }
    if (resizable && !m_paneChild)
        m_sizeGrip.CreateGrip(this);
    return result;
}

void CDialog3d::PreSubclassWindow() {
    CDialogEx::PreSubclassWindow();
    if (!m_fadeInOnCreate)
        return;
    DurchsichtigkeitSetzen(0);
    PumpPaintMessages(false);
    Ueberblenden(255, kActivationFade);
}

int CDialog3d::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    const int result = CDialogEx::OnCreate(lpCreateStruct);
    if (result != 0 || !m_paneChild)
        return result;
    ModifyStyle(WS_POPUP | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
    ModifyStyleEx(WS_EX_CONTROLPARENT, WS_EX_TRANSPARENT);
    return result;
}

void CDialog3d::SelectIcon(icon_t icon) {
    UINT id = IDI_FACETTA_DIALOG;
    switch (icon) {
    case iconSettings: id = IDI_FACETTA_SETTINGS; break;
    case iconInfo: id = IDI_FACETTA_INFO; break;
    case iconWarning: id = IDI_FACETTA_WARNING; break;
    default: break;
    }
    m_icon = ::LoadIconW(FacettaInstance(), MAKEINTRESOURCE(id));
}

void CDialog3d::EnableCloseButton(bool enable) {
    if (CMenu* menu = GetSystemMenu(FALSE))
        menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | (enable ? MF_ENABLED : (MF_GRAYED | MF_DISABLED)));
}

void CDialog3d::SaveDialogPosition() {
    m_fensterManager->CalcMyPosition(this);
    m_fensterManager->SaveMyPosition();
}

void CDialog3d::FensterpositionLaden() {
    if (!m_paneChild)
        m_fensterManager->ReadMyPosition(this);
}

void CDialog3d::MakeResizingDialog() { m_fensterManager->SetMyType(CFensterManager::resizableDialog); }

// ---- Layout ----

void CDialog3d::D3dLayoutChild(int id, const CEdges& edges, const CRect* initial) {
    ASSERT(m_resizer);
    if (m_resizer)
        m_resizer->PositionChild(id, edges, initial);
}

void CDialog3d::D3dLayoutChild(int id, const CRect& factors, const CRect* initial) {
    ASSERT(m_resizer);
    if (m_resizer)
        m_resizer->PositionChild(id, factors, initial);
}

bool CDialog3d::TemplateHasSizingFrame() const {
    CSwitchResourceDefault resources(m_module.hModule);
    if (const DialogTemplate* dialogTemplate = platform::ui::FindDialogTemplate(m_templateId))
        return (dialogTemplate->style & WS_THICKFRAME) != 0;
    return (GetStyle() & WS_THICKFRAME) != 0;
}

void CDialog3d::D3dLayoutComplete(CDialogResizer::resize_dims_t dims) {
    if (dims == CDialogResizer::RESIZE_NONE)
        return;
    if (IsResizable() && m_resizer) {
        m_dims = dims;
        if (!m_paneChild)
            m_fensterManager->ReadMyPosition(this);
        m_resizer->OnSize();
    }
    if (!TemplateHasSizingFrame()) {
        AfxMessageBox(platform::FormatLibraryString(16, {m_title.GetString()}), MB_ICONSTOP);
        m_dims = CDialogResizer::RESIZE_NONE;
    }
}

void CDialog3d::D3dLayoutMoveChild(int id, CSize offset, CSize growth, bool scaled) {
    if (m_resizer)
        m_resizer->RepositionChild(id, offset, growth, scaled);
}

void CDialog3d::D3dLayoutTouch() {
    if (m_resizer)
        m_resizer->OnSize();
}

void CDialog3d::ClientCoordinates(int id, CRect& rect) const {
    rect.SetRectEmpty();
    if (CWnd* control = GetDlgItem(id)) {
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
}

int CDialog3d::GetMaxID() const {
    int maxId = 0;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        maxId = std::max(maxId, child->GetDlgCtrlID());
    return maxId;
}

void CDialog3d::PlaceGrip() {
    if (!m_sizeGrip.IsWindow())
        return;
    CRect client;
    GetClientRect(&client);
    const CSize size = m_sizeGrip.GripSize();
    m_sizeGrip.SetWindowPos(nullptr, client.right - size.cx, client.bottom - size.cy, 0, 0,
                            SWP_NOSIZE | SWP_NOACTIVATE);
    m_sizeGrip.EnableWindow(!IsZoomed());
}

void CDialog3d::OnGetMinMaxInfo(MINMAXINFO* info) {
    CDialogEx::OnGetMinMaxInfo(info);
    if (m_resizer)
        m_resizer->OnGetMinMaxInfo(info, m_dims);
}

void CDialog3d::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (!IsResizable() || !m_resizer)
        return;
    m_resizer->OnSize();
    PlaceGrip();
    Invalidate(TRUE);
}

void CDialog3d::OnMove(int x, int y) {
    CDialogEx::OnMove(x, y);
    if (m_resizer)
        m_resizer->OnSize();
}

void CDialog3d::OnDestroy() {
    SaveDialogPosition();
    CDialogEx::OnDestroy();
    if (m_dragging && GetCapture() == this)
        ReleaseCapture();
    m_dragging = false;
}

// ---- Keys ----

bool CDialog3d::KeyPassesThrough(unsigned mask, UINT key) {
    if (mask == 255)
        return true;
    if ((mask & 1) && key >= VK_F2 && key <= VK_F12)
        return true;
    if ((mask & 2) && ((key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)))
        return true;
    if ((mask & 4) && key >= 'A' && key <= 'Z')
        return true;
    if ((mask & 16) && ((key >= VK_PRIOR && key <= VK_DOWN) || key == VK_CLEAR))
        return true;
    if ((mask & 8) && (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_SHIFT || key == VK_CONTROL ||
                       key == VK_CAPITAL || key == VK_SPACE || key == VK_DELETE))
        return true;
    return (mask & 32) && key == VK_SPACE;
}

BOOL CDialog3d::PreTranslateMessage(MSG* pMsg) {
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
        KeyPassesThrough(m_keyMask, static_cast<UINT>(pMsg->wParam)))
        return FALSE;
    return CDialogEx::PreTranslateMessage(pMsg);
}

// ---- Context menu ----

void CDialog3d::ActivatePopup(const CPopupConfig& config, int x, int y) {
    m_popupConfig = std::make_unique<CPopupConfig>(config);
    CMenu menu;
    if (!menu.Attach(::LoadMenuW(FacettaInstance(), MAKEINTRESOURCE(IDR_FACETTA_POPUP))))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    while (popup->GetMenuItemCount() > 0)
        popup->DeleteMenu(0, MF_BYPOSITION);
    int id = GetMaxID();
    for (CPopupConfigEntry& entry : *m_popupConfig) {
        entry.ID(++id);
        UINT flags = entry.Text().IsEmpty() ? MF_SEPARATOR : MF_STRING;
        if (!entry.Callback())
            flags |= MF_GRAYED;
        popup->AppendMenu(flags, static_cast<UINT_PTR>(id), entry.Text());
    }
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, x, y, this);
}

BOOL CDialog3d::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CDialogEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (!m_popupConfig || nCode != CN_COMMAND || pHandlerInfo)
        return FALSE;
    const auto found =
        std::find_if(m_popupConfig->begin(), m_popupConfig->end(), [nID](const CPopupConfigEntry& entry) {
            return (static_cast<UINT>(entry.ID()) & 0xFFFF) == (nID & 0xFFFF);
        });
    if (found == m_popupConfig->end())
        return FALSE;
    // The configuration ends with the call; a callback that opens a new menu keeps its own.
    std::unique_ptr<CPopupConfig> active = std::move(m_popupConfig);
    const std::function<void()> callback = found->Callback();
    if (callback)
        callback();
    return TRUE;
}

// ---- Transparency ----

void CDialog3d::DurchsichtigkeitSetzen(BYTE alpha) {
    m_alpha = alpha;
    if (!IsWindow())
        return;
    if (alpha == 255) {
        SetLayeredWindowAttributes(0, 255, LWA_ALPHA);
        ModifyStyleEx(WS_EX_LAYERED, 0);
    } else {
        ModifyStyleEx(0, WS_EX_LAYERED);
        SetLayeredWindowAttributes(0, alpha, LWA_ALPHA);
    }
}

void CDialog3d::DurchsichtigkeitBeiInaktiv(BYTE alpha) {
    m_inactiveAlpha = alpha;
    if (alpha == 255)
        DurchsichtigkeitSetzen(255);
}

void CDialog3d::Ueberblenden(int targetAlpha, int durationMs) {
    if (m_fade.Start(m_alpha, targetAlpha, durationMs))
        SetTimer(kFadeTimer, CFade::kTick, nullptr);
}

void CDialog3d::OnTimer(UINT_PTR id) {
    if (id != kFadeTimer) {
        CDialogEx::OnTimer(id);
        return;
    }
    const int alpha = m_fade.Tick(m_alpha);
    if (alpha < 0) {
        KillTimer(kFadeTimer);
        return;
    }
    DurchsichtigkeitSetzen(static_cast<BYTE>(alpha));
    CDialogEx::OnTimer(id);
}

void CDialog3d::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CDialogEx::OnActivate(state, other, minimized);
    if (m_inactiveAlpha == 255)
        return;
    if (state == WA_INACTIVE) {
        Ueberblenden(m_inactiveAlpha, kActivationFade);
    } else {
        m_fade.Stop();
        DurchsichtigkeitSetzen(255);
    }
}

// ---- Grab and move, touch freeze ----

void CDialog3d::OnLButtonDown(UINT flags, CPoint point) {
    if (!(flags & (MK_SHIFT | MK_CONTROL)) && m_grabAndMove && !g_touchFreeze) {
        m_dragging = true;
        m_dragAnchor = point;
        ClientToScreen(&m_dragAnchor);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(&placement);
        m_dragRect = placement.rcNormalPosition;
        SetCapture();
    }
    CDialogEx::OnLButtonDown(flags, point);
}

void CDialog3d::OnMouseMove(UINT flags, CPoint point) {
    if (m_dragging) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_dragRect.OffsetRect(screen.x - m_dragAnchor.x, screen.y - m_dragAnchor.y);
        m_dragAnchor = screen;
        SetWindowPos(nullptr, m_dragRect.left, m_dragRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    CDialogEx::OnMouseMove(flags, point);
}

void CDialog3d::OnLButtonUp(UINT flags, CPoint point) {
    if (m_dragging) {
        m_dragging = false;
        ReleaseCapture();
    }
    CDialogEx::OnLButtonUp(flags, point);
}

void CDialog3d::OnMoving(UINT side, LPRECT rect) {
    CDialogEx::OnSizing(side, rect);
    if (g_touchFreeze && rect)
        GetWindowRect(rect);
}

void CDialog3d::OnSizing(UINT side, LPRECT rect) {
    CDialogEx::OnSizing(side, rect);
    if (g_touchFreeze && rect)
        GetWindowRect(rect);
}

// ---- Utilities ----

bool CDialog3d::PumpWindowsMessages(UINT message) {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, message, message, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

bool CDialog3d::PumpPaintMessages(bool userFirst) {
    if (userFirst && !PumpWindowsMessages(WM_USER + 1000))
        return false;
    return PumpWindowsMessages(WM_PAINT);
}

void CDialog3d::DDX_CBInt(CDataExchange* pDX, int id, int& value) {
    CString text;
    if (!pDX->m_bSaveAndValidate)
        text.Format(L"%d", value);
    DDX_CBString(pDX, id, text);
    int parsed = 0;
    if (pDX->m_bSaveAndValidate && std::swscanf(text.GetString(), L"%d", &parsed) == 1)
        value = parsed;
}

void CDialog3d::DDX_CBFloat(CDataExchange* pDX, int id, float& value) {
    CString text;
    if (!pDX->m_bSaveAndValidate)
        text.Format(L"%f", static_cast<double>(value));
    DDX_CBString(pDX, id, text);
    float parsed = 0;
    if (pDX->m_bSaveAndValidate && std::swscanf(text.GetString(), L"%f", &parsed) == 1)
        value = parsed;
}
