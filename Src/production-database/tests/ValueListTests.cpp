// The selection lists of a search dialog, on small tables filled through the server's own
// client and compared with what that client answers.

#include "HolletTestSupport.h"

#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"

#include "platform/core/CodePage.h"

#include <algorithm>

using namespace holletest;

// The private upkeep of the main table, for the tests.
class MainDataTableTestAccess {
public:
    // Compiles only while the table's class names this class as a friend. Moved into the unnamed
    // namespace below, it would be another class without that access.
    static void DeleteUnused(CMainDataTable& table, CMember member) { table.DeleteUnused(member); }
};

namespace {

// "id:name" of each pair, in the list's order.
std::vector<std::wstring> Texts(const CIdNamePairList& pairs) {
    std::vector<std::wstring> texts;
    for (const CIdNamePair& pair : pairs)
        texts.push_back(std::to_wstring(pair.ID()) + L":" + pair.Name().GetString());
    return texts;
}

// The same, sorted after a leading wildcard (the server's order is its own).
std::vector<std::wstring> Sorted(const CIdNamePairList& pairs) {
    auto texts = Texts(pairs);
    // An empty list has no front, so that is tested first. The rest is sorted as text, not by
    // number: "10:x" comes before "2:y", and expected lists must be written in that order.
    const auto from = !texts.empty() && texts.front() == L"-1:*" ? texts.begin() + 1 : texts.begin();
    std::sort(from, texts.end());
    return texts;
}

// "id:text" rows of a client query, sorted.
class ValueLists : public HolletTest {
protected:
    // Brings the rows into the form of Texts, "1|G1" becoming "1:G1", so that they compare
    // directly with Sorted. A wildcard is not added, so such comparisons fit lists asked for
    // without one.
    std::vector<std::wstring> Client(const std::wstring& sql) {
        auto rows = Rows(sql);
        for (auto& row : rows)
            std::replace(row.begin(), row.end(), L'|', L':');
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Four measurements, in which types, benches and results are spread so that filters can be
    // told apart: types 1, 1, 2, 2, benches 1, 2, 2, 1 and results 1, 2, 1, 2. Type G3, the result
    // Aborted and the value Unused belong to no measurement, which tells a list of all rows from a
    // list of those in use.
    void Measurements() {
        Rows(L"INSERT INTO \"TypeId\" (\"ID\", \"Name\") VALUES (1, 'G1'), (2, 'G2'), (3, 'G3')");
        Rows(L"INSERT INTO \"BenchId\" (\"ID\", \"Name\") VALUES (1, 'P1'), (2, 'P2')");
        Rows(L"INSERT INTO \"ResultID\" (\"ID\", \"Text\") VALUES (1, 'OK'), (2, 'NOK'), (3, 'Aborted')");
        Rows(
            L"INSERT INTO \"MainData\" (\"PkIdent\", \"Serial\", \"Type\", \"TestBench\", \"Time\", \"Result\") VALUES "
            L"(1, 'A', 1, 1, '2026-01-01 08:00:00', 1), (2, 'B', 1, 2, '2026-01-01 09:00:00', 2), "
            L"(3, 'C', 2, 2, '2026-01-01 10:00:00', 1), (4, 'D', 2, 1, '2026-01-01 11:00:00', 2)");
        Rows(L"INSERT INTO \"AdditionalKeys\" (\"ID\", \"Name\") VALUES (1, 'Operator'), (2, 'Shift')");
        Rows(L"INSERT INTO \"AdditionalValues\" (\"ID\", \"Name\") VALUES (1, 'Anna'), (2, 'Bob'), (3, 'Early'), "
             L"(4, 'Unused')");
        // Measurement 1 has Operator Anna and Shift Early, 2 has Operator Bob, 3 has Operator Anna
        // again, and 4 has no additional value.
        Rows(L"INSERT INTO \"AdditionalInfo\" (\"FkIdent\", \"KeyId\", \"ValueId\") VALUES (1, 1, 1), (2, 1, 2), "
             L"(3, 1, 1), (1, 2, 3)");
    }

    // Archive rows of the measurements: 1 with the modules MCC and VMC, 2 with VMC, 4 with MCC, 3
    // with its whole archive only; VMS is named by none.
    void StoreModuleRows() {
        // The ids start at 1, while the whole-archive rows carry the module 0. A join with
        // StoreModules therefore drops those rows, and measurement 3 has no module at all.
        Rows(L"INSERT INTO \"StoreModules\" (\"ID\", \"Name\") VALUES (1, 'MCC'), (2, 'VMC'), (3, 'VMS')");
        Rows(L"INSERT INTO \"ArchiveData\" (\"FkIdent\", \"FkStoreModule\", \"FkQuinter\", \"FkFilename\", "
             L"\"Offset\") VALUES (1, 0, 0, 1, 0), (1, 1, 1, 1, 10), (1, 2, 2, 1, 20), (2, 2, 2, 1, 30), "
             L"(3, 0, 0, 1, 40), (4, 1, 1, 1, 50)");
    }

    std::unique_ptr<CTemporaryTable> SetOf(std::initializer_list<long> idents) {
        auto set = std::make_unique<CTemporaryTable>(m_settings, L"Lists");
        for (long ident : idents)
            set->AddNewRow(ident);
        return set;
    }
};

TEST_P(ValueLists, AWildcardLeadsOnlyListsOfTwoOrMoreAndStarAndQuestionMarkStayHidden) {
    CMainDataTable table(m_settings);
    // Starts with a leftover entry to show that the list is replaced, not added to, even when
    // there is nothing to put in.
    CIdNamePairList out{CIdNamePair(7, L"stale", CMember::TYPE)};
    EXPECT_EQ(table.GetTypeList(out, true), 0);
    EXPECT_TRUE(out.empty());
    Rows(L"INSERT INTO \"TypeId\" (\"ID\", \"Name\") VALUES (1, 'G1'), (2, '*'), (3, '?'), (4, '**')");
    // Of the four types '*' and '?' are hidden, while '**' is an ordinary name. The result counts
    // real entries only: it is 2, although the list has three with the wildcard.
    EXPECT_EQ(table.GetTypeList(out, true), 2);
    EXPECT_EQ(Sorted(out), (std::vector<std::wstring>{L"-1:*", L"1:G1", L"4:**"}));
    // The wildcard carries the member of its list too, so a caller can tell which column it stands
    // for.
    EXPECT_EQ(out.front().Member(), CMember::TYPE);
    Rows(L"DELETE FROM \"TypeId\" WHERE \"ID\" = 4");
    // The wildcard is asked for here as well, but with a single entry left there is nothing to
    // choose from and it is omitted.
    EXPECT_EQ(table.GetTypeList(out, true), 1);
    EXPECT_EQ(Texts(out), (std::vector<std::wstring>{L"1:G1"}));

    Rows(L"INSERT INTO \"BenchId\" (\"ID\", \"Name\") VALUES (1, 'P1'), (2, 'P2'), (5, '?')");
    EXPECT_EQ(table.GetBenchList(out, false), 2);
    EXPECT_EQ(Sorted(out), (std::vector<std::wstring>{L"1:P1", L"2:P2"}));
    EXPECT_EQ(table.GetBenchList(out, true), 2);
    EXPECT_EQ(Texts(out).front(), L"-1:*");

    // The schema's first base type is the empty text.
    Rows(L"INSERT INTO \"BaseTypeId\" (\"ID\", \"Text\") VALUES (2, 'Base'), (3, '*')");
    // The empty text counts as an entry, unlike the hidden '*': it and Base make two, enough for a
    // wildcard.
    EXPECT_EQ(table.GetBaseTypeList(out, true), 2);
    EXPECT_EQ(Sorted(out), (std::vector<std::wstring>{L"-1:*", L"1:", L"2:Base"}));
    EXPECT_EQ(out.back().Member(), CMember::BASE_TYPE);
}

TEST_P(ValueLists, LookUpsByNameEnterNothingAndAnUnknownNameGivesTheIdZero) {
    Rows(L"INSERT INTO \"TypeId\" (\"ID\", \"Name\") VALUES (6, 'G6')");
    Rows(L"INSERT INTO \"BenchId\" (\"ID\", \"Name\") VALUES (8, 'P8')");
    Rows(L"INSERT INTO \"BaseTypeId\" (\"ID\", \"Text\") VALUES (9, 'Base')");
    // A store module is known by the name its archive rows refer to; the table of that name
    // nothing fills is not asked.
    Rows(L"INSERT INTO \"StoreModules\" (\"ID\", \"Name\") VALUES (4, 'Spectra')");
    Rows(L"INSERT INTO \"StoreModuleId\" (\"ID\", \"Name\") VALUES (5, 'Orders')");
    CMainDataTable table(m_settings);
    // Each look-up answers a pair with the name it was asked for, with the id 0 if no row has it.
    // O'P shows that a quote in a name does no harm to the query.
    const std::pair<CIdNamePair, std::wstring> cases[] = {{table.GetType(L"G6"), L"6:G6"},
                                                          {table.GetType(L"G7"), L"0:G7"},
                                                          {table.GetBench(L"P8"), L"8:P8"},
                                                          {table.GetBench(L"O'P"), L"0:O'P"},
                                                          {table.GetBaseType(L"Base"), L"9:Base"},
                                                          {table.GetBaseType(L"Other"), L"0:Other"},
                                                          {table.InterpretStoreModuleName(L"Spectra"), L"4:Spectra"},
                                                          {table.InterpretStoreModuleName(L"Orders"), L"0:Orders"}};
    for (const auto& [pair, text] : cases)
        EXPECT_EQ(Texts({pair}).front(), text);
    EXPECT_EQ(table.GetType(L"G7").Member(), CMember::TYPE);
    EXPECT_EQ(table.InterpretStoreModuleName(L"x").Member(), CMember::STORE_MODULE);
    // One row as before: asking for G7 has not entered it.
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"TypeId\"")[0], L"1");
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"StoreModules\"")[0], L"1");
}

