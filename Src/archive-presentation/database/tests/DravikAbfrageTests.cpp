// The customer query's engine against the search fixture's 2 000 measurements on SQLite and
// PostgreSQL: the filters against query_filter.py over the rows the server's own client exports,
// the offered values, the result list's readers against a Python merge, list files, the
// restriction, the stored settings and the automatic query with a fake tick.

#include "archive-presentation/database/DravikErgebnisListe.h"
#include "archive-presentation/database/DravikQuery.h"
#include "archive-presentation/database/Mehrfachauswahl.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/ResultTables.h"
#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/db/Connection.h"
#include "platform/testing/Processes.h"

#include "EigenerServer.h"
#include "SearchTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

using holletest::Backend;
using platform::testing::ShellQuoted;

std::string QText(const CString& text) { return platform::WideToUtf8(text.GetString()); }

// Escapes the double quote and the backslash and passes other characters through as they are, so a
// text with a line break or another control character must not come in: a spec has to stay valid
// JSON on a single line. An apostrophe needs no escape, O'K1 becomes "O'K1" in quotes.
std::string QJson(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Writes the values through operator<<, which suits numbers; texts go through QJsonNames because
// they need quoting. The comma is put in front of each element but the first, so {1, 3} gives
// [1,3] and an empty list gives [] rather than null, a difference the filter cases rely on.
template <typename T>
std::string QJsonList(const std::vector<T>& values) {
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i ? "," : "") << values[i];
    out << "]";
    return out.str();
}

std::string QJsonNames(const std::vector<std::string>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + QJson(values[i]);
    return out + "]";
}

// The dialog's filters as one case: applied to the engine and written for the Python filter.
struct QFilter {
    // Appears in failure messages; ToJson leaves it out, so two cases may share a name without
    // affecting the comparison.
    std::string name;
    // 0 takes the range from the from fields to the to fields, 1 the single day in fromDate, 2 the
    // first `first` measurements since the from moment, 3 the last `last` measurements before the
    // to moment.
    int span = 0;
    // Dates and clock times are separate texts because the engine holds them in separate fields
    // too. The to time names a whole minute: the bound lies at the start of the next minute and is
    // itself included, so 12:30:00 still finds 12:31:00 but not 12:31:01. The defaults span the
    // fixture's measurements.
    std::string fromDate = "2026-03-01", fromTime = "00:00:00", toDate = "2026-12-31", toTime = "23:59:00";
    int first = 50, last = 50;
    // Ids of the chosen types and test benches, by default the complete choice. When `base` is
    // true the numbers in `types` are read as base type ids instead, both here and in the JSON.
    std::vector<long> types{1, 2, 3, 4, 5}, benches{1, 2, 3};
    bool base = false;
    std::string serial;
    bool useSerial = true;
    bool quick = false;
    // An unset optional means that the category is not chosen in its row and is written as null. A
    // set but empty list means that the category is chosen with no value ticked, written as [].
    // The two are different filters.
    std::optional<std::vector<long>> results, kinds;
    // Rows 4 and 5: additional keys with their chosen values.
    std::vector<std::pair<long, std::vector<long>>> info;
    // Rows 1 and 6: keys with patterns.
    std::vector<std::pair<long, std::string>> patterns;
    // Mode names rather than ids. Unset leaves the engine's choice of modes as it stands.
    std::optional<std::vector<std::string>> modes;

    // Writes the filter as one line, since the Python side reads one spec per line. The
    // restriction comes last and is null: tests that need more edit the finished text, either by
    // inserting a further member before the closing brace or by replacing the restriction member,
    // so its spelling and its place at the end matter.
    std::string ToJson() const {
        std::ostringstream out;
        out << "{\"span\":" << span << ",\"from_date\":" << QJson(fromDate) << ",\"from_time\":" << QJson(fromTime)
            << ",\"to_date\":" << QJson(toDate) << ",\"to_time\":" << QJson(toTime) << ",\"first\":" << first
            << ",\"last\":" << last << ",\"types\":" << QJsonList(types) << ",\"benches\":" << QJsonList(benches)
            << ",\"base\":" << (base ? "true" : "false") << ",\"serial\":" << QJson(serial)
            << ",\"use_serial\":" << (useSerial ? "true" : "false") << ",\"quick\":" << (quick ? "true" : "false")
            << ",\"results\":" << (results ? QJsonList(*results) : "null")
            << ",\"kinds\":" << (kinds ? QJsonList(*kinds) : "null") << ",\"info\":[";
        for (size_t i = 0; i < info.size(); ++i)
            out << (i ? "," : "") << "[" << info[i].first << "," << QJsonList(info[i].second) << "]";
        out << "],\"patterns\":[";
        for (size_t i = 0; i < patterns.size(); ++i)
            out << (i ? "," : "") << "[" << patterns[i].first << "," << QJson(patterns[i].second) << "]";
        out << "],\"modes\":" << (modes ? QJsonNames(*modes) : "null") << ",\"restriction\":null}";
        return out.str();
    }
};

// Builds the moment from local calendar fields, so the result depends on the time zone in force at
// the call. Fields that sscanf cannot read stay 0.
CTime QLokal(const std::string& date, const std::string& clock) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    sscanf(date.c_str(), "%d-%d-%d", &y, &mo, &d);
    sscanf(clock.c_str(), "%d:%d:%d", &h, &mi, &s);
    return CTime(y, mo, d, h, mi, s);
}

// Walks the full list and keeps what is asked for, so the result has the order of `all`, not that
// of `ids`: {7, 1, 2} gives 1, 2, 7. Ids that the list does not contain are dropped silently,
// which lets the default filter run against a database with a single type.
CIdNamePairList QMit(const CIdNamePairList& all, const std::vector<long>& ids) {
    CIdNamePairList out;
    for (const CIdNamePair& pair : all)
        if (std::find(ids.begin(), ids.end(), pair.ID()) != ids.end())
            out.push_back(pair);
    return out;
}

// Records what the engine reports to its dialog. The tests compare `listen` before and after a
// step to see whether a new result list was announced, and the two vectors keep the notifications
// in order, so a duplicate one shows as well.
class QSicht : public CDravikQueryView {
public:
    void ListeErneuern() override { ++listen; }
    void ModusGeaendert(bool query) override { modi.push_back(query); }
    void EinschraenkungGeaendert(bool on) override { einschraenkungen.push_back(on); }
    int listen = 0;
    std::vector<bool> modi, einschraenkungen;
};

