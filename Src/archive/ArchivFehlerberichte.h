/*
 * Ownership lies with the container: its pools hold lists and entries, and a list keeps only
 * pointers plus the way back to its container. Callers get a list from LiefereFehlerlisteZu, which
 * ties it to measurement and container, and add entries through it. Pointers to lists and entries
 * should not be kept beyond MessungEntfernen or Neustart.
 */
#pragma once
// The defect reports of the indexed measurements: per measurement a list of its defects (code,
// type, key, values, text id), with one table of defect texts shared by all of them. Filled by
// the archive content manager; one thread at a time.

#include "archive/PoolArray.h"

#include "Fundrel/IdNameDoubleMap.h"
#include "Sibrant/Clavis.h"

#include "platform/core/CString.h"
#include "platform/core/List.h"
#include "platform/core/Object.h"

#include "archive/CairnelExport.h"

class CArchivFehlerberichtsContainer;
class CMessungReferenz;

class CAIRNEL_EXPORT CArchivFehlerberichtsEintrag : public CObject {
public:
    CArchivFehlerberichtsEintrag() { Neustart(); }
    ~CArchivFehlerberichtsEintrag() override;

    void Neustart();
    void WerteSetzen(int code, int type, float value, float limit, float place, float average);

    int m_code = 0;
    int m_type = 0;
    CClavis m_key;
    float m_value = 0.0f, m_limit = 0.0f, m_place = 0.0f, m_average = 0.0f;
    // Stays -1 until a text is assigned; WerteSetzen does not touch it, nor the key.
    int m_textId = -1;
    int m_extra = 0;
    // Given by NeuerEintrag, counting from 0 within one list; -1 means not in a list yet.
    int m_index = -1;
};

class CAIRNEL_EXPORT CArchivFehlerberichtsListe : public CTypedPtrList<CObList, CArchivFehlerberichtsEintrag*> {
public:
    CArchivFehlerberichtsListe() : CTypedPtrList(10) {}

    void Neustart(CMessungReferenz* measurement, CArchivFehlerberichtsContainer* container);
    CArchivFehlerberichtsEintrag* NeuerEintrag();
    CArchivFehlerberichtsEintrag* FindeEintragZumIndex(int index) const;
    CMessungReferenz* DieMessung() const { return m_measurement; }
    int FehlertextEintragen(CString const& text, int wantedId);
    bool FehlertextIdBekannt(int id) const;
    CString const& FehlertextZu(int id) const;

private:
    friend class CArchivFehlerberichtsContainer;
    CMessungReferenz* m_measurement = nullptr;
    // Null until Neustart has run. Adding entries and all text calls go through it.
    CArchivFehlerberichtsContainer* m_container = nullptr;
};

class CAIRNEL_EXPORT CArchivFehlerberichtsContainer {
public:
    CArchivFehlerberichtsContainer() = default;
    ~CArchivFehlerberichtsContainer();
    // The pools own their objects: a container is neither copied nor assigned.
    CArchivFehlerberichtsContainer(CArchivFehlerberichtsContainer const&) = delete;
    CArchivFehlerberichtsContainer& operator=(CArchivFehlerberichtsContainer const&) = delete;

    CArchivFehlerberichtsListe* LiefereFehlerlisteZu(CMessungReferenz* measurement);
    // Gives null for an unknown measurement, where LiefereFehlerlisteZu creates a list.
    CArchivFehlerberichtsListe* FindeFehlerlisteZu(CMessungReferenz const* measurement) const;
    void MessungEntfernen(CMessungReferenz const* measurement);
    void Neustart();
    int FehlertextEintragen(CString const& text, int wantedId);
    bool FehlertextIdBekannt(int id) const { return m_texts.knows_id(id); }
    CString const& FehlertextZu(int id) const { return m_texts.get_name(id); }
    unsigned AnzahlEintraege() const { return unsigned(m_entries.Anzahl()); }
    unsigned AnzahlListen() const { return unsigned(m_lists.Anzahl()); }

private:
    friend class CArchivFehlerberichtsListe;
    CPoolArray<CArchivFehlerberichtsEintrag> m_entries{16};
    CPoolArray<CArchivFehlerberichtsListe> m_lists{16};
    // Shared by all measurements, so removing one measurement leaves its texts in place; only
    // Neustart empties the table.
    CIdNameDoubleMap m_texts;
};
