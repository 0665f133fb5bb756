// The line decoder against a stub centre: names and splitting, replies in plain and Quarn mode,
// deferred replies, bad input.

#include "DecoderRig.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

namespace {

using pluvettest::DecoderRig;
using Replies = std::vector<std::wstring>;

struct DecoderCase {
    wchar_t const* line;
    bool quarn;
    std::map<unsigned long, long> results;
    Replies replies;
    // Flow-control codes and texts the line sent, in order.
    std::vector<std::pair<unsigned long, std::wstring>> calls;
};

std::vector<DecoderCase> const kDecoderCases = {
    {L"Status", false, {{6, 2}}, {L"2"}, {{6, L""}}},
    {L"RequestStatus", true, {{6, 0}}, {L"<R>Status: Handcontrol"}, {{6, L""}}},
    {L"Status", true, {{6, 1}}, {L"<R>Status: Online"}, {{6, L""}}},
    {L"status", false, {}, {L"?"}, {}},
    {L"status", true, {}, {L"Command?"}, {}},
    {L"Insert MyType", false, {}, {L"?"}, {}},
    {L":Insert", false, {}, {L"?"}, {}},
    {L"", false, {}, {}, {}},
    {L"  \r\n ", false, {}, {}, {}},
    {L"Ping", false, {}, {L"OK"}, {}},
    {L"Ping:abc", true, {}, {L"abc"}, {}},
    {L"Insert:", false, {}, {L"0"}, {}},
    {L"Insert: |SN", true, {}, {L"<R>Inserted: 0"}, {}},
    {L"Insert:T|\"SN\"|P|2", false, {{1, 1}}, {}, {{8, L"\"SN\""}, {1, L"T"}}},
    {L"Insert:T | \"SN\"", false, {{1, 1}}, {}, {{8, L"SN"}, {1, L"T"}}},
    {L"Insert:T", false, {}, {L"0"}, {{1, L"T"}}},
    {L"Serial:\"abc\"", false, {}, {L"1"}, {{8, L"abc"}}},
    {L"Serial:abc", true, {}, {}, {{8, L"abc"}}},
    {L"SerialA:abc", true, {}, {L"OK"}, {{8, L"abc"}}},
    {L"Timestamp:24 3 5 14 30 0", false, {{9, 1}}, {L"1"}, {{9, L"24 3 5 14 30 0"}}},
    {L"TimeA:x", true, {}, {L"error"}, {{9, L"x"}}},
    {L"TestProcedure:P1", true, {{18, 1}}, {L"OK"}, {{18, L"P1"}}},
    {L"TestStandName:S", false, {}, {L"0"}, {{19, L"S"}}},
    {L"TestKind", false, {}, {L"1"}, {}},
    {L"TestKind:abc", false, {}, {L"0"}, {}},
    {L"SetTestKind:5", false, {}, {L"0"}, {}},
    {L"SetTestProperty:-D", false, {}, {L"1"}, {}},
    {L"SetTestProperty:DX", false, {}, {L"0"}, {}},
    {L"Measure:On", false, {{4, 1}}, {L"1"}, {{4, L""}}},
    {L"Measure:1", false, {}, {L"0"}, {{4, L""}}},
    {L"Measure:Cancel", false, {}, {L"0"}, {{16, L""}}},
    {L"Measure:x", false, {{16, 1}}, {}, {{16, L""}}},
    {L"Measure:Off", false, {}, {L"0"}, {{5, L""}}},
    {L"Measure:Start", false, {{5, 1}}, {}, {{5, L""}}},
    {L"Measure:0", true, {}, {}, {{5, L""}}},
    {L"MeasureA:On", true, {}, {L"On"}, {{4, L""}}},
    {L"MeasureAF:Off", true, {}, {L"Of"}, {{5, L""}}},
    {L"Mode:Run1", false, {{3, 1}}, {}, {{3, L"Run1"}}},
    {L"Mode:Run1", true, {}, {L"Mode?"}, {{3, L"Run1"}}},
    {L"Mode:$Nil", true, {{3, 1}}, {L"Ready"}, {{3, L"$Nil"}}},
    {L"Reset", true, {}, {L"<R>Status: Reset"}, {{7, L""}}},
    {L"Result", false, {{15, 2}}, {L"2"}, {{15, L""}}},
    {L"Result:Run", true, {{15, 3}}, {L"<R>Result: 0"}, {{15, L"Run"}}},
    // No result yet stays 2 in the older syntax too: an unevaluated object is not "passed".
    {L"Result", true, {{15, 2}}, {L"<R>Result: 2"}, {{15, L""}}},
    {L"Result", true, {{15, 1}}, {L"<R>Result: 1"}, {{15, L""}}},
    {L"Severity:Run", false, {{24, 3}}, {L"3"}, {{24, L"Run"}}},
    {L"Milestone", true, {{17, 2}}, {L"<R>Milestone: 2"}, {{17, L""}}},
    {L"EndOfTest", false, {{26, 1}}, {L"1"}, {{26, L""}}},
    {L"Remove", false, {}, {L"0"}, {{2, L""}}},
    {L"Message:hello", false, {}, {L"1"}, {{12, L"hello"}}},
    {L"SetInfo:  Motor   12 a", false, {{20, 1}}, {L"1"}, {{20, L"12 a"}}},
    {L"SetInfo:Ident 7", false, {}, {L"1"}, {{8, L"7"}}},
    {L"SetAddInfo:TypeName x", false, {}, {L"InfoStored"}, {}},
    {L"SetInfo:{x} y", false, {}, {L"0"}, {}},
    {L"SetInfo:", false, {}, {L"0"}, {}},
    {L"SetComment:nice", true, {}, {L"InfoStored"}, {{20, L"nice"}}},
    {L"SetExtError:5", false, {{25, 1}}, {L"1"}, {{25, L"5"}}},
    {L"ExtError:5", true, {{25, 1}}, {L"Ready"}, {{25, L"5"}}},
    {L"SetExtError:0", true, {{25, 2}}, {L"Errcode?\n"}, {{25, L"0"}}},
    {L"SetExtError:5", false, {}, {L"0"}, {{25, L"5"}}},
    {L"PauseWaveRec:C", false, {{6, 3}}, {L"1"}, {{6, L""}}},
    {L"PauseWaveRec:C", false, {{6, 1}}, {L"0"}, {{6, L""}}},
    {L"Sta\x01tus", false, {}, {L"?"}, {}},
};

TEST(PluvetDecoder, CommandTable) {
    for (DecoderCase const& c : kDecoderCases) {
        DecoderRig rig;
        rig.decoder->SetQuarnMode(c.quarn);
        rig.centre.results = c.results;
        Replies const replies = rig.Line(c.line);
        std::string const name(c.line, c.line + std::wcslen(c.line));
        EXPECT_EQ(replies, c.replies) << name << (c.quarn ? " (Quarn)" : "");
        std::vector<std::pair<unsigned long, std::wstring>> calls;
        for (pluvettest::FlowCall const& call : rig.centre.calls)
            calls.emplace_back(call.code, call.text);
        EXPECT_EQ(calls, c.calls) << name << (c.quarn ? " (Quarn)" : "");
    }
}

TEST(PluvetDecoder, InsertWritesProductionTypeAndPassage) {
    DecoderRig rig;
    rig.centre.results[1] = 1;
    rig.Line(L"Insert:GBX | SN | P7 | 2 ");
    CResourceSea* messages = CSeaBase::MessagesSea();
    EXPECT_EQ(std::wstring(messages->LookupGetString(L"CandidateProdType", 0, L"-").GetString()), L"P7");
    EXPECT_EQ(std::wstring(messages->LookupGetString(L"CandidatePassage", 0, L"-").GetString()), L"2");
    rig.Line(L"Insert:GBX|SN");
    EXPECT_EQ(messages->FindEntry(L"CandidateProdType"), nullptr);
    EXPECT_EQ(messages->FindEntry(L"CandidatePassage"), nullptr);
}

TEST(PluvetDecoder, TestKindAndPropertiesReachTheBlackboard) {
    DecoderRig rig;
    McSetTestPropertyFlags(0);
    rig.Line(L"SetTestKind:3");
    EXPECT_EQ(McGetArtDerMessung(), 3);
    rig.Line(L"SetTestProperty:DR");
    EXPECT_EQ(McGetTestPropertyFlags(), 6);
    rig.Line(L"SetTestProperty:-D");
    EXPECT_EQ(McGetTestPropertyFlags(), 2);
}

// The centre's broadcasts answer what waits; each waiting line gets its own answer.
TEST(PluvetDecoder, DeferredRepliesComeAtTheCentresBroadcasts) {
    DecoderRig rig;
    rig.centre.results = {{1, 1}, {3, 1}, {5, 1}, {6, 2}};
    EXPECT_TRUE(rig.Line(L"Insert:GBX").empty());
    EXPECT_TRUE(rig.Line(L"Mode:Run1").empty());
    EXPECT_EQ(rig.decoder->PendingCompletions(), (std::deque<int>{1, 3}));
    // A completion of another kind leaves both waiting.
    rig.sink->replies.clear();
    rig.dispatcher.ProcessCommand(mcMeasureFinished, 1, nullptr, nullptr);
    EXPECT_TRUE(rig.sink->replies.empty());
    rig.dispatcher.ProcessCommand(mcSetNormalMode, 1, nullptr, L"Run1");
    EXPECT_EQ(rig.sink->replies, Replies{L"1"});
    rig.dispatcher.ProcessCommand(mcInsertCandidateCompleted, 7, nullptr, nullptr);
    EXPECT_EQ(rig.sink->replies, (Replies{L"1", L"1"}));
    EXPECT_TRUE(rig.decoder->PendingCompletions().empty());

    EXPECT_TRUE(rig.Line(L"Measure:Off").empty());
    EXPECT_EQ(rig.Line(L"Reset"), Replies{L"1"});
    EXPECT_TRUE(rig.decoder->PendingCompletions().empty());
    rig.sink->replies.clear();
    rig.dispatcher.ProcessCommand(mcMeasureFinished, 1, nullptr, nullptr);
    EXPECT_TRUE(rig.sink->replies.empty());
}

// A waiting insert or test step whose completion never comes (the centre dropped its command) is
// answered "0" when a later one of its kind completes, before that one's own reply; a test step's
// completion answers the line that named it, and the end of a step answers none.
TEST(PluvetDecoder, OvertakenWaitsAreAnsweredAsFailedInOrder) {
    DecoderRig rig;
    rig.centre.results = {{1, 1}, {3, 1}, {6, 2}};
    EXPECT_TRUE(rig.Line(L"Insert:GBX").empty());
    EXPECT_TRUE(rig.Line(L"Insert:GBX").empty());
    rig.sink->replies.clear();
    rig.dispatcher.ProcessCommand(mcInsertCandidateCompleted, 7, nullptr, nullptr);
    EXPECT_EQ(rig.sink->replies, (Replies{L"0", L"1"}));
    EXPECT_TRUE(rig.decoder->PendingCompletions().empty());

    EXPECT_TRUE(rig.Line(L"Mode:Run1").empty());
    EXPECT_TRUE(rig.Line(L"Mode:Run2").empty());
    EXPECT_TRUE(rig.Line(L"Mode:Run3").empty());
    rig.sink->replies.clear();
    rig.dispatcher.ProcessCommand(mcSetNormalMode, static_cast<unsigned long>(-1), nullptr, L"$Nil");
    EXPECT_TRUE(rig.sink->replies.empty());
    rig.dispatcher.ProcessCommand(mcSetNormalMode, 1, nullptr, L"Run1");
    EXPECT_EQ(rig.sink->replies, Replies{L"1"});
    rig.dispatcher.ProcessCommand(mcSetNormalMode, 3, nullptr, L"Run3");
    EXPECT_EQ(rig.sink->replies, (Replies{L"1", L"0", L"1"})) << "Run2 never came";
    EXPECT_TRUE(rig.decoder->PendingCompletions().empty());

    // Stops keep their order: the older one may still be on its way.
    rig.centre.results = {{5, 1}};
    EXPECT_TRUE(rig.Line(L"Measure:Off").empty());
    EXPECT_TRUE(rig.Line(L"Measure:Off").empty());
    rig.sink->replies.clear();
    rig.dispatcher.ProcessCommand(mcMeasureFinished, 1, nullptr, nullptr);
    EXPECT_EQ(rig.sink->replies, Replies{L"1"});
    EXPECT_EQ(rig.decoder->PendingCompletions(), (std::deque<int>{5}));
}

TEST(PluvetDecoder, InsertCompletedAnswersZeroWhenTheObjectIsNotIn) {
    DecoderRig rig;
    rig.centre.results = {{1, 1}, {6, 1}};
    rig.decoder->SetQuarnMode(true);
    rig.Line(L"Insert:GBX");
    rig.dispatcher.ProcessCommand(mcInsertCandidateCompleted, 7, nullptr, nullptr);
    EXPECT_EQ(rig.sink->replies, Replies{L"<R>Inserted: 0"});
}

// Arguments are cut at the decoder's buffers; nothing longer reaches the centre.
TEST(PluvetDecoder, LongArgumentsAreCutAtTheBuffers) {
    DecoderRig rig;
    rig.centre.results[1] = 1;
    std::wstring const long_text(10000, L'x');
    for (wchar_t const* name : {L"Serial:", L"SerialA:", L"Insert:"}) {
        rig.centre.calls.clear();
        rig.Line(name + long_text);
        ASSERT_FALSE(rig.centre.calls.empty()) << std::wstring(name).size();
        EXPECT_EQ(rig.centre.calls.back().text.size(), static_cast<size_t>(CVyrDecoder::kArgumentLimit));
    }
    rig.centre.calls.clear();
    rig.Line(L"SetInfo:Name " + long_text);
    ASSERT_EQ(rig.centre.calls.size(), 1u);
    EXPECT_EQ(rig.centre.calls[0].text.size(), static_cast<size_t>(CVyrDecoder::kInfoLimit - 5));
    // A line of 10 000 characters without ':' is one unknown name.
    EXPECT_EQ(rig.Line(long_text), Replies{L"?"});
}

TEST(PluvetDecoder, InactiveOrBeforeIdleIgnoresLines) {
    DecoderRig rig;
    rig.decoder->SetActive(false);
    EXPECT_TRUE(rig.Line(L"Status").empty());
    rig.decoder->SetActive(true);
    rig.dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    EXPECT_TRUE(rig.Line(L"Status").empty());
}

// Lines come only from the ports wired to the decoder: a port whose wire has another name does
// not reach it.
TEST(PluvetDecoder, TakesLinesOnlyFromItsWiredPorts) {
    DecoderRig rig;
    rig.centre.results[6] = 1;
    auto* wired = pluvettest::AddModule<CModuleOutputWire>(rig.root, L"Wired", L"Lines");
    auto* other = pluvettest::AddModule<CModuleOutputWire>(rig.root, L"Other", L"Elsewhere");
    pluvettest::AddModule<CModuleInputWire>(*rig.decoder, L"CommandInput", L"Lines");
    rig.decoder->OnSpecialPostCreate();
    rig.sink->replies.clear();
    other->SendData(nullptr, 6, L"Status");
    EXPECT_TRUE(rig.sink->replies.empty());
    EXPECT_TRUE(rig.centre.calls.empty());
    wired->SendData(nullptr, 6, L"Status");
    EXPECT_EQ(rig.sink->replies, Replies{L"1"});
}

TEST(PluvetDecoder, SplitLine) {
    struct Split {
        wchar_t const* line;
        wchar_t const* name;
        wchar_t const* arguments;
    } const cases[] = {
        {L"Insert: A|B ", L"Insert", L"A|B"}, {L":Insert", L":Insert", L""}, {L"Status", L"Status", L""},
        {L" Mode : $Nil", L"Mode", L"$Nil"},  {L"a:b:c", L"a", L"b:c"},
    };
    for (Split const& c : cases) {
        CString name;
        CString arguments;
        CVyrDecoder::SplitLine(c.line, name, arguments);
        EXPECT_EQ(std::wstring(name.GetString()), c.name);
        EXPECT_EQ(std::wstring(arguments.GetString()), c.arguments);
    }
}

}  // namespace
