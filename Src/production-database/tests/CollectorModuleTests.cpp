#include "HolletTestSupport.h"

#include "production-database/DatabaseSettingsModule.h"
#include "production-database/ErrorDataTable.h"
#include "production-database/ProdDbCollectorDialog.h"
#include "production-database/ProdDbCollectorModule.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Runcible/CentralMessageService.h"
#include "archive/GtrFiler.h"
#include "legacy/MainThreadSynch.h"
#include "legacy/NtServiceInfoHub.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RawDataWires.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace holletest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A glue module for the collector: glues into a target folder with the archive gluer, or refuses
// as often as asked.
class CTestGlueModule : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CTestGlueModule)
public:
    void Create(CString const& name, CModule* parent) override {
        CModule::Create(name, parent);
        if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
            dispatcher->AddClient(L"DieseMessungKleben", this, AsCommandHandler(&CTestGlueModule::Glue), L"glue",
                                  nullptr);
            dispatcher->AddClient(L"KlebevorgangRückgängig", this, AsCommandHandler(&CTestGlueModule::Undo), L"glue",
                                  nullptr);
        }
        m_filer.m_options[CGtrFiler::OptActive] = 1;
        m_filer.MinFreeMiB(0);
    }
    ~CTestGlueModule() override {
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
    }
    long Glue(unsigned long, void const* data, wchar_t const*, void const*) {
        ++calls;
        if (refusals > 0) {
            --refusals;
            return 0;
        }
        return m_filer.DieseMessungKleben_CD(static_cast<KleberAuftrag const*>(data));
    }
    long Undo(unsigned long, void const* data, wchar_t const*, void const*) {
        ++undone;
        return m_filer.KlebevorgangRueckgaengig_CD(static_cast<CKleberProtokoll const*>(data));
    }
    CGtrFiler m_filer;
    int refusals = 0;
    int calls = 0;
    int undone = 0;
};
IMPLEMENT_DYNCREATE(CTestGlueModule, CModule)

