// The thread-to-application module in a small wired tree: a feeding output wire, the module with
// its "Input" and "Output" wires, and receivers that note the thread they run on.

#include "legacy/SynchThreadToApp.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/RawDataWires.h"

#include "Runcible/CentralMessageService.h"
#include "platform/testing/Waiting.h"

#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpFor;
using platform::testing::PumpUntil;

// A receiver behind the module's output wire: notes data, text and thread of every call.
class Receiver : public CModule, public CCommandDispatcherClient {
public:
    explicit Receiver(long answer) : m_answer(answer) {}
    // Runs on whichever thread the wire delivers on, hence the lock. It reads a single int
    // whatever length is given, so senders must pass the address of an int; null data is noted as
    // -1 and null text as an empty string.
    long OnData(unsigned long length, void const* data, wchar_t const* text, void const*) {
        std::lock_guard<std::mutex> lock(m_mutex);
        threads.push_back(std::this_thread::get_id());
        lengths.push_back(length);
        values.push_back(data ? *static_cast<int const*>(data) : -1);
        texts.emplace_back(text ? text : L"");
        return m_answer;
    }
    size_t Calls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return threads.size();
    }
    // Open to the tests, which read these vectors without the lock, on the main thread and after
    // the senders have their answers. The entries of one call share an index.
    std::vector<std::thread::id> threads;
    std::vector<unsigned long> lengths;
    std::vector<int> values;
    std::vector<std::wstring> texts;

private:
    long m_answer;
    std::mutex m_mutex;
};

// Builds the tree that all tests share: a root with a feeder module and its output wire. Each test
// then adds the module under test and the receivers it needs, and the test's own thread plays the
// main thread.
class SynchThreadToApp : public ::testing::Test {
protected:
    SynchThreadToApp() {
        CMainThreadSynch::IsMainThread();
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        feeder = Add<CModule>(root, L"Feeder", L"Feeder");
        feed = Add<CModuleOutputWire>(*feeder, L"Out", L"Feed");
    }
    ~SynchThreadToApp() override {
        // Wires first: they leave their peers' lists while those still live.
        root.SubModules().DeleteAllModules();
    }

    // The returned pointer is borrowed: the parent's module list deletes the module. A test that
    // deletes one itself must first take it out with RemoveModule.
    template <class T, class... Args>
    T* Add(CModule& parent, wchar_t const* name, wchar_t const* display, Args&&... args) {
        T* module = new T(std::forward<Args>(args)...);
        module->SetUserIfName(display);
        module->Create(name, &parent);
        parent.AddModule(module);
        return module;
    }

    // The module with its input wire and, unless told otherwise, its output wire.
    CSynchThreadToApp* AddSynch(bool withOutput = true) {
        auto* synch = Add<CSynchThreadToApp>(root, L"Synch", L"Synch");
        // Carries the same display name as the feeder's output wire, "Feed"; the output wire below
        // and the receivers' input wires share "ToMain" in the same way.
        Add<CModuleInputWire>(*synch, L"Input", L"Feed");
        if (withOutput)
            Add<CModuleOutputWire>(*synch, L"Output", L"ToMain");
        // Comes after the wires have been added, so that the module can find them.
        synch->PostCreate();
        return synch;
    }
    Receiver* AddReceiver(long answer) {
        auto* receiver = Add<Receiver>(root, L"Receiver", L"Receiver", answer);
        auto* wire = Add<CModuleInputWire>(*receiver, L"In", L"ToMain");
        wire->Connect(receiver, AsCommandHandler(&Receiver::OnData), L"receiver", nullptr);
        return receiver;
    }
    // Sends from a worker and pumps the main thread until the worker has its answer.
    long SendFromWorker(int const& value, unsigned long length, wchar_t const* text) {
        // -100 stands for "no answer yet"; the receivers and the module answer with 0 or more in
        // these tests.
        std::atomic<long> result{-100};
        std::thread worker([&] { result = feed->SendData(&value, length, text); });
        // The worker's call is carried out by the main thread's message loop, so joining without
        // pumping first would leave both threads waiting for each other.
        EXPECT_TRUE(PumpUntil([&] { return result != -100; }));
        worker.join();
        return result;
    }
    // Sends the special mode through the dispatcher to the whole tree, as the application would.
    // Mode 3 is the one the tests use for the shutdown.
    long Mode(unsigned long mode) { return dispatcher.ProcessCommand(mcSetSpecialMode, mode, nullptr, L""); }

