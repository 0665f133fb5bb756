// Frame windows, the update of command states (CCmdUI), control bars over QToolBar and a
// status strip, and docking panes with a caption.

#include "platform/ui/Frame.h"

#include "platform/ui/Document.h"
#include "platform/ui/FrameInternal.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"
#include "platform/core/Thread.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <list>
#include <mutex>

namespace platform::ui {
// Implements frame windows and the bars and panes that dock along their sides. The CWnd-side
// objects hold the real state and push it to Qt peers on the GUI thread; a toolbar click travels
// back as WM_COMMAND to the bar's target. Commands go through the active view, the frame and the
// application, and CCmdUI::DoUpdate takes the same route to refresh menus when they open and bars
// when idle. A frame and its docked panes point at each other, so both links are cut when either
// goes. RecalcLayout places bars first, then panes, then the view.
QIcon IconOfHandle(HICON__* icon) __attribute__((weak));
}

namespace {

CString ResourceString(UINT id) {
    CString text;
    platform::LoadStringResource(id, text);
    return text;
}

// The part of a command's string resource after its '\n' (the tooltip); the whole without one.
CString TipOfCommand(UINT id) {
    // For "Save the file\nSave" the newline is at index 13, so Mid(14) gives "Save".
    const CString text = ResourceString(id);
    const int newline = text.Find(L'\n');
    return newline >= 0 ? text.Mid(newline + 1) : text;
}

// One registered template. The pointer refers to the template itself, not to a copy, so the entry
// must leave the list before the template's module is unloaded.
struct RegisteredToolBar {
    UINT id;
    HINSTANCE module;
    const ToolBarTemplate* toolBar;
};
// Held by registration, removal and lookup whenever they touch the list from ToolBars().
std::mutex g_toolBarsLock;
std::list<RegisteredToolBar>& ToolBars() {
    // Built on first use, so registrations that run during static initialization find it whatever
    // the order. It is not deleted, so registration destructors that run late at exit still have a
    // list to edit.
    static auto* toolBars = new std::list<RegisteredToolBar>;
    return *toolBars;
}

// Cuts a bitmap resource into images of the given size, magenta (or the given colour) clear.
bool LoadImageStrip(CImageList& list, UINT bitmapId, CSize size) {
    // The current resource module is asked first, then the default one. Both lookups come before
    // the old list is dropped, so a missing bitmap leaves the caller's present images as they
    // were.
    HBITMAP bitmap = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId));
    if (!bitmap)
        bitmap = ::LoadBitmapW(nullptr, MAKEINTRESOURCEW(bitmapId));
    if (!bitmap)
        return false;
    list.DeleteImageList();
    // The image list cuts the strip by its image width: a 64 pixel wide bitmap with a size of 16
    // gives images 0 to 3. The pixels are copied into the list, so the bitmap handle is deleted on
    // success and failure alike.
    bool ok = list.Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, 0, 4) &&
              ImageList_AddMasked(list.m_hImageList, bitmap, RGB(255, 0, 255)) >= 0;
    ::DeleteObject(bitmap);
    return ok;
}

QIcon IconFromList(CImageList* list, int image) {
    // IconOfHandle is declared weak, so its address is null when nothing linked in defines it; the
    // test keeps the call below from jumping to null. An index of -1 or one past the end gives an
    // empty icon too.
    if (!list || !list->m_hImageList || image < 0 || image >= list->GetImageCount() || !platform::ui::IconOfHandle)
        return QIcon();
    // ImageList_GetIcon makes a new icon that belongs to the caller, hence the DestroyIcon once it
    // has been converted.
    HICON icon = ImageList_GetIcon(list->m_hImageList, image, ILD_TRANSPARENT);
    QIcon result = platform::ui::IconOfHandle(icon);
    ::DestroyIcon(icon);
    return result;
}

}  // namespace

// ---- CCmdUI ----

void CCmdUI::Enable(BOOL bOn) {
    m_bEnabled = bOn;
    // Tells DoUpdate that a handler has decided the state, so its fallback must not override it.
    m_bEnableChanged = TRUE;
    if (m_pMenu) {
        if (m_pSubMenu)
            return;  // popups stay enabled
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        m_pOther->EnableWindow(bOn);
    }
}

void CCmdUI::SetCheck(int nCheck) {
    m_nCheck = nCheck;
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}

// Goes through the virtual SetCheck, so the toolbar and status bar variants get radio behaviour
// without an override of their own.
void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText) {
    m_strText = lpszText ? lpszText : L"";
    m_bTextChanged = TRUE;
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // ModifyMenu replaces the flags of the item along with its text. The grey and check bits
        // are read first and passed in again; without that, a new text would enable and uncheck
        // the item.
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, m_strText);
    } else if (m_pOther) {
        m_pOther->SetWindowText(m_strText);
    }
}

// Runs the update handler for m_nID and, when asked, falls back to enabling by whether a command
// handler exists. The caller must set m_nID, m_nIndex and the target pointer before each call. A
// null target or an id of 0 counts as done and changes nothing.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (!pTarget || m_nID == 0)
        return TRUE;
    // Cleared on each run because callers reuse one object for many items; a flag left from the
    // previous item would suppress the fallback for this one.
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        // With a handler info pointer, OnCmdMsg only looks for a handler and does not run it, so
        // asking about the command has no side effect. A handler that merely sets a check mark or
        // text still leads here, since only Enable sets the flag.
        const BOOL hasHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(hasHandler);
        handled = TRUE;
    }
    return handled;
}

// ---- Peers ----

namespace platform::ui {
namespace {

// Peer of a docking pane: a container whose caption label takes a strip at the top. TopInset tells
// how much height the strip needs and LayoutChrome puts the label there.
class PanePeer : public InsetPeer {
public:
    using InsetPeer::InsetPeer;
    QLabel* Caption() const { return m_caption; }

protected:
    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        QWidget* frame = WndPeer::MakeWidget(parent, cs);
        // The label is a child of the frame widget, so Qt deletes it together with the frame;
        // m_caption does not own it.
        m_caption = new QLabel(frame);
        m_caption->setText(ToQString(cs.lpszName));
        m_caption->setAutoFillBackground(true);
        m_caption->setContentsMargins(4, 2, 4, 2);
        QPalette palette = m_caption->palette();
        palette.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_INACTIVECAPTION)));
        palette.setColor(QPalette::WindowText, ToQColor(GetSysColor(COLOR_INACTIVECAPTIONTEXT)));
        m_caption->setPalette(palette);
        return frame;
    }
    // Zero until the label exists, which makes it usable before MakeWidget has run. The height
    // follows the label's font and margins, so it is asked for anew each time rather than stored.
    int TopInset() const override { return m_caption ? m_caption->sizeHint().height() : 0; }
    void LayoutChrome(int width) override {
        if (m_caption)
            m_caption->setGeometry(0, 0, width, TopInset());
    }
    void ApplyText(const QString& text) override {
        if (m_caption)
            m_caption->setText(text);
    }
    COLORREF Background() const override { return GetSysColor(COLOR_BTNFACE); }

private:
    QLabel* m_caption = nullptr;
};

