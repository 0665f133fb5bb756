#include "Runcible/ThreadSynch.h"

#include "Runcible/Train.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Key = CThreadSynch::Key;

struct Receipt {
    char kind;  // 'F' first, 'L' last
    int tag;
    int thread;
    bool operator==(const Receipt& other) const {
        return kind == other.kind && tag == other.tag && thread == other.thread;
    }
};

// A service with three registered threads whose dispatcher runs every receipt at once.
class ThreadSynch : public ::testing::Test {
protected:
    void SetUp() override {
        for (const wchar_t* name : {L"Main", L"Worker1", L"Worker2"})
            m_service.RegisterThread(name);
        m_service.Initialize([this](const CSimpleCallbackDataPacket& packet) {
            ++m_dispatched;
            packet.CallDelegate();
        });
    }

    // Publishes an object whose deliveries record their receipts under `tag`.
    int Publish(int tag, const CSCSVector& state = CSCSVector{}) {
        return m_service.Publish(state, Delivery('F', tag), Delivery('L', tag));
    }
    CSCDelivery Delivery(char kind, int tag) {
        return CSCDelivery(tag, [this, kind](const CSimpleDataPacket& packet) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_receipts.push_back({kind, static_cast<int>(packet.NumArg()), packet.KeyArg()});
        });
    }
    // Publishes and completes an object, so its slot is free again.
    int PublishAndComplete(int tag) {
        const int handle = Publish(tag);
        m_service.Enter(Key(handle, 0));
        m_service.Leave(Key(handle, 0));
        return handle;
    }
    std::vector<Receipt> Receipts() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_receipts;
    }

    CThreadSynchImpl m_service;
    std::atomic<int> m_dispatched{0};
    std::mutex m_mutex;
    std::vector<Receipt> m_receipts;
};

TEST(ThreadSynchKey, SerialisesAsTwoLittleEndianIntsAndTravelsAsAPacket) {
    Key key(5, 2);
    unsigned char bytes[8] = {};
    EXPECT_EQ(key.length(), 8u);
    EXPECT_EQ(key.write(bytes), 8);
    const unsigned char expected[8] = {5, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);

    const CSimpleDataPacket packet = CThreadSynch::MakePacket(key);
    EXPECT_EQ(packet.NumArg(), 5);
    EXPECT_EQ(packet.KeyArg(), 2);
    EXPECT_EQ(packet.DataLen(), 0u);
    const Key back = CThreadSynch::UnpackFrom(packet);
    EXPECT_EQ(back.Handle(), 5);
    EXPECT_EQ(back.Thread(), 2);

    EXPECT_EQ(MarshalingYard::ID<Key>::id(), 0x204F5354ul);
}

TEST(ThreadSynchKey, RidesAsAWagonAndIsFoundAgainAfterSerialisation) {
    Key key(-1, 7);
    Key copy(key);
    key.pod().handle = 42;
    EXPECT_EQ(copy.Handle(), -1);

    CTrain train;
    CTrain::SWagon wagon{static_cast<uint32_t>(MarshalingYard::ID<Key>::id()), 0, &key, nullptr};
    train.append(&wagon);
    std::vector<unsigned char> bytes(train.len());
    train.write(bytes.data());

    CTrain rebuilt;
    rebuilt.read(bytes.data());
    Key scratch(-1, -1);
    const Key* found = CWagonBuffer<Key>::Get(rebuilt.begin(), scratch);
    ASSERT_EQ(found, &scratch);
    EXPECT_EQ(found->Handle(), 42);
    EXPECT_EQ(found->Thread(), 7);
    EXPECT_EQ(CWagonBuffer<Key>::Get(train.begin(), scratch), &key);
}

TEST_F(ThreadSynch, HandsOutSlotsInRotation) {
    EXPECT_EQ(PublishAndComplete(0), 0);
    EXPECT_EQ(PublishAndComplete(1), 1);
    for (int i = 2; i < 99; ++i)
        PublishAndComplete(i);
    EXPECT_EQ(PublishAndComplete(99), 99);
    EXPECT_EQ(PublishAndComplete(100), 0);
}

TEST_F(ThreadSynch, FullTableRefusesThePublicationUntilAnObjectCompletes) {
    for (int i = 0; i < 99; ++i)
        ASSERT_EQ(Publish(i), i);
    EXPECT_EQ(Publish(99), CThreadSynch::TsInvalidHandle);
    EXPECT_EQ(Publish(99), CThreadSynch::TsInvalidHandle);

    m_service.Enter(Key(5, 1));
    m_service.Leave(Key(5, 1));
    const int handle = Publish(100);
    EXPECT_NE(handle, CThreadSynch::TsInvalidHandle);
    // The only free slots are 5 and the never used 99; an open object must not be reused.
    EXPECT_TRUE(handle == 5 || handle == 99) << handle;
    EXPECT_EQ(Publish(101), CThreadSynch::TsInvalidHandle);
}