    // The service, the recorder and the dispatcher are declared before root, so they are destroyed
    // after it and the modules can still use them while they go.
    CCentralMessageService service;
    seatest::ReportRecorder reports;
    CCommandDispatcher dispatcher;
    CModule root;
    CModule* feeder = nullptr;
    CModuleOutputWire* feed = nullptr;
};

TEST_F(SynchThreadToApp, IsRegisteredUnderItsClassNameAndStartsWithBitmap12AndNoName) {
    std::unique_ptr<CModule> made(
        CModuleMaker::CreateModule(L"CSynchThreadToApp", L"Made", L"", L"", 30, nullptr, &dispatcher));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CSynchThreadToApp*>(made.get()), nullptr);
    EXPECT_EQ(made->ClassName(), L"CSynchThreadToApp");
    CSynchThreadToApp plain;
    EXPECT_EQ(plain.BitmapId(), 12);
    EXPECT_EQ(plain.UserIfName(), L"");
}

TEST_F(SynchThreadToApp, AnInputFromAWorkerReachesTheReceiversOnTheMainThreadAndReturnsTheirResult) {
    AddSynch();
    Receiver* first = AddReceiver(2);
    Receiver* second = AddReceiver(4);
    const int value = 77;
    // The answers 2 and 4 have no bit in common, so 6 shows that both receivers were asked.
    EXPECT_EQ(SendFromWorker(value, 3, L"wagon"), 6) << "the OR of the receivers' results";
    for (Receiver* receiver : {first, second}) {
        ASSERT_EQ(receiver->Calls(), 1U);
        EXPECT_EQ(receiver->threads[0], std::this_thread::get_id()) << "the main thread";
        EXPECT_EQ(receiver->lengths[0], 3U);
        EXPECT_EQ(receiver->values[0], 77);
        EXPECT_EQ(receiver->texts[0], L"wagon");
    }
}

TEST_F(SynchThreadToApp, AnInputFromTheMainThreadGoesOnAtOnce) {
    AddSynch();
    Receiver* receiver = AddReceiver(8);
    const int value = 5;
    // Nothing pumps: the call cannot wait for the regular callback.
    EXPECT_EQ(feed->SendData(&value, 1, L"now"), 8);
    ASSERT_EQ(receiver->Calls(), 1U);
    EXPECT_EQ(receiver->threads[0], std::this_thread::get_id());
}

TEST_F(SynchThreadToApp, WithoutAnOutputWireAnInputGives1AndWithoutReceivers0) {
    const int value = 1;
    {
        CSynchThreadToApp* synch = AddSynch(false);
        EXPECT_EQ(reports.Containing(L"Output").size(), 1U) << "the missing wire is reported";
        EXPECT_EQ(feed->SendData(&value, 1, nullptr), 1);
        EXPECT_EQ(SendFromWorker(value, 1, nullptr), 1);
        // Taken out of the tree before the delete; otherwise the fixture's destructor would delete
        // the module again. The wired module added below takes its place on the feed.
        root.RemoveModule(synch);
        delete synch;
    }
    AddSynch(true);
    // With an output wire but nobody behind it there is no answer to combine, so the result is 0
    // and not the 1 of a missing wire.
    EXPECT_EQ(feed->SendData(&value, 1, nullptr), 0);
    EXPECT_EQ(SendFromWorker(value, 1, nullptr), 0);
}

