// The Filter and Filter group pages of the raw filter editor with the rows of their grids.

#include "processing-modules/ui/RawFilterGridPages.h"

#include "processing-modules/TessilStrings.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "Bellcove/SeaBase.h"

#include "Fundrel/LibMgr.h"

#include <cassert>

namespace {

// The row name given to a new group. Later edits look a group up by the name of its row, so the
// group made by NewGroup has to carry this same text for them to find it.
constexpr wchar_t kPlaceholder[] = L"\u2014";
constexpr DWORD kFileDialogFlags = 0x0000080C;  // hide read-only, keep the current folder, path must exist

CString Text(unsigned id) { return TessilLoadString(id); }

// The value as the grid shows it. FormatProperty is not const in MFC, hence the cast for callers
// that hold a const row.
CString ValueText(CMFCPropertyGridProperty const* row) {
    return const_cast<CMFCPropertyGridProperty*>(row)->FormatProperty();
}

}  // namespace

// ---- rows ----

CPropertyGridCallbackProperty::CPropertyGridCallbackProperty(CString const& name, COleVariant const& value,
                                                             LPCTSTR description, DWORD_PTR data, LPCTSTR mask,
                                                             LPCTSTR editTemplate, LPCTSTR valid, callback_t callback)
    : CMFCPropertyGridProperty(name, value, description, data, mask, editTemplate, valid),
      CMFCPropertyGridProperty_SideCar(std::move(callback), this) {}

BOOL CPropertyGridCallbackProperty::OnUpdateValue() {
    if (CMFCPropertyGridProperty::OnUpdateValue())
        return TRUE;
    return Invoke() ? TRUE : FALSE;
}

// COleVariant takes the flag as a long with VT_BOOL and stores VARIANT_TRUE or VARIANT_FALSE, so
// true goes in as 1L and is held as -1. Readers must compare with 0, not with 1.
CMFCPropertyGridBoolProperty::CMFCPropertyGridBoolProperty(CString const& name, bool value, LPCTSTR description,
                                                           DWORD_PTR data, LPCTSTR mask, LPCTSTR editTemplate,
                                                           LPCTSTR valid, callback_t callback)
    : CPropertyGridCallbackProperty(name, COleVariant(value ? 1L : 0L, VT_BOOL), description, data, mask, editTemplate,
                                    valid, std::move(callback)) {}

CPropertyGridFileCallbackProperty::CPropertyGridFileCallbackProperty(CString const& name, CString const& file,
                                                                     BOOL open, LPCTSTR extension, DWORD flags,
                                                                     LPCTSTR filter, LPCTSTR description,
                                                                     DWORD_PTR data, callback_t callback)
    : CMFCPropertyGridFileProperty(name, file, open, extension, flags, filter, description, data),
      CMFCPropertyGridProperty_SideCar(std::move(callback), this) {}

// MFC takes the typed text over first, so the callback already reads the new path from the row. A
// text MFC refuses never reaches the callback, and a callback that refuses makes the whole update
// fail.
BOOL CPropertyGridFileCallbackProperty::OnUpdateValue() {
    if (!CMFCPropertyGridFileProperty::OnUpdateValue())
        return FALSE;
    return Invoke() ? TRUE : FALSE;
}

// The base call shows the file dialog and puts a chosen path in the row before it returns. It
// reports no result, so the callback also runs after a cancelled dialog, then with the old path.
void CPropertyGridFileCallbackProperty::OnClickButton(CPoint point) {
    CMFCPropertyGridFileProperty::OnClickButton(point);
    Invoke();
}

// The callback passed on does nothing but agree: the renaming is done in OnUpdateValue, which
// needs the old name from the parent row as well as the new text.
CGroupNamePropertyCtrl::CGroupNamePropertyCtrl(CRawFilterGridCtrlCarrierPP* page, CString const& label,
                                               CString const& name, LPCTSTR description, DWORD_PTR data)
    : CPPPropertyCtrl<CPropertyGridCallbackProperty>(
          page, label, COleVariant(name), [](CMFCPropertyGridProperty*) { return true; }, description, data) {
    AllowEdit(TRUE);
}