TEST_F(ThreadSynch, ObjectStillOpenAfterAWholeRotationIsNotOverwritten) {
    CSCSVector held{};
    held.state[3] = 1234;
    held.flags[3] = 1;
    const int open = Publish(7000, held);
    ASSERT_EQ(open, 0);
    m_service.Enter(Key(open, 1));
    for (int i = 1; i < 100; ++i)
        PublishAndComplete(i);
    // The rotation is back at slot 0, which is still held.
    const int next = Publish(8000);
    EXPECT_NE(next, open);
    EXPECT_EQ(m_service.State(open, 3), 1234);
    EXPECT_TRUE(m_service.FlagsSet(open, 3, 1));

    m_receipts.clear();
    m_service.Leave(Key(open, 1));
    EXPECT_EQ(Receipts(), (std::vector<Receipt>{{'L', 7000, 1}}));
}

TEST_F(ThreadSynch, EnterThenLeaveSendsOneLastReceiptAndFreesTheSlot) {
    for (int i = 0; i < 4; ++i)
        Publish(i);
    EXPECT_EQ(m_service.Enter(Key(3, 1)), 1);
    EXPECT_TRUE(Receipts().empty());
    EXPECT_EQ(m_service.Leave(Key(3, 1)), 0);
    EXPECT_EQ(Receipts(), (std::vector<Receipt>{{'L', 3, 1}}));
    // Freed: a stray leave on it neither counts nor sends again.
    EXPECT_EQ(m_service.Leave(Key(3, 1)), -1);
    EXPECT_EQ(Receipts().size(), 1u);
}

TEST_F(ThreadSynch, LastReceiptNamesTheThreadThatEnteredLast) {
    const int handle = Publish(11);
    EXPECT_EQ(m_service.Enter(Key(handle, 1)), 1);
    EXPECT_EQ(m_service.Enter(Key(handle, 2)), 1);
    EXPECT_EQ(m_service.Enter(Key(handle, 2)), 2);
    EXPECT_EQ(m_service.Leave(Key(handle, 1)), 0);
    EXPECT_EQ(m_service.Leave(Key(handle, 2)), 1);
    EXPECT_TRUE(Receipts().empty());
    EXPECT_EQ(m_service.Leave(Key(handle, 2)), 0);
    EXPECT_EQ(Receipts(), (std::vector<Receipt>{{'L', 11, 2}}));
}

TEST_F(ThreadSynch, CloseSendsTheLastReceiptWithoutThreadAndResetsTheCounters) {
    const int handle = Publish(20);
    m_service.Enter(Key(handle, 1));
    m_service.Close(Key(handle, 1));
    EXPECT_EQ(Receipts(), (std::vector<Receipt>{{'L', 20, -1}}));
    // Round the rotation back to the same slot: its counter for thread 1 starts at 0 again.
    for (int i = 1; i < 100; ++i)
        PublishAndComplete(100 + i);
    ASSERT_EQ(Publish(21), handle);
    EXPECT_EQ(m_service.Enter(Key(handle, 1)), 1);
}

TEST_F(ThreadSynch, FirstReceiptIsSentOnce) {
    const int handle = Publish(30);
    m_service.Enter(Key(handle, 2));
    m_service.NotifyFirstCall(handle);
    m_service.NotifyFirstCall(handle);
    EXPECT_EQ(Receipts(), (std::vector<Receipt>{{'F', 30, 2}}));
    m_service.Leave(Key(handle, 2));
    EXPECT_EQ(Receipts(), (std::vector<Receipt>{{'F', 30, 2}, {'L', 30, 2}}));
}

TEST_F(ThreadSynch, SnapshotFlagsMarkOnlyTheMachineTheCommandChanged) {
    CSCSManager& manager = CSCSManager::SCSManager();
    CMeasureMachine& measure = CMeasureMachine::MeasureMachine();
    CModeMachine& mode = CModeMachine::ModeMachine();
    ASSERT_GE(manager.ProcessCommand(CControlSequencerCommand(L"BeginMode", 4, -1)), 0);
    ASSERT_EQ(manager.ProcessCommand(CControlSequencerCommand(L"StartAcousticMeasurement", 0, -1)), measure.MyId());
    const int handle = Publish(40, manager.CurrentState());
    manager.OnPostPublish();
    manager.ProcessCommand(CControlSequencerCommand(L"StopAcousticMeasurement", 0, -1));

    EXPECT_TRUE(m_service.FlagsSet(handle, measure.MyId(), 1));
    EXPECT_FALSE(m_service.FlagsSet(handle, mode.MyId(), 1));
    EXPECT_EQ(m_service.Flags(handle, measure.MyId()), 1);
    EXPECT_EQ(m_service.State(handle, measure.MyId()), 2);
    EXPECT_EQ(m_service.State(handle, mode.MyId()), 4);
}

