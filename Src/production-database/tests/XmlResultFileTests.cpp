// The reader of the XML collector's result files, on files written by a Python writer in each
// coding and line end, at the line and value limits, without a valid time stamp or key, and the
// cases of the element names.

#include "production-database/XmlResultFile.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::testing::ShellQuoted;

// Each test starts with a fresh folder and fresh records, but repeated reads inside one test share
// them. A loop therefore also checks that a read leaves nothing behind from the read before it.
class XmlResultFileTest : public ::testing::Test {
protected:
    // Writes the file of the JSON spec with xml_results.py and reads it.
    bool Read(const std::string& spec) {
        const std::string path = (m_folder.Path() / "result.xml").string();
        std::string output;
        // The spec is full of quotes and spaces, so it has to pass the shell as one quoted word.
        // The writer's error output is folded into the text shown on failure. A failed writer does
        // not stop the call: the reader still runs and its result is returned.
        EXPECT_EQ(platform::testing::RunCommand("/usr/bin/python3 " + platform::testing::TreePath(HOLLET_XML_RESULTS) +
                                                    " write " + ShellQuoted(path) + " " + ShellQuoted(spec) + " 2>&1",
                                                output),
                  0)
            << output;
        return CXmlResultFile::Read(CString(platform::Utf8ToWide(path).c_str()), m_candidate, m_result, m_reason);
    }
    std::string Reason() const { return platform::WideToUtf8(m_reason.GetString()); }

    platform::testing::TempFolder m_folder{"hollet-xml"};
    CXmlCandidate m_candidate;
    CXmlTestResult m_result;
    CString m_reason;
};

// The date is day, month, year. The second error carries a number before its text, which the
// reader reports as the position, 3, along with that error's code, 23. "%S" marks where ReaderSpec
// puts the serial.
const char kFields[] = R"("serial": "%S", "type": "G7-Ü", "bench": "P 1", "date": [5, 1, 2026],
    "time": [8, 30, 15], "kind": "4", "prod": "N", "result": "0",
    "errors": [[17, "Mech", "Zu laut"], [23, "Abrechnungsfehler", 3, "Klappern \"x\""]])";

std::string ReaderSpec(const std::string& extra, const std::string& serial = "SN-ä1") {
    std::string fields = kFields;
    fields.replace(fields.find("%S"), 2, serial);
    // The extra text comes last, so a key that kFields already has appears twice in the object and
    // the later one counts: "date": [5, 1] replaces the full date. A "lines" entry takes the place
    // of the fields altogether.
    return "{" + fields + (extra.empty() ? "" : ", " + extra) + "}";
}

TEST_F(XmlResultFileTest, EveryCodingAndLineEndGivesTheSameRecords) {
    // Twelve files go through the same members. The count of two errors in each pass holds only if
    // the reader empties the list before it fills it.
    for (const char* coding : {"utf-8-sig", "utf-16", "cp1252"})
        for (const char* eol : {"crlf", "lf", "cr", "lfcr"}) {
            SCOPED_TRACE(std::string(coding) + " " + eol);
            // Windows-1252 has no omega.
            const std::string serial = std::string(coding) == "cp1252" ? "SN-ä1" : "SN-Ω1";
            ASSERT_TRUE(
                Read(ReaderSpec(std::string("\"coding\": \"") + coding + "\", \"eol\": \"" + eol + "\"", serial)))
                << Reason();
            EXPECT_TRUE(m_candidate.valid);
            EXPECT_EQ(platform::WideToUtf8(m_candidate.serial.GetString()), serial);
            EXPECT_EQ(platform::WideToUtf8(m_candidate.type.GetString()), "G7-Ü");
            EXPECT_EQ(m_candidate.bench, CString(L"P 1"));
            EXPECT_EQ(m_candidate.time.GetTime(), CTime(2026, 1, 5, 8, 30, 15).GetTime());
            EXPECT_EQ(m_candidate.testKind, 4);
            EXPECT_EQ(m_candidate.productKind, 1);
            EXPECT_TRUE(m_result.present);
            EXPECT_EQ(m_result.resultCode, 0);
            ASSERT_EQ(m_result.errors.size(), 2u);
            EXPECT_EQ(m_result.errors.front().code, 17);
            EXPECT_EQ(m_result.errors.front().text, CString(L"Zu laut"));
            // The error's kind decides its priority: "Mech" stays ordinary, while
            // "Abrechnungsfehler" below is an accounting error.
            EXPECT_EQ(m_result.errors.front().priority, CXmlError::kOrdinaryPriority);
            EXPECT_EQ(m_result.errors.back().code, 23);
            EXPECT_EQ(m_result.errors.back().text, CString(L"Klappern \"x\""));
            EXPECT_EQ(m_result.errors.back().priority, CXmlError::kAccountingPriority);
            EXPECT_EQ(m_result.position, 3);
            EXPECT_EQ(m_result.positionCode, 23);
        }
}