// Renames the filter or group whose top row is this row's parent. The base call moves the typed
// text into the value, the parent still holds the old name, and the page's RenameItem decides on
// the pair.
BOOL CGroupNamePropertyCtrl::OnUpdateValue() {
    CPPPropertyCtrl<CPropertyGridCallbackProperty>::OnUpdateValue();
    CMFCPropertyGridProperty* parent = GetParent();
    if (parent == nullptr || m_page == nullptr)
        return FALSE;
    CString const old = parent->GetName();
    if (!m_page->RenameItem(old, FormatProperty())) {
        // The refused name does not stay in the row.
        m_value = COleVariant(old);
        return FALSE;
    }
    // The parent's name is the key by which the other handlers find the item. After a rename from
    // A to B, a parent still called A would make the next edit look for an item that is gone.
    parent->SetName(FormatProperty(), TRUE);
    return TRUE;
}

// Adds one filter of a group as a row with an Active switch below it. The row keeps the entry
// number, which later identifies the entry for switching and deleting; the filter's name is only
// for display.
void AddGroupEntryRow(CMFCPropertyGridProperty* groupRow, CRawFilterGridCtrlCarrierPP* page, CString const& filterName,
                      int, bool active, unsigned entry) {
    auto* filterRow = new CFilterPropertyCtrl(filterName, entry);
    groupRow->AddSubItem(filterRow);
    auto* groupPage = dynamic_cast<CRawFilterGroupPP*>(page);
    // The callback holds the page by pointer, so the row must not outlive its page. On a carrier
    // that is not a group page the pointer is null and the callback reports false.
    auto callback = [groupPage](CMFCPropertyGridProperty* row) {
        return groupPage != nullptr && groupPage->OnEntryActiveChanged(row);
    };
    filterRow->AddSubItem(new CPPPropertyCtrl<CMFCPropertyGridBoolProperty>(
        page, Text(tessil_text::Active), COleVariant(active ? 1L : 0L, VT_BOOL), callback,
        Text(tessil_text::EntryActive), 0));
}

// Builds the complete subtree of a group: its editable name, then one row for each entry whose
// filter exists. The group holds only filter ids, so names are taken from the editor's working
// filters at this moment and a later rename needs the rows rebuilt.
CRootFilterGroupPropertyCtrl::CRootFilterGroupPropertyCtrl(CRawFilterGridCtrlCarrierPP* page,
                                                           Filter::groups_t::value_type const& group)
    : CMFCPropertyGridProperty(group.second.name()) {
    AddSubItem(new CGroupNamePropertyCtrl(page, Text(tessil_text::Name), group.second.name(),
                                          Text(tessil_text::LogicName), 0));
    Filter::filters_t& filters = page->EditorOf().WorkingFilters();
    for (auto const& [index, entry] : group.second.filterset()) {
        auto const filter = filters.find(entry.id);
        assert(filter != filters.end());
        // An entry without its filter has nothing to show.
        if (filter == filters.end())
            continue;
        AddGroupEntryRow(this, page, filter->second->name(), entry.id, entry.on, index);
    }
}

CFilterDefinitionProperty::CFilterDefinitionProperty(CRawFilterEditor& editor, CString const& name,
                                                     CString const& value, LPCTSTR description)
    : CMFCPropertyGridProperty(name, COleVariant(value), description), m_editor(editor) {
    AllowEdit(FALSE);
}

// The row's text is only an invitation to click. The filter is found by the parent row's name, and
// its key, not its name, goes to OpenDesign. A name without a working filter opens nothing.
void CFilterDefinitionProperty::OnClickButton(CPoint) {
    CMFCPropertyGridProperty const* parent = GetParent();
    if (parent == nullptr)
        return;
    auto const filter = m_editor.WorkingFilters().find(parent->GetName());
    if (filter != m_editor.WorkingFilters().end())
        m_editor.OpenDesign(filter->first);
}

// ---- grid and carrier ----

BEGIN_MESSAGE_MAP(CRawFilterPropertyGridCtrl, CMFCPropertyGridCtrl)
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CRawFilterPropertyGridCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    // The page sees the double click first. When it returns true, MFC's own handling of the click,
    // such as expanding a row, does not take place.
    if (m_page.OnGridDoubleClick())
        return;
    CMFCPropertyGridCtrl::OnLButtonDblClk(flags, point);
}

