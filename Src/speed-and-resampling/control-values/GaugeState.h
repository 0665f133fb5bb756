#pragma once
// The gauge window's state in the preference sea, shared by the control-value modules and the
// display module: "<name><suffix>" says whether the window is open, the gauge pane keeps its own
// settings under the name, and the window its position. Main thread only.

#include "platform/core/CString.h"

#include "speed-and-resampling/VarnockExport.h"

class CResourceSea;

namespace varnock {

// What the preference handling needs of a gauge window; the window library implements it.
class VARNOCK_EXPORT GaugeWindowState {
public:
    virtual ~GaugeWindowState() = default;
    virtual bool IsOpen() const = 0;
    virtual void Open() = 0;
    virtual void SavePane(CResourceSea* sea, CString const& key) = 0;
    virtual void LoadPane(CResourceSea* sea, CString const& key) = 0;
    virtual void SavePosition() = 0;
    virtual void LoadPosition() = 0;
};

// Preferences 0 and file save: the open flag, and for an open window its position and pane.
VARNOCK_EXPORT void SaveGaugeState(GaugeWindowState& window, CString const& name, wchar_t const* suffix);
// Shut-down: the open flag and the pane.
VARNOCK_EXPORT void SaveGaugeStateAtShutdown(GaugeWindowState& window, CString const& name, wchar_t const* suffix);
// Preferences 1: when stored open, the pane, then the position of the open window or the window
// opened; stored closed (or missing), nothing.
VARNOCK_EXPORT void RestoreGaugeState(GaugeWindowState& window, CString const& name, wchar_t const* suffix);
// The tree's start: the pane, and the window opened when stored open.
VARNOCK_EXPORT void StartGaugeState(GaugeWindowState& window, CString const& name, wchar_t const* suffix);

}  // namespace varnock
