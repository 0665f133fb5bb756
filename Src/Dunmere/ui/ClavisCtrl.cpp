// The key combo box and the key check list, and the rows both offer for a key part.

#include "Dunmere/ui/ClavisCtrl.h"

#include "Dunmere/DunmereLibrary.h"

#include "Dunmere/ui/internal/ClavisRows.h"

namespace {

constexpr UINT kNotAssignedText = 9;
// The header texts must stay consecutive and in the order of Clavis::qOrder, because Init adds the
// key part to this id.
constexpr UINT kFirstHeaderText = 11;
constexpr int kHeaderMixed = 3;
constexpr DWORD kCheckListStyle = LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE;

// One shared bit is enough: a filter of 6 admits an id whose flags are 2. Parts without a property
// of their own pass whatever the filter is.
bool PropertyTestPasses(const CQtParamInstance& instance, unsigned part, int id, unsigned filter) {
    if (filter == 0)
        return true;
    switch (part) {
    case Clavis::qInstrument: return (filter & static_cast<unsigned>(CQtParamInstance::ResultType(id))) != 0;
    case Clavis::qLocation: return (filter & instance.LocationPropertyFlag(id)) != 0;
    case Clavis::qSensor: {
        // A sensor without a property record has no type to compare, so a non-zero filter leaves
        // it out.
        const auto property = instance.AppSignalProperty().find(QIdx1(id));
        return property != instance.AppSignalProperty().end() &&
               (filter & static_cast<unsigned>(property->second.SensorType)) != 0;
    }
    default: return true;
    }
}

}  // namespace

// ---- Rows of a key part ----

clavis_rows::Rows clavis_rows::Admitted(const CQtParamInstance& instance, unsigned part, unsigned filter,
                                        bool hideVirtual) {
    // Hidden test steps are dropped whatever the caller asked for; hideVirtual decides about the
    // virtual ones alone. Rows keep the order of the name table.
    Rows rows;
    for (const auto& [key, name] : instance.IdNameMap(part)) {
        const int id = key.part[0];
        if (part == Clavis::qMode &&
            (instance.ModeIsHidden(id) || (hideVirtual && CQtParamInstance::IsVirtualMode(id))))
            continue;
        if (PropertyTestPasses(instance, part, id, filter))
            rows.emplace_back(id, CString(name.name));
    }
    return rows;
}

// The table is keyed by parameter, not by instrument, so all of it is scanned. An instrument
// without parameters gives an empty list.
clavis_rows::Rows clavis_rows::ParametersOf(const CQtParamInstance& instance, int instrument) {
    Rows rows;
    for (const auto& [key, record] : instance.InstrumentParam())
        if (record.InstrumentId == instrument)
            rows.emplace_back(key.part[0], CString(record.Name));
    return rows;
}

CString clavis_rows::RowText(const wchar_t* name, int id, bool showIds) {
    CString text = name;
    if (showIds)
        text.AppendFormat(L"  [%d]", id);
    return text;
}

CString clavis_rows::UnknownIdText(unsigned part, int id) {
    CString text;
    text.Format(L"(%ls %d)", Clavis::ElementName(static_cast<Clavis::qOrder>(part), 1).GetString(), id);
    return text;
}

// ---- CClavisComboBox ----

IMPLEMENT_DYNAMIC(CClavisComboBox, CComboBoxX)

int CClavisComboBox::AddRow(const CString& text, int id) {
    // The id is attached through the index AddString returns. Widening through intptr_t keeps the
    // sign, so that -1 comes back as -1 in Retrieve.
    const int index = AddString(text);
    if (index >= 0)
        SetItemData(index, static_cast<DWORD_PTR>(static_cast<intptr_t>(id)));
    return index;
}

void CClavisComboBox::Fill(Clavis::qOrder order, int preselect, unsigned int filter) {
    // Must be set before the rows are added, since the text for an unknown preselection is built
    // from it.
    m_order = order;
    ResetContent();
    AddRow(DunmereLoadString(kNotAssignedText), -1);
    const CQtParamInstance instance;
    AddRowsAndSelect(clavis_rows::Admitted(instance, order, filter, m_hideVirtualModes), preselect);
}

void CClavisComboBox::FillIp(int instrument, int preselect) {
    m_order = Clavis::qParameter;
    ResetContent();
    AddRow(DunmereLoadString(kNotAssignedText), -1);
    // Without an instrument there is nothing to match, so preselect is ignored and "(not
    // assigned)" is selected.
    if (instrument == -1) {
        SetCurSel(0);
        return;
    }
    const CQtParamInstance instance;
    AddRowsAndSelect(clavis_rows::ParametersOf(instance, instrument), preselect);
}

