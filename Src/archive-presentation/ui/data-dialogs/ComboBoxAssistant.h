#pragma once
// Binds a combo box to id/name entries: each item carries the address of a heap copy of its
// entry, owned by the assistant until it is cleared or destroyed, so that the chosen entry is
// read back whole and an entry is selected by its identifier. Items added to the combo box in
// other ways carry no entry. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "production-database/IdNamePairs.h"

#include "legacy/shared_ptr_vanterholm.h"

#include <map>

class CComboBox;

class PELLIONUI_EXPORT CComboBoxAssistant {
public:
    explicit CComboBoxAssistant(CComboBox& combo);
    // Releases the entries; the combo box's items stay.
    ~CComboBoxAssistant();
    CComboBoxAssistant(CComboBoxAssistant const&) = delete;
    CComboBoxAssistant& operator=(CComboBoxAssistant const&) = delete;

    // A copy of the entry as a new item (the combo box's own sorting applies).
    void AddItem(CIdNamePair const& entry);
    // Clear, then each entry in the list's order.
    void SetItems(CIdNamePairList const& entries);
    // Empties the combo box and releases the entries.
    void Clear();
    // A copy of the selected item's entry; without a selection (or for an item without an
    // entry) the id -1, the name "-" and the member ANY.
    CIdNamePair GetSelectedItem() const;
    // Selects the first item whose text equals the name of an entry of the id (exact, letter
    // case ignored, from the top); otherwise the selection stays.
    void SelectById(long id);
    void SelectByIdAndMember(long id, int member);

private:
    void SelectFirst(bool (*passt)(CIdNamePair const&, long, int), long id, int member);

    CComboBox& m_combo;
    std::map<CIdNamePair const*, shared_ptr_vanterholm<CIdNamePair>> m_entries;
};
