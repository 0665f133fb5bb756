#include "StorageTestSupport.h"

#include "archive/ArchivFehlerberichte.h"
#include "archive/ArchivInhaltsManager.h"
#include "archive/MessungReferenz.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataItemCollection.h"

#include "module-framework/CommandNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/testing/Processes.h"

using namespace cairnel_test;

namespace {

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

    CMessungReferenzSammlung m_collection;
    CArchivFehlerberichtsContainer m_defects;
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

TEST_F(ArchivInhaltsManagerTest, BadArchivesIndexNothing) {
    std::ofstream(Path("garbage.mzq")) << "garbage that is no archive";
    std::ofstream(Path("empty.mzq")) << "";
    CArchivInhaltsManager manager(m_collection, false);
    for (char const* name : {"garbage.mzq", "empty.mzq", "missing.mzq"})
        EXPECT_FALSE(manager.ArchivIndizieren(CString(Path(name).c_str()))) << name;
    EXPECT_TRUE(m_collection.IsEmpty());
    // A damaged tail: the tests before it are indexed.
    const auto paths = WriteArchives();
    {
        std::ofstream out(paths[0], std::ios::binary | std::ios::app);
        out.write("\x40\x00\x00\x00\x01\x00", 6);
    }
    manager.ArchivIndizieren(CString(paths[0].c_str()));
    EXPECT_EQ(m_collection.Anzahl(), 2u);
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
