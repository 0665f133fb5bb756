// Toolbars over QToolBar (CToolBar, CMFCToolBar) and the toolbar templates libraries register.

#include "platform/ui/Frame.h"
#include "platform/ui/internal/FramePeers.h"
#include "platform/ui/internal/MenuImageTable.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/ui/MenuImages.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

#include <QAction>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <list>
#include <map>
#include <mutex>

namespace {

using platform::ui::ResourceString;

// The part of a command's string resource after its '\n' (the tooltip); the whole without one.
CString TipOfCommand(UINT id) {
    // "Open a file\nOpen" gives "Open".
    const CString text = ResourceString(id);
    const int newline = text.Find(L'\n');
    return newline >= 0 ? text.Mid(newline + 1) : text;
}

// The template is held by pointer and not owned, so it has to live as long as its registration.
struct RegisteredToolBar {
    UINT id;
    HINSTANCE module;
    const ToolBarTemplate* toolBar;
};
// Guards the list returned by ToolBars(); registration, removal and lookup each hold it for their
// whole pass over the list.
std::mutex g_toolBarsLock;
std::list<RegisteredToolBar>& ToolBars() {
    // Made on first use and never deleted. Registrations in static objects can therefore run in
    // any order at start-up, and their destructors still find a valid list at exit.
    static auto* toolBars = new std::list<RegisteredToolBar>;
    return *toolBars;
}

// Cuts a bitmap resource into images of the given size, magenta (or the given colour) clear.
bool LoadImageStrip(CImageList& list, UINT bitmapId, CSize size) {
    HBITMAP bitmap = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId));
    // The resource module is tried first, then the null module, so a bitmap missing from the first
    // can still be found.
    if (!bitmap)
        bitmap = ::LoadBitmapW(nullptr, MAKEINTRESOURCEW(bitmapId));
    if (!bitmap)
        return false;
    // The old images go only once the new bitmap has been loaded, so a resource that is not found
    // leaves the list as it was.
    list.DeleteImageList();
    // The strip is cut into images size.cx wide. ImageList_AddMasked returns the index of the
    // first new image, or -1 on failure, hence the comparison with 0. The list does not keep the
    // bitmap, which is deleted either way.
    bool ok = list.Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, 0, 4) &&
              ImageList_AddMasked(list.m_hImageList, bitmap, RGB(255, 0, 255)) >= 0;
    ::DeleteObject(bitmap);
    return ok;
}

QIcon IconFromList(CImageList* list, int image) {
    // A missing list or an index out of range gives a null icon, so buttons with image -1 need no
    // special case in the callers.
    if (!list || !list->m_hImageList || image < 0 || image >= list->GetImageCount())
        return QIcon();
    // ImageList_GetIcon creates a new icon that belongs to the caller. It has to be destroyed
    // here, and only after the conversion to a QIcon.
    HICON icon = ImageList_GetIcon(list->m_hImageList, image, ILD_TRANSPARENT);
    QIcon result = platform::ui::IconOfHandle(icon);
    ::DestroyIcon(icon);
    return result;
}

// The image a command's menu items show. A type of this file, so that the map over it is
// instantiated here only: a map over QIcon itself (a type of default visibility) would be
// exported from the library as weak symbols.
struct MenuImage {
    QIcon icon;
};

// Command -> the image its menu items show (used on the GUI thread only).
std::map<UINT, MenuImage>& MenuImageTable() {
    static auto* table = new std::map<UINT, MenuImage>;
    return *table;
}

}  // namespace

