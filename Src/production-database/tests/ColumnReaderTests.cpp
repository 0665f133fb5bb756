#include "HolletTestSupport.h"

#include "production-database/DatabaseColumn.h"
#include "production-database/DatabaseReader.h"
#include "production-database/DatabaseTableAccessor.h"

#include "Fundrel/DateTimeFormat.h"
#include "platform/core/CodePage.h"
#include "platform/db/Dialect.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

using namespace holletest;

namespace {

// A table of every column kind; NULL-able, so that NULLs can be stored.
class Samples : public CDatabaseTableAccessor {
public:
    explicit Samples(const CDatabaseConnectionData& settings) : CDatabaseTableAccessor(settings, L"Samples") {}
    void Create(const platform::db::SqlDialect& dialect) {
        ExecuteSqlCommand((L"CREATE TABLE [Samples] ([Nr] " + dialect.IntegerType() + L" PRIMARY KEY, [Name] " +
                           dialect.TextType(300) + L", [Value] " + dialect.RealType() + L", [Time] " +
                           dialect.TimestampType() + L", [Count] " + dialect.IntegerType() + L")")
                              .c_str());
    }
    void AddNewRow() override { CDatabaseTableAccessor::AddNewRow(All(), false); }
    CDatabaseColumnList All() { return {&nr, &name, &value, &time, &count}; }

    CDatabaseColumnLong nr{L"Nr"};
    CDatabaseColumnString name{L"Name"};
    CDatabaseColumnFloat value{L"Value"};
    CDatabaseColumnTime time{L"Time"};
    CDatabaseColumnLong count{L"Count"};
};

class ColumnsAndReaders : public HolletTest {
protected:
    platform::db::Backend Kind() const { return GetParam(); }
    const platform::db::SqlDialect& Dialect() const { return platform::db::DialectOf(GetParam()); }
    void WriteAndReadBack();
    ScopedZone m_zone{"Europe/Berlin"};
};

TEST(Columns, FloatAssignmentClampsInfinitiesAndKeepsNaN) {
    CDatabaseColumnFloat column(L"F");
    column = std::numeric_limits<float>::infinity();
    EXPECT_EQ(column.m_value, 3.4028235e38f);
    column = -std::numeric_limits<float>::infinity();
    EXPECT_EQ(column.m_value, -3.4028235e38f);
    column = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(column.m_value));
    EXPECT_TRUE(column.SqlValue().IsNull());
    column.m_value = std::numeric_limits<float>::infinity();
    double bound = 0;
    ASSERT_TRUE(column.SqlValue().ToDouble(bound));
    EXPECT_EQ(bound, static_cast<double>(std::numeric_limits<float>::max()));
    column = 1234567.0f;
    ASSERT_TRUE(column.SqlValue().ToDouble(bound));
    EXPECT_EQ(bound, 1234567.0);
}

TEST(Columns, WhereTextsCarryPlaceholdersAndTheValuesTravelApart) {
    CDatabaseColumnLong a(L"A");
    CDatabaseColumnString b(L"B");
    a = 1;
    b = L"O'Brien";
    EXPECT_EQ(CDatabaseAccessor::CreateWhereString({}), L"");
    EXPECT_EQ(CDatabaseAccessor::CreateWhereString({&a, &b}), L"[A] = ? AND [B] = ?");
    const CSqlValues values = CDatabaseAccessor::WhereValues({&a, &b});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].ToText(), L"1");
    EXPECT_EQ(values[1].ToText(), L"O'Brien");
    CDatabaseColumnLong key(L"KeyId", L">=");
    EXPECT_EQ(key.WhereExpression(), L"[KeyId] >= ?");
    EXPECT_EQ(key.WhereExpression(L"<"), L"[KeyId] < ?");
}

struct Row {
    long nr;
    std::optional<std::wstring> name;
    std::optional<float> value;
    std::optional<CTime> time;
    std::optional<long> count;
};

TEST_P(ColumnsAndReaders, ValuesWrittenReadBackAndSeenByTheServersOwnClient) {
    try {
        WriteAndReadBack();
    } catch (const CDatabaseAccessorException& failure) {
        ADD_FAILURE() << Narrow(failure.ErrorMessage());
    }
}

