// Commands of the application: what each command of the menu does to the presentation, project
// switch through the file dialog, favourites, the emergency exit's question, the single-monitor
// mode and the language.
#include "EngineTestSupport.h"

#include "presentation/engine/RevoraraduzoCommands.h"
#include "presentation/engine/RevoraraduzoStrings.h"

#include "archive/GtrExtraktor.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/UiLanguage.h"

namespace {

using namespace revoraraduzotest;
using Start = CRevoraraduzoEngine::Start;
namespace text = revoraraduzo_text;

TEST_F(EngineTest, EachCommandReachesThePresentation) {
    using namespace revoraraduzo;
    // databasePage is what the presentation reports before the command, and calls is everything it
    // may receive, in order. The database page stands there twice because the command asks for the
    // opposite of the reported state: "code 9 1" from off, "code 9 0" from on. An empty list means
    // the command must not reach the presentation at all.
    struct Case {
        unsigned id;
        bool databasePage;
        std::vector<std::string> calls;
    } const cases[] = {
        {kNeubeginn, false, {"KomplettEntleeren"}},
        {kArchivOeffnen, false, {"DialogZeigen", "ArchivLadenInteraktiv"}},
        {kArchivWechseln, false, {"DialogZeigen", "code 12 ", "ArchivLadenInteraktiv"}},
        {kOrdnerLaden, false, {"DialogZeigen", "ArchivOrdnerLadenInteraktiv"}},
        {kAlleSeitenDrucken, false, {"code 44 "}},
        {kDatenbankAssistent, false, {"DatenbankAssistentRufen"}},
        {kDatenbankVerbindung, false, {"Kontext 4"}},
        {kSuchpfade, false, {"DatenbankVerzeichnisseOrganisieren"}},
        {kInhaltsvergleich, false, {"ArchivVergleichRufen"}},
        {kGrenzkurvenEditor, false, {"ArchivKurvenEditorRufen"}},
        {kArchivKleber, false, {}},
        {kSedimentfilter, false, {"code 7 1"}},
        {kBedienDialog, false, {"DialogZeigen"}},
        {kArchivstruktur, false, {"Kontext 3"}},
        {kModulbaum, false, {"Kontext 2"}},
        {kDatenbankSeite, false, {"code 9 1"}},
        {kDatenbankSeite, true, {"code 9 0"}},
    };
    auto engine = Engine();
    // Without a project nothing reaches a presentation, and the commands are still the engine's.
    for (Case const& c : cases)
        EXPECT_TRUE(engine->Kommando(c.id)) << c.id;
    EXPECT_TRUE(m_recording.calls.empty());
    // The pass without a project sent the filter command too, and the engine keeps that state. It
    // is put back to off so that the filter's row below switches it on and sends 1.
    engine->Sedimentfilter(false);
    ASSERT_EQ(engine->StartUp({Project("a")}), Start::Running);
    for (Case const& c : cases) {
        // Clearing also removes the "made" that the start wrote, so each row sees only its own
        // calls.
        m_recording.calls.clear();
        m_recording.databasePage = c.databasePage;
        EXPECT_TRUE(engine->Kommando(c.id)) << c.id;
        EXPECT_EQ(m_recording.calls, c.calls) << c.id;
        // The recorder does not change its page on code 9, so the check mark still shows the
        // reported state and not the one asked for.
        EXPECT_EQ(engine->Zustand(kDatenbankSeite).checked, c.databasePage);
    }
    // The filter had one row after the reset, so one toggle has left it on.
    EXPECT_TRUE(engine->Zustand(kSedimentfilter).checked);
    // The frame's own and the framework's commands are not the engine's.
    for (unsigned id : {unsigned(kAusgabeFenster), unsigned(kNotausgang), unsigned(kBeenden), unsigned(kDrucken),
                        unsigned(kSymbolleiste), unsigned(kInfo), 12345u})
        EXPECT_FALSE(engine->Kommando(id)) << id;
    engine->ShutDown();
}

TEST_F(EngineTest, SwitchAndFavouritesWaitWhileARapportRuns) {
    using namespace revoraraduzo;
    auto engine = Engine();
    // Before the start there is no project to switch from, so all three commands are disabled.
    for (unsigned id : {unsigned(kProjektWechseln), unsigned(kFavoriten), unsigned(kNeuesProjekt)})
        EXPECT_FALSE(engine->Zustand(id).enabled) << id;
    ASSERT_EQ(engine->StartUp({Project("a")}), Start::Running);
    for (unsigned id : {unsigned(kProjektWechseln), unsigned(kFavoriten), unsigned(kNeuesProjekt)})
        EXPECT_TRUE(engine->Zustand(id).enabled) << id;
    // The presentation tells the engine when a rapport begins and ends. The engine derives the
    // state of the commands from it without being asked to refresh.
    engine->Presentation()->rapportGestartet();
    EXPECT_TRUE(engine->RapportLaeuft());
    for (unsigned id : {unsigned(kProjektWechseln), unsigned(kFavoriten), unsigned(kNeuesProjekt)})
        EXPECT_FALSE(engine->Zustand(id).enabled) << id;
    // Sent anyway (an accelerator): no file dialog, no favourites.
    EXPECT_TRUE(engine->Kommando(kProjektWechseln));
    // Both commands count as handled although they do nothing. The return value tells whose
    // command it is, not whether it took effect.
    EXPECT_TRUE(engine->Kommando(kFavoriten));
    EXPECT_TRUE(m_fileRequests.empty());
    EXPECT_TRUE(BoxTexts().empty());
    engine->Presentation()->rapportBeendet();
    EXPECT_TRUE(engine->Zustand(kProjektWechseln).enabled);
    // No file is queued, so the dialog opens and counts as cancelled. The one request proves that
    // the earlier attempt during the rapport had opened none.
    EXPECT_TRUE(engine->Kommando(kProjektWechseln));
    EXPECT_EQ(m_fileRequests.size(), 1u);
    engine->ShutDown();
}

TEST_F(EngineTest, DebugModeTogglesTheArchiveReader) {
    // The setting is static and outlives the engine, so the test starts from whatever value it
    // finds and toggles twice to leave it as it was.
    bool const before = CGtrExtraktor::StorageDebugVerbose();
    auto engine = Engine();
    EXPECT_EQ(engine->Zustand(revoraraduzo::kDebugModus).checked, before);
    EXPECT_TRUE(engine->Kommando(revoraraduzo::kDebugModus));
    EXPECT_EQ(CGtrExtraktor::StorageDebugVerbose(), !before);
    EXPECT_EQ(engine->Zustand(revoraraduzo::kDebugModus).checked, !before);
    EXPECT_TRUE(engine->Kommando(revoraraduzo::kDebugModus));
    EXPECT_EQ(CGtrExtraktor::StorageDebugVerbose(), before);
}

TEST_F(EngineTest, ProjectSwitchAsksForTheBaseFile) {
    auto engine = Engine();
    CString const first = Project("a");
    ASSERT_EQ(engine->StartUp({first}), Start::Running);
    // Cancelled: nothing changes.
    EXPECT_FALSE(engine->ProjektWechselnFragen());
    EXPECT_EQ(engine->BasePath(), first);
    ASSERT_EQ(m_fileRequests.size(), 1u);
    EXPECT_EQ(m_fileRequests[0].initialFolder, engine->DefaultProjectLocation());
    // The dialog itself must refuse names of files that do not exist. Only this flag is checked,
    // others may be set as well.
    EXPECT_EQ(m_fileRequests[0].flags & OFN_FILEMUSTEXIST, DWORD(OFN_FILEMUSTEXIST));
    CString const second = Project("b");
    m_chosenFiles.push_back(second);
    EXPECT_TRUE(engine->ProjektWechselnFragen());
    EXPECT_EQ(engine->BasePath(), second);
    engine->ShutDown();
}

TEST_F(EngineTest, EmergencyExitAsks) {
    // The answers are used in order, one for each box: the first call is cancelled, the second
    // confirmed.
    m_answers = {IDCANCEL, IDOK};
    EXPECT_FALSE(CRevoraraduzoEngine::NotausgangBestaetigt());
    EXPECT_TRUE(CRevoraraduzoEngine::NotausgangBestaetigt());
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].text, RevoraraduzoString(text::Notausgang).GetString());
    EXPECT_EQ(m_boxes[0].type, unsigned(MB_OKCANCEL));
}

