// Dialogs from C++ templates: creation of the window and its controls in dialog units, modal
// loops, default buttons and dialog keys.

#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"

#include "platform/ui/internal/DialogControls.h"
#include "platform/ui/internal/ModalLoop.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/Unattended.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"
#include "platform/core/Thread.h"

#include <QApplication>
#include <QFontMetrics>

#include <cstdio>
#include <list>
#include <mutex>

namespace platform::ui {
namespace {

struct Registered {
    UINT id;
    HINSTANCE module;
    const DialogTemplate* dialogTemplate;
};

std::mutex g_templatesLock;
std::list<Registered>& Templates() {
    static auto* templates = new std::list<Registered>;
    return *templates;
}

bool IsShellFont(const wchar_t* name) {
    if (!name || !*name)
        return true;
    const std::wstring face(name);
    return face == L"MS Shell Dlg" || face == L"MS Shell Dlg 2" || face == L"MS Sans Serif" || face == L"System";
}

QString FaceOf(const wchar_t* fontName) {
    return IsShellFont(fontName) ? QApplication::font().family() : QString::fromWCharArray(fontName);
}

WORD PointsOf(WORD pointSize) { return pointSize ? pointSize : 8; }

}  // namespace

// The font handle of a template's font, and the Qt font it stands for.
HFONT TemplateFont(const DialogTemplate& t, QFont* font) {
    const QString face = FaceOf(t.fontName);
    const int points = PointsOf(t.pointSize);
    const std::wstring wideFace = face.toStdWString();
    HFONT handle = ::CreateFontW(-MulDiv(points, 96, 72), 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, wideFace.c_str());
    *font = handle ? FontOfHandle(handle) : QFont(face, points);
    return handle;
}

SIZE BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width of the Latin letters, rounded, as the dialog manager measures it.
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return SIZE{(width / 26 + 1) / 2, metrics.height()};
}

// Controls whose template height covers a drop-down list show only their edit part.
bool IsComboClass(const wchar_t* className) {
    return className &&
           (QString::fromWCharArray(className).compare(QStringLiteral("ComboBox"), Qt::CaseInsensitive) == 0);
}

bool CreateTemplateControls(CWnd& window, const DialogTemplate& t, HINSTANCE textModule, HFONT fontHandle,
                            const QFont& font, SIZE units) {
    auto toPixels = [&](int value, bool horizontal) {
        return MulDiv(value, horizontal ? units.cx : units.cy, horizontal ? 4 : 8);
    };
    for (const DialogItemTemplate& item : t.items) {
        const CRect rect(toPixels(item.x, true), toPixels(item.y, false), toPixels(item.x + item.cx, true),
                         toPixels(item.y + item.cy, false));
        CWnd* control = NewControlObject(item.className);
        const DWORD itemStyle = item.style | WS_CHILD;
        const CString text = DialogTemplateText(t, item.text, textModule);
        if (!control->CreateEx(item.exStyle, item.className, text, itemStyle, rect, &window, item.id)) {
            delete control;
            if (t.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        MarkReplaceable(control);
        control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle), FALSE);
        if (QWidget* widget = WidgetOf(control->m_hWnd))
            widget->setFont(font);
        if (IsComboClass(item.className))
            control->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
    return true;
}

DialogTemplateRegistration::DialogTemplateRegistration(UINT id, const DialogTemplate& dialogTemplate)
    : m_id(id), m_template(&dialogTemplate) {
    std::lock_guard guard(g_templatesLock);
    Templates().push_front(Registered{id, platform::ModuleFromAddress(&dialogTemplate), &dialogTemplate});
}

DialogTemplateRegistration::~DialogTemplateRegistration() {
    std::lock_guard guard(g_templatesLock);
    Templates().remove_if([this](const Registered& r) { return r.id == m_id && r.dialogTemplate == m_template; });
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    const HINSTANCE preferred = AfxGetResourceHandle();
    std::lock_guard guard(g_templatesLock);
    const DialogTemplate* any = nullptr;
    for (const Registered& r : Templates()) {
        if (r.id != id)
            continue;
        if (r.module == preferred)
            return r.dialogTemplate;
        if (!any)
            any = r.dialogTemplate;
    }
    return any;
}

CString DialogTemplateText(const DialogTemplate& dialogTemplate, const wchar_t* text, HINSTANCE module) {
    if (!text)
        return CString();
    if (!IS_INTRESOURCE(text))
        return CString(text);
    if (!module)
        module = platform::ModuleFromAddress(&dialogTemplate);
    const wchar_t* found = platform::FindStringResource(module, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
    return CString(found ? found : L"");
}

SIZE DialogBaseUnits(const wchar_t* fontName, WORD pointSize) {
    return BaseUnitsOf(QFont(FaceOf(fontName), PointsOf(pointSize)));
}

}  // namespace platform::ui

using platform::ui::PeerOf;
using platform::ui::RunOnGuiThread;

LONG GetDialogBaseUnits() {
    const SIZE units = platform::ui::DialogBaseUnits(nullptr, 8);
    return MAKELONG(units.cx, units.cy);
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hDlg));
    if (!dialog || !lpRect)
        return FALSE;
    dialog->MapDialogRect(lpRect);
    return TRUE;
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hDlg));
    if (!dialog)
        return FALSE;
    dialog->EndDialog(static_cast<int>(nResult));
    return TRUE;
}

BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_CHAR))
        return FALSE;
    if (lpMsg->hwnd != hDlg &&
        !(CWnd::FromHandle(hDlg) && CWnd::FromHandle(hDlg)->IsChild(CWnd::FromHandle(lpMsg->hwnd))))
        return FALSE;
    const UINT key = static_cast<UINT>(lpMsg->wParam);
    if (key != VK_RETURN && key != VK_ESCAPE)
        return FALSE;
    if (lpMsg->message == WM_CHAR)
        return TRUE;  // the key already did its work
    if (key == VK_RETURN) {
        // Controls that take the Enter key themselves keep it.
        const UINT code = static_cast<UINT>(
            ::SendMessageW(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg)));
        if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
            return FALSE;
        const LRESULT def = ::SendMessageW(hDlg, DM_GETDEFID, 0, 0);
        const WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : static_cast<WORD>(IDOK);
        HWND button = ::GetDlgItem(hDlg, id);
        if (button && !::IsWindowEnabled(button))
            return TRUE;
        ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, 0 /*BN_CLICKED*/), reinterpret_cast<LPARAM>(button));
        return TRUE;
    }
    HWND cancel = ::GetDlgItem(hDlg, IDCANCEL);
    if (cancel && !::IsWindowEnabled(cancel))
        return TRUE;
    ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), reinterpret_cast<LPARAM>(cancel));
    return TRUE;
}

// ---- CDialog ----

IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_MESSAGE(DM_GETDEFID, HandleGetDefId)
ON_MESSAGE(DM_SETDEFID, HandleSetDefId)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {
    m_nIDHelp = nIDTemplate;
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
    if (lpszTemplateName && IS_INTRESOURCE(lpszTemplateName))
        m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

CDialog::~CDialog() {
    if (m_hWnd)
        DestroyWindow();
}

const DialogTemplate* CDialog::TemplateToUse() const {
    if (m_pIndirect)
        return m_pIndirect;
    return platform::ui::FindDialogTemplate(m_nIDTemplate);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    const DialogTemplate* t = platform::ui::FindDialogTemplate(nIDTemplate);
    return t ? CreateIndirect(*t, pParentWnd) : FALSE;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    if (!lpszTemplateName || !IS_INTRESOURCE(lpszTemplateName))
        return FALSE;
    return Create(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName)), pParentWnd);
}

BOOL CDialog::CreateIndirect(const DialogTemplate& dialogTemplate, CWnd* pParentWnd) {
    BOOL created = FALSE;
    HWND parent = pParentWnd ? pParentWnd->m_hWnd : (m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    RunOnGuiThread([&] { created = CreateFromTemplate(dialogTemplate, parent, true); });
    return created;
}

BOOL CDialog::InitModalIndirect(const DialogTemplate* dialogTemplate, CWnd* pParentWnd) {
    m_pIndirect = dialogTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return dialogTemplate != nullptr;
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
    lpRect->left = MulDiv(lpRect->left, m_baseUnits.cx, 4);
    lpRect->right = MulDiv(lpRect->right, m_baseUnits.cx, 4);
    lpRect->top = MulDiv(lpRect->top, m_baseUnits.cy, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, m_baseUnits.cy, 8);
}

BOOL CDialog::CreateFromTemplate(const DialogTemplate& t, HWND parent, bool showNow, HINSTANCE textModule) {
    if (m_hWnd || !platform::ui::EnsureApplication())
        return FALSE;
    QFont font;
    HFONT fontHandle = platform::ui::TemplateFont(t, &font);
    m_baseUnits = platform::ui::BaseUnitsOf(font);

    DWORD style = t.style & ~WS_VISIBLE;
    const bool child = (t.style & (WS_CHILD | DS_CONTROL)) != 0;
    if (child)
        style = (style & ~WS_POPUP) | WS_CHILD;
    else if (!(style & (WS_POPUP | WS_CHILD)))
        style |= WS_POPUP;
    CRect frame(t.x, t.y, t.x + t.cx, t.y + t.cy);
    MapDialogRect(&frame);
    if (!child && parent) {
        // A popup dialog's position counts from its owner's client area.
        CPoint origin(frame.left, frame.top);
        ::ClientToScreen(parent, &origin);
        frame.MoveToXY(origin);
    }
    if (!textModule)
        textModule = platform::ModuleFromAddress(&t);
    const CString caption = platform::ui::DialogTemplateText(t, t.caption, textModule);
    if (!CreateEx(t.exStyle, WC_DIALOG, caption, style, frame.left, frame.top, frame.Width(), frame.Height(), parent,
                  nullptr))
        return FALSE;
    if (platform::ui::WndPeer* peer = PeerOf(m_hWnd); peer && !child && parent)
        peer->SetOwner(parent);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle), FALSE);
    if (QWidget* widget = platform::ui::WidgetOf(m_hWnd))
        widget->setFont(font);

    if (!platform::ui::CreateTemplateControls(*this, t, textModule, fontHandle, font, m_baseUnits)) {
        DestroyWindow();
        return FALSE;
    }

    HWND firstStop = nullptr;
    if (CWnd* stop = GetNextDlgTabItem(nullptr))
        firstStop = stop->m_hWnd;
    const LRESULT setFocus = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(firstStop), 0);
    if (!m_hWnd)
        return FALSE;
    if (setFocus && firstStop && ::IsWindow(firstStop))
        ::SetFocus(firstStop);
    if (!child && (t.style & DS_CENTER))
        CenterWindow();
    if (showNow && (t.style & WS_VISIBLE) && !m_bEndModal)
        ShowWindow(SW_SHOW);
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

