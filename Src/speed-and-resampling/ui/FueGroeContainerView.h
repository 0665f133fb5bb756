#pragma once
// All values of a control-value container that are marked for display, in one multi-instrument
// view refreshed every 100 ms while it is shown. A value that was not updated for a second is
// shown invalid, unless a WAV playback runs. Main thread only.

#include "speed-and-resampling/control-values/FueGroeContainer.h"

#include "plot/InstrumentMultiView.h"

#include <vector>
#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CFueGroeContainerView {
public:
    static constexpr int kPeriodMs = 100;
    static constexpr unsigned kFreshMs = 1000;

    explicit CFueGroeContainerView(CFueGroeContainer& container);
    virtual ~CFueGroeContainerView();
    CFueGroeContainerView(CFueGroeContainerView const&) = delete;
    CFueGroeContainerView& operator=(CFueGroeContainerView const&) = delete;

    // Creates the view under the container's name and fills it.
    void Create();
    // Full refresh: items no entry refers to go, captions and units are set again.
    void Rebuild();
    // Shows the view and starts the refresh.
    void Show();
    // Stops the refresh and closes the view.
    void Close();
    void WriteParams() const;
    // One refresh at tick `now` (milliseconds); full or light.
    void Refresh(bool full, unsigned now);
    // The view item of entry i; -1 none.
    int ItemOf(size_t entry) const { return entry < m_items.size() ? m_items[entry] : -1; }
    InstrumentMultiView::CInstrumentMultiView& View() { return m_view; }

private:
    CFueGroeContainer& m_container;
    InstrumentMultiView::CInstrumentMultiView m_view;
    std::vector<int> m_items;
    unsigned m_callback = 0;
};
