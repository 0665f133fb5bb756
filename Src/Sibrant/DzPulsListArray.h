#pragma once
// One pulse list per signal: the lists of a module's speed signals, found by signal id. A slot
// whose signal id is 0 or less is free. Belongs to one thread at a time.

#include "Sibrant/DzPulsListe.h"

#include <vector>
#include "Sibrant/SibrantExport.h"

class CFueGroeHopListe;

class SIBRANT_EXPORT CDzPulsListArray {
public:
    explicit CDzPulsListArray(unsigned int n = 0) : m_lists(n) {}
    CDzPulsListArray(CDzPulsListArray const&) = delete;
    CDzPulsListArray& operator=(CDzPulsListArray const&) = delete;

    // A different count replaces every list by a new default one.
    void GroesseAendern(unsigned int n);
    unsigned int Anzahl() const { return static_cast<unsigned int>(m_lists.size()); }
    CDzPulsListe& Liste(unsigned int i) { return m_lists[i]; }
    CDzPulsListe const& Liste(unsigned int i) const { return m_lists[i]; }
    // Null for -1 or when no list has the id.
    CDzPulsListe const* ListeZuAppSignal(int id) const;

    void AllesAufAnfang();
    void ListeUebernehmen(CDzPulsListe const* list);
    void ListeUebernehmen(CFueGroeHopListe const* list);
    void LetztePulseNachbessern(CDzPulsListArray const* next);

private:
    CDzPulsListe* Find(int id);
    CDzPulsListe* FreeSlot();

    std::vector<CDzPulsListe> m_lists;
};
