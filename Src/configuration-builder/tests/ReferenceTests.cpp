// Replacement and conditions against an independent Python version (testdata/
// reference_replace.py) on generated cases.

#include "SetwrightTestSupport.h"

#include "configuration-builder/Preprocessor.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

using namespace setwrighttest;

namespace {

// Empty parts are kept: "a||b" gives three parts, and an empty text gives one empty part. The
// fields of a case line therefore keep their places when a definition list is empty.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, begin)) {
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    parts.push_back(text.substr(begin));
    return parts;
}

void Fill(CReplaceList& list, const std::string& written) {
    // Split gives one empty part even for an empty text, which would become an entry with an empty
    // name.
    if (written.empty())
        return;
    for (const std::string& pair : Split(written, ';')) {
        // The first "=" ends the name, so a value may hold more of them: "A=B=C" defines A as
        // "B=C".
        const size_t equals = pair.find('=');
        list.Add(Wide(pair.substr(0, equals)), Wide(pair.substr(equals + 1)));
    }
}

std::vector<std::vector<std::string>> ReferenceCases() {
    std::vector<std::vector<std::string>> cases;
    const std::string command = "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData("reference_replace.py"));
    for (const std::string& line : platform::testing::CommandOutputLines(command))
        cases.push_back(Split(line, '|'));
    return cases;
}

// Runs "<condition> break end" and tells whether the break line was written.
bool ConditionHolds(const std::string& statement, CReplaceList& own, CReplaceList& root, const std::string& result) {
    {
        // The inner block ends the preprocessor's life before the result file is read below; no
        // CloseOutput call is made here.
        CPreprocessor preprocessor;
        preprocessor.OpenOutput(Wide(result), &root);
        int level = 0;
        preprocessor.ExecuteStatements(Wide(statement + " break end"), own, level);
        // A level back at 0 shows that "end" closed the block which the condition opened.
        EXPECT_EQ(0, level);
    }
    return ReadBytes(result).find("Break \r\n") != std::string::npos;
}

TEST(Reference, ExpandAndConditionsAgreeWithThePythonVersion) {
    const auto cases = ReferenceCases();
    // Without this bound the loop would have nothing to check, and still pass, if the script
    // printed nothing.
    ASSERT_GE(cases.size(), 700u);
    TempFolder folder;
    size_t expands = 0, conditions = 0;
    for (const auto& c : cases) {
        CReplaceList root;
        Fill(root, c[1]);
        CReplaceList own(&root);
        Fill(own, c[2]);
        if (c[0] == "E") {
            // Fields of an expansion: "E", root list, own list, text, expected text.
            ASSERT_EQ(5u, c.size());
            CString text = Wide(c[3]);
            own.Expand(text);
            EXPECT_EQ(c[4], Utf8(text)) << c[1] << " | " << c[2] << " | " << c[3];
            ++expands;
            continue;
        }
        // Fields of a condition: its letter, root list, own list, kind, left side, right side, and
        // "1" if it holds.
        ASSERT_EQ(7u, c.size());
        const std::string& kind = c[3];
        // A kind other than ifdef, single or eq compares with "!=": the sides a and b give "if (a
        // != b)".
        const std::string condition = kind == "ifdef" ? "ifdef (" + c[4] + ")"
                                      : kind == "single"
                                          ? "if (" + c[4] + ")"
                                          : "if (" + c[4] + (kind == "eq" ? " == " : " != ") + c[5] + ")";
        EXPECT_EQ(c[6] == "1", ConditionHolds(condition, own, root, folder / "result.sea"))
            << condition << " with " << c[2] << " | " << c[1];
        ++conditions;
    }
    EXPECT_GE(expands, 400u);
    EXPECT_GE(conditions, 300u);
}

}  // namespace
