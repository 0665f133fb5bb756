// The calibration file: sections, "%g" values, the style-sheet instruction, sources written in
// place, signal entries found by id or name, a schema check of written files (xmllint), protocol
// copies with their report (xsltproc), backup and restore.

#include "calibration/CalibrationSea.h"
#include "calibration/CalibrationSpec.h"
#include "calibration/ProtocolCopy.h"
#include "calibration/SignalInfo.h"

#include "MensorTestSupport.h"

#include "platform/core/FileSystem.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

using platform::testing::ReadBytes;

// The search resumes one character after the last hit, not after its end, so overlapping hits
// count too: "aa" is found twice in "aaa".
size_t Count(std::string const& text, std::string const& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Error output is joined to normal output, so the messages of a failing tool end up in the text
// that a test prints.
int RunCommand(std::string const& command, std::string& output) {
    return platform::testing::RunCommand(command + " 2>&1", output);
}

// Passes when xmllint exits with 0 for the RELAX NG schema. It is an EXPECT, so the calling test
// goes on after a failure, and the tool's messages are printed together with the file's content.
void ExpectValid(std::filesystem::path const& file) {
    std::string output;
    EXPECT_EQ(RunCommand("xmllint --noout --relaxng " +
                             platform::testing::ShellQuoted(mensor_test::TestData("calibration.rng")) + " " +
                             platform::testing::ShellQuoted(file.string()),
                         output),
              0)
        << output << ReadBytes(file);
}

// Fields other than the name and the DC flag keep their defaults, which several tests compare
// against; a DC source gets its own set of defaults on top.
SCalibrationSpec Source(wchar_t const* name, bool dc) {
    SCalibrationSpec s;
    s.Name = name;
    s.IsDCSource = dc;
    if (dc)
        s.ApplyDCDefaults();
    return s;
}

// Factor and offset differ from the defaults, so a value lost on the way to the file shows up.
// Pass a source index of 0 or more if the record is to be written: a negative one makes
// WriteCalibration delete the entry instead.
SSignalInfo Record(int id, wchar_t const* name, int source, wchar_t const* sourceName) {
    SSignalInfo r;
    r.id = id;
    r.signalName = name;
    r.sourceIndex = source;
    r.sourceName = sourceName;
    r.factor = 0.05f;
    r.dcOffset = 0.001f;
    r.date = L"20.12.2026   09:45";
    return r;
}

TEST(CalibrationFile, FirstWriteOfAnEmptyDocument) {
    platform::testing::TempFolder folder;
    CCalibrationSea doc;
    // The failed read is part of the test: the same document must still be usable and be written
    // as a new file afterwards.
    EXPECT_FALSE(doc.read(folder.File("missing.xml")));
    Source(L"Pistonphone", false).Write(doc);
    doc.InsertStyleSheet(L"C:\\cal\\Calibration.xsl");
    doc.SetTestStand(L"EOL-3");
    ASSERT_TRUE(doc.write(folder.File("Calibration.xml")));
    std::string const text = ReadBytes(folder / "Calibration.xml");
    ExpectValid(folder / "Calibration.xml");
    // The pattern is anchored at both ends and leaves only the content of Sources open, so an
    // additional section, a different order or a missing version fails. The style sheet was given
    // with a full path, yet just its file name may appear in the href.
    std::regex const order(
        R"(^<\?xml[^>]*\?>\s*<\?xml-stylesheet type="text/xsl" href="file:Calibration.xsl"\?>\s*<Calibration>\s*<Sources>[\s\S]*</Sources>\s*<AdditionalInfos>\s*<TestStand>EOL-3</TestStand>\s*</AdditionalInfos>\s*<Version>1</Version>\s*<FileDate>\d{4}-\d\d-\d\d\.\d\d:\d\d:\d\d</FileDate>\s*</Calibration>\s*$)");
    EXPECT_TRUE(std::regex_search(text, order)) << text;
    CCalibrationSea again;
    EXPECT_TRUE(again.read(folder.File("Calibration.xml")));
    SCalibrationSpec read;
    ASSERT_TRUE(read.Read(again, L"Pistonphone"));
    // These values were never set by the test; they are the defaults of a new source and must come
    // back unchanged from the file.
    EXPECT_EQ(read.MinimumSNR, 30.0f);
    EXPECT_EQ(read.Averaging, 10u);
    EXPECT_EQ(read.LowFrequency, -1);
    EXPECT_TRUE(read.Unit.matches(CMeasuringUnit(CMeasuringUnit::muVolt)));
}

// The version is compared as a whole number with blanks around it ignored: " 01 " counts as 1,
// while "1.0", "one", 2 and a missing version are refused. A different root name, a cut document
// and an empty file are refused as well.
TEST(CalibrationFile, ReadRefusesOtherRootsAndVersions) {
    platform::testing::TempFolder folder;
    struct Case {
        char const* text;
        bool accepted;
    } const cases[] = {
        {"<Calibration><Version>1</Version></Calibration>", true},
        {"<Calibration><Version> 01 </Version></Calibration>", true},
        {"<Calibration><Version>1.0</Version></Calibration>", false},
        {"<Calibration><Version>one</Version></Calibration>", false},
        {"<Calibration><Version>2</Version><Sources><CalibrationSpec><Name>x</Name></CalibrationSpec></Sources></"
         "Calibration>",
         false},
        {"<Calibration></Calibration>", false},
        {"<Kalibrierung><Version>1</Version></Kalibrierung>", false},
        {"<Calibration><Version>1", false},
        {"", false},
    };
    for (Case const& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the document reads it.
        std::ofstream(folder / "c.xml") << c.text;
        CCalibrationSea doc;
        EXPECT_EQ(doc.read(folder.File("c.xml")), c.accepted) << c.text;
    }
}

TEST(CalibrationFile, ValuesInGeneralNotationAsPythonFormatsThem) {
    platform::testing::TempFolder folder;
    CCalibrationSea doc;
    SCalibrationSpec s = Source(L"v", false);
    // The values lie on both sides of the limits of "%g", which keeps six significant digits and
    // switches to an exponent below 1e-4 and from 1e6 on. So 0.00001 becomes 1e-05 and 1234567
    // becomes 1.23457e+06, while 159.2 and 0.1 stay plain.
    s.Amplitude = 0.00001f;
    s.AmplitudeStability = 1234567.0f;
    s.MinimumSNR = 30;
    s.MinimumAmplitude = 0.1f;
    s.CalibratorFrequency = 159.2f;
    s.MaximumDeviation = -0.000123456789f;
    s.Write(doc);
    ASSERT_TRUE(doc.write(folder.File("c.xml")));
    std::string const text = ReadBytes(folder / "c.xml");
    EXPECT_NE(text.find("<Amplitude>1e-05</Amplitude>"), std::string::npos) << text;
    EXPECT_NE(text.find("<AmplitudeStability>1.23457e+06</AmplitudeStability>"), std::string::npos);
    // The script gets the same numbers as decimal text and checks the elements at the given paths.
    // It prints what differs, so empty output means agreement.
    std::string const out = mensor_test::RunReference(
        "check_values.py",
        {(folder / "c.xml").string(), "Sources/CalibrationSpec/Amplitude=0.00001",
         "Sources/CalibrationSpec/AmplitudeStability=1234567", "Sources/CalibrationSpec/MinimumSNR=30",
         "Sources/CalibrationSpec/MinimumAmplitude=0.1", "Sources/CalibrationSpec/CalibratorFrequency=159.2",
         "Sources/CalibrationSpec/MaximumDeviation=-0.000123456789"});
    EXPECT_EQ(out, "");
    ExpectValid(folder / "c.xml");
}

TEST(CalibrationFile, StyleSheetInstructionOnceAndNewOneFirst) {
    platform::testing::TempFolder folder;
    CCalibrationSea doc;
    Source(L"s", false).Write(doc);
    // Inserting and writing twice is what a program does that saves the same document repeatedly;
    // the instruction must not pile up.
    for (int i = 0; i < 2; ++i) {
        doc.InsertStyleSheet(L"Calibration\\Calibration.xsl");
        ASSERT_TRUE(doc.write(folder.File("c.xml")));
    }
    std::string text = ReadBytes(folder / "c.xml");
    EXPECT_EQ(Count(text, "<?xml-stylesheet"), 1u) << text;
    doc.InsertStyleSheet(L"Other\\Report.xsl");
    ASSERT_TRUE(doc.write(folder.File("c.xml")));
    text = ReadBytes(folder / "c.xml");
    // Both instructions are looked up by bare file name, since the folder part of the given path
    // is dropped. The older one stays in the file, but the new one has to stand before it.
    size_t const fresh = text.find("<?xml-stylesheet type=\"text/xsl\" href=\"file:Report.xsl\"?>");
    size_t const old = text.find("<?xml-stylesheet type=\"text/xsl\" href=\"file:Calibration.xsl\"?>");
    ASSERT_NE(fresh, std::string::npos) << text;
    ASSERT_NE(old, std::string::npos);
    EXPECT_LT(fresh, old);
    // The first "?>" closes the XML declaration, which must precede any other instruction for the
    // file to be well formed.
    EXPECT_LT(text.find("?>"), fresh);
}

TEST(CalibrationFile, SourcesWrittenInPlaceAndDcFieldsDropped) {
    CCalibrationSea doc;
    Source(L"a", false).Write(doc);
    Source(L"b", false).Write(doc);
    SCalibrationSpec a = Source(L"a", false);
    a.Amplitude = 9;
    a.Write(doc);
    const xmlnode sources = doc.Section(CCalibrationSea::secSources);
    // List starts a pass over the children; after it ListLength gives their number and each ++
    // hands out the next child, with an empty handle at the end.
    sources.List();
    ASSERT_EQ(sources.ListLength(), 2);
    // Still the first child although it was written last: rewriting a source changes its element
    // and does not append another.
    EXPECT_EQ(ReadText((sources++)[L"Name"]), L"a");
    SCalibrationSpec read;
    ASSERT_TRUE(read.Read(doc, L"a"));
    EXPECT_EQ(read.Amplitude, 9.0f);

    // Turning the source into a DC source has to remove the four elements that apply to
    // alternating signals, not merely leave them with old values.
    a.IsDCSource = true;
    a.Write(doc);
    const xmlnode element = FindNamedChild(static_cast<CCalibrationSea const&>(doc), CCalibrationSea::secSources, L"a");
    for (wchar_t const* gone :
         {L"DoSpectralCalibration", L"CalibratorFrequency", L"LowFrequency", L"FrequencyStability"})
        EXPECT_TRUE(!element[gone]) << gone;
    ASSERT_TRUE(read.Read(doc, L"a"));
    EXPECT_TRUE(read.IsDCSource);
    EXPECT_FALSE(read.DoSpectralCalibration);
    // With its element gone the low frequency reads as 0, not as the -1 that a new source starts
    // with.
    EXPECT_EQ(read.LowFrequency, 0);
    a.IsDCSource = false;
    a.Write(doc);
    // The handle taken before the last write is used again here; it still refers to the same
    // element because the source was written in place.
    element.List();
    std::vector<std::wstring> names;
    for (xmlnode child = element++; !!child; child = element++)
        names.emplace_back(static_cast<wchar_t const*>(child.Name()));
    // Stops the test before the index below is computed: with fewer than four names the unsigned
    // subtraction would wrap round to a huge index.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names.back(), L"FrequencyStability");
    // Back as an alternating source, the four dropped elements are appended after the remaining
    // ones, DoSpectralCalibration first and FrequencyStability last.
    EXPECT_EQ(names[names.size() - 4], L"DoSpectralCalibration");

    // A successful Remove also empties the name of the object it was called on, so that object
    // can't be written again under the old name by accident.
    EXPECT_TRUE(a.Remove(doc));
    EXPECT_TRUE(a.Name.IsEmpty());
    EXPECT_FALSE(read.Read(doc, L"a"));
    SCalibrationSpec none = Source(L"nothing", false);
    EXPECT_FALSE(none.Remove(doc));
}

TEST(CalibrationFile, HostileTextsReadAsZero) {
    CCalibrationSea doc;
    ASSERT_TRUE(doc.read_string(
        L"<Calibration><Version>1</Version><Sources><CalibrationSpec><Name>x</Name><Averaging>lots</Averaging>"
        L"<LowFrequency>99999999999</LowFrequency><Amplitude>abc</Amplitude><IsDCSource>yes</IsDCSource>"
        L"<Unit>no such unit</Unit></CalibrationSpec><Other/></Sources></Calibration>"));
    SCalibrationSpec s;
    // Unusable field texts don't make the read fail; each such field becomes 0 or false, among
    // them 99999999999, which is too large for a 32-bit integer.
    ASSERT_TRUE(s.Read(doc, L"x"));
    EXPECT_EQ(s.Averaging, 0u);
    EXPECT_EQ(s.LowFrequency, 0);
    EXPECT_EQ(s.Amplitude, 0.0f);
    EXPECT_FALSE(s.IsDCSource);
    EXPECT_FALSE(s.ReadNode(doc.Section(CCalibrationSea::secSources)[L"Other"]));
}

// Names with quotes, brackets and XPath operators select only their own entry.
TEST(CalibrationFile, SignalEntriesByIdOrNameWithHostileNames) {
    CCalibrationSea doc;
    std::vector<std::wstring> const names = {L"Mic 'front'", L"Acc \"x\"]", L"' or '1'='1", L"a]|//*[", L"plain"};
    int id = 1;
    for (std::wstring const& name : names) {
        SSignalInfo r = Record(id, name.c_str(), 0, L"s");
        // The factor equals the id, so the value read back tells which entry was really found.
        r.factor = static_cast<float>(id);
        r.WriteCalibration(doc);
        ++id;
    }
    id = 1;
    for (std::wstring const& name : names) {
        SSignalInfo r;
        // Ids from 101 on are not in the document, so this hit can come from the name alone. The
        // second read below turns it round: a known id with a name that no entry has.
        ASSERT_TRUE(r.ReadCalibration(doc, 100 + id, name.c_str())) << id;
        EXPECT_EQ(r.factor, static_cast<float>(id));
        EXPECT_EQ(r.newValues.factor, static_cast<float>(id));
        EXPECT_EQ(r.newValues.offset, 0.001f);
        ASSERT_TRUE(r.ReadCalibration(doc, id, L"renamed"));
        EXPECT_EQ(r.factor, static_cast<float>(id));
        ++id;
    }
    SSignalInfo r;
    // Pasted unescaped into a query this name would match every entry. The read must fail instead,
    // keep the name it was asked for and leave the factor at its default of 1.
    EXPECT_FALSE(r.ReadCalibration(doc, 99, L"x' or 'a'='a"));
    EXPECT_EQ(r.signalName, L"x' or 'a'='a");
    EXPECT_EQ(r.factor, 1.0f);
    const xmlnode signals = doc.Section(CCalibrationSea::secSignals);
    signals.Find(L"Input");
    // One entry for each name shows that no write landed in the entry of another signal.
    EXPECT_EQ(signals.ListLength(), 5);
}

// A renamed signal's entry is the one of its id: written again, it is updated, not doubled.
TEST(CalibrationFile, RenamedSignalUpdatesItsOwnEntry) {
    CCalibrationSea doc;
    Record(7, L"old name", 0, L"s").WriteCalibration(doc);
    SSignalInfo renamed = Record(7, L"new name", 0, L"s");
    // The changed factor proves that the existing entry was rewritten; the count alone would also
    // be 1 if the second write had done nothing.
    renamed.factor = 0.1f;
    renamed.WriteCalibration(doc);
    const xmlnode signals = doc.Section(CCalibrationSea::secSignals);
    signals.Find(L"Input");
    EXPECT_EQ(signals.ListLength(), 1);
    SSignalInfo read;
    ASSERT_TRUE(read.ReadCalibration(doc, 7, L"new name"));
    EXPECT_EQ(read.factor, 0.1f);
}

TEST(CalibrationFile, EntryWithoutSourceIsDeletedAndFactorZeroWrittenAsOne) {
    platform::testing::TempFolder folder;
    CCalibrationSea doc;
    SSignalInfo r = Record(3, L"sig", 0, L"s");
    r.factor = 0;
    r.WriteCalibration(doc);
    Source(L"s", false).Write(doc);
    ASSERT_TRUE(doc.write(folder.File("c.xml")));
    EXPECT_NE(ReadBytes(folder / "c.xml").find("<Calibration>1</Calibration>"), std::string::npos);
    ExpectValid(folder / "c.xml");
    // From here on the record has no source, so the same call that wrote the entry now deletes it.
    r.sourceIndex = -1;
    r.WriteCalibration(doc);
    SSignalInfo read;
    EXPECT_FALSE(read.ReadCalibration(doc, 3, L"sig"));
    // A record without source and without entry writes nothing.
    r.WriteCalibration(doc);
    const xmlnode signals = doc.Section(CCalibrationSea::secSignals);
    signals.Find(L"Input");
    EXPECT_EQ(signals.ListLength(), 0);
}

// Cut at every length, the file is refused or read; nothing breaks.
TEST(CalibrationFile, TruncatedFilesAreRefused) {
    platform::testing::TempFolder folder;
    CCalibrationSea doc;
    Source(L"a", false).Write(doc);
    Source(L"dc", true).Write(doc);
    Record(1, L"sig", 0, L"a").WriteCalibration(doc);
    ASSERT_TRUE(doc.write(folder.File("full.xml")));
    std::string const full = ReadBytes(folder / "full.xml");
    int accepted = 0;
    // The loop ends one short of the full length, so the uncut file is not among the attempts.
    for (size_t length = 0; length < full.size(); ++length) {
        std::ofstream(folder / "cut.xml", std::ios::binary | std::ios::trunc) << full.substr(0, length);
        CCalibrationSea cut;
        if (cut.read(folder.File("cut.xml"))) {
            // A cut that is accepted is also read through, with the results ignored: what counts
            // is that the readers cope with it.
            ++accepted;
            SCalibrationSpec s;
            s.Read(cut, L"a");
            SSignalInfo r;
            r.ReadCalibration(cut, 1, L"sig");
        }
    }
    // Only the whole document (up to the trailing line end) is well formed.
    EXPECT_LE(accepted, 1);
}

// Two records with a result and one without, set up so that the tests can tell which of them reach
// the report and how their deviation is coloured.
class ProtocolCopies : public ::testing::Test {
protected:
    void SetUp() override {
        Source(L"Pistonphone", false).Write(m_doc);
        SCalibrationSpec vib = Source(L"Shaker", false);
        vib.Unit.set(L"m/s²");
        vib.Write(m_doc);
        // The order matters: a record's sourceIndex selects from this list, 0 for Pistonphone and
        // 1 for Shaker.
        m_sources = {Source(L"Pistonphone", false), vib};
        m_sources[0].Unit.set(L"Pa");
        // Writes Pistonphone a second time, because its unit was set after the first write;
        // document and list then agree on Pa.
        m_sources[0].Write(m_doc);
        SSignalInfo mic = Record(1, L"Mic", 0, L"Pistonphone");
        mic.result = crWithin;
        mic.markedForApplying = true;
        // Against the record's old factor of 0.05 this is a ratio of 1.002, a small deviation; the
        // other signal doubles its factor from 0.1 to 0.2.
        mic.newValues.factor = 0.0501f;
        mic.newValues.offset = 0.002f;
        mic.newValues.amplitude = 1.0024f;
        mic.newValues.narrowBandAmplitude = 1.0f;
        mic.newValues.noiseAmplitude = 0.001f;
        mic.newValues.signalFrequency = 1000;
        mic.newValues.distortion = 3;
        SSignalInfo acc = Record(2, L"Acc", 1, L"Shaker");
        acc.factor = 0.1f;
        acc.result = crBeyond;
        acc.markedForApplying = true;
        acc.newValues.factor = 0.2f;
        SSignalInfo idle = Record(3, L"Idle", 0, L"Pistonphone");
        // It has a source but no new value, so HasNewValue is false and it is missing from the
        // report of accepted values.
        idle.result = crSource;
        m_records = {{1, mic}, {2, acc}, {3, idle}};
        m_copy.calibrationFile = L"C:\\project\\Calibration.xml";
        // The folder of this style sheet does not exist yet. Writing a copy has to create it, and
        // the copy is placed in it too.
        m_copy.styleSheet = m_folder.File("Calibration") + L"\\Calibration.xsl";
        m_copy.testStand = L"EOL-3";
        m_copy.calibrated = true;
        m_copy.accepted = true;
    }

    // Uses the style sheet on disk, which is there only after WriteProtocolCopy has run, so call
    // this after writing a copy.
    std::string Render(CString const& path) {
        return mensor_test::RunReference("render_report.py",
                                         {platform::NativePath(m_copy.styleSheet), platform::NativePath(path)});
    }

    platform::testing::TempFolder m_folder;
    CCalibrationSea m_doc;
    std::vector<SCalibrationSpec> m_sources;
    std::map<int, SSignalInfo> m_records;
    SProtocolCopy m_copy;
    CTime const m_time{2024, 1, 31, 13, 45, 10};
};

TEST_F(ProtocolCopies, NamedByTimeReadOnlyAndRenderedWithTwelveColumns) {
    CString const path = WriteProtocolCopy(m_doc, m_copy, m_records, m_sources, m_time);
    ASSERT_FALSE(path.IsEmpty());
    // The name is made of the calibration file's base name and the given time, with dashes instead
    // of colons in the time of day.
    std::filesystem::path const file = m_folder / "Calibration" / "Calibration_2024-01-31.13-45-10.xml";
    EXPECT_EQ(platform::NativePath(path), file.string());
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // No write bit may be set for owner, group or others, while all three must be able to read.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    EXPECT_EQ(st.st_mode & 0444, 0444u);
    ExpectValid(file);
    // The calibrator's document is not touched.
    EXPECT_TRUE(!m_doc.Section(CCalibrationSea::secSignals));

    std::string const report = Render(path);
    EXPECT_NE(report.find("heading Calibration Report\n"), std::string::npos) << report;
    EXPECT_NE(report.find("heading EOL-3"), std::string::npos);
    // The grouping row: an empty cell, then 3 and 8 columns, then seven empty cells.
    EXPECT_NE(report.find("columns 19\ncells |Old Calibration|New Calibration|||||||\n"), std::string::npos) << report;
    // Together with the grouping row that makes four rows in all, which the next line checks; a
    // row for Idle would break both counts.
    EXPECT_EQ(Count(report, "columns 12\n"), 3u) << report;
    EXPECT_EQ(Count(report, "columns "), 4u);
    EXPECT_NE(
        report.find("cells Mic|20.12.2026   09:45|0.05\u2009V/Pa|0.001|0.0501\u2009V/Pa|0.002|1000|1.0024\u2009Pa|"),
        std::string::npos)
        << report;
    // 0.05 to 0.0501 is 0.017 dB (green); 0.1 to 0.2 is 6.02 dB, beyond 3 dB (red).
    EXPECT_NE(report.find("colour green 0.0173"), std::string::npos) << report;
    EXPECT_NE(report.find("colour red 6.0206"), std::string::npos) << report;
    EXPECT_EQ(report.find("Idle"), std::string::npos);
    // The style sheet was written from the built-in text.
    EXPECT_EQ(ReadBytes(m_folder / "Calibration" / "Calibration.xsl"), CalibrationReportStyleSheet());
}

// A second copy in the same second is kept beside the first, which stays as it was.
TEST_F(ProtocolCopies, SecondCopyInTheSameSecondIsKept) {
    CString const first = WriteProtocolCopy(m_doc, m_copy, m_records, m_sources, m_time);
    ASSERT_FALSE(first.IsEmpty());
    std::string const before = ReadBytes(platform::NativePath(first));
    // Makes the content of the second copy differ from the first, so an overwritten first copy
    // would be noticed. Both use the same time and would otherwise get the same name.
    m_copy.calibrated = false;
    CString const second = WriteProtocolCopy(m_doc, m_copy, m_records, m_sources, m_time);
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadBytes(platform::NativePath(first)), before);
    EXPECT_NE(ReadBytes(platform::NativePath(second)).find("<Export>Proof</Export>"), std::string::npos);
    EXPECT_NE(Render(second).find("heading Calibration Proof"), std::string::npos);
}

