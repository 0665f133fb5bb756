/*
 * Tracks which threads still hold a published copy of the system state, in a fixed table of
 * reusable slots. Threads are registered for an index and Initialize builds the table; Publish
 * then fills a free slot, Enter and Leave count holders in and out, and the Leave that brings the
 * total to zero sends the last receipt and frees the slot. Close ends an object without that
 * Leave. The table lock is taken before a row's or a counter's, and receipts go out with the row
 * lock released.
 */
#include "Runcible/ThreadSynch.h"

#include "Fundrel/CriticalSection.h"
#include "platform/core/ByteOrder.h"

// The key wagon's id is read by every library that marshals keys.
template <>
RUNCIBLE_EXPORT char const MarshalingYard::ID<CThreadSynch::Key>::m_id[4] = {'T', 'S', 'O', ' '};

// ---- Key ----

CThreadSynch::Key::Key(int handle, int thread) {
    pod().handle = handle;
    pod().thread = thread;
}

// CSerializable is a virtual base, so the class being constructed has to initialise it, not
// CPODOwner.
CThreadSynch::Key::Key(const Key& other) : CSerializable(), CPODOwner<KeyPOD>(other) {}

CThreadSynch::Key& CThreadSynch::Key::operator=(const Key& other) {
    CPODOwner<KeyPOD>::operator=(other);
    return *this;
}

CThreadSynch::Key::~Key() = default;

// The caller provides 8 bytes at target; handle 5 with thread 2 becomes 05 00 00 00 02 00 00 00.
int CThreadSynch::Key::write(void* target) const {
    platform::le::LeWriter out(static_cast<uint8_t*>(target), sizeof(KeyPOD));
    out.I32(pod().handle);
    out.I32(pod().thread);
    return static_cast<int>(out.size());
}

// ---- Service interface ----

CThreadSynch::CThreadSynch() = default;
CThreadSynch::~CThreadSynch() = default;

CThreadSynch& CThreadSynch::ThreadSynch() {
    static CThreadSynchImpl service;
    return service;
}

CSimpleDataPacket CThreadSynch::MakePacket(const Key& key) { return CSimpleDataPacket(key.Handle(), key.Thread()); }

CThreadSynch::Key CThreadSynch::UnpackFrom(const CSimpleDataPacket& packet) {
    return Key(packet.NumArg(), packet.KeyArg());
}

// ---- Implementation ----

CThreadSynchImpl::CThreadSynchImpl() = default;

CThreadSynchImpl::~CThreadSynchImpl() { Terminate(); }

int CThreadSynchImpl::RegisterThread(CString name) {
    // Held by pointer, so the addresses that counters keep stay valid when this vector grows.
    m_threads.push_back(std::make_unique<CThreadInfo>(CThreadInfo{name}));
    const CThreadInfo& info = *m_threads.back();
    // A thread registered after the table was built gets its counters now, so its keys count.
    if (m_table) {
        CCriticalSectionLock lock(m_table->lock);
        for (const std::unique_ptr<CTsoRow>& row : m_table->rows)
            AddCounter(*row, info);
    }
    return static_cast<int>(m_threads.size()) - 1;
}

void CThreadSynchImpl::AddCounter(CTsoRow& row, const CThreadInfo& thread) {
    auto counter = std::make_unique<CTsoCounter>();
    counter->thread = &thread;
    CCriticalSectionLock lock(row.lock);
    row.counters.push_back(std::move(counter));
}

void CThreadSynchImpl::Initialize(Dispatcher dispatcher) {
    ASSERT(m_table == nullptr);
    if (m_table)
        return;
    auto table = std::make_unique<CTsoTable>();
    table->rows.reserve(CTsoTable::Rows);
    for (int i = 0; i < CTsoTable::Rows; ++i) {
        auto row = std::make_unique<CTsoRow>();
        row->counters.reserve(m_threads.size());
        for (const std::unique_ptr<CThreadInfo>& thread : m_threads)
            AddCounter(*row, *thread);
        row->dispatcher = dispatcher;
        table->rows.push_back(std::move(row));
    }
    // Stored only when complete, since the other methods take a non-null table as ready for use.
    m_table = std::move(table);
}

// The registered threads stay, so a later Initialize rebuilds the counters under the same indices.
void CThreadSynchImpl::Terminate() { m_table.reset(); }

bool CThreadSynchImpl::IsInitialized() const { return m_table != nullptr; }

int CThreadSynchImpl::Publish(const CSCSVector& state, const CSCDelivery& first, const CSCDelivery& last) {
    if (!m_table)
        return TsInvalidHandle;
    // At most Rows - 1 objects are open at once.
    if (InterlockedDecrement(&m_table->freeCount) <= 0) {
        // With 99 objects open the count is 1: the decrement gives 0, is undone here, and the call
        // fails.
        InterlockedIncrement(&m_table->freeCount);
        return TsInvalidHandle;
    }
    // Objects complete out of order, so the next slot in rotation may still be open: skip it
    // rather than overwrite an object that threads still hold. A free slot exists, as the
    // free count said.
    int slot = m_table->rotation;
    for (int step = 0; step < CTsoTable::Rows; ++step) {
        // The rotation starts at -1, so the first object gets slot 0; after slot 99 the search
        // wraps to 0.
        slot = slot + 1 >= CTsoTable::Rows ? 0 : slot + 1;
        if (!m_table->rows[slot]->open.load())
            break;
    }
    m_table->rotation = slot;
    CTsoRow& row = *m_table->rows[slot];
    {
        CCriticalSectionLock rowLock(row.lock);
        row.total = 0;
        row.snapshot = state;
        row.first = first;
        row.last = last;
    }
    // Set last, because Enter accepts a key as soon as this is true and must find the total
    // already reset.
    row.open = true;
    return slot;
}

