/*
 * Stores whether a gauge window is open, with its pane and position, in the preference sea and
 * brings them back. Two functions save and two load; each pair differs in what it does for a
 * closed window. Without a preference sea none of them does anything.
 */
#include "speed-and-resampling/control-values/GaugeState.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

namespace varnock {

namespace {

bool StoredOpen(CResourceSea* preferences, CString const& name, wchar_t const* suffix) {
    return preferences->LookupGetBool(name + suffix, 0, false);
}

}  // namespace

void SaveGaugeState(GaugeWindowState& window, CString const& name, wchar_t const* suffix) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (preferences == nullptr)
        return;
    bool const open = window.IsOpen();
    preferences->LookupSetBool(name + suffix, open, 0);
    // The flag is already written; a closed window leaves its stored position and pane as they
    // were.
    if (!open)
        return;
    window.SavePosition();
    window.SavePane(preferences, name);
}

void SaveGaugeStateAtShutdown(GaugeWindowState& window, CString const& name, wchar_t const* suffix) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (preferences == nullptr)
        return;
    preferences->LookupSetBool(name + suffix, window.IsOpen(), 0);
    window.SavePane(preferences, name);
}

void RestoreGaugeState(GaugeWindowState& window, CString const& name, wchar_t const* suffix) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (preferences == nullptr || !StoredOpen(preferences, name, suffix))
        return;
    // Pane first, so that a window opened below finds its settings loaded.
    window.LoadPane(preferences, name);
    if (window.IsOpen())
        window.LoadPosition();
    else
        window.Open();
}

void StartGaugeState(GaugeWindowState& window, CString const& name, wchar_t const* suffix) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (preferences == nullptr)
        return;
    // Loaded before the flag is tested, so a closed window gets its pane settings too.
    window.LoadPane(preferences, name);
    if (StoredOpen(preferences, name, suffix))
        window.Open();
}

}  // namespace varnock
