/*
 * Manages defect entries, lists and texts for a container whose pools own the objects. A list is
 * found by comparing measurement pointers and is created on first demand; its entries come from
 * the container's pool and the list merely points at them. Removal therefore returns the entries
 * to the pool before the list lets go of them.
 */
#include "archive/ArchivFehlerberichte.h"

CArchivFehlerberichtsEintrag::~CArchivFehlerberichtsEintrag() = default;

void CArchivFehlerberichtsEintrag::Neustart() {
    m_code = m_type = 0;
    m_key.clear();
    m_value = m_limit = m_place = m_average = 0.0f;
    m_textId = -1;
    m_extra = 0;
    m_index = -1;
}

void CArchivFehlerberichtsEintrag::WerteSetzen(int code, int type, float value, float limit, float place,
                                               float average) {
    m_code = code;
    m_type = type;
    m_value = value;
    m_limit = limit;
    m_place = place;
    m_average = average;
}

void CArchivFehlerberichtsListe::Neustart(CMessungReferenz* measurement, CArchivFehlerberichtsContainer* container) {
    m_measurement = measurement;
    m_container = container;
    RemoveAll();
}

CArchivFehlerberichtsEintrag* CArchivFehlerberichtsListe::NeuerEintrag() {
    CArchivFehlerberichtsEintrag* entry = m_container->m_entries.Neu();
    entry->Neustart();
    // The count is taken before appending, so the first entry gets 0 and the next 1. The list must
    // already be tied to its container, since the entry comes from there.
    entry->m_index = int(GetCount());
    AddTail(entry);
    return entry;
}

CArchivFehlerberichtsEintrag* CArchivFehlerberichtsListe::FindeEintragZumIndex(int index) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CArchivFehlerberichtsEintrag* entry = GetNext(pos);
        if (entry->m_index == index)
            return entry;
    }
    return nullptr;
}

int CArchivFehlerberichtsListe::FehlertextEintragen(CString const& text, int wantedId) {
    return m_container->FehlertextEintragen(text, wantedId);
}

bool CArchivFehlerberichtsListe::FehlertextIdBekannt(int id) const { return m_container->FehlertextIdBekannt(id); }

CString const& CArchivFehlerberichtsListe::FehlertextZu(int id) const { return m_container->FehlertextZu(id); }

CArchivFehlerberichtsContainer::~CArchivFehlerberichtsContainer() = default;

CArchivFehlerberichtsListe*
CArchivFehlerberichtsContainer::FindeFehlerlisteZu(CMessungReferenz const* measurement) const {
    for (size_t i = 0; i < m_lists.Anzahl(); ++i)
        if (m_lists[i]->m_measurement == measurement)
            return m_lists[i];
    return nullptr;
}

CArchivFehlerberichtsListe* CArchivFehlerberichtsContainer::LiefereFehlerlisteZu(CMessungReferenz* measurement) {
    if (CArchivFehlerberichtsListe* known = FindeFehlerlisteZu(measurement))
        return known;
    CArchivFehlerberichtsListe* list = m_lists.Neu();
    list->Neustart(measurement, this);
    return list;
}

void CArchivFehlerberichtsContainer::MessungEntfernen(CMessungReferenz const* measurement) {
    CArchivFehlerberichtsListe* list = FindeFehlerlisteZu(measurement);
    if (list == nullptr)
        return;
    // GetNext moves the position on before the entry is given back. The list is emptied only
    // afterwards, because the walk needs its nodes.
    for (POSITION pos = list->GetHeadPosition(); pos;)
        m_entries.Entfernen(list->GetNext(pos));
    // Clearing the measurement keeps a later search from matching a list that was given up.
    list->Neustart(nullptr, this);
    m_lists.Entfernen(list);
}

void CArchivFehlerberichtsContainer::Neustart() {
    m_entries.Neustart();
    // The lists still point at entries the pool has just taken back, so each is emptied before the
    // list pool is reset.
    for (size_t i = 0; i < m_lists.Anzahl(); ++i)
        m_lists[i]->Neustart(nullptr, this);
    m_lists.Neustart();
    m_texts.reset();
}

int CArchivFehlerberichtsContainer::FehlertextEintragen(CString const& text, int wantedId) {
    return IndexNameEintragen(m_texts, text, wantedId);
}