class DravikAbfrageTest : public holletest::SearchTest {
protected:
    DravikAbfrageTest() {
        // Message boxes are answered with their default button and their texts collected, so
        // nothing waits for a user and a test can check both the wording and the absence of
        // messages. The hook captures this fixture, hence its removal in the destructor.
        m_vorher = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT typ) {
            m_boxen.push_back(QText(text));
            return platform::DefaultMessageBoxAnswer(typ);
        });
        // Titles, summaries and messages are compared as English texts, so the thread's language
        // is fixed for the duration of the test and the former one kept for the destructor.
        m_sprache = GetThreadUILanguage();
        SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    }
    // Hook and language outlive the fixture object, of which googletest makes a new one per test.
    // Without putting them back, a later message box would call into a destroyed fixture and later
    // tests would run in the wrong language.
    ~DravikAbfrageTest() override {
        platform::SetMessageBoxHook(m_vorher);
        SetThreadUILanguage(m_sprache);
    }

    // Makes an engine as the dialog would hold it. The categories have to exist before a row can
    // choose one. The name becomes the prefix of the stored settings' keys, as in
    // Werk_DravDlg_Types; stored settings are not read here, a test that wants them calls
    // SeaLookup(false). The tick source reads m_tick at the time of each call, so a test moves the
    // clock by changing that field.
    std::unique_ptr<CDravikQuery> Machen(const wchar_t* name = L"Werk") {
        auto query = std::make_unique<CDravikQuery>(name, m_settings);
        query->KategorienAufbauen();
        query->SetView(&m_sicht);
        query->SetTickSource([this] { return m_tick; });
        return query;
    }

    // Finds the position of a category in the row's own list, which is what KategorieWaehlen
    // takes. Id and member must both match: the result and the test kind categories share the id
    // -1. Returns -1 if the row does not offer the category.
    static int KategorieIndex(CDravikQuery& q, int row, long id, CMember member) {
        int index = 0;
        for (const CIdNamePair& category : q.Zeile(row).categories) {
            if (category.ID() == id && category.Member() == member)
                return index;
            ++index;
        }
        return -1;
    }
    // Chooses a category the way the user does, including the change notification that loads its
    // values, chooses them all and empties the row's pattern. Values and patterns must therefore
    // be set after this call. A failed ASSERT leaves just this helper; the calling test carries
    // on.
    static void Kategorie(CDravikQuery& q, int row, long id, CMember member) {
        const int index = KategorieIndex(q, row, id, member);
        ASSERT_GE(index, 0) << row << " " << id;
        q.KategorieWaehlen(row, index);
        q.OnCategoryChanged(row);
    }

    // Puts a QFilter into the engine's fields in the order the dialog needs: times before
    // AdjustTimes, the base type switch before the type list, a category before its values.
    // Optional filters that are unset leave their rows untouched, so a fresh query object is
    // expected. There is room for two `info` entries and two patterns; further ones would land in
    // rows already taken.
    void Anwenden(CDravikQuery& q, const QFilter& f) {
        q.m_timeSpanType = f.span;
        // The date fields carry noon and the time fields an unrelated day, 1980-01-01 or
        // 1979-12-31. The engine has to take the day from one field and the clock from the other;
        // if it used either as a complete moment, the range would be visibly wrong.
        q.m_fromDate = QLokal(f.fromDate, "12:00:00");
        q.m_fromTime = QLokal("1980-01-01", f.fromTime);
        q.m_toDate = QLokal(f.toDate, "12:00:00");
        q.m_toTime = QLokal("1979-12-31", f.toTime);
        q.AdjustTimes();
        q.m_firstCount = f.first;
        q.m_lastCount = f.last;
        q.Einstellungen().m_queryForBaseTypes = f.base;
        q.Einstellungen().m_quickAndDirtyQueries = f.quick;
        // With base types switched on, the ids go to the base type list and the ordinary type list
        // keeps its choice, and the other way round.
        CMultiselectionListe& types = f.base ? q.Basistypen() : q.Typen();
        types.AuswahlSetzen(QMit(types.Alle(), f.types));
        q.Pruefstaende().AuswahlSetzen(QMit(q.Pruefstaende().Alle(), f.benches));
        q.m_serial = f.serial.c_str();
        q.m_useSerial = f.useSerial ? 1 : 0;
        if (f.results) {
            Kategorie(q, 1, -1, CMember::RESULT);
            q.Werte(1).AuswahlSetzen(QMit(q.Werte(1).Alle(), *f.results));
        }
        if (f.kinds) {
            Kategorie(q, 2, -1, CMember::TEST_KIND);
            q.Werte(2).AuswahlSetzen(QMit(q.Werte(2).Alle(), *f.kinds));
        }
        for (size_t i = 0; i < f.info.size(); ++i) {
            // The first entry goes to index 3 and the second to index 4, the rows 4 and 5 of the
            // dialog.
            const int row = 3 + static_cast<int>(i);
            Kategorie(q, row, f.info[i].first, CMember::ADDITIONAL_KEY);
            q.Werte(row).AuswahlSetzen(QMit(q.Werte(row).Alle(), f.info[i].second));
        }
        for (size_t i = 0; i < f.patterns.size(); ++i) {
            // Only the first and the last row take a pattern, so the first pattern goes to index 0
            // and the second to index 5.
            const int row = i == 0 ? 0 : 5;
            Kategorie(q, row, f.patterns[i].first, CMember::ADDITIONAL_KEY);
            // Must follow Kategorie, because changing the category empties the pattern.
            q.Zeile(row).pattern = platform::Utf8ToWide(f.patterns[i].second).c_str();
        }
        if (f.modes) {
            CIdNamePairList chosen;
            for (const CIdNamePair& mode : q.Modi().Alle())
                if (std::find(f.modes->begin(), f.modes->end(), QText(mode.Name())) != f.modes->end())
                    chosen.push_back(mode);
            q.Modi().AuswahlSetzen(chosen);
        }
    }

    // The Python filter's answers, one line per spec.
    std::vector<std::wstring> Python(const std::vector<std::string>& specs) {
        // Exports the tables, runs the filter script once over all specs and returns its answers
        // in the order of the specs. The export shows the database at the time of the call, so
        // rows must be inserted or deleted before it. Both files are overwritten by the next call.
        const auto folder = m_database.Folder().Path();
        const std::string rowsPath = (folder / "query-rows.txt").string(),
                          specsPath = (folder / "query-specs.txt").string();
        {
            // The two streams live in this inner block so that they are flushed and closed before
            // the script opens the files.
            std::ofstream rows(rowsPath);
            const std::pair<const char*, const wchar_t*> sections[] = {
                {"main", L"SELECT \"PkIdent\", \"Serial\", \"Type\", \"BaseType\", \"TestBench\", \"Time\", "
                         L"\"TestKind\", \"Result\" FROM \"MainData\""},
                {"info", L"SELECT \"FkIdent\", \"KeyId\", \"ValueId\" FROM \"AdditionalInfo\""},
                {"values", L"SELECT \"ID\", \"Name\" FROM \"AdditionalValues\""},
                {"modes", L"SELECT m.\"FkIdent\", t.\"Text\" FROM \"ModesPerMeasurement\" m JOIN \"ModeId\" t ON "
                          L"t.\"ID\" = m.\"FkMode\""}};
            // A line with # and the section name comes before the rows of each table, which lets
            // one file carry all four.
            for (const auto& [name, sql] : sections) {
                rows << "#" << name << "\n";
                for (const std::wstring& row : Rows(sql))
                    rows << platform::WideToUtf8(row) << "\n";
            }
            std::ofstream out(specsPath);
            for (const std::string& spec : specs)
                out << spec << "\n";
        }
        std::string output;
        // EXPECT rather than ASSERT, since the function returns a value. After a failure the lines
        // may be too few, so callers check the count or use at() before they index.
        EXPECT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_QUERY_FILTER)) + " query " +
                          (m_database.Kind() == Backend::Sqlite ? "sqlite" : "postgres") + " " + ShellQuoted(rowsPath) +
                          " " + ShellQuoted(specsPath),
                      output),
                  0)
            << output;
        std::vector<std::wstring> lines;
        std::istringstream in(output);
        // An empty line is kept as an empty answer: it stands for a spec that finds nothing, and
        // dropping it would shift the answers after it.
        for (std::string line; std::getline(in, line);)
            lines.push_back(platform::Utf8ToWide(line));
        return lines;
    }

    // Makes a temporary table with the given idents, owned by the caller. An empty list gives an
    // empty table, used as a target for functions that fill one.
    std::unique_ptr<CTemporaryTable> Tabelle(const std::vector<long>& idents) {
        auto table = std::make_unique<CTemporaryTable>(m_settings, L"QueryTest");
        for (long ident : idents)
            table->AddNewRow(ident);
        return table;
    }
    // Adds a row to the main table alone, without additional info or modes; such a measurement is
    // found as long as those filters are not restricted. The serial is the prefix followed by the
    // ident, DST3001 for example, so a serial filter of DST separates these rows from the
    // fixture's own.
    void Einfuegen(long ident, const char* time, const char* serial = "DST") {
        std::ostringstream sql;
        sql << "INSERT INTO \"MainData\" (\"PkIdent\", \"Serial\", \"Ordinal\", \"Type\", \"BaseType\", \"TypeClass\", "
               "\"TestBench\", \"Factory\", \"Time\", \"TestKind\", \"Result\", \"ThisLast\") VALUES ("
            << ident << ", '" << serial << ident << "', 1, 1, 2, 1, 1, 1, '" << time << "', 1, 1, 1)";
        Rows(platform::Utf8ToWide(sql.str()));
    }

    QSicht m_sicht;
    // The fake clock in milliseconds. It moves only when a test changes it.
    unsigned m_tick = 1000;
    std::vector<std::string> m_boxen;
    platform::MessageBoxHook m_vorher;
    LANGID m_sprache = 0;
};

// Runs a list of filters through both implementations and compares the idents found. The specs go
// to Python in one run, while the engine gets a new query object per case so that no choice leaks
// from one case into the next.
TEST_P(DravikAbfrageTest, FiltersFindWhatTheIndependentFilterFinds) {
    std::vector<QFilter> cases;
    // Starts from the default filter and lets the lambda change what the case is about, so a case
    // shows just its difference from "everything".
    const auto add = [&](const char* name, auto change) {
        QFilter f;
        f.name = name;
        change(f);
        cases.push_back(f);
    };
    add("everything", [](QFilter&) {});
    add("range", [](QFilter& f) {
        f.fromDate = "2026-03-03", f.fromTime = "07:15:00", f.toDate = "2026-03-09", f.toTime = "12:30:00";
    });
    // The to date of 2026-04-01 would widen the result if the single day mode read it, and the
    // from time of 14:00 would cut the morning off.
    add("single day ignores the to fields",
        [](QFilter& f) { f.span = 1, f.fromDate = "2026-03-05", f.fromTime = "14:00:00", f.toDate = "2026-04-01"; });
    add("first 7", [](QFilter& f) { f.span = 2, f.first = 7, f.fromDate = "2026-03-04", f.fromTime = "10:00:00"; });
    add("last 7", [](QFilter& f) { f.span = 3, f.last = 7, f.toDate = "2026-03-06", f.toTime = "08:00:00"; });
    // The count limit of 1200 meets a result filter here, so it matters whether the limit is
    // applied before or after that filter. Engine and script must agree on the order.
    add("quick last caps the base query",
        [](QFilter& f) { f.span = 3, f.last = 1200, f.quick = true, f.results = std::vector<long>{1}; });
    add("quick first", [](QFilter& f) { f.span = 2, f.first = 1500, f.quick = true, f.fromDate = "2026-01-01"; });
    // An empty choice is a case of its own and must not be mistaken for the full choice, which
    // needs no condition at all.
    add("no type", [](QFilter& f) { f.types.clear(); });
    add("no bench", [](QFilter& f) { f.benches.clear(); });
    add("types and benches", [](QFilter& f) { f.types = {2, 4}, f.benches = {3}; });
    // The 3 is a base type id here, because `base` is set.
    add("base types", [](QFilter& f) { f.base = true, f.types = {3}; });
    add("serial alternatives", [](QFilter& f) { f.serial = "12*34 + 99"; });
    // The apostrophe ends a text literal in SQL, so this fails if the serial is pasted into the
    // statement unquoted.
    add("serial apostrophe", [](QFilter& f) { f.serial = "O'K1"; });
    // Percent and underscore are wildcards of SQL's LIKE. Here and in the next case they are plain
    // characters of the serial; taken as wildcards they could match other serials too.
    add("serial percent", [](QFilter& f) { f.serial = "50%1"; });
    add("serial underscore", [](QFilter& f) { f.serial = "X_2"; });
    add("serial off", [](QFilter& f) { f.serial = "nothing like this", f.useSerial = false; });
    add("results", [](QFilter& f) { f.results = std::vector<long>{2}; });
    add("test kinds", [](QFilter& f) { f.kinds = std::vector<long>{1, 9, 11}; });
    add("all but one value", [](QFilter& f) { f.info = {{1, {1, 3}}}; });
    add("two keys", [](QFilter& f) { f.info = {{1, {2}}, {2, {4, 6}}}; });
    // The key is chosen but none of its values, which differs from leaving the row without a key.
    add("no value of a key", [](QFilter& f) { f.info = {{3, {}}}; });
    add("pattern", [](QFilter& f) { f.patterns = {{2, "ar"}}; });
    // An empty pattern puts no demand on the value, yet a measurement without this key must still
    // drop out.
    add("empty pattern needs the key", [](QFilter& f) { f.patterns = {{3, ""}}; });
    add("two patterns", [](QFilter& f) { f.patterns = {{1, "o*e"}, {3, "W + Syn"}}; });
    add("modes", [](QFilter& f) { f.modes = std::vector<std::string>{"Coast", "O'Drive"}; });
    add("everything at once", [](QFilter& f) {
        f.span = 3, f.last = 40, f.types = {1, 2, 3}, f.serial = "1", f.results = std::vector<long>{1},
        f.info = {{2, {4, 5}}}, f.patterns = {{1, "n"}}, f.modes = std::vector<std::string>{"Run-up", "Idle"};
    });
    std::vector<std::string> specs;
    for (const QFilter& f : cases)
        specs.push_back(f.ToJson());
    const std::vector<std::wstring> expected = Python(specs);
    // The loop below indexes both vectors with the same number, so a script that answered too few
    // lines has to stop the test here.
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        auto q = Machen();
        Anwenden(*q, cases[i]);
        q->RunQuery();
        EXPECT_EQ(IdentsOf(q->Preview()), expected[i]) << cases[i].name;
    }
    // The message is evaluated only when the check fails, and then the vector has an element; on
    // success front() is not reached.
    EXPECT_TRUE(m_boxen.empty()) << m_boxen.front();
}

