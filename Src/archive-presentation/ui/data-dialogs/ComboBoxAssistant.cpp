#include "archive-presentation/ui/data-dialogs/ComboBoxAssistant.h"

#include "platform/ui/ComboBox.h"

CComboBoxAssistant::CComboBoxAssistant(CComboBox& combo) : m_combo(combo) {}

CComboBoxAssistant::~CComboBoxAssistant() = default;

void CComboBoxAssistant::AddItem(CIdNamePair const& entry) {
    shared_ptr_vanterholm<CIdNamePair> kopie(new CIdNamePair(entry));
    CIdNamePair const* adresse = kopie.get();
    m_entries.emplace(adresse, kopie);
    const bool leer = m_combo.GetCount() == 0;
    CString editText;
    if (leer)
        m_combo.GetWindowText(editText);
    const int item = m_combo.AddString(adresse->Name());
    if (item >= 0)
        m_combo.SetItemDataPtr(item, const_cast<CIdNamePair*>(adresse));
    // The first item of an empty box is not chosen by being added; the edit keeps its text.
    if (leer && m_combo.GetCurSel() != CB_ERR) {
        m_combo.SetCurSel(-1);
        m_combo.SetWindowText(editText);
    }
}

void CComboBoxAssistant::SetItems(CIdNamePairList const& entries) {
    Clear();
    for (CIdNamePair const& entry : entries)
        AddItem(entry);
}

void CComboBoxAssistant::Clear() {
    if (m_combo.GetSafeHwnd() != nullptr)
        m_combo.ResetContent();
    m_entries.clear();
}

CIdNamePair CComboBoxAssistant::GetSelectedItem() const {
    const int item = m_combo.GetSafeHwnd() != nullptr ? m_combo.GetCurSel() : CB_ERR;
    if (item >= 0) {
        auto const* entry = static_cast<CIdNamePair const*>(m_combo.GetItemDataPtr(item));
        if (m_entries.count(entry) != 0)
            return *entry;
    }
    return CIdNamePair(CIdNamePair::WILDCARD_ID, L"-", CMember::ANY);
}

void CComboBoxAssistant::SelectFirst(bool (*passt)(CIdNamePair const&, long, int), long id, int member) {
    for (auto const& [adresse, entry] : m_entries) {
        if (!passt(*entry, id, member))
            continue;
        const int item = m_combo.FindStringExact(-1, entry->Name());
        if (item >= 0)
            m_combo.SetCurSel(item);
        return;
    }
}

void CComboBoxAssistant::SelectById(long id) {
    SelectFirst([](CIdNamePair const& entry, long wanted, int) { return entry.ID() == wanted; }, id, 0);
}

void CComboBoxAssistant::SelectByIdAndMember(long id, int member) {
    SelectFirst([](CIdNamePair const& entry, long wanted, int kind) {
        return entry.ID() == wanted && entry.Member().Int() == kind;
    }, id, member);
}
