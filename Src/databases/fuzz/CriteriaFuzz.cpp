// Reads the input as a sea file of stored query criteria (prefix "Q") and runs them against an
// empty result database in a temporary SQLite file: every text, set and number a sea can hold
// goes through the statement's building, the free condition's check and the server.
#include "databases/IdentCollectionTable.h"
#include "databases/ResultDbQueryInfo.h"
#include "databases/VyrDbConnection.h"

#include "Bellcove/ResourceSea.h"
#include "platform/core/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Database {
    Database() {
        const std::string folder =
            (std::filesystem::temp_directory_path() / ("fenmark-criteria-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder);
        file = folder + "/results.db";
        sea = folder + "/criteria.sea";
        platform::db::Connection make;
        if (make.Open(platform::db::Backend::Sqlite,
                      platform::db::Connection::SqliteConnectionString(platform::Utf8ToWide(file)))) {
            make.Execute(L"CREATE TABLE [MainData] ([PkIdent] INTEGER PRIMARY KEY, [Serial] TEXT, [Time] DATETIME, "
                         L"[Ordinal] INTEGER, [Type] INTEGER, [BaseType] INTEGER, [TestBench] INTEGER, [Factory] "
                         L"INTEGER, [Result] INTEGER, [TestKind] INTEGER, [Property] INTEGER, [ThisLast] INTEGER)");
            make.Execute(
                L"INSERT INTO [MainData] VALUES (1, 'A''1', '2024-05-17 14:30:05', 1, 2, 0, 1, 0, 0, 0, 3, 1)");
            make.Execute(L"CREATE TABLE [ModesPerMeasurement] ([FkIdent] INTEGER, [FkMode] INTEGER)");
            make.Execute(L"CREATE TABLE [AdditionalInfo] ([FkIdent] INTEGER, [KeyId] INTEGER, [ValueId] INTEGER)");
        }
        make.Close();
        open = connection.OpenAccessDb(platform::Utf8ToWide(file).c_str()) && collection.Create(&connection);
        platform::db::TakeLastError();
    }
    ~Database() {
        collection.Close();
        connection.CloseConnection();
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(file).parent_path(), ignored);
    }
    std::string file;
    std::string sea;
    CVyrDbConnection connection;
    CIdentCollectionTable collection;
    bool open = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Database database;
    if (!database.open)
        return 0;
    std::ofstream(database.sea, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CResourceSea sea;
    if (!sea.OpenFileBase(platform::Utf8ToWide(database.sea).c_str()))
        return 0;
    CResultDbQueryInfo query;
    query.SeaLookup(&sea, L"Q", lookup::readonly);
    // Value ids as the query dialog would find them for the texts.
    for (unsigned i = 0; i < CResultDbQueryInfo::kAdditionalFilters; ++i)
        for (int id = 0; id < query.m_aiTexts[i].GetLength() && id < 400; ++id)
            query.m_aiValues[i].insert(id);
    database.collection.Create(&database.connection);
    query.CollectMatchingIdents(&database.collection);
    CResultDbQueryInfo copy(query);
    (void)(copy == query);
    platform::db::TakeLastError();
    return 0;
}
