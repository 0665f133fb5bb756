#pragma once
// The open instrument multi-views of the program, reached through their instance registry.

namespace InstrumentViews {

// Every open multi-view becomes draggable (true) or fixed (false).
void SetDraggable(bool draggable);

}  // namespace InstrumentViews