CRawFilterGridCtrlCarrierPP::CRawFilterGridCtrlCarrierPP(UINT templateId, CRawFilterDialog& dialog)
    : CRawFilterPPBase(templateId, dialog), m_grid(*this) {}

void CRawFilterGridCtrlCarrierPP::DoDataExchange(CDataExchange* pDX) {
    CRawFilterPPBase::DoDataExchange(pDX);
    DDX_Control(pDX, IdFrame, m_frame);
}

// Creates the grid in the place of the template's frame control. The base call has to come first,
// because it runs the data exchange that attaches m_frame. Derived pages call this before they set
// up headers or add rows.
BOOL CRawFilterGridCtrlCarrierPP::OnInitDialog() {
    CRawFilterPPBase::OnInitDialog();
    CRect place;
    m_frame.GetWindowRect(&place);
    ScreenToClient(&place);
    m_grid.Create(0x50810000, place, this, static_cast<UINT>(-1));
    m_grid.EnableDescriptionArea();
    m_grid.MarkModifiedProperties();
    // Alphabetic mode would flatten and sort the rows. The pages depend on the tree, since they
    // find a filter or group through the parent of the edited row.
    m_grid.SetAlphabeticMode(FALSE);
    m_grid.SetVSDotNetLook(TRUE);
    return TRUE;
}

// ---- Filter page ----

CRawFilterFilterPP::CRawFilterFilterPP(CRawFilterDialog& dialog) : CRawFilterGridCtrlCarrierPP(IDD, dialog) {}

void CRawFilterFilterPP::DoDataExchange(CDataExchange* pDX) {
    CRawFilterGridCtrlCarrierPP::DoDataExchange(pDX);
    DDX_Control(pDX, IdKind, m_kind);
    DDX_Control(pDX, IdNew, m_new);
}

