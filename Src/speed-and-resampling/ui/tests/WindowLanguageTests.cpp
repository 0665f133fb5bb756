// The speed sources' settings windows in German and in English: each dialog template read in
// either language has that language's texts and none of the other's; the settings windows'
// titles in the program's language.

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/control-values/FueGroeAnzeiger.h"
#include "speed-and-resampling/control-values/FueGroeEinfach.h"
#include "speed-and-resampling/speed-checks/DrehzahlNockenwelle.h"
#include "speed-and-resampling/ui/DrehzahlNockenwelleDlg.h"
#include "speed-and-resampling/ui/FueGroeEinfachOptDlg.h"
#include "speed-and-resampling/ui/ResampUi.h"
#include "speed-and-resampling/ui/tests/VarnockWindowTesting.h"
#include "speed-and-resampling/ui/DrehzahlQuelleStandardDlg.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleTesterDlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleVCODlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleVyrRpmDlg.h"

#include "processing-modules/ui/tests/WindowLanguageTesting.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace windowlanguage;

// clang-format off
const std::vector<Window> kWindows = {
    {CDrehzahlQuelleStandardDlg::kTemplateId,
     {{L"Sensor-Kanal:", L"Signal source channel:"},
      {L"Puls-Detektion", L"Puls detection"},
      {L"Geber-Pulse pro Umdrehung:", L"Source pulses per revolution:"},
      {L"Pulse aus Ordnungsgeber:", L"Pulses from order source:"},
      {L"Detektor-Einstellungen...", L"Pulse detection settings..."},
      {L"Analogsignal erzeugen...", L"Generate speed value analog signal..."},
      {L"OK", L"OK"}, {L"Abbruch", L"Cancel"}, {L"Anwenden", L"Apply"}}},
    {CDrehzahlQuelleVyrRpmDlg::kTemplateId,
     {{L"Drehzahl-Erfassung aus QRT-Modul", L"Rpm Speed from QRT box"},
      {L"Sensor-Kanal:", L"Sensor channel:"},
      {L"Pulse pro Umdrehung (nach QRT-Teiler):", L"Pulses per revolution (after QRT divider):"},
      {L"Pulse aus Ordnungsgeber:", L"Pulses from order source:"},
      {L"Zus\u00e4tzlicher Pulsteiler:", L"Additional pulse divider:"},
      {L"Aufl\u00f6sung f\u00fcr Verarbeitung [ms]:", L"Puls resolution for processing [ms]:"},
      {L"Analogsignal erzeugen...", L"Generate speed value signal..."},
      {L"OK", L"OK"}, {L"Abbruch", L"Cancel"}, {L"Anwenden", L"Apply"}}},
    {CDrehzahlQuelleTesterDlg::kTemplateId,
     {{L"Drehzahl-Tester", L"Test Speed Generator"},
      {L"Signal-Id f\u00fcr die erzeugte Drehzahl:", L"Signal ID for the generated speed:"},
      {L"Dieses Modul generiert eine Test-Drehzahl:", L"This module generates a test speed signal"},
      {L"Feste Drehzahl [UpM]:", L"Fixed speed [rpm]:"},
      {L"Drehzahl-Rampe:", L"Speed ramp:"},
      {L"Deaktiviert (keine Drehzahl erzeugen)", L"Switched off (do not generate speed signal)"},
      {L"zwischen [UpM]", L"within [rpm]"}, {L"und", L"and"},
      {L"Beschleunigung: ", L"acceleration:"}, {L"[Upm/s]", L"[rpm/s]"},
      {L"Richtung:", L"direction:"},
      {L"hoch", L"up"}, {L"runter", L"down"}, {L"hoch/runter", L"up and down"},
      {L"Neustart", L"Restart"},
      {L"OK", L"OK"}, {L"Abbruch", L"Cancel"}, {L"Anwenden", L"Apply"}}},
    {CDrehzahlQuelleVCODlg::kTemplateId,
     {{L"Drehzahl-Erfassung aus Analogwert", L"Speed from vco source"},
      {L"Sensor-Kanal:", L"Signal source:"},
      {L"Skalierungsfaktor (Wert 1 = x UpM)", L"Scale factor (value 1 = x rpm)"},
      {L"Analogwert ist Drehzahl in", L"Sensor value is speed in"},
      {L"UpM", L"rpm"}, {L"Hz", L"Hz"},
      {L"Aufl\u00f6sung f\u00fcr Verarbeitung [ms]:", L"Time resolution for output (in ms):"},
      {L"(Dieser Skalierungsfaktor wird zus\u00e4tzlich zum normalen Kalibrierfaktor dieses Sensors angewandt.)",
       L"(This scale factor is applied in addition to the normal calibration factor for this signal.)"},
      {L"OK", L"OK"}, {L"Abbruch", L"Cancel"}, {L"Anwenden", L"Apply"}}},
};
// clang-format on