// Peer of a toolbar. It keeps one action per button, separators included, so an index into the
// CToolBar's button list is also an index into m_actions.
class ToolBarPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    QToolBar* Bar() const { return m_bar; }

    void SetButtons(const std::vector<CToolBar::Button>& buttons, CImageList* images, CImageList* hot,
                    const std::vector<CString>& tips, HWND self) {
        if (!m_bar)
            return;
        m_bar->clear();
        // Sized up front with nulls, so each action can be stored under its button's index.
        m_actions.assign(buttons.size(), nullptr);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const CToolBar::Button& button = buttons[i];
            if (button.style & TBBS_SEPARATOR) {
                m_actions[i] = m_bar->addSeparator();
                continue;
            }
            QIcon icon = IconFromList(images, button.image);
            // The hot image becomes the Active mode of the same icon, which Qt shows under the
            // mouse. Without a hot list, Qt derives that look from the normal image.
            if (hot) {
                const QIcon hotIcon = IconFromList(hot, button.image);
                for (const QSize& size : hotIcon.availableSizes())
                    icon.addPixmap(hotIcon.pixmap(size), QIcon::Active);
            }
            QAction* action = icon.isNull() && !button.text.IsEmpty() ? m_bar->addAction(ToQString(button.text))
                                                                        : m_bar->addAction(icon, ToQString(button.text));
            action->setData(button.id);
            action->setToolTip(i < tips.size() ? ToQString(tips[i]) : QString());
            // Qt only lets a checkable action be checked, so a button that starts out checked is
            // made checkable even without the checkbox style.
            action->setCheckable((button.style & TBBS_CHECKBOX) != 0 || (button.style & TBBS_CHECKED) != 0);
            action->setChecked((button.style & TBBS_CHECKED) != 0);
            action->setEnabled(!(button.style & TBBS_DISABLED));
            action->setVisible(!(button.style & TBBS_HIDDEN));
            // Copied by value because the lambda outlives the loop, and the button list may be
            // rebuilt before a click comes.
            const UINT id = button.id;
            // Holds the window handle rather than a CToolBar pointer and looks the object up at
            // click time, so a bar that no longer exists is simply not found. The message carries
            // the command id in the low word of wParam and the bar's handle in lParam, as from a
            // button control.
            QObject::connect(action, &QAction::triggered, action, [self, id] {
                if (auto* bar = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(self)))
                    if (CWnd* target = bar->CommandTarget())
                        Deliver(target->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(self));
            });
            m_actions[i] = action;
        }
    }
    // Only the states of existing buttons (after an update of the commands).
    void SetStates(const std::vector<CToolBar::Button>& buttons) {
        // The two lists can differ in length between a change of the buttons and the next
        // SetButtons, so the shorter one bounds the loop.
        for (size_t i = 0; i < buttons.size() && i < m_actions.size(); ++i) {
            QAction* action = m_actions[i].data();
            if (!action || action->isSeparator())
                continue;
            const UINT style = buttons[i].style;
            if (style & TBBS_CHECKED)
                action->setCheckable(true);
            // setChecked does not emit triggered, so refreshing the state sends no command. It
            // also undoes the toggle Qt makes by itself on a click when the command's handler
            // decided otherwise.
            action->setChecked((style & TBBS_CHECKED) != 0);
            action->setEnabled(!(style & TBBS_DISABLED));
        }
    }
    QRect ItemRect(size_t index) const {
        // An index out of range, or an action already deleted, gives an empty rectangle.
        if (!m_bar || index >= m_actions.size() || !m_actions[index])
            return QRect();
        return m_bar->actionGeometry(m_actions[index].data());
    }
    QAction* Action(size_t index) const { return index < m_actions.size() ? m_actions[index].data() : nullptr; }
    void SetIconSize(QSize size) {
        if (m_bar)
            m_bar->setIconSize(size);
    }

protected:
    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW&) override {
        m_bar = new QToolBar(parent);
        m_bar->setMovable(false);
        m_bar->setFloatable(false);
        m_bar->setIconSize(QSize(16, 15));
        m_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return m_bar;
    }
    bool NativePaint() const override { return true; }
    COLORREF Background() const override { return GetSysColor(COLOR_BTNFACE); }

private:
    // Guarded pointers: Qt owns the bar and its actions and may delete them first, in which case
    // these read as null.
    QPointer<QToolBar> m_bar;
    std::vector<QPointer<QAction>> m_actions;
};

// Peer of a status bar: one label per pane on a plain widget. m_labels and m_panes must have the
// same length before LayoutPanes does anything.
class StatusBarPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

    void SetPanes(const std::vector<CStatusBar::Pane>& panes) {
        QWidget* widget = Widget();
        if (!widget)
            return;
        // Existing labels are kept and only the surplus or shortfall is changed, so the usual
        // update of one pane's text creates no widgets.
        while (m_labels.size() > panes.size()) {
            delete m_labels.back().data();
            m_labels.pop_back();
        }
        while (m_labels.size() < panes.size()) {
            auto* label = new QLabel(widget);
            label->setContentsMargins(3, 1, 3, 1);
            // A child widget added to a parent that is already visible stays hidden until it is
            // shown.
            label->show();
            m_labels.emplace_back(label);
        }
        // The copy lets LayoutFrame place the panes again after a resize without asking the
        // CStatusBar.
        m_panes = panes;
        for (size_t i = 0; i < panes.size(); ++i) {
            QLabel* label = m_labels[i].data();
            label->setText(WithoutMnemonics(ToQString(panes[i].text)));
            label->setFrameStyle((panes[i].style & SBPS_NOBORDERS) ? QFrame::NoFrame
                                 : (panes[i].style & SBPS_POPOUT)  ? int(QFrame::Panel | QFrame::Raised)
                                                                   : int(QFrame::Panel | QFrame::Sunken));
            label->setEnabled(!(panes[i].style & SBPS_DISABLED));
        }
        LayoutPanes();
    }
    QRect PaneRect(size_t index) const {
        return index < m_labels.size() && m_labels[index] ? m_labels[index]->geometry() : QRect();
    }
    int TextWidth(const CString& text) const {
        // Measured without mnemonic marks, as SetPanes shows the text; otherwise an ampersand
        // would widen the pane.
        return m_widget ? m_widget->fontMetrics().horizontalAdvance(WithoutMnemonics(ToQString(text))) : 0;
    }
    // The font's height plus 8: a 15 pixel font gives 23. Without a widget 20 is used, the same
    // fallback as CStatusBar::CalcFixedLayout.
    int Height() const { return m_widget ? m_widget->fontMetrics().height() + 8 : 20; }
    // The base class lays out first, so LayoutPanes sees the widget's new size.
    void LayoutFrame() override {
        WndPeer::LayoutFrame();
        LayoutPanes();
    }

protected:
    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW&) override { return new QWidget(parent); }
    bool NativePaint() const override { return true; }
    COLORREF Background() const override { return GetSysColor(COLOR_BTNFACE); }

private:
    // Fixed panes keep their widths from the right; the stretching pane takes what is left.
    void LayoutPanes() {
        QWidget* widget = Widget();
        if (!widget || m_labels.size() != m_panes.size())
            return;
        const int height = widget->height();
        int fixed = 0;
        int stretching = 0;
        for (const CStatusBar::Pane& pane : m_panes) {
            if (pane.style & SBPS_STRETCH)
                ++stretching;
            else
                fixed += pane.width + kGap;
        }
        // Each pane is charged one gap. With a width of 300, one stretching pane and fixed panes
        // of 50 and 40, fixed is 52 + 42 = 94, so spare is 300 - 94 - 2 = 204. The panes then
        // start at 0, 206 and 258. A bar too narrow for its fixed panes leaves 0 for the
        // stretching ones.
        const int spare = std::max(0, widget->width() - fixed - stretching * kGap);
        int x = 0;
        for (size_t i = 0; i < m_panes.size(); ++i) {
            const bool stretch = (m_panes[i].style & SBPS_STRETCH) != 0;
            // Several stretching panes share the spare width evenly; the division drops any
            // remainder.
            const int width = stretch ? spare / std::max(stretching, 1) : m_panes[i].width;
            m_labels[i]->setGeometry(x, 2, width, std::max(0, height - 4));
            x += width + kGap;
        }
    }
    static constexpr int kGap = 2;
    std::vector<QPointer<QLabel>> m_labels;
    std::vector<CStatusBar::Pane> m_panes;
};

}  // namespace

