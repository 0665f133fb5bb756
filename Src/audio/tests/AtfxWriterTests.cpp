// The ATFX document writer and its parts: the file checked by xmllint and by an independent
// ElementTree checker, read back through the XML service for the values of single elements.
#include "AtfxTestSupport.h"
#include "SondrelTestSupport.h"

#include "audio/atfx/Atfx.h"
#include "audio/atfx/AtfxFiles.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/tests/SeaTestSupport.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using AsamAtf::CAtfx;
using AsamAtf::SAtfxComponentChannel;
using AsamAtf::SAtfxExplicitChannel;
using atfx_test::AtfxFile;
using atfx_test::CheckFile;
using sondrel_test::HasLine;

namespace {

// A writer with a project, a test, a sub-test and a data set.
void StartTree(CAtfx& writer) {
    // The order matters: each call attaches to the parent made just before it, and a call without
    // its parent creates nothing.
    writer.CreateProject(L"P");
    writer.CreateTest(L"T");
    writer.CreateSubTest(L"S");
    writer.CreateDataSetFromText(L"D", L"", L"20160301080509", L"20160301080510");
}

// A column of ten 16-bit values that starts at byte 44 of the file, one value per 2-byte block.
// The three parameters differ from each other, so a test can see from the written text which of
// them were taken and in what order.
SAtfxComponentChannel Component(wchar_t const* name, wchar_t const* file) {
    SAtfxComponentChannel channel;
    channel.name = name;
    channel.dataType = L"DT_FLOAT";
    channel.sequenceRepresentation = L"raw_linear_calibrated";
    channel.rawDataType = L"DT_SHORT";
    channel.axisType = L"Yaxis";
    channel.fileName = file;
    channel.componentType = L"A_INT16";
    channel.length = 10;
    channel.startOffset = 44;
    channel.blockSize = 2;
    channel.valuesPerBlock = 1;
    channel.p1 = 0.0;
    channel.p2 = 0.5;
    channel.p3 = 2.0;
    return channel;
}

// The vectors are taken by value and moved on, so callers can pass braced lists or copies of a
// case. The row count stays 2 however many values are given.
SAtfxExplicitChannel Explicit(wchar_t const* name, wchar_t const* representation, std::vector<double> values,
                              std::vector<double> parameters) {
    SAtfxExplicitChannel channel;
    channel.name = name;
    channel.dataType = L"DT_DOUBLE";
    channel.sequenceRepresentation = representation;
    channel.rawDataType = L"DT_DOUBLE";
    channel.axisType = L"Xaxis";
    channel.numberOfRows = 2;
    channel.values = std::move(values);
    channel.generationParameters = std::move(parameters);
    return channel;
}

}  // namespace

TEST(AtfxWriter, SaveWithoutProjectOrPathWritesNothing) {
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    EXPECT_FALSE(writer.SaveAs(folder.File("empty.atfx")));
    EXPECT_FALSE(writer.Save());
    // With a name set, the missing project is the one reason left for Save to refuse.
    writer.SetFileName(folder.File("named.atfx"));
    EXPECT_FALSE(writer.Save());
    // A refused save must not leave an empty or half-written file behind either.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(AtfxWriter, ProjectAloneWritesTheWholeModelAndTheCatalogue) {
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    writer.CreateProject(L"P");
    writer.SetFileName(folder.File("project.atfx"));
    ASSERT_TRUE(writer.Save());
    std::string const report = CheckFile(folder.File("project.atfx"));
    // The five counts add up to the total: 15 + 63 + 36 + 1 + 36 = 151. A change to the written
    // model has to change this line too.
    EXPECT_TRUE(HasLine(report, "model 151 E15 A63 T36 N1 R36")) << report;
    // Ids count up from 1 in writing order, so these lines also fix the order of the catalogue:
    // both groups first, then a dimension, its unit and the quantities that follow, then the next
    // dimension.
    for (char const* line :
         {"instance 1 grq nvh_quantities", "instance 2 gru nvh_units", "instance 3 dim dimensionless",
          "instance 4 unt -", "instance 5 quantity no quantity", "instance 6 dim kg/m*s^2", "instance 7 unt Pa",
          "instance 8 quantity sound pressure", "instance 9 quantity pressure"})
        EXPECT_TRUE(HasLine(report, line)) << line << "\n" << report;
    AtfxFile file(folder.File("project.atfx"));
    EXPECT_EQ(file.Root()->SubNodes().GetCount(), 3);  // no "files" block
    EXPECT_EQ(file.Instances(L"unt").size(), 18u);
    EXPECT_EQ(file.Instances(L"quantity").size(), 21u);
    EXPECT_EQ(file.Instances(L"dim").size(), 15u);
    // ASSERT, because the next line indexes the first element.
    ASSERT_EQ(file.Instances(L"prj").size(), 1u);
    // Value gives the same empty text for an absent element and an empty one, so this shows just
    // that the project lists no test.
    EXPECT_EQ(atfx_test::Value(file.Instances(L"prj")[0], L"tstser_iid"), CString());
    EXPECT_EQ(file.Instances(L"tstser").size(), 0u);
}