namespace platform::ui {

// Fills the menu image table from a toolbar template and its bitmap strip; a uiBmpResID of 0 means
// the bitmap has the same id as the template. A command that is already in the table gets the new
// icon.
BOOL AddToolBarForImageCollection(UINT uiResID, UINT uiBmpResID) {
    const ToolBarTemplate* toolBar = FindToolBarTemplate(uiResID);
    if (!toolBar)
        return FALSE;
    CImageList images;
    if (!LoadImageStrip(images, uiBmpResID ? uiBmpResID : uiResID, CSize(toolBar->buttonWidth, toolBar->buttonHeight)))
        return FALSE;
    int image = 0;
    for (UINT id : toolBar->ids) {
        // Separators have no picture in the strip, so they must not advance the image index: the
        // ids {A, separator, B} use images 0 and 1.
        if (id == ID_SEPARATOR)
            continue;
        // The index advances even when the icon turns out null, which keeps the commands after it
        // matched to their own pictures.
        const QIcon icon = IconFromList(&images, image++);
        if (!icon.isNull())
            MenuImageTable()[id].icon = icon;
    }
    return TRUE;
}

bool HasMenuImage(UINT command) { return MenuImageTable().count(command) != 0; }

QIcon MenuImageOf(UINT command) {
    // Looked up with find and not with [], which would insert an empty entry and make HasMenuImage
    // true for a command without an image.
    const auto found = MenuImageTable().find(command);
    return found == MenuImageTable().end() ? QIcon() : found->second.icon;
}

namespace {

// Wraps the QToolBar behind a CToolBar. It keeps no button data of its own: the bar passes in its
// button list, and the peer holds one action per button at the same index. CToolBar calls the
// methods that touch the widget through RunOnGuiThread.
class ToolBarPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    QToolBar* Bar() const { return m_bar; }

    // Rebuilds the whole bar from the list. Anything that changes ids, images, texts or visibility
    // has to come through here, as SetStates touches only the checked and enabled states.
    void SetButtons(const std::vector<CToolBar::Button>& buttons, CImageList* images, CImageList* hot,
                    const std::vector<CString>& tips, HWND self, const CToolBar::Button* customize) {
        if (!m_bar)
            return;
        m_bar->clear();
        m_customize = nullptr;
        m_actions.assign(buttons.size(), nullptr);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const CToolBar::Button& button = buttons[i];
            if (button.style & TBBS_SEPARATOR) {
                // Separators take a slot in m_actions as well, so that index i means the same
                // button here and in the bar's list.
                m_actions[i] = m_bar->addSeparator();
                continue;
            }
            QIcon icon = IconFromList(images, button.image);
            // The hot images are added as the Active mode of the same icon, so Qt swaps them in
            // under the mouse without further code. A hot image that is missing has no sizes and
            // adds nothing.
            if (hot) {
                const QIcon hotIcon = IconFromList(hot, button.image);
                for (const QSize& size : hotIcon.availableSizes())
                    icon.addPixmap(hotIcon.pixmap(size), QIcon::Active);
            }
            QAction* action = icon.isNull() && !button.text.IsEmpty() ? m_bar->addAction(ToQString(button.text))
                                                                      : m_bar->addAction(icon, ToQString(button.text));
            action->setData(button.id);
            action->setToolTip(i < tips.size() ? ToQString(tips[i]) : QString());
            // A checked button is made checkable even without TBBS_CHECKBOX, because a QAction
            // shows its check only when it is checkable.
            action->setCheckable((button.style & TBBS_CHECKBOX) != 0 || (button.style & TBBS_CHECKED) != 0);
            action->setChecked((button.style & TBBS_CHECKED) != 0);
            action->setEnabled(!(button.style & TBBS_DISABLED));
            action->setVisible(!(button.style & TBBS_HIDDEN));
            SendsCommand(*action, self, button.id);
            m_actions[i] = action;
        }
        // The customize action is added after the buttons and kept out of m_actions, so it does
        // not shift their indices; CustomizeAction() is the way to reach it.
        if (customize) {
            QAction* action = m_bar->addAction(QString(QChar(0x00BB)));
            action->setToolTip(ToQString(customize->text));
            action->setData(customize->id);
            SendsCommand(*action, self, customize->id);
            m_customize = action;
        }
    }
    QAction* CustomizeAction() const { return m_customize.data(); }
    // A click on the action sends the command to the bar's command target.
    static void SendsCommand(QAction& action, HWND self, UINT id) {
        // The lambda keeps the window handle and the id, not the bar itself: bar and target are
        // looked up at each click, and nothing is sent if either is gone. QAction emits triggered
        // for user clicks but not for setChecked, so state updates send no commands. As the action
        // is also the context object, the connection ends with it.
        QObject::connect(&action, &QAction::triggered, &action, [self, id] {
            if (auto* bar = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(self)))
                if (CWnd* target = bar->CommandTarget())
                    Deliver(target->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(self));
        });
    }
    // Only the states of existing buttons (after an update of the commands).
    void SetStates(const std::vector<CToolBar::Button>& buttons) {
        // Bounded by both sizes, since the button list may have changed without the actions having
        // been rebuilt yet.
        for (size_t i = 0; i < buttons.size() && i < m_actions.size(); ++i) {
            QAction* action = m_actions[i].data();
            if (!action || action->isSeparator())
                continue;
            const UINT style = buttons[i].style;
            // Checkable is only ever switched on here: an update may check a button that was built
            // without a check style, and its check would not show otherwise.
            if (style & TBBS_CHECKED)
                action->setCheckable(true);
            action->setChecked((style & TBBS_CHECKED) != 0);
            action->setEnabled(!(style & TBBS_DISABLED));
        }
    }
    QRect ItemRect(size_t index) const {
        // An empty rectangle stands for a missing bar, an index out of range or an action already
        // destroyed.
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
        // Only a starting size; CToolBar::SyncButtons replaces it with the bar's own image size.
        m_bar->setIconSize(QSize(16, 15));
        m_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return m_bar;
    }
    bool NativePaint() const override { return true; }
    COLORREF Background() const override { return GetSysColor(COLOR_BTNFACE); }

