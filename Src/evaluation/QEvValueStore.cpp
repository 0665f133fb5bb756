#include "evaluation/QEvValueStore.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/File.h"

#include <vector>

namespace {

QIdx4 UnitKey(QClavis const& key) { return QIdx4(key.part[0], key.part[1], key.part[2], key.part[5]); }

}  // namespace

CQEvValueStore::CQEvValueStore() = default;

CQEvValueStore::~CQEvValueStore() = default;

template <class F>
void CQEvValueStore::ForEachStore(F&& f) {
    f(static_cast<CValueStoreBase&>(m_finalScalar));
    f(static_cast<CValueStoreBase&>(m_finalCurve));
    f(static_cast<CValueStoreBase&>(m_trackScalar));
    f(static_cast<CValueStoreBase&>(m_trackCurve));
}

template <class F>
bool CQEvValueStore::AllStores(F&& f) const {
    return f(static_cast<CValueStoreBase const&>(m_finalScalar)) &&
           f(static_cast<CValueStoreBase const&>(m_finalCurve)) &&
           f(static_cast<CValueStoreBase const&>(m_trackScalar)) &&
           f(static_cast<CValueStoreBase const&>(m_trackCurve));
}

void CQEvValueStore::InsertSValue(QClavis const& key, QEvStoreSValue const& value, CMeasuringUnit const& unit,
                                  unsigned tag) {
    m_finalScalar.InsertValue(key, value, tag);
    InsertMeasuringUnit(UnitKey(key), unit);
}

void CQEvValueStore::InsertSigCurve(QClavis const& key, QEvSigCurve const& curve, unsigned tag) {
    m_finalCurve.InsertValue(key, curve, tag);
}

void CQEvValueStore::InsertMeasuringUnit(QIdx4 const& unitKey, CMeasuringUnit const& unit) {
    m_units.insert_or_assign(unitKey, unit);
}

QValueStoreItemBase const* CQEvValueStore::find(QClavis const& key) const {
    return const_cast<CQEvValueStore*>(this)->_find(key);
}

QValueStoreItemBase* CQEvValueStore::_find(QClavis const& key) {
    switch (CQtParamInstance::ResultType(key.part[1])) {
    case 1: {
        auto found = m_finalScalar.ValueMap().find(key);
        return found != m_finalScalar.ValueMap().end() ? &found->second : nullptr;
    }
    case 2: {
        auto found = m_trackScalar.ValueMap().find(m_trackScalar.KeyOfQuinter(key));
        return found != m_trackScalar.ValueMap().end() ? &found->second : nullptr;
    }
    case 5: {
        auto found = m_trackCurve.ValueMap().find(m_trackCurve.KeyOfQuinter(key));
        return found != m_trackCurve.ValueMap().end() ? &found->second : nullptr;
    }
    case 3:
    case 4:
    case 6: {
        auto found = m_finalCurve.ValueMap().find(key);
        return found != m_finalCurve.ValueMap().end() ? &found->second : nullptr;
    }
    default: return nullptr;
    }
}

CMeasuringUnit const& CQEvValueStore::GetMeasuringUnit(QClavis const& key) const {
    static const CMeasuringUnit kDefault(0, 0, 1, 1.0f, 0);
    const auto found = m_units.find(UnitKey(key));
    return found != m_units.end() ? found->second : kDefault;
}

bool CQEvValueStore::evaluation_matches(QClavis const& key, QEval::sequencer_events_t event) const {
    QValueStoreItemBase const* item = find(key);
    return item != nullptr && CInstrumentTimesliceAssociator::expire_matches(item->expire(), event);
}

bool CQEvValueStore::empty(int mode) const {
    if (mode == -1)
        return empty();
    return AllStores([mode](CValueStoreBase const& store) { return store.empty(mode); });
}

bool CQEvValueStore::empty() const {
    return AllStores([](CValueStoreBase const& store) { return store.empty(); });
}

void CQEvValueStore::DumpTables() const {
    m_finalScalar.DumpTables();
    m_finalCurve.DumpTables();
    m_trackScalar.DumpTables();
    m_trackCurve.DumpTables();
}

void CQEvValueStore::PurgeStore() {
    m_historyCounter = 0;
    ForEachStore([](CValueStoreBase& store) { store.PurgeStore(); });
}

void CQEvValueStore::DismissValues() {
    ForEachStore([](CValueStoreBase& store) { store.DismissValues(); });
}

void CQEvValueStore::DismissHistory() {
    m_historyCounter = 0;
    ForEachStore([](CValueStoreBase& store) { store.DismissHistory(); });
}

void CQEvValueStore::DeleteEntriesFromMode(int mode, QEval::sequencer_events_t event) {
    if (mode == -1 && event == QEval::seNone) {
        ForEachStore([](CValueStoreBase& store) { store.PurgeStore(); });
        return;
    }
    ForEachStore([&](CValueStoreBase& store) { store.DeleteEntriesOfMode(mode, event); });
}

void CQEvValueStore::validated() {
    m_finalScalar.validated();
    m_finalCurve.validated();
    m_trackScalar.validated();
    m_trackCurve.validated();
}

void CQEvValueStore::evaluated(QEval::sequencer_events_t event) {
    m_finalScalar.evaluated(event);
    m_finalCurve.evaluated(event);
    m_trackScalar.evaluated(event);
    m_trackCurve.evaluated(event);
}

void CQEvValueStore::SetHistoryDepth(unsigned n) {
    ForEachStore([n](CValueStoreBase& store) { store.HistoryDepth(n); });
}

void CQEvValueStore::SetMAHistoryDepth(unsigned n) {
    ForEachStore([n](CValueStoreBase& store) { store.MAHistoryDepth(n); });
}

void CQEvValueStore::CopyToHistoryStore() {
    const int sequence = m_historyCounter++;
    ForEachStore([sequence](CValueStoreBase& store) { store.CopyToHistoryStore(sequence); });
}

bool CQEvValueStore::AverageHistory(bool all, QEvValueStore::history_average_mode_t mode) {
    if (mode == QEvValueStore::hamNone)
        return false;
    bool result = true;
    ForEachStore([&](CValueStoreBase& store) { result = store.AverageHistory(all, mode) && result; });
    return result;
}

bool CQEvValueStore::WriteHistory(CFile& file) const {
    std::vector<uint8_t> bytes;
    platform::le::LeWriter(bytes).I32(m_historyCounter);
    file.Write(bytes.data(), 4);
    return m_finalScalar.WriteHistory(file);
}

bool CQEvValueStore::ReadHistory(CFile& file) {
    PurgeStore();
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4)
        return false;
    m_historyCounter = static_cast<int32_t>(platform::le::GetU32(bytes));
    return m_finalScalar.ReadHistory(file);
}
