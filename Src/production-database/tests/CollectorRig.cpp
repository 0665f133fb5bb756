/*
 * Builds a small module tree around a collector and runs it for the tests. The constructor
 * prepares folders, the database, the application's settings and the lines that describe the tree;
 * Start turns those lines into modules and keeps pointers to them; Round ticks the wire and pumps
 * messages until the collector is idle. Archives and expected rows come from a Python model run as
 * a separate process, and Stored reads the database in the same text form, so that the two sets
 * can be compared directly. Tick and Round work only after Start.
 */
#include "CollectorRig.h"

#include "production-database/ProdDbCollectorDialog.h"

#include "Bellcove/SeaBase.h"
#include "legacy/MainThreadSynch.h"
#include "legacy/NtServiceInfoHub.h"
#include "module-framework/RawDataWires.h"
#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace holletest {

namespace {

std::string ModelCommand(const char* verb) {
    return "/usr/bin/python3 " + platform::testing::TreePath(HOLLET_INBOX_MODEL) + " " +
           platform::testing::TreePath(HOLLET_ARCHIVE_TOOL) + " " + verb;
}

}  // namespace

// The three paths are derived from m_folder, which must therefore stay declared before them in the
// class.
CollectorRig::CollectorRig(const platform::db::testing::TestDatabase& database, const char* folder)
    : m_database(database), m_folder(folder), m_inbox(m_folder.Path() / "inbox"), m_target(m_folder.Path() / "target"),
      m_log(m_folder.Path() / "log") {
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
    // A list is named after its parent module, and a line gives the class first and then the
    // module's name. Collector and Glue stand below Db because a collector needs a settings module
    // among its ancestors. The name TickWire joins the output at the root to the input below the
    // collector.
    m_sea.AddListLine(L"Root.Modules", L"CDatabaseSettingsModule Db Db");
    m_sea.AddListLine(L"Root.Modules", L"CModuleOutputWire Ticks TickWire 21");
    m_sea.AddListLine(L"Db.Modules", L"CTestGlueModule Glue Glue");
    m_sea.AddListLine(L"Db.Modules", L"CProdDbCollectorModule Collector Collector");
    m_sea.AddListLine(L"Collector.Modules", L"CModuleInputWire TimerInput TickWire 17");
}

CollectorRig::~CollectorRig() {
    Stop();
    // The service status is shared by the whole process, so it is reset here for whichever test
    // comes next.
    CNtServiceInfoHub::SetServiceStatus(CNtServiceInfoHub::NoService);
}

void CollectorRig::Start() {
    m_manager.Create(&m_sea, L"Root.Modules");
    // Set before the checks, so that Stop still deletes the tree when one of the assertions below
    // leaves this method early.
    m_started = true;
    m_db = dynamic_cast<CDatabaseSettingsModule*>(m_manager.FindModule(L"Db"));
    m_collector = dynamic_cast<CProdDbCollectorModule*>(m_manager.FindModule(L"Collector"));
    m_glue = dynamic_cast<CTestGlueModule*>(m_manager.FindModule(L"Glue"));
    m_ticks = dynamic_cast<CModuleOutputWire*>(m_manager.FindModule(L"Ticks"));
    // The casts give null for a module that is missing as well as for one of another class, so
    // this one check covers both.
    ASSERT_TRUE(m_db && m_collector && m_glue && m_ticks);
    PointAt(m_db->GetSettings(), m_database);
    m_glue->m_filer.m_targetDir = platform::Utf8ToWide(m_target.string() + "/").c_str();
    // The operator keeps faulty files in "garbage"; a test that wants them deleted clears it.
    ASSERT_NE(m_collector->Dialog(), nullptr);
    m_collector->Dialog()->m_keepInGarbage = 1;
}

// May be called more than once: the flag lets only the first call after Start delete the modules.
void CollectorRig::Stop() {
    if (m_started)
        m_manager.DeleteModules();
    m_started = false;
    m_collector = nullptr;
    m_glue = nullptr;
}

