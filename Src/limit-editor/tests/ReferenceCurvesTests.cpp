// The reference curves of the archive content pane's checked keys, over archives that the archive
// library's own tool writes: the curves loaded for the keys the window hands over (the old ones
// gone), finding none reported in the output window and a box, and the curves emptied when there
// is nothing to load them from.

#include "KestrimTestSupport.h"
#include "StorageTestSupport.h"

#include "archive/ArchivIdNameService.h"
#include "archive/ArchivInhaltsManager.h"
#include "archive/MessungReferenz.h"
#include "platform/core/MessageBox.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrimtest {
namespace {

// The archive library's storage fixture, used as a writer of archives outside its own tests.
class ArchiveWriter : public cairnel_test::StorageTest {
public:
    ~ArchiveWriter() override {
        if (m_written)
            TearDown();
    }
    void TestBody() override {}
    std::string Write() {
        SetUp();
        m_written = true;
        Spectrum(cairnel_test::SpectrumKey(3), {1, 2, 3}, true);
        Order(cairnel_test::TrackKey1D(), 1);
        TrackPoint(cairnel_test::TrackKey1D(), cairnel_test::Cell(1), 2.0f);
        Build();
        Run(L"1");
        const std::string path = Path("Archive 1.mzq");
        return std::filesystem::exists(path) ? path : std::string();
    }
    void KnownNames(CArchivIdNameService& service) const {
        auto table = [](const auto& rows) {
            CArchivIdNameService::IdNameMap names;
            for (const auto& [id, name] : rows)
                names[id.part[0]] = name.name;
            return names;
        };
        service.InitIdNameMap(0, table(m_instance.Mode()));
        service.InitIdNameMap(1, table(m_instance.Instrument()));
        service.InitIdNameMap(2, table(m_instance.Channel()));
        service.InitIdNameMap(3, table(m_instance.Location()));
        service.InitIdNameMap(5, table(m_instance.ApplicationSignal()));
        CArchivIdNameService::InstrParamMap parameters;
        for (const auto& [id, row] : m_instance.InstrumentParam())
            parameters[id.part[0]] = {row.InstrumentId, CString(row.Name)};
        service.InitInstParamMap(parameters);
    }

private:
    bool m_written = false;
};

class ReferenceCurvesTest : public KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        m_previousBox = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            m_shown.push_back({Narrow(text), type});
            return platform::DefaultMessageBoxAnswer(type);
        });
        m_document.SetUpdateHandler([this](int hint) { m_calls.push_back("hint " + std::to_string(hint)); });
        // The main window: it hands the keys checked in its archive content pane to the document.
        m_document.SetPaneCall([this](const wchar_t* call, int argument) {
            m_calls.push_back(Narrow(call) + " " + std::to_string(argument));
            if (std::wstring(call) == L"LoadReferenceCurves")
                m_loaded.push_back(m_document.LoadReferenceCurvesOf(m_checked));
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(std::move(m_previousBox));
        KestrimTest::TearDown();
    }
    // A parameter database whose polygon 3 "B" a test selects, read before the archives.
    void OpenDatabase() {
        ASSERT_TRUE(m_document.OnOpenDocument(Wide(WritePolygonStoreFixture())));
        m_calls.clear();
        m_loaded.clear();
        m_reportsSeen = m_reports.Reports().size();
    }
    // An archive of the storage fixture's test run (serial 1: a spectrum with its limit and a
    // level track) indexed into the document's reference measurements, the names of the
    // fixture's database known to the reference id/name service.
    void IndexArchive() {
        ArchiveWriter writer;
        const std::string archive = writer.Write();
        ASSERT_FALSE(archive.empty());
        CArchivInhaltsManager& contents = m_document.ArchiveContents();
        writer.KnownNames(contents.ReferenzIdNameService());
        ASSERT_TRUE(contents.ArchivIndizieren(Wide(archive)));
        EXPECT_TRUE(contents.ReferenzIdsAbgleichen());
        ASSERT_GT(m_document.References().Anzahl(), 0u);
        m_reportsSeen = m_reports.Reports().size();
    }
    // Every loaded key checked, bench and type as the pane's "(all)" rows.
    CQIdx8Set AllLoadedKeys() {
        CQIdx8Set keys = m_document.ArchiveContents().GeladeneReferenzIds();
        keys.BenchSet() = {-1};
        keys.TypeSet() = {-1};
        return keys;
    }
    // Curves and a grid that a load must not keep.
    void FillOldCurves() {
        const float values[3] = {1, 2, 3};
        for (unsigned set = 0; set < 2; ++set) {
            CVisDataVector* vector = m_document.ReferenceVectorCurves(set).NewObject(nullptr);
            vector->CopyCurve(values, 3, 0.0f, 1.0f);
            vector->SetName(L"old");
            m_document.ReferencePolygonCurves(set).NewObject(nullptr)->StartPolygon(1);
        }
        CVisDataGrid& grid = m_document.ReferenceGrid();
        ASSERT_TRUE(grid.Prepare(4, 3));
        grid.SetXRange(0, 40);
        grid.SetYRange(0, 5);
        ASSERT_TRUE(grid.IsValid());
    }
    unsigned CurveCount() {
        unsigned count = 0;
        for (unsigned set = 0; set < 2; ++set)
            count += m_document.ReferencePolygonCurves(set).Count() + m_document.ReferenceVectorCurves(set).Count();
        return count;
    }
    void ExpectNoOldCurves() {
        for (unsigned set = 0; set < 2; ++set) {
            CVisDataVectorCollection& vectors = m_document.ReferenceVectorCurves(set);
            for (unsigned i = 0; i < vectors.Count(); ++i)
                EXPECT_NE(std::wstring(vectors[i].Name()), L"old") << set;
        }
        EXPECT_FALSE(m_document.ReferenceGrid().IsValid());
    }
    // What was reported since the archive was indexed; all of it in category 1.
    std::wstring Output() {
        std::wstring text;
        const auto reports = m_reports.Reports();
        for (size_t i = m_reportsSeen; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].category, PrWin::CatInternal) << Narrow(CString(reports[i].text.c_str()));
            text += reports[i].text;
        }
        return text;
    }

    struct Shown {
        std::string text;
        UINT type;
    };
    CKestrimDoc m_document;
    size_t m_reportsSeen = 0;
    CQIdx8Set m_checked;
    std::vector<std::string> m_calls;
    std::vector<int> m_loaded;
    std::vector<Shown> m_shown;
    platform::MessageBoxHook m_previousBox;
};

