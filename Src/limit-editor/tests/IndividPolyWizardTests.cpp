// The individual polygons wizard over fixture databases of navi_tree_model.py: the list (its
// limit, texts, check marks and status), the chosen keys, creation (a copy of the maximum bound
// with usage 2 and the key's instrument, reuse of a fixed polygon, an empty polygon for keys
// without maximum bound), removal changing only limit types, the progress window's thresholds and a
// cancel, the document's runs from a navigation key, a key the database refuses inside the run's
// one transaction, and polygons computed from a key's reference curves against the generator's
// numpy model, all read back with sqlite3 and psql.

#include "KestrimTestSupport.h"

#include "limit-editor/IndividPolyWizard.h"

#include "archive/ArchivInhaltsManager.h"
#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"
#include "databases/VyrDbConnection.h"

#include "platform/core/CodePage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <array>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace kestrimtest {
namespace {

using platform::db::Backend;
using platform::db::testing::TestDatabase;
using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

const std::string kWizardModel = platform::testing::TreePath(KESTRIM_TESTDATA "/navi_tree_model.py");
const std::string kGeneratorModel = platform::testing::TreePath(KESTRIM_TESTDATA "/polygon_generator_model.py");

// Records the progress window's use and asks for a cancel after a number of steps.
struct ProgressProbe : CIndividPolyWizard::Progress {
    void Start(unsigned caption, int range, bool show) override { starts.push_back({caption, range, show}); }
    void Step() override { ++steps; }
    bool Cancelled() const override { return cancelAfter >= 0 && steps >= cancelAfter; }
    struct StartCall {
        unsigned caption;
        int range;
        bool shown;
    };
    std::vector<StartCall> starts;
    int steps = 0;
    int cancelAfter = -1;
};

class WizardTest : public KestrimTest, public ::testing::WithParamInterface<Backend> {
protected:
    void Open(const std::string& variant, int count = 0, Backend backend = Backend::Sqlite) {
        const std::string fixture = (m_folder / ("fixture-" + variant + ".db")).string();
        std::filesystem::remove(fixture);
        std::string output;
        ASSERT_EQ(RunCommand("python3 " + ShellQuoted(kWizardModel) + " make " + ShellQuoted(fixture) + " " + variant +
                                 " " + std::to_string(count) + " 2>&1",
                             output),
                  0)
            << output;
        m_document.reset();
        m_database = std::make_unique<TestDatabase>(backend);
        const CString project = ProjectFile(*m_database, fixture, m_folder.File("Project.ksmp"));
        m_document = std::make_unique<CKestrimDoc>();
        ASSERT_TRUE(m_document->OnOpenDocument(project)) << (m_boxes.empty() ? "" : Narrow(m_boxes[0]));
    }
    // Rows of a query on the test's database by its own client.
    std::vector<std::string> Query(const std::string& sql) {
        std::vector<std::string> rows;
        for (const std::wstring& row : platform::db::testing::ClientRows(*m_database, Wide(Quoted(sql)).GetString()))
            rows.push_back(Narrow(CString(row.c_str())));
        return rows;
    }
    // The table and column names in double quotes, as both servers take them.
    static std::string Quoted(const std::string& sql) {
        static const std::regex names(
            "\\b(LimCValue|IpPolygonProperty|IpPolygonValue|IpPolygon|LimitType|FixLimitIdx|InstrumentId|ModeId|"
            "AnaChanId|LocationId|InstrParamId|TypeId|Usage|Name|Nr|Id|x|y)\\b");
        return std::regex_replace(sql, names, "\"$1\"");
    }
    CIndividPolyWizard& Wizard() { return m_document->IndividualWizard(); }
    // Every entry of the limit table as a candidate, in the table's order.
    void AllCandidates(int limitType) {
        Wizard().Candidates().clear();
        for (const auto& [key, value] : m_document->LimCValueTable().GetTableMap())
            if (limitType == -1 || value.LimitType == limitType)
                Wizard().Candidates().push_back(key);
    }
    std::string Limit(const char* where) {
        const auto rows = Query(std::string("SELECT LimitType, FixLimitIdx FROM LimCValue WHERE ") + where);
        return rows.size() == 1 ? rows[0] : "rows: " + std::to_string(rows.size());
    }

    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<CKestrimDoc> m_document;
};

TEST_P(WizardTest, CreationCopiesTheMaximumBoundReusesFixedPolygonsAndStartsEmptyWithoutOne) {
    Open("wizard", 0, GetParam());
    AllCandidates(0);
    ASSERT_EQ(Wizard().Candidates().size(), 5u);
    Wizard().SetUseReferences(true);  // no reference data is loaded: nothing is computed
    ASSERT_TRUE(Wizard().FillList(nullptr));
    ASSERT_EQ(Wizard().Rows().size(), 5u);
    ASSERT_TRUE(Wizard().Confirm(nullptr));
    const CIndividPolyWizard::Outcome& outcome = Wizard().LastOutcome();
    EXPECT_EQ(outcome.done, 4u);
    EXPECT_EQ(outcome.reused, 1u);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_TRUE(outcome.written);
    // The copy of polygon 1 for instrument 1003, usage 2, with polygon 1's points.
    const std::string a = Limit("ModeId = 1 AND InstrumentId = 1003 AND AnaChanId = 1 AND LocationId = 1");
    ASSERT_EQ(a.substr(0, 2), "1|");
    const std::string copy = a.substr(2);
    EXPECT_NE(copy, "1");
    EXPECT_EQ(Query("SELECT InstrumentId FROM IpPolygon WHERE Id = " + copy), std::vector<std::string>{"1003"});
    EXPECT_EQ(Query("SELECT Usage FROM IpPolygonProperty WHERE Id = " + copy), std::vector<std::string>{"2"});
    EXPECT_EQ(Query("SELECT x, y FROM IpPolygonValue WHERE Id = " + copy + " ORDER BY Nr"),
              Query("SELECT x, y FROM IpPolygonValue WHERE Id = 1 ORDER BY Nr"));
    // The entry whose fixed-limit index was 0 gets a copy of polygon 7 for instrument 2001.
    const std::string f = Limit("InstrumentId = 2001 AND InstrParamId = 78 AND TypeId = 3");
    ASSERT_EQ(f.substr(0, 2), "1|");
    EXPECT_EQ(Query("SELECT InstrumentId FROM IpPolygon WHERE Id = " + f.substr(2)), std::vector<std::string>{"2001"});
    // The fixed polygon 7 (usage 1) is kept without reference data.
    EXPECT_EQ(Limit("ModeId = 2"), "1|7");
    // No maximum bound, and a missing one: a new polygon without points, usage 2, the key's
    // instrument, as the fixed limit.
    for (const char* where :
         {"AnaChanId = 2 AND InstrumentId = 1003", "LocationId = 2 AND AnaChanId = 1 AND InstrumentId = 1003"}) {
        SCOPED_TRACE(where);
        const std::string limit = Limit(where);
        ASSERT_EQ(limit.substr(0, 2), "1|");
        const std::string id = limit.substr(2);
        EXPECT_NE(id, "-1");
        EXPECT_EQ(Query("SELECT InstrumentId FROM IpPolygon WHERE Id = " + id), std::vector<std::string>{"1003"});
        EXPECT_EQ(Query("SELECT Usage FROM IpPolygonProperty WHERE Id = " + id), std::vector<std::string>{"2"});
        EXPECT_EQ(Query("SELECT COUNT(*) FROM IpPolygonValue WHERE Id = " + id), std::vector<std::string>{"0"});
    }
    // One new polygon each; the two without a maximum bound have no points.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM IpPolygon"), std::vector<std::string>{"11"});
    EXPECT_EQ(Query("SELECT COUNT(*) FROM IpPolygon p WHERE NOT EXISTS "
                    "(SELECT 1 FROM IpPolygonValue v WHERE v.Id = p.Id)"),
              std::vector<std::string>{"2"});
}

TEST_P(WizardTest, RemovalChangesOnlyLimitTypes) {
    Open("wizard", 0, GetParam());
    AllCandidates(1);
    ASSERT_EQ(Wizard().Candidates().size(), 1u);
    EXPECT_FALSE(Wizard().RunRemove());  // no window installed: nothing happens
    EXPECT_EQ(Limit("TypeId = 4"), "1|21");
    auto previous = CIndividPolyWizard::InstallDialog([](CIndividPolyWizard& wizard) {
        wizard.FillList(nullptr);
        return wizard.Confirm(nullptr);
    });
    EXPECT_TRUE(Wizard().RunRemove());
    CIndividPolyWizard::InstallDialog(std::move(previous));
    EXPECT_EQ(Limit("TypeId = 4"), "0|21");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM IpPolygon WHERE Id = 21"), std::vector<std::string>{"1"});
    EXPECT_EQ(Query("SELECT COUNT(*) FROM LimCValue WHERE LimitType = 1"), std::vector<std::string>{"0"});
}

// Names and keys go to the server as bound values: no statement the wizard sends holds them.
TEST_P(WizardTest, NamesAndKeysAreBoundAndNeverInTheStatementLog) {
    Open("wizard", 0, GetParam());
    const std::wstring secret = L"Secret'; DROP TABLE \"LimCValue\"; --";
    ASSERT_EQ(m_document->Polygons().RenamePolygon(1, secret.c_str()), 0);
    AllCandidates(0);
    ASSERT_TRUE(Wizard().FillList(nullptr));
    platform::db::StatementLog& log = m_document->Connection()->Database().Log();
    log.Clear();
    ASSERT_TRUE(Wizard().Confirm(nullptr));
    ASSERT_EQ(Wizard().LastOutcome().done, 4u);
    ASSERT_FALSE(log.Entries().empty());
    for (const std::wstring& sql : log.Entries()) {
        const std::string text = platform::WideToUtf8(sql);
        EXPECT_EQ(text.find("Secret"), std::string::npos) << text;
        for (const char* key : {"1003", "2001", "77", "78"})
            EXPECT_EQ(text.find(key), std::string::npos) << key << ": " << text;
    }
    // The copy carries the name as it was given.
    const std::string copy = Limit("ModeId = 1 AND InstrumentId = 1003 AND AnaChanId = 1 AND LocationId = 1").substr(2);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM LimCValue"), std::vector<std::string>{"6"});
    EXPECT_EQ(Query("SELECT Name FROM IpPolygon WHERE Id = 1"), std::vector<std::string>{platform::WideToUtf8(secret)});
    EXPECT_NE(copy, "1");
}

INSTANTIATE_TEST_SUITE_P(Backends, WizardTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

// The run is one transaction: a key whose polygon the database refuses (a trigger on the copy
// for instrument 2001) takes back only its own work; the others are made and written.
TEST_P(WizardTest, AKeyTheDatabaseRefusesTakesBackOnlyItsOwnWork) {
    Open("wizard", 0, GetParam());
    if (GetParam() == Backend::Sqlite)
        Query("CREATE TRIGGER Refuse BEFORE INSERT ON IpPolygon WHEN NEW.InstrumentId = 2001 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    else
        Query("CREATE FUNCTION Refuse() RETURNS trigger AS 'BEGIN IF NEW.InstrumentId = 2001 THEN "
              "RAISE EXCEPTION ''refused''; END IF; RETURN NEW; END' LANGUAGE plpgsql; "
              "CREATE TRIGGER Refuse BEFORE INSERT ON IpPolygon FOR EACH ROW EXECUTE FUNCTION Refuse()");
    const std::vector<std::string> individualBefore = Query("SELECT COUNT(*) FROM IpPolygonProperty WHERE Usage = 2");
    const std::vector<std::string> refusedBefore = Query("SELECT COUNT(*) FROM IpPolygon WHERE InstrumentId = 2001");
    AllCandidates(0);
    ASSERT_TRUE(Wizard().FillList(nullptr));
    ASSERT_TRUE(Wizard().Confirm(nullptr));
    const CIndividPolyWizard::Outcome& outcome = Wizard().LastOutcome();
    EXPECT_EQ(outcome.done, 3u);
    EXPECT_EQ(outcome.reused, 1u);
    EXPECT_EQ(outcome.failed.size(), 1u);
    EXPECT_TRUE(outcome.written);
    // The refused key keeps its learned limit; the copy of polygon 1, the two empty polygons of
    // the keys without a maximum bound and the reuse of 7 stand.
    EXPECT_EQ(Limit("InstrumentId = 2001 AND InstrParamId = 78 AND TypeId = 3"), "0|0");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM IpPolygon WHERE InstrumentId = 2001"), refusedBefore);
    const std::string a = Limit("ModeId = 1 AND InstrumentId = 1003 AND AnaChanId = 1 AND LocationId = 1");
    ASSERT_EQ(a.substr(0, 2), "1|");
    EXPECT_EQ(Query("SELECT x, y FROM IpPolygonValue WHERE Id = " + a.substr(2) + " ORDER BY Nr"),
              Query("SELECT x, y FROM IpPolygonValue WHERE Id = 1 ORDER BY Nr"));
    EXPECT_EQ(Limit("ModeId = 2"), "1|7");
    ASSERT_EQ(individualBefore.size(), 1u);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM IpPolygonProperty WHERE Usage = 2"),
              std::vector<std::string>{std::to_string(std::stoi(individualBefore[0]) + 3)});
    // Nothing of the run is left open.
    EXPECT_FALSE(m_document->Connection()->Database().InTransaction());
}

class WizardListTest : public WizardTest {};

TEST_F(WizardListTest, TheListLimitIsAtLeastTenAndCutsWithTheCancelText) {
    Open("learned", 1500);
    AllCandidates(0);
    ASSERT_EQ(Wizard().Candidates().size(), 1500u);
    struct Case {
        int limit;
        size_t rows;
        int effective;
    };
    for (const Case& c : {Case{5, 10, 10}, Case{0, 10, 10}, Case{1000, 1000, 1000}, Case{2000, 1500, 2000}}) {
        Wizard().SetListLimit(c.limit);
        ProgressProbe probe;
        const bool whole = Wizard().FillList(&probe);
        EXPECT_EQ(Wizard().Rows().size(), c.rows) << c.limit;
        EXPECT_EQ(Wizard().ListLimit(), c.effective);
        EXPECT_EQ(whole, c.rows == 1500u);
        EXPECT_EQ(Narrow(Wizard().StatusText()),
                  whole ? "" : "(The list does not show all according elements because the process was cancelled.)");
        ASSERT_EQ(probe.starts.size(), 1u);
        EXPECT_TRUE(probe.starts[0].shown);
        EXPECT_EQ(probe.starts[0].range, 1500);
    }
    EXPECT_EQ(Narrow(Wizard().HeaderText(Wizard().Candidates().size())),
              "This assistant creates individual polygones as fixed limits for the following 1500 measurements:");
}

TEST_F(WizardListTest, ReferenceFlagsWithoutReferenceData) {
    Open("wizard");
    AllCandidates(0);
    // Show only these: nothing without references, and the status says so.
    Wizard().SetShowOnlyThese(true);
    Wizard().FillList(nullptr);
    EXPECT_TRUE(Wizard().Rows().empty());
    EXPECT_EQ(Narrow(Wizard().StatusText()), "(No reference measurements loaded.)");
    // Only with references: listed unchecked, not chosen even when checked by hand.
    Wizard().SetShowOnlyThese(false);
    Wizard().SetOnlyWithReferences(true);
    Wizard().FillList(nullptr);
    ASSERT_EQ(Wizard().Rows().size(), 5u);
    for (auto& row : Wizard().Rows()) {
        EXPECT_FALSE(row.checked);
        EXPECT_FALSE(row.hasReference);
        row.checked = true;
    }
    EXPECT_FALSE(Wizard().Confirm(nullptr));
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(Narrow(m_boxes.back()), "No element is selected, or no element matches the requirements.");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM LimCValue WHERE LimitType = 1"), std::vector<std::string>{"1"});
    // Key texts: one type and one bench give the clavis text only.
    Wizard().SetOnlyWithReferences(false);
    Wizard().FillList(nullptr);
    CString clavis;
    m_document->IdNameService().FormatClavisText(Wizard().Rows()[0].key.part + 2, clavis);
    EXPECT_EQ(Narrow(Wizard().Rows()[0].text), Narrow(clavis));
    EXPECT_FALSE(clavis.IsEmpty());
}

TEST_F(WizardListTest, ProgressThresholdsAndACancelKeepWhatWasDone) {
    struct Case {
        bool remove;
        int keys;
        bool shown;
    };
    for (const Case& c : {Case{false, 3, false}, Case{false, 4, true}, Case{true, 10, false}, Case{true, 11, true}}) {
        Open("learned", c.keys);
        AllCandidates(0);
        if (c.remove) {
            for (const QIdx8& key : Wizard().Candidates()) {
                QVLimCValue value;
                m_document->LimCValueTable().GetValues(key, value);
                value.LimitType = 1;
                m_document->LimCValueTable().SetValues(key, value);
            }
            m_document->LimCValueTable().WriteData(m_document->Connection());
            AllCandidates(1);
        }
        ProgressProbe probe;
        auto previous = CIndividPolyWizard::InstallDialog([&](CIndividPolyWizard& wizard) {
            wizard.FillList(nullptr);
            return wizard.Confirm(&probe);
        });
        ASSERT_TRUE(c.remove ? Wizard().RunRemove() : Wizard().RunCreate());
        CIndividPolyWizard::InstallDialog(std::move(previous));
        ASSERT_EQ(probe.starts.size(), 1u);
        EXPECT_EQ(probe.starts[0].shown, c.shown) << c.keys;
        EXPECT_EQ(probe.starts[0].caption, c.remove ? 651u : 650u);
        EXPECT_EQ(probe.steps, c.keys);
        EXPECT_EQ(Query("SELECT COUNT(*) FROM LimCValue WHERE LimitType = " + std::string(c.remove ? "0" : "1")),
                  std::vector<std::string>{std::to_string(c.keys)});
    }
    // A cancel after two of four: those two are written and the output says how far it went.
    Open("learned", 4);
    AllCandidates(0);
    Wizard().FillList(nullptr);
    ProgressProbe probe;
    probe.cancelAfter = 2;
    ASSERT_TRUE(Wizard().Confirm(&probe));
    EXPECT_TRUE(Wizard().LastOutcome().cancelled);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM LimCValue WHERE LimitType = 1"), std::vector<std::string>{"2"});
    EXPECT_EQ(Query("SELECT COUNT(*) FROM IpPolygonProperty WHERE Usage = 2"), std::vector<std::string>{"5"});
    EXPECT_EQ(m_reports.Containing(L"cancelled after 2 of 4").size(), 1u);
}

TEST_F(WizardListTest, TheDocumentRunsTheWizardForANavigationKey) {
    Open("wizard");
    // Mode, instrument, channel, location, instrument parameter, sensor, type, bench.
    const int instrumentKey[8] = {-1, 1003, -1, -1, -1, -1, 3, 2};
    // Without a main window nothing happens.
    EXPECT_FALSE(m_document->CreateIndividualPolygons(6, -1, instrumentKey));
    std::vector<std::wstring> calls;
    m_document->SetPaneCall([&](const wchar_t* call, int) { calls.emplace_back(call); });
    CQIdx8Set marked;
    bool checkAll = false;
    m_document->SetClavisSelectionCall([&](const CQIdx8Set& mark, CQIdx8Set& checked) {
        marked = mark;
        if (checkAll)
            checked = m_document->AllLimitKeys();
    });
    // Nothing checked in the clavis pane: message 646.
    m_boxes.clear();
    EXPECT_FALSE(m_document->CreateIndividualPolygons(6, -1, instrumentKey));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(Narrow(m_boxes[0]).find("must include at least one existing measured quantity"), std::string::npos);
    EXPECT_TRUE(marked.contains(1, 1003));
    // Only fixed entries below the key: message 647.
    checkAll = true;
    const int fixedKey[8] = {-1, 2001, -1, -1, 78, -1, 4, 2};
    m_boxes.clear();
    EXPECT_FALSE(m_document->CreateIndividualPolygons(6, -1, fixedKey));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(Narrow(m_boxes[0]).find("only measured quantities that already have fixed limits"), std::string::npos);
    // The window takes the four learned entries of instrument 1003 under type 3.
    size_t offered = 0;
    auto previous = CIndividPolyWizard::InstallDialog([&](CIndividPolyWizard& wizard) {
        offered = wizard.Candidates().size();
        wizard.FillList(nullptr);
        return wizard.Confirm(nullptr);
    });
    calls.clear();
    EXPECT_TRUE(m_document->CreateIndividualPolygons(6, -1, instrumentKey));
    EXPECT_EQ(offered, 4u);
    EXPECT_NE(std::find(calls.begin(), calls.end(), L"NotifyNavigation"), calls.end());
    EXPECT_EQ(Query("SELECT COUNT(*) FROM LimCValue WHERE LimitType = 1 AND InstrumentId = 1003"),
              std::vector<std::string>{"4"});
    // The usage index knows the new polygon.
    const std::string copy = Limit("ModeId = 1 AND InstrumentId = 1003 AND AnaChanId = 1 AND LocationId = 1").substr(2);
    EXPECT_EQ(m_document->PolygonReferences().CountOf(std::stoi(copy)), 1u);
    // Back to learned limits for the whole type 3.
    const int typeKey[8] = {-1, -1, -1, -1, -1, -1, 3, -1};
    EXPECT_TRUE(m_document->RevertToLearnedLimits(6, -1, typeKey));
    EXPECT_EQ(offered, 4u);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM LimCValue WHERE LimitType = 1"), std::vector<std::string>{"1"});
    CIndividPolyWizard::InstallDialog(std::move(previous));
}

// Reference curves of one measured quantity: three noisy rising spectra of 60 samples from x 5
// in steps of 2.5.
std::vector<std::vector<float>> ReferenceSpectra() {
    std::vector<std::vector<float>> curves(3);
    for (size_t c = 0; c < curves.size(); ++c)
        for (int i = 0; i < 60; ++i)
            curves[c].push_back(40.0f + 0.25f * static_cast<float>(i) +
                                3.0f * std::sin(0.3f * static_cast<float>(i + 7 * c)) + static_cast<float>(c));
    return curves;
}

// The generator model's points ("x low high") for the curves under mean + 2 deviations + 1 on a
// grid of 10 by 0.5, reduced with the tolerance of the lowest reduction step.
std::vector<std::array<double, 3>> ModelPolygon(const std::filesystem::path& folder,
                                                const std::vector<std::vector<float>>& curves) {
    const std::string file = (folder / "reference-curves.txt").string();
    {
        std::ofstream out(file);
        char number[64];
        for (const auto& curve : curves) {
            out << "vector 5 2.5";
            for (float v : curve) {
                std::snprintf(number, sizeof number, " %.9g", v);
                out << number;
            }
            out << "\n";
        }
    }
    std::string output;
    EXPECT_EQ(RunCommand("/usr/bin/python3 " + ShellQuoted(kGeneratorModel) + " " + ShellQuoted(file) +
                             " 0 10 0.5 0.0001 1 1 2 0 0 1 0 0 0 1000 -1000",
                         output),
              0)
        << output;
    std::istringstream lines(output);
    std::string word;
    lines >> word;
    EXPECT_EQ(word, "ok") << output;
    std::vector<std::array<double, 3>> points;
    double slope = 0, x = 0, y = 0;
    lines >> word >> slope >> x >> y;
    std::array<double, 3> point{};
    while (lines >> point[0] >> point[1] >> point[2])
        points.push_back(point);
    return points;
}

class WizardReferenceTest : public WizardTest {
protected:
    // The limit key of the fixture whose mode, instrument, channel and location are these.
    QIdx8 KeyOf(int mode, int instrument) {
        for (const auto& [key, value] : m_document->LimCValueTable().GetTableMap())
            if (key.part[2] == mode && key.part[3] == instrument)
                return key;
        ADD_FAILURE() << "no key of mode " << mode << " and instrument " << instrument;
        return QIdx8();
    }
    // A measurement of the archive index with curve data of the key, as indexing an archive leaves
    // it: a box under the key's reference ids holding one data reference.
    void IndexReference(const QIdx8& key) {
        CQIdx8Set one;
        one.insert(key, false);
        CArchivInhaltsManager& contents = m_document->ArchiveContents();
        contents.LadeFilterSetzenMitReferenzIds(one);
        int ids[6];
        for (unsigned element = 0; element < 6; ++element) {
            const std::set<int>& translated = contents.LadeFilter().ElementSet(element);
            ASSERT_EQ(translated.size(), 1u) << "element " << element;
            ids[element] = *translated.begin();
        }
        contents.LadeFilterLeeren();
        CMessungReferenz* measurement = m_document->References().NeueMessung();
        CDatenReferenzBox* box = m_document->References().DRefBoxenContainer().LiefereBox(
            CArchivInhaltsManager::BoxKurve, CArchivInhaltsManager::DatenVektor, CClavis(ids), nullptr);
        box->NeueReferenz()->MessungSetzen(measurement);
    }
    std::vector<std::array<double, 2>> Points(const std::string& id) {
        std::vector<std::array<double, 2>> points;
        for (const std::string& row : Query("SELECT x, y FROM IpPolygonValue WHERE Id = " + id + " ORDER BY Nr")) {
            const size_t bar = row.find('|');
            points.push_back({std::stod(row.substr(0, bar)), std::stod(row.substr(bar + 1))});
        }
        return points;
    }
    void ExpectModel(const std::string& id, const std::vector<std::array<double, 3>>& model) {
        const auto stored = Points(id);
        ASSERT_EQ(stored.size(), model.size()) << "polygon " << id;
        for (size_t i = 0; i < model.size(); ++i) {
            EXPECT_NEAR(stored[i][0], model[i][0], 1e-3) << "polygon " << id << " point " << i;
            EXPECT_GE(stored[i][1], model[i][1] - 1e-3) << "polygon " << id << " point " << i;
            EXPECT_LE(stored[i][1], model[i][2] + 1e-3) << "polygon " << id << " point " << i;
        }
    }
};

TEST_F(WizardReferenceTest, PolygonsOfKeysWithReferenceDataAreComputedFromTheirCurves) {
    Open("wizard");
    const QIdx8 copied = KeyOf(1, 1003);  // maximum bound 1: its copy takes the computed points
    const QIdx8 fixed = KeyOf(2, 1003);   // fixed polygon 7 of usage 1: a new polygon instead
    IndexReference(copied);
    IndexReference(fixed);
    const auto spectra = ReferenceSpectra();
    const auto model = ModelPolygon(m_folder.Path(), spectra);
    ASSERT_GT(model.size(), 5u);
    // The polygon wizard's settings, which the document hands its generator.
    CPolygonWizardValues& settings = m_document->WizardValues();
    settings.rule = 0;
    settings.gridX = 10.0f;
    settings.gridY = 0.5f;
    settings.reduction = 1;
    settings.intervalMode = 1;
    settings.offset = 1.0f;
    settings.deviationFactor = 2.0f;
    settings.globalMaximum = 1000.0f;
    settings.globalMinimum = -1000.0f;
    settings.Transfer(m_document->PolygonGenerator());
    // The curves of the key asked for, as the archives would give them.
    std::vector<QIdx8> asked;
    m_document->SetReferenceCurveLoader([&](const QIdx8& key) {
        asked.push_back(key);
        EXPECT_TRUE(m_document->ReferenceVectorCurves(0).IsEmpty());
        for (const auto& curve : spectra)
            m_document->ReferenceVectorCurves(0).NewObject(nullptr)->CopyCurve(curve.data(), 60, 5.0f, 2.5f);
        return static_cast<int>(spectra.size());
    });
    AllCandidates(0);
    Wizard().SetUseReferences(true);
    Wizard().SetOnlyWithReferences(true);
    ASSERT_TRUE(Wizard().FillList(nullptr));
    size_t withReference = 0;
    for (const auto& row : Wizard().Rows()) {
        EXPECT_EQ(row.hasReference, row.key == copied || row.key == fixed);
        withReference += row.hasReference ? 1 : 0;
    }
    EXPECT_EQ(withReference, 2u);
    ASSERT_TRUE(Wizard().Confirm(nullptr));
    EXPECT_EQ(asked, (std::vector<QIdx8>{copied, fixed}));
    EXPECT_EQ(Wizard().LastOutcome().done, 2u);
    const std::string a = Limit("ModeId = 1 AND InstrumentId = 1003 AND AnaChanId = 1 AND LocationId = 1");
    ASSERT_EQ(a.substr(0, 2), "1|");
    EXPECT_NE(a.substr(2), "1");
    ExpectModel(a.substr(2), model);
    const std::string b = Limit("ModeId = 2");
    ASSERT_EQ(b.substr(0, 2), "1|");
    EXPECT_NE(b.substr(2), "7");
    EXPECT_EQ(Query("SELECT Usage FROM IpPolygonProperty WHERE Id = " + b.substr(2)), std::vector<std::string>{"2"});
    ExpectModel(b.substr(2), model);
    // Polygon 1 and polygon 7 keep their points.
    EXPECT_NE(Points("1").size(), model.size());
    m_document->SetReferenceCurveLoader(nullptr);
}

TEST_F(WizardReferenceTest, CurvesOfOneKeyAreLoadedFromTheArchiveIndexByItsReferenceIds) {
    Open("wizard");
    const QIdx8 key = KeyOf(1, 1003);
    IndexReference(key);
    const float values[3] = {1, 2, 3};
    for (unsigned set = 0; set < 2; ++set) {
        m_document->ReferenceVectorCurves(set).NewObject(nullptr)->CopyCurve(values, 3, 0.0f, 1.0f);
        m_document->ReferencePolygonCurves(set).NewObject(nullptr)->StartPolygon(1);
    }
    // The index's reference has no archive to read from: nothing loaded, the collections empty.
    EXPECT_EQ(m_document->LoadReferenceCurvesFor(key), 0);
    for (unsigned set = 0; set < 2; ++set) {
        EXPECT_TRUE(m_document->ReferenceVectorCurves(set).IsEmpty());
        EXPECT_TRUE(m_document->ReferencePolygonCurves(set).IsEmpty());
    }
    // The filter is that key alone, in the reference ids.
    const CQIdx8Set& filter = m_document->ArchiveContents().LadeFilter();
    CQIdx8Set one;
    one.insert(key, false);
    CArchivInhaltsManager& contents = m_document->ArchiveContents();
    CQIdx8Set loaded = filter;
    contents.LadeFilterSetzenMitReferenzIds(one);
    for (unsigned element = 0; element < 6; ++element)
        EXPECT_EQ(loaded.ElementSet(element), contents.LadeFilter().ElementSet(element)) << element;
    EXPECT_EQ(loaded.ElementSet(1), (std::set<int>{1003}));
    EXPECT_TRUE(m_document->ArchiveContents().HatDatenRefIds(
                    QIdx8(key.part[2], key.part[3], key.part[4], key.part[5], key.part[6], key.part[7], -1, -1)) != 0);
}

}  // namespace
}  // namespace kestrimtest