private:
    // The widget and its actions belong to Qt, so they are held by QPointer, which turns null when
    // the object is destroyed. The methods test for that before use.
    QPointer<QToolBar> m_bar;
    std::vector<QPointer<QAction>> m_actions;
    QPointer<QAction> m_customize;
};

// Registers the window class while static objects are initialised, so it is known before a toolbar
// is created. The name must match the one CToolBar::CreateEx passes to CreateBar.
const bool g_toolBarRegistered = [] {
    RegisterControlClass(L"ToolbarWindow32", &MakePeer<ToolBarPeer>, nullptr);
    return true;
}();

}  // namespace

// ---- Toolbar templates ----

ToolBarTemplateRegistration::ToolBarTemplateRegistration(UINT id, const ToolBarTemplate& toolBar)
    : m_module(platform::ModuleFromAddress(&toolBar)), m_id(id) {
    std::lock_guard guard(g_toolBarsLock);
    // New entries go to the front, so among templates with the same id and module
    // FindToolBarTemplate returns the latest. The module is derived from the address of the
    // template, which tells libraries using the same id apart.
    ToolBars().push_front(RegisteredToolBar{id, m_module, &toolBar});
}

ToolBarTemplateRegistration::~ToolBarTemplateRegistration() {
    std::lock_guard guard(g_toolBarsLock);
    // Entries are matched by id and module, so the same id registered by another library stays in
    // the list.
    ToolBars().remove_if([this](const RegisteredToolBar& r) { return r.id == m_id && r.module == m_module; });
}

const ToolBarTemplate* FindToolBarTemplate(UINT id) {
    const HINSTANCE preferred = AfxGetResourceHandle();
    std::lock_guard guard(g_toolBarsLock);
    const ToolBarTemplate* any = nullptr;
    for (const RegisteredToolBar& r : ToolBars()) {
        if (r.id != id)
            continue;
        // A template from the current resource module wins at once. Failing that, the first one
        // found in any other module is used, and null is returned only when no module has the id.
        if (r.module == preferred)
            return r.toolBar;
        if (!any)
            any = r.toolBar;
    }
    return any;
}

}  // namespace platform::ui

using platform::ui::PeerAs;
using platform::ui::ResourceString;
using platform::ui::RunOnGuiThread;

namespace {
// Update of one toolbar button's state.
class CToolCmdUI : public CCmdUI {
public:
    // Holds a reference to the bar's own list, so handlers change the real styles. m_nIndex must
    // be set to a valid button before Enable or SetCheck runs; OnUpdateCmdUI does this in its
    // loop.
    explicit CToolCmdUI(std::vector<CToolBar::Button>& buttons) : m_buttons(buttons) {}
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        m_bEnabled = bOn;
        UINT& style = m_buttons[m_nIndex].style;
        // Only the stored style changes here. The widget follows when OnUpdateCmdUI passes the
        // whole list to SetStates.
        style = bOn ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED);
    }
    void SetCheck(int nCheck) override {
        m_nCheck = nCheck;
        UINT& style = m_buttons[m_nIndex].style;
        // Both check bits are cleared first so that the states exclude each other: 1 gives
        // checked, 2 indeterminate, anything else neither. TBBS_CHECKBOX is added in each case,
        // even when the button is being unchecked.
        style = (style & ~(TBBS_CHECKED | TBBS_INDETERMINATE)) |
                (nCheck == 1   ? TBBS_CHECKED
                 : nCheck == 2 ? TBBS_INDETERMINATE
                               : 0) |
                TBBS_CHECKBOX;
    }
    // Command updates leave the button's text alone; SetButtonText is the way to change it.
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