TEST_F(EngineTest, SingleMonitorModeIsStored) {
    // The default of 7 is a value the engine never stores here, so getting it back means that the
    // entry does not exist yet.
    EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"ApplicationSettings", L"UseOnlyMainMontior", 7), 7u);
    // The first toggle gives false and stores 0, so with nothing stored the mode counts as on.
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
    // 0x40C is 1036 in decimal. The two blanks come from the empty text that the recorder writes
    // between the code and the language.
    EXPECT_EQ(m_recording.calls.back(), "code 8  1036");
    EXPECT_EQ(engine->Sprache(), 0x40C);
    // The choice is only noted: the running thread keeps its language until a start reads the
    // stored one.
    EXPECT_NE(GetThreadUILanguage(), 0x40C);
    engine->ShutDown();
    // Read after the shutdown, so that what the engine saves on closing is in the file. The number
    // is stored in hexadecimal without a prefix.
    EXPECT_EQ(ReadSea("a/Application.sea").at("UserInterfaceLanguageId"), "40c");
    // A second engine on the same base file has only the stored entry to learn the language from.
    auto next = Engine();
    ASSERT_EQ(next->StartUp({base}), Start::Running);
    EXPECT_EQ(next->Sprache(), 0x40C);
    EXPECT_EQ(GetThreadUILanguage(), 0x40C);
    next->ShutDown();
}

}  // namespace
