/*
 * Slots are claimed by signal id: an incoming list goes to the slot that already holds its id,
 * else to the first free one, and is dropped when none is left. AllesAufAnfang frees the slots
 * again, and ListeZuAppSignal is the lookup on which the copying builds.
 */
#include "Sibrant/DzPulsListArray.h"

#include "Sibrant/FueGroeHop.h"

#include <algorithm>

void CDzPulsListArray::GroesseAendern(unsigned int n) {
    if (n == m_lists.size())
        return;
    m_lists.clear();
    m_lists.resize(n);
}

CDzPulsListe const* CDzPulsListArray::ListeZuAppSignal(int id) const {
    if (id == -1)
        return nullptr;
    for (CDzPulsListe const& list : m_lists)
        if (list.SignalId() == id)
            return &list;
    return nullptr;
}

// Casting const away is allowed because Find itself runs on a non-const array.
CDzPulsListe* CDzPulsListArray::Find(int id) { return const_cast<CDzPulsListe*>(ListeZuAppSignal(id)); }

CDzPulsListe* CDzPulsListArray::FreeSlot() {
    for (CDzPulsListe& list : m_lists)
        if (list.SignalId() <= 0)
            return &list;
    return nullptr;
}

void CDzPulsListArray::AllesAufAnfang() {
    for (CDzPulsListe& list : m_lists) {
        list.Reset();
        // Reset keeps the signal id, so this line is what frees the slot.
        list.SetSignalId(-1);
    }
}

void CDzPulsListArray::ListeUebernehmen(CDzPulsListe const* list) {
    if (list == nullptr)
        return;
    if (CDzPulsListe* same = Find(list->SignalId()))
        same->CopyPulsList(*list);
    else if (CDzPulsListe* free = FreeSlot())
        *free = *list;
}

void CDzPulsListArray::ListeUebernehmen(CFueGroeHopListe const* list) {
    if (list == nullptr)
        return;
    CDzPulsListe* target = Find(list->SignalId());
    if (target == nullptr) {
        target = FreeSlot();
        if (target == nullptr)
            return;
        target->SetSignalId(list->SignalId());
    }
    target->CopyFueGroeHopList(*list);
}

// Lists are paired by slot, not searched by id, so both arrays must hold their signals in the same
// order; slots with differing ids are skipped.
void CDzPulsListArray::LetztePulseNachbessern(CDzPulsListArray const* next) {
    if (next == nullptr)
        return;
    size_t const n = std::min(m_lists.size(), next->m_lists.size());
    for (size_t i = 0; i < n; ++i)
        if (m_lists[i].SignalId() > 0 && m_lists[i].SignalId() == next->m_lists[i].SignalId())
            m_lists[i].AdjustLastPulse(next->m_lists[i]);
}
