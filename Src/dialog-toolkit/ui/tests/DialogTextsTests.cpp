// Dialog texts from a library's string table: templates that give ids, and texts set after
// creation from another library's table.

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/DialogTexts.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Errors.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Static.h"

#include <gtest/gtest.h>

namespace {

// Only the first control id is given, so IdLabel is 1102 and IdLiteral 1103. The template ids must
// differ from each other because each is registered below under its own number.
enum : UINT {
    IdButton = 1101,
    IdLabel,
    IdLiteral,
    IdTemplate = 31997,
    IdMissingTemplate = 31996,
};

// The caption and the first two controls carry string ids through MAKEINTRESOURCEW, while the
// third control carries plain text. One dialog thus covers both a looked-up text and a literal
// that must come through unchanged.
const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION,
                               0,
                               0,
                               0,
                               120,
                               60,
                               MAKEINTRESOURCEW(9301),
                               nullptr,
                               0,
                               {
                                   {WC_BUTTON, IdButton, MAKEINTRESOURCEW(9302), WS_VISIBLE, 5, 5, 50, 14},
                                   {WC_STATIC, IdLabel, MAKEINTRESOURCEW(9303), WS_VISIBLE, 5, 25, 50, 10},
                                   {WC_STATIC, IdLiteral, L"Fixed", WS_VISIBLE, 5, 40, 50, 10},
                               }};
// Runs during static initialisation, before a test starts. kTemplate stands above it in the same
// file and is therefore constructed first.
const platform::ui::DialogTemplateRegistration g_template(IdTemplate, kTemplate);

// 9399 and 9398 are absent from kTable while 9302 is present, so a correct report names the first
// two and leaves out the third.
const DialogTemplate kMissingTemplate{WS_POPUP | WS_CAPTION,
                                      0,
                                      0,
                                      0,
                                      120,
                                      60,
                                      MAKEINTRESOURCEW(9399),
                                      nullptr,
                                      0,
                                      {
                                          {WC_BUTTON, IdButton, MAKEINTRESOURCEW(9302), WS_VISIBLE, 5, 5, 50, 14},
                                          {WC_STATIC, IdLabel, MAKEINTRESOURCEW(9398), WS_VISIBLE, 5, 25, 50, 10},
                                      }};
const platform::ui::DialogTemplateRegistration g_missingTemplate(IdMissingTemplate, kMissingTemplate);

// The test program's table, as a library carries its own. 9303 has no German text: the
// English one stands for it.
constexpr char kTable[] = "[en]\n9301\tOptions\n9302\tCancel\n9303\tLevel:\n9310\tSettings\n"
                          "[de]\n9301\tOptionen\n9302\tAbbruch\n9310\tEinstellungen\n";
// The size is one less than the array's, which keeps the literal's terminating null out of the
// table text.
const platform::StringTableRegistration g_table(L"DialogTextsTests", kTable, sizeof kTable - 1);

// kTable is static data of this module, so its address identifies the module that registered the
// table.
HINSTANCE ThisProgram() { return platform::ModuleFromAddress(&kTable); }

// A null window gives an empty string, so a control that was not created shows up as a failed
// comparison instead of a crash.
CString TextOf(CWnd* window) {
    CString text;
    if (window != nullptr)
        window->GetWindowText(text);
    return text;
}

