/*
 * Keeps a list of time capsules and brings the others into line with one master clock. Callers
 * register capsules with add, poll them together, and call capsule_set, which does work only while
 * a sync is requested and a master is present. It takes all readings between two master readings
 * close enough together to count as simultaneous, then corrects each slave by its difference. A
 * failed attempt leaves the request standing for the next call.
 */
#include "Sibrant/TimeMachine.h"

#include "platform/core/Thread.h"
#include "platform/core/WinTypes.h"

namespace ZorTimeMachine {

int CTimeMachine::add(CCapsuleItem& item) {
    int index = -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Slots freed by erase are used again, and the others never move, so indices already
        // handed out stay valid.
        if (m_items[i].capsule == nullptr) {
            m_items[i] = item;
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        index = static_cast<int>(m_items.size());
        m_items.push_back(item);
    }
    if (item.master) {
        // When the new item reuses the old master's slot, clearing the flag there would demote the
        // new master itself.
        if (m_master >= 0 && m_master != index)
            m_items[static_cast<size_t>(m_master)].master = false;
        m_master = index;
    }
    m_syncRequest = true;
    return index;
}

void CTimeMachine::erase(int index) {
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        m_items[static_cast<size_t>(index)] = CCapsuleItem();
}

CTimeMachine::CCapsuleItem* CTimeMachine::get(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    // The pointer holds only until add grows the vector.
    return &m_items[static_cast<size_t>(index)];
}

CTimeMachine::CCapsuleItem const* CTimeMachine::get(int index) const {
    return const_cast<CTimeMachine*>(this)->get(index);
}

int64_t CTimeMachine::get_time() const {
    CCapsuleItem const* master = get(m_master);
    // An erased master ends here too: m_master still names its slot, but the capsule is null.
    if (master == nullptr || master->capsule == nullptr)
        return -1;
    return master->capsule->GetTime();
}

void CTimeMachine::poll() {
    // Capsules with a reader of their own go first, so that those copying from a source in the
    // second pass get this round's values.
    for (auto const& item : m_items)
        if (item.capsule != nullptr && item.capsule->IsPollable())
            item.capsule->Poll();
    for (auto const& item : m_items)
        if (item.capsule != nullptr && !item.capsule->IsPollable())
            item.capsule->Poll();
}

void CTimeMachine::reset_adj() {
    for (auto const& item : m_items)
        if (item.capsule != nullptr)
            item.capsule->Reset();
    m_syncRequest = true;
}

void CTimeMachine::capsule_set() {
    CCapsuleItem const* masterItem = get(m_master);
    if (!m_syncRequest || masterItem == nullptr || masterItem->capsule == nullptr)
        return;
    CTimeCapsuleBase* master = masterItem->capsule;

    // Best effort: without the privilege the priority stays as it was.
    HANDLE const thread = GetCurrentThread();
    int const priority = GetThreadPriority(thread);
    SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);

    master->Poll();
    int64_t const t0 = master->GetTime();
    int64_t a = t0;
    int64_t b = t0;
    // Two raw ticks of the master in scaled units: shift 3 gives 2 << 3 = 16.
    int64_t const tolerance = master->Shift() > 0 ? int64_t{2} << master->Shift() : 2;
    int failed = 0;
    bool clean = false;
    while (failed < kMaxAttempts) {
        // The last master reading opens the next window. With tolerance 2, t0 = 1000 and b = 1050
        // fail; the retry starts at a = 1050 and passes with b = 1051.
        if (failed > 0)
            a = b;
        poll();
        master->Poll();
        b = master->GetTime();
        clean = static_cast<int64_t>(static_cast<uint64_t>(b) - static_cast<uint64_t>(a)) <= tolerance;
        m_syncRequest = !clean;
        if (clean)
            break;
        ++failed;
    }

    SetThreadPriority(thread, priority);

    if (!clean) {
        TRACE(L"synch failed: master glitched %d times, diff %lld\n", failed, static_cast<long long>(a - t0));
        return;
    }
    for (auto const& item : m_items) {
        if (item.capsule == nullptr || item.master)
            continue;
        int64_t const reference = item.capsule->IsPollable() ? a : t0;
        // GetTime() already has the delay subtracted, so adding it back compares times without
        // delays. Reference 1000, master delay 0, slave time 990 and slave delay 5 give 1000 - 995
        // = 5; the slave then reads 995, its delay behind the master.
        item.capsule->Adjust((reference + master->Delay()) - (item.capsule->GetTime() + item.capsule->Delay()));
    }
}

}  // namespace ZorTimeMachine
