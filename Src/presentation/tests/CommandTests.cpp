// Commands of the application: project switch through the file dialog, favourites, the
// emergency exit's question, the single-monitor mode and the language.
#include "EngineTestSupport.h"

#include "presentation/engine/RevoraraduzoStrings.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/UiLanguage.h"

namespace {

using namespace revoraraduzotest;
using Start = CRevoraraduzoEngine::Start;
namespace text = revoraraduzo_text;

TEST_F(EngineTest, ProjectSwitchAsksForTheBaseFile) {
    auto engine = Engine();
    CString const first = Project("a");
    ASSERT_EQ(engine->StartUp({first}), Start::Running);
    // Cancelled: nothing changes.
    EXPECT_FALSE(engine->ProjektWechselnFragen());
    EXPECT_EQ(engine->BasePath(), first);
    ASSERT_EQ(m_fileRequests.size(), 1u);
    EXPECT_EQ(m_fileRequests[0].initialFolder, engine->DefaultProjectLocation());
    EXPECT_EQ(m_fileRequests[0].flags & OFN_FILEMUSTEXIST, DWORD(OFN_FILEMUSTEXIST));
    CString const second = Project("b");
    m_chosenFiles.push_back(second);
    EXPECT_TRUE(engine->ProjektWechselnFragen());
    EXPECT_EQ(engine->BasePath(), second);
    engine->ShutDown();
}

TEST_F(EngineTest, FavouritesAreNotAvailableYet) {
    auto engine = Engine();
    EXPECT_FALSE(engine->FavoritenZeigen());
    ASSERT_EQ(engine->StartUp({Project("a")}), Start::Running);
    m_recording.abortAnswer = 6;
    EXPECT_FALSE(engine->FavoritenZeigen());
    EXPECT_TRUE(m_boxes.empty());
    m_recording.abortAnswer = 7;
    EXPECT_TRUE(engine->FavoritenZeigen());
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoString(text::FavoritenFehlen).GetString()});
    engine->ShutDown();
}

TEST_F(EngineTest, EmergencyExitAsks) {
    m_answers = {IDCANCEL, IDOK};
    EXPECT_FALSE(CRevoraraduzoEngine::NotausgangBestaetigt());
    EXPECT_TRUE(CRevoraraduzoEngine::NotausgangBestaetigt());
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].text, RevoraraduzoString(text::Notausgang).GetString());
    EXPECT_EQ(m_boxes[0].type, unsigned(MB_OKCANCEL));
}

TEST_F(EngineTest, SingleMonitorModeIsStored) {
    EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"ApplicationSettings", L"UseOnlyMainMontior", 7), 7u);
    EXPECT_FALSE(CRevoraraduzoEngine::NurHauptmonitorUmschalten());
    EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"ApplicationSettings", L"UseOnlyMainMontior", 7), 0u);
    EXPECT_TRUE(CRevoraraduzoEngine::NurHauptmonitorUmschalten());
    EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"ApplicationSettings", L"UseOnlyMainMontior", 7), 1u);
}

TEST_F(EngineTest, LanguageChosenAppliesFromTheNextStart) {
    auto engine = Engine();
    CString const base = Project("a");
    ASSERT_EQ(engine->StartUp({base}), Start::Running);
    EXPECT_EQ(engine->Sprache(), 0x400);
    engine->SpracheGewaehlt(0x40C);
    EXPECT_EQ(m_recording.calls.back(), "code 8 ");
    EXPECT_EQ(engine->Sprache(), 0x40C);
    EXPECT_NE(GetThreadUILanguage(), 0x40C);
    engine->ShutDown();
    EXPECT_EQ(ReadSea("a/Application.sea").at("UserInterfaceLanguageId"), "40c");
    auto next = Engine();
    ASSERT_EQ(next->StartUp({base}), Start::Running);
    EXPECT_EQ(next->Sprache(), 0x40C);
    EXPECT_EQ(GetThreadUILanguage(), 0x40C);
    next->ShutDown();
}

}  // namespace