LRESULT CDialog::HandleGetDefId(WPARAM, LPARAM) { return MAKELONG(m_nDefId, DC_HASDEFID); }

LRESULT CDialog::HandleSetDefId(WPARAM wParam, LPARAM) {
    m_nDefId = static_cast<UINT>(wParam);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    ExecuteDlgInit(nullptr);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    if (m_bModal) {
        m_bEndModal = true;
        PostMessage(WM_NULL);
    }
    if (m_hWnd)
        ShowWindow(SW_HIDE);
}

INT_PTR CDialog::DoModal() {
    return platform::ui::RunModal(*this, m_pParentWnd, m_bModal, m_bEndModal, m_nModalResult, [this](HWND owner) {
        const DialogTemplate* t = TemplateToUse();
        return t && CreateFromTemplate(*t, owner, false);
    });
}

namespace platform::ui {

INT_PTR RunModal(CWnd& wnd, CWnd* parent, bool& modal, bool& ended, INT_PTR& result,
                 const std::function<bool(HWND owner)>& create) {
    if (Unattended() || ModalWindowsEnding()) {
        std::fprintf(stderr, "%s: a modal window of class %s ends as Cancel\n",
                     ModalWindowsEnding() ? "Ending" : "Unattended",
                     wnd.GetRuntimeClass() ? wnd.GetRuntimeClass()->m_lpszClassName : "?");
        return IDCANCEL;
    }
    if (!EnsureApplication() && !OnGuiThread())
        return -1;
    if (!OnGuiThread()) {
        INT_PTR answer = -1;
        RunOnGuiThread([&] { answer = RunModal(wnd, parent, modal, ended, result, create); });
        return answer;
    }
    CWnd* owner = parent;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main && main->m_hWnd && main != &wnd ? main : nullptr;
    }
    HWND ownerHandle = owner ? owner->GetTopLevelParent()->m_hWnd : nullptr;
    const bool disableOwner = ownerHandle && ::IsWindowEnabled(ownerHandle);
    if (disableOwner)
        ::EnableWindow(ownerHandle, FALSE);
    modal = true;
    ended = false;
    result = -1;
    if (create(ownerHandle) && !ended) {
        if (QWidget* widget = WidgetOf(wnd.m_hWnd))
            widget->setWindowModality(Qt::ApplicationModal);
        wnd.ShowWindow(SW_SHOW);
        MSG msg{};
        while (!ended && wnd.m_hWnd) {
            const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                // The program ends: the loop above must see WM_QUIT too.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (got == -1)
                break;
            if (!AfxGetThread() || !AfxGetThread()->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            if (ModalWindowsEnding() && !ended) {
                ended = true;
                result = IDCANCEL;
            }
        }
    }
    if (disableOwner)
        ::EnableWindow(ownerHandle, TRUE);
    if (wnd.m_hWnd) {
        wnd.ShowWindow(SW_HIDE);
        wnd.DestroyWindow();
    }
    if (ownerHandle && ::IsWindow(ownerHandle))
        if (CWnd* ownerWnd = CWnd::FromHandle(ownerHandle))
            ownerWnd->SetActiveWindow();
    modal = false;
    return result;
}

}  // namespace platform::ui

BOOL CDialog::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    return CWnd::DestroyWindow();
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::IsDialogMessageW(m_hWnd, pMsg);
    return FALSE;
}

void CDialog::NextDlgCtrl() const {
    if (CWnd* next = GetNextDlgTabItem(CWnd::GetFocus(), FALSE))
        next->SetFocus();
}

void CDialog::PrevDlgCtrl() const {
    if (CWnd* previous = GetNextDlgTabItem(CWnd::GetFocus(), TRUE))
        previous->SetFocus();
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl)
        pWndCtrl->SetFocus();
}

void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID, 0); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL bRepaint) {
    m_backgroundColor = color;
    if (QWidget* widget = platform::ui::WidgetOf(m_hWnd)) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, platform::ui::ToQColor(color));
        widget->setPalette(palette);
    }
    if (bRepaint && m_hWnd)
        Invalidate();
}
