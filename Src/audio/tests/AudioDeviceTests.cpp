// The wave devices without a sound card: the device of the settings is ALSA's file plug-in over
// its null plug-in, which reads the capture data from a raw file the test wrote.
#include "audio/AudioDevice.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <mutex>
#include <vector>

namespace {

// Each test gets its own temporary folder, a settings device whose capture comes from in.raw and
// whose playback goes to out.raw, and a hook that collects message boxes. The settings device and
// the hook are global to the process, so TearDown has to undo both.
class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_in = (m_folder.Path() / "in.raw").string();
        m_out = (m_folder.Path() / "out.raw").string();
        CAudioDevice::SetSettingsDevice("sondreltest",
                                        "pcm.sondreltest { type file slave { pcm { type null } } file \"" + m_out +
                                            "\" infile \"" + m_in + "\" format \"raw\" }\n");
        // The hook answers IDOK at once, so no dialog can stop the run, and keeps the text for the
        // checks on m_boxes.
        platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_boxes.emplace_back(text.GetString());
            return IDOK;
        });
    }
    // The hook holds a pointer to this fixture and must be gone before the fixture is destroyed.
    void TearDown() override {
        CAudioDevice::SetSettingsDevice({});
        platform::SetMessageBoxHook({});
    }
    // A stereo tone of `frames` frames into the capture file.
    std::vector<int16_t> WriteTone(unsigned frames) {
        std::vector<int16_t> samples(2 * frames);
        // The left channel climbs by 97 per frame from -15000, the right one is minus half of it:
        // frame 0 is (-15000, 7500), frame 1 is (-14903, 7451). The left values repeat after 30000
        // frames at the earliest, far beyond the 7040 frames used here, so a lost or swapped block
        // cannot pass unnoticed.
        for (unsigned f = 0; f < frames; ++f) {
            samples[2 * f] = int16_t((f * 97) % 30000 - 15000);
            samples[2 * f + 1] = int16_t(-samples[2 * f] / 2);
        }
        // The stream is a temporary: it closes at the end of the statement, so the data is in the
        // file before a device opens it.
        std::ofstream(m_in, std::ios::binary)
            .write(reinterpret_cast<char const*>(samples.data()), long(2 * samples.size()));
        return samples;
    }
    // The settings device is the last in the list, behind whatever the machine itself offers. An
    // ASSERT in here leaves just this helper, not the test that called it.
    template <class Device>
    void SelectTestDevice(Device& device) {
        ASSERT_GT(device.NumDevices(), 0);
        ASSERT_TRUE(device.SelectDevice(unsigned(device.NumDevices() - 1)));
    }

    platform::testing::TempFolder m_folder{"sondrel-device"};
    std::string m_in;
    std::string m_out;
    std::vector<std::wstring> m_boxes;
};

}  // namespace

