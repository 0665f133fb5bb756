// Trains through configured trees: a source on the main thread, buffer wires into thread heads,
// relays to sinks on the workers; receipts of published states, back-pressure of a full ring,
// the ring's size limit, main-thread heads, configuration errors and callbacks.

#include "NodaraTestSupport.h"

#include "platform/testing/Waiting.h"

#include "module-framework/BufferWire.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/ThreadHead.h"

#include "Bellcove/SeaBase.h"

#include "Runcible/ThreadSynch.h"

#include "platform/core/Thread.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>

// A head whose worker, once held, stops between taking its wait list and waiting on it until it
// is let go.
class CHeldThreadHead : public CThreadHead {
    DECLARE_DYNCREATE(CHeldThreadHead)
public:
    // Set by the test and consumed by the worker, hence atomic. It works once per setting.
    std::atomic<bool> hold{false};
    // Both events start unsignalled and reset themselves when a wait succeeds, so one SetEvent
    // lets one wait through.
    CEvent taken{FALSE, FALSE};
    CEvent go{FALSE, FALSE};

protected:
    void OnWaitListTaken() override {
        // The exchange reads and clears the flag in one step, so the passes after the held one run
        // through without stopping.
        if (!hold.exchange(false))
            return;
        taken.SetEvent();
        // This wait has no time limit: a test that sets hold must also set go, or the worker stays
        // here and cannot be ended.
        WaitForSingleObject(go, INFINITE);
    }
};

// The runtime class made here is what the registration below ties to a name, so that a
// configuration line such as "CHeldThreadHead Head" can create this head.
IMPLEMENT_DYNCREATE(CHeldThreadHead, CThreadHead)
CModuleRegister const g_heldThreadHead(RUNTIME_CLASS(CHeldThreadHead), L"CHeldThreadHead");

namespace {

using platform::testing::PumpUntil;

using nodaratest::Fixture;
using Key = CThreadSynch::Key;

// The data of "Recording.Send" (the recording source's order).
struct SendOrder {
    unsigned int trains;
    unsigned int bytes;
    Key const* key;
};

// Asks the recorders for their reports and returns the newest line of the given sink, or an empty
// text if there is none. Earlier lines stay recorded when a test asks twice, so the search runs to
// the end and the last match wins.
std::wstring SinkReport(CModuleTreeManager& manager, seatest::ReportRecorder& reports, wchar_t const* sink) {
    manager.DoCommand(L"Recording.Report", 0, nullptr, nullptr);
    std::wstring last;
    // Matching at position 0 with " trains" behind the name keeps "Sink" from also matching the
    // lines of "SinkA".
    for (auto const& call : nodaratest::RecordedCalls(reports))
        if (call.rfind(std::wstring(sink) + L" trains", 0) == 0)
            last = call;
    return last;
}

// Gives null when the head is missing, has no submodule called In, or has one of another type.
// WaitForProcessed uses the result unchecked, so its head must have such a wire.
CtBufferWire* BufferWireOf(CModuleTreeManager& manager, wchar_t const* head) {
    CModule* module = manager.FindModule(head);
    return module != nullptr ? dynamic_cast<CtBufferWire*>(module->SubModules().FindModuleByName(L"In")) : nullptr;
}

// Runs the main thread's messages until the head's buffer wire has delivered `trains` trains.
bool WaitForProcessed(CModuleTreeManager& manager, wchar_t const* head, unsigned long trains) {
    // Messages have to be pumped while waiting, since a main-thread head delivers through them.
    // The test is for equality, so a count that has gone past the expected number does not satisfy
    // it.
    return PumpUntil([&] {
        unsigned long scheduled = 0, processed = 0;
        BufferWireOf(manager, head)->GetStatistics(scheduled, processed);
        return processed == trains;
    });
}

// Receipts of published states, by tag: how many first and last receipts came, and the thread
// that held each object last.
class Receipts {
public:
    // The service hands each callback packet to this function, which runs the delegate in it; that
    // is how the receipts reach the lambdas made in Publish.
    explicit Receipts(CThreadSynch& service) : m_service(service) {
        m_service.Initialize([](CSimpleCallbackDataPacket const& packet) { packet.CallDelegate(); });
    }
    // Ends the service that the constructor started, so whatever still uses the service must be
    // gone before this object is.
    ~Receipts() { m_service.Terminate(); }

