// The audio windows in German and in English: the cue point editor, whose caption exists in both
// languages, reads in either; the sound card window, which exists in German only, reads in German
// whatever the language.

#include "audio/ui/CuePointDialogs.h"
#include "audio/ui/SondrelUiLibrary.h"
#include "audio/ui/SoundCardInputWindow.h"

#include "processing-modules/ui/tests/WindowLanguageTesting.h"

#include <vector>

namespace {

using namespace windowlanguage;

TEST(SondrelWindowLanguageTest, TheCuePointEditorReadsInGermanAndInEnglish) {
    ExpectBothLanguages(SondrelUiDLL.hResource,
                        {{AudioFile::CCuePointEditDialog::kTemplateId,
                          {{L"Cue Point bearbeiten", L"Edit Cue Point"}, {L"Cue point type:", L"Cue point type:"}}}});
}

TEST(SondrelWindowLanguageTest, TheSoundCardWindowReadsInGermanInEitherLanguage) {
    std::vector<Window> const windows = {
        {CSoundCardInput::kTemplateId,
         {{L"Soundkarten Front End", L"Soundkarten Front End"},
          {L"Ger\u00e4t:", L"Ger\u00e4t:"},
          {L"4 Kan\u00e4le erzeugen", L"4 Kan\u00e4le erzeugen"},
          {L"Vollaussteuerung ist gleich:", L"Vollaussteuerung ist gleich:"}}},
    };
    ExpectBothLanguages(SondrelUiDLL.hResource, windows);
}

}  // namespace
