// Query criteria against the independent filter over the same fixture rows, on both servers;
// run also under faketime on chosen days (a Sunday, the week after a change of daylight saving
// time) by the CTest entries of the library.

#include "ResultDbTestSupport.h"

#include "databases/IdentCollectionTable.h"
#include "databases/ResultDbMainTable.h"
#include "databases/ResultDbQueryInfo.h"

#include "platform/core/CodePage.h"

#include <sstream>

using namespace fenmarktest;
using platform::db::Backend;

namespace {

class QueryCriteria : public ResultDbTest {};

// One set of criteria, handed to the query under test and, as JSON, to the independent filter.
// Cases overwrite only what they are about; the id sets otherwise hold just -1. The free condition
// is given twice, as bracketed SQL and as a Python expression, and both must mean the same or the
// comparison fails for no fault of the query.
struct Case {
    const char* name = "";
    int time = 7;
    int count = 3;
    int64_t firstBack = 0;  // seconds before now
    int64_t secondBack = 0;
    std::set<int> types{-1}, benches{-1}, baseTypes{-1}, results{-1}, kinds{-1}, modes{-1}, bits{-1};
    int repetition = -1;
    const wchar_t* serial = L"";
    // Additional-info filters: key and the text whose value ids it matches.
    std::vector<std::pair<int, const wchar_t*>> info;
    const wchar_t* free = L"";
    const char* freePython = "";
};

std::string Json(const std::set<int>& ids) {
    std::string text = "[";
    // A size above 1 means that a number already follows the bracket, so a comma is due. {5, 2, 9}
    // gives "[2,5,9]", as the set is sorted, and an empty set gives "[]".
    for (int id : ids)
        text += (text.size() > 1 ? "," : "") + std::to_string(id);
    return text + "]";
}

// Escapes only quotes and backslashes, so the texts of the cases must hold no control characters.
// Going byte by byte is sound in UTF-8, because the bytes of longer characters never equal either
// sign.
std::string JsonText(const std::wstring& text) {
    std::string out = "\"";
    for (char c : platform::WideToUtf8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

Case Named(const char* name) {
    Case c;
    c.name = name;
    return c;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // Goes through every time selection from 0 to 13 with the same two times, 9 days and 1 hour
    // and 2 days and 2 hours before now.
    for (int selection = 0; selection <= 13; ++selection) {
        Case c = Named("time");
        c.time = selection;
        c.count = selection == 8 ? 2 : selection >= 11 ? 20 : 5;
        c.firstBack = 9 * 86400 + 3600;
        c.secondBack = 2 * 86400 + 7200;
        cases.push_back(c);
    }
    Case ids = Named("id sets");
    // This and all later cases use time selection 6, so only the criterion named by the case
    // varies.
    ids.time = 6;
    ids.types = {5, 2, 9};
    ids.benches = {-1, 2};
    cases.push_back(ids);
    Case bits = Named("property bits");
    bits.time = 6;
    // Bit 33 does not fit into 32 bits, so a mask built in a plain int would lose it.
    bits.bits = {0, 33};
    cases.push_back(bits);
    Case high = Named("property bit 31 and modes");
    high.time = 6;
    // Bit 31 is the sign bit of a 32-bit number, where a signed mask turns negative.
    high.bits = {31};
    high.modes = {2, 4};
    high.kinds = {0, 1};
    cases.push_back(high);
    for (int repetition : {0, 1, 2}) {
        Case c = Named("repetition");
        c.time = 6;
        c.repetition = repetition;
        c.results = {1};
        cases.push_back(c);
    }
    // Quotes could end an SQL literal, and '%' and '_' are wildcards of LIKE; the independent
    // filter decides what each serial text should match.
    for (const wchar_t* serial : {L"A'1", L"'", L"50%", L"x_y", L"SN-", L"A''"}) {
        Case c = Named("serial");
        c.time = 6;
        c.serial = serial;
        cases.push_back(c);
    }
    Case one = Named("one additional filter");
    one.time = 6;
    one.info = {{1, L"acme"}};
    cases.push_back(one);
    Case two = Named("two additional filters of different keys");
    two.time = 6;
    two.info = {{1, L"acme"}, {2, L"'"}};
    cases.push_back(two);
    Case off = Named("filters without values or key");
    off.time = 6;
    // The first filter has a key but a text that finds no value ids; the second has a text but -1
    // as its key.
    off.info = {{3, L"no such value"}, {-1, L"acme"}};
    cases.push_back(off);
    Case free = Named("free condition");
    free.time = 6;
    // In SQL the doubled quote stands for one, so the literal reads A'1;-- and its semicolon and
    // dashes are plain text.
    free.free = L"[Type] <> 3 AND [Serial] <> 'A''1;--'";
    free.freePython = "row['Type'] != '3' and row['Serial'] != \"A'1;--\"";
    free.baseTypes = {1, 2};
    cases.push_back(free);
    return cases;
}

}  // namespace

TEST_P(QueryCriteria, SelectTheMeasurementsTheIndependentFilterSelects) {
    // Read once and used for the rows, the query and the expected result. A second reading could
    // fall on the other side of a time limit.
    const std::time_t now = std::time(nullptr);
    ASSERT_NO_FATAL_FAILURE(Load(now));
    CIdentCollectionTable collection;
    ASSERT_TRUE(collection.Create(&m_connection)) << ResultDbDiagnosis();
    for (const Case& c : Cases()) {
        CResultDbQueryInfo query;
        query.m_timeSelection = c.time;
        query.m_count = c.count;
        query.m_firstTime = now - c.firstBack;
        query.m_secondTime = now - c.secondBack;
        query.m_types = c.types;
        query.m_benches = c.benches;
        query.m_baseTypes = c.baseTypes;
        query.m_results = c.results;
        query.m_kinds = c.kinds;
        query.m_modes = c.modes;
        query.m_propertyBits = c.bits;
        query.m_repetition = c.repetition;
        query.m_serialFilter = c.serial;
        query.m_queryFilter = c.free;
        std::string info = "[";
        for (size_t i = 0; i < c.info.size(); ++i) {
            query.m_aiKeys[i] = c.info[i].first;
            query.m_aiTexts[i] = c.info[i].second;
            // Turns the text into value ids. The same ids go into the JSON, so the comparison
            // covers how the query uses them and not how the text was searched.
            CResultDbAdditionalInfoService::CollectAiValues(&m_connection, query.m_aiTexts[i], query.m_aiValues[i]);
            // Each filter becomes a pair of key and ids: key 1 with ids 4 and 7 would read
            // [1,[4,7]].
            info += (i ? "," : "") + std::string("[") + std::to_string(c.info[i].first) + "," +
                    Json(query.m_aiValues[i]) + "]";
        }
        info += "]";
        std::ostringstream json;
        json << "{\"time\":" << c.time << ",\"count\":" << c.count << ",\"first\":" << query.m_firstTime
             << ",\"second\":" << query.m_secondTime << ",\"types\":" << Json(c.types)
             << ",\"benches\":" << Json(c.benches) << ",\"baseTypes\":" << Json(c.baseTypes)
             << ",\"results\":" << Json(c.results) << ",\"kinds\":" << Json(c.kinds) << ",\"modes\":" << Json(c.modes)
             << ",\"bits\":" << Json(c.bits) << ",\"repetition\":" << c.repetition
             << ",\"serial\":" << JsonText(c.serial) << ",\"info\":" << info
             << ",\"free\":" << JsonText(platform::Utf8ToWide(c.freePython)) << "}";
        // Each case starts from a new collection; idents left by the case before would make the
        // sets differ.
        ASSERT_TRUE(collection.Create(&m_connection));
        ASSERT_TRUE(query.CollectMatchingIdents(&collection)) << c.name << ": " << ResultDbDiagnosis();
        // The query leaves its matches in the collection's table, so they have to be read back
        // before DieIdents can be compared.
        ASSERT_TRUE(collection.ReadData());
        const std::set<int> expected = Expected(now, json.str());
        const std::set<int> found(collection.DieIdents().begin(), collection.DieIdents().end());
        EXPECT_EQ(found, expected) << c.name << " " << json.str() << "\n"
                                   << platform::WideToUtf8(query.SqlExpression());
        // A set drops duplicates, so equal sizes show that no ident was collected twice.
        EXPECT_EQ(collection.Count(), found.size()) << c.name;
        if (c.time >= 11) {
            // These selections must fill their count of 20 exactly; two equal but shorter results
            // would otherwise pass unnoticed.
            EXPECT_EQ(found.size(), static_cast<size_t>(c.count)) << c.name;
        }
    }
}

TEST_P(QueryCriteria, ValuesReachTheServerOnlyAsParameters) {
    const std::time_t now = std::time(nullptr);
    ASSERT_NO_FATAL_FAILURE(Load(now));
    CIdentCollectionTable collection;
    ASSERT_TRUE(collection.Create(&m_connection));
    CResultDbQueryInfo query;
    query.m_timeSelection = 11;
    query.m_count = 987654;
    query.m_types = {4321};
    query.m_serialFilter = L"Zq'x";
    query.m_propertyBits = {9, 13};
    ASSERT_TRUE(query.CollectMatchingIdents(&collection)) << ResultDbDiagnosis();
    // Past the table's name, which holds the time.
    const std::wstring statement = std::wstring(query.SqlExpression()).substr(collection.TableName().GetLength() + 14);
    // 8704 is the mask of the two property bits, 2^9 + 2^13 = 512 + 8192, so the computed value is
    // looked for as well as the given ones.
    for (const wchar_t* value : {L"987654", L"4321", L"Zq", L"8704"})
        EXPECT_EQ(statement.find(value), std::wstring::npos) << platform::WideToUtf8(value);
    for (const std::wstring& sent : m_connection.Database().Log().Entries())
        EXPECT_EQ(sent.find(L"Zq"), std::wstring::npos);
    // Shows that the values were really passed beside the statement and not just left out of it.
    EXPECT_EQ(query.SqlParameters().size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Servers, QueryCriteria, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);
