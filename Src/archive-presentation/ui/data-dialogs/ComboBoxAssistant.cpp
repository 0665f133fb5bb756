#include "archive-presentation/ui/data-dialogs/ComboBoxAssistant.h"

#include "platform/ui/ComboBox.h"

CComboBoxAssistant::CComboBoxAssistant(CComboBox* comboBox) : m_comboBox(comboBox) {}

CComboBoxAssistant::~CComboBoxAssistant() = default;

void CComboBoxAssistant::AddItem(const CIdNamePair& entry) {
    shared_ptr_vanterholm<CIdNamePair> copy(new CIdNamePair(entry));
    const CIdNamePair* address = copy.get();
    m_entries.emplace(address, copy);
    const bool empty = m_comboBox->GetCount() == 0;
    CString editText;
    if (empty)
        m_comboBox->GetWindowText(editText);
    const int item = m_comboBox->AddString(copy->Name());
    if (item >= 0)
        m_comboBox->SetItemDataPtr(item, copy.get());
    // The platform's combo box chooses the first item put into an empty box; here adding chooses
    // nothing and the edit keeps its text.
    if (empty && m_comboBox->GetCurSel() != CB_ERR) {
        m_comboBox->SetCurSel(-1);
        m_comboBox->SetWindowText(editText);
    }
}

void CComboBoxAssistant::SetItems(const CIdNamePairList& entries) {
    Clear();
    for (const CIdNamePair& entry : entries)
        AddItem(entry);
}

void CComboBoxAssistant::Clear() {
    m_comboBox->ResetContent();
    m_entries.clear();
}

CIdNamePair CComboBoxAssistant::GetSelectedItem() const {
    const int selected = m_comboBox->GetCurSel();
    if (selected >= 0) {
        const auto* entry = static_cast<const CIdNamePair*>(m_comboBox->GetItemDataPtr(selected));
        if (m_entries.count(entry) != 0)
            return *entry;
    }
    return CIdNamePair(-1, L"-", CMember::Any());
}

void CComboBoxAssistant::SelectEntry(const CIdNamePair* entry) {
    if (entry == nullptr)
        return;
    const int item = m_comboBox->FindStringExact(-1, entry->Name());
    if (item >= 0)
        m_comboBox->SetCurSel(item);
}

void CComboBoxAssistant::SelectById(long id) {
    for (const auto& [address, entry] : m_entries)
        if (entry->ID() == id) {
            SelectEntry(address);
            return;
        }
}

void CComboBoxAssistant::SelectByIdAndMember(long id, int member) {
    for (const auto& [address, entry] : m_entries)
        if (entry->ID() == id && entry->Member().Int() == member) {
            SelectEntry(address);
            return;
        }
}
