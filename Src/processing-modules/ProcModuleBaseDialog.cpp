#include "processing-modules/ProcModuleBaseDialog.h"

#include "processing-modules/ProcModuleWindows.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>

namespace {

CString BaseDialogListKey(CString const& module) {
    CString key;
    key.Format(L"%s-ParamList", module.GetString());
    return key;
}

}  // namespace

CProcModuleBaseDialog::~CProcModuleBaseDialog() { tessil::ForgetProcModuleDialog(this); }

bool CProcModuleBaseDialog::ValueKey(CString const& parameter, CString& key) const {
    // Module name, '%', parameter name and the terminator.
    if (m_moduleName.GetLength() + 1 + parameter.GetLength() + 1 > kKeyBuffer) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: the parameter name '%s' is too long for its key and is not stored\n",
                      m_moduleName.GetString(), parameter.GetString());
        return false;
    }
    key.Format(L"%s%%%s", m_moduleName.GetString(), parameter.GetString());
    return true;
}

void CProcModuleBaseDialog::AufDenSchirm() {
    m_shown = true;
    // Unapplied edits and removals are dropped: the list is the sea's again.
    m_removed.clear();
    ListeBauen();
}

void CProcModuleBaseDialog::ListeBauen() {
    m_rows.clear();
    if (m_moduleName.IsEmpty())
        return;
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CString const listKey = BaseDialogListKey(m_moduleName);
    if (sea == nullptr || !sea->IsListEntry(listKey))
        return;
    CResourceList list(sea, listKey);
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CString name;
        list.GetCurrentLine()->GetLineValuePart(name);
        Row row{name, CString()};
        CString key;
        if (ValueKey(name, key))
            sea->GetLine(key, row.value);
        m_rows.push_back(row);
    }
}

void CProcModuleBaseDialog::ListeSpeichern() {
    if (m_moduleName.IsEmpty())
        return;
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const listKey = BaseDialogListKey(m_moduleName);
    if (m_rows.empty() && !sea->IsListEntry(listKey))
        return;
    CResourceList list(sea, listKey);
    list.RemoveAll();
    for (Row const& row : m_rows) {
        CString key;
        if (!ValueKey(row.name, key))
            continue;
        if (CResourceEntry* line = list.AddLineTail())
            line->SetSeaLine(row.name);
        sea->SetLine(key, row.value);
    }
}

bool CProcModuleBaseDialog::DatenZuEintrag(int row, CString& name, CString& value) const {
    if (row < 0 || row >= RowCount())
        return false;
    name = m_rows[static_cast<size_t>(row)].name;
    value = m_rows[static_cast<size_t>(row)].value;
    return true;
}

void CProcModuleBaseDialog::DatenZuEintragSetzen(int row, wchar_t const* name, wchar_t const* value, bool append) {
    if (append) {
        m_rows.push_back(Row{name, value});
        return;
    }
    if (row < 0 || row >= RowCount())
        return;
    m_rows[static_cast<size_t>(row)] = Row{name, value};
}

void CProcModuleBaseDialog::OnUpdateListItemDelegate(int, int) { m_changed.store(true, std::memory_order_relaxed); }

void CProcModuleBaseDialog::OnNeu() {
    DatenZuEintragSetzen(0, L"(Name)", L"(Wert)", true);
    m_changed.store(true, std::memory_order_relaxed);
}

void CProcModuleBaseDialog::OnEntfernen(int selectedRow) {
    if (selectedRow < 0 || selectedRow >= RowCount())
        return;
    m_removed.push_back(m_rows[static_cast<size_t>(selectedRow)].name);
    m_rows.erase(m_rows.begin() + selectedRow);
    m_changed.store(true, std::memory_order_relaxed);
}

void CProcModuleBaseDialog::DeleteRemovedValues() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    for (CString const& name : m_removed) {
        // A name still listed (another row of it, or added again) keeps its value.
        bool const listed = std::any_of(m_rows.begin(), m_rows.end(), [&](Row const& row) { return row.name == name; });
        CString key;
        if (sea != nullptr && !listed && ValueKey(name, key))
            sea->Delete(key);
    }
    m_removed.clear();
}

void CProcModuleBaseDialog::OnBnClickedApply() {
    if (m_apply)
        m_apply();
    if (DataChanged()) {
        DeleteRemovedValues();
        ListeSpeichern();
    }
    m_changed.store(false, std::memory_order_relaxed);
}

void CProcModuleBaseDialog::OnOK() {
    OnBnClickedApply();
    m_shown = false;
}

void CProcModuleBaseDialog::OnCancel() {
    m_removed.clear();
    m_shown = false;
}