    int Publish(int tag) {
        // Makes one recorder per kind, 'F' for the first receipt and 'L' for the last. The
        // recorders keep a pointer to this object, which must therefore outlive the receipts still
        // to come.
        auto record = [this](char kind) {
            return [this, kind](CSimpleDataPacket const& packet) {
                // The same lock guards both maps here, in Count and in LastThread, so a test can
                // ask while receipts are still coming in.
                std::lock_guard<std::mutex> lock(m_lock);
                m_seen[{kind, static_cast<int>(packet.NumArg())}]++;
                if (kind == 'L')
                    m_lastThread[static_cast<int>(packet.NumArg())] = packet.KeyArg();
            };
        };
        return m_service.Publish(CSCSVector{}, CSCDelivery(tag, record('F')), CSCDelivery(tag, record('L')));
    }
    int Count(char kind, int tag) {
        std::lock_guard<std::mutex> lock(m_lock);
        // The subscript adds a zero for a tag not seen yet, so asking early gives 0; it also
        // changes the map, so even this reader needs the lock.
        return m_seen[{kind, tag}];
    }
    int LastThread(int tag) {
        std::lock_guard<std::mutex> lock(m_lock);
        // Also gives 0 for a tag without a last receipt, so check Count for 'L' first.
        return m_lastThread[tag];
    }

private:
    CThreadSynch& m_service;
    std::mutex m_lock;
    std::map<std::pair<char, int>, int> m_seen;
    std::map<int, int> m_lastThread;
};

class ThreadHeads : public ::testing::Test {
protected:
    void TearDown() override {
        // There is no tree if its creation was never reached, and a test may already have deleted
        // the tree itself.
        if (manager.RootModule() != nullptr)
            manager.DeleteModules();
        // This sea is shared by the process; a setting such as SinkA.Delay would otherwise slow
        // the sinks of later tests.
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }

    void Build(char const* fixture) {
        ASSERT_TRUE(sea.Create(Fixture(fixture)));
        manager.Create(&sea, L"Root.Modules");
    }

    // Module-list lines: the list's key and the line.
    void Configure(std::initializer_list<std::pair<wchar_t const*, wchar_t const*>> lines) {
        for (auto const& [key, line] : lines)
            sea.AddListLine(key, line);
    }

    long Send(unsigned int trains, unsigned int bytes, Key const* key = nullptr) {
        SendOrder order{trains, bytes, key};
        // The order lies on this stack frame, so the pointer is valid only until DoCommand
        // returns.
        return manager.DoCommand(L"Recording.Send", 0, &order, nullptr);
    }

