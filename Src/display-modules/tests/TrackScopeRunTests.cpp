// The track scope fed by the scripted test runs of the evaluation library: the measuring
// station's "TrackQuinterOutput" reaches the scope's "Input" wire, the scope draws from the
// sequencer's track stores into the stand-in plot view.

#include "display-modules/track/TrackChoice.h"
#include "display-modules/track/TrackScopeModule.h"
#include "platform/testing/BuildPaths.h"

#include "ScopeTestSupport.h"
#include "ScriptedRunFixture.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvLimitShop.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "Runcible/SimpleDataPacket.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

CClavis TrackKey(QClavis const& key, int mode) {
    CClavis out(key.part[0], key.part[1], key.part[2], key.part[3], key.part[4], key.part[5]);
    out.Mode(mode);
    return out;
}

class TrackScopeRun : public runtest::ScriptedRun {
protected:
    std::vector<TreeLine> TreeLines() const override {
        std::vector<TreeLine> lines = kTreeLines;
        lines.push_back({L"Main.Modules", L"CTrackScopeModule Track"});
        lines.push_back({L"Track.Modules", L"CModuleInputWire Input Quinter"});
        return lines;
    }
    // The run's parameter data, with the curve track on the scalar track's trigger (the original
    // gives it none, so it has no interval to draw along), and that trigger of one dimension
    // unless the test wants a grid.
    std::filesystem::path LakeFile() const override {
        std::string text = verdantest::ReadBytes(std::filesystem::path(platform::testing::TreePath(VERDAN_TESTDATA)) /
                                                 "sequencer.lake");
        std::string const table = "<TIpCalcParameter>: {\n";
        size_t const at = text.find(table);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            text.insert(at + table.size(), "\t180 1 1\n");
        std::string const xRow = "\t3 1 2 22 2 3000 1000 100 0 2 0 -1 0\n";
        if (m_emptyX && text.find(xRow) != std::string::npos)
            text.replace(text.find(xRow), xRow.size(), "\t3 1 2 22 2 3000 1000 0 0 2 0 -1 0\n");
        // For a line the scalar track gets a trigger of its own: the run trigger's second dimension alone.
        std::string const calc = "\t152 1 1\n";
        std::string const trigger = "<TTriggerParam>: {\n";
        size_t const param = text.find(calc);
        EXPECT_NE(param, std::string::npos);
        if (!m_grid && param != std::string::npos) {
            text.replace(param, calc.size(), "\t152 1 3\n");
            text.insert(text.find(trigger) + trigger.size(), "\t3 3 2 22 2 3000 1000 100 0 2 0 -1 0\n");
            std::string const parameter = "\t152 2001 \"Track max\" 3 0 0\n";
            size_t const mode = text.find(parameter);
            EXPECT_NE(mode, std::string::npos);
            if (mode != std::string::npos)
                text.replace(mode, parameter.size(),
                             "\t152 2001 \"Track max\" " + std::to_string(m_evalMode) + " 0 0\n");
            // Its limits: the polygons 7 (lower) and 8 (upper).
            std::string const limits = "<TLimCValue>: {\n";
            text.insert(text.find(limits) + limits.size(), "\t3 2001 1 2 152 7 1 7 8 0 -1\n");
        }
        std::filesystem::path const file = m_folder / "tracks.lake";
        verdantest::WriteBytes(file, text);
        return file;
    }
    // The scripted run makes the seas of its project: whatever seas the process has wait aside.
    // The run trigger's second dimension: 1000 to 3000 in steps of 100.
    static constexpr float kTriggerStart = 1000.0f, kTriggerStep = 100.0f, kTriggerStop = 3000.0f;
    // The second dimension of the trigger stays (a grid) or goes (a line).
    bool m_grid = false;
    // The grid's x dimension gets a step of 0: a grid of no columns.
    bool m_emptyX = false;
    // The scalar track's evaluation mode (3: upper and lower limit).
    int m_evalMode = 3;

