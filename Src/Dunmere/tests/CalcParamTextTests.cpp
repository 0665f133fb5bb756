/*
 * Checks the texts looked up for calculation parameter numbers and their sub-values, one at a time
 * and as whole lists, in several interface languages. Lookups follow a process-wide default
 * language, which a Language object sets for its own lifetime. Tests that create no such object
 * expect English, so they rely on the others putting English back. A further test looks up the
 * library's own strings while another module's resources are current, and checks that this setting
 * is left alone.
 */
#include "platform/core/LibraryStrings.h"
#include "Dunmere/DunmereLibrary.h"
#include "Dunmere/QtRecords.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

// Texts in one user-interface language while it lives.
class Language {
public:
    explicit Language(LANGID language) { platform::SetDefaultResourceLanguage(language); }
    // Sets English rather than the language that was there before, so two objects must not
    // overlap: when the inner one ends, the outer one's language is lost as well.
    ~Language() { platform::SetDefaultResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)); }
};

std::vector<std::wstring> Texts(const std::list<CString>& list) {
    std::vector<std::wstring> texts;
    for (const CString& text : list)
        texts.emplace_back(text.GetString());
    return texts;
}

}  // namespace

// A number without a text of its own gives a general text with the number in it, negative ones
// included: 43, the first after the list's last number 42, gives "Berechnungsparameter #43" in
// German.
TEST(CalcParamTexts, NumbersInEnglishAndGerman) {
    struct Case {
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
    for (const Case& c : cases) {
        Language language(c.language);
        EXPECT_EQ(std::wstring(QVIpCalcParameter::GetCalcParamEnumText(c.number).GetString()), c.text) << c.number;
    }
}

TEST(CalcParamTexts, ListOfAllNumbers) {
    // The old entry must be gone after the call; were the texts appended, front() would still be
    // "stale".
    std::list<CString> texts = {L"stale"};
    ASSERT_EQ(QVIpCalcParameter::GetCalcParamEnumTexts(texts), 43u);
    const auto all = Texts(texts);
    EXPECT_EQ(all.front(), L"Calculation");
    // The position in the list is the parameter number, so 43 texts cover 0 to 42.
    EXPECT_EQ(all[27], L"Bin. op. calc. mode");
    EXPECT_EQ(all.back(), L"Polygon mode");
}

TEST(CalcParamTexts, SubValues) {
    // An empty text answers a sub-value past the last one (34/5), a negative one (0/-1) and a
    // number without texts for its sub-values (3/0).
    struct Case {
        int number, sub;
        const wchar_t* text;
    } const cases[] = {
        {0, 4, L"Log. average / RMS"},
        {2, 2, L"Points maximum"},
        {9, 11, L"Area below"},
        {27, 4, L"Rel.Magn."},
        {33, 2, L"Quantile 95%"},
        {34, 4, L"Shifting time"},
        {34, 5, L""},
        {3, 0, L""},
        {0, 7, L""},
        {0, -1, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(QVIpCalcParameter::GetCalcParamEnumSubText(c.number, c.sub).GetString()), c.text)
            << c.number << "/" << c.sub;

    std::list<CString> texts;
    EXPECT_EQ(QVIpCalcParameter::GetCalcParamEnumSubTexts(9, texts), 5u);  // sub-values 5 to 11 are not listed
    EXPECT_EQ(Texts(texts).back(), L"Sum below");
    EXPECT_EQ(QVIpCalcParameter::GetCalcParamEnumSubTexts(34, texts), 3u);
    EXPECT_EQ(QVIpCalcParameter::GetCalcParamEnumSubTexts(2, texts), 9u);
    // Sub-value 3 is listed as its index in parentheses instead of being left out, so positions go
    // on matching sub-values.
    EXPECT_EQ(Texts(texts)[3], L"(3)");
    for (int number : {1, 5, 40}) {  // no values: the single text (0)
        EXPECT_EQ(QVIpCalcParameter::GetCalcParamEnumSubTexts(number, texts), 1u) << number;
        EXPECT_EQ(Texts(texts), std::vector<std::wstring>{L"(0)"}) << number;
    }
}

TEST(DunmereStrings, OwnTableWhateverModuleIsCurrent) {
    // The test program is the host; its resources hold no such texts.
    const HINSTANCE saved = AfxGetResourceHandle();
    // Any address inside this program identifies its module; the helper above serves for that.
    const HINSTANCE host = platform::ModuleFromAddress(reinterpret_cast<const void*>(&Texts));
    AfxSetResourceHandle(host);
    EXPECT_EQ(std::wstring(DunmereLoadString(101).GetString()), L"Trigger");
    EXPECT_EQ(AfxGetResourceHandle(), host);
    EXPECT_EQ(std::wstring(DunmereLoadString(98).GetString()), L"");
    AfxSetResourceHandle(saved);
}

TEST(CalcParamTexts, EveryLanguageVariant) {
    // A LANGID keeps the primary language in its low ten bits and the sublanguage above them:
    // 0x0816 is language 0x16 with sublanguage 2.
    constexpr LANGID kPortuguese = 0x0816, kCzech = 0x0405, kFrench = 0x040c, kItalian = 0x0410, kChinese = 0x0804,
                     kSpanish = 0x0c0a, kNeutral = 0x0400, kHungarian = 0x040e, kRomanian = 0x0418;
    // Variants repeat the English or the German texts, with single translated entries.
    struct Case {
        LANGID language;
        int number, sub;  // sub -1: the number's own text
        const wchar_t* text;
    } const cases[] = {
        {kPortuguese, 1, -1, L"Acionador"},
        {kPortuguese, 4, -1, L"Base order ref."},
        {kCzech, 4, -1, L"Base order ref."},
        {kFrench, 9, 3, L"Sum above"},
        {kItalian, 27, 2, L"Subtraction"},
        {kChinese, 9, 11, L"Position max. force"},
        {kChinese, 9, 10, L"Area above"},
        {kSpanish, 34, 0, L"Posición final"},
        {kSpanish, 34, 4, L"Tiempo de cambiar"},
        {kSpanish, 1, -1, L"Trigger"},
        {kNeutral, 0, 5, L"Sum"},
        {kHungarian, 4, -1, L"Basisordnungsgeber"},
        {kHungarian, 34, 2, L"Maximal-Kraft"},
        {kHungarian, 34, 3, L"Position max. Kraft"},
        {kRomanian, 34, 4, L"Schaltzeit"},
        {kRomanian, 50, -1, L"Berechnungsparameter #50"},
    };
    for (const Case& c : cases) {
        Language language(c.language);
        const CString text = c.sub < 0 ? QVIpCalcParameter::GetCalcParamEnumText(c.number)
                                       : QVIpCalcParameter::GetCalcParamEnumSubText(c.number, c.sub);
        EXPECT_EQ(std::wstring(text.GetString()), c.text)
            << std::hex << c.language << std::dec << " " << c.number << "/" << c.sub;
    }
    // A whole list in a variant that repeats the German texts.
    Language romanian(kRomanian);
    std::list<CString> texts;
    // Fatal, because front() and back() below need a list with entries.
    ASSERT_EQ(QVIpCalcParameter::GetCalcParamEnumTexts(texts), 43u);
    EXPECT_EQ(Texts(texts).front(), L"Berechnung");
    EXPECT_EQ(Texts(texts).back(), L"Polygon-Modus");
}
