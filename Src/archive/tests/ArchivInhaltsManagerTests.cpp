#include "FortschrittTestSupport.h"
#include "StorageTestSupport.h"

#include "archive/ArchivFehlerberichte.h"
#include "archive/ArchivInhaltsManager.h"
#include "archive/AssignDialogs.h"
#include "archive/ManagerDialogs.h"
#include "archive/MessungReferenz.h"

#include "platform/core/MessageBox.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataItemCollection.h"

#include "module-framework/CommandNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "platform/testing/Processes.h"

using namespace cairnel_test;

namespace {

// Ids of the fixture's database: location 2 is "Gear 1".
constexpr int kGear1 = 2;

class ArchivInhaltsManagerTest : public StorageTest {
protected:
    // Archives of the scripted runs: serial 1 twice (one file of two tests), serial 2 once.
    std::vector<std::string> WriteArchives() {
        SingleValue(SingleKey(3), 1.5f);
        Spectrum(SpectrumKey(3), {1, 2, 3}, true);
        Order(TrackKey1D(), 1);
        TrackPoint(TrackKey1D(), Cell(1), 2.0f);
        // Two defects of the first test.
        m_shop.AddErrorEntry(SingleKey(3), 17, 2.0f, 1.0f, 0.5f, 100.0f);
        m_shop.AddErrorEntry(SpectrumKey(3), 18, 4.0f, 3.0f, 0.5f, 200.0f);
        Build();
        Run(L"1");
        static_cast<CResultShop_SequencerInterface&>(m_shop).OnInsertCandidate();
        m_values.PurgeStore();
        SingleValue(SingleKey(5), 2.5f);
        Run(L"1");
        Spectrum(SpectrumKey(5), {4, 5}, false);
        Run(L"2");
        return {Path("Archive 1.mzq"), Path("Archive 2.mzq")};
    }

    // The names of the fixture's database in the manager's id/name service, without the
    // location `unknownLocation`.
    void NamesFromDatabase(CArchivInhaltsManager& manager, wchar_t const* unknownLocation) {
        CArchivIdNameService& service = manager.ReferenzIdNameService();
        auto table = [](auto const& rows, wchar_t const* without) {
            CArchivIdNameService::IdNameMap names;
            for (auto const& [id, name] : rows)
                if (without == nullptr || std::wstring(name.name) != without)
                    names[id.part[0]] = name.name;
            return names;
        };
        service.InitIdNameMap(0, table(m_instance.Mode(), nullptr));
        service.InitIdNameMap(1, table(m_instance.Instrument(), nullptr));
        service.InitIdNameMap(2, table(m_instance.Channel(), nullptr));
        service.InitIdNameMap(3, table(m_instance.Location(), unknownLocation));
        service.InitIdNameMap(5, table(m_instance.ApplicationSignal(), nullptr));
        CArchivIdNameService::InstrParamMap parameters;
        for (auto const& [id, row] : m_instance.InstrumentParam())
            parameters[id.part[0]] = {row.InstrumentId, CString(row.Name)};
        service.InitInstParamMap(parameters);
    }

    CMessungReferenzSammlung m_collection;
    CArchivFehlerberichtsContainer m_defects;
};

// Answers the key dialog from a script: each step edits the assignment and returns the dialog's
// result; the data kinds and names it was opened with are kept.
class ScriptedAssignDialogs : public cairnel::AssignDialogs {
public:
    using Step = std::function<int(CClavisZuordnung&)>;
    explicit ScriptedAssignDialogs(std::vector<Step> steps) : m_steps(std::move(steps)) {
        cairnel::RegisterAssignDialogs(this);
    }
    ~ScriptedAssignDialogs() override { cairnel::RegisterAssignDialogs(nullptr); }
    int AssignClavis(CClavisZuordnung& assignment) override {
        kinds.push_back(assignment.DatenArt());
        instruments.push_back(std::wstring(assignment.Namen()[1]));
        if (m_next >= m_steps.size())
            return IDCANCEL;
        return m_steps[m_next++](assignment);
    }
    int AssignTypeBench(CArchivIdNameService&, cairnel::TypBankZuordnung&) override { return IDCANCEL; }
    int ShowManager(CArchivIdNameService&) override { return IDCANCEL; }

