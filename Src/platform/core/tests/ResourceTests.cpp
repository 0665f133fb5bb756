/*
 * Covers finding texts by id in the program's own table, in that of a loaded library and in tables
 * registered from memory. The outcome depends on two pieces of state: the current resource module,
 * which steers searches that name no module, and the language, which belongs to the thread. The
 * fixture sets the language before each of its tests and puts the module back after it.
 * LoadedLibrary keeps the test library loaded for a scope, and LibraryTexts calls into it to see
 * lookups from the library's side.
 */
#include "platform/core/CodePage.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/PlatformCoreTestsTextIds.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

// The test program's own table (tests/TestStrings.str) and the test library's
// (tests/library/TestLibrary.str) are compiled in by sonvara_string_table.

namespace {

const LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
const LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
// The low ten bits of a language id are the primary language. This id and the Austrian one both
// give 7, like German's 0x0407, which lets them fall back to German texts.
const LANGID kSwissGerman = 0x0807;
const LANGID kAustrianGerman = 0x0c07;
const LANGID kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_DEFAULT);
const LANGID kItalian = MAKELANGID(LANG_ITALIAN, SUBLANG_DEFAULT);

// Restores the thread's language and the current resource module after each test.
class ResourceTest : public ::testing::Test {
protected:
    // Fixing the language keeps the expected texts independent of the language set on the machine.
    void SetUp() override {
        m_saved = AfxGetResourceHandle();
        platform::SetResourceLanguage(kEnglish);
    }
    void TearDown() override {
        AfxSetResourceHandle(m_saved);
        platform::SetResourceLanguage(0);
    }

    static CString Load(HINSTANCE module, UINT id) {
        CString text;
        return platform::LoadStringResource(module, id, text) ? text : CString(L"<none>");
    }
    static CString Search(UINT id) {
        CString text;
        return platform::LoadStringResource(id, text) ? text : CString(L"<none>");
    }

    HINSTANCE m_saved = nullptr;
};

// Ties the library's stay in memory to a scope. Loading can fail, so tests check Module() for null
// before using it.
class LoadedLibrary {
public:
    LoadedLibrary()
        : m_module(LoadLibrary(CString(platform::Utf8ToWide(platform::testing::BinPath(PLATFORM_TEST_LIBRARY))))) {}
    ~LoadedLibrary() {
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }
    HMODULE Module() const { return m_module; }

private:
    HMODULE m_module;
};

TEST_F(ResourceTest, ProgramTableIsTheDefaultAndUnescapesTexts) {
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
    EXPECT_EQ(Search(1), L"Program one");
    EXPECT_EQ(Search(2), L"Tab\there\nnext line \\ \u00e9 \u00fc");
    CString viaString;
    EXPECT_TRUE(viaString.LoadString(1));
    EXPECT_EQ(viaString, L"Program one");
    CString unchanged(L"keep");
    // A failed load must leave the previous content alone.
    EXPECT_FALSE(unchanged.LoadString(999));
    EXPECT_EQ(unchanged, L"keep");
}

TEST_F(ResourceTest, EmptyOrMissingTextsAreNotFound) {
    HINSTANCE program = AfxGetInstanceHandle();
    EXPECT_EQ(Load(program, 20), L"<none>");  // listed with an empty text
    EXPECT_EQ(Load(program, 21), L"<none>");
    EXPECT_EQ(platform::FindStringResource(program, 20), nullptr);
    // Filled beforehand, so the test can see that a failed load empties the buffer.
    wchar_t buffer[8] = L"x";
    EXPECT_EQ(LoadString(program, 21, buffer, 8), 0);
    EXPECT_STREQ(buffer, L"");
}

