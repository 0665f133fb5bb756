// The numeric text box: values in the user's format, how zero shows, columns of values, texts
// parsed in the "C" locale, and the format refused unless it reads exactly one double.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GTextBoxNumeric.h"
#include "graphic-modules/OrbelleStrings.h"

#include "Sibrant/SigPairs.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using orbelletest::PageTest;

// Sets formats, zero modes and values on a numeric text box and compares the text it shows, first
// for single values, then for columns of them. SetFormat is the gate for formats: it returns an
// empty string when it takes one, otherwise the message for the user, and keeps the format in use.
// The text is built when a value is set, so format and zero mode have to be set first. The last
// tests take both settings through the page's stored entries, where a bad line is reported and the
// defaults stay.
class TextBoxNumeric : public PageTest {
protected:
    // Any line the page holds under this name is read during creation, so its effect and its
    // reports are there on return.
    CGTextBoxNumeric* Box(CLayoutViewContainer* on, wchar_t const* name = L"N") {
        auto* box = dynamic_cast<CGTextBoxNumeric*>(on->CreateSubModule(L"CGTextBoxNumeric", name, name, 12));
        EXPECT_NE(box, nullptr);
        return box;
    }
};

TEST_F(TextBoxNumeric, ZeroShowsByTheZeroModeAndOtherValuesInTheFormat) {
    CGTextBoxNumeric* box = Box(PageFromLines({}));
    EXPECT_EQ(box->Format(), CString(L"%f"));
    EXPECT_EQ(box->ZeroMode(), 1);
    struct Case {
        wchar_t const* format;
        int zeroMode;
        float value;
        wchar_t const* shown;
    };
    // Mode 1 shows zero as "0" and mode 2 as a blank; 0 and the unknown 7 use the format. -0.0
    // counts as zero. 1234.5 and -2.25 lie exactly between two results and go to the even digit:
    // 1.234e+03 and -2.2.
    const Case cases[] = {
        {L"%f", 1, 0.0F, L"0"},        {L"%f", 1, 1.5F, L"1.500000"}, {L"%f", 2, 0.0F, L" "},
        {L"%5.2f", 0, 0.0F, L" 0.00"}, {L"%5.2f", 2, -0.0F, L" "},    {L"%.3e %%", 1, 1234.5F, L"1.234e+03 %"},
        {L"%g", 0, 0.25F, L"0.25"},    {L"%f", 7, 0.0F, L"0.000000"}, {L"U = %+.1f V", 1, -2.25F, L"U = -2.2 V"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box->SetFormat(c.format), CString());
        box->SetZeroMode(c.zeroMode);
        box->SetTextValue(c.value);
        EXPECT_EQ(box->GetTextStr(), CString(c.shown)) << CStringA(c.format).GetString() << " " << c.value;
    }
}

TEST_F(TextBoxNumeric, ColumnsOfValuesTakeTheZeroModeOnTheFirstLineOnly) {
    CGTextBoxNumeric* box = Box(PageFromLines({}));
    float const zeros[] = {0.0F, 0.0F};
    box->SetTextValues(zeros, 2);
    // Only the first line becomes the "0" of mode 1; the second zero goes through the format.
    EXPECT_EQ(box->GetTextStr(), CString(L"0\r\n0.000000"));
    EXPECT_EQ(box->LineCount(), 2U);
    float const three[] = {1.0F, 2.5F, -3.0F};
    // A count of 0 leaves the text as it was, even though values are passed.
    box->SetTextValues(three, 0);
    EXPECT_EQ(box->GetTextStr(), CString(L"0\r\n0.000000"));
    box->SetTextValues(three, 1);
    EXPECT_EQ(box->GetTextStr(), CString(L"1.000000"));
    box->SetTextValues(three, 3);
    EXPECT_EQ(box->GetTextStr(), CString(L"1.000000\r\n2.500000\r\n-3.000000"));
    EXPECT_EQ(box->FirstShownLine(), 0U);

    CSigPairs pairs;
    pairs.NeuesPaar(10.0F, 0.5F);
    pairs.NeuesPaar(20.0F, 0.0F);
    // The last argument picks the half of each pair: 1 the second numbers, 0 the first. The zero
    // in the second line is again written in the format.
    box->SetTextValues(&pairs, 1);
    EXPECT_EQ(box->GetTextStr(), CString(L"0.500000\r\n0.000000"));
    box->SetTextValues(&pairs, 0);
    EXPECT_EQ(box->GetTextStr(), CString(L"10.000000\r\n20.000000"));
    CSigPairs empty;
    // No pairs, no change: the text of the call before stays.
    box->SetTextValues(&empty, 0);
    EXPECT_EQ(box->GetTextStr(), CString(L"10.000000\r\n20.000000"));
}