// The border rectangle is accepted but not used.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID) {
    return CreateBar(pParentWnd, L"ToolbarWindow32", dwCtrlStyle, dwStyle, nID);
}

// Brings the widget in line with the fields and is called after each change to them. Without a
// window it does nothing; the fields keep their values and show up with the next call after
// creation.
void CToolBar::SyncButtons() {
    auto* peer = PeerAs<platform::ui::ToolBarPeer>(m_hWnd);
    if (!peer)
        return;
    std::vector<CString> tips;
    tips.reserve(m_buttons.size());
    for (size_t i = 0; i < m_buttons.size(); ++i)
        tips.push_back(ButtonToolTip(static_cast<int>(i)));
    HWND self = m_hWnd;
    // The lambda captures locals by reference, so it relies on RunOnGuiThread returning only after
    // the lambda has run. The tips are worked out before that, on the calling thread.
    RunOnGuiThread([&] {
        peer->SetIconSize(QSize(m_sizeImage.cx, m_sizeImage.cy));
        peer->SetButtons(m_buttons, m_pImageList, m_pHotImages, tips, self, m_hasCustomize ? &m_customize : nullptr);
    });
    // A new set of buttons or images can change the bar's size, so the frame lays out its bars
    // again.
    if (m_pDockSite)
        m_pDockSite->RecalcLayout();
}

CString CToolBar::ButtonToolTip(int nIndex) const {
    return nIndex >= 0 && nIndex < GetButtonCount() ? TipOfCommand(m_buttons[static_cast<size_t>(nIndex)].id)
                                                    : CString();
}

// Replaces all buttons, and with them any texts and styles set earlier. A null array makes
// nIDCount separators, which serve as places to be filled in later with SetButtonInfo.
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
                // Images are numbered over the real buttons only: {A, separator, B} gives A image
                // 0 and B image 1, in step with a strip that has no picture for separators.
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
    // The image size has to be set before the strip is loaded, because the bitmap is cut by it.
    // The button size is the image plus 7 each way: 16 x 15 gives 23 x 22.
    m_sizeImage = CSize(toolBar->buttonWidth, toolBar->buttonHeight);
    m_sizeButton = CSize(toolBar->buttonWidth + 7, toolBar->buttonHeight + 7);
    // A missing bitmap is not an error: the buttons are still made and the image list in use stays
    // as it is.
    if (LoadImageStrip(m_ownImages, nIDResource, m_sizeImage))
        m_pImageList = &m_ownImages;
    return SetButtons(toolBar->ids.data(), static_cast<int>(toolBar->ids.size()));
}

// Cuts the bitmap by the current m_sizeImage, so a different image size has to be set beforehand.
// Buttons keep their image indices and simply show the new pictures.
BOOL CToolBar::LoadBitmap(UINT nIDResource) {
    if (!LoadImageStrip(m_ownImages, nIDResource, m_sizeImage))
        return FALSE;
    m_pImageList = &m_ownImages;
    SyncButtons();
    return TRUE;
}

// Copies the pictures into the bar's own list, with magenta as the transparent colour. The bitmap
// is not deleted here and stays with the caller.
BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
    m_ownImages.DeleteImageList();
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

void CToolBar::SetImageList(CImageList* pImageList) {
    // Only the pointer is kept, so the caller's list must live as long as the bar uses it. Its
    // icon size becomes the bar's image size; a null list leaves the size alone and the buttons
    // without icons.
    m_pImageList = pImageList;
    if (pImageList) {
        int cx = 0;
        int cy = 0;
        if (ImageList_GetIconSize(pImageList->m_hImageList, &cx, &cy))
            m_sizeImage = CSize(cx, cy);
    }
    SyncButtons();
}

