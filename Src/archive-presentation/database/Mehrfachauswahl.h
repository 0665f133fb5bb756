#pragma once
// CMultiselectionListe: a choice of several entries out of a list of id/name pairs, kept in the
// application sea under its key between runs: a list entry with one line per chosen entry (id,
// name); the entry is removed while everything is chosen, so that entries added later are
// chosen too. An empty key keeps nothing. Main thread only.

#include "archive-presentation/PellionExport.h"

#include "production-database/IdNamePairs.h"

#include "platform/core/CString.h"

class CResourceSea;

class PELLION_EXPORT CMultiselectionListe {
public:
    // The summary is cut at this many characters.
    static constexpr int kTextLimit = 2047;
    static constexpr int kNamesShown = 6;

    // Everything chosen, then the stored choice read (sea null: the application sea).
    CMultiselectionListe(const CIdNamePairList& all, const CString& key, CResourceSea* sea = nullptr);
    // Stores the choice.
    ~CMultiselectionListe();
    CMultiselectionListe(const CMultiselectionListe&) = delete;
    CMultiselectionListe& operator=(const CMultiselectionListe&) = delete;

    void AlleSetzen(const CIdNamePairList& all) { m_alle = all; }
    void AuswahlSetzen(const CIdNamePairList& selected) { m_auswahl = selected; }
    const CIdNamePairList& Alle() const { return m_alle; }
    const CIdNamePairList& Auswahl() const { return m_auswahl; }
    const CString& Schluessel() const { return m_schluessel; }
    // Fewer chosen than there are entries.
    bool Eingeschraenkt() const { return m_auswahl.size() < m_alle.size(); }

    // The stored lines that name an entry (id and name) become the choice, each entry once;
    // without a stored list everything is chosen.
    void Lesen();
    void Speichern() const;
    // "any (*)" while everything is chosen, else up to six names and ", ..." for more.
    CString AuswahlText() const;

private:
    CResourceSea* Sea() const;

    CIdNamePairList m_alle;
    CIdNamePairList m_auswahl;
    CString m_schluessel;
    CResourceSea* m_sea;
};