// Places measurements on both sides of each bound on the days when the clocks change. A day must
// run from local midnight to the next local midnight, both included, whatever its length in hours.
TEST_P(DravikAbfrageTest, DaysAreBuiltFromTheirFieldsOverBothClockChanges) {
    // Has to be in force before the first QLokal call, as the conversion of local fields depends
    // on it.
    holletest::ScopedZone zone("Europe/Berlin");
    const std::pair<long, const char*> rows[] = {
        {3001, "2024-03-30 23:59:59"}, {3002, "2024-03-31 00:00:00"}, {3003, "2024-03-31 03:30:00"},
        {3004, "2024-03-31 23:59:59"}, {3005, "2024-04-01 00:00:00"}, {3006, "2024-04-01 00:30:00"},
        {3011, "2024-10-27 02:30:00"}, {3012, "2024-10-27 02:30:00"}, {3013, "2024-10-27 23:30:00"},
        {3014, "2024-10-28 00:00:00"}, {3015, "2024-10-28 00:00:01"}, {3021, "2024-06-12 12:30:59"},
        {3022, "2024-06-12 12:31:00"}, {3023, "2024-06-12 12:31:01"}, {3031, "2024-10-27 01:59:00"},
        {3032, "2024-10-27 03:00:01"}};
    for (const auto& [ident, time] : rows)
        Einfuegen(ident, time);
    std::vector<QFilter> cases;
    QFilter f;
    f.types = {1};
    f.serial = "DST";
    // This day has 23 hours. Midnight plus 24 hours would end at 01:00 on 1 April and wrongly take
    // in 3006 at 00:30. The result also holds 3002 from midnight, so the from time of 14:00 plays
    // no part for a single day.
    f.name = "spring day", f.span = 1, f.fromDate = "2024-03-31", f.fromTime = "14:00:00";
    cases.push_back(f);
    // This day has 25 hours. Midnight plus 24 hours would end at 23:00 and lose 3013 at 23:30 and
    // 3014 at the next midnight. The same filter object is changed from case to case, so fields
    // not named here keep their previous values.
    f.name = "autumn day", f.fromDate = "2024-10-27";
    cases.push_back(f);
    f.name = "to 12:30", f.span = 0, f.fromDate = "2024-06-12", f.fromTime = "12:00:00", f.toDate = "2024-06-12",
    f.toTime = "12:30:00";
    cases.push_back(f);
    // The local hour from 02:00 to 03:00 passes twice on this day and the stored times do not say
    // which pass they mean; both rows at 02:30 belong to the result. The bound is 03:00:00, so
    // 3032 one second later stays out.
    f.name = "the repeated hour", f.fromDate = "2024-10-27", f.fromTime = "02:00:00", f.toDate = "2024-10-27",
    f.toTime = "02:59:00";
    cases.push_back(f);
    // The hour after 02:00 does not exist on this day. The bound of 03:29 plus one minute is
    // 03:30:00 and just takes in 3003.
    f.name = "over the spring gap", f.fromDate = "2024-03-31", f.fromTime = "01:00:00", f.toDate = "2024-03-31",
    f.toTime = "03:29:00";
    cases.push_back(f);
    // By time the third row after the two at 02:30 is 3032 at 03:00:01, not 3013 at 23:30.
    // Counting by ident instead of by time would pick the wrong one.
    f.name = "first 3 since", f.span = 2, f.first = 3, f.fromDate = "2024-10-27", f.fromTime = "02:00:00";
    cases.push_back(f);
    f.name = "last 3 before", f.span = 3, f.last = 3, f.toDate = "2024-03-31", f.toTime = "23:59:00";
    cases.push_back(f);
    std::vector<std::string> specs;
    for (const QFilter& c : cases)
        specs.push_back(c.ToJson());
    const std::vector<std::wstring> expected = Python(specs);
    // The days as the zone has them, written out.
    const std::vector<std::wstring> byHand = {L"3002,3003,3004,3005",
                                              L"3011,3012,3013,3014,3031,3032",
                                              L"3021,3022",
                                              L"3011,3012",
                                              L"3003",
                                              L"3011,3012,3032",
                                              L"3003,3004,3005"};
    // Checks the Python filter against results worked out by hand before the engine is compared
    // with it, so an error shared by both programs cannot pass. The idents stand in ascending
    // order, not in order of time.
    ASSERT_EQ(expected, byHand);
    for (size_t i = 0; i < cases.size(); ++i) {
        auto q = Machen();
        Anwenden(*q, cases[i]);
        q->RunQuery();
        EXPECT_EQ(IdentsOf(q->Preview()), expected[i]) << cases[i].name;
    }
}

// Counts statements in the log around a query. Filters that exclude nothing must not touch the
// modes or additional info tables; one missing mode is enough to bring the modes statement in.
TEST_P(DravikAbfrageTest, ACompleteFilterAddsNoStatementAndARestrictedOneAddsItsOwn) {
    auto q = Machen();
    Anwenden(*q, QFilter());
    // Choosing the category selects all its values, so this row is filled in but restricts
    // nothing.
    Kategorie(*q, 1, -1, CMember::RESULT);
    Kategorie(*q, 0, 3, CMember::ADDITIONAL_KEY);
    q->Zeile(0).pattern.Empty();
    // Going back to the wildcard category takes the condition off the row again, after key 3 had
    // been chosen in it.
    Kategorie(*q, 0, CIdNamePair::WILDCARD_ID, CMember::ADDITIONAL_KEY);
    // Counts the log entries that contain the given text. The log keeps growing over the life of
    // the query, so only the difference between two counts says something.
    const auto count = [&](const wchar_t* what) {
        const auto entries = holletest::StatementLogOf(q->HauptDaten()).Entries();
        return std::count_if(entries.begin(), entries.end(),
                             [&](const std::wstring& sql) { return sql.find(what) != std::wstring::npos; });
    };
    // Taken after the setup, because choosing categories and loading their values may already have
    // read these tables.
    const auto modesBefore = count(L"ModesPerMeasurement"), infoBefore = count(L"AdditionalInfo");
    q->RunQuery();
    EXPECT_EQ(count(L"ModesPerMeasurement"), modesBefore);
    EXPECT_EQ(count(L"AdditionalInfo"), infoBefore);
    EXPECT_EQ(q->Preview().Rows(), kMeasurements);
    CIdNamePairList some = q->Modi().Alle();
    // Leaves one mode unchosen, which turns the full choice into a restriction.
    some.pop_front();
    q->Modi().AuswahlSetzen(some);
    q->RunQuery();
    EXPECT_GT(count(L"ModesPerMeasurement"), modesBefore);
    EXPECT_LT(q->Preview().Rows(), kMeasurements);
}

