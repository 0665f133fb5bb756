// Files measurement archives into a production database and finds them again: the archives are
// copied into an inbox, the collector (below a settings module, beside a glue module that glues
// into a store folder) files them on timer ticks, then each serial is searched for, and every
// measurement found has its archive opened at the location the database holds.
//
//   ProductionDbDemo [--db CONNECTION] [--user NAME] [--find SERIAL[=COUNT]]... WORK ARCHIVE...
//
// WORK is a folder that does not exist yet or is empty; it gets "inbox", "store", "log" and,
// without --db, the SQLite file "production.sqlite". CONNECTION is a connection string of the
// platform's database layer (a PostgreSQL database that holds no result tables yet). A serial
// with "=COUNT" must be found that many times. Prints the filing and, per serial, the
// measurements found with the test their archive location opens. Exit code 0; 1 when filing
// fails, a location does not open onto a test of that serial, or a count differs; 2 for wrong
// arguments.
#include "../tests/TestGlueModule.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseSettingsModule.h"
#include "production-database/MainDataQueries.h"
#include "production-database/ProdDbCollectorModule.h"
#include "production-database/ResultTables.h"
#include "production-database/TemporaryTable.h"

#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Runcible/CentralMessageService.h"
#include "legacy/MainThreadSynch.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RawDataWires.h"
#include "platform/core/CodePage.h"
#include "platform/core/CommandLine.h"
#include "platform/db/Connection.h"
#include "platform/secrets/SealedSecret.h"
#include "platform/testing/Waiting.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <list>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Ticks before the demo gives up on an inbox that does not empty.
constexpr int kMaxRounds = 10;

struct Search {
    std::string serial;
    int expected = -1;
};

struct Arguments {
    std::string connection;
    std::string user;
    std::vector<Search> searches;
    fs::path work;
    std::vector<fs::path> archives;
};

std::wstring Wide(const std::string& text) { return platform::Utf8ToWide(text.c_str()); }
std::string Narrow(const CString& text) { return platform::WideToUtf8(text.GetString()); }

constexpr const char* kUsage =
    "Usage: ProductionDbDemo [--db CONNECTION] [--user NAME] [--find SERIAL[=COUNT]]... WORK ARCHIVE...\n"
    "\n"
    "Files the measurement archives ARCHIVE... into a production database and finds them again: they\n"
    "are copied into an inbox in WORK (a folder that does not exist yet or is empty), the collector\n"
    "files them on timer ticks, each serial of --find is searched for and every measurement found\n"
    "has its archive opened at the location the database holds.\n"
    "\n"
    "  --db CONNECTION        a PostgreSQL connection string (a database without result tables);\n"
    "                         without it the SQLite file WORK/production.sqlite\n"
    "  --user NAME            the database user\n"
    "  --find SERIAL[=COUNT]  search for SERIAL (found COUNT times)\n"
    "  -h, -help, --help      show this text and exit\n"
    "\n"
    "Exit code 0; 1 when filing fails, a location does not open onto a test of that serial, or a\n"
    "count differs; 2 for wrong arguments.\n";

int Usage(const char* why) {
    std::fprintf(stderr, "ProductionDbDemo: %s\n%s", why, kUsage);
    return 2;
}

bool ParseCount(const std::string& text, int& count) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    count = std::stoi(text);
    return true;
}

// False with the reason for arguments that do not fit.
bool Parse(int argc, char** argv, Arguments& out, std::string& why) {
    std::vector<std::string> rest;
    for (int a = 1; a < argc; ++a) {
        const std::string word = argv[a];
        if (platform::IsHelpOption(word)) {
            why.clear();
            return false;
        }
        if (word == "--db" || word == "--user" || word == "--find") {
            if (a + 1 >= argc) {
                why = word + " needs a value";
                return false;
            }
            const std::string value = argv[++a];
            if (word == "--db") {
                out.connection = value;
            } else if (word == "--user") {
                out.user = value;
            } else {
                Search search;
                const size_t equals = value.rfind('=');
                search.serial = value.substr(0, equals);
                if (equals != std::string::npos && !ParseCount(value.substr(equals + 1), search.expected)) {
                    why = "the count of --find " + value + " is no number";
                    return false;
                }
                if (search.serial.empty()) {
                    why = "--find needs a serial";
                    return false;
                }
                out.searches.push_back(search);
            }
        } else if (word.size() > 1 && word[0] == '-') {
            why = "unknown option '" + word + "'";
            return false;
        } else {
            rest.push_back(word);
        }
    }
    if (rest.size() < 2) {
        why = "a work folder and at least one archive are needed";
        return false;
    }
    out.work = fs::absolute(rest[0]);
    for (size_t i = 1; i < rest.size(); ++i)
        out.archives.push_back(rest[i]);
    return true;
}

