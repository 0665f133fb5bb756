#pragma once
// CLayoutView, the scroll view of a layout page in the page's frame: the page fitted into the
// window or zoomed, drawn by its modules with GDI and then GDI+, mouse, wheel and keys passed to
// the modules, in edit mode marking, moving and resizing with a tracker that snaps to the grid,
// the context menu on the module at the click point, picture export and printing.

#include "graphic-modules/GRectangle.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleUiExport.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewPrinting.h"

class CPrintInfo;

class ORBELLEUI_EXPORT CLayoutView : public CScrollView {
    DECLARE_DYNCREATE(CLayoutView)
public:
    // Commands of the context menu.
    enum Command : UINT {
        IdProperties = 32771,
        IdPrintView = 32772,
        IdLayout = 32773,
        IdSpecial = 32774,
        IdAutoPrint = 32775,
        IdNewModule = 32777,
        IdDeleteModule = 32778,
        IdMoveResize = 32779,
        IdCopyModule = 32781,
        IdOrder = 32782,
        IdUndoMove = 32787,
        IdExportFile = 32789,
        IdExportClipboard = 32790,
        IdExportHtml = 32792
    };
    static constexpr UINT kMenuId = 163;
    // Tracker styles.
    enum TrackerStyle {
        Hatched = 1,
        ResizeOutside = 2
    };

    CLayoutView();
    ~CLayoutView() override;

    void ConnectToContainer(CLayoutViewContainer* container);
    CLayoutViewContainer* Container() const { return m_container; }
    void UpdateView() { OnUpdate(nullptr, 0, nullptr); }
    void DirektDrucken(int withoutDialog);
    void GraphmodMarkieren(CGRectangle const* module, bool withSubModules);
    void TrackerLoeschen();
    void TrackerNeuePosition(CRect& oldRect, CGRectangle* module);
    float Point2cm(int logical) const;
    CPoint PunktUmrechnen(CPoint point, bool toLogical);
    bool ObjectLeaves(CGRectangle const* module);
    virtual void InvalidateRect(RECT const* logicalRect, BOOL erase);
    virtual void Invalidate(BOOL erase = TRUE);
    // The window's background: a solid brush of the colour, which replaces (and deletes) the
    // one before; white until the page sets one.
    void SetBackgroundColour(COLORREF colour);
    COLORREF BackgroundColour() const { return m_backgroundColour; }

    CGRectangle* MarkedModule() const { return m_marked; }
    CGRectangle* ModuleUnderPointer() const { return m_underPointer; }
    // The tracker's rectangle in device units and its style; empty without a mark.
    CRect TrackerRect() const { return m_marked != nullptr ? m_trackerRect : CRect(); }
    int TrackerStyleOf() const { return m_trackerStyle; }
    CPoint LastClickPoint() const { return m_lastClick; }
    float GdiPlusPageScale() const { return m_gdiPlusPageScale; }
    float PrintScale() const { return m_printScale; }
    bool Previewing() const { return m_preview; }

    // The five changes of order: A below B (1), in front of B (2), behind B (3), to the front (4),
    // to the back (5) of its list. False when the choice is refused.
    static bool OrderRefused(int operation, CGraphMod const* a, CGraphMod const* b, CGraphMod const* top);
    static void ApplyOrder(int operation, CGraphMod* a, CGraphMod* b);

    void OnPrepareDC(CDC* dc, void* info = nullptr) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
    BOOL OnEraseBkgnd(CDC* dc);

    void OnContainerAufruf();
    void OnGraphmodAufruf();
    void OnGraphmodSpeziell();
    void OnBewegenZiehen();
    void OnBewegenRevert();
    void OnNeuesGraphmod();
    void OnGraphmodKlonen();
    void OnGraphmodReihenfolge();
    void OnGraphmodLoeschen();
    void OnDirektDrucken();
    void OnAutoDrucken();
    void OnGrafikWmfExport();
    void OnGrafikClipboardExport();
    void OnGrafikHtmlExport();
    void OnUpdateGrafikHtmlExport(CCmdUI* cmdUI);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // A tracker drag: which part follows the mouse (0 the whole rectangle, 1..8 a handle).
    struct Drag {
        bool active = false;
        bool ctrlDrag = false;
        int part = 0;
        CPoint start;
        CRect startRect;
        CRect oldRect;
        CGRectangle* module = nullptr;
    };
    void BeginDrag(CGRectangle* module, int part, CPoint point, bool ctrlDrag);
    void FollowDrag(CPoint point);
    void EndDrag();
    // 0 inside, 1..8 a handle of the resize style (corners, then sides), -1 outside.
    int TrackerHit(CPoint device) const;
    CRect HandleRect(int part) const;
    void DrawTracker(CDC* dc);
    CGRectangle* ModuleAtLastClick();
    std::vector<CGRectangle*> ModulesAt(CPoint logical);
    void ExportPicture(bool toFile);
    CRect LogicalToDevice(CRect rect);
    CRect DeviceToLogical(CRect rect);

    CLayoutViewContainer* m_container = nullptr;
    CPoint m_lastClick{0, 0};
    CRect m_trackerRect;
    int m_trackerStyle = Hatched;
    CGRectangle* m_marked = nullptr;
    CGRectangle* m_underPointer = nullptr;
    bool m_printWithoutDialog = false;
    HCURSOR m_savedCursor = nullptr;
    float m_gdiPlusPageScale = 1.0F;
    float m_printScale = 1.0F;
    bool m_preview = false;
    CBrush m_background;
    COLORREF m_backgroundColour = RGB(255, 255, 255);
    Drag m_drag;
};