// The values offered for a row come from the measurements that pass the time span and the rows
// above it. Taking over the user's choice must change the offered values alone; values chosen
// earlier that were not on offer remain chosen. The deletion makes sure that value 6 of key 2 is
// one of these.
TEST_P(DravikAbfrageTest, OfferedValuesAreNarrowedByTheRowsAboveAndUnofferedOnesStaySelected) {
    // Operator 2 never works the night shift.
    Rows(L"DELETE FROM \"AdditionalInfo\" WHERE \"KeyId\" = 2 AND \"ValueId\" = 6 AND \"FkIdent\" IN (SELECT "
         L"\"FkIdent\" FROM \"AdditionalInfo\" WHERE \"KeyId\" = 1 AND \"ValueId\" = 2)");
    auto q = Machen();
    QFilter f;
    f.fromDate = "2026-03-02", f.toDate = "2026-03-20", f.toTime = "09:00:00";
    f.info = {{1, {2}}};
    Anwenden(*q, f);
    // Row 5 (index 4) asks for the shift values among the measurements of operator 2.
    Kategorie(*q, 4, 2, CMember::ADDITIONAL_KEY);
    // A value chosen before that the time span does not offer.
    CIdNamePairList chosen = q->Werte(4).Alle();
    // An empty list without a storage key, serving as the output of WerteAnbieten, which fills in
    // both the values and their choice.
    CMultiselectionListe offered{CIdNamePairList(), CString()};
    ASSERT_TRUE(q->WerteAnbieten(4, offered));
    std::string spec = f.ToJson();
    // Slips the additional member in before the closing brace. The 2 is the key whose values are
    // asked for.
    spec.insert(spec.size() - 1, ",\"offer\":2");
    const std::vector<std::wstring> expected = Python({spec});
    ASSERT_EQ(expected.size(), 1u);
    std::vector<long> sorted;
    // The script answers with ascending ids while the list has an order of its own, so the ids are
    // sorted before they are joined and compared.
    for (const CIdNamePair& value : offered.Alle())
        sorted.push_back(value.ID());
    std::sort(sorted.begin(), sorted.end());
    std::wstring joined;
    for (long id : sorted)
        joined += (joined.empty() ? L"" : L",") + std::to_wstring(id);
    EXPECT_EQ(joined, expected[0]);
    // The later check on unoffered values would have nothing to test if all of them were on offer.
    ASSERT_LT(offered.Alle().size(), chosen.size()) << "the fixture must leave a value unoffered here";
    // The user keeps only the first offered value: the unoffered ones stay chosen.
    CIdNamePairList first{offered.Alle().front()};
    offered.AuswahlSetzen(first);
    // Merges the reduced choice back into the row: what was offered takes its new state, what was
    // not offered keeps its old one.
    q->WerteUebernehmen(4, offered);
    for (const CIdNamePair& value : chosen) {
        const bool wasOffered = std::any_of(offered.Alle().begin(), offered.Alle().end(),
                                            CIdNamePair::HasIdAndName(value.ID(), value.Name()));
        const bool stays = std::any_of(q->Werte(4).Auswahl().begin(), q->Werte(4).Auswahl().end(),
                                       CIdNamePair::HasIdAndName(value.ID(), value.Name()));
        // A chosen value must survive if it was not on offer or if it is the one the user kept.
        // With value 6 unoffered, 6 and the first offered value stay and the other offered values
        // go.
        EXPECT_EQ(stays, !wasOffered || value == first.front()) << QText(value.Name());
    }
    EXPECT_EQ(q->Zeile(4).summary, offered.AuswahlText());
    // "---" offers nothing.
    Kategorie(*q, 3, CIdNamePair::WILDCARD_ID, CMember::ADDITIONAL_KEY);
    EXPECT_FALSE(q->WerteAnbieten(3, offered));
}

// A query refreshes the summary texts of the value rows on its own way. This compares them with
// the texts WerteAnbieten produces row by row, including a row whose chosen value is no longer on
// offer.
TEST_P(DravikAbfrageTest, TheQuerysValueSummariesEqualTheValuesOfferedRowByRow) {
    // Rows 2 and 4 ask for the set narrowed by the same additional condition as row 2 (the
    // query keeps it), row 5 for one narrowed by another as well: operators Anna and Bob never
    // take oil 7, so row 5 is offered no oil 7 where row 4's set would offer it.
    Rows(L"DELETE FROM \"AdditionalInfo\" WHERE \"KeyId\" = 3 AND \"ValueId\" = 7 AND \"FkIdent\" IN (SELECT "
         L"\"FkIdent\" FROM \"AdditionalInfo\" WHERE \"KeyId\" = 1 AND \"ValueId\" IN (1, 3))");
    auto q = Machen();
    QFilter f;
    f.fromDate = "2026-03-01", f.toDate = "2026-03-25";
    f.patterns = {{2, "a"}};
    f.results = std::vector<long>{1};
    f.kinds = std::vector<long>{1};
    f.info = {{1, {1, 3}}, {3, {7}}};
    Anwenden(*q, f);
    q->RunQuery();
    EXPECT_EQ(IdentsOf(q->Preview()), Python({f.ToJson()}).at(0));
    // Index 0 and index 5 are pattern rows without a value list, so the loop covers the four in
    // between.
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        CMultiselectionListe offered{CIdNamePairList(), CString()};
        ASSERT_TRUE(q->WerteAnbieten(row, offered));
        // The query itself finds nothing, as no measurement of operators 1 and 3 has oil 7 any
        // more. Row 5 still has values on offer because its own choice does not narrow its own
        // offer.
        EXPECT_FALSE(offered.Alle().empty());
        EXPECT_EQ(QText(q->Zeile(row).summary), QText(offered.AuswahlText()));
    }
    // The one value chosen in row 5 is not among those offered, so none of the offered ones is
    // chosen and the text is empty.
    EXPECT_TRUE(q->Zeile(4).summary.IsEmpty());
    EXPECT_TRUE(m_boxen.empty());
}

TEST_P(DravikAbfrageTest, ChoosingACategoryChoosesAllItsValuesAndArmsTheQuery) {
    auto q = Machen();
    // Taken back first, so that the armed state below can come only from the change of category.
    q->DisarmAutoQuery();
    Kategorie(*q, 2, 1, CMember::ADDITIONAL_KEY);
    EXPECT_TRUE(q->Armed());
    EXPECT_EQ(q->Werte(2).Alle().size(), 3u);
    EXPECT_EQ(q->Werte(2).Auswahl().size(), 3u);
    EXPECT_TRUE(q->Zeile(2).valuesEnabled);
    EXPECT_EQ(q->Zeile(2).summary, CString(L"any (*)"));
    Kategorie(*q, 2, CIdNamePair::WILDCARD_ID, CMember::ADDITIONAL_KEY);
    EXPECT_TRUE(q->Werte(2).Alle().empty());
    EXPECT_FALSE(q->Zeile(2).valuesEnabled);
    Kategorie(*q, 5, 1, CMember::ADDITIONAL_KEY);
    q->Zeile(5).pattern = L"Anna";
    Kategorie(*q, 5, 2, CMember::ADDITIONAL_KEY);
    // The old pattern belonged to the values of the previous key and must not be applied to the
    // new one.
    EXPECT_TRUE(q->Zeile(5).pattern.IsEmpty());
    // Rows 1 and 6 offer the keys only, rows 2 to 5 the main table's categories as well.
    EXPECT_EQ(q->Zeile(0).categories.size(), 4u);
    // The four entries of the pattern rows plus four categories of the main table, which have no
    // place in a pattern row because they are chosen from a list.
    EXPECT_EQ(q->Zeile(1).categories.size(), 8u);
    EXPECT_EQ(KategorieIndex(*q, 0, -1, CMember::RESULT), -1);
}

// Restricts the engine to the displayed list and checks that later queries and later shown lists
// both stay inside it, until the whole database is chosen again.
TEST_P(DravikAbfrageTest, RestrictionKeepsQueriesAndResultsInsideTheList) {
    auto q = Machen();
    // Takes 5, 12, 19 and so on up to 2000, that is 286 idents. The regular gaps make a result
    // that leaves the list easy to detect.
    std::vector<long> list;
    for (long ident = 5; ident <= kMeasurements; ident += 7)
        list.push_back(ident);
    auto table = Tabelle(list);
    q->ShowResult(*table);
    // Showing a list leaves query mode; RestrictToList returns to it with the displayed idents as
    // the new limit.
    EXPECT_FALSE(q->QueryMode());
    q->RestrictToList();
    ASSERT_NE(q->Restriction(), nullptr);
    EXPECT_TRUE(q->QueryMode());
    // Comparing the complete vector also proves that the view was told exactly once.
    EXPECT_EQ(m_sicht.einschraenkungen, std::vector<bool>{true});
    EXPECT_EQ(QText(q->Titel()), "Work with measurements from list   —   list consists of " +
                                     std::to_string(list.size()) + " measurements");
    QFilter f;
    f.results = std::vector<long>{1};
    Anwenden(*q, f);
    q->RunQuery();
    std::string spec = f.ToJson();
    std::ostringstream restriction;
    restriction << "\"restriction\":" << QJsonList(list);
    // The 18 is the length of the text being replaced, the restriction member with its null value.
    // It must follow any change to how ToJson spells that member.
    spec.replace(spec.find("\"restriction\":null"), 18, restriction.str());
    EXPECT_EQ(IdentsOf(q->Preview()), Python({spec}).at(0));
    // ShowResult intersects with the list.
    auto other = Tabelle({5, 6, 12, 19, 20});
    q->ShowResult(*other);
    // 6 and 20 are not in the list and drop out of the shown table.
    EXPECT_EQ(IdentsOf(q->Preview()), L"5,12,19");
    q->QueryWholeDatabase();
    EXPECT_EQ(q->Restriction(), nullptr);
    EXPECT_EQ(QText(q->Titel()), "Work with measurements from database");
    // No RunQuery is called here: lifting the restriction has already run the query again with the
    // filters still set.
    EXPECT_EQ(IdentsOf(q->Preview()), Python({f.ToJson()}).at(0));
}