TEST_F(ResourceTest, FindResourceTellsWhetherTheBlockOfSixteenExists) {
    HINSTANCE program = AfxGetInstanceHandle();
    // Ids 0..15 form block 1, 16..31 block 2 (only id 20, which is empty), 32.. block 3.
    EXPECT_NE(FindResource(program, MAKEINTRESOURCE(1), RT_STRING), nullptr);
    // Id 20 belongs to block 20 / 16 + 1 = 2. Its text is empty and counts as absent, so the whole
    // block does too.
    EXPECT_EQ(FindResource(program, MAKEINTRESOURCE(2), RT_STRING), nullptr);
    EXPECT_EQ(FindResource(program, MAKEINTRESOURCE(3), RT_STRING), nullptr);
}

TEST_F(ResourceTest, LoadStringCutsToTheBufferAndCanHandOutThePointer) {
    HINSTANCE program = AfxGetInstanceHandle();
    wchar_t buffer[5];
    // Room for five characters holds four and the terminator; the result counts the four.
    EXPECT_EQ(LoadString(program, 1, buffer, 5), 4);
    EXPECT_STREQ(buffer, L"Prog");
    const wchar_t* direct = nullptr;
    // With a buffer size of 0 the call stores a pointer to the text itself where the buffer would
    // be and returns the length. The text need not be terminated there, so the next line uses the
    // length.
    EXPECT_EQ(LoadString(program, 1, reinterpret_cast<LPWSTR>(&direct), 0), 11);
    EXPECT_EQ(std::wstring(direct, 11), L"Program one");
}

