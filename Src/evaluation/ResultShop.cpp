#include "evaluation/ResultShop.h"

#include "evaluation/QEvValueStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <limits>

template class CEvStoreServer<CResultShop>;

namespace {

constexpr wchar_t const* kResultShopRetestKey = L"RetestProhibitionSettings";
constexpr int kResultShopGroupCount = 32;

QClavis ResultShopModeStart(int mode) { return QClavis(mode, 0, 0, 0, 0, 0); }

}  // namespace

CResultShop::CResultShop() = default;

CResultShop::~CResultShop() = default;

void CResultShop::PurgeShop() {
    m_modeStates.clear();
    m_mergedPriority.clear();
    DismissErrors();
}

void CResultShop::DismissErrors() {
    const bool hadEntries = !m_errorList.empty();
    m_errorList.clear();
    m_plcCount = 0;
    m_sequence = 0;
    for (auto& [mode, mask] : m_modeShadowMask)
        mask = 0;
    for (auto& [mode, state] : m_modeStates)
        state = QEval::measure_idle;
    if (hadEntries)
        SetLastErrorTime();
}

void CResultShop::SetLastErrorTime() { m_lastChange = GetTickCount(); }

// ---- Sequencer interface ----------------------------------------------------------------------

void CResultShop::SetErrorCount(unsigned maxEntries, unsigned minPerMode) {
    m_maxEntries = maxEntries == 0 || maxEntries < minPerMode ? 0 : maxEntries;
    m_minPerMode = minPerMode == 0 ? 1 : minPerMode;
}

void CResultShop::Purge() {
    m_measuringComplete = false;
    PurgeShop();
}

void CResultShop::OnInsertCandidate() {
    m_measuringComplete = false;
    CResourceSea* messages = CSeaBase::MessagesSea();
    m_debug = messages != nullptr && messages->LookupGetBool(L"GlobalDebugVerbose", 0, false);
    ReadRetestProhibitionSettings();
    PurgeShop();
    RebuildShadowGroups();
    m_modeStates.clear();
    for (auto const& [mode, name] : m_instance.Mode())
        m_modeStates.emplace(mode.part[0], QEval::measure_idle);
}

void CResultShop::ReadRetestProhibitionSettings() {
    m_retestReported = false;
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    CResourceEntry* entry = application->CreateEntry(kResultShopRetestKey, 0);
    if (entry == nullptr)
        return;
    if (entry->NValues() >= 1)
        m_retestThreshold = entry->GetInt(0);
    else
        entry->SetInt(m_retestThreshold, 0);
    if (entry->NValues() >= 2)
        m_retestText = entry->Get(1);
    else
        entry->SetString(m_retestText, 1);
}

// Group g has bit g - 1. Numbers above 32 have no bit of their own: they are no shadow group,
// rather than sharing the bit of a group 32 below.
void CResultShop::RebuildShadowGroups() {
    for (auto const& [code, record] : m_instance.ErrorCode()) {
        const int group = record.ShadowGroup;
        if (group > kResultShopGroupCount)
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"Error code %d: shadow group %d is above %d and is not used\n", code.part[0], group,
                          kResultShopGroupCount);
        const bool valid = group >= 1 && group <= kResultShopGroupCount;
        m_codeGroupBit[code.part[0]] = valid ? static_cast<int>(1u << (group - 1)) : 0;
    }
    for (auto& [bit, mask] : m_groupMask)
        mask = 0;
    for (auto const& [group, record] : m_instance.ShadowGroupProperty()) {
        const int g = group.part[0];
        if (g > kResultShopGroupCount)
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"Shadow group %d is above %d and is not used\n", g, kResultShopGroupCount);
        if (g < 1 || g > kResultShopGroupCount)
            continue;
        m_groupMask[static_cast<int>(1u << (g - 1))] = static_cast<int>(record.EffectiveMask(g));
    }
    for (auto& [mode, mask] : m_modeShadowMask)
        mask = 0;
}

// ---- Entries ----------------------------------------------------------------------------------

void CResultShop::AddErrorEntry(QClavis const& key, int errorCode, float value, float limit, float reference,
                                float position) {
    if (ApplyShadows(errorCode, key.part[0]))
        return;
    const int sequence = m_sequence++;
    m_errorList.emplace(key, QEvStoreError(errorCode, value, limit, reference, position, sequence));
    if (m_plcCount < BrisgocontrolFcListSize) {
        m_plcCodes[m_plcCount] = errorCode;
        m_plcSequences[m_plcCount] = sequence;
        ++m_plcCount;
    }
    SetLastErrorTime();
}

void CResultShop::EraseEntry(const_iterator position) {
    ForgetPlcCode(position->second.Serial);
    m_errorList.erase(position);
}

// Sequence numbers are unique among the entries since the last dismissal.
void CResultShop::ForgetPlcCode(int sequence) {
    const auto last = m_plcSequences.begin() + m_plcCount;
    const auto found = std::find(m_plcSequences.begin(), last, sequence);
    if (found == last)
        return;
    const auto index = found - m_plcSequences.begin();
    std::copy(found + 1, last, found);
    std::copy(m_plcCodes.begin() + index + 1, m_plcCodes.begin() + m_plcCount, m_plcCodes.begin() + index);
    --m_plcCount;
}

void CResultShop::DeleteErrorEntry(QClavis const& key) {
    auto [first, last] = m_errorList.equal_range(key);
    if (first == last)
        return;
    while (first != last)
        EraseEntry(first++);
    SetLastErrorTime();
}

void CResultShop::DeleteErrorEntry(const_iterator position) { EraseEntry(position); }

void CResultShop::DeleteErrorEntries(int mode, QEval::sequencer_events_t event) {
    if (mode == -1 && event == QEval::seNone) {
        DismissErrors();
        return;
    }
    auto [first, last] = FindErrorsForMode(mode);
    bool erased = false;
    if (event == QEval::seNone) {
        erased = first != last;
        while (first != last)
            EraseEntry(first++);
        m_modeShadowMask[mode] = 0;
    } else if (m_repetitionClearsErrors && mode != -1) {
        // An event is of one mode: with -1 none of the entries is, not even one keyed with mode -1.
        CQEvValueStore const* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
        if (store == nullptr)
            return;
        while (first != last) {
            const auto here = first++;
            QValueStoreItemBase const* item = store->find(here->first);
            if (item != nullptr && here->first.part[0] == mode &&
                CInstrumentTimesliceAssociator::context_matches(item->context(), event)) {
                EraseEntry(here);
                erased = true;
            }
        }
    }
    if (erased)
        SetLastErrorTime();
}

CResultShop::ErrorListMap::value_type const* CResultShop::FindErrorEntry(int sequence) const {
    for (auto const& entry : m_errorList)
        if (entry.second.Serial == sequence)
            return &entry;
    return nullptr;
}

std::pair<CResultShop::const_iterator, CResultShop::const_iterator> CResultShop::FindErrorsForMode(int mode) const {
    if (mode == -1)
        return {m_errorList.begin(), m_errorList.end()};
    // The largest mode id has no next mode: its range ends with the list.
    const auto end = mode == std::numeric_limits<int>::max() ? m_errorList.end()
                                                             : m_errorList.lower_bound(ResultShopModeStart(mode + 1));
    return {m_errorList.lower_bound(ResultShopModeStart(mode)), end};
}

bool CResultShop::HasErrors(int mode) const {
    if (mode == -1)
        return !m_errorList.empty();
    const auto first = m_errorList.lower_bound(ResultShopModeStart(mode));
    return first != m_errorList.end() && first->first.part[0] == mode;
}
