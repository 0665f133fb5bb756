// The explicit save and the locks: which files change for write protection, locks and the
// answers, what the files hold afterwards (Python sea reader), and the locks' settings.
#include "EngineTestSupport.h"

#include "presentation/engine/RevoraraduzoStrings.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <thread>

namespace {

using namespace revoraraduzotest;
using Start = CRevoraraduzoEngine::Start;
using Sperren = CRevoraraduzoEngine::Sperren;
namespace text = revoraraduzo_text;

TEST_F(EngineTest, ExplicitSaveTable) {
    struct Case {
        char const* name;
        std::vector<std::string> application;
        bool writeProtected;
        int answer;      // 0: no question expected
        unsigned asked;  // string of the question, 0 none
        bool applicationWritten, preferencesWritten;
        char const* layoutsInFile;
        char const* preferencesInFile;
    } const cases[] = {
        {"no locks", {}, false, 0, 0, true, true, "1", "1"},
        {"layouts locked, No", {"SaveLayouts: 0"}, false, IDNO, text::SperrenUebersteuern, true, true, "0", "1"},
        {"layouts locked, Yes", {"SaveLayouts: 0"}, false, IDYES, text::SperrenUebersteuern, true, true, "0", "1"},
        {"positions locked, No", {"SavePreferences: 0"}, false, IDNO, text::SperrenUebersteuern, true, false, "1", "0"},
        {"positions locked, Yes",
         {"SavePreferences: 0"},
         false,
         IDYES,
         text::SperrenUebersteuern,
         true,
         true,
         "1",
         "0"},
        {"write-protected, No",
         {"SaveLayouts: 0"},
         true,
         IDNO,
         text::GlobalerSchutzUebersteuern,
         false,
         false,
         nullptr,
         nullptr},
        {"write-protected, Yes",
         {"SaveLayouts: 0", "SavePreferences: 0"},
         true,
         IDYES,
         text::GlobalerSchutzUebersteuern,
         true,
         true,
         "0",
         "0"},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const folder = "e" + std::to_string(++n);
        CString const base = Project(folder, c.application);
        m_recording = {};
        m_boxes.clear();
        auto engine = Engine();
        std::vector<CString> arguments = {base};
        if (c.writeProtected)
            arguments.emplace_back(L"-writeProtected");
        ASSERT_EQ(engine->StartUp(arguments), Start::Running);
        CSeaBase::PreferenceSea()->LookupSetInt(L"Geaendert", 5);
        long long const application = Stamp(Path(folder + "/Application.sea"));
        long long const preferences = Stamp(Path(folder + "/Preferences.sea"));
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        if (c.answer != 0)
            m_answers.push_back(c.answer);
        engine->ExplizitSpeichern();
        if (c.asked == 0) {
            EXPECT_TRUE(m_boxes.empty());
        } else {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].text, RevoraraduzoString(c.asked).GetString());
            EXPECT_EQ(m_boxes[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
        }
        EXPECT_EQ(Stamp(Path(folder + "/Application.sea")) != application, c.applicationWritten);
        EXPECT_EQ(Stamp(Path(folder + "/Preferences.sea")) != preferences, c.preferencesWritten);
        EXPECT_EQ(m_recording.saves, c.writeProtected && c.answer == IDNO ? 0 : 1);
        auto const sea = ReadSea(folder + "/Application.sea");
        if (c.layoutsInFile != nullptr) {
            // The user's locks are what the file keeps, also after an override (no entry: true).
            auto value = [&](char const* name) { return sea.count(name) ? sea.at(name) : std::string("1"); };
            EXPECT_EQ(value("SaveLayouts"), c.layoutsInFile);
            EXPECT_EQ(value("SavePreferences"), c.preferencesInFile);
            EXPECT_EQ(value("SaveRapports"), "1");
            EXPECT_EQ(value("SaveWizardSettings"), "1");
            EXPECT_EQ(ReadSea(folder + "/Preferences.sea").count("Geaendert"), c.preferencesWritten ? 1u : 0u);
        }
        // In memory the protection and the locks are as before.
        EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetBool(L"GlobalerSchreibschutz", 0, false), c.writeProtected);
        EXPECT_EQ(engine->SperrenLesen().layouts,
                  c.layoutsInFile != nullptr ? std::string(c.layoutsInFile) == "0" : true);
        // The end of a write-protected project writes nothing, whatever was saved on purpose.
        long long const saved = Stamp(Path(folder + "/Application.sea"));
        CSeaBase::ApplicationSea()->LookupSetInt(L"Spaeter", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        engine->ShutDown();
        EXPECT_EQ(Stamp(Path(folder + "/Application.sea")) != saved, !c.writeProtected);
    }
}

TEST_F(EngineTest, LocksReadAndSet) {
    CString const base = Project("l", {"SaveRapports: 0", "SaveWizardSettings: 0"});
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({base}), Start::Running);
    EXPECT_EQ(engine->SperrenLesen(), (Sperren{false, true, false, true}));
    ASSERT_TRUE(engine->SperrenSetzen({true, false, true, false}));
    EXPECT_EQ(engine->SperrenLesen(), (Sperren{true, false, true, false}));
    engine->ShutDown();
    // The end kept the locks, but not the window positions (they are locked now).
    auto const sea = ReadSea("l/Application.sea");
    EXPECT_EQ(sea.at("SaveLayouts"), "0");
    EXPECT_EQ(sea.at("SaveRapports"), "1");
    EXPECT_EQ(sea.at("SavePreferences"), "0");
    EXPECT_EQ(sea.at("SaveWizardSettings"), "1");
}