    void SetUp() override {
        m_aside = CSeaBase::TakeTable();
        runtest::ScriptedRun::SetUp();
        track = dynamic_cast<CTrackScopeModule*>(m_manager.FindModule(L"Track"));
        ASSERT_NE(track, nullptr);
    }
    // The scope connected and opened, with the scalar track, its limit and mean, and the curve track.
    void Open() {
        track->OnSetSpecialMode(1, nullptr, nullptr, nullptr);
        track->AddTrack(TrackKey(runtest::kRunTrack, 0), false);
        track->AddTrack(TrackKey(runtest::kRunTrack, CTrackScopeModule::typeLimit), false);
        track->AddTrack(TrackKey(runtest::kRunCurveTrack, 0), true);
        track->ViewZeigen();
        ASSERT_TRUE(track->Ready());
    }
    void TearDown() override {
        runtest::ScriptedRun::TearDown();
        CSeaBase::PutTable(std::move(m_aside));
    }
    void SendPacket(std::vector<int> const& ints) {
        CSimpleDataPacket packet;
        CSimpleParameterPacket writer(packet, 0, static_cast<unsigned char>(ints.size()), 0);
        for (unsigned i = 0; i < ints.size(); ++i)
            writer.SetInt(i, ints[i]);
        track->OnTrackData(1, &packet, nullptr, nullptr);
    }

    CSeaBase::Table m_aside;
    CModuleRegister m_trackClass{RUNTIME_CLASS(CTrackScopeModule), L"CTrackScopeModule"};
    panorettest::ScopedWindows hook;
    panorettest::StandInView& view = hook.windows.view;
    CTrackScopeModule* track = nullptr;
};

TEST_F(TrackScopeRun, PointsOfTheStationsTrackOutputAreDrawnFromTheStores) {
    Open();
    Run(runtest::RunObject::Good);
    ASSERT_EQ(track->CurrentMode(), runtest::kRunMode) << "the station's packet of the begun mode";
    CQtParamInstance names;
    std::wstring const scalarName = std::wstring(names.LocationName(runtest::kRunTrack.part[3])) + L" " +
                                    names.InstrumentParamName(runtest::kRunTrack.part[4]);
    panorettest::ViewCurve const* scalar = view.Named(scalarName);
    ASSERT_NE(scalar, nullptr) << "the scalar track by its location and parameter names";
    EXPECT_FALSE(scalar->grid);
    EXPECT_EQ(scalar->deliveries, 2) << "registered at the first point, new data at the second";
    // Both points lie on the first trigger dimension's step 1 (the far one differs in the third slice).
    EXPECT_EQ(scalar->values, (std::vector<float>{1000.0f, 70.0f, 1000.0f, 71.0f}));
    STrackKurve entry;
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0), &entry));
    EXPECT_EQ(entry.mode, runtest::kRunMode);
    EXPECT_FALSE(entry.reload);
    EXPECT_EQ(std::wstring(entry.name), scalarName);
    EXPECT_FLOAT_EQ(entry.xStart, kTriggerStart);
    EXPECT_FLOAT_EQ(entry.xStep, kTriggerStep);
    EXPECT_FLOAT_EQ(entry.xStop, kTriggerStop);
    ASSERT_EQ(view.ranges.count(1), 1u) << "the first drawn scalar track set the x axis";
    EXPECT_DOUBLE_EQ(view.ranges[1].first, kTriggerStart);
    EXPECT_DOUBLE_EQ(view.ranges[1].second, kTriggerStop);
    EXPECT_EQ(view.preparedForTracks, 1);

    STrackKurve curve;
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunCurveTrack, 0), &curve));
    ASSERT_GE(curve.curve, 0) << "the curve track was drawn as an array";
    panorettest::ViewCurve const& array = view.curves.at(curve.curve);
    EXPECT_TRUE(array.array);
    ASSERT_EQ(array.xlen, 4u) << "the run's curve of four lines";
    ASSERT_EQ(array.ylen, 1u);
    EXPECT_EQ(std::vector<float>(array.values.begin() + 1, array.values.end()), (std::vector<float>{1, 1, 2, 2}));
    ASSERT_EQ(view.ranges.count(2), 1u) << "auto x: the curve track's interval on the y axis";
    EXPECT_DOUBLE_EQ(view.ranges[2].first, kTriggerStart);
    EXPECT_DOUBLE_EQ(view.ranges[2].second, kTriggerStop);

    // A later curve of the same track is appended to the array.
    QClavis const c = runtest::kRunCurveTrack;
    SendPacket({c.part[0], c.part[1], c.part[2], c.part[3], c.part[4], c.part[5], 5});
    EXPECT_EQ(view.curves.at(curve.curve).ylen, 2u);
    EXPECT_EQ(view.curves.at(curve.curve).deliveries, 2);
}

