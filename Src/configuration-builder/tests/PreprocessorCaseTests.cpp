// The language against a table of small source trees (testdata/preprocessor-cases.txt): result
// bytes, or the exact error text with its line numbers and "Called from here." chain.

#include "SetwrightTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace setwrighttest;

namespace {

struct Case {
    std::string name;
    std::map<std::string, std::string> files;
    std::string commands;
    std::vector<std::string> expect;
    std::string error;
    bool hasError = false;
    bool nothing = false;
};

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as it would be found at every place.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Unescaped(const std::string& text) { return Replaced(Replaced(text, "\\r", "\r"), "\\n", "\n"); }

// A line "=== name" opens a case and "--- section" a section of it; the lines up to the next such
// mark are the section's body. Lines between a case's name and its first section are dropped.
std::vector<Case> ReadCases() {
    std::ifstream in(TestData("preprocessor-cases.txt"));
    std::vector<Case> cases;
    std::string line;
    std::string section;
    std::vector<std::string> body;
    const auto close = [&] {
        // Blank lines at the end of a section only separate it from the next, so a source file or
        // result in the table cannot end in blank lines.
        while (!body.empty() && body.back().empty())
            body.pop_back();
        if (cases.empty() || section.empty())
            return;
        Case& c = cases.back();
        std::string joined;
        // Every line gets its LF back, so a file of the table ends with a line end unless it is
        // empty.
        for (const std::string& l : body)
            joined += l + "\n";
        if (section.rfind("file ", 0) == 0)
            c.files[section.substr(5)] = joined;
        else if (section == "commands")
            c.commands = body.empty() ? "" : body[0];
        else if (section == "expect")
            c.expect = body;
        else if (section == "error")
            c.error = body.empty() ? "" : body[0], c.hasError = true;
        else if (section == "nothing")
            c.nothing = true;
    };
    while (std::getline(in, line)) {
        if (line.rfind("=== ", 0) == 0 || line.rfind("--- ", 0) == 0) {
            // Stores the section just ended, and has to come before the new case is appended: the
            // body goes to the last case in the list.
            close();
            body.clear();
            section = line.substr(4);
            if (line[0] == '=') {
                cases.emplace_back();
                cases.back().name = line.substr(4);
                section.clear();
            }
        } else if (!section.empty()) {
            body.push_back(line);
        }
    }
    // No mark follows the last section, so it is stored here.
    close();
    return cases;
}

TEST(PreprocessorCases, EveryCaseGivesItsResultOrItsError) {
    const std::vector<Case> cases = ReadCases();
    // A test data file that cannot be opened gives no cases, and the loop would then pass without
    // checking anything.
    ASSERT_GE(cases.size(), 40u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string dir = folder.Path().string();
        for (const auto& [name, text] : c.files)
            WriteBytes(folder / name, text);
        // The additional folder is passed only for a case that brings extra/inc.sea; the other
        // cases run without one.
        const std::string additional = c.files.count("extra/inc.sea") ? dir + "/extra" : "";
        const RunOutcome outcome =
            RunPreprocessor(folder / "result.sea", dir + "/base.sea", dir, additional, c.commands);
        if (c.hasError) {
            EXPECT_TRUE(outcome.failed);
            // The folder differs from run to run, so the table writes @DIR@ in its place. The text
            // is compared whole, and the result file is not looked at after an error.
            EXPECT_EQ(Replaced(Unescaped(c.error), "@DIR@", dir), outcome.error);
            continue;
        }
        EXPECT_FALSE(outcome.failed) << outcome.error;
        // A case with the section "nothing" has to succeed without producing a result; its
        // expected lines are still compared below.
        EXPECT_EQ(!c.nothing, outcome.produced);
        std::vector<std::string> lines;
        for (const std::string& l : c.expect)
            lines.push_back(Replaced(l, "@DIR@", dir));
        EXPECT_EQ(ResultBytes(lines), outcome.result);
    }
}

}  // namespace