// Takes one list file through saving, extending, loading with missing measurements, adding and a
// damaged file. The steps build on each other: the file's content and the displayed list at each
// point result from the lines before.
TEST_P(DravikAbfrageTest, ListFilesAreSavedLoadedExtendedAndAdded) {
    auto q = Machen();
    const auto folder = m_database.Folder().Path();
    const CString datei((folder / "liste.ml").wstring().c_str());
    auto zehn = Tabelle({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    q->ShowResult(*zehn);
    q->SaveList(datei);
    std::string output;
    // Proves that the file is well-formed XML with a parser independent of the program's own.
    ASSERT_EQ(platform::testing::RunCommand("xmllint --noout " + ShellQuoted(QText(datei)) + " 2>&1", output), 0)
        << output;
    // Reads the idents back without the engine's reader: they stand in PkIdents, separated by the
    // section sign, and the Anzahl attribute must equal their number. The script sorts them, so
    // the order in the file is not tested. The line break added by print is cut off at the end.
    const auto pythonIdents = [&](const CString& path) {
        std::string out;
        EXPECT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 -c " +
                          ShellQuoted("import sys, xml.etree.ElementTree as E\n"
                                      "r = E.parse(sys.argv[1]).getroot(); n = r.find('PkIdents')\n"
                                      "ids = sorted(int(t) for t in n.text.split('\\u00a7') if t)\n"
                                      "assert r.tag == 'MessungenListe' and int(n.get('Anzahl')) == len(ids)\n"
                                      "print(','.join(map(str, ids)))") +
                          " " + ShellQuoted(QText(path)),
                      out),
                  0)
            << out;
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    };
    EXPECT_EQ(pythonIdents(datei), "1,2,3,4,5,6,7,8,9,10");
    // Extend: five others plus the file's ten, written back.
    auto fuenf = Tabelle({101, 102, 103, 104, 105});
    q->ShowResult(*fuenf);
    m_sicht.modi.clear();
    // Extending joins both sets, shows the result and writes it back to the file, so list and file
    // both hold 5 + 10 = 15 idents.
    q->ExtendList(datei);
    EXPECT_EQ(q->Preview().Rows(), 15);
    EXPECT_EQ(pythonIdents(datei), "1,2,3,4,5,6,7,8,9,10,101,102,103,104,105");
    EXPECT_FALSE(q->QueryMode());
    // Three listed measurements leave the database: string 32849 with 3, then one: 32850.
    Rows(L"DELETE FROM \"MainData\" WHERE \"PkIdent\" IN (2, 4, 6)");
    q->LoadList(datei);
    // 15 idents in the file less the three deleted measurements.
    EXPECT_EQ(q->Preview().Rows(), 12);
    ASSERT_FALSE(m_boxen.empty());
    EXPECT_EQ(m_boxen.back(),
              "File \"" + QText(datei) + "\" contains 3 measurements that no longer exist. These have been ignored.");
    // Rewrites the file with the 12 remaining idents, so the next message counts just the one
    // deleted after this.
    q->SaveList(datei);
    Rows(L"DELETE FROM \"MainData\" WHERE \"PkIdent\" = 8");
    auto andere = Tabelle({500, 501});
    q->ShowResult(*andere);
    q->AddList(datei);
    // Two displayed measurements plus 11 of the file's 12, as 8 has gone. Adding changes the
    // displayed list and leaves the file alone.
    EXPECT_EQ(q->Preview().Rows(), 13);
    EXPECT_EQ(m_boxen.back(), "File \"" + QText(datei) +
                                  "\" contains a measurement that no longer exists. It has "
                                  "been ignored.");
    // A file that cannot be read is neither loaded nor replaced by "Extend...".
    const CString kaputt((folder / "kaputt.ml").wstring().c_str());
    // The temporary stream is closed at the end of this statement, so the cut-off text is on disk
    // before the engine opens the file.
    std::ofstream(QText(kaputt)) << "<MessungenListe><PkIdents";
    const size_t boxen = m_boxen.size();
    q->ExtendList(kaputt);
    EXPECT_EQ(q->Preview().Rows(), 13);
    std::ifstream in(QText(kaputt));
    // Compares the bytes: a failed read must not be followed by the write that normally ends the
    // extension, or the user's file would be replaced.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<MessungenListe><PkIdents");
    EXPECT_EQ(m_boxen.size(), boxen);
    // The page's reader: into its own table, without messages.
    auto tabelle = Tabelle({});
    EXPECT_EQ(q->ReadListFile(*tabelle, datei, false), 11);
    EXPECT_EQ(q->ReadListFile(*tabelle, datei, true), 11);
    // Reading the same file twice into one table leaves 11 rows, not 22.
    EXPECT_EQ(tabelle->Rows(), 11);
}

// Stores the filters of two connections, destroys the query objects and reads the settings into
// new ones, so the values can come only from the application sea. SeaLookup(true) writes,
// SeaLookup(false) reads.
TEST_P(DravikAbfrageTest, ReopeningRestoresEveryFilterPerConnection) {
    {
        auto q = Machen();
        QFilter f;
        f.span = 3, f.last = 17, f.first = 23, f.fromDate = "2026-03-04", f.fromTime = "06:10:00";
        f.toDate = "2026-03-08", f.toTime = "18:45:00", f.serial = "a 12 + O'K", f.types = {1, 3}, f.benches = {2};
        f.results = std::vector<long>{2}, f.info = {{1, {1, 2}}}, f.patterns = {{2, "Ear ly"}, {3, "W"}};
        f.modes = std::vector<std::string>{"Idle"};
        Anwenden(*q, f);
        // Anwenden has set just the ordinary types, since `base` is false. The base types get
        // their own choice here because both lists are stored separately.
        q->Basistypen().AuswahlSetzen(QMit(q->Basistypen().Alle(), {3}));
        q->m_useSerial = 0;
        q->Spalten().SetColumn(7, CDravikColumnConfig::ColumnTypeModes, 0);
        q->Spalten().SetActive(7, true);
        q->m_reportName = L"R1 x";
        q->SeaLookup(true);
        // Another connection keeps its own filters.
        auto labor = Machen(L"Labor");
        labor->m_serial = L"labor";
        // Written after the first connection, so shared keys would overwrite its filters and show
        // in the checks below.
        labor->SeaLookup(true);
    }
    auto q = Machen();
    q->SeaLookup(false);
    EXPECT_EQ(q->m_timeSpanType, 3);
    EXPECT_EQ(q->m_lastCount, 17);
    EXPECT_EQ(q->m_firstCount, 23);
    // The date comes back with its noon and the times with their unrelated days, as the fields
    // held them.
    EXPECT_EQ(q->m_fromDate.GetTime(), QLokal("2026-03-04", "12:00:00").GetTime());
    EXPECT_EQ(q->m_fromTime.GetTime(), QLokal("1980-01-01", "06:10:00").GetTime());
    EXPECT_EQ(q->m_toTime.GetTime(), QLokal("1979-12-31", "18:45:00").GetTime());
    EXPECT_EQ(QText(q->m_serial), "a 12 + O'K");
    EXPECT_EQ(q->m_useSerial, 0);
    EXPECT_EQ(q->Typen().Auswahl().size(), 2u);
    EXPECT_EQ(q->Basistypen().Auswahl().size(), 1u);
    EXPECT_EQ(q->Pruefstaende().Auswahl().size(), 1u);
    EXPECT_EQ(QText(q->Modi().AuswahlText()), "Idle");
    EXPECT_EQ(q->GewaehlteKategorie(1).Member(), CMember::RESULT);
    EXPECT_EQ(q->Werte(1).Auswahl().size(), 1u);
    EXPECT_EQ(q->GewaehlteKategorie(3).ID(), 1);
    EXPECT_EQ(QText(q->Werte(3).AuswahlText()), "Anna, O'Neil");
    EXPECT_EQ(QText(q->Zeile(0).pattern), "Ear ly");
    EXPECT_EQ(QText(q->Zeile(5).pattern), "W");
    EXPECT_EQ(q->Spalten().GetColumnType(7), CDravikColumnConfig::ColumnTypeModes);
    EXPECT_TRUE(q->Spalten().IsActive(7));
    EXPECT_EQ(QText(q->m_reportName), "R1 x");
    auto labor = Machen(L"Labor");
    labor->SeaLookup(false);
    EXPECT_EQ(QText(labor->m_serial), "labor");
    EXPECT_EQ(labor->m_timeSpanType, 0);
    // Everything chosen: the list entry goes, and values added later are chosen as well.
    q->Pruefstaende().AuswahlSetzen(q->Pruefstaende().Alle());
    q->SeaLookup(true);
    // A complete choice is stored as no entry at all, which is read back as no restriction. The
    // types, of which two are chosen, keep their entry.
    EXPECT_FALSE(CSeaBase::ApplicationSea()->HasEntry(L"Werk_DravDlg_Benches"));
    EXPECT_TRUE(CSeaBase::ApplicationSea()->HasEntry(L"Werk_DravDlg_Types"));
    Rows(L"INSERT INTO \"BenchId\" (\"ID\", \"Name\") VALUES (9, 'Bench 9')");
    auto again = Machen();
    again->SeaLookup(false);
    // Three benches plus the new one: with no stored entry the list chooses whatever it finds at
    // the time of loading.
    EXPECT_EQ(again->Pruefstaende().Auswahl().size(), 4u);
}

// The stored lines of a list entry of the application sea: "id name" each.
std::vector<std::string> GespeicherteAuswahl(const wchar_t* key) {
    std::vector<std::string> lines;
    CResourceSea& sea = *CSeaBase::ApplicationSea();
    // A missing entry gives an empty result, which callers tell from a stored choice by its size.
    if (!sea.IsListEntry(key))
        return lines;
    CResourceList list(&sea, key);
    // The list is walked with its own cursor; GotoHead is false for an empty list, so the loop
    // then does not start. Field 0 holds the id and field 1 the name.
    for (bool more = list.GotoHead(); more; more = list.GotoNext())
        if (CResourceEntry* line = list.GetCurrentLine())
            lines.push_back(std::to_string(line->GetInt(0)) + " " + QText(line->GetString(1)));
    return lines;
}