// The caller must already have added "(not assigned)" as row 0, which is what -1 selects. Values
// below -1 leave the selection empty. The remembered index holds as long as later rows go in
// behind it, so the box must not sort its entries.
void CClavisComboBox::AddRowsAndSelect(const std::vector<std::pair<int, CString>>& rows, int preselect) {
    int selection = preselect == -1 ? 0 : -1;
    bool matched = false;
    const bool showIds = CQtParamInstance::ShowIdsInDialogs();
    for (const auto& [id, name] : rows) {
        const int index = AddRow(clavis_rows::RowText(name, id, showIds), id);
        if (id == preselect) {
            selection = index;
            matched = true;
        }
    }
    // An id that is hidden, filtered out or gone from the table gets a row of its own. Its item
    // data is the id, so Retrieve returns the same value and opening a dialog does not lose the
    // stored setting.
    if (preselect >= 0 && !matched)
        selection = AddRow(clavis_rows::UnknownIdText(m_order, preselect), preselect);
    SetCurSel(selection);
}

int CClavisComboBox::Retrieve() const {
    const int selection = GetCurSel();
    if (selection < 0)
        return -1;
    return static_cast<int>(static_cast<intptr_t>(GetItemData(selection)));
}

// ---- CClavisListCtrl ----

IMPLEMENT_DYNAMIC(CClavisListCtrl, CXListCtrl)

void CClavisListCtrl::Init(Clavis::qOrder order) {
    m_order = order;
    DeleteAllColumns();
    InsertColumn(0, DunmereLoadString(kFirstHeaderText + static_cast<UINT>(order)), LVCFMT_LEFT, 100);
    SetExtendedStyle(kCheckListStyle);
    AutosizeColumnWidth(-1);
    SetHeaderAutoCheckbox(true);
}

// The header box starts in its mixed state and the rows are inserted as one batch. An id in the
// set that matches no row is dropped here and will be missing from the next Retrieve.
void CClavisListCtrl::Fill(const std::set<int>& ids, unsigned int filter) {
    DeleteAllItems();
    SetBatchInsertMode(true);
    SetHeaderCheckedState(0, kHeaderMixed);

    const bool all = ids.count(-1) != 0;
    const CQtParamInstance instance;
    const bool showIds = CQtParamInstance::ShowIdsInDialogs();

    clavis_rows::Rows rows;
    // Parameters of all instruments are listed together, so each text carries its instrument. The
    // filter and the virtual-step setting have no effect on this part.
    if (m_order == Clavis::qParameter) {
        for (const auto& [key, record] : instance.InstrumentParam()) {
            const int id = key.part[0];
            CString text;
            if (showIds)
                text.Format(L"%ls %ls  [%d]", instance.InstrumentName(instance.InstrumentParameterToInstrument(id)),
                            record.Name, id);
            else
                instance.FormatInstrParamText(text, -1, id);
            rows.emplace_back(id, text);
        }
    } else {
        rows = clavis_rows::Admitted(instance, m_order, filter, m_hideVirtualModes);
        for (auto& [id, text] : rows)
            text = clavis_rows::RowText(text, id, showIds);
    }
    for (const auto& [id, text] : rows) {
        // The id travels as item data, which Retrieve reads back; the visible text is not parsed.
        const int row = AddItem(text, nullptr, id);
        SetCheckbox(row, 0, all || ids.count(id) != 0 ? 1 : 0);
    }

    SetBatchInsertMode(false);
    // Cleared last, so that state changes reported while the boxes are being set do not count as
    // the user's.
    m_changed = false;
}

// With five rows all checked, ids becomes {-1} and the result is 5; with two checked, it holds
// those two ids and the result is 2. Reading also clears the change flag, so ask Changes() first.
unsigned int CClavisListCtrl::Retrieve(std::set<int>& ids) {
    m_changed = false;
    ids.clear();
    const int rows = GetItemCount();
    // An empty list satisfies this too, since 0 equals 0: ids then holds -1 and the result is 0.
    if (CountCheckedItems(0, 1) == rows) {
        ids.insert(-1);
        return static_cast<unsigned>(rows);
    }
    for (int row = 0; row < rows; ++row)
        if (GetCheckbox(row, 0) == 1)
            ids.insert(GetItemData(row));
    return static_cast<unsigned>(ids.size());
}

void CClavisListCtrl::OnItemStateChange(int row, int column, UINT message) {
    // Set before the base class runs, so that any code it calls already sees Changes() as true.
    m_changed = true;
    CXListCtrl::OnItemStateChange(row, column, message);
}