TEST_F(XmlResultFileTest, LinesAndValuesAtTheirLimits) {
    // "<Serial>" and "</Serial>" take 17 characters of the line.
    struct Case {
        const char* name;
        std::string serial;
        bool read;
        // A part of the expected reason; it stays empty for the files that are read. The line
        // limit is checked before the value limit: 17 + 1006 = 1023 characters pass as a line and
        // fail as a value, while 17 + 1007 = 1024 are refused as a line, although that value is
        // too long as well.
        const char* reason;
    } cases[] = {
        {"value of 511", std::string(511, 'a'), true, ""},
        {"value of 512", std::string(512, 'a'), false, "the value of \"Serial\" has 512 characters, more than 511"},
        {"line of 1023", std::string(1023 - 17, 'b'), false, "the value of \"Serial\" has 1006 characters"},
        {"line of 1024", std::string(1024 - 17, 'b'), false, "line 4 has more than 1023 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(ReaderSpec("", c.serial)), c.read) << Reason();
        // An empty expected text is found at position 0 of whatever the reason holds, so this
        // check passes for the accepted files.
        EXPECT_NE(Reason().find(c.reason), std::string::npos) << Reason();
        if (c.read) {
            EXPECT_EQ(m_candidate.serial.GetLength(), int(c.serial.size()));
        }
    }
    // A line of 1023 characters whose value fits is read whole, in every coding.
    for (const char* coding : {"utf-8-sig", "utf-16", "cp1252"}) {
        SCOPED_TRACE(coding);
        // The first line is 18 characters of serial element, 999 spaces and the 6 of "<Type>",
        // 1023 in all. The second is 13 for the type's tags, 501 for its value and 509 spaces,
        // again 1023. Its "ä" takes two bytes in UTF-8, so a limit counted in bytes would refuse
        // the line.
        const std::string padding(1023 - 18 - 6, ' ');
        ASSERT_TRUE(Read(std::string("{\"coding\": \"") + coding + "\", \"lines\": [\"<Serial>S</Serial>" + padding +
                         "<Type>\", \"<Type>ä" + std::string(500, 'x') + "</Type>" + std::string(1023 - 13 - 501, ' ') +
                         "\", \"<Date \\\"1\\\" \\\"2\\\" \\\"2026\\\"\", \"<Time \\\"0\\\" \\\"0\\\" \\\"0\\\"\"]}"))
            << Reason();
        EXPECT_EQ(m_candidate.type.GetLength(), 501);
    }
    // A longer line is not cut into pieces, which would lose an element the cut splits without a
    // word: the file is refused, naming the line, in every coding.
    const std::string dateTime =
        "\", \"<Date \\\"1\\\" \\\"2\\\" \\\"2026\\\"\", \"<Time \\\"0\\\" \\\"0\\\" \\\"0\\\"\"]}";
    for (const char* coding : {"utf-8-sig", "utf-16", "cp1252"}) {
        SCOPED_TRACE(coding);
        const std::string head = std::string("{\"coding\": \"") + coding + "\", \"lines\": [\"";
        // The line has 1020 + 14 = 1034 characters. A cut after 1023 would fall inside the opening
        // tag, leaving "<Ty" and "pe>T</Type>", and neither piece would match.
        EXPECT_FALSE(Read(head + "<Serial>S</Serial>\", \"" + std::string(1020, ' ') + "<Type>T</Type>" + dateTime));
        EXPECT_EQ(Reason(), "line 2 has more than 1023 characters");
    }
}

TEST_F(XmlResultFileTest, FilesWithoutAValidTimeStampOrKeyAreRefused) {
    struct Case {
        const char* extra;
        const char* reason;
    } cases[] = {
        {R"("lines": ["<Serial>S</Serial>", "<Type>T</Type>", "<Time \"1\" \"2\" \"3\""])", "no \"<Date \" line"},
        {R"("lines": ["<Serial>S</Serial>", "<Type>T</Type>", "<Date \"1\" \"2\" \"2026\""])", "no \"<Time \" line"},
        {R"("date": [5, 1])", "\"Date\" with 2 values instead of three"},
        {R"("time": [8, 30])", "\"Time\" with 2 values instead of three"},
        {R"("date": [1, 13, 2026])", "the date 1.13.2026 8:30:15 does not exist"},
        {R"("time": [24, 0, 0])", "the date 5.1.2026 24:0:0 does not exist"},
        {R"("date": [1, 1, 1899])", "does not exist"},
        {R"("date": [31, 4, 2026])", "does not exist"},
        {R"("time": [8, 60, 0])", "does not exist"},
        {R"("date": [1, 1, "99999999999"])", "the number \"99999999999\" of \"Date\" is out of range"},
        {R"("kind": "-2147483649")", "out of range"},
    };
    // The table covers missing lines, too few values, days and times that do not exist, such as 31
    // April or 24:0:0, and numbers beyond 32 bits: -2147483649 is one below the smallest.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_FALSE(Read(ReaderSpec(c.extra)));
        EXPECT_FALSE(m_candidate.valid);
        EXPECT_NE(Reason().find(c.reason), std::string::npos) << Reason();
    }
    // Written out in full because ReaderSpec always supplies a serial and a type.
    const std::string noSerial = R"({"type": "T", "date": [1, 1, 2026], "time": [0, 0, 0]})";
    EXPECT_FALSE(Read(noSerial));
    EXPECT_EQ(Reason(), "no \"Serial\"");
    EXPECT_FALSE(Read(R"({"serial": "S", "date": [1, 1, 2026], "time": [0, 0, 0]})"));
    EXPECT_EQ(Reason(), "no \"Type\"");
    EXPECT_FALSE(CXmlResultFile::Read(L"/nonexistent/x.xml", m_candidate, m_result, m_reason));
    EXPECT_EQ(Reason(), "the file cannot be opened");
}

