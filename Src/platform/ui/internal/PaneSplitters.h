#pragma once
// The bars between a frame's docked panes and the rest of its client area: dragging one makes
// its pane wider or narrower across its side. Internal to platform/ui.

#include "platform/ui/DockablePane.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PlatformUiExport.h"

#include <map>
#include <memory>

namespace platform::ui {

// The bar's thickness, in pixels.
constexpr int kPaneSplitterThickness = 4;
// A pane dragged narrower keeps this much across its side.
constexpr int kSmallestDockedPane = CFrameWnd::kMinDockedSize;

class PaneSplitterBar;

class PLATFORMUI_EXPORT PaneSplitters {
public:
    explicit PaneSplitters(CFrameWnd& frame);
    ~PaneSplitters();
    PaneSplitters(const PaneSplitters&) = delete;
    PaneSplitters& operator=(const PaneSplitters&) = delete;

    // Puts the bar of a pane docked at side over the inner edge of its place.
    void Place(CDockablePane& pane, DWORD side, const CRect& place);
    // Hides the bars of panes that no longer got a place in this layout.
    void BeginLayout();
    void EndLayout();
    // The bar of a pane (null when it has none shown).
    CWnd* BarOf(const CDockablePane& pane) const;
    void Forget(const CDockablePane& pane);

private:
    CFrameWnd& m_frame;
    std::map<const CDockablePane*, std::unique_ptr<PaneSplitterBar>> m_bars;
};

}  // namespace platform::ui