    std::vector<int> kinds;
    std::vector<std::wstring> instruments;

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
};

TEST_F(ArchivInhaltsManagerTest, FolderOfArchivesIndexedAsTheIndependentReaderLists) {
    const auto paths = WriteArchives();
    CArchivInhaltsManager manager(m_collection, false);
    manager.FehlerberichteEinlesen(&m_defects);
    size_t tests = 0, curves = 0, values = 0, defects = 0;
    for (std::string const& path : paths) {
        EXPECT_TRUE(manager.ArchivIndizieren(CString(path.c_str()))) << path;
        for (auto const& keys : ToolKeys(path)) {
            ++tests;
            curves += keys.size();
        }
        std::istringstream lines(RunTool("check " + platform::testing::ShellQuoted(path)));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("ezkw.count=", 0) == 0)
                values += std::stoul(line.substr(11));
            else if (line.rfind("rpst.count=", 0) == 0)
                defects += std::stoul(line.substr(11));
    }
    ASSERT_EQ(m_collection.Anzahl(), tests);
    EXPECT_EQ(tests, 3u);
    // Boxes: single values per key, curves per key; references per measurement that holds them.
    CDatenReferenzBoxContainer const& boxes = m_collection.DRefBoxenContainer();
    size_t curveReferences = 0, valueReferences = 0;
    for (unsigned i = 0; i < boxes.Anzahl(); ++i) {
        CDatenReferenzBox const* box = boxes.Box(i);
        if (box->BoxTyp() == CArchivInhaltsManager::BoxKurve && box->DatenTyp() != CArchivInhaltsManager::DatenFeld)
            curveReferences += box->Anzahl();
        if (box->BoxTyp() == CArchivInhaltsManager::BoxEinzelwert)
            valueReferences += box->Anzahl();
    }
    EXPECT_EQ(curveReferences, curves);
    EXPECT_EQ(valueReferences, values);
    EXPECT_EQ(values, 3u);
    // The defect lists hold what the report stores hold.
    size_t listed = 0;
    for (unsigned i = 0; i < m_collection.Anzahl(); ++i)
        if (CArchivFehlerberichtsListe* list = m_defects.FindeFehlerlisteZu(m_collection[i]))
            listed += size_t(list->GetCount());
    EXPECT_EQ(listed, defects);
    EXPECT_EQ(defects, 2u);
    CArchivFehlerberichtsListe* first = nullptr;
    for (unsigned i = 0; i < m_collection.Anzahl() && first == nullptr; ++i)
        first = m_defects.FindeFehlerlisteZu(m_collection[i]);
    ASSERT_NE(first, nullptr);
    std::set<int> codes;
    for (POSITION pos = first->GetHeadPosition(); pos;) {
        CArchivFehlerberichtsEintrag const* entry = first->GetNext(pos);
        codes.insert(entry->m_code);
        EXPECT_FALSE(m_defects.FehlertextZu(entry->m_textId).IsEmpty());
    }
    EXPECT_EQ(codes, (std::set<int>{17, 18}));
    // The measurements know their archives and serials.
    m_collection.Sortieren(11, 1);
    EXPECT_EQ(std::wstring(m_collection[0]->Seriennummer()), L"1");
    EXPECT_EQ(std::wstring(m_collection[2]->Seriennummer()), L"2");
    EXPECT_LT(m_collection[0]->StartImFile(), m_collection[1]->StartImFile());
    CString archive;
    ASSERT_TRUE(m_collection[2]->ArchivNamenNennen(archive));
    EXPECT_EQ(std::string(NativePath(archive).string()), paths[1]);
    // A value reference holds the archived value.
    CClavis key;
    m_collection.ClavisBilden(key, L"Run up", L"Level", L"Housing", L"Bearing", L"RMS", L"");
    CDatenReferenzBox* box = m_collection.DRefBoxenContainer().FindePassendeBox(2, 3, key, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Anzahl(), 1u);
    EXPECT_EQ(box->DReferenz(0)->FWert(), 1.5f);
    EXPECT_EQ(box->DReferenz(0)->FGrenze(), 2.5f);
}

