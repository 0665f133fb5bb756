/*
 * Keeps pairs of name and pointer as heap entries in a linked list, in the order they were
 * appended. Neither names nor pointers have to be unique: removing and changing walk the whole
 * list and act on each match, while the two lookups stop at the first. Deleting an entry leaves
 * the object it points to alone.
 */
#include "archive-presentation/NamedPointerListe.h"

namespace {

// Unchecked cast: whatever is put into the list, also through the inherited CObList methods, must
// be a CNamedPointer.
CNamedPointer* Eintrag(CObject* object) { return static_cast<CNamedPointer*>(object); }

}  // namespace

void CNamedPointerListe::Anfuegen(CString const& name, void* pointer) { AddTail(new CNamedPointer(name, pointer)); }

template <class Passt>
void CNamedPointerListe::Entfernen(Passt passt) {
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        POSITION const here = position;
        // GetNext moves `position` on before the node at `here` is removed; the other way round
        // the walk would continue from a freed node.
        CNamedPointer* entry = Eintrag(GetNext(position));
        if (passt(*entry)) {
            RemoveAt(here);
            delete entry;
        }
    }
}

void CNamedPointerListe::EntfernenName(CString const& name) {
    Entfernen([&](CNamedPointer const& entry) { return entry.m_name == name; });
}

void CNamedPointerListe::EntfernenZeiger(void const* pointer) {
    Entfernen([&](CNamedPointer const& entry) { return entry.m_pointer == pointer; });
}

bool CNamedPointerListe::Umbenennen(CString const& name, void const* pointer) {
    bool found = false;
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        CNamedPointer* entry = Eintrag(GetNext(position));
        if (entry->m_pointer == pointer) {
            entry->m_name = name;
            found = true;
        }
    }
    return found;
}

bool CNamedPointerListe::ZeigerSetzen(CString const& name, void* pointer) {
    bool found = false;
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        CNamedPointer* entry = Eintrag(GetNext(position));
        if (entry->m_name == name) {
            entry->m_pointer = pointer;
            found = true;
        }
    }
    return found;
}

// Null can also mean that the entry was found and holds a null pointer.
void* CNamedPointerListe::ZeigerZuName(CString const& name) const {
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        CNamedPointer const* entry = Eintrag(GetNext(position));
        if (entry->m_name == name)
            return entry->m_pointer;
    }
    return nullptr;
}

CString CNamedPointerListe::NameZuZeiger(void const* pointer) const {
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        CNamedPointer const* entry = Eintrag(GetNext(position));
        if (entry->m_pointer == pointer)
            return entry->m_name;
    }
    return CString();
}

void CNamedPointerListe::AlleLoeschen() {
    // Only the entries are freed here; the nodes stay intact for the walk and are dropped by
    // RemoveAll afterwards.
    for (POSITION position = GetHeadPosition(); position != nullptr;)
        delete Eintrag(GetNext(position));
    RemoveAll();
}