    // Members are destroyed in reverse order: the manager goes first, while the sea it was created
    // from and the recorder still exist.
    seatest::ReportRecorder reports;
    CResourceSea sea;
    CModuleTreeManager manager;
};

TEST_F(ThreadHeads, TrainsArriveOnceInOrderOnTheThreadOfTheirHeadAndEachStateGetsOneLastReceipt) {
    Build("Threads.sea");
    CThreadSynch& service = CThreadSynch::ThreadSynch();
    // The key needs a thread index for its holder, so the main thread registers before it
    // publishes anything.
    int const mainIndex = service.RegisterThread(L"TestMain");
    Receipts receipts(service);
    constexpr int kStates = 3;
    constexpr unsigned int kTrainsPerState = 400;
    for (int tag = 1; tag <= kStates; ++tag) {
        int const handle = receipts.Publish(tag);
        ASSERT_NE(handle, CThreadSynch::TsInvalidHandle);
        // The publisher holds the object while its key is on its way.
        Key const key(handle, mainIndex);
        service.Enter(key);
        EXPECT_EQ(Send(kTrainsPerState, 4096, &key), 1);
        service.Leave(key);
        service.NotifyFirstCall(handle);
    }
    // The sum only ends the wait. It would also be 3 if one state got two last receipts and
    // another none, which is why each tag is checked separately below.
    ASSERT_TRUE(
        PumpUntil([&] { return receipts.Count('L', 1) + receipts.Count('L', 2) + receipts.Count('L', 3) == 3; }));

    unsigned int const total = kStates * kTrainsPerState;
    EXPECT_EQ(SinkReport(manager, reports, L"SinkA"),
              L"SinkA trains " + std::to_wstring(total) + L" ordered 1 threads HeadA;");
    EXPECT_EQ(SinkReport(manager, reports, L"SinkB"),
              L"SinkB trains " + std::to_wstring(total) + L" ordered 1 threads HeadB;");
    auto* headA = dynamic_cast<CThreadHead*>(manager.FindModule(L"HeadA"));
    auto* headB = dynamic_cast<CThreadHead*>(manager.FindModule(L"HeadB"));
    ASSERT_NE(headA, nullptr);
    ASSERT_NE(headB, nullptr);
    for (int tag = 1; tag <= kStates; ++tag) {
        EXPECT_EQ(receipts.Count('F', tag), 1) << tag;
        EXPECT_EQ(receipts.Count('L', tag), 1) << tag;
        // Either worker may finish its trains later, so both indices are accepted; the main
        // thread's index is not.
        int const last = receipts.LastThread(tag);
        EXPECT_TRUE(last == headA->WorkerthreadThreadSynchID() || last == headB->WorkerthreadThreadSynchID()) << last;
    }
    unsigned long scheduled = 0, processed = 0;
    BufferWireOf(manager, L"HeadA")->GetStatistics(scheduled, processed);
    EXPECT_EQ(scheduled, total);
    EXPECT_EQ(processed, total);
    EXPECT_TRUE(nodaratest::TextsOfStyle(reports, PrWin::StyleAlarm).empty());
    // The tree goes while the receipts object is alive. That object ends the service when the test
    // body returns, which is before TearDown would delete the modules.
    manager.DeleteModules();
}

TEST_F(ThreadHeads, FullBlockingWireHoldsItsSenderBackInsteadOfLosingTrains) {
    // The sink takes its time; three of these trains fill a ring.
    CSeaBase::ApplicationSea()->LookupSetInt(L"SinkA.Delay", 3);
    Build("Threads.sea");
    constexpr unsigned int kTrains = 12;
    // Send returns only after all 12 trains have gone into the wire, so the scheduled count is
    // complete without a wait. A train takes 300008 bytes with its header: three need 900024 of
    // the ring's 1048576, and a fourth would need 1200032.
    Send(kTrains, 300000);
    unsigned long scheduled = 0, processed = 0;
    BufferWireOf(manager, L"HeadA")->GetStatistics(scheduled, processed);
    EXPECT_EQ(scheduled, kTrains);
    // When the last train went in, all but what the ring holds (and the one whose count is on
    // its way) had been delivered.
    EXPECT_GE(processed + 4, kTrains);
    ASSERT_TRUE(WaitForProcessed(manager, L"HeadA", kTrains));
    EXPECT_EQ(SinkReport(manager, reports, L"SinkA"), L"SinkA trains 12 ordered 1 threads HeadA;");
    EXPECT_TRUE(nodaratest::TextsOfStyle(reports, PrWin::StyleAlarm).empty());
}

TEST_F(ThreadHeads, TrainAsLargeAsTheRingIsDroppedWithItsLengthWhileOneByteLessFits) {
    Build("Threads.sea");
    // The sent train is 8 bytes of train header plus the wagon.
    Send(1, CtBufferWire::kRingSize - 1 - 8);
    // The wagon of 1048568 bytes and the 8 header bytes make exactly the 1048576 of the ring, and
    // the train is refused. The one before came to 1048575 and fits.
    Send(1, CtBufferWire::kRingSize - 8);
    ASSERT_TRUE(WaitForProcessed(manager, L"HeadB", 1));
    auto const alarms =
        reports.Containing(L"CtBufferWire::ScheduleData(): Couldn't get write buffer to fetch 1048576 bytes\n");
    ASSERT_EQ(alarms.size(), 2u) << "one per thread head";
    EXPECT_EQ(alarms[0].text,
              L"Wire 'Data' - CtBufferWire::ScheduleData(): Couldn't get write buffer to fetch 1048576 bytes\n");
    EXPECT_EQ(alarms[0].category, PrWin::CatDebugging);
    EXPECT_EQ(alarms[0].style, PrWin::StyleAlarm);
    EXPECT_EQ(SinkReport(manager, reports, L"SinkB"), L"SinkB trains 1 ordered 1 threads HeadB;");
}

TEST_F(ThreadHeads, MainThreadHeadDeliversOnTheMainThread) {
    Configure({
        {L"Root.Modules", L"CRecSource Source"},
        {L"Root.Modules", L"CThreadHeadMT Head"},
        {L"Source.Modules", L"CtOutputWire Out Data"},
        {L"Head.Modules", L"CtBufferWire In Data"},
        {L"Head.Modules", L"CtOutputWire Relay Relay"},
        {L"Head.Modules", L"CRecSink Sink"},
        {L"Sink.Modules", L"CtInputWire In Relay"},
    });
    manager.Create(&sea, L"Root.Modules");
    auto* head = dynamic_cast<CThreadHead*>(manager.FindModule(L"Head"));
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->ThisIsMainThread());
    EXPECT_EQ(head->WorkerThreadId(), 0u);
    Send(50, 100);
    // The main thread has not pumped messages since the send, so nothing may have arrived and the
    // thread list is empty. Delivery within Send itself would show here.
    EXPECT_EQ(SinkReport(manager, reports, L"Sink"), L"Sink trains 0 ordered 1 threads ");
    ASSERT_TRUE(WaitForProcessed(manager, L"Head", 50));
    EXPECT_EQ(SinkReport(manager, reports, L"Sink"), L"Sink trains 50 ordered 1 threads main;");
}