TEST_F(ArchivInhaltsManagerTest, StorageArchivesIndexTheSameWithOrWithoutTheQuickWalk) {
    // Single values, reports with defects, spectra and tracks as the storage module writes them.
    const auto paths = WriteArchives();
    CMessungReferenzSammlung quickCollection, fullCollection;
    CArchivFehlerberichtsContainer quickDefects, fullDefects;
    CArchivInhaltsManager quick(quickCollection, false), full(fullCollection, false);
    quick.FehlerberichteEinlesen(&quickDefects);
    full.FehlerberichteEinlesen(&fullDefects);
    full.SchnellwegNutzen(false);
    for (std::string const& path : paths) {
        EXPECT_TRUE(quick.ArchivIndizieren(CString(path.c_str()))) << path;
        EXPECT_TRUE(full.ArchivIndizieren(CString(path.c_str()))) << path;
    }
    EXPECT_EQ(quick.SchnellGelesen(), 3u);
    EXPECT_EQ(full.SchnellGelesen(), 0u);
    EXPECT_EQ(IndexText(quickCollection), IndexText(fullCollection));
    ASSERT_EQ(quickCollection.Anzahl(), fullCollection.Anzahl());
    EXPECT_EQ(quickDefects.AnzahlEintraege(), 2u);
    EXPECT_EQ(quickDefects.AnzahlListen(), fullDefects.AnzahlListen());
    for (unsigned i = 0; i < quickCollection.Anzahl(); ++i) {
        CArchivFehlerberichtsListe const* quickList = quickDefects.FindeFehlerlisteZu(quickCollection.Messung(i));
        CArchivFehlerberichtsListe const* fullList = fullDefects.FindeFehlerlisteZu(fullCollection.Messung(i));
        ASSERT_EQ(quickList == nullptr, fullList == nullptr) << i;
        if (quickList == nullptr)
            continue;
        ASSERT_EQ(quickList->GetCount(), fullList->GetCount()) << i;
        for (POSITION q = quickList->GetHeadPosition(), f = fullList->GetHeadPosition(); q && f;) {
            CArchivFehlerberichtsEintrag const* a = quickList->GetNext(q);
            CArchivFehlerberichtsEintrag const* b = fullList->GetNext(f);
            EXPECT_EQ(a->m_code, b->m_code);
            EXPECT_EQ(a->m_value, b->m_value);
            EXPECT_EQ(quickDefects.FehlertextZu(a->m_textId), fullDefects.FehlertextZu(b->m_textId));
        }
    }
}

TEST_F(ArchivInhaltsManagerTest, BadArchivesIndexNothing) {
    std::ofstream(Path("garbage.mzq")) << "garbage that is no archive";
    std::ofstream(Path("empty.mzq")) << "";
    CArchivInhaltsManager manager(m_collection, false);
    for (char const* name : {"garbage.mzq", "empty.mzq", "missing.mzq"})
        EXPECT_FALSE(manager.ArchivIndizieren(CString(Path(name).c_str()))) << name;
    EXPECT_TRUE(m_collection.IsEmpty());
    // An archive that does not open is passed over without a message.
    CString told;
    PrWin::InstallOutputHandler([&told](PrWin::Category, PrWin::Style, wchar_t const* text) { told += text; });
    EXPECT_FALSE(manager.ArchivIndizieren(CString(Path("missing.mzq").c_str())));
    PrWin::UninstallOutputHandler();
    EXPECT_TRUE(told.IsEmpty()) << told.GetString();
    // A damaged tail: the tests before it are indexed.
    const auto paths = WriteArchives();
    {
        std::ofstream out(paths[0], std::ios::binary | std::ios::app);
        out.write("\x40\x00\x00\x00\x01\x00", 6);
    }
    manager.ArchivIndizieren(CString(paths[0].c_str()));
    EXPECT_EQ(m_collection.Anzahl(), 2u);
}

// The catalogue's base-type and line names enter the collection's tables, empty ones too; the
// measurements themselves have no line then.
TEST_F(ArchivInhaltsManagerTest, EveryLineNameOfTheCatalogueIsRegistered) {
    const CString project = CSeaBase::ProjectName();
    CSeaBase::SetProjectName(L"");
    const auto paths = WriteArchives();
    CSeaBase::SetProjectName(project);
    CArchivInhaltsManager manager(m_collection, false);
    ASSERT_TRUE(manager.ArchivIndizieren(CString(paths[0].c_str())));
    ASSERT_GT(m_collection.Anzahl(), 0u);
    EXPECT_EQ(m_collection[0]->LinienId(), -1);
    EXPECT_GE(m_collection.LinienNameId(L""), 0);
}

