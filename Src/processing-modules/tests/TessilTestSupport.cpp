/*
 * Builds small module trees for tests, feeds trains into them and records what comes out. A test
 * describes the tree as list lines, which go into an application sea from which the module manager
 * creates the modules. Trains enter through the output wires of the source and end in sinks, which
 * copy the contents out and keep them under a lock for the test to read. Beside that path, a state
 * driver publishes commands as keys that a test enters and releases, and helper functions make
 * signals and trains, run reference scripts and read lists back from the sea.
 */
#include "TessilTestSupport.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "module-framework/ModuleMaker.h"

#include "Runcible/SystemControlState.h"

#include "platform/core/Resources.h"
#include "platform/core/Thread.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace tessiltest {

IMPLEMENT_DYNCREATE(CTessilSource, CRailwayStation)
IMPLEMENT_DYNCREATE(CTessilSink, CRailwayStation)
IMPLEMENT_DYNCREATE(CTessilProbe, CProcModuleBase)

namespace {

// The registered name is the first word of a module line, as in "CTessilSource Source Source"; a
// line with that class depends on this registration.
CModuleRegister g_tessilSource(RUNTIME_CLASS(CTessilSource), L"CTessilSource");
CModuleRegister g_tessilSink(RUNTIME_CLASS(CTessilSink), L"CTessilSink");
CModuleRegister g_tessilProbe(RUNTIME_CLASS(CTessilProbe), L"CTessilProbe");

// The seas live in memory for the whole program; texts are the English ones.
class TessilEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        platform::SetDefaultResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        ASSERT_TRUE(m_seas.InitMemoryOnly());
    }
    void TearDown() override { m_seas.Cleanup(); }

private:
    CSeaBase m_seas;
};

::testing::Environment* const g_tessilEnvironment = ::testing::AddGlobalTestEnvironment(new TessilEnvironment);

}  // namespace

// The same train goes to each output in turn; an output without a wire is skipped.
void CTessilSource::Send(CTrain const& train) {
    for (unsigned output = 0; output < OutputCount(); ++output)
        if (CtOutputWire* wire = OutWire(output))
            wire->SendData(train);
}

CTessilSink::CTessilSink() : CRailwayStation(false, [this](CTrain const& train) { OnTrain(train); }) {}

// Copies the contents into values of its own, so a test can look at them after the train is gone.
// All decoding is done before the lock is taken, which keeps it short for a test that is polling
// Count. Of several signals in a train only the first is kept.
void CTessilSink::OnTrain(CTrain const& train) {
    ReceivedTrain received;
    for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon) {
        received.ids.push_back(wagon->id);
        if (wagon->id == MarshalingYard::ID<CThreadSynch::Key>::id())
            received.hasKey = true;
        CMeasuringResultScalar scalar;
        if (wagon->id == MarshalingYard::ID<CMeasuringResultScalar>::id())
            if (CMeasuringResultScalar* found = CWagonBuffer<CMeasuringResultScalar>::Get(wagon, scalar))
                received.scalars.push_back(*found);
    }
    // A signal's default construction costs more than a train of results: made only for a signal.
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CSignalieee32>::id(), cursor);
    if (wagon != train.end()) {
        CSignalieee32 scratch;
        if (CSignalieee32* signal = CWagonBuffer<CSignalieee32>::Get(wagon, scratch))
            received.signal.emplace(*signal);
    }
    // The search takes the cursor along, so it is set back to the front for the second type.
    cursor = train.begin();
    wagon = train.find_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id(), cursor);
    if (wagon != train.end()) {
        CTypedSignal<uint32_t> rawScratch;
        if (CTypedSignal<uint32_t>* raw = CWagonBuffer<CTypedSignal<uint32_t>>::Get(wagon, rawScratch))
            received.raw.emplace(*raw);
    }
    // Taken here because this is the thread that delivers the train, which need not be the one
    // that reads the record.
    received.thread = ::GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(m_lock);
    m_trains.push_back(std::move(received));
}

std::vector<ReceivedTrain> CTessilSink::Trains() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_trains;
}

size_t CTessilSink::Count() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_trains.size();
}

void CTessilSink::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_trains.clear();
}

void CTessilProbe::OnTrainData(CTrain const& train) {
    Flags flags;
    flags.tso = tso_seen;
    flags.inserting = CandidateInserting();
    flags.inserted = CandidateInserted();
    flags.endOfTest = CandidateEndOfTest();
    flags.mode = CurrentMode();
    flags.vmode = CurrentVMode();
    flags.modeChanged = mode_changed;
    flags.started = measure_started;
    flags.measuring = measuring;
    flags.stopped = measure_stopped;
    // Hands the tables gathered so far to this record and leaves the member with the new record's
    // own, so they are not recorded again with the next train.
    flags.tables.swap(m_tables);
    std::lock_guard<std::mutex> lock(m_lock);
    m_flags.push_back(flags);
    (void)train;
}

