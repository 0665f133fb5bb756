/*
 * Shows a tree of named values as rows and lets the user edit one value at a time in place. Rows
 * own their sub-rows, the grid owns the top-level rows, and Adopt gives a row its pointer back to
 * the grid. Row positions are not stored: painting, hit testing and editing work them out from
 * VisibleRows, so a change that moves rows needs only AdjustLayout. An edit starts in EditItem and
 * is committed by EndEditItem through the row's OnUpdateValue and TextToVar, after which
 * CancelEdit takes the editor down.
 */
#include "platform/ui/PropertyGrid.h"

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Window.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMFCPropertyGridProperty, CObject)
IMPLEMENT_DYNAMIC(CMFCPropertyGridFileProperty, CMFCPropertyGridProperty)
IMPLEMENT_DYNAMIC(CMFCPropertyGridCtrl, CWnd)

namespace {

// Both kinds of in-place editor use this control ID, and OnCommand recognises the combo box by it.
constexpr UINT kGridInPlaceId = 3;
constexpr int kGridIndent = 14;
constexpr int kGridButtonWidth = 18;
constexpr int kGridDescriptionHeight = 48;
constexpr COLORREF kGridGroupBack = RGB(226, 226, 226);
constexpr COLORREF kGridLines = RGB(200, 200, 200);
constexpr COLORREF kGridSelection = RGB(51, 153, 255);

}  // namespace

// A variant bool stores true as -1, so any nonzero input becomes -1. Other types keep the number
// as given.
COleVariant::COleVariant(long value, VARTYPE vt)
    : _variant_t(vt == VT_BOOL ? _variant_t(static_cast<short>(value != 0 ? -1 : 0), VT_BOOL) : _variant_t(value, vt)) {
}

// ---- rows ----

CMFCPropertyGridProperty::CMFCPropertyGridProperty(const CString& groupName, DWORD_PTR data, BOOL)
    : m_name(groupName), m_data(data), m_group(true) {}

// The starting value is stored a second time as the original, which ResetOriginalValue goes back
// to.
CMFCPropertyGridProperty::CMFCPropertyGridProperty(const CString& name, const COleVariant& value, LPCTSTR description,
                                                   DWORD_PTR data, LPCTSTR, LPCTSTR, LPCTSTR)
    : m_name(name), m_value(value), m_original(value), m_description(description ? description : L""), m_data(data) {
    // A variant bool offers its two texts.
    if (m_value.vt == VT_BOOL) {
        m_options = {L"True", L"False"};
        // With options present and free text off, EditItem opens a drop-down list instead of a
        // text box.
        m_allowEdit = false;
    }
}

// Forget has to run before the sub-rows are deleted, while the parent links are intact, so that
// the grid drops an edit or a selection anywhere below this row.
CMFCPropertyGridProperty::~CMFCPropertyGridProperty() {
    if (m_grid != nullptr)
        m_grid->Forget(this);
    for (CMFCPropertyGridProperty* sub : m_subItems)
        delete sub;
}

// On TRUE this row owns the property and will delete it. On FALSE, for null or a row that already
// has a parent, ownership stays with the caller.
BOOL CMFCPropertyGridProperty::AddSubItem(CMFCPropertyGridProperty* property) {
    if (property == nullptr || property->m_parent != nullptr)
        return FALSE;
    // A value row that gets sub-rows shows them as a group does.
    property->m_parent = this;
    m_subItems.push_back(property);
    // Sub-rows may be added before this row joins a grid. AddProperty then adopts the whole
    // subtree later.
    if (m_grid != nullptr)
        m_grid->Adopt(property);
    return TRUE;
}

// Looks only among the direct sub-rows. Without bDelete the caller owns the detached row; with it,
// the row is deleted and the caller's pointer becomes null.
BOOL CMFCPropertyGridProperty::RemoveSubItem(CMFCPropertyGridProperty*& property, BOOL bDelete) {
    auto const found = std::find(m_subItems.begin(), m_subItems.end(), property);
    if (found == m_subItems.end())
        return FALSE;
    m_subItems.erase(found);
    property->m_parent = nullptr;
    // Forget also clears the row's grid pointer, so the destructor below does not call it a second
    // time.
    if (m_grid != nullptr)
        m_grid->Forget(property);
    if (bDelete) {
        delete property;
        property = nullptr;
    }
    return TRUE;
}