TEST_P(DravikAbfrageTest, AListThatFailsToLoadLeavesItsStoredChoice) {
    // One lookup list per case: the database table, the key of its stored choice, the engine's
    // accessor as a member function pointer, and the single id to choose.
    struct Fall {
        const char* table;
        const wchar_t* key;
        CMultiselectionListe& (CDravikQuery::*selection)();
        long id;
    };
    const Fall faelle[] = {{"TypeId", L"Werk_DravDlg_Types", &CDravikQuery::Typen, 3},
                           {"BaseTypeId", L"Werk_DravDlg_BaseTypes", &CDravikQuery::Basistypen, 2},
                           {"BenchId", L"Werk_DravDlg_Benches", &CDravikQuery::Pruefstaende, 2}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.table);
        // Messages of the previous case would otherwise satisfy the check that this list reports
        // its failure.
        m_boxen.clear();
        {
            auto q = Machen();
            // The call goes through get() because unique_ptr has no ->* operator.
            CMultiselectionListe& auswahl = (q.get()->*f.selection)();
            ASSERT_GT(auswahl.Alle().size(), 1u);
            auswahl.AuswahlSetzen(QMit(auswahl.Alle(), {f.id}));
            q->SeaLookup(true);
        }
        const std::vector<std::string> gespeichert = GespeicherteAuswahl(f.key);
        ASSERT_EQ(gespeichert.size(), 1u);
        // rfind with position 0 asks whether the line begins with the id. The blank after it keeps
        // 3 from matching 30.
        EXPECT_EQ(gespeichert[0].rfind(std::to_string(f.id) + " ", 0), 0u) << gespeichert[0];
        const std::string tabelle = f.table, weg = tabelle + "Weg";
        // Renaming makes reading the table fail on both databases and can be undone without losing
        // rows.
        Rows(platform::Utf8ToWide("ALTER TABLE \"" + tabelle + "\" RENAME TO \"" + weg + "\""));
        {
            // The list cannot be read: a message; a query, storing the settings and the end of
            // the query object leave the stored choice alone.
            auto q = Machen();
            // The message has already come while the object was being set up, before any query.
            EXPECT_FALSE(m_boxen.empty());
            EXPECT_TRUE((q.get()->*f.selection)().Alle().empty());
            q->SeaLookup(false);
            q->RunQuery();
            // The critical step: the list is empty and so is its choice, and with nothing left out
            // that could pass for a complete choice, whose entry is removed. A list that failed to
            // load must not be stored at all.
            q->SeaLookup(true);
        }
        EXPECT_EQ(GespeicherteAuswahl(f.key), gespeichert);
        // Must come before the next object is made, and leaves the schema whole for the next case.
        Rows(platform::Utf8ToWide("ALTER TABLE \"" + weg + "\" RENAME TO \"" + tabelle + "\""));
        // Readable again, the list comes back with the stored choice.
        auto q = Machen();
        q->SeaLookup(false);
        ASSERT_EQ((q.get()->*f.selection)().Auswahl().size(), 1u);
        EXPECT_EQ((q.get()->*f.selection)().Auswahl().front().ID(), f.id);
    }
}

// Puts values into the sea that the dialog would not store and checks that reading them gives
// usable settings: a time span outside 0 to 3 becomes 0, a negative count becomes 0, an unknown
// key leaves the row with no chosen category.
TEST_P(DravikAbfrageTest, HostileSettingsFallBackToSoundValues) {
    CResourceSea& sea = *CSeaBase::ApplicationSea();
    sea.SetLine(L"Werk_DravDlg_TimespanType", L"7");
    sea.SetLine(L"Werk_DravDlg_FromCount", L"-5");
    sea.SetLine(L"Werk_DravDlg_AddInfo3", L"424242 17");
    sea.SetLine(L"Werk_DravDlg_Serialumber", std::wstring(10000, L'*').c_str());
    auto q = Machen();
    q->SeaLookup(false);
    EXPECT_EQ(q->m_timeSpanType, 0);
    EXPECT_EQ(q->m_firstCount, 0);
    EXPECT_EQ(q->Zeile(3).chosen, -1);
    // The stored serial had 10,000 characters; reading limits it to 999 at most.
    EXPECT_LE(q->m_serial.GetLength(), 999);
    // A pattern of 10 000 characters travels bound and finds nothing; the dialog goes on.
    Anwenden(*q, QFilter());
    // Set directly in the field, past the limit applied on reading, so the long text really
    // reaches the query.
    q->m_serial = std::wstring(10000, L'a').c_str();
    q->RunQuery();
    EXPECT_EQ(q->Preview().Rows(), 0);
    q->m_serial.Empty();
    q->RunQuery();
    // The engine must still work normally after the long pattern.
    EXPECT_EQ(q->Preview().Rows(), kMeasurements);
}

// Drives the delayed query with the fake clock: a change arms it, further changes restart the
// delay, and a poll through AutoQueryTick runs it once the delay has passed. A run shows as a
// growing `listen` count.
TEST_P(DravikAbfrageTest, TheAutomaticQueryRunsOnceAfterTheLastChange) {
    auto q = Machen();
    q->SeaLookup(false);
    ASSERT_EQ(q->Delay(), 1500u);
    const int before = m_sicht.listen;
    // Five characters, 300 ms apart, polled every 200 ms.
    for (int c = 0; c < 5; ++c) {
        q->m_serial += L"S";
        q->ArmAutoQuery();
        // Moves the clock by 300 ms per character and polls at 0 and 200 ms. Typing takes 1500 ms
        // altogether, so a delay counted from the first character would fire too early and fail
        // the check on firedAt.
        for (int t = 0; t < 300; t += 100, m_tick += 100)
            if (t % 200 == 0)
                q->AutoQueryTick();
    }
    // The loop ends 300 ms after its last arming, so this is the moment the delay counts from.
    const unsigned last = m_tick - 300;
    EXPECT_EQ(m_sicht.listen, before);
    int queries = 0;
    unsigned firedAt = 0;
    // Polls at 300, 500 and so on after the last change and meets 1500 exactly, the first poll at
    // which the query may run. Going on to 3000 shows that it does not run twice.
    for (; m_tick < last + 3000; m_tick += 200) {
        const int was = m_sicht.listen;
        q->AutoQueryTick();
        if (m_sicht.listen != was) {
            ++queries;
            firedAt = m_tick;
        }
    }
    EXPECT_EQ(queries, 1);
    EXPECT_GE(firedAt - last, 1500u);
    EXPECT_LT(firedAt - last, 1700u);
    // A drop-down opened cancels a pending query.
    q->ArmAutoQuery();
    q->DisarmAutoQuery();
    m_tick += 5000;
    const int was = m_sicht.listen;
    q->AutoQueryTick();
    EXPECT_EQ(m_sicht.listen, was);
    // Across the 32-bit wrap the delay still counts.
    m_tick = 0xFFFFFF00u;
    q->ArmAutoQuery();
    // The counter wraps from 0xFFFFFF00 to 0x100, yet the unsigned difference is 512 ms, still
    // below the delay. A further 1500 ms make 2012 and the query runs.
    m_tick += 0x200;
    q->AutoQueryTick();
    EXPECT_EQ(m_sicht.listen, was);
    m_tick += 1500;
    q->AutoQueryTick();
    EXPECT_EQ(m_sicht.listen, was + 1);
    // With "AutoQuery" set and 5000 ms the query waits so long; switched off it runs after 1500 ms.
    q->Einstellungen().m_autoQueryTimeout = 5000u;
    // Applying settings arms the query by itself, with the new delay: nothing has happened after
    // 4800 ms, and at 5000 ms it runs without a separate call to ArmAutoQuery.
    q->ApplySettings();
    m_tick += 4800;
    q->AutoQueryTick();
    EXPECT_EQ(m_sicht.listen, was + 1);
    m_tick += 200;
    q->AutoQueryTick();
    EXPECT_EQ(m_sicht.listen, was + 2);
    q->Einstellungen().m_autoQuery = false;
    q->ApplySettings();
    EXPECT_EQ(q->Delay(), 1500u);
    m_tick += 1400;
    q->AutoQueryTick();
    EXPECT_EQ(m_sicht.listen, was + 2);
    m_tick += 100;
    q->AutoQueryTick();
    EXPECT_EQ(m_sicht.listen, was + 3);
    // After a run the query is no longer armed, so a long wait brings no further one.
    m_tick += 60000;
    q->AutoQueryTick();
    EXPECT_EQ(m_sicht.listen, was + 3);
}

