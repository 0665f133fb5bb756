#include "Dunmere/QtKeys.h"
#include "Dunmere/TableType.h"

#include "DunmereTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace dunmeretest;

TEST(Keys, IntegerKeysOrderLexicographicallyAsSigned) {
    EXPECT_LT(QIdx2(1, 9), QIdx2(2, 0));
    EXPECT_LT(QIdx2(-1, 5), QIdx2(0, 0));
    EXPECT_FALSE(QIdx2(3, 3) < QIdx2(3, 3));
    EXPECT_EQ(QIdx4(), QIdx4(-1, -1, -1, -1));
    EXPECT_LT(QIdxIF(3, 0.5f), QIdxIF(3, 1.25f));
    EXPECT_LT(QIdxIF(3, 1.25f), QIdxIF(4, -10.0f));
}

TEST(Keys, ClavisWildcardMatchAndEmptiness) {
    const QClavis empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty & QClavis(5, 1, 2, 3, 4, 9));
    EXPECT_LT(empty, QClavis(0, -1, -1, -1, -1, -1));
    const QClavis pattern(5, 1, 2, 3, 4, -1);
    EXPECT_TRUE(pattern & QClavis(5, 1, 2, 3, 4, 9));
    EXPECT_TRUE(pattern & QClavis(-1, 1, 2, 3, 4, 9));
    EXPECT_FALSE(pattern & QClavis(5, 1, 2, 3, 8, 9));
    const int32_t six[6] = {2, 1001, 3, 4, 150, -1};
    EXPECT_EQ(QClavis(six), QClavis(2, 1001, 3, 4, 150, -1));
}

TEST(Keys, ClavisTextForm) {
    std::wostringstream out;
    out << QClavis(3, 1001, 2, -1, 7, -1) << L'|' << QClavis();
    EXPECT_EQ(out.str(), L"3 1001 2 -1 7 -1|-1 -1 -1 -1 -1 -1");
}

TEST(Keys, NamesAreCutAt199AndCaseSensitive) {
    OutputCapture output;
    const std::wstring longText(250, L'n');
    const QIdxName name(longText.c_str());
    EXPECT_EQ(std::wstring(name.name), std::wstring(199, L'n'));
    ASSERT_EQ(output.reports().size(), 1u);
    EXPECT_EQ(output.reports()[0].category, PrWin::CatInternal);
    EXPECT_TRUE(QIdxName(L"Drive") < QIdxName(L"drive"));
    EXPECT_FALSE(QIdxName(L"Drive") == QIdxName(L"drive"));
}

TEST(TableType, StrcopyCopiesWholeOrReportsTheCut) {
    OutputCapture output;
    wchar_t buffer[200];
    const std::wstring fits(199, L'a');
    EXPECT_TRUE(TableType::strcopy(buffer, fits.c_str(), 200));
    EXPECT_EQ(std::wstring(buffer), fits);
    EXPECT_TRUE(output.reports().empty());

    const std::wstring tooLong(200, L'b');
    EXPECT_FALSE(TableType::strcopy(buffer, tooLong.c_str(), 200));
    EXPECT_EQ(std::wstring(buffer), std::wstring(199, L'b'));
    ASSERT_EQ(output.reports().size(), 1u);
    EXPECT_EQ(output.reports()[0].category, PrWin::CatInternal);
    EXPECT_EQ(output.reports()[0].style, PrWin::StyleLine);
    EXPECT_EQ(output.reports()[0].text,
              L"TableType::strcopy(): copy truncated because destination string with length 200 can't take '" +
                  tooLong + L"'\n");
}