// Ties the window class names to the peers that CreateEx makes for them. The static local runs the
// registration once however often the function is called.
void RegisterFrameClasses() {
    static const bool registered = [] {
        RegisterControlClass(kFrameClass, &MakePeer<FramePeer>, nullptr);
        RegisterControlClass(kPaneClass, &MakePeer<PanePeer>, nullptr);
        RegisterControlClass(L"ToolbarWindow32", &MakePeer<ToolBarPeer>, nullptr);
        RegisterControlClass(L"msctls_statusbar32", &MakePeer<StatusBarPeer>, nullptr);
        return true;
    }();
    (void)registered;
}

namespace {
// Registers the classes during static initialization, so windows of these classes can be created
// without an explicit call.
const bool g_frameClasses = [] {
    RegisterFrameClasses();
    return true;
}();
}  // namespace

// ---- Toolbar templates ----

ToolBarTemplateRegistration::ToolBarTemplateRegistration(UINT id, const ToolBarTemplate& toolBar)
    : m_module(platform::ModuleFromAddress(&toolBar)), m_id(id) {
    // The newest entry goes to the front, which makes FindToolBarTemplate prefer it among entries
    // of equal standing. The module comes from the address of the template, so it names the binary
    // that holds the data.
    std::lock_guard guard(g_toolBarsLock);
    ToolBars().push_front(RegisteredToolBar{id, m_module, &toolBar});
}

ToolBarTemplateRegistration::~ToolBarTemplateRegistration() {
    std::lock_guard guard(g_toolBarsLock);
    ToolBars().remove_if([this](const RegisteredToolBar& r) { return r.id == m_id && r.module == m_module; });
}

// Returns the template registered for the id, or null. The same id may be registered by several
// modules: the one whose module is the current resource handle wins, otherwise the most recently
// registered.
const ToolBarTemplate* FindToolBarTemplate(UINT id) {
    const HINSTANCE preferred = AfxGetResourceHandle();
    std::lock_guard guard(g_toolBarsLock);
    const ToolBarTemplate* any = nullptr;
    for (const RegisteredToolBar& r : ToolBars()) {
        if (r.id != id)
            continue;
        if (r.module == preferred)
            return r.toolBar;
        // Remembers only the first match from another module and goes on, because a later entry
        // may still belong to the preferred one.
        if (!any)
            any = r.toolBar;
    }
    return any;
}

}  // namespace platform::ui

using platform::ui::PeerAs;
using platform::ui::RunOnGuiThread;

// ---- CWnd::GetParentFrame ----

CFrameWnd* CWnd::GetParentFrame() const {
    // Starts at the parent, so a frame asking for its own parent frame does not get itself.
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
            return frame;
    return nullptr;
}

// ---- CBasePane ----

IMPLEMENT_DYNAMIC(CBasePane, CWnd)

BEGIN_MESSAGE_MAP(CBasePane, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

CBasePane::~CBasePane() {
    // A docked pane leaves the frame's list before its memory goes. The link is null when the
    // frame was destroyed first, and then there is nothing to undo.
    if (m_pDockSite)
        m_pDockSite->RemovePane(this);
}

// The default is the present window size; the flags matter only to overrides that stretch along
// the frame.
CSize CBasePane::CalcFixedLayout(BOOL, BOOL) {
    CRect rect;
    GetWindowRect(&rect);
    return CSize(rect.Width(), rect.Height());
}

void CBasePane::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CBasePane::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

DWORD CBasePane::GetCurrentAlignment() const {
    // When several sides are set, the first of top, bottom, left, right counts; with none set the
    // answer is top. RecalcLayout relies on getting exactly one side.
    const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
        if (align & side)
            return side;
    return CBRS_ALIGN_TOP;
}

BOOL CBasePane::IsVisible() const { return IsWindowVisible(); }

void CBasePane::JoinDockSite() {
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(GetParent());
    if (!frame)
        frame = GetParentFrame();
    if (frame)
        frame->AddPane(this);
}

// Shared creation path of toolbars and status bars. The window starts with an empty rectangle, and
// joining the dock site then gives it its place.
BOOL CBasePane::CreateBar(CWnd* pParentWnd, LPCWSTR className, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    if (!pParentWnd)
        return FALSE;
    m_dwStyle = dwStyle & CBRS_ALL;
    // The bar styles stay with the pane; the window gets the window bits and the control's own.
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL & 0xFFFF0000) | WS_CHILD | (dwCtrlStyle & 0xFFFF);
    if (!CWnd::CreateEx(0, className, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    JoinDockSite();
    return TRUE;
}

LRESULT CBasePane::OnIdleUpdate(WPARAM wParam, LPARAM) {
    // A pane outside any frame has no target for its commands, so its states stay as they are.
    if (m_pDockSite)
        OnUpdateCmdUI(m_pDockSite, static_cast<BOOL>(wParam));
    return 0;
}

IMPLEMENT_DYNAMIC(CControlBar, CBasePane)

int CControlBar::GetCount() const {
    if (auto* bar = dynamic_cast<const CToolBar*>(this))
        return bar->GetButtonCount();
    if (auto* bar = dynamic_cast<const CStatusBar*>(this))
        return bar->GetPaneCount();
    return 0;
}

// ---- CToolBar ----

namespace {
// Update of one toolbar button's state.
class CToolCmdUI : public CCmdUI {
public:
    // Works directly on the toolbar's own list, addressed by m_nIndex, so the caller must set a
    // valid index and keep the list alive while this object is used.
    explicit CToolCmdUI(std::vector<CToolBar::Button>& buttons) : m_buttons(buttons) {}
    void Enable(BOOL bOn) override {
        // Set here because the base version is not called; it would enable or disable the whole
        // toolbar window through m_pOther.
        m_bEnableChanged = TRUE;
        m_bEnabled = bOn;
        UINT& style = m_buttons[m_nIndex].style;
        style = bOn ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED);
    }
    void SetCheck(int nCheck) override {
        m_nCheck = nCheck;
        UINT& style = m_buttons[m_nIndex].style;
        // 1 means checked, 2 indeterminate, anything else neither. TBBS_CHECKBOX is added in every
        // case, so a button whose handler calls SetCheck becomes a check button for good.
        style = (style & ~(TBBS_CHECKED | TBBS_INDETERMINATE)) |
                (nCheck == 1 ? TBBS_CHECKED : nCheck == 2 ? TBBS_INDETERMINATE : 0) | TBBS_CHECKBOX;
    }
    // Does nothing on purpose of the list's texts: the base version would set the window text of
    // the whole bar.
    void SetText(LPCTSTR) override {}

private:
    std::vector<CToolBar::Button>& m_buttons;
};
}  // namespace

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID) {
    return CreateBar(pParentWnd, L"ToolbarWindow32", dwCtrlStyle, dwStyle, nID);
}

// Rebuilds the Qt toolbar from m_buttons, the image lists and the tooltips. Without a window the
// changes stay in the members and show with the next call made once a window exists.
void CToolBar::SyncButtons() {
    auto* peer = PeerAs<platform::ui::ToolBarPeer>(m_hWnd);
    if (!peer)
        return;
    std::vector<CString> tips;
    tips.reserve(m_buttons.size());
    // Gathered on the calling thread, before the switch to the GUI thread, because ButtonToolTip
    // is overridden in CMFCToolBar and runs a hook of derived classes.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        tips.push_back(ButtonToolTip(static_cast<int>(i)));
    HWND self = m_hWnd;
    RunOnGuiThread([&] {
        peer->SetIconSize(QSize(m_sizeImage.cx, m_sizeImage.cy));
        peer->SetButtons(m_buttons, m_pImageList, m_pHotImages, tips, self);
    });
    // New buttons or image sizes can change the height of the bar, so the frame lays out its
    // children again.
    if (m_pDockSite)
        m_pDockSite->RecalcLayout();
}

CString CToolBar::ButtonToolTip(int nIndex) const {
    return nIndex >= 0 && nIndex < GetButtonCount() ? TipOfCommand(m_buttons[static_cast<size_t>(nIndex)].id) : CString();
}

