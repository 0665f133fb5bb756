// The traffic-light module's end-of-test sound on ALSA's null device behind its file plug-in:
// played at a refresh when switched on, never for refresh -1, at once when switched on from the
// menu, and written in the sound's format (checked with Python's wave module).
#include "../AmpelModulTestSupport.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace verdantest {

TEST_F(AmpelModulTest, SoundAtRefreshWhenSwitchedOnButNeverForMinusOne) {
    TempFolder folder;
    std::string const wav = (folder.Path() / "sound.wav").string();
    verdan::SetAmpelSoundOutput("ampelfile", "pcm.ampelfile { type file slave { pcm { type null } } file \"" + wav +
                                                 "\" format \"wav\" }\n");
    SetApplication(L"Ampel-NurAkustik", 0);
    Load("");
    Build();
    Command(mcInsertCandidate, 0);
    Command(mcRefreshReport, 0);
    EXPECT_EQ(verdan::WaitForAmpelSound().started, 0u) << "switched off by default";
    m_ampel->ProcessContextMenu(CAmpelModul::menuPlaySound);
    EXPECT_TRUE(m_ampel->PlaySoundOn());
    verdan::AmpelSoundTally tally = verdan::WaitForAmpelSound();
    EXPECT_EQ(tally.started, 1u) << "played at once when switched on";
    EXPECT_EQ(tally.failed, 0u);
    Command(mcRefreshReport, -1);
    EXPECT_EQ(verdan::WaitForAmpelSound().started, 1u);
    Command(mcRefreshReport, 3);
    tally = verdan::WaitForAmpelSound();
    EXPECT_EQ(tally.started, 2u);
    EXPECT_EQ(tally.finished + tally.cut, 2u);
    m_ampel->ProcessContextMenu(CAmpelModul::menuPlaySound);
    Command(mcRefreshReport, 3);
    EXPECT_EQ(verdan::WaitForAmpelSound().started, 2u);

    std::string output;
    int const code = platform::testing::RunPythonScript(
        "import sys, wave\n"
        "with wave.open(sys.argv[1], 'rb') as w:\n"
        "    print(w.getnchannels(), w.getframerate(), w.getsampwidth(), w.getnframes() * w.getsampwidth())\n",
        {wav}, output);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(output, "1 22050 2 32738\n");
    verdan::SetAmpelSoundOutput("default", "");
}

TEST(AmpelSound, TheLibrarysSoundHasItsSize) {
    std::vector<int16_t> const samples = verdan::AmpelSoundSamples();
    EXPECT_EQ(samples.size() * 2, 32738u);
    EXPECT_NE(*std::max_element(samples.begin(), samples.end()), 0);
}

}  // namespace verdantest
