#pragma once
// The images menu items take from toolbar templates (filled by AddToolBarForImageCollection).

#include "platform/ui/Window.h"

#include <QIcon>

namespace platform::ui {

// The image of a command's menu items; a null icon when it has none.
QIcon MenuImageOf(UINT command);

}  // namespace platform::ui
