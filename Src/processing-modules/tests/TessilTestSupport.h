#pragma once
// What the tests of the processing modules share: memory-only seas, a source and a sink module
// for module trees built from fixture lines, published test-run states as synchronisation keys,
// signals, and the Python references in testdata.

#include "processing-modules/ProcModuleBase.h"

#include "module-framework/ModuleTreeManager.h"

#include "Sibrant/ResampInfo.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signal.h"
#include "Sibrant/Signalieee32.h"

#include "Bellcove/ResourceSea.h"

#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"

#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessiltest {

// Sends the trains it is given on all its output wires, on the calling thread.
class CTessilSource : public CRailwayStation {
    DECLARE_DYNCREATE(CTessilSource)
public:
    CTessilSource() : CRailwayStation(true) {}
    void Send(CTrain const& train);
};

// What a sink received with one train.
struct ReceivedTrain {
    std::vector<uint32_t> ids;
    std::optional<CSignalieee32> signal;
    std::optional<CTypedSignal<uint32_t>> raw;
    std::vector<CMeasuringResultScalar> scalars;
    bool hasKey = false;
    unsigned long thread = 0;
};

// Keeps a copy of everything it receives.
class CTessilSink : public CRailwayStation {
    DECLARE_DYNCREATE(CTessilSink)
public:
    CTessilSink();
    std::vector<ReceivedTrain> Trains();
    size_t Count();
    void Clear();

private:
    void OnTrain(CTrain const& train);
    std::mutex m_lock;
    std::vector<ReceivedTrain> m_trains;
};

// A processing module that records its flags with every train, its table reads and inserts.
class CTessilProbe : public CProcModuleBase {
    DECLARE_DYNCREATE(CTessilProbe)
public:
    struct Flags {
        bool tso = false;
        bool inserting = false;
        bool inserted = false;
        bool endOfTest = false;
        int mode = -1;
        int vmode = -1;
        bool modeChanged = false;
        bool started = false;
        bool measuring = false;
        bool stopped = false;
        std::vector<int> tables;  // ReadTables calls during this train
        bool operator==(Flags const&) const = default;
    };

    CTessilProbe() : CProcModuleBase(0) {}
    std::vector<Flags> Recorded();
    std::vector<std::wstring> Inserts();
    using CProcModuleBase::ThreadMessageServer;
    int DialogApplies() const { return m_applies; }

protected:
    void OnTrainData(CTrain const& train) override;
    void ReadTables(int mode) override { m_tables.push_back(mode); }
    long OnInsertCandidate(wchar_t const* text) override;
    void OnNeueBasisDialogDaten() override { ++m_applies; }

private:
    std::mutex m_lock;
    std::vector<Flags> m_flags;
    std::vector<int> m_tables;
    std::vector<std::wstring> m_inserts;
    int m_applies = 0;
};

// A module tree from list lines ("Key" → lines), with the source and the sink found by name.
class Tree {
public:
    ~Tree();
    // Deletes the modules (they write their settings as they shut down).
    void Destroy();
    void Build(std::vector<std::pair<std::wstring, std::wstring>> const& lines);
    CModule* Find(wchar_t const* name) { return m_manager.FindModule(name); }
    CTessilSource& Source();
    CTessilSink& Sink(wchar_t const* name = L"Sink");
    CModuleTreeManager& Manager() { return m_manager; }

private:
    CResourceSea m_sea;
    CModuleTreeManager m_manager;
    bool m_built = false;
};

// The test-run state machines of the process with one registered thread: each command changes a
// machine, is published and yields the key of the published object.
class States {
public:
    States();
    ~States();
    // "InsertCandidate", "BeginMode" (arg: the mode), "StartAcousticMeasurement", ...
    CThreadSynch::Key Command(wchar_t const* text, long arg = 0);
    // Holds the key's object while the key travels, as a publisher does.
    void Enter(CThreadSynch::Key const& key);
    void Release(CThreadSynch::Key const& key);
    int Thread() const { return m_thread; }

private:
    int m_thread;
};

// A float signal of one channel: n samples spaced `delta` in the unit, `blocks` blocks when
// above 0 (second X axis), key channel/location/sensor, result id kept stable.
CSignalieee32 MakeSignal(std::vector<float> const& samples, unsigned n, float delta, unsigned unit,
                         unsigned blocks = 0);

// A multiplexed stream: one analog channel per application signal, interleaved, in Pa over
// seconds.
CTypedSignal<uint32_t> MuxOf(std::vector<std::vector<float>> const& channels, std::vector<int> const& ids, float delta,
                             unsigned id = 500);

// A train: the signal, optional resampling information and key, in that order.
struct TrainParts {
    CSignalieee32* signal = nullptr;
    CResampInfo* resampling = nullptr;
    CThreadSynch::Key* key = nullptr;
};
CTrain MakeTrain(TrainParts const& parts);

// Runs testdata/<script> with /usr/bin/python3: the input floats go in a file passed as the first
// argument, the floats it writes into the file of the second argument come back; further
// arguments follow. Fails the test when the script fails.
std::vector<float> RunReference(std::string const& script, std::vector<float> const& input,
                                std::vector<std::string> const& arguments);

// Writes a fixture path of testdata.
std::string TestData();

// A tree of a source, the module of the class under the name and a sink on its "Output"; each
// extra output of the module gets a sink of its own ("Sink1", "Sink2", ...).
std::vector<std::pair<std::wstring, std::wstring>> ChannelTree(std::wstring const& cls, std::wstring const& name,
                                                               std::vector<std::wstring> const& extra = {});

// The lines of a list of the application sea, in order.
std::vector<std::wstring> SeaListLines(wchar_t const* key);

// Answers every message box with OK and keeps its text and type, while it lives.
class MessageBoxRecorder {
public:
    MessageBoxRecorder() {
        m_previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            m_texts.emplace_back(text.GetString());
            m_types.push_back(type);
            return IDOK;
        });
    }
    ~MessageBoxRecorder() { platform::SetMessageBoxHook(m_previous); }
    MessageBoxRecorder(MessageBoxRecorder const&) = delete;
    MessageBoxRecorder& operator=(MessageBoxRecorder const&) = delete;
    std::vector<std::wstring> const& Texts() const { return m_texts; }
    std::vector<UINT> const& Types() const { return m_types; }

private:
    platform::MessageBoxHook m_previous;
    std::vector<std::wstring> m_texts;
    std::vector<UINT> m_types;
};

}  // namespace tessiltest
