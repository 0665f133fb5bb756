// The ATFX reader: the vocabulary tables, small hand-made files for the model, instance and
// description rules, bad input, and the files of the landed writer and exporter read back with
// their samples taken through the description.
#include "AtfxTestSupport.h"
#include "SondrelTestSupport.h"

#include "audio/AudioFile.h"
#include "audio/WavPlayer.h"
#include "audio/atfx/AsamReader.h"
#include "audio/atfx/AsamVocabulary.h"
#include "audio/atfx/Atfx.h"
#include "audio/atfx/AudiofileAtfxExporter.h"

#include "platform/core/CodePage.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using AsamAtf::CAsamReader;
using atfx_test::DescriptionText;
using sondrel_test::Utf8;

namespace {

// ---- Small files ----------------------------------------------------------------------------------

std::string Attribute(char const* name, char const* base) {
    // The texts go in as they stand, without escaping, so callers pass names that are valid XML.
    // The name is what instance elements use as their tag; the base is what the reader looks the
    // attribute up by.
    return std::string("<application_attribute><name>") + name + "</name><base_attribute>" + base +
           "</base_attribute></application_attribute>";
}

// The target is the name of an application element, not its base type. In the instances the
// relation's value stands in a tag of the relation's own name, such as unt_iid, and holds one or
// more ids.
std::string Relation(char const* name, char const* target, char const* base) {
    return std::string("<relation_attribute><name>") + name + "</name><ref_to>" + target + "</ref_to><base_relation>" +
           base + "</base_relation></relation_attribute>";
}

// The body is ready XML, joined by the caller from Attribute and Relation. An empty body gives an
// element without attributes, which the duplicate tests use.
std::string Element(char const* name, char const* base, std::string const& body) {
    return std::string("<application_element><name>") + name + "</name><basetype>" + base + "</basetype>" + body +
           "</application_element>";
}

// The five base kinds the reader needs, under names of this file's own.
std::string Model(std::string const& extra = "") {
    // The order is relied on: unt is element 0 and lc element 4, and what comes in through extra
    // starts at 5. ModelLookupsFollowTheDeclarations checks these positions.
    // AModelWithoutABaseKindFails needs AoUnit to occur first as the basetype of unt.
    return "<application_model>" +
           Element("unt", "AoUnit",
                   Attribute("unt_iid", "id") + Attribute("iname", "name") + Attribute("db", "dB") +
                       Attribute("dbref", "dB_reference_factor")) +
           Element("dts", "AoMeasurement",
                   Attribute("dts_iid", "id") + Attribute("iname", "name") + Attribute("begin", "measurement_begin")) +
           Element("meq", "AoMeasurementQuantity",
                   Attribute("meq_iid", "id") + Attribute("iname", "name") + Attribute("mime", "mime_type") +
                       Relation("unt_iid", "unt", "unit") + Relation("lc_iid", "lc", "local_columns")) +
           Element("sm", "AoSubmatrix",
                   Attribute("sm_iid", "id") + Attribute("iname", "name") + Attribute("mime", "mime_type") +
                       Attribute("rows", "number_of_rows") + Relation("lc_iid", "lc", "local_columns")) +
           Element("lc", "AoLocalColumn",
                   Attribute("lc_iid", "id") + Attribute("iname", "name") + Attribute("indep", "independent") +
                       Attribute("seq", "sequence_representation") + Attribute("gp", "generation_parameters") +
                       Attribute("vals", "values") + Relation("sm_iid", "sm", "submatrix") +
                       Relation("meq_iid", "meq", "measurement_quantity")) +
           extra + "</application_model>";
}

// The default files block gives the identifier f1 the name data.bin. The tests on these small
// documents create no such file: reading makes a description, and the samples stay untouched. A
// component that names another identifier, such as f2, finds no entry here.
std::string Document(std::string const& instances, std::string const& model = Model(),
                     std::string const& files = "<files><component><identifier>f1</identifier>"
                                                "<filename>data.bin</filename></component></files>") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<atfx_file version=\"atfx_file: V1.2.0\">" + files + model +
           "<instance_data>" + instances + "</instance_data></atfx_file>\n";
}

// Neither the dB flag nor the reference factor is written, though the model declares both. The
// tests on these two write their unt element by hand.
std::string Unit(int id, char const* name) {
    return "<unt><unt_iid>" + std::to_string(id) + "</unt_iid><iname>" + name + "</iname></unt>";
}

// The begin is passed as text, not as a time, so that an empty, short or garbled date can be put
// into a file.
std::string Measurement(int id, char const* begin) {
    return "<dts><dts_iid>" + std::to_string(id) + "</dts_iid><iname>m</iname><begin>" + begin + "</begin></dts>";
}

// Unit and column are written whether or not such instances exist. That lets a test ask for unit
// 9, which leaves the unit empty, or column 8, which makes the read fail.
std::string Quantity(int id, char const* name, int unit, int column, char const* mime = "") {
    return "<meq><meq_iid>" + std::to_string(id) + "</meq_iid><iname>" + name + "</iname><mime>" + mime +
           "</mime><unt_iid>" + std::to_string(unit) + "</unt_iid><lc_iid>" + std::to_string(column) +
           "</lc_iid></meq>";
}

// The columns are a list of ids parted by blanks, such as "17 13". A null rows leaves the element
// out altogether, so the length must come from elsewhere.
std::string Submatrix(int id, char const* columns, char const* mime = "", char const* rows = nullptr) {
    return "<sm><sm_iid>" + std::to_string(id) + "</sm_iid><iname>s</iname><mime>" + mime + "</mime>" +
           (rows != nullptr ? std::string("<rows>") + rows + "</rows>" : std::string()) + "<lc_iid>" + columns +
           "</lc_iid></sm>";
}

// The values are taken as XML, not as text: a test puts either plain numbers or a whole Component
// into them. The parameters are numbers parted by blanks, and the name is made from the id, so
// column 17 is called c17.
std::string Column(int id, int quantity, int matrix, char const* representation, int independent = 0,
                   char const* parameters = "", std::string const& values = "") {
    return "<lc><lc_iid>" + std::to_string(id) + "</lc_iid><iname>c" + std::to_string(id) + "</iname><indep>" +
           std::to_string(independent) + "</indep><seq>" + representation + "</seq><gp>" + parameters + "</gp><vals>" +
           values + "</vals><sm_iid>" + std::to_string(matrix) + "</sm_iid><meq_iid>" + std::to_string(quantity) +
           "</meq_iid></lc>";
}

// Length 10 and block size 4 are fixed, and the tests compare against them. The offset is split in
// two on purpose: first goes to inioffset and inside to valoffsets, and the reader has to add
// them, so 100 and 4 must come out as 104.
std::string Component(char const* type, unsigned first, unsigned inside, char const* identifier = "f1") {
    return std::string("<component><identifier>") + identifier + "</identifier><datatype>" + type +
           "</datatype><length>10</length><inioffset>" + std::to_string(first) +
           "</inioffset><blocksize>4</blocksize>"
           "<valperblock>1</valperblock><valoffsets>" +
           std::to_string(inside) + "</valoffsets></component>";
}

// One quantity "q" in seconds, alone in its submatrix, with an explicit column.
std::string OneQuantity(char const* begin = "20240131123045") {
    // The default begin, 2024-01-31 12:30:45, is the same moment the date test has Python work
    // out. As the file's one quantity in seconds, "q" also gets kind 1.
    return Measurement(1, begin) + Unit(1, "s") + Quantity(1, "q", 1, 1) + Submatrix(1, "1") +
           Column(1, 1, 1, "explicit", 1, "", "1 2 3");
}

// The stream is a temporary, so it is flushed and closed at the end of this statement, before a
// reader opens the path. Binary mode keeps NUL and other odd bytes as given, and a file of the
// same name is overwritten, which the loops with one fixed name rely on.
CString Write(platform::testing::TempFolder const& folder, char const* name, std::string const& bytes) {
    std::ofstream(folder.Path() / name, std::ios::binary) << bytes;
    return folder.File(name);
}

// The trace lines written while the reader reads the file.
struct Reading {
    // What CAsamReader::read answered. It can be true although lines were traced, as with an
    // unknown unit.
    bool read = false;
    // One entry for each line on stderr, without its line end. Empty means that the read was
    // silent.
    std::vector<std::string> lines;
};

// The reader comes in by reference because the tests look at its data afterwards, and some read
// several files with the same one.
Reading Read(CAsamReader& reader, CString const& path) {
    // The capture has to start before the read and end right after it. Google Test allows one
    // stderr capture at a time, so Read must not be called inside another one.
    testing::internal::CaptureStderr();
    Reading result;
    result.read = reader.read(path);
    std::istringstream out(testing::internal::GetCapturedStderr());
    // getline drops the line ends and gives nothing for empty output, so the size of lines is the
    // number of traced lines, not one more.
    for (std::string line; std::getline(out, line);)
        result.lines.push_back(line);
    return result;
}

// Tests look for a part of a line because the full line also carries things that change from run
// to run, such as the path of the temporary folder.
bool Contains(std::string const& line, std::string const& part) { return line.find(part) != std::string::npos; }

