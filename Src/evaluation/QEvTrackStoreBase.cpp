#include "evaluation/QEvTrackStoreBase.h"

#include "evaluation/QEvFinalStore.h"

#include "platform/core/File.h"

#include <climits>
#include <vector>

CQEvTrackStoreBase::CQEvTrackStoreBase(wchar_t const* keyTableTag) : m_keyTable(keyTableTag) {}

CQEvTrackStoreBase::~CQEvTrackStoreBase() = default;

QIdx1 const& CQEvTrackStoreBase::KeyOfQuinter(QClavis const& key) const {
    static const QIdx1 none(-1);
    const auto found = m_keyTable.find(key);
    return found != m_keyTable.end() ? found->second : none;
}

unsigned CQEvTrackStoreBase::GenerateKeyOfQuinter(QClavis const& key) {
    const auto found = m_keyTable.find(key);
    if (found != m_keyTable.end())
        return static_cast<unsigned>(found->second.part[0]);
    const QIdx1 number(static_cast<int32_t>(m_keyTable.size()));
    m_keyTable.emplace(key, number);
    m_reverse.emplace(number, key);
    return static_cast<unsigned>(number.part[0]);
}

QClavis const& CQEvTrackStoreBase::QuinterOfKey(QIdx1 const& track) const {
    static const QClavis none;
    const auto found = m_reverse.find(track);
    return found != m_reverse.end() ? found->second : none;
}

std::pair<CQEvTrackStoreBase::KeyTable::iterator, CQEvTrackStoreBase::KeyTable::iterator>
CQEvTrackStoreBase::QuinterKeyRange(int mode) {
    return {m_keyTable.lower_bound(ModeStartKey(mode)),
            mode == INT_MAX ? m_keyTable.end() : m_keyTable.lower_bound(ModeStartKey(mode + 1))};
}

std::pair<CQEvTrackStoreBase::KeyTable::const_iterator, CQEvTrackStoreBase::KeyTable::const_iterator>
CQEvTrackStoreBase::QuinterKeyRange(int mode) const {
    return {m_keyTable.lower_bound(ModeStartKey(mode)),
            mode == INT_MAX ? m_keyTable.end() : m_keyTable.lower_bound(ModeStartKey(mode + 1))};
}

int CQEvTrackStoreBase::GetTrackInterval(QClavis const& key, CTriggerStore::CInterval& interval) const {
    const int trigger = m_instance.TriggerId(key.part[4]);
    const CTriggerStore triggers(m_instance);
    const int dimension = triggers.dimension(key.part[0], trigger);
    if (dimension < 0)
        return -1;
    if (!triggers.field(key.part[0], trigger, static_cast<unsigned>(dimension), interval))
        return -2;
    return dimension;
}

bool CQEvTrackStoreBase::HasValidLimit(int instrumentParameter, int side) const {
    const auto found = m_instance.InstrumentParam().find(QIdx1(instrumentParameter));
    if (found == m_instance.InstrumentParam().end())
        return false;
    const int mode = found->second.EvalMode;
    if (side == 1)
        return mode == QVInstrumentParam::evalUpper || mode == QVInstrumentParam::evalInterval;
    if (side == 2)
        return mode == QVInstrumentParam::evalLower || mode == QVInstrumentParam::evalInterval;
    return false;
}

bool CQEvTrackStoreBase::ReadKeyMap(CFile& file) {
    KeyTable read(m_keyTable.TableName());
    if (!read.ReadFromFile(file))
        return false;
    std::vector<bool> used(read.size(), false);
    for (auto const& [key, number] : read) {
        const int32_t n = number.part[0];
        if (n < 0 || static_cast<size_t>(n) >= used.size() || used[static_cast<size_t>(n)])
            return false;
        used[static_cast<size_t>(n)] = true;
    }
    m_keyTable.swap(read);
    m_reverse.clear();
    for (auto const& [key, number] : m_keyTable)
        m_reverse.emplace(number, key);
    return true;
}

bool CQEvTrackStoreBase::WriteKeyMap(CFile& file) const { return const_cast<KeyTable&>(m_keyTable).WriteToFile(file); }

void CQEvTrackStoreBase::AssignStructure(CQEvTrackStoreBase const& other) {
    static_cast<KeyTable::map_type&>(m_keyTable) = other.m_keyTable;
    m_reverse = other.m_reverse;
}

void CQEvTrackStoreBase::PurgeStore() {
    DismissValues();
    DismissHistory();
    m_keyTable.clear();
    m_reverse.clear();
}

void CQEvTrackStoreBase::DismissHistory() { m_newest.clear(); }