TEST_F(XmlResultFileTest, TheCasesOfTheElements) {
    // The product kind: only N and R count; a later value replaces an earlier one.
    for (auto [text, kind] : {std::pair{"N", 1}, {"Ring", 2}, {"X", -1}, {"", -1}, {"n", -1}}) {
        ASSERT_TRUE(Read(ReaderSpec(std::string("\"prod\": \"") + text + "\"")));
        EXPECT_EQ(m_candidate.productKind, kind) << text;
    }
    // Numbers: the leading digits with a sign, none give 0.
    for (auto [text, value] :
         {std::pair{"5", 5L}, {"-3x", -3L}, {"+12", 12L}, {"x", 0L}, {"2147483647", 2147483647L}}) {
        ASSERT_TRUE(Read(ReaderSpec(std::string("\"result\": \"") + text + "\"")));
        EXPECT_EQ(m_result.resultCode, value) << text;
        // Present means that the result element was there, not that it held a number: "x" gives
        // code 0 and still counts.
        EXPECT_TRUE(m_result.present);
    }
    // No result code: not present, code 2; the errors are still read.
    ASSERT_TRUE(Read(R"({"serial": "S", "type": "T", "date": [1, 1, 2026], "time": [0, 0, 0],
                        "errors": [[9, "k", "t"]]})"));
    EXPECT_FALSE(m_result.present);
    // A missing result thus differs from one without digits, which gives 0.
    EXPECT_EQ(m_result.resultCode, 2);
    EXPECT_EQ(m_result.errors.size(), 1u);
    // An error on the last line is dropped; one without quoted value is none.
    ASSERT_TRUE(Read(R"({"serial": "S", "type": "T", "date": [1, 1, 2026], "time": [0, 0, 0], "result": "0",
                        "errors": [[9, "k", "t"], [10, "Abrechnung", 4, null]]})"));
    ASSERT_EQ(m_result.errors.size(), 1u);
    EXPECT_EQ(m_result.errors.front().code, 9);
    // The position comes from the error's own line, so it is kept although error 10 itself is
    // dropped.
    EXPECT_EQ(m_result.position, 4);
    ASSERT_TRUE(Read(R"({"lines": ["<Serial>S</Serial>", "<Type>T</Type>", "<Date \"1\" \"2\" \"2026\"",
                        "<Time \"1\" \"2\" \"3\"", "<Error >", "<Text>no</Text>", "<Error \"7\">", "no text here",
                        "<Error \"8\" \"Mech\" \"-1\">", "<Text>eight</Text>", "<Serial>S2</Serial>"]})"));
    // "<Error >" opens no error, so the text "no" belongs to none. Error 7 is followed by a line
    // without a text element and is kept with an empty text; error 8 takes "eight".
    ASSERT_EQ(m_result.errors.size(), 2u);
    EXPECT_EQ(m_result.errors.front().code, 7);
    EXPECT_EQ(m_result.errors.front().text, CString(L""));
    EXPECT_EQ(m_result.errors.back().text, CString(L"eight"));
    EXPECT_EQ(m_result.position, -1);
    EXPECT_EQ(m_candidate.serial, CString(L"S2"));
    // The first pattern of the table wins on a line: the serial, not the type.
    ASSERT_TRUE(Read(R"({"lines": ["<Type>T</Type><Serial>S</Serial>", "<Type>T2</Type>",
                        "<Date \"1\" \"2\" \"2026\"", "<Time \"1\" \"2\" \"3\""]})"));
    // The order of the patterns decides, not the place on the line: "<Type>" stands first there,
    // yet the serial is taken.
    EXPECT_EQ(m_candidate.serial, CString(L"S"));
    EXPECT_EQ(m_candidate.type, CString(L"T2"));
    // A kind text over the limit refuses the file.
    EXPECT_FALSE(Read(ReaderSpec("\"errors\": [[1, \"" + std::string(512, 'k') + "\", \"t\"]]")));
    EXPECT_NE(Reason().find("the value of \"Error\" has 512 characters"), std::string::npos) << Reason();
}

}  // namespace
