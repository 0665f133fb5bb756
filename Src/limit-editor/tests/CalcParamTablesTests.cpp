// The calculation-parameter tables of both layouts against the model of
// testdata/calc_param_tables.py, the polygon usage, and the three edits read back with sqlite3.

#include "KestrimTestSupport.h"

#include "limit-editor/IpCalcParamTables.h"

#include "platform/core/UiLanguage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace kestrimtest {
namespace {

// The script has two commands: "write" adds the tables to a fixture database, and "model" reads
// such a database and prints the lines that Dump has to reproduce.
const std::string kScript = platform::testing::TreePath(KESTRIM_TESTDATA "/calc_param_tables.py");

// Replaces the edit dialog by a callback, so a test decides through m_edit what the user would
// have entered and can look at the requests afterwards. The replacement is static and shared by
// all documents, which is why SetUp and TearDown have to stay paired.
class CalcParamTables : public KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        // The callback captures this fixture, so it must not stay installed longer than the
        // fixture lives. The callback it replaces is returned here and put back in TearDown.
        m_previousEdit = CIpCalcParamTables::InstallEditDialog([this](CIpCalcParamTables::EditRequest& request) {
            m_requests.push_back(request);
            // The id is copied while the request's entry still exists; a request for an
            // instrument's definition has no entry and is noted as -1.
            m_requestIds.push_back(request.entry ? request.entry->IpParamId : -1);
            // Without an m_edit the default answer acts like a cancelled dialog: the request is
            // recorded, but nothing is written.
            return m_edit ? m_edit(request) : CIpCalcParamTables::EditAnswer{};
        });
    }
    void TearDown() override {
        CIpCalcParamTables::InstallEditDialog(std::move(m_previousEdit));
        KestrimTest::TearDown();
    }

    // Writes a fixture of the given layout, names the file after it and lets the script add the
    // calculation-parameter tables. The script's error output is merged into its normal output so
    // that a failure shows its reason. EXPECT is used because ASSERT can't be used in a function
    // that returns a value.
    std::string Write(const char* kind) {
        const std::string db = WriteFixture(kind, std::string(kind) + ".mdb");
        std::string output;
        EXPECT_EQ(platform::testing::RunCommand("python3 " + platform::testing::ShellQuoted(kScript) + " write " +
                                                    platform::testing::ShellQuoted(db) + " " + kind + " 2>&1",
                                                output),
                  0)
            << output;
        return db;
    }

    // Runs the independent reader on the same database file. Its output is split into lines, so a
    // failed comparison points at the differing record rather than at one long text.
    std::vector<std::string> Model(const std::string& db) {
        std::string output;
        EXPECT_EQ(platform::testing::RunCommand("python3 " + platform::testing::ShellQuoted(kScript) + " model " +
                                                    platform::testing::ShellQuoted(db) + " 2>&1",
                                                output),
                  0)
            << output;
        std::vector<std::string> lines;
        std::istringstream stream(output);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }

    // What the tables hold, in the model's lines.
    std::vector<std::string> Dump(CIpCalcParamTables& tables, seatest::ReportRecorder& reports) {
        std::vector<std::string> lines;
        // The current layout is asked for first; "none" remains only when neither layout is found.
        lines.push_back(std::string("layout ") + (tables.CurrentLayout()        ? "current"
                                                  : tables.OlderLayoutPresent() ? "older"
                                                                                : "none"));
        for (const CInstrCalcParamDef* definition : tables.Definitions()) {
            std::string ids;
            for (const int id : definition->ParamIds)
                ids += (ids.empty() ? "" : ",") + std::to_string(id);
            // The ids are joined by commas in ascending order, as the set holds them: 0, 8, 10 and
            // 31 become "0,8,10,31".
            lines.push_back("def " + std::to_string(definition->InstrumentId) + " " + ids + " " +
                            Narrow(definition->ValueTableName));
        }
        // The pairs hold pointers so that both lists go through one loop without being copied;
        // general entries come before specific ones, as the comparison with the model depends on
        // the order of lines.
        for (const auto& [kind, list] :
             {std::pair{"general ", &tables.GeneralEntries()}, std::pair{"specific ", &tables.SpecificEntries()}})
            for (const CIpParamEntry* entry : *list) {
                std::string line = kind;
                for (const int id : {entry->InstrumentId, entry->IpParamId, entry->KeyRowId, entry->ModeId,
                                     entry->TypeId, entry->BenchId})
                    line += std::to_string(id) + " ";
                std::string values;
                for (const CCalcParamValue* value : entry->Values) {
                    // Each value points back to its entry. Since records are reused between loads,
                    // a stale owner would be easy to leave behind, so it is checked here for the
                    // values of both lists.
                    EXPECT_EQ(value->Owner, entry);
                    const std::string text = Narrow(value->Text);
                    // Values are joined as id=text with semicolons. A text of 20 or more
                    // characters is replaced by its length, so one of 10000 characters appears as
                    // "<10000>" and keeps the lines readable.
                    values += (values.empty() ? "" : ";") + std::to_string(value->Id) + "=" +
                              (text.size() < 20 ? text : "<" + std::to_string(text.size()) + ">");
                }
                lines.push_back(line + values);
            }
        for (const auto& [name, map] :
             {std::pair{"users ", &tables.PolygonUsers()}, std::pair{"sources ", &tables.PolygonSources()}})
            for (const auto& [polygon, pairs] : *map) {
                // A polygon may have a key in the map with no pairs left under it; it counts as
                // unused and gets no line.
                if (pairs.empty())
                    continue;
                std::string line = name + std::to_string(polygon);
                for (const auto& [a, b] : pairs)
                    line += " " + std::to_string(a) + "/" + std::to_string(b);
                lines.push_back(line);
            }
        // Only the number of warnings is compared. They arise while the document loads, so the
        // recorder passed in has to exist before the document is opened.
        lines.push_back("warnings " +
                        std::to_string(reports.Containing(L"don't know which CalcParameterId is column").size()));
        return lines;
    }

    // The records of the requests are the edits' own copies, gone after the edit.
    std::vector<CIpCalcParamTables::EditRequest> m_requests;
    std::vector<int> m_requestIds;
    // What the user does in the dialog: the callback changes the request's entry or definition in
    // place and returns the answer. In the tests here a new name goes into the answer's fourth
    // field, with the third set to true.
    std::function<CIpCalcParamTables::EditAnswer(CIpCalcParamTables::EditRequest&)> m_edit;

