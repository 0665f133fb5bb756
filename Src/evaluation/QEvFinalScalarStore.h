#pragma once
// The single values of the test object on the bench, one per key, with their validation and
// evaluation lists and a bounded history over earlier test objects. Its history is the one
// history that goes into the value store's history file.

#include "evaluation/QEvFinalStore.h"

#include "evaluation/VerdanExport.h"

class CFile;

class VERDAN_EXPORT CQEvFinalScalarStore : public CQEvFinalStore<QEvStoreSValue, SValueHistoryTable> {
public:
    CQEvFinalScalarStore();
    ~CQEvFinalScalarStore();

    QEvStoreSValue& InsertValue(QClavis const& key, QEvStoreSValue const& value, unsigned tag);

    // The history entry (key, sequence); a negative sequence is the key's newest. Throws
    // std::invalid_argument when there is none.
    QEvStoreSValue const& AncientValue(QClavis const& key, int sequence) const;

    // The history table in its file form; reading rebuilds the section counters.
    bool ReadHistory(CFile& file);
    bool WriteHistory(CFile& file) const;

    SectionCounterMapType const& SectionCounterMap() const { return m_sectionCounters; }
};
