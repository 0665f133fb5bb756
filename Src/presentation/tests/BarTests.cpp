// The layout and rapport bar's logic: the limits button's modes, the start button during a
// rapport, the sediment filter across a switch, and the lists' tool tips cut at 79 characters.
#include "EngineTestSupport.h"

#include "presentation/engine/RevoraraduzoStrings.h"

namespace {

using namespace revoraraduzotest;
using Start = CRevoraraduzoEngine::Start;
namespace text = revoraraduzo_text;

// GrenzenWechseln answers with the mode the presentation reports after the change. Without a
// presentation there is nothing to ask, and the answer is -1.
TEST_F(EngineTest, LimitsButtonCyclesThroughTheModes) {
    auto engine = Engine();
    EXPECT_EQ(engine->GrenzenWechseln(), -1);
    ASSERT_EQ(engine->StartUp({Project("p")}), Start::Running);
    int updates = 0;
    CRevoraraduzoEngine::FrameHooks hooks;
    hooks.grenzenKnopfAktualisieren = [&] { ++updates; };
    engine->SetFrameHooks(hooks);
    // Each step sets the next mode and reads it back through the recorder, so the sequence 1, 2, 0
    // shows three modes and the wrap after 2.
    EXPECT_EQ(engine->GrenzenWechseln(), 1);
    EXPECT_EQ(engine->GrenzenWechseln(), 2);
    EXPECT_EQ(engine->GrenzenWechseln(), 0);
    // One update per change: the call made before the start came before the hook was set and does
    // not count.
    EXPECT_EQ(updates, 3);
    // The mode shown is the one the presentation reports back.
    m_recording.limitsMode = 5;
    // From a reported 5, outside 0 to 2, the next step lands on 0 and so is back in range.
    EXPECT_EQ(engine->GrenzenWechseln(), 0);
    engine->ShutDown();
}

TEST_F(EngineTest, StartButtonOnlyWhileNoRapportRuns) {
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({Project("p")}), Start::Running);
    // Only the address of the item matters here: the recorder keeps the pointer and the test
    // compares it.
    int const item = 0;
    // The answer to the question about a running rapport decides first. 6 and 2 both stop the
    // start, and only 7 lets it go on.
    m_recording.abortAnswer = 6;
    EXPECT_FALSE(engine->RapportStarten(&item, L"Pruefung"));
    m_recording.abortAnswer = 2;
    EXPECT_FALSE(engine->RapportStarten(&item, L"Pruefung"));
    m_recording.abortAnswer = 7;
    // Even with 7 a missing item refuses the start, so the item is checked apart from the
    // question.
    EXPECT_FALSE(engine->RapportStarten(nullptr, L""));
    EXPECT_TRUE(engine->RapportStarten(&item, L"Pruefung"));
    EXPECT_EQ(m_recording.calls.back(), "code 51 Pruefung");
    EXPECT_EQ(m_recording.rapportItem, &item);
    // A chosen entry starts also when its text is empty.
    int const unnamed = 1;
    EXPECT_TRUE(engine->RapportStarten(&unnamed, L""));
    EXPECT_EQ(m_recording.calls.back(), "code 51 ");
    EXPECT_EQ(m_recording.rapportItem, &unnamed);
    engine->ShutDown();
}

TEST_F(EngineTest, SedimentFilterBelongsToTheApplication) {
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({Project("a")}), Start::Running);
    EXPECT_FALSE(engine->Sedimentfilter());
    // The state travels as text, "1" for on and "0" for off, after code 7.
    engine->SedimentfilterUmschalten();
    EXPECT_EQ(m_recording.calls.back(), "code 7 1");
    ASSERT_TRUE(engine->ProjektWechseln(Project("b")));
    // The switch replaced the presentation, yet the filter is still on, because the engine holds
    // it. The next toggle therefore sends 0, not 1.
    EXPECT_TRUE(engine->Sedimentfilter());
    engine->SedimentfilterUmschalten();
    EXPECT_EQ(m_recording.calls.back(), "code 7 0");
    engine->ShutDown();
}

TEST(RevoraraduzoBar, ToolTipsCutAt79) {
    EXPECT_EQ(CRevoraraduzoEngine::ListenTip(1000, L"Motor"), RevoraraduzoFormat(text::LayoutOeffnen, L"Motor"));
    EXPECT_EQ(CRevoraraduzoEngine::ListenTip(1002, L"Pruefung"), RevoraraduzoFormat(text::RapportTip, L"Pruefung"));
    EXPECT_TRUE(CRevoraraduzoEngine::ListenTip(1001, L"x").IsEmpty());
    CString const longName(L'R', 200);
    CString const tip = CRevoraraduzoEngine::ListenTip(1002, longName);
    EXPECT_EQ(tip.GetLength(), 79);
    // The cut falls on the finished text, not on the name before it is put in.
    EXPECT_EQ(tip, RevoraraduzoFormat(text::RapportTip, longName).Left(79));
    // The name fills exactly what the fixed words leave of the 79 characters, so this tip is the
    // longest that stays whole.
    CString const fits(L'L', 79 - RevoraraduzoFormat(text::RapportTip, L"").GetLength());
    EXPECT_EQ(CRevoraraduzoEngine::ListenTip(1002, fits).GetLength(), 79);
    // The one character too many is the x at the end, so the cut tip still ends in L.
    EXPECT_EQ(CRevoraraduzoEngine::ListenTip(1002, fits + L"x").Right(1), L"L");
}

}  // namespace