// Used for failure messages: when a read goes wrong, the test output then shows what the reader
// traced.
std::string Joined(std::vector<std::string> const& lines) {
    std::string all;
    for (auto const& line : lines)
        all += line + "\n";
    return all;
}

}  // namespace

// ---- Vocabulary -----------------------------------------------------------------------------------

TEST(AsamVocabulary, TablesHoldTheirRowsExactly) {
    using AsamAtf::AtfxNameTable;
    // A row with code 0 is still a known name. AsamValueType gives 0 for DT_DATE but no value for
    // a name that is in none of the three type tables.
    AtfxNameTable const dataTypes = {{L"DT_BOOLEAN", 1},   {L"DT_BYTE", 0},  {L"DT_BYTESTR", 2},
                                     {L"DT_COMPLEX", 0},   {L"DT_DATE", 0},  {L"DT_DCOMPLEX", 0},
                                     {L"DT_DOUBLE", 4},    {L"DT_ENUM", 0},  {L"DT_EXTERNALREFERENCE", 0},
                                     {L"DT_FLOAT", 3},     {L"DT_ID", 0},    {L"DT_LONG", 9},
                                     {L"DT_LONGLONG", 10}, {L"DT_SHORT", 8}, {L"DT_STRING", 0},
                                     {L"DT_UNKNOWN", 0}};
    // The codes are shared between the three type tables: DT_SHORT, A_INT16 and dt_short are all
    // 8. The _BEO names have codes of their own, 11 for A_INT16_BEO, so a reader of samples can
    // tell the byte orders apart by the code alone.
    AtfxNameTable const components = {
        {L"A_ASCIISTRING", 0}, {L"A_BYTEFIELD", 2},   {L"A_BITFIELD", 0},    {L"A_BOOLEAN", 1},    {L"A_FLOAT32", 3},
        {L"A_FLOAT64", 4},     {L"A_FLOAT32_BEO", 5}, {L"A_FLOAT64_BEO", 6}, {L"A_INT8", 7},       {L"A_INT16", 8},
        {L"A_INT32", 9},       {L"A_INT64", 10},      {L"A_INT16_BEO", 11},  {L"A_INT32_BEO", 12}, {L"A_INT64_BEO", 13},
        {L"A_UINT8", 14},      {L"A_UINT16", 15},     {L"A_UINT32", 16},     {L"A_UINT64", 17}};
    // These lower-case names are a table of their own, not another spelling of the first one:
    // ieeefloat4 stands here with code 3, and there is no dt_float.
    AtfxNameTable const specifications = {{L"dt_boolean", 1},       {L"dt_byte", 0},        {L"dt_short", 8},
                                          {L"dt_long", 9},          {L"dt_longlong", 10},   {L"ieeefloat4", 3},
                                          {L"ieeefloat8", 4},       {L"dt_short_beo", 11},  {L"dt_long_beo", 12},
                                          {L"dt_longlong_beo", 13}, {L"ieeefloat4_beo", 5}, {L"ieeefloat8_beo", 6},
                                          {L"dt_string", 0},        {L"dt_bytestr", 2},     {L"dt_blob", 0}};
    // Here 0 is a full meaning, explicit, unlike the 0 in the type tables. The codes run from 0 to
    // 11 without a gap, and the tests below compare with the bare numbers, such as 7 for
    // external_component and 10 for raw_linear_calibrated.
    AtfxNameTable const representations = {{L"explicit", 0},
                                           {L"implicit_constant", 1},
                                           {L"implicit_linear", 2},
                                           {L"implicit_saw", 3},
                                           {L"raw_linear", 4},
                                           {L"raw_polynomial", 5},
                                           {L"formula", 6},
                                           {L"external_component", 7},
                                           {L"raw_linear_external", 8},
                                           {L"raw_polynomial_external", 9},
                                           {L"raw_linear_calibrated", 10},
                                           {L"raw_linear_calibrated_external", 11}};
    // The tables are compared whole, so a row too many fails as well as a row lost or a code
    // changed.
    EXPECT_EQ(AsamAtf::AsamDataTypes(), dataTypes);
    EXPECT_EQ(AsamAtf::AsamComponentTypes(), components);
    EXPECT_EQ(AsamAtf::AsamTypeSpecifications(), specifications);
    EXPECT_EQ(AsamAtf::AsamSequenceRepresentations(), representations);
}

// The lookups want the exact text: neither case nor a trailing blank is forgiven. The names of the
// three type tables all go through one function, AsamValueType.
TEST(AsamVocabulary, LookupsMatchCaseAndTakeTheFirstTable) {
    struct Case {
        wchar_t const* name;
        int code;  // -1: none
    };
    // The near misses stand at the end. dt_float is in no table although DT_FLOAT is, dt_Short
    // differs in one letter from dt_short, and "A_INT16 " has a blank too many.
    Case const types[] = {{L"DT_SHORT", 8},  {L"A_INT16", 8},   {L"dt_short", 8},      {L"DT_LONG", 9},
                          {L"A_INT32", 9},   {L"dt_long", 9},   {L"DT_BYTE", 0},       {L"dt_byte", 0},
                          {L"A_INT8", 7},    {L"A_UINT8", 14},  {L"A_ASCIISTRING", 0}, {L"A_BITFIELD", 0},
                          {L"dt_blob", 0},   {L"DT_DATE", 0},   {L"DT_ENUM", 0},       {L"DT_FLOAT", 3},
                          {L"dt_float", -1}, {L"dt_Short", -1}, {L"Dt_SHORT", -1},     {L"a_int16", -1},
                          {L"", -1},         {L"A_INT16 ", -1}};
    // No code is -1, so value_or(-1) keeps "not found" apart from a name that was found with code
    // 0.
    for (Case const& c : types)
        EXPECT_EQ(AsamAtf::AsamValueType(c.name).value_or(-1), c.code) << Utf8(c.name);
    EXPECT_EQ(AsamAtf::AsamSequenceRepresentation(L"raw_linear_calibrated_external").value_or(-1), 11);
    EXPECT_EQ(AsamAtf::AsamSequenceRepresentation(L"explicit").value_or(-1), 0);
    EXPECT_FALSE(AsamAtf::AsamSequenceRepresentation(L"Explicit"));
    // AsamBaseKindOf answers with -1 itself instead of an empty optional. AoUnit is kind 0, so a
    // caller has to compare with -1 and cannot test the result for truth.
    EXPECT_EQ(AsamAtf::AsamBaseKindOf(L"AoLocalColumn"), 5);
    EXPECT_EQ(AsamAtf::AsamBaseKindOf(L"AoUnit"), 0);
    EXPECT_EQ(AsamAtf::AsamBaseKindOf(L"AoTest"), -1);
    EXPECT_EQ(AsamAtf::AsamBaseKindOf(L"aounit"), -1);
    EXPECT_EQ(AsamAtf::AtfxElementName(AsamAtf::AtfxName::atfx_file), _bstr_t(L"atfx_file"));
    EXPECT_EQ(AsamAtf::AtfxElementName(AsamAtf::AtfxName::length), _bstr_t(L"length"));
}

// ---- Model, instances and description ---------------------------------------------------------------

TEST(AtfxReader, QuantitiesComeInIdOrderWithTheirIndependentAxes) {
    platform::testing::TempFolder folder("atfx");
    // 3 and 7 share a submatrix whose column of 3 is independent; 5 is alone in its own.
    std::string const instances = Measurement(1, "20240131123045") + Unit(1, "V") + Quantity(7, "seven", 1, 17) +
                                  Quantity(3, "three", 1, 13) + Quantity(5, "five", 1, 15) + Submatrix(1, "17 13") +
                                  Submatrix(2, "15") + Column(17, 7, 1, "explicit") + Column(13, 3, 1, "explicit", 1) +
                                  Column(15, 5, 2, "explicit");
    CAsamReader reader;
    Reading const r = Read(reader, Write(folder, "ids.atfx", Document(instances)));
    ASSERT_TRUE(r.read) << Joined(r.lines);
    // Every unit and column named here exists, so the reader has nothing to trace.
    EXPECT_TRUE(r.lines.empty()) << Joined(r.lines);
    auto const& q = reader.data().quantities;
    // This has to be an ASSERT: the lines below index the vector and must not run when it is
    // shorter.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].name, CString(L"three"));
    EXPECT_EQ(q[1].name, CString(L"five"));
    EXPECT_EQ(q[2].name, CString(L"seven"));
    // independentQuantity is a position in the sorted list, not an id. The ids 3, 5 and 7 take the
    // positions 0, 1 and 2, so quantity 7 points to 0, where 3 stands, and 3 points to itself.
    EXPECT_EQ(q[0].independentQuantity, 0);
    // Column 15 carries no independent flag. A quantity alone in its submatrix is its own axis all
    // the same.
    EXPECT_EQ(q[1].independentQuantity, 1);
    EXPECT_EQ(q[2].independentQuantity, 0);
    for (auto const& e : q) {
        EXPECT_EQ(e.unit.prefixunit(), CString(L"V"));
        // Kind 1 is kept for a file's single quantity in seconds; these three are in volts.
        EXPECT_EQ(e.kind, 0u);
    }
}