TEST(VarnockWindowLanguageTest, EachSettingsTemplateReadsInGermanAndInEnglish) {
    // Each pair holds the German text first and the English second. Pairs such as OK or Hz read
    // the same in both languages, so only the differing ones can show that a template came in the
    // wrong language.
    ExpectBothLanguages(VarnockUiDLL.hResource, kWindows);
}

// Loads each string table entry twice, once under each language, and compares it with its half of
// the pair. The text is looked up at the time of the call, so the language object has to exist
// before VarnockLoadString runs.
TEST(VarnockWindowLanguageTest, TheGapSourcesCheckAndThePulsesTipFollowTheLanguage) {
    struct Text {
        unsigned id;
        Pair pair;
    };
    std::vector<Text> const texts = {
        {varnock_text::GeneratedZeroDegreeSignal,
         {L"Erzeugtes 0\u00b0-Drehzahlsignal:", L"Generated 0\u00b0 speed signal:"}},
        {varnock_text::PulsesPerRevolutionTip,
         {L"Pulse pro Umdrehung, die die Drehzahlquelle liefert (vervollst\u00e4ndigt)",
          L"Number of pulses per revolution from speed source"}},
    };
    for (Text const& text : texts) {
        {
            // The inner block ends the German setting before the English one is made, so the two
            // never overlap within a turn.
            ResourceLanguage const german(LANG_GERMAN);
            EXPECT_EQ(std::wstring(VarnockLoadString(text.id).GetString()), text.pair.german);
        }
        // Lasts to the end of the turn, so it is gone before the next entry starts again in
        // German.
        ResourceLanguage const english(LANG_ENGLISH);
        EXPECT_EQ(std::wstring(VarnockLoadString(text.id).GetString()), text.pair.english);
    }
}

// The settings windows titled "<name> Settings" read the title from the string table, in the
// language the program runs in.
using varnocktest::VarnockWindowsTest;

// Opens three kinds of settings window, each in German and in English, and compares the caption
// with the module's name plus the language's suffix. That makes six modules, each with a window of
// its own.
TEST_F(VarnockWindowsTest, SettingsWindowsAreTitledInTheProgramsLanguage) {
    // Set once before the first module is made, so the same level holds for all six windows.
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 2, 0);
    struct Window {
        char const* what;
        std::function<CWnd*(CString const& name)> open;
    };
    // Each opener makes a module under the given name, opens its settings and returns the window
    // found for that module. The loop below can then treat the three kinds alike, although each
    // has its own lookup function. To cover another kind, add an entry here; what only labels a
    // failure.
    std::vector<Window> const windows = {
        {"control value",
         [&](CString const& name) -> CWnd* {
             auto* module = Child<CFueGroeZeit>(name);
             module->OpenSettingsDialog();
             return varnockui::OptionsWindowOf(*module);
         }},
        {"display",
         [&](CString const& name) -> CWnd* {
             auto* module = Child<CFueGroeAnzeiger>(name);
             module->OpenSettingsDialog();
             return varnockui::DisplaySettingsWindowOf(*module);
         }},
        {"camshaft",
         [&](CString const& name) -> CWnd* {
             auto* module = Child<CDrehzahlNockenwelleNp>(name);
             module->OpenSettingsDialog();
             return varnockui::CamshaftWindowOf(*module);
         }},
    };
    // Counts across both loops, so no name comes twice: the control value gets Value1 and Value2,
    // the display Value3 and Value4, the camshaft Value5 and Value6. The loop neither removes
    // modules nor closes windows, so earlier ones may still be there when the next is made.
    int n = 0;
    for (Window const& window : windows)
        for (bool german : {true, false}) {
            CString const name = CString(L"Value") + CString(std::to_wstring(++n).c_str());
            CString caption;
            {
                // Has to cover the opening, the message handling and the reading of the title, as
                // the title text is chosen while the window is being set up. The caption is
                // declared outside this block so that it can be compared after the language
                // setting has ended.
                ResourceLanguage const language(german ? LANG_GERMAN : LANG_ENGLISH);
                CWnd* shown = window.open(name.GetString());
                // Fatal, because shown is dereferenced just below. Leaving the test here still
                // ends the language setting, as its destructor runs on return.
                ASSERT_NE(shown, nullptr) << window.what;
                // Lets messages queued by the opening run before the title is read.
                platform::ui::PumpPending();
                shown->GetWindowText(caption);
            }
            // The suffix brings its own leading space. On the third turn, the display in German,
            // the caption must be "Value3 Einstellungen"; on the fourth, in English, "Value4
            // Settings".
            EXPECT_EQ(caption, name + (german ? L" Einstellungen" : L" Settings")) << window.what;
        }
}

}  // namespace
