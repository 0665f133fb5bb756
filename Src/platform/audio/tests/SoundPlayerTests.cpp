// Background sounds on ALSA's null device behind its file plug-in: a sound plays to its end,
// a new sound cuts the running one, and a device that cannot be opened counts as failed.
#include "platform/audio/SoundPlayer.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

using platform::audio::Sound;
using platform::audio::SoundPlayer;

namespace {

std::string SoundPlayerConfiguration(std::string const& out) {
    return "pcm.tofile { type file slave { pcm { type null } } file \"" + out + "\" format \"raw\" }\n";
}

Sound SoundOf(size_t frames, int16_t value) {
    Sound sound;
    sound.samples.assign(frames, value);
    return sound;
}

}  // namespace

TEST(SoundPlayer, ASoundPlaysToItsEndInTheBackground) {
    platform::testing::TempFolder folder("sound");
    std::string const out = (folder.Path() / "out.raw").string();
    {
        SoundPlayer player("tofile", SoundPlayerConfiguration(out));
        Sound sound;
        for (int i = 0; i < 3000; ++i)
            sound.samples.push_back(int16_t(i * 11 - 16000));
        Sound const played = sound;
        player.Play(std::move(sound));
        ASSERT_TRUE(player.WaitUntilQuiet(std::chrono::seconds(10)));
        SoundPlayer::Counts const counts = player.Tally();
        EXPECT_EQ(counts.started, 1u);
        EXPECT_EQ(counts.finished, 1u);
        EXPECT_EQ(counts.cut, 0u);
        EXPECT_EQ(counts.failed, 0u);
        std::ifstream written(out, std::ios::binary);
        std::string const bytes((std::istreambuf_iterator<char>(written)), {});
        ASSERT_EQ(bytes.size(), 2 * played.samples.size());
        EXPECT_EQ(0, std::memcmp(bytes.data(), played.samples.data(), bytes.size()));
    }
}

TEST(SoundPlayer, ANewSoundCutsTheRunningOne) {
    platform::testing::TempFolder folder("sound");
    // A pipe nobody reads holds the first sound back on the device until the test reads.
    std::string const pipe = (folder.Path() / "out.pipe").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    int const reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    constexpr size_t kLong = 400000;
    constexpr size_t kShort = 1000;
    std::string received;
    {
        SoundPlayer player("tofile", SoundPlayerConfiguration(pipe));
        player.Play(SoundOf(kLong, 1));
        for (int i = 0; i < 1000 && player.Tally().started == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(player.Tally().started, 1u);
        player.Play(SoundOf(kShort, 2));
        char buffer[8192];
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            ssize_t const got = read(reader, buffer, sizeof buffer);
            if (got > 0) {
                received.append(buffer, size_t(got));
                continue;
            }
            if (player.WaitUntilQuiet(std::chrono::milliseconds(20)) || std::chrono::steady_clock::now() > deadline)
                break;
        }
        ASSERT_TRUE(player.WaitUntilQuiet(std::chrono::seconds(5)));
        for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;)
            received.append(buffer, size_t(got));
        SoundPlayer::Counts const counts = player.Tally();
        EXPECT_EQ(counts.started, 2u);
        EXPECT_EQ(counts.cut, 1u);
        EXPECT_EQ(counts.finished, 1u);
    }
    close(reader);
    ASSERT_EQ(received.size() % 2, 0u);
    std::vector<int16_t> samples(received.size() / 2);
    std::memcpy(samples.data(), received.data(), received.size());
    size_t firstCount = 0;
    while (firstCount < samples.size() && samples[firstCount] == 1)
        ++firstCount;
    EXPECT_GT(firstCount, 0u);
    EXPECT_LT(firstCount, kLong) << "the first sound was cut";
    EXPECT_EQ(samples.size() - firstCount, kShort);
    EXPECT_TRUE(std::all_of(samples.begin() + long(firstCount), samples.end(), [](int16_t s) { return s == 2; }));
}

TEST(SoundPlayer, AnUnknownDeviceFailsAndStopWithoutSoundDoesNothing) {
    SoundPlayer player("no-such-device-here");
    player.Stop();
    player.Play(SoundOf(100, 5));
    ASSERT_TRUE(player.WaitUntilQuiet(std::chrono::seconds(5)));
    SoundPlayer::Counts const counts = player.Tally();
    EXPECT_EQ(counts.failed, 1u);
    EXPECT_EQ(counts.started, 0u);
    EXPECT_FALSE(player.LastError().empty());
}