void ColumnsAndReaders::WriteAndReadBack() {
    Samples table(m_settings);
    table.Create(Dialect());
    const std::wstring long300(300, L'ä');
    const float inf = std::numeric_limits<float>::infinity();
    const Row rows[] = {
        {1, L"O'Brien", 1234567.0f, CTime(2026, 3, 29, 1, 30, 0), 7},
        {2, L"x'; DROP TABLE [Samples]; --", inf, CTime(2026, 3, 29, 3, 30, 0), -2147483647 - 1},
        {3, long300, -inf, CTime(2026, 10, 25, 1, 59, 59), 2147483647},
        {4, L"", std::numeric_limits<float>::quiet_NaN(), CTime(2026, 10, 25, 3, 0, 0), 0},
        {5, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        table.nr = row.nr;
        CDatabaseColumnList columns{&table.nr};
        if (row.name) {
            table.name = row.name->c_str();
            columns.push_back(&table.name);
        }
        if (row.value) {
            table.value = *row.value;
            columns.push_back(&table.value);
        }
        if (row.time) {
            table.time = *row.time;
            columns.push_back(&table.time);
        }
        if (row.count) {
            table.count = *row.count;
            columns.push_back(&table.count);
        }
        table.ExecuteSqlCommand(L"DELETE FROM [Samples] WHERE [Nr] = ?", {row.nr});
        table.ExecuteSqlCommand(L"INSERT INTO [Samples] ([Nr]) VALUES (?)", {row.nr});
        for (CDatabaseColumn* column : columns)
            if (column != &table.nr)
                table.ExecuteSqlCommand(L"UPDATE [Samples] SET [" + column->ColumnName() + L"] = ? WHERE [Nr] = ?",
                                        {column->SqlValue(), row.nr});
    }

    // The server's own client sees the values as written.
    const auto client = Rows(L"SELECT \"Nr\", \"Name\", CAST(\"Value\" AS DOUBLE PRECISION), \"Time\", \"Count\" FROM "
                             L"\"Samples\" ORDER BY \"Nr\"");
    ASSERT_EQ(client.size(), 5u);
    EXPECT_EQ(client[0].substr(0, 10), L"1|O'Brien|");
    EXPECT_NE(client[0].find(L"|2026-03-29 01:30:00|7"), std::wstring::npos) << platform::WideToUtf8(client[0]);
    EXPECT_NE(client[1].find(L"2026-03-29 03:30:00|-2147483648"), std::wstring::npos)
        << platform::WideToUtf8(client[1]);
    EXPECT_NE(client[2].find(long300), std::wstring::npos);
    EXPECT_NE(client[2].find(L"|2026-10-25 01:59:59|2147483647"), std::wstring::npos);
    EXPECT_NE(client[3].find(L"4|||2026-10-25 03:00:00|0"), std::wstring::npos) << platform::WideToUtf8(client[3]);
    EXPECT_EQ(client[4], L"5||||");
    for (int i : {0, 1, 2}) {
        const auto parts = client[static_cast<size_t>(i)];
        const size_t first = parts.find(L'|', parts.find(L'|') + 1) + 1;
        const double read = std::stod(parts.substr(first, parts.find(L'|', first) - first));
        EXPECT_EQ(static_cast<float>(read), i == 0   ? 1234567.0f
                                            : i == 1 ? 3.4028235e38f
                                                     : -3.4028235e38f)
            << platform::WideToUtf8(parts);
    }
    EXPECT_EQ(Rows(L"SELECT \"Nr\" FROM \"Samples\" WHERE \"Name\" = 'O''Brien'"), (std::vector<std::wstring>{L"1"}));
    EXPECT_EQ(Rows(L"SELECT \"Nr\" FROM \"Samples\" WHERE \"Value\" IS NULL ORDER BY \"Nr\""),
              (std::vector<std::wstring>{L"4", L"5"}));

    // Read back through the columns (the rows with NULLs are read in their own tests).
    CDatabaseReader reader =
        table.GetTableReader(L"[Nr] <= ? ORDER BY [Nr]", {&table.nr, &table.name, &table.value, &table.time}, {3});
    EXPECT_EQ(reader->Rows(), 3);
    std::vector<long> numbers;
    for (const Row& row : rows) {
        if (reader->Empty())
            break;
        numbers.push_back(table.nr.m_value);
        const std::wstring name = row.nr == 3 ? long300.substr(0, 255) : *row.name;
        EXPECT_EQ(table.name.m_value, CString(name.c_str()));
        EXPECT_EQ(table.value.m_value, row.nr == 1 ? 1234567.0f : row.nr == 2 ? 3.4028235e38f : -3.4028235e38f);
        EXPECT_EQ(table.time.m_value.GetTime(), row.time->GetTime()) << row.nr;
        reader->MoveNext();
    }
    EXPECT_EQ(numbers, (std::vector<long>{1, 2, 3}));
}

TEST_P(ColumnsAndReaders, TimesSelectRowsAcrossTheChangeOfSummerTime) {
    Samples table(m_settings);
    table.Create(Dialect());
    const CTime times[] = {CTime(2026, 3, 29, 1, 59, 0), CTime(2026, 3, 29, 3, 1, 0), CTime(2026, 3, 29, 4, 0, 0)};
    ASSERT_EQ(times[1].GetTime() - times[0].GetTime(), 120);
    for (long i = 0; i < 3; ++i) {
        table.nr = i;
        table.time = times[i];
        table.ExecuteSqlCommand(L"INSERT INTO [Samples] ([Nr], [Time]) VALUES (?, ?)",
                                {table.nr.SqlValue(), table.time.SqlValue()});
    }
    CDatabaseColumnTime from(L"Time", L">=");
    CDatabaseColumnTime to(L"Time", L"<=");
    from = times[0];
    to = times[1];
    CDatabaseReader reader =
        table.GetTableReader(CDatabaseAccessor::CreateWhereString({&from, &to}) + L" ORDER BY [Nr]", {&table.nr},
                             CDatabaseAccessor::WhereValues({&from, &to}));
    EXPECT_EQ(reader->Rows(), 2);
}

TEST_P(ColumnsAndReaders, AQueryWithoutRowsLeavesTheColumnsAlone) {
    Samples table(m_settings);
    table.Create(Dialect());
    table.nr = 42;
    CDatabaseReader reader = table.GetTableReader(L"", {&table.nr});
    EXPECT_TRUE(reader->Empty());
    EXPECT_EQ(reader->Rows(), 0);
    EXPECT_EQ(table.nr.m_value, 42);
    EXPECT_FALSE(reader->MoveNext());
    EXPECT_EQ(table.CreateSelectString(L"", {}), L"");
}

TEST_P(ColumnsAndReaders, ANullIsNoNumberButLeavesATimeAsItWas) {
    Samples table(m_settings);
    table.Create(Dialect());
    table.ExecuteSqlCommand(L"INSERT INTO [Samples] ([Nr]) VALUES (?)", {1});
    const CTime before(2026, 1, 2, 3, 4, 5);
    table.time = before;
    CDatabaseReader reader = table.GetTableReader(L"", {&table.time});
    EXPECT_EQ(table.time.m_value.GetTime(), before.GetTime());
    table.name = L"kept";
    try {
        table.GetTableReader(L"", {&table.count, &table.name});
        ADD_FAILURE() << "no exception";
    } catch (const CDatabaseAccessorException& failure) {
        EXPECT_EQ(failure.ErrorMessage().Find(L"Cannot read column 'Count' after this query:\nSELECT [Count],[Name]"),
                  0)
            << Narrow(failure.ErrorMessage());
    }
    EXPECT_EQ(table.name.m_value, L"kept");
}

// A NaN is written as NULL; a NULL, written so or by another writer, reads back as NaN.
TEST_P(ColumnsAndReaders, ANullInAFloatColumnReadsAsNaN) {
    Samples table(m_settings);
    table.Create(Dialect());
    table.value = std::numeric_limits<float>::quiet_NaN();
    table.ExecuteSqlCommand(L"INSERT INTO [Samples] ([Nr], [Value]) VALUES (?, ?)", {1, table.value.SqlValue()});
    table.ExecuteSqlCommand(L"INSERT INTO [Samples] ([Nr]) VALUES (?)", {2});
    table.ExecuteSqlCommand(L"INSERT INTO [Samples] ([Nr], [Value]) VALUES (?, ?)", {3, 2.5});
    EXPECT_EQ(Rows(L"SELECT \"Nr\" FROM \"Samples\" WHERE \"Value\" IS NULL ORDER BY \"Nr\""),
              (std::vector<std::wstring>{L"1", L"2"}));
    CDatabaseReader reader = table.GetTableReader(L"[Nr] > ? ORDER BY [Nr]", {&table.nr, &table.value}, {0});
    ASSERT_EQ(reader->Rows(), 3);
    std::vector<std::wstring> read;
    for (; !reader->Empty(); reader->MoveNext())
        read.push_back(std::to_wstring(table.nr.m_value) + L"|" +
                       (std::isnan(table.value.m_value) ? L"NaN" : std::to_wstring(table.value.m_value)));
    EXPECT_EQ(read, (std::vector<std::wstring>{L"1|NaN", L"2|NaN", L"3|2.500000"}));
}

TEST_P(ColumnsAndReaders, CopiesOfAReaderShareItsRowAndKeepTheConnectionOpen) {
    Samples table(m_settings);
    table.Create(Dialect());
    for (int i = 1; i <= 3; ++i)
        table.ExecuteSqlCommand(L"INSERT INTO [Samples] ([Nr]) VALUES (?)", {i});
    CDatabaseReader copy;
    {
        Samples other(m_settings);
        CDatabaseReader reader = other.GetTableReader(L"[Nr] > ? ORDER BY [Nr]", {&table.nr}, {0});
        copy = reader;
        reader->MoveNext();
    }
    EXPECT_EQ(table.nr.m_value, 2);
    EXPECT_TRUE(copy->MoveNext());
    EXPECT_EQ(table.nr.m_value, 3);
    EXPECT_FALSE(copy->MoveNext());
    EXPECT_TRUE(copy->Empty());
    EXPECT_EQ(table.nr.m_value, 3);
}

TEST_P(ColumnsAndReaders, TheLatestFlagReadsAsText) {
    CDatabaseAccessor accessor(m_settings);
    CDatabaseColumnThisLast flag(L"ThisLast");
    CDatabaseReader latest = accessor.GetDatabaseReader(L"SELECT 1 AS [ThisLast]", {&flag});
    EXPECT_EQ(flag.m_value, L"latest");
    CDatabaseReader previous = accessor.GetDatabaseReader(L"SELECT 0 AS [ThisLast]", {&flag});
    EXPECT_EQ(flag.m_value, L"previous");
    flag.m_number = 1;
    EXPECT_EQ(flag.ValueAsSql(), L"?");
    EXPECT_EQ(flag.SqlValue().ToText(), L"1");
}

TEST_P(ColumnsAndReaders, AFormattedTimeReadsAsTheUsersText) {
    CDatabaseAccessor accessor(m_settings);
    CDatabaseColumnFormattedTime shown(L"Time");
    const CTime time(2026, 3, 29, 3, 30, 15);
    CDatabaseReader reader = accessor.GetDatabaseReader(
        GetParam() == Backend::Postgres ? L"SELECT CAST(? AS TIMESTAMP) AS [Time]" : L"SELECT ? AS [Time]", {&shown},
        {CDatabaseColumnTime::SqlText(time).GetString()});
    EXPECT_EQ(shown.m_time.m_value.GetTime(), time.GetTime());
    EXPECT_EQ(shown.m_value, DateTimeFormat_Imp::UserDefaultFormat(time, DateTimeFormat_Imp::dtf_date_time_sec));
    EXPECT_FALSE(shown.m_value.IsEmpty());
    EXPECT_EQ(shown.SqlValue().ToText(), L"2026-03-29 03:30:15");
}

class Constraint : public CDatabaseConstraintBase {
public:
    using CDatabaseConstraintBase::CDatabaseConstraintBase;
};

TEST_P(ColumnsAndReaders, TheJoinExample) {
    CDatabaseAccessor accessor(m_settings);
    accessor.ExecuteSqlCommand(L"CREATE TABLE [A] ([Id] INTEGER)");
    accessor.ExecuteSqlCommand(L"CREATE TABLE [B] ([FkId] INTEGER)");
    for (int id : {5, 7, 9})
        accessor.ExecuteSqlCommand(L"INSERT INTO [A] ([Id]) VALUES (?)", {id});
    for (int id : {7, 9})
        accessor.ExecuteSqlCommand(L"INSERT INTO [B] ([FkId]) VALUES (?)", {id});
    CDatabaseColumnLong id(L"Id");
    CDatabaseColumnLong fk(L"FkId");
    fk = 7;
    Constraint link(L"A", &id, L"B", &fk);
    EXPECT_EQ(CDatabaseAccessor::CreateJoinString({&id}, {&fk}, {&link}),
              L"SELECT [A].[Id] FROM [A] INNER JOIN [B] ON [A].[Id]=[B].[FkId] WHERE [B].[FkId] = ?");
    CDatabaseReader reader =
        accessor.GetDatabaseReader(CDatabaseColumnList{&id}, CDatabaseColumnList{&fk}, CDatabaseConstraintList{&link});
    EXPECT_EQ(reader->Rows(), 1);
    EXPECT_EQ(id.m_value, 7);
}

INSTANTIATE_TEST_SUITE_P(Backends, ColumnsAndReaders, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