TEST_F(TrackScopeRun, AStepPacketOfTheCurrentModeChangesNothingAnotherModeReloadsEveryTrack) {
    Open();
    Run(runtest::RunObject::Good);
    int const registrations = view.registrations;
    int const newData = view.newData;
    SendPacket({runtest::kRunMode, 0, 0, 0, 0, 0});
    EXPECT_EQ(view.registrations, registrations);
    EXPECT_EQ(view.newData, newData);
    STrackKurve entry;
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0), &entry));
    EXPECT_FALSE(entry.reload);

    SendPacket({runtest::kRunMode + 1, 0, 0, 0, 0, 0});
    EXPECT_EQ(track->CurrentMode(), runtest::kRunMode + 1);
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0), &entry));
    EXPECT_TRUE(entry.reload) << "the next point rebuilds from the store";
    ASSERT_GE(entry.curve, 0);
    EXPECT_TRUE(view.curves.at(entry.curve).values.empty()) << "emptied at the change of test step";
    STrackKurve curve;
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunCurveTrack, 0), &curve));
    EXPECT_GE(view.wiped, 1) << "a curve track's pane is wiped";

    // The next point of the track (in the run's mode) rebuilds it, the following one only regenerates.
    QClavis const k = runtest::kRunTrack;
    SendPacket({k.part[0], k.part[1], k.part[2], k.part[3], k.part[4], k.part[5], 1});
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0), &entry));
    EXPECT_FALSE(entry.reload);
    EXPECT_EQ(entry.mode, runtest::kRunMode);
    EXPECT_FALSE(view.curves.at(entry.curve).values.empty());
    float const start = entry.xStart;
    SendPacket({k.part[0], k.part[1], k.part[2], k.part[3], k.part[4], k.part[5], 1});
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0), &entry));
    EXPECT_EQ(entry.xStart, start);
}

TEST_F(TrackScopeRun, PacketsAreIgnoredWhileTheFrameIsClosedAndColoursSurviveReopening) {
    Open();
    Run(runtest::RunObject::Good);
    STrackKurve entry;
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0), &entry));
    ASSERT_GE(entry.curve, 0);
    view.KurvenFarbeSetzen(entry.curve, 9);
    view.KurvenPaneSetzen(entry.curve, 2);
    hook.windows.Close(*track);
    EXPECT_FALSE(track->Ready());
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0), &entry));
    EXPECT_EQ(entry.curve, -1);
    EXPECT_EQ(entry.colour, 9);
    EXPECT_EQ(entry.pane, 2);
    int const registrations = view.registrations;
    QClavis const k = runtest::kRunTrack;
    SendPacket({k.part[0], k.part[1], k.part[2], k.part[3], k.part[4], k.part[5], 1});
    EXPECT_EQ(view.registrations, registrations) << "closed: not handled";

    view.curves.clear();
    track->ViewZeigen();
    SendPacket({k.part[0], k.part[1], k.part[2], k.part[3], k.part[4], k.part[5], 1});
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0), &entry));
    ASSERT_GE(entry.curve, 0);
    EXPECT_EQ(view.curves.at(entry.curve).colour, 9);
    EXPECT_EQ(view.curves.at(entry.curve).pane, 2);
}

