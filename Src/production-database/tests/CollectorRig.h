#pragma once
// A collector module in a tree for the tests: a settings module with a glue module and the
// collector below it, a wire at the root that ticks it, archives written into its inbox by the
// inbox model, and rounds run to their end with the message loop pumped.

#include "HolletTestSupport.h"
#include "TestGlueModule.h"

#include "platform/db/testing/ClientQuery.h"

#include "production-database/DatabaseSettingsModule.h"
#include "production-database/ProdDbCollectorModule.h"

#include "Bellcove/ResourceSea.h"
#include "Runcible/CentralMessageService.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RawDataWires.h"

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace holletest {

class CollectorRig {
public:
    // Fills the application sea and the site's type classes; the tree is made by Start.
    CollectorRig(const platform::db::testing::TestDatabase& database, const char* folder);
    ~CollectorRig();
    CollectorRig(const CollectorRig&) = delete;
    CollectorRig& operator=(const CollectorRig&) = delete;

    void Start();
    // Deletes the tree ("$Shutdown" first).
    void Stop();
    // One tick; false when the round did not end in time.
    bool Round(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void Tick();
    // An archive of one test per spec of the inbox model.
    void Archive(const char* name, const std::vector<std::string>& specs);
    // The model's rows of that kind ("main", "info", "error", "module") for the specs, and the
    // stored ones.
    static std::set<std::wstring> Expected(const std::vector<std::string>& specs, const char* kind);
    std::set<std::wstring> Stored(const char* kind) const;
    static std::vector<std::string> Files(const std::filesystem::path& folder);
    long Count(const wchar_t* table) const;
    std::vector<std::wstring> Rows(const std::wstring& sql) const;

    const std::filesystem::path& Inbox() const { return m_inbox; }
    const std::filesystem::path& Target() const { return m_target; }
    CModuleTreeManager& Manager() { return m_manager; }
    CProdDbCollectorModule* Collector() const { return m_collector; }
    CTestGlueModule* Glue() const { return m_glue; }

private:
    const platform::db::testing::TestDatabase& m_database;
    CCentralMessageService m_service;
    platform::testing::TempFolder m_folder;
    std::filesystem::path m_inbox, m_target, m_log;
    CResourceSea m_sea;
    CModuleTreeManager m_manager;
    bool m_started = false;
    CDatabaseSettingsModule* m_db = nullptr;
    CProdDbCollectorModule* m_collector = nullptr;
    CTestGlueModule* m_glue = nullptr;
    CModuleOutputWire* m_ticks = nullptr;
};

}  // namespace holletest
