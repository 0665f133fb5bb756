#include "Runcible/ThreadMessageServer.h"

#include "platform/testing/Waiting.h"

#include "Bellcove/PrWin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace platform::testing;

// A server with a worker thread that serves its messages, as a thread head does.
class Server : public CThreadMessageServer {
public:
    using CThreadMessageServer::MessagesEvent;
    using CThreadMessageServer::SetMainThreadMode;

    void StartWorker() {
        m_worker = std::thread([this] {
            m_workerId = std::this_thread::get_id();
            HANDLE const handles[] = {m_exit, MessagesEvent()};
            while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
                ProcessMessagesWorkerThread();
        });
    }
    void StopWorker() {
        if (!m_worker.joinable())
            return;
        m_exit.SetEvent();
        m_worker.join();
    }
    ~Server() { StopWorker(); }

    // Runs `work` on the worker thread, outside its message loop.
    void OnWorker(std::function<void()> const& work) {
        std::thread other(work);
        other.join();
    }

    std::thread::id WorkerId() const { return m_workerId; }

private:
    CEvent m_exit{FALSE, TRUE};
    std::thread m_worker;
    std::thread::id m_workerId;
};

// Trains with one raw wagon carrying a number, and optionally a synchronisation key.
class TrainOf {
public:
    explicit TrainOf(uint32_t number, CThreadSynch::Key const* key = nullptr) : m_number(number) {
        CTrain::SWagon wagon{0x4D554E42, 12, nullptr, reinterpret_cast<unsigned char*>(&m_number)};
        m_train.append(&wagon);
        if (key) {
            m_key = *key;
            CTrain::SWagon keyWagon{static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id()), 0, &m_key,
                                    nullptr};
            m_train.append(&keyWagon);
        }
    }
    CTrain const& Train() const { return m_train; }

    static uint32_t Number(CTrain const& train) {
        uint32_t number = 0;
        std::memcpy(&number, train.begin()->data, sizeof number);
        return number;
    }

private:
    uint32_t m_number;
    CThreadSynch::Key m_key{-1, -1};
    CTrain m_train;
};

// Collects what arrives and on which thread.
class Arrivals {
public:
    void Add(long value) {
        std::lock_guard lock(m_mutex);
        m_values.push_back(value);
        m_threads.push_back(std::this_thread::get_id());
    }
    std::vector<long> Values() {
        std::lock_guard lock(m_mutex);
        return m_values;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }
    size_t Count() {
        std::lock_guard lock(m_mutex);
        return m_values.size();
    }
    CThreadMessageServer::TrainCallback TrainCallback() {
        return [this](CTrain const& train) { Add(TrainOf::Number(train)); };
    }
    CThreadMessageServer::Delegate Delegate() {
        return [this](CSimpleDataPacket const& packet) { Add(packet.NumArg()); };
    }

private:
    std::mutex m_mutex;
    std::vector<long> m_values;
    std::vector<std::thread::id> m_threads;
};

bool WaitFor(Arrivals& arrivals, size_t count) {
    return PumpUntil([&] { return arrivals.Count() >= count; });
}

TEST(ThreadMessageServer, TrainsReachTheOtherSide) {
    Server server;
    server.StartWorker();
    Arrivals arrivals;
    TrainOf toWorker(1);
    server.ScheduleThreadMessage(toWorker.Train(), arrivals.TrainCallback());
    ASSERT_TRUE(WaitFor(arrivals, 1));
    EXPECT_EQ(arrivals.Threads()[0], server.WorkerId());

    server.OnWorker([&] {
        TrainOf toMain(2);
        server.ScheduleThreadMessage(toMain.Train(), arrivals.TrainCallback());
    });
    ASSERT_TRUE(WaitFor(arrivals, 2));
    EXPECT_EQ(arrivals.Values(), (std::vector<long>{1, 2}));
    EXPECT_EQ(arrivals.Threads()[1], std::this_thread::get_id());
}

