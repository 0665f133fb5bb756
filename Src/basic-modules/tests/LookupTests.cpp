// The lookup at insert over the fixture database and the cache files, on both servers: what it
// answers, reports, writes into the cache folder, puts into the parameter lake and publishes.
#include "StemwoodTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "module-framework/TestRunState.h"

#include "platform/core/CodePage.h"

#include <functional>

using namespace stemwoodtest;

namespace {

// The check below compares these two by address, not by text. A table row has to name the
// constant; a literal with the same characters might be taken for a golden file's name.
constexpr const char* kUnchanged = "<unchanged>";
constexpr const char* kAbsent = "<absent>";

// A golden cache file with one more line, so that a file the lookup did not rewrite shows.
std::string Marked(const std::string& golden) { return golden + "Marker: kept\r\n"; }

// Changes the first match only. A text without the pattern comes back as it was, with no failure,
// so the pattern must match the golden file to the letter.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Gives the prepare functions of the case table a type they can take by reference before the
// parameterised fixture is declared, with the seeding helper public for them.
class Seeding : public LookupTest {
public:
    // Writes both cache files as given. An empty string still creates a file, which is a different
    // case from a file that does not exist.
    void SeedCache(const char* type, const std::string& general, const std::string& candidate) {
        WriteText(Cache(L"General"), general);
        WriteText(Cache(CString(platform::Utf8ToWide(type).c_str())), candidate);
    }
};

// One lookup: the state before it, the type asked for, and what must be found afterwards.
struct Case {
    const char* name;
    // Runs before the files are recorded and the lookup starts. An empty function leaves the
    // fixture as it was set up.
    std::function<void(Seeding&)> prepare;
    const wchar_t* type;
    long result;
    // Fragments of reports with their style; the general and the type's cache file afterwards
    // (golden file name, kUnchanged, kAbsent, or null when not checked); the parameter lake's
    // golden file ("" for an empty lake, null when not checked); published versions (-99 when
    // none).
    std::vector<std::pair<const wchar_t*, PrWin::Style>> reports;
    const char* general;
    const char* typeFile;
    const char* lake;
    long generalVersion;
    long typeVersion;
};

// The place in this array, counted from 1, is the test's case number. The suite's range follows
// the array's size, so a new row needs no other change.
const Case kCases[] = {
    {"FreshDatabase",
     {},
     L"GBX-100",
     1,
     {{L"General version is 6, Candidate version is 5\n", PrWin::StyleLine},
      {L"Current candidate cache file '", PrWin::StyleLine}},
     "General.sea",
     "GBX-100.sea",
     "GBX-100.lake",
     6,
     5},
    {"EqualVersionsKeepTheCacheFiles",
     [](Seeding& t) { t.SeedCache("GBX-100", Marked(Golden("General.sea")), Marked(Golden("GBX-100.sea"))); },
     L"GBX-100",
     1,
     {{L"General version is 6, Candidate version is 5\n", PrWin::StyleLine}},
     kUnchanged,
     kUnchanged,
     nullptr,
     6,
     5},
    {"AnOlderTypeVersionIsReadAgain",
     [](Seeding& t) {
         // The type's file says 4 while the database has 5, so it alone is rewritten and loses its
         // marker line. The general file is at 6 as in the database and keeps its marker.
         t.SeedCache("GBX-100", Marked(Golden("General.sea")),
                     Replaced(Marked(Golden("GBX-100.sea")), "CandidateDbVersion: 5", "CandidateDbVersion: 4"));
     },
     L"GBX-100",
     1,
     {},
     kUnchanged,
     "GBX-100.sea",
     nullptr,
     6,
     5},
    {"AnOlderGeneralVersionIsReadAgain",
     [](Seeding& t) {
         // The reverse of the case before: 2 against 6 makes the general file stale, and the
         // type's file at 5 must not be touched.
         t.SeedCache("GBX-100", Replaced(Marked(Golden("General.sea")), "GeneralDbVersion: 6", "GeneralDbVersion: 2"),
                     Marked(Golden("GBX-100.sea")));
     },
     L"GBX-100",
     1,
     {},
     "General.sea",
     kUnchanged,
     nullptr,
     6,
     5},
    {"DatabaseAwayServesTheCacheFiles",
     [](Seeding& t) {
         // Both files are in place before the database goes away, so the lookup can be answered
         // from them. The resulting lake has a golden file of its own, separate from that of a
         // database read.
         t.SeedCache("GBX-100", Golden("General.sea"), Golden("GBX-100.sea"));
         t.CutDatabase();
     },
     L"GBX-100",
     1,
     {{L"Unable to open database. Falling back to cache files\n", PrWin::StyleWarning}},
     kUnchanged,
     kUnchanged,
     "GBX-100.cached.lake",
     6,
     5},
    {"DatabaseAwayComplainsSilently",
     [](Seeding& t) {
         // With this setting the fallback message comes as a plain line; in the case before, the
         // same text is a warning.
         t.SetUseDb(L"1 0 1");
         t.SeedCache("GBX-100", Golden("General.sea"), Golden("GBX-100.sea"));
         t.CutDatabase();
     },
     L"GBX-100",
     1,
     {{L"Unable to open database. Falling back to cache files\n", PrWin::StyleLine}},
     kUnchanged,
     kUnchanged,
     "GBX-100.cached.lake",
     6,
     5},
    {"DatabaseAwayWithoutCacheFiles",
     [](Seeding& t) { t.CutDatabase(); },
     L"GBX-100",
     0,
     {{L"Cache file empty\n", PrWin::StyleWarning},
      {L"' not found or empty!\n", PrWin::StyleLine},
      {L"General cache file not found or empty!: ", PrWin::StyleLine}},
     kAbsent,
     kAbsent,
     "",
     -99,
     -99},
    {"DatabaseAwayWithEmptyCacheFiles",
     [](Seeding& t) {
         // The files exist but hold nothing. The lookup fails as it does without files, and it
         // must leave the empty files in place.
         t.SeedCache("GBX-100", "", "");
         t.CutDatabase();
     },
     L"GBX-100",
     0,
     {{L"Cache file empty\n", PrWin::StyleWarning}},
     kUnchanged,
     kUnchanged,
     "",
     -99,
     -99},
    {"DatabaseAwayWithoutVersionLines",
     [](Seeding& t) {
         // The general file is complete but for its version line. That alone makes the pair
         // unusable: the result is 0, the lake stays empty and no version is published.
         t.SeedCache("GBX-100", Replaced(Golden("General.sea"), "GeneralDbVersion: 6\r\n", ""), Golden("GBX-100.sea"));
         t.CutDatabase();
     },
     L"GBX-100",
     0,
     {{L"Cache file empty\n", PrWin::StyleWarning}},
     kUnchanged,
     kUnchanged,
     "",
     -99,
     -99},
    {"DatabaseAwayWithAnUnreadableCacheFile",
     [](Seeding& t) {
         // The bytes 0xFF and 0xFE occur in no valid UTF-8 text, so the file cannot be decoded.
         // With the database away nothing can replace it, and the alarm is followed by the warning
         // for an empty cache.
         t.SeedCache("GBX-100", Golden("General.sea"), "\xef\xbb\xbfkey: \xff\xfe broken\r\n");
         t.CutDatabase();
     },
     L"GBX-100",
     0,
     {{L"Unable to read cache file '", PrWin::StyleAlarm}, {L"Cache file empty\n", PrWin::StyleWarning}},
     kUnchanged,
     kUnchanged,
     "",
     -99,
     -99},
    {"AnUnreadableCacheFileIsWrittenAgainFromTheDatabase",
     [](Seeding& t) { t.SeedCache("GBX-100", Golden("General.sea"), "\xef\xbb\xbfkey: \xff\xfe broken\r\n"); },
     L"GBX-100",
     1,
     {{L"Unable to read cache file '", PrWin::StyleAlarm}},
     kUnchanged,
     "GBX-100.sea",
     nullptr,
     6,
     5},
    {"AnUnknownTypeFails",
     {},
     L"GBX-999",
     0,
     {{L"Candidate not found\n", PrWin::StyleWarning}},
     kAbsent,
     kAbsent,
     "",
     -99,
     -99},
    {"GeneralDataAloneCarriesTheirVersion",
     {},
     L"",
     1,
     {{L"General version is 6, Candidate version is -1\n", PrWin::StyleLine}},
     "General.sea",
     kAbsent,
     nullptr,
     6,
     -1},
    {"AnotherTypeOfTheSameDatabase",
     {},
     L"Bench Type",
     1,
     {},
     "General.sea",
     "Bench Type.sea",
     "Bench Type.lake",
     6,
     2},
    {"ATestBenchThatTheDataDoNotList",
     [](Seeding&) { CSeaBase::ApplicationSea()->LookupSetString(L"PlatformName", L"Bench C"); },
     L"GBX-100",
     0,
     {{L"Test bench 'Bench C' not found in candidate sea\n", PrWin::StyleAlarm}},
     "General.sea",
     nullptr,
     nullptr,
     -99,
     -99},
};

class LookupCases : public Seeding {};

// Prepares the case, records the cache files, runs one lookup and then compares result, reports,
// files, lake and published versions. The checks are EXPECTs, so one wrong part does not hide the
// others.
TEST_P(LookupCases, ResultReportsCacheFilesLakeAndVersions) {
    // Case numbers start at 1, array indexes at 0.
    const Case& c = kCases[CaseNumber() - 1];
    SCOPED_TRACE(c.name);
    if (c.prepare)
        c.prepare(*this);
    // A lookup without a type has no file name of its own, so the GBX-100 file stands in, and the
    // row expects it to be absent.
    const CString typeFile = Cache(c.type[0] != 0 ? CString(c.type) : CString(L"GBX-100"));
    // Read after the preparation and before the lookup, so that kUnchanged means unchanged by the
    // lookup and not by the seeding.
    const std::string generalBefore = Bytes(Cache(L"General"));
    const std::string typeBefore = Bytes(typeFile);

    EXPECT_EQ(Lookup(c.type), c.result);

    // Comparing with a vector of one style demands that the fragment occurs exactly once. Reports
    // that the row does not list are not checked.
    for (const auto& [fragment, style] : c.reports)
        EXPECT_EQ(StylesOf(fragment), std::vector<PrWin::Style>{style}) << platform::ToUtf8(fragment);
    // Null is tested first, then the two constants by address; what remains is the name of a
    // golden file.
    const auto check = [](const char* expected, const CString& path, const std::string& before) {
        if (expected == nullptr) {
            return;
        } else if (expected == kUnchanged) {
            EXPECT_EQ(Bytes(path), before) << platform::ToUtf8(path);
        } else if (expected == kAbsent) {
            EXPECT_FALSE(std::filesystem::exists(platform::ToUtf8(path))) << platform::ToUtf8(path);
        } else {
            EXPECT_EQ(Bytes(path), Golden(expected)) << platform::ToUtf8(path);
        }
    };
    check(c.general, Cache(L"General"), generalBefore);
    check(c.typeFile, typeFile, typeBefore);
    // A name asks for that golden text, an empty string for an empty lake, and null for no check.
    if (c.lake != nullptr && c.lake[0] != 0) {
        EXPECT_EQ(ParameterLakeText(), Golden(c.lake));
    } else if (c.lake != nullptr) {
        EXPECT_TRUE(CParameterLake::Lake().empty()) << "a failed lookup leaves the parameter lake alone";
    }
    EXPECT_EQ(Published(L"GeneralDbVersion"), c.generalVersion);
    EXPECT_EQ(Published(L"CandidateDbVersion"), c.typeVersion);
    // Every text of the lookup names it.
    for (const auto& report : m_reports.Reports()) {
        // Limits the prefix check to the reports about versions; rfind with position 0 is true
        // only at the very start of the text.
        if (report.category == PrWin::CatParameterDataBase &&
            report.text.find(L"General version") != std::wstring::npos) {
            EXPECT_EQ(report.text.rfind(L"CParameterDataBaseInterfaceModule::OnLookupCandidateDatabase(): ", 0), 0u);
        }
    }
}

// Each case runs on both servers. The range excludes its end, hence the + 1: 15 rows give the
// numbers 1 to 15.
INSTANTIATE_TEST_SUITE_P(Cases, LookupCases,
                         ::testing::Combine(::testing::Values(Backend::Sqlite, Backend::Postgres),
                                            ::testing::Range(1, static_cast<int>(std::size(kCases)) + 1)),
                         LookupParamName);

}  // namespace
