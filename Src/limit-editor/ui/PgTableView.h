#pragma once
// CPgTableView: the points of the current polygon in a list, x and y edited in place, with a
// last row for adding a point; or, after update hint 8, the calculation parameters of an entry.
// It follows the document's update hints. Main thread only.

#include "limit-editor/KestrimDoc.h"

#include "result-views/ui/XListView.h"

#include "platform/ui/GdiClasses.h"

#include "limit-editor/ui/KestrimUiExport.h"

class KESTRIMUI_EXPORT CPgTableView : public CXListView {
    DECLARE_DYNCREATE(CPgTableView)
public:
    enum Mode : int {
        ModeNone = 0,
        ModePoints = 1,
        ModeEntries = 2
    };
    static constexpr COLORREF kAddRowText = RGB(128, 128, 128);

    ~CPgTableView() override;

    void SetDocument(CKestrimDoc* document) { m_document = document; }
    // The document's update hint.
    void OnDocumentUpdate(int hint);
    int Mode() const { return m_mode; }
    const CVisDataPolygon& Polygon() const { return m_polygon; }
    // Whether the last edit of a cell brought the old value back (a text that is no number).
    bool LastEditRefused() const { return m_editRefused; }
    CString Headline();

protected:
    CPgTableView();
    bool OnListFieldEvent(int row, int column, unsigned kind) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()

private:
    void SetColumns(int mode);
    void FillPoints();
    void FillEntries();
    bool TakeEdit(int row, int column);

    CKestrimDoc* m_document = nullptr;
    CFont m_headlineFont;
    CFont m_listFont;
    CString m_addX;
    CString m_addY;
    int m_mode = ModeNone;
    bool m_editRefused = false;
    CVisDataPolygon m_polygon;
    CIpParamEntry* m_entry = nullptr;
};
