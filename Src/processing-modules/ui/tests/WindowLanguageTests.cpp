// The processing modules' windows in German and in English: the channel mixer, whose texts exist
// in both languages, read in either has that language's texts and none of the other's; the
// windows that exist in German only read in German whatever the language.

#include "processing-modules/ui/ChannelAverDlgWindow.h"
#include "processing-modules/ui/ModulationsSpektrumDialogWindow.h"
#include "processing-modules/ui/ProcModuleBaseDialogWindow.h"
#include "processing-modules/ui/SpektrogrammFlaechenDlgWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "processing-modules/ui/tests/WindowLanguageTesting.h"

#include <string>
#include <vector>

namespace {

using namespace windowlanguage;

TEST(TessilWindowLanguageTest, TheChannelMixerReadsInGermanAndInEnglish) {
    // clang-format off
    ExpectBothLanguages(TessilUiDLL.hResource, {
        {CChannelAverDlgWindow::kTemplateId,
         {{L"Kanalmischer", L"Channel Mixer"},
          {L"Quadrieren", L"Square"}, {L"Vorverarbeitung", L"Preprocessing"},
          {L"keine (Originaldaten durchleiten)", L"none (pass unmodified data)"},
          {L"Max", L"Max"}, {L"Min", L"Min"}, {L"Summe", L"Sum"}, {L"Mittel", L"Mean"},
          {L"Verarbeitung", L"Processing"},
          {L"Quadratwurzel", L"Square Root"}, {L"Nachbearbeitung", L"Postprocessing"},
          {L"Kanal", L"Channel"}, {L"Ausgangssignal-Eigenschaften", L"Output properties"},
          {L"Signal", L"Signal"},
          {L"Ok", L"OK"}, {L"Anwenden", L"Apply"}, {L"Abbrechen", L"Cancel"}}},
    });
    // clang-format on
}

TEST(TessilWindowLanguageTest, TheGermanOnlyWindowsReadInGermanInEitherLanguage) {
    // clang-format off
    std::vector<Window> const windows = {
        {CModulationsSpektrumDlgWindow::kTemplateId,
         {{L"Tr\u00e4gerfrequenz-Bereich", L"Tr\u00e4gerfrequenz-Bereich"},
          {L"Nur dieses Tr\u00e4ger-Intervall zusammenfassen", L"Nur dieses Tr\u00e4ger-Intervall zusammenfassen"},
          {L"Anwenden", L"Anwenden"}, {L"Abbruch", L"Abbruch"}}},
        {CProcModuleBaseDialogWindow::kTemplateId,
         {{L"Parameter setzen", L"Parameter setzen"}, {L"&Neuer Eintrag", L"&Neuer Eintrag"},
          {L"&Entfernen", L"&Entfernen"}, {L"Anwenden", L"Anwenden"}, {L"Abbruch", L"Abbruch"}}},
        {CSpektrogrammFlaechenDlgWindow::kTemplateId,
         {{L"Fl\u00e4chen aus Spektrogramm", L"Fl\u00e4chen aus Spektrogramm"},
          {L"Dieses Modul extrahiert den Inhalt rechteckiger Bereiche aus Spektrogrammen und bildet daraus "
           L"Einzahlkennwerte.",
           L"Dieses Modul extrahiert den Inhalt rechteckiger Bereiche aus Spektrogrammen und bildet daraus "
           L"Einzahlkennwerte."},
          {L"Vorschau aktualisieren", L"Vorschau aktualisieren"}}},
    };
    // clang-format on
    ExpectBothLanguages(TessilUiDLL.hResource, windows);
}

}  // namespace
