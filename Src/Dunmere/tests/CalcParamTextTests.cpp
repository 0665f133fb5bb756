#include "Dunmere/DunmereStrings.h"
#include "Dunmere/QtRecords.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

// Texts in one user-interface language while it lives.
class Language
{
public:
    explicit Language(LANGID language) { platform::SetDefaultResourceLanguage(language); }
    ~Language() { platform::SetDefaultResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)); }
};

std::vector<std::wstring> Texts(const std::list<CString>& list)
{
    std::vector<std::wstring> texts;
    for (const CString& text : list)
        texts.emplace_back(text.GetString());
    return texts;
}

} // namespace

TEST(CalcParamTexts, NumbersInEnglishAndGerman)
{
    struct Case
    {
        LANGID language;
        int number;
        const wchar_t* text;
    } const cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 3, L"Definition"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), 3, L"Definition"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 4, L"Base order ref."},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), 4, L"Basisordnungsgeber"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 42, L"Polygon mode"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 50, L"Calculation parameter #50"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), 43, L"Berechnungsparameter #43"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), -2, L"Calculation parameter #-2"},
    };
    for (const Case& c : cases)
    {
        Language language(c.language);
        EXPECT_EQ(std::wstring(QVIpCalcParameter::GetCalcParamEnumText(c.number).GetString()), c.text) << c.number;
    }
}

TEST(CalcParamTexts, ListOfAllNumbers)
{
    std::list<CString> texts = {L"stale"};
    ASSERT_EQ(QVIpCalcParameter::GetCalcParamEnumTexts(texts), 43u);
    const auto all = Texts(texts);
    EXPECT_EQ(all.front(), L"Calculation");
    EXPECT_EQ(all[27], L"Bin. op. calc. mode");
    EXPECT_EQ(all.back(), L"Polygon mode");
}

TEST(CalcParamTexts, SubValues)
{
    struct Case
    {
        int number, sub;
        const wchar_t* text;
    } const cases[] = {
        {0, 4, L"Log. average / RMS"}, {2, 2, L"Points maximum"}, {9, 11, L"Area below"}, {27, 4, L"Rel.Magn."},
        {33, 2, L"Quantile 95%"},      {34, 4, L"Shifting time"}, {34, 5, L""},          {3, 0, L""},
        {0, 7, L""},                   {0, -1, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(QVIpCalcParameter::GetCalcParamEnumSubText(c.number, c.sub).GetString()), c.text) << c.number << "/" << c.sub;

    std::list<CString> texts;
    EXPECT_EQ(QVIpCalcParameter::GetCalcParamEnumSubTexts(9, texts), 5u); // sub-values 5 to 11 are not listed
    EXPECT_EQ(Texts(texts).back(), L"Sum below");
    EXPECT_EQ(QVIpCalcParameter::GetCalcParamEnumSubTexts(34, texts), 3u);
    EXPECT_EQ(QVIpCalcParameter::GetCalcParamEnumSubTexts(2, texts), 9u);
    EXPECT_EQ(Texts(texts)[3], L"(3)");
    EXPECT_EQ(QVIpCalcParameter::GetCalcParamEnumSubTexts(5, texts), 0u);
    EXPECT_TRUE(texts.empty());
}

TEST(DunmereStrings, OwnTableWhateverModuleIsCurrent)
{
    // The test program is the host; its resources hold no such texts.
    const HINSTANCE saved = AfxGetResourceHandle();
    const HINSTANCE host = platform::ModuleFromAddress(reinterpret_cast<const void*>(&Texts));
    AfxSetResourceHandle(host);
    EXPECT_EQ(std::wstring(DunmereLoadString(101).GetString()), L"Trigger");
    EXPECT_EQ(AfxGetResourceHandle(), host);
    EXPECT_EQ(std::wstring(DunmereLoadString(98).GetString()), L"");
    AfxSetResourceHandle(saved);
}
