#include "evaluation/QEvFinalScalarStore.h"

#include <stdexcept>

CQEvFinalScalarStore::CQEvFinalScalarStore() : CQEvFinalStore(L"<EvStoreSValue>", L"<EvStoreSValueHistory>") {}

CQEvFinalScalarStore::~CQEvFinalScalarStore() = default;

QEvStoreSValue& CQEvFinalScalarStore::InsertValue(QClavis const& key, QEvStoreSValue const& value, unsigned tag) {
    return StoreValue(key, value, tag);
}

QEvStoreSValue const& CQEvFinalScalarStore::AncientValue(QClavis const& key, int sequence) const {
    if (sequence < 0) {
        const auto counter = m_sectionCounters.find(key);
        if (counter != m_sectionCounters.end())
            sequence = static_cast<int>(counter->second.first);
    }
    const auto found = m_history.find(HistoryKey(key, sequence));
    if (found == m_history.end())
        throw std::invalid_argument("CQEvFinalScalarStore::AncientValue(): Value not found.");
    return found->second;
}

bool CQEvFinalScalarStore::ReadHistory(CFile& file) {
    const bool read = m_history.ReadFromFile(file);
    if (!m_history.empty())
        RebuildSectionCounters();
    return read;
}

bool CQEvFinalScalarStore::WriteHistory(CFile& file) const {
    return const_cast<SValueHistoryTable&>(m_history).WriteToFile(file);
}