TEST_F(TrackScopeRun, ShortAndHostilePacketsAreRefused) {
    Open();
    Run(runtest::RunObject::Good);
    int const registrations = view.registrations;
    int const newData = view.newData;
    for (std::vector<int> const& ints : std::vector<std::vector<int>>{
             {}, {3}, {3, 2001, 1, 2, 152}, {-7, 99999, -1, 0x7FFFFFFF, 5, 6, -1}, {3, 3500, 1, 5, 180, 1, 0x12345}}) {
        SendPacket(ints);
    }
    EXPECT_EQ(view.registrations, registrations);
    EXPECT_LE(view.newData, newData + 1) << "only the curve track's packet reaches a curve";
    EXPECT_EQ(track->CurrentMode(), runtest::kRunMode);
}

TEST_F(TrackScopeRun, WindowCommandsSettingsAndTheFramesEnd) {
    panorettest::StandInWindows& windows = hook.windows;
    Open();
    EXPECT_EQ(windows.titles, std::vector<std::wstring>{L"Track"});
    EXPECT_EQ(view.loaded, std::vector<std::wstring>{L"Track"}) << "the scope's settings under the module name";
    EXPECT_EQ(view.ownerText, CString(L"Data sources..."));
    track->OnPopupDialog();
    EXPECT_EQ(windows.broughtToFront, 1);
    EXPECT_EQ(windows.opened, 1);
    Run(runtest::RunObject::Good);

    // Removing an entry of an open scope unregisters its curve and keeps its colour.
    STrackKurve curve;
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunCurveTrack, 0), &curve));
    ASSERT_GE(curve.curve, 0);
    view.KurvenFarbeSetzen(curve.curve, 11);
    int const withdrawn = view.withdrawn;
    track->RemoveTrack(TrackKey(runtest::kRunCurveTrack, 0), false);
    EXPECT_EQ(view.withdrawn, withdrawn + 1);
    EXPECT_FALSE(track->FindTrack(TrackKey(runtest::kRunCurveTrack, 0)));
    EXPECT_EQ(track->AllTracks().at(TrackKey(runtest::kRunCurveTrack, 0)).colour, 11);

    // "$FileSave": the open state and the entries that are not removed.
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    CResourceSea* application = CSeaBase::ApplicationSea();
    ASSERT_TRUE(preferences && application);
    track->OnSetSpecialMode(4, nullptr, nullptr, nullptr);
    EXPECT_TRUE(preferences->LookupGetBool(L"Track-BeimStartOffen", 0, false));
    EXPECT_EQ(windows.positionsSaved, 1);
    EXPECT_EQ(view.saved, std::vector<std::wstring>{L"Track"});
    CResourceList list(static_cast<CResourceSea const*>(application), L"Track-Input");
    std::vector<std::pair<int, int>> lines;
    for (list.GotoHead(); list.IsValid(); list.GotoNext())
        lines.emplace_back(list.GetCurrentLine()->GetInt(0), list.GetCurrentLine()->GetInt(6));
    // In key order, each put at the head: the limit entry first.
    EXPECT_EQ(lines, (std::vector<std::pair<int, int>>{{runtest::kRunTrack.part[1], CTrackScopeModule::typeLimit},
                                                       {runtest::kRunTrack.part[1], CTrackScopeModule::typeMeasured}}))
        << "the removed curve track is left out";

    // The frame's end keeps colours and panes, forgets the curves and writes the open state
    // by the program's exit.
    for (bool exiting : {false, true}) {
        SCOPED_TRACE(exiting);
        if (!track->FrameOpen())
            track->ViewZeigen();
        windows.exiting = exiting;
        track->OnUserIfCommand(0);
        EXPECT_FALSE(track->FrameOpen());
        EXPECT_FALSE(track->Ready());
        EXPECT_EQ(preferences->LookupGetInt(L"Track-BeimStartOffen", 0, -1), exiting ? 1 : 0);
        for (auto const& [key, entry] : track->AllTracks())
            EXPECT_EQ(entry.curve, -1);
    }
    track->OnUpdateUserIfCommand(0, nullptr);
    EXPECT_FALSE(windows.lastCheck);

    // The choice dialog from the context menu and the plot's owner item, from user level 2.
    for (int level : {1, 2}) {
        CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", level, 0);
        int const before = windows.trackChoices;
        track->ProcessContextMenu(1);
        track->ProcessContextMenu(2);
        EXPECT_EQ(windows.trackChoices, before + (level >= 2 ? 1 : 0)) << level;
    }

    // Preferences switched: with the open state stored the frame opens again.
    preferences->LookupSetBool(L"Track-BeimStartOffen", true, 0);
    track->OnPreferencesChanging(1, nullptr, nullptr, nullptr);
    EXPECT_TRUE(track->FrameOpen());
    EXPECT_TRUE(track->Ready());
    track->OnPreferencesChanging(0, nullptr, nullptr, nullptr);
    EXPECT_FALSE(track->Ready()) << "packets wait until the preferences are in";
    track->OnPreferencesChanging(1, nullptr, nullptr, nullptr);
    EXPECT_TRUE(track->Ready());
    preferences->LookupSetBool(L"Track-BeimStartOffen", false, 0);
    track->OnPreferencesChanging(1, nullptr, nullptr, nullptr);
    EXPECT_FALSE(track->FrameOpen());
}

