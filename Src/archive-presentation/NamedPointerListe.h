#pragma once
// A list of named pointers (the layouts page keeps its open layouts in one): names compare
// case-sensitively, pointers by value. The list owns its entries.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"
#include "platform/core/List.h"
#include "platform/core/Object.h"

class PELLION_EXPORT CNamedPointer : public CObject {
public:
    CNamedPointer(CString const& name, void* pointer) : m_name(name), m_pointer(pointer) {}

    CString m_name;
    void* m_pointer = nullptr;
};

class PELLION_EXPORT CNamedPointerListe : public CObList {
public:
    CNamedPointerListe() = default;
    ~CNamedPointerListe() override { AlleLoeschen(); }
    CNamedPointerListe(CNamedPointerListe const&) = delete;
    CNamedPointerListe& operator=(CNamedPointerListe const&) = delete;

    void Anfuegen(CString const& name, void* pointer);
    // Remove and delete every entry of the name, or with the pointer.
    void EntfernenName(CString const& name);
    void EntfernenZeiger(void const* pointer);
    // Renames every entry with the pointer; true if there was one.
    bool Umbenennen(CString const& name, void const* pointer);
    // Gives every entry of the name the pointer; true if there was one.
    bool ZeigerSetzen(CString const& name, void* pointer);
    // The first entry's pointer of the name, else null; the first entry's name with the pointer,
    // else an empty text.
    void* ZeigerZuName(CString const& name) const;
    CString NameZuZeiger(void const* pointer) const;
    void AlleLoeschen();

private:
    template <class Passt>
    void Entfernen(Passt passt);
};
