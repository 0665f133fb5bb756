/*
 * Keeps a cursor, m_current, on the lines of one list entry and turns moves, searches and edits
 * into calls on that entry. Moves step off comment lines through the two Settle methods, and a
 * null cursor means there is no current line. The Add and Insert methods meet in AddLine, which
 * uses the cursor as the default place. The read-only flag set at construction blocks the changing
 * methods.
 */
#include "Bellcove/ResourceList.h"

#include "Bellcove/ResourceSea.h"

CResourceList::CResourceList(CResourceSea* sea, const wchar_t* name)
    : m_sea(sea), m_name(name), m_entry(sea->CreateEntry(name, CResourceEntry::kListEntry)), m_readOnly(false) {
    m_entry->SetAccessed();
}

// m_sea stays null here, so methods that change something must test m_readOnly before using it. An
// unknown name leaves m_entry null.
CResourceList::CResourceList(const CResourceSea* sea, const wchar_t* name)
    : m_entry(sea->FindEntry(name)), m_readOnly(true) {
    if (m_entry != nullptr)
        m_entry->SetAccessed();
}

unsigned int CResourceList::NrElements() const {
    if (m_entry == nullptr)
        return 0;
    unsigned int count = 0;
    for (POSITION pos = m_entry->GetFirstListPosition(); pos != nullptr;)
        count += m_entry->NextListenZeile(pos)->IsComment() ? 0 : 1;
    return count;
}

bool CResourceList::IsEmpty() const { return m_entry == nullptr || m_entry->NListLines() == 0; }

// Expects m_entry to be set. When comments reach to the end, the cursor becomes null and GotoNext
// fails until a new Goto call places it.
bool CResourceList::SettleForward(POSITION pos) {
    while (pos != nullptr && m_entry->GetListenZeile(pos)->IsComment())
        m_entry->NextListenZeile(pos);
    m_current = pos;
    return m_current != nullptr;
}

bool CResourceList::SettleBackward(POSITION pos) {
    while (pos != nullptr && m_entry->GetListenZeile(pos)->IsComment())
        m_entry->PrevListenZeile(pos);
    m_current = pos;
    return m_current != nullptr;
}

bool CResourceList::GotoHead() { return m_entry != nullptr && SettleForward(m_entry->GetFirstListPosition()); }

bool CResourceList::GotoTail() { return m_entry != nullptr && SettleBackward(m_entry->GetLastListPosition()); }

bool CResourceList::GotoNext() {
    if (m_entry == nullptr || m_current == nullptr)
        return false;
    POSITION pos = m_current;
    m_entry->NextListenZeile(pos);
    return SettleForward(pos);
}

bool CResourceList::GotoPrev() {
    if (m_entry == nullptr || m_current == nullptr)
        return false;
    POSITION pos = m_current;
    m_entry->PrevListenZeile(pos);
    return SettleBackward(pos);
}

// n counts from 0 and skips comments: in the lines A, comment, B, index 1 is B. A rejection by the
// first test leaves the cursor where it was, but a walk that runs out clears it.
bool CResourceList::GotoLine(unsigned int n) {
    if (m_entry == nullptr || n >= static_cast<unsigned int>(m_entry->NListLines()))
        return false;
    if (!GotoHead())
        return false;
    for (unsigned int i = 0; i < n; ++i) {
        if (!GotoNext())
            return false;
    }
    return true;
}

bool CResourceList::GotoLine(const wchar_t* key) {
    m_current = nullptr;
    if (m_entry == nullptr || key == nullptr)
        return false;
    for (POSITION pos = m_entry->GetFirstListPosition(); pos != nullptr;) {
        // NextListenZeile moves pos on while returning the line, so the position of that line has
        // to be saved first.
        POSITION here = pos;
        const wchar_t* first = m_entry->NextListenZeile(pos)->EintragText(0);
        if (first != nullptr && std::wcscmp(first, key) == 0) {
            m_current = here;
            return true;
        }
    }
    return false;
}

CResourceEntry* CResourceList::GetCurrentLine() const {
    return m_entry != nullptr && m_current != nullptr ? m_entry->GetListenZeile(m_current) : nullptr;
}

CResourceEntry* CResourceList::GetLineByIndex(unsigned int n) { return GotoLine(n) ? GetCurrentLine() : nullptr; }

CResourceEntry* CResourceList::GetLineByKey(const wchar_t* key) { return GotoLine(key) ? GetCurrentLine() : nullptr; }

CResourceEntry* CResourceList::GetLineByKey(int key) {
    CString text;
    // Keys are compared as text, so 7 finds "7" but not "07".
    text.Format(L"%d", key);
    return GetLineByKey(text.GetString());
}

CResourceEntry* CResourceList::AddLine(int mode, POSITION pos) {
    if (m_readOnly || m_entry == nullptr)
        return nullptr;
    if (!m_entry->IsListEntry() && m_sea->ReplaceNonList(m_name)) {
        // The old pointer and cursor belong to the replaced entry, so both are renewed before the
        // line is added.
        m_entry = m_sea->CreateEntry(m_name, CResourceEntry::kListEntry);
        m_entry->SetAccessed();
        m_current = nullptr;
    }
    return m_entry->AddListLine(mode, pos == nullptr ? m_current : pos);
}

CResourceEntry* CResourceList::AddLineHead() { return AddLine(CResourceEntry::ListHead, nullptr); }

CResourceEntry* CResourceList::AddLineTail() { return AddLine(CResourceEntry::ListTail, nullptr); }

CResourceEntry* CResourceList::InsertLine() { return AddLine(CResourceEntry::ListBefore, nullptr); }

void CResourceList::RemoveCurrent() {
    if (m_readOnly || m_entry == nullptr || m_current == nullptr)
        return;
    POSITION doomed = m_current;
    POSITION previous = m_current;
    // The step back must come before the removal, while the position is still valid. Removing B
    // from A, B, C leaves the cursor on A; removing the first line leaves it null.
    m_entry->PrevListenZeile(previous);
    m_current = previous;
    m_entry->RemoveListLine(doomed);
}

void CResourceList::RemoveAll() {
    if (m_readOnly || m_entry == nullptr)
        return;
    // An already empty list is not marked as modified.
    if (m_entry->NListLines() > 0) {
        m_entry->SubListeLoeschen(false);
        m_entry->SetModified();
    }
    m_current = nullptr;
}
