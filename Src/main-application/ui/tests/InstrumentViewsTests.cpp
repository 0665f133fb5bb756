#include "MainTestSupport.h"

#include "main-application/ui/InstrumentViews.h"

#include "plot/ui/InstrumentMultiView.h"

#include <gtest/gtest.h>

#include <memory>

using InstrumentMultiView::CInstrumentMultiView;

// The views are made in the plot library and reached from this one through the registry: both
// must see one registry.
TEST(InstrumentViews, SetDraggableReachesTheViewsThePlotLibraryRegistered) {
    maintest::StartWindowsAndSeas();
    auto first = std::make_unique<CInstrumentMultiView>();
    CInstrumentMultiView second;
    ASSERT_TRUE(first->IsDraggable());
    ASSERT_TRUE(second.IsDraggable());

    instrument_views::SetDraggable(false);
    EXPECT_FALSE(first->IsDraggable());
    EXPECT_FALSE(second.IsDraggable());

    first.reset();
    instrument_views::SetDraggable(true);
    EXPECT_TRUE(second.IsDraggable());
}