TEST_P(ValueLists, AStoreModuleSelectsTheMeasurementsWithArchiveRowsOfIt) {
    Measurements();
    StoreModuleRows();
    CMainDataTable table(m_settings);
    const CIdNamePair mcc = table.InterpretStoreModuleName(L"MCC"), vmc = table.InterpretStoreModuleName(L"VMC"),
                      vms = table.InterpretStoreModuleName(L"VMS");
    EXPECT_EQ(Texts({mcc, vmc, vms}), (std::vector<std::wstring>{L"1:MCC", L"2:VMC", L"3:VMS"}));
    const CIdNamePair failed(2, L"NOK", CMember::RESULT);
    // The members of one inner list are alternatives, and the lists are joined by AND. {mcc, vmc}
    // gives the measurements 1, 2 and 4; {vmc}, {failed} gives 2 alone, as VMC occurs in 1 and 2
    // and the result NOK in 2 and 4.
    struct Case {
        const char* name;
        CMainDataTable::CGroupList groups;
        std::wstring where;
    } cases[] = {
        {"one module", {{mcc}}, L"s.\"Name\" = 'MCC'"},
        {"either module", {{mcc, vmc}}, L"s.\"Name\" IN ('MCC', 'VMC')"},
        {"a module no archive row has", {{vms}}, L"s.\"Name\" = 'VMS'"},
        // The id 0 of an unknown name is not the one of the whole-archive rows.
        {"an unknown module", {{table.InterpretStoreModuleName(L"XYZ")}}, L"s.\"Name\" = 'XYZ'"},
        {"a module and a result", {{vmc}, {failed}}, L"s.\"Name\" = 'VMC' AND m.\"Result\" = 2"},
    };
    const auto all = SetOf({1, 2, 3, 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new result table for each case, so that no idents of an earlier case are left in it.
        CTemporaryTable found(m_settings, L"Modules");
        table.RefineQuery(found, *all, c.groups);
        // The comparison query goes by the module's name and not by the id the table class found.
        // It needs DISTINCT because measurement 1 has archive rows of both MCC and VMC but may be
        // in the result only once.
        EXPECT_EQ(Client(L"SELECT \"Ident\" FROM \"" + std::wstring(found.TableName().GetString()) + L"\""),
                  Client(L"SELECT DISTINCT m.\"PkIdent\" FROM \"MainData\" m JOIN \"ArchiveData\" a ON a.\"FkIdent\" = "
                         L"m.\"PkIdent\" JOIN \"StoreModules\" s ON s.\"ID\" = a.\"FkStoreModule\" WHERE " +
                         c.where));
    }
    // The id -1 and the empty name select nothing; the member alone says which category's values
    // are wanted.
    const CIdNamePair modules(-1, L"", CMember::STORE_MODULE);
    CIdNamePairList out;
    table.GetMainTableCategoryValues(out, modules, false);
    // Without a set all store modules are listed, also VMS, which no archive row names.
    EXPECT_EQ(Sorted(out), Client(L"SELECT \"ID\", \"Name\" FROM \"StoreModules\""));
    out.clear();
    // The temporary set lives until the end of this statement, long enough for the call.
    // Measurement 2 has VMC and 3 only its whole archive, so one module is left. The wildcard
    // leads even this list of one, unlike in GetTypeList.
    table.GetMainTableCategoryValues(out, *SetOf({2, 3}), modules, true);
    EXPECT_EQ(Texts(out), (std::vector<std::wstring>{L"-1:*", L"2:VMC"}));
    // MCC occurs in the measurements 1 and 4, which have the types G1 and G2.
    table.GetTypeBenchMemberValues(out, CMember::TYPE, {mcc}, false, nullptr);
    EXPECT_EQ(Sorted(out), (std::vector<std::wstring>{L"1:G1", L"2:G2"}));
}

TEST_P(ValueLists, ModesComeFromTheModesTableOrElseFromTheQuinters) {
    Rows(L"INSERT INTO \"ModeId\" (\"ID\", \"Text\") VALUES (1, 'Run-up'), (2, 'Coast'), (3, 'Unused')");
    // Mode 1 occurs in two measurements and must still be listed once; mode 3 occurs in none and
    // must be missing.
    Rows(L"INSERT INTO \"ModesPerMeasurement\" (\"FkIdent\", \"FkMode\") VALUES (1, 1), (2, 1), (2, 2)");
    Rows(L"INSERT INTO \"Quinters\" (\"Id\", \"Mode\", \"Channel\", \"Location\", \"Instrument\", \"Parameter\") "
         L"VALUES (1, 'Idle', 'a', '', '', ''), (2, 'Idle', 'b', '', '', ''), (3, 'Drive', 'a', '', '', ''), "
         L"(0, 'Zero', 'a', '', '', '')");
    CMainDataTable table(m_settings);
    CIdNamePairList out;
    table.GetModeList(out, true);
    EXPECT_EQ(Sorted(out), (std::vector<std::wstring>{L"-1:*", L"1:Run-up", L"2:Coast"}));
    // With this table gone the modes come from the quinters instead. The same table object is
    // asked again, so it must not rely on having seen the table before.
    Rows(L"DROP TABLE \"ModesPerMeasurement\"");
    out.push_back(CIdNamePair(9, L"stale", CMember::MODE));
    table.GetModeList(out, true);
    // Each mode of the quinters once, all with the id 1; quinter 0 left out.
    EXPECT_EQ(Sorted(out), (std::vector<std::wstring>{L"-1:*", L"1:Drive", L"1:Idle"}));
    table.GetModeList(out, false);
    EXPECT_EQ(out.size(), 2u);
}

TEST_P(ValueLists, CategoriesAndTheirValuesWithAndWithoutASet) {
    Measurements();
    CMainDataTable table(m_settings);
    CIdNamePairList categories;
    table.GetMainTableCategories(categories);
    // Compared without sorting, as the order of the categories is part of what is checked. All
    // share the id -1, so it is the member that tells them apart.
    EXPECT_EQ(Texts(categories), (std::vector<std::wstring>{L"-1:Result", L"-1:Test Kind",
                                                            L"-1:Currentness of measurement", L"-1:Repetition"}));
    std::vector<CMember> members;
    for (const CIdNamePair& pair : categories)
        members.push_back(pair.Member());
    EXPECT_EQ(members,
              (std::vector<CMember>{CMember::RESULT, CMember::TEST_KIND, CMember::THIS_LAST, CMember::ORDINAL}));

    const auto set = SetOf({1, 3});
    const CIdNamePair repetition(-1, L"", CMember::ORDINAL);
    // The first three repetitions are words and the others two-digit numbers, each with its number
    // as id: 4 is "04", 12 is "12".
    const std::vector<std::wstring> fixed{L"-1:*", L"1:first", L"2:second", L"3:third", L"4:04",  L"5:05", L"6:06",
                                          L"7:07", L"8:08",    L"9:09",     L"10:10",   L"11:11", L"12:12"};
    CIdNamePairList out;
    // Repetitions don't depend on the data: the same twelve values come with and without a set,
    // and only the wildcard makes a difference.
    table.GetMainTableCategoryValues(out, repetition, true);
    EXPECT_EQ(Texts(out), fixed);
    table.GetMainTableCategoryValues(out, *set, repetition, false);
    EXPECT_EQ(Texts(out), std::vector<std::wstring>(fixed.begin() + 1, fixed.end()));

    const CIdNamePair result(-1, L"", CMember::RESULT);
    out.clear();
    table.GetMainTableCategoryValues(out, result, false);
    // Without a set the list holds every row of the id table, also Aborted, which no measurement
    // has.
    EXPECT_EQ(Sorted(out), Client(L"SELECT \"ID\", \"Text\" FROM \"ResultID\""));
    out.clear();
    table.GetMainTableCategoryValues(out, *set, result, true);
    // The measurements 1 and 3 both have the result 1, so OK is listed once and NOK is left out.
    EXPECT_EQ(Sorted(out), (std::vector<std::wstring>{L"-1:*", L"1:OK"}));
}

TEST_P(ValueLists, AdditionalKeysAndTheValuesOfAKeyInTheDatabaseOrASet) {
    Measurements();
    CMainDataTable table(m_settings);
    CIdNamePairList out;
    table.GetAdditionalKeys(out, true);
    EXPECT_EQ(Sorted(out), (std::vector<std::wstring>{L"-1:*", L"1:Operator", L"2:Shift"}));
    out.clear();
    table.GetAdditionalValues(out, 1, false);
    // Key 1 gives Anna and Bob. Anna comes once although two measurements have her, Early belongs
    // to key 2, and Unused to no key.
    EXPECT_EQ(Sorted(out), Client(L"SELECT DISTINCT v.\"ID\", v.\"Name\" FROM \"AdditionalValues\" v JOIN "
                                  L"\"AdditionalInfo\" i ON i.\"ValueId\" = v.\"ID\" WHERE i.\"KeyId\" = 1"));
    EXPECT_EQ(out.front().Member(), CMember::ADDITIONAL_VALUE);
    const auto set = SetOf({2, 4});
    out.clear();
    table.GetAdditionalValues(out, *set, 1, true);
    // Only measurement 2 of this set has an Operator. One value is enough for the wildcard here.
    EXPECT_EQ(Texts(out), (std::vector<std::wstring>{L"-1:*", L"2:Bob"}));
    // No measurement of the set has the key: only the wildcard.
    out.clear();
    table.GetAdditionalValues(out, *set, 2, true);
    EXPECT_EQ(Texts(out), (std::vector<std::wstring>{L"-1:*"}));
    // This look-up takes the measurement's ident and the key's name. Measurement 1 has a Shift; 2
    // has none and gives the empty string.
    EXPECT_EQ(table.GetAdditionalValue(1, L"Shift"), CString(L"Early"));
    EXPECT_EQ(table.GetAdditionalValue(2, L"Shift"), CString());
}

TEST_P(ValueLists, TypesAndBenchesThatOccurWithGivenValues) {
    Measurements();
    CMainDataTable table(m_settings);
    CIdNamePairList out;
    // No filter and no set: the types of all measurements, so G3 is missing.
    table.GetTypeBenchMemberValues(out, CMember::TYPE, {}, false, nullptr);
    EXPECT_EQ(Sorted(out), Client(L"SELECT DISTINCT t.\"ID\", t.\"Name\" FROM \"TypeId\" t JOIN \"MainData\" m ON "
                                  L"m.\"Type\" = t.\"ID\""));
    EXPECT_EQ(out.size(), 2u);
    // The result 2 occurs in measurement 2 on bench 2 and in measurement 4 on bench 1, so both
    // benches remain.
    table.GetTypeBenchMemberValues(out, CMember::BENCH, {CIdNamePair(2, L"", CMember::RESULT)}, true, nullptr);
    EXPECT_EQ(Sorted(out), (std::vector<std::wstring>{L"-1:*", L"1:P1", L"2:P2"}));
    // Several filters are joined by AND: result 2 leaves the measurements 2 and 4, bench 1 leaves
    // 1 and 4, both together only 4, whose type is G2.
    table.GetTypeBenchMemberValues(out, CMember::TYPE,
                                   {CIdNamePair(2, L"", CMember::RESULT), CIdNamePair(1, L"", CMember::BENCH)}, false,
                                   nullptr);
    EXPECT_EQ(Texts(out), (std::vector<std::wstring>{L"2:G2"}));
    const auto set = SetOf({1, 2});
    // A set narrows the search to its own measurements; 1 and 2 both have type G1. A null pointer,
    // as above, means the whole main table.
    table.GetTypeBenchMemberValues(out, CMember::TYPE, {}, false, set.get());
    EXPECT_EQ(Texts(out), (std::vector<std::wstring>{L"1:G1"}));
    // A wildcard filter is written as the id -1 and matches no row.
    table.GetTypeBenchMemberValues(out, CMember::TYPE, {CIdNamePair::CreateWildcard(CMember::RESULT)}, false, nullptr);
    EXPECT_TRUE(out.empty());
    out.push_back(CIdNamePair(1, L"stale", CMember::RESULT));
    // This call serves types and benches. For another member it empties the list and adds no
    // wildcard either, although one is asked for.
    table.GetTypeBenchMemberValues(out, CMember::RESULT, {}, true, nullptr);
    EXPECT_TRUE(out.empty());
}

// Each id table loses the rows no measurement uses; types also keep those of reference
// gearboxes; the other tables stay as they were.
TEST_P(ValueLists, DeleteUnusedKeepsTheIdsInUseOnly) {
    Measurements();
    Rows(L"INSERT INTO \"TypeId\" (\"ID\", \"Name\") VALUES (4, 'G4'), (5, 'G5')");
    // The row for type 3 is what keeps G3, which no measurement has. Type 9 doesn't exist; its row
    // is there to show that this table is left alone.
    Rows(L"INSERT INTO \"Referenzgetriebe\" (\"Type\", \"TestKind\") VALUES (3, 1), (9, 2)");
    Rows(L"INSERT INTO \"BenchId\" (\"ID\", \"Name\") VALUES (3, 'P3')");
    Rows(L"INSERT INTO \"BaseTypeId\" (\"ID\", \"Text\") VALUES (2, 'B2'), (3, 'B3')");
    // Measurements names no factory. The test expects Home with the id 0 to stay and Away to go.
    Rows(L"INSERT INTO \"FactoryID\" (\"ID\", \"Text\") VALUES (0, 'Home'), (5, 'Away')");
    // Puts the base types 2 and 1 in use, so that B3 is the only one without a measurement.
    Rows(L"UPDATE \"MainData\" SET \"BaseType\" = 2 WHERE \"PkIdent\" IN (1, 2)");
    Rows(L"UPDATE \"MainData\" SET \"BaseType\" = 1 WHERE \"PkIdent\" IN (3, 4)");
    StoreModuleRows();
    const std::wstring tables[] = {L"TypeId", L"BenchId", L"BaseTypeId", L"FactoryID", L"ResultID", L"StoreModules"};
    // Takes all six id tables at once as texts such as "TypeId:4", so that a deletion in the wrong
    // table shows up as well.
    auto ids = [&] {
        std::vector<std::wstring> out;
        for (const std::wstring& table : tables)
            for (const std::wstring& id : Client(L"SELECT \"ID\" FROM \"" + table + L"\""))
                out.push_back(table + L":" + id);
        return out;
    };
    struct Case {
        CMember member;
        std::vector<std::wstring> gone;
    } cases[] = {
        {CMember::TYPE, {L"TypeId:4", L"TypeId:5"}},  // 3 stays for its reference gearbox
        {CMember::BENCH, {L"BenchId:3"}},
        {CMember::BASE_TYPE, {L"BaseTypeId:3"}},
        {CMember::FACTORY, {L"FactoryID:5"}},
        {CMember::RESULT, {L"ResultID:3"}},
        {CMember::STORE_MODULE, {L"StoreModules:3"}},
    };
    CMainDataTable table(m_settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member.GetTableName().GetString());
        // Read anew before each deletion, so the rows that earlier cases removed are already
        // missing and only this case's rows have to be taken out.
        std::vector<std::wstring> expected = ids();
        for (const std::wstring& gone : c.gone) {
            // Makes sure the row existed before the call, as otherwise its absence afterwards
            // would prove nothing. It also guards the next line, because erasing at end() is
            // undefined.
            ASSERT_NE(std::find(expected.begin(), expected.end(), gone), expected.end());
            expected.erase(std::find(expected.begin(), expected.end(), gone));
        }
        MainDataTableTestAccess::DeleteUnused(table, c.member);
        EXPECT_EQ(ids(), expected);
    }
    EXPECT_EQ(Client(L"SELECT \"Type\", \"TestKind\" FROM \"Referenzgetriebe\""),
              (std::vector<std::wstring>{L"3:1", L"9:2"}));
    EXPECT_EQ(Client(L"SELECT COUNT(*) FROM \"MainData\""), (std::vector<std::wstring>{L"4"}));
    // A second run finds nothing more to remove.
    const std::vector<std::wstring> after = ids();
    // Runs all cases again in the same order. The ids must stay the same, so a repeated clean-up
    // does no further harm.
    for (const Case& c : cases)
        MainDataTableTestAccess::DeleteUnused(table, c.member);
    EXPECT_EQ(ids(), after);
}

// A member whose values live in the main table only has no id table to clear: refused, nothing
// removed.
TEST_P(ValueLists, DeleteUnusedOfAMemberWithoutIdTableThrows) {
    Measurements();
    CMainDataTable table(m_settings);
    // Both members get their own turn, and the message must name the column of the one that was
    // refused.
    for (const CMember& member : {CMember::THIS_LAST, CMember::ORDINAL}) {
        try {
            MainDataTableTestAccess::DeleteUnused(table, member);
            ADD_FAILURE() << "no exception";
        } catch (const CDatabaseAccessorException& e) {
            EXPECT_EQ(e.ErrorMessage(),
                      L"The key \"" + member.GetColumnName() + L"\" has no id table; no unused entries are deleted.");
        }
    }
    // Counts the measurements and the types after both refusals: still 4 and 3, with the unused G3
    // among them.
    EXPECT_EQ(Client(L"SELECT COUNT(*) FROM \"MainData\""), (std::vector<std::wstring>{L"4"}));
    EXPECT_EQ(Client(L"SELECT COUNT(*) FROM \"TypeId\""), (std::vector<std::wstring>{L"3"}));
}

// GoogleTest makes the returned text part of the test's name, so it must differ for each backend
// and consist of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Backends, ValueLists, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