// Both shapes would take very long with a search that starts over for each quantity or each blank.
// No time is measured here; the test checks that the results are right at this size.
TEST(AtfxReader, LargeShapesReadWhole) {
    // Every quantity asks for the axis of the same submatrix, which has none; how fast that is,
    // SondrelBench shows (BM_AtfxRead20000QuantitiesWithoutAxis).
    int const count = 5000;
    std::string columns;
    std::string many = Unit(1, "V");
    for (int i = 1; i <= count; ++i) {
        // The id list ends with a blank, "1 2 ... 5000 ", so the reader must also take a list
        // whose last separator has nothing behind it.
        columns += std::to_string(i) + " ";
        many += Quantity(i, "q", 1, i) + Column(i, i, 1, "explicit");
    }
    many += Submatrix(1, columns.c_str());
    // A start tag with a long run of blanks, each of which could start a namespace declaration.
    std::string blanks = Document(OneQuantity());
    // "<atfx_file" has 10 characters, so the blanks land between the tag's name and its version
    // attribute, where XML allows them. The file's meaning does not change.
    blanks.insert(blanks.find("<atfx_file") + 10, std::string(100000, ' '));
    struct Case {
        char const* name;
        std::string bytes;
        size_t quantities;
    };
    // The blanks case holds the one quantity of OneQuantity, the other case 5000.
    Case const cases[] = {{"many quantities", Document(many), size_t(count)}, {"blanks", blanks, 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder folder("atfx");
        CString const path = Write(folder, "large.atfx", c.bytes);
        CAsamReader reader;
        ASSERT_TRUE(reader.read(path));
        ASSERT_EQ(reader.data().quantities.size(), c.quantities);
        // With many quantities no column has the independent flag, so there is no axis and each
        // gets -1. The single quantity of the other case is its own axis and gets 0.
        for (auto const& e : reader.data().quantities)
            ASSERT_EQ(e.independentQuantity, c.quantities > 1 ? -1 : 0);
    }
}

// In a submatrix with the CAN frame MIME type the axis is found by the time quantity's MIME type,
// and the independent flag is not used, not even as a second choice.
TEST(AtfxReader, CanDataFramesTakeTheTimeQuantityWhateverTheFlags) {
    char const* const kFrames = "application/x-asam.aosubmatrix.bus.can_dataframe";
    char const* const kTime = "application/x-asam.aomeasurementquantity.bus.can_dataframe.time";
    struct Case {
        char const* timeMime;
        int expected;
    };
    // The id column (quantity 2, index 1) carries the independent flag.
    Case const cases[] = {{kTime, 0}, {"application/x-asam.aomeasurementquantity", -1}};
    // With the time MIME type all four quantities point to index 0, although column 2 is the one
    // with the flag. With a plain MIME type on the time quantity the result is -1 for all four,
    // and not 1 from the flag.
    for (Case const& c : cases) {
        platform::testing::TempFolder folder("atfx");
        std::string const instances =
            Unit(1, "s") + Quantity(1, "time", 1, 1, c.timeMime) +
            Quantity(2, "id", 1, 2, "application/x-asam.aomeasurementquantity.bus.can_dataframe.id") +
            Quantity(3, "length", 1, 3) + Quantity(4, "bytes", 1, 4) + Submatrix(1, "1 2 3 4", kFrames) +
            Column(1, 1, 1, "explicit") + Column(2, 2, 1, "explicit", 1) + Column(3, 3, 1, "explicit") +
            Column(4, 4, 1, "explicit");
        CAsamReader reader;
        ASSERT_TRUE(reader.read(Write(folder, "can.atfx", Document(instances))));
        ASSERT_EQ(reader.data().quantities.size(), 4u);
        for (auto const& e : reader.data().quantities) {
            EXPECT_EQ(e.independentQuantity, c.expected) << Utf8(e.name);
            // The quantities are all in seconds, but there are four of them, so none becomes the
            // time axis by its unit.
            EXPECT_EQ(e.kind, 0u);
        }
    }
}

TEST(AtfxReader, OneQuantityInSecondsIsTheTimeAxisTwoAreNot) {
    platform::testing::TempFolder folder("atfx");
    CAsamReader one;
    ASSERT_TRUE(one.read(Write(folder, "one.atfx", Document(OneQuantity()))));
    ASSERT_EQ(one.data().quantities.size(), 1u);
    // Two things must come together for kind 1: the quantity is the file's only one, and its unit
    // is seconds. The rest of the test takes away one of them at a time.
    EXPECT_EQ(one.data().quantities[0].kind, 1u);
    // Neither column has the independent flag, so no axis is found by that way either.
    std::string const two = Unit(1, "s") + Quantity(1, "a", 1, 1) + Quantity(2, "b", 1, 2) + Submatrix(1, "1 2") +
                            Column(1, 1, 1, "explicit") + Column(2, 2, 1, "explicit");
    CAsamReader both;
    ASSERT_TRUE(both.read(Write(folder, "two.atfx", Document(two))));
    ASSERT_EQ(both.data().quantities.size(), 2u);
    for (auto const& e : both.data().quantities) {
        EXPECT_EQ(e.kind, 0u);
        // The unit is recognised as seconds in both quantities, so the kind of 0 comes from their
        // number and not from a unit that was missed.
        EXPECT_EQ(e.unit.unit(), unsigned(CMeasuringUnit::muSecond));
        EXPECT_EQ(e.independentQuantity, -1);
    }
    // Now a single quantity again, but in volts: the count alone does not give kind 1.
    std::string const volts = Unit(1, "V") + Quantity(1, "a", 1, 1) + Submatrix(1, "1") + Column(1, 1, 1, "explicit");
    CAsamReader other;
    ASSERT_TRUE(other.read(Write(folder, "v.atfx", Document(volts))));
    EXPECT_EQ(other.data().quantities[0].kind, 0u);
}

TEST(AtfxReader, AnUnknownUnitKeepsTheEmptyUnitAndReads) {
    platform::testing::TempFolder folder("atfx");
    // Unit 9 does not exist; an empty unit relation names none.
    std::string const instances =
        Unit(1, "Pa") + Quantity(1, "p", 9, 1) + Submatrix(1, "1 2") + Column(1, 1, 1, "explicit") +
        "<meq><meq_iid>2</meq_iid><iname>e</iname><unt_iid></unt_iid><lc_iid>2</lc_iid></meq>" +
        Column(2, 2, 1, "explicit");
    CAsamReader reader;
    Reading const r = Read(reader, Write(folder, "u.atfx", Document(instances)));
    // An unknown unit is traced but does not fail the read, unlike an unknown column or component.
    ASSERT_TRUE(r.read) << Joined(r.lines);
    // One line for each of the two quantities, in the order of their ids.
    ASSERT_EQ(r.lines.size(), 2u) << Joined(r.lines);
    // The two escaped bytes are the UTF-8 form of the u umlaut. The hex escape ends before the r
    // because r is no hex digit; a letter from a to f there would be taken into the escape.
    EXPECT_TRUE(Contains(r.lines[0], "Unbekannte Einheit f\xC3\xBCr p")) << r.lines[0];
    EXPECT_TRUE(Contains(r.lines[1], "Unbekannte Einheit f\xC3\xBCr e")) << r.lines[1];
    // The expected value is a unit without a name or a logarithm, with the reference 1. It is
    // compared whole, so nothing of a former unit may show through.
    for (auto const& e : reader.data().quantities)
        EXPECT_EQ(e.unit, CMeasuringUnit(0, 0, 1, 1.0f, 0));
}

// The type name of a component may come from any of the three type tables, and the cases take one
// from each before trying a name that is in none.
TEST(AtfxReader, ComponentsGiveTypeFileAndSummedOffset) {
    struct Case {
        char const* type;
        // The two parts of the offset as the file writes them, inioffset and valoffsets.
        unsigned first, inside;
        char const* identifier;
        bool read;
        int valueType;
        char const* line;  // a part of the one trace line of a failure
    };
    // 4294967295 is the largest value of 32 bits. With 0 added it still reads; with 1 added the
    // sum would wrap to 0 and point to the file's start, so the reader refuses it and names both
    // parts.
    Case const cases[] = {
        {"A_INT16", 100, 4, "f1", true, 8, nullptr},
        {"DT_FLOAT", 0, 0, "f1", true, 3, nullptr},
        {"ieeefloat8_beo", 8, 0, "f1", true, 6, nullptr},
        {"dt_float", 0, 0, "f1", false, 0, "Datentyp dt_float unbekannt"},
        {"A_INT16", 4294967295u, 0, "f1", true, 8, nullptr},
        {"A_INT16", 4294967295u, 1, "f1", false, 0, "start offset 4294967295 + 1 beyond 32 bits"},
        {"A_INT16", 0, 0, "f2", false, 0, "component f2 is not in the files block"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.first << " " << c.inside << " " << c.identifier);
        platform::testing::TempFolder folder("atfx");
        std::string const instances =
            Unit(1, "V") + Quantity(1, "q", 1, 1) + Submatrix(1, "1") +
            Column(1, 1, 1, "external_component", 0, "", Component(c.type, c.first, c.inside, c.identifier));
        CAsamReader reader;
        Reading const r = Read(reader, Write(folder, "c.atfx", Document(instances)));
        ASSERT_EQ(r.read, c.read) << Joined(r.lines);
        // A refused component gives one line and ends the case here, since there is no quantity to
        // compare.
        if (!c.read) {
            ASSERT_EQ(r.lines.size(), 1u) << Joined(r.lines);
            EXPECT_TRUE(Contains(r.lines[0], c.line)) << r.lines[0];
            continue;
        }
        EXPECT_TRUE(r.lines.empty()) << Joined(r.lines);
        // at() throws when the list is empty, so the test then fails with a message instead of
        // reading past the end.
        auto const& e = reader.data().quantities.at(0);
        EXPECT_EQ(e.valueType, unsigned(c.valueType));
        // Both sides are 32-bit sums. The rows that reach this line stay within range: 100 + 4 =
        // 104, and 4294967295 + 0 at the limit.
        EXPECT_EQ(e.startOffset, c.first + c.inside);
        EXPECT_EQ(e.fileName, CString(L"data.bin"));
        EXPECT_EQ(e.blockSize, 4u);
        EXPECT_EQ(e.length, 10u);
        EXPECT_EQ(e.sequenceRepresentation, 7);
        // The column has no generation parameters, and its values element holds a component
        // instead of numbers, so no numbers are left to keep.
        EXPECT_TRUE(e.values.empty());
    }
}

// Shows where a description's numbers and its length come from. Both can have different sources:
// the numbers from the generation parameters, the length from the rows, the written values or the
// component.
TEST(AtfxReader, ColumnNumbersByRepresentation) {
    struct Case {
        char const* representation;
        char const* parameters;
        std::string values;
        char const* rows;  // the submatrix's "number_of_rows", or none
        std::vector<double> numbers;
        // The number of samples, which need not be the size of numbers: {0.5, 2.0} goes with
        // length 3 because three values are written.
        unsigned length;
        unsigned valueType;
    };
    // Length by case: implicit_linear without rows gets 2, with rows 48000; explicit counts its 3
    // values; the calibrated column takes 10 from its component; and a raw_linear column without
    // written values gets 0. Where there is no component the value type is 3, otherwise the
    // component's, here 8 for A_INT16.
    Case const cases[] = {
        // The two generation parameters; the values element is not read.
        {"implicit_linear", "0 0.001", "x", nullptr, {0.0, 0.001}, 2, 3},
        // As many values as the submatrix has rows.
        {"implicit_linear", "0 0.001", "", "48000", {0.0, 0.001}, 48000, 3},
        // Written values, with no generation parameters to take their place.
        {"explicit", "", "1 2.5 -3", nullptr, {1.0, 2.5, -3.0}, 3, 3},
        // Generation parameters take the place of written values, which still count.
        {"raw_linear", "0.5 2", "1 2 3", nullptr, {0.5, 2.0}, 3, 3},
        // Every digit of the factors.
        {"raw_linear_calibrated",
         "0 3.0517578125e-05 0.333333333333333315",
         Component("A_INT16", 44, 2),
         nullptr,
         {0.0, 3.0517578125e-05, 0.333333333333333315},
         10,
         8},
        // The list stops at the first text that is no number.
        {"raw_linear", "1.5 x 2", "", nullptr, {1.5}, 0, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.representation << " " << c.parameters);
        platform::testing::TempFolder folder("atfx");
        std::string const instances = Unit(1, "V") + Quantity(1, "q", 1, 1) + Submatrix(1, "1", "", c.rows) +
                                      Column(1, 1, 1, c.representation, 0, c.parameters, c.values);
        CAsamReader reader;
        Reading const r = Read(reader, Write(folder, "n.atfx", Document(instances)));
        ASSERT_TRUE(r.read) << Joined(r.lines);
        auto const& e = reader.data().quantities.at(0);
        // The doubles are compared exactly. A factor read through float, or cut to fewer digits on
        // the way, would differ: 0.333333333333333315 needs the full precision of a double.
        EXPECT_EQ(e.values, c.numbers);
        EXPECT_EQ(e.length, c.length);
        EXPECT_EQ(e.valueType, c.valueType);
    }
}

// Attributes with a base name and those without are kept in separate indexes, and a name must be
// unique within its own index. Relations follow the same rule.
TEST(AtfxReader, DuplicateDeclarationsFailWithTheirLine) {
    struct Case {
        std::string extra;
        char const* line;  // empty: the file reads
    };
    // An attribute without a base_attribute element. It goes by its own name, so two of them
    // clash, while one beside an attribute of base "name" does not, even when both are called
    // name.
    std::string const own = "<application_attribute><name>name</name></application_attribute>";
    Case const cases[] = {
        {Element("unt2", "AoUnit", ""), "ApplicationElement unt2 enthaelt Basistyp AoUnit mehrfach"},
        {Element("x", "AoTest", Attribute("a", "name") + Attribute("b", "name")),
         "ApplicationElement x enthaelt Basis-Attribut name mehrfach"},
        {Element("x", "AoTest", own + own), "ApplicationElement x enthaelt ApplicationAttribute name mehrfach"},
        {Element("x", "AoTest", Attribute("name", "name") + own), ""},
        {Element("x", "AoTest", Relation("a", "y", "unit") + Relation("b", "y", "unit")),
         "ApplicationElement x enthaelt Basis-Relation unit mehrfach"},
        {Element("x", "AoTest",
                 "<relation_attribute><name>r</name></relation_attribute>"
                 "<relation_attribute><name>r</name></relation_attribute>"),
         "ApplicationElement x enthaelt RelationAttribute r mehrfach"},
        // Another case of a base name is no base name: not registered twice.
        {Element("x", "aounit", ""), ""},
        {Element("x", "AoTest", ""), ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        platform::testing::TempFolder folder("atfx");
        CAsamReader reader;
        // The instances are good in every case, so the outcome depends on the extra element alone.
        Reading const r = Read(reader, Write(folder, "d.atfx", Document(OneQuantity(), Model(c.extra))));
        // An empty line in the table stands for a model that must read, without a trace.
        EXPECT_EQ(r.read, *c.line == '\0') << Joined(r.lines);
        if (*c.line != '\0') {
            ASSERT_EQ(r.lines.size(), 1u) << Joined(r.lines);
            EXPECT_TRUE(Contains(r.lines[0], c.line)) << r.lines[0];
            // The trace line also names the source file of the check, which shows that the model
            // refused the file and not a later step.
            EXPECT_TRUE(Contains(r.lines[0], "AsamModel.cpp(")) << r.lines[0];
        } else {
            EXPECT_TRUE(r.lines.empty()) << Joined(r.lines);
        }
    }
}

// Works one level below the reader: the document is loaded from a string and the model from the
// document, so the indexes themselves can be looked at.
TEST(AtfxReader, ModelLookupsFollowTheDeclarations) {
    platform::testing::TempFolder folder("atfx");
    std::string const model = Model(Element("x", "AoTest",
                                            Attribute("name", "name") +
                                                "<application_attribute><name>name</name>"
                                                "</application_attribute>" +
                                                "<relation_attribute><name>r</name><ref_to>y</ref_to>"
                                                "<base_relation></base_relation></relation_attribute>"));
    AsamAtf::CAsamSea sea;
    // read_string takes wide text, so the UTF-8 bytes of the document are converted first.
    ASSERT_TRUE(sea.read_string(platform::Utf8ToWide(Document(OneQuantity(), model)).c_str()));
    AsamAtf::CAsamApplicationModel application;
    ASSERT_TRUE(application.Load(sea));
    // The five elements of Model and the extra one, which therefore has index 5.
    ASSERT_EQ(application.elements.size(), 6u);
    AsamAtf::CAsamApplicationElement const& x = application.elements[5];
    EXPECT_EQ(x.attributes.size(), 2u);
    // The two attributes are both called name. The first has a base name and is entered under it
    // in baseAttributeIndex; the second has none and is entered in attributeIndex. The numbers are
    // positions in attributes, 0 and 1.
    EXPECT_EQ(x.baseAttributeIndex.at(_bstr_t(L"name")), 0);
    EXPECT_EQ(x.attributeIndex.at(_bstr_t(L"name")), 1);
    // A base_relation element that is there but empty counts as a base relation with the empty
    // name. Without that element the relation would be indexed by its own name.
    EXPECT_EQ(x.baseRelationIndex.at(_bstr_t(L"")), 0);
    EXPECT_EQ(x.relations[0].refTo, CString(L"y"));
    // The answer is the position in elements, 4 for lc, and must not be mixed up with the base
    // kind, which is 5 for AoLocalColumn. A kind the model does not declare gives -1.
    EXPECT_EQ(application.IndexOfBase(AsamAtf::kBaseLocalColumn), 4);
    EXPECT_EQ(application.IndexOfBase(AsamAtf::kBaseParameter), -1);
    // The element's base lookup of "id" gives nothing when it declares no such attribute.
    xmlnode const data = sea[_bstr_t(L"instance_data")];
    xmlnode const unit = data[_bstr_t(L"unt")];
    // The negation of a node is true when the node is empty, so this asks that the unt element was
    // found. The next two lines would prove nothing on an empty node.
    ASSERT_FALSE(!unit);
    // Both calls look at the same instance element. Element x declares no attribute of base "id"
    // and gives an empty node; element 0 knows that "id" is written as unt_iid there and finds it.
    EXPECT_TRUE(!x.BaseAttribute(unit, L"id"));
    EXPECT_FALSE(!application.elements[0].BaseAttribute(unit, L"id"));
}

TEST(AtfxReader, ARootOfAnotherNameIsLoadedButRefused) {
    platform::testing::TempFolder folder("atfx");
    AsamAtf::CAsamSea sea;
    // read answers false because of the root's name, yet the next line still finds the files
    // element: the document stays loaded after the refusal.
    EXPECT_FALSE(sea.read(Write(folder, "r.xml", "<other><files/></other>")));
    EXPECT_FALSE(!sea[_bstr_t(L"files")]);
    EXPECT_TRUE(sea.read(Write(folder, "a.xml", "<atfx_file><files/></atfx_file>")));
}

TEST(AtfxReader, BeginIsLocalStandardTimeAndSurvivesAFileWithoutMeasurements) {
    std::string reference;
    // The reference comes from Python, so that the test does not repeat the reader's own
    // calculation. The last 0 in the tuple tells mktime that no daylight saving applies, and the
    // zone is that of the machine, so the expected number differs between machines.
    ASSERT_EQ(platform::testing::RunPythonScript("import time\n"
                                                 "print(int(time.mktime((2024, 1, 31, 12, 30, 45, 0, 0, 0))))\n",
                                                 {}, reference),
              0)
        << reference;
    int64_t const expected = std::stoll(reference);
    EXPECT_EQ(AsamAtf::ParseAsamDate(L"20240131123045").value_or(-1), expected);
    // Digits behind the seconds, here 123, are dropped and do not round.
    EXPECT_EQ(AsamAtf::ParseAsamDate(L"20240131123045123").value_or(-1), expected);
    // Thirteen digits leave one for the seconds. "4" is read as second 4 instead of 45, so the
    // result is 41 seconds earlier.
    EXPECT_EQ(AsamAtf::ParseAsamDate(L"2024013112304").value_or(-1), expected - 41);
    // Refused are an empty text, one that ends before the seconds, and letters within the date or
    // the time.
    for (wchar_t const* bad : {L"", L"202401311230", L"2024ab31123045", L"2024013112x045"})
        EXPECT_FALSE(AsamAtf::ParseAsamDate(bad)) << Utf8(bad);

    platform::testing::TempFolder folder("atfx");
    // One reader reads all three files on purpose, since the point is what a later read leaves of
    // an earlier begin.
    CAsamReader reader;
    ASSERT_TRUE(reader.read(Write(folder, "m.atfx", Document(OneQuantity()))));
    EXPECT_EQ(reader.data().begin, expected);
    std::string const without = Unit(1, "V") + Quantity(1, "q", 1, 1) + Submatrix(1, "1") + Column(1, 1, 1, "explicit");
    ASSERT_TRUE(reader.read(Write(folder, "n.atfx", Document(without))));
    // The file has no measurement, so the begin of the file before it stays. Its quantities are
    // replaced all the same, as the count of 1 at the end shows.
    EXPECT_EQ(reader.data().begin, expected);
    // An empty begin is none given.
    ASSERT_TRUE(reader.read(Write(folder, "e.atfx", Document(Measurement(1, "") + without))));
    EXPECT_EQ(reader.data().begin, expected);
    EXPECT_EQ(reader.data().quantities.size(), 1u);
    // A reader that has read nothing has begin 0, so the value kept above really came from the
    // first file.
    EXPECT_EQ(CAsamReader().data().begin, 0);
}

// Each file is sound but for one text. The trace line has to name the element, the base attribute
// and the text itself, so that a user can find the place.
TEST(AtfxReader, TextsTheConversionsRefuseFailWithOneLine) {
    struct Case {
        char const* name;
        std::string instances;
        char const* line;
    };
    // A good submatrix and column, so that a case can put its one bad text elsewhere.
    std::string const tail = Submatrix(1, "1") + Column(1, 1, 1, "explicit");
    // "-4" does parse as an integer and is refused by a check of its own. "1e39" is a finite
    // double but beyond the range of float, which ends near 3.4e38, and "nan" parses but is not
    // finite; both get the same message.
    Case const cases[] = {
        {"several ids", Unit(1, "V") + "<meq><meq_iid>1</meq_iid><unt_iid>1 2</unt_iid><lc_iid>1</lc_iid></meq>" + tail,
         "meq, unit: \"1 2\" is no unsigned integer"},
        {"empty id", Unit(1, "V") + "<meq><meq_iid></meq_iid><unt_iid>1</unt_iid><lc_iid>1</lc_iid></meq>" + tail,
         "meq, id: \"\" is no integer"},
        {"negative id", Unit(1, "V") + "<meq><meq_iid>-4</meq_iid><lc_iid>1</lc_iid></meq>" + tail,
         "meq: negative id -4"},
        {"flag",
         Unit(1, "V") + Quantity(1, "q", 1, 1) + Submatrix(1, "1") +
             "<lc><lc_iid>1</lc_iid><indep>yes</indep><seq>explicit</seq></lc>",
         "lc, independent: \"yes\" is no flag"},
        {"dB", "<unt><unt_iid>1</unt_iid><db>maybe</db></unt>" + Quantity(1, "q", 1, 1) + tail,
         "unt, dB: \"maybe\" is no flag"},
        {"reference", "<unt><unt_iid>1</unt_iid><dbref>nan</dbref></unt>" + Quantity(1, "q", 1, 1) + tail,
         "unt, dB_reference_factor: \"nan\" is no finite number"},
        {"huge reference", "<unt><unt_iid>1</unt_iid><dbref>1e39</dbref></unt>" + Quantity(1, "q", 1, 1) + tail,
         "unt, dB_reference_factor: \"1e39\" is no finite number"},
        {"representation", Unit(1, "V") + Quantity(1, "q", 1, 1) + Submatrix(1, "1") + Column(1, 1, 1, "Explicit"),
         "sequence representation \"Explicit\" unknown"},
        {"short date", Measurement(1, "2024013112") + Unit(1, "V") + Quantity(1, "q", 1, 1) + tail,
         "measurement begin \"2024013112\" is no date"},
        {"letters in the date", Measurement(1, "2024ab31123045") + Unit(1, "V") + Quantity(1, "q", 1, 1) + tail,
         "measurement begin \"2024ab31123045\" is no date"},
        {"missing column", Unit(1, "V") + Quantity(1, "q", 1, 8) + tail, "quantity q: no local column 8"},
        {"rows", Unit(1, "V") + Quantity(1, "q", 1, 1) + Submatrix(1, "1", "", "many") + Column(1, 1, 1, "explicit"),
         "sm, number_of_rows: \"many\" is no integer"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder folder("atfx");
        CString const path = Write(folder, "t.atfx", Document(c.instances));
        CAsamReader reader;
        Reading const r = Read(reader, path);
        EXPECT_FALSE(r.read);
        // Exactly one line: the read stops at the first text it cannot convert and traces no
        // further errors that follow from it.
        ASSERT_EQ(r.lines.size(), 1u) << Joined(r.lines);
        EXPECT_TRUE(Contains(r.lines[0], c.line)) << r.lines[0];
        EXPECT_TRUE(Contains(r.lines[0], "ATFX file " + Utf8(path))) << r.lines[0];
    }
}

TEST(AtfxReader, AModelWithoutABaseKindFails) {
    platform::testing::TempFolder folder("atfx");
    std::string model = Model();
    // The first "AoUnit" in the model is the basetype of unt. A base name in another case is not
    // an error in itself, as the duplicate test shows, so the failure here comes from the kind
    // that is now absent.
    model.replace(model.find("AoUnit"), 6, "aounit");
    CAsamReader reader;
    Reading const r = Read(reader, Write(folder, "k.atfx", Document(OneQuantity(), model)));
    EXPECT_FALSE(r.read);
    ASSERT_EQ(r.lines.size(), 1u) << Joined(r.lines);
    EXPECT_TRUE(Contains(r.lines[0], "no application element of base type AoUnit")) << r.lines[0];
}

// ---- Namespaces and bad input --------------------------------------------------------------------------

TEST(AtfxReader, DefaultNamespacesGoOnlyFromStartTags) {
    platform::testing::TempFolder folder("atfx");
    std::string const plain = Document(OneQuantity());
    CAsamReader reference;
    ASSERT_TRUE(reference.read(Write(folder, "plain.atfx", plain)));
    // The description of the plain file, as text, is the measure: a file with namespace
    // declarations must give exactly the same.
    std::string const expected = DescriptionText(reference.data());
    // Puts the declaration right behind the root's name, in front of version. The 10 characters
    // replaced are "<atfx_file".
    auto const declared = [&](std::string const& declaration) {
        std::string text = plain;
        text.replace(text.find("<atfx_file"), 10, "<atfx_file " + declaration);
        return text;
    };
    // The three shapes differ in how the declaration is written: double quotes; single quotes
    // behind a byte order mark; and blanks around the equals sign. The last one also has a
    // prefixed declaration, which p:note needs, and a value with the letters xmlns= in it, neither
    // of which may be mistaken for a default namespace.
    std::string const shapes[] = {
        declared("xmlns=\"http://www.asam.net/ODS/5.3.0/Schema\""),
        "\xEF\xBB\xBF" + declared("xmlns='http://www.asam.net/ODS/5.3.0/Schema'"),
        declared("xmlns = \"urn:a\" xmlns:p=\"urn:p\" p:note=\"xmlns=&quot;q&quot;\""),
    };
    for (std::string const& shape : shapes) {
        CAsamReader reader;
        Reading const r = Read(reader, Write(folder, "ns.atfx", shape));
        ASSERT_TRUE(r.read) << Joined(r.lines) << shape.substr(0, 200);
        EXPECT_EQ(DescriptionText(reader.data()), expected);
    }
    // The letters in a text or another attribute's value stay.
    std::string named = plain;
    // The 16 characters replaced are the whole element "<iname>q</iname>". The new one has the
    // letters once in an attribute's value and once in its text.
    named.replace(named.find("<iname>q</iname>"), 16, "<iname a=\"xmlns='v'\">q xmlns=\"x\" r</iname>");
    CAsamReader reader;
    // The same reader reads a file with a declaration first and the one without after it, so the
    // name checked below must come from the second read.
    ASSERT_TRUE(reader.read(Write(folder, "text.atfx", declared("xmlns=\"urn:a\""))));
    ASSERT_TRUE(reader.read(Write(folder, "text.atfx", named)));
    EXPECT_EQ(reader.data().quantities.at(0).name, CString(L"q xmlns=\"x\" r"));
    // Elements of a prefixed namespace are not found by their plain names.
    std::string prefixed = plain;
    // Only the root takes the prefix, in its start tag and its end tag; the elements inside it
    // stay without a namespace.
    prefixed.replace(prefixed.find("<atfx_file"), 10, "<o:atfx_file xmlns:o=\"urn:o\"");
    prefixed.replace(prefixed.find("</atfx_file>"), 12, "</o:atfx_file>");
    EXPECT_TRUE(reader.read(Write(folder, "p.atfx", prefixed)));
}

TEST(AtfxReader, BadFilesAnswerFalseWithOneLineNamingTheFile) {
    platform::testing::TempFolder folder("atfx");
    std::string const good = Document(OneQuantity());
    // 0xC3 opens a sequence of two bytes, and 0x28 is no continuation byte, so the text is not
    // UTF-8. The replaced part, "<iname>q", is 8 bytes long.
    std::string badUtf8 = good;
    badUtf8.replace(badUtf8.find("<iname>q"), 8, "<iname>\xC3\x28");
    std::string nul = good;
    // The length 8 has to be given: built from the literal alone, the string would end at the NUL
    // and hold just "<iname>".
    nul.replace(nul.find("<iname>q"), 8, std::string("<iname>\0", 8));
    std::string deep = "<atfx_file>";
    // 5000 elements are opened and none is closed, so the file is not well-formed at whatever
    // depth a parser gives up.
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    // Neither this document nor the next gets as far as its entity: the reader refuses a document
    // type declaration as such, with the same line for both, so no other file is opened and no
    // text is expanded.
    std::string const external =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE atfx_file [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
        "<atfx_file>&e;</atfx_file>\n";
    std::string const expansion =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE atfx_file [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
        "<atfx_file>&b;</atfx_file>";
    struct Case {
        char const* name;
        std::string bytes;
        char const* line;
    };
    Case const cases[] = {
        {"invalid UTF-8", badUtf8, "not UTF-8 text"},
        {"invalid UTF-8 in a declaration", "<atfx_file xmlns=\"\xFF\"/>", "not UTF-8 text"},
        {"NUL", nul, "a NUL character"},
        {"not XML", "<atfx_file><files></atfx_file>", "no well-formed XML, line 1"},
        {"empty", "", "no well-formed XML"},
        {"deep", deep, "no well-formed XML"},
        {"external entity", external, "document type declarations are not read"},
        {"entity expansion", expansion, "document type declarations are not read"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CString const path = Write(folder, "bad.atfx", c.bytes);
        CAsamReader reader;
        Reading const r = Read(reader, path);
        EXPECT_FALSE(r.read);
        ASSERT_EQ(r.lines.size(), 1u) << Joined(r.lines);
        // The start of the message is checked as one piece, path first and reason behind it, which
        // is stricter than the two separate checks in the conversion test.
        EXPECT_TRUE(Contains(r.lines[0], "ATFX file " + Utf8(path) + ": " + c.line)) << r.lines[0];
        // A refused file leaves no quantities in a fresh reader.
        EXPECT_TRUE(reader.data().quantities.empty());
    }
    // A file of 100 MB is refused before it is read (a sparse one: nothing is written).
    std::filesystem::path const large = folder.Path() / "large.atfx";
    // The file must exist before resize_file can set its length, so it is created empty and closed
    // first.
    std::ofstream(large).close();
    // 100 << 20 is 104857600, the number in the expected line. The limit named there, 67108864, is
    // 64 << 20. The size alone decides, since the file holds nothing but zeros.
    std::filesystem::resize_file(large, uintmax_t(100) << 20);
    CAsamReader reader;
    Reading const r = Read(reader, folder.File("large.atfx"));
    EXPECT_FALSE(r.read);
    ASSERT_EQ(r.lines.size(), 1u) << Joined(r.lines);
    EXPECT_TRUE(Contains(r.lines[0], "104857600 bytes, more than the 67108864 read")) << r.lines[0];
    // An empty name is answered like a name that does not exist. The reader is the one that has
    // just refused the large file, and it must still report properly.
    for (char const* missing : {"none.atfx", ""}) {
        Reading const m = Read(reader, folder.File(missing));
        EXPECT_FALSE(m.read);
        ASSERT_EQ(m.lines.size(), 1u) << Joined(m.lines);
        EXPECT_TRUE(Contains(m.lines[0], "no such file")) << m.lines[0];
    }
}

// ---- Round trip through the writer and the exporter ----------------------------------------------------

namespace {

using platform::testing::ReadBytesAs;

// Takes one value of type T out of the bytes, in the machine's own byte order.
template <typename T>
T At(std::vector<char> const& bytes, size_t offset) {
    T value{};
    EXPECT_LE(offset + sizeof value, bytes.size());
    // EXPECT_LE records the failure but does not stop, so this second check keeps memcpy inside
    // the vector; the result is then zero. memcpy is used because the offset need not be aligned
    // for T.
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The raw values of a component quantity, taken through its description alone.
std::vector<double> RawValues(std::filesystem::path const& folder, CAsamReader::CQuantityDescription const& q) {
    // The description's file name is relative, so it is looked up in the folder of the ATFX file.
    std::vector<char> const bytes = ReadBytesAs<std::vector<char>>(folder / Utf8(q.fileName));
    std::vector<double> out;
    for (uint32_t k = 0; k < q.length; ++k) {
        // Sample k lies at the start offset plus k blocks. For channel 2 of 7 with int16 the block
        // is 14 bytes and the start is 4 bytes into the data, so the samples are found 4, 18 and
        // 32 bytes in. The product is formed in size_t so that it cannot wrap at 32 bits.
        size_t const at = size_t(q.startOffset) + size_t(k) * q.blockSize;
        // The codes are those of the type tables. The cases are the types these tests meet, all in
        // the machine's byte order; another code fails the test and ends the loop.
        switch (q.valueType) {
        case 2: out.push_back(At<uint8_t>(bytes, at)); break;
        case 3: out.push_back(At<float>(bytes, at)); break;
        case 4: out.push_back(At<double>(bytes, at)); break;
        case 8: out.push_back(At<int16_t>(bytes, at)); break;
        case 9: out.push_back(At<int32_t>(bytes, at)); break;
        default: ADD_FAILURE() << "value type " << q.valueType; return out;
        }
    }
    return out;
}

std::vector<double> ReadF64(std::filesystem::path const& path) {
    std::vector<char> const bytes = ReadBytesAs<std::vector<char>>(path);
    // The division drops a rest of fewer than 8 bytes, so the copy below fits the vector.
    std::vector<double> out(bytes.size() / 8);
    std::memcpy(out.data(), bytes.data(), out.size() * 8);
    return out;
}

// What a quantity read back should say, in the order the brace lists below fill it in.
struct Expected {
    char const* name;
    int representation;
    // Empty for a quantity that is calculated and has no component, such as the time axis.
    char const* file;
    uint32_t start, block, length, valueType;
    // "-" is what a unit shows that is declared without a unit.
    char const* unit;
    // The axis as a position in the reader's list, as in independentQuantity.
    int independent;
};

// EXPECT throughout, so that one run shows every field that differs. The two checks without a
// field in Expected hold for every quantity the round trips pass in: no logarithmic unit, and kind
// 0 because no file here has just one quantity.
void ExpectQuantity(CAsamReader::CQuantityDescription const& q, Expected const& e) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(q.name, CString(platform::Utf8ToWide(e.name).c_str()));
    EXPECT_EQ(q.sequenceRepresentation, e.representation);
    EXPECT_EQ(q.fileName, CString(platform::Utf8ToWide(e.file).c_str()));
    EXPECT_EQ(q.startOffset, e.start);
    EXPECT_EQ(q.blockSize, e.block);
    EXPECT_EQ(q.length, e.length);
    EXPECT_EQ(q.valueType, e.valueType);
    EXPECT_EQ(Utf8(q.unit.prefixunit()), e.unit);
    EXPECT_FALSE(q.unit.is_log());
    EXPECT_EQ(q.kind, 0u);
    EXPECT_EQ(q.independentQuantity, e.independent);
}

}  // namespace

TEST(AtfxReader, ExportedRecordingsReadBackWithTheirSamples) {
    struct Case {
        char const* kind;
        unsigned channels;
        uint32_t bytes, valueType;
        // Brings a raw sample to full scale 1: an int16 of -32768 times 1/32768 gives -1.0, while
        // float samples are stored at scale and keep the factor 1.
        double factor;
    };
    Case const cases[] = {{"int16", 1, 2, 8, 1.0 / 32768.0},
                          {"int16", 7, 2, 8, 1.0 / 32768.0},
                          {"int32", 2, 4, 9, 1.0 / 2147483648.0},
                          {"int32", 7, 4, 9, 1.0 / 2147483648.0},
                          {"float", 1, 4, 3, 1.0},
                          {"float", 7, 4, 3, 1.0}};
    // Units the catalogue holds keep their text; the others are declared without a unit.
    std::vector<atfx_test::ChannelSetup> const pool = {
        {L"Mikrofon", L"Pa", 1.0f, 1.0f, 2}, {L"Spannung", L"V", 2.0f, 0.5f, 0},   {L"Sensor mV", L"mV", 0.5f, 0.3f, 2},
        {L"Tacho", L"rpm", 1.0f, 1.0f, 1},   {L"Beschl", L"m/s^2", 0.0f, 4.0f, 2}, {L"Kraft", L"N", 1.5f, 2.0f, 0},
        {L"Weg", L"m", 3.0f, 0.125f, 2}};
    // Runs parallel to pool, so both must change together. The entry for Tacho fills its place but
    // is not compared, because that channel is not exported.
    char const* const units[] = {"Pa", "V", "-", "-", "-", "N", "m"};
    unsigned const frames = 300;
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.channels);
        platform::testing::TempFolder folder("atfx");
        // Takes the first channels of pool, so a case must not ask for more than its 7.
        std::vector<atfx_test::ChannelSetup> channels(pool.begin(), pool.begin() + c.channels);
        CString const wav = atfx_test::Record(folder, L"rec.wav", c.kind, channels, frames, 8000);
        ASSERT_TRUE(atfx_test::Generate(wav));
        CAsamReader reader;
        Reading const r = Read(reader, atfx_test::AtfxPath(wav));
        ASSERT_TRUE(r.read) << Joined(r.lines);
        CAudioFile file;
        ASSERT_TRUE(file.OpenForPlayback(wav, 0));
        // The offsets in the description count from the start of the WAV file, so the position of
        // its sample data is asked from the file itself and added below.
        uint32_t const start = uint32_t(file.DataStartPos());
        file.Close(false);

        // The time axis, then every normal channel (Tacho is none), in the order written.
        auto const& q = reader.data().quantities;
        std::vector<unsigned> normal;
        // The script gets the ATFX file, the path it writes its values to, and one argument for
        // each normal channel.
        std::vector<std::string> arguments = {Utf8(atfx_test::AtfxPath(wav)), (folder.Path() / "values.f64").string()};
        for (unsigned i = 0; i < c.channels; ++i)
            if ((channels[i].kind & 1) == 0) {
                normal.push_back(i);
                // The product is formed in float and its reciprocal in double. The samples are
                // compared exactly further down, so a change in the order or type of these steps
                // would show in the last digits. Beschl has a product of 0 and gets 1; Weg has 3 *
                // 0.125 = 0.375 and gets 2.666...
                float const product = channels[i].scale * channels[i].calibration;
                double const calibration = product == 0.0f ? 1.0 : 1.0 / double(product);
                char number[40];
                // 17 significant digits bring a double back exactly when the script parses it.
                std::snprintf(number, sizeof number, "%.17g", calibration);
                // i is the channel's place in the recording, counted with the channels that are
                // left out. The samples are interleaved, so the script needs that place and not
                // the one among the normal channels.
                arguments.push_back(Utf8(channels[i].name) + "=" + std::to_string(i) + ":" + number);
            }
        ASSERT_EQ(q.size(), normal.size() + 1);
        // The time axis is implicit_linear, code 2: no file, no offset and no block, just a start
        // and a step. It stands first and is its own axis.
        ExpectQuantity(q[0], {"time", 2, "", 0, 0, frames, 3, "s", 0});
        EXPECT_EQ(q[0].values, (std::vector<double>{0.0, 1.0 / 8000.0}));
        int code = 0;
        std::string const python = sondrel_test::RunScript("atfx_samples.py", arguments, &code);
        ASSERT_EQ(code, 0) << python;
        std::vector<double> const expected = ReadF64(folder.Path() / "values.f64");
        // The script's values lie channel after channel, 300 for each, so channel k starts at k *
        // frames.
        ASSERT_EQ(expected.size(), normal.size() * frames);
        for (size_t k = 0; k < normal.size(); ++k) {
            unsigned const i = normal[k];
            auto const& e = q[k + 1];
            // The temporary string from Utf8 lives until the end of this whole statement, long
            // enough for the call that uses its pointer. For channel 2 of 7 with int16 the start
            // is 4 bytes behind the data's start and the block 14.
            ExpectQuantity(e, {Utf8(channels[i].name).c_str(), 10, "rec.wav", start + i * c.bytes, c.channels * c.bytes,
                               frames, c.valueType, units[i], 0});
            // The three numbers are the offset, the factor and the calibration.
            ASSERT_EQ(e.values.size(), 3u);
            EXPECT_EQ(e.values[0], 0.0);
            EXPECT_EQ(e.values[1], c.factor);
            std::vector<double> const raw = RawValues(folder.Path(), e);
            ASSERT_EQ(raw.size(), frames);
            // The sample is worked out as (offset + factor * raw) * calibration. Exact equality
            // with the script's value holds only if both sides use this order of operations.
            for (unsigned f = 0; f < frames; ++f)
                ASSERT_EQ((e.values[0] + e.values[1] * raw[f]) * e.values[2], expected[k * frames + f])
                    << "channel " << i << " frame " << f;
        }
    }
}

TEST(AtfxReader, CanFrameFilesReadBackThroughTheirTimeQuantities) {
    platform::testing::TempFolder folder("atfx");
    CString const wav =
        atfx_test::Record(folder, L"can.wav", "int16", {{L"k", L"V", 1.0f, 1.0f, 0}}, 10, 48000, L"B", L"T");
    int code = 0;
    CCanFrameBlockList const list = atfx_test::CanFrames(folder);
    ASSERT_EQ(list.blocks.size(), 2u);
    {
        // The source lives in this block alone, so it is gone before the reader opens the exported
        // file. The block list is passed by pointer and must outlive the export, which it does.
        CAudioFile source;
        ASSERT_TRUE(source.OpenForPlayback(wav, 0));
        ASSERT_TRUE(CAudiofileAtfxExporter(source.Testbench(), source.Subject()).Export(source, &list));
    }
    CAsamReader reader;
    Reading const r = Read(reader, atfx_test::AtfxPath(wav));
    ASSERT_TRUE(r.read) << Joined(r.lines);
    auto const& q = reader.data().quantities;
    // First come the time axis and the one audio channel, then four quantities for each of the two
    // blocks of frames.
    ASSERT_EQ(q.size(), 2u + 8u);
    std::string frames;
    for (size_t b = 0; b < 2; ++b) {
        SCanFrameBlock const& block = list.blocks[b];
        // The position of the block's time quantity, 2 for the first block and 6 for the second.
        // All four quantities of a block have it as their axis, the time quantity included.
        int const time = int(2 + 4 * b);
        ExpectQuantity(q[2 + 4 * b],
                       {"CAN_DataFrame.Time", 7, "frames.bin", block.timeOffset, 8, block.frameCount, 4, "s", time});
        ExpectQuantity(q[3 + 4 * b],
                       {"CAN_DataFrame.ID", 7, "frames.bin", block.idOffset, 4, block.frameCount, 9, "-", time});
        ExpectQuantity(q[4 + 4 * b], {"CAN_DataFrame.DataLength", 7, "frames.bin", block.lengthOffset, 4,
                                      block.frameCount, 9, "-", time});
        // The payload is described byte by byte: block size 1, type 2, and the length is the
        // number of bytes and not of frames.
        ExpectQuantity(q[5 + 4 * b], {"CAN_DataFrame.DataBytes", 7, "frames.bin", block.payloadOffset, 1,
                                      block.payloadSize, 2, "-", time});
        std::vector<double> const times = RawValues(folder.Path(), q[2 + 4 * b]);
        std::vector<double> const ids = RawValues(folder.Path(), q[3 + 4 * b]);
        std::vector<double> const lengths = RawValues(folder.Path(), q[4 + 4 * b]);
        std::vector<double> const payload = RawValues(folder.Path(), q[5 + 4 * b]);
        // The payload of a block lies in one run without marks between the frames. A frame's place
        // follows from the lengths of the frames before it, so at must go on from frame to frame
        // and start again with each block.
        size_t at = 0;
        for (size_t k = 0; k < times.size(); ++k) {
            char text[64];
            std::snprintf(text, sizeof text, "frame %u %.17g %d ", block.busIndex, times[k], int(ids[k]));
            frames += text;
            std::string hex;
            // The second condition stops the loop at the payload's end, should the lengths add up
            // to more than there is. Lengths that add up to less are caught by the check on at
            // after the loop.
            for (int n = 0; n < int(lengths[k]) && at < payload.size(); ++n, ++at) {
                std::snprintf(text, sizeof text, "%02x", unsigned(payload[at]));
                hex += text;
            }
            // A frame without data bytes gets "-", so that its line keeps the same number of
            // fields as the others.
            frames += (hex.empty() ? "-" : hex) + "\n";
        }
        EXPECT_EQ(at, payload.size());
    }
    std::string const expected = sondrel_test::RunScript("atfx_can.py", {"frames"}, &code);
    ASSERT_EQ(code, 0) << expected;
    // The lines built here and the script's output must be the same text, down to the 17 digits of
    // the times and the lower-case hex.
    EXPECT_EQ(frames, expected);
}

TEST(AtfxReader, WrittenColumnsKeepTheirValuesAndDigits) {
    platform::testing::TempFolder folder("atfx");
    AsamAtf::CAtfx writer;
    // The upper levels are set up first, from the project down to the data set that takes the
    // channels.
    writer.CreateProject(L"P");
    writer.CreateTest(L"T");
    writer.CreateSubTest(L"S");
    writer.CreateDataSetFromText(L"D", L"", L"20160301080509", L"20160301080510");
    struct Case {
        wchar_t const* representation;
        std::vector<double> values, parameters, expected;
    };
    // A third has no finite decimal or binary form, so it comes back equal only if enough digits
    // are written.
    double const third = 1.0 / 3.0;
    // The third row has values as well as parameters, and the parameters are what must come back.
    // 123456789012345678 is too large for a double to hold exactly; the literal itself becomes
    // 123456789012345680, on both sides alike.
    Case const cases[] = {
        {L"explicit", {0.0, 1.0, third}, {}, {0.0, 1.0, third}},
        {L"implicit_linear", {0.0, 0.5}, {0.0, 0.5}, {0.0, 0.5}},
        {L"raw_linear", {1.0, 2.0, 3.0}, {1.0 / 48000.0, 123456789012345678.0}, {1.0 / 48000.0, 123456789012345678.0}},
    };
    for (Case const& c : cases) {
        AsamAtf::SAtfxExplicitChannel channel;
        channel.name = c.representation;
        channel.dataType = L"DT_DOUBLE";
        channel.sequenceRepresentation = c.representation;
        channel.rawDataType = L"DT_DOUBLE";
        channel.axisType = L"Xaxis";
        // Three rows for each channel, also for implicit_linear, which has two values. Its length
        // of 3 below must therefore come from the rows.
        channel.numberOfRows = 3;
        // The second and the third channel get the flag. The reader is expected to answer 1 for
        // all three quantities, so the first of the flagged ones is the axis.
        channel.independent = c.parameters.size() == 2 ? 1 : 0;
        channel.values = c.values;
        channel.generationParameters = c.parameters;
        writer.AddExplicitChannel(L"A", L"s", L"time", channel);
    }
    ASSERT_TRUE(writer.SaveAs(folder.File("w.atfx")));
    CAsamReader reader;
    Reading const r = Read(reader, folder.File("w.atfx"));
    ASSERT_TRUE(r.read) << Joined(r.lines);
    auto const& q = reader.data().quantities;
    ASSERT_EQ(q.size(), std::size(cases));
    for (size_t i = 0; i < q.size(); ++i) {
        SCOPED_TRACE(Utf8(cases[i].representation));
        EXPECT_EQ(q[i].values, cases[i].expected);
        EXPECT_EQ(q[i].length, 3u);
        EXPECT_EQ(q[i].independentQuantity, 1);
        // The values stand in the document itself, so there is no component file to name.
        EXPECT_TRUE(q[i].fileName.IsEmpty());
        EXPECT_EQ(Utf8(q[i].unit.prefixunit()), "s");
    }
    // The begin must be the first of the two times given to the data set; the end, one second
    // later, would not match.
    EXPECT_EQ(reader.data().begin, AsamAtf::ParseAsamDate(L"20160301080509").value_or(-1));
}

TEST(AtfxReader, OurUnitsGiveTheirReferenceFactors) {
    platform::testing::TempFolder folder("atfx");
    CString const wav =
        atfx_test::Record(folder, L"u.wav", "int16", {{L"p", L"Pa", 1.0f, 1.0f, 2}, {L"v", L"V", 1.0f, 1.0f, 0}}, 10);
    ASSERT_TRUE(atfx_test::Generate(wav));
    CAsamReader reader;
    ASSERT_TRUE(reader.read(atfx_test::AtfxPath(wav)));
    auto const& q = reader.data().quantities;
    ASSERT_EQ(q.size(), 3u);
    // q[0] is the time axis, so p is at 1 and v at 2. The literal is a float like the unit's own
    // value, which makes the exact comparison valid.
    EXPECT_EQ(q[1].unit.logref(), 2e-05f);
    EXPECT_EQ(q[2].unit.logref(), 1.0f);
    // The reference factor is there although the unit is not logarithmic, so a factor other than 1
    // is no sign of a dB unit.
    EXPECT_FALSE(q[1].unit.is_log());
}

TEST(AtfxReader, ACopySharesTheDocumentAndKeepsTheDescription) {
    platform::testing::TempFolder folder("atfx");
    CAsamReader reader;
    ASSERT_TRUE(reader.read(Write(folder, "a.atfx", Document(OneQuantity()))));
    CAsamReader copy(reader);
    // Taken before the reader goes on to another file, so that the copy can be compared with the
    // old state afterwards.
    std::string const text = DescriptionText(reader.data());
    EXPECT_EQ(DescriptionText(copy.data()), text);
    // The begin differs from that of a.atfx, so a copy that followed the reader would show it in
    // its text.
    ASSERT_TRUE(reader.read(Write(folder, "b.atfx", Document(OneQuantity("20250101000000")))));
    EXPECT_EQ(DescriptionText(copy.data()), text);
    // Assignment, unlike the copy made earlier, happens after the second read and must bring the
    // new description.
    copy = reader;
    EXPECT_EQ(DescriptionText(copy.data()), DescriptionText(reader.data()));
}

TEST(AtfxReader, OtherToolsShapesReadAsAnIndependentReaderReadsThem) {
    platform::testing::TempFolder folder("atfx");
    int code = 0;
    // The script puts its files into the folder and prints their names without the extension, one
    // on each line.
    std::string const shapes = sondrel_test::RunScript("atfx_shapes.py", {folder.Path().string()}, &code);
    ASSERT_EQ(code, 0) << shapes;
    std::istringstream names(shapes);
    std::string first;
    int count = 0;
    // The count goes up in the loop's step, so it counts the shapes that were read to the end. A
    // failed ASSERT leaves the test altogether.
    for (std::string shape; std::getline(names, shape); ++count) {
        SCOPED_TRACE(shape);
        std::filesystem::path const file = folder.Path() / (shape + ".atfx");
        std::string lint;
        // xmllint first shows that the file is well-formed, so that a failure after this is about
        // the reader and not about what the script wrote. 2>&1 brings its messages into lint.
        EXPECT_EQ(platform::testing::RunCommand(
                      "xmllint --noout " + platform::testing::ShellQuoted(file.string()) + " 2>&1", lint),
                  0)
            << lint;
        CAsamReader reader;
        Reading const r = Read(reader, folder.File((shape + ".atfx").c_str()));
        ASSERT_TRUE(r.read) << Joined(r.lines);
        // The quantity whose unit id names no unit.
        ASSERT_EQ(r.lines.size(), 1u) << Joined(r.lines);
        EXPECT_TRUE(Contains(r.lines[0], "Unbekannte Einheit f\xC3\xBCr table")) << r.lines[0];
        std::string const ours = DescriptionText(reader.data());
        // A second reader, written in Python, describes the same file in the same text form.
        std::string const theirs = sondrel_test::RunScript("atfx_reader.py", {file.string()}, &code);
        ASSERT_EQ(code, 0) << theirs;
        EXPECT_EQ(ours, theirs);
        if (first.empty())
            first = ours;
        // The shapes are different ways to write one and the same content, so each must give the
        // description of the first.
        EXPECT_EQ(ours, first);
    }
    // Without this a script that printed no names would let the test pass, since the loop would
    // not run at all.
    EXPECT_EQ(count, 8);
    // Comparing the two readers and the shapes with each other does not show an error they have in
    // common, so one line of the description is also fixed here in full.
    EXPECT_NE(first.find("q time\t2\t\t0\t0\t0 0.0001\t0\t1000\t3\ts\t0\t1\t2\n"), std::string::npos) << first;
}
