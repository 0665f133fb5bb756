// The peak-cog module: tooth positions of block peaks sent as results of instrument 1100 at the
// end of a measurement, read into the final scalar store as the wheel decoder reads them, and
// the "PeakCogToothMark" answers through the dispatcher.

#include "TessilTestSupport.h"

#include "processing-modules/PeakCog.h"

#include "module-framework/ModuleMaker.h"
#include "module-framework/TrainWires.h"

#include "evaluation/QEvFinalScalarStore.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <mutex>

namespace peakcog_test {

using namespace tessiltest;

// Puts the scalar results it receives into a final scalar store; counts every train.
class CPeakCogResultSink : public CRailwayStation {
    DECLARE_DYNCREATE(CPeakCogResultSink)
public:
    CPeakCogResultSink() : CRailwayStation(false, [this](CTrain const& train) { OnTrain(train); }) {}

    CQEvFinalScalarStore store;
    std::vector<std::vector<uint32_t>> trains;

private:
    void OnTrain(CTrain const& train) {
        std::vector<uint32_t> ids;
        for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon) {
            ids.push_back(wagon->id);
            if (wagon->id != MarshalingYard::ID<CMeasuringResultScalar>::id())
                continue;
            CMeasuringResultScalar scratch;
            if (CMeasuringResultScalar* result = CWagonBuffer<CMeasuringResultScalar>::Get(wagon, scratch)) {
                QEvStoreSValue value;
                value.Value = result->value();
                store.InsertValue(QClavis(CClavis(result->clavis()).Field()), value, 0);
            }
        }
        trains.push_back(ids);
    }
};

IMPLEMENT_DYNCREATE(CPeakCogResultSink, CRailwayStation)
CModuleRegister g_peakCogResultSink(RUNTIME_CLASS(CPeakCogResultSink), L"CPeakCogResultSink");

std::vector<std::pair<std::wstring, std::wstring>> PeakCogTree() {
    return {
        {L"Root.Modules", L"CTessilSource Source Source"},  {L"Root.Modules", L"CPeakCog PC PC"},
        {L"Root.Modules", L"CPeakCogResultSink Sink Sink"}, {L"Source.Modules", L"CtOutputWire Out Raw 21"},
        {L"PC.Modules", L"CtInputWire Input Raw 17"},       {L"PC.Modules", L"CtOutputWire Output Result 21"},
        {L"Sink.Modules", L"CtInputWire In Result 17"},
    };
}

long ToothMark(Tree& tree, int tooth, int count, int set) {
    int32_t const data[3] = {tooth, count, set};
    return tree.Manager().DoCommand(L"PeakCogToothMark", 0, data, L"Gear 3");
}

TEST(PeakCog, ToothOfThePeakAndMarkPositions) {
    std::vector<float> block(1024, 0.0f);
    block[600] = 5.0f;
    EXPECT_NEAR(PeakCog::ToothOfPeak(block.data(), 1024, 256, 37.0f), 88.0f * 37.0f / 256.0f, 1e-5f);
    EXPECT_NEAR(PeakCog::ToothOfPeak(block.data(), 1024, 256, 37.0f), 12.72f, 0.01f);
    struct Case {
        int tooth, count;
        bool forward;
        int offset;
        int position;
        bool reversed;
    } const cases[] = {
        {5, 20, true, 10, 7, false},   {5, 20, false, 10, 17, true}, {19, 20, true, 50, 9, false},
        {0, 20, true, -100, 0, false}, {0, 20, false, 0, 20, true},
    };
    for (Case const& c : cases) {
        bool reversed = false;
        EXPECT_EQ(PeakCog::MarkPosition(c.tooth, c.count, c.forward, c.offset, reversed), c.position) << c.tooth;
        EXPECT_EQ(reversed, c.reversed);
    }
}