// Returns the first match when an id occurs more than once. Separators are skipped, so a search
// for the separator id gives -1.
int CToolBar::CommandToIndex(UINT nIDFind) const {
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
    RunOnGuiThread([&] { *lpRect = platform::ui::FromQRect(peer->ItemRect(static_cast<size_t>(nIndex))); });
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetButtonCount() ? m_buttons[static_cast<size_t>(nIndex)].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetButtonCount())
        return;
    // Replaces the whole style and does not add to it, so bits to be kept must be passed again.
    // The bar is then rebuilt, since the style may turn a button into a separator or hide it.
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
    // Separators carry no picture, so whatever image is passed for one is stored as -1.
    button.image = (nStyle & TBBS_SEPARATOR) ? -1 : iImage;
    SyncButtons();
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText) {
    if (nIndex < 0 || nIndex >= GetButtonCount())
        return FALSE;
    // A null text counts as empty and removes the text.
    m_buttons[static_cast<size_t>(nIndex)].text = lpszText ? lpszText : L"";
    SyncButtons();
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetButtonCount() ? m_buttons[static_cast<size_t>(nIndex)].text : CString();
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    auto* peer = PeerAs<platform::ui::ToolBarPeer>(m_hWnd);
    QSize hint(0, 0);
    if (peer)
        RunOnGuiThread([&] {
            if (QToolBar* bar = peer->Bar()) {
                // The orientation is set before the size is asked for because the hint depends on
                // it, so measuring also turns the visible bar.
                bar->setOrientation(bHorz ? Qt::Horizontal : Qt::Vertical);
                hint = bar->sizeHint();
            }
        });
    CSize size(hint.width(), hint.height());
    // Stretching replaces only the length along the bar: with a hint of 200 x 26 and a frame
    // client area 800 wide, a horizontal bar gets 800 x 26.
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

// Picks the receiver of WM_COMMAND for clicks: the peer's owner if there is one, else the parent
// frame, else the direct parent. It is asked at each click, so a new owner takes effect without
// rebuilding the buttons.
CWnd* CToolBar::CommandTarget() const {
    auto* peer = platform::ui::PeerOf(m_hWnd);
    if (peer && peer->Owner())
        return CWnd::FromHandle(peer->Owner());
    if (CFrameWnd* frame = GetParentFrame())
        return frame;
    return GetParent();
}

// Runs one update object over all buttons. For each, index and id are set before DoUpdate, whose
// handlers write back into m_buttons through CToolCmdUI.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state(m_buttons);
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
    // The styles go to the widget once, after the loop, and through SetStates rather than
    // SyncButtons: this keeps the existing actions and avoids a rebuild and a new frame layout at
    // every update.
    if (peer)
        RunOnGuiThread([&] { peer->SetStates(m_buttons); });
}

BOOL CToolBar::ClickButton(UINT nID) {
    auto* peer = PeerAs<platform::ui::ToolBarPeer>(m_hWnd);
    const int index = CommandToIndex(nID);
    // The customize button is not in m_buttons, so it is considered only when no ordinary button
    // has the id. CommandToIndex gives -1 for it, and the flag keeps that -1 from being used as an
    // index below.
    const bool customize = index < 0 && m_hasCustomize && nID != 0 && nID == m_customize.id;
    if (!peer || (index < 0 && !customize))
        return FALSE;
    BOOL clicked = FALSE;
    RunOnGuiThread([&] {
        QAction* action = customize ? peer->CustomizeAction() : peer->Action(static_cast<size_t>(index));
        if (!action || !action->isEnabled() || !peer->Bar())
            return;
        if (QWidget* button = peer->Bar()->widgetForAction(action))
            if (auto* tool = qobject_cast<QToolButton*>(button)) {
                // Clicking the real tool button takes the same path as the mouse: a checkable
                // action toggles, triggered fires and the command is sent. A disabled or missing
                // button leaves the result FALSE.
                tool->click();
                clicked = TRUE;
            }
    });
    return clicked;
}

// ---- CMFCToolBar ----

IMPLEMENT_DYNAMIC(CMFCToolBarButton, CObject)
IMPLEMENT_DYNAMIC(CMFCToolBar, CToolBar)

CMFCToolBar::CMFCToolBar() = default;
CMFCToolBar::~CMFCToolBar() = default;

