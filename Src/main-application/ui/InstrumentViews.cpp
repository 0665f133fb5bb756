// The open instrument multi-views (kept apart: the plot library's headers and the parameter
// database's name the same helper types).

#include "main-application/ui/InstrumentViews.h"

#include "plot/ui/InstanceRegistry.h"
#include "plot/ui/InstrumentMultiView.h"

#include <set>

namespace instrument_views {

void SetDraggable(bool draggable) {
    using View = InstrumentMultiView::CInstrumentMultiView;
    // A copy: a view may leave the registry while it is visited.
    const std::set<View*> views = CInstanceRegistry<View>::Object().instances;
    for (View* view : views)
        view->Draggable(draggable);
}

}  // namespace instrument_views
