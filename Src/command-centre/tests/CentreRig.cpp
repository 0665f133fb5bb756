/*
 * Builds a small plant around a real command centre and sequencer and drives it through the
 * dispatcher. The centre's commands travel by wire to the sequencer, and the resulting system
 * states go from an injector to a worker that logs them and can hold back its receipts. Stubs and
 * recorders take the place of the serial port, the start/stop module and the listeners to
 * broadcasts. The constructor assembles the tree completely before it sends the start sequence,
 * and the destructor undoes this in reverse. Dispatcher, seas, lake and default shop are reached
 * by all parts, so only one rig may exist at a time.
 */
#include "CentreRig.h"

#include "plc-port/serial/SerPortModule.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/ThreadHead.h"
#include "module-framework/TrainWires.h"

#include "Dunmere/Lake.h"

#include "evaluation/QEvStoreServer.h"

#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"

#include <cstdlib>
#include <filesystem>

namespace pluvettest {

// Takes the folder from the environment and falls back to "testdata", relative to the working
// directory.
std::string TestData(char const* name) {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return (std::filesystem::path(folder != nullptr ? folder : "testdata") / name).string();
}

DummyWorker::DummyWorker() : CRailwayStation(false, [this](CTrain const& train) { OnTrain(train); }) {}

// Reads the thread-synchronisation key from the train and notes the candidate, mode and measure
// state found under its handle. A train without such a key is passed over and leaves no entry.
void DummyWorker::OnTrain(CTrain const& train) {
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor);
    if (wagon == train.end())
        return;
    CThreadSynch::Key scratch(-1, -1);
    CThreadSynch::Key const* key = CWagonBuffer<CThreadSynch::Key>::Get(wagon, scratch);
    if (key == nullptr)
        return;
    CThreadSynch& synch = CThreadSynch::ThreadSynch();
    CString text;
    text.Format(L"candidate %d mode %d measure %d",
                synch.State(key->Handle(), CCandidateMachine::CandidateMachine().MyId()),
                synch.State(key->Handle(), CModeMachine::ModeMachine().MyId()),
                synch.State(key->Handle(), CMeasureMachine::MeasureMachine().MyId()));
    {
        // Held for this one entry only. The mutex is not recursive, and the same function locks it
        // again further down, so the block has to end first.
        std::lock_guard<std::mutex> lock(m_lock);
        m_seen.emplace_back(text.GetString());
    }
    if (giveFirstReceipts)
        synch.NotifyFirstCall(key->Handle());
    // Looked at under the lock that ReleaseHeld takes: an object held while the test stops holding
    // is in the list that ReleaseHeld gives back.
    std::lock_guard<std::mutex> lock(m_lock);
    if (holdReceipts) {
        // Enters the synchronisation under the handle and thread of the received key. The receipt
        // stays open until ReleaseHeld leaves with the same key, so each key in the list stands
        // for one Leave still owed.
        CThreadSynch::Key const held(key->Handle(), key->Thread());
        synch.Enter(held);
        m_held.push_back(held);
        m_heldCount = m_held.size();
    }
}

// Reads the separate counter and not the list, so a test can poll it without taking the lock.
size_t DummyWorker::HeldCount() const { return m_heldCount.load(); }

void DummyWorker::ReleaseHeld() {
    std::vector<CThreadSynch::Key> held;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Takes the list out under the lock and leaves the keys after it is released, so the
        // worker can go on meanwhile. A second call finds an empty list and does nothing, which
        // lets the destructor call this unconditionally.
        held.swap(m_held);
        m_heldCount = 0;
    }
    for (CThreadSynch::Key const& key : held)
        CThreadSynch::ThreadSynch().Leave(key);
}

namespace {

// Stands for the start/stop module by its class name.
class StartStopStub : public CModule {
public:
    void Create(CString const& name, CModule* parent) override {
        // The base class runs first, so that the class name set next is the one that stays.
        CModule::Create(name, parent);
        SetClassName(L"CStartStopMeasmt");
    }
};

}  // namespace

std::vector<std::wstring> DummyWorker::Seen() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_seen;
}

long PortStub::OnSpecialPostCreate() {
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&PortStub::OnReply), L"In", nullptr, false);
    return 0;
}