void CollectorRig::Tick() { m_ticks->SendData(nullptr, 1, nullptr); }

bool CollectorRig::Round(std::chrono::milliseconds timeout) {
    Tick();
    // True means that no round is busy, not that anything was filed. A service collector that
    // waits for the application also gives true while its archive stays in the inbox.
    return platform::testing::PumpUntil([&] { return !m_collector->RoundBusy(); }, timeout);
}

void CollectorRig::Archive(const char* name, const std::vector<std::string>& specs) {
    std::string command = ModelCommand("write") + " " + platform::testing::ShellQuoted((m_inbox / name).string());
    for (const std::string& spec : specs)
        command += " " + platform::testing::ShellQuoted(spec);
    platform::testing::CommandOutput(command);
    // The file's presence is the sign that the model's command worked.
    ASSERT_TRUE(fs::exists(m_inbox / name));
}

std::set<std::wstring> CollectorRig::Expected(const std::vector<std::string>& specs, const char* kind) {
    std::string command = ModelCommand("expect");
    for (const std::string& spec : specs)
        command += " " + platform::testing::ShellQuoted(spec);
    std::set<std::wstring> rows;
    // Finding the prefix at position 0 is a starts-with test, and the "|" keeps a kind from
    // matching a longer word. The prefix stays in the row because Stored selects the kind as its
    // first column, as in main|S1|1.
    for (const std::string& line : platform::testing::CommandOutputLines(command))
        if (line.rfind(std::string(kind) + "|", 0) == 0)
            rows.insert(platform::Utf8ToWide(line));
    return rows;
}

// A kind other than "main", "info" and "module" gets the error rows. The result is a set, so order
// and duplicates are lost; tests that care about the number of rows use Count.
std::set<std::wstring> CollectorRig::Stored(const char* kind) const {
    std::wstring sql;
    const std::string k = kind;
    if (k == "main")
        sql = L"SELECT 'main', \"Serial\", \"Result\" FROM \"MainData\"";
    else if (k == "info")
        sql = L"SELECT 'info', m.\"Serial\", k.\"Name\", v.\"Name\" FROM \"AdditionalInfo\" a "
              L"JOIN \"MainData\" m ON m.\"PkIdent\" = a.\"FkIdent\" "
              L"JOIN \"AdditionalKeys\" k ON k.\"ID\" = a.\"KeyId\" "
              L"JOIN \"AdditionalValues\" v ON v.\"ID\" = a.\"ValueId\"";
    else if (k == "module")
        sql = L"SELECT 'module', m.\"Serial\", s.\"Name\" FROM \"ArchiveData\" a "
              L"JOIN \"MainData\" m ON m.\"PkIdent\" = a.\"FkIdent\" "
              L"JOIN \"StoreModules\" s ON s.\"ID\" = a.\"FkStoreModule\"";
    else
        sql = L"SELECT 'error', m.\"Serial\", e.\"Nr\", e.\"FkInternCode\" FROM \"ErrorData\" e "
              L"JOIN \"MainData\" m ON m.\"PkIdent\" = e.\"FkIdent\"";
    const std::vector<std::wstring> rows = Rows(sql);
    return {rows.begin(), rows.end()};
}

// A folder that does not exist gives an empty list, so tests can ask for "garbage" before anything
// was put there. The names are sorted because a directory iterator promises no order.
std::vector<std::string> CollectorRig::Files(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

long CollectorRig::Count(const wchar_t* table) const {
    // COUNT gives one row even for an empty table, so front() has something to read. The name goes
    // between double quotes, which makes its case matter on PostgreSQL.
    return std::stol(Rows(std::wstring(L"SELECT COUNT(*) FROM \"") + table + L"\"").front());
}

std::vector<std::wstring> CollectorRig::Rows(const std::wstring& sql) const {
    return platform::db::testing::ClientRows(m_database, sql);
}

}  // namespace holletest