// The run's trains come through the worker thread head while the main thread closes and opens
// the frame and changes the test step between the script's lines (under ThreadSanitizer too).
TEST_F(TrackScopeRun, TheFrameClosesAndTheStepChangesWhileTheRunsPacketsArrive) {
    Open();
    int line = 0;
    for (int object = 0; object < 3; ++object)
        for (runtest::RunStep const& step : runtest::RunScript(runtest::RunObject::Good)) {
            if (step.kind == runtest::RunStep::Event)
                CCommandCenterServer::Server().Message(step.event, _variant_t(static_cast<int>(step.arg)));
            else if (step.kind == runtest::RunStep::Key)
                SendKey(step.command, step.arg);
            else
                SendResults(runtest::RunObject::Good, step.arg);
            if (++line % 3 == 0)
                track->OnUserIfCommand(0);
            else
                SendPacket({line % 2 == 0 ? runtest::kRunMode : runtest::kRunMode + 1, 0, 0, 0, 0, 0});
        }
    // Whatever the order, every registered curve is the view's and a closed frame has none.
    for (auto const& [key, entry] : track->AllTracks()) {
        if (!track->FrameOpen()) {
            EXPECT_EQ(entry.curve, -1);
        } else if (entry.curve >= 0) {
            EXPECT_EQ(view.curves.count(entry.curve), 1u);
        }
    }
    if (!track->FrameOpen())
        track->ViewZeigen();
    SendPacket({runtest::kRunMode, 0, 0, 0, 0, 0});
    Run(runtest::RunObject::Good);
    STrackKurve entry;
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0), &entry));
    ASSERT_GE(entry.curve, 0) << "drawn again once the frame is open";
    EXPECT_FALSE(view.curves.at(entry.curve).values.empty());
}

// The rows against the run's parameter data (sequencer.lake: instrument 2001 "Level track",
// 3500 "Spectrogram", channel 1 "Housing", signal 7 "Time", signal 1 without a name).
TEST_F(TrackScopeRun, ChoiceRowsFollowTheTablesAndTheSignalChoice) {
    Open();
    struct Case {
        std::set<int> signals;
        bool ids;
        std::vector<std::wstring> texts;
    };
    std::vector<Case> const cases = {
        {{1, 7}, false, {L"Level track Housing, Time", L"Gear 1 Track max", L"Spectrogram Housing, ", L"Bearing Map"}},
        {{1, 7},
         true,
         {L"Level track [2001] Housing [1], Time [7]", L"Gear 1 [2] Track max [152]",
          L"Spectrogram [3500] Housing [1],  [1]", L"Bearing [5] Map [180]"}},
        {{7}, false, {L"Level track Housing, Time", L"Gear 1 Track max"}},
        {{}, false, {}},
    };
    for (Case const& c : cases) {
        std::vector<std::wstring> texts;
        for (panoret::TrackRow const& row : panoret::TrackRows(m_instance, *track, c.signals, c.ids)) {
            texts.emplace_back(row.what.GetString());
            texts.emplace_back(row.where.GetString());
        }
        EXPECT_EQ(texts, c.texts) << c.signals.size() << " signals, ids " << c.ids;
    }
    std::vector<panoret::TrackRow> const rows = panoret::TrackRows(m_instance, *track, {1, 7}, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, TrackKey(runtest::kRunTrack, 0));
    EXPECT_TRUE(rows[0].shown);
    EXPECT_FALSE(rows[0].curveTrack);
    EXPECT_TRUE(rows[0].limit) << "the fixture's limit entry";
    EXPECT_FALSE(rows[0].mean);
    EXPECT_EQ(rows[1].key, TrackKey(runtest::kRunCurveTrack, 0));
    EXPECT_TRUE(rows[1].curveTrack) << "3500: no limit and mean boxes";
}