TEST_F(ThreadSynch, KeysOutsideTheTableOrItsThreadsChangeNothing) {
    const int handle = Publish(50);
    EXPECT_EQ(m_service.Enter(Key(100, 0)), -1);
    EXPECT_EQ(m_service.Enter(Key(-1, 0)), -1);
    EXPECT_EQ(m_service.Enter(Key(handle, 3)), -1);
    EXPECT_EQ(m_service.Enter(Key(handle, -1)), -1);
    EXPECT_EQ(m_service.State(100, 0), 0);
    EXPECT_EQ(m_service.Enter(Key(handle, 0)), 1);
    EXPECT_EQ(m_service.Leave(Key(handle, 0)), 0);
    EXPECT_EQ(Receipts(), (std::vector<Receipt>{{'L', 50, 0}}));
}

TEST_F(ThreadSynch, ThreadRegisteredAfterInitializeIsCountedToo) {
    const int late = m_service.RegisterThread(L"Late");
    EXPECT_EQ(late, 3);
    const int handle = Publish(60);
    EXPECT_EQ(m_service.Enter(Key(handle, late)), 1);
    EXPECT_EQ(m_service.Leave(Key(handle, late)), 0);
    EXPECT_EQ(Receipts(), (std::vector<Receipt>{{'L', 60, late}}));
}

TEST_F(ThreadSynch, SecondInitializeKeepsTheTableAndTerminateEndsIt) {
    const int handle = Publish(70);
    m_service.Enter(Key(handle, 1));
    m_service.Initialize([](const CSimpleCallbackDataPacket&) {});
    EXPECT_EQ(m_service.Leave(Key(handle, 1)), 0);
    EXPECT_EQ(Receipts(), (std::vector<Receipt>{{'L', 70, 1}}));

    EXPECT_TRUE(m_service.IsInitialized());
    m_service.Terminate();
    EXPECT_FALSE(m_service.IsInitialized());
    EXPECT_EQ(Publish(71), CThreadSynch::TsInvalidHandle);
}

TEST_F(ThreadSynch, ConcurrentHoldersSendExactlyOneLastReceipt) {
    for (int round = 0; round < 50; ++round) {
        const int handle = Publish(round);
        // The publisher holds the object while it hands it on, as the protocol does.
        m_service.Enter(Key(handle, 0));
        std::vector<std::thread> holders;
        for (int t = 1; t <= 2; ++t) {
            m_service.Enter(Key(handle, t));
            holders.emplace_back([this, handle, t] {
                for (int i = 0; i < 200; ++i) {
                    m_service.Enter(Key(handle, t));
                    m_service.Leave(Key(handle, t));
                }
                m_service.Leave(Key(handle, t));
            });
        }
        m_service.Leave(Key(handle, 0));
        for (std::thread& holder : holders)
            holder.join();
    }
    const auto receipts = Receipts();
    ASSERT_EQ(receipts.size(), 50u);
    for (int round = 0; round < 50; ++round) {
        EXPECT_EQ(receipts[round].kind, 'L');
        EXPECT_EQ(receipts[round].tag, round);
    }
    EXPECT_EQ(m_dispatched, 50);
}

TEST(ThreadSynchService, UninitializedServiceRefusesPublication) {
    CThreadSynchImpl service;
    EXPECT_FALSE(service.IsInitialized());
    EXPECT_EQ(service.Publish(CSCSVector{}, CSCDelivery(), CSCDelivery()), CThreadSynch::TsInvalidHandle);
    EXPECT_EQ(service.RegisterThread(L"A"), 0);
    EXPECT_EQ(service.RegisterThread(L"B"), 1);
}

TEST(ThreadSynchService, ReceiptWithoutDispatcherFailsAsAnEmptyFunctionCall) {
    CThreadSynchImpl service;
    service.RegisterThread(L"Only");
    service.Initialize(CThreadSynch::Dispatcher());
    const int handle = service.Publish(CSCSVector{}, CSCDelivery(), CSCDelivery());
    ASSERT_EQ(handle, 0);
    EXPECT_EQ(service.Enter(Key(handle, 0)), 1);
    EXPECT_THROW(service.Leave(Key(handle, 0)), std::bad_function_call);
    EXPECT_THROW(service.NotifyFirstCall(handle), std::bad_function_call);
}

}  // namespace