TEST_F(EngineTest, LocksCannotBeSetUnderWriteProtection) {
    CString const base = Project("w", {"SaveLayouts: 0"});
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({base, L"-writeProtected"}), Start::Running);
    Sperren const before = engine->SperrenLesen();
    EXPECT_FALSE(engine->SperrenSetzen({false, true, true, true}));
    EXPECT_EQ(engine->SperrenLesen(), before);
    engine->ShutDown();
    // Without a project nothing is set either.
    EXPECT_FALSE(engine->SperrenSetzen({true, true, true, true}));
}

TEST_F(EngineTest, LockDialogStates) {
    using View = CRevoraraduzoEngine::SperrenAnsicht;
    struct Case {
        char const* name;
        bool writeProtected, borrowed;
        Sperren shown;
        bool layouts, rapports, positions, wizard;
        unsigned hint;
    } const cases[] = {
        {"plain", false, false, {true, false, false, false}, true, true, true, true, text::HinweisSperren},
        {"borrowed", false, true, {true, false, false, false}, false, false, true, true, text::HinweisLeihprojekt},
        {"write-protected", true, false, {true, true, true, true}, false, false, false, false, text::HinweisGlobal},
        {"write-protected and borrowed",
         true,
         true,
         {true, true, true, true},
         false,
         false,
         false,
         false,
         text::HinweisGlobal},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_recording = {};
        m_recording.borrowed = c.borrowed;
        auto engine = Engine();
        std::vector<CString> arguments = {Project("d" + std::to_string(++n), {"SaveLayouts: 0"})};
        if (c.writeProtected)
            arguments.emplace_back(L"-writeProtected");
        ASSERT_EQ(engine->StartUp(arguments), Start::Running);
        View const view = engine->SperrenDialogOeffnen();
        EXPECT_EQ(view.sperren, c.shown);
        EXPECT_EQ(view.layoutsAenderbar, c.layouts);
        EXPECT_EQ(view.rapportsAenderbar, c.rapports);
        EXPECT_EQ(view.fensterpositionenAenderbar, c.positions);
        EXPECT_EQ(view.assistentenAenderbar, c.wizard);
        EXPECT_EQ(view.hinweis, c.hint);
        // OK changes nothing under write protection.
        EXPECT_EQ(engine->SperrenDialogOk({false, false, true, true}), !c.writeProtected);
        Sperren const after = c.writeProtected ? Sperren{true, false, false, false} : Sperren{false, false, true, true};
        EXPECT_EQ(engine->SperrenLesen(), after);
        engine->ShutDown();
    }
}

}  // namespace