TEST_F(TextBoxNumeric, TextsAreReadInTheCLocaleWhateverTheProgramsLocale) {
    CGTextBoxNumeric* box = Box(PageFromLines({}));
    char const* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A copy, because the next setlocale call may overwrite the string behind the returned
    // pointer.
    std::string const saved = previous != nullptr ? previous : "C";
    // Returns null when the system lacks this locale; the current one then stays, and the cases
    // still have to hold.
    bool const german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    struct Case {
        wchar_t const* text;
        wchar_t const* shown;
    };
    // Reading stops at the first character that does not fit, so "3,5" gives 3 even where the
    // comma is the decimal sign. Texts without a number give 0, shown as "0" by the default zero
    // mode.
    const Case cases[] = {
        {L"3,5", L"3.000000"}, {L"2.75", L"2.750000"}, {L"letters", L"0"}, {L"", L"0"}, {L" -1e2", L"-100.000000"}};
    for (const Case& c : cases) {
        box->SetTextValue(CString(c.text));
        // The format's own output follows the program's locale; compare in the C form.
        CString shown = box->GetTextStr();
        if (german)
            shown.Replace(L',', L'.');
        EXPECT_EQ(shown, CString(c.shown)) << CStringA(c.text).GetString();
    }
    // The locale belongs to the whole process and would reach the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(TextBoxNumeric, FormatsOtherThanOneDoubleAreRefusedAndTheFormatInUseStays) {
    CGTextBoxNumeric* box = Box(PageFromLines({}));
    // Differs from the default, so the checks below can tell a format that was kept from one that
    // was reset.
    ASSERT_EQ(box->SetFormat(L"%5.2f"), CString());
    struct Case {
        CString format;
        wchar_t const* message;
    };
    CString const wrong = L"Das Format muss genau eine Gleitkommazahl ausgeben (z. B. %f, %5.2f, %g)!";
    // A format must use up exactly one double: %d and %s expect another type, %n writes through a
    // pointer and %*f wants an int for its width as well. The last one is valid but for its
    // length, 2 + 48 = 50 characters.
    const Case cases[] = {
        {L"", L"Bitte ein nichtleeres Format eingeben!"},
        {L"%s", wrong},
        {L"%d", wrong},
        {L"%f %f", wrong},
        {L"%n", wrong},
        {L"%*f", wrong},
        {L"%f" + CString(L'x', 48), L"Die Formatanweisung ist zu lang."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box->SetFormat(c.format), CString(c.message)) << CStringA(c.format).GetString();
        EXPECT_EQ(box->Format(), CString(L"%5.2f"));
    }
    // 49 characters are the most a format holds.
    CString const longest = L"%f" + CString(L'x', 47);
    EXPECT_EQ(box->SetFormat(longest), CString());
    EXPECT_EQ(box->Format(), longest);
}

TEST_F(TextBoxNumeric, TheRefusalsComeFromTheStringTableInGermanInEveryLanguage) {
    CGTextBoxNumeric* box = Box(PageFromLines({}));
    struct Case {
        unsigned id;
        CString format;
        wchar_t const* text;
    };
    const Case cases[] = {
        {orbelle_text::FormatEmpty, L"", L"Bitte ein nichtleeres Format eingeben!"},
        {orbelle_text::FormatTooLong, L"%f" + CString(L'x', 48), L"Die Formatanweisung ist zu lang."},
        {orbelle_text::FormatNotOneNumber, L"%d",
         L"Das Format muss genau eine Gleitkommazahl ausgeben (z. B. %f, %5.2f, %g)!"},
    };
    // Both rounds expect the same German texts, from the string table and from the box alike.
    for (LANGID language : {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)}) {
        platform::SetResourceLanguage(language);
        for (const Case& c : cases) {
            EXPECT_EQ(OrbelleLoadString(c.id), CString(c.text)) << language;
            EXPECT_EQ(box->SetFormat(c.format), CString(c.text)) << language;
        }
    }
    // The setting is not tied to this box, so the language of the last round must not carry over
    // to other tests.
    platform::SetResourceLanguage(0);
}

TEST_F(TextBoxNumeric, TheFormatAndZeroModeAreSavedAndRead) {
    CLayoutViewContainer* page = PageFromLines({});
    CGTextBoxNumeric* box = Box(page);
    ASSERT_EQ(box->SetFormat(L"%.3e %%"), CString());
    box->SetZeroMode(2);
    box->Save();
    CResourceEntry* entry = page->TheSea()->FindEntry(L"N_CGTextBoxNumeric_FormatString");
    ASSERT_NE(entry, nullptr);
    // The format contains a space and still comes back as one value, with the zero mode as the
    // next.
    EXPECT_EQ(entry->GetString(0), CString(L"%.3e %%"));
    EXPECT_EQ(entry->GetInt(1), 2);
    // Puts other values in place, so that those found after LoadSettings must come from the entry.
    box->SetFormat(L"%g");
    box->SetZeroMode(0);
    box->LoadSettings(page->TheSea());
    EXPECT_EQ(box->Format(), CString(L"%.3e %%"));
    EXPECT_EQ(box->ZeroMode(), 2);
    box->RemoveParams();
    EXPECT_FALSE(page->TheSea()->HasEntry(L"N_CGTextBoxNumeric_FormatString"));
}

TEST_F(TextBoxNumeric, StoredFormatsThatCannotBeTakenAreReportedByTheirKey) {
    seatest::ReportRecorder reports;
    // 50 characters, one more than a format may have.
    std::string const tooLong = "%f" + std::string(48, 'x');
    CLayoutViewContainer* page =
        PageFromLines({"A_CGTextBoxNumeric_FormatString: %s 2", "B_CGTextBoxNumeric_FormatString: " + tooLong + " 2",
                       "C_CGTextBoxNumeric_FormatString: %f x", "D_CGTextBoxNumeric_FormatString: %g 0"});
    for (wchar_t const* name : {L"A", L"B", L"C"}) {
        CGTextBoxNumeric* box = Box(page, name);
        EXPECT_EQ(box->Format(), CString(L"%f")) << CStringA(name).GetString();
        // A and B ask for mode 2, but the mode is not taken when the format beside it is refused.
        EXPECT_EQ(box->ZeroMode(), 1);
        CString const key = CString(L"'") + name + L"_CGTextBoxNumeric_FormatString'";
        EXPECT_FALSE(reports.Containing(key.GetString()).empty()) << CStringA(key).GetString();
    }
    CGTextBoxNumeric* good = Box(page, L"D");
    EXPECT_EQ(good->Format(), CString(L"%g"));
    EXPECT_EQ(good->ZeroMode(), 0);
}

}  // namespace
