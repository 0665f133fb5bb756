// A synchronisation object published on the main thread rides as a wagon through two worker
// threads, each counted in before the train is queued to it and out after it handled it; the
// receipts come back to the main thread.

#include "Runcible/SCSClient.h"
#include "Runcible/ThreadController.h"
#include "Runcible/ThreadPaternoster.h"
#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"

#include "platform/core/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace {

using Key = CThreadSynch::Key;

// Receipts dispatched off the main thread wait here until the main thread runs them.
class MainThreadQueue {
public:
    void Push(const CSimpleCallbackDataPacket& packet) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets.push_back(packet);
        m_arrived.notify_all();
    }
    // Runs queued packets on the calling (main) thread until `done` or a time-out.
    bool RunUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_arrived.wait_until(lock, end, [this] { return !m_packets.empty(); }))
                return false;
            CSimpleCallbackDataPacket packet = m_packets.front();
            m_packets.pop_front();
            lock.unlock();
            packet.CallDelegate();
        }
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<CSimpleCallbackDataPacket> m_packets;
};

// A worker that takes trains from its ring, reads the key with its own state client and hands
// the train on to the next worker, if any.
class Stage : public CThreadController {
public:
    Stage(CThreadSynch& service, int index) : m_service(service), m_index(index), m_ring(1 << 16, true, false) {
        m_client.RegisterAll();
    }
    ~Stage() override { Terminate(); }

    void Start(const CString& name) { Launch(name); }
    bool Stop() { return Terminate(); }

    // The sender's side: the receiving thread is counted in before the train is queued.
    void Send(const CTrain& train, const Key& key) {
        m_service.Enter(Key(key.Handle(), m_index));
        void* block = m_ring.write(train.len());
        ASSERT_NE(block, nullptr);
        train.write(block);
        m_ring.commit_write();
        m_inputEvent.SetEvent();
    }

    Stage* next = nullptr;
    CSCSClient m_client;
    bool sawMeasureStart = false;

protected:
    UINT Thread() override {
        while (true) {
            WaitForInputData(INFINITE);
            CTrain train;
            while (train.read(m_ring)) {
                Handle(train);
                m_ring.commit_read();
            }
        }
    }

private:
    void Handle(const CTrain& train) {
        Key scratch(-1, -1);
        CTrain::SWagon const* cursor = train.begin();
        CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<Key>::id(), cursor);
        const Key* key = CWagonBuffer<Key>::Get(wagon == train.end() ? nullptr : wagon, scratch);
        if (!key)
            return;
        const Key held(key->Handle(), key->Thread());
        if (m_client.Process(held))
            sawMeasureStart = m_client.State(CMeasureMachine::MeasureMachine()).state == 2;
        if (next)
            next->Send(train, held);
        m_service.Leave(Key(held.Handle(), m_index));
    }

    CThreadSynch& m_service;
    int m_index;
    CThreadPaternoster m_ring;
};

TEST(SynchObjectFlow, ObjectTravelsThroughTwoWorkersAndItsReceiptsReturnOnTheMainThread) {
    CThreadSynch& service = CThreadSynch::ThreadSynch();
    const int mainIndex = service.RegisterThread(L"FlowMain");
    const int firstIndex = service.RegisterThread(L"FlowFirst");
    const int secondIndex = service.RegisterThread(L"FlowSecond");
    const DWORD mainThread = GetCurrentThreadId();
    MainThreadQueue queue;
    service.Initialize([&](const CSimpleCallbackDataPacket& packet) {
        if (GetCurrentThreadId() == mainThread)
            packet.CallDelegate();
        else
            queue.Push(packet);
    });

    // Machines exist before the state clients follow them.
    CMeasureMachine::MeasureMachine();
    Stage first(service, firstIndex);
    Stage second(service, secondIndex);
    first.next = &second;
    first.Start(L"FlowFirst");
    second.Start(L"FlowSecond");

    struct Seen {
        char kind;
        int tag;
        int thread;
        DWORD on;
    };
    std::vector<Seen> receipts;
    auto record = [&](char kind) {
        return [&, kind](const CSimpleDataPacket& packet) {
            receipts.push_back({kind, static_cast<int>(packet.NumArg()), packet.KeyArg(), GetCurrentThreadId()});
        };
    };

    CSCSManager& manager = CSCSManager::SCSManager();
    ASSERT_GE(manager.ProcessCommand(CControlSequencerCommand(L"StartAcousticMeasurement", 0, 17)), 0);
    const int handle =
        service.Publish(manager.CurrentState(), CSCDelivery(17, record('F')), CSCDelivery(17, record('L')));
    ASSERT_NE(handle, CThreadSynch::TsInvalidHandle);
    manager.OnPostPublish();

    // The publisher holds the object while it puts the key on its way.
    Key key(handle, mainIndex);
    service.Enter(key);
    CTrain train;
    CTrain::SWagon wagon{static_cast<uint32_t>(MarshalingYard::ID<Key>::id()), 0, &key, nullptr};
    train.append(&wagon);
    first.Send(train, key);
    // The first receipt goes out while the publisher still holds the object: once it leaves,
    // the workers may be done at once and send the last receipt.
    service.NotifyFirstCall(handle);
    service.Leave(key);

    ASSERT_TRUE(queue.RunUntil([&] { return receipts.size() == 2; }));
    ASSERT_EQ(receipts.size(), 2u);
    EXPECT_EQ(receipts[0].kind, 'F');
    EXPECT_EQ(receipts[1].kind, 'L');
    EXPECT_EQ(receipts[1].tag, 17);
    // The second worker entered the object last.
    EXPECT_EQ(receipts[1].thread, secondIndex);
    for (const Seen& receipt : receipts)
        EXPECT_EQ(receipt.on, mainThread);
    EXPECT_TRUE(second.sawMeasureStart);
    EXPECT_TRUE(first.sawMeasureStart);

    EXPECT_TRUE(first.Stop());
    EXPECT_TRUE(second.Stop());
    service.Terminate();
}

}  // namespace