TEST_F(ThreadHeads, WirePairingErrorsAreReportedAndTheHeadWorksWithWhatItHas) {
    sea.AddListLine(L"Root.Modules", L"CThreadHead Empty");
    // The quoted text is a title, which the error message puts before the module's name. A head
    // without one, like Crowded, shows its name twice.
    sea.AddListLine(L"Root.Modules", L"CThreadHead Uneven \"Uneven head\"");
    sea.AddListLine(L"Root.Modules", L"CThreadHead Crowded");
    sea.AddListLine(L"Uneven.Modules", L"CtBufferWire In1 X");
    sea.AddListLine(L"Uneven.Modules", L"CtBufferWire In2 Y");
    sea.AddListLine(L"Uneven.Modules", L"CtOutputWire Out1 X1");
    sea.AddListLine(L"Root.Modules", L"CRecSource SrcX");
    sea.AddListLine(L"SrcX.Modules", L"CtOutputWire Out X");
    // Makes 60 complete pairs, one more than the head accepts. Each buffer wire has a source of
    // its own, so the connection count of a single source tells whether its wire was kept.
    for (int i = 0; i < 60; ++i) {
        sea.AddListLine(L"Crowded.Modules",
                        (L"CtBufferWire In" + std::to_wstring(i) + L" W" + std::to_wstring(i)).c_str());
        sea.AddListLine(L"Crowded.Modules",
                        (L"CtOutputWire Out" + std::to_wstring(i) + L" R" + std::to_wstring(i)).c_str());
        sea.AddListLine(L"Root.Modules", (L"CRecSource Src" + std::to_wstring(i)).c_str());
        sea.AddListLine((L"Src" + std::to_wstring(i) + L".Modules").c_str(),
                        (L"CtOutputWire Out W" + std::to_wstring(i)).c_str());
    }
    manager.Create(&sea, L"Root.Modules");

    EXPECT_EQ(reports.Containing(L"ThreadHead 'Empty': no sub-modules found in configuration!\n").size(), 1u);
    EXPECT_EQ(reports
                  .Containing(L"Config Error in Thread Head Uneven head (Uneven):\ninput wire list and output wire "
                              L"list differ in length!\n")
                  .size(),
              1u);
    EXPECT_EQ(reports
                  .Containing(L"Config Error in Thread Head Crowded (Crowded):\ntoo many input/output wire pairs "
                              L"(60, must be less than 59)!\n")
                  .size(),
              1u);
    auto* uneven = dynamic_cast<CThreadHead*>(manager.FindModule(L"Uneven"));
    // The wire without a partner stays in the list, only disabled. The size is asserted because
    // the next lines index both entries.
    ASSERT_EQ(uneven->BufferWires().size(), 2u);
    EXPECT_TRUE(uneven->BufferWires()[0]->IsEnabled());
    EXPECT_FALSE(uneven->BufferWires()[1]->IsEnabled()) << "an unpaired buffer wire takes no trains";

    auto* crowded = dynamic_cast<CThreadHead*>(manager.FindModule(L"Crowded"));
    // Wires In0 to In58 are kept; In59 is the surplus one, looked up by name because it is not
    // among them.
    EXPECT_EQ(crowded->BufferWires().size(), 59u);
    // The surplus wire is cut off from its senders: nothing is left in a ring nobody reads.
    auto* surplus = dynamic_cast<CtBufferWire*>(crowded->SubModules().FindModuleByName(L"In59"));
    ASSERT_NE(surplus, nullptr);
    EXPECT_FALSE(surplus->IsEnabled());
    EXPECT_FALSE(surplus->IsConnected());
    auto* lastSource = dynamic_cast<CtOutputWire*>(manager.FindModule(L"Src59")->SubModules().FindModuleByName(L"Out"));
    EXPECT_EQ(lastSource->NrConnections(), 0);
    auto* firstSource = dynamic_cast<CtOutputWire*>(manager.FindModule(L"Src0")->SubModules().FindModuleByName(L"Out"));
    EXPECT_EQ(firstSource->NrConnections(), 1);
}

