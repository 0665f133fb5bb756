// The archive windows' dialog templates in German and in English: the caption (id 0 here) and
// the texts of the controls the windows show in both languages, read as the windows read them.
#include "archive/CairnelStrings.h"
#include "archive/ui/ArchivInhaltDialog.h"
#include "archive/ui/CairnelUiLibrary.h"
#include "archive/ui/LearnFileDlg.h"
#include "archive/ui/SimpleStorageFilerDlg.h"
#include "archive/ui/StorageDialog3.h"

#include "Fundrel/LibMgr.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The second test uses the same shape with string ids, where 0 has no special meaning.
struct Text {
    UINT id;  // 0: the caption
    const wchar_t* german;
    const wchar_t* english;
};

// Each Case becomes a test of its own, so one template that fails does not hide the results of the
// others.
struct Case {
    UINT templateId;
    std::vector<Text> texts;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Failure messages then name the template instead of dumping the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << "template " << c.templateId; }

class ArchiveDialogLanguages : public ::testing::TestWithParam<Case> {
protected:
    // The destructor also runs when an ASSERT leaves the test body early, so the language chosen
    // there does not leak into later tests.
    ~ArchiveDialogLanguages() override { platform::SetResourceLanguage(0); }
};

TEST_P(ArchiveDialogLanguages, ControlsReadInTheLanguage) {
    // The lookup below gets an id but no module, so this object must live until the test body
    // ends.
    CSwitchResourceDefault resources(CairnelUiDLL.hModule);
    const DialogTemplate* dialogTemplate = platform::ui::FindDialogTemplate(GetParam().templateId);
    ASSERT_NE(dialogTemplate, nullptr);
    for (const Text& expected : GetParam().texts) {
        // The caption is the starting value and stays when the id is 0. An id the template lacks
        // also leaves the caption, and the comparison then fails on the text.
        const wchar_t* text = dialogTemplate->caption;
        for (const DialogItemTemplate& item : dialogTemplate->items)
            if (expected.id != 0 && item.id == expected.id)
                text = item.text;
        // The same source text is read twice. The language must be set before each read, as it
        // decides what the call returns. Both sides are CString, so characters are compared and
        // not pointers.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        EXPECT_EQ(platform::ui::DialogTemplateText(*dialogTemplate, text), CString(expected.german)) << expected.id;
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        EXPECT_EQ(platform::ui::DialogTemplateText(*dialogTemplate, text), CString(expected.english)) << expected.id;
    }
}

// Where both columns hold the same words, the German windows show the English text as well, and a
// later translation has to change the German column.
INSTANTIATE_TEST_SUITE_P(
    Cairnel, ArchiveDialogLanguages,
    ::testing::Values(
        Case{CSimpleStorageFilerDlg::kTemplateId,
             {{0, L"Files Kleben", L"File Concatenation"},
              {1010, L"Delete source files after concatenation", L"Delete source files after concatenation"},
              {IDOK, L"Execute", L"Execute"}}},
        Case{CQLearnFileDlg::kTemplateId,
             {{1124, L"Filter", L"Filter"},
              {1126, L"Alles ausw\u00e4hlen", L"Select all"},
              {1128, L"Auswahl", L"Selection"},
              {1083, L"Lernen zeitweilig unterbinden", L"Temporarily suspend learning"},
              {IDCANCEL, L"Schlie\u00dfen", L"Close"}}},
        Case{CArchivInhaltDialog::kTemplateId, {{0, L"Archivierungs-Optionen", L"Archiving Options"}}},
        Case{CStorageDialog3::kTemplateId,
             {{0, L"Messungen archivieren", L"Archive measurements"}, {1003, L"Write files", L"Write files"}}}));

// The texts the windows build their messages, lists and scope from, in German and in English;
// all but the missing plot read in English in both.
TEST(ArchiveWindowTexts, ReadInTheLanguage) {
    const Text cases[] = {
        {cairnel_text::DeleteAdditionalEntries, L"Delete all additional entries for %1?",
         L"Delete all additional entries for %1?"},
        {cairnel_text::NoPlotWindow, L"Kein Plot-Fenster.", L"No plot window."},
        {cairnel_text::SelectExportFolder, L"Select Export Folder", L"Select Export Folder"},
        {cairnel_text::AutoscaleText, L"(autoscale)", L"(autoscale)"},
        {cairnel_text::EndlessCount, L"Inf.", L"Inf."},
        {cairnel_text::LearnedScope, L"Learned", L"Learned"},
        {cairnel_text::CyclesCurve, L"Cycles", L"Cycles"},
    };
    for (const Text& c : cases) {
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        EXPECT_EQ(CairnelLoadString(c.id), CString(c.german)) << c.id;
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        EXPECT_EQ(CairnelLoadString(c.id), CString(c.english)) << c.id;
    }
    // The loop uses only EXPECT, so this reset is reached even after a mismatch.
    platform::SetResourceLanguage(0);
}

}  // namespace
