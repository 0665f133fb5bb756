// Archives filed through the collector into SQLite and PostgreSQL, then found again by every
// criterion the searches offer: the customer query's time span, types, benches, serial pattern and
// result names, a store module named in a key group of the main table, and the direct query's
// error codes. Each answer is checked against the same question put in plain SQL to the server's
// own client (sqlite3, psql) over the tables the collector wrote.

#include "archive-presentation/data-queries/DirektAbfrage.h"
#include "archive-presentation/database/DravikQuery.h"
#include "archive-presentation/database/Mehrfachauswahl.h"

#include "production-database/ArchiveDataTable.h"
#include "production-database/DatabaseReader.h"
#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include "CollectorRig.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using holletest::Backend;

// The first test of each archive is dated 2026-01-05 08:00:00 UTC, 09:00 in Berlin; the n-th
// test of an archive n minutes later.
constexpr time_t kFirstTest = 1767600000;

CTime Minute(int minute) { return CTime(kFirstTest + 60 * static_cast<time_t>(minute)); }

// Curves ("c"), no report ("n"), type and bench: three tests in each archive.
const std::vector<std::string> kArchiveA{"A-100:1:c", "A-101:0::G8:P1", "A-102:1:cn:G8:P2"};
const std::vector<std::string> kArchiveB{"B-200:2:n:G7:P2", "B-201:1:c:G9:P1", "B-202:3::G7:P1"};

enum class Way {
    Dialog,
    StoreModule,
    ErrorCode
};

// One criterion: what the search is given, and the same question in SQL over the collector's
// tables ("m" is MainData).
struct Criterion {
    const char* name = "";
    Way way = Way::Dialog;
    // The customer query: types, benches (empty: all), serial pattern, the window from the first
    // to the last minute shown (the last one included), a result chosen by name.
    std::vector<std::wstring> types{}, benches{};
    std::wstring serial{};
    int fromMinute = -60, toMinute = 60;
    std::optional<std::wstring> result{};
    // The store module's name or the error code.
    std::wstring module{};
    long code = 0;
    std::wstring sql{};
    std::vector<std::wstring> serials{};
};

std::vector<Criterion> Criteria() {
    const std::wstring head = L"SELECT DISTINCT m.\"Serial\" FROM \"MainData\" m ";
    const std::wstring byModule = head + L"JOIN \"ArchiveData\" a ON a.\"FkIdent\" = m.\"PkIdent\" JOIN "
                                         L"\"StoreModules\" s ON s.\"ID\" = a.\"FkStoreModule\" WHERE s.\"Name\" = ";
    const std::wstring byResult = head + L"JOIN \"ResultID\" r ON r.\"ID\" = m.\"Result\" WHERE r.\"Text\" = ";
    const std::wstring byType = head + L"JOIN \"TypeId\" t ON t.\"ID\" = m.\"Type\" WHERE t.\"Name\" ";
    const std::wstring byError =
        head + L"JOIN \"ErrorData\" e ON e.\"FkIdent\" = m.\"PkIdent\" WHERE e.\"FkInternCode\" = ";
    const std::vector<std::wstring> curves{L"A-100", L"A-102", L"B-201"},
        reported{L"A-100", L"A-101", L"B-201", L"B-202"};
    return {
        {.name = "everything", .sql = head, .serials = {L"A-100", L"A-101", L"A-102", L"B-200", L"B-201", L"B-202"}},
        {.name = "store module of spectra",
         .way = Way::StoreModule,
         .module = L"MCC",
         .sql = byModule + L"'MCC'",
         .serials = curves},
        {.name = "store module of tracks",
         .way = Way::StoreModule,
         .module = L"VMC",
         .sql = byModule + L"'VMC'",
         .serials = curves},
        {.name = "store module no archive holds",
         .way = Way::StoreModule,
         .module = L"VMS",
         .sql = byModule + L"'VMS'"},
        {.name = "result OK", .result = L"OK", .sql = byResult + L"'OK'", .serials = curves},
        {.name = "result not OK", .result = L"n.OK", .sql = byResult + L"'n.OK'", .serials = {L"A-101"}},
        {.name = "result not evaluated", .result = L"n.eval.", .sql = byResult + L"'n.eval.'", .serials = {L"B-200"}},
        {.name = "result system error", .result = L"Sys.err.", .sql = byResult + L"'Sys.err.'", .serials = {L"B-202"}},
        {.name = "type", .types = {L"G8"}, .sql = byType + L"= 'G8'", .serials = {L"A-101", L"A-102"}},
        {.name = "two types",
         .types = {L"G7", L"G9"},
         .sql = byType + L"IN ('G7', 'G9')",
         .serials = {L"A-100", L"B-200", L"B-201", L"B-202"}},
        {.name = "bench",
         .benches = {L"P2"},
         .sql = head + L"JOIN \"BenchId\" b ON b.\"ID\" = m.\"TestBench\" WHERE b.\"Name\" = 'P2'",
         .serials = {L"A-102", L"B-200"}},
        {.name = "serial",
         .serial = L"B-2",
         .sql = head + L"WHERE m.\"Serial\" LIKE '%B-2%'",
         .serials = {L"B-200", L"B-201", L"B-202"}},
        {.name = "serial pattern",
         .serial = L"-*2",
         .sql = head + L"WHERE m.\"Serial\" LIKE '%-%2%'",
         .serials = {L"A-102", L"B-200", L"B-201", L"B-202"}},
        {.name = "time span",
         .fromMinute = 2,
         .toMinute = 4,
         .sql = head + L"WHERE m.\"Time\" >= '2026-01-05 09:02:00' AND m.\"Time\" <= '2026-01-05 09:05:00'",
         .serials = {L"A-102", L"B-202"}},
        {.name = "time span before all",
         .fromMinute = -30,
         .toMinute = -2,
         .sql = head + L"WHERE m.\"Time\" < '2026-01-05 09:00:00'"},
        {.name = "type, bench and result together",
         .types = {L"G7"},
         .benches = {L"P1"},
         .result = L"OK",
         .sql = head +
                L"JOIN \"TypeId\" t ON t.\"ID\" = m.\"Type\" JOIN \"BenchId\" b ON b.\"ID\" = m.\"TestBench\" JOIN "
                L"\"ResultID\" r ON r.\"ID\" = m.\"Result\" WHERE t.\"Name\" = 'G7' AND b.\"Name\" = 'P1' AND "
                L"r.\"Text\" = 'OK'",
         .serials = {L"A-100"}},
        {.name = "error code 17", .way = Way::ErrorCode, .code = 17, .sql = byError + L"17", .serials = reported},
        {.name = "error code 23", .way = Way::ErrorCode, .code = 23, .sql = byError + L"23", .serials = reported},
        {.name = "error code no test reported", .way = Way::ErrorCode, .code = 99, .sql = byError + L"99"},
    };
}