namespace {

CModuleRegister g_testGlue(RUNTIME_CLASS(CTestGlueModule), L"CTestGlueModule");

std::string Narrowed(const fs::path& path) { return path.string(); }

class CollectorModule : public HolletTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        CMainThreadSynch::IsMainThread();
        fs::create_directories(m_inbox);
        fs::create_directories(m_target);
        fs::create_directories(m_log);
        // The site's type classes: new types go into class 1.
        Rows(L"INSERT INTO \"TypeClassId\" (\"ID\", \"Text\") VALUES (1, 'Getriebe')");
        CResourceSea* application = CSeaBase::ApplicationSea();
        application->LookupSetInt(L"MainData-RepairThreshold", -1);
        application->LookupSetString(L"Collector-Inbox", platform::Utf8ToWide(m_inbox.string() + "/").c_str());
        application->LookupSetString(L"Collector-LogbuchPfad", platform::Utf8ToWide(m_log.string() + "/").c_str());
        m_sea.Create();
        m_sea.AddListLine(L"Root.Modules", L"CDatabaseSettingsModule Db Db");
        m_sea.AddListLine(L"Root.Modules", L"CModuleOutputWire Ticks TickWire 21");
        m_sea.AddListLine(L"Db.Modules", L"CTestGlueModule Glue Glue");
        m_sea.AddListLine(L"Db.Modules", L"CProdDbCollectorModule Collector Collector");
        m_sea.AddListLine(L"Collector.Modules", L"CModuleInputWire TimerInput TickWire 17");
    }
    void TearDown() override {
        if (m_started)
            m_manager.DeleteModules();
        CNtServiceInfoHub::SetServiceStatus(CNtServiceInfoHub::NoService);
    }

    void Start() {
        m_manager.Create(&m_sea, L"Root.Modules");
        m_started = true;
        m_db = dynamic_cast<CDatabaseSettingsModule*>(m_manager.FindModule(L"Db"));
        m_collector = dynamic_cast<CProdDbCollectorModule*>(m_manager.FindModule(L"Collector"));
        m_glue = dynamic_cast<CTestGlueModule*>(m_manager.FindModule(L"Glue"));
        m_ticks = dynamic_cast<CModuleOutputWire*>(m_manager.FindModule(L"Ticks"));
        ASSERT_TRUE(m_db && m_collector && m_glue && m_ticks);
        PointAt(m_db->GetSettings(), m_database);
        m_glue->m_filer.m_targetDir = platform::Utf8ToWide(m_target.string() + "/").c_str();
    }
    // One tick, then the steps until the round has ended.
    void Round(std::chrono::milliseconds timeout = 20s) {
        m_ticks->SendData(nullptr, 1, nullptr);
        ASSERT_TRUE(platform::testing::PumpUntil([&] { return !m_collector->RoundBusy(); }, timeout));
    }
    void Archive(const char* name, const std::vector<std::string>& specs) {
        std::string command = "/usr/bin/python3 " HOLLET_INBOX_MODEL " " HOLLET_ARCHIVE_TOOL " write " +
                              platform::testing::ShellQuoted(Narrowed(m_inbox / name));
        for (const std::string& spec : specs)
            command += " " + platform::testing::ShellQuoted(spec);
        platform::testing::CommandOutput(command);
        ASSERT_TRUE(fs::exists(m_inbox / name));
    }
    // The model's rows of the specs, in the form the tables are read below.
    std::set<std::wstring> Expected(const std::vector<std::string>& specs, const char* kind) {
        std::string command = "/usr/bin/python3 " HOLLET_INBOX_MODEL " " HOLLET_ARCHIVE_TOOL " expect";
        for (const std::string& spec : specs)
            command += " " + platform::testing::ShellQuoted(spec);
        std::set<std::wstring> rows;
        for (const std::string& line : platform::testing::CommandOutputLines(command))
            if (line.rfind(std::string(kind) + "|", 0) == 0)
                rows.insert(platform::Utf8ToWide(line));
        return rows;
    }
    std::set<std::wstring> Stored(const char* kind) {
        std::wstring sql;
        const std::wstring k = platform::Utf8ToWide(kind);
        if (k == L"main")
            sql = L"SELECT 'main', \"Serial\", \"Result\" FROM \"MainData\"";
        else if (k == L"info")
            sql = L"SELECT 'info', m.\"Serial\", k.\"Name\", v.\"Name\" FROM \"AdditionalInfo\" a "
                  L"JOIN \"MainData\" m ON m.\"PkIdent\" = a.\"FkIdent\" "
                  L"JOIN \"AdditionalKeys\" k ON k.\"ID\" = a.\"KeyId\" "
                  L"JOIN \"AdditionalValues\" v ON v.\"ID\" = a.\"ValueId\"";
        else
            sql = L"SELECT 'error', m.\"Serial\", e.\"Nr\", e.\"FkInternCode\" FROM \"ErrorData\" e "
                  L"JOIN \"MainData\" m ON m.\"PkIdent\" = e.\"FkIdent\"";
        const std::vector<std::wstring> rows = Rows(sql);
        return {rows.begin(), rows.end()};
    }
    std::vector<std::string> Files(const fs::path& folder) {
        std::vector<std::string> names;
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file())
                    names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    long Count(const wchar_t* table) {
        return std::stol(Rows(std::wstring(L"SELECT COUNT(*) FROM \"") + table + L"\"").front());
    }

    CCentralMessageService m_service;
    platform::testing::TempFolder m_folder{"hollet-inbox"};
    fs::path m_inbox = m_folder.Path() / "inbox";
    fs::path m_target = m_folder.Path() / "target";
    fs::path m_log = m_folder.Path() / "log";
    CResourceSea m_sea;
    CModuleTreeManager m_manager;
    bool m_started = false;
    CDatabaseSettingsModule* m_db = nullptr;
    CProdDbCollectorModule* m_collector = nullptr;
    CTestGlueModule* m_glue = nullptr;
    CModuleOutputWire* m_ticks = nullptr;
};

