#pragma once
// Thread-synchronisation objects: a published copy of the test-run state whose key rides as a
// wagon with the data through every thread. Each thread the key reaches is counted in and out;
// when the count returns to zero the object sends its last receipt and its slot is free again.

#include "Runcible/SimpleDataPacket.h"
#include "Runcible/SystemControlState.h"

#include "Fundrel/PODs.h"

#include "platform/core/CString.h"
#include "platform/core/Sync.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "Runcible/RuncibleExport.h"

class RUNCIBLE_EXPORT CThreadSynch {
public:
    static constexpr int TsInvalidHandle = -1;

    // The key of one object: its slot and the index of a registered thread (-1: none).
    struct KeyPOD {
        int32_t handle;
        int32_t thread;
    };

    // A wagon with the tag "TSO "; serialised as handle and thread, little-endian.
    class Key : public CPODOwner<KeyPOD> {
    public:
        Key(int handle, int thread);
        Key(const Key& other);
        Key& operator=(const Key& other);
        ~Key() override;

        int write(void* target) const override;

        int Handle() const { return pod().handle; }
        int Thread() const { return pod().thread; }
    };

    using Dispatcher = std::function<void(CSimpleCallbackDataPacket const&)>;

    // The one implementation, made on first call.
    static CThreadSynch& ThreadSynch();

    // NumArg = handle, KeyArg = thread, no text.
    static CSimpleDataPacket MakePacket(const Key& key);
    static Key UnpackFrom(const CSimpleDataPacket& packet);

    // Indices 0, 1, 2 ... in call order.
    virtual int RegisterThread(CString name) = 0;
    // Builds the table; the dispatcher gets every receipt.
    virtual void Initialize(Dispatcher dispatcher) = 0;
    virtual void Terminate() = 0;
    virtual bool IsInitialized() const = 0;
    // Opens an object with a copy of the state; TsInvalidHandle when none is free.
    virtual int Publish(const CSCSVector& state, const CSCDelivery& first, const CSCDelivery& last) = 0;
    virtual void Release(int handle) = 0;
    // Count the key's thread into or out of the key's object; return that thread's new count.
    virtual int Enter(const Key& key) = 0;
    virtual int Leave(const Key& key) = 0;
    // Ends an object that only one holder still has open.
    virtual void Close(const Key& key) = 0;
    // The object's snapshot of the state vector.
    virtual int State(int handle, int machineId) = 0;
    virtual int Flags(int handle, int machineId) = 0;
    virtual bool FlagsSet(int handle, int machineId, int mask) = 0;
    // Sends the first receipt, once per publication.
    virtual void NotifyFirstCall(int handle) = 0;
    virtual ~CThreadSynch();

protected:
    CThreadSynch();
};

template <>
char const MarshalingYard::ID<CThreadSynch::Key>::m_id[4];

struct RUNCIBLE_EXPORT CThreadInfo {
    CString name;
};

struct RUNCIBLE_EXPORT CTsoCounter {
    const CThreadInfo* thread = nullptr;  // owned by the service's thread list
    int count = 0;
    CCriticalSection lock;
};

// One object.
struct RUNCIBLE_EXPORT CTsoRow {
    int total = 0;
    CCriticalSection lock;
    // One per registered thread, by thread index; the lock of each stays where it is.
    std::vector<std::unique_ptr<CTsoCounter>> counters;
    CSCDelivery first;
    CSCDelivery last;
    CSCSVector snapshot{};
    int lastThread = -1;
    CThreadSynch::Dispatcher dispatcher;
    // Between Publish and Release; a slot still open is never handed out again.
    std::atomic<bool> open{false};
};

class RUNCIBLE_EXPORT CTsoTable {
public:
    static constexpr int Rows = 100;

    std::vector<std::unique_ptr<CTsoRow>> rows;
    int rotation = -1;
    long volatile freeCount = Rows;
    CCriticalSection lock;
};

class RUNCIBLE_EXPORT CThreadSynchImpl : public CThreadSynch {
public:
    CThreadSynchImpl();
    ~CThreadSynchImpl() override;

    int RegisterThread(CString name) override;
    void Initialize(Dispatcher dispatcher) override;
    void Terminate() override;
    bool IsInitialized() const override;
    int Publish(const CSCSVector& state, const CSCDelivery& first, const CSCDelivery& last) override;
    void Release(int handle) override;
    int Enter(const Key& key) override;
    int Leave(const Key& key) override;
    void Close(const Key& key) override;
    int State(int handle, int machineId) override;
    int Flags(int handle, int machineId) override;
    bool FlagsSet(int handle, int machineId, int mask) override;
    void NotifyFirstCall(int handle) override;

private:
    // Null (after a failed assertion) for a handle outside the table.
    CTsoRow* Row(int handle) const;
    int Change(const Key& key, int d);
    void ReleaseRow(CTsoRow& row);
    static void Dispatch(const CTsoRow& row, const CSCDelivery& delivery, int thread);
    static void AddCounter(CTsoRow& row, const CThreadInfo& thread);

    std::unique_ptr<CTsoTable> m_table;
    std::vector<std::unique_ptr<CThreadInfo>> m_threads;
};