CMFCPropertyGridProperty* CMFCPropertyGridProperty::GetSubItem(int index) const {
    return index >= 0 && index < GetSubItemsCount() ? m_subItems[static_cast<size_t>(index)] : nullptr;
}

// Counts the ancestors: 0 for a top-level row, 2 for a sub-row of a sub-row. Painting and mouse
// handling turn the result into the indent.
int CMFCPropertyGridProperty::Depth() const {
    int depth = 0;
    for (CMFCPropertyGridProperty const* p = m_parent; p != nullptr; p = p->m_parent)
        ++depth;
    return depth;
}

void CMFCPropertyGridProperty::SetName(LPCTSTR name, BOOL redraw) {
    m_name = name;
    if (redraw)
        Redraw();
}

void CMFCPropertyGridProperty::SetValue(const COleVariant& value) {
    m_value = value;
    Redraw();
}

void CMFCPropertyGridProperty::SetOriginalValue(const COleVariant& value) { m_original = value; }

// Copies the original value back into the current one. The original itself does not change.
void CMFCPropertyGridProperty::ResetOriginalValue() {
    m_value = m_original;
    Redraw();
}

BOOL CMFCPropertyGridProperty::AddOption(LPCTSTR option, BOOL insertUnique) {
    if (insertUnique && std::find(m_options.begin(), m_options.end(), CString(option)) != m_options.end())
        return FALSE;
    m_options.emplace_back(option);
    return TRUE;
}

LPCTSTR CMFCPropertyGridProperty::GetOption(int index) const {
    return index >= 0 && index < GetOptionCount() ? m_options[static_cast<size_t>(index)].GetString() : nullptr;
}

// Expanding or collapsing shifts the rows below, so an open editor has to move with its row.
// AdjustLayout does that and repaints.
void CMFCPropertyGridProperty::Expand(BOOL expand) {
    m_expanded = expand != FALSE;
    if (m_grid != nullptr)
        m_grid->AdjustLayout();
}

void CMFCPropertyGridProperty::OnClickButton(CPoint) {}

// The text made here is drawn in the row and also put into the editor, from where TextToVar parses
// it again, so the two methods have to agree on the format.
CString CMFCPropertyGridProperty::FormatProperty() {
    switch (m_value.vt) {
    case VT_EMPTY: return CString();
    case VT_BOOL: return m_value.boolVal != 0 ? L"True" : L"False";
    // %g keeps six significant digits, so 0.1 stored as a float shows as 0.1 and not as
    // 0.100000001.
    case VT_R4: {
        CString text;
        text.Format(L"%g", static_cast<double>(m_value.fltVal));
        return text;
    }
    default:
        try {
            _variant_t text;
            text.ChangeType(VT_BSTR, &m_value);
            return CString(text.bstrVal != nullptr ? text.bstrVal : L"");
        } catch (_com_error const&) {
            // A value with no text form shows as blank, and the exception does not escape into
            // painting.
            return CString();
        }
    }
}