private:
    CIpCalcParamTables::EditDialog m_previousEdit;
};

TEST_F(CalcParamTables, BothLayoutsHoldWhatTheModelReads) {
    for (const char* kind : {"current", "older"}) {
        SCOPED_TRACE(kind);
        // A recorder for each layout, made before the document opens, so the warnings of the first
        // layout are not counted again for the second.
        seatest::ReportRecorder reports;
        const std::string db = Write(kind);
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        CIpCalcParamTables& tables = document.CalcParamTables();
        EXPECT_EQ(Dump(tables, reports), Model(db));
        document.OnCloseDocument();
    }
}

TEST_F(CalcParamTables, TheLoadsOwnFindings) {
    const std::string db = Write("older");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CIpCalcParamTables& tables = document.CalcParamTables();
    // "StdDev" of a float column, the signed 16-bit value of a SMALLINT 70000.
    const CIpParamEntry* entry = tables.FindEntryByRow(1, 1003);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->FindValue(15), nullptr);
    EXPECT_TRUE(entry->FindValue(15)->FromFloat);
    EXPECT_FLOAT_EQ(entry->FindValue(15)->FloatValue, 0.1f);
    // 70000 does not fit into 16 bits: 70000 - 65536 = 4464, which is what the signed 16-bit
    // reading leaves.
    EXPECT_EQ(entry->FindValue(0)->IntValue, 4464);
    // The value table of the other instrument is found under its later name; the 300 columns
    // gave 250 warnings (the rest were not looked at).
    EXPECT_EQ(Narrow(tables.FindInstrDef(2001)->ValueTableName), "ValOrder");
    // The count has to be exactly 250: fewer would mean that the search stopped early, more that
    // the limit on columns no longer holds.
    EXPECT_EQ(m_reports.Containing(L"ValOrder (for Order [2001]): don't know").size(), 250u);
    EXPECT_FALSE(m_reports.Containing(L"column Unknown [4]").empty());
    // Older entries cannot be edited: the dialog is shown read-only and nothing is written.
    m_edit = [](CIpCalcParamTables::EditRequest&) { return CIpCalcParamTables::EditAnswer{true, true, false, {}}; };
    CIpParamEntry* general = tables.GeneralEntries().front();
    EXPECT_FALSE(tables.EditGeneralEntry(*general));
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_FALSE(m_requests[0].editable);
    EXPECT_FALSE(tables.DuplicateEntry(*general));
    // No working copy was opened, so the refused edits did not even begin to write.
    EXPECT_FALSE(document.WorkingCopyOpen());
}