// Replaces the buttons. A null array makes nIDCount separators as placeholders, which
// SetButtonInfo can turn into real buttons later.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 0)
        return FALSE;
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        Button button;
        if (lpIDArray) {
            button.id = lpIDArray[i];
            if (button.id == ID_SEPARATOR) {
                button.style = TBBS_SEPARATOR;
            } else {
                // Separators use up no image: for the ids A, separator, B the buttons get image 0
                // for A and image 1 for B.
                button.image = image++;
            }
        } else {
            button.style = TBBS_SEPARATOR;
        }
        m_buttons.push_back(button);
    }
    SyncButtons();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    const ToolBarTemplate* toolBar = platform::ui::FindToolBarTemplate(nIDResource);
    if (!toolBar)
        return FALSE;
    m_sizeImage = CSize(toolBar->buttonWidth, toolBar->buttonHeight);
    // The button is 7 pixels larger than its image each way: a 16 by 15 image gives 23 by 22.
    m_sizeButton = CSize(toolBar->buttonWidth + 7, toolBar->buttonHeight + 7);
    // A template without a bitmap is no failure: the buttons are still made from its ids, and
    // m_pImageList keeps its former value.
    if (LoadImageStrip(m_ownImages, nIDResource, m_sizeImage))
        m_pImageList = &m_ownImages;
    return SetButtons(toolBar->ids.data(), static_cast<int>(toolBar->ids.size()));
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
    // Cut with the present m_sizeImage, so SetSizes or LoadToolBar must come first when the images
    // differ from that size.
    if (!LoadImageStrip(m_ownImages, nIDResource, m_sizeImage))
        return FALSE;
    m_pImageList = &m_ownImages;
    SyncButtons();
    return TRUE;
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
    m_ownImages.DeleteImageList();
    // The bitmap is copied into the bar's own list and stays the caller's to delete.
    if (!hbmImageWell || !m_ownImages.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, 0, 4) ||
        ImageList_AddMasked(m_ownImages.m_hImageList, hbmImageWell, RGB(255, 0, 255)) < 0)
        return FALSE;
    m_pImageList = &m_ownImages;
    SyncButtons();
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    SyncButtons();
}

// Uses the caller's list without taking it over, so the list must outlive its use by this bar. The
// image size follows the list; a null list leaves the size alone and takes the images away.
void CToolBar::SetImageList(CImageList* pImageList) {
    m_pImageList = pImageList;
    if (pImageList) {
        int cx = 0;
        int cy = 0;
        if (ImageList_GetIconSize(pImageList->m_hImageList, &cx, &cy))
            m_sizeImage = CSize(cx, cy);
    }
    SyncButtons();
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
    // Separators are skipped, so looking for ID_SEPARATOR finds nothing; the first button wins
    // when an id occurs twice.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == nIDFind && !(m_buttons[i].style & TBBS_SEPARATOR))
            return static_cast<int>(i);
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetButtonCount() ? m_buttons[static_cast<size_t>(nIndex)].id : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    auto* peer = PeerAs<platform::ui::ToolBarPeer>(m_hWnd);
    if (!peer || nIndex < 0)
        return;
    // The lambda writes through the caller's pointer, which works because RunOnGuiThread has
    // finished when the result is used.
    RunOnGuiThread([&] { *lpRect = platform::ui::FromQRect(peer->ItemRect(static_cast<size_t>(nIndex))); });
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetButtonCount() ? m_buttons[static_cast<size_t>(nIndex)].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetButtonCount())
        return;
    m_buttons[static_cast<size_t>(nIndex)].style = nStyle;
    SyncButtons();
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    if (nIndex < 0 || nIndex >= GetButtonCount()) {
        nID = 0, nStyle = 0, iImage = -1;
        return;
    }
    const Button& button = m_buttons[static_cast<size_t>(nIndex)];
    nID = button.id;
    nStyle = button.style;
    iImage = button.image;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    if (nIndex < 0 || nIndex >= GetButtonCount())
        return;
    Button& button = m_buttons[static_cast<size_t>(nIndex)];
    button.id = nID;
    button.style = nStyle;
    // A separator has no image, so whatever index the caller passed is dropped.
    button.image = (nStyle & TBBS_SEPARATOR) ? -1 : iImage;
    SyncButtons();
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText) {
    if (nIndex < 0 || nIndex >= GetButtonCount())
        return FALSE;
    m_buttons[static_cast<size_t>(nIndex)].text = lpszText ? lpszText : L"";
    SyncButtons();
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetButtonCount() ? m_buttons[static_cast<size_t>(nIndex)].text : CString();
}

// Asks Qt for the size the buttons need in the given orientation, then stretches it along the
// frame. With a hint of 180 by 28 in a frame 800 wide, a horizontal bar reports 800 by 28.
CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    auto* peer = PeerAs<platform::ui::ToolBarPeer>(m_hWnd);
    QSize hint(0, 0);
    if (peer)
        RunOnGuiThread([&] {
            if (QToolBar* bar = peer->Bar()) {
                // Must come before sizeHint, because the hint depends on the orientation. It also
                // turns the visible bar when it is docked at another side.
                bar->setOrientation(bHorz ? Qt::Horizontal : Qt::Vertical);
                hint = bar->sizeHint();
            }
        });
    CSize size(hint.width(), hint.height());
    if (bStretch && m_pDockSite) {
        CRect client;
        m_pDockSite->GetClientRect(&client);
        if (bHorz)
            size.cx = client.Width();
        else
            size.cy = client.Height();
    }
    return size;
}

// The window that gets the bar's commands: an explicit owner first, then the nearest parent frame,
// then the direct parent.
CWnd* CToolBar::CommandTarget() const {
    auto* peer = platform::ui::PeerOf(m_hWnd);
    if (peer && peer->Owner())
        return CWnd::FromHandle(peer->Owner());
    if (CFrameWnd* frame = GetParentFrame())
        return frame;
    return GetParent();
}

// Asks the target about every button that is not a separator. CToolCmdUI records the answers in
// m_buttons, and a single SetStates at the end carries them to Qt.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state(m_buttons);
    // Names the bar for handlers that look at it; the overrides in CToolCmdUI keep this pointer
    // from being used to change the window.
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_buttons.size());
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].style & TBBS_SEPARATOR)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_buttons[i].id;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    auto* peer = PeerAs<platform::ui::ToolBarPeer>(m_hWnd);
    // Changes the existing actions instead of calling SyncButtons, which would rebuild the bar and
    // lay out the frame on each idle update.
    if (peer)
        RunOnGuiThread([&] { peer->SetStates(m_buttons); });
}

// Presses a button from code. It returns TRUE only when a click was really made, so an unknown id,
// a missing window or a disabled button gives FALSE.
BOOL CToolBar::ClickButton(UINT nID) {
    auto* peer = PeerAs<platform::ui::ToolBarPeer>(m_hWnd);
    const int index = CommandToIndex(nID);
    if (!peer || index < 0)
        return FALSE;
    BOOL clicked = FALSE;
    RunOnGuiThread([&] {
        QAction* action = peer->Action(static_cast<size_t>(index));
        if (!action || !action->isEnabled() || !peer->Bar())
            return;
        if (QWidget* button = peer->Bar()->widgetForAction(action))
            if (auto* tool = qobject_cast<QToolButton*>(button)) {
                // Clicking the tool button takes the same way as the mouse: the action triggers
                // and its lambda sends WM_COMMAND before click returns.
                tool->click();
                clicked = TRUE;
            }
    });
    return clicked;
}

// ---- CStatusBar ----

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    return CreateBar(pParentWnd, L"msctls_statusbar32", dwCtrlStyle, dwStyle, nID);
}

// Sends the whole pane list to the peer, which shows the texts and lays the panes out again.
void CStatusBar::SyncPanes() {
    auto* peer = PeerAs<platform::ui::StatusBarPeer>(m_hWnd);
    if (peer)
        RunOnGuiThread([&] { peer->SetPanes(m_panes); });
}

