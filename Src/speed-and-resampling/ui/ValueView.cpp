/*
 * Keeps a view of instruments in step with the values a gather function returns. Show and Resume
 * rebuild once and then register a regular callback for light updates, which StopUpdates and Close
 * end. Instrument ids live with the values, reached through their item pointers, so each update
 * leaves its result where the next one finds it.
 */
#include "speed-and-resampling/ui/ValueView.h"

#include "Runcible/CentralMessageService.h"

#include <set>

namespace varnockui {

CValueView::CValueView(CString const& name, Gather gather) : m_gather(std::move(gather)) { m_view.Create(name); }

CValueView::~CValueView() {
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
}

void CValueView::Show() {
    Update(true);
    m_view.Display();
    StartUpdates();
}

void CValueView::Resume() {
    if (m_callback != 0 || !Visible())
        return;
    Update(true);
    StartUpdates();
}

// The check keeps a repeated Show from registering a second callback.
void CValueView::StartUpdates() {
    if (m_callback == 0)
        m_callback = CCentralMessageService::RegisterRegularCallback([this] { Update(false); }, 100, true);
}

void CValueView::Close() {
    StopUpdates();
    m_view.Close();
}

void CValueView::StopUpdates() {
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
    m_callback = 0;
}

void CValueView::Update(bool rebuild) {
    std::vector<ViewValue> values = m_gather();
    if (rebuild) {
        // Values holding 3, -1 and 5 keep instruments 3 and 5.
        std::set<int> keep;
        for (ViewValue const& v : values)
            if (v.item != nullptr && *v.item >= 0)
                keep.insert(*v.item);
        m_view.DeleteComplement(keep);
    }
    for (ViewValue& v : values) {
        if (v.item == nullptr)
            continue;
        int& item = *v.item;
        if (v.show && item < 0) {
            InstrumentMultiView::CValueItem made;
            made.caption = v.caption;
            made.value = v.value;
            made.unit = v.unit;
            item = static_cast<int>(m_view.NewItem(made));
        } else if (v.show) {
            if (rebuild)
                m_view.SetCaptions(static_cast<unsigned>(item), v.caption, v.unit);
            // After a failed update the id is dropped, so the next pass creates a new instrument.
            if (!m_view.UpdateItem(static_cast<unsigned>(item), v.value, v.fresh))
                item = -1;
        } else if (item >= 0) {
            m_view.DeleteItem(static_cast<unsigned>(item));
            item = -1;
        }
    }
    if (rebuild) {
        m_view.Update();
        m_view.WriteParams();
    }
}

}  // namespace varnockui