BOOL CRawFilterFilterPP::OnInitDialog() {
    CRawFilterGridCtrlCarrierPP::OnInitDialog();
    m_grid.EnableHeaderCtrl(TRUE, Text(tessil_text::Filter), L"Value");
    FillRows();
    m_kind.ResetContent();
    // OnNewFilter casts the selected index straight to new_kind_t, so this order has to match that
    // enum and the box must keep it: index 0 is parametric, 1 polynomial, 2 file.
    for (unsigned text : {tessil_text::Parametric, tessil_text::Polynomial, tessil_text::File})
        m_kind.AddString(Text(text));
    // Setting the selection from code sends no CBN_SELCHANGE, so the New button is disabled by
    // hand here. It becomes available in OnFilterTypeSelected.
    m_kind.SetCurSel(-1);
    m_new.EnableWindow(FALSE);
    D3dLayoutChild(m_grid.GetSafeHwnd(), CEdges::TOP_LEFT() | CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdKind, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdNew, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdDelete, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete();
    return TRUE;
}

// Only appends rows. A caller refreshing a filled grid must empty it first, as OnFiltersChanged
// does, or each filter would appear twice.
void CRawFilterFilterPP::FillRows() {
    for (auto const& [key, filter] : Editor().WorkingFilters())
        AddFilterRows(*filter);
    m_grid.AdjustLayout();
}

// Builds a filter's top row with its name and family, then adds what the family calls for: a file
// path, or order source, limit and definition. A family outside the switch keeps just the first
// two. The caller must adjust the grid's layout afterwards.
CMFCPropertyGridProperty* CRawFilterFilterPP::AddFilterRows(Filter::CFilter const& filter) {
    auto* row = new CMFCPropertyGridProperty(filter.name());
    row->AddSubItem(
        new CGroupNamePropertyCtrl(this, Text(tessil_text::Name), filter.name(), Text(tessil_text::LogicName), 0));
    auto* family = new CMFCPropertyGridProperty(Text(tessil_text::Family),
                                                COleVariant(CString(Filter::filter_family_names[filter.family()])),
                                                Text(tessil_text::FamilyDescription));
    // The family is fixed once the filter exists; the row only informs.
    family->Enable(FALSE);
    row->AddSubItem(family);
    switch (filter.family()) {
    case Filter::family_file: {
        // The reference cast throws std::bad_cast if a filter claims the file family without being
        // a CFileFilter, so family and class must agree.
        auto const& file = dynamic_cast<Filter::CFileFilter const&>(filter);
        CSwitchResourceDefault resources(TessilUiDLL.hModule);
        row->AddSubItem(new CPropertyGridFileCallbackProperty(
            Text(tessil_text::File), CRawFilterEditor::AbsoluteFileName(file.filename()), TRUE, L"adt",
            kFileDialogFlags, Text(tessil_text::AdtFilter), Text(tessil_text::FileDescription), 0,
            [this](CMFCPropertyGridProperty* changed) { return OnFilterFileChanged(changed); }));
        break;
    }
    case Filter::family_parametric:
    case Filter::family_polynomial: {
        AddOrderSourceRows(row, filter);
        // A polynomial filter gets its polynomial's name before the type name, separated by a
        // space; a parametric one fails the pointer cast and shows the type name alone.
        CString description = Text(tessil_text::Type) + L": ";
        if (auto const* polynomial = dynamic_cast<Filter::CPolynomialFilter const*>(&filter))
            description += CString(Filter::polynomial_names[polynomial->polynomial()]) + L" ";
        description += Filter::filter_type_names[filter.type()];
        if (filter.family() == Filter::family_parametric)
            row->AddSubItem(new CParametricDefinitionProperty(Editor(), Text(tessil_text::Definition),
                                                              Text(tessil_text::ClickHere), description));
        else
            row->AddSubItem(new CPolynomialDefinitionProperty(Editor(), Text(tessil_text::Definition),
                                                              Text(tessil_text::ClickHere), description));
        break;
    }
    default: break;
    }
    // The last argument postpones the layout, so that filling many filters costs one AdjustLayout
    // at the end instead of one for each row.
    m_grid.AddProperty(row, TRUE, FALSE);
    return row;
}

// Adds the two settings that parametric and polynomial filters share. Both callbacks find their
// filter by the name of the given row, so that row must be the filter's top row.
void CRawFilterFilterPP::AddOrderSourceRows(CMFCPropertyGridProperty* row, Filter::CFilter const& filter) {
    auto* source = new CPPPropertyCtrl<CPropertyGridCallbackProperty>(
        this, Text(tessil_text::OrderSource), COleVariant(filter.ordersource()),
        [this](CMFCPropertyGridProperty* changed) { return OnOrderSourceChanged(changed); },
        Text(tessil_text::OrderSourceDescription), 0);
    source->AddOption(Filter::invalid_ordersource_name);
    CQtParamInstance& params = Editor().Hub().ParamInstance();
    // Offers just the application signals whose SensorType has bit 2 set and which have a name: a
    // SensorType of 3 or 6 passes the test, 1 or 4 does not. The entry for no valid source
    // precedes them, so the list is never empty.
    for (auto const& [key, property] : params.AppSignalProperty())
        if (property.SensorType & 2)
            if (wchar_t const* name = params.ApplicationSignalName(key.part[0]))
                source->AddOption(name);
    // Without free text the user can pick only from the options added above.
    source->AllowEdit(FALSE);
    row->AddSubItem(source);
    // The limit is a float, so the variant has type VT_R4, which OnLimitChanged checks for before
    // it reads the value.
    row->AddSubItem(new CPPPropertyCtrl<CPropertyGridCallbackProperty>(
        this, Text(tessil_text::FrequencyRestriction), COleVariant(filter.limit()),
        [this](CMFCPropertyGridProperty* changed) { return OnLimitChanged(changed); },
        Text(tessil_text::RestrictionDescription), 0));
}

// Handles the page's own controls directly and returns TRUE to end the routing; other commands and
// notification codes go on to the base page.
BOOL CRawFilterFilterPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    if (id == IdKind && code == CBN_SELCHANGE) {
        OnFilterTypeSelected();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IdNew) {
        OnNewFilter();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IdDelete) {
        OnDeleteFilter();
        return TRUE;
    }
    return CRawFilterGridCtrlCarrierPP::OnCommand(wParam, lParam);
}

