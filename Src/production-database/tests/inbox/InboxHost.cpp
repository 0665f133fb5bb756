// A program that holds a collector module in a tree, for the inbox driver: a settings module with
// a glue module and the collector below it, the collector's settings pointing at the folders and
// the database given. It reads commands from its input, one a line, and answers each with a line
// "ok" (or "failed <reason>") when it is done:
//   create           makes the result tables and the site's type class 1
//   tick             one timer tick, then the steps until the round has ended
//   refuse N         the glue module refuses its next N calls
//   break N          before its N-th call from now the glue module renames the table
//                    "AdditionalValues" away, so that writing that measurement fails
//   repair           gives the table its name back
//   status NAME 0|1  sets a bool entry of the status sea
//   service          the process runs as a service from now on
//   garbage 0|1      clears or ticks the dialog's box that keeps faulty files in "garbage"
//   counts           answers "counts FILED GARBAGE DELETED LEFT" (all rounds so far), then "ok"
//   language en|de   the language of the texts from now on
//   quit             shuts the tree down and ends
//
// HolletInboxHost INBOX TARGET LOG CONNECTION USER (CONNECTION "sqlite:PATH" for a SQLite file).
#include "../TestGlueModule.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseSettingsModule.h"
#include "production-database/ProdDbCollectorModule.h"
#include "production-database/ProdDbCollectorDialog.h"
#include "production-database/ResultTables.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Runcible/CentralMessageService.h"
#include "legacy/MainThreadSynch.h"
#include "legacy/NtServiceInfoHub.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RawDataWires.h"
#include "platform/core/CodePage.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Resources.h"
#include "platform/db/Connection.h"
#include "platform/secrets/SealedSecret.h"
#include "platform/testing/Waiting.h"

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::wstring Wide(const char* text) { return platform::Utf8ToWide(text); }

void Answer(const std::string& text) { std::cout << text << std::endl; }

}  // namespace

constexpr const char* kUsage =
    "Usage: HolletInboxHost INBOX TARGET LOG CONNECTION USER\n"
    "\n"
    "Holds the production database's collector in a module tree (a settings module with a glue\n"
    "module and the collector below it) filing the archives of the folder INBOX into the database\n"
    "CONNECTION (sqlite:FILE, or a PostgreSQL connection string) as USER, the glued archives into\n"
    "TARGET, its log books and secret key into LOG. It reads commands from its standard input, one\n"
    "a line, and answers each with \"ok\" or \"failed <reason>\": create, tick, refuse N, break N,\n"
    "repair, status NAME 0|1, service, garbage 0|1, counts, language en|de (the head of its source tells what each "
    "does).\n"
    "\n"
    "  -h, -help, --help  show this text and exit\n";

int main(int argc, char** argv) {
    if (const int code = platform::HelpOrUnknownOption(argc, argv, "HolletInboxHost", kUsage); code >= 0)
        return code;
    if (argc != 6) {
        std::cerr << "HolletInboxHost: five arguments are needed, " << argc - 1 << " were given\n" << kUsage;
        return 2;
    }
    CSeaBase seas;
    if (!seas.InitMemoryOnly())
        return 1;
    platform::secrets::SetKeyFile(Wide(argv[3]) + L"/secret.key");
    CCentralMessageService service;
    CMainThreadSynch::IsMainThread();
    const std::string connection = argv[4];
    const std::wstring connectionString = connection.rfind("sqlite:", 0) == 0
                                              ? platform::db::Connection::SqliteConnectionString(Wide(argv[4] + 7))
                                              : Wide(argv[4]);
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->LookupSetInt(L"MainData-RepairThreshold", -1);
    application->LookupSetString(L"Collector-Inbox", (Wide(argv[1]) + L"/").c_str());
    application->LookupSetString(L"Collector-LogbuchPfad", (Wide(argv[3]) + L"/").c_str());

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
    if (!db || !collector || !glue || !ticks)
        return 1;
    CDatabaseConnectionData& settings = db->GetSettings();
    settings.ConnectionString(connectionString.c_str());
    settings.UserName(Wide(argv[5]).c_str());
    settings.Password(L"");
    glue->m_filer.m_targetDir = (Wide(argv[2]) + L"/").c_str();
    // The operator keeps faulty files in "garbage".
    if (collector->Dialog() != nullptr)
        collector->Dialog()->m_keepInGarbage = 1;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "create") {
            try {
                CDatabaseAccessor accessor(settings);
                ResultTables::Create(accessor);
                accessor.ExecuteSqlCommand(L"INSERT INTO [TypeClassId] ([ID], [Text]) VALUES (?, ?)",
                                           {1, std::wstring(L"Getriebe")});
                Answer("ok");
            } catch (CDatabaseAccessorException& e) {
                Answer("failed " + platform::WideToUtf8(e.ErrorMessage().GetString()));
            }
        } else if (command == "tick") {
            ticks->SendData(nullptr, 1, nullptr);
            const bool ended =
                platform::testing::PumpUntil([&] { return !collector->RoundBusy(); }, std::chrono::seconds(120));
            Answer(ended ? "ok" : "failed the round did not end");
        } else if (command == "refuse") {
            words >> glue->refusals;
            Answer("ok");
        } else if (command == "break") {
            int call = 0;
            words >> call;
            const int at = glue->calls + call;
            glue->beforeGlue = [&settings, at](int n) {
                if (n == at)
                    CDatabaseAccessor(settings).ExecuteSqlCommand(
                        L"ALTER TABLE [AdditionalValues] RENAME TO [AdditionalValuesGone]");
            };
            Answer("ok");
        } else if (command == "repair") {
            glue->beforeGlue = nullptr;
            try {
                CDatabaseAccessor(settings).ExecuteSqlCommand(
                    L"ALTER TABLE [AdditionalValuesGone] RENAME TO [AdditionalValues]");
                Answer("ok");
            } catch (CDatabaseAccessorException& e) {
                Answer("failed " + platform::WideToUtf8(e.ErrorMessage().GetString()));
            }
        } else if (command == "status") {
            std::string name;
            int value = 0;
            words >> name >> value;
            CSeaBase::StatusSea()->LookupSetBool(Wide(name.c_str()).c_str(), value != 0);
            Answer("ok");
        } else if (command == "service") {
            CNtServiceInfoHub::SetServiceStatus(CNtServiceInfoHub::ServiceRunning);
            Answer("ok");
        } else if (command == "garbage") {
            int value = 1;
            words >> value;
            if (collector->Dialog() != nullptr)
                collector->Dialog()->m_keepInGarbage = value != 0 ? 1 : 0;
            Answer("ok");
        } else if (command == "language") {
            std::string code;
            words >> code;
            platform::SetResourceLanguage(code == "de" ? MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)
                                                       : MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
            Answer("ok");
        } else if (command == "counts") {
            const CProdDbCollectorModule::FileCounts& counts = collector->TotalCounts();
            Answer("counts " + std::to_string(counts.filed) + " " + std::to_string(counts.inGarbage) + " " +
                   std::to_string(counts.deleted) + " " + std::to_string(counts.leftInInbox));
            Answer("ok");
        } else if (command == "quit") {
            break;
        } else {
            Answer("failed unknown command " + command);
        }
    }
    manager.DeleteModules();
    Answer("ok");
    return 0;
}
