#include "Sibrant/SibrantStrings.h"
#include "platform/core/LibraryStrings.h"
#include "Sibrant/SibrantLibrary.h"

#include "SibrantTestSupport.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

TEST(QuarnStrings, NamesHeadingsAndFallback) {
    CString const fallback(L'\u30A6', 1);
    struct Case {
        CString const& (*accessor)(int);
        int index;
        wchar_t const* text;
    } const cases[] = {
        {QuarnStrings::ResultName, -5, L"Test result"},
        {QuarnStrings::ResultName, 0, L"n.OK"},
        {QuarnStrings::ResultName, 3, L"Sys.err."},
        {QuarnStrings::ResultName, 4, nullptr},
        {QuarnStrings::MessArtName, -1, L"Test Kind"},
        {QuarnStrings::MessArtName, 10, L"Evaluation"},
        {QuarnStrings::MessArtName, 11, nullptr},
        {QuarnStrings::TestPropBitName, -1, L"Test properties"},
        {QuarnStrings::TestPropBitName, 8, L"External Entry"},
        {QuarnStrings::TestPropBitName, 9, L""},
        {QuarnStrings::TestPropBitName, 30, L""},
        {QuarnStrings::TestPropBitName, 31, L"(Qmr73 measurement)"},
        {QuarnStrings::TestPropBitName, 32, nullptr},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.accessor(c.index), c.text != nullptr ? CString(c.text) : fallback) << c.index;
}

TEST(QuarnStrings, PropertySymbols) {
    EXPECT_STREQ(QuarnStrings::TestPropsSymbolForm(0b11), L"LR");
    EXPECT_STREQ(QuarnStrings::TestPropsSymbolForm(1u | 1u << 5 | 1u << 31), L"L\u2191\u2647");
    EXPECT_STREQ(QuarnStrings::TestPropsSymbolForm(0), L"");
    EXPECT_STREQ(QuarnStrings::TestPropsSymbolForm(0xFFFFFFFFu),
                 L"LRDW!\u2191\u2193\u21CBe9012345678901234567890\u2647");
    EXPECT_EQ(QuarnStrings::TestPropBitChar(7), L'\u21CB');
    EXPECT_EQ(QuarnStrings::TestPropBitChar(40), L'\u30A6');
}

TEST(SibrantStrings, LoadAndFormat) {
    EXPECT_EQ(platform::LoadLibraryString(SibrantInstance(), 201), CString(L"OK"));
    EXPECT_EQ(SibrantLoadString(201), CString(L"OK"));
    EXPECT_EQ(SibrantLoadString(23), CString(L"(all)"));
    CString out;
    SibrantFormatString(out, 201, L"x");
    EXPECT_EQ(out, CString(L"OK"));
}

TEST(QuarnStrings, ReloadTakesTheCurrentLanguage) {
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    QuarnStrings::ReloadElementNames();
    EXPECT_EQ(QuarnStrings::ResultName(1), CString(L"i.O."));
    EXPECT_EQ(QuarnStrings::TestPropBitName(2), CString(L"R\u00FCcklieferung"));
    platform::SetResourceLanguage(0);
    QuarnStrings::ReloadElementNames();
    EXPECT_EQ(QuarnStrings::ResultName(1), CString(L"OK"));
}

// Hungarian and Romanian show the German names.
TEST(QuarnStrings, HungarianAndRomanianShowTheGermanNames) {
    for (LANGID language : {LANGID{0x040E}, LANGID{0x0418}}) {
        platform::SetResourceLanguage(language);
        QuarnStrings::ReloadElementNames();
        EXPECT_EQ(QuarnStrings::ResultName(-1), CString(L"Bewertung")) << language;
        EXPECT_EQ(QuarnStrings::MessArtName(5), CString(L"gemittelte Messung")) << language;
        EXPECT_EQ(QuarnStrings::TestPropBitName(31), CString(L"(Qmr73-Messung)")) << language;
        EXPECT_EQ(SibrantLoadString(1), CString(L"Pr\u00FCfzustand")) << language;
        EXPECT_EQ(SibrantLoadString(18), CString(L"Pr\u00FCfst\u00E4nde")) << language;
        EXPECT_EQ(SibrantLoadString(23), CString(L"(alle)")) << language;
    }
    platform::SetResourceLanguage(0);
    QuarnStrings::ReloadElementNames();
    EXPECT_EQ(QuarnStrings::ResultName(-1), CString(L"Test result"));
}