TEST_F(ThreadHeads, CallbacksRegisteredFromOtherThreadsRunOnTheWorkerAndTheWaitNeverExceedsItsLimit) {
    Configure({
        {L"Root.Modules", L"CRecSource Source"},
        {L"Source.Modules", L"CtOutputWire Out Data"},
        {L"Root.Modules", L"CThreadHead Head"},
        {L"Head.Modules", L"CtBufferWire In Data"},
        {L"Head.Modules", L"CtOutputWire Relay Relay"},
    });
    manager.Create(&sea, L"Root.Modules");
    auto* head = dynamic_cast<CThreadHead*>(manager.FindModule(L"Head"));
    // The worker reports its id some time after the tree is made. Until then the id is 0, and
    // comparing it with the thread of a callback would mean nothing.
    ASSERT_TRUE(PumpUntil([&] { return head->WorkerThreadId() != 0; }));

    // Only callbacks are released: a wire's event is no callback, and its wire stays served.
    head->ReleaseCallback(head->BufferWires()[0]->DataWaitingEvent());
    Send(5, 16);
    ASSERT_TRUE(WaitForProcessed(manager, L"Head", 5));

    // The event resets itself, so one SetEvent gives one run. If it stayed signalled, the worker
    // would call again and again and the exact counts below would fail.
    CEvent fired(FALSE, FALSE);
    std::atomic<DWORD> ranOn{0};
    std::atomic<int> runs{0};
    std::thread([&] {
        EXPECT_TRUE(head->RegisterCallback(fired, [&] {
            // The id is stored before the count goes up, so once the test sees the count, the id
            // is there too.
            ranOn = GetCurrentThreadId();
            ++runs;
        }));
    }).join();
    fired.SetEvent();
    ASSERT_TRUE(PumpUntil([&] { return runs.load() == 1; }));
    EXPECT_EQ(ranOn.load(), head->WorkerThreadId());

    // This event was never registered. Releasing it must not disturb the entries that are, which
    // the second run of the other callback shows.
    CEvent stranger;
    head->ReleaseCallback(stranger);
    fired.SetEvent();
    ASSERT_TRUE(PumpUntil([&] { return runs.load() == 2; }));

    // 4 fixed handles and one wire: 59 callbacks fill the wait, the last two asked for are refused.
    std::vector<std::unique_ptr<CEvent>> events;
    // Starts at 1 for the callback registered above. 4 fixed handles, 1 wire and 59 callbacks make
    // 64, the most that one Windows wait takes, so 58 of the 60 tries succeed and 2 are refused.
    int accepted = 1;
    for (int i = 0; i < 60; ++i) {
        // Each event has its own allocation, so it stays where it is when the vector grows.
        events.push_back(std::make_unique<CEvent>());
        accepted += head->RegisterCallback(*events.back(), [] {}) ? 1 : 0;
    }
    EXPECT_EQ(accepted, 59);
    EXPECT_EQ(reports.Containing(L"no room for another callback").size(), 2u);

    std::thread([&] { head->ReleaseCallback(fired); }).join();
    fired.SetEvent();
    // A call that must not come cannot be waited for, so the worker just gets a little time in
    // which a wrong call would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(runs.load(), 2) << "a released callback is not called again";
    // The head lives on until TearDown, but these events close at the end of the test, so they are
    // released first. The two refused ones are released along with them, which does nothing, as
    // with the stranger above.
    for (auto& event : events)
        head->ReleaseCallback(*event);
}