TEST_F(TrackScopeRun, TicksActAtOnceAndTheTrackBoxTakesItsLimitAndMean) {
    Open();
    Run(runtest::RunObject::Good);
    CQtParamInstance names;
    std::wstring const base = std::wstring(names.LocationName(runtest::kRunTrack.part[3])) + L" " +
                              names.InstrumentParamName(runtest::kRunTrack.part[4]);
    panoret::TrackRow row = panoret::TrackRows(m_instance, *track, {7}, false).at(0);
    // The mean box: drawn at once.
    panoret::TrackTicked(*track, row, panoret::kMeanColumn, true);
    EXPECT_NE(view.Named(base + L" mean"), nullptr);
    row = panoret::TrackRows(m_instance, *track, {7}, false).at(0);
    EXPECT_TRUE(row.mean);
    // The track box off: track, limit and mean go, their boxes stay ticked in the row.
    panoret::TrackTicked(*track, row, 0, false);
    EXPECT_EQ(view.Named(base), nullptr);
    EXPECT_EQ(view.Named(base + L" mean"), nullptr);
    for (int type : {CTrackScopeModule::typeMeasured, CTrackScopeModule::typeLimit, CTrackScopeModule::typeMean})
        EXPECT_FALSE(track->FindTrack(TrackKey(runtest::kRunTrack, type)));
    // On again: the three come back at once.
    panoret::TrackTicked(*track, row, 0, true);
    for (int type : {CTrackScopeModule::typeMeasured, CTrackScopeModule::typeLimit, CTrackScopeModule::typeMean})
        EXPECT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, type)));
    EXPECT_NE(view.Named(base), nullptr);
    EXPECT_NE(view.Named(base + L" mean"), nullptr);
    EXPECT_NE(view.Named(base + L" lim"), nullptr);
    // The limit box alone.
    panoret::TrackTicked(*track, row, panoret::kLimitColumn, false);
    EXPECT_EQ(view.Named(base + L" lim"), nullptr);
    EXPECT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0)));

    // A curve track's row has only its track box.
    panoret::TrackRow const curveRow = panoret::TrackRows(m_instance, *track, {1}, false).at(0);
    ASSERT_TRUE(curveRow.curveTrack);
    panoret::TrackTicked(*track, curveRow, panoret::kLimitColumn, true);
    EXPECT_FALSE(track->FindTrack(TrackKey(runtest::kRunCurveTrack, CTrackScopeModule::typeLimit)));

    // A second learn store: the shown mean is drawn again under its name.
    CQEvLearnStore second(m_sequencer->ValueStore(), 0);
    auto& server = CEvStoreServer<CQEvLearnStore>::Object();
    int const slot = server.Register(nullptr, L"Second", &second);
    auto& learned = second.LearnedScalarTrack()
                        .Map()[m_sequencer->ValueStore().TrackScalarStore().KeyOfQuinter(runtest::kRunTrack)];
    learned[1] = QEvLearnSValue(0, 4, 0, 65.0f, 4225.0f);
    row = panoret::TrackRows(m_instance, *track, {7}, false).at(0);
    panoret::ChooseLearnedMeanStore(*track, slot, {row});
    EXPECT_EQ(track->LearnedMeanStore(), slot);
    panorettest::ViewCurve const* mean = view.Named(base + L" Second");
    ASSERT_NE(mean, nullptr);
    EXPECT_EQ(mean->values, (std::vector<float>{1000.0f, 65.0f}));
    EXPECT_EQ(view.Named(base + L" mean"), nullptr);
    panoret::ChooseLearnedMeanStore(*track, 0, {row});
    EXPECT_NE(view.Named(base + L" mean"), nullptr);
    server.Release(slot);
}