TEST_F(ProtocolCopies, WithoutAcceptedValuesEveryRecordWithAResult) {
    m_copy.accepted = false;
    CString const path = WriteProtocolCopy(m_doc, m_copy, m_records, m_sources, m_time);
    ASSERT_FALSE(path.IsEmpty());
    std::string const text = ReadBytes(platform::NativePath(path));
    // All three records are listed here, Idle included, and as plain Info entries without new
    // values.
    EXPECT_EQ(Count(text, "<Export>Info</Export>"), 3u) << text;
    std::string const report = Render(path);
    // The report is then the short form with four columns, one row more than there are records.
    EXPECT_EQ(Count(report, "columns 4\n"), 4u) << report;
    ExpectValid(platform::NativePath(path));
}

TEST_F(ProtocolCopies, DecibelsOnlyForAlternatingSources) {
    // The records are a map keyed by signal id, so 1 is Mic and 2 is Acc, whereas the sources
    // below are a list counted from 0.
    m_records[1].logReference = 2e-5f;
    m_copy.logScale = true;
    m_sources[0].IsDCSource = true;
    m_records[2].logReference = 1e-6f;
    CString const path = WriteProtocolCopy(m_doc, m_copy, m_records, m_sources, m_time);
    std::string const text = ReadBytes(platform::NativePath(path));
    // Mic's source counts as DC here: linear; Acc's is alternating: dB against 1e-6.
    EXPECT_NE(text.find("<Amplitude>1.0024</Amplitude>"), std::string::npos) << text;
    EXPECT_NE(text.find("<LogReference>1e-06</LogReference>"), std::string::npos) << text;
    // No amplitude was set for Acc, so its level ends at the lower limit of -144 dB that
    // WriteExport passes to the conversion.
    EXPECT_NE(text.find("<Amplitude>-144</Amplitude>"), std::string::npos) << text;
}