class PeakCogModule : public ::testing::Test {
protected:
    void SetUp() override {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(
            CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
        ASSERT_TRUE(params.ReadTablesFromCandidateLake());
        // Instrument 1100 at gear location 2 of mode 6 (23 teeth), sensor 7; one for another
        // sensor and one at another location are not used.
        auto& table = const_cast<CQUniqueTable<QClavis, QVIpParamAndStore>&>(params.IpParamAndStore());
        for (QClavis const& key :
             {QClavis(6, 1100, 4, 2, 500, 7), QClavis(6, 1100, 4, 2, 501, 8), QClavis(6, 1100, 4, 3, 502, 7)})
            table.insert({key, QVIpParamAndStore{}});
    }
    void TearDown() override {
        tree.Destroy();
        params.PurgeTables();
        CParameterLake::Lake().clear();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }

    CPeakCog& Module() { return *dynamic_cast<CPeakCog*>(tree.Find(L"PC")); }
    CPeakCogResultSink& Sink() { return *dynamic_cast<CPeakCogResultSink*>(tree.Find(L"Sink")); }

    CQtParamInstance params{nullptr};
    seatest::ReportRecorder reports;
    Tree tree;
};

TEST_F(PeakCogModule, ResultsReachTheFinalScalarStoreAndTheDecoderGetsItsMarks) {
    CSeaBase::ApplicationSea()->SetLine(L"PC_AbrollMarkPars", L"1 0 10 10");
    CSeaBase::ApplicationSea()->SetLine(L"PC_MarkActive", L"1");
    tree.Build(PeakCogTree());
    EXPECT_EQ(ToothMark(tree, 5, 20, 0), 0) << "no results sent yet";
    States states;
    uint32_t const keyId = static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id());
    uint32_t const scalarId = static_cast<uint32_t>(MarshalingYard::ID<CMeasuringResultScalar>::id());
    for (auto [command, arg] : {std::pair<wchar_t const*, long>{L"InsertCandidate", 0},
                                {L"BeginMode", 6},
                                {L"StartAcousticMeasurement", 0}}) {
        CThreadSynch::Key key = states.Command(command, arg);
        tree.Source().Send(MakeTrain({nullptr, nullptr, &key}));
    }
    // 4 revolutions in 1024 samples: the last block peaks at sample 600.
    for (size_t peak : {100u, 600u}) {
        std::vector<float> samples(1024, 0.0f);
        samples[peak] = 1.0f;
        CSignalieee32 signal = MakeSignal(samples, 1024, 1.0f / 256.0f, CMeasuringUnit::muRevolution);
        signal.clavis().Mode(6);
        signal.clavis().Location(2);
        tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    }
    EXPECT_EQ(Sink().trains.size(), 3u) << "data trains without a key do not leave";
    CThreadSynch::Key stop = states.Command(L"StopAcousticMeasurement");
    tree.Source().Send(MakeTrain({nullptr, nullptr, &stop}));
    ASSERT_EQ(Sink().trains.size(), 5u);
    EXPECT_EQ(Sink().trains[3], (std::vector<uint32_t>{scalarId})) << "the results leave before the stop";
    EXPECT_EQ(Sink().trains[4], (std::vector<uint32_t>{keyId}));
    auto const& values = Sink().store.ValueMap();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values.begin()->first, QClavis(6, 1100, 4, 2, 500, 7));
    EXPECT_NEAR(values.begin()->second.Value, 88.0f * 23.0f / 256.0f, 1e-4f);
    EXPECT_TRUE(Module().Ready());

    // Set 0 forward with offset 10 %, set 1 backward with offset 10 %.
    struct Case {
        int tooth, count, set;
        long answer;
    } const cases[] = {{5, 20, 0, 8}, {5, 20, 1, 18}, {19, 20, 0, 2}};
    for (Case const& c : cases)
        EXPECT_EQ(ToothMark(tree, c.tooth, c.count, c.set), c.answer) << c.tooth << " set " << c.set;
    auto const lines = reports.Containing(L"PC Information: For Mode Gear 3 mark tooth   5 of  20 at position   7 \n");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].category, PrWin::CatCommunication);
    EXPECT_EQ(reports.Containing(L"at position  17  (in reverse direction)\n").size(), 1u);
}