std::vector<CTessilProbe::Flags> CTessilProbe::Recorded() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_flags;
}

std::vector<std::wstring> CTessilProbe::Inserts() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_inserts;
}

long CTessilProbe::OnInsertCandidate(wchar_t const* text) {
    std::lock_guard<std::mutex> lock(m_lock);
    // A null text is recorded as an empty string, since a wstring cannot be made from a null
    // pointer.
    m_inserts.emplace_back(text != nullptr ? text : L"");
    return 7;
}

Tree::~Tree() { Destroy(); }

// May run twice, from a test's TearDown and again from the destructor; the cleared flag turns the
// second run into a no-op.
void Tree::Destroy() {
    if (m_built && m_manager.RootModule() != nullptr)
        m_manager.DeleteModules();
    m_built = false;
}

// The lines have to be in the sea before the manager reads them from Root.Modules. If the sea
// cannot be created, the assertion leaves the function with m_built still false, and Destroy then
// has nothing to delete.
void Tree::Build(std::vector<std::pair<std::wstring, std::wstring>> const& lines) {
    ASSERT_TRUE(m_sea.Create());
    for (auto const& [key, line] : lines)
        m_sea.AddListLine(key.c_str(), line.c_str());
    m_manager.Create(&m_sea, L"Root.Modules");
    m_built = true;
}

// The name must belong to a built module of the class asked for, because the result of the cast is
// dereferenced directly.
CTessilSource& Tree::Source() { return *dynamic_cast<CTessilSource*>(Find(L"Source")); }
CTessilSink& Tree::Sink(wchar_t const* name) { return *dynamic_cast<CTessilSink*>(Find(name)); }

States::States() {
    // Static, so the thread is registered once for the program however many States objects the
    // tests make.
    static int const thread = CThreadSynch::ThreadSynch().RegisterThread(L"TessilTests");
    m_thread = thread;
    CCandidateMachine::CandidateMachine();
    CMeasureMachine::MeasureMachine();
    CModeMachine::ModeMachine();
    CSCSManager::SCSManager().Clear();
    // Callbacks run their delegate on the spot instead of being queued.
    CThreadSynch::ThreadSynch().Initialize([](CSimpleCallbackDataPacket const& packet) { packet.CallDelegate(); });
}

States::~States() { CThreadSynch::ThreadSynch().Terminate(); }

// Processes the command, publishes the state that results and returns the key for it, made of the
// published handle and this test thread. The state has to be processed first, as Publish takes the
// manager's current one. The caller then passes the key to Enter and Release.
CThreadSynch::Key States::Command(wchar_t const* text, long arg) {
    CSCSManager& manager = CSCSManager::SCSManager();
    EXPECT_GE(manager.ProcessCommand(CControlSequencerCommand(text, arg, -1)), 0) << platform::ToUtf8(CString(text));
    int const handle = CThreadSynch::ThreadSynch().Publish(manager.CurrentState(), CSCDelivery(), CSCDelivery());
    manager.OnPostPublish();
    return CThreadSynch::Key(handle, m_thread);
}

void States::Enter(CThreadSynch::Key const& key) { CThreadSynch::ThreadSynch().Enter(key); }

void States::Release(CThreadSynch::Key const& key) {
    CThreadSynch::ThreadSynch().Leave(key);
    CThreadSynch::ThreadSynch().NotifyFirstCall(key.Handle());
}

// With blocks above 0 the signal gets a second dimension that counts blocks. The array is shaped
// from the description before samples are written, and the copy stops at the shorter of signal and
// input. The channel, mode and other key values are defaults a test may overwrite.
CSignalieee32 MakeSignal(std::vector<float> const& samples, unsigned n, float delta, unsigned unit, unsigned blocks) {
    CDescription description;
    description.XDims(blocks > 0 ? 2 : 1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(n));
    description.X(0).delta(delta);
    description.X(0).unit() = CMeasuringUnit(unit, 0, 1, 1.0f, 0);
    if (blocks > 0) {
        description.X(1).size(static_cast<int>(blocks));
        description.X(1).delta(1.0f);
        description.X(1).unit() = CMeasuringUnit(CMeasuringUnit::muCount, 0, 1, 1.0f, 0);
    }
    description.Y(0).unit() = CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0);
    description.Y(0).AppSigId(7);
    CSignalieee32 signal(description);
    signal.reshape_array();
    for (size_t i = 0; i < signal.samples() && i < samples.size(); ++i)
        signal.begin()[i] = samples[i];
    signal.clavis().Mode(3);
    signal.clavis().Channel(4);
    signal.clavis().Location(5);
    signal.clavis().Sensor(7);
    signal.set_id(1000);
    return signal;
}

