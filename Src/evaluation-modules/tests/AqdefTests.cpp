// The AQDEF writer against golden files of an independent Python writer, read back by a Python
// parser of the K-field syntax; the value description against its RELAX NG schema and cut at
// every length; the AQDEF module's file names, counter wrap, clean-up, folders and settings.

#include "OstrelTestSupport.h"

#include "evaluation-modules/AqdefModule.h"

#include "module-framework/ModuleTreeManager.h"
#include "module-framework/TestRunState.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Resources.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <filesystem>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace ostreltest;
namespace fs = std::filesystem;

using platform::testing::ReadBytes;

// Goes through CString, so the widening is the one the product's own strings use. The text ends at
// its first null character.
std::wstring Wide(std::string const& text) { return std::wstring(CString(text.c_str()).GetString()); }

// The error output is merged into printed, so that a Python traceback shows up in the message of
// the failed test. The callers take 0 as success.
int Python(std::string const& arguments, std::string& printed) {
    return platform::testing::RunCommand("/usr/bin/python3 " + arguments + " 2>&1", printed);
}

// Fixture with three measured values, a serial number, an insert time and a platform name, the
// surroundings from which the writer fills a file. The golden files depend on exactly these
// inputs, so a change here calls for new golden files.
class AqdefTest : public LakeTest {
protected:
    // The base class goes first, then the store is registered and filled. The three values cover
    // the three kinds of limit: lower, upper and interval.
    void SetUp() override {
        LakeTest::SetUp();
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(&m_owner, &store);
        CMeasuringUnit const acceleration(CString(L"m/s²"));
        store.InsertSValue(QClavis(3, 1003, 1, 5, 300, 21),
                           QEvStoreSValue(2.5f, 0.0f, QVInstrumentParam::evalLower, 1.25f, 0), acceleration, 0);
        store.InsertSValue(QClavis(3, 1004, 1, 5, 301, 21),
                           QEvStoreSValue(1234567.0f, 0.0f, QVInstrumentParam::evalUpper, 2000000.0f, 0), acceleration,
                           0);
        store.InsertSValue(QClavis(3, 1002, 1, 5, 302, 21),
                           QEvStoreSValue(-0.125f, 0.0f, QVInstrumentParam::evalInterval, 4.0f, 0),
                           CMeasuringUnit(CMeasuringUnit::muNone, 0, 1, 1.0f, 0), 0);
        // The serial number carries a line break followed by what looks like a field of its own.
        // The writer has to keep it on one line, or the file would hold a second K0100.
        McSetSerial(L"SN-0815\r\nK0100 99");
        CSeaBase::MessagesSea()->SetLine(L"InsertCandidateTime", L"2024-03-05.14:07:09");
        // The inner quotes hold the name together, as it contains a blank.
        CSeaBase::ApplicationSea()->SetLine(L"PlatformName", L"\"EOL 1\"");
    }
    // The store is a member and lives until after TearDown, so it is released here while it is
    // still valid. The base class cleans up last, in the reverse order of SetUp.
    void TearDown() override {
        CEvStoreServer<CQEvValueStore>::Object().Release(&m_owner);
        CSeaBase::MessagesSea()->PurgeDataBase();
        LakeTest::TearDown();
    }
    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. If
    // the file does not read, the test is marked as failed but goes on with the description as it
    // is.
    CValueDescription Description(char const* name) {
        CValueDescription description;
        EXPECT_TRUE(description.read(CString((Data() + name).c_str())));
        return description;
    }
    static std::string Data() { return OstrelData() + "/aqdef/"; }

    CQEvValueStore store;
    platform::testing::TempFolder folder;

private:
    // Serves only as an address under which the store is registered and released; each test has
    // its own.
    struct StoreOwner : CObject {};
    StoreOwner m_owner;
};