TEST_F(PeakCogModule, MarkingSettingsSurviveAnEarlySaveAndTheDialogChecksTheOffsets) {
    CSeaBase::ApplicationSea()->SetLine(L"PC_AbrollMarkPars", L"0 1 -20 30");
    CSeaBase::ApplicationSea()->SetLine(L"PC_MarkActive", L"1");
    tree.Build(PeakCogTree());
    Module().OnSpecialFileSave();
    CString line;
    CSeaBase::ApplicationSea()->GetLine(L"PC_AbrollMarkPars", line);
    EXPECT_EQ(std::wstring(line.GetString()), L"0 1 -20 30") << "read at creation, not overwritten by defaults";
    CPeakCogDlg& dialog = Module().Dialog();
    Module().OnPopupDialog();
    EXPECT_EQ(dialog.values.offset[1], 30);
    std::vector<std::wstring> boxes;
    auto previous = platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT) {
        boxes.emplace_back(text.GetString());
        return IDOK;
    });
    struct Edit {
        char const* control;
        std::function<void(PeakCog::MarkSettings&)> edit;
        bool accepted;
        wchar_t const* pars;
        wchar_t const* active;
    } const edits[] = {
        {"edit 1023 out of range", [](PeakCog::MarkSettings& v) { v.offset[0] = 101; }, false, L"0 1 -20 30", L"1"},
        {"edit 1023", [](PeakCog::MarkSettings& v) { v.offset[0] = -100; }, true, L"0 1 -100 30", L"1"},
        {"edit 1022", [](PeakCog::MarkSettings& v) { v.offset[1] = 100; }, true, L"0 1 -100 100", L"1"},
        {"check box 1051", [](PeakCog::MarkSettings& v) { v.forward[0] = 1; }, true, L"1 1 -100 100", L"1"},
        {"check box 1053", [](PeakCog::MarkSettings& v) { v.forward[1] = 0; }, true, L"1 0 -100 100", L"1"},
        {"check box 1052", [](PeakCog::MarkSettings& v) { v.active = 0; }, true, L"1 0 -100 100", L"0"},
    };
    for (Edit const& e : edits) {
        Module().OnPopupDialog();
        e.edit(dialog.values);
        EXPECT_EQ(dialog.OnOK(), e.accepted) << e.control;
        EXPECT_EQ(dialog.IsShown(), !e.accepted) << e.control;
        CSeaBase::ApplicationSea()->GetLine(L"PC_AbrollMarkPars", line);
        EXPECT_EQ(std::wstring(line.GetString()), e.pars) << e.control;
        CSeaBase::ApplicationSea()->GetLine(L"PC_MarkActive", line);
        EXPECT_EQ(std::wstring(line.GetString()), e.active) << e.control;
        if (!e.accepted)
            dialog.OnCancel();
    }
    platform::SetMessageBoxHook(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Please enter an integer between -100 and 100.");
}

TEST_F(PeakCogModule, BlocksUnderOneRevolutionAreNotEvaluated) {
    tree.Build(PeakCogTree());
    States states;
    for (auto [command, arg] : {std::pair<wchar_t const*, long>{L"InsertCandidate", 0},
                                {L"BeginMode", 6},
                                {L"StartAcousticMeasurement", 0}}) {
        CThreadSynch::Key key = states.Command(command, arg);
        tree.Source().Send(MakeTrain({nullptr, nullptr, &key}));
    }
    // 100 samples of 1/256 revolution: 0.39 revolutions round to 0.
    std::vector<float> samples(100, 0.0f);
    samples[50] = 1.0f;
    CSignalieee32 signal = MakeSignal(samples, 100, 1.0f / 256.0f, CMeasuringUnit::muRevolution);
    signal.clavis().Mode(6);
    signal.clavis().Location(2);
    tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    CThreadSynch::Key stop = states.Command(L"StopAcousticMeasurement");
    tree.Source().Send(MakeTrain({nullptr, nullptr, &stop}));
    ASSERT_EQ(Sink().trains.size(), 5u) << "the results train carries the untouched value";
    EXPECT_EQ(Sink().store.ValueMap().begin()->second.Value, 0.0f);
}

}  // namespace peakcog_test