// Interleaves the channels: with two of them, sample 3 of channel 1 lands at 3 * 2 + 1 = 7. The
// words hold the bit patterns of the floats, not converted numbers. There must be a channel for
// each id, and none shorter than the first, whose length is used for all.
CTypedSignal<uint32_t> MuxOf(std::vector<std::vector<float>> const& channels, std::vector<int> const& ids, float delta,
                             unsigned id) {
    CDescription description;
    description.XDims(1);
    description.YDims(static_cast<unsigned>(ids.size()));
    size_t const n = channels.front().size();
    description.X(0).size(static_cast<int>(n));
    description.X(0).delta(delta);
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
    for (size_t c = 0; c < ids.size(); ++c) {
        description.Y(static_cast<unsigned>(c)).AppSigId(ids[c]);
        description.Y(static_cast<unsigned>(c)).kind(2);
        description.Y(static_cast<unsigned>(c)).unit() = CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0);
    }
    CTypedSignal<uint32_t> signal(description);
    signal.reshape_array();
    for (size_t c = 0; c < ids.size(); ++c)
        for (size_t i = 0; i < n; ++i)
            std::memcpy(signal.begin() + i * ids.size() + c, &channels[c][i], sizeof(float));
    signal.set_id(id);
    return signal;
}

// Null parts are left out; the others are coupled in the order signal, resampling, key, which
// tests rely on when they compare wagon ids.
CTrain MakeTrain(TrainParts const& parts) {
    CTrain train;
    if (parts.signal)
        train.couple(*parts.signal);
    if (parts.resampling)
        train.couple(*parts.resampling);
    if (parts.key)
        train.couple(*parts.key);
    return train;
}

std::string TestData() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return folder != nullptr ? folder : platform::testing::TreePath(TESSIL_TESTDATA);
}

// Passes the samples to a Python script as raw 32-bit floats and reads its result the same way.
// The script gets the input path, the output path and then the extra arguments, each quoted for
// the shell. Its error output is merged in, so a failure message shows it.
std::vector<float> RunReference(std::string const& script, std::vector<float> const& input,
                                std::vector<std::string> const& arguments) {
    platform::testing::TempFolder folder;
    std::string const in = (folder.Path() / "in.f32").string();
    std::string const out = (folder.Path() / "out.f32").string();
    {
        // The inner block closes the file, so all samples are written before the script starts.
        std::ofstream file(in, std::ios::binary);
        file.write(reinterpret_cast<char const*>(input.data()), static_cast<std::streamsize>(input.size() * 4));
    }
    std::string command = "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData() + "/" + script) + " " +
                          platform::testing::ShellQuoted(in) + " " + platform::testing::ShellQuoted(out);
    for (std::string const& argument : arguments)
        command.append(1, ' ').append(platform::testing::ShellQuoted(argument));
    std::string printed;
    int const code = platform::testing::RunCommand(command + " 2>&1", printed);
    EXPECT_EQ(code, 0) << command << "\n" << printed;
    std::ifstream file(out, std::ios::binary | std::ios::ate);
    // Opened at its end, the file tells its size: 12 bytes make 3 floats. A missing file gives an
    // empty result.
    std::vector<float> values(file ? static_cast<size_t>(file.tellg()) / 4 : 0);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * 4));
    return values;
}

// The data path is Source, wire Raw, the module under test, wire Result, Sink. Each extra output
// gets a wire and a sink of its own, numbered from 1: the first is connected through Extra1 to
// Sink1.
std::vector<std::pair<std::wstring, std::wstring>> ChannelTree(std::wstring const& cls, std::wstring const& name,
                                                               std::vector<std::wstring> const& extra) {
    std::vector<std::pair<std::wstring, std::wstring>> lines = {
        {L"Root.Modules", L"CTessilSource Source Source"}, {L"Root.Modules", cls + L" " + name + L" " + name},
        {L"Root.Modules", L"CTessilSink Sink Sink"},       {L"Source.Modules", L"CtOutputWire Out Raw 21"},
        {name + L".Modules", L"CtInputWire Input Raw 17"}, {name + L".Modules", L"CtOutputWire Output Result 21"},
        {L"Sink.Modules", L"CtInputWire In Result 17"},
    };
    for (size_t i = 0; i < extra.size(); ++i) {
        std::wstring const sink = L"Sink" + std::to_wstring(i + 1);
        std::wstring const wire = L"Extra" + std::to_wstring(i + 1);
        lines.push_back({L"Root.Modules", L"CTessilSink " + sink + L" " + sink});
        lines.push_back({name + L".Modules", L"CtOutputWire " + extra[i] + L" " + wire + L" 21"});
        lines.push_back({sink + L".Modules", L"CtInputWire In " + wire + L" 17"});
    }
    return lines;
}

std::vector<std::wstring> SeaListLines(wchar_t const* key) {
    std::vector<std::wstring> lines;
    CResourceList list(CSeaBase::ApplicationSea(), key);
    // An empty list already fails at GotoHead and gives an empty result.
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CString line;
        list.GetCurrentLine()->GetLine(line);
        lines.emplace_back(line.GetString());
    }
    return lines;
}

}  // namespace tessiltest
