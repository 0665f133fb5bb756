#include "file-services/CommandLine.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

namespace {

std::vector<CString> Arguments(const wchar_t* text) {
    CCommandLine line(text);
    std::vector<CString> arguments;
    for (INT_PTR i = 0; i < line.GetSize(); ++i)
        arguments.push_back(line[i]);
    return arguments;
}

std::vector<CString> List(std::initializer_list<const wchar_t*> texts) {
    return std::vector<CString>(texts.begin(), texts.end());
}

}  // namespace

TEST(CommandLine, SplitsAtWhiteSpaceAndKeepsQuotedBlanks) {
    struct Case {
        const wchar_t* text;
        std::vector<CString> arguments;
    } cases[] = {
        {L"a \"b c\" d", List({L"a", L"b c", L"d"})},
        {L"x \"\" y", List({L"x", L"", L"y"})},
        {L"\"\"", List({L""})},
        {L"\"x y\"z", List({L"x y", L"z"})},
        {L"a \"b c", List({L"a"})},
        {L"", List({})},
        {L"   \t ", List({})},
        {L"-attachdebug \"C:\\Projects\\P1.bse\"", List({L"-attachdebug", L"C:\\Projects\\P1.bse"})},
        {L"a\tb\r\nc", List({L"a", L"b", L"c"})},
        {L"x\"y z\"", List({L"x\"y", L"z\""})},
        {L"  lead trail  ", List({L"lead", L"trail"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Arguments(c.text), c.arguments) << platform::ToUtf8(c.text);
    EXPECT_EQ(Arguments(nullptr), List({}));
}