class CollectorSearch : public holletest::HolletTest {
protected:
    CollectorSearch() {
        m_before = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            m_boxes.push_back(platform::WideToUtf8(text.GetString()));
            return platform::DefaultMessageBoxAnswer(type);
        });
    }
    ~CollectorSearch() override { platform::SetMessageBoxHook(m_before); }

    void SetUp() override {
        HolletTest::SetUp();
        if (HasFatalFailure())
            return;
        m_rig.emplace(m_database, "collector-search");
        m_rig->Archive("a.mzq", kArchiveA);
        m_rig->Archive("b.mzq", kArchiveB);
        m_rig->Start();
        ASSERT_TRUE(m_rig->Round());
        ASSERT_EQ(m_rig->Count(L"MainData"), 6);
    }
    void TearDown() override { m_rig.reset(); }

    // The serials of the measurements of a set, sorted.
    std::vector<std::wstring> SerialsOf(const CTemporaryTable& set) {
        return Rows(L"SELECT \"Serial\" FROM \"MainData\" WHERE \"PkIdent\" IN (SELECT \"" +
                    std::wstring(set.m_ident.ColumnName().GetString()) + L"\" FROM \"" +
                    std::wstring(set.TableName().GetString()) + L"\") ORDER BY 1");
    }

    // The pairs of the list with these names; each name must be offered.
    static CIdNamePairList Named(const CIdNamePairList& offered, const std::vector<std::wstring>& names) {
        CIdNamePairList out;
        for (const std::wstring& name : names) {
            const auto found = std::find_if(offered.begin(), offered.end(),
                                            [&](const CIdNamePair& pair) { return pair.Name() == name.c_str(); });
            EXPECT_NE(found, offered.end()) << platform::WideToUtf8(name) << " is not offered";
            if (found != offered.end())
                out.push_back(*found);
        }
        return out;
    }

    std::vector<std::wstring> ByDialog(const Criterion& c) {
        CDravikQuery query(L"Werk", m_settings);
        query.KategorienAufbauen();
        query.m_timeSpanType = CDravikQuery::Range;
        query.m_fromDate = query.m_fromTime = Minute(c.fromMinute);
        query.m_toDate = query.m_toTime = Minute(c.toMinute);
        query.Typen().AuswahlSetzen(c.types.empty() ? query.Typen().Alle() : Named(query.Typen().Alle(), c.types));
        query.Pruefstaende().AuswahlSetzen(c.benches.empty() ? query.Pruefstaende().Alle()
                                                             : Named(query.Pruefstaende().Alle(), c.benches));
        query.m_serial = c.serial.c_str();
        query.m_useSerial = c.serial.empty() ? 0 : 1;
        if (c.result) {
            // The first value row offers the main table's categories first: Result is one.
            const CIdNamePairList& categories = query.Zeile(1).categories;
            const auto result = std::find_if(categories.begin(), categories.end(),
                                             [](const CIdNamePair& pair) { return pair.Member() == CMember::RESULT; });
            EXPECT_NE(result, categories.end());
            query.KategorieWaehlen(1, static_cast<int>(std::distance(categories.begin(), result)));
            query.OnCategoryChanged(1);
            query.Werte(1).AuswahlSetzen(Named(query.Werte(1).Alle(), {*c.result}));
        }
        query.RunQuery();
        return SerialsOf(query.Preview());
    }

    std::vector<std::wstring> ByMainTable(const Criterion& c) {
        CMainDataTable main(m_settings);
        CTemporaryTable all(m_settings, L"All"), found(m_settings, L"Found");
        main.RunQuery(all, Minute(-60), Minute(60), {CIdNamePair::CreateWildcard(CMember::TYPE)},
                      {CIdNamePair::CreateWildcard(CMember::BENCH)}, CString(), nullptr,
                      CMainDataTable::RunQueryMode(0), false);
        if (c.way == Way::StoreModule)
            main.RefineQuery(found, all, CMainDataTable::CGroupList{{main.InterpretStoreModuleName(c.module.c_str())}});
        else
            direkt_abfrage::FehlercodesEinfuegen(main, found, {c.code}, all);
        return SerialsOf(found);
    }

    holletest::ScopedZone m_zone{"Europe/Berlin"};
    holletest::ScopedNameLanguage m_english{MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)};
    std::optional<holletest::CollectorRig> m_rig;
    std::vector<std::string> m_boxes;
    platform::MessageBoxHook m_before;
};

