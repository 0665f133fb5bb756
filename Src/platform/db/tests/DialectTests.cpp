/*
 * Checks the parts of the layer that need no server: how the two dialects quote names, translate
 * bracketed SQL and name types, and how a Value converts to numbers and text. Refusals matter as
 * much as results here, and the tests also look at what a refusal leaves in the output variable.
 */
#include "platform/db/Dialect.h"
#include "platform/db/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::db;

TEST(SqlDialect, QuotesNamesByOneRuleAndRefusesWhatItCannotQuote) {
    struct Case {
        std::wstring name;
        bool quotable;
    };
    // The limit is 63 bytes of UTF-8, not 63 characters, and holds for both dialects: 32 umlauts
    // of two bytes make 64 and are refused. The last name is given its length, 5, so that the zero
    // inside it is not taken for the end.
    const Case cases[] = {{L"Version", true},
                          {L"Mixed Case_1", true},
                          {std::wstring(63, L'a'), true},
                          {std::wstring(64, L'a'), false},
                          {std::wstring(31, L'\u00e4'), true},  // 62 bytes of UTF-8
                          {std::wstring(32, L'\u00e4'), false},
                          {L"", false},
                          {L"a\"b", false},
                          {L"O'Brien", false},
                          {L"a[b", false},
                          {L"a]b", false},
                          {L"a`b", false},
                          {L"tab\there", false},
                          {std::wstring(L"nul\0x", 5), false}};
    for (const Case& c : cases) {
        std::wstring sqlite, postgres;
        EXPECT_EQ(DialectOf(Backend::Sqlite).QuoteName(c.name, sqlite), c.quotable) << c.name.size();
        EXPECT_EQ(DialectOf(Backend::Postgres).QuoteName(c.name, postgres), c.quotable) << c.name.size();
        if (c.quotable) {
            EXPECT_EQ(sqlite, L"[" + c.name + L"]");
            EXPECT_EQ(postgres, L"\"" + c.name + L"\"");
        }
    }
}

TEST(SqlDialect, TranslatesBracketsOutsideLiteralsOnly) {
    std::wstring sql;
    ASSERT_TRUE(DialectOf(Backend::Postgres).Translate(L"SELECT [A b] FROM [T] WHERE [C] = 'it''s [x]'", sql));
    EXPECT_EQ(sql, L"SELECT \"A b\" FROM \"T\" WHERE \"C\" = 'it''s [x]'");
    ASSERT_TRUE(DialectOf(Backend::Sqlite).Translate(L"SELECT [A] FROM [T]", sql));
    EXPECT_EQ(sql, L"SELECT [A] FROM [T]");
    // In order: a name left open, a stray closing bracket, a literal left open, a quote in a name,
    // a closing bracket in a name, an empty name.
    for (const wchar_t* bad : {L"SELECT [A FROM T", L"SELECT A] FROM T", L"SELECT 'open", L"SELECT [a\"b]",
                               L"SELECT [x]y] FROM [T]", L"SELECT []"}) {
        EXPECT_FALSE(DialectOf(Backend::Postgres).Translate(bad, sql)) << bad;
        // `sql` still held the statement translated above, so this shows that a refusal clears the
        // output.
        EXPECT_TRUE(sql.empty());
    }
}

TEST(SqlDialect, NamesTheTypesAndRowIdsOfEachServer) {
    EXPECT_EQ(DialectOf(Backend::Sqlite).TextType(128), L"NVARCHAR(128)");
    EXPECT_EQ(DialectOf(Backend::Postgres).TextType(255), L"VARCHAR(255)");
    EXPECT_EQ(DialectOf(Backend::Sqlite).ImplicitRowKey(), L"rowid");
    EXPECT_TRUE(DialectOf(Backend::Postgres).ImplicitRowKey().empty());
    EXPECT_EQ(DialectOf(Backend::Postgres).InsertReturning(L"Id"), L" RETURNING \"Id\"");
    EXPECT_TRUE(DialectOf(Backend::Postgres).InsertReturning(L"I\"d").empty());
    EXPECT_TRUE(DialectOf(Backend::Postgres).FailureAbortsTransaction());
    EXPECT_FALSE(DialectOf(Backend::Sqlite).FailureAbortsTransaction());
}

TEST(DbValue, ConvertsOnlyWhatFits) {
    int32_t i = 99;
    EXPECT_TRUE(Value(12).ToInt32(i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(Value(L"-7").ToInt32(i));
    EXPECT_EQ(i, -7);
    EXPECT_TRUE(Value(3.0).ToInt32(i));
    EXPECT_EQ(i, 3);
    // Set to a value that none of the inputs gives, to show that a failed conversion leaves the
    // target alone. Among the inputs, 1 << 31 is 2147483648, one more than an int32_t holds.
    i = 99;
    for (const Value& bad : {Value(), Value(L" 12"), Value(L"12a"), Value(L""), Value(int64_t{1} << 31), Value(2.5),
                             Value(std::numeric_limits<double>::quiet_NaN()), Value(1e300)}) {
        EXPECT_FALSE(bad.ToInt32(i)) << bad.ToText().size();
        EXPECT_EQ(i, 99);
    }
    double d = 0;
    EXPECT_TRUE(Value(L"2.5e1").ToDouble(d));
    EXPECT_EQ(d, 25.0);
    // C's strtod would accept the first three; the conversion takes only finite decimal numbers,
    // and 1e999 is beyond a double's range.
    for (const wchar_t* text : {L"nan", L"inf", L"0x10", L"1e999", L""})
        EXPECT_FALSE(Value(text).ToDouble(d)) << text;
    EXPECT_EQ(Value(42).ToText(), L"42");
    EXPECT_EQ(Value().ToText(), L"");
}