// Compares in a triangle: the written file equals the golden file, a file freshly made by the
// Python writer equals it too, and the Python parser accepts the written one. A golden file that
// has gone stale is thus told apart from a fault in the writer.
TEST_F(AqdefTest, FilesEqualTheGoldenFilesAndParse) {
    for (char const* name : {"full", "empty", "hostile"}) {
        CString const path = folder.File((std::string(name) + ".dfq").c_str());
        ASSERT_TRUE(WriteAqdefFile(path, Description((std::string(name) + ".xml").c_str()))) << name;
        std::string const written = ReadBytes(folder / (std::string(name) + ".dfq"));
        EXPECT_EQ(written, ReadBytes(Data() + name + ".dfq")) << name;
        // The golden file is the Python writer's own answer for these inputs.
        std::string printed;
        fs::path const fresh = folder / (std::string(name) + ".py.dfq");
        // All three descriptions are paired with the same full.json, since the fixture's values
        // are the same for each of them.
        ASSERT_EQ(Python(platform::testing::ShellQuoted(OstrelData() + "/aqdef_writer.py") + " " +
                             platform::testing::ShellQuoted(Data() + name + ".xml") + " " +
                             platform::testing::ShellQuoted(Data() + "full.json") + " " +
                             platform::testing::ShellQuoted(fresh.string()),
                         printed),
                  0)
            << printed;
        EXPECT_EQ(ReadBytes(fresh), ReadBytes(Data() + name + ".dfq")) << name;
        ASSERT_EQ(Python(platform::testing::ShellQuoted(OstrelData() + "/aqdef_parse.py") + " " +
                             platform::testing::ShellQuoted((folder / (std::string(name) + ".dfq")).string()),
                         printed),
                  0)
            << printed;
    }
    std::string const full = ReadBytes(folder / "full.dfq");
    // There are two blanks after SN-0815, one for the carriage return and one for the line feed.
    EXPECT_NE(full.find("K1001 SN-0815  K0100 99\r\n"), std::string::npos) << "the PLC's line break is a blank";
    EXPECT_EQ(full.find("\nK0100 99"), std::string::npos);
    // The superscript two is the single byte B2 here; in UTF-8 it would be C2 B2.
    EXPECT_NE(full.find("K2142/1 m/s\xB2\r\n"), std::string::npos) << "Windows-1252";
    std::string const empty = ReadBytes(folder / "empty.dfq");
    // Without characteristics the nine header lines remain, and K0100, the number of
    // characteristics, comes first with 0.
    EXPECT_EQ(std::count(empty.begin(), empty.end(), '\n'), 9);
    EXPECT_EQ(empty.rfind("K0100 0\r\n", 0), 0u);
}

// Characteristic 3 is the one stored with evalInterval. Its limit of 4.0 must not appear as a
// lower and an upper limit at the same value, so all four limit fields are "0" while the measured
// value itself is still written, with six decimals.
TEST_F(AqdefTest, BothLimitDirectionsWriteNoZeroWidthTolerance) {
    KFieldMap header, fields;
    AqdefFields(Description("full.xml"), params, &store, header, fields);
    for (wchar_t const* name : {L"K2110", L"K2111", L"K2120", L"K2121"})
        EXPECT_EQ(std::wstring(fields.at(KFieldKey{name, 3}).GetString()), L"0") << name;
    EXPECT_EQ(std::wstring(fields.at(KFieldKey{L"K0001", 3}).GetString()), L"-0.125000");
}

// Without a value store every characteristic is written as one without a value.
TEST_F(AqdefTest, WithoutAValueStoreEveryCharacteristicHasNoValue) {
    KFieldMap header, fields;
    AqdefFields(Description("full.xml"), params, nullptr, header, fields);
    // The index -1 stands for a header field, one without '/' and a number. The description has
    // nine values, as a later test counts, and six of them become characteristics.
    ASSERT_EQ(std::wstring(header.at(KFieldKey{L"K0100", -1}).GetString()), L"6");
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(std::wstring(fields.at(KFieldKey{L"K0001", i}).GetString()), L"0") << i;
        // The pair of value "0" and attribute "255" marks a missing value, which tells it apart
        // from a measured 0. The unit stays present as a key but empty.
        EXPECT_EQ(std::wstring(fields.at(KFieldKey{L"K0002", i}).GetString()), L"255") << i;
        EXPECT_TRUE(fields.at(KFieldKey{L"K2142", i}).IsEmpty()) << i;
    }
}

