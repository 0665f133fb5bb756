// The Quarn and physical-mode dialects below the line decoder, against a stub centre: the older
// command names, the serial whose line end was lost, and physical test steps.

#include "CentreRig.h"
#include "DecoderRig.h"

#include "command-centre/decoders/LegacyDialects.h"

#include "module-framework/TestRunState.h"

#include "Dunmere/Lake.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include <gtest/gtest.h>

namespace {

using pluvettest::DecoderRig;
using LegacyReplies = std::vector<std::wstring>;
using LegacyCalls = std::vector<std::pair<unsigned long, std::wstring>>;

LegacyCalls CallsOf(DecoderRig& rig) {
    LegacyCalls calls;
    for (pluvettest::FlowCall const& call : rig.centre.calls)
        calls.emplace_back(call.code, call.text);
    rig.centre.calls.clear();
    return calls;
}

// The test steps Run1 (physical mode Drive) and Run2 (none), the physical modes Drive and Coast.
class LegacyTables {
public:
    LegacyTables() {
        CParameterLake::Lake().clear();
        CParameterLake::Lake().read(CString(pluvettest::TestData("REPORT.lake").c_str()));
        m_tables.ReadTablesFromCandidateLake();
    }
    ~LegacyTables() {
        m_tables.PurgeTables();
        CParameterLake::Lake().clear();
    }

private:
    CQtParamInstance m_tables;
};

TEST(PluvetQuarnDialect, OlderCommandsTranslated) {
    LegacyTables tables;
    CResultShop shop;
    shop.AddErrorEntry(QClavis(1, 1001, -1, -1, -1, -1), 12, 1.0f, 2.0f, 0.0f, 0.0f);
    CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
    McSetSerial(L"");
    {
        DecoderRig rig(
            [](DecoderRig& r) { pluvettest::AddModule<CVyrDecoderPluginQuarn>(*r.decoder, L"Quarn", L"Quarn"); });
        rig.centre.results = {{1, 1}, {3, 1}, {2, 1}, {6, 1}};
        struct Case {
            wchar_t const* line;
            LegacyReplies replies;
            LegacyCalls calls;
        } const cases[] = {
            // No serial yet: the neutral serial.
            {L"AskSerial", {L"xxx"}, {}},
            // The decoder's own "Serial" when no "Mode:" follows.
            {L"Serial:4711", {L"1"}, {{8, L"4711"}}},
            // The lost line end: the serial as it stands, then "Mode" with the rest.
            {L"Serial:4711 Mode: Run1 ", {}, {{8, L"4711 "}, {3, L"Run1"}}},
            {L"<A>InsertCandidate:T", {}, {{1, L"T"}}},
            {L"<A>Mode:$Nil", {L"1"}, {{3, L"$Nil"}}},
            {L"<A>Measure:On", {L"0"}, {{4, L""}}},
            {L"<A>RemoveCandidate", {L"1"}, {{2, L""}}},
            {L"<C>Report:Count", {L"1"}, {}},
            {L"<C>Report:Bogus", {L"?"}, {}},
            {L"<C>Report", {L"?"}, {}},
            {L"<A>Unknown", {L"?"}, {}},
            {L"askSerial", {L"?"}, {}},
        };
        for (Case const& c : cases) {
            EXPECT_EQ(rig.Line(c.line), c.replies) << std::wstring(c.line).size();
            EXPECT_EQ(CallsOf(rig), c.calls) << std::wstring(c.line).size();
        }
        // The answer to an older insert is that of "Insert", at the completion.
        EXPECT_EQ(rig.decoder->PendingCompletions(), (std::deque<int>{3, 1}));
        McSetSerial(L"SN-9");
        EXPECT_EQ(rig.Line(L"AskSerial"), LegacyReplies{L"SN-9"});
        // The same in the older reply style.
        rig.decoder->SetQuarnMode(true);
        EXPECT_EQ(rig.Line(L"<A>Mode:$Nil"), LegacyReplies{L"Ready"});
        EXPECT_EQ(rig.Line(L"AskSerial"), LegacyReplies{L"SN-9"});
    }
    McSetSerial(L"");
    CEvStoreServer<CResultShop>::Object().Release(0);
}

TEST(PluvetPhysModeDialect, PhysicalModesFromThePlc) {
    LegacyTables tables;
    std::vector<std::pair<unsigned long, std::wstring>> changes;
    DecoderRig rig(
        [](DecoderRig& r) { pluvettest::AddModule<CVyrDecoderPluginPhysMode>(*r.decoder, L"Phys", L"Phys"); });
    struct PhysRecorder : CCommandDispatcherClient {
        long OnCommand(unsigned long number, void const*, wchar_t const* text, void const*) {
            seen->emplace_back(number, text != nullptr ? text : L"");
            return 0;
        }
        std::vector<std::pair<unsigned long, std::wstring>>* seen = nullptr;
    } recorder;
    recorder.seen = &changes;
    rig.dispatcher.AddClient(mcSetPhysMode, &recorder, AsCommandHandler(&PhysRecorder::OnCommand), L"phys", nullptr);
    rig.centre.results[3] = 1;
    struct Case {
        wchar_t const* line;
        LegacyReplies replies;
        std::vector<std::pair<unsigned long, std::wstring>> changes;
        LegacyCalls calls;
    } const cases[] = {
        // A test step with a physical mode: the physical mode changes, the centre hears nothing.
        {L"Mode:Run1", {L"1"}, {{4, L"Drive"}}, {}},
        // A test step without one: "0", nothing else.
        {L"Mode:Run2", {L"0"}, {}, {}},
        // A physical mode's own name.
        {L"Mode:Coast", {L"1"}, {{5, L"Coast"}}, {}},
        // Neither: the decoder's own "Mode".
        {L"Mode:Run9", {}, {}, {{3, L"Run9"}}},
        {L"SetPhysMode:Drive", {L"1"}, {{4, L"Drive"}}, {}},
        {L"PhysMode:Nowhere", {L"0"}, {}, {}},
    };
    for (Case const& c : cases) {
        changes.clear();
        EXPECT_EQ(rig.Line(c.line), c.replies) << std::wstring(c.line).size();
        EXPECT_EQ(changes, c.changes) << std::wstring(c.line).size();
        EXPECT_EQ(CallsOf(rig), c.calls) << std::wstring(c.line).size();
    }
    rig.dispatcher.RemoveClient(mcSetPhysMode, &recorder);
}

TEST(PluvetLegacyDialects, Descriptions) {
    CVyrDecoderPluginQuarn quarn;
    CVyrDecoderPluginPhysMode phys;
    EXPECT_EQ(quarn.Description(), CString(L"AskSerial\n<C>Report\n'Serial' with missing cr/lf, followed by 'Mode'"));
    EXPECT_EQ(phys.Description(), CString(L"SetPhysMode\nPhysMode"));
    EXPECT_NE(phys.InfoText().Find(L"\r\nThis plugin implements commands\r\nto set the physical mode externally."), -1);
    EXPECT_NE(quarn.InfoText().Find(L"\r\nThis plugin implements legacy Quarn commands.\r\n'AskSerial'"), -1);
}

}  // namespace
