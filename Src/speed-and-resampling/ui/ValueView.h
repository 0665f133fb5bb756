#pragma once
// An instrument view of values (the slow sink's signals, the control-value container's records),
// refreshed every 100 ms while it is shown: one instrument per value marked for showing, its
// value marked fresh while it is younger than a second or a playback runs. Main thread only.

#include "plot/ui/InstrumentMultiView.h"

#include "Sibrant/MeasuringUnit.h"

#include "platform/core/CString.h"

#include <functional>
#include <vector>
#include "speed-and-resampling/VarnockUiExport.h"

namespace varnockui {

// One value as the view shows it; `item` is where the value keeps its instrument's id (-1: none).
struct ViewValue {
    int* item = nullptr;
    CString caption;
    float value = 0.0f;
    CMeasuringUnit unit;
    bool show = false;
    bool fresh = false;
};

class VARNOCKUI_EXPORT CValueView {
public:
    using Gather = std::function<std::vector<ViewValue>()>;

    CValueView(CString const& name, Gather gather);
    ~CValueView();
    CValueView(CValueView const&) = delete;
    CValueView& operator=(CValueView const&) = delete;

    // Displays the view and starts the refresh.
    void Show();
    void Close();
    // Ends the refresh; the view stays as it is.
    void StopUpdates();
    // Starts the refresh of a view that is shown (its frames open again as they were left).
    void Resume();
    bool Updating() const { return m_callback != 0; }
    bool Visible() const { return m_view.Visible(); }
    // A full refresh: instruments no value refers to go, captions are set again.
    void Rebuild() { Update(true); }
    // The light refresh of the 100 ms callback.
    void Update(bool rebuild);
    InstrumentMultiView::CInstrumentMultiView& View() { return m_view; }
    void WriteParams() const { m_view.WriteParams(); }

private:
    InstrumentMultiView::CInstrumentMultiView m_view;
    Gather m_gather;
    unsigned m_callback = 0;

    void StartUpdates();
};

}  // namespace varnockui
