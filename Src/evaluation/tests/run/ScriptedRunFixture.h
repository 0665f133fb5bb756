#pragma once
// The tree of the scripted test runs and the script of one test object: mode 3 of
// testdata/sequencer.lake, whose requested measurements are three final scalars, a spectrum of
// instrument 2500, a scalar track and a spectrogram track.

#include "PublishedStates.h"
#include "RunTestSupport.h"

#include "evaluation/CommandCenterServer.h"
#include "evaluation/QEvStoreServer.h"

#include "module-framework/BufferWire.h"
#include "module-framework/ThreadHead.h"

#include "Runcible/SystemControlState.h"

#include "Dunmere/Lake.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace runtest {

inline constexpr int kRunMode = 3;
const QClavis kRunScalar(kRunMode, 1001, 1, 5, 150, 1);  // bounds 10 to 100, error code 12
const QClavis kRunScalar2(kRunMode, 1001, 1, 5, 150, 2);
const QClavis kRunScalar4(kRunMode, 1001, 1, 5, 150, 4);
const QClavis kRunSpectrum(kRunMode, 2500, 1, 5, 170, 1);
const QClavis kRunTrack(kRunMode, 2001, 1, 2, 152, 7);
const QClavis kRunCurveTrack(kRunMode, 3500, 1, 5, 180, 1);
inline constexpr int64_t kRunFarPosition = (int64_t(1) << 32) + 1;

// Chimney: three clean measurements of the mode teach the spectrum, a fourth has a peak.
enum class RunObject {
    Good,
    ScalarAboveBound,
    Chimney,
    Cancelled,
    MissingSpectrum
};

// One line of a script: an event with its mode, a test-run key, or the object's results.
struct RunStep {
    enum Kind {
        Event,
        Key,
        Results
    } kind;
    QEval::sequencer_events_t event = QEval::se_none;
    wchar_t const* command = nullptr;
    long arg = 0;
};

inline std::vector<RunStep> RunScript(RunObject object) {
    std::vector<RunStep> steps = {
        {RunStep::Event, QEval::se_insert_automatic, nullptr, 0},
        {RunStep::Key, QEval::se_none, CCandidateMachine::InsertCandidate, 0},
        {RunStep::Event, QEval::se_insert_candidate, nullptr, 0},
        {RunStep::Key, QEval::se_none, CModeMachine::BeginMode, kRunMode},
        {RunStep::Event, QEval::se_begin_mode, nullptr, kRunMode},
    };
    int const measurements = object == RunObject::Chimney ? 4 : 1;
    for (int m = 0; m < measurements; ++m) {
        steps.push_back({RunStep::Key, QEval::se_none, CMeasureMachine::StartAcousticMeasurement, 0});
        steps.push_back({RunStep::Event, QEval::se_begin_measurement, nullptr, kRunMode});
        steps.push_back({RunStep::Results, QEval::se_none, nullptr, m});
        if (object == RunObject::Cancelled)
            steps.push_back({RunStep::Event, QEval::se_cancel_measurement, nullptr, kRunMode});
        steps.push_back({RunStep::Key, QEval::se_none, CMeasureMachine::StopAcousticMeasurement, 0});
        steps.push_back({RunStep::Event, QEval::se_end_measurement, nullptr, kRunMode});
    }
    std::vector<RunStep> const end = {
        {RunStep::Event, QEval::se_end_mode, nullptr, kRunMode},
        {RunStep::Key, QEval::se_none, CModeMachine::EndMode, 0},
        {RunStep::Key, QEval::se_none, CCandidateMachine::EndOfTest, 0},
        {RunStep::Event, QEval::se_end_of_test, nullptr, 0},
    };
    steps.insert(steps.end(), end.begin(), end.end());
    return steps;
}

class ScriptedRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The project, and with it the sequencer's "History" folder, lies in a fresh folder.
        verdantest::WriteBytes(ProjectFolder() / "app.sea", "ProjectName: Gearbox\n");
        ASSERT_TRUE(m_seas.InitAppDirect(m_folder.File("project/app.sea")));
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(LakeFile().wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        // Missing requested measurements count with error code 1 ("System error").
        CSeaBase::ApplicationSea()->LookupSetInt(L"Terminal-ErrorCode", 1, 0);
        CSeaBase::ApplicationSea()->SetLine(L"Sequencer-Params", L"1 0 xxx 0 0 0 0 0 0 1 1 50 1 0 0 0 1 0 1 1");
        Configure(*CSeaBase::ApplicationSea());
        ASSERT_TRUE(m_tree.Create());
        for (auto const& [key, line] : TreeLines())
            m_tree.AddListLine(key, line);
        BuildTree();
    }
    // Settings of a test, before the tree is built.
    virtual void Configure(CResourceSea&) {}
    // The parameter data and the tree lines; a test of a longer chain brings its own.
    virtual std::filesystem::path LakeFile() const { return verdantest::Fixture("sequencer.lake"); }
    using TreeLine = std::pair<wchar_t const*, wchar_t const*>;
    virtual std::vector<TreeLine> TreeLines() const { return kTreeLines; }

    // The modules of the tree lines, created, post-created and found.
    void BuildTree() {
        m_manager.Create(&m_tree, L"Root.Modules");
        m_sent = 0;
        m_finals = dynamic_cast<CRunFeeder*>(m_manager.FindModule(L"FeederF"));
        m_tracks = dynamic_cast<CRunFeeder*>(m_manager.FindModule(L"FeederT"));
        m_station = dynamic_cast<CMainStation*>(m_manager.FindModule(L"Station"));
        m_sequencer = dynamic_cast<CQEvSequencer*>(m_manager.FindModule(L"Sequencer"));
        m_packets = dynamic_cast<CRunPackets*>(m_manager.FindModule(L"Packets"));
        m_main = dynamic_cast<CThreadHead*>(m_manager.FindModule(L"Main"));
        ASSERT_TRUE(m_finals && m_tracks && m_station && m_sequencer && m_packets && m_main);
        m_states = std::make_unique<verdantest::PublishedStates>();
    }

    std::filesystem::path ProjectFolder() const { return m_folder / "project"; }

    void TearDown() override {
        m_states.reset();
        if (m_manager.RootModule() != nullptr)
            m_manager.DeleteModules();
        m_instance.PurgeTables();
        m_seas.Cleanup();
        CParameterLake::Lake().clear();
    }

    // Sends on the worker's path and waits until the main thread head delivered everything.
    void Send(CTrain const& train, bool triggered = false) {
        (triggered ? m_tracks : m_finals)->Send(train);
        ++m_sent;
        ASSERT_TRUE(platform::testing::PumpUntil([this] {
            unsigned long processed = 0;
            for (CtBufferWire* wire : m_main->BufferWires()) {
                unsigned long scheduled = 0;
                unsigned long done = 0;
                wire->GetStatistics(scheduled, done);
                processed += done;
            }
            return processed == m_sent;
        }));
    }

    void SendKey(wchar_t const* command, long arg) {
        CThreadSynch::Key key = m_states->Command(command, arg);
        CThreadSynch::ThreadSynch().Enter(key);
        CTrain train;
        train.couple(key);
        Send(train);
        CThreadSynch::ThreadSynch().Leave(key);
    }

    // The measurement's number counts from 0.
    void SendResults(RunObject object, long measurement) {
        CMeasuringResultScalar scalar =
            MakeScalar(kRunScalar, object == RunObject::ScalarAboveBound ? 150.0f : m_goodScalar);
        scalar.set_point().def(1, 20);
        scalar.set_point()[1] = 1234.0f;
        CMeasuringResultScalar scalar2 = MakeScalar(kRunScalar2, 60.0f);
        CMeasuringResultScalar scalar4 = MakeScalar(kRunScalar4, 61.0f);
        std::vector<float> lines = {1, 2, 3, 4, 5, 6, 7, 8};
        if (object == RunObject::Chimney && measurement == 3)
            lines[4] = 40.0f;
        CSignalieee32 spectrum = MakeSpectrum(kRunSpectrum, lines);
        CTrain finals;
        finals.couple(scalar);
        finals.couple(scalar2);
        finals.couple(scalar4);
        if (object != RunObject::MissingSpectrum)
            finals.couple(spectrum);
        Send(finals);
        CMeasuringResultScalar near = MakeScalar(kRunTrack, 70.0f, 3, 1);
        CMeasuringResultScalar far = MakeScalar(kRunTrack, 71.0f, 3, kRunFarPosition);
        CSignalieee32 curve = MakeSpectrum(kRunCurveTrack, {1, 1, 2, 2}, 3, 5);
        CTrain tracks;
        tracks.couple(near);
        tracks.couple(far);
        tracks.couple(curve);
        Send(tracks, true);
    }

    // An automatic insert whose first measurement of the mode puts the first scalar above its
    // bound.
    void FailTheFirstMeasurement() {
        auto event = [](QEval::sequencer_events_t e, int mode) {
            CCommandCenterServer::Server().Message(e, _variant_t(mode));
        };
        event(QEval::se_insert_automatic, 0);
        event(QEval::se_insert_candidate, 0);
        event(QEval::se_begin_mode, kRunMode);
        event(QEval::se_begin_measurement, kRunMode);
        SendResults(RunObject::ScalarAboveBound, 0);
        event(QEval::se_end_measurement, kRunMode);
    }

    void Run(RunObject object) {
        for (RunStep const& step : RunScript(object)) {
            if (step.kind == RunStep::Event)
                CCommandCenterServer::Server().Message(step.event, _variant_t(static_cast<int>(step.arg)));
            else if (step.kind == RunStep::Key)
                SendKey(step.command, step.arg);
            else
                SendResults(object, step.arg);
        }
    }

    CResultShop& Shop() { return m_sequencer->ResultShop(); }
    std::vector<std::pair<QClavis, int>> Errors() {
        std::vector<std::pair<QClavis, int>> out;
        for (auto const& [key, error] : Shop().ErrorList())
            out.emplace_back(key, error.Code);
        return out;
    }

    // Two paths, final and triggered, each from a feeder on the main thread through a relay on
    // the worker thread head to the station's input under the main thread head.
    static inline std::vector<TreeLine> const kTreeLines = {
        {L"Root.Modules", L"CRunFeeder FeederF"},
        {L"Root.Modules", L"CRunFeeder FeederT"},
        {L"Root.Modules", L"CThreadHead Worker"},
        {L"Root.Modules", L"CThreadHeadMT Main"},
        {L"Root.Modules", L"CQEvSequencer Sequencer"},
        {L"Root.Modules", L"CRunLearnFileDlg LearnFile"},
        {L"FeederF.Modules", L"CtOutputWire Out ScriptF"},
        {L"FeederT.Modules", L"CtOutputWire Out ScriptT"},
        {L"Worker.Modules", L"CtBufferWire InF ScriptF"},
        {L"Worker.Modules", L"CtBufferWire InT ScriptT"},
        {L"Worker.Modules", L"CtOutputWire RelayF WorkerF"},
        {L"Worker.Modules", L"CtOutputWire RelayT WorkerT"},
        {L"Worker.Modules", L"CRunRelay SourceF"},
        {L"Worker.Modules", L"CRunRelay SourceT"},
        {L"SourceF.Modules", L"CtInputWire In WorkerF"},
        {L"SourceF.Modules", L"CtOutputWire Out ResultsF"},
        {L"SourceT.Modules", L"CtInputWire In WorkerT"},
        {L"SourceT.Modules", L"CtOutputWire Out ResultsT"},
        {L"Main.Modules", L"CtBufferWire InF ResultsF"},
        {L"Main.Modules", L"CtBufferWire InT ResultsT"},
        {L"Main.Modules", L"CtOutputWire RelayF DeliveredF"},
        {L"Main.Modules", L"CtOutputWire RelayT DeliveredT"},
        {L"Main.Modules", L"CMainStation Station"},
        {L"Main.Modules", L"CRunPackets Packets"},
        {L"Station.Modules", L"CtInputWire FinalInput DeliveredF"},
        {L"Station.Modules", L"CtInputWire TriggeredInput DeliveredT"},
        {L"Station.Modules", L"CModuleOutputWire TrackQuinterOutput Quinter"},
        {L"Packets.Modules", L"CModuleInputWire In Quinter"},
    };

    verdantest::TempFolder m_folder;
    CSeaBase m_seas;
    CQtParamInstance m_instance;
    CResourceSea m_tree;
    CModuleTreeManager m_manager;
    std::unique_ptr<verdantest::PublishedStates> m_states;
    CRunFeeder* m_finals = nullptr;
    CRunFeeder* m_tracks = nullptr;
    CMainStation* m_station = nullptr;
    CQEvSequencer* m_sequencer = nullptr;
    CRunPackets* m_packets = nullptr;
    CThreadHead* m_main = nullptr;
    unsigned long m_sent = 0;
    // The first scalar of every object but the one above its bound.
    float m_goodScalar = 50.0f;
};

}  // namespace runtest
