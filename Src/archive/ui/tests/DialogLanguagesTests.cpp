// The archive windows' dialog templates in German and in English: the caption (id 0 here) and
// the texts of the controls the windows show in both languages, read as the windows read them.
#include "archive/ui/ArchivInhaltDialog.h"
#include "archive/ui/CairnelUiLibrary.h"
#include "archive/ui/LearnFileDlg.h"
#include "archive/ui/SimpleStorageFilerDlg.h"
#include "archive/ui/StorageDialog3.h"

#include "Fundrel/LibMgr.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

struct Case {
    UINT templateId;
    LANGID language;
    std::map<UINT, std::wstring> texts;  // control id (0: the caption) to its text
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.templateId << (c.language == kGerman ? " de" : " en"); }

class ArchiveDialogLanguages : public ::testing::TestWithParam<Case> {
protected:
    ~ArchiveDialogLanguages() override { platform::SetResourceLanguage(0); }
};

TEST_P(ArchiveDialogLanguages, ControlsReadInTheLanguage) {
    const Case& c = GetParam();
    platform::SetResourceLanguage(c.language);
    CSwitchResourceDefault resources(CairnelUiDLL.hModule);
    const DialogTemplate* dialogTemplate = platform::ui::FindDialogTemplate(c.templateId);
    ASSERT_NE(dialogTemplate, nullptr);
    std::map<UINT, std::wstring> texts;
    for (const auto& [id, expected] : c.texts) {
        const wchar_t* text = dialogTemplate->caption;
        for (const DialogItemTemplate& item : dialogTemplate->items)
            if (id != 0 && item.id == id)
                text = item.text;
        texts[id] = platform::ui::DialogTemplateText(*dialogTemplate, text).GetString();
    }
    EXPECT_EQ(texts, c.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Cairnel, ArchiveDialogLanguages,
    ::testing::Values(
        Case{CSimpleStorageFilerDlg::kTemplateId,
             kGerman,
             {{0, L"Files Kleben"}, {1010, L"Delete source files after concatenation"}, {IDOK, L"Execute"}}},
        Case{CSimpleStorageFilerDlg::kTemplateId,
             kEnglish,
             {{0, L"File Concatenation"}, {1010, L"Delete source files after concatenation"}, {IDOK, L"Execute"}}},
        Case{CQLearnFileDlg::kTemplateId,
             kGerman,
             {{1124, L"Filter"},
              {1126, L"Alles ausw\u00e4hlen"},
              {1128, L"Auswahl"},
              {1083, L"Lernen zeitweilig unterbinden"},
              {IDCANCEL, L"Schlie\u00dfen"}}},
        Case{CQLearnFileDlg::kTemplateId,
             kEnglish,
             {{1124, L"Filter"},
              {1126, L"Select all"},
              {1128, L"Selection"},
              {1083, L"Temporarily suspend learning"},
              {IDCANCEL, L"Close"}}},
        Case{CArchivInhaltDialog::kTemplateId, kGerman, {{0, L"Archivierungs-Optionen"}}},
        Case{CArchivInhaltDialog::kTemplateId, kEnglish, {{0, L"Archiving Options"}}},
        Case{CStorageDialog3::kTemplateId, kGerman, {{0, L"Messungen archivieren"}, {1003, L"Write files"}}},
        Case{CStorageDialog3::kTemplateId, kEnglish, {{0, L"Archive measurements"}, {1003, L"Write files"}}}));

}  // namespace