TEST_P(CollectorSearch, EveryCriterionFindsTheFiledMeasurementsTheServersClientFinds) {
    for (const Criterion& c : Criteria()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::wstring> outside = Rows(c.sql + L" ORDER BY 1");
        EXPECT_EQ(outside, c.serials) << "what the collector wrote";
        const std::vector<std::wstring> found = c.way == Way::Dialog ? ByDialog(c) : ByMainTable(c);
        EXPECT_EQ(found, outside);
    }
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

// The result list shows each measurement's result by its name; a store module is found at the
// place of the archive its rows name.
TEST_P(CollectorSearch, TheListNamesEveryResultAndAStoreModuleOpensWhereItsRowSays) {
    CMainDataTable main(m_settings);
    CTemporaryTable all(m_settings, L"All");
    main.RunQuery(all, Minute(-60), Minute(60), {CIdNamePair::CreateWildcard(CMember::TYPE)},
                  {CIdNamePair::CreateWildcard(CMember::BENCH)}, CString(), nullptr, CMainDataTable::RunQueryMode(0),
                  false);
    auto [reader, columns] = main.GetMeasurementReader(all);
    std::vector<std::wstring> listed;
    for (bool more = !reader->Empty(); more; more = reader->MoveNext())
        listed.push_back(std::wstring(columns->m_serial.m_value.GetString()) + L"|" +
                         columns->m_resultName.m_value.GetString());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, Rows(L"SELECT m.\"Serial\", r.\"Text\" FROM \"MainData\" m JOIN \"ResultID\" r ON r.\"ID\" = "
                           L"m.\"Result\" ORDER BY 1"));
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"A-100|OK", L"A-101|n.OK", L"A-102|OK", L"B-200|n.eval.", L"B-201|OK",
                                                 L"B-202|Sys.err."}));

    const CQuinterMFC spectrum(L"Drive", L"Mic", L"Gear", L"Spektrum", L"Max", L"");
    const std::wstring ident = Rows(L"SELECT \"PkIdent\" FROM \"MainData\" WHERE \"Serial\" = 'B-201'").front();
    std::pair<CString, uint64_t> at;
    CArchiveDataTable archive(m_settings);
    ASSERT_TRUE(archive.GetArchiveAndOffset(at, std::stol(ident), spectrum, L"MCC"));
    EXPECT_EQ(
        Rows(L"SELECT f.\"Name\", a.\"Offset\" FROM \"ArchiveData\" a JOIN \"Files\" f ON f.\"ID\" = "
             L"a.\"FkFilename\" JOIN \"StoreModules\" s ON s.\"ID\" = a.\"FkStoreModule\" WHERE a.\"FkIdent\" = " +
             ident + L" AND s.\"Name\" = 'MCC'"),
        (std::vector<std::wstring>{std::wstring(at.first.GetString()) + L"|" + std::to_wstring(at.second)}));
}

INSTANTIATE_TEST_SUITE_P(Backends, CollectorSearch, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