TEST_P(CollectorModule, AnArchiveOfThreeEntriesIsFiledAndDeleted) {
    const std::vector<std::string> specs{"S1:1", "S2:0", "S3:2:q"};
    Archive("a.mzq", specs);
    Start();
    Round();
    EXPECT_EQ(Stored("main"), Expected(specs, "main"));
    EXPECT_EQ(Stored("info"), Expected(specs, "info"));
    EXPECT_EQ(Stored("error"), Expected(specs, "error"));
    EXPECT_TRUE(Files(m_inbox).empty());
    EXPECT_EQ(m_glue->calls, 3);
    // Each measurement's whole-archive row points at where the gluer put it.
    EXPECT_EQ(Rows(L"SELECT COUNT(DISTINCT \"FkIdent\") FROM \"ArchiveData\" WHERE \"FkStoreModule\" = 0"),
              (std::vector<std::wstring>{L"3"}));
    EXPECT_EQ(Files(m_target).size(), 1u);
}

TEST_P(CollectorModule, TwentyFiveArchivesTakeTwoRoundsOfTwentyAndFive) {
    for (int i = 0; i < 25; ++i)
        Archive(("n" + std::to_string(100 + i) + ".mzq").c_str(), {"N" + std::to_string(i) + ":1"});
    Start();
    Round(60s);
    EXPECT_EQ(Count(L"MainData"), 20);
    EXPECT_EQ(Files(m_inbox).size(), 5u);
    Round();
    EXPECT_EQ(Count(L"MainData"), 25);
    EXPECT_TRUE(Files(m_inbox).empty());
}

TEST_P(CollectorModule, AFaultySectionIsSkippedAndTheFileKeptInGarbage) {
    const std::vector<std::string> specs{"F1:1", "F2:1:f", "F3:1"};
    Archive("f.mzq", specs);
    Start();
    Round();
    EXPECT_EQ(Stored("main"), Expected(specs, "main"));
    EXPECT_TRUE(Files(m_inbox).empty());
    EXPECT_EQ(Files(m_inbox / "garbage"), (std::vector<std::string>{"f.mzq"}));
}

TEST_P(CollectorModule, TemporaryFilesComeBackOnlyInATickWithoutArchives) {
    Archive("a.mzq", {"A1:1"});
    Archive("b.mz$", {"B1:1"});
    Start();
    Round();
    EXPECT_EQ(Files(m_inbox), (std::vector<std::string>{"b.mz$"}));
    Round();  // recycles only
    EXPECT_EQ(Files(m_inbox), (std::vector<std::string>{"b.mzq"}));
    EXPECT_EQ(Count(L"MainData"), 1);
    Round();
    EXPECT_TRUE(Files(m_inbox).empty());
    EXPECT_EQ(Count(L"MainData"), 2);
}

TEST_P(CollectorModule, AFileLockedByItsWriterWaitsForTheNextRound) {
    Archive("a.mzq", {"A1:1"});
    Start();
    {
        CFile writer;
        ASSERT_TRUE(writer.Open(platform::Utf8ToWide((m_inbox / "a.mzq").string()).c_str(),
                                CFile::modeReadWrite | CFile::shareDenyWrite));
        Round();
        EXPECT_EQ(Files(m_inbox), (std::vector<std::string>{"a.mzq"}));
        EXPECT_EQ(Count(L"MainData"), 0);
    }
    Round();
    EXPECT_EQ(Count(L"MainData"), 1);
}

TEST_P(CollectorModule, AFileTheReaderRefusesStaysAsTemporaryFile) {
    std::ofstream(m_inbox / "x.mzq") << "not an archive at all";
    Start();
    Round();
    EXPECT_EQ(Count(L"MainData"), 0);
    // Refused after the claim, or not scanned: never deleted.
    const std::vector<std::string> inbox = Files(m_inbox);
    const std::vector<std::string> garbage = Files(m_inbox / "garbage");
    EXPECT_EQ(inbox.size() + garbage.size(), 1u);
}

TEST_P(CollectorModule, ARefusingGlueModuleIsTriedAgainThenTheFileKept) {
    Archive("a.mzq", {"A1:1", "A2:1"});
    Start();
    m_glue->refusals = 1;
    Round();
    EXPECT_EQ(Count(L"MainData"), 2);
    EXPECT_EQ(m_glue->calls, 3);
    EXPECT_TRUE(Files(m_inbox).empty());

    Archive("b.mzq", {"B1:1", "B2:1"});
    m_glue->refusals = CProdDbCollectorModule::kGlueRetries;
    m_glue->calls = 0;
    Round(30s);
    EXPECT_EQ(m_glue->calls, CProdDbCollectorModule::kGlueRetries + 1);
    EXPECT_EQ(Count(L"MainData"), 3);
    EXPECT_EQ(Files(m_inbox / "garbage"), (std::vector<std::string>{"b.mzq"}));
}

