#include "evaluation/ResultShop.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>

namespace {

// Smaller sensor, then smaller instrument, then the larger deviation from the limit first.
template <class Key>
bool ResultShopTieOrder(Key const& a, Key const& b) {
    if (a.sensor != b.sensor)
        return a.sensor < b.sensor;
    if (a.instrument != b.instrument)
        return a.instrument < b.instrument;
    return a.deviation > b.deviation;
}

template <class Key>
bool ResultShopByPriority(Key const& a, Key const& b) {
    if (a.priority != b.priority)
        return a.priority > b.priority;
    return ResultShopTieOrder<Key>(a, b);
}

template <class Key>
bool ResultShopByCode(Key const& a, Key const& b) {
    if (a.code != b.code)
        return a.code > b.code;
    return ResultShopTieOrder<Key>(a, b);
}

template <class Key>
bool ResultShopByMode(Key const& a, Key const& b) {
    if (a.mode != b.mode)
        return a.mode < b.mode;
    return ResultShopByPriority<Key>(a, b);
}

// The positions of keys in the order a stable sort by less puts them: the positions move, not
// the keys, and they end in the order the keys would.
template <class Key, class Less>
std::vector<uint32_t> StableOrder(std::vector<Key> const& keys, Less less) {
    std::vector<uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return less(keys[a], keys[b]); });
    return order;
}

}  // namespace

int CResultShop::Priority(int errorCode) const {
    if (const auto merged = m_mergedPriority.find(errorCode); merged != m_mergedPriority.end())
        return merged->second;
    auto const& codes = m_instance.ErrorCode();
    const auto record = codes.find(QIdx1(errorCode));
    return record == codes.end() ? -1 : record->second.Priority;
}

// A group shadows the lesser groups of its own test step: the mask of a mode grows with every
// error of a dominant group entered there, and errors of shadowed groups leave that mode only.
bool CResultShop::ApplyShadows(int errorCode, int mode) {
    if (m_groupMask.empty())
        return false;
    const int bit = m_codeGroupBit[errorCode];
    if (bit == 0)
        return false;
    bool shadowed = false;
    int& mask = m_modeShadowMask[mode];
    if ((mask & bit) != 0) {
        shadowed = true;
        if (m_debug)
            PrWin::Output(PrWin::CatDebugging, L"Error code %d (group-bit %d) was shadowed out\n", errorCode, bit);
    }
    const int groupMask = m_groupMask[bit];
    if ((mask & groupMask) == groupMask)
        return shadowed;
    mask |= groupMask;
    if (m_debug)
        PrWin::Output(PrWin::CatDebugging, L"Extending shadow mask: group-bit %d, group-mask %#X, complete mask %#X\n",
                      bit, groupMask, mask);
    std::vector<const_iterator> hidden;
    for (auto it = m_errorList.cbegin(); it != m_errorList.cend(); ++it) {
        if (it->first.part[0] != mode)
            continue;
        const auto group = m_codeGroupBit.find(it->second.Code);
        const int entryBit = group == m_codeGroupBit.end() ? 0 : group->second;
        if ((entryBit & mask) == 0)
            continue;
        if (m_debug)
            PrWin::Output(PrWin::CatDebugging, L"Error code %d (group-bit %d) is shadowed out\n", it->second.Code,
                          entryBit);
        hidden.push_back(it);
    }
    for (const_iterator it : hidden) {
        EraseEntry(it);
        SetLastErrorTime();
    }
    return shadowed;
}