long PortStub::OnReply(unsigned long length, void const* data, wchar_t const*, void const*) {
    // The length counts wide characters, and the text is taken by length without looking for a
    // terminator. A reply without data is still entered, as an empty text, so that Line can count
    // it.
    auto const* text = static_cast<wchar_t const*>(data);
    replies.emplace_back(text != nullptr ? std::wstring(text, length) : std::wstring());
    return 1;
}

void PortStub::Send(std::wstring const& line) {
    POSITION position = nullptr;
    auto* wire = static_cast<CModuleOutputWire*>(
        SubModules().FindNextModule(position, L"Out", CModuleOutputWire::GetThisClass()));
    // Without an output wire below the stub, nothing is sent and the replies stay empty.
    if (wire != nullptr)
        wire->SendData(nullptr, static_cast<unsigned long>(line.size()), line.c_str());
}

void BroadcastRecorder::Attach(CCommandDispatcher& dispatcher) {
    // Static, because each name is also handed over as the client's context pointer and is read
    // again in OnCommand whenever the command arrives.
    static wchar_t const* const names[] = {mcPreInsertCandidate,
                                           mcModifyCandidate,
                                           mcInsertCandidate,
                                           mcInsertCandidateCompleted,
                                           mcRefreshReport,
                                           L"InhibitTimers",
                                           mcStartAudioSources,
                                           mcStopAudioSources,
                                           L"StartAcousticMeasurement",
                                           L"StopAcousticMeasurement",
                                           mcSetNormalMode,
                                           mcEndNormalMode,
                                           mcMeasureStarted,
                                           mcMeasureFinished,
                                           mcMeasureCancelled,
                                           mcMilestone,
                                           mcEndOfTest,
                                           mcAbortTestRun,
                                           mcRemoveCandidate,
                                           mcPostRemoveCandidate,
                                           mcWaveRecorderCommand,
                                           L"CandidateTypeQuery"};
    for (wchar_t const* name : names)
        dispatcher.AddClient(name, this, AsCommandHandler(&BroadcastRecorder::OnCommand), name,
                             const_cast<wchar_t*>(name));
}

// One handler serves all the commands; the context pointer tells which one came. The entry is
// name, number and, where there is one, the text, separated by blanks; without a text it ends with
// the number.
long BroadcastRecorder::OnCommand(unsigned long number, void const*, wchar_t const* text, void const* name) {
    CString line;
    line.Format(L"%s %d%s%s", static_cast<wchar_t const*>(name), static_cast<int>(number), text != nullptr ? L" " : L"",
                text != nullptr ? text : L"");
    calls.emplace_back(line.GetString());
    // Answers 0, since the recorder only listens.
    return 0;
}

std::vector<std::wstring> BroadcastRecorder::Take() {
    std::vector<std::wstring> taken;
    taken.swap(calls);
    return taken;
}

void EventRecorder::OnSequencerEvent(QEval::sequencer_events_t event, _variant_t) { events.push_back(event); }

