// The measurement list reader on any file, loading into a set of a SQLite database in the
// fuzzer's scratch folder (in memory where /dev/shm exists) that holds the measurements 1 to
// 50: afterwards the set holds measurements of the database only and keeps what it held (all of
// it when the file was not read), and a list written from it reads back as the same set less
// what the database lacks.
#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseReader.h"
#include "production-database/MeasurementListFile.h"
#include "production-database/ResultTables.h"
#include "production-database/TemporaryTable.h"

#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"
#include "platform/db/Connection.h"
#include "platform/secrets/SealedSecret.h"

#include "Bellcove/SeaBase.h"

#include <memory>
#include <set>

namespace {

struct Database {
    Database() {
        if (!seas.InitMemoryOnly())
            std::abort();
        platform::secrets::SetKeyFile((fuzz::ScratchFolder() / "secret.key").wstring());
        settings = std::make_unique<CDatabaseConnectionData>(L"ListFuzz");
        settings->ConnectionString(
            platform::db::Connection::SqliteConnectionString((fuzz::ScratchFolder() / "lists.db").wstring()).c_str());
        accessor = std::make_unique<CDatabaseAccessor>(*settings);
        token.reset(new COpenConnection(accessor->GetOpenConnection()));
        ResultTables::Create(*accessor);
        accessor->ExecuteSqlCommand(
            L"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) INSERT INTO [MainData] "
            L"([PkIdent], [Serial], [Type], [TestBench], [Time], [Result]) SELECT i, 'S', 1, 1, '2026-01-01 08:00:00', "
            L"1 FROM n");
    }
    CSeaBase seas;
    std::unique_ptr<CDatabaseConnectionData> settings;
    std::unique_ptr<CDatabaseAccessor> accessor;
    std::unique_ptr<COpenConnection> token;
};

std::set<long> IdentsOf(const CTemporaryTable& set) {
    CDatabaseColumnLong ident(set.m_ident.ColumnName());
    CDatabaseReader reader = set.GetTableReader(CString(), {&ident});
    std::set<long> idents;
    for (bool more = !reader->Empty(); more; more = reader->MoveNext())
        idents.insert(ident.m_value);
    return idents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    static Database database;
    const CString file(fuzz::WriteFile("input.ml", data, size).wstring().c_str());
    CTemporaryTable set(*database.settings, L"Fuzz");
    set.AddNewRow(3);
    set.AddNewRow(60);
    long removed = -1;
    const int count = CMeasurementListFile::ReadAdd(set, file, &removed);
    const std::set<long> idents = IdentsOf(set);
    if (removed == -1) {
        // Not read: the set as it was.
        FUZZ_CHECK(count == 0);
        FUZZ_CHECK(idents == (std::set<long>{3, 60}));
    } else {
        FUZZ_CHECK(removed >= 1);  // 60 at least
        FUZZ_CHECK(idents.count(3) == 1);
        for (long ident : idents)
            FUZZ_CHECK(ident >= 1 && ident <= 50);
    }
    const CString copy((fuzz::ScratchFolder() / "copy.ml").wstring().c_str());
    FUZZ_CHECK(CMeasurementListFile::Write(copy, set));
    CTemporaryTable back(*database.settings, L"FuzzBack");
    // Read back, the set loses only what the database does not hold (60 when it was not read).
    std::set<long> kept = idents;
    const long gone = static_cast<long>(kept.erase(60));
    long again = -1;
    FUZZ_CHECK(CMeasurementListFile::Read(back, copy, &again) == static_cast<int>(kept.size()));
    FUZZ_CHECK(again == gone);
    FUZZ_CHECK(IdentsOf(back) == kept);
    return 0;
}
