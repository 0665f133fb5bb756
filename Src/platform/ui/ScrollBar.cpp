// The scroll bar control (and the size box) over QScrollBar, and CScrollBar.

#include "platform/ui/Controls.h"
#include "platform/ui/FlatScrollBar.h"
#include "platform/ui/internal/ControlHelpers.h"

#include <QScrollBar>
#include <QSizeGrip>

#include <map>
#include <mutex>

namespace platform::ui {
namespace {

// Gives scroll bar windows their QScrollBar or QSizeGrip, and keeps the flat scroll bar properties
// of other windows. A user's scroll goes from Qt's signals through Action to ReportScroll, with
// the handles of the parent and the bar. The flat functions are separate from the peer: they share
// g_flatBars, one entry per window handle, and hold g_flatMutex while they use it.
// InitializeFlatSB has to come first, since getting or setting a property fails for a window with
// no entry.
class ScrollBarPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        const DWORD style = static_cast<DWORD>(cs.style);
        // Either size style gives a grip and leaves before the signals are connected, so a size
        // box never reports scrolling.
        if (style & (SBS_SIZEGRIP | SBS_SIZEBOX))
            return new QSizeGrip(parent);
        auto* bar = new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        // Qt would start with 0 to 99; an empty range leaves nothing to scroll until the program
        // sets one.
        bar->setRange(0, 0);
        // Mouse moves reach the window with no button held too.
        bar->setMouseTracking(true);
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this](int action) { Action(action); });
        // A release is no slider action in Qt, so it goes through Action under a code of its own.
        QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this] { Action(kThumbReleased); });
        return bar;
    }

    // The cast gives null when the widget is a size grip or is gone, and then nothing is reported.
    void Action(int action) {
        if (auto* bar = qobject_cast<QScrollBar*>(m_widget.data()))
            ReportScroll(*bar, action, ::GetParent(m_hwnd), m_hwnd);
    }
};

// The initialiser runs with this file's static objects and ties the class name to the peer and to
// CScrollBar; the bool exists only to make that happen.
const bool g_scrollBarRegistered = [] {
    RegisterControlClass(WC_SCROLLBAR, &MakePeer<ScrollBarPeer>, &MakeAutoDelete<CScrollBar>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

using namespace platform::ui::control;

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_SCROLLBAR, nullptr, dwStyle, rect, pParentWnd, nID);
}

// ---- Flat scroll bars ----

namespace {

// Indexed by FlatPropSlot. A property that InitializeFlatSB doesn't fill starts at 0.
struct FlatBarProps {
    int values[12]{};
};

std::mutex g_flatMutex;
std::map<HWND, FlatBarProps> g_flatBars;

// The bit's place among the twelve properties, -1 unless index is exactly one property.
int FlatPropSlot(UINT index) {
    // These tests must come before the loop, which ends only when a single bit has been shifted
    // down to 1: with index 0 it never would. 8 gives slot 3; 12 is refused because 12 & 11 is 8,
    // so more than one bit is set.
    if (index == 0 || (index & (index - 1)) != 0 || (index & ~WSB_PROP_MASK) != 0)
        return -1;
    int slot = 0;
    while ((index >> slot) != 1)
        ++slot;
    return slot;
}

}  // namespace

BOOL InitializeFlatSB(HWND hwnd) {
    if (!::IsWindow(hwnd))
        return FALSE;
    FlatBarProps props;
    props.values[FlatPropSlot(WSB_PROP_CYVSCROLL)] = ::GetSystemMetrics(SM_CYVSCROLL);
    props.values[FlatPropSlot(WSB_PROP_CXHSCROLL)] = ::GetSystemMetrics(SM_CXHSCROLL);
    props.values[FlatPropSlot(WSB_PROP_CYHSCROLL)] = ::GetSystemMetrics(SM_CYHSCROLL);
    props.values[FlatPropSlot(WSB_PROP_CXVSCROLL)] = ::GetSystemMetrics(SM_CXVSCROLL);
    props.values[FlatPropSlot(WSB_PROP_CXHTHUMB)] = ::GetSystemMetrics(SM_CXHTHUMB);
    props.values[FlatPropSlot(WSB_PROP_CYVTHUMB)] = ::GetSystemMetrics(SM_CYVTHUMB);
    props.values[FlatPropSlot(WSB_PROP_VBKGCOLOR)] = static_cast<int>(::GetSysColor(COLOR_SCROLLBAR));
    props.values[FlatPropSlot(WSB_PROP_HBKGCOLOR)] = static_cast<int>(::GetSysColor(COLOR_SCROLLBAR));
    props.values[FlatPropSlot(WSB_PROP_VSTYLE)] = FSB_FLAT_MODE;
    props.values[FlatPropSlot(WSB_PROP_HSTYLE)] = FSB_FLAT_MODE;
    std::lock_guard lock(g_flatMutex);
    // A second call for the same window puts its properties back to these defaults.
    g_flatBars[hwnd] = props;
    return TRUE;
}

// Fails for a window that has no entry, so a second call in a row returns E_FAIL.
HRESULT UninitializeFlatSB(HWND hwnd) {
    std::lock_guard lock(g_flatMutex);
    return g_flatBars.erase(hwnd) != 0 ? S_OK : E_FAIL;
}

// Reads exactly one property; a combination of bits fails. WSB_PROP_WINSTYLE comes from the
// window's current style and not from the table, which is why the setter leaves that bit out.
BOOL FlatSB_GetScrollProp(HWND hwnd, UINT index, LPINT pValue) {
    const int slot = FlatPropSlot(index);
    if (slot < 0 || pValue == nullptr)
        return FALSE;
    const bool window = ::IsWindow(hwnd) != FALSE;
    std::lock_guard lock(g_flatMutex);
    const auto found = g_flatBars.find(hwnd);
    if (found == g_flatBars.end())
        return FALSE;
    if (!window) {
        // A destroyed window's handle forgets its bars.
        g_flatBars.erase(found);
        return FALSE;
    }
    *pValue =
        index == WSB_PROP_WINSTYLE
            ? static_cast<int>(static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)) & (WS_HSCROLL | WS_VSCROLL))
            : found->second.values[slot];
    return TRUE;
}

BOOL FlatSB_SetScrollProp(HWND hwnd, UINT index, INT_PTR newValue, BOOL fRedraw) {
    // Several bits may be set at once, and each of those properties gets the same value.
    // WSB_PROP_WINSTYLE is dropped when combined with others; alone it leaves nothing to set, and
    // the call fails.
    const UINT settable = index & WSB_PROP_MASK & ~WSB_PROP_WINSTYLE;
    if (settable == 0 || (index & ~WSB_PROP_MASK) != 0 || !::IsWindow(hwnd))
        return FALSE;
    {
        // The inner block ends the lock before the redraw. The mutex isn't recursive, so paint
        // code that asked for a property on this thread would block if it were still held.
        std::lock_guard lock(g_flatMutex);
        const auto found = g_flatBars.find(hwnd);
        if (found == g_flatBars.end())
            return FALSE;
        for (UINT bit = 1; bit <= WSB_PROP_PALETTE; bit <<= 1)
            if (settable & bit)
                found->second.values[FlatPropSlot(bit)] = static_cast<int>(newValue);
    }
    if (fRedraw)
        ::InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}