TEST_F(ArchivInhaltsManagerTest, OneMeasurementByItsPosition) {
    const auto paths = WriteArchives();
    CArchivInhaltsManager manager(m_collection, false);
    ASSERT_TRUE(manager.ArchivIndizieren(CString(paths[0].c_str())));
    const uint64_t second = m_collection[1]->StartImFile();
    m_collection.Neustart(false);
    EXPECT_TRUE(manager.ArchivMessungIndizieren(CString(paths[0].c_str()), second));
    ASSERT_EQ(m_collection.Anzahl(), 1u);
    EXPECT_EQ(m_collection[0]->StartImFile(), second);
    EXPECT_FALSE(manager.ArchivMessungIndizieren(CString(paths[0].c_str()), second + 1));
    EXPECT_EQ(m_collection.Anzahl(), 1u);
    // A test cut short: the reader's error is told before the manager's own line.
    std::filesystem::resize_file(paths[0], second + 64);
    std::vector<std::pair<PrWin::Style, std::wstring>> told;
    PrWin::InstallOutputHandler(
        [&told](PrWin::Category, PrWin::Style style, wchar_t const* text) { told.emplace_back(style, text); });
    EXPECT_FALSE(manager.ArchivMessungIndizieren(CString(paths[0].c_str()), second));
    PrWin::UninstallOutputHandler();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[1].first, PrWin::StyleWarning);
    EXPECT_NE(told[1].second.find(L" ["), std::wstring::npos) << told[1].second;
    EXPECT_EQ(told[2].second, L"ArchivInhaltsManager: Fehler beim Einlesen der Messung!\n");
}

// An archive gone since it was indexed: re-reading and loading pass it over, no read error
// leaves the manager.
TEST_F(ArchivInhaltsManagerTest, AnArchiveGoneSinceIndexingIsPassedOver) {
    const auto paths = WriteArchives();
    CArchivInhaltsManager manager(m_collection, false);
    ASSERT_TRUE(manager.ArchivIndizieren(CString(paths[0].c_str())));
    CStringClavis track;
    track.Assign(L"Run up", L"Level track", L"Housing", L"Gear 1", L"Track rms", L"Time");
    manager.LadeFilterSetzen(track);
    const uint64_t start = m_collection[0]->StartImFile();
    ASSERT_EQ(std::remove(paths[0].c_str()), 0);
    CVisDataPolygonCollection polygons, limitPolygons;
    CVisDataVectorCollection vectors, limitVectors;
    CVisDataGrid grid;
    EXPECT_EQ(manager.MesskurvenLaden(polygons, limitPolygons, vectors, limitVectors, grid), 0u);
    EXPECT_FALSE(manager.ArchivMessungIndizieren(CString(paths[0].c_str()), start));
    EXPECT_FALSE(manager.MessungIndizieren(m_collection[0]));
}

TEST_F(ArchivInhaltsManagerTest, CurvesOfTheFilteredReferencesLoaded) {
    const auto paths = WriteArchives();
    CArchivInhaltsManager manager(m_collection, false);
    for (std::string const& path : paths)
        ASSERT_TRUE(manager.ArchivIndizieren(CString(path.c_str())));
    CVisDataPolygonCollection polygons, limitPolygons;
    CVisDataVectorCollection vectors, limitVectors;
    CVisDataGrid grid;
    // Nothing chosen: nothing loaded.
    EXPECT_EQ(manager.MesskurvenLaden(polygons, limitPolygons, vectors, limitVectors, grid), 0u);
    // The spectrum by the reference ids of a database (no sensor), the track by its names.
    CArchivIdNameService& names = manager.ReferenzIdNameService();
    names.InitIdNameMap(0, {{3, L"Run up"}});
    names.InitIdNameMap(1, {{2100, L"Spectrum"}});
    names.InitIdNameMap(2, {{2, L"Input shaft"}});
    names.InitIdNameMap(3, {{2, L"Gear 1"}});
    names.InitInstParamMap({{154, {2100, L"Spectral"}}});
    CQIdx8Set ids;
    for (auto [element, id] :
         std::initializer_list<std::pair<unsigned, int>>{{0, 3}, {1, 2100}, {2, 2}, {3, 2}, {4, 154}, {5, -1}})
        ids.ElementSet(element).insert(id);
    manager.LadeFilterSetzenMitReferenzIds(ids);
    CStringClavis track;
    track.Assign(L"Run up", L"Level track", L"Housing", L"Gear 1", L"Track rms", L"Time");
    manager.LadeFilterSetzen(track);
    // Spectrum and track of step 3 are in the first test of serial 1 only.
    EXPECT_EQ(manager.MesskurvenLaden(polygons, limitPolygons, vectors, limitVectors, grid), 2u);
    ASSERT_EQ(vectors.Count(), 1u);
    EXPECT_EQ(limitVectors.Count(), 1u);
    EXPECT_EQ(polygons.Count(), 1u);
    EXPECT_EQ(vectors[0].DLen(), 3u);
    // The number of references a database key has.
    QIdx8 key(3, 2100, 2, 2, 154, -1, -1, -1);
    EXPECT_EQ(manager.HatDatenRefIds(key), 1u);
}

}  // namespace

