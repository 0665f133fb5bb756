/*
 * Manages a set of value items and the small frames whose gauge panes show them. An item is tied
 * to its pane by two numbers, the frame's position in m_frames and the pane's id in that frame's
 * container, with -1 for none. Create restores both lists, show_frame gives the items of one frame
 * their panes, and UpdateItem passes values on to them. Update brings the frame list back in line
 * with the items after a change. As frames are known by position, removing one renumbers the items
 * behind it and renames later open frames, under whose names the pane layouts are stored.
 */
#include "plot/ui/InstrumentMultiView.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "platform/ui/Window.h"

#include <cassert>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

using InstrumentMultiView::CInstrumentMultiView;

// The gauge view of one frame; the frames have no caption bar, so a plain left-button drag on
// the view (or one of its panes) moves the whole frame.
class CMultiInstrumentView : public CAnalogAnzeigeView {
    DECLARE_DYNCREATE(CMultiInstrumentView)
public:
    // The panes are child windows of the view, so their mouse messages pass through here before
    // they are dispatched. TRUE swallows a message, FALSE lets it go on to the pane.
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    CPoint m_lastPoint{0, 0};
    CRect m_frameRect{0, 0, 0, 0};
    bool m_moving = false;
};

IMPLEMENT_DYNCREATE(CMultiInstrumentView, CAnalogAnzeigeView)

BOOL CMultiInstrumentView::PreTranslateMessage(MSG* msg) {
    switch (msg->message) {
    case WM_LBUTTONDOWN: {
        // The comparison is exact: with Shift or Ctrl held, wParam carries further bits and the
        // press goes on to the pane.
        if (msg->wParam != MK_LBUTTON || CStandaloneFrameWnd::IsInTouchFreeze())
            return FALSE;
        CWnd* frame = GetParent();
        if (!frame)
            return FALSE;
        m_moving = true;
        SetCapture();
        m_lastPoint = CPoint(msg->pt);
        frame->GetWindowRect(&m_frameRect);
        if (CWnd* owner = frame->GetParent())
            owner->ScreenToClient(&m_frameRect);
        return TRUE;
    }
    case WM_MOUSEMOVE: {
        if (!m_moving)
            return FALSE;
        CPoint const now(msg->pt);
        // Only the difference counts, so screen points can shift a rectangle held in parent
        // coordinates: from (100, 200) to (110, 195) the frame moves by 10 and -5.
        m_frameRect.OffsetRect(now.x - m_lastPoint.x, now.y - m_lastPoint.y);
        m_lastPoint = now;
        if (CWnd* frame = GetParent())
            frame->MoveWindow(&m_frameRect, TRUE);
        return TRUE;
    }
    case WM_LBUTTONUP:
        if (!m_moving)
            return FALSE;
        ::ReleaseCapture();
        m_moving = false;
        return TRUE;
    default: return FALSE;
    }
}

void Notify(CString const& text) {
    PrWin::Output(static_cast<wchar_t const*>(text), PrWin::CatInternal, PrWin::StyleLine);
}

// The distance between a window's outer and client rectangle on each side (the same on all).
int Rand(CWnd& wnd) {
    CRect outer, client;
    wnd.GetWindowRect(&outer);
    wnd.GetClientRect(&client);
    wnd.ClientToScreen(&client);
    return client.left - outer.left;
}

}  // namespace

