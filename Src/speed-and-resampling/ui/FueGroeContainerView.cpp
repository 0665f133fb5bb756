/*
 * Mirrors the container's value table into a multi-instrument view. Refresh copies the records and
 * keeps one view item id per table index in m_items, creating, updating or deleting items as the
 * entries' show flags ask. Create and Rebuild run it in full; the callback that Show registers
 * runs it light while the view is visible, until Close or the destructor unregisters it.
 */
#include "speed-and-resampling/ui/FueGroeContainerView.h"

#include "Runcible/CentralMessageService.h"

#include "platform/core/Time.h"

#include <set>

CFueGroeContainerView::CFueGroeContainerView(CFueGroeContainer& container) : m_container(container) {}

CFueGroeContainerView::~CFueGroeContainerView() {
    // The callback captures this object, so it must be unregistered before the members go.
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
}

void CFueGroeContainerView::Create() {
    m_view.Create(m_container.UserIfName());
    Rebuild();
}

void CFueGroeContainerView::Rebuild() {
    Refresh(true, GetTickCount());
    m_view.Update();
}

void CFueGroeContainerView::Show() {
    m_view.Display();
    if (m_callback == 0)
        m_callback = CCentralMessageService::RegisterRegularCallback(
            [this] {
                if (m_view.Visible())
                    Refresh(false, GetTickCount());
            },
            kPeriodMs, true);
}

void CFueGroeContainerView::Close() {
    if (m_callback != 0) {
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
        m_callback = 0;
    }
    m_view.Close();
}

void CFueGroeContainerView::WriteParams() const { m_view.WriteParams(); }

void CFueGroeContainerView::Refresh(bool full, unsigned now) {
    std::vector<CValueContainer> entries;
    {
        // Copied under the lock, so the view calls below run without holding up writers of the
        // table.
        auto lock = m_container.Table().Lock();
        entries = m_container.Table().Records();
    }
    // Entries and items are paired by index; entries beyond the old size start with -1, no item
    // yet. Ids cut off by a shorter table are forgotten here, and their items leave the view with
    // the next full refresh.
    m_items.resize(entries.size(), -1);
    if (full) {
        std::set<int> keep;
        for (int id : m_items)
            if (id != -1)
                keep.insert(id);
        m_view.DeleteComplement(keep);
    }
    bool const playback = m_container.WavePlaybackRunning();
    bool placed = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        CValueContainer const& e = entries[i];
        int& item = m_items[i];
        float v = e.value;
        // Both low bits of the channel type: a magnitude that is shown positive.
        if ((e.propertyCode & 3) == 3 && v < 0.0f)
            v = -v;
        if (e.show && item == -1) {
            InstrumentMultiView::CValueItem value;
            value.caption = e.name;
            value.value = v;
            value.unit = e.unit;
            item = static_cast<int>(m_view.NewItem(value));
            placed = false;
        } else if (e.show) {
            if (full)
                m_view.SetCaptions(static_cast<unsigned>(item), e.name, e.unit);
            // 999 ms after its last update a value still counts as fresh, at 1000 ms no longer.
            bool const fresh = now - e.time < kFreshMs || playback;
            // An item the view no longer has loses its id; since the entry is still marked for
            // display, the next refresh creates a new one.
            if (!m_view.UpdateItem(static_cast<unsigned>(item), v, fresh))
                item = -1;
        } else if (item != -1) {
            m_view.DeleteItem(static_cast<unsigned>(item));
            item = -1;
        }
    }
    // New items get their place in a frame.
    if (!placed)
        m_view.Update();
    if (full)
        m_view.WriteParams();
}