// A key is "K", four digits and optionally '/' and an index, nothing else: as the description's
// schema has it (xmllint judges each key in a description of its own), and with an index that
// fits an int.
TEST_F(AqdefTest, KeysAreKFieldKeysAsTheSchemaHasThemAndAreOrdered) {
    // The verdicts of parser and schema are listed separately because they part in one case:
    // 2147483648 is well formed for the schema, but is one more than an int holds, so Parse
    // refuses it. Leading zeros are dropped, so "K2002/007" is written as "K2002/7".
    struct Case {
        wchar_t const* text;
        wchar_t const* written;  // null: refused
        int index;
        bool schema;  // the schema's verdict
    } const cases[] = {
        {L"K2002", L"K2002", -1, true},
        {L"K2002/3", L"K2002/3", 3, true},
        {L"K0004/0", L"K0004/0", 0, true},
        {L"K2002/007", L"K2002/7", 7, true},
        {L"K1234/2147483647", L"K1234/2147483647", 2147483647, true},
        {L"K1234/2147483648", nullptr, 0, true},
        {L"K2002/", nullptr, 0, false},
        {L"K2002/x7", nullptr, 0, false},
        {L"K2002/12ab", nullptr, 0, false},
        {L"K1/2/3", nullptr, 0, false},
        {L"K1001/1/2", nullptr, 0, false},
        {L"K9", nullptr, 0, false},
        {L"K12345", nullptr, 0, false},
        {L"KABCD", nullptr, 0, false},
        {L"k1001", nullptr, 0, false},
        {L"/1", nullptr, 0, false},
        {L"K1001 ", nullptr, 0, false},
        {L" K1001", nullptr, 0, false},
        {L"K1001\t", nullptr, 0, false},
        {L"K1001\r\n", nullptr, 0, false},
        {L"K9\r\nK0001/1 666\r\nX", nullptr, 0, false},
        {L"K1001/-1", nullptr, 0, false},
        {L"K1001/+1", nullptr, 0, false},
        {L"K1001/ 1", nullptr, 0, false},
        {L"K\uFF11001", nullptr, 0, false},
        {L"K100\u0663", nullptr, 0, false},
    };
    std::string const schema = Data() + "description.rng";
    for (Case const& c : cases) {
        std::string const shown = platform::ToUtf8(CString(c.text));
        std::optional<KFieldKey> const key = KFieldKey::Parse(c.text);
        // Fatal on purpose: once parser and table disagree on whether the key is valid, c.written
        // may be null and must not be compared as a text.
        ASSERT_EQ(key.has_value(), c.written != nullptr) << shown;
        if (key) {
            EXPECT_EQ(std::wstring(key->Text().GetString()), c.written) << shown;
            EXPECT_EQ(key->index, c.index) << shown;
        }
        // The key as an attribute: markup and every character outside printable ASCII as references.
        std::string attribute;
        // Control characters have to go in as references, because an XML reader turns a bare tab
        // or line break in an attribute into a blank and the schema would judge another key.
        // "K1001" with a tab becomes "K1001&#9;".
        for (wchar_t const* p = c.text; *p != L'\0'; ++p) {
            if (*p == L'&' || *p == L'<' || *p == L'"' || *p < 0x20 || *p > 0x7E)
                attribute += "&#" + std::to_string(static_cast<unsigned>(*p)) + ";";
            else
                attribute += static_cast<char>(*p);
        }
        fs::path const document = folder / "key.xml";
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before xmllint opens it. Each case overwrites the file of the one before.
        std::ofstream(document) << "<aqdef><head><item key=\"" << attribute << "\">v</item></head></aqdef>";
        std::string printed;
        int const code =
            platform::testing::RunCommand("xmllint --noout --relaxng " + platform::testing::ShellQuoted(schema) + " " +
                                              platform::testing::ShellQuoted(document.string()) + " 2>&1",
                                          printed);
        EXPECT_EQ(code == 0, c.schema) << shown << "\n" << printed;
    }
    std::vector<KFieldKey> keys = {{L"K2004", 0}, {L"K0100", -1}, {L"K0001", 1}, {L"K1001", -1},
                                   {L"K0004", 0}, {L"K2003", 2},  {L"K0005", 0}};
    // Sorted by index first and by name second: the header fields with index -1 lead, then index
    // 0, then the characteristics by number. That is why K2004/0 comes before K0001/1.
    std::sort(keys.begin(), keys.end());
    std::wstring order;
    for (KFieldKey const& key : keys)
        order += std::wstring(key.Text().GetString()) + L" ";
    EXPECT_EQ(order, L"K0100 K1001 K0004/0 K0005/0 K2004/0 K0001/1 K2003/2 ");
}