TEST_F(CalcParamTables, ReloadingTakesTheRecordsOfThePools) {
    const std::string db = Write("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CIpCalcParamTables& tables = document.CalcParamTables();
    // These count the records ever made, not those in use. They must not grow on a second load of
    // the same data, because the records of the first load are taken from the pools again. Entry
    // pointers should therefore be fetched anew after a load.
    const size_t entries = tables.EntriesMade(), values = tables.ValuesMade();
    // A load inside a session of the caller leaves that session open.
    ASSERT_TRUE(document.Connection()->StartSession());
    // Load uses a session of its own inside the caller's. The use count has to be the same
    // afterwards, or the caller's later EndSession would no longer match its StartSession.
    const int uses = document.Connection()->SessionUses();
    ASSERT_TRUE(tables.Load());
    EXPECT_EQ(document.Connection()->SessionUses(), uses);
    document.Connection()->EndSession();
    EXPECT_EQ(tables.EntriesMade(), entries);
    EXPECT_EQ(tables.ValuesMade(), values);
    EXPECT_EQ(tables.GeneralEntries().size(), 4u);
    // An entry's properties reach the views through the container and hint 8.
    std::vector<int> hints;
    // The handler is set only after opening and reloading, so the list holds just the hints of the
    // call below and can be compared exactly.
    document.SetUpdateHandler([&](int hint) { hints.push_back(hint); });
    document.ShowCalcParamProperties(tables.GeneralEntries()[1]);
    EXPECT_EQ(hints, std::vector<int>{8});
    EXPECT_EQ(document.CalcParamContainer().Entry, tables.GeneralEntries()[1]);
}

TEST_F(CalcParamTables, APolygonIsUsedByTheQuantitiesOfItsUsersAndSources) {
    const std::string db = Write("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CIpCalcParamTables& tables = document.CalcParamTables();
    CQIdx8Set keys;
    ASSERT_TRUE(tables.GetPolygonUsage(11, keys));
    // Position 4 of the key holds the instrument parameter: polygon 11 is used by 77 and 78, and
    // the measured types of both are collected as well.
    EXPECT_EQ(keys.ElementSet(4), (std::set<int>{77, 78}));
    EXPECT_EQ(keys.TypeSet(), (std::set<int>{1, 4}));
    // The same set is passed again on purpose. The call replaces its contents: for polygon 10 only
    // 78 may remain, not the 77 left from the call before.
    ASSERT_TRUE(tables.GetPolygonUsage(10, keys));
    EXPECT_EQ(keys.ElementSet(4), (std::set<int>{78}));
    EXPECT_EQ(keys.TypeSet(), (std::set<int>{4}));
    // A polygon without users gives false and an invalid set, so a caller can't mistake the
    // earlier result for its own.
    EXPECT_FALSE(tables.GetPolygonUsage(12, keys));
    EXPECT_FALSE(keys.valid());
}

// Selecting a parameter polygon (usage 0) selects the measured quantities of the calculation
// parameters that use it, and the limit table is told to show them.
TEST_F(CalcParamTables, SelectingAParameterPolygonSelectsTheQuantitiesOfItsUsers) {
    const std::string db = Write("current");
    // The polygons themselves are added before the document opens, both with usage 0, so that they
    // can be selected as parameter polygons.
    Rows(db, "CREATE TABLE IpPolygonProperty (Id INTEGER PRIMARY KEY, RotorId INTEGER, Usage INTEGER);"
             "INSERT INTO IpPolygonProperty VALUES (10, 0, 0), (11, 0, 0);"
             "CREATE TABLE IpPolygonValue (Id INTEGER, Nr INTEGER, x REAL, y REAL, PRIMARY KEY (Id, Nr));"
             "INSERT INTO IpPolygonValue VALUES (10, 1, 0, 1), (10, 2, 50, 2), (11, 1, 0, 3);");
    CKestrimDoc document;
    std::vector<std::string> calls;
    document.SetPaneCall(
        [&](const wchar_t* call, int argument) { calls.push_back(Narrow(call) + " " + std::to_string(argument)); });
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    struct Case {
        int polygon;
        std::set<int> parameters;
        std::set<int> types;
    } const cases[] = {{11, {-1}, {1, 4}}, {10, {78}, {4}}};
    // Polygon 11's users measure both instrument parameters of the limits: the completed set
    // holds the level as "any" (-1).
    ASSERT_EQ(document.AllLimitKeys().ElementSet(4), (std::set<int>{77, 78}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.polygon);
        // Calls from opening the document or from the previous polygon would otherwise satisfy the
        // search for "SyncLimitTable 0" below.
        calls.clear();
        document.SelectPolygon(CKestrimDoc::KindParameterPolygons, c.polygon);
        EXPECT_EQ(document.CurrentPolygon().ItemId(), c.polygon);
        EXPECT_EQ(document.CurrentPolygon().ClavisData()[4], 0);
        EXPECT_EQ(document.SelectedKeys().ElementSet(4), c.parameters);
        EXPECT_EQ(document.SelectedKeys().TypeSet(), c.types);
        // Searched for rather than compared as a whole list, since selecting may lead to other
        // pane calls too.
        EXPECT_NE(std::find(calls.begin(), calls.end(), "SyncLimitTable 0"), calls.end());
    }
    EXPECT_TRUE(m_reports.Containing(L"not available").empty());
}

// Choosing a calculation parameter in the navigation pane selects the measured quantities of its
// instrument parameter and of the one its sub-parameter 8 names (77 names 78), and leaves the
// polygon inactive.
TEST_F(CalcParamTables, ChoosingACalculationParameterSelectsTheQuantitiesOfItsInstrumentParameters) {
    const std::string db = Write("current");
    CKestrimDoc document;
    std::vector<std::string> calls;
    document.SetPaneCall(
        [&](const wchar_t* call, int argument) { calls.push_back(Narrow(call) + " " + std::to_string(argument)); });
    std::vector<int> hints;
    document.SetUpdateHandler([&](int hint) { hints.push_back(hint); });
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    struct Case {
        int parameter;
        std::set<int> parameters;
        std::set<int> types;
    } const cases[] = {{77, {-1}, {1, 4}}, {78, {78}, {4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        CIpParamEntry* entry = nullptr;
        for (CIpParamEntry* candidate : document.CalcParamTables().GeneralEntries())
            if (candidate->IpParamId == c.parameter)
                entry = candidate;
        // Without this stop a missing parameter would lead to a null pointer being read in the
        // next line.
        ASSERT_NE(entry, nullptr);
        // A navigation key of eight positions, where -1 leaves a position open: only the
        // instrument at 1 and the instrument parameter at 4 are given.
        const int key[8] = {-1, entry->InstrumentId, -1, -1, c.parameter, -1, -1, -1};
        calls.clear();
        hints.clear();
        document.SelectCalcParameter(entry, key);
        EXPECT_EQ(document.CalcParamContainer().Entry, entry);
        // The container now shows a calculation parameter, so a polygon chosen earlier must not
        // remain the active object.
        EXPECT_FALSE(document.PolygonActive());
        EXPECT_EQ(document.SelectedKeys().ElementSet(4), c.parameters);
        EXPECT_EQ(document.SelectedKeys().TypeSet(), c.types);
        EXPECT_NE(std::find(calls.begin(), calls.end(), "SyncLimitTable 0"), calls.end());
        EXPECT_NE(std::find(hints.begin(), hints.end(), 8), hints.end());
        // Reading the last hint of an empty list would be undefined, so the test stops here if
        // there was none.
        ASSERT_FALSE(hints.empty());
        // The order matters: hint 8 for the properties comes somewhere before, and hint 7 has to
        // be the last one sent for this choice.
        EXPECT_EQ(hints.back(), 7);
    }
}

TEST_F(CalcParamTables, ADefinitionIsWrittenWithItsNewIds) {
    const std::string db = Write("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CIpCalcParamTables& tables = document.CalcParamTables();
    CInstrCalcParamDef& definition = *tables.FindInstrDef(1003);
    // A reported change that leaves the ids as they are writes nothing.
    m_edit = [](CIpCalcParamTables::EditRequest&) { return CIpCalcParamTables::EditAnswer{true, true, false, {}}; };
    // The result says whether something was written, not whether the dialog was confirmed, so an
    // unchanged set of ids gives false.
    EXPECT_FALSE(tables.EditInstrumentCalcParams(definition, true));
    EXPECT_FALSE(document.WorkingCopyOpen());
    // Swaps 7 for 31, turning the ids 0, 7, 8 and 10 into 0, 8, 10 and 31.
    m_edit = [](CIpCalcParamTables::EditRequest& request) {
        request.definition->ParamIds.erase(7);
        request.definition->ParamIds.insert(31);
        return CIpCalcParamTables::EditAnswer{true, true, false, {}};
    };
    // With false as the second argument the same change is dropped: the call reports no write, and
    // the next one still finds 7 to remove.
    EXPECT_FALSE(tables.EditInstrumentCalcParams(definition, false));
    EXPECT_TRUE(tables.EditInstrumentCalcParams(definition, true));
    EXPECT_TRUE(m_requests.back().editable);
    EXPECT_EQ(definition.ParamIds, (std::set<int>{0, 8, 10, 31}));
    // The rows are numbered anew from 1 in ascending order of the ids, so removing 7 leaves no gap
    // in Nr.
    EXPECT_EQ(Rows(db, "SELECT * FROM InstrCalcParameter WHERE InstrumentId = 1003 ORDER BY Nr"),
              (std::vector<std::string>{"1003|1|0", "1003|2|8", "1003|3|10", "1003|4|31"}));
    // The other instrument's four rows must survive, because writing a definition may only touch
    // the rows of its own instrument.
    EXPECT_EQ(One(db, "SELECT COUNT(*) FROM InstrCalcParameter WHERE InstrumentId = 2001"), "4");
}

TEST_F(CalcParamTables, AnEntryIsWrittenWithinItsDefinitionAndRenamed) {
    const std::string db = Write("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CIpCalcParamTables& tables = document.CalcParamTables();
    CIpParamEntry& entry = *tables.FindGeneralEntry(17, -1);
    m_edit = [](CIpCalcParamTables::EditRequest& request) {
        // The text contains a quote and a second statement. It has to be stored as plain data,
        // character for character, and the table must still exist afterwards.
        request.entry->GetOrAddValue(1)->SetText(L"O'Neil'); DROP TABLE IpCalcParameter; --");
        // An empty text is still a value: it gets a row, seen below as "31|", instead of being
        // left out.
        request.entry->GetOrAddValue(31)->SetText(L"");
        return CIpCalcParamTables::EditAnswer{true, true, true, L"Base 'new'"};
    };
    ASSERT_TRUE(tables.EditGeneralEntry(entry));
    // Only values whose parameter belongs to the instrument's definition are written, so parameter
    // 5 has no row here although the entry holds it.
    EXPECT_EQ(Rows(db, "SELECT CalcParamId, Val FROM IpCalcParameter WHERE IpParamId = 17 ORDER BY rowid"),
              (std::vector<std::string>{"0|2", "1|O'Neil'); DROP TABLE IpCalcParameter; --", "31|"}));
    EXPECT_EQ(One(db, "SELECT Name FROM InstrumentParam WHERE Id = 17"), "Base 'new'");
    // The name service has to follow the rename at once, without a reload; otherwise the lists
    // would go on showing the old name.
    EXPECT_EQ(Narrow(document.IdNameService().GetName(4, 17)), "Base 'new'");
    // The value outside the definition stays in memory.
    ASSERT_NE(entry.FindValue(5), nullptr);
    EXPECT_EQ(Narrow(entry.FindValue(31)->Text), "");
    // The edit works on a copy of the entry. When the values are taken over, their owner has to
    // become the entry in the tables, as the copy is gone after the edit.
    EXPECT_EQ(entry.FindValue(1)->Owner, &entry);
}

TEST_F(CalcParamTables, AFailedEditChangesNeitherTheDatabaseNorTheMemory) {
    const std::string db = Write("current");
    // A trigger makes one insert fail in the middle of writing. The edit changes parameter 0 while
    // the trigger refuses 31, so the entry's other values are written too and rows already stored
    // have to be rolled back.
    Rows(db, "CREATE TRIGGER refuse BEFORE INSERT ON IpCalcParameter WHEN NEW.CalcParamId = 31 "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Rows(db, "CREATE TRIGGER refuse2 BEFORE INSERT ON InstrCalcParameter WHEN NEW.CalcParamId = 31 "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CIpCalcParamTables& tables = document.CalcParamTables();
    const std::vector<std::string> before = Rows(db, "SELECT * FROM IpCalcParameter ORDER BY rowid");
    const std::vector<std::string> definitions = Rows(db, "SELECT * FROM InstrCalcParameter ORDER BY rowid");
    CIpParamEntry& entry = *tables.FindGeneralEntry(78, -1);
    m_edit = [](CIpCalcParamTables::EditRequest& request) {
        // One callback serves both kinds of edit: an entry request carries an entry, a definition
        // request has none and carries the definition instead.
        if (request.entry)
            request.entry->GetOrAddValue(0)->SetText(L"5");
        else
            request.definition->ParamIds.insert(31);
        return CIpCalcParamTables::EditAnswer{true, true, false, {}};
    };
    EXPECT_FALSE(tables.EditGeneralEntry(entry));
    // The entry had no value for parameter 0 before. Finding none now shows that the change stayed
    // in the edit's copy and was not taken over before the write succeeded.
    EXPECT_EQ(entry.FindValue(0), nullptr);
    CInstrCalcParamDef& definition = *tables.FindInstrDef(1003);
    EXPECT_FALSE(tables.EditInstrumentCalcParams(definition, true));
    EXPECT_EQ(definition.ParamIds.count(31), 0u);
    // Ordering by rowid also compares the order of the rows, so rows deleted and inserted again in
    // another order would be noticed, not just missing ones.
    EXPECT_EQ(Rows(db, "SELECT * FROM IpCalcParameter ORDER BY rowid"), before);
    EXPECT_EQ(Rows(db, "SELECT * FROM InstrCalcParameter ORDER BY rowid"), definitions);
    // The database's own message has to reach the user's reports; a bare false would not explain
    // why nothing was saved.
    EXPECT_FALSE(m_reports.Containing(L"refused").empty());
}

TEST_F(CalcParamTables, AnEntryWithoutDefinitionIsRefused) {
    const std::string db = Write("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CIpCalcParamTables& tables = document.CalcParamTables();
    CIpParamEntry& entry = *tables.FindGeneralEntry(55, -1);
    // The callback confirms a change to "4", so the unchanged "3abc" in the database and in memory
    // below is due to the refusal and not to a cancelled dialog.
    m_edit = [](CIpCalcParamTables::EditRequest& request) {
        request.entry->GetOrAddValue(0)->SetText(L"4");
        return CIpCalcParamTables::EditAnswer{true, true, false, {}};
    };
    // The warning in the user's language, each time one of the two edits is refused.
    const struct {
        LANGID language;
        const wchar_t* warning;
    } cases[] = {{0x0407, L"Instrument -1 hat keine Definition seiner Rechenparameter; es wurde nichts geschrieben."},
                 {0x0409, L"Instrument -1 has no definition of its calculation parameters; nothing was written."}};
    for (const auto& c : cases) {
        ::SetThreadUILanguage(c.language);
        EXPECT_FALSE(tables.EditGeneralEntry(entry));
        EXPECT_FALSE(tables.DuplicateEntry(entry));
        EXPECT_EQ(Rows(db, "SELECT CalcParamId, Val FROM IpCalcParameter WHERE IpParamId = 55"),
                  (std::vector<std::string>{"0|3abc"}));
        EXPECT_EQ(Narrow(entry.FindValue(0)->Text), "3abc");
        // Two reports per language, one from the edit and one from the duplicate. The recorder
        // keeps the reports of both passes, but the texts differ, so each search counts only its
        // own language.
        EXPECT_EQ(m_reports.Containing(c.warning).size(), 2u) << std::hex << c.language;
    }
}

TEST_F(CalcParamTables, ADuplicateTakesTheNextFreeIdAndTheNameWithItsSuffix) {
    const std::string db = Write("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CIpCalcParamTables& tables = document.CalcParamTables();
    CIpParamEntry& entry = *tables.FindGeneralEntry(17, -1);
    // Cancelled: nothing written.
    EXPECT_FALSE(tables.DuplicateEntry(entry));
    ASSERT_EQ(m_requests.size(), 1u);
    // The name can be entered when duplicating, but not when editing an existing entry in the same
    // way; a callback can tell the two requests apart by this.
    EXPECT_TRUE(m_requests[0].nameEnabled);
    // The suggestion is the original's name with a counter: "Base" becomes "Base (2)".
    EXPECT_EQ(Narrow(m_requests[0].name), "Base (2)");
    // The copy already carries its new id while the dialog is shown. Cancelling doesn't use it up:
    // the confirmed duplicate below gets 20 again.
    EXPECT_EQ(m_requestIds[0], 20);
    EXPECT_FALSE(document.WorkingCopyOpen());
    m_edit = [](CIpCalcParamTables::EditRequest& request) {
        request.name = L"Base copy";
        return CIpCalcParamTables::EditAnswer{true, true, true, L"Base copy"};
    };
    ASSERT_TRUE(tables.DuplicateEntry(entry));
    // The new instrument parameter takes over the instrument and the evaluation mode of 17; only
    // the id and the name differ.
    EXPECT_EQ(One(db, "SELECT Id || '|' || InstrumentId || '|' || Name || '|' || EvalMode FROM InstrumentParam "
                      "WHERE Id = 20"),
              "20|2001|Base copy|2");
    // The length is compared instead of the text, because the value of parameter 1 has 10000
    // characters and has to be copied without being cut.
    EXPECT_EQ(Rows(db, "SELECT CalcParamId, length(Val) FROM IpCalcParameter WHERE IpParamId = 20 ORDER BY rowid"),
              (std::vector<std::string>{"0|1", "1|10000"}));
    const CIpParamEntry* copy = tables.FindGeneralEntry(20, -1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->InstrumentId, 2001);
    // Parameter 5 lies outside the definition: the copy in memory has it, but the query above
    // shows no row for it.
    EXPECT_NE(copy->FindValue(5), nullptr);
    // The maps in memory are extended along with the database, so the new entry can be found
    // without another load.
    EXPECT_EQ(tables.InstrumentParamMap().at(20), 2001);
    EXPECT_EQ(Narrow(document.IdNameService().GetName(4, 20)), "Base copy");
}

// The three edits on both servers, read back by the server's own client and by a new load.
class CalcParamEditsOnServers : public CalcParamTables, public ::testing::WithParamInterface<platform::db::Backend> {
protected:
    // Reads through the server's own client and not through the document's connection, so a change
    // that was never committed would not show up.
    std::vector<std::string> Client(const std::wstring& sql) {
        std::vector<std::string> rows;
        for (const std::wstring& row : platform::db::testing::ClientRows(m_database, sql))
            rows.push_back(Narrow(CString(row.c_str())));
        return rows;
    }

    // A test database of the backend under test, made for each test case and held for as long as
    // the fixture lives.
    platform::db::testing::TestDatabase m_database{GetParam()};
};

TEST_P(CalcParamEditsOnServers, TheThreeEditsAreWrittenAndReadAgain) {
    // The document opens a project file that leads to the server's database; the tables written by
    // Write serve only as its source data.
    const CString project = ProjectFile(m_database, Write("current"), m_folder.File("Project.ksmp"));
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(project));
    CIpCalcParamTables& tables = document.CalcParamTables();
    ASSERT_TRUE(tables.CurrentLayout());
    // The three edits are told apart by their requests: one with a definition is the instrument's,
    // one without a name field is the edit of an entry, and what remains is the duplicate, which
    // accepts the suggested name. The definition has to be tested first.
    m_edit = [](CIpCalcParamTables::EditRequest& request) {
        if (request.definition) {
            request.definition->ParamIds.erase(7);
            request.definition->ParamIds.insert(31);
            return CIpCalcParamTables::EditAnswer{true, true, false, {}};
        }
        if (!request.nameEnabled) {
            request.entry->GetOrAddValue(1)->SetText(L"O'Neil'); DROP TABLE \"IpCalcParameter\"; --");
            return CIpCalcParamTables::EditAnswer{true, true, true, L"Base 'new'"};
        }
        return CIpCalcParamTables::EditAnswer{true, true, true, request.name};
    };
    ASSERT_TRUE(tables.EditInstrumentCalcParams(*tables.FindInstrDef(1003), true));
    ASSERT_TRUE(tables.EditGeneralEntry(*tables.FindGeneralEntry(17, -1)));
    // Duplicated after the edit on purpose: the copy has to take the new text and the new name, so
    // "Base 'new'" leads to "Base 'new' (2)".
    ASSERT_TRUE(tables.DuplicateEntry(*tables.FindGeneralEntry(17, -1)));
    // The names are quoted because PostgreSQL turns unquoted names into lower case and would not
    // find these tables and columns.
    EXPECT_EQ(Client(L"SELECT \"Nr\", \"CalcParamId\" FROM \"InstrCalcParameter\" WHERE \"InstrumentId\" = 1003 "
                     L"ORDER BY \"Nr\""),
              (std::vector<std::string>{"1|0", "2|8", "3|10", "4|31"}));
    // 42 is the length of the text entered above, from the first letter to the two dashes, so
    // nothing was lost or doubled at its quotes. Entry 20 shows the same length because it was
    // copied from the edited entry.
    EXPECT_EQ(Client(L"SELECT \"IpParamId\", \"CalcParamId\", length(\"Val\") FROM \"IpCalcParameter\" "
                     L"WHERE \"IpParamId\" IN (17, 20) ORDER BY \"IpParamId\", \"CalcParamId\""),
              (std::vector<std::string>{"17|0|1", "17|1|42", "20|0|1", "20|1|42"}));
    EXPECT_EQ(Client(L"SELECT \"Id\", \"Name\", \"EvalMode\" FROM \"InstrumentParam\" WHERE \"Id\" IN (17, 20) "
                     L"ORDER BY \"Id\""),
              (std::vector<std::string>{"17|Base 'new'|2", "20|Base 'new' (2)|2"}));
    // The load replaces what the edits left in memory, so the checks below see only what was
    // really stored.
    ASSERT_TRUE(tables.Load());
    EXPECT_EQ(tables.FindInstrDef(1003)->ParamIds, (std::set<int>{0, 8, 10, 31}));
    ASSERT_NE(tables.FindGeneralValue(20, -1, 1), nullptr);
    EXPECT_EQ(Narrow(tables.FindGeneralValue(20, -1, 1)->Text), "O'Neil'); DROP TABLE \"IpCalcParameter\"; --");
    // The value of parameter 5 lay outside the definition and was never written for the copy, so
    // it is gone after the load.
    EXPECT_EQ(tables.FindGeneralValue(20, -1, 5), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Servers, CalcParamEditsOnServers,
                         ::testing::Values(platform::db::Backend::Sqlite, platform::db::Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
}  // namespace kestrimtest

namespace kestrimtest {
namespace {

// A value-table name comes from a row of InstrumentProperty: only a plain table name is read.
TEST_F(CalcParamTables, AValueTableNameIsOnlyAPlainTableName) {
    // A name with a schema prefix, and two that close a quoted or bracketed name and go on with
    // another statement. None is a plain table name, so none may reach a query.
    for (const char* name : {"main.ValRms", "ValRms\"; DROP TABLE \"GrexKeyP", "ValRms]; DROP TABLE [GrexKeyP"}) {
        SCOPED_TRACE(name);
        seatest::ReportRecorder reports;
        const std::string db = Write("older");
        // The name is placed directly into the statement, which works because none of the three
        // contains a single quote.
        Rows(db, "UPDATE InstrumentProperty SET Text = '" + std::string(name) + "' WHERE InstrumentId = 1003");
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        CIpCalcParamTables& tables = document.CalcParamTables();
        ASSERT_NE(tables.FindEntryByRow(1, 1003), nullptr);
        // The entry itself is still made from its row; only its values are missing, since their
        // table is treated as not found.
        EXPECT_TRUE(tables.FindEntryByRow(1, 1003)->Values.empty());
        EXPECT_EQ(
            reports.Containing((L"Table " + Wide(name) + L" (for instrument RMS [1003]) not found").GetString()).size(),
            1u);
        // The table named in two of the texts still exists with its five rows, so no part of the
        // name was run as a statement.
        EXPECT_EQ(One(db, "SELECT COUNT(*) FROM GrexKeyP"), "5");
        // The document is closed before its file is removed, because Windows refuses to delete a
        // file that is still open. The next name then starts from a newly written fixture of the
        // same file name.
        document.OnCloseDocument();
        std::filesystem::remove(db);
    }
}

}  // namespace
}  // namespace kestrimtest
