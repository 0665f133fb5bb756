/*
 * Holds the favourites as a map from label to base file path, so a label occurs once while several
 * may share a path. Looking up by label uses the map's key; looking up by path walks through the
 * pairs. An empty result means "not found" in both directions, so labels must not be empty.
 */
#include "presentation/engine/ProjektFavoritenSammlung.h"

CProjektFavoritenSammlung::CProjektFavoritenSammlung() = default;

CProjektFavoritenSammlung::~CProjektFavoritenSammlung() = default;

bool CProjektFavoritenSammlung::BezeichnungVorhanden(CString const& label) const {
    return m_map.PLookup(label) != nullptr;
}

CString CProjektFavoritenSammlung::PfadZuBezeichnung(CString const& label) const {
    CString path;
    m_map.Lookup(label, path);
    return path;
}

bool CProjektFavoritenSammlung::PfadVorhanden(CString const& path) const { return !BezeichnungZuPfad(path).IsEmpty(); }

CString CProjektFavoritenSammlung::BezeichnungZuPfad(CString const& path) const {
    for (auto const* pair = m_map.PGetFirstAssoc(); pair != nullptr; pair = m_map.PGetNextAssoc(pair)) {
        if (pair->value == path)
            return pair->key;
    }
    return CString();
}

// An existing label silently gets the new path; callers wanting to prevent that ask
// BezeichnungVorhanden first.
void CProjektFavoritenSammlung::Setzen(CString const& label, CString const& path) { m_map.SetAt(label, path); }

void CProjektFavoritenSammlung::Entfernen(CString const& label) { m_map.RemoveKey(label); }

void CProjektFavoritenSammlung::EintragEinlesen(CString const& text) {
    int const bar = text.Find(L'|');
    // Leaves out a missing bar (-1) and an empty label (0).
    if (bar < 1)
        return;
    Setzen(text.Left(bar), text.Mid(bar + 1));
}

int CProjektFavoritenSammlung::Anzahl() const { return static_cast<int>(m_map.GetCount()); }

void CProjektFavoritenSammlung::Leeren() { m_map.RemoveAll(); }

// Returns copies, so the collection may change while a caller goes through them.
std::vector<std::pair<CString, CString>> CProjektFavoritenSammlung::Eintraege() const {
    std::vector<std::pair<CString, CString>> entries;
    for (auto const* pair = m_map.PGetFirstAssoc(); pair != nullptr; pair = m_map.PGetNextAssoc(pair))
        entries.emplace_back(pair->key, pair->value);
    return entries;
}
