// The polygon properties texts and the create-polygon dialog's rules over fixture databases of
// navi_tree_model.py: no polygon, standard polygons counted in singular and plural (German and
// English), a limit-curve polygon's first entry or "not used", parameter polygons, renames that
// go through and one refused; names refused empty, without instrument, or in use by the same
// instrument in any usage, and accepted when another instrument uses them.

#include "KestrimTestSupport.h"

#include "limit-editor/CreatePolygonRules.h"
#include "limit-editor/PolygonProperties.h"

#include "Sibrant/Clavis.h"

#include "platform/core/UiLanguage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

namespace kestrimtest {
namespace {

using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

const std::string kPropertiesModel = platform::testing::TreePath(KESTRIM_TESTDATA "/navi_tree_model.py");

class PropertiesTest : public KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        m_language = ::GetThreadUILanguage();
        Language(0x0409);
    }
    void TearDown() override {
        m_document.reset();
        Language(m_language);
        KestrimTest::TearDown();
    }
    static void Language(LANGID language) {
        ::SetThreadUILanguage(language);
        Clavis::ReloadElementNames();
    }
    void Open(const std::string& variant) {
        m_document.reset();
        const std::string database = (m_folder / ("Params-" + std::to_string(++m_opened) + ".mdb")).string();
        std::string output;
        ASSERT_EQ(RunCommand("python3 " + ShellQuoted(kPropertiesModel) + " make " + ShellQuoted(database) + " " +
                                 variant + " 2>&1",
                             output),
                  0)
            << output;
        m_document = std::make_unique<CKestrimDoc>();
        ASSERT_TRUE(m_document->OnOpenDocument(Wide(database))) << (m_boxes.empty() ? "" : Narrow(m_boxes[0]));
    }
    std::string Usage(int polygon) {
        CPolygonProperties properties(*m_document);
        properties.SetPolygon(polygon);
        return Narrow(properties.UsageText());
    }

    LANGID m_language = 0;
    int m_opened = 0;
    std::unique_ptr<CKestrimDoc> m_document;
};

TEST_F(PropertiesTest, NoPolygonShowsDashesAndNothingElse) {
    Open("fixed");
    CPolygonProperties properties(*m_document);
    properties.SetPolygon(1);
    properties.SetPolygon(-1);
    EXPECT_EQ(Narrow(properties.Headline()), "---");
    EXPECT_TRUE(properties.UsageText().IsEmpty());
    EXPECT_TRUE(properties.RenameText().IsEmpty());
    EXPECT_TRUE(properties.Confirm(L"anything"));
    EXPECT_EQ(Narrow(m_document->Polygons().Name(1)), "Upper RMS");
}

TEST_F(PropertiesTest, StandardPolygonsAreCountedInSingularAndPlural) {
    Open("wizard");
    CPolygonProperties properties(*m_document);
    properties.SetPolygon(1);
    EXPECT_EQ(Narrow(properties.Headline()), "Upper RMS (RMS, Standard polygon)");
    EXPECT_EQ(Narrow(properties.RenameText()), "Upper RMS");
    // Maximum bound of two entries of one bench, type and place, in two test steps.
    EXPECT_EQ(Usage(1), "1 Bench, 1 Type, 2 Test steps, 1 Location/Channel");
    // Maximum bound of entries of two types and two places.
    EXPECT_EQ(Usage(7), "1 Bench, 2 Types, 1 Test step, 2 Locations/Channels");
    // Used by no entry.
    EXPECT_EQ(Usage(2), "currently not used");
    Language(0x0407);
    EXPECT_EQ(Usage(1), "1 Prüfstand, 1 Typ, 2 Prüfzustände, 1 Objekt/Kanal");
    EXPECT_EQ(Usage(7), "1 Prüfstand, 2 Typen, 1 Prüfzustand, 2 Objekte/Kanäle");
    EXPECT_EQ(Usage(2), "derzeit unbenutzt");
}

TEST_F(PropertiesTest, CountsNameInstrumentsAndSensorsOnlyWhenThereAreSeveral) {
    struct Case {
        std::vector<QIdx8> keys;
        const char* text;
    };
    const Case cases[] = {
        {{QIdx8(3, 2, 1, 1003, 1, 1, 77, 1)}, "1 Bench, 1 Type, 1 Test step, 1 Location/Channel"},
        {{QIdx8(3, 2, 1, 1003, 1, 1, 77, 1), QIdx8(3, 2, 1, 2001, 1, 1, 78, 2)},
         "1 Bench, 1 Type, 1 Test step, 1 Location/Channel, 2 Instruments/Parameters, 2 Sensors"},
        {{QIdx8(3, 2, 1, 1003, 1, 1, 77, 1), QIdx8(4, 5, 2, 1003, 2, 1, 77, 1), QIdx8(5, 6, 3, 1003, 1, 2, 77, 1)},
         "3 Benches, 3 Types, 3 Test steps, 3 Locations/Channels"},
    };
    for (const Case& c : cases) {
        CQIdx8Set keys;
        for (const QIdx8& key : c.keys)
            keys += key;
        EXPECT_EQ(Narrow(CPolygonProperties::CountsText(keys)), c.text);
    }
}