TEST_F(SynchThreadToApp, ShutdownReleasesABlockedWorkerAndLaterInputsGive1WithoutForwarding) {
    AddSynch();
    Receiver* receiver = AddReceiver(2);
    const int value = 9;
    std::atomic<long> result{-100};
    // Nothing pumps, so the worker waits in the hand-over.
    std::thread worker([&] { result = feed->SendData(&value, 1, nullptr); });
    // Gives the worker time to reach the hand-over; the unchanged -100 then shows that it is
    // really waiting.
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(result, -100);
    EXPECT_EQ(Mode(3), 0);
    // The join needs no pumping here, because the shutdown itself lets the worker go.
    worker.join();
    EXPECT_EQ(result, 1);
    // Pumps after the release, so that a call still waiting in the message queue would get its
    // chance to run and be counted.
    PumpFor(60ms);
    EXPECT_EQ(receiver->Calls(), 0U) << "the released call never runs";

    EXPECT_EQ(feed->SendData(&value, 1, nullptr), 1) << "from the main thread too";
    EXPECT_EQ(SendFromWorker(value, 1, nullptr), 1);
    // No later mode brings the forwarding back; the next input is refused as before.
    for (unsigned long other : {1UL, 2UL, 4UL, 5UL, 6UL})
        EXPECT_EQ(Mode(other), 0);
    EXPECT_EQ(SendFromWorker(value, 1, nullptr), 1) << "cancelled for good";
    EXPECT_EQ(receiver->Calls(), 0U);
}

TEST_F(SynchThreadToApp, OtherSpecialModesAnswer0AndChangeNothing) {
    AddSynch();
    Receiver* receiver = AddReceiver(2);
    // All modes tried here leave out 3, the shutdown.
    for (unsigned long mode : {0UL, 1UL, 2UL, 4UL, 5UL, 6UL, 99UL})
        EXPECT_EQ(Mode(mode), 0) << mode;
    const int value = 3;
    // The receiver's 2 comes back, so the modes above have not stopped the forwarding.
    EXPECT_EQ(SendFromWorker(value, 1, nullptr), 2);
    EXPECT_EQ(receiver->Calls(), 1U);
}

// Four workers feed one module while the tree shuts down; every worker ends, and each of its
// inputs either reached the receiver on the main thread or came back as 1. A raw-data wire
// serves one sending thread at a time, so the workers call the module's input handler itself.
TEST_F(SynchThreadToApp, FourWorkersFeedingOneModuleWhileTheTreeShutsDown) {
    CSynchThreadToApp* synch = AddSynch();
    Receiver* receiver = AddReceiver(2);
    std::atomic<bool> stop{false};
    std::atomic<int> forwarded{0};
    std::atomic<int> refused{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&, w] {
            const int value = w;
            while (!stop) {
                const long result = synch->OnInputData(1, &value, L"w", nullptr);
                // 2 is the receiver's answer and 1 the module's refusal; no other result may
                // occur.
                if (result == 2)
                    ++forwarded;
                else if (result == 1)
                    ++refused;
                else
                    ++wrong;
                // Ending at the first refusal makes each worker count exactly one, which is why
                // refused must be 4 in the end. The stop flag only ends workers that were not
                // refused.
                if (result == 1)
                    return;
            }
        });
    // Lets at least twenty inputs through first, so that the shutdown meets workers in full flow.
    // The pumping is also what carries out their calls.
    ASSERT_TRUE(PumpUntil([&] { return forwarded >= 20; }));
    EXPECT_EQ(Mode(3), 0);
    PumpFor(30ms);
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(refused, 4) << "each worker's last input after the shutdown";
    // Each answer of 2 belongs to one receiver call. An input that was refused but still delivered
    // would make the calls outnumber the forwarded ones.
    EXPECT_EQ(receiver->Calls(), static_cast<size_t>(forwarded.load()));
    for (std::thread::id id : receiver->threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // Follows the joins, as the workers call the module directly through its pointer and it must
    // outlive them.
    root.SubModules().DeleteAllModules();
}

}  // namespace