void CMFCPropertyGridProperty::OnDrawValue(CDC* dc, CRect rect) {
    dc->DrawText(FormatProperty(), &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// Parses the text into the type the row already holds. m_value is assigned only after the checks
// and the conversion have passed, so a FALSE leaves it as it was.
BOOL CMFCPropertyGridProperty::TextToVar(const CString& text) {
    if (m_value.vt == VT_BOOL) {
        if (text != L"True" && text != L"False")
            return FALSE;
        m_value = COleVariant(text == L"True" ? 1L : 0L, VT_BOOL);
        return TRUE;
    }
    // The option list is binding only while free text is off. With it on, text outside the list
    // goes on to the conversion.
    if (!m_allowEdit && !m_options.empty() && std::find(m_options.begin(), m_options.end(), text) == m_options.end())
        return FALSE;
    // An empty value has no type to convert to, so the row becomes a string row with its first
    // commit.
    if (m_value.vt == VT_BSTR || m_value.vt == VT_EMPTY) {
        m_value = _variant_t(text.GetString());
        return TRUE;
    }
    try {
        _variant_t converted;
        // A row holding a long takes 42 from the text "42" and refuses "abc". The temporary
        // variant lives until the end of this statement, which is long enough for the call to read
        // it.
        converted.ChangeType(m_value.vt, &static_cast<const _variant_t&>(_variant_t(text.GetString())));
        m_value = converted;
        return TRUE;
    } catch (_com_error const&) {
        return FALSE;
    }
}

// Commits the editor's text for EndEditItem, where FALSE keeps the editor open. The saved copy
// ensures that refused text leaves the old value in place, whatever the parsing did. Without an
// editor there is nothing to commit, which counts as success.
BOOL CMFCPropertyGridProperty::OnUpdateValue() {
    CWnd* editor = m_grid != nullptr ? m_grid->InPlaceEditor() : nullptr;
    if (editor == nullptr)
        return TRUE;
    CString text;
    editor->GetWindowText(text);
    COleVariant const before = m_value;
    if (!TextToVar(text)) {
        m_value = before;
        return FALSE;
    }
    Redraw();
    return TRUE;
}

// Rows can be filled before they join a grid or before its window exists; there is nothing to
// repaint then.
void CMFCPropertyGridProperty::Redraw() {
    if (m_grid != nullptr && m_grid->GetSafeHwnd() != nullptr)
        m_grid->Invalidate(FALSE);
}

// ---- file row ----

CMFCPropertyGridFileProperty::CMFCPropertyGridFileProperty(const CString& name, const CString& fileName,
                                                           BOOL openFileDialog, LPCTSTR defaultExtension, DWORD flags,
                                                           LPCTSTR filter, LPCTSTR description, DWORD_PTR data)
    : CMFCPropertyGridProperty(name, COleVariant(fileName), description, data), m_open(openFileDialog),
      m_extension(defaultExtension ? defaultExtension : L""), m_flags(flags), m_filter(filter ? filter : L"") {}

// The current value is the dialog's starting file name. Cancelling leaves the row alone, and a
// chosen path goes straight to SetValue without passing TextToVar.
void CMFCPropertyGridFileProperty::OnClickButton(CPoint) {
    CString const current = FormatProperty();
    CFileDialog dialog(m_open, m_extension.IsEmpty() ? nullptr : m_extension.GetString(), current, m_flags, m_filter,
                       Grid());
    if (dialog.DoModal() != IDOK)
        return;
    SetValue(COleVariant(dialog.GetPathName()));
}

// ---- the grid ----

BEGIN_MESSAGE_MAP(CMFCPropertyGridCtrl, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CMFCPropertyGridCtrl::CMFCPropertyGridCtrl() = default;

// The rows are deleted while the grid's members still exist, because row destructors can call
// Forget on it.
CMFCPropertyGridCtrl::~CMFCPropertyGridCtrl() {
    RemoveAll();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CMFCPropertyGridCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CreateEx(0, nullptr, L"PropertyGrid", style | WS_CHILD, rect, parent, id))
        return FALSE;
    // The two fonts differ only in weight. Bold is used for parent rows, modified values and the
    // title in the description area.
    m_font.CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, L"Sans Serif");
    m_bold.CreateFont(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, L"Sans Serif");
    return TRUE;
}

void CMFCPropertyGridCtrl::Adopt(CMFCPropertyGridProperty* property) {
    property->m_grid = this;
    for (CMFCPropertyGridProperty* sub : property->m_subItems)
        Adopt(sub);
}

// The walk up the parent chain finds an edit or a selection on the row itself or on any row
// beneath it. An open edit there is dropped without a commit.
void CMFCPropertyGridCtrl::Forget(CMFCPropertyGridProperty* property) {
    auto inside = [&](CMFCPropertyGridProperty const* row) {
        for (CMFCPropertyGridProperty const* p = row; p != nullptr; p = p->m_parent)
            if (p == property)
                return true;
        return false;
    };
    if (inside(m_edited))
        CancelEdit();
    if (inside(m_selected))
        m_selected = nullptr;
    // m_rows holds top-level rows only, so for a sub-row this erases nothing.
    m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), property), m_rows.end());
    property->m_grid = nullptr;
    for (CMFCPropertyGridProperty* sub : property->m_subItems)
        sub->m_grid = nullptr;
}

