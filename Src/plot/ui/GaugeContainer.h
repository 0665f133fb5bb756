#pragma once
// Gauge containers and their hosts. CAnalogAnzeiger lives inside a window, makes instrument
// panes as its children, hands out an id per data source, lays the panes in use out in a grid
// that fills the window, routes values, names and units to them by id, reorders them when one
// is dragged onto another and stores which panes exist (and their looks) in the seas.
// CAnalogAnzeigeView is a view whose whole content is one container; CAnalogAnzeigeCtrl is a
// pane for module dialogs. Main thread only.

#include "plot/ui/InstrumentPane.h"
#include "Bellcove/SeaDataSource.h"

#include "platform/ui/View.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <vector>
#include "plot/TraceonExport.h"

// One persisted line of a container: a pane's id and its place.
struct TRACEON_EXPORT PanePlace {
    int first = 0;
    unsigned second = 0;
};
TRACEON_EXPORT std::wostream& operator<<(std::wostream& out, PanePlace const& place);
TRACEON_EXPORT std::wistream& operator>>(std::wistream& in, PanePlace& place);

class TRACEON_EXPORT CAnalogAnzeiger {
public:
    using displaytype_e = CAnalogAnzeigePane::displaytype_e;
    using DragCallback = std::function<void(CAnalogAnzeigePane*, CWnd*, CPoint const&)>;

    CAnalogAnzeiger();
    // Both objects would delete the same panes: a container is not copied.
    CAnalogAnzeiger(CAnalogAnzeiger const&) = delete;
    CAnalogAnzeiger& operator=(CAnalogAnzeiger const&) = delete;
    ~CAnalogAnzeiger();

    void Create(CWnd* parent, CRect const& area);
    void OnSize(CRect const& area);
    void DestroyWindows();

    int QuelleAnmelden(displaytype_e type, bool names, bool unit, bool number);
    int QuelleAnmelden(CAnalogAnzeigePane const& model, int before);
    bool QuelleAnmelden(int id);
    void QuelleAbmelden(int id);

    bool NeueDaten(float value, int id);
    bool KeineDaten(int id);
    bool NameSetzen(CString const& name, int id);
    bool EinheitSetzen(CMeasuringUnit const& unit, int id);
    bool EinheitSetzen(wchar_t const* text, int id);
    bool ZahlenformatSetzen(int digits, int decimals, int id);
    bool EinstellDialogZeigen(bool show, int id);
    bool WertOK(int id) const;
    bool IsInstantDisplay(int id) const;
    int DisplayType(int id) const;

    void SetDraggable(bool on, DragCallback callback);
    void PaneDrag(CAnalogAnzeigePane* pane, CWnd* target, CPoint const& drop);

    bool ReadSettings(CResourceSea* sea, wchar_t const* name);
    bool WriteSettings(CResourceSea* sea, wchar_t const* name) const;

    int get_id(CAnalogAnzeigePane const* pane) const;

    // State for hosts and tests.
    unsigned Spalten() const { return m_columns; }
    unsigned Rows() const { return m_rows; }
    CRect const& PaneRect() const { return m_paneRect; }
    std::vector<std::pair<CAnalogAnzeigePane*, int>> const& Panes() const { return m_panes; }
    CAnalogAnzeigePane* Pane(int id) const;
    CWnd* Parent() const { return m_parent; }

protected:
    void LayoutBerechnen();
    void SpreadPanes();
    int ValidPlane(int id) const;

private:
    CAnalogAnzeigePane* NewPane(displaytype_e type, bool names, bool unit, bool number);
    CAnalogAnzeigePane* NewPane(CAnalogAnzeigePane const& model);
    void CreatePaneWindow(CAnalogAnzeigePane& pane);
    std::pair<CAnalogAnzeigePane*, int>& AddPane(displaytype_e type, bool names, bool unit, bool number);
    std::pair<CAnalogAnzeigePane*, int>& AddPane(CAnalogAnzeigePane const& model, int before);
    void Belegen(CAnalogAnzeigePane& pane);
    int new_id() const;
    unsigned next_free() const;
    void index_set(std::set<unsigned>& indices) const;
    void RebuildMap();

    std::vector<std::pair<CAnalogAnzeigePane*, int>> m_panes;
    std::map<int, unsigned> m_index;
    CWnd* m_parent = nullptr;
    CRect m_area;
    unsigned m_columns = 0;
    unsigned m_rows = 0;
    CRect m_paneRect;
    bool m_draggable = true;
    DragCallback m_dragCallback;
    mutable DataSource::CPreferenceSeaContainerDataSource<std::vector<PanePlace>> m_listSource;
};

class TRACEON_EXPORT CAnalogAnzeigeView : public CView {
    DECLARE_DYNCREATE(CAnalogAnzeigeView)
public:
    ~CAnalogAnzeigeView() override;
    CAnalogAnzeiger& Anzeiger() { return m_gauge; }
    CAnalogAnzeiger const& Anzeiger() const { return m_gauge; }
    void PaneDrag(CAnalogAnzeigePane* pane, CWnd* target, CPoint const& drop);
    void OnDraw(CDC*) override {}

protected:
    CAnalogAnzeigeView();
    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CAnalogAnzeiger m_gauge;
};

class TRACEON_EXPORT CAnalogAnzeigeCtrl : public CAnalogAnzeigePane {
    DECLARE_DYNAMIC(CAnalogAnzeigeCtrl)
public:
    explicit CAnalogAnzeigeCtrl(displaytype_e type = digital, bool names = true, bool unit = true, bool number = true);
    CAnalogAnzeigeCtrl(CAnalogAnzeigeCtrl const& other);
    CAnalogAnzeigeCtrl& operator=(CAnalogAnzeigeCtrl const& other);
    ~CAnalogAnzeigeCtrl() override;

    // Called on a plain double click; empty by default.
    std::function<void()> DoubleClickAction;
    void AfterWindowMove(int, int);

    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

private:
    bool ToOwner(UINT message, UINT flags, CPoint point);
};
