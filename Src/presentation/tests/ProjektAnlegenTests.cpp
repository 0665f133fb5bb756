#include "EngineTestSupport.h"

#include "presentation/engine/ProjektAnlegen.h"
#include "presentation/engine/RevoraraduzoCommands.h"
#include "presentation/engine/RevoraraduzoStrings.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FolderWatch.h"
#include "platform/core/UiLanguage.h"
#include "platform/core/UserFolders.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <atomic>

namespace revoraraduzotest {
namespace {

namespace text = revoraraduzo_text;
using Start = CRevoraraduzoEngine::Start;

std::atomic<int> g_writesBeforeFailure{-1};

// Fails the n-th safe write (counted from 0) with EACCES, as a folder without write permission.
int FailOneWrite(platform::AtomicWriteStep step) {
    if (step != platform::AtomicWriteStep::Write)
        return 0;
    return g_writesBeforeFailure.fetch_sub(1) == 0 ? EACCES : 0;
}

class NewProjectTest : public EngineTest {
protected:
    ~NewProjectTest() override {
        platform::SetAtomicWriteHook(nullptr);
        g_writesBeforeFailure = -1;
    }
    void Golden(std::string const& folder, CString const& base, char const* language) {
        std::filesystem::create_directories(Path(folder));
        ASSERT_EQ(std::system((std::string(SONVARA_PYTHON) + " " +
                               platform::testing::ShellQuoted(platform::testing::TreePath(MAKE_NEW_PROJECT)) + " " +
                               platform::testing::ShellQuoted(Path(folder).string()) + " " +
                               platform::testing::ShellQuoted(platform::ToUtf8(base)) + " " + language)
                                  .c_str()),
                  0);
    }
    std::string Bytes(std::string const& relative) const { return seatest::ReadBytes(Wide(relative)); }
};

TEST_F(NewProjectTest, TheThreeFilesMatchTheGoldenFilesInBothLanguages) {
    struct Case {
        char const* locale;
        LANGID interfaceLanguage;
        char const* language;
        wchar_t const* title;
    } const cases[] = {{"de_DE.UTF-8", 0x0407, "de", L"Archiv-Auswertung"},
                       {"en_GB.UTF-8", 0x0409, "en", L"Archive Evaluation"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.language);
        platform::testing::ScopedEnv messages("LC_MESSAGES", c.locale);
        platform::testing::ScopedEnv lang("LANG", c.locale);
        SetThreadUILanguage(c.interfaceLanguage);
        std::string const folder = std::string("neu-") + c.language;
        std::filesystem::create_directories(Path(folder));
        CString const base = Wide(folder + "/Prüfstand 7.bse");
        ASSERT_TRUE(revoraraduzo::ProjektAnlegen(base));
        EXPECT_TRUE(m_boxes.empty());
        Golden(std::string("golden-") + c.language, base, c.language);
        for (char const* name : {"Prüfstand 7.bse", "PresentConfig.sea", "Application.sea"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Bytes(folder + "/" + name), Bytes(std::string("golden-") + c.language + "/" + name));
        }
        EXPECT_FALSE(std::filesystem::exists(Path(folder + "/Configuration.sea")));

        // The Python sea reader reads them back.
        auto const baseEntries = ReadSea(folder + "/Prüfstand 7.bse");
        EXPECT_EQ(baseEntries.at("ApplicationFile"), "Application.sea");
        EXPECT_EQ(baseEntries.at("ConfigFile"), "PresentConfig.sea");
        auto const configuration = ReadSea(folder + "/PresentConfig.sea");
        EXPECT_EQ(configuration.at("Root.Modules[0]"), "CGtrArchivPresent\tArchivPresent\tArchive Evaluation\t55");
        EXPECT_EQ(configuration.at("LoadDll[3]"), "Trivolt");
        EXPECT_EQ(configuration.count("LoadDll[4]"), 0u);
        auto const application = ReadSea(folder + "/Application.sea");
        EXPECT_EQ(application.at("ApplicationWindowTitle"), platform::ToUtf8(c.title));
        EXPECT_EQ(application.at("GraphModList[14]").substr(0, 6), "CGWmf\t");
        EXPECT_EQ(application.at("CurveColors[12]"), "128\t128\t128");
        EXPECT_EQ(application.count("ArchivPresent-LayoutListe"), 1u);
    }
}

TEST_F(NewProjectTest, TheViewerStartsOnTheNewProject) {
    CString const base = Wide("neu/Revoraraduzo.bse");
    std::filesystem::create_directories(Path("neu"));
    ASSERT_TRUE(revoraraduzo::ProjektAnlegen(base));
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({base}), Start::Running);
    EXPECT_EQ(engine->FensterTitel(), CString(L"Archiv-Auswertung"));
    ASSERT_NE(CSeaBase::ConfigurationSea(), nullptr);
    EXPECT_EQ(CSeaBase::ConfigurationSea()->Filename(), Wide("neu/PresentConfig.sea"));
    EXPECT_EQ(CSeaBase::ConfigurationSea()->LookupGetString(L"LoadDll", 0, CString()), CString());
    engine->ShutDown();
}

TEST_F(NewProjectTest, TheArchivePresentationStartsOnTheNewProject) {
    CString const base = Wide("neu/Revoraraduzo.bse");
    std::filesystem::create_directories(Path("neu"));
    ASSERT_TRUE(revoraraduzo::ProjektAnlegen(base));
    CRevoraraduzoEngine engine;
    ASSERT_EQ(engine.StartUp({base}), Start::Running);
    ASSERT_NE(engine.Presentation(), nullptr);
    EXPECT_NE(engine.Presentation()->Modul(), nullptr);
    EXPECT_EQ(engine.FensterTitel(), CString(L"Archiv-Auswertung"));
    engine.ShutDown();
}

TEST_F(NewProjectTest, BadPathsAreRefusedWithTheirMessage) {
    EXPECT_FALSE(revoraraduzo::ProjektAnlegen(L""));
    ASSERT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoString(text::BasisdateiFehlt).GetString()});
    EXPECT_EQ(m_boxes[0].type, static_cast<unsigned>(MB_OK | MB_ICONINFORMATION));

    m_boxes.clear();
    CString const missing = Wide("fehlt/Revoraraduzo.bse");
    EXPECT_FALSE(revoraraduzo::ProjektAnlegen(missing));
    ASSERT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoFormat(text::DateiFehler, missing).GetString()});
    EXPECT_EQ(m_boxes[0].type, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    EXPECT_FALSE(std::filesystem::exists(Path("fehlt")));

    // A folder without write permission: the base file cannot be written, nothing is.
    m_boxes.clear();
    std::filesystem::create_directories(Path("gesperrt"));
    g_writesBeforeFailure = 0;
    platform::SetAtomicWriteHook(&FailOneWrite);
    CString const locked = Wide("gesperrt/Revoraraduzo.bse");
    EXPECT_FALSE(revoraraduzo::ProjektAnlegen(locked));
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoFormat(text::DateiFehler, locked).GetString()});
    EXPECT_TRUE(std::filesystem::is_empty(Path("gesperrt")));

    // A sea that cannot be written: its message, the other is still written, the dialog closes.
    m_boxes.clear();
    g_writesBeforeFailure = 1;
    EXPECT_TRUE(revoraraduzo::ProjektAnlegen(locked));
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{
                              RevoraraduzoFormat(text::DateiFehler, Wide("gesperrt/PresentConfig.sea")).GetString()});
    EXPECT_TRUE(std::filesystem::exists(Path("gesperrt/Revoraraduzo.bse")));
    EXPECT_FALSE(std::filesystem::exists(Path("gesperrt/PresentConfig.sea")));
    EXPECT_TRUE(std::filesystem::exists(Path("gesperrt/Application.sea")));
}