CTsoRow* CThreadSynchImpl::Row(int handle) const {
    ASSERT(m_table != nullptr);
    ASSERT(handle >= 0 && handle < CTsoTable::Rows);
    if (!m_table || handle < 0 || static_cast<size_t>(handle) >= m_table->rows.size())
        return nullptr;
    return m_table->rows[handle].get();
}

void CThreadSynchImpl::Release(int handle) {
    CTsoRow* row = Row(handle);
    if (row)
        ReleaseRow(*row);
}

void CThreadSynchImpl::ReleaseRow(CTsoRow& row) {
    ASSERT(row.total <= 0);
    // A slot that is not open was released already: counting it again would let more
    // objects open than there are slots.
    ASSERT(row.open.load());
    // The exchange lets only one of several callers free the slot. It closes the slot before the
    // count rises, so a Publish admitted by that count can find it.
    if (row.total > 0 || !row.open.exchange(false))
        return;
    const long free = InterlockedIncrement(&m_table->freeCount);
    ASSERT(free <= CTsoTable::Rows);
    (void)free;
}

void CThreadSynchImpl::Dispatch(const CTsoRow& row, const CSCDelivery& delivery, int thread) {
    const CSimpleDataPacket receipt = CSCReceipt(delivery, thread).MakePacket();
    row.dispatcher(CSimpleCallbackDataPacket(delivery.Callback(), receipt));
}

int CThreadSynchImpl::Enter(const Key& key) { return Change(key, +1); }

int CThreadSynchImpl::Leave(const Key& key) { return Change(key, -1); }

// Keeps two counts: the row's total over all threads, and the key's own thread count, which is
// returned. If thread 2 enters, then thread 0, then thread 2 again, the total is 3 and the calls
// return 1, 1 and 2; the third Leave brings the total to 0.
int CThreadSynchImpl::Change(const Key& key, int d) {
    CTsoRow* row = Row(key.Handle());
    if (!row)
        return -1;
    CCriticalSectionLock tableLock(m_table->lock);
    const int thread = key.Thread();
    // A key must name an open object and a thread with a counter; anything else would count a
    // stray holder into a slot that another command may own by now.
    ASSERT(row->open.load());
    ASSERT(thread >= 0 && static_cast<size_t>(thread) < row->counters.size());
    if (!row->open.load() || thread < 0 || static_cast<size_t>(thread) >= row->counters.size())
        return -1;
    bool lastReceipt = false;
    int lastThread = -1;
    int total = 0;
    {
        CCriticalSectionLock rowLock(row->lock);
        row->total += d;
        total = row->total;
        ASSERT(total >= 0);
        lastReceipt = d == -1 && total == 0;
        // The last receipt names the thread that entered most recently, not the one now leaving.
        lastThread = row->lastThread;
        if (d == +1)
            row->lastThread = thread;
    }
    // The dispatcher runs on the leaving thread with the table lock held, so Enter, Leave and
    // Close on other threads wait for it.
    if (lastReceipt)
        Dispatch(*row, row->last, lastThread);
    CTsoCounter& counter = *row->counters[thread];
    int count = 0;
    {
        CCriticalSectionLock counterLock(counter.lock);
        counter.count += d;
        count = counter.count;
        ASSERT(count >= 0);
    }
    // Comes after the counter update: Publish does not take the table lock and may reuse the slot
    // once it is released.
    if (total <= 0)
        ReleaseRow(*row);
    return count;
}

void CThreadSynchImpl::Close(const Key& key) {
    CTsoRow* row = Row(key.Handle());
    if (!row)
        return;
    CCriticalSectionLock tableLock(m_table->lock);
    ASSERT(row->open.load());
    if (!row->open.load())
        return;
    {
        CCriticalSectionLock rowLock(row->lock);
        ASSERT(row->total == 1);
        row->total = 0;
    }
    Dispatch(*row, row->last, -1);
    // The remaining holder sends no Leave, so the counts are cleared here; otherwise the slot's
    // next object would start with them.
    for (const std::unique_ptr<CTsoCounter>& counter : row->counters) {
        CCriticalSectionLock counterLock(counter->lock);
        counter->count = 0;
    }
    ReleaseRow(*row);
}

int CThreadSynchImpl::State(int handle, int machineId) {
    CTsoRow* row = Row(handle);
    ASSERT(machineId >= 0 && machineId < CSCSVector::Width);
    if (!row || machineId < 0 || machineId >= CSCSVector::Width)
        return 0;
    return row->snapshot.state[machineId];
}

int CThreadSynchImpl::Flags(int handle, int machineId) {
    CTsoRow* row = Row(handle);
    ASSERT(machineId >= 0 && machineId < CSCSVector::Width);
    if (!row || machineId < 0 || machineId >= CSCSVector::Width)
        return 0;
    return static_cast<int>(row->snapshot.flags[machineId]);
}

bool CThreadSynchImpl::FlagsSet(int handle, int machineId, int mask) {
    // Every bit of the mask must be set: flags 5 pass mask 4 but fail mask 6, and mask 0 always
    // passes.
    return (Flags(handle, machineId) & mask) == mask;
}

void CThreadSynchImpl::NotifyFirstCall(int handle) {
    CTsoRow* row = Row(handle);
    if (!row)
        return;
    // The row's lock, as Enter and Leave take it: they write the last thread meanwhile.
    CSCDelivery first;
    int lastThread = -1;
    {
        CCriticalSectionLock rowLock(row->lock);
        // Copied and cleared under one lock, so only one of two simultaneous calls gets this
        // delivery.
        first = row->first;
        lastThread = row->lastThread;
        row->first = CSCDelivery();
    }
    Dispatch(*row, first, lastThread);
}