void CRawFilterFilterPP::OnFilterTypeSelected() { m_new.EnableWindow(m_kind.GetCurSel() >= 0 ? TRUE : FALSE); }

void CRawFilterFilterPP::OnNewFilter() {
    int const kind = m_kind.GetCurSel();
    if (kind < 0)
        return;
    // The editor creates the filter and returns its key; a negative key means there is none, and
    // the grid stays as it was. Any other key must already be in the working filters, because it
    // is looked up below without a check.
    int const key = Editor().NewFilter(static_cast<CRawFilterEditor::new_kind_t>(kind), m_slots);
    if (key < 0)
        return;
    AddFilterRows(*Editor().WorkingFilters().find(key)->second);
    m_grid.AdjustLayout();
}

void CRawFilterFilterPP::OnDeleteFilter() {
    CMFCPropertyGridProperty* row = m_grid.GetCurSel();
    // Deleting works only with the filter's top row selected. A selected sub-row is ignored, as
    // its name is that of a setting and not of a filter.
    if (row == nullptr || row->GetParent() != nullptr)
        return;
    // The editor decides first; the row goes only after it agreed, so grid and working filters
    // stay in step.
    if (!Editor().DeleteFilter(row->GetName(), m_slots))
        return;
    m_grid.DeleteProperty(row);
}

bool CRawFilterFilterPP::RenameItem(CString const& from, CString const& to) {
    return Editor().RenameFilter(from, to, m_slots);
}

// The result travels back through the file row's OnUpdateValue, so a path the editor refuses makes
// the edit fail.
bool CRawFilterFilterPP::OnFilterFileChanged(CMFCPropertyGridProperty* row) {
    CMFCPropertyGridProperty const* parent = row->GetParent();
    assert(parent != nullptr);
    return parent != nullptr && Editor().ChangeFilterFile(parent->GetName(), ValueText(row), m_slots);
}

bool CRawFilterFilterPP::OnOrderSourceChanged(CMFCPropertyGridProperty* row) {
    CMFCPropertyGridProperty const* parent = row->GetParent();
    assert(parent != nullptr);
    if (parent != nullptr)
        Editor().ChangeOrderSource(parent->GetName(), ValueText(row), m_slots);
    return true;
}

// Accepted limits become the row's new original value, and a refused one falls back to it.
// Starting from 100, an accepted 250 followed by a refused entry gives 250 again, not 100. The
// callback returns true in both cases because the row has already been put right.
bool CRawFilterFilterPP::OnLimitChanged(CMFCPropertyGridProperty* row) {
    CMFCPropertyGridProperty const* parent = row->GetParent();
    assert(parent != nullptr);
    float const limit = row->GetValue().vt == VT_R4 ? row->GetValue().fltVal : 0.0f;
    if (parent == nullptr || !Editor().ChangeLimit(parent->GetName(), limit, m_slots))
        row->ResetOriginalValue();
    else
        row->SetOriginalValue(row->GetValue());
    return true;
}

// Bit 0x4 is masked out before the comparison: flags 5 become 1 and change nothing here, flags 6
// become 2 and rebuild the grid. Without a window there is nothing to rebuild, since OnInitDialog
// fills the grid from the working filters.
void CRawFilterFilterPP::OnFiltersChanged(SFilterEvent const& event) {
    if ((event.flags & ~0x4) < 2 || !HasWindow() || m_grid.GetSafeHwnd() == nullptr)
        return;
    m_grid.RemoveAll();
    FillRows();
}

// ---- Filter group page ----

CRawFilterGroupPP::CRawFilterGroupPP(CRawFilterDialog& dialog)
    : CRawFilterGridCtrlCarrierPP(IDD, dialog), m_balloon(this, {10, 11, 12, 13, 14, 15, 16, 17}) {
    // The slots of the base class cover filters and groups only, so option changes need a
    // connection of their own.
    m_optionSlot = dialog.Editor().OptionNotifier().Connect([this](SFilterEvent const&) { OnOptionsChanged(); });
}

// The connected callback holds this page. The notifier belongs to the editor and can outlive the
// page, so a connection left behind would call into a destroyed object.
CRawFilterGroupPP::~CRawFilterGroupPP() { Editor().OptionNotifier().Disconnect(m_optionSlot); }