CentreRig::CentreRig(bool withDecoder, bool withCommandsWire, bool startStop, bool serialPort,
                     std::function<void(CentreRig&)> const& populate) {
    // The shop is registered before the modules are created, so they can find it from their first
    // step on.
    CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
    CSeaBase::MessagesSea()->LookupSetBool(mcVyrSystemOK, true, 0);
    // These places are shared by the whole process, so a type name left by an earlier test is
    // removed before the centre can see it.
    CSeaBase::StatusSea()->Delete(L"FinalTypeName");
    // Settings that an earlier rig wrote back at its shutdown.
    for (wchar_t const* key :
         {L"Decoder-QuarnModus", L"Decoder-Verbose", L"CommandCentre-CommandsFrom", L"CommandCentre-Verbose",
          L"CommandCentre-SkipExtErrorInterval", L"CommandCentre-ResultExactEndsSearch",
          L"CommandCenter-DoubleInsertOption", L"CommandCentre-Optionen"})
        CSeaBase::ApplicationSea()->Delete(key);
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    dispatcher.AddClient(mcParamDbLoadCandidateParams, this, AsCommandHandler(&CentreRig::LoadParams), L"loader",
                         nullptr);
    broadcasts.Attach(dispatcher);
    centre = Add<CCommandCenter>(root, L"CommandCentre", L"Command centre");
    // The centre's side of the wire to the sequencer. Without it the sequencer's input wire of the
    // same name has no partner here.
    if (withCommandsWire)
        Add<CModuleOutputWire>(*centre, L"Commands", L"Commands");
    if (startStop)
        Add<StartStopStub>(root, L"StartStop", L"StartStop");
    sequencer = Add<CControlSequencer>(root, L"Sequencer", L"Sequencer");
    Add<CModuleInputWire>(*sequencer, L"Commands", L"Commands");
    // Injector and worker sit below one thread head and are joined by the State wire, over which
    // the trains reach OnTrain.
    auto* head = Add<CThreadHead>(root, L"Worker", L"Worker");
    injector = Add<CSystemStateInjector>(*head, L"Injector", L"Injector");
    Add<CtOutputWire>(*injector, L"Output", L"State");
    worker = Add<DummyWorker>(*head, L"Dummy", L"Dummy");
    Add<CtInputWire>(*worker, L"In", L"State");
    if (withDecoder) {
        decoder = Add<CVyrDecoder>(root, L"Decoder", L"Decoder");
        Add<CModuleInputWire>(*decoder, L"CommandInput", L"Lines");
        Add<CModuleOutputWire>(*decoder, L"CommandOutput", L"Replies");
        // Real port and stub use the same two wire names, so the decoder is set up alike in both
        // cases. Line works only with the stub, because the port pointer is set in that branch
        // alone.
        if (serialPort) {
            auto* serial = Add<CSerPortModule>(root, L"Port", L"Port");
            Add<CModuleOutputWire>(*serial, L"Output", L"Lines");
            Add<CModuleInputWire>(*serial, L"Input", L"Replies");
        } else {
            port = Add<PortStub>(root, L"Port", L"Port");
            Add<CModuleOutputWire>(*port, L"Out", L"Lines");
            Add<CModuleInputWire>(*port, L"In", L"Replies");
        }
    }
    // Runs before the start sequence, so that modules added by a test are created and post-created
    // together with the rest.
    if (populate)
        populate(*this);
    dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
    root.PostCreate();
    dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
    dispatcher.ProcessCommand(mcSetSpecialMode, 5, nullptr, mcIdle);
    // Drops what the start itself has broadcast; a test then counts from its own first command.
    broadcasts.calls.clear();
}

CentreRig::~CentreRig() {
    // Receipts still held are given back first, so that the shutdown does not meet a command that
    // waits for them.
    worker->ReleaseHeld();
    dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    // A test procedure or stand given without an insert outlives the centre.
    for (wchar_t const* key : {mcVyrSystemOK, L"OverridePlatformName"})
        CSeaBase::MessagesSea()->Delete(key);
    // Only after the shutdown, during which modules may still use the shop, and before the shop
    // itself is destroyed.
    CEvStoreServer<CResultShop>::Object().Release(0);
}

long CentreRig::LoadParams(unsigned long, void const*, wchar_t const* text, void const*) {
    std::wstring const type = text != nullptr ? text : L"";
    // Entered before any check, so a test also sees requests that fail. An empty list means that
    // loading was not even tried.
    loads.push_back(type);
    // Copies the name character by character, which suits plain ASCII type names: GBX-200 becomes
    // GBX-200.lake in the test data folder.
    std::string const file = TestData((std::string(type.begin(), type.end()) + ".lake").c_str());
    if (type.empty() || !std::filesystem::exists(file))
        return 0;
    // Cleared only once the file is known to exist, so a request for an unknown type returns 0 and
    // leaves the loaded parameters as they were.
    CParameterLake::Lake().clear();
    return CParameterLake::Lake().read(CString(file.c_str())) ? 1 : 0;
}

std::vector<std::wstring> CentreRig::Line(std::wstring const& line, size_t replies) {
    port->replies.clear();
    port->Send(line);
    // The number is a minimum to wait for. If the wait runs out, the replies received so far are
    // returned, so the caller has to compare the whole list.
    platform::testing::PumpUntil([&] { return port->replies.size() >= replies; });
    return port->replies;
}

long CentreRig::Flow(unsigned long code, wchar_t const* text, intptr_t data) {
    // The return value is the dispatcher's immediate answer. Work that the command sets going may
    // still be under way; Settle waits for that.
    return dispatcher.ProcessCommand(mcAblaufsteuerKommando, code, reinterpret_cast<void const*>(data), text);
}

bool CentreRig::Settle(std::chrono::milliseconds timeout) {
    // Settled means that the centre's pool is empty. False tells that something was still in it
    // when the time ran out.
    return platform::testing::PumpUntil([&] { return centre->Pool().empty(); }, timeout);
}

}  // namespace pluvettest