// A head item whose key is no K-field key writes no line of any kind (the key of line 7 once
// forged "K0001/1" in the header) and is reported once with the file and line it stands in; an
// insert time with a line break stays on its own line.
TEST_F(AqdefTest, AKeyThatIsNoKFieldKeyWritesNothingAndIsReportedWhereItStands) {
    // Replaces the fixture's insert time with one that has a line feed and a forged field behind
    // it. It must come out as one K0004/0 line with a blank in place of the line feed.
    CSeaBase::MessagesSea()->CreateEntry(L"InsertCandidateTime", 0)->SetText(L"2024-03-05.14:07:09\nK0100 5", 0);
    ASSERT_TRUE(WriteAqdefFile(folder.File("hostile.dfq"), Description("hostile.xml")));
    std::string const written = ReadBytes(folder / "hostile.dfq");
    EXPECT_EQ(written.find("666"), std::string::npos);
    EXPECT_EQ(written.find("forged"), std::string::npos);
    EXPECT_EQ(written.find("K9"), std::string::npos);
    EXPECT_EQ(written.find("\nK0100 99"), std::string::npos);
    EXPECT_EQ(written.find("\nK0100 5"), std::string::npos);
    EXPECT_NE(written.find("\r\nK0004/0 2024-03-05/14:07:09 K0100 5\r\n"), std::string::npos);
    // Exactly one line, the genuine one, may begin this way. The blank at the end of the search
    // text keeps K0001/10 and the like from being counted.
    size_t lines = 0;
    for (size_t at = written.find("K0001/1 "); at != std::string::npos; at = written.find("K0001/1 ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);

    // The expected messages show line breaks in a key as the visible characters \r and \n, so that
    // a hostile key cannot break up the report either.
    std::wstring const file = L"'" + Wide(Data() + "hostile.xml") + L"'";
    struct Message {
        int line;
        wchar_t const* key;
    } const expected[] = {
        {7, L"K9\\r\\nK0001/1 666\\r\\nX"}, {9, L"K2002/x7"}, {10, L"K1001 "}, {12, L"K2003/2\\nK0100 99"}};
    // The whole text is compared, file, line and key included. The check after the loop that there
    // are four such messages in all rules out a report for a key that is in order.
    for (Message const& m : expected) {
        std::wstring const text = file + L", line " + std::to_wstring(m.line) + L": the head item's key \"" + m.key +
                                  L"\" is no K-field key (K, four digits, then '/' and an index if any); the field "
                                  L"is not written.\n";
        EXPECT_EQ(reports.Containing(text.c_str()).size(), 1u) << platform::ToUtf8(CString(text.c_str()));
    }
    EXPECT_EQ(reports.Containing(L"is no K-field key").size(), std::size(expected));

    // A description read from a text has no file to name.
    CValueDescription text;
    ASSERT_TRUE(text.read_string(L"<aqdef><head><item key=\"K1\">x</item></head></aqdef>"));
    KFieldMap header, fields;
    AqdefFields(text, params, &store, header, fields);
    EXPECT_EQ(reports.Containing(L"The value description, line 1: the head item's key \"K1\"").size(), 1u);
    // The same nine header fields as for an empty description: the refused key has added none.
    EXPECT_EQ(header.size(), 9u);
}

// Schema and reader are not equally strict. The schema rejects wrong-root.xml, bad-bool.xml and
// hostile.xml, whereas the reader turns away only the wrong root and accepts the other two.
TEST_F(AqdefTest, DescriptionsFollowTheSchema) {
    struct Case {
        std::string file;
        bool valid;
    } const cases[] = {
        {Data() + "full.xml", true},
        {Data() + "empty.xml", true},
        {OstrelData() + "/../fuzz/corpus/description/wrong-root.xml", false},
        {OstrelData() + "/../fuzz/corpus/description/bad-bool.xml", false},
        {Data() + "hostile.xml", false},
    };
    for (Case const& c : cases) {
        std::string printed;
        int const code = platform::testing::RunCommand("xmllint --noout --relaxng " +
                                                           platform::testing::ShellQuoted(Data() + "description.rng") +
                                                           " " + platform::testing::ShellQuoted(c.file) + " 2>&1",
                                                       printed);
        EXPECT_EQ(code == 0, c.valid) << c.file << "\n" << printed;
        CValueDescription description;
        // The expected answer is taken from the file name, so a new case that the reader should
        // refuse needs "wrong-root" in its name or a column of its own.
        EXPECT_EQ(description.read(CString(c.file.c_str())), c.file.find("wrong-root") == std::string::npos) << c.file;
    }
}

// Cuts the text after 0, 1, 2 and so on up to all of its bytes. A cut that does not read must
// leave both lists empty, so no half-read description gets through.
TEST_F(AqdefTest, DescriptionsCutAtEveryLengthReadWithoutHarm) {
    std::string const text = ReadBytes(Data() + "full.xml");
    size_t valid = 0;
    for (size_t n = 0; n <= text.size(); ++n) {
        CValueDescription description;
        CString const part(text.substr(0, n).c_str());
        bool const read = description.read_string(part.GetString());
        valid += read ? 1 : 0;
        if (!read) {
            EXPECT_TRUE(description.Values().empty()) << n;
            EXPECT_TRUE(description.Head().empty()) << n;
        }
    }
    // At least one and not exactly one, because a cut that loses nothing but white space after the
    // closing root tag still leaves a whole document.
    EXPECT_GE(valid, 1u) << "the whole text reads";
    CValueDescription description;
    ASSERT_TRUE(description.read_string(CString(text.c_str()).GetString()));
    EXPECT_EQ(description.Values().size(), 9u);
    EXPECT_EQ(description.Head().size(), 8u);
}

// The writer does not create folders, so the missing path must not exist afterwards either.
TEST_F(AqdefTest, AFileThatCannotBeCreatedIsFalse) {
    EXPECT_FALSE(WriteAqdefFile(folder.File("missing/sub/x.dfq"), Description("full.xml")));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// A disc that fills in the middle of the write: the writer answers false, and the file of that
// name keeps what it held, with no part-written file beside it.
TEST_F(AqdefTest, AFileThatCannotBeWrittenWholeLeavesWhatStoodUnderItsName) {
    std::string const older = "K0100 1\r\n";
    {
        std::ofstream out(folder.Path() / "x.dfq", std::ios::binary);
        out << older;
    }
    // The hook answers with an error number for the write step and with 0, go on, for the others,
    // so the failure comes after the file has been started.
    platform::SetAtomicWriteHook(
        [](platform::AtomicWriteStep step) { return step == platform::AtomicWriteStep::Write ? ENOSPC : 0; });
    bool const written = WriteAqdefFile(folder.File("x.dfq"), Description("full.xml"));
    // The hook holds for the whole process. It is taken out before the first check, so that no
    // later write runs into it.
    platform::SetAtomicWriteHook(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(folder.Path() / "x.dfq"), older);
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    // The listing must show the old file alone, which proves that the part-written one was
    // removed.
    EXPECT_EQ(names, std::vector<std::string>{"x.dfq"});
}

// ---- the module ----

class AqdefModuleTest : public AqdefTest {
protected:
    // The tree goes first, while the store and the seas its modules work with still exist. Some
    // tests have destroyed it already, so Destroy is also called on a tree that is gone.
    void TearDown() override {
        tree.Destroy();
        AqdefTest::TearDown();
    }
    // Writes the settings before the tree is built, because the module takes them up from there.
    // An empty argument leaves the line alone instead of setting it to an empty text. The
    // reference is good until tree.Destroy(), which has to come before another Build.
    CAqdefModule& Build(std::wstring const& params = L"", std::wstring const& output = L"") {
        if (!params.empty())
            CSeaBase::ApplicationSea()->SetLine(L"Aq-Params", params.c_str());
        if (!output.empty())
            CSeaBase::ApplicationSea()->SetLine(L"Aq-Output", output.c_str());
        tree.Build({{L"Root.Modules", L"CAqdefModule Aq Aq"}});
        return *dynamic_cast<CAqdefModule*>(tree.Find(L"Aq"));
    }
    // Sorted, because a directory is listed in no particular order and the tests compare whole
    // lists, or the first and last name.
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (auto const& entry : fs::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::wstring Folder() const { return std::wstring(folder.WidePath().GetString()); }
    Tree tree;
};

TEST_F(AqdefModuleTest, RemovalWritesNumberedFilesAndKeepsEighteenBeforeTheNext) {
    std::wstring const description = Wide(Data() + "full.xml");
    // The output line holds folder, base name, maximum, counter and the mask of name parts. The
    // folder has no quotes here, so it must not contain a blank.
    CAqdefModule& module = Build(L"\"" + description + L"\" 1", Folder() + L" AQDEF 19 0 000100001 ");
    EXPECT_TRUE(module.DescriptionValid());
    EXPECT_EQ(module.DescriptionList().size(), 9u);
    // All the times set below lie about an hour back, so a file just written is newer than those
    // stamped before it.
    auto const start = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (int i = 1; i <= 20; ++i) {
        tree.Manager().DoCommand(L"InsertCandidate", 0, nullptr, L"");
        tree.Manager().DoCommand(L"RemoveCandidate", 0, nullptr, L"");
        EXPECT_LE(Files().size(), 19u) << i;
        // Distinct write times: the clean-up goes by them.
        char name[32];
        // The name is built from the module's counter, with two digits as for the maximum 19:
        // counter 3 gives AQDEF_03.dfq. Setting the time throws if there is no such file, so this
        // also checks name and counter against each other.
        std::snprintf(name, sizeof name, "AQDEF_%02u.dfq", module.Output().counter);
        fs::last_write_time(folder / name, start + std::chrono::seconds(i));
    }
    // Files 1 to 19 use up the numbers; the 20th goes back to 1 and takes the name AQDEF_01.dfq
    // again, so 19 files remain.
    EXPECT_EQ(module.Output().counter, 1u) << "the 20th file starts again at 1";
    std::vector<std::string> const files = Files();
    ASSERT_EQ(files.size(), 19u);
    EXPECT_EQ(files.front(), "AQDEF_01.dfq");
    EXPECT_EQ(files.back(), "AQDEF_19.dfq");
    std::string printed;
    EXPECT_EQ(Python(platform::testing::ShellQuoted(OstrelData() + "/aqdef_parse.py") + " " +
                         platform::testing::ShellQuoted((folder / "AQDEF_01.dfq").string()),
                     printed),
              0)
        << printed;
}

TEST_F(AqdefModuleTest, InactiveModuleWritesNothingAndTheDefaultNamesDiffer) {
    CAqdefModule& module = Build(L"\"\" 0", L"");
    // 0x21 has bits 0 and 5 set and is written 000100001 in the setting, where the rightmost digit
    // is bit 0.
    EXPECT_EQ(module.Output().mask, std::bitset<9>(0x21)) << "base name and counter";
    module.Output().folder = folder.WidePath();
    tree.Manager().DoCommand(L"RemoveCandidate", 0, nullptr, L"");
    EXPECT_TRUE(Files().empty());
    // An inactive module does not use up a number, so the first file after switching it on is
    // number 1.
    EXPECT_EQ(module.Output().counter, 0u);
    module.Active(true);
    tree.Manager().DoCommand(L"RemoveCandidate", 0, nullptr, L"");
    tree.Manager().DoCommand(L"RemoveCandidate", 0, nullptr, L"");
    // The default maximum of 999 gives numbers of three digits, where the maximum 19 above gives
    // two.
    EXPECT_EQ(Files(), (std::vector<std::string>{"AQDEF_001.dfq", "AQDEF_002.dfq"}));
    module.Output().mask.reset();
    EXPECT_TRUE(module.write());
    EXPECT_EQ(Files().back(), "X.dfq") << "no part selected";
}

// Two failures with different effects on the counter. If the folder cannot be made, the number
// stays at 4; if the folder is there but the file cannot be written, the number moves on to 5.
TEST_F(AqdefModuleTest, FoldersThatCannotBeMadeAndFilesThatCannotBeWrittenAreReported) {
    CAqdefModule& module = Build(L"\"\" 1", L"relative/folder AQDEF 19 4 000100001 ");
    tree.Manager().DoCommand(L"RemoveCandidate", 0, nullptr, L"");
    EXPECT_EQ(reports.Containing(L"CAqdefModule::write(): Couldn't create folder 'relative/folder'\n").size(), 1u);
    EXPECT_EQ(module.Output().counter, 4u);

    module.Output().folder = folder.WidePath();
    // A directory under the name of the next file makes the write fail whatever rights the test
    // runs with.
    fs::create_directory(folder / "AQDEF_05.dfq");
    EXPECT_FALSE(module.write());
    EXPECT_EQ(reports.Containing(L"CAqdefModule::write(): Couldn't write file '").size(), 1u);
    EXPECT_EQ(module.Output().counter, 5u) << "the number of the unwritten file is used up";
}

// The platform name becomes part of the default folder. Names with ".." or a slash must still end
// up as one folder directly below AQDEF, neither outside it nor one level deeper.
TEST_F(AqdefModuleTest, TheDefaultFolderStaysInsideTheMassStorageFolder) {
    CSeaBase::ApplicationSea()->SetLine(L"MassStorage", (L"\"" + Folder() + L"\"").c_str());
    for (wchar_t const* platform : {L"\"../../outside\"", L"\"..\"", L"\"EOL/2\""}) {
        CSeaBase::ApplicationSea()->SetLine(L"PlatformName", platform);
        CAqdefModule& module = Build();
        CString path = module.Output().folder;
        // Backslashes would be ordinary characters to fs::path outside Windows. With slashes the
        // path splits into its parts, and weakly_canonical resolves any "..", which would show a
        // way out.
        path.Replace(L'\\', L'/');
        fs::path const made = fs::weakly_canonical(fs::path(platform::ToUtf8(path)));
        fs::path const inside = fs::weakly_canonical(folder.Path() / "AQDEF");
        EXPECT_EQ(made.parent_path(), inside) << platform::ToUtf8(CString(platform));
        tree.Destroy();
        // Without this the next round could take its folder from the setting left behind by this
        // one, and the new platform name would go untested.
        CSeaBase::ApplicationSea()->Delete(L"Aq-Output");
    }
}

TEST_F(AqdefModuleTest, SettingsRoundTripAndGarbageKeepsTheDefaults) {
    CAqdefModule& module = Build(L"\"a b.xml\" 1", L"\"my folder\" Base 99 7 000101011 ");
    EXPECT_EQ(std::wstring(module.DescriptionPath().GetString()), L"a b.xml");
    EXPECT_TRUE(module.Active());
    // Quotes that stay in the value are taken off at both ends.
    CSeaBase::ApplicationSea()->FindEntry(L"Aq-Params")->SetText(L"\"\"quoted.xml\"\"", 0);
    // Reads the changed line into the running module, without building the tree again.
    module.Lookup(lookup::read);
    EXPECT_EQ(std::wstring(module.DescriptionPath().GetString()), L"quoted.xml");
    module.DescriptionPath(L"a b.xml");
    EXPECT_EQ(std::wstring(module.Output().folder.GetString()), L"my folder");
    EXPECT_EQ(module.Output().maxCount, 99u);
    EXPECT_EQ(module.Output().counter, 7u);
    // 000101011 has bits 0, 1, 3 and 5 set: 1 + 2 + 8 + 32 = 43 = 0x2B.
    EXPECT_EQ(module.Output().mask, std::bitset<9>(0x2B));
    module.Lookup(lookup::write);
    CString line;
    CSeaBase::ApplicationSea()->GetLine(L"Aq-Output", line);
    // The folder gets its quotes back because of its blank, and the blank at the end of the line
    // that was read is not repeated.
    EXPECT_EQ(std::wstring(line.GetString()), L"\"my folder\" Base 99 7 000101011");
    tree.Destroy();

    // In turn: too few parts, a negative maximum, a mask that is too short, a mask with a letter
    // in it, and an empty folder alone. One bad part discards the whole line: for "f b 19 0 0101"
    // the base name is AQDEF and not "b", and the maximum is 999 and not 19.
    for (wchar_t const* garbage : {L"x", L"f b -3 0 000000000", L"f b 19 0 0101", L"f b 19 0 00000000x", L"\"\""}) {
        CAqdefModule& again = Build(L"", garbage);
        EXPECT_EQ(again.Output().maxCount, 999u) << platform::ToUtf8(CString(garbage));
        EXPECT_EQ(std::wstring(again.Output().basename.GetString()), L"AQDEF");
        tree.Destroy();
    }
    EXPECT_EQ(reports.Containing(L"CAqdefModule::Lookup(): the setting 'Aq-Output' cannot be read").size() >= 5u, true);
}

TEST_F(AqdefModuleTest, DialogResetOkCancelAndTheMaximum) {
    CAqdefModule& module = Build(L"", Folder() + L" AQDEF 19 7 000100001 ");
    CAqdefModuleDlg& dialog = module.Dialog();
    dialog.Open();
    // Reset changes only what the dialog holds; the module's counter follows with OK, and Cancel
    // drops the change.
    dialog.OnReset();
    dialog.OnCancel();
    EXPECT_EQ(module.Output().counter, 7u) << "Reset then Cancel leaves the counter";
    dialog.Open();
    dialog.OnReset();
    dialog.OnOK();
    EXPECT_EQ(module.Output().counter, 0u) << "Reset then OK";
    module.Output().counter = 19;
    dialog.Open();
    // Fill brings the module's state into the dialog and Apply takes it back. The counter of 19
    // has reached the maximum of 19, so it returns to 0 on that way.
    dialog.Fill();
    dialog.Apply();
    EXPECT_EQ(module.Output().counter, 0u) << "a counter at the maximum starts again";
    dialog.settings.maxCount = 10000;
    // Collects the texts of the message boxes. The two refused calls leave the English and then
    // the German text, one above the limit of 9 999 being enough to trigger them.
    MessageBoxRecorder boxes;
    EXPECT_FALSE(dialog.Apply());
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    EXPECT_FALSE(dialog.Apply());
    // The language holds for the process, so it is set back at once.
    platform::SetResourceLanguage(0);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::wstring>{L"Please enter an integer between 0 and 9999.",
                                                        L"Geben Sie eine ganze Zahl zwischen 0 und 9999 ein."}));
    // Back to a valid maximum, or the following calls of Apply would be refused for the number and
    // not test the path.
    dialog.settings.maxCount = 19;
    // A description path that differs only in case counts as a change.
    std::wstring const description = Wide(Data() + "full.xml");
    dialog.descriptionPath = description.c_str();
    EXPECT_TRUE(dialog.Apply());
    EXPECT_TRUE(module.DescriptionValid());
    dialog.Fill();
    // Fatal if the number is wrong, as the rows are read by index below. Names and modes are
    // looked up separately: row 6 has an unknown name, row 4 an unknown mode.
    ASSERT_EQ(dialog.rows.size(), 9u);
    EXPECT_TRUE(dialog.rows[0].nameKnown);
    EXPECT_FALSE(dialog.rows[6].nameKnown) << "Nobody";
    EXPECT_FALSE(dialog.rows[4].modeKnown) << "Nowhere";
    std::wstring upper = description;
    // The path ends in "full.xml", eight characters, of which the first four are replaced. On a
    // file system that tells case apart no such file exists, so a reload leaves the description
    // invalid and its list empty, while Apply itself still succeeds.
    upper.replace(upper.size() - 8, 4, L"FULL");
    dialog.descriptionPath = upper.c_str();
    EXPECT_TRUE(dialog.Apply());
    EXPECT_FALSE(module.DescriptionValid()) << "reloaded from the other path";
    EXPECT_TRUE(module.DescriptionList().empty());
}

}  // namespace
