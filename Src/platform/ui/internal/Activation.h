#pragma once
// The active window when the active one goes: as on Windows, hiding or destroying the active
// top-level window activates the window it belongs to (or the one active before it), and an
// activation that arrives for a window already hidden goes there too. Internal to platform/ui.

class QWidget;

namespace platform::ui {

// Follows the application's activations; once, when the application starts.
void WatchActivation();
// A top-level window shown; one about to be hidden or destroyed.
void TopLevelShown();
void TopLevelLeaving(QWidget* window);

}  // namespace platform::ui