TEST_F(NewProjectTest, SeasOfAProjectInTheFolderAreReplacedOnlyWhenTheUserAgrees) {
    CString const old = Project("alt");
    std::string const application = Bytes("alt/Application.sea");
    seatest::WriteBytes(Wide("alt/PresentConfig.sea"), seatest::SeaText({"Alt: 1"}));
    std::string const configuration = Bytes("alt/PresentConfig.sea");
    m_answers = {IDNO, IDNO};
    ASSERT_TRUE(revoraraduzo::ProjektAnlegen(Wide("alt/Neu.bse")));
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{
                              RevoraraduzoFormat(text::DateiErsetzen, Wide("alt/PresentConfig.sea")).GetString(),
                              RevoraraduzoFormat(text::DateiErsetzen, Wide("alt/Application.sea")).GetString()}));
    EXPECT_EQ(m_boxes[0].type, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(Bytes("alt/Application.sea"), application);
    EXPECT_EQ(Bytes("alt/PresentConfig.sea"), configuration);
    EXPECT_TRUE(std::filesystem::exists(Path("alt/Neu.bse")));

    m_answers = {IDYES, IDYES};
    ASSERT_TRUE(revoraraduzo::ProjektAnlegen(Wide("alt/Neu.bse")));
    EXPECT_EQ(Bytes("alt/Application.sea"), revoraraduzo::ApplikationsSeeText(true));
    EXPECT_EQ(Bytes("alt/PresentConfig.sea"), revoraraduzo::KonfigurationsSeeText());
    EXPECT_EQ(Bytes("alt/Revoraraduzo.bse"), Bytes("alt/Revoraraduzo.bse"));
    (void)old;
}