void CRawFilterGroupPP::DoDataExchange(CDataExchange* pDX) {
    CRawFilterGridCtrlCarrierPP::DoDataExchange(pDX);
    DDX_Control(pDX, IdFilters, m_filters);
}

BOOL CRawFilterGroupPP::OnInitDialog() {
    CRawFilterGridCtrlCarrierPP::OnInitDialog();
    m_filters.SetFullRowSelect();
    m_filters.InsertColumn(0, Text(tessil_text::Filter), LVCFMT_LEFT, 300);
    // For the last column this setting stretches the width to fill the list, and here the only
    // column is the last one. It replaces the 300 given above.
    m_filters.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    FillFilterList();
    m_grid.EnableHeaderCtrl(TRUE, Text(tessil_text::Filter), L"Value");
    FillGroupRows();
    D3dLayoutChild(m_grid.GetSafeHwnd(), CEdges::TOP_LEFT() | CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdFilters, CEdges::TOP() | CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdNew, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdDelete, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdAdd, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete();
    return TRUE;
}

void CRawFilterGroupPP::FillFilterList() {
    if (!HasWindow())
        return;
    m_filters.DeleteAllItems();
    // Each name goes in at the top, so unless the control sorts, the list runs opposite to the
    // map: filters A, B, C appear as C, B, A.
    for (auto const& [key, filter] : Editor().WorkingFilters())
        m_filters.InsertItem(0, filter->name());
}

// Appends without clearing, so a refresh must call RemoveAll first. The layout is adjusted once,
// after the last group.
void CRawFilterGroupPP::FillGroupRows() {
    for (auto const& group : Editor().WorkingGroups())
        m_grid.AddProperty(new CRootFilterGroupPropertyCtrl(this, group), TRUE, FALSE);
    m_grid.AdjustLayout();
}

BOOL CRawFilterGroupPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdNew: OnNewGroup(); return TRUE;
        case IdDelete: OnDeleteGroupItem(); return TRUE;
        case IdAdd: OnAddFilters(); return TRUE;
        default: break;
        }
    }
    return CRawFilterGridCtrlCarrierPP::OnCommand(wParam, lParam);
}

void CRawFilterGroupPP::OnNewGroup() {
    int const key = Editor().NewGroup(m_slots);
    if (key < 0)
        return;
    auto* row = new CMFCPropertyGridProperty(CString(kPlaceholder));
    row->AddSubItem(
        new CGroupNamePropertyCtrl(this, Text(tessil_text::Name), kPlaceholder, Text(tessil_text::LogicName), 0));
    m_grid.AddProperty(row);
}

// What is deleted depends on the depth of the selected row: a top row stands for a whole group, a
// filter row directly below it for one entry of that group. In both cases the row is removed only
// when the editor agreed.
void CRawFilterGroupPP::OnDeleteGroupItem() {
    CMFCPropertyGridProperty* row = m_grid.GetCurSel();
    if (row == nullptr)
        return;
    CMFCPropertyGridProperty* parent = row->GetParent();
    if (parent == nullptr) {
        if (Editor().DeleteGroup(row->GetName()))
            m_grid.DeleteProperty(row);
        return;
    }
    // Deeper rows, such as the Active switch of an entry, are settings and cannot be deleted.
    if (parent->GetParent() != nullptr)
        return;
    if (auto* filterRow = dynamic_cast<CFilterPropertyCtrl*>(row)) {
        if (Editor().DeleteGroupEntry(parent->GetName(), filterRow->Entry()))
            m_grid.DeleteProperty(row);
        return;
    }
    Editor().GroupNotifier().Notify({6, -1});
}

