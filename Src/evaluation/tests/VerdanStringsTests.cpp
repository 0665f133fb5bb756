// The library's own texts: the quoted English texts, English for languages without texts of their
// own, this library's text before another library's of the same number, numbers it lacks through
// the other libraries, and a current resource module that is never switched.
#include "evaluation/VerdanStrings.h"
#include "platform/core/LibraryStrings.h"
#include "evaluation/VerdanLibrary.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Another library with a text of the same number and one of a number this library lacks.
class VerdanStringsOtherLibrary {
public:
    VerdanStringsOtherLibrary() {
        static char const table[] = "[en]\n10021\tOther window\n64999\tOnly elsewhere %1\n";
        EXPECT_EQ(platform::RegisterStringTable(m_module, L"VerdanStringsOther", table, sizeof table - 1), 0);
    }
    ~VerdanStringsOtherLibrary() { platform::UnregisterStringTable(m_module); }
    HINSTANCE Module() const { return m_module; }

private:
    HINSTANCE m_module = reinterpret_cast<HINSTANCE>(uintptr_t{0x7e5a0000});
};

}  // namespace

TEST(VerdanStrings, QuotedTextsInEveryLanguage) {
    struct Case {
        UINT id;
        wchar_t const* text;
    } const cases[] = {
        {verdan_text::Instrument, L"Instrument"},
        {verdan_text::Active, L"Active"},
        {verdan_text::TestStepResultWindow, L"Test Step Result Window"},
        {verdan_text::Mode, L"Mode"},
        {verdan_text::OnlyAcousticModes, L"Show only acoustic modes in use"},
        {verdan_text::PlaySoundOnFinish, L"Play sound on measurement finished"},
        {verdan_text::External, L"external"},
        {verdan_text::Invalid, L"invalid"},
    };
    // English, German and languages without texts of their own (Japanese, Polish, Chinese).
    LANGID const languages[] = {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
                                0x0411, 0x0415, 0x0804};
    for (LANGID language : languages) {
        platform::SetResourceLanguage(language);
        for (Case const& c : cases) {
            EXPECT_EQ(platform::LoadLibraryString(VerdanInstance(), c.id), CString(c.text)) << language << " " << c.id;
            CString into;
            EXPECT_TRUE(platform::LoadLibraryString(VerdanInstance(), c.id, into));
            EXPECT_EQ(into, CString(c.text));
            EXPECT_EQ(VerdanLoadString(c.id), CString(c.text)) << language << " " << c.id;
            CString loaded;
            EXPECT_TRUE(VerdanLoadStringInto(loaded, c.id));
            EXPECT_EQ(loaded, CString(c.text));
        }
    }
    platform::SetResourceLanguage(0);
}

TEST(VerdanStrings, UnknownNumberGivesNothingAndKeepsTheResourceModule) {
    HINSTANCE const before = AfxGetResourceHandle();
    EXPECT_EQ(platform::LoadLibraryString(VerdanInstance(), 64998), CString());
    CString into(L"kept");
    EXPECT_FALSE(platform::LoadLibraryString(VerdanInstance(), 64998, into));
    EXPECT_EQ(into, CString(L"kept"));
    EXPECT_EQ(VerdanLoadString(64998), CString());
    EXPECT_FALSE(VerdanLoadStringInto(into, 64998));
    EXPECT_EQ(into, CString(L"kept"));
    EXPECT_EQ(VerdanFormatString(64998, L"x"), CString());
    EXPECT_EQ(VerdanFormatString2(64998, L"x", L"y"), CString());
    EXPECT_EQ(AfxGetResourceHandle(), before);
}

TEST(VerdanStrings, OwnTextBeforeAnotherLibrarysWhateverModuleIsCurrent) {
    VerdanStringsOtherLibrary other;
    HINSTANCE const before = AfxGetResourceHandle();
    AfxSetResourceHandle(other.Module());
    EXPECT_EQ(platform::LoadLibraryString(VerdanInstance(), verdan_text::TestStepResultWindow),
              CString(L"Test Step Result Window"));
    EXPECT_EQ(VerdanLoadString(verdan_text::TestStepResultWindow), CString(L"Test Step Result Window"));
    // A number this library lacks continues through the other libraries.
    EXPECT_EQ(VerdanFormatString(64999, L"here"), CString(L"Only elsewhere here"));
    EXPECT_EQ(VerdanLoadString(64999), CString(L"Only elsewhere %1"));
    EXPECT_EQ(AfxGetResourceHandle(), other.Module());
    AfxSetResourceHandle(before);
    EXPECT_EQ(platform::LoadLibraryString(VerdanInstance(), verdan_text::TestStepResultWindow),
              CString(L"Test Step Result Window"));
    EXPECT_EQ(VerdanFormatString(64999, L"there"), CString(L"Only elsewhere there"));
}

TEST(VerdanStrings, FormatReplacesEveryPlaceholder) {
    static char const table[] = "[en]\n64997\t%2 <%1> %1\n";
    HINSTANCE const module = reinterpret_cast<HINSTANCE>(uintptr_t{0x7e5b0000});
    ASSERT_EQ(platform::RegisterStringTable(module, L"VerdanStringsFormat", table, sizeof table - 1), 0);
    EXPECT_EQ(VerdanFormatString2(64997, L"a", L"b"), CString(L"b <a> a"));
    EXPECT_EQ(VerdanFormatString(64997, L"a"), CString(L"%2 <a> a"));
    platform::UnregisterStringTable(module);
}