// The work folder's parts made; false with the reason when the folder holds something already or
// an archive cannot be copied into the inbox.
bool Prepare(const Arguments& args, std::string& why) {
    std::error_code error;
    if (fs::exists(args.work, error) && !fs::is_empty(args.work, error)) {
        why = args.work.string() + " is not empty";
        return false;
    }
    for (const fs::path& archive : args.archives)
        if (!fs::is_regular_file(archive, error)) {
            why = archive.string() + " is no archive file";
            return false;
        }
    for (const char* part : {"inbox", "store", "log"})
        if (!fs::create_directories(args.work / part, error) && error) {
            why = (args.work / part).string() + ": " + error.message();
            return false;
        }
    for (const fs::path& archive : args.archives) {
        // Written under another name and renamed, so that the collector never sees half a copy.
        const fs::path target = args.work / "inbox" / archive.filename();
        const fs::path part = args.work / ("." + archive.filename().string() + ".part");
        if (!fs::copy_file(archive, part, error) || (fs::rename(part, target, error), error)) {
            why = archive.string() + ": " + error.message();
            return false;
        }
    }
    return true;
}

size_t InboxCount(const fs::path& inbox) {
    std::error_code error;
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(inbox, error))
        if (entry.is_regular_file(error) && entry.path().filename().string()[0] != '.')
            ++count;
    return count;
}

// The test that starts at the offset of the archive; false when the file does not open or holds
// no test there.
bool OpenAt(const fs::path& file, uint64_t offset, CGtrChunkInfo& found) {
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    if (!reader.ArchivOeffnen(CString(Wide(file.string()).c_str()), nullptr))
        return false;
    reader.ArchivBesichtigen();
    bool hit = false;
    for (POSITION pos = reader.StartEintraege(); pos && !hit;) {
        const CGtrChunkInfo* entry = reader.NaechsterEintrag(pos);
        if (entry->m_startInFile == offset) {
            found = *entry;
            hit = true;
        }
    }
    reader.ArchivSchliessen();
    return hit;
}