TEST_F(NewProjectTest, ChoosingTheBaseFile) {
    std::vector<platform::SaveFileRequest> requests;
    CString answer;
    auto const previous = platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& path) {
        requests.push_back(request);
        if (answer.IsEmpty())
            return false;
        path = answer;
        return true;
    });
    CString path;
    EXPECT_FALSE(revoraraduzo::NeueBasisdateiAuswaehlen(path));
    EXPECT_TRUE(path.IsEmpty());
    answer = L"/daten/Neu/Revoraraduzo.bse";
    path = L"/daten/Alt/x.bse";
    EXPECT_TRUE(revoraraduzo::NeueBasisdateiAuswaehlen(path));
    EXPECT_EQ(path, answer);
    platform::SetSaveFileHook(previous);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].initialFolder, platform::UserFolderOf(L"C:\\"));
    EXPECT_EQ(requests[1].initialFolder.Left(10), CString(L"/daten/Alt"));
    EXPECT_EQ(requests[1].fileName, CString(L"Revoraraduzo.bse"));
    EXPECT_EQ(requests[1].defaultExtension, CString(L"bse"));
    EXPECT_EQ(requests[1].flags, static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN));
    EXPECT_EQ(requests[1].title, RevoraraduzoString(text::BasisdateiAuswaehlen));
    EXPECT_EQ(requests[1].filter, RevoraraduzoString(text::BasisFilter));
}

TEST_F(NewProjectTest, TheNewProjectCommandSwitchesToTheNewBase) {
    CString const a = Project("a");
    std::filesystem::create_directories(Path("neu"));
    CString const base = Wide("neu/Revoraraduzo.bse");
    auto engine = Engine();
    bool ok = false;
    RevoraraduzoProjektDialoge dialogs;
    dialogs.neuesProjekt = [&](CString& path) {
        if (!ok)
            return false;
        path = base;
        return revoraraduzo::ProjektAnlegen(path);
    };
    engine->SetProjektDialoge(dialogs);
    EXPECT_FALSE(engine->Kommando(revoraraduzo::kNeuesProjekt) && engine->BasePath() == base);
    ASSERT_EQ(engine->StartUp({a}), Start::Running);
    EXPECT_TRUE(engine->Kommando(revoraraduzo::kNeuesProjekt));
    EXPECT_EQ(engine->BasePath(), a);
    EXPECT_FALSE(std::filesystem::exists(Path("neu/Revoraraduzo.bse")));
    ok = true;
    m_answers = {IDNO};
    EXPECT_TRUE(engine->Kommando(revoraraduzo::kNeuesProjekt));
    EXPECT_EQ(engine->BasePath(), base);
    engine->ShutDown();
}

TEST_F(NewProjectTest, TheProjectFolderAndItsTwoOptions) {
    CString const a = Project("a");
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({a}), Start::Running);
    revoraraduzo::ProjektVerzeichnis values = revoraraduzo::ProjektVerzeichnisLesen();
    EXPECT_EQ(values.ordner, Wide("a/"));
    EXPECT_EQ(values.basisdatei, CString(L"Revoraraduzo.bse"));
    EXPECT_EQ(values.projektMerken, 1);
    EXPECT_EQ(values.archivProjektIgnorieren, 0);
    values.projektMerken = 0;
    values.archivProjektIgnorieren = 1;
    revoraraduzo::ProjektVerzeichnisSchreiben(values);
    EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"Settings", L"RememberProject", 7), 0u);
    EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"Settings", L"NetquillProjectOverride", 7), 1u);
    values = revoraraduzo::ProjektVerzeichnisLesen();
    EXPECT_EQ(values.projektMerken, 0);
    EXPECT_EQ(values.archivProjektIgnorieren, 1);

    std::vector<std::string> opened;
    auto const previous = platform::SetDefaultProgramHook([&](std::string const& file) {
        opened.push_back(file);
        return true;
    });
    EXPECT_TRUE(revoraraduzo::ProjektVerzeichnisOeffnen(values.ordner));
    platform::SetDefaultProgramHook(previous);
    EXPECT_EQ(opened, std::vector<std::string>{Path("a/").string()});
    engine->ShutDown();
}

}  // namespace
}  // namespace revoraraduzotest