TEST(ThreadMessageServer, InMainThreadModeEverythingReachesTheMainThread) {
    Server server;
    server.SetMainThreadMode(true);
    Arrivals arrivals;
    TrainOf first(1), second(2);
    server.ScheduleThreadMessage(first.Train(), arrivals.TrainCallback());
    server.SendMessagesWorkerThread(second.Train(), arrivals.TrainCallback());
    server.ScheduleWThreadMessage(CSimpleDataPacket(3, 0), arrivals.Delegate(), 1);
    ASSERT_TRUE(WaitFor(arrivals, 3));
    EXPECT_EQ(arrivals.Values(), (std::vector<long>{3, 1, 2})) << "packets before the trains of the same run";
    for (std::thread::id id : arrivals.Threads())
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(ThreadMessageServer, PriorityPacketRunsBeforeWaitingNormalPackets) {
    Server server;
    Arrivals arrivals;
    server.OnWorker([&] {
        for (long i = 1; i <= 3; ++i)
            server.ScheduleThreadMessage(CSimpleDataPacket(i, 0), arrivals.Delegate(), 0);
        server.ScheduleThreadMessage(CSimpleDataPacket(99, 0), arrivals.Delegate(), 1);
    });
    ASSERT_TRUE(WaitFor(arrivals, 4));
    EXPECT_EQ(arrivals.Values(), (std::vector<long>{99, 1, 2, 3}));
}

TEST(ThreadMessageServer, PriorityPacketArrivingDuringANormalOneRunsNext) {
    Server server;
    Arrivals arrivals;
    CThreadMessageServer::Delegate sendsPriority = [&](CSimpleDataPacket const& packet) {
        arrivals.Add(packet.NumArg());
        server.ScheduleWThreadMessage(CSimpleDataPacket(99, 0), arrivals.Delegate(), 1);
    };
    // Both normal packets are queued before the worker starts.
    server.SendMessagesWorkerThread(CSimpleCallbackDataPacket(sendsPriority, CSimpleDataPacket(1, 0)), 0);
    server.SendMessagesWorkerThread(CSimpleCallbackDataPacket(arrivals.Delegate(), CSimpleDataPacket(2, 0)), 0);
    server.StartWorker();
    ASSERT_TRUE(WaitFor(arrivals, 3));
    EXPECT_EQ(arrivals.Values(), (std::vector<long>{1, 99, 2}));
}

TEST(ThreadMessageServer, ManyTrainsAndPacketsFromTheWorkerArriveInOrder) {
    Server server;
    Arrivals trains, packets;
    constexpr long kCount = 3000;
    std::thread worker([&] {
        for (long i = 0; i < kCount; ++i) {
            TrainOf train(static_cast<uint32_t>(i));
            server.ScheduleThreadMessage(train.Train(), trains.TrainCallback());
            if (i % 10 == 0)
                server.ScheduleThreadMessage(CSimpleDataPacket(i, 0), packets.Delegate(), 0);
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return trains.Count() == kCount && packets.Count() == kCount / 10; }, 20000ms));
    worker.join();
    std::vector<long> values = trains.Values();
    for (long i = 0; i < kCount; ++i)
        ASSERT_EQ(values[i], i);
    values = packets.Values();
    for (long i = 0; i < kCount / 10; ++i)
        ASSERT_EQ(values[i], i * 10);
}

TEST(ThreadMessageServer, TrainTooLargeForTheRingIsReportedAndDropped) {
    std::vector<CString> reports;
    PrWin::OutputHandler previous =
        PrWin::InstallOutputHandler([&](PrWin::Category, PrWin::Style style, wchar_t const* text) {
            if (style == PrWin::StyleWarning)
                reports.push_back(text);
        });
    {
        Server server;
        std::vector<unsigned char> payload(12000);
        CTrain train;
        CTrain::SWagon wagon{1, static_cast<uint32_t>(payload.size() + 8), nullptr, payload.data()};
        train.append(&wagon);
        Arrivals arrivals;
        server.SendMessagesWorkerThread(train, arrivals.TrainCallback());
        EXPECT_EQ(server.WtPaternoster().written(), 0u);
    }
    PrWin::InstallOutputHandler(previous);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].Find(L"12016"), -1) << reports[0].GetString();
}

// A client without a thread head serves its worker messages through its own server.
class Client : public CThreadMessageClient {
public:
    explicit Client(CThreadMessageServer* threadServer, CThreadMessageServer* ownServer) {
        m_threadServer = threadServer;
        m_ownServer = ownServer;
    }
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override {
        main.Add(static_cast<long>(packet.IValue(0)));
    }
    void PaketFuerWorkerThread(CSimpleParameterPacket const& packet) override {
        worker.Add(static_cast<long>(packet.IValue(0)));
    }
    Arrivals main;
    Arrivals worker;
};

CSimpleDataPacket Record(int value) {
    CSimpleDataPacket packet;
    CSimpleParameterPacket writer(packet, 0, 1, 0);
    writer.SetInt(0, value);
    return packet;
}