class TrackScopeGridRun : public TrackScopeRun {
protected:
    TrackScopeGridRun() { m_grid = true; }
};

TEST_F(TrackScopeGridRun, ATrackOfTwoDimensionsIsDrawnAsAGridWithItsStepFromTheGrid) {
    Open();
    Run(runtest::RunObject::Good);
    STrackKurve entry;
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0), &entry));
    ASSERT_GE(entry.curve, 0);
    panorettest::ViewCurve const& grid = view.curves.at(entry.curve);
    ASSERT_TRUE(grid.grid);
    ASSERT_GT(grid.xlen, 0u);
    EXPECT_EQ(grid.values.size(), size_t(grid.xlen) * grid.ylen);
    // Both points fall into one cell of the two dimensions: the later value stays.
    EXPECT_EQ(std::count(grid.values.begin(), grid.values.end(), 71.0f), 1);
    EXPECT_EQ(std::count(grid.values.begin(), grid.values.end(), 0.0f), std::ptrdiff_t(grid.values.size()) - 1);
    EXPECT_FLOAT_EQ(entry.xStart, grid.xmin);
    EXPECT_FLOAT_EQ(entry.xStop, grid.xmax);
    EXPECT_FLOAT_EQ(entry.xStep, (grid.xmax - grid.xmin) / static_cast<float>(grid.xlen));
    EXPECT_DOUBLE_EQ(view.ranges[1].first, grid.xmin);
    EXPECT_DOUBLE_EQ(view.ranges[1].second, grid.xmax);

    // With multidimensional tracks off nothing of the track is drawn.
    track->SetShowMultidimensional(false);
    track->ClearCurves();
    int const deliveries = view.curves.at(entry.curve).deliveries;
    QClavis const k = runtest::kRunTrack;
    SendPacket({k.part[0], k.part[1], k.part[2], k.part[3], k.part[4], k.part[5], 1});
    EXPECT_EQ(view.curves.at(entry.curve).deliveries, deliveries);
}

class TrackScopeEmptyGridRun : public TrackScopeRun {
protected:
    TrackScopeEmptyGridRun() {
        m_grid = true;
        m_emptyX = true;
    }
};

TEST_F(TrackScopeEmptyGridRun, AGridOfNoColumnsKeepsItsStepAndIsNoDivisionByZero) {
    Open();
    Run(runtest::RunObject::Good);
    STrackKurve entry;
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, 0), &entry));
    EXPECT_EQ(entry.xStep, 1.0f) << "the step the entry had, not (stop - start) / 0";
    EXPECT_FLOAT_EQ(entry.xStart, kTriggerStart);
    EXPECT_FLOAT_EQ(entry.xStop, kTriggerStop);
    ASSERT_GE(entry.curve, 0);
    EXPECT_EQ(view.curves.at(entry.curve).xlen, 0u);
    EXPECT_TRUE(view.curves.at(entry.curve).grid);
}

// The limit entry shows the upper limit when the track has one, else the lower; the mean entry
// the default learn store's mean, named with "mean". Parameter: the track's evaluation mode
// (3 both limits, 2 upper, 1 lower) and the suffix of the curve shown.
class TrackScopeLimitRun : public TrackScopeRun, public ::testing::WithParamInterface<std::pair<int, wchar_t const*>> {
protected:
    TrackScopeLimitRun() { m_evalMode = GetParam().first; }
};