// Reads the result list with additional keys, modes and a hidden column and compares it cell by
// cell with rows merged independently. Also covers a column whose key no longer exists, and the
// comparison of times used for sorting.
TEST_P(DravikAbfrageTest, ListColumnsEqualAPythonMergeOfTheReaders) {
    auto q = Machen();
    std::vector<long> idents;
    for (long ident = 3; ident <= 900; ident += 3)
        idents.push_back(ident);
    auto table = Tabelle(idents);
    q->ShowResult(*table);
    CDravikColumnConfig& config = q->Spalten();
    config.SetColumn(5, CDravikColumnConfig::ColumnTypeAdditional, 1);
    config.SetActive(5, true);
    config.SetColumn(6, CDravikColumnConfig::ColumnTypeAdditional, 2);
    config.SetActive(6, true);
    config.SetColumn(7, CDravikColumnConfig::ColumnTypeModes, 0);
    config.SetActive(7, true);
    config.SetActive(4, false);
    // A measurement whose main row went between the statements must not stall the merge.
    CDravikErgebnisListe liste;
    liste.Lesen(*q);
    const std::vector<std::wstring> walked = Walked(idents);
    ASSERT_EQ(liste.zeilen.size(), walked.size());
    for (size_t r = 0; r < walked.size(); ++r) {
        std::vector<std::wstring> f;
        std::wstringstream in(walked[r]);
        for (std::wstring field; std::getline(in, field, L'|');)
            f.push_back(field);
        // Splitting with getline yields no field after a final separator, so a row with an empty
        // last column comes out short. Filling up to 14 makes the indexes 11 to 13 valid, with
        // empty texts.
        f.resize(14);
        const auto& z = liste.zeilen[r];
        EXPECT_EQ(std::to_wstring(z.ident), f[0]);
        EXPECT_EQ(std::wstring(z.zellen[4].GetString()), L"") << "hidden";
        EXPECT_EQ(std::wstring(z.zellen[5].GetString()), f[11]) << f[0];
        EXPECT_EQ(std::wstring(z.zellen[6].GetString()), f[12]) << f[0];
        EXPECT_EQ(std::wstring(z.zellen[7].GetString()), f[13]) << f[0];
    }
    EXPECT_EQ(QText(liste.spalten[5].titel), "Operator");
    EXPECT_EQ(QText(liste.spalten[7].titel), "Modes");
    EXPECT_TRUE(liste.spalten[4].titel.IsEmpty());
    EXPECT_EQ(liste.spalten[0].muster.Right(2), CString(L"M "));
    // A key that is gone turns its column into "---" with empty cells.
    config.SetColumn(6, CDravikColumnConfig::ColumnTypeAdditional, 77);
    // Key 77 does not exist. Lesen writes the wildcard back into the column configuration, so the
    // change lasts beyond this reading.
    liste.Lesen(*q);
    EXPECT_EQ(config.GetColumnId(6), CIdNamePair::WILDCARD_ID);
    EXPECT_EQ(QText(liste.spalten[6].titel), "---");
    for (const auto& z : liste.zeilen)
        EXPECT_TRUE(z.zellen[6].IsEmpty());
    // Times sort by value.
    const auto times = DravikZeiten(*q);
    EXPECT_EQ(times.size(), idents.size());
    EXPECT_EQ(DravikCompareTimes(times, 3, 3), 0);
    EXPECT_EQ(DravikCompareTimes(times, 3, 6), times.at(3) < times.at(6) ? -1 : times.at(3) > times.at(6) ? 1 : 0);
    // An ident without a time sorts before one that has a time.
    EXPECT_EQ(DravikCompareTimes(times, 99999, 3), -1);
}

// The row vectors pair an ident with its check mark. The flag of DravikFillTable selects checked
// or unchecked rows, and both it and DravikCondense have a rule of their own for the case that
// nothing is checked.
TEST_P(DravikAbfrageTest, FillTableCondenseAndDeleteWorkOnTheIdents) {
    auto q = Machen();
    auto table = Tabelle({11, 12, 13, 14, 15});
    q->ShowResult(*table);
    std::vector<std::pair<long, bool>> rows{{11, false}, {12, true}, {13, false}, {14, true}, {15, false}};
    auto out = Tabelle({});
    EXPECT_EQ(DravikFillTable(*q, *out, rows, true), 2);
    EXPECT_EQ(IdentsOf(*out), L"12,14");
    // The target is replaced, not extended: 12 and 14 of the previous call are gone.
    EXPECT_EQ(DravikFillTable(*q, *out, rows, false), 3);
    EXPECT_EQ(IdentsOf(*out), L"11,13,15");
    std::vector<std::pair<long, bool>> none{{11, false}, {12, false}};
    // With nothing checked, asking for the checked rows means the whole displayed list. The 5
    // comes from the preview, as the vector passed has just two rows.
    EXPECT_EQ(DravikFillTable(*q, *out, none, true), 5);
    std::vector<std::pair<long, bool>> all{{11, true}, {12, true}};
    // The fallback does not work the other way round: with all rows checked, the unchecked ones
    // are an empty set.
    EXPECT_EQ(DravikFillTable(*q, *out, all, false), 0);
    EXPECT_EQ(out->Rows(), 0);
    // Reducing the list to its checked rows is refused when there are none, and the displayed list
    // stays complete.
    EXPECT_FALSE(DravikCondense(*q, none));
    EXPECT_EQ(q->Preview().Rows(), 5);
    q->SetQueryMode(true);
    q->ShowResult(*table);
    EXPECT_TRUE(DravikCondense(*q, rows));
    // The caller's vector is reduced along with the table, so rows and list stay in step.
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(IdentsOf(q->Preview()), L"12,14");
    EXPECT_FALSE(q->QueryMode());
    DravikDeleteRows(*q, {14});
    EXPECT_EQ(IdentsOf(q->Preview()), L"12");
}

// The report stored with a measurement wins if there is one. Measurement 7 has a name, 8 has "-",
// which counts as none, and 9 has no entry; the last two get the currently chosen report.
TEST_P(DravikAbfrageTest, StandardReportFallsBackToTheCurrentOne) {
    Rows(L"INSERT INTO \"AdditionalKeys\" (\"ID\", \"Name\") VALUES (50, 'Standard-Rapport')");
    Rows(L"INSERT INTO \"AdditionalValues\" (\"ID\", \"Name\") VALUES (50, 'R1 x'), (51, '-')");
    Rows(L"INSERT INTO \"AdditionalInfo\" (\"FkIdent\", \"KeyId\", \"ValueId\") VALUES (7, 50, 50), (8, 50, 51)");
    auto q = Machen();
    q->m_reportName = L"Current";
    EXPECT_EQ(QText(q->StandardReport(7)), "R1 x");
    EXPECT_EQ(QText(q->StandardReport(8)), "Current");
    EXPECT_EQ(QText(q->StandardReport(9)), "Current");
}

TEST_P(DravikAbfrageTest, AStoppedServerGivesMessagesAndTheQueryGoesOn) {
    if (GetParam() != Backend::Postgres)
        GTEST_SKIP() << "the server of its own is a PostgreSQL one";
    // A server for this test alone, since it is stopped halfway; the one shared by the other tests
    // must keep running.
    pelliontest::EigenerServer server;
    CDatabaseConnectionData verbindung(L"Eigen");
    std::string failure;
    ASSERT_TRUE(server.MitErgebnistabellen(verbindung, failure)) << failure;
    // The accessor's lifetime ends with this block, so its connection is not involved when the
    // server stops. FAIL ends the test on a database error.
    try {
        CDatabaseAccessor accessor(verbindung);
        for (const wchar_t* sql :
             {L"INSERT INTO [TypeId] ([ID], [Name], [BaseType]) VALUES (1, 'T1', 2)",
              L"INSERT INTO [BenchId] ([ID], [Name]) VALUES (1, 'P1')",
              L"INSERT INTO [MainData] ([PkIdent], [Serial], [Ordinal], [Type], [BaseType], [TypeClass], [TestBench], "
              L"[Factory], [Time], [TestKind], [Result], [ThisLast]) VALUES (1, 'S1', 1, 1, 2, 1, 1, 1, "
              L"'2026-03-05 06:00:00', 1, 1, 1), (2, 'S2', 1, 1, 2, 1, 1, 1, '2026-03-05 07:00:00', 1, 1, 1)"})
            accessor.ExecuteSqlCommand(sql);
    } catch (const CDatabaseAccessorException& error) {
        FAIL() << QText(error.ErrorMessage());
    }
    // Made by hand because Machen would connect to the fixture's database.
    auto q = std::make_unique<CDravikQuery>(L"Eigen", verbindung);
    q->KategorienAufbauen();
    q->SetView(&m_sicht);
    Anwenden(*q, QFilter());
    q->RunQuery();
    // Shows that the query works before the server goes, so the failure below can be put down to
    // the stop.
    ASSERT_EQ(q->Preview().Rows(), 2);
    ASSERT_TRUE(m_boxen.empty()) << m_boxen.front();
    const int listen = m_sicht.listen;
    server.Anhalten();
    // The lost connection must end in a message box and not in an exception leaving RunQuery.
    q->RunQuery();
    ASSERT_FALSE(m_boxen.empty());
    // The list is not refreshed as a new result; the settings went to the sea all the same.
    EXPECT_EQ(m_sicht.listen, listen);
    q->m_serial = L"nach dem Halt";
    q->SeaLookup(true);
    // The settings live in the application sea, not on the server, so storing them must work
    // without it.
    EXPECT_EQ(QText(CSeaBase::ApplicationSea()->LookupGetString(L"Eigen_DravDlg_Serialumber", 0, CString())),
              "nach dem Halt");
    const size_t boxen = m_boxen.size();
    q->SaveList(CString((m_database.Folder().Path() / "halt.ml").wstring().c_str()));
    q->RestrictToList();
    EXPECT_GT(m_boxen.size(), boxen);
    // Destroys the engine while the server is down, so its cleanup over a dead connection is part
    // of the test.
    q.reset();
}