bool CResultShop::UnifyAndRePriorize(std::vector<std::pair<QClavis const, QEvStoreError>> const& errors) {
    if (errors.empty())
        return true;
    for (auto const& [key, error] : errors)
        if (error.Serial != -1)
            return false;

    int hi = -1;
    int lo = -1;
    for (auto const& [key, error] : m_errorList) {
        const int p = Priority(error.Code);
        if (hi == -1) {
            hi = lo = p;
        } else {
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
    }

    // Elements ahead of the first present one rank above every entry, the others below.
    enum {
        ahead,
        present,
        behind
    } phase = ahead;
    std::vector<int> priority(errors.size(), 0);
    std::vector<size_t> waiting;
    for (size_t i = 0; i < errors.size(); ++i) {
        const int code = errors[i].second.Code;
        const bool isPresent = std::any_of(m_errorList.begin(), m_errorList.end(),
                                           [code](auto const& entry) { return entry.second.Code == code; });
        if (isPresent) {
            if (phase == ahead) {
                int next = hi;
                for (size_t w : waiting)
                    priority[w] = next--;
                phase = present;
            }
        } else if (phase == ahead) {
            ++hi;
            waiting.push_back(i);
        } else {
            phase = behind;
            priority[i] = --lo;
        }
    }
    if (phase == ahead) {
        int next = 1000;
        for (size_t w : waiting)
            priority[w] = next--;
    }

    auto const& codes = m_instance.ErrorCode();
    for (size_t i = 0; i < errors.size(); ++i) {
        if (priority[i] <= 0)
            continue;
        auto const& [key, error] = errors[i];
        if (codes.find(QIdx1(error.Code)) != codes.end())
            m_mergedPriority[error.Code] = priority[i];
        AddErrorEntry(key, error.Code, error.Value, error.Limit, error.Reference, error.Position);
    }
    return true;
}

unsigned CResultShop::KickOutErrors() {
    const size_t total = m_errorList.size();
    if (m_maxEntries == 0 || total <= m_maxEntries)
        return 0;

    std::map<int, unsigned> perMode;
    std::set<int> priorities;
    std::multimap<std::pair<int, int>, const_iterator> filed;
    for (auto it = m_errorList.cbegin(); it != m_errorList.cend(); ++it) {
        const int mode = it->first.part[0];
        const int p = Priority(it->second.Code);
        ++perMode[mode];
        priorities.insert(p);
        filed.emplace(std::make_pair(mode, p), it);
    }
    std::map<int, unsigned> rank;
    for (int p : priorities)
        rank.emplace(p, static_cast<unsigned>(rank.size() + 1));

    const unsigned k = m_minPerMode;
    const float n = static_cast<float>(priorities.size());
    const float spread = static_cast<float>(total - k);
    std::vector<std::pair<float, const_iterator>> candidates;
    unsigned r = 0;
    unsigned c = 0;
    bool started = false;
    int previousMode = 0;
    for (auto const& [modeAndPriority, it] : filed) {
        if (!started || modeAndPriority.first != previousMode) {
            r = c = perMode[modeAndPriority.first];
            previousMode = modeAndPriority.first;
            started = true;
        }
        if (r <= k)
            continue;
        const float score = ((1.0f / static_cast<float>(r - k)) * static_cast<float>(c - k)) / spread +
                            static_cast<float>(rank[modeAndPriority.second]) / n;
        candidates.emplace_back(score, it);
        --r;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](auto const& a, auto const& b) { return a.first < b.first; });

    unsigned removed = 0;
    for (auto const& [score, it] : candidates) {
        if (m_errorList.size() <= m_maxEntries)
            break;
        EraseEntry(it);
        ++removed;
    }
    if (removed > 0)
        SetLastErrorTime();
    return removed;
}

// An entry of the error list as the orders see it: the list's key and error, the code record
// (null for an unknown code) and the priority the entry takes. The records hold long texts, so
// the orders run on these and the entries are copied out once, in their final order. What the
// orders compare is held in the key itself, so that a comparison reads no list node.
struct CResultShop::ErrorKey {
    const_iterator entry;
    QVErrorCode const* record;
    int priority;
    int code;
    int mode;
    int instrument;
    int sensor;
    float deviation;

    ErrorKey(const_iterator it, QVErrorCode const* codeRecord, int entryPriority)
        : entry(it), record(codeRecord), priority(entryPriority), code(it->second.Code), mode(it->first.part[0]),
          instrument(it->first.part[1]), sensor(it->first.part[5]),
          deviation(std::fabs(it->second.Limit - it->second.Value)) {}

    QEvStoreError const& Error() const { return entry->second; }
};

std::vector<CResultShop::ErrorKey> CResultShop::ErrorKeys(int mode, bool& allKnown) const {
    auto [first, last] = FindErrorsForMode(mode);
    auto const& codes = m_instance.ErrorCode();
    std::vector<ErrorKey> keys;
    keys.reserve(static_cast<size_t>(std::distance(first, last)));
    allKnown = true;
    for (auto it = first; it != last; ++it) {
        if (const auto record = codes.find(QIdx1(it->second.Code)); record != codes.end()) {
            // Priority() with the record already found.
            auto const merged = m_mergedPriority.find(it->second.Code);
            keys.emplace_back(it, &record->second,
                              merged != m_mergedPriority.end() ? merged->second : record->second.Priority);
        } else {
            keys.emplace_back(it, nullptr, QVErrorCode().Priority);
            allKnown = false;
        }
    }
    return keys;
}