TEST(ThreadMessageClient, ClientWithOwnServerGetsWorkerPacketsAtProcessWtMessages) {
    Server own;
    Client client(nullptr, &own);
    client.SendeDatenAnWorkerThread(Record(5));
    PumpFor(20ms);
    EXPECT_EQ(client.worker.Count(), 0u);
    client.ProcessWtMessages();
    EXPECT_EQ(client.worker.Values(), (std::vector<long>{5}));

    client.SendeDatenAnMainThread(Record(6));
    ASSERT_TRUE(WaitFor(client.main, 1));
    EXPECT_EQ(client.main.Values(), (std::vector<long>{6}));

    Client lonely(nullptr, nullptr);
    lonely.SendeDatenAnWorkerThread(Record(7));
    lonely.ProcessWtMessages();
    EXPECT_EQ(lonely.worker.Count(), 0u);
}

TEST(ThreadMessageClient, ClientOfAThreadHeadTalksThroughItsServer) {
    Server head;
    head.StartWorker();
    Client client(&head, nullptr);
    client.SendeDatenAnWorkerThread(Record(8));
    ASSERT_TRUE(PumpUntil([&] { return client.worker.Count() == 1; }));
    EXPECT_EQ(client.worker.Threads()[0], head.WorkerId());
    client.SendeDatenAnMainThread(Record(9));
    ASSERT_TRUE(WaitFor(client.main, 1));
    EXPECT_EQ(client.main.Threads()[0], std::this_thread::get_id());
}

// The synchronisation service is process-wide: its table is built once for these tests.
class SynchronisedTrains : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Threads get counters only when registered before the table is built.
        CThreadSynch& synch = CThreadSynch::ThreadSynch();
        if (synch.IsInitialized())
            synch.Terminate();
        s_thread = synch.RegisterThread(L"worker");
        synch.Initialize([](CSimpleCallbackDataPacket const& packet) { Receipts().push_back(packet.KeyArg()); });
    }
    static void TearDownTestSuite() { CThreadSynch::ThreadSynch().Terminate(); }
    static std::vector<int>& Receipts() {
        static std::vector<int> receipts;
        return receipts;
    }
    static int s_thread;
};
int SynchronisedTrains::s_thread = 0;

TEST_F(SynchronisedTrains, KeyIsEnteredWhenQueuedAndLeftAfterTheCallback) {
    CThreadSynch& synch = CThreadSynch::ThreadSynch();
    CSCSVector state{};
    int const handle = synch.Publish(state, CSCDelivery(), CSCDelivery(7, {}));
    ASSERT_NE(handle, CThreadSynch::TsInvalidHandle);
    CThreadSynch::Key const key(handle, s_thread);
    Receipts().clear();

    Server server;
    Arrivals arrivals;
    TrainOf train(1, &key);
    server.SendMessagesWorkerThread(train.Train(), arrivals.TrainCallback());
    // The server's entry is counted: ours is the second, and leaving it ends nothing.
    EXPECT_EQ(synch.Enter(key), 2);
    EXPECT_EQ(synch.Leave(key), 1);
    EXPECT_TRUE(Receipts().empty());

    server.StartWorker();
    ASSERT_TRUE(WaitFor(arrivals, 1));
    server.StopWorker();
    EXPECT_EQ(Receipts(), (std::vector<int>{s_thread})) << "the server's leave sent the last receipt";
}

TEST_F(SynchronisedTrains, KeyWithoutHandleOrThreadIsNotCounted) {
    CThreadSynch& synch = CThreadSynch::ThreadSynch();
    CSCSVector state{};
    int const handle = synch.Publish(state, CSCDelivery(), CSCDelivery());
    ASSERT_NE(handle, CThreadSynch::TsInvalidHandle);
    Receipts().clear();

    Server server;
    Arrivals arrivals;
    CThreadSynch::Key const noThread(handle, -1);
    TrainOf train(1, &noThread);
    server.SendMessagesWorkerThread(train.Train(), arrivals.TrainCallback());
    CThreadSynch::Key const key(handle, s_thread);
    EXPECT_EQ(synch.Enter(key), 1) << "the server entered nothing";
    server.StartWorker();
    ASSERT_TRUE(WaitFor(arrivals, 1));
    server.StopWorker();
    EXPECT_TRUE(Receipts().empty()) << "and left nothing";
    EXPECT_EQ(synch.Leave(key), 0);
}

}  // namespace