// Makes one pane per id, with the text of the string resource of that id. Zero ids with a null
// array is allowed and empties the bar.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    auto* peer = PeerAs<platform::ui::StatusBarPeer>(m_hWnd);
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.id = lpIDArray[i];
        if (pane.id != ID_SEPARATOR) {
            pane.text = ResourceString(pane.id);
            // The width fits the resource text plus 8, so a text of 30 pixels gets a pane of 38.
            // It is measured only when the window exists, so Create should come before this call.
            if (peer)
                RunOnGuiThread([&] { pane.width = peer->TextWidth(pane.text) + 8; });
        } else if (i == 0) {
            // A separator in first place becomes the message pane that takes the free width;
            // SetMessageText writes to index 0. Separators further on keep the default style and
            // width.
            pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
        }
        m_panes.push_back(pane);
    }
    SyncPanes();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nIDFind)
            return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetPaneCount() ? m_panes[static_cast<size_t>(nIndex)].id : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    auto* peer = PeerAs<platform::ui::StatusBarPeer>(m_hWnd);
    if (peer && nIndex >= 0)
        RunOnGuiThread([&] { *lpRect = platform::ui::FromQRect(peer->PaneRect(static_cast<size_t>(nIndex))); });
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL) {
    if (nIndex < 0 || nIndex >= GetPaneCount())
        return FALSE;
    m_panes[static_cast<size_t>(nIndex)].text = lpszNewText ? lpszNewText : L"";
    SyncPanes();
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetPaneCount() ? m_panes[static_cast<size_t>(nIndex)].text : CString();
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= GetPaneCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.id = nID;
    pane.style = nStyle;
    // A negative width would shift the panes after it to the left in the layout, so it counts as
    // 0.
    pane.width = std::max(cxWidth, 0);
    SyncPanes();
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (nIndex < 0 || nIndex >= GetPaneCount()) {
        nID = 0, nStyle = 0, cxWidth = 0;
        return;
    }
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.id;
    nStyle = pane.style;
    cxWidth = pane.width;
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetPaneCount() ? m_panes[static_cast<size_t>(nIndex)].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetPaneCount())
        return;
    m_panes[static_cast<size_t>(nIndex)].style = nStyle;
    SyncPanes();
}

// The height comes from the font. A width is given only when the bar is horizontal and docked;
// otherwise cx stays 0.
CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    auto* peer = PeerAs<platform::ui::StatusBarPeer>(m_hWnd);
    int height = 20;
    if (peer)
        RunOnGuiThread([&] { height = peer->Height(); });
    CSize size(0, height);
    if (bStretch && bHorz && m_pDockSite) {
        CRect client;
        m_pDockSite->GetClientRect(&client);
        size.cx = client.Width();
    }
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    // Indicator panes: a handler enables (shows) or disables them; no handler leaves them.
    class PaneCmdUI : public CCmdUI {
    public:
        // Holds the bar by reference, which is enough because the object lives no longer than
        // OnUpdateCmdUI.
        explicit PaneCmdUI(CStatusBar& bar) : m_bar(bar) {}
        void Enable(BOOL bOn) override {
            m_bEnableChanged = TRUE;
            const UINT style = m_bar.GetPaneStyle(static_cast<int>(m_nIndex));
            // Goes through the public setter, so each change is shown at once and no refresh is
            // needed after the loop.
            m_bar.SetPaneStyle(static_cast<int>(m_nIndex), bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED));
        }
        void SetCheck(int nCheck) override {
            const UINT style = m_bar.GetPaneStyle(static_cast<int>(m_nIndex));
            // A checked pane is drawn raised and an unchecked one sunken, unless it has no
            // borders, which SetPanes tests first.
            m_bar.SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT));
        }
        void SetText(LPCTSTR text) override { m_bar.SetPaneText(static_cast<int>(m_nIndex), text); }

    private:
        CStatusBar& m_bar;
    };
    PaneCmdUI state(*this);
    state.m_pOther = this;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].id == ID_SEPARATOR)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_panes[i].id;
        // FALSE turns off the fallback of DoUpdate; with it, a pane whose id has no command
        // handler would be greyed.
        state.DoUpdate(pTarget, FALSE);
    }
}

// ---- CMFCToolBar ----

IMPLEMENT_DYNAMIC(CMFCToolBarButton, CObject)
IMPLEMENT_DYNAMIC(CMFCToolBar, CToolBar)

CMFCToolBar::CMFCToolBar() = default;
CMFCToolBar::~CMFCToolBar() = default;

BOOL CMFCToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CToolBar::CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nID);
}

// Like CToolBar::LoadToolBar, with a separate bitmap for the normal images and one for the hot
// ones. The layout of the buttons comes from uiResID alone.
BOOL CMFCToolBar::LoadToolBar(UINT uiResID, UINT uiColdResID, UINT, BOOL bLocked, UINT, UINT, UINT uiHotResID) {
    const ToolBarTemplate* toolBar = platform::ui::FindToolBarTemplate(uiResID);
    if (!toolBar)
        return FALSE;
    m_bLocked = bLocked;
    m_sizeImage = CSize(toolBar->buttonWidth, toolBar->buttonHeight);
    m_sizeButton = CSize(toolBar->buttonWidth + 7, toolBar->buttonHeight + 7);
    // Without a cold bitmap id, the images come from the bitmap that shares the toolbar's own id.
    if (LoadImageStrip(m_ownImages, uiColdResID ? uiColdResID : uiResID, m_sizeImage))
        m_pImageList = &m_ownImages;
    // Set to null when no hot bitmap is given or it fails to load, so hot images of an earlier
    // toolbar do not linger.
    m_pHotImages = uiHotResID && LoadImageStrip(m_hotImages, uiHotResID, m_sizeImage) ? &m_hotImages : nullptr;
    return SetButtons(toolBar->ids.data(), static_cast<int>(toolBar->ids.size()));
}

// Returns a snapshot object filled from m_buttons on each call. Changing it does not change the
// button; SetButtonInfo and SetButtonText do that. The bar owns the objects.
CMFCToolBarButton* CMFCToolBar::GetButton(int nIndex) {
    if (nIndex < 0 || nIndex >= GetButtonCount())
        return nullptr;
    // The objects are allocated one by one, so pointers handed out earlier stay valid when this
    // vector grows.
    while (m_buttonObjects.size() < m_buttons.size())
        m_buttonObjects.push_back(std::make_unique<CMFCToolBarButton>());
    CMFCToolBarButton& object = *m_buttonObjects[static_cast<size_t>(nIndex)];
    const Button& button = m_buttons[static_cast<size_t>(nIndex)];
    object.m_nID = button.id;
    object.m_iImage = button.image;
    object.m_strText = button.text;
    object.m_nStyle = button.style;
    return &object;
}

BOOL CMFCToolBar::OnUserToolTip(CMFCToolBarButton*, CString&) const { return FALSE; }

// Lets a derived class supply the tip through OnUserToolTip and falls back to the string resource
// of the command. SyncButtons asks for it when the bar is rebuilt, not when the mouse rests on a
// button.
CString CMFCToolBar::ToolTipOf(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetButtonCount())
        return CString();
    CMFCToolBarButton button(m_buttons[static_cast<size_t>(nIndex)].id, m_buttons[static_cast<size_t>(nIndex)].image,
                             m_buttons[static_cast<size_t>(nIndex)].text);
    CString tip;
    if (OnUserToolTip(&button, tip))
        return tip;
    return CToolBar::ButtonToolTip(nIndex);
}

CString CMFCToolBar::ButtonToolTip(int nIndex) const { return ToolTipOf(nIndex); }

// ---- CDockablePane ----

IMPLEMENT_DYNAMIC(CDockablePane, CBasePane)

BEGIN_MESSAGE_MAP(CDockablePane, CBasePane)
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDockablePane::CDockablePane() = default;
CDockablePane::~CDockablePane() = default;

