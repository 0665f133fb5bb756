#pragma once
// What the tests of the evaluation modules share: the fixture lake of the single-value
// quantities read as the inserted test object's tables, and a tree of a scripted source, one
// single-value module "Ez" and sinks on its two outputs ("Sink1" final, "Sink2" triggered).

#include "TessilTestSupport.h"

#include "evaluation-modules/EzakeweModule.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostreltest {

using namespace tessiltest;

std::string OstrelData();

// The fixture lake read as the current tables; everything restored after each test.
class LakeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CQtParamInstance params{nullptr};
    seatest::ReportRecorder reports;
};

// A single-value module in a tree; the test object inserted, test step 3 begun.
class EzakeweTree : public LakeTest {
protected:
    void TearDown() override;
    // Builds the tree ("Ez" with the given log-flag lines) and inserts the test object.
    void Build(std::vector<std::wstring> const& logLines = {}, bool connectFinal = true, bool insert = true);
    void Command(wchar_t const* command, long arg = 0);
    // A block of sensor 21 at channel 1, location 5, test step 3 (signal id `id`).
    CSignalieee32 Block(std::vector<float> const& samples, unsigned id = 2000);
    void Send(CSignalieee32& signal, std::vector<CTriggerInfo> triggers = {}, CThreadSynch::Key* key = nullptr);
    CEzakeweModule& Module() { return *dynamic_cast<CEzakeweModule*>(tree.Find(L"Ez")); }
    // The scalar results of the sink's trains, by instrument parameter.
    static std::map<int, float> Values(std::vector<ReceivedTrain> const& trains);

    Tree tree;
    std::unique_ptr<States> states;
};

}  // namespace ostreltest