INSTANTIATE_TEST_SUITE_P(Backends, DravikAbfrageTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

// Widths against a Python model of the distribution, over calls that keep the round robin.
TEST(DravikSpaltenVerteilung, EqualsAPythonModelAcrossCalls) {
    // Column 0 is fixed and has no entry in `active`; the flag for column i is active[i - 1].
    // `client` is the width of the window area to fill.
    struct Fall {
        std::vector<int> widths;
        std::vector<bool> active;
        int client;
    };
    // The order matters. Model and class both remember the column last served and the direction
    // from one call to the next, so a case inserted or moved changes the expected widths of those
    // after it.
    const std::vector<Fall> faelle = {
        {{20, 100, 80, 60, 40}, {true, true, true, true}, 400},
        {{20, 100, 80, 60, 40}, {true, true, true, true}, 401},
        {{20, 100, 80, 60, 40}, {true, false, true, true}, 300},
        {{20, 100, 80, 60, 40}, {true, true, true, true}, 90},
        {{20, 11, 12, 13}, {true, true, true}, 60},
        {{20, 50, 50, 50}, {true, true, true}, 201},
        {{20, 50, 50, 50}, {true, true, true}, 199},
        {{20, 50, 50, 50}, {true, true, true}, 202},
        {{20, 5, 50, 5}, {true, true, true}, 400},
        {{20, 30, 30}, {false, false}, 200},
    };
    // The script handles all cases in one process, so this state survives from line to line: the
    // column last served and the last direction, 1 for growing.
    std::string script = "import sys\nstate = [1, 1]\n";
    // Spreads the difference in proportion to the widths, then hands out the rounding remainder
    // pixel by pixel. First case: 400 - 4 - 17 = 379 are available and the widths sum to 300, so
    // 79 are spread as 26, 21, 16 and 11. The 5 left go to columns 2, 3, 4, 1 and 2, giving 127,
    // 103, 77 and 52. A round that changes no column ends the loop, as when no column is shown.
    script += R"PY(
def model(w, active, client, sb):
    n = len(w)
    if n < 2 or client <= n:
        return w
    shown = lambda c: c - 1 < len(active) and active[c - 1]
    available = client - 4 - sb
    s = sum(w)
    rest = available - s
    if rest == 0 or s <= 0:
        return w
    d = available - s
    for i in range(1, n):
        if not shown(i):
            continue
        step = int(w[i] * d / s + 0.5)
        if w[i] + step > 10:
            w[i] += step
            rest -= step
        else:
            rest += w[i] - 10
            w[i] = 10
    if state[0] < 1 or state[0] > n - 1:
        state[0] = 1
    while rest != 0:
        direction = 1 if rest > 0 else -1
        changed = False
        k = 0
        while k < n - 1 and rest != 0:
            if direction != state[1]:
                state[1] = direction
            elif direction > 0:
                state[0] = 1 if state[0] >= n - 1 else state[0] + 1
            else:
                state[0] = n - 1 if state[0] <= 1 else state[0] - 1
            p = state[0]
            if shown(p) and w[p] + direction > 10:
                w[p] += direction
                rest -= direction
                changed = True
            k += 1
        if not changed:
            break
    return w

for line in sys.stdin:
    parts = line.split(';')
    w = [int(x) for x in parts[0].split(',')]
    active = [x == '1' for x in parts[1].split(',')]
    print(','.join(map(str, model(w, active, int(parts[2]), 17))))
)PY";
    std::string input;
    for (const Fall& f : faelle) {
        for (size_t i = 0; i < f.widths.size(); ++i)
            input += (i ? "," : "") + std::to_string(f.widths[i]);
        input += ";";
        // The std::string is needed because two plain literals cannot be added.
        for (size_t i = 0; i < f.active.size(); ++i)
            input += std::string(i ? "," : "") + (f.active[i] ? "1" : "0");
        input += ";" + std::to_string(f.client) + "\n";
    }
    platform::testing::TempFolder folder("dravik-widths");
    const std::string scriptPath = (folder.Path() / "model.py").string(), inPath = (folder.Path() / "in.txt").string();
    std::ofstream(scriptPath) << script;
    std::ofstream(inPath) << input;
    std::string output;
    ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " + ShellQuoted(scriptPath) + " < " + ShellQuoted(inPath),
                                            output),
              0)
        << output;
    std::istringstream lines(output);
    // One object for all cases, matching the script's single state; a new one per case would start
    // the round robin afresh.
    CDravikSpaltenVerteilung verteilung;
    for (const Fall& f : faelle) {
        std::vector<int> w = f.widths;
        // 17 is the scroll bar width that the script also passes to its model.
        verteilung.Verteilen(w, f.active, f.client, 17);
        std::string got;
        for (size_t i = 0; i < w.size(); ++i)
            got += (i ? "," : "") + std::to_string(w[i]);
        std::string expected;
        std::getline(lines, expected);
        EXPECT_EQ(got, expected) << f.client;
        EXPECT_EQ(w[0], f.widths[0]);
        for (size_t i = 1; i < w.size(); ++i) {
            // Hidden columns are not adjusted and may start narrower, so the lower bound is
            // checked for shown columns that began with at least 10. In the case with 90 pixels
            // the last column shrinks from 40 by 30 and stops at this bound.
            if (f.active[i - 1] && f.widths[i] >= 10) {
                EXPECT_GE(w[i], 10);
            }
        }
    }
}

// Mode 1 checks, 2 toggles and 3 unchecks. DravikMarkSelected touches selected rows alone, so the
// fourth row stays checked in the first step though it is not selected; DravikMarkAll applies the
// mode to the whole vector.
TEST(DravikMarken, KeysCheckToggleAndUncheck) {
    std::vector<bool> checked{false, false, false, true, false};
    const std::vector<bool> selected{true, true, true, false, false};
    DravikMarkSelected(checked, selected, 1);
    EXPECT_EQ(checked, (std::vector<bool>{true, true, true, true, false}));
    std::vector<bool> mix{true, false, true, false};
    DravikMarkSelected(mix, {true, true, false, false}, 2);
    EXPECT_EQ(mix, (std::vector<bool>{false, true, true, false}));
    std::vector<bool> rows(4, false);
    DravikMarkAll(rows, 1);
    DravikMarkSelected(rows, {false, true, false, false}, 3);
    EXPECT_EQ(rows, (std::vector<bool>{true, false, true, true}));
    DravikMarkAll(rows, 2);
    EXPECT_EQ(rows, (std::vector<bool>{false, true, false, false}));
    DravikMarkAll(rows, 3);
    EXPECT_EQ(rows, std::vector<bool>(4, false));
}

// Follows one stored choice through several list objects on the same sea: no entry means
// everything, a partial choice is stored with ids and names, and a complete one removes the entry.
TEST(Mehrfachauswahl, StoredChoiceSummaryAndStaleLines) {
    seatest::ScopedSeas seas;
    // Puts the language back in its destructor, so that it is restored even when an ASSERT leaves
    // the test early.
    struct Sprache {
        LANGID vorher = GetThreadUILanguage();
        Sprache() { SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)); }
        ~Sprache() { SetThreadUILanguage(vorher); }
    } sprache;
    CResourceSea sea;
    CIdNamePairList all;
    for (long id = 1; id <= 8; ++id)
        all.emplace_back(id, CString((L"N" + std::to_wstring(id)).c_str()), CMember::BENCH);
    {
        CMultiselectionListe m(all, L"K", &sea);
        EXPECT_EQ(m.Auswahl().size(), 8u);
        EXPECT_EQ(QText(m.AuswahlText()), "any (*)");
        m.AuswahlSetzen(QMit(all, {7, 1, 2, 3, 4, 5}));
        // The text follows the order of the list, although 7 was asked for first. Six names are
        // still shown in full.
        EXPECT_EQ(QText(m.AuswahlText()), "N1, N2, N3, N4, N5, N7");
        m.AuswahlSetzen(QMit(all, {1, 2, 3, 4, 5, 6, 7}));
        // From the seventh chosen entry on, the text stops after six names and ends in dots.
        EXPECT_EQ(QText(m.AuswahlText()), "N1, N2, N3, N4, N5, N6, ...");
        m.AuswahlSetzen(QMit(all, {2, 5}));
    }
    ASSERT_TRUE(sea.IsListEntry(L"K"));
    // A line whose id now has another name is dropped.
    *std::next(all.begin()) = CIdNamePair(2, L"other", CMember::BENCH);
    {
        CMultiselectionListe m(all, L"K", &sea);
        // The stored choice was 2 and 5. Entry 2 no longer has the name it was stored with and is
        // dropped, so a reused id does not select something else.
        EXPECT_EQ(QText(m.AuswahlText()), "N5");
        m.AuswahlSetzen(m.Alle());
    }
    EXPECT_FALSE(sea.HasEntry(L"K"));
    CIdNamePairList lang{CIdNamePair(1, CString(std::wstring(3000, L'x').c_str()), CMember::BENCH),
                         CIdNamePair(2, L"y", CMember::BENCH)};
    // The second entry stays unchosen so that the text shows the long name and not "any (*)".
    CMultiselectionListe m(lang, CString(), &sea);
    m.AuswahlSetzen(QMit(lang, {1}));
    EXPECT_EQ(m.AuswahlText().GetLength(), CMultiselectionListe::kTextLimit);
    m.AuswahlSetzen(CIdNamePairList());
    EXPECT_TRUE(m.AuswahlText().IsEmpty());
}

// A stored list that names one entry twice (a sea written by hand or another program) chooses
// it once: the choice stays a restriction and is stored as one.
TEST(Mehrfachauswahl, AStoredLineTwiceChoosesItsEntryOnce) {
    seatest::ScopedSeas seas;
    CResourceSea sea;
    CIdNamePairList const all{CIdNamePair(1, L"P1", CMember::BENCH), CIdNamePair(2, L"P 2", CMember::BENCH)};
    {
        CMultiselectionListe m(all, L"K", &sea);
        m.AuswahlSetzen(QMit(all, {2}));
    }
    {
        CResourceList list(&sea, L"K");
        // Appends a second line for entry 2 directly to the stored list. That makes two lines for
        // a list of two entries, so a comparison of counts alone would take the choice for a
        // complete one.
        CResourceEntry* again = list.AddLineTail();
        ASSERT_NE(again, nullptr);
        again->SetInt(2, 0);
        again->SetString(L"P 2", 1);
    }
    // The second round reads what the first object left behind, so the choice must also survive
    // being stored again.
    for (int opened = 0; opened < 2; ++opened) {
        CMultiselectionListe m(all, L"K", &sea);
        ASSERT_EQ(m.Auswahl().size(), 1u) << opened;
        EXPECT_EQ(m.Auswahl().front().ID(), 2) << opened;
        EXPECT_TRUE(m.Eingeschraenkt()) << opened;
    }
    EXPECT_TRUE(sea.IsListEntry(L"K"));
}

}  // namespace