namespace {

class ArchivInhaltsManagerAlignTest : public ArchivInhaltsManagerTest {
protected:
    // The archives indexed without infos: boxes of single values (instrument 1001), of the track
    // (2001) and of the spectra of steps 3 and 5 (2100), the last three at the unknown location.
    void Index(CArchivInhaltsManager& manager) {
        manager.AddInfosEinlesen(false);
        for (std::string const& path : WriteArchives())
            ASSERT_TRUE(manager.ArchivIndizieren(CString(path.c_str())));
        NamesFromDatabase(manager, L"Gear 1");
    }
};

TEST_F(ArchivInhaltsManagerAlignTest, UnknownNamesAssignedInTheDialogBecomeAdditionalNames) {
    CArchivInhaltsManager manager(m_collection, false);
    Index(manager);
    ScriptedAssignDialogs dialogs({
        // OK with the location still unknown: the dialog opens again.
        [](CClavisZuordnung&) { return IDOK; },
        [](CClavisZuordnung& assignment) {
            assignment.Clavis().Location(kGear1);
            return IDOK;
        },
    });
    EXPECT_TRUE(manager.ReferenzIdsAbgleichen());
    // Only the track asked: its assignment made "Gear 1" known for the spectra as well.
    EXPECT_EQ(dialogs.kinds, (std::vector<int>{CClavisZuordnung::ArtMesskurven, CClavisZuordnung::ArtMesskurven}));
    EXPECT_EQ(dialogs.instruments[0], L"Level track");
    EXPECT_EQ(manager.ReferenzIdNameService().GetId(3, L"Gear 1"), kGear1);
    CQIdx8Set const ids = manager.GeladeneReferenzIds();
    EXPECT_EQ(ids.ElementSet(1), (std::set<int>{1001, 2001, 2100}));
    EXPECT_EQ(ids.ElementSet(0), (std::set<int>{3, 5}));
    EXPECT_EQ(ids.ElementSet(3), (std::set<int>{kGear1, 5}));
    // Keys without a sensor add none; the track's sensor is known.
    EXPECT_EQ(ids.ElementSet(5), (std::set<int>{7}));
    // A second alignment asks nothing.
    EXPECT_TRUE(manager.ReferenzIdsAbgleichen());
    EXPECT_EQ(dialogs.kinds.size(), 2u);
}

TEST_F(ArchivInhaltsManagerAlignTest, TheDialogsWaysOut) {
    struct Case {
        char const* name;
        std::vector<ScriptedAssignDialogs::Step> steps;
        bool result;
        std::vector<std::wstring> asked;
        std::set<int> instruments;
    };
    auto flag = [](bool CClavisZuordnung::*which) {
        return [which](CClavisZuordnung& assignment) {
            assignment.*which = true;
            return IDCANCEL;
        };
    };
    std::vector<Case> cases;
    // Ignoring the track goes on with the spectra; ignoring one spectrum asks for the next.
    cases.push_back({"ignore",
                     {flag(&CClavisZuordnung::m_ignorieren), flag(&CClavisZuordnung::m_ignorieren),
                      flag(&CClavisZuordnung::m_ignorieren)},
                     false,
                     {L"Level track", L"Spectrum", L"Spectrum"},
                     {1001}});
    // Ignoring all of a kind ends the instrument's list: one spectrum asked only.
    cases.push_back({"ignore all",
                     {flag(&CClavisZuordnung::m_ignorieren), flag(&CClavisZuordnung::m_alleIgnorieren)},
                     false,
                     {L"Level track", L"Spectrum"},
                     {1001}});
    // Cancelling reading stops at once.
    cases.push_back({"cancel reading", {flag(&CClavisZuordnung::m_abbrechen)}, false, {L"Level track"}, {1001}});
    // A dialog closed without a choice leaves the key out and goes on.
    cases.push_back({"closed",
                     {[](CClavisZuordnung&) { return IDCANCEL; },
                      [](CClavisZuordnung& assignment) {
                          assignment.Clavis().Location(kGear1);
                          return IDOK;
                      }},
                     false,
                     {L"Level track", L"Spectrum"},
                     {1001, 2100}});
    const auto paths = WriteArchives();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CMessungReferenzSammlung collection;
        CArchivInhaltsManager manager(collection, false);
        manager.AddInfosEinlesen(false);
        for (std::string const& path : paths)
            ASSERT_TRUE(manager.ArchivIndizieren(CString(path.c_str())));
        NamesFromDatabase(manager, L"Gear 1");
        ScriptedAssignDialogs dialogs(c.steps);
        EXPECT_EQ(manager.ReferenzIdsAbgleichen(), c.result);
        EXPECT_EQ(dialogs.instruments, c.asked);
        EXPECT_EQ(manager.GeladeneReferenzIds().ElementSet(1), c.instruments);
    }
}