// A callback released, and its event closed, while the worker holds a wait list with it: the
// worker goes on with the new list and still runs the callbacks registered after.
TEST_F(ThreadHeads, ACallbackReleasedWhileTheWorkerTakesItsWaitListLeavesTheWorkerServing) {
    Configure({
        {L"Root.Modules", L"CRecSource Source"},
        {L"Source.Modules", L"CtOutputWire Out Data"},
        {L"Root.Modules", L"CHeldThreadHead Head"},
        {L"Head.Modules", L"CtBufferWire In Data"},
        {L"Head.Modules", L"CtOutputWire Relay Relay"},
    });
    manager.Create(&sea, L"Root.Modules");
    auto* head = dynamic_cast<CHeldThreadHead*>(manager.FindModule(L"Head"));
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return head->WorkerThreadId() != 0; }));

    // Held by pointer so that the event can be closed in the middle of the test.
    auto going = std::make_unique<CEvent>(FALSE, FALSE);
    // The flag is set before the callback is registered, so the worker cannot slip past the stop
    // with the new list.
    head->hold = true;
    ASSERT_TRUE(head->RegisterCallback(*going, [] {}));
    // The time limit turns a worker that never stops here into a failed test instead of an endless
    // one.
    ASSERT_EQ(WaitForSingleObject(head->taken, 5000), WAIT_OBJECT_0) << "the worker took the list with the callback";
    head->ReleaseCallback(*going);
    // The stopped worker still has this handle in its list, and a Windows wait on a closed handle
    // fails. Only now may it go on, so that it meets the stale list for certain.
    going.reset();
    head->go.SetEvent();

    CEvent fired(FALSE, FALSE);
    std::atomic<int> runs{0};
    ASSERT_TRUE(head->RegisterCallback(fired, [&] { ++runs; }));
    fired.SetEvent();
    EXPECT_TRUE(PumpUntil([&] { return runs.load() == 1; }));
    Send(3, 16);
    EXPECT_TRUE(WaitForProcessed(manager, L"Head", 3)) << "the wire is still served";
    // The callback refers to the local counter, and the head outlives this test body, so it is
    // released before both locals go.
    head->ReleaseCallback(fired);
}

TEST_F(ThreadHeads, ModuleDeletedAtRunTimeIsNeitherCalledNorSentTo) {
    Build("Threads.sea");
    CModule* headB = manager.FindModule(L"HeadB");
    CModule* sinkB = manager.FindModule(L"SinkB");
    auto* relayB = dynamic_cast<CtOutputWire*>(headB->SubModules().FindModuleByName(L"Relay"));
    ASSERT_EQ(relayB->NrConnections(), 1);
    int const clients = manager.CommandDispatcher()->NrClients(L"SetSpecialMode");

    // Order matters: the module is detached from its parent, then the command carries its pointer
    // to the listeners, and only then is it deleted, since the pointer is useless afterwards.
    headB->RemoveModule(sinkB);
    manager.DoCommand(L"RemoveModuleFromTreeView", 0, sinkB, nullptr);
    delete sinkB;
    // Nothing here disconnects the wire by hand; deleting the sink must have taken its input off
    // the relay.
    EXPECT_EQ(relayB->NrConnections(), 0);
    EXPECT_EQ(manager.CommandDispatcher()->NrClients(L"SetSpecialMode"), clients - 1);
    EXPECT_EQ(manager.CommandDispatcher()->NrClients(L"Recording.Report"), 1);

    Send(20, 64);
    // The head still works through all 20 trains although its relay has no receiver left.
    ASSERT_TRUE(WaitForProcessed(manager, L"HeadB", 20));
    EXPECT_EQ(manager.DoCommand(L"SetSpecialMode", 4, nullptr, L"$FileSave"), 0);
}

}  // namespace
