// The test-run blackboard in the messages sea, and the exported command names.

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Both seas are shared by the whole process, so each test empties them before and after itself;
// entries left behind would hide the defaults that the first test expects.
class TestRunState : public ::testing::Test {
protected:
    void SetUp() override {
        CSeaBase::MessagesSea()->PurgeDataBase();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(TestRunState, MissingEntriesGiveTheirDefaults) {
    EXPECT_EQ(McGetGlobalResult(), 2);
    EXPECT_EQ(McGetGlobalSeverity(), 0);
    EXPECT_EQ(McGetSpeicherstrategie(), 65535u);
    EXPECT_EQ(McGetArtDerMessung(), 1);
    EXPECT_EQ(McGetTestPropertyFlags(), 0);
    EXPECT_EQ(McGetTestRunControl(), 0);
    EXPECT_EQ(McGetSerial(), L"");
    EXPECT_EQ(McGetPlatformName(), L"");
}

TEST_F(TestRunState, ValuesGoUnderTheirKeysAndFields) {
    McSetSerial(L"4711");
    McSetType(L"G7");
    McSetBaseType(L"G");
    // The second argument is the severity, kept in field 1 of the same entry as the result. The
    // next call overwrites that 5 with 6 and leaves the result in field 0 alone.
    McSetGlobalResult(1, 5);
    McSetGlobalSeverity(6);
    McSetTestRunControl(9);
    McSetSpeicherstrategie(3);
    CResourceSea* sea = CSeaBase::MessagesSea();
    EXPECT_EQ(sea->FindEntry(L"CandidateSerial")->GetString(0), L"4711");
    EXPECT_EQ(sea->FindEntry(L"TypeName")->GetString(0), L"G7");
    EXPECT_EQ(sea->FindEntry(L"BaseTypeName")->GetString(0), L"G");
    EXPECT_EQ(sea->FindEntry(L"CandidateOK")->GetInt(0), 1);
    EXPECT_EQ(sea->FindEntry(L"CandidateOK")->GetInt(1), 6);
    EXPECT_EQ(sea->FindEntry(L"TestRunControl")->GetInt(0), 9);
    EXPECT_EQ(sea->FindEntry(L"SpeicherStrategie")->GetInt(0), 3);
    EXPECT_EQ(McGetSerial(), L"4711");
    EXPECT_EQ(McGetGlobalResult(), 1);

    // Called without a severity, the setter writes the result field only, so the 6 from above must
    // survive.
    McSetGlobalResult(0);
    EXPECT_EQ(McGetGlobalSeverity(), 6) << "the severity stays";
    sea->PurgeDataBase();
    // The entry is gone after the purge, so setting the severity has to make it anew. Field 0 must
    // then read 2, the same as for a missing entry, and not 0.
    McSetGlobalSeverity(4);
    EXPECT_EQ(McGetGlobalResult(), 2) << "the result field keeps its default";
}

TEST_F(TestRunState, NegativeKindTakesTheDefaultKind) {
    McSetDefaultArtDerMessung(4);
    // A negative kind is replaced by the default kind set just before, here 4; the -1 itself is
    // not what the getter returns.
    McSetArtDerMessung(-1);
    EXPECT_EQ(McGetArtDerMessung(), 4);
    McSetArtDerMessung(7);
    EXPECT_EQ(McGetArtDerMessung(), 7);
}

TEST_F(TestRunState, PlatformNameOverrideIsAbsoluteOrRelativeAndCanBeRemoved) {
    CSeaBase::ApplicationSea()->LookupSetString(L"PlatformName", L"A");
    EXPECT_EQ(McGetPlatformName(), L"A");
    // With false the name is appended to the application's platform name after a dot, so A and B
    // give A.B. With true, as below, it replaces the whole name.
    McOverridePlatformName(L"B", false);
    EXPECT_EQ(McOverridenPlatformName(), L"A.B");
    EXPECT_EQ(McGetPlatformName(), L"A.B");
    McOverridePlatformName(L"C", true);
    EXPECT_EQ(McGetPlatformName(), L"C");
    // A null name deletes the override entry instead of storing an empty text, so the getter falls
    // back to the application's A.
    McOverridePlatformName(nullptr, true);
    EXPECT_FALSE(CSeaBase::MessagesSea()->HasEntry(L"OverridePlatformName"));
    EXPECT_EQ(McGetPlatformName(), L"A");
}

TEST_F(TestRunState, InsertTimeKeepsItsTextAndItsSeconds) {
    CTime const time(2024, 3, 7, 14, 5, 9);
    McSetInsertCandidateTime(time);
    EXPECT_EQ(McGetInsertCandidateTimeX(), static_cast<int64_t>(time.GetTime()));
    // Month, day, hour, minute and second are padded to two digits: 3, 7 and 5 become 03, 07 and
    // 05.
    EXPECT_EQ(McGetInsertCandidateTime(), L"2024-03-07.14:05:09");
}

TEST_F(TestRunState, FlagChangesFromSeveralThreadsLoseNoBit) {
    McSetTestPropertyFlags(0);
    std::vector<std::thread> threads;
    for (int bit = 0; bit < 16; ++bit)
        threads.emplace_back([bit] {
            // Each of the 16 threads changes its own bit and finishes with an add, so the result
            // must be 0xFFFF. If reading and writing the flags were two separate steps, one thread
            // could write back an old value and undo another thread's bit.
            for (int i = 0; i < 200; ++i) {
                McAddTestPropertyFlags(1 << bit);
                McRemoveTestPropertyFlags(1 << bit);
                McAddTestPropertyFlags(1 << bit);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(McGetTestPropertyFlags(), 0xFFFF);
    // Clearing bits 4 to 7 of 0xFFFF leaves 0xFF0F.
    McRemoveTestPropertyFlags(0xF0);
    EXPECT_EQ(McGetTestPropertyFlags(), 0xFF0F);
}

TEST(CommandNames, TextsAreExactIncludingTheirOddities) {
    EXPECT_STREQ(mcSetSpecialMode, L"SetSpecialMode");
    EXPECT_STREQ(mcWaveRecorderCommand, L"WaveRecoderCommand");
    EXPECT_STREQ(mcMeasureFinished, L"MeasureFinishedMode");
    EXPECT_STREQ(mcParamDbLoadCandidateParams, L"LookupCandidateDatabase");
    EXPECT_STREQ(mcCalibrationOK, L"Calibration\u2022OK");
    EXPECT_STREQ(mcNeutralSerialIdent, L"xxx");
    for (unsigned int step = 1; step <= 5; ++step)
        EXPECT_EQ(mcArchivePostProcessing::CommandStep(mcArchivePostProcessing::CommandText(step)), step);
    EXPECT_STREQ(mcArchivePostProcessing::CommandText(1), L"DiesesArchivPr\u00e4sentieren");
    // Steps run from 1 to 5. A number outside them gives an empty text, not null, and an unknown
    // or null text gives step 0, which is therefore no valid step.
    EXPECT_STREQ(mcArchivePostProcessing::CommandText(0), L"");
    EXPECT_STREQ(mcArchivePostProcessing::CommandText(6), L"");
    EXPECT_EQ(mcArchivePostProcessing::CommandStep(L"Unknown"), 0u);
    EXPECT_EQ(mcArchivePostProcessing::CommandStep(nullptr), 0u);
}

TEST(AppIsInteractiveDeathTest, SettingAfterTheFirstQueryEndsTheProcess) {
    // The statement runs in a child process, so its exit leaves the other tests running. Code 3
    // would mean that the query ignored the first Set; code 1 must come from the second Set, made
    // after the query. If that call returned, the check would fail as well.
    EXPECT_EXIT(
        {
            AppIsInteractiveSetter::Set(false);
            if (AppIsInteractive::Get())
                std::exit(3);
            AppIsInteractiveSetter::Set(true);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