TEST_F(ArchivInhaltsManagerAlignTest, WithoutDialogsUnknownKeysStayOut) {
    CArchivInhaltsManager manager(m_collection, false);
    Index(manager);
    EXPECT_FALSE(manager.ReferenzIdsAbgleichen());
    EXPECT_EQ(manager.GeladeneReferenzIds().ElementSet(1), (std::set<int>{1001}));
    // Nothing unknown: true.
    manager.ReferenzIdNameService().AddName(3, L"Gear 1", kGear1, -1);
    EXPECT_TRUE(manager.ReferenzIdsAbgleichen());
}

// A window shown, stepped through its whole range and hidden again.
void ExpectShown(RecordedProgress::Record const& window, bool cancellable, wchar_t const* caption, int range) {
    EXPECT_EQ(window.cancellable, cancellable);
    EXPECT_EQ(window.caption, caption);
    EXPECT_EQ(window.range, range);
    EXPECT_EQ(window.steps, range);
    EXPECT_TRUE(window.shown && window.hidden);
}

// Boxes of additional infos and reports carry the manager's own marker keys, no names of the
// database: nothing to assign.
TEST_F(ArchivInhaltsManagerTest, InfoAndReportBoxesAskNothing) {
    CArchivInhaltsManager manager(m_collection, false);
    manager.FehlerberichteEinlesen(&m_defects);
    for (std::string const& path : WriteArchives())
        ASSERT_TRUE(manager.ArchivIndizieren(CString(path.c_str())));
    NamesFromDatabase(manager, nullptr);
    ASSERT_GT(m_collection.DRefBoxenContainer().BoxListenIndex().count(12), 0u);
    ScriptedAssignDialogs dialogs({});
    EXPECT_TRUE(manager.ReferenzIdsAbgleichen());
    EXPECT_TRUE(dialogs.kinds.empty());
    EXPECT_EQ(manager.GeladeneReferenzIds().ElementSet(1), (std::set<int>{1001, 2001, 2100}));
}

