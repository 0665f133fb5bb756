/*
 * Every button action first puts its text in the current string and then calls Notify, which runs
 * OnDialogNotify of the owners one after another on the calling thread. The string must be set
 * before the call, because the code is all an owner is passed.
 */
#include "plc-port/serial/SerPortTestPage.h"

#include "module-framework/Module.h"

#include "Bellcove/ResourceSea.h"

namespace plexo {

CSerPortTestPage::CSerPortTestPage() {
    m_texts[2] = L"Report: Codes";
    m_texts[3] = L"SetExtError: ";
    m_texts[4] = L"Result:";
}

void CSerPortTestPage::SetOwner(int slot, CModule* owner) {
    // A slot outside 0..2 is ignored; a null owner empties its slot, which Notify then skips.
    if (slot >= 0 && slot < kOwnerSlots)
        m_owners[static_cast<std::size_t>(slot)] = owner;
}

void CSerPortTestPage::Notify(int code) {
    for (CModule* owner : m_owners)
        if (owner != nullptr)
            owner->OnDialogNotify(nullptr, code);
}

void CSerPortTestPage::In(int row) {
    m_current = m_texts[static_cast<std::size_t>(row)];
    Notify(14);
}

void CSerPortTestPage::Out(int row) {
    m_current = m_texts[static_cast<std::size_t>(row)];
    Notify(13);
}

void CSerPortTestPage::Insert() {
    m_current.Format(L"Insert: %s", m_type.GetString());
    Notify(14);
}

void CSerPortTestPage::Mode(int which) {
    m_current.Format(L"Mode: %s", ModeText(which).GetString());
    Notify(14);
}

void CSerPortTestPage::Fixed(wchar_t const* command) {
    m_current = command;
    Notify(14);
}

void CSerPortTestPage::Lookup(CResourceSea* sea, CString const& moduleName, int mode) {
    if (sea == nullptr)
        return;
    for (int i = 0; i < kTexts; ++i) {
        CString key;
        // Rows count from 0 but keys from 1, so row 0 is stored under "%TestText1".
        key.Format(L"%s%%TestText%d", moduleName.GetString(), i + 1);
        sea->LookupString(mode, key, m_texts[static_cast<std::size_t>(i)]);
    }
    CString const key = moduleName + L"%TestTextTypeMode";
    // These three texts share one key and are told apart by the last argument.
    sea->LookupString(mode, key, m_type, 0);
    sea->LookupString(mode, key, m_mode, 1);
    sea->LookupString(mode, key, m_mode2, 2);
}

}  // namespace plexo