// Appends the filters selected in the list to the group selected in the grid, which must be a top
// row naming a working group. The new rows are added by hand, because OnGroupsChanged does not
// rebuild the grid.
void CRawFilterGroupPP::OnAddFilters() {
    CMFCPropertyGridProperty* row = m_grid.GetCurSel();
    if (row == nullptr || row->GetParent() != nullptr)
        return;
    CString const group = row->GetName();
    if (Editor().WorkingGroups().find(group.GetString()) == Editor().WorkingGroups().end())
        return;
    std::vector<CString> names;
    // GetNextSelectedItem moves the position on, so the loop header has no step of its own. Names
    // without a working filter are left out, which is why the lookup after the edit can go
    // unchecked.
    for (POSITION position = m_filters.GetFirstSelectedItemPosition(); position != nullptr;) {
        CString const name = m_filters.GetItemText(m_filters.GetNextSelectedItem(position), 0);
        if (Editor().WorkingFilters().find(name.GetString()) != Editor().WorkingFilters().end())
            names.push_back(name);
    }
    std::vector<unsigned> const entries = Editor().AddFiltersToGroup(group, names);
    // Entry numbers and names are paired by index, so the editor must return them in the order of
    // the names. The double bound keeps the loop within the shorter list. The rows start with
    // Active off, which has to match the new entries.
    for (size_t i = 0; i < entries.size() && i < names.size(); ++i) {
        int const key = Editor().WorkingFilters().find(names[i].GetString())->first;
        AddGroupEntryRow(row, this, names[i], key, false, entries[i]);
    }
    m_grid.AdjustLayout();
}

// The changed row is the switch, its parent the filter row with the entry number, and the
// grandparent the group row with the name. Both levels are needed to address the entry; elsewhere
// in the tree nothing is changed.
bool CRawFilterGroupPP::OnEntryActiveChanged(CMFCPropertyGridProperty* row) {
    auto const* filterRow = dynamic_cast<CFilterPropertyCtrl const*>(row->GetParent());
    CMFCPropertyGridProperty const* groupRow = filterRow != nullptr ? filterRow->GetParent() : nullptr;
    assert(groupRow != nullptr);
    if (groupRow == nullptr)
        return true;
    // VARIANT_TRUE is -1, hence the comparison with 0. A value of another type counts as off.
    bool const on = row->GetValue().vt == VT_BOOL && row->GetValue().boolVal != 0;
    Editor().SetEntryActive(groupRow->GetName(), filterRow->Entry(), on, m_slots);
    return true;
}

bool CRawFilterGroupPP::RenameItem(CString const& from, CString const& to) {
    return Editor().RenameGroup(from, to, m_slots);
}

// Returning true even when no group is shown keeps double clicks on this page away from MFC's
// default handling.
bool CRawFilterGroupPP::OnGridDoubleClick() {
    ShowSelectedGroup();
    return true;
}

// Draws the balloon from the current working copies, sample interval and plot option, so calling
// it again is also how an open balloon is refreshed. If no row is selected or its name matches no
// group, the balloon is left as it is.
void CRawFilterGroupPP::ShowSelectedGroup() {
    CMFCPropertyGridProperty const* row = m_grid.GetCurSel();
    if (row == nullptr)
        return;
    auto const group = Editor().WorkingGroups().find(row->GetName());
    if (group == Editor().WorkingGroups().end())
        return;
    m_balloon.ShowGroupResponse(group->second, Editor().WorkingFilters(), SampleInterval(), Editor().LogLogPlots());
}

// After masking bit 0x4, a value of 1 refreshes only an open balloon, while 2 or more also
// rebuilds list and grid. The balloon comes first because it depends on the grid's selection,
// which RemoveAll discards.
void CRawFilterGroupPP::OnFiltersChanged(SFilterEvent const& event) {
    int const flags = event.flags & ~0x4;
    if (flags > 0 && m_balloon.OnScreen())
        ShowSelectedGroup();
    if (!HasWindow() || flags < 2)
        return;
    FillFilterList();
    m_grid.RemoveAll();
    FillGroupRows();
}

// Unlike the filter events, bit 0x4 is not masked here, so flags of 4 also refresh an open
// balloon. The rows are not touched: the page's own edits have to update them.
void CRawFilterGroupPP::OnGroupsChanged(SFilterEvent const& event) {
    if (HasWindow() && event.flags > 0 && m_balloon.OnScreen())
        ShowSelectedGroup();
}

// The logarithmic plot option affects only the drawn response, so a balloon on screen is redrawn
// and the grid stays as it is.
void CRawFilterGroupPP::OnOptionsChanged() {
    if (m_balloon.OnScreen())
        ShowSelectedGroup();
}
