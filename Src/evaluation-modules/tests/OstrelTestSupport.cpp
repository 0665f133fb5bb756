/*
 * Loads the lake ezakewe.lake into the process-wide parameter stores, builds a module tree around
 * CEzakeweModule and feeds it with trains. Build has to run before Command, because it makes the
 * states that Command takes its keys from. Command and Send both put their trains into the source
 * of the tree, and Values reduces what a sink received to one number per parameter. The teardown
 * goes the other way round: first the tree, then the states, then the stores.
 */
#include "OstrelTestSupport.h"
#include "platform/testing/BuildPaths.h"

#include "module-framework/ModuleTreeManager.h"

#include <cstdlib>

namespace ostreltest {

// The environment variable wins over the path in the source tree.
std::string OstrelData() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return folder != nullptr ? folder : platform::testing::TreePath(OSTREL_TESTDATA);
}

void LakeTest::SetUp() {
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString((OstrelData() + "/ezakewe.lake").c_str())));
    bool const read = params.ReadTablesFromCandidateLake();
    std::wstring told;
    for (auto const& report : reports.Reports())
        told += report.text;
    ASSERT_TRUE(read) << platform::ToUtf8(CString(told.c_str()));
}

void LakeTest::TearDown() {
    CSeaBase::ApplicationSea()->PurgeDataBase();
    CSeaBase::PreferenceSea()->PurgeDataBase();
    params.PurgeTables();
    CParameterLake::Lake().clear();
}

void EzakeweTree::TearDown() {
    tree.Destroy();
    states.reset();
    LakeTest::TearDown();
}

void EzakeweTree::Build(std::vector<std::wstring> const& logLines, bool connectFinal, bool insert) {
    for (std::wstring const& line : logLines)
        CSeaBase::ApplicationSea()->AddListLine(L"Ez", line.c_str());
    std::vector<std::wstring> extra = {L"FinalOutput", L"TriggeredOutput"};
    auto lines = ChannelTree(L"CEzakeweModule", L"Ez", extra);
    // The match is on the exact text of the wire, so a change in what ChannelTree writes would
    // leave the final output connected without a word.
    if (!connectFinal)
        for (auto& [key, line] : lines)
            if (line == L"CtInputWire In Extra1 17")
                line = L"CtInputWire In Unconnected 17";
    tree.Build(lines);
    // Destroys the old states before the new ones are made; the assignment alone would have both
    // alive for a moment.
    states.reset();
    states = std::make_unique<States>();
    if (!insert)
        return;
    tree.Manager().DoCommand(L"InsertCandidate", 0, nullptr, L"");
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
}

void EzakeweTree::Command(wchar_t const* command, long arg) {
    CThreadSynch::Key key = states->Command(command, arg);
    tree.Source().Send(MakeTrain({nullptr, nullptr, &key}));
}

CSignalieee32 EzakeweTree::Block(std::vector<float> const& samples, unsigned id) {
    CSignalieee32 signal =
        MakeSignal(samples, static_cast<unsigned>(samples.size()), 1.0f / 48000.0f, CMeasuringUnit::muSecond);
    signal.clavis().Mode(3);
    signal.clavis().Channel(1);
    signal.clavis().Location(5);
    signal.clavis().Sensor(21);
    signal.description().Y(0).AppSigId(21);
    signal.set_id(id);
    return signal;
}

void EzakeweTree::Send(CSignalieee32& signal, std::vector<CTriggerInfo> triggers, CThreadSynch::Key* key) {
    CTrain train;
    train.couple(signal);
    for (CTriggerInfo& trigger : triggers)
        train.couple(trigger);
    if (key != nullptr)
        train.couple(*key);
    tree.Source().Send(train);
}

// A later value replaces an earlier one of the same parameter, whatever its sensor.
std::map<int, float> EzakeweTree::Values(std::vector<ReceivedTrain> const& trains) {
    std::map<int, float> values;
    for (ReceivedTrain const& train : trains)
        for (CMeasuringResultScalar const& value : train.scalars)
            values[CClavis(value.clavis()).Parameter()] = value.value();
    return values;
}

}  // namespace ostreltest
