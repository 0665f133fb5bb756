// Blob tables: objects byte for byte through Write and Read (also read with the server's own
// client), the existence test, the buffer's growth, failures reported, and the info rows.

#include "HolletTestSupport.h"

#include "production-database/BlobTables.h"
#include "production-database/TransactionScope.h"

#include <algorithm>
#include <cstring>

using namespace holletest;

namespace {

// Gives the same bytes for the same size and seed, so a failure can be repeated. The state wraps
// at 32 bits, which is well defined for unsigned arithmetic.
std::vector<uint8_t> Pattern(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed;
    for (auto& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods. With seed 1 the first state is 1015568748, which gives the byte 0x3c.
        byte = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

class Blobs : public HolletTest {
protected:
    // Length and the first eight bytes in hexadecimal, as the server's client reads them.
    std::wstring Stored(long ident, long type) {
        // Both servers share this condition; just the functions that turn bytes into hexadecimal
        // text differ.
        const std::wstring where = L" FROM \"BlobData\" WHERE \"FkIdent\" = " + std::to_wstring(ident) +
                                   L" AND \"BlobType\" = " + std::to_wstring(type);
        // SQLite's hex gives capital letters and is therefore lowered, while PostgreSQL's encode
        // already gives small ones. The stored length and the real length of the data are fetched
        // separately, so a disagreement between them is visible.
        const auto rows =
            Rows(GetParam() == Backend::Sqlite
                     ? L"SELECT \"BlobLen\", length(\"BlobData\"), lower(hex(substr(\"BlobData\", 1, 8)))" + where
                     : L"SELECT \"BlobLen\", length(\"BlobData\"), encode(substring(\"BlobData\" from 1 "
                       L"for 8), 'hex')" +
                           where);
        // If there is not exactly one row, the count is returned as text, so the failed comparison
        // tells how many there were.
        return rows.size() == 1 ? rows[0] : L"rows: " + std::to_wstring(rows.size());
    }
    static std::wstring Expected(const std::vector<uint8_t>& bytes) {
        // The length appears twice, once for the length column and once for the data itself.
        // Pattern(1, 1) gives "1|1|3c".
        std::wstring text = std::to_wstring(bytes.size()) + L"|" + std::to_wstring(bytes.size()) + L"|";
        // An object shorter than eight bytes contributes just the bytes it has.
        for (size_t i = 0; i < std::min<size_t>(8, bytes.size()); ++i) {
            // Two digits and the terminating null.
            wchar_t pair[3];
            std::swprintf(pair, 3, L"%02x", bytes[i]);
            text += pair;
        }
        return text;
    }
};

TEST_P(Blobs, ObjectsComeBackByteForByteAndExistOnlyAfterTheirWrite) {
    // The sizes include a single byte, three neighbouring lengths around 10000 and 5242880 bytes.
    const size_t sizes[] = {10000, 10001, 1, 5u << 20, 9999};
    long ident = 100;
    for (size_t size : sizes) {
        // A fresh ident per size keeps the first Exists check meaningful, since nothing has been
        // written under it.
        ++ident;
        const auto bytes = Pattern(size, static_cast<uint32_t>(size));
        CAdoDataBlobTable table(&m_settings);
        EXPECT_FALSE(table.Exists(ident, 77));
        table.SetFkIdent(ident);
        table.SetBlobType(77);
        table.SetData(bytes.data(), static_cast<int>(size));
        ASSERT_TRUE(table.Write()) << size;
        EXPECT_TRUE(table.Exists(ident, 77));
        // The existence test must match both the type and the ident, so changing either one gives
        // false.
        EXPECT_FALSE(table.Exists(ident, 78));
        EXPECT_FALSE(table.Exists(ident + 1000, 77));
        EXPECT_EQ(Stored(ident, 77), Expected(bytes));

        // A second table object starts with its own buffer, so the bytes compared must have come
        // from the database.
        CAdoDataBlobTable reader(&m_settings);
        reader.SetFkIdent(ident);
        reader.SetBlobType(77);
        ASSERT_TRUE(reader.Read()) << size;
        // The length is asserted first, because memcmp would otherwise read past the end of a
        // shorter buffer.
        ASSERT_EQ(reader.BlobLen(), static_cast<long>(size));
        EXPECT_EQ(std::memcmp(reader.Data(), bytes.data(), size), 0) << size;
    }
    EXPECT_TRUE(m_reports.Containing(L"ADO / SQL error").empty());
}

TEST_P(Blobs, AnEmptyObjectIsARowWithoutDataThatReadsAsNothing) {
    CAdoDataBlobTable table(&m_settings);
    table.SetFkIdent(5);
    table.SetBlobType(77);
    table.SetData(nullptr, 0);
    ASSERT_TRUE(table.Write());
    // The servers write a truth value differently, 1 on SQLite and t on PostgreSQL.
    EXPECT_EQ(Rows(L"SELECT \"BlobLen\", \"BlobData\" IS NULL FROM \"BlobData\""),
              (std::vector<std::wstring>{GetParam() == Backend::Sqlite ? L"0|1" : L"0|t"}));
    EXPECT_TRUE(table.Exists(5, 77));
    // Read gives false both for an empty object and for a missing row. A caller who has to tell
    // them apart needs Exists, which is true here.
    EXPECT_FALSE(table.Read());
    EXPECT_EQ(table.BlobLen(), 0);
    // No row at all.
    table.SetFkIdent(6);
    EXPECT_FALSE(table.Read());
}

TEST_P(Blobs, ARowWhoseLengthLiesIsRefusedWithoutGrowingTheBuffer) {
    const auto bytes = Pattern(300, 1);
    CAdoDataBlobTable table(&m_settings);
    table.SetFkIdent(7);
    table.SetBlobType(77);
    table.SetData(bytes.data(), 300);
    ASSERT_TRUE(table.Write());
    // The data keeps its 300 bytes while the length column now claims 2000000000.
    Rows(L"UPDATE \"BlobData\" SET \"BlobLen\" = 2000000000");
    CAdoDataBlobTable reader(&m_settings);
    reader.SetFkIdent(7);
    reader.SetBlobType(77);
    EXPECT_FALSE(reader.Read());
    // The buffer is still unallocated, so the claimed length was checked against the data before
    // any memory was reserved for it.
    EXPECT_EQ(reader.Capacity(), 0);
    EXPECT_EQ(m_reports.Containing(L"says 2000000000 bytes but holds 300").size(), 1u);
}

TEST(BlobBuffer, ReserveGrowsOnlyForMoreAndSetDataKeepsALargerBuffer) {
    // The buffer can be used without connection settings as long as nothing is read or written.
    CAdoDataBlobTable table(nullptr);
    EXPECT_EQ(table.Capacity(), 0);
    table.Reserve(10);
    EXPECT_EQ(table.Capacity(), 10);
    // Newly reserved bytes are zero.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(table.Data()[i], 0);
    const auto bytes = Pattern(64, 3);
    table.SetData(bytes.data(), 64);
    EXPECT_EQ(table.Capacity(), 64);
    EXPECT_EQ(table.BlobLen(), 64);
    // Kept to show that the smaller object below goes into the same memory and does not cause a
    // new allocation.
    const uint8_t* buffer = table.Data();
    table.SetData(bytes.data(), 8);
    EXPECT_EQ(table.Capacity(), 64);
    EXPECT_EQ(table.Data(), buffer);
    EXPECT_EQ(table.BlobLen(), 8);
    table.Reserve(4);
    EXPECT_EQ(table.Capacity(), 64);
    // A negative length counts as zero.
    table.SetData(bytes.data(), -5);
    EXPECT_EQ(table.BlobLen(), 0);
}

TEST_P(Blobs, WithoutAConnectionStringWriteAndReadTryNothingAndEveryFailureIsReported) {
    CDatabaseConnectionData empty(L"Empty");
    empty.ConnectionString(L"");
    CAdoDataBlobTable none(&empty);
    none.SetFkIdent(1);
    EXPECT_FALSE(none.Write());
    EXPECT_FALSE(none.Read());
    // Write and Read gave up before trying to connect, so they return false without a report.
    EXPECT_TRUE(m_reports.Containing(L"ADO / SQL error").empty());
    // The existence test tries the connection all the same, and reports that it cannot be made.
    EXPECT_FALSE(none.Exists(1, 77));
    EXPECT_EQ(m_reports.Containing(L"ADO / SQL error while accessing\ntable 'BlobData'.").size(), 1u);

    CDatabaseConnectionData missing(L"Missing");
    PointAtMissing(missing, m_database);
    CAdoDataBlobTable table(&missing);
    table.SetFkIdent(1);
    EXPECT_FALSE(table.Write());
    EXPECT_FALSE(table.Exists(1, 77));
    const auto reports = m_reports.Containing(L"ADO / SQL error while accessing\ntable 'BlobData'.");
    // One report comes from the existence test above, and one each from this Write and this
    // Exists.
    ASSERT_EQ(reports.size(), 3u);
    // The message names the table, and nothing of the driver's error.
    for (const auto& report : reports)
        EXPECT_EQ(report.text, L"ADO / SQL error while accessing\ntable 'BlobData'.\n");
}

TEST_P(Blobs, ReadAndExistsWriteTheirQueryWithItsValuesToTheOutputWindowAndWriteNothing) {
    const auto bytes = Pattern(20, 9);
    CAdoDataBlobTable table(&m_settings);
    table.SetFkIdent(42);
    table.SetBlobType(77);
    table.SetData(bytes.data(), 20);
    // Reports made up to here are left out of the comparison.
    const size_t before = m_reports.Reports().size();
    ASSERT_TRUE(table.Write());
    ASSERT_TRUE(table.Exists(42, 77));
    ASSERT_TRUE(table.Read());
    std::vector<std::wstring> lines;
    const auto reports = m_reports.Reports();
    for (size_t i = before; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].category, PrWin::CatInternal);
        lines.push_back(reports[i].text);
    }
    // Two lines for three calls: Exists and Read show their queries, in the order they were
    // called, and Write shows none.
    EXPECT_EQ(lines, (std::vector<std::wstring>{
                         L"SELECT COUNT(*) FROM BlobData WHERE (FKident = '42') AND (BlobType = '77')\n",
                         L"SELECT * FROM BlobData WHERE (FkIdent = 42) AND (BlobType = '77')\n"}));
}

TEST_P(Blobs, InfoRowsAreInsertedAndReadBack) {
    CAdoDataBlobInfoTable info(&m_settings);
    info.SetFkIdent(12);
    info.SetBlobType(77);
    ASSERT_TRUE(info.NeueZeile());
    // A new info row starts with 0 in both backup columns, though neither was set.
    EXPECT_EQ(Rows(L"SELECT \"FkIdent\", \"BlobType\", \"BackupStatus\", \"BackupMedium\" FROM \"BlobInfo\""),
              (std::vector<std::wstring>{L"12|77|0|0"}));
    // The values are changed by SQL to differ from the defaults and from each other, so swapped
    // columns would be noticed when reading.
    Rows(L"UPDATE \"BlobInfo\" SET \"BackupStatus\" = 2, \"BackupMedium\" = 5");
    CAdoDataBlobInfoTable reader(&m_settings);
    CNameKeyMap unused;
    ASSERT_EQ(reader.ReadTable(unused, L"BlobInfo"), 1);
    reader.ReadRow();
    EXPECT_EQ(reader.FkIdent(), 12);
    EXPECT_EQ(reader.BlobType(), 77);
    EXPECT_EQ(reader.BackupStatus(), 2);
    EXPECT_EQ(reader.BackupMedium(), 5);
    reader.SetTableName(L"");
    EXPECT_FALSE(reader.NeueZeile());
}

TEST_P(Blobs, OnTheSharedConnectionTheTablesRunInsideItsTransaction) {
    const auto bytes = Pattern(30000, 3);
    CDatabaseAccessor accessor(m_settings);
    CAdoDataBlobTable table(&m_settings);
    CAdoDataBlobInfoTable info(&m_settings);
    // Without this the tables would not take part in the accessor's transaction, and the rollback
    // below would not reach their rows.
    table.UseSharedConnection(true);
    info.UseSharedConnection(true);
    // The first pass leaves its scope without a commit, so its rows are rolled back when the scope
    // ends. The second pass then writes the same ident and type again and commits.
    for (const bool commit : {false, true}) {
        CTransactionScope scope(accessor);
        table.SetFkIdent(5);
        table.SetBlobType(77);
        table.SetData(bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_TRUE(table.Write());
        info.SetFkIdent(5);
        info.SetBlobType(77);
        ASSERT_TRUE(info.NeueZeile());
        // The transaction sees its own rows.
        EXPECT_TRUE(table.Exists(5, 77));
        // Clears the object's length, so the bytes compared next have to come from Read and not
        // from the earlier SetData.
        table.SetData(nullptr, 0);
        ASSERT_TRUE(table.Read());
        EXPECT_EQ(std::vector<uint8_t>(table.Data(), table.Data() + table.BlobLen()), bytes);
        if (commit)
            scope.Commit();
    }
    // The rolled-back rows are gone, the committed ones stay; all went through the shared
    // connection's statements.
    EXPECT_EQ(Stored(5, 77), Expected(bytes));
    // Two rows were inserted but the first was rolled back, so one is left.
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"BlobInfo\""), (std::vector<std::wstring>{L"1"}));
    const auto entries = StatementLogOf(accessor).Entries();
    const auto inserts = std::count_if(entries.begin(), entries.end(), [](const std::wstring& sql) {
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix.
        return sql.rfind(L"INSERT INTO ", 0) == 0 && sql.find(L"BlobData") != std::wstring::npos;
    });
    // One insert per pass, as the log also keeps the statement whose transaction was rolled back.
    EXPECT_EQ(inserts, 2);

    // Unreachable: reported, false.
    CDatabaseConnectionData missing(L"Missing");
    PointAtMissing(missing, m_database);
    CAdoDataBlobTable none(&missing);
    none.UseSharedConnection(true);
    EXPECT_FALSE(none.Write());
    EXPECT_EQ(m_reports.Containing(L"ADO / SQL error while accessing\ntable 'BlobData'.").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, Blobs, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
