#pragma once
// CComboBoxAssistant: a combo box bound to id/name entries of the result database. Each added
// entry is a heap copy owned by a shared pointer the assistant keeps under the copy's address;
// the item carries that address as its data until the assistant is cleared or destroyed (the
// combo box's items stay then; their data must not be used any more). Selection by id goes
// through the entries, then through the item text: two entries of one name select the first item
// of that name. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "production-database/IdNamePairs.h"

#include "legacy/shared_ptr_vanterholm.h"

#include <map>

class CComboBox;

class PELLIONUI_EXPORT CComboBoxAssistant {
public:
    explicit CComboBoxAssistant(CComboBox* comboBox);
    ~CComboBoxAssistant();
    CComboBoxAssistant(const CComboBoxAssistant&) = delete;
    CComboBoxAssistant& operator=(const CComboBoxAssistant&) = delete;

    void AddItem(const CIdNamePair& entry);
    void SetItems(const CIdNamePairList& entries);
    void Clear();
    // A copy of the selected entry; with none, id -1, name "-" and the member any.
    CIdNamePair GetSelectedItem() const;
    // The first item of the name of an entry with the id (and member); else the selection stays.
    void SelectById(long id);
    void SelectByIdAndMember(long id, int member);

    size_t Entries() const { return m_entries.size(); }

private:
    void SelectEntry(const CIdNamePair* entry);

    CComboBox* m_comboBox;
    std::map<const CIdNamePair*, shared_ptr_vanterholm<CIdNamePair>> m_entries;
};