TEST(AtfxWriter, SecondCreateProjectKeepsTheFirstAndTheCatalogueOnce) {
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    writer.CreateProject(L"first");
    writer.CreateProject(L"second");
    ASSERT_TRUE(writer.SaveAs(folder.File("twice.atfx")));
    EXPECT_TRUE(atfx_test::ReadsBack(folder.File("twice.atfx")));
    AtfxFile file(folder.File("twice.atfx"));
    EXPECT_EQ(atfx_test::Value(file.Instances(L"prj")[0], L"iname"), CString(L"first"));
    // 18 is the count after a single CreateProject; a catalogue added twice would give 36.
    EXPECT_EQ(file.Instances(L"unt").size(), 18u);
}

TEST(AtfxWriter, OnlyTheCurrentSubmatrixIsJoined) {
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    StartTree(writer);
    // A channel joins the submatrix added last if the name matches, and otherwise opens a new one.
    // A, A, B, A therefore gives A with two columns, B with one and a second A with one, as the
    // first A is no longer current.
    for (wchar_t const* matrix : {L"A", L"A", L"B", L"A"})
        writer.AddComponentChannel(matrix, L"", L"V", L"voltage", Component(L"c", L"data.bin"));
    // A new data set has no current submatrix yet, so the next "A" opens a fourth one instead of
    // joining the third.
    writer.CreateDataSetFromText(L"D2", L"", L"", L"");
    writer.AddComponentChannel(L"A", L"", L"V", L"voltage", Component(L"d", L"data.bin"));
    ASSERT_TRUE(writer.SaveAs(folder.File("sm.atfx")));
    std::string const report = CheckFile(folder.File("sm.atfx"));
    EXPECT_TRUE(HasLine(report, "ok")) << report;
    AtfxFile file(folder.File("sm.atfx"));
    auto const matrices = file.Instances(L"sm");
    ASSERT_EQ(matrices.size(), 4u);
    // Counting the ids in each lc_iid list shows how the five channels were spread, in file order.
    std::vector<int> columns;
    for (CXmlNode* matrix : matrices)
        columns.push_back(int(atfx_test::Ids(atfx_test::Value(matrix, L"lc_iid")).size()));
    EXPECT_EQ(columns, (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(atfx_test::Value(matrices[1], L"iname"), CString(L"B"));
    // The row count comes from the channel length of 10 set in Component and is not summed over
    // the two columns.
    EXPECT_EQ(atfx_test::Value(matrices[0], L"number_of_rows"), CString(L"10"));
    // Five columns, one file.
    EXPECT_EQ(file.Files(), (std::vector<std::pair<CString, CString>>{{L"filename_1", L"data.bin"}}));
}

TEST(AtfxWriter, ComponentFilesAreListedOnceEachAndKeepTheirIdentifiers) {
    AsamAtf::CAtfxFiles files;
    AsamAtf::CAtfxFile* a = files.GetFile(L"a.wav");
    // Asking again for the same name returns the same entry, which is how several columns come to
    // share one file.
    EXPECT_EQ(files.GetFile(L"a.wav"), a);
    // Names are compared with case, so "A.wav" is a second file.
    AsamAtf::CAtfxFile* upper = files.GetFile(L"A.wav");
    EXPECT_NE(upper, a);
    // Numbers follow the order in which the files were first asked for.
    files.AssignIdentifiers();
    EXPECT_EQ(a->identifier, CString(L"filename_1"));
    EXPECT_EQ(upper->identifier, CString(L"filename_2"));
    // Renaming a name that is not listed reports false and leaves the entries as they are.
    EXPECT_FALSE(files.RenameFile(L"b.wav", L"c.wav"));
    EXPECT_EQ(a->fileName, CString(L"a.wav"));
    EXPECT_TRUE(files.RenameFile(L"a.wav", L"c.wav"));
    // A second assignment must keep the number already given, so the renamed entry is still
    // filename_1. The pointer from GetFile also stays valid through the rename.
    files.AssignIdentifiers();
    EXPECT_EQ(a->fileName, CString(L"c.wav"));
    EXPECT_EQ(a->identifier, CString(L"filename_1"));
}

TEST(AtfxWriter, WritingTwiceKeepsIdentifiersAndNumbersOnward) {
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    StartTree(writer);
    writer.AddComponentChannel(L"A", L"", L"V", L"voltage", Component(L"x", L"x.bin"));
    writer.AddComponentChannel(L"A", L"", L"V", L"voltage", Component(L"y", L"y.bin"));
    ASSERT_TRUE(writer.SaveAs(folder.File("one.atfx")));
    EXPECT_TRUE(atfx_test::ReadsBack(folder.File("one.atfx")));
    ASSERT_TRUE(writer.SaveAs(folder.File("two.atfx")));
    AtfxFile one(folder.File("one.atfx"));
    AtfxFile two(folder.File("two.atfx"));
    // The component identifiers belong to the files and not to the instance counter, so both
    // documents have the same pairs.
    EXPECT_EQ(one.Files(), two.Files());
    EXPECT_EQ(two.Files().size(), 2u);
    // The counter is never reset: the second writing continues after the first one's last id.
    int const last = atfx_test::Id(one.Instances(L"lc").back(), L"lc_iid");
    // The last lc carries the highest id of the first document and the first grq the lowest of the
    // second. If the one ended at 90, the other would start at 91.
    EXPECT_EQ(atfx_test::Id(two.Instances(L"grq")[0], L"grq_iid"), last + 1);
    // After renumbering, the references inside the second document must point to the new ids,
    // which the checker confirms.
    EXPECT_TRUE(HasLine(CheckFile(folder.File("two.atfx")), "ok"));
}

// Runs explicit channels of several representations through one document and compares the number
// texts literally, including the blank that follows each number, the last one too.
TEST(AtfxWriter, GenerationParametersAndValuesByRepresentation) {
    struct Case {
        wchar_t const* representation;
        std::vector<double> values;
        std::vector<double> parameters;
        // Kept apart from the text, since an empty element and no element at all are different
        // results: implicit_linear without parameters still writes the element.
        bool parametersWritten;
        wchar_t const* parametersText;
        wchar_t const* valuesText;
    };
    // The first two cases pass a parameter that must be left out. The last one tests the digits:
    // 1/48000 needs 17 of them, and 123456789012345678 lies where doubles are 16 apart, so it is
    // stored and written as 123456789012345680.
    Case const cases[] = {
        {L"explicit", {0.0, 1.0}, {3.0}, false, L"", L"0 1 "},
        {L"external_component", {2.0}, {3.0}, false, L"", L"2 "},
        {L"implicit_linear", {0.0, 0.5}, {0.0, 0.5}, true, L"0 0.5 ", L"0 0.5 "},
        {L"implicit_linear", {1.0}, {}, true, L"", L"1 "},
        {L"raw_linear",
         {1.0},
         {1.0 / 48000.0, 1e18, 123456789012345678.0},
         true,
         L"2.08333333333333326e-05 1e+18 123456789012345680 ",
         L"1 "},
    };
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    StartTree(writer);
    // All cases go into submatrix A one after another, so column i belongs to case i. The two
    // implicit_linear columns share a name, which is why they are found by position and not by
    // name.
    for (Case const& c : cases)
        writer.AddExplicitChannel(L"A", L"s", L"time",
                                  Explicit(c.representation, c.representation, c.values, c.parameters));
    ASSERT_TRUE(writer.SaveAs(folder.File("gp.atfx")));
    AtfxFile file(folder.File("gp.atfx"));
    auto const columns = file.Instances(L"lc");
    ASSERT_EQ(columns.size(), std::size(cases));
    for (size_t i = 0; i < columns.size(); ++i) {
        Case const& c = cases[i];
        SCOPED_TRACE(testing::Message() << i);
        CXmlNode* parameters = atfx_test::Child(columns[i], L"generation_parameters");
        EXPECT_EQ(parameters != nullptr, c.parametersWritten);
        // A missing element has already been reported above; the guard keeps the null pointer from
        // being used.
        if (parameters != nullptr) {
            EXPECT_EQ(parameters->Value(), CString(c.parametersText));
        }
        CXmlNode* values = atfx_test::Child(columns[i], L"values");
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->Value(), CString(c.valuesText));
        // The values of an explicit channel stand in the document itself, without a reference to a
        // component file.
        EXPECT_EQ(atfx_test::Child(values, L"component"), nullptr);
        EXPECT_EQ(atfx_test::Value(columns[i], L"global_flag"), CString(L"15"));
    }
    EXPECT_TRUE(HasLine(CheckFile(folder.File("gp.atfx")), "ok"));
    EXPECT_TRUE(file.Files().empty());
    // Files() is also empty for a block without entries, so the absence of the block is checked
    // separately.
    EXPECT_EQ(atfx_test::Child(file.Root(), L"files"), nullptr);
}

TEST(AtfxWriter, CatalogueLookupsTakeExactNames) {
    AsamAtf::CAtfxInstanceData data;
    // Fills the catalogue directly, without a writer or a file. The two current groups are
    // dereferenced right after it, so this call has to come first.
    data.CreateNvhQuantities();
    AsamAtf::CAtfxUnitGrp const& units = *data.currentUnitGroup;
    AsamAtf::CAtfxQuantityGrp const& quantities = *data.currentQuantityGroup;
    ASSERT_NE(units.FindUnit(L"Pa"), nullptr);
    EXPECT_EQ(units.FindUnit(L"Pa")->name, CString(L"Pa"));
    // Neither another case nor a trailing blank is forgiven.
    EXPECT_EQ(units.FindUnit(L"pa"), nullptr);
    EXPECT_EQ(units.FindUnit(L"Pa "), nullptr);
    ASSERT_NE(quantities.FindQuantity(L"RPM"), nullptr);
    // The quantity is named "RPM" and its unit "rpm". Comparing pointers shows that the quantity
    // refers to the very unit of the group and not to a copy of the same name.
    EXPECT_EQ(quantities.FindQuantity(L"RPM")->defaultUnit, units.FindUnit(L"rpm"));
    EXPECT_EQ(quantities.FindQuantity(L"rpm"), nullptr);
}

// Each channel carries the same p1, p2 and p3, so the differences in the written text come from
// the representation alone.
TEST(AtfxWriter, ComponentChannelTakesP1ToP3OnlyForRawLinearForms) {
    struct Case {
        wchar_t const* representation;
        wchar_t const* parameters;  // null: no element
    };
    // Three numbers, two numbers, an empty element, and twice no element. The empty text and the
    // null pointer stand for different results here.
    Case const cases[] = {{L"raw_linear_calibrated", L"0 0.5 2 "},
                          {L"raw_linear", L"0 0.5 "},
                          {L"implicit_linear", L""},
                          {L"explicit", nullptr},
                          {L"external_component", nullptr}};
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    StartTree(writer);
    for (Case const& c : cases) {
        SAtfxComponentChannel channel = Component(c.representation, L"f.bin");
        // Component presets raw_linear_calibrated, so the case has to replace it before the
        // channel is added.
        channel.sequenceRepresentation = c.representation;
        writer.AddComponentChannel(L"A", L"", L"", L"", channel);
    }
    ASSERT_TRUE(writer.SaveAs(folder.File("p.atfx")));
    EXPECT_TRUE(atfx_test::ReadsBack(folder.File("p.atfx")));
    AtfxFile file(folder.File("p.atfx"));
    auto const columns = file.Instances(L"lc");
    ASSERT_EQ(columns.size(), std::size(cases));
    for (size_t i = 0; i < columns.size(); ++i) {
        CXmlNode* parameters = atfx_test::Child(columns[i], L"generation_parameters");
        // ASSERT stops at a mismatch, so the text below is compared just when both sides have one.
        ASSERT_EQ(parameters != nullptr, cases[i].parameters != nullptr) << i;
        if (parameters != nullptr) {
            EXPECT_EQ(parameters->Value(), CString(cases[i].parameters)) << i;
        }
        // Child accepts a null parent, so a missing "values" element ends in the ASSERT below and
        // not in a crash.
        CXmlNode* component = atfx_test::Child(atfx_test::Child(columns[i], L"values"), L"component");
        ASSERT_NE(component, nullptr);
        // The five columns name the same file and so share its one identifier.
        EXPECT_EQ(atfx_test::Value(component, L"identifier"), CString(L"filename_1"));
        EXPECT_EQ(atfx_test::Value(component, L"inioffset"), CString(L"44"));
    }
}

TEST(AtfxWriter, DataSetTimesAreFourteenLocalDigits) {
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    writer.CreateProject(L"P");
    writer.CreateTest(L"T");
    writer.CreateSubTest(L"S");
    // CTime takes these parts as local time, and the digits come back unchanged, so no shift to
    // UTC may happen on the way. Single digits are padded: 8, 5, 9 becomes 080509.
    writer.CreateDataSet(L"D", L"m", CTime(2016, 3, 1, 8, 5, 9), CTime(2016, 3, 1, 8, 5, 19));
    ASSERT_TRUE(writer.SaveAs(folder.File("t.atfx")));
    EXPECT_TRUE(atfx_test::ReadsBack(folder.File("t.atfx")));
    AtfxFile file(folder.File("t.atfx"));
    CXmlNode* dataSet = file.Instances(L"dts")[0];
    EXPECT_EQ(atfx_test::Value(dataSet, L"measbegin"), CString(L"20160301080509"));
    EXPECT_EQ(atfx_test::Value(dataSet, L"measend"), CString(L"20160301080519"));
    EXPECT_EQ(atfx_test::Value(dataSet, L"mime_type"), CString(L"m"));
}

TEST(AtfxWriter, CatalogueValuesKeepTheirDigitsAndTheirTypes) {
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    writer.CreateProject(L"P");
    ASSERT_TRUE(writer.SaveAs(folder.File("c.atfx")));
    EXPECT_TRUE(atfx_test::ReadsBack(folder.File("c.atfx")));
    AtfxFile file(folder.File("c.atfx"));
    CXmlNode* rpm = file.Find(L"unt", L"rpm");
    CXmlNode* degree = file.Find(L"unt", L"\u00B0");
    CXmlNode* pascal = file.Find(L"unt", L"Pa");
    CXmlNode* celsius = file.Find(L"unt", L"\u00B0C");
    // The four pointers are read below without further checks, so a unit missing from the
    // catalogue must stop the test here.
    ASSERT_TRUE(rpm && degree && pascal && celsius);
    // Every digit of the double: 60 rpm give 1 Hz, not 1.000002.
    EXPECT_EQ(std::stod(sondrel_test::Utf8(atfx_test::Value(rpm, L"factor"))), 1.0 / 60.0);
    // This is pi/180, one degree in radians. The text is converted back to a double, so the
    // comparison is about the value and not about how its digits are written.
    EXPECT_EQ(std::stod(sondrel_test::Utf8(atfx_test::Value(degree, L"factor"))), 0.017453292519943295);
    // Zero degrees Celsius is 273.15 K.
    EXPECT_EQ(std::stod(sondrel_test::Utf8(atfx_test::Value(celsius, L"offset"))), 273.15);
    // 20 micropascals, the usual reference for sound pressure levels. The unit has this reference
    // although its dB flag is false.
    EXPECT_EQ(atfx_test::Value(pascal, L"dB_reference_factor"), CString(L"2e-05"));
    EXPECT_EQ(atfx_test::Value(pascal, L"dB"), CString(L"false"));
    // With no channel or parameter in the document, the unit has nothing to list as its users.
    EXPECT_EQ(atfx_test::Value(pascal, L"meq_iid"), CString());
    EXPECT_EQ(atfx_test::Value(pascal, L"par_iid"), CString());
    EXPECT_EQ(atfx_test::Value(file.Find(L"dim", L"dimensionless"), L"angle"), CString(L"0"));
    // The angle exponent is what sets "rad" apart from "dimensionless".
    EXPECT_EQ(atfx_test::Value(file.Find(L"dim", L"rad"), L"angle"), CString(L"1"));
    // A pascal is kg/(m*s^2), so length has the exponent -1.
    EXPECT_EQ(atfx_test::Value(file.Find(L"dim", L"kg/m*s^2"), L"len"), CString(L"-1"));
    EXPECT_EQ(atfx_test::Value(file.Find(L"quantity", L"RPM"), L"mime_type"),
              CString(L"application/x-asam.aoquantity.rotationalspeed"));
    // Some quantities have no MIME type, and for those the text stays empty instead of taking a
    // default.
    EXPECT_EQ(atfx_test::Value(file.Find(L"quantity", L"time"), L"mime_type"), CString());
}

TEST(AtfxWriter, ChannelsLinkToTheirOwnUnitAndQuantityBothWays) {
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    StartTree(writer);
    // Two channels with the same unit and quantity, so the links back must hold a list and not
    // just the last channel.
    writer.AddComponentChannel(L"A", L"", L"Pa", L"pressure", Component(L"p1", L"f.bin"));
    writer.AddComponentChannel(L"A", L"", L"Pa", L"pressure", Component(L"p2", L"f.bin"));
    writer.AddComponentChannel(L"A", L"", L"mV", L"voltage", Component(L"millivolt", L"f.bin"));
    // The trailing blank makes the unit unknown and the quantity is not in the catalogue either,
    // so this channel is linked to neither.
    writer.AddComponentChannel(L"A", L"", L"Pa ", L"unknown", Component(L"nothing", L"f.bin"));
    ASSERT_TRUE(writer.SaveAs(folder.File("l.atfx")));
    std::string const report = CheckFile(folder.File("l.atfx"));
    EXPECT_TRUE(HasLine(report, "ok")) << report;
    // The checker names columns without a link but still says "ok": an unknown unit is reported
    // and does not make the file invalid.
    EXPECT_TRUE(HasLine(report, "unlinked meq.unt_iid millivolt")) << report;
    EXPECT_TRUE(HasLine(report, "unlinked meq.unt_iid nothing")) << report;
    EXPECT_TRUE(HasLine(report, "unlinked meq.quantity_iid nothing")) << report;
    AtfxFile file(folder.File("l.atfx"));
    CXmlNode* pascal = file.Find(L"unt", L"Pa");
    CXmlNode* volt = file.Find(L"unt", L"V");
    CXmlNode* pressure = file.Find(L"quantity", L"pressure");
    CString const p1 = atfx_test::Value(file.Find(L"meq", L"p1"), L"meq_iid");
    CString const p2 = atfx_test::Value(file.Find(L"meq", L"p2"), L"meq_iid");
    // Links back list the channels in the order they were added, with a blank after each id, so p1
    // comes first and the text ends in a blank.
    EXPECT_EQ(atfx_test::Value(pascal, L"meq_iid"), p1 + L" " + p2 + L" ");
    EXPECT_EQ(atfx_test::Value(pressure, L"meq_iid"), p1 + L" " + p2 + L" ");
    // The link from the channel is a single id without a blank, so it can be compared directly
    // with the unit's own id.
    EXPECT_EQ(atfx_test::Value(file.Find(L"meq", L"p1"), L"unt_iid"), atfx_test::Value(pascal, L"unt_iid"));
    // A channel in mV is not declared in V: the catalogue has no mV, so it names no unit.
    EXPECT_EQ(atfx_test::Value(file.Find(L"meq", L"millivolt"), L"unt_iid"), CString());
    EXPECT_EQ(atfx_test::Value(volt, L"meq_iid"), CString());
    // Unit and quantity are looked up separately: the channel in mV still counts as a voltage.
    EXPECT_EQ(atfx_test::Value(file.Find(L"quantity", L"voltage"), L"meq_iid"),
              atfx_test::Value(file.Find(L"meq", L"millivolt"), L"meq_iid") + L" ");
}

TEST(AtfxWriter, ParameterSetsListTheirDataSetAndParameters) {
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    StartTree(writer);
    // Needs the data set from StartTree, which the set lists below. AddParameter then adds to this
    // set.
    writer.CreateBusParameterSet();
    writer.AddParameter(L"bus channel", L"2", L"DT_SHORT");
    ASSERT_TRUE(writer.SaveAs(folder.File("par.atfx")));
    EXPECT_TRUE(atfx_test::ReadsBack(folder.File("par.atfx")));
    AtfxFile file(folder.File("par.atfx"));
    CXmlNode* set = file.Instances(L"pas")[0];
    CXmlNode* parameter = file.Find(L"par", L"bus channel");
    ASSERT_NE(parameter, nullptr);
    // The data set link is written as a list, hence the closing blank, while the parameter's link
    // to its set further down is a single id.
    EXPECT_EQ(atfx_test::Value(set, L"dts_iid"), atfx_test::Value(file.Instances(L"dts")[0], L"dts_iid") + L" ");
    EXPECT_EQ(atfx_test::Value(set, L"iname"), CString(L"basic"));
    EXPECT_EQ(atfx_test::Value(set, L"version"), CString(L"1.0"));
    EXPECT_EQ(atfx_test::Value(set, L"description"), CString(L"Brenlo Parameter Set"));
    EXPECT_EQ(atfx_test::Value(set, L"mime_type"), CString(L"application/x-asam.aoparameterset.bus"));
    EXPECT_EQ(atfx_test::Value(parameter, L"ptyp"), CString(L"DT_SHORT"));
    EXPECT_EQ(atfx_test::Value(parameter, L"pval"), CString(L"2"));
    EXPECT_EQ(atfx_test::Value(parameter, L"pas_iid"), atfx_test::Value(set, L"pas_iid"));
    // The new set already holds "sort sequence", so the added parameter comes second in the list.
    EXPECT_EQ(atfx_test::Value(set, L"par_iid"), atfx_test::Value(file.Find(L"par", L"sort sequence"), L"par_iid") +
                                                     L" " + atfx_test::Value(parameter, L"par_iid") + L" ");
}

TEST(AtfxWriter, OperationsWithoutTheirParentCreateNothing) {
    AsamAtf::CAtfxInstanceData data;
    // Units need a group to go into; without one the call returns null and changes nothing.
    EXPECT_EQ(data.AddUnit(L"u", 0, 1, L"", 1), nullptr);
    EXPECT_FALSE(data.AddQuantity(L"q", L"", nullptr));
    AsamAtf::SAtfxParameterEntry const entry{L"n", L"v", L"DT_STRING"};
    EXPECT_FALSE(data.AddParameters(&entry, 1));
    // With a count of 0 there is nothing to add, so the missing set does not matter and the call
    // succeeds.
    EXPECT_TRUE(data.AddParameters(&entry, 0));
    data.AddUnitGroup(L"g");
    // A unit group alone is not enough. The call still returns null, and the group must stay
    // empty.
    EXPECT_EQ(data.AddUnit(L"u", 0, 1, L"", 1), nullptr);
    EXPECT_TRUE(data.unitGroups[0]->units.empty());

    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    // The test is refused for want of a project, and the project made next does not take it up
    // later. So each of the following calls finds its own parent missing in turn, down to the data
    // set and the parameter set.
    writer.CreateTest(L"no project");
    writer.CreateProject(L"P");
    writer.CreateSubTest(L"no test");
    writer.CreateDataSetFromText(L"no sub-test", L"", L"", L"");
    writer.AddComponentChannel(L"A", L"", L"V", L"voltage", Component(L"no data set", L"f.bin"));
    writer.AddParameter(L"no set", L"1", L"DT_SHORT");
    ASSERT_TRUE(writer.SaveAs(folder.File("n.atfx")));
    EXPECT_TRUE(atfx_test::ReadsBack(folder.File("n.atfx")));
    AtfxFile file(folder.File("n.atfx"));
    for (wchar_t const* element : {L"tstser", L"mea", L"dts", L"lc", L"par"})
        EXPECT_EQ(file.Instances(element).size(), 0u) << sondrel_test::Utf8(element);
    // Still three blocks: the refused channel did not leave its file "f.bin" in a "files" block.
    EXPECT_EQ(file.Root()->SubNodes().GetCount(), 3);
}

TEST(AtfxWriter, TestTreeListsItsChildrenAndEmptyDescriptors) {
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    writer.CreateProject(L"P");
    writer.CreateTest(L"T");
    writer.CreateSubTest(L"S1");
    // The second sub-test goes into the same test as the first, although the first is the current
    // one by then.
    writer.CreateSubTest(L"S2");
    ASSERT_TRUE(writer.SaveAs(folder.File("tree.atfx")));
    EXPECT_TRUE(atfx_test::ReadsBack(folder.File("tree.atfx")));
    AtfxFile file(folder.File("tree.atfx"));
    auto const subTests = file.Instances(L"mea");
    ASSERT_EQ(subTests.size(), 2u);
    // Children are listed in the order they were created, with a blank after each id.
    CString const ids =
        atfx_test::Value(subTests[0], L"mea_iid") + L" " + atfx_test::Value(subTests[1], L"mea_iid") + L" ";
    EXPECT_EQ(atfx_test::Value(file.Instances(L"tstser")[0], L"mea_iid"), ids);
    // Child is used here because the element must be there and be empty; Value could not show the
    // difference. "size" and "expert" below are the opposite case and are left out altogether.
    CXmlNode* label = atfx_test::Child(subTests[0], L"label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Value(), CString());
    EXPECT_EQ(atfx_test::Value(subTests[0], L"dts_iid"), CString());
    // A sub-test carries its own name as the subject and repeats the names of its test and project
    // as text.
    EXPECT_EQ(atfx_test::Value(subTests[0], L"tstsubject"), CString(L"S1"));
    EXPECT_EQ(atfx_test::Value(subTests[0], L"tstser"), CString(L"T"));
    EXPECT_EQ(atfx_test::Value(subTests[0], L"prj"), CString(L"P"));
    // The test does not set this time itself, so it checks the 14 characters and not the value.
    EXPECT_EQ(atfx_test::Value(subTests[0], L"touchdate").GetLength(), 14);
    EXPECT_EQ(atfx_test::Child(subTests[0], L"size"), nullptr);
    EXPECT_EQ(atfx_test::Child(subTests[0], L"expert"), nullptr);
}

TEST(AtfxWriter, ArchiveInfosComeFromTheSeaTheSelectorNames) {
    // Has to stand before the two seas are asked for, and they must both exist before they are
    // filled.
    seatest::ScopedSeas seas;
    CResourceSea* application = CSeaBase::ApplicationSea();
    CResourceSea* messages = CSeaBase::MessagesSea();
    ASSERT_TRUE(application && messages);
    application->CreateEntry(L"AdditionalArchiveInfos", CResourceEntry::kListEntry);
    CResourceList list(application, L"AdditionalArchiveInfos");
    // Column 0 is the key and column 1 the selector of the sea to read. "A" means the application
    // sea; "M" and also the unknown "X" lead to the messages sea. The first element spells out
    // std::pair so that the type of the other braces can be deduced.
    for (auto const& [key, selector] : {std::pair{L"Pruefer", L"A"},
                                        {L"Kommentar", L"M"},
                                        {L"Pruefort", L"X"},
                                        {L"Motornummer", L"A"},
                                        {L"Unbekannt", L"A"},
                                        {L"Prueflauf", L"Msg"}}) {
        CResourceEntry* line = list.AddLineTail();
        line->SetText(key, 0);
        line->SetText(selector, 1);
    }
    // Stored as the archive dialog stores them.
    application->LookupSetString(L"Pruefer", L"  Erika Muster\t", 0);
    // The same key in both seas with different texts shows which sea was read.
    messages->LookupSetString(L"Pruefer", L"from messages", 0);
    messages->LookupSetString(L"Kommentar", L"a comment\r\n", 0);
    messages->LookupSetString(L"Pruefort", L"Halle 2", 0);
    // Stored in the messages sea while the selector says "A". The field stays empty below, so
    // there is no fallback to the other sea.
    messages->LookupSetString(L"Motornummer", L"only in messages", 0);
    // A key that belongs to no field of the sub-test is skipped, even with a selector and a stored
    // text.
    application->LookupSetString(L"Unbekannt", L"ignored", 0);

    // The archive texts are already in place when the object is built, as the list and both seas
    // were filled above. Blanks, the tab and the line end around the stored texts are cut off.
    AsamAtf::CAtfxSubTest const subTest(L"S");
    EXPECT_EQ(subTest.expert, CString(L"Erika Muster"));
    EXPECT_EQ(subTest.comment, CString(L"a comment"));
    EXPECT_EQ(subTest.expertdiv, CString(L"Halle 2"));
    EXPECT_EQ(subTest.mtnr, CString());
    EXPECT_EQ(subTest.label, CString());

    CString value;
    // The return value, not the text, tells whether something was found: on a miss the text is set
    // to "-".
    EXPECT_FALSE(AsamAtf::CAtfxSubTest::LookupArchiveInfo(L"Prueflauf", L"M", value));
    EXPECT_EQ(value, CString(L"-"));
    // An empty selector reads the messages sea too, although the application sea has a text for
    // this key.
    EXPECT_TRUE(AsamAtf::CAtfxSubTest::LookupArchiveInfo(L"Pruefer", L"", value));
    EXPECT_EQ(value, CString(L"from messages"));
}

TEST(AtfxWriter, NamesWithMarkupCharactersAreEscapedAndReadBackEqual) {
    // Holds the five characters XML reserves and two letters outside ASCII, so both the escaping
    // and the encoding are tested.
    CString const name = L"a & b < c > \"d\" 'e' \u00E4\u20AC";
    platform::testing::TempFolder folder("atfx");
    CAtfx writer;
    writer.CreateProject(name);
    writer.CreateTest(L"T");
    writer.CreateSubTest(L"S");
    writer.CreateDataSetFromText(L"D", L"", L"", L"");
    writer.AddComponentChannel(L"A", L"", L"V", L"voltage", Component(name.GetString(), L"x&<\".bin"));
    ASSERT_TRUE(writer.SaveAs(folder.File("esc.atfx")));
    AtfxFile file(folder.File("esc.atfx"));
    std::string const report = CheckFile(folder.File("esc.atfx"));
    // The column's id is taken from the file, as the checker's line begins with it and the number
    // depends on what was written before.
    std::string const column = sondrel_test::Utf8(atfx_test::Value(file.Instances(L"lc")[0], L"lc_iid"));
    // A second parser has to find the same name, so an error shared by this XML service's writing
    // and reading would still show.
    EXPECT_TRUE(HasLine(report, "instance " + column + " lc " + sondrel_test::Utf8(name))) << report;
    EXPECT_EQ(atfx_test::Value(file.Instances(L"prj")[0], L"iname"), name);
    EXPECT_EQ(atfx_test::Value(file.Instances(L"meq")[0], L"description"), CString());
    // The component file name takes its own way into the "files" block and needs the same
    // escaping.
    EXPECT_EQ(file.Files()[0].second, CString(L"x&<\".bin"));
}