TEST_F(AudioDeviceTest, RecordedBlocksArriveOneBufferLateInTheirOrder) {
    // Eight blocks of 880 stereo frames, two more than the test collects, so all six compared
    // blocks lie inside the file.
    std::vector<int16_t> const tone = WriteTone(880 * 8);
    CAudioInputDevice device;
    SelectTestDevice(device);
    EXPECT_TRUE(device.SupportsRate(44100, true));
    EXPECT_FALSE(device.SupportsRate(48000, true));
    EXPECT_EQ(device.DeviceName(), CString(L"sondreltest"));
    ASSERT_TRUE(device.Open(nullptr));
    EXPECT_EQ(device.TakeBlock(nullptr), 0);

    std::mutex lock;
    std::vector<std::vector<short>> blocks;
    int announced = 0;
    ASSERT_TRUE(device.Start([&] {
        // The callback and the waiting loop below share blocks and announced, so both take the
        // lock. A TakeBlock that yields no samples counts as an announcement but stores nothing.
        std::lock_guard<std::mutex> guard(lock);
        ++announced;
        std::vector<short> block(2 * 880);
        int const samples = device.TakeBlock(block.data());
        if (samples > 0 && blocks.size() < 6)
            blocks.push_back(block);
    }));
    for (int i = 0; i < 2000; ++i) {
        {
            // The guard lives in its own scope, so the lock is free again during the sleep and the
            // callback can go on. The loop gives up after 2000 rounds of at least a millisecond.
            std::lock_guard<std::mutex> guard(lock);
            if (blocks.size() >= 6)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stop is called before the lock is taken: a callback still under way needs the lock to
    // finish.
    device.Stop();
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_EQ(blocks.size(), 6u);
    // The first announcement finds nothing ready: each takes the block before its own.
    EXPECT_GE(announced, 7);
    // Block b starts at sample b * 1760 of the tone, for example block 2 at 3520.
    for (size_t b = 0; b < blocks.size(); ++b)
        EXPECT_TRUE(std::equal(blocks[b].begin(), blocks[b].end(), tone.begin() + long(b * 2 * 880))) << b;
    EXPECT_EQ(device.TakeBlock(nullptr), 0);
    EXPECT_EQ(device.Close(), 1);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AudioDeviceTest, PlayedBlocksReachTheDevice) {
    std::vector<int16_t> const tone = WriteTone(880);
    CAudioOutputDevice device;
    SelectTestDevice(device);
    EXPECT_EQ(device.PlayBlock(tone.data(), 3520), 0);
    ASSERT_TRUE(device.Open(nullptr));
    EXPECT_FALSE(device.Open(nullptr));
    // 3521 bytes are one more than the buffer takes and no whole number of 4-byte frames. This
    // call and the empty one must queue nothing, which the exact file size of 3520 bytes confirms
    // further down.
    EXPECT_EQ(device.PlayBlock(tone.data(), 3521), 0);
    EXPECT_EQ(device.PlayBlock(tone.data(), 0), 0);
    EXPECT_GE(device.PlayBlock(tone.data(), 3520), 1);
    int closed = 0;
    // Close is repeated until it answers 1. Reading the output file earlier could find it
    // incomplete.
    for (int i = 0; i < 2000 && closed != 1; ++i) {
        closed = device.Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(closed, 1);
    std::ifstream written(m_out, std::ios::binary);
    std::vector<char> const bytes((std::istreambuf_iterator<char>(written)), {});
    ASSERT_EQ(bytes.size(), 3520u);
    EXPECT_EQ(std::memcmp(bytes.data(), tone.data(), 3520), 0);
    // The file device has no volume control: the level is stored, the answer says it was not set.
    EXPECT_EQ(device.SetVolumeLevel(100), 0);
    // The level is held twice in one number, in the low and in the high 16 bits, with 64512 in
    // each for level 100.
    EXPECT_EQ(device.Volume(), 64512ul | (64512ul << 16));
    EXPECT_EQ(device.ReadVolume(), 0);
    EXPECT_EQ(device.Volume(), 64512ul | (64512ul << 16)) << "kept when it cannot be read";
    EXPECT_EQ(device.WriteVolume(), 0);
    EXPECT_FALSE(device.IsOpen()) << "closed again";
}

TEST_F(AudioDeviceTest, SelectionPeaksAndBufferSizes) {
    CAudioInputDevice device;
    // NumDevices() is one past the last valid index. The refusal comes without a message box, and
    // with no device selected Open fails as well.
    EXPECT_FALSE(device.SelectDevice(unsigned(device.NumDevices())));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(device.Open(nullptr));
    // Buffer sizes follow from 4 bytes per stereo frame: 880 * 4 = 3520 by default, 441 * 4 = 1764
    // after the change, and half a second at 22050 Hz is 11025 frames.
    EXPECT_EQ(device.BufferBytes(), 3520);
    device.SetRateAndBufferFrames(22050, 441);
    EXPECT_EQ(device.BufferBytes(), 1764);
    device.SetBufferSeconds(0.5f);
    EXPECT_EQ(device.BufferFrames(), 11025);
    // Three interleaved stereo frames. Channel 0 holds 100, -300 and 200, so its peak is the
    // magnitude 300; channel 1 holds 0, 5 and 0. Full scale is 32768.
    short const samples[] = {100, 0, -300, 5, 200, 0};
    EXPECT_FLOAT_EQ(device.PeakLevel(samples, 3, 0), 300.0f / 32768.0f);
    EXPECT_FLOAT_EQ(device.PeakLevel(samples, 3, 1), 5.0f / 32768.0f);

    // The settings must change before the output device is created, so that its list ends with the
    // new entry.
    CAudioDevice::SetSettingsDevice("plain", "pcm.plain { type null }\n");
    CAudioOutputDevice output;
    // The null device takes every format: it is usable.
    EXPECT_TRUE(output.SelectDevice(unsigned(output.NumDevices() - 1)));
}