BOOL CDockablePane::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper, UINT nID,
                           DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwControlBarStyle, CCreateContext*) {
    // Only the size of the rectangle is used; the position comes from the frame's layout.
    const CRect area(rect);
    return Create(lpszCaption, pParentWnd, CSize(area.Width(), area.Height()), bHasGripper, nID, dwStyle,
                  dwTabbedStyle, dwControlBarStyle);
}

BOOL CDockablePane::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, CSize sizeDefault, BOOL, UINT nID, DWORD dwStyle,
                           DWORD, DWORD dwControlBarStyle) {
    if (!pParentWnd)
        return FALSE;
    m_sizeDefault = sizeDefault;
    m_dwControlBarStyle = dwControlBarStyle;
    m_dwStyle = dwStyle & CBRS_ALL;
    // Set here because GetCurrentAlignment would otherwise answer top for a pane that names no
    // side.
    if (!(m_dwStyle & CBRS_ALIGN_ANY))
        m_dwStyle |= CBRS_ALIGN_LEFT;
    // CBRS_GRIPPER lies in the upper half of the style, where the same bit means WS_DLGFRAME to a
    // window, so it is masked out along with the whole lower half.
    const DWORD windowStyle = (dwStyle & 0xFFFF0000 & ~CBRS_GRIPPER) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(0, platform::ui::kPaneClass, lpszCaption, windowStyle,
                        CRect(0, 0, sizeDefault.cx, sizeDefault.cy), pParentWnd, nID))
        return FALSE;
    // Must follow the creation, since the layout skips panes without a window.
    JoinDockSite();
    return TRUE;
}

void CDockablePane::ShowPane(BOOL bShow, BOOL, BOOL bActivate) {
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (bShow && bActivate)
        SetFocus();
    // The layout passes over hidden panes, so it has to run again to give their room to the view
    // or take it back.
    if (m_pDockSite)
        m_pDockSite->RecalcLayout();
}

BOOL CDockablePane::IsVisible() const { return IsWindowVisible(); }

// The size given at creation decides the thickness. A pane of 200 by 300 docked left in a client
// area 600 high reports 200 by 600.
CSize CDockablePane::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = m_sizeDefault;
    if (bStretch && m_pDockSite) {
        CRect client;
        m_pDockSite->GetClientRect(&client);
        if (bHorz)
            size.cx = client.Width();
        else
            size.cy = client.Height();
    }
    return size;
}

int CDockablePane::GetCaptionHeight() const {
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // The window covers the caption and the client area does not, so the difference in height is
    // the caption plus any border.
    return window.Height() - client.Height();
}

// Gives derived panes one place, AdjustLayout, to arrange their children on each change of size.
void CDockablePane::OnSize(UINT, int, int) { AdjustLayout(); }

void CDockablePane::OnContextMenu(CWnd*, CPoint) {}

// ---- CFrameWnd ----

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMessage)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
    // The panes may outlive the frame. Clearing the link keeps their destructors from calling
    // RemovePane on a frame that is gone.
    for (CBasePane* pane : m_panes)
        pane->m_pDockSite = nullptr;
    // The menu may have been destroyed along with the window, so the handle is tested before it is
    // freed.
    if (m_hMenuDefault && ::IsMenu(m_hMenuDefault))
        ::DestroyMenu(m_hMenuDefault);
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName) {
    HACCEL table = ::LoadAcceleratorsW(AfxGetResourceHandle(), lpszResourceName);
    if (!table)
        return FALSE;
    // The old table is dropped only after the new one has loaded, so a failed load keeps the
    // present shortcuts.
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = table;
    return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Runs before normal dispatch: a key message that matches a shortcut is turned into a command
    // and reported as handled, so the focused control does not see it as well.
    if (pMsg && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
        ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // A caller's own class name is kept; only a missing one is replaced by the frame class
    // registered above.
    if (!cs.lpszClass)
        cs.lpszClass = platform::ui::kFrameClass;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU menu = nullptr;
    if (lpszMenuName) {
        // Loaded before the window is made, so a missing menu fails the call with nothing to tear
        // down but the object itself.
        menu = ::LoadMenuW(nullptr, lpszMenuName);
        if (!menu)
            return FALSE;
    }
    m_strTitle = lpszWindowName ? lpszWindowName : L"";
    // rectDefault has CW_USEDEFAULT on the left and 0 on the right. That value is the lowest int,
    // so right - left would overflow; all four numbers are passed as CW_USEDEFAULT instead. An
    // ordinary rectangle of 10, 20, 210, 170 becomes position 10, 20 and size 200 by 150.
    const bool byDefault = rect.left == CW_USEDEFAULT && rect.right == 0;
    const int x = byDefault ? CW_USEDEFAULT : rect.left;
    const int y = byDefault ? CW_USEDEFAULT : rect.top;
    const int cx = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int cy = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    HWND parent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, parent, nullptr, pContext)) {
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    if (menu) {
        // From here on the frame owns the menu, and its destructor frees it.
        m_hMenuDefault = menu;
        ::SetMenu(m_hWnd, menu);
    }
    return TRUE;
}

// Builds the frame from the string, menu and shortcut table that share one id. A missing menu or
// shortcut table is accepted; only a window that cannot be made fails the call.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    CString title = ResourceString(nIDResource);
    // The resource may hold several parts split by newlines; the first one is the window title.
    const int newline = title.Find(L'\n');
    if (newline >= 0)
        title = title.Left(newline);
    HMENU menu = ::LoadMenuW(nullptr, MAKEINTRESOURCEW(nIDResource));
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext)) {
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    m_nIDHelp = nIDResource;
    if (menu) {
        m_hMenuDefault = menu;
        ::SetMenu(m_hWnd, menu);
    }
    LoadAccelTable(MAKEINTRESOURCEW(nIDResource));
    return TRUE;
}

// Creates the content as part of the frame's own creation. Returning -1 makes the creation of the
// window fail.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (!OnCreateClient(lpcs, context))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // Without a context or a view class the frame starts empty, which still counts as success.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) ? TRUE : FALSE;
    return TRUE;
}

// Makes a view from run-time class information. The id decides its role: RecalcLayout gives the
// remaining area to the child with AFX_IDW_PANE_FIRST.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    // The class may turn out not to be a window; such an object is deleted here, because no one
    // else holds it.
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext)) {
        // A view that failed to be made deletes itself only when its window existed.
        if (!view->m_hWnd)
            delete view;
        return nullptr;
    }
    // The view was created with an empty rectangle and gets its real one here.
    RecalcLayout();
    return view;
}

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = m_pViewActive;
    // Setting the same view again sends no notifications.
    if (old == pViewNew)
        return;
    // Changed before the notifications, so a handler that asks the frame for its active view gets
    // the new one. The old view is told first, then the new one.
    m_pViewActive = pViewNew;
    if (bNotify && old)
        old->OnActivateView(FALSE, pViewNew, old);
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

// Finishes a new frame: picks an active view if there is none, sends the views their first update,
// shows the frame and sets the title.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* view = GetActiveView();
    if (!view) {
        // The first pane may sit deeper, in a splitter.
        for (HWND pane = m_hWnd; pane && !view;) {
            // Goes down one level per turn: from the frame to a splitter, then to the view in its
            // first pane. The loop ends when a view is found or a level has no such child.
            pane = ::GetDlgItem(pane, AFX_IDW_PANE_FIRST);
            view = dynamic_cast<CView*>(CWnd::FromHandlePermanent(pane));
        }
        if (view)
            SetActiveView(view, FALSE);
    }
    // Sent before the frame is shown, so the views have their content by the time they are first
    // painted.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (bMakeVisible) {
        ActivateFrame();
        if (view)
            view->OnActivateView(TRUE, view, view);
    }
    (void)pDoc;
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 means no particular state: a minimized frame is restored and any other is simply shown.
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    CString title = m_strTitle;
    if (bAddToTitle && doc && !doc->GetTitle().IsEmpty()) {
        if (title.IsEmpty())
            title = doc->GetTitle();
        else
            title = (GetStyle() & FWS_PREFIXTITLE) ? doc->GetTitle() + L" - " + title : title + L" - " + doc->GetTitle();
    }
    SetWindowText(title);
}