void CResultShop::ErrorEntries(std::vector<ErrorKey> const& keys, std::vector<error_entry_t>& list) {
    list.clear();
    list.reserve(keys.size());
    for (ErrorKey const& key : keys) {
        error_entry_t& entry = list.emplace_back();
        entry.clavis = key.entry->first;
        entry.error = key.entry->second;
        if (key.record != nullptr) {
            entry.code = *key.record;
            entry.code.Priority = key.priority;
        } else {
            entry.code.ExternCode = key.entry->second.Code;
        }
    }
}

bool CResultShop::ErrorListToContainer(std::vector<error_entry_t>& list, int mode) const {
    bool allKnown = true;
    ErrorEntries(ErrorKeys(mode, allKnown), list);
    return allKnown;
}

// Runs of function modes go to the front, the last one met first; the other runs keep their order.
void CResultShop::MoveFunctionModesFirst(std::vector<error_entry_t>& list) const {
    auto const& properties = m_instance.ModeProperty();
    std::vector<error_entry_t> functionRuns;
    std::vector<error_entry_t> otherRuns;
    for (auto run = list.begin(); run != list.end();) {
        const int mode = run->clavis.part[0];
        const auto end =
            std::find_if(run, list.end(), [mode](error_entry_t const& e) { return e.clavis.part[0] != mode; });
        const auto record = properties.find(QIdx1(mode));
        const bool function =
            record != properties.end() && (record->second.ModeTypeFlags & QVModeProps::modeFunction) != 0;
        if (function)
            functionRuns.insert(functionRuns.begin(), run, end);
        else
            otherRuns.insert(otherRuns.end(), run, end);
        run = end;
    }
    functionRuns.insert(functionRuns.end(), otherRuns.begin(), otherRuns.end());
    list.swap(functionRuns);
}

bool CResultShop::GetErrors(std::vector<error_entry_t>& list, error_sorting_t sorting, int mode) const {
    if (sorting != sort_by_key && sorting != sort_by_priority && sorting != sort_by_mode)
        return false;
    if (sorting == sort_by_key)
        return ErrorListToContainer(list, mode);
    bool allKnown = true;
    std::vector<ErrorKey> keys = ErrorKeys(mode, allKnown);
    std::stable_sort(keys.begin(), keys.end(),
                     sorting == sort_by_priority ? ResultShopByPriority<ErrorKey> : ResultShopByMode<ErrorKey>);
    ErrorEntries(keys, list);
    if (sorting == sort_by_mode && m_functionModesFirst)
        MoveFunctionModesFirst(list);
    return allKnown;
}

unsigned CResultShop::CopyBrisgocontrolErrcodes(int* codes, unsigned count) const {
    const unsigned copied = std::min(count, m_plcCount);
    std::copy(m_plcCodes.begin(), m_plcCodes.begin() + copied, codes);
    std::fill(codes + copied, codes + count, 0);
    return m_plcCount;
}

void CResultShop::FehlercodesHolen(std::vector<int>& codes, int mode) const {
    bool allKnown = true;
    std::vector<ErrorKey> keys = ErrorKeys(mode, allKnown);
    // By code, the first of each code kept, then by priority.
    std::vector<uint32_t> order = StableOrder(keys, ResultShopByCode<ErrorKey>);
    order.erase(std::unique(order.begin(), order.end(),
                            [&keys](uint32_t a, uint32_t b) { return keys[a].code == keys[b].code; }),
                order.end());
    std::stable_sort(order.begin(), order.end(),
                     [&keys](uint32_t a, uint32_t b) { return ResultShopByPriority(keys[a], keys[b]); });
    codes.clear();
    codes.reserve(order.size());
    for (uint32_t const i : order)
        codes.push_back(keys[i].record != nullptr ? keys[i].record->ExternCode : keys[i].code);
}

void CResultShop::ResetBrisgocontrolErrcodes() { m_plcCount = 0; }

void CResultShop::ReportErrors() const {
    PrWin::Output(L"\n-- Errors ..\n", PrWin::CatDebugging, PrWin::StyleLine);
    auto const& codes = m_instance.ErrorCode();
    for (auto const& [key, error] : m_errorList) {
        if (error.Code == 0)
            continue;
        const auto record = codes.find(QIdx1(error.Code));
        if (record != codes.end())
            PrWin::Output(PrWin::CatDebugging, L"%d %d %s %f %f %f Q: %d %d %d %d %d\n", error.Code,
                          record->second.ExternCode, record->second.ErrorText, error.Value, error.Limit, error.Position,
                          key.part[0], key.part[1], key.part[2], key.part[3], key.part[4]);
        else
            PrWin::Output(PrWin::CatDebugging, L"Unknown ec: %d Q: %d %d %d %d %d\n", error.Code, key.part[0],
                          key.part[1], key.part[2], key.part[3], key.part[4]);
    }
}
