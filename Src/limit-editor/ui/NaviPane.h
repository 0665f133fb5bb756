#pragma once
// The navigation pane: one tree over the open parameter database with the stored polygons
// (general and parameter polygons per instrument, and the individual polygons that curve
// limits use as fixed limits, grouped by type, instrument, mode and location), the general
// calculation parameters per instrument and the specific ones per instrument, bench, type and
// mode. The individual polygons and the specific parameters are built only when their
// placeholder is double-clicked. Its tool bar and context menu act on the selected item through
// the document's operations and the calculation-parameter tables.
//
// Every item carries the tree's record: a kind, an id and the key mode, instrument, channel,
// location, instrument parameter, sensor, type, bench (-1 where a part does not belong).
//
// Threads: the main (user-interface) thread; the progress windows of the two loading builders
// run on their own thread.

#include "limit-editor/ui/ViewList.h"

#include "platform/ui/DockablePane.h"
#include "platform/ui/ImageList.h"

#include "limit-editor/ui/KestrimUiExport.h"

class CKestrimDoc;
class CFortschrittAnzeiger2;
class CIpParamEntry;
struct CInstrCalcParamDef;
class CCalcParamValue;

class KESTRIMUI_EXPORT CNaviPane : public CDockablePane {
    DECLARE_DYNAMIC(CNaviPane)
public:
    enum Kind : int {
        KindEmpty = 0,
        KindRoot = 1,
        KindGroup = 2,
        KindParameterPolygon = 3,
        KindGeneralPolygon = 4,
        KindIndividualPolygon = 5,
        KindIndividualNode = 6,
        KindInstrument = 7,
        KindSpecificNode = 8,
        KindInstrumentParameter = 9,
        KindValue = 10,
        KindLoadOnDemand = 11
    };
    // Places of the item key.
    enum KeyPart : int {
        KeyMode = 0,
        KeyInstrument = 1,
        KeyChannel = 2,
        KeyLocation = 3,
        KeyInstrParam = 4,
        KeySensor = 5,
        KeyType = 6,
        KeyBench = 7
    };
    enum : UINT {
        CmdProperties = 135,
        CmdNewObject = 32791,
        CmdDeleteObject = 32792,
        CmdDuplicateObject = 32793,
        CmdEditObject = 32794,
        CmdUseAsReference = 32795,
        CmdCopyFromReference = 32847,
        TreeId = 4,
        ToolBarId = 169,
        ToolBarHiColourId = 170,
        TreeBitmap = 175,
        TreeBitmapStrip = 176,
        ContextMenuId = 174
    };
    // Branches shown with a progress window above this many entries.
    static constexpr int kProgressThreshold = 20;

    CNaviPane();
    ~CNaviPane() override;

    void Refresh(CKestrimDoc* document, int kind, int id, const int* key);
    void RenamePolygonItems(int polygon);
    void FillPolygons();
    void FillIndividualPolygons(bool load);
    void FillGeneralCalcParams();
    void FillSpecificCalcParams(bool load);

    // The selected item becomes the current item; true when there is one of kind above 2.
    bool GetSelection();
    bool IsPolygonItem() const;
    bool IsSelectedKind(int kind, bool needsPointer) const;
    // Whether the command is enabled for the selection now.
    bool CommandEnabled(UINT id);
    // Runs the command's handler; false for an id that is not one of the pane's.
    bool RunCommand(UINT id);
    // The tree's double click on the item, with the mouse flags.
    void OnTreeDblClk(UINT flags, HTREEITEM item);
    void OnChangeVisualStyle();
    void AdjustLayout() override;

    static CInstrCalcParamDef* InstrDefOf(const CXTreeCtrl::ItemData* item);
    static CIpParamEntry* EntryOf(const CXTreeCtrl::ItemData* item);
    static int PolygonIdOf(const CXTreeCtrl::ItemData* item);
    // Overlay 1 to 3 of an item, 0 without.
    int OverlayOf(HTREEITEM item) const;

    CViewTree& Tree() { return m_tree; }
    CPaneToolBar& ToolBar() { return m_toolBar; }
    const CXTreeCtrl::ItemData* CurrentItem() const { return m_current; }
    HTREEITEM PolygonsRoot() const { return m_polygonsRoot; }
    HTREEITEM IndividualNode() const { return m_individualNode; }
    HTREEITEM GeneralRoot() const { return m_generalRoot; }
    HTREEITEM SpecificRoot() const { return m_specificRoot; }
    CKestrimDoc* Document() const { return m_document; }
    // The progress window of the builder under way, else null.
    CFortschrittAnzeiger2* Progress() const { return m_progress; }
    // Called with the progress window once it is shown.
    void SetProgressObserver(void (*observer)(CFortschrittAnzeiger2&, void*), void* context) {
        m_progressObserver = observer;
        m_progressContext = context;
    }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnSetFocus(CWnd* pOldWnd);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM Insert(const CString& text, int image, HTREEITEM parent, bool sorted, int kind, int id, const int* key,
                     void* pointer = nullptr);
    void SetBold(HTREEITEM item);
    void SetOverlay(HTREEITEM item, int overlay);
    void AddEmpty(HTREEITEM parent);
    CString Name(unsigned table, int id) const;
    // Adds the values of an entry and the parameters of the definition without one.
    void AddValues(HTREEITEM parameterNode, CIpParamEntry& entry, const CInstrCalcParamDef* definition, const int* key);
    // The first item of the kind and id in the general branch and the branches after it.
    void SelectFirst(int kind, int id);
    CFortschrittAnzeiger2* StartProgress(int range, unsigned label);
    void OnProperties();
    void OnEditObject();
    void OnNewObject();
    void OnDuplicateObject();
    void OnDeleteObject();
    void OnUseAsReference();
    void OnCopyFromReference();

    CKestrimDoc* m_document = nullptr;
    CViewTree m_tree;
    CImageList m_images;
    CPaneToolBar m_toolBar;
    HTREEITEM m_polygonsRoot = nullptr;
    HTREEITEM m_individualNode = nullptr;
    HTREEITEM m_generalRoot = nullptr;
    HTREEITEM m_specificRoot = nullptr;
    CXTreeCtrl::ItemData* m_current = nullptr;
    CFortschrittAnzeiger2* m_progress = nullptr;
    void (*m_progressObserver)(CFortschrittAnzeiger2&, void*) = nullptr;
    void* m_progressContext = nullptr;
};