// Adding a pane twice is ignored, so DockPane may be called for a bar that joined on creation. The
// order of the list matters: earlier panes lie further out on their side.
void CFrameWnd::AddPane(CBasePane* pPane) {
    if (!pPane || std::find(m_panes.begin(), m_panes.end(), pPane) != m_panes.end())
        return;
    m_panes.push_back(pPane);
    pPane->m_pDockSite = this;
    RecalcLayout();
}

void CFrameWnd::RemovePane(CBasePane* pPane) {
    // Erased before the new layout runs. This is called from the pane's destructor too, when the
    // layout could no longer call the pane's overrides.
    m_panes.erase(std::remove(m_panes.begin(), m_panes.end(), pPane), m_panes.end());
    if (pPane)
        pPane->m_pDockSite = nullptr;
    if (m_hWnd)
        RecalcLayout();
}

// The side and rectangle are not passed on; DockPane chooses the side from the styles.
void CFrameWnd::DockControlBar(CControlBar* pBar, UINT, LPCRECT) { DockPane(pBar); }

void CFrameWnd::DockPane(CBasePane* pBar, UINT, LPCRECT) {
    if (!pBar)
        return;
    // The pane stays at the side its style names when the frame and the pane allow it;
    // otherwise it goes to the first side both allow.
    const DWORD allowed = (pBar->m_dwDockStyle ? pBar->m_dwDockStyle : CBRS_ALIGN_ANY) &
                          (m_dwDockStyle ? m_dwDockStyle : CBRS_ALIGN_ANY);
    const DWORD current = pBar->GetCurrentAlignment();
    if (!(allowed & current)) {
        for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
            if (allowed & side) {
                pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | side;
                break;
            }
    }
    AddPane(pBar);
    // AddPane returns early for a pane already in the list, so a changed side takes effect only
    // through this call.
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
    if (!pBar)
        return;
    pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL) {
    // Moving a child can lead back here, for example through a size change or a rebuilt toolbar.
    // The flag cuts such nested calls off, and the running pass finishes the layout.
    if (!m_hWnd || m_inRecalc)
        return;
    m_inRecalc = true;
    CRect area;
    GetClientRect(&area);
    // Control bars first (outermost), then docking panes, then the view in what is left.
    for (int pass = 0; pass < 2; ++pass) {
        for (CBasePane* pane : m_panes) {
            const bool isBar = dynamic_cast<CControlBar*>(pane) != nullptr;
            // The first pass takes only control bars and the second only the other panes. Panes
            // without a window or hidden ones take no room.
            if (isBar != (pass == 0) || !pane->m_hWnd || !pane->IsWindowVisible())
                continue;
            const DWORD side = pane->GetCurrentAlignment();
            const bool horizontal = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
            const CSize size = pane->CalcFixedLayout(TRUE, horizontal);
            // Starts as all the area still free and is cut to the pane's thickness, so the length
            // along the side is that of the free area. In a client area of 800 by 600, a toolbar
            // 28 high, a status bar 23 high and a left pane 200 wide leave 200, 28 to 800, 577 for
            // the view.
            CRect place = area;
            switch (side) {
            case CBRS_ALIGN_TOP:
                // The min and max here and below keep a pane from reaching past the free area, so
                // in a tiny window the area shrinks to zero and does not turn inside out.
                place.bottom = std::min(area.bottom, area.top + size.cy);
                area.top = place.bottom;
                break;
            case CBRS_ALIGN_BOTTOM:
                place.top = std::max(area.top, area.bottom - size.cy);
                area.bottom = place.top;
                break;
            case CBRS_ALIGN_LEFT:
                place.right = std::min(area.right, area.left + size.cx);
                area.left = place.right;
                break;
            default:
                place.left = std::max(area.left, area.right - size.cx);
                area.right = place.left;
                break;
            }
            pane->MoveWindow(&place);
        }
    }
    // In an MDI frame the child with this id is the MDI client window, so it gets the free area in
    // the same way.
    if (CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST))
        view->MoveWindow(&area);
    m_inRecalc = false;
}

void CFrameWnd::OnSize(UINT nType, int, int) {
    // A minimized frame has no useful client area; the layout is kept until the size returns.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd*) {
    // The frame takes no input itself, so it hands the focus on to the active view.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
}

// Routes a command or update to the active view, then the frame, then the application, and stops
// at the first that handles it. The order lets a view override what the frame does for the same
// id.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Child frames leave the application to the frame that holds them.
    if (!(GetStyle() & WS_CHILD))
        if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return FALSE;
}

// Refreshes the items of a menu just before it opens. Each item goes through DoUpdate with this
// frame as target, so the same handlers serve menus and bars.
LRESULT CFrameWnd::OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(lParam))
        return 0;  // the system menu
    CMenu* popup = CMenu::FromHandle(reinterpret_cast<HMENU>(wParam));
    if (!popup)
        return 0;
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = static_cast<UINT>(popup->GetMenuItemCount());
    for (UINT i = 0; i < state.m_nIndexMax; ++i) {
        const UINT id = popup->GetMenuItemID(static_cast<int>(i));
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;  // separators and popups
        state.m_nIndex = i;
        state.m_nID = id;
        state.m_pSubMenu = nullptr;
        // Items without a handler are greyed only when m_bAutoMenuEnable is set and the id is
        // below 0xF000; ids from there up are left as they are.
        state.DoUpdate(this, m_bAutoMenuEnable && id < 0xF000);
    }
    return 0;
}

void CFrameWnd::OnUpdateControlBars() {
    // Loops over a copy, because an update handler may dock or remove a pane, which would
    // invalidate iterators into m_panes.
    for (CBasePane* pane : std::vector<CBasePane*>(m_panes))
        if (pane->m_hWnd)
            pane->OnUpdateCmdUI(this, TRUE);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    OnUpdateControlBars();
    return 0;
}

CWnd* CFrameWnd::GetMessageBar() { return GetDlgItem(AFX_IDW_STATUS_BAR); }

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
    // Only a status bar created with the id AFX_IDW_STATUS_BAR is found; without one the text is
    // dropped.
    if (auto* bar = dynamic_cast<CStatusBar*>(GetMessageBar()))
        bar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) {
    CString text;
    // 0 stands for the idle text, which falls back to "Ready" when the program has no such string.
    if (nID == 0)
        nID = AFX_IDS_IDLEMESSAGE;
    if (!platform::LoadStringResource(nID, text) && nID == AFX_IDS_IDLEMESSAGE)
        text = L"Ready";
    // Command strings hold the status text before the newline and the tooltip after it: "Save the
    // file\nSave" shows "Save the file" here, and TipOfCommand takes "Save".
    const int newline = text.Find(L'\n');
    SetMessageText(newline >= 0 ? text.Left(newline) : text);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    // A text pointer wins over the id in wParam. The message must be sent, not posted, when the
    // text lives only as long as the caller.
    if (lParam)
        SetMessageText(reinterpret_cast<LPCTSTR>(lParam));
    else
        SetMessageText(static_cast<UINT>(wParam));
    return 0;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    // The menu command and the bar's child window share one id, so the bar is found straight from
    // the command. A frame without that bar gets a greyed, unchecked item.
    CWnd* bar = GetDlgItem(static_cast<int>(pCmdUI->m_nID));
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar && bar->IsWindowVisible() ? 1 : 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    auto* bar = dynamic_cast<CControlBar*>(GetDlgItem(static_cast<int>(nID)));
    if (!bar)
        return FALSE;
    ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
    return TRUE;
}

// Posted, so the menu command has finished before the frame starts to close.
void CFrameWnd::OnAppExit() { PostMessage(WM_CLOSE); }