namespace InstrumentMultiView {

void CViewItem::Reset() {
    inUse = false;
    frame = -1;
    pane = -1;
    value.caption.Empty();
    value.value = 0.0f;
    value.unit.clear();
}

// Writes id, frame and pane, for example 7 0 2. An item that is unused or has no place yet writes
// nothing.
std::wostream& operator<<(std::wostream& out, CViewItemEntry const& entry) {
    if (entry.second.inUse && entry.second.frame >= 0 && entry.second.pane >= 0)
        out << entry.first << L' ' << entry.second.frame << L' ' << entry.second.pane;
    return out;
}

std::wistream& operator>>(std::wistream& in, CViewItemEntry& entry) {
    entry = CViewItemEntry{};
    // Only items in use are written, so the flag is not part of the text and is set here. If the
    // text ends early, the remaining fields keep their defaults.
    entry.second.inUse = true;
    unsigned id = 0;
    int frame = -1, pane = -1;
    if (!(in >> id))
        return in;
    entry.first = id;
    if (!(in >> frame))
        return in;
    entry.second.frame = frame;
    if (in >> pane)
        entry.second.pane = pane;
    return in;
}

std::wostream& operator<<(std::wostream& out, CFrameItem const& frame) { return out << (frame.open ? 1 : 0); }

std::wistream& operator>>(std::wistream& in, CFrameItem& frame) {
    frame = CFrameItem();
    long number = 0;
    if (in >> number)
        frame.open = number == 1;
    return in;
}

// Growing m_frames or erasing from it copies entries to other addresses. The window was given the
// address of the entry to notify, so the copy has to register itself, or the window would report
// to an entry that no longer exists.
CFrameItem::CFrameItem(CFrameItem const& other)
    : CStandaloneFrameUser(other), name(other.name), frameWindow(other.frameWindow), open(other.open),
      frameGone(other.frameGone) {
    if (FrameLebt() && frameWindow)
        frameWindow->BitteUmNachricht(this);
}

CFrameItem& CFrameItem::operator=(CFrameItem const& other) {
    if (this == &other)
        return *this;
    CStandaloneFrameUser::operator=(other);
    name = other.name;
    frameWindow = other.frameWindow;
    open = other.open;
    frameGone = other.frameGone;
    if (FrameLebt() && frameWindow)
        frameWindow->BitteUmNachricht(this);
    return *this;
}

void CFrameItem::BeiFrameAbleben() {
    assert(frameGone);
    // Has to run while frameWindow is still set: frame_gone reaches the container through it to
    // store the panes.
    if (frameGone)
        frameGone(*this);
    CStandaloneFrameUser::BeiFrameAbleben();
    // When NowExit answers true the frame stays marked as open, so that it can be shown again by a
    // later Create; otherwise it counts as closed.
    open = CFensterManager::NowExit();
    frameWindow = nullptr;
}

CInstrumentMultiView::CInstrumentMultiView() { EnterRegistry(this); }

CInstrumentMultiView::CInstrumentMultiView(CInstrumentMultiView const& other)
    : CInstanceRegistryObjectBase<CInstrumentMultiView>(other), m_draggable(other.m_draggable),
      m_frames(other.m_frames), m_itemList(other.m_itemList), m_items(other.m_items),
      m_frameSource(other.m_frameSource), m_itemSource(other.m_itemSource), m_name(other.m_name) {}

CInstrumentMultiView::~CInstrumentMultiView() {
    LeaveRegistry(this);
    for (CFrameItem& frame : m_frames) {
        if (!frame.FrameLebt() || !frame.frameWindow)
            continue;
        // The callback holds the address of this object and must not outlive it.
        if (CAnalogAnzeiger* container = ContainerOf(frame))
            container->SetDraggable(m_draggable, nullptr);
        CStandaloneFrameWnd* window = frame.frameWindow;
        // With the notice withdrawn, the end of the window no longer reaches frame_gone: nothing
        // is stored here and the open flag stays as it is. WriteParams has to be called earlier if
        // changes are to be kept.
        window->BitteUmNachricht(nullptr);
        window->DestroyWindow();
    }
}

// Also while the frame's window goes (no longer alive, its view and panes still there).
CAnalogAnzeiger* CInstrumentMultiView::ContainerOf(CFrameItem const& frame) {
    if (!frame.frameWindow || !frame.frameWindow->GetSafeHwnd())
        return nullptr;
    auto* view = dynamic_cast<CAnalogAnzeigeView*>(frame.frameWindow->GetActiveView());
    return view ? &view->Anzeiger() : nullptr;
}

CAnalogAnzeiger* CInstrumentMultiView::Container(unsigned index) const {
    return index < m_frames.size() ? ContainerOf(m_frames[index]) : nullptr;
}

CAnalogAnzeiger::DragCallback CInstrumentMultiView::Callback() {
    return [this](CAnalogAnzeigePane* pane, CWnd* target, CPoint const& drop) { drag_callback(pane, target, drop); };
}

// With m_name X, index 2 gives X-2. The result is both the window title and the key under which
// the frame's panes are stored, so both depend on the position.
CString CInstrumentMultiView::frame_name(unsigned index) const {
    std::wostringstream text;
    text << static_cast<wchar_t const*>(m_name) << L'-' << index;
    return CString(text.str().c_str());
}

void CInstrumentMultiView::Create(CString const& name) {
    m_name = name;
    m_frameSource.m_key = name + L"-Frames";
    m_frameSource.Read(m_frames);
    m_itemSource.m_key = name + L"-ViewItems";
    m_itemSource.Read(m_itemList);
    std::set<std::pair<int, int>> placed;
    for (CViewItemEntry const& entry : m_itemList) {
        // Two items cannot share a pane: of the entries 4 0 1 and 7 0 1 the first is kept and item
        // 7 is dropped.
        if (placed.insert({entry.second.frame, entry.second.pane}).second) {
            m_items.emplace(entry.first, entry.second);
            continue;
        }
        CString text;
        text.Format(L"CInstrumentMultiView::Create(): dismissing duplicate view_item (view id %u, frame id %d, "
                    L"pane id %d)\n",
                    entry.first, entry.second.frame, entry.second.pane);
        Notify(text);
    }
    for (unsigned i = 0; i < m_frames.size(); ++i)
        if (m_frames[i].open)
            show_frame(i);
}

unsigned CInstrumentMultiView::NewItem(CValueItem const& value) {
    for (auto& [id, item] : m_items)
        if (!item.inUse) {
            item.value = value;
            item.inUse = true;
            return id;
        }
    unsigned candidate = 0;
    // Finds the lowest gap, which needs ascending ids: with 0, 1 and 3 in use the candidate goes
    // from 0 to 1 to 2, and the loop stops at 3.
    for (auto const& entry : m_items) {
        if (entry.first > candidate)
            break;
        candidate = entry.first + 1;
    }
    CViewItem item;
    item.inUse = true;
    item.value = value;
    m_items.emplace(candidate, item);
    return candidate;
}

// The texts are kept in the item only; a pane gets them when show_frame next runs for its frame.
void CInstrumentMultiView::SetCaptions(unsigned id, CString const& caption, CMeasuringUnit const& unit) {
    auto const found = m_items.find(id);
    if (found == m_items.end() || !found->second.inUse)
        return;
    found->second.value.caption = caption;
    found->second.value.unit = unit;
}

// The result tells whether the id is in use, not whether a pane took the value: without a frame or
// an open window it is still true.
bool CInstrumentMultiView::UpdateItem(unsigned id, float value, bool fresh) {
    auto const found = m_items.find(id);
    if (found == m_items.end() || !found->second.inUse)
        return false;
    CViewItem const& item = found->second;
    if (item.frame < 0)
        return true;
    CAnalogAnzeiger* container = Container(static_cast<unsigned>(item.frame));
    if (!container)
        return true;
    // Without fresh data only an instant display whose value is still OK is told; other displays
    // go on showing what they have.
    if (fresh)
        container->NeueDaten(value, item.pane);
    else if (container->IsInstantDisplay(item.pane) && container->WertOK(item.pane))
        container->KeineDaten(item.pane);
    return true;
}

bool CInstrumentMultiView::DeleteItem(unsigned id) {
    auto const found = m_items.find(id);
    if (found == m_items.end())
        return false;
    CViewItem& item = found->second;
    if (item.frame >= 0 && item.pane >= 0)
        if (CAnalogAnzeiger* container = Container(static_cast<unsigned>(item.frame))) {
            container->QuelleAbmelden(item.pane);
            // Stored after the pane is gone, so that the next ReadSettings does not bring it back.
            container->WriteSettings(CSeaBase::PreferenceSea(), frame_name(static_cast<unsigned>(item.frame)));
        }
    item.Reset();
    return true;
}

void CInstrumentMultiView::DeleteComplement(std::set<int> const& keep) {
    std::vector<unsigned> ids;
    for (auto const& entry : m_items)
        if (!keep.count(static_cast<int>(entry.first)))
            ids.push_back(entry.first);
    for (unsigned id : ids)
        DeleteItem(id);
}

void CInstrumentMultiView::DeleteAll() {
    std::vector<unsigned> ids;
    for (auto const& entry : m_items)
        ids.push_back(entry.first);
    for (unsigned id : ids) {
        DeleteItem(id);
        m_items.erase(id);
    }
}

// Works as a switch that closes only when all frames are alive. With two frames and one of them
// closed, the first call opens the missing one and returns true; the second closes both and
// returns false.
bool CInstrumentMultiView::Display() {
    if (m_frames.empty())
        m_frames.emplace_back();
    bool allAlive = true;
    for (CFrameItem const& frame : m_frames)
        allAlive = allAlive && frame.FrameLebt();
    if (allAlive) {
        Close();
        return false;
    }
    for (unsigned i = 0; i < m_frames.size(); ++i)
        show_frame(i);
    return true;
}

void CInstrumentMultiView::Update() {
    std::vector<int> used(m_frames.size(), 0);
    for (auto& [id, item] : m_items) {
        if (!item.inUse)
            continue;
        if (item.frame < 0)
            item.frame = 0;
        if (static_cast<size_t>(item.frame) + 1 > used.size())
            used.resize(static_cast<size_t>(item.frame) + 1, 0);
        used[static_cast<size_t>(item.frame)] = 1;
    }
    if (m_frames.size() < used.size())
        m_frames.resize(used.size());
    unsigned i = 0;
    size_t cursor = 0;
    // Both positions advance together past a used frame. After an erase the next frame has moved
    // into the same place, so neither advances: with used = 1, 0, 1 frame 1 goes, and the former
    // frame 2 is handled next as frame 1.
    while (i < m_frames.size() && cursor < used.size()) {
        if (used[cursor]) {
            if (m_frames[i].open)
                show_frame(i);
            ++i;
            ++cursor;
        } else {
            release_frame(i);
            m_frames.erase(m_frames.begin() + i);
            used.erase(used.begin() + static_cast<std::ptrdiff_t>(cursor));
        }
    }
}

bool CInstrumentMultiView::Visible() const {
    for (CFrameItem const& frame : m_frames)
        if (frame.FrameLebt())
            return true;
    return false;
}

void CInstrumentMultiView::Close() {
    for (CFrameItem& frame : m_frames)
        if (frame.FrameLebt() && frame.frameWindow)
            frame.frameWindow->DestroyWindow();
}

void CInstrumentMultiView::Draggable(bool on) {
    m_draggable = on;
    for (CFrameItem const& frame : m_frames)
        if (CAnalogAnzeiger* container = ContainerOf(frame))
            container->SetDraggable(on, Callback());
}

void CInstrumentMultiView::WriteParams() const {
    m_frameSource.Write(m_frames);
    m_itemList.clear();
    for (auto const& [id, item] : m_items)
        m_itemList.push_back({id, item});
    m_itemSource.Write(m_itemList);
    // Closed frames have no container here; their panes were stored when the window went.
    for (unsigned i = 0; i < m_frames.size(); ++i)
        if (CAnalogAnzeiger* container = ContainerOf(m_frames[i]))
            container->WriteSettings(CSeaBase::PreferenceSea(), frame_name(i));
}

void CInstrumentMultiView::WindowTitle(CFrameItem& frame) {
    frame.frameWindow->SetWindowText(frame.name);
    frame.frameWindow->FensterManager().WhoAmI(frame.name);
}

// The returned pointer leads into m_frames and holds only until that list grows or shrinks.
CFrameItem* CInstrumentMultiView::get_frame(unsigned index) {
    if (index >= m_frames.size())
        return nullptr;
    CFrameItem& frame = m_frames[index];
    frame.name = frame_name(index);
    if (frame.FrameLebt() && frame.frameWindow) {
        WindowTitle(frame);
        return &frame;
    }
    frame.frameWindow = new CStandaloneFrameWnd;
    frame.frameGone = [this](CFrameItem& gone) { frame_gone(gone); };
    frame.frameWindow->BitteUmNachricht(&frame);
    if (!frame.frameWindow->Erzeugen(frame.name, CMultiInstrumentView::GetThisClass(),
                                     WS_CHILD | WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME))
        return nullptr;
    CAnalogAnzeiger* container = ContainerOf(frame);
    if (!container)
        return nullptr;
    container->SetDraggable(m_draggable, Callback());
    return &frame;
}

void CInstrumentMultiView::show_frame(unsigned index) {
    CFrameItem* frame = get_frame(index);
    assert(frame);
    if (!frame)
        return;
    CAnalogAnzeiger* container = ContainerOf(*frame);
    if (!container)
        return;
    // Must come before the items register: it restores the panes with their stored ids, to which
    // item.pane refers.
    container->ReadSettings(CSeaBase::PreferenceSea(), frame->name);
    for (auto& [id, item] : m_items) {
        if (!item.inUse || item.frame != static_cast<int>(index))
            continue;
        // An item whose pane is not in the stored layout gets a new digital pane, whose id
        // replaces the old one.
        if (item.pane < 0 || !container->QuelleAnmelden(item.pane))
            item.pane = container->QuelleAnmelden(CAnalogAnzeigePane::digital, true, true, true);
    }
    set_captions(*container, index);
    m_frames[index].open = true;
}

// Works with the positions as they are before the removal, so the caller erases the entry
// afterwards. Releasing frame 1 leaves its items without a place and turns frame 2 into 1 for the
// items behind it.
void CInstrumentMultiView::release_frame(unsigned index) {
    for (auto& [id, item] : m_items) {
        if (!item.inUse)
            continue;
        if (item.frame == static_cast<int>(index)) {
            item.frame = -1;
            item.pane = -1;
        } else if (item.frame > static_cast<int>(index)) {
            --item.frame;
        }
    }
    CFrameItem& frame = m_frames[index];
    if (!frame.FrameLebt())
        return;
    if (CAnalogAnzeiger* container = ContainerOf(frame))
        container->WriteSettings(CSeaBase::PreferenceSea(), frame.name);
    frame.open = false;
    if (frame.frameWindow)
        frame.frameWindow->DestroyWindow();
    // Names move down by one frame. With X-1 released from four open frames X-0 to X-3, the third
    // becomes X-1 and the fourth X-2. Their panes are stored again under the new names, because
    // show_frame will look for them there.
    CString carried = m_frames[index].name;
    for (size_t j = index + 1; j < m_frames.size(); ++j) {
        CFrameItem& later = m_frames[j];
        if (!later.FrameLebt() || !later.frameWindow)
            continue;
        std::swap(later.name, carried);
        WindowTitle(later);
        if (CAnalogAnzeiger* container = ContainerOf(later))
            container->WriteSettings(CSeaBase::PreferenceSea(), later.name);
    }
}

void CInstrumentMultiView::frame_gone(CFrameItem& frame) {
    // Called from BeiFrameAbleben while the view and its panes still exist, which is the last
    // chance to store the layout.
    if (CAnalogAnzeiger* container = ContainerOf(frame))
        container->WriteSettings(CSeaBase::PreferenceSea(), frame.name);
}

void CInstrumentMultiView::set_captions(CAnalogAnzeiger& container, unsigned index) {
    for (auto const& [id, item] : m_items) {
        // An empty caption leaves the pane's name and unit as ReadSettings set them. Items that
        // were reset have frame -1 and do not match.
        if (item.frame != static_cast<int>(index) || item.value.caption.IsEmpty())
            continue;
        container.NameSetzen(item.value.caption, item.pane);
        container.EinheitSetzen(item.value.unit, item.pane);
    }
}

int CInstrumentMultiView::FrameOfView(CWnd const* wnd) const {
    if (!wnd)
        return -1;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        CFrameItem const& frame = m_frames[i];
        if (frame.FrameLebt() && frame.frameWindow && frame.frameWindow->GetActiveView() == wnd)
            return static_cast<int>(i);
    }
    return -1;
}