BOOL CMFCToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CToolBar::CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CMFCToolBar::LoadToolBar(UINT uiResID, UINT uiColdResID, UINT, BOOL bLocked, UINT, UINT, UINT uiHotResID) {
    const ToolBarTemplate* toolBar = platform::ui::FindToolBarTemplate(uiResID);
    if (!toolBar)
        return FALSE;
    m_bLocked = bLocked;
    m_sizeImage = CSize(toolBar->buttonWidth, toolBar->buttonHeight);
    m_sizeButton = CSize(toolBar->buttonWidth + 7, toolBar->buttonHeight + 7);
    // Without a separate cold bitmap the images come from the resource with the toolbar's own id.
    if (LoadImageStrip(m_ownImages, uiColdResID ? uiColdResID : uiResID, m_sizeImage))
        m_pImageList = &m_ownImages;
    // Hot images are optional: with no id, or when loading fails, the pointer is null and the
    // buttons have no separate picture under the mouse. Both pointers are set before SetButtons,
    // which hands them to the widget.
    m_pHotImages = uiHotResID && LoadImageStrip(m_hotImages, uiHotResID, m_sizeImage) ? &m_hotImages : nullptr;
    if (!SetButtons(toolBar->ids.data(), static_cast<int>(toolBar->ids.size())))
        return FALSE;
    // A copy of the buttons as loaded, which RestoreOriginalState puts back. m_loaded tells a bar
    // that was loaded from one whose buttons were set in another way.
    m_originalButtons = m_buttons;
    m_loaded = true;
    return TRUE;
}

void CMFCToolBar::EnableCustomizeButton(BOOL bEnable, UINT iCustomizeCmd, const CString& strCustomizeText, BOOL) {
    // This flag decides whether the button exists; the id and text below are stored even when it
    // is off. An id of 0 switches it off, as there would be no command to send.
    m_hasCustomize = bEnable && iCustomizeCmd != 0;
    m_customize.id = iCustomizeCmd;
    m_customize.text = strCustomizeText;
    SyncButtons();
}

int CMFCToolBar::InsertCommandButton(UINT nID, int iInsertAt, HICON hIcon, LPCTSTR lpszText) {
    if (m_bLocked || nID == 0 || nID == ID_SEPARATOR)
        return -1;
    Button button;
    button.id = nID;
    // The icon is added only to the bar's own list. A list given through SetImageList belongs to
    // someone else and is not changed; the button then shows its text.
    if (hIcon && (!m_pImageList || m_pImageList == &m_ownImages)) {
        if (!m_ownImages.m_hImageList)
            m_ownImages.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, 0, 4);
        m_pImageList = &m_ownImages;
        button.image = ImageList_AddIcon(m_ownImages.m_hImageList, hIcon);
    }
    // Text is stored only for a button that ended up without an image, which includes
    // ImageList_AddIcon failing with -1.
    if (button.image < 0)
        button.text = lpszText ? lpszText : L"";
    const int count = GetButtonCount();
    // A position outside the list means the end: with 3 buttons, -1 and 5 both insert at 3, while
    // 1 inserts at 1. The position actually used is returned.
    const int at = iInsertAt < 0 || iInsertAt > count ? count : iInsertAt;
    m_buttons.insert(m_buttons.begin() + at, button);
    // The objects handed out by GetButton are matched by index, which has just shifted, so they
    // are dropped. Pointers obtained earlier are invalid from here on.
    m_buttonObjects.clear();
    SyncButtons();
    return at;
}

BOOL CMFCToolBar::RestoreOriginalState() {
    if (!m_loaded)
        return FALSE;
    m_buttons = m_originalButtons;
    m_buttonObjects.clear();
    SyncButtons();
    return TRUE;
}

// Returns a snapshot, refreshed on each call: changes made to the object do not reach m_buttons.
// The pointer stays valid until the buttons are inserted or restored, as unique_ptr keeps each
// object in place while the vector grows.
CMFCToolBarButton* CMFCToolBar::GetButton(int nIndex) {
    if (nIndex < 0 || nIndex >= GetButtonCount())
        return nullptr;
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

// FALSE tells ToolTipOf that there is no custom text and the command's string resource is to be
// used.
BOOL CMFCToolBar::OnUserToolTip(CMFCToolBarButton*, CString&) const { return FALSE; }

CString CMFCToolBar::ToolTipOf(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetButtonCount())
        return CString();
    // Built on the stack for this one question, so OnUserToolTip must not keep the pointer it is
    // given.
    CMFCToolBarButton button(m_buttons[static_cast<size_t>(nIndex)].id, m_buttons[static_cast<size_t>(nIndex)].image,
                             m_buttons[static_cast<size_t>(nIndex)].text);
    CString tip;
    if (OnUserToolTip(&button, tip))
        return tip;
    // The qualified name matters: a plain ButtonToolTip would come back to this class, which calls
    // ToolTipOf again without end.
    return CToolBar::ButtonToolTip(nIndex);
}

CString CMFCToolBar::ButtonToolTip(int nIndex) const { return ToolTipOf(nIndex); }