// Decides what closing means for this frame: the main frame saves and closes all documents, the
// last frame of a document closes that document, and any other frame just destroys itself. Each
// refusal returns before anything is destroyed.
void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;
    // Taken before the documents close, because the frame object may be gone afterwards. Below
    // this point the main frame's path uses only the local handle.
    const HWND self = m_hWnd;
    CWinApp* app = AfxGetApp();
    if (AfxGetMainWnd() == this) {
        if (app && app->m_pDocManager) {
            if (!app->m_pDocManager->SaveAllModified())
                return;
            // Closing the documents may destroy this frame (and delete this object).
            app->m_pDocManager->CloseAllDocuments(FALSE);
        }
    } else if (doc && doc->m_bAutoDelete) {
        bool otherFrame = false;
        POSITION pos = doc->GetFirstViewPosition();
        while (pos) {
            CView* view = doc->GetNextView(pos);
            // Views are counted by their nearest frame. If the document has a view in another
            // frame, it stays open and only this frame goes.
            if (view->GetParentFrame() != this)
                otherFrame = true;
        }
        if (!otherFrame) {
            // The closing is handed to the document, so this frame does not call DestroyWindow
            // itself.
            doc->OnCloseDocument();
            return;
        }
    }
    // The handle may already be dead after the documents were closed, hence the test.
    if (::IsWindow(self))
        ::DestroyWindow(self);
}

void CFrameWnd::OnDestroy() {
    // WM_DESTROY reaches the frame before its children, so the links are cut while the panes still
    // exist. Their later destruction then neither touches the list nor starts a layout.
    for (CBasePane* pane : m_panes)
        pane->m_pDockSite = nullptr;
    m_panes.clear();
    CWnd::OnDestroy();
}

// Last message of the window. The main window's bookkeeping must come before the base call,
// because that leads to PostNcDestroy, which deletes this object.
void CFrameWnd::OnNcDestroy() {
    CWinThread* thread = AfxGetThread();
    const bool mainWindow = (thread && thread->m_pMainWnd == this) || AfxGetMainWnd() == this;
    if (mainWindow) {
        // Both places that name the main window are cleared, so no later code finds a deleted
        // frame there.
        if (thread && thread->m_pMainWnd == this)
            thread->m_pMainWnd = nullptr;
        if (AfxGetMainWnd() == this)
            AfxSetMainWnd(nullptr);
        ::PostQuitMessage(0);
    }
    // Detaching the menu first keeps it from going with the window; the destructor frees
    // m_hMenuDefault.
    if (::GetMenu(m_hWnd))
        ::SetMenu(m_hWnd, nullptr);
    CWnd::OnNcDestroy();
}

// The frame deletes itself when its window is gone, so it must be created with new and not be used
// after DestroyWindow.
void CFrameWnd::PostNcDestroy() { delete this; }

// ---- CMDIFrameWnd ----

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

CMDIFrameWnd::CMDIFrameWnd() = default;

// Replaces the single view by the MDI client window. It uses the id of the first pane, which is
// what makes RecalcLayout fit it into the free area.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
    if (!m_mdiClient.CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
        return FALSE;
    m_hWndMDIClient = m_mdiClient.m_hWnd;
    return TRUE;
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify) { CFrameWnd::RecalcLayout(bNotify); }

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    // m_children is ordered by activation, so the last entry is the active child.
    CMDIChildWnd* active = m_children.empty() ? nullptr : m_children.back();
    if (pbMaximized)
        *pbMaximized = active && active->IsZoomed();
    return active;
}

// Gives the frame itself when there is no child, so callers need no null test.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* active = MDIGetActive();
    return active ? static_cast<CFrameWnd*>(active) : this;
}

void CMDIFrameWnd::ChildActivated(CMDIChildWnd* child) {
    // Moves the child to the end of the list, or adds it there on its first activation, so each
    // child appears once.
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found != m_children.end())
        m_children.erase(found);
    m_children.push_back(child);
}

// Harmless for a child that is not in the list, which happens because both OnDestroy and the
// destructor of the child call it.
void CMDIFrameWnd::ChildGone(CMDIChildWnd* child) {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(pWndActivate))
        child->MDIActivate();
}

void CMDIFrameWnd::MDINext() {
    // The front is the child that has been inactive longest, so repeated calls visit all of them:
    // A, B, C with C active becomes B, C, A with A active, then B follows.
    if (m_children.size() > 1)
        m_children.front()->MDIActivate();
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
    if (pWnd)
        pWnd->ShowWindow(SW_SHOWMAXIMIZED);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
    if (pWnd)
        pWnd->ShowWindow(SW_RESTORE);
}

// The active child and its view come first. As a child window it does not ask the application,
// which the base call below does after this frame.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CMDIChildWnd* active = MDIGetActive(); active && active->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CMDIChildWnd ----

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() {
    // The child calls into its MDI frame here, so that frame object must still exist.
    if (m_pMDIFrame)
        m_pMDIFrame->ChildGone(this);
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Forced whatever the caller asked for; CFrameWnd::OnCmdMsg also relies on it to leave the
    // application to the outer frame.
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

// Creates the child inside the MDI client window, not directly in the frame. Without a parent
// argument the main window serves, provided it is an MDI frame whose client window exists.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    if (!pParentWnd)
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient)
        return FALSE;
    // Set before CreateEx, so handlers that run during the creation can already reach the MDI
    // frame.
    m_pMDIFrame = pParentWnd;
    CRect place(rect);
    if (rect.left == CW_USEDEFAULT && rect.right == 0) {
        // Cascaded: each new child a little below and right of the previous one.
        CRect client;
        ::GetClientRect(pParentWnd->m_hWndMDIClient, &client);
        // The new child is not in the list yet: with 3 open children the offset is 72, and with 8
        // it starts again at 0. In a client area of 800 by 600, the fourth child gets 72, 72 to
        // 672, 522.
        const int offset = 24 * static_cast<int>(pParentWnd->m_children.size() % 8);
        place = CRect(offset, offset, offset + std::max(200, client.Width() * 3 / 4),
                      offset + std::max(150, client.Height() * 3 / 4));
    }
    m_strTitle = lpszWindowName ? lpszWindowName : L"";
    if (!CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, place.left, place.top, place.Width(),
                  place.Height(), pParentWnd->m_hWndMDIClient, nullptr, pContext)) {
        m_pMDIFrame = nullptr;
        return FALSE;
    }
    // Puts the new child into the frame's list and makes it the active one.
    MDIActivate();
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    CString title = ResourceString(nIDResource);
    const int newline = title.Find(L'\n');
    if (newline >= 0)
        title = title.Left(newline);
    m_nIDHelp = nIDResource;
    return Create(nullptr, title, dwDefaultStyle, rectDefault, dynamic_cast<CMDIFrameWnd*>(pParentWnd), pContext);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const { return m_pMDIFrame; }

void CMDIChildWnd::MDIActivate() {
    // The list is updated before the window is raised, so commands sent meanwhile go to the new
    // active child.
    if (m_pMDIFrame)
        m_pMDIFrame->ChildActivated(this);
    BringWindowToTop();
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    // Takes the place of the plain raise in the base class, so showing a child also makes it the
    // active one.
    MDIActivate();
}

void CMDIChildWnd::OnDestroy() {
    // Leaves the list at once, so no command is routed to a child whose window is being destroyed.
    if (m_pMDIFrame)
        m_pMDIFrame->ChildGone(this);
    CFrameWnd::OnDestroy();
}

// ---- The application's idle update ----

BOOL CWinApp::OnIdle(LONG lCount) {
    // The count is 0 only on the first round of an idle period, so the bars are refreshed once
    // after a burst of messages and not on each round. A hidden main window is skipped.
    if (lCount == 0)
        if (CWnd* main = m_pMainWnd; main && main->m_hWnd && main->IsWindowVisible())
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    return CWinThread::OnIdle(lCount);
}