struct Language {
    LANGID language;
    const wchar_t* caption;
    const wchar_t* button;
    const wchar_t* settings;
};
const Language kLanguages[] = {
    {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Options", L"Cancel", L"Settings"},
    {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Optionen", L"Abbruch", L"Einstellungen"},
};

class DialogTexts : public ::testing::Test {
protected:
    void SetUp() override { facettatest::StartWindowsAndSeas(); }
    // The language is process-wide state that the loops change. Without the reset, a test that
    // expects English texts would depend on which test ran before it.
    void TearDown() override { platform::SetResourceLanguage(0); }
};

TEST_F(DialogTexts, TemplateIdsResolveFromTheLibraryTableInBothLanguages) {
    // An empty report means that every id was found. The call without a module and the call naming
    // this program must agree.
    EXPECT_TRUE(facetta::MissingTexts(kTemplate).IsEmpty());
    EXPECT_TRUE(facetta::MissingTexts(kTemplate, ThisProgram()).IsEmpty());
    for (const Language& c : kLanguages) {
        // The language has to be chosen before Create, since the template's texts are resolved
        // while the dialog is being built.
        platform::SetResourceLanguage(c.language);
        CDialog dialog(IdTemplate);
        ASSERT_TRUE(dialog.Create(IdTemplate));
        EXPECT_EQ(TextOf(&dialog), CString(c.caption)) << c.language;
        EXPECT_EQ(TextOf(dialog.GetDlgItem(IdButton)), CString(c.button)) << c.language;
        // The label is the same in both passes because the German section has no 9303.
        EXPECT_EQ(TextOf(dialog.GetDlgItem(IdLabel)), CString(L"Level:")) << c.language;
        EXPECT_EQ(TextOf(dialog.GetDlgItem(IdLiteral)), CString(L"Fixed")) << c.language;
        dialog.DestroyWindow();
    }
}

TEST_F(DialogTexts, MissingTemplateIdsAreReportedWithTheLibraryAndTheIds) {
    // The caption's id comes first and the controls' follow in template order, hence 9399 before
    // 9398.
    const CString expected = platform::ModuleName(ThisProgram()) + L": no text for 9399, 9398";
    EXPECT_EQ(facetta::MissingTexts(kMissingTemplate), expected);
    // The toolkit's own table has none of the template's ids.
    const HINSTANCE toolkit = platform::ModuleFromAddress(reinterpret_cast<const void*>(&facetta::MissingTexts));
    // All three ids of the template are listed, but the literal "Fixed" is not, as it needs no
    // lookup.
    EXPECT_EQ(facetta::MissingTexts(kTemplate, toolkit),
              platform::ModuleName(toolkit) + L": no text for 9301, 9302, 9303");
}

TEST_F(DialogTexts, TextsSetAfterCreationComeFromTheGivenLibraryInBothLanguages) {
    for (const Language& c : kLanguages) {
        platform::SetResourceLanguage(c.language);
        CDialog dialog(IdTemplate);
        ASSERT_TRUE(dialog.Create(IdTemplate));
        // Control id 0 addresses the dialog itself. Each target gets a text other than its
        // template's, so an entry that had no effect would fail the comparisons below; the literal
        // control, for example, changes from "Fixed" to the text of 9302.
        const CString report =
            facetta::TexteSetzen(dialog, ThisProgram(), {{0, 9310}, {IdLiteral, 9302}, {IdLabel, 9301}});
        EXPECT_TRUE(report.IsEmpty()) << static_cast<const wchar_t*>(report);
        EXPECT_EQ(TextOf(&dialog), CString(c.settings)) << c.language;
        EXPECT_EQ(TextOf(dialog.GetDlgItem(IdLiteral)), CString(c.button)) << c.language;
        EXPECT_EQ(TextOf(dialog.GetDlgItem(IdLabel)), CString(c.caption)) << c.language;
        dialog.DestroyWindow();
    }
}

TEST_F(DialogTexts, TextsSetAfterCreationReportAMissingIdAndKeepTheControlText) {
    CDialog dialog(IdTemplate);
    ASSERT_TRUE(dialog.Create(IdTemplate));
    // The unknown id comes first on purpose of order: the entry after it must still be applied, so
    // one missing text does not end the run.
    const CString report = facetta::TexteSetzen(dialog, ThisProgram(), {{IdLiteral, 9397}, {IdButton, 9310}});
    EXPECT_EQ(report, platform::ModuleName(ThisProgram()) + L": no text for 9397");
    EXPECT_EQ(TextOf(dialog.GetDlgItem(IdLiteral)), CString(L"Fixed"));
    EXPECT_EQ(TextOf(dialog.GetDlgItem(IdButton)), CString(L"Settings"));
    dialog.DestroyWindow();
}

}  // namespace