TEST_P(CollectorModule, ADatabaseErrorInAnEntryLeavesNoneOfItsRows) {
    Archive("a.mzq", {"A1:1", "A2:1"});
    Start();
    // The additional-information values cannot be written: the second entry's rows go with it.
    Round();
    ASSERT_EQ(Count(L"MainData"), 2);
    Archive("b.mzq", {"B1:1", "B2:1:q"});
    Rows(L"ALTER TABLE \"AdditionalValues\" RENAME TO \"Gone\"");
    Round();
    EXPECT_EQ(Count(L"MainData"), 2);
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"ArchiveData\" a JOIN \"MainData\" m ON m.\"PkIdent\" = a.\"FkIdent\" "
                   L"WHERE m.\"Serial\" LIKE 'B%'"),
              (std::vector<std::wstring>{L"0"}));
    EXPECT_EQ(m_glue->undone, 2);
    EXPECT_EQ(Files(m_inbox / "garbage"), (std::vector<std::string>{"b.mzq"}));
}

TEST_P(CollectorModule, AMeasurementPresentGetsNewArchiveRowsButKeepsItsOtherRows) {
    Archive("a.mzq", {"A1:1"});
    Start();
    Round();
    const long archiveRows = Count(L"ArchiveData");
    const long infoRows = Count(L"AdditionalInfo");
    Archive("again.mzq", {"A1:1"});
    Round();
    EXPECT_EQ(Count(L"MainData"), 1);
    EXPECT_EQ(Count(L"ArchiveData"), archiveRows);
    EXPECT_EQ(Count(L"AdditionalInfo"), infoRows);
    // The rows point at the second glue.
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"ArchiveData\" WHERE \"FkStoreModule\" = 0 AND \"Offset\" > 0"),
              (std::vector<std::wstring>{L"1"}));
}

TEST_P(CollectorModule, AServiceCollectorWaitsWhileTheApplicationRuns) {
    Archive("a.mzq", {"A1:1"});
    CSeaBase::StatusSea()->LookupSetBool(L"Collector_Applikation_läuft", true);
    CNtServiceInfoHub::SetServiceStatus(CNtServiceInfoHub::ServiceRunning);
    Start();
    Round();
    EXPECT_EQ(Count(L"MainData"), 0);
    EXPECT_EQ(Files(m_inbox), (std::vector<std::string>{"a.mzq"}));
    CSeaBase::StatusSea()->LookupSetBool(L"Collector_Applikation_läuft", false);
    Round();
    EXPECT_EQ(Count(L"MainData"), 1);
    EXPECT_FALSE(CSeaBase::StatusSea()->LookupGetBool(L"Collector_Service_arbeitet", 0, true));
    EXPECT_EQ(CSeaBase::StatusSea()->LookupGetString(L"Collector_Service_letztesArchiv", 0, L""), CString(L"a.mzq"));
}

TEST_P(CollectorModule, TheInteractiveCollectorMarksItselfRunningUntilShutdown) {
    Start();
    EXPECT_TRUE(CSeaBase::StatusSea()->LookupGetBool(L"Collector_Applikation_läuft", 0, false));
    m_manager.DeleteModules();
    m_started = false;
    EXPECT_FALSE(CSeaBase::StatusSea()->LookupGetBool(L"Collector_Applikation_läuft", 0, true));
}

TEST_P(CollectorModule, HasRowsForCountsTheRowsOfAnIdent) {
    Archive("a.mzq", {"A1:1"});
    Start();
    Round();
    const long ident = std::stol(Rows(L"SELECT \"PkIdent\" FROM \"MainData\"").front());
    EXPECT_TRUE(HasRowsFor(*m_collector->ErrorData(), ident));
    EXPECT_FALSE(HasRowsFor(*m_collector->ErrorData(), ident + 1));
}

INSTANTIATE_TEST_SUITE_P(Backends, CollectorModule, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
