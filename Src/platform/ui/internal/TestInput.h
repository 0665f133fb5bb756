#pragma once
// What the test input helpers share. Internal to platform/ui.

#include "platform/core/WinTypes.h"

#include <QPoint>
#include <QWidget>

namespace platform::ui {

// The widget under a client point of the window (a child widget of a composite control) and
// the point in its coordinates; null for a window without a peer.
QWidget* TargetAt(HWND hwnd, int x, int y, QPoint* local);

}  // namespace platform::ui
