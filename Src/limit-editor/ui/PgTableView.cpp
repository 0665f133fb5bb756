/*
 * Shows either the points of the current polygon or the values of a calculation entry in a
 * two-column list, and turns cell edits into polygon changes. Hints arrive in OnDocumentUpdate,
 * which takes fresh data from the document and refills the list through FillPoints or FillEntries;
 * both first let SetColumns match the columns to the mode. A finished edit goes from
 * OnListFieldEvent to TakeEdit, which changes the view's own polygon, hands it to the document and
 * fills the list again. Row numbers double as point indexes, so the list must mirror the polygon's
 * order.
 */
#include "limit-editor/ui/PgTableView.h"

#include "limit-editor/PolygonPointText.h"

#include "platform/core/LibraryStrings.h"
#include "platform/ui/ViewPrinting.h"

namespace {

constexpr unsigned kPolygonPoints = 601;
constexpr unsigned kForEntry = 605;
constexpr unsigned kAddX = 606;
constexpr unsigned kAddY = 607;
constexpr unsigned kEntryColumn = 662;
constexpr unsigned kValueColumn = 667;
constexpr int kColumnWidth = 100;

// Six significant digits at most, so 1234567 shows as 1.23457e+06. The text can therefore be
// coarser than the stored float, which is why TakeEdit takes the coordinate that was not edited
// from the polygon and not from its cell.
CString Number(float value) {
    CString text;
    text.Format(L"%g", static_cast<double>(value));
    return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(CPgTableView, CXListView)

BEGIN_MESSAGE_MAP(CPgTableView, CXListView)
ON_WM_CREATE()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CPgTableView::CPgTableView() : m_addX(platform::LoadLibraryString(kAddX)), m_addY(platform::LoadLibraryString(kAddY)) {
    m_headlineFont.CreateFont(12, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Tahoma");
    m_listFont.CreateFont(11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Courier New");
}

CPgTableView::~CPgTableView() = default;

int CPgTableView::OnCreate(LPCREATESTRUCT lpcs) {
    // The list and the text field are used right below, so a failed base creation has to end here.
    if (CXListView::OnCreate(lpcs) == -1)
        return -1;
    SetTextFieldHeight(16);
    SetTextFieldFont(&m_headlineFont);
    RemoveButton(true);
    SetAutosizeColumns(true);
    SetInfoText(platform::LoadLibraryString(kPolygonPoints));
    CXListCtrl& list = GetListCtrl();
    list.SetFont(&m_listFont);
    list.SetFullRowSelect();
    list.SetWithGridlines();
    // These columns leave m_mode at ModeNone, so the first SetColumns call rebuilds them whichever
    // mode it asks for.
    list.InsertColumn(0, L"x", LVCFMT_RIGHT, kColumnWidth);
    list.InsertColumn(1, L"y", LVCFMT_RIGHT, kColumnWidth);
    return 0;
}

CString CPgTableView::Headline() {
    CString text;
    TextField().GetWindowText(text);
    return text;
}

void CPgTableView::OnDocumentUpdate(int hint) {
    if (!m_document)
        return;
    switch (hint) {
    case 0:
        // With no rows left, TakeEdit turns away every row number until a later hint fills the
        // list.
        GetListCtrl().DeleteAllItems();
        SetInfoText(platform::LoadLibraryString(kPolygonPoints));
        break;
    case 1: SetInfoText(platform::LoadLibraryString(kPolygonPoints)); break;
    case 2:
    case 3:
    case 4:
        m_polygon = m_document->CurrentPolygon();
        FillPoints();
        break;
    case 8:
        m_entry = m_document->CalcParamContainer().Entry;
        FillEntries();
        break;
    default: break;
    }
}

void CPgTableView::SetColumns(int mode) {
    // Refilling in the same mode keeps the columns; only a change of mode replaces them.
    if (m_mode == mode)
        return;
    CXListCtrl& list = GetListCtrl();
    list.DeleteAllColumns();
    if (mode == ModePoints) {
        list.InsertColumn(0, L"x", LVCFMT_RIGHT, kColumnWidth);
        list.InsertColumn(1, L"y", LVCFMT_RIGHT, kColumnWidth);
    } else {
        list.InsertColumn(0, platform::LoadLibraryString(kEntryColumn), LVCFMT_LEFT, kColumnWidth);
        list.InsertColumn(1, platform::LoadLibraryString(kValueColumn), LVCFMT_LEFT, kColumnWidth);
    }
    m_mode = mode;
}

void CPgTableView::FillPoints() {
    SetColumns(ModePoints);
    SetInfoText(m_polygon.Name());
    CXListCtrl& list = GetListCtrl();
    list.DeleteAllItems();
    list.SetBatchInsertMode(true);
    for (unsigned i = 0; i < m_polygon.NPoints(); ++i) {
        // Appending in index order makes row i stand for point i, which TakeEdit relies on.
        // Sorting or filtering rows here would send edits to the wrong point.
        const int row = list.InsertItem(list.GetItemCount(), Number(m_polygon.Point(i)));
        list.SetEdit(row, 0, true);
        list.SetItemText(row, 1, Number(m_polygon.Value(i)));
        list.SetEdit(row, 1, true);
    }
    // The row after the last point takes a new x; its y cell is not editable. With three points,
    // rows 0 to 2 are points and row 3 adds one.
    const int add = list.InsertItem(list.GetItemCount(), m_addX, kAddRowText, RGB(255, 255, 255));
    list.SetEdit(add, 0, true);
    list.SetItemText(add, 1, m_addY, kAddRowText, RGB(255, 255, 255));
    list.SetEdit(add, 1, false);
    list.SetBatchInsertMode(false);
    for (int column = 0; column < 2; ++column)
        list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
}

void CPgTableView::FillEntries() {
    SetColumns(ModeEntries);
    CXListCtrl& list = GetListCtrl();
    list.DeleteAllItems();
    if (!m_entry) {
        SetInfoText(L"");
        return;
    }
    SetInfoText(platform::FormatLibraryString(
        kForEntry, {m_document->IdNameService().GetName(4, m_entry->IpParamId).GetString()}));
    list.SetBatchInsertMode(true);
    CCalcParamNameService& names = m_document->CalcParamNames();
    // A null value gets no row, so in this mode a row number need not be the position in Values.
    for (CCalcParamValue* value : m_entry->Values) {
        if (!value)
            continue;
        names.ResolveDisplay(*value, false);
        const int row = list.InsertItem(list.GetItemCount(), names.GetName(value->Id));
        list.SetItemText(row, 1, value->DisplayText);
    }
    list.SetBatchInsertMode(false);
    for (int column = 0; column < 2; ++column)
        list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
}

bool CPgTableView::OnListFieldEvent(int row, int column, unsigned kind) {
    // Edits count only in point mode; other events are reported as not handled.
    if (kind != EditDone || m_mode != ModePoints)
        return false;
    return TakeEdit(row, column);
}

// Returns true on every path, also when nothing changed; a text that is no number is told apart by
// m_editRefused, which is reset at each call.
bool CPgTableView::TakeEdit(int row, int column) {
    CXListCtrl& list = GetListCtrl();
    m_editRefused = false;
    if (row < 0 || row >= list.GetItemCount() || column < 0 || column > 1)
        return true;
    const CString text = list.GetItemText(row, column);
    const bool addRow = row + 1 == list.GetItemCount();
    const unsigned point = static_cast<unsigned>(row);
    if (!addRow && point >= m_polygon.NPoints())
        return true;
    const float x0 = addRow ? 0.0f : m_polygon.Point(point);
    const float y0 = addRow ? 0.0f : m_polygon.Value(point);
    // Only a cell left empty clears; blanks alone are no number.
    if (text.IsEmpty()) {
        // Emptying a cell of the add row changes no point; refilling brings its prompt back.
        if (addRow) {
            FillPoints();
            return true;
        }
        // Clearing y keeps the point and sets y to 0, while clearing x deletes the point.
        if (column == 1)
            m_polygon.MovePoint(point, x0, 0.0f);
        else
            m_polygon.DeletePoint(point);
    } else {
        // Only one whole finite number counts; anything else brings the old value back.
        float number = 0.0f;
        if (!polygon_text::ReadNumber(text, number)) {
            m_editRefused = true;
            FillPoints();
            return true;
        }
        if (addRow) {
            if (column != 0) {
                FillPoints();
                return true;
            }
            // A new point takes its y from the last one: after (1, 5) and (2, 7), typing 3 adds
            // (3, 7). In an empty polygon y starts at 0.
            const unsigned count = m_polygon.NPoints();
            m_polygon.AddPoint(number, count > 0 ? m_polygon.Value(count - 1) : 0.0f);
        } else if (column == 1) {
            m_polygon.MovePoint(point, x0, number);
        } else {
            m_polygon.MovePoint(point, number, y0);
        }
    }
    m_polygon.PolygonCompleted(1);
    if (m_document)
        m_document->ReplacePolygonPoints(m_polygon);
    // Draws from m_polygon, so the rows and their indexes are renewed after an added or deleted
    // point, even without a document.
    FillPoints();
    return true;
}