TEST_F(ResourceTest, LanguageFallsBackToPrimaryThenNeutralThenEnglish) {
    HINSTANCE program = AfxGetInstanceHandle();
    // The cases walk down the order of preference: the exact language, the same primary language,
    // neutral, English, and finally whatever language has the text. Austrian 0x0c07 gets the
    // German five; Italian gets neutral text for id 1 but English for id 5.
    struct Case {
        LANGID language;
        UINT id;
        const wchar_t* text;
    } cases[] = {
        {kEnglish, 5, L"English five"},        {kGerman, 5, L"Deutsch fünf"},
        {kAustrianGerman, 5, L"Deutsch fünf"},  // same primary language
        {kItalian, 5, L"English five"},         // no Italian, no neutral: English
        {kItalian, 1, L"Program one"},          // neutral before English
        {kEnglish, 6, L"Nur deutsch"},          // only one language has it
        {kFrench, 7, L"Seulement français"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        platform::SetResourceLanguage(c.language);
        EXPECT_EQ(Load(program, c.id), c.text);
    }
}

TEST_F(ResourceTest, LanguageIsPerThread) {
    platform::SetResourceLanguage(kGerman);
    CString other;
    // The new thread sets no language, so it must use the default and not the German chosen by
    // this thread. Joining before the next line makes reading the result free of a race.
    std::thread([&] { other = Load(AfxGetInstanceHandle(), 5); }).join();
    // The expected text follows the default language, which can differ between machines.
    EXPECT_EQ(other, CString(platform::GetDefaultResourceLanguage() == kGerman ? L"Deutsch fünf" : L"English five"));
    EXPECT_EQ(Load(AfxGetInstanceHandle(), 5), L"Deutsch fünf");
}

TEST_F(ResourceTest, LoadedLibraryJoinsTheSearchChainAndLeavesOnUnload) {
    // Lives outside the block so that the handle can still be used as a plain key after the
    // library is gone.
    HMODULE module = nullptr;
    {
        LoadedLibrary library;
        module = library.Module();
        ASSERT_NE(module, nullptr);
        // Current module first: the program's text for 1, the library's for ids only it has.
        EXPECT_EQ(Search(1), L"Program one");
        EXPECT_EQ(Search(100), L"Hello");
        EXPECT_EQ(AfxFindStringResourceHandle(100), module);
        EXPECT_EQ(AfxFindStringResourceHandle(1), AfxGetInstanceHandle());

        // With the library current the order turns round: id 1 exists in both tables and now comes
        // from the library.
        AfxSetResourceHandle(module);
        EXPECT_EQ(Search(1), L"Library one");
        EXPECT_EQ(Search(5), L"English five");  // not in the library: found in the program
        platform::SetResourceLanguage(kSwissGerman);
        EXPECT_EQ(Search(100), L"Grüezi");
        // There is no Austrian text for id 100, so the German one is used, while Swiss German has
        // its own.
        platform::SetResourceLanguage(kAustrianGerman);
        EXPECT_EQ(Search(100), L"Hallo");
        // Null selects the program again. It is done before the library is unloaded, so the
        // current module doesn't refer to a library that has gone.
        AfxSetResourceHandle(nullptr);
        EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
    }
    // Unloading has to take the library's table out of the search; the lookup by its old handle
    // must find nothing either.
    EXPECT_EQ(Search(100), L"<none>");
    EXPECT_EQ(Load(module, 1), L"<none>");
}

TEST_F(ResourceTest, FormatStringsInsertArgumentsByNumber) {
    CString text;
    AfxFormatString2(text, 3, L"a.txt", L"b.txt");
    EXPECT_EQ(text, L"a.txt to b.txt");
    AfxFormatString1(text, 3, L"x");
    // Text 3 is "%1 to %2". A placeholder without an argument stays as it is.
    EXPECT_EQ(text, L"x to %2");
    // An unknown id clears the result instead of keeping the text of the previous call.
    AfxFormatString1(text, 999, L"x");
    EXPECT_TRUE(text.IsEmpty());
}

// The test library's own lookups, through its exported functions.
class LibraryTexts {
public:
    // The function pointers are valid only while the library is loaded, so the LoadedLibrary must
    // outlive this object. The casts must match the signatures of the exported functions.
    explicit LibraryTexts(HMODULE module)
        : m_text(reinterpret_cast<int (*)(UINT, wchar_t*, int)>(GetProcAddress(module, "SonvaraTestText"))),
          m_this(reinterpret_cast<HMODULE (*)()>(GetProcAddress(module, "SonvaraTestThisLibrary"))) {}
    // Must be checked first: Text and ThisLibrary call through the pointers without a test of
    // their own.
    bool Usable() const { return m_text != nullptr && m_this != nullptr; }
    CString Text(UINT id) const {
        wchar_t buffer[64];
        m_text(id, buffer, 64);
        return buffer;
    }
    HMODULE ThisLibrary() const { return m_this(); }

private:
    int (*m_text)(UINT, wchar_t*, int);
    HMODULE (*m_this)();
};

TEST_F(ResourceTest, LibraryTextsComeFromTheOwnTableWhateverModuleIsCurrent) {
    LoadedLibrary library;
    ASSERT_NE(library.Module(), nullptr);
    LibraryTexts texts(library.Module());
    ASSERT_TRUE(texts.Usable());
    // The same function gives a different answer depending on which module calls it: the program
    // here, the library through its export below.
    EXPECT_EQ(platform::ThisLibrary(), AfxGetInstanceHandle());
    EXPECT_EQ(texts.ThisLibrary(), library.Module());

    // The expectations are the same in both rounds, which shows that the current module has no
    // influence on a module's own texts.
    for (HINSTANCE current : {AfxGetInstanceHandle(), library.Module()}) {
        AfxSetResourceHandle(current);
        EXPECT_EQ(platform::LoadLibraryString(1), L"Program one");
        EXPECT_EQ(texts.Text(1), L"Library one");
        // Ids of no own text go through the usual search; unknown ids give nothing.
        EXPECT_EQ(texts.Text(5), L"English five");
        // The program has no text 100, so the search goes on to the library. LoadLibraryOwnString
        // below stops at the program's own table.
        EXPECT_EQ(platform::LoadLibraryString(100), L"Hello");
        EXPECT_EQ(platform::LoadLibraryOwnString(100), L"") << "not in the program's own table";
        EXPECT_EQ(platform::LoadLibraryOwnString(1), L"Program one");
        EXPECT_EQ(texts.Text(999), L"");
        // The lookups must not switch the current module, not even for a moment that another
        // thread could see; here it is checked that it is unchanged afterwards.
        EXPECT_EQ(AfxGetResourceHandle(), current);
    }
}

// A named line gives a constant of the generated header; the name is no part of the text.
TEST_F(ResourceTest, NamedLinesGiveTheirIdsAndKeepTheirTexts) {
    // Checked at compile time, so the ids must be constants that can be used in constant
    // expressions.
    static_assert(platform_test_text::ProgramOne == 1 && platform_test_text::TwoFiles == 3 &&
                  platform_test_text::OnlyGerman == 6);
    struct Case {
        UINT id;
        LANGID language;
        const wchar_t* text;
    };
    const Case cases[] = {
        {platform_test_text::ProgramOne, kEnglish, L"Program one"},
        {platform_test_text::TwoFiles, kEnglish, L"%1 to %2"},
        {platform_test_text::OnlyGerman, kGerman, L"Nur deutsch"},
    };
    for (const Case& c : cases) {
        platform::SetResourceLanguage(c.language);
        EXPECT_EQ(platform::LoadLibraryOwnString(c.id), c.text) << c.id;
    }
}

TEST_F(ResourceTest, LibraryTextsFormatByNumberAndSkipNullArguments) {
    EXPECT_EQ(platform::FormatLibraryString(3, {L"a.txt", L"b.txt"}), L"a.txt to b.txt");
    // A null argument is inserted as nothing, whereas an argument left out of the list keeps its
    // placeholder, as the next line shows.
    EXPECT_EQ(platform::FormatLibraryString(3, {L"a.txt", nullptr}), L"a.txt to ");
    EXPECT_EQ(platform::FormatLibraryString(3, {L"x"}), L"x to %2");
    EXPECT_EQ(platform::FormatLibraryString(999, {L"x"}), L"");
}

// Two libraries load their own texts on two threads while a third changes the current module:
// every text comes from its own table, and nothing races.
TEST_F(ResourceTest, TwoLibrariesLoadTheirTextsOnTwoThreadsAtOnce) {
    LoadedLibrary library;
    ASSERT_NE(library.Module(), nullptr);
    LibraryTexts texts(library.Module());
    ASSERT_TRUE(texts.Usable());
    constexpr int kRounds = 2000;
    // The workers count mismatches and the test judges them after the joins, so a fault gives one
    // failure and not thousands.
    std::atomic<int> wrongInProgram{0};
    std::atomic<int> wrongInLibrary{0};
    std::atomic<bool> running{true};
    std::thread program([&] {
        // The language belongs to the thread, so it must be set inside each worker. Text 5 here
        // and text 100 in the other worker would differ if the languages got mixed up.
        platform::SetResourceLanguage(kGerman);
        for (int i = 0; i < kRounds; ++i) {
            if (platform::LoadLibraryString(1) != L"Program one" || platform::LoadLibraryString(5) != L"Deutsch fünf")
                ++wrongInProgram;
        }
    });
    std::thread other([&] {
        platform::SetResourceLanguage(kSwissGerman);
        for (int i = 0; i < kRounds; ++i) {
            if (texts.Text(1) != L"Library one" || texts.Text(100) != L"Grüezi")
                ++wrongInLibrary;
        }
    });
    std::thread switcher([&] {
        for (int i = 0; running.load(); ++i)
            AfxSetResourceHandle(i % 2 == 0 ? library.Module() : AfxGetInstanceHandle());
    });
    program.join();
    other.join();
    // Cleared only after both workers have ended, so the module keeps changing during all their
    // lookups. The switcher would not stop without it.
    running = false;
    switcher.join();
    EXPECT_EQ(wrongInProgram.load(), 0);
    EXPECT_EQ(wrongInLibrary.load(), 0);
}

TEST(StringTableText, BadLinesAreCountedAndGoodOnesKept) {
    // A module handle of our own making: any address identifies a table.
    static char fakeModule;
    auto module = reinterpret_cast<HINSTANCE>(&fakeModule);
    // Three lines are bad: the id "x", the line without a tab and the unknown language. Comments
    // and blank lines are not counted, the \r is no part of the text, and 0x10 is read as 16.
    const char text[] = "# comment\n"
                        "\n"
                        "1\tone\r\n"
                        "x\tnot a number\n"
                        "2 missing tab\n"
                        "[klingon]\n"
                        "0x10\thex id \\u20ac\n"
                        "[de]\n"
                        "3\tdrei\n";
    // The length leaves out the literal's terminator, which is no part of the table.
    EXPECT_EQ(platform::RegisterStringTable(module, L"Fake", text, sizeof text - 1), 3);
    CString value;
    EXPECT_TRUE(platform::LoadStringResource(module, 1, value));
    EXPECT_EQ(value, L"one");
    EXPECT_TRUE(platform::LoadStringResource(module, 16, value));
    EXPECT_EQ(value, L"hex id \u20ac");
    EXPECT_TRUE(platform::LoadStringResource(module, 3, value));
    EXPECT_EQ(value, L"drei");
    platform::UnregisterStringTable(module);
    EXPECT_FALSE(platform::LoadStringResource(module, 1, value));
}

// Every language of the tables has a code, which names the same language as its number: the
// language asked for finds its section either way, and its country's variant falls back to it.
TEST(StringTableText, LanguageCodesNameTheLanguagesOfTheTables) {
    // The address serves as the table's handle. Two variables give two addresses, so the same ids
    // can be registered twice without clashing.
    static char codedModule;
    static char numberedModule;
    auto coded = reinterpret_cast<HINSTANCE>(&codedModule);
    auto numbered = reinterpret_cast<HINSTANCE>(&numberedModule);
    // The number is the language id in decimal or hex: "1031" is 0x0407. Czech and Hungarian
    // repeat the same id as their variant.
    struct Case {
        const char* code;
        const char* number;
        LANGID asked;
        LANGID variant;  // another country's variant of the language
    };
    const Case cases[] = {
        {"de", "1031", 0x0407, 0x0807},   {"fr", "1036", 0x040C, 0x080C}, {"it", "1040", 0x0410, 0x0810},
        {"es", "0x040a", 0x040A, 0x0C0A}, {"cs", "1029", 0x0405, 0x0405}, {"hu", "0x040e", 0x040E, 0x040E},
        {"ro", "1048", 0x0418, 0x0818},   {"pt", "2070", 0x0816, 0x0416}, {"zh", "2052", 0x0804, 0x0C04}};
    // The English section makes a miss visible: a language whose section is not recognised would
    // get "english" instead of its own code.
    std::string codedText = "[en]\n1\tenglish\n";
    std::string numberedText = codedText;
    for (const Case& c : cases) {
        codedText += std::string("[") + c.code + "]\n1\t" + c.code + "\n";
        numberedText += std::string("[") + c.number + "]\n1\t" + c.code + "\n";
    }
    ASSERT_EQ(platform::RegisterStringTable(coded, L"Coded", codedText.data(), codedText.size()), 0);
    ASSERT_EQ(platform::RegisterStringTable(numbered, L"Numbered", numberedText.data(), numberedText.size()), 0);
    for (const Case& c : cases) {
        // The variant has no section of its own, so it must reach the text through the primary
        // language: 0x0416 and 0x0816 share the low bits 0x16.
        for (LANGID const language : {c.asked, c.variant}) {
            SCOPED_TRACE(std::string(c.code) + " as " + std::to_string(language));
            platform::SetResourceLanguage(language);
            CString fromCoded, fromNumbered;
            EXPECT_TRUE(platform::LoadStringResource(coded, 1, fromCoded));
            EXPECT_TRUE(platform::LoadStringResource(numbered, 1, fromNumbered));
            EXPECT_EQ(fromCoded, CString(c.code));
            EXPECT_EQ(fromNumbered, CString(c.code));
        }
    }
    // This test has no fixture, so it has to reset the language and remove its tables itself; both
    // would otherwise carry over into later tests.
    platform::SetResourceLanguage(0);
    platform::UnregisterStringTable(coded);
    platform::UnregisterStringTable(numbered);
}

}  // namespace
