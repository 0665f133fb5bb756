#pragma once
// Auto-hidden docking panes of a frame: a strip of buttons along each side that has some, and
// the one pane slid out over the view; and the feedback while a pane's caption is dragged.
// Internal to platform/ui.

#include "platform/ui/DockablePane.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PlatformUiExport.h"

#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace platform::ui {

class AutoHideStrip;

// The strips' thickness across their side, in pixels.
constexpr int kAutoHideStripThickness = 22;

class PLATFORMUI_EXPORT AutoHideBars {
public:
    explicit AutoHideBars(CFrameWnd& frame);
    ~AutoHideBars();
    AutoHideBars(const AutoHideBars&) = delete;
    AutoHideBars& operator=(const AutoHideBars&) = delete;

    void Add(CDockablePane& pane, DWORD side);
    void Remove(CDockablePane& pane);
    bool Contains(const CDockablePane& pane) const;
    DWORD SideOf(const CDockablePane& pane) const;
    // A hidden auto-hide pane keeps its side but loses its button.
    void SetOpen(CDockablePane& pane, bool open);
    bool IsOpen(const CDockablePane& pane) const;
    // The panes with a button at a side, in the order they came.
    std::vector<CDockablePane*> Buttons(DWORD side) const;
    // Places the strips along the edges of area and returns what is left; the slid-out pane
    // goes beside its strip.
    CRect Layout(const CRect& area);
    void SlideOut(CDockablePane& pane);
    void SlideIn();
    CDockablePane* SlidOut() const { return m_slid; }
    CWnd* Strip(DWORD side) const;
    // Called by the strip's timer: slides the pane in once the mouse, having been over it,
    // has left both it and its strip.
    void CheckHover();

private:
    struct Entry {
        CDockablePane* pane;
        DWORD side;
        bool open;
    };
    const Entry* Find(const CDockablePane& pane) const;
    void PlaceSlid();
    CFrameWnd& m_frame;
    std::vector<Entry> m_entries;
    std::map<DWORD, std::unique_ptr<AutoHideStrip>> m_strips;
    CDockablePane* m_slid = nullptr;
    bool m_mouseWasOver = false;
    CRect m_rest;
};

// A strip's window: one button per pane, the caption beside the small icon (turned for the
// left and right sides).
class PLATFORMUI_EXPORT AutoHideStrip : public CWnd {
public:
    AutoHideStrip(AutoHideBars& bars, DWORD side) : m_bars(bars), m_side(side) {}
    // The button of a pane, in the strip's client coordinates (empty when it has none).
    CRect ButtonRect(const CDockablePane& pane);
    DWORD Side() const { return m_side; }

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::pair<CDockablePane*, CRect>> Layout();
    AutoHideBars& m_bars;
    DWORD m_side;
};

// A caption drag in progress: after the drag distance it shows where the pane would go (and, in
// smart mode, the markers at the frame's sides) until the drop applies it.
class PLATFORMUI_EXPORT PaneDrag {
public:
    PaneDrag(CDockablePane& pane, CPoint press);
    ~PaneDrag();
    PaneDrag(const PaneDrag&) = delete;
    PaneDrag& operator=(const PaneDrag&) = delete;

    void Move(CPoint screen);
    void Drop(CPoint screen);
    bool Started() const { return m_started; }
    // The side a drop at this point docks at (0: none, the pane floats).
    DWORD SideAt(CPoint screen) const;
    // Where the pane floats when dropped at this point (screen).
    CRect FloatRectAt(CPoint screen) const;
    // A smart-docking marker of the pane's frame (screen).
    static CRect MarkerRect(CFrameWnd& frame, DWORD side);
    // The drag in progress (null when none), what it shows: the place (screen, empty: none) and
    // the sides of the markers shown.
    static PaneDrag* Current();
    CRect PreviewRect() const { return m_preview; }
    std::vector<DWORD> MarkerSides() const;

private:
    // The sides the pane may dock at, given its frame.
    DWORD AllowedSides() const;
    CRect DockPlace(DWORD side) const;
    void ShowFeedback();
    void HideFeedback();
    CDockablePane& m_pane;
    CPoint m_press;
    CPoint m_offset;  // from the pane's top left to the press
    CSize m_size;
    bool m_started = false;
    CRect m_preview;
    QWidget* m_previewWidget = nullptr;
    std::vector<std::pair<DWORD, QWidget*>> m_markers;
};

}  // namespace platform::ui
