#pragma once
// A module's values as instrument panes spread over any number of captionless frame windows.
// Every frame holds one gauge view whose container lays out that frame's panes. The owner names
// the view, adds values (view items), sends new values, changes captions and units, removes
// values and shows, hides and saves the arrangement; the user drags panes between frames (or
// onto free screen space for a new frame) and moves frames by their background. Frames, items
// and pane looks are kept in the preference sea under keys derived from the view's name.
// Every live view is in the instance registry. Main thread only.

#include "plot/ui/GaugeContainer.h"
#include "plot/ui/InstanceRegistry.h"
#include "Bellcove/SeaDataSource.h"

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <vector>
#include "plot/TraceonExport.h"

namespace InstrumentMultiView {

struct TRACEON_EXPORT CValueItem {
    CString caption;
    float value = 0.0f;
    CMeasuringUnit unit{0, 0, 1, 1.0f, 0};
};

struct TRACEON_EXPORT CViewItem {
    bool inUse = false;
    int frame = -1;
    int pane = -1;
    CValueItem value;

    bool operator<(CViewItem const& other) const {
        return frame != other.frame ? frame < other.frame : pane < other.pane;
    }
    void Reset();
};

// One persisted line of the item list: a view id and its item.
struct TRACEON_EXPORT CViewItemEntry {
    unsigned first = 0;
    CViewItem second;
};
TRACEON_EXPORT std::wostream& operator<<(std::wostream& out, CViewItemEntry const& entry);
TRACEON_EXPORT std::wistream& operator>>(std::wistream& in, CViewItemEntry& entry);

struct TRACEON_EXPORT CFrameItem : CStandaloneFrameUser {
    explicit CFrameItem(CString frameName = CString()) : name(std::move(frameName)) {}
    // A copy of a live frame becomes its window's user, so the window always notifies the
    // element where the frame list keeps it now.
    CFrameItem(CFrameItem const& other);
    CFrameItem& operator=(CFrameItem const& other);
    ~CFrameItem() override = default;

    void BeiFrameAbleben() override;

    CString name;
    CStandaloneFrameWnd* frameWindow = nullptr;
    bool open = false;
    std::function<void(CFrameItem&)> frameGone;
};
TRACEON_EXPORT std::wostream& operator<<(std::wostream& out, CFrameItem const& frame);
TRACEON_EXPORT std::wistream& operator>>(std::wistream& in, CFrameItem& frame);

class TRACEON_EXPORT CInstrumentMultiView : public CInstanceRegistryObjectBase<CInstrumentMultiView> {
public:
    CInstrumentMultiView();
    // Frame windows still open are destroyed without saving: they must not notify a view that
    // no longer exists.
    ~CInstrumentMultiView() override;
    CInstrumentMultiView(CInstrumentMultiView const& other);
    CInstrumentMultiView& operator=(CInstrumentMultiView const&) = delete;

    void Create(CString const& name);
    unsigned NewItem(CValueItem const& value);
    void SetCaptions(unsigned id, CString const& caption, CMeasuringUnit const& unit);
    bool UpdateItem(unsigned id, float value, bool fresh);
    bool DeleteItem(unsigned id);
    void DeleteComplement(std::set<int> const& keep);
    void DeleteAll();
    bool Display();
    void Update();
    bool Visible() const;
    void Close();
    void Draggable(bool on);
    void WriteParams() const;
    CString const& Name() const { return m_name; }
    unsigned Size() const { return static_cast<unsigned>(m_frames.size()); }

    // State for tests.
    std::vector<CFrameItem> const& Frames() const { return m_frames; }
    std::map<unsigned, CViewItem> const& Items() const { return m_items; }
    bool IsDraggable() const { return m_draggable; }
    // The gauge container of a frame; null while the frame has no window.
    CAnalogAnzeiger* Container(unsigned index) const;
    void drag_callback(CAnalogAnzeigePane* pane, CWnd* target, CPoint const& drop);
    CString frame_name(unsigned index) const;

protected:
    CFrameItem* get_frame(unsigned index);
    void show_frame(unsigned index);
    void release_frame(unsigned index);
    void frame_gone(CFrameItem& frame);
    void set_captions(CAnalogAnzeiger& container, unsigned index);

private:
    static CAnalogAnzeiger* ContainerOf(CFrameItem const& frame);
    CAnalogAnzeiger::DragCallback Callback();
    int FrameOfView(CWnd const* wnd) const;
    void WindowTitle(CFrameItem& frame);

    bool m_draggable = true;
    std::vector<CFrameItem> m_frames;
    mutable std::vector<CViewItemEntry> m_itemList;
    std::map<unsigned, CViewItem> m_items;
    mutable DataSource::CPreferenceSeaContainerDataSource<std::vector<CFrameItem>> m_frameSource;
    mutable DataSource::CPreferenceSeaContainerDataSource<std::vector<CViewItemEntry>> m_itemSource;
    CString m_name;
};

}  // namespace InstrumentMultiView