TEST_F(PropertiesTest, ALimitCurvePolygonNamesItsFirstEntry) {
    Open("fixed");
    CPolygonProperties properties(*m_document);
    // Polygon 20 is the fixed limit of two entries (test steps 1 and 2): the first is named.
    properties.SetPolygon(20);
    EXPECT_EQ(Narrow(properties.Headline()), "Lp 20 (RMS, Limit curve polygon)");
    CString instrumentParameter;
    m_document->IdNameService().BuildInstrParName({1003, 77}, instrumentParameter);
    CString place;
    m_document->IdNameService().BuildLocaChanName({1, 1}, place);
    const std::string bench = Narrow(m_document->IdNameService().GetName(7, 2));
    EXPECT_EQ(Narrow(properties.UsageText()), "used as Limit curve polygon for:\r\nType 3, " + bench + "\r\nRun-up, " +
                                                  Narrow(instrumentParameter) + ", " + Narrow(place) + ", Sound");
    EXPECT_FALSE(instrumentParameter.IsEmpty());
    // Polygon 21's only entry; 22 is the fixed limit of a learned entry and of one fixed entry.
    EXPECT_EQ(Usage(21).substr(0, 38), "used as Limit curve polygon for:\r\n(Id ");
    // No entry names polygon 20 as its fixed limit.
    Open("nopolygon");
    EXPECT_EQ(Usage(20), "defined as Limit curve polygon,\r\ncurrently not used");
}

TEST_F(PropertiesTest, AParameterPolygonNamesItsUsageAndLeavesOpenWhereItIsUsed) {
    Open("fixed");
    EXPECT_EQ(Usage(3), "(used as: Parameter polygon\r\nToDo: where is this polygon used?)");
    Language(0x0407);
    const std::string german = Usage(3);
    EXPECT_EQ(german.rfind("(verwendet als: ", 0), 0u) << german;
    const std::string open = "\r\nToDo: where is this polygon used?)";
    ASSERT_GT(german.size(), open.size());
    EXPECT_EQ(german.substr(german.size() - open.size()), open);
}

TEST_F(PropertiesTest, RenamesGoThroughTheDocumentAndARefusalKeepsTheDialog) {
    Open("fixed");
    CPolygonProperties properties(*m_document);
    properties.SetPolygon(2);
    // Unchanged or empty: closes without a rename.
    EXPECT_TRUE(properties.Confirm(L"alpha"));
    EXPECT_TRUE(properties.Confirm(L""));
    EXPECT_FALSE(m_document->WorkingCopyOpen());
    // A name the instrument has (in another usage too): refused with 613, the dialog stays.
    m_boxes.clear();
    EXPECT_FALSE(properties.Confirm(L"Lp 20"));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(Narrow(m_boxes[0]), "The name 'Lp 20' is already in use.\nPlease choose a different name.");
    EXPECT_EQ(Narrow(properties.RenameText()), "Lp 20");
    // Case matters.
    EXPECT_TRUE(properties.Confirm(L"Alpha"));
    EXPECT_EQ(Narrow(m_document->Polygons().Name(2)), "Alpha");
    EXPECT_EQ(Narrow(properties.Headline()), "Alpha (RMS, Standard polygon)");
    EXPECT_EQ(One(Narrow(m_document->ParamDbPath()), "SELECT Name FROM IpPolygon WHERE Id = 2"), "Alpha");
}

TEST_F(PropertiesTest, CreateRules) {
    Open("fixed");
    const CIpPolygonContainer& store = m_document->Polygons();
    struct Case {
        const wchar_t* name;
        int instrument;
        unsigned refusal;
        const char* text;
    };
    const Case cases[] = {
        {L"", 1003, 612, "Please enter a name"},
        {L"", -1, 612, "Please enter a name"},
        {L"New", -1, 645, "Please choose which instrument this polygon shall be associated to."},
        {L"alpha", 1003, 613, "The name 'alpha' is already in use.\nPlease choose a different name."},
        // Another usage of the same instrument.
        {L"Lp 20", 1003, 613, "The name 'Lp 20' is already in use.\nPlease choose a different name."},
        // Another instrument's name.
        {L"alpha", 2001, 0, ""},
        {L"GBX-FAIL order spectrum", 1003, 0, ""},
        {L"ALPHA", 1003, 0, ""},
    };
    for (const Case& c : cases) {
        const unsigned refusal = create_polygon::Refusal(store, c.name, c.instrument);
        EXPECT_EQ(refusal, c.refusal) << Narrow(c.name) << " " << c.instrument;
        if (refusal != 0) {
            EXPECT_EQ(Narrow(create_polygon::RefusalText(refusal, c.name)), c.text);
        }
    }
    Language(0x0407);
    EXPECT_EQ(Narrow(create_polygon::RefusalText(645, L"x")),
              "Bitte wählen Sie eine Instrumenten-Zuordnung für das Polygon.");
}

}  // namespace
}  // namespace kestrimtest
