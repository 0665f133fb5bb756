#include "evaluation/ResultShop.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using ErrorEntry = CResultShop::error_entry_t;

// Smaller sensor, then smaller instrument, then the larger deviation from the limit first.
bool ResultShopTieOrder(ErrorEntry const& a, ErrorEntry const& b) {
    if (a.clavis.part[5] != b.clavis.part[5])
        return a.clavis.part[5] < b.clavis.part[5];
    if (a.clavis.part[1] != b.clavis.part[1])
        return a.clavis.part[1] < b.clavis.part[1];
    return std::fabs(a.error.Limit - a.error.Value) > std::fabs(b.error.Limit - b.error.Value);
}

bool ResultShopByPriority(ErrorEntry const& a, ErrorEntry const& b) {
    if (a.code.Priority != b.code.Priority)
        return a.code.Priority > b.code.Priority;
    return ResultShopTieOrder(a, b);
}

bool ResultShopByCode(ErrorEntry const& a, ErrorEntry const& b) {
    if (a.error.Code != b.error.Code)
        return a.error.Code > b.error.Code;
    return ResultShopTieOrder(a, b);
}

bool ResultShopByMode(ErrorEntry const& a, ErrorEntry const& b) {
    if (a.clavis.part[0] != b.clavis.part[0])
        return a.clavis.part[0] < b.clavis.part[0];
    return ResultShopByPriority(a, b);
}

// The order a stable sort of the entries would give, as indices: the entries are large, so
// they are moved once, not at every step of the sort.
std::vector<size_t> ResultShopStableOrder(std::vector<ErrorEntry> const& list,
                                          bool (*less)(ErrorEntry const&, ErrorEntry const&)) {
    std::vector<size_t> order(list.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return less(list[a], list[b]); });
    return order;
}

void ResultShopStableSort(std::vector<ErrorEntry>& list, bool (*less)(ErrorEntry const&, ErrorEntry const&)) {
    std::vector<size_t> const order = ResultShopStableOrder(list, less);
    std::vector<ErrorEntry> sorted;
    sorted.reserve(list.size());
    for (size_t index : order)
        sorted.push_back(std::move(list[index]));
    list.swap(sorted);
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

bool CResultShop::ErrorListToContainer(std::vector<error_entry_t>& list, int mode) const {
    auto [first, last] = FindErrorsForMode(mode);
    list.resize(static_cast<size_t>(std::distance(first, last)));
    auto const& codes = m_instance.ErrorCode();
    bool allKnown = true;
    auto out = list.begin();
    for (auto it = first; it != last; ++it, ++out) {
        out->clavis = it->first;
        out->error = it->second;
        if (const auto record = codes.find(QIdx1(it->second.Code)); record != codes.end()) {
            out->code = record->second;
            out->code.Priority = Priority(it->second.Code);
        } else {
            out->code = QVErrorCode();
            out->code.ExternCode = it->second.Code;
            allKnown = false;
        }
    }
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
    const bool allKnown = ErrorListToContainer(list, mode);
    if (sorting == sort_by_priority)
        ResultShopStableSort(list, ResultShopByPriority);
    else if (sorting == sort_by_mode) {
        ResultShopStableSort(list, ResultShopByMode);
        if (m_functionModesFirst)
            MoveFunctionModesFirst(list);
    }
    return allKnown;
}

unsigned CResultShop::CopyBrisgocontrolErrcodes(int* codes, unsigned count) const {
    const unsigned copied = std::min(count, m_plcCount);
    std::copy(m_plcCodes.begin(), m_plcCodes.begin() + copied, codes);
    std::fill(codes + copied, codes + count, 0);
    return m_plcCount;
}

void CResultShop::FehlercodesHolen(std::vector<int>& codes, int mode) const {
    std::vector<error_entry_t> list;
    ErrorListToContainer(list, mode);
    // By code, the first of each code kept, then by priority: on indices, the entries stay put.
    std::vector<size_t> byCode = ResultShopStableOrder(list, ResultShopByCode);
    byCode.erase(std::unique(byCode.begin(), byCode.end(),
                             [&list](size_t a, size_t b) { return list[a].error.Code == list[b].error.Code; }),
                 byCode.end());
    std::stable_sort(byCode.begin(), byCode.end(),
                     [&list](size_t a, size_t b) { return ResultShopByPriority(list[a], list[b]); });
    codes.clear();
    for (size_t index : byCode)
        codes.push_back(list[index].code.ExternCode);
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
