#pragma once
// CProjektFavoritenSammlung: the project favourites, a map from a unique label to the base
// file of a project, visited in the order the labels were first set (a replaced label keeps its
// place). The stored form of one entry is "label|path".

#include "platform/core/CString.h"
#include "platform/core/Map.h"

#include <utility>
#include <vector>

#include "presentation/RevoraraduzoEngineExport.h"

class REVORARADUZOENGINE_EXPORT CProjektFavoritenSammlung {
public:
    CProjektFavoritenSammlung();
    virtual ~CProjektFavoritenSammlung();
    CProjektFavoritenSammlung(CProjektFavoritenSammlung const&) = delete;
    CProjektFavoritenSammlung& operator=(CProjektFavoritenSammlung const&) = delete;

    bool BezeichnungVorhanden(CString const& label) const;
    // Empty when the label is not there.
    CString PfadZuBezeichnung(CString const& label) const;
    // Exact (case-sensitive) comparison of the paths.
    bool PfadVorhanden(CString const& path) const;
    // The label of the first entry with exactly this path; empty when none.
    CString BezeichnungZuPfad(CString const& path) const;
    void Setzen(CString const& label, CString const& path);
    void Entfernen(CString const& label);
    // The stored form: ignored unless its first "|" stands at position 1 or later.
    void EintragEinlesen(CString const& text);
    int Anzahl() const;
    void Leeren();
    // Label and path of every entry, in the collection's order.
    std::vector<std::pair<CString, CString>> Eintraege() const;

private:
    CMapStringToString m_map{10};
};