TEST_F(ReferenceCurvesTest, RefreshingLoadsTheCurvesOfTheCheckedKeysInPlaceOfTheOldOnes) {
    IndexArchive();
    FillOldCurves();
    m_checked = AllLoadedKeys();
    ASSERT_TRUE(m_document.OnPolygonCommand(CKestrimDoc::CmdRefreshCurves));
    ASSERT_EQ(m_loaded.size(), 1u);
    // The loaded keys' only sensor is the level track's: the spectrum has none.
    EXPECT_EQ(m_loaded, std::vector<int>{1});
    EXPECT_EQ(m_document.ReferencePolygonCurves(0).Count(), 1u);
    EXPECT_TRUE(m_document.ReferenceVectorCurves(0).IsEmpty());
    EXPECT_TRUE(m_document.ReferenceVectorCurves(1).IsEmpty());
    ExpectNoOldCurves();
    // The views are told after the curves are in.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"SyncLimitTable 0", "LoadReferenceCurves 1", "hint 3", "hint 7"}));
    EXPECT_TRUE(m_shown.empty());
    EXPECT_TRUE(Output().empty());

    // Every sensor: the spectrum and its limit as well.
    m_checked.ElementSet(5) = {-1};
    ASSERT_TRUE(m_document.OnPolygonCommand(CKestrimDoc::CmdRefreshCurves));
    EXPECT_EQ(m_loaded, (std::vector<int>{1, 2}));
    EXPECT_EQ(m_document.ReferencePolygonCurves(0).Count(), 1u);
    EXPECT_EQ(m_document.ReferenceVectorCurves(0).Count(), 1u);
    EXPECT_EQ(m_document.ReferenceVectorCurves(1).Count(), 1u);
    EXPECT_EQ(m_document.ReferenceKeys().ElementSet(5), std::set<int>{-1});

    // Only the spectrum's instrument and parameter: its curve and limit alone.
    m_checked.ElementSet(1) = {2100};
    m_checked.ElementSet(4) = {154};
    m_checked.InstrParamSet().clear();
    m_checked.insertInstrPar(2100, 154, false);
    ASSERT_TRUE(m_document.OnPolygonCommand(CKestrimDoc::CmdRefreshCurves));
    EXPECT_EQ(m_loaded, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(m_document.ReferencePolygonCurves(0).IsEmpty());
    EXPECT_EQ(m_document.ReferenceVectorCurves(0).Count(), 1u);
    EXPECT_EQ(m_document.ReferenceVectorCurves(1).Count(), 1u);
}

TEST_F(ReferenceCurvesTest, FindingNoCurvesIsReportedOnlyWhenAskedFor) {
    OpenDatabase();
    IndexArchive();
    // A sensor id that no loaded key has.
    m_checked = AllLoadedKeys();
    m_checked.ElementSet(5) = {987654};
    // Selecting a polygon loads its curves without a report.
    FillOldCurves();
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    ASSERT_EQ(m_loaded, std::vector<int>{0});
    EXPECT_EQ(CurveCount(), 0u);
    ExpectNoOldCurves();
    EXPECT_TRUE(m_shown.empty());
    EXPECT_TRUE(Output().empty());
    // Refreshing reports it: the line and the reference keys' names in the output window, then
    // the box.
    FillOldCurves();
    ASSERT_TRUE(m_document.OnPolygonCommand(CKestrimDoc::CmdRefreshCurves));
    ASSERT_EQ(m_loaded, (std::vector<int>{0, 0}));
    EXPECT_EQ(CurveCount(), 0u);
    ExpectNoOldCurves();
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].text, "No matching reference measurements were found in the archives.\r\n"
                               "(Details are in the output window.)");
    EXPECT_EQ(m_shown[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    const std::string output = Narrow(CString(Output().c_str()));
    EXPECT_EQ(output.rfind("No matching reference measurements were found in the archives.\n", 0), 0u) << output;
    // The unknown sensor by its id, the checked test step by its name.
    EXPECT_NE(output.find("987654"), std::string::npos) << output;
    EXPECT_NE(output.find("Run up [3]"), std::string::npos) << output;
}

TEST_F(ReferenceCurvesTest, CurvesAreEmptiedWhenThereIsNothingToLoadThemFrom) {
    IndexArchive();
    // Each step asks for a report, yet there is no search to report on.
    auto refresh = [this] {
        m_loaded.clear();
        FillOldCurves();
        ASSERT_TRUE(m_document.OnPolygonCommand(CKestrimDoc::CmdRefreshCurves));
        EXPECT_EQ(CurveCount(), 0u);
        ExpectNoOldCurves();
        EXPECT_TRUE(m_shown.empty());
    };
    {
        SCOPED_TRACE("nothing checked");
        m_checked = CQIdx8Set();
        refresh();
        EXPECT_EQ(m_loaded, std::vector<int>{-1});
    }
    {
        SCOPED_TRACE("no main window");
        m_checked = AllLoadedKeys();
        m_document.SetPaneCall(nullptr);
        refresh();
        EXPECT_TRUE(m_loaded.empty());
    }
    {
        SCOPED_TRACE("no reference measurements");
        m_document.SetPaneCall([this](const wchar_t* call, int) {
            if (std::wstring(call) == L"LoadReferenceCurves")
                m_loaded.push_back(m_document.LoadReferenceCurvesOf(m_checked));
        });
        m_document.References().Neustart(false);
        ASSERT_EQ(m_document.References().Anzahl(), 0u);
        refresh();
        EXPECT_TRUE(m_loaded.empty());
    }
}

}  // namespace
}  // namespace kestrimtest
