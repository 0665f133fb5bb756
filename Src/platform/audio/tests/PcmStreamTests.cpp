// The sound-card stream without a sound card: ALSA's file plug-in over its null plug-in reads
// the capture data from a raw file the test wrote and writes played data into another.
#include "platform/audio/PcmStream.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using platform::audio::Direction;
using platform::audio::PcmStream;

namespace {

std::string PcmTestConfiguration(std::string const& in, std::string const& out) {
    return "pcm.fromfile { type file slave { pcm { type null } } file \"" + out + "\" infile \"" + in +
           "\" format \"raw\" }\n";
}

}  // namespace

TEST(PcmStream, CaptureReadsTheFileAndPlaybackWritesIt) {
    platform::testing::TempFolder folder("pcm");
    std::string const in = (folder.Path() / "in.raw").string();
    std::string const out = (folder.Path() / "out.raw").string();
    std::vector<int16_t> samples(2 * 4096);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(i * 7 - 20000);
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<char const*>(samples.data()), long(2 * samples.size()));

    PcmStream capture;
    ASSERT_TRUE(capture.Open("fromfile", Direction::Capture, PcmTestConfiguration(in, "/dev/null")))
        << capture.LastError();
    EXPECT_TRUE(capture.Supports(44100, 2));
    ASSERT_TRUE(capture.Configure(44100, 2, 1024)) << capture.LastError();
    std::vector<int16_t> read(2 * 2048);
    ASSERT_EQ(capture.Read(read.data(), 2048), 2048);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), samples.begin()));
    ASSERT_EQ(capture.Read(read.data(), 2048), 2048);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), samples.begin() + 2 * 2048));
    capture.Close();
    EXPECT_FALSE(capture.IsOpen());
    EXPECT_EQ(capture.Read(read.data(), 1), -1);

    PcmStream playback;
    ASSERT_TRUE(playback.Open("fromfile", Direction::Playback, PcmTestConfiguration(in, out))) << playback.LastError();
    ASSERT_TRUE(playback.Configure(48000, 2, 512));
    EXPECT_EQ(playback.Write(samples.data(), 4096), 4096);
    playback.Close();
    std::ifstream written(out, std::ios::binary);
    std::string const bytes((std::istreambuf_iterator<char>(written)), {});
    ASSERT_EQ(bytes.size(), 2 * samples.size());
    EXPECT_EQ(std::memcmp(bytes.data(), samples.data(), bytes.size()), 0);
}

TEST(PcmStream, UnknownDevicesAndBadConfigurationsAreRefused) {
    PcmStream stream;
    EXPECT_FALSE(stream.Open("no-such-device-here", Direction::Capture, "pcm.x { type null }\n"));
    EXPECT_FALSE(stream.Open("x", Direction::Capture, "pcm.x { type"));
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_FALSE(stream.Configure(44100, 2, 1024));
    EXPECT_FALSE(stream.LastError().empty());
}

TEST(PcmStream, DeviceListHasNoNullDevice) {
    for (auto direction : {Direction::Capture, Direction::Playback})
        for (auto const& device : platform::audio::ListDevices(direction))
            EXPECT_NE(device.id, "null");
}

// A channel volume of 0 to 65535 on a control's range, rounded to the nearest step, and back.
TEST(PcmStream, VolumeScalesOntoTheControlsRange) {
    struct Case {
        unsigned value;
        long minimum;
        long maximum;
        long raw;
        unsigned back;
    } const cases[] = {
        {0, 0, 87, 0, 0},
        {65535, 0, 87, 87, 65535},
        {32768, 0, 87, 44, 33144},
        {64512, 0, 31, 31, 65535},
        {1024, 0, 31, 0, 0},
        {65535, -6400, 0, 0, 65535},
        {0, -6400, 0, -6400, 0},
        {32767, -6400, 0, -3200, 32768},
        {70000, 0, 100, 100, 65535},
        {500, 5, 5, 5, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.value);
        long const raw = platform::audio::VolumeToControl(c.value, c.minimum, c.maximum);
        EXPECT_EQ(raw, c.raw);
        EXPECT_EQ(platform::audio::VolumeFromControl(raw, c.minimum, c.maximum), c.back);
    }
    EXPECT_EQ(platform::audio::VolumeFromControl(200, 0, 100), 65535u) << "above the range";
}

// A device without a card (here a null plug-in) has no volume control: refused with a reason.
TEST(PcmStream, DeviceWithoutCardHasNoVolume) {
    PcmStream stream;
    unsigned left = 7;
    unsigned right = 7;
    EXPECT_FALSE(stream.GetVolume(left, right)) << "not open";
    ASSERT_TRUE(stream.Open("x", Direction::Playback, "pcm.x { type null }\n"));
    EXPECT_FALSE(stream.GetVolume(left, right));
    EXPECT_FALSE(stream.LastError().empty());
    EXPECT_EQ(left, 7u);
    EXPECT_FALSE(stream.SetVolume(1000, 1000));
    stream.Close();
}