TEST_F(ArchivInhaltsManagerTest, ProgressWhileIndexingAndLoading) {
    SingleValue(SingleKey(3), 1.5f);
    Spectrum(SpectrumKey(3), {1, 2, 3}, false);
    Build();
    // One archive of 100 tests and one of 9.
    for (int i = 0; i < 100; ++i)
        Run(L"1");
    for (int i = 0; i < 9; ++i)
        Run(L"2");
    RecordedProgress windows;
    CArchivInhaltsManager manager(m_collection, true);
    ASSERT_TRUE(manager.ArchivIndizieren(CString(Path("Archive 1.mzq").c_str())));
    ASSERT_TRUE(manager.ArchivIndizieren(CString(Path("Archive 2.mzq").c_str())));
    // Nine entries show no window.
    ASSERT_EQ(windows.windows.size(), 1u);
    ExpectShown(windows.windows[0], true, L"Archive 1.mzq: Building archive index...", 100);
    ASSERT_EQ(m_collection.Anzahl(), 109u);

    // Loading 109 spectra without a maximum shows the loading window; a maximum of 10 does not.
    NamesFromDatabase(manager, nullptr);
    CQIdx8Set ids;
    for (auto [element, id] :
         std::initializer_list<std::pair<unsigned, int>>{{0, 3}, {1, 2100}, {2, 2}, {3, kGear1}, {4, 154}, {5, -1}})
        ids.ElementSet(element).insert(id);
    manager.LadeFilterSetzenMitReferenzIds(ids);
    CVisDataPolygonCollection polygons, limitPolygons;
    CVisDataVectorCollection vectors, limitVectors;
    CVisDataGrid grid;
    manager.LadeFilterMaxKurvenSetzen(10);
    EXPECT_EQ(manager.MesskurvenLaden(polygons, limitPolygons, vectors, limitVectors, grid), 10u);
    EXPECT_EQ(windows.windows.size(), 1u);
    manager.LadeFilterMaxKurvenSetzen(0);
    EXPECT_EQ(manager.MesskurvenLaden(polygons, limitPolygons, vectors, limitVectors, grid), 109u);
    ASSERT_EQ(windows.windows.size(), 2u);
    ExpectShown(windows.windows[1], false, L"Reading data...", 109);
}

TEST_F(ArchivInhaltsManagerAlignTest, DumpListsTheBoxesByInstrument) {
    CArchivInhaltsManager manager(m_collection, false);
    Index(manager);
    CString dumped;
    PrWin::InstallOutputHandler([&dumped](PrWin::Category, PrWin::Style, wchar_t const* text) { dumped += text; });
    manager.DebugDump(PrWin::CatInternal);
    PrWin::UninstallOutputHandler();
    const std::wstring text(dumped.GetString());
    EXPECT_EQ(text.rfind(L"Vorhandene DatenReferenzen\n", 0), 0u) << text;
    EXPECT_NE(text.find(L"Level track [2001]: --------------------------\n"
                        L"Run up [3] / Level track [2001] / Housing [1] / Gear 1 [2] / Track rms [2] / Time [7] \n"),
              std::wstring::npos)
        << text;
    EXPECT_NE(text.find(L"Spectrum [2100]: --------------------------\n"), std::wstring::npos) << text;
    // An instrument without a name, and boxes without an instrument.
    CClavis key(3, 9999, -1, -1, -1, -1);
    m_collection.DRefBoxenContainer().LiefereBox(2, 3, key, nullptr);
    key.Instrument(-1);
    m_collection.DRefBoxenContainer().LiefereBox(2, 3, key, nullptr);
    dumped.Empty();
    PrWin::InstallOutputHandler([&dumped](PrWin::Category, PrWin::Style, wchar_t const* text) { dumped += text; });
    manager.DebugDump(PrWin::CatInternal);
    PrWin::UninstallOutputHandler();
    const std::wstring more(dumped.GetString());
    EXPECT_NE(more.find(L"\n(N\u0131\u2113) [-1]: --------------------------\n"), std::wstring::npos) << more;
    EXPECT_NE(more.find(L"\n\u2017 [9999]: --------------------------\n"), std::wstring::npos) << more;
}

TEST_F(ArchivInhaltsManagerTest, CancellingTheIndexKeepsWhatWasIndexed) {
    SingleValue(SingleKey(3), 1.5f);
    Build();
    for (int i = 0; i < 12; ++i)
        Run(L"1");
    RecordedProgress windows;
    windows.cancelAfter = 4;
    CArchivInhaltsManager manager(m_collection, true);
    EXPECT_TRUE(manager.ArchivIndizieren(CString(Path("Archive 1.mzq").c_str())));
    EXPECT_EQ(m_collection.Anzahl(), 4u);
    ASSERT_EQ(windows.windows.size(), 1u);
    EXPECT_TRUE(windows.windows[0].hidden);
    // Without progress there is no cancel.
    CMessungReferenzSammlung all;
    CArchivInhaltsManager quiet(all, false);
    EXPECT_TRUE(quiet.ArchivIndizieren(CString(Path("Archive 1.mzq").c_str())));
    EXPECT_EQ(all.Anzahl(), 12u);
    EXPECT_EQ(windows.windows.size(), 1u);
}

}  // namespace