// Returns the index among the top-level rows, and the grid then owns the property. It returns -1
// for null, a sub-row or a row already in a grid, and ownership stays with the caller.
int CMFCPropertyGridCtrl::AddProperty(CMFCPropertyGridProperty* property, BOOL redraw, BOOL adjustLayout) {
    if (property == nullptr || property->m_parent != nullptr || property->m_grid != nullptr)
        return -1;
    m_rows.push_back(property);
    Adopt(property);
    if (adjustLayout)
        AdjustLayout();
    else if (redraw && GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
    return static_cast<int>(m_rows.size()) - 1;
}

BOOL CMFCPropertyGridCtrl::DeleteProperty(CMFCPropertyGridProperty*& property, BOOL, BOOL adjustLayout) {
    if (property == nullptr || property->m_grid != this)
        return FALSE;
    // A sub-row is removed through its parent so that the parent's list loses it as well. Both
    // branches delete the row and leave the caller's pointer null.
    if (CMFCPropertyGridProperty* parent = property->m_parent) {
        parent->RemoveSubItem(property, TRUE);
    } else {
        Forget(property);
        delete property;
        property = nullptr;
    }
    if (adjustLayout)
        AdjustLayout();
    return TRUE;
}

void CMFCPropertyGridCtrl::RemoveAll() {
    CancelEdit();
    m_selected = nullptr;
    std::vector<CMFCPropertyGridProperty*> rows;
    // The list, the edit and the selection are cleared before any row is deleted. Sub-rows still
    // point to the grid at that time, and their destructors call Forget, which must not meet rows
    // that are already gone.
    rows.swap(m_rows);
    for (CMFCPropertyGridProperty* row : rows) {
        row->m_grid = nullptr;
        delete row;
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::GetProperty(int index) const {
    return index >= 0 && index < GetPropertyCount() ? m_rows[static_cast<size_t>(index)] : nullptr;
}

// Moving to another row first commits the open edit. If its text is refused the selection stays
// where it was, which a caller can tell by looking at m_selected afterwards.
void CMFCPropertyGridCtrl::SetCurSel(CMFCPropertyGridProperty* property, BOOL redraw) {
    if (property != m_selected && m_edited != nullptr && !EndEditItem(TRUE))
        return;
    m_selected = property;
    if (redraw && GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

void CMFCPropertyGridCtrl::EnableHeaderCtrl(BOOL enable, LPCTSTR left, LPCTSTR right) {
    m_header = enable != FALSE;
    m_headerLeft = left ? left : L"";
    m_headerRight = right ? right : L"";
    AdjustLayout();
}

void CMFCPropertyGridCtrl::EnableDescriptionArea(BOOL enable) {
    m_description = enable != FALSE;
    AdjustLayout();
}

void CMFCPropertyGridCtrl::MarkModifiedProperties(BOOL mark, BOOL redraw) {
    m_markModified = mark != FALSE;
    if (redraw && GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

void CMFCPropertyGridCtrl::SetAlphabeticMode(BOOL alphabetic) { m_alphabetic = alphabetic != FALSE; }

void CMFCPropertyGridCtrl::SetVSDotNetLook(BOOL on) { m_dotNetLook = on != FALSE; }

void CMFCPropertyGridCtrl::AdjustLayout() {
    if (GetSafeHwnd() == nullptr)
        return;
    if (m_edited != nullptr) {
        // If the edited row is hidden under a collapsed parent this rectangle is empty, so the
        // editor shrinks to nothing while the edit stays open.
        CRect const place = ValueRect(m_edited);
        if (CWnd* editor = InPlaceEditor())
            editor->MoveWindow(&place, TRUE);
    }
    Invalidate(FALSE);
}

// Adds rows in display order, a parent before its sub-rows. A collapsed row is listed itself, but
// its subtree is skipped.
void CMFCPropertyGridCtrl::Collect(CMFCPropertyGridProperty* property,
                                   std::vector<CMFCPropertyGridProperty*>& rows) const {
    rows.push_back(property);
    if (!property->m_expanded)
        return;
    for (CMFCPropertyGridProperty* sub : property->m_subItems)
        Collect(sub, rows);
}

std::vector<CMFCPropertyGridProperty*> CMFCPropertyGridCtrl::VisibleRows() const {
    std::vector<CMFCPropertyGridProperty*> rows;
    for (CMFCPropertyGridProperty* row : m_rows)
        Collect(row, rows);
    return rows;
}

int CMFCPropertyGridCtrl::Top() const { return m_header ? m_rowHeight : 0; }

int CMFCPropertyGridCtrl::NameWidth() const {
    CRect client;
    GetClientRect(&client);
    // Names get half the client width: 150 of 300. The minimum of 1 covers a window that has no
    // width yet.
    return std::max(client.Width() / 2, 1);
}

CRect CMFCPropertyGridCtrl::NameRect(const CMFCPropertyGridProperty* property) const {
    std::vector<CMFCPropertyGridProperty*> const rows = VisibleRows();
    auto const found = std::find(rows.begin(), rows.end(), property);
    if (found == rows.end() || GetSafeHwnd() == nullptr)
        return CRect(0, 0, 0, 0);
    // With a row height of 20 and the header shown, the third visible row has index 2 and starts
    // at 20 + 2 * 20 = 60.
    int const top = Top() + static_cast<int>(found - rows.begin()) * m_rowHeight;
    CRect client;
    GetClientRect(&client);
    // Parent rows take the full width, so their grey band crosses both columns.
    bool const wide = property->m_group || !property->m_subItems.empty();
    return CRect(0, top, wide ? client.right : NameWidth(), top + m_rowHeight);
}

// Empty for a group and for a row that is not visible. The left edge is one pixel past the split,
// which keeps the dividing line free. In a client area 300 wide the value runs from 151 to 300, or
// to 282 if there is a button, which then takes 282 to 300.
CRect CMFCPropertyGridCtrl::ValueRect(const CMFCPropertyGridProperty* property) const {
    CRect const name = NameRect(property);
    if (name.IsRectEmpty() || property->m_group)
        return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    int const right = property->HasButton() ? client.right - kGridButtonWidth : client.right;
    return CRect(NameWidth() + 1, name.top, right, name.bottom);
}

CRect CMFCPropertyGridCtrl::ButtonRect(const CMFCPropertyGridProperty* property) const {
    CRect const value = ValueRect(property);
    if (value.IsRectEmpty() || !property->HasButton())
        return CRect(0, 0, 0, 0);
    return CRect(value.right, value.top, value.right + kGridButtonWidth, value.bottom);
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::HitTest(CPoint point) const {
    // This check also protects the division below, which rounds towards zero: with header and rows
    // 20 high, y = 5 would give -15 / 20 = 0 and hit the first row.
    if (point.y < Top())
        return nullptr;
    std::vector<CMFCPropertyGridProperty*> const rows = VisibleRows();
    size_t const index = static_cast<size_t>((point.y - Top()) / m_rowHeight);
    return index < rows.size() ? rows[index] : nullptr;
}

void CMFCPropertyGridCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    // The font found in the dc is kept so that it can be selected back at the end, after the
    // switches between normal and bold.
    CFont* old = dc.SelectObject(&m_font);
    int const split = NameWidth();
    if (m_header) {
        dc.FillSolidRect(0, 0, client.Width(), m_rowHeight, kGridGroupBack);
        CRect left(4, 0, split, m_rowHeight), right(split + 4, 0, client.right, m_rowHeight);
        dc.DrawText(m_headerLeft, &left, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc.DrawText(m_headerRight, &right, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    for (CMFCPropertyGridProperty* row : VisibleRows()) {
        CRect const name = NameRect(row);
        bool const parent = row->m_group || !row->m_subItems.empty();
        if (parent)
            dc.FillSolidRect(&name, kGridGroupBack);
        int const indent = kGridIndent * (row->Depth() + 1);
        if (parent) {
            // The box sits left of the text. At depth 0 the indent is 14 and the box spans 3 to
            // 11; at depth 1 they are 28 and 17 to 25. OnLButtonDown takes any click left of the
            // indent as a click on the box.
            CRect box(indent - 11, name.top + 5, indent - 3, name.bottom - 5);
            CBrush frame(RGB(0, 0, 0));
            dc.FrameRect(&box, &frame);
            dc.MoveTo(box.left + 2, box.CenterPoint().y);
            dc.LineTo(box.right - 2, box.CenterPoint().y);
            // A second, vertical stroke turns the minus into a plus on a collapsed row.
            if (!row->m_expanded) {
                dc.MoveTo(box.CenterPoint().x, box.top + 2);
                dc.LineTo(box.CenterPoint().x, box.bottom - 2);
            }
        }
        CRect text(indent, name.top, name.right, name.bottom);
        if (row == m_selected) {
            dc.FillSolidRect(&text, kGridSelection);
            dc.SetTextColor(RGB(255, 255, 255));
        } else {
            dc.SetTextColor(row->m_enabled ? RGB(0, 0, 0) : RGB(128, 128, 128));
        }
        dc.SelectObject(parent ? &m_bold : &m_font);
        dc.DrawText(CString(row->m_name), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc.SetTextColor(RGB(0, 0, 0));
        if (!row->m_group) {
            CRect value = ValueRect(row);
            value.left += 4;
            dc.SelectObject(m_markModified && row->IsModified() ? &m_bold : &m_font);
            // The row being edited has the editor window in place of its value.
            if (row != m_edited)
                row->OnDrawValue(&dc, value);
            CRect const button = ButtonRect(row);
            if (!button.IsRectEmpty()) {
                dc.FillSolidRect(&button, kGridGroupBack);
                CRect dots = button;
                dc.DrawText(CString(L"..."), &dots, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
            CPen line(PS_SOLID, 1, kGridLines);
            CPen* oldPen = dc.SelectObject(&line);
            dc.MoveTo(split, name.top);
            dc.LineTo(split, name.bottom);
            dc.MoveTo(0, name.bottom - 1);
            dc.LineTo(client.right, name.bottom - 1);
            // The pen is destroyed at the end of this block, so it must not stay selected in the
            // dc.
            dc.SelectObject(oldPen);
        }
    }
    // Painted after the rows, to cover any that reach this far down. It is left out when the
    // window is no taller than the area itself.
    if (m_description && client.Height() > kGridDescriptionHeight) {
        CRect area(0, client.bottom - kGridDescriptionHeight, client.right, client.bottom);
        dc.FillSolidRect(&area, kGridGroupBack);
        if (m_selected != nullptr) {
            CRect title(4, area.top + 2, area.right - 4, area.top + m_rowHeight);
            dc.SelectObject(&m_bold);
            dc.DrawText(CString(m_selected->m_name), &title, DT_LEFT | DT_SINGLELINE);
            CRect body(4, title.bottom, area.right - 4, area.bottom - 2);
            dc.SelectObject(&m_font);
            dc.DrawText(m_selected->m_description, &body, DT_LEFT | DT_WORDBREAK);
        }
    }
    dc.SelectObject(old);
}

// The split and the right edges follow the client width, so an open editor has to be placed anew.
void CMFCPropertyGridCtrl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    AdjustLayout();
}

// Selection comes first because it may have to commit an edit on another row. After that the first
// match wins: the expand box, the button, then the value.
void CMFCPropertyGridCtrl::OnLButtonDown(UINT, CPoint point) {
    CMFCPropertyGridProperty* row = HitTest(point);
    if (row == nullptr)
        return;
    SetCurSel(row);
    if (m_selected != row)
        return;  // the open edit refused to end
    bool const parent = row->m_group || !row->m_subItems.empty();
    if (parent && point.x < kGridIndent * (row->Depth() + 1)) {
        row->Expand(!row->m_expanded);
        return;
    }
    if (ButtonRect(row).PtInRect(point)) {
        row->OnClickButton(point);
        Invalidate(FALSE);
        return;
    }
    if (ValueRect(row).PtInRect(point))
        EditItem(row, &point);
}

// A double click toggles a parent from anywhere on its row, and opens a plain row for editing even
// from the name column.
void CMFCPropertyGridCtrl::OnLButtonDblClk(UINT, CPoint point) {
    CMFCPropertyGridProperty* row = HitTest(point);
    if (row == nullptr)
        return;
    if (row->m_group || !row->m_subItems.empty())
        row->Expand(!row->m_expanded);
    else
        EditItem(row, &point);
}

// An unfinished edit is dropped, not committed, and the editor window goes before the grid's own.
void CMFCPropertyGridCtrl::OnDestroy() {
    CancelEdit();
    CWnd::OnDestroy();
}

// Enter commits, Escape cancels, before any dialog sees them.
class CPropertyGridInPlaceEdit : public CEdit {
public:
    explicit CPropertyGridInPlaceEdit(CMFCPropertyGridCtrl& grid) : m_grid(grid) {}
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
            // The key is consumed even when the text is refused and the edit stays open. When the
            // edit does end, the window of this very object is destroyed here, but CancelEdit
            // keeps the object in m_retired, so the method can still return normally.
            m_grid.EndEditItem(pMsg->wParam == VK_RETURN ? TRUE : FALSE);
            return TRUE;
        }
        if (pMsg->message == WM_CHAR && (pMsg->wParam == L'\r' || pMsg->wParam == 0x1B))
            return TRUE;
        return CEdit::PreTranslateMessage(pMsg);
    }

private:
    CMFCPropertyGridCtrl& m_grid;
};

// TRUE means the row is being edited on return, also if it already was. An edit open on another
// row is committed first, and if its text is refused the new edit does not start.
BOOL CMFCPropertyGridCtrl::EditItem(CMFCPropertyGridProperty* property, LPPOINT) {
    if (property == nullptr || property->m_group || !property->m_enabled || GetSafeHwnd() == nullptr)
        return FALSE;
    if (m_edited == property)
        return TRUE;
    if (m_edited != nullptr && !EndEditItem(TRUE))
        return FALSE;
    m_selected = property;
    m_edited = property;
    CRect const place = ValueRect(property);
    if (!property->m_options.empty() && !property->m_allowEdit) {
        m_combo = std::make_unique<CComboBox>();
        CRect drop = place;
        // The height given to a drop-down combo box includes its list, so this makes room for
        // eight rows below the field.
        drop.bottom += 8 * m_rowHeight;
        m_combo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, drop, this, kGridInPlaceId);
        m_combo->SetFont(&m_font);
        CString const current = property->FormatProperty();
        for (CString const& option : property->m_options)
            m_combo->AddString(option);
        // Searches from the start of the list for an option that begins with the current text.
        // Without a match nothing is selected.
        m_combo->SelectString(-1, current);
        m_combo->SetFocus();
    } else {
        m_edit = std::make_unique<CPropertyGridInPlaceEdit>(*this);
        m_edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, place, this, kGridInPlaceId);
        m_edit->SetFont(&m_font);
        m_edit->SetWindowText(property->FormatProperty());
        // Selects the whole text, so that typing replaces it.
        m_edit->SetSel(0, -1);
        m_edit->SetFocus();
    }
    Invalidate(FALSE);
    return TRUE;
}

// At most one of the two pointers is set, because CancelEdit empties both before another edit
// begins. Null means that no editor exists.
CWnd* CMFCPropertyGridCtrl::InPlaceEditor() const {
    if (m_combo)
        return m_combo.get();
    return m_edit.get();
}

void CMFCPropertyGridCtrl::CancelEdit() {
    // Cleared before the windows go, so that a message arriving during their destruction finds no
    // edit and EndEditItem returns at once.
    m_edited = nullptr;
    // The editor may be the window whose message is being handled: its object goes with the
    // next edit or the grid.
    m_retired.clear();
    if (m_edit && m_edit->GetSafeHwnd() != nullptr)
        m_edit->DestroyWindow();
    if (m_combo && m_combo->GetSafeHwnd() != nullptr)
        m_combo->DestroyWindow();
    // Moving the pointer out leaves it null, so InPlaceEditor stops returning the old editor at
    // once.
    if (m_edit)
        m_retired.push_back(std::move(m_edit));
    if (m_combo)
        m_retired.push_back(std::move(m_combo));
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

// FALSE means that the text was refused and the editor is still open. With updateData false the
// text is not parsed, so ending the edit cannot be refused.
BOOL CMFCPropertyGridCtrl::EndEditItem(BOOL updateData) {
    CMFCPropertyGridProperty* const edited = m_edited;
    if (edited == nullptr)
        return TRUE;
    if (updateData && !edited->OnUpdateValue())
        return FALSE;
    // The commit runs the row's own code, which may have ended this edit or begun another. In that
    // case the present state is left alone.
    if (m_edited == edited)
        CancelEdit();
    return TRUE;
}

BOOL CMFCPropertyGridCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A choice from the list commits at once, without Enter. The combo box is still sending this
    // notification when CancelEdit retires it, which is why its object has to outlive the call.
    if (LOWORD(wParam) == kGridInPlaceId && m_combo && HIWORD(wParam) == CBN_SELCHANGE) {
        EndEditItem(TRUE);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}