void CInstrumentMultiView::drag_callback(CAnalogAnzeigePane* pane, CWnd* target, CPoint const& drop) {
    int const source = FrameOfView(pane ? pane->GetParent() : nullptr);
    assert(source >= 0);
    if (source < 0)
        return;
    CAnalogAnzeiger* sourceContainer = ContainerOf(m_frames[static_cast<size_t>(source)]);
    int const sourcePane = sourceContainer->get_id(pane);
    CViewItem* dragged = nullptr;
    for (auto& [id, item] : m_items)
        if (item.frame == source && item.pane == sourcePane) {
            dragged = &item;
            break;
        }
    if (!dragged) {
        Notify(L"CInstrumentMultiView::drag_callback(): Unknown Pane dragged, dismissing it.\n");
        sourceContainer->QuelleAbmelden(sourcePane);
        Update();
        return;
    }
    // The target may be a view itself or a pane on it; in the second case the parent is the view
    // to look for.
    int targetFrame = FrameOfView(target);
    if (targetFrame < 0 && target)
        targetFrame = FrameOfView(target->GetParent());
    CAnalogAnzeiger* targetContainer = nullptr;
    if (targetFrame < 0) {
        int inSource = 0;
        for (auto const& entry : m_items)
            inSource += entry.second.inUse && entry.second.frame == source;
        // A frame with a single item is not split, as the new frame would only take the place of
        // the old one.
        if (inSource < 2)
            return;
        unsigned const index = static_cast<unsigned>(m_frames.size());
        m_frames.emplace_back();
        CFrameItem* frame = get_frame(index);
        assert(frame);
        if (!frame)
            return;
        CRect place;
        pane->GetWindowRect(&place);
        place.OffsetRect(drop.x - place.left, drop.y - place.top);
        CStandaloneFrameWnd& window = *frame->frameWindow;
        if (CWnd* owner = window.GetParent())
            owner->ScreenToClient(&place);
        // Adds the edges of frame and view so that the area inside keeps the size of the dragged
        // pane: edges of 4 and 2 turn 100 by 50 into 112 by 62.
        int const border = Rand(window) + (window.GetActiveView() ? Rand(*window.GetActiveView()) : 0);
        place.InflateRect(border, border);
        window.MoveWindow(&place, TRUE);
        targetContainer = ContainerOf(*frame);
        assert(targetContainer);
        // The source container may have moved with the frame list.
        sourceContainer = ContainerOf(m_frames[static_cast<size_t>(source)]);
        dragged->frame = static_cast<int>(index);
        dragged->pane = targetContainer->QuelleAnmelden(*pane, -1);
        targetFrame = static_cast<int>(index);
    } else {
        targetContainer = ContainerOf(m_frames[static_cast<size_t>(targetFrame)]);
        assert(targetContainer);
        auto const* targetPane = dynamic_cast<CAnalogAnzeigePane const*>(target);
        dragged->frame = targetFrame;
        dragged->pane = targetContainer->QuelleAnmelden(*pane, targetContainer->get_id(targetPane));
    }
    targetContainer->WriteSettings(CSeaBase::PreferenceSea(), frame_name(static_cast<unsigned>(targetFrame)));
    // The old pane is given up only now, because it served as the model for the new one; it is not
    // used after this.
    sourceContainer->QuelleAbmelden(sourcePane);
    sourceContainer->WriteSettings(CSeaBase::PreferenceSea(), frame_name(static_cast<unsigned>(source)));
    // Removes the source frame if its last item has moved away, and renumbers the frames behind
    // it.
    Update();
}

}  // namespace InstrumentMultiView
