#include "Dunmere/FixedTextBuffer.h"

#include <gtest/gtest.h>

#include <string>

TEST(FixedTextBuffer, AppendingStopsAtCapacityAndDropsTheRest) {
    struct Case {
        std::wstring first, second, expected;
    };
    const Case cases[] = {
        {L"", L"", L""},         {L"ab", L"cd", L"abcd"},     {L"abc", L"de", L"abcd"},
        {L"abcd", L"", L"abcd"}, {L"abc", L"defgh", L"abcd"}, {L"abcdefg", L"xy", L"abcd"},
    };
    for (const Case& c : cases) {
        CFixedTextBuffer<5> buffer;
        buffer += c.first.c_str();
        buffer += c.second.c_str();
        EXPECT_EQ(std::wstring(buffer.c_str()), c.expected) << c.first << L"+" << c.second;
        EXPECT_EQ(buffer.length(), c.expected.size());
        EXPECT_EQ(buffer.c_str()[buffer.length()], L'\0');
    }
}

TEST(FixedTextBuffer, AssigningStartsAnewAndNullAppendsNothing) {
    CFixedTextBuffer<8> buffer(L"12345678");
    EXPECT_TRUE(buffer.full());
    buffer = L"ab";
    EXPECT_EQ(std::wstring(buffer), L"ab");
    buffer += nullptr;
    buffer.append(L"xyz", 2);
    EXPECT_EQ(std::wstring(buffer), L"abxy");
    buffer.clear();
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(std::wstring(buffer), L"");
}

TEST(FixedTextBuffer, AThousandCharacterBufferHoldsExactly999) {
    CFixedTextBuffer<1000> buffer;
    const std::wstring block(400, L'x');
    for (int i = 0; i < 3; ++i)
        buffer += block.c_str();
    EXPECT_EQ(buffer.length(), 999u);
    EXPECT_EQ(std::wstring(buffer), std::wstring(999, L'x'));
}
