/*
 * Checks how types, base types and type classes are entered in their three id tables and found
 * again, on SQLite and on PostgreSQL. A type row refers to a base type and a class by id, and a
 * base type row refers to a class, so one AddType can add a row to each table. The tests call the
 * table classes and then compare both their answers and the stored rows. Base type 1 with the
 * empty text is there from the start and stands for no base type.
 */
#include "HolletTestSupport.h"

#include "production-database/TransactionScope.h"
#include "production-database/TypeIdTable.h"

#include <algorithm>

using namespace holletest;

namespace {

class TypeIds : public HolletTest {
protected:
    // One text for each type in the order of the ids, its columns joined by bars, such as
    // "50|G7|G7 other|1|1".
    std::vector<std::wstring> Types() {
        return Rows(L"SELECT \"ID\", \"Name\", \"LongName\", \"BaseType\", \"TypeClass\" FROM \"TypeId\" ORDER BY 1");
    }
    std::vector<std::wstring> BaseTypes() {
        return Rows(L"SELECT \"ID\", \"Text\", \"TypeClass\" FROM \"BaseTypeId\" ORDER BY 1");
    }
    std::vector<std::wstring> Classes() { return Rows(L"SELECT \"ID\", \"Text\" FROM \"TypeClassId\" ORDER BY 1"); }
    long Updates(const CDatabaseAccessor& accessor) {
        const auto& entries = StatementLogOf(accessor).Entries();
        // rfind with position 0 matches at the very start only, so a statement that merely
        // contains the word UPDATE is not counted.
        return static_cast<long>(std::count_if(entries.begin(), entries.end(),
                                               [](const std::wstring& sql) { return sql.rfind(L"UPDATE", 0) == 0; }));
    }
};

TEST_P(TypeIds, ATypeWithoutBaseTypeHasBaseTypeOneAndMakesNone) {
    CTypeIdTable table(m_settings);
    table.AddType(L"G100", L"Getriebe 100", L"", L"Getriebe");
    long id = -1;
    ASSERT_TRUE(table.GetTypeId(L"G100", id));
    EXPECT_EQ(Types(), (std::vector<std::wstring>{std::to_wstring(id) + L"|G100|Getriebe 100|1|1"}));
    EXPECT_EQ(BaseTypes(), (std::vector<std::wstring>{L"1||1"}));
    EXPECT_EQ(Classes(), (std::vector<std::wstring>{L"1|Getriebe"}));
    long base = -1, typeClass = -1;
    ASSERT_TRUE(table.GetBaseTypeId(id, base));
    ASSERT_TRUE(table.GetTypeClassId(id, typeClass));
    EXPECT_EQ(base, 1);
    EXPECT_EQ(typeClass, 1);
    // The collectors' form for a type without base type: base id 1, the default class.
    table.AddType(L"G200", L"G200", 1, CTypeIdTable::DefaultTypeClassId());
    ASSERT_TRUE(table.GetTypeId(L"G200", id));
    ASSERT_TRUE(table.GetBaseTypeId(id, base));
    EXPECT_EQ(base, 1);
    EXPECT_EQ(BaseTypes().size(), 1u);
    // Unknown types and ids leave the answer as it was.
    id = -7;
    EXPECT_FALSE(table.GetTypeId(L"G300", id));
    EXPECT_EQ(id, -7);
    EXPECT_FALSE(table.GetBaseTypeId(999, id));
    EXPECT_FALSE(table.GetTypeClassId(999, id));
    EXPECT_EQ(id, -7);
}

TEST_P(TypeIds, ARowAnotherWriterEnteredFirstStaysAndTheTransactionGoesOn) {
    CTypeIdTable table(m_settings);
    CBaseTypeIdTable baseTypes(m_settings);
    // Makes class 1, which the rows below refer to and which the calls with the default class
    // need: AddType throws when the class id it gets has no row.
    table.AddType(L"Seed", L"Seed", L"", L"Getriebe");
    // Another collector entered the type and the base type after this one looked for them.
    Rows(L"INSERT INTO \"TypeId\" (\"ID\", \"Name\", \"LongName\", \"BaseType\", \"TypeClass\") "
         L"VALUES (50, 'G7', 'G7 other', 1, 1)");
    Rows(L"INSERT INTO \"BaseTypeId\" (\"ID\", \"Text\", \"TypeClass\") VALUES (60, 'Basis B', 1)");
    {
        // PostgreSQL refuses further statements in a transaction once one has failed. So a
        // duplicate row must not end in a failed INSERT here, even a caught one, or G8 could not
        // be entered any more.
        CTransactionScope scope(table);
        EXPECT_NO_THROW(table.AddType(L"G7", L"G7", 1L, CTypeIdTable::DefaultTypeClassId()));
        EXPECT_NO_THROW(baseTypes.AddBaseType(L"Basis B", L"Getriebe"));
        // The transaction is still good for the next row.
        table.AddType(L"G8", L"G8", 1L, CTypeIdTable::DefaultTypeClassId());
        scope.Commit();
    }
    long id = -1;
    ASSERT_TRUE(table.GetTypeId(L"G7", id));
    // The other writer's row is the valid one, so the look-up answers its id 50 and not a new one.
    EXPECT_EQ(id, 50);
    ASSERT_TRUE(table.GetTypeId(L"G8", id));
    const std::vector<std::wstring> types = Types();
    // The bars on both sides restrict the match to a whole column: "|G7|" is found in "50|G7|G7
    // other|1|1" by its name, not by "G7 other".
    EXPECT_EQ(std::count_if(types.begin(), types.end(),
                            [](const std::wstring& row) { return row.find(L"|G7|") != std::wstring::npos; }),
              1);
    EXPECT_NE(std::find(types.begin(), types.end(), L"50|G7|G7 other|1|1"), types.end());
    EXPECT_EQ(BaseTypes(), (std::vector<std::wstring>{L"1||1", L"60|Basis B|1"}));
}

TEST_P(TypeIds, ANewBaseTypeIsMadeInTheTypesClass) {
    CTypeIdTable table(m_settings);
    // Takes class 1 for Motor, so Getriebe becomes class 2. A base type wrongly put in the default
    // class would then show as "2|Basis A|1".
    table.AddType(L"Other", L"Other", L"", L"Motor");
    table.AddType(L"G100", L"G100 lang", L"Basis A", L"Getriebe");
    EXPECT_EQ(Classes(), (std::vector<std::wstring>{L"1|Motor", L"2|Getriebe"}));
    EXPECT_EQ(BaseTypes(), (std::vector<std::wstring>{L"1||1", L"2|Basis A|2"}));
    long id = -1, base = -1, typeClass = -1;
    ASSERT_TRUE(table.GetTypeId(L"G100", id));
    ASSERT_TRUE(table.GetBaseTypeId(id, base));
    ASSERT_TRUE(table.GetTypeClassId(id, typeClass));
    EXPECT_EQ(base, 2);
    EXPECT_EQ(typeClass, 2);
    // A second type of that base type makes no second one.
    table.AddType(L"G101", L"G101", L"Basis A", 1);
    // Basis A lies in class 2 while G101 is added with class 1: an existing base type is found by
    // its name, whatever the class of the new type.
    EXPECT_EQ(BaseTypes().size(), 2u);
    ASSERT_TRUE(table.GetTypeId(L"G101", id));
    ASSERT_TRUE(table.GetBaseTypeId(id, base));
    EXPECT_EQ(base, 2);
    CBaseTypeIdTable bases(m_settings);
    CString name;
    ASSERT_TRUE(bases.GetBaseTypeName(2, name));
    EXPECT_EQ(name, L"Basis A");
    // The empty name is a real entry with id 1, whereas an unknown name answers false and leaves
    // the output untouched.
    EXPECT_TRUE(bases.GetBaseTypeId(L"", base));
    EXPECT_EQ(base, 1);
    base = -3;
    EXPECT_FALSE(bases.GetBaseTypeId(L"Basis B", base));
    EXPECT_EQ(base, -3);
}

TEST_P(TypeIds, SetBaseTypeMovesTheTypeOnlyWhenTheBaseTypeDiffers) {
    CTypeIdTable table(m_settings);
    // Keeps the connection open through the test, so that Updates counts in one log from start to
    // end.
    COpenConnection token = table.GetOpenConnection();
    table.AddType(L"G100", L"G100", L"Basis A", L"Getriebe");
    table.AddType(L"Second", L"Second", L"", L"Motor");
    long id = -1;
    ASSERT_TRUE(table.GetTypeId(L"G100", id));
    table.SetBaseType(id, L"Basis A");
    // The type already has Basis A, so no UPDATE is sent at all.
    EXPECT_EQ(Updates(table), 0);
    // An unknown base type is made in the default class 1, and the type moves to it.
    table.SetBaseType(id, L"Basis Neu");
    EXPECT_EQ(Updates(table), 1);
    EXPECT_EQ(BaseTypes(), (std::vector<std::wstring>{L"1||1", L"2|Basis A|1", L"3|Basis Neu|1"}));
    long base = -1;
    ASSERT_TRUE(table.GetBaseTypeId(id, base));
    EXPECT_EQ(base, 3);
    // Back to no base type: base type 1.
    table.SetBaseType(id, L"");
    ASSERT_TRUE(table.GetBaseTypeId(id, base));
    EXPECT_EQ(base, 1);
    // The count runs on from above: one UPDATE for the move to Basis Neu and one for the move back
    // to base type 1.
    EXPECT_EQ(Updates(table), 2);
}

TEST_P(TypeIds, WithoutARowOfTheDefaultClassANewBaseTypeGoesToTheClassOfTheEmptyName) {
    CTypeIdTable table(m_settings);
    // Motor gets the id 5, so the default class 1 has no row when SetBaseType needs a class for
    // the new base type.
    Rows(L"INSERT INTO \"TypeClassId\" (\"ID\", \"Text\") VALUES (5, 'Motor')");
    table.AddType(L"G100", L"G100", L"", L"Motor");
    long id = -1;
    ASSERT_TRUE(table.GetTypeId(L"G100", id));
    table.SetBaseType(id, L"Basis Neu");
    EXPECT_EQ(Classes().size(), 2u);
    const std::vector<std::wstring> emptyName = Rows(L"SELECT \"ID\" FROM \"TypeClassId\" WHERE \"Text\" = ''");
    ASSERT_EQ(emptyName.size(), 1u);
    const std::wstring empty = emptyName[0];
    // The id of the new class is left open. The test asks only that it differs from Motor's 5 and
    // that the new base type refers to it.
    EXPECT_NE(empty, L"5");
    EXPECT_EQ(BaseTypes(), (std::vector<std::wstring>{L"1||1", L"2|Basis Neu|" + empty}));
    long base = -1;
    ASSERT_TRUE(table.GetBaseTypeId(id, base));
    EXPECT_EQ(base, 2);
    // A second unknown base type finds that class again.
    table.SetBaseType(id, L"Basis Zwei");
    EXPECT_EQ(Classes().size(), 2u);
    EXPECT_EQ(BaseTypes().back(), L"3|Basis Zwei|" + empty);
}

TEST_P(TypeIds, AMissingBaseTypeOrClassIdEndsAddTypeWithItsMessage) {
    CTypeIdTable table(m_settings);
    try {
        // Class 1 has no row here either, so the message also shows that the base type is checked
        // before the class.
        table.AddType(L"G100", L"G100", 77, 1);
        ADD_FAILURE() << "no exception";
    } catch (const CDatabaseAccessorException& failure) {
        EXPECT_EQ(failure.ErrorMessage(), L"BaseType of Id 77 doesn't exist in table 'BaseTypeId'\n");
    }
    try {
        table.AddType(L"G100", L"G100", L"Basis", 5);
        ADD_FAILURE() << "no exception";
    } catch (const CDatabaseAccessorException& failure) {
        EXPECT_EQ(failure.ErrorMessage(), L"TypeClass of Id 5 doesn't exist in table 'TypeClassId'\n");
    }
    // Neither failed call leaves a row behind: no type, no class, and no base type "Basis" beside
    // the first, empty one.
    EXPECT_TRUE(Types().empty());
    EXPECT_EQ(BaseTypes().size(), 1u);
    EXPECT_TRUE(Classes().empty());
}

TEST_P(TypeIds, AwkwardNamesTravelBoundAndALongOneIsCut) {
    CTypeIdTable table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    // Holds quotes and the LIKE wildcards % and _, and serves as type name and as class name at
    // once.
    const CString quoted = L"O'Neil \"7\" 100% _x";
    const CString cyrillic = L"Коробка передач";
    const CString longName(std::wstring(300, L'n').c_str());
    table.AddType(quoted, cyrillic, cyrillic, quoted);
    table.AddType(longName, longName, L"", L"K");
    long id = -1;
    ASSERT_TRUE(table.GetTypeId(quoted, id));
    // The look-up gets all 300 characters and still finds the row stored with 50, so it must cut
    // the name the same way as AddType does.
    EXPECT_TRUE(table.GetTypeId(longName, id));
    EXPECT_EQ(Rows(L"SELECT \"Name\" FROM \"TypeId\" WHERE \"ID\" = " + std::to_wstring(id)),
              (std::vector<std::wstring>{std::wstring(50, L'n')}));
    // The long name is passed twice, to AddType and to GetTypeId, yet its cut is reported once.
    // The second report, with 255, belongs to the long name's own column.
    EXPECT_EQ(m_reports.Containing(L"allows maximal length of 50").size(), 1u);
    EXPECT_EQ(m_reports.Containing(L"allows maximal length of 255").size(), 1u);
    CBaseTypeIdTable bases(m_settings);
    long base = -1;
    ASSERT_TRUE(bases.GetBaseTypeId(cyrillic, base));
    CString name;
    ASSERT_TRUE(bases.GetBaseTypeName(base, name));
    EXPECT_EQ(name, cyrillic);
    // Names go to the server as bound values, so no statement text may contain them. With the
    // quote written into the SQL text, O'Neil would end the literal early.
    for (const std::wstring& sql : StatementLogOf(table).Entries()) {
        EXPECT_EQ(sql.find(L"O'Neil"), std::wstring::npos) << Narrow(sql.c_str());
        EXPECT_EQ(sql.find(L"Коробка"), std::wstring::npos) << Narrow(sql.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TypeIds, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