// Every measurement of the serial, with the test its location opens; false when one does not
// open onto a test of the serial or the count differs from the one expected.
bool Find(const CDatabaseConnectionData& settings, const fs::path& store, const Search& search) {
    CMainDataTable table(settings);
    CTemporaryTable found(settings, L"Demo");
    const CIdNamePairList types{CIdNamePair::CreateWildcard(CMember::TYPE)};
    const CIdNamePairList benches{CIdNamePair::CreateWildcard(CMember::BENCH)};
    table.RunQuery(found, CTime(0), CTime(4102444800), types, benches, CString(Wide(search.serial).c_str()), nullptr,
                   CMainDataTable::RunQueryMode(0), false);
    std::list<CMeasurementRef> refs;
    table.GetMeasurements(refs, found);
    refs.sort([](const CMeasurementRef& a, const CMeasurementRef& b) {
        return a.Time() != b.Time() ? a.Time() < b.Time() : a.Ident() < b.Ident();
    });
    std::printf("%s: %zu measurement%s\n", search.serial.c_str(), refs.size(), refs.size() == 1 ? "" : "s");
    bool ok = true;
    for (const CMeasurementRef& ref : refs) {
        const fs::path file = store / Narrow(ref.Archive());
        CGtrChunkInfo test;
        const bool opened = OpenAt(file, ref.Offset(), test);
        std::printf("  %s  %s  %s  %s  in \"%s\" at %llu: ", Narrow(ref.Serial()).c_str(),
                    Narrow(CDatabaseColumnTime::SqlText(ref.Time())).c_str(), Narrow(ref.Type().Name()).c_str(),
                    Narrow(ref.Bench().Name()).c_str(), file.string().c_str(),
                    static_cast<unsigned long long>(ref.Offset()));
        if (!opened) {
            std::printf("does not open onto a test\n");
            ok = false;
        } else {
            std::printf("test of %s, %s, verdict %s\n", Narrow(test.m_serial).c_str(), Narrow(test.m_typeName).c_str(),
                        Narrow(test.Bewertung()).c_str());
            if (test.m_serial != ref.Serial())
                ok = false;
        }
    }
    if (search.expected >= 0 && refs.size() != size_t(search.expected)) {
        std::printf("  expected %d\n", search.expected);
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    std::string why;
    if (!Parse(argc, argv, args, why)) {
        if (!why.empty())
            return Usage(why.c_str());
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!Prepare(args, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    const fs::path inbox = args.work / "inbox";
    const fs::path store = args.work / "store";
    const fs::path log = args.work / "log";
    const std::wstring connection =
        args.connection.empty()
            ? platform::db::Connection::SqliteConnectionString(Wide((args.work / "production.sqlite").string()))
            : Wide(args.connection);

    CSeaBase seas;
    if (!seas.InitMemoryOnly())
        return 1;
    platform::secrets::SetKeyFile(Wide((log / "secret.key").string()));
    CCentralMessageService service;
    CMainThreadSynch::IsMainThread();
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->LookupSetString(L"Collector-Inbox", (Wide(inbox.string()) + L"/").c_str());
    application->LookupSetString(L"Collector-LogbuchPfad", (Wide(log.string()) + L"/").c_str());

    CResourceSea tree;
    tree.Create();
    tree.AddListLine(L"Root.Modules", L"CDatabaseSettingsModule Db Db");
    tree.AddListLine(L"Root.Modules", L"CModuleOutputWire Ticks TickWire 21");
    tree.AddListLine(L"Db.Modules", L"CTestGlueModule Glue Glue");
    tree.AddListLine(L"Db.Modules", L"CProdDbCollectorModule Collector Collector");
    tree.AddListLine(L"Collector.Modules", L"CModuleInputWire TimerInput TickWire 17");
    CModuleTreeManager manager;
    manager.Create(&tree, L"Root.Modules");
    auto* db = dynamic_cast<CDatabaseSettingsModule*>(manager.FindModule(L"Db"));
    auto* collector = dynamic_cast<CProdDbCollectorModule*>(manager.FindModule(L"Collector"));
    auto* glue = dynamic_cast<CTestGlueModule*>(manager.FindModule(L"Glue"));
    auto* ticks = dynamic_cast<CModuleOutputWire*>(manager.FindModule(L"Ticks"));
    if (!db || !collector || !glue || !ticks) {
        std::fprintf(stderr, "the collector's tree could not be made\n");
        manager.DeleteModules();
        return 1;
    }
    CDatabaseConnectionData& settings = db->GetSettings();
    settings.ConnectionString(connection.c_str());
    settings.UserName(Wide(args.user).c_str());
    settings.Password(L"");
    glue->m_filer.m_targetDir = (Wide(store.string()) + L"/").c_str();

    int code = 0;
    try {
        CDatabaseAccessor accessor(settings);
        ResultTables::Create(accessor);
        // The collector files gearboxes under the type class 1.
        accessor.ExecuteSqlCommand(L"INSERT INTO [TypeClassId] ([ID], [Text]) VALUES (?, ?)",
                                   {1, std::wstring(L"Getriebe")});
    } catch (CDatabaseAccessorException& e) {
        std::fprintf(stderr, "the result tables could not be made: %s\n", Narrow(e.ErrorMessage()).c_str());
        code = 1;
    }
    if (code == 0) {
        const size_t waiting = InboxCount(inbox);
        int rounds = 0;
        while (InboxCount(inbox) > 0 && rounds < kMaxRounds) {
            ++rounds;
            ticks->SendData(nullptr, 1, nullptr);
            if (!platform::testing::PumpUntil([&] { return !collector->RoundBusy(); }, std::chrono::seconds(120))) {
                std::fprintf(stderr, "the collector's round did not end\n");
                code = 1;
                break;
            }
        }
        // Each file the collector took, by what became of it; the inbox as it is now.
        const CProdDbCollectorModule::FileCounts& counts = collector->TotalCounts();
        std::printf("Filed %d of %zu archive%s into %s in %d round%s; kept in \"garbage\": %d; deleted as faulty: %d; "
                    "left in the inbox: %zu\n",
                    counts.filed, waiting, waiting == 1 ? "" : "s",
                    args.connection.empty() ? (args.work / "production.sqlite").string().c_str() : "the database",
                    rounds, rounds == 1 ? "" : "s", counts.inGarbage, counts.deleted, InboxCount(inbox));
        if (size_t(counts.filed) != waiting || counts.inGarbage > 0 || counts.deleted > 0 || InboxCount(inbox) > 0 ||
            InboxCount(inbox / "garbage") > 0)
            code = 1;
    }
    if (code == 0)
        for (const Search& search : args.searches) {
            try {
                if (!Find(settings, store, search))
                    code = 1;
            } catch (CDatabaseAccessorException& e) {
                std::printf("%s: the search failed: %s\n", search.serial.c_str(), Narrow(e.ErrorMessage()).c_str());
                code = 1;
            }
        }
    manager.DeleteModules();
    return code;
}