TEST_P(TrackScopeLimitRun, LimitAndLearnedMeanAfterAChangeOfTestStep) {
    std::wstring const suffix = GetParam().second;
    Open();
    track->AddTrack(TrackKey(runtest::kRunTrack, CTrackScopeModule::typeMean), false);
    for (int i = 0; i < 3; ++i)
        Run(runtest::RunObject::Good);
    SendPacket({runtest::kRunMode + 1, 0, 0, 0, 0, 0});
    SendPacket({runtest::kRunMode, 0, 0, 0, 0, 0});
    CQtParamInstance names;
    std::wstring const base = std::wstring(names.LocationName(runtest::kRunTrack.part[3])) + L" " +
                              names.InstrumentParamName(runtest::kRunTrack.part[4]);
    // The shop's own polygons for the key, as the stored values give them after a change of step.
    CVisDataPolygon upper, lower;
    CQEvLimitShop const shop(m_sequencer->ValueStore(), *CEvStoreServer<CQEvLearnStore>::Object().Store(-1));
    ASSERT_EQ(shop.RetrieveSvTrackLimit(runtest::kRunTrack, upper, lower, true), m_evalMode);
    CVisDataPolygon const& expected = suffix == L"lim" ? upper : lower;
    ASSERT_GT(expected.NPoints(), 0u);
    panorettest::ViewCurve const* limit = view.Named(base + L" " + suffix);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(view.Named(base + L" " + (suffix == L"lim" ? L"llim" : L"lim")), nullptr) << "one curve per entry";
    ASSERT_EQ(limit->values.size(), 2u * expected.NPoints());
    for (unsigned p = 0; p < expected.NPoints(); ++p) {
        EXPECT_FLOAT_EQ(limit->values[2 * p], expected.Point(p));
        EXPECT_FLOAT_EQ(limit->values[2 * p + 1], expected.Value(p));
    }
    panorettest::ViewCurve const* mean = view.Named(base + L" mean");
    ASSERT_NE(mean, nullptr);
    EXPECT_EQ(mean->values, (std::vector<float>{1000.0f, 70.0f, 1000.0f, 71.0f}))
        << "three objects of 70 and 71 at the two positions";
}

// A track with both limits whose stored points hold only lower limits: the upper limit has no
// points, so the limit entry shows no curve, not the lower limit in its place.
TEST_F(TrackScopeRun, AnUpperLimitOfNoPointsIsNoCurveEvenWithALowerOne) {
    Open();
    for (int i = 0; i < 3; ++i)
        Run(runtest::RunObject::Good);
    for (auto& [track, values] : m_sequencer->ValueStore().TrackScalarStore().ValueMap())
        for (auto& [cell, point] : values.Points())
            point.LimitState = QVInstrumentParam::evalLower;
    CVisDataPolygon upper, lower;
    CQEvLimitShop const shop(m_sequencer->ValueStore(), *CEvStoreServer<CQEvLearnStore>::Object().Store(-1));
    ASSERT_EQ(shop.RetrieveSvTrackLimit(runtest::kRunTrack, upper, lower, true), QVInstrumentParam::evalInterval);
    ASSERT_EQ(upper.NPoints(), 0u);
    ASSERT_GT(lower.NPoints(), 0u);
    SendPacket({runtest::kRunMode + 1, 0, 0, 0, 0, 0});
    SendPacket({runtest::kRunMode, 0, 0, 0, 0, 0});
    CQtParamInstance names;
    std::wstring const base = std::wstring(names.LocationName(runtest::kRunTrack.part[3])) + L" " +
                              names.InstrumentParamName(runtest::kRunTrack.part[4]);
    EXPECT_EQ(view.Named(base + L" llim"), nullptr);
    EXPECT_EQ(view.Named(base + L" lim"), nullptr);
    STrackKurve entry;
    ASSERT_TRUE(track->FindTrack(TrackKey(runtest::kRunTrack, CTrackScopeModule::typeLimit), &entry));
    EXPECT_EQ(entry.curve, -1);
}

INSTANTIATE_TEST_SUITE_P(EvaluationModes, TrackScopeLimitRun,
                         ::testing::Values(std::pair<int, wchar_t const*>{3, L"lim"},
                                           std::pair<int, wchar_t const*>{2, L"lim"},
                                           std::pair<int, wchar_t const*>{1, L"llim"}));

}  // namespace