TEST(CalibrationBackup, BackupAndRestoreWithBak) {
    platform::testing::TempFolder folder;
    std::filesystem::create_directories(folder / "project" / "cal");
    // Only the backup folder itself is made here; its "cal" subfolder has to come from the backup,
    // which keeps the file's path relative to the project.
    std::filesystem::create_directories(folder / "backup");
    CString const project = folder.File("project");
    CString const file = folder.File("project") + L"\\cal\\Calibration.xml";
    std::ofstream(folder / "project" / "cal" / "Calibration.xml") << "saved";
    // Outside the covered folder: nothing.
    EXPECT_EQ(BackupCalibrationFile(4, file, project, folder.File("elsewhere"), folder.File("backup")), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "backup" / "cal"));
    // Called with 4 the file is copied into the backup folder, and with 8, as below, it is copied
    // back. The result is 0 on success, but also when the file lies outside the covered folder.
    EXPECT_EQ(BackupCalibrationFile(4, file, project, project, folder.File("backup")), 0);
    EXPECT_EQ(ReadBytes(folder / "backup" / "cal" / "Calibration.xml"), "saved");

    // Different content in the project file shows the direction of the copy: the saved text
    // returns and the replaced one is kept as ".bak".
    std::ofstream(folder / "project" / "cal" / "Calibration.xml", std::ios::trunc) << "newer";
    EXPECT_EQ(BackupCalibrationFile(8, file, project, project, folder.File("backup")), 0);
    EXPECT_EQ(ReadBytes(folder / "project" / "cal" / "Calibration.xml"), "saved");
    EXPECT_EQ(ReadBytes(folder / "project" / "cal" / "Calibration.xml.bak"), "newer");

    // Restoring without a present file makes no ".bak".
    std::filesystem::remove(folder / "project" / "cal" / "Calibration.xml");
    // The ".bak" of the previous restore has to go as well, or the check below would find that
    // one.
    std::filesystem::remove(folder / "project" / "cal" / "Calibration.xml.bak");
    EXPECT_EQ(BackupCalibrationFile(8, file, project, project, folder.File("backup")), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "project" / "cal" / "Calibration.xml.bak"));

    // Without a saved copy the restore fails and the file stays.
    std::filesystem::remove(folder / "backup" / "cal" / "Calibration.xml");
    // The failure is reported as 1 before anything is moved: the present file keeps its content
    // and no ".bak" appears.
    EXPECT_EQ(BackupCalibrationFile(8, file, project, project, folder.File("backup")), 1);
    EXPECT_EQ(ReadBytes(folder / "project" / "cal" / "Calibration.xml"), "saved");
    EXPECT_FALSE(std::filesystem::exists(folder / "project" / "cal" / "Calibration.xml.bak"));
}

}  // namespace
