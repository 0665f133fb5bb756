// The small player's state: duration texts, channel lists, buttons, and a file played through
// ALSA's file plug-in with the loop.

#include "SondrelTestSupport.h"

#include "audio/SimplePlayer.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(SimplePlayer, DurationTexts) {
    EXPECT_EQ(CSimplePlayer::DurationText(99500), CString(L" 99.50 s"));
    EXPECT_EQ(CSimplePlayer::DurationText(100000), CString(L"1 min 40 sec"));
    EXPECT_EQ(CSimplePlayer::DurationText(3661000), CString(L"1:01:01"));
}

TEST(SimplePlayer, MonoFileButtonsAndTheLoopThroughTheDevice) {
    platform::testing::TempFolder folder("sondrel-simple");
    std::string const silence = (folder.Path() / "silence.raw").string();
    std::ofstream(silence, std::ios::binary).write("\0\0\0\0", 4);
    sondrel_test::UseFileCaptureDevice("sondrelsimple", folder.Path(), silence);
    CString const path = folder.File("mono.wav");
    {
        CAudioFile file;
        file.SetWaveFormatInt(1, 8000, 2);
        file.SetMetaBasics(L"Getriebe 7", L"SN-12", L"Bench A");
        file.SetMetaComment(L"eins;zwei;drei");
        std::vector<char> const samples = sondrel_test::PatternBytes("int16", 1, 2000);
        ASSERT_TRUE(file.OpenForRecord(path));
        ASSERT_TRUE(file.WriteFormatHeader());
        file.Write(samples.data(), unsigned(samples.size()));
        file.Close(false);
    }
    CSimplePlayer player;
    player.Player().SelectDevice(unsigned(player.Player().NumDevices() - 1));
    EXPECT_EQ(player.CurrentState(), CSimplePlayer::stNoFile);
    EXPECT_FALSE(player.KnoepfeSchalten().start.enabled);
    EXPECT_TRUE(player.KnoepfeSchalten().stop.checked);
    ASSERT_TRUE(player.WavDateiCheck(path));
    EXPECT_EQ(player.CurrentState(), CSimplePlayer::stStopped);
    std::vector<CString> const items = player.KanalCombosBauen();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], CString(L"(mute)"));
    EXPECT_EQ(items[1], CString(L"Channel 1"));
    EXPECT_EQ(player.LeftOutput(), 1);
    EXPECT_EQ(player.RightOutput(), 1);
    EXPECT_NE(player.Info().Find(L"Mono."), -1);
    // The comment's parts on lines of their own, or as it stands without the maker's marker.
    CAudioFile probe;
    ASSERT_TRUE(probe.OpenGetInfos(path, 0));
    wchar_t const* const comment =
        probe.BrenloMetadata() ? L"\r\nComment:\r\neins;\r\nzwei;\r\ndrei" : L"\r\nComment: eins;zwei;drei";
    EXPECT_NE(player.Info().Find(comment), -1) << sondrel_test::Utf8(player.Info());
    CSimplePlayer::Buttons const stopped = player.KnoepfeSchalten();
    EXPECT_TRUE(stopped.start.enabled && !stopped.start.checked && stopped.stop.checked && !stopped.pause.enabled);
    // A file that does not open is shown in a box and changes nothing.
    {
        sondrel_test::Reports reports;
        CString const info = player.Info();
        EXPECT_FALSE(player.WavDateiCheck(folder.File("missing.wav")));
        EXPECT_EQ(reports.boxes.size(), 1u);
        EXPECT_EQ(player.Info(), info);
        EXPECT_EQ(player.CurrentState(), CSimplePlayer::stStopped);
        EXPECT_EQ(player.KanalCombosBauen().size(), 2u) << "the mono file stays open";
    }

    player.SetLoop(true);
    player.OnStart();
    // 2000 frames at 8 kHz: a quarter second per pass; the loop starts it again.
    EXPECT_TRUE(platform::testing::Eventually([&] { return player.CurrentState() == CSimplePlayer::stPlaying; }));
    CSimplePlayer::Buttons const playing = player.KnoepfeSchalten();
    EXPECT_TRUE(playing.start.checked && playing.pause.enabled && !playing.listsEnabled);
    player.OnStop();
    EXPECT_FALSE(player.Loop());
    EXPECT_TRUE(platform::testing::Eventually([&] { return !player.Player().IsPlaying(); }));
    EXPECT_EQ(player.CurrentState(), CSimplePlayer::stStopped);
    CAudioDevice::SetSettingsDevice({});
}
