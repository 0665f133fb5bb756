// The sound-card input in a headless module tree, without a sound card: its device is ALSA's
// file plug-in over the null plug-in, reading a tone the numpy reference wrote. The module sits
// below a thread head; a tap wire on the same head keeps what the module sends.

#include "SondrelTestSupport.h"
#include "TessilTestSupport.h"

#include "audio/SoundCardInput.h"

#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

using namespace tessiltest;

// One sent block as the tap saw it.
struct SoundCardBlock {
    unsigned channels = 0;
    int frames = 0;
    int begin = 0;
    float origin = -1.0f;
    float delta = 0.0f;
    std::vector<int> ids;
    std::vector<int> kinds;
    std::vector<std::wstring> units;
    std::vector<float> samples;
};

using platform::testing::ReadBytesAs;

class SoundCardInputTree : public ::testing::Test {
protected:
    void SetUp() override {
        m_tone = (m_folder.Path() / "tone.raw").string();
        m_expected = (m_folder.Path() / "expected.f32").string();
        m_deviceIndex = sondrel_test::UseFileCaptureDevice("sondrelcard", m_folder.Path(), m_tone);
    }
    void TearDown() override {
        m_tree.Destroy();
        sondrel_test::ForgetDeviceAndSeas();
    }

    // The tone and the floats expected for it, from the reference.
    void Reference(unsigned frames, std::vector<std::string> const& scales) {
        std::vector<std::string> arguments{m_tone, m_expected, std::to_string(frames)};
        arguments.insert(arguments.end(), scales.begin(), scales.end());
        int code = -1;
        std::string const printed = sondrel_test::RunScript("soundcard_reference.py", arguments, &code);
        ASSERT_EQ(code, 0) << printed;
        std::vector<char> const bytes = ReadBytesAs<std::vector<char>>(m_expected);
        m_reference.resize(bytes.size() / 4);
        std::memcpy(m_reference.data(), bytes.data(), m_reference.size() * 4);
    }

    void Build(bool withHead = true) {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        for (auto const& [key, line] : m_settings)
            sea->SetLine(key.c_str(), line.c_str());
        std::vector<std::pair<std::wstring, std::wstring>> lines;
        wchar_t const* parent = withHead ? L"Head.Modules" : L"Root.Modules";
        if (withHead)
            lines.push_back({L"Root.Modules", L"CThreadHead Head Head"});
        lines.push_back({parent, L"CSoundCardInput Snd Snd"});
        lines.push_back({parent, L"CtInputWire Tap Blocks 17"});
        lines.push_back({L"Snd.Modules", L"CtOutputWire Out Blocks 21"});
        {
            sondrel_test::Reports reports;
            m_tree.Build(lines);
            m_lines = reports.lines;
        }
        m_module = dynamic_cast<CSoundCardInput*>(m_tree.Find(L"Snd"));
        ASSERT_NE(m_module, nullptr);
        auto* tap = dynamic_cast<CtInputWire*>(m_tree.Find(L"Tap"));
        ASSERT_NE(tap, nullptr);
        tap->Connect([this](CTrain const& train) { Keep(train); });
    }

    void Keep(CTrain const& train) {
        CTypedSignal<uint32_t> scratch;
        CTypedSignal<uint32_t> const* signal = FindWagonObject(train, scratch);
        if (signal == nullptr)
            return;
        SoundCardBlock block;
        CDescription const& description = signal->description();
        block.channels = description.YDims();
        block.frames = description.X(0).size();
        block.begin = description.X(0).begin();
        block.origin = description.X(0).origin();
        block.delta = description.X(0).delta();
        for (unsigned k = 0; k < block.channels; ++k) {
            block.ids.push_back(description.Y(k).AppSigId());
            block.kinds.push_back(description.Y(k).kind());
            block.units.push_back(description.Y(k).unit().prefixunit(false).GetString());
        }
        block.samples.resize(signal->samples());
        std::memcpy(block.samples.data(), signal->begin(), block.samples.size() * 4);
        std::lock_guard<std::mutex> guard(m_lock);
        m_blocks.push_back(std::move(block));
    }
    size_t BlockCount() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_blocks.size();
    }
    std::vector<SoundCardBlock> Blocks() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_blocks;
    }
    void Command(wchar_t const* command) {
        m_tree.Manager().CommandDispatcher()->ProcessCommand(command, 0, nullptr, L"");
    }
    bool Running() { return CSeaBase::MessagesSea()->LookupGetBool(L"SoundCardInputRunning", 0, false); }
    std::wstring Format(unsigned rate, unsigned block) {
        return std::to_wstring(m_deviceIndex) + L" " + std::to_wstring(rate) + L" " + std::to_wstring(block);
    }

    platform::testing::TempFolder m_folder{"sondrel-soundcard"};
    std::string m_tone;
    std::string m_expected;
    int m_deviceIndex = 0;
    std::vector<float> m_reference;
    std::vector<std::pair<std::wstring, std::wstring>> m_settings;
    std::vector<std::wstring> m_lines;
    Tree m_tree;
    CSoundCardInput* m_module = nullptr;
    std::mutex m_lock;
    std::vector<SoundCardBlock> m_blocks;
};

}  // namespace

// Two and four channels: each sent block is the block recorded before it, scaled per channel.
TEST_F(SoundCardInputTree, ToneArrivesScaledOneBufferLateWithTheSettingsFormat) {
    struct Case {
        bool four;
        std::vector<std::string> scales;
    };
    for (Case const& c : {Case{false, {"94.0", "2.0"}}, Case{true, {"94.0", "2.0", "0.5", "3.25"}}}) {
        SCOPED_TRACE(c.four);
        constexpr unsigned kBlock = 441;
        constexpr unsigned kBlocks = 8;
        Reference(kBlock * kBlocks, c.scales);
        m_settings = {{L"Snd-Autostart", L"1"},
                      {L"Snd-InputFormat", Format(22050, kBlock)},
                      {L"Snd-AusgabeFormat", (L"7 " + std::wstring(c.scales[0].begin(), c.scales[0].end()) + L" 9 " +
                                              std::wstring(c.scales[1].begin(), c.scales[1].end()))}};
        if (c.four)
            m_settings.push_back(
                {L"Snd-AusgabeFormat2", L"1 11 " + std::wstring(c.scales[2].begin(), c.scales[2].end()) + L" 12 " +
                                            std::wstring(c.scales[3].begin(), c.scales[3].end())});
        Build();
        EXPECT_FALSE(Running());
        Command(mcStartAudioSources);
        ASSERT_TRUE(m_module->Recording());
        EXPECT_TRUE(Running());
        // The last recorded buffer waits for a next notification that never comes.
        EXPECT_TRUE(platform::testing::Eventually([&] { return BlockCount() >= kBlocks - 1; }));
        Command(mcRemoveCandidate);
        EXPECT_FALSE(Running());
        EXPECT_FALSE(m_module->Recording());

        // Past the end of its file the plug-in goes on with the null device's frames.
        std::vector<SoundCardBlock> blocks = Blocks();
        ASSERT_GE(blocks.size(), kBlocks - 1);
        blocks.resize(kBlocks - 1);
        unsigned const channels = c.four ? 4 : 2;
        std::vector<int> const ids = c.four ? std::vector<int>{7, 9, 11, 12} : std::vector<int>{7, 9};
        for (size_t b = 0; b < blocks.size(); ++b) {
            SoundCardBlock const& block = blocks[b];
            ASSERT_EQ(block.channels, channels);
            EXPECT_EQ(block.frames, int(kBlock));
            EXPECT_EQ(block.begin, 0);
            EXPECT_EQ(block.origin, 0.0f);
            EXPECT_FLOAT_EQ(block.delta, 1.0f / 22050.0f);
            EXPECT_EQ(block.ids, ids);
            EXPECT_EQ(block.kinds, std::vector<int>(channels, 2));
            ASSERT_EQ(block.samples.size(), kBlock * channels);
            EXPECT_EQ(0, std::memcmp(block.samples.data(), m_reference.data() + b * kBlock * channels,
                                     block.samples.size() * 4))
                << "block " << b;
        }
        // Full scale: +32767 × 2^-15 × 94 and -32768 × 2^-15 × 94 in the first block.
        EXPECT_FLOAT_EQ(blocks[0].samples[3 * channels], 32767.0f / 32768.0f * 94.0f);
        EXPECT_EQ(blocks[0].samples[4 * channels], -94.0f);
        EXPECT_EQ(m_module->DroppedBlocks(), 0u);
        m_tree.Destroy();
        m_blocks.clear();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

// Auto start off, wave playback running, a second start while recording, a refused device.
TEST_F(SoundCardInputTree, StartsOnlyWhenItMay) {
    Reference(441 * 400, {"1.0", "1.0"});
    m_settings = {{L"Snd-InputFormat", Format(22050, 441)}};
    Build();
    Command(mcStartAudioSources);
    EXPECT_FALSE(m_module->Recording());
    EXPECT_FALSE(Running());

    m_module->DialogSettings().autoStart = 1;
    CSeaBase::MessagesSea()->LookupSetBool(L"WavPlaybackRunning", true, 0);
    Command(mcStartAudioSources);
    EXPECT_FALSE(m_module->Recording());
    EXPECT_FALSE(Running());

    CSeaBase::MessagesSea()->LookupSetBool(L"WavPlaybackRunning", false, 0);
    Command(mcStartAudioSources);
    EXPECT_TRUE(m_module->Recording());
    EXPECT_TRUE(Running());
    ASSERT_TRUE(platform::testing::Eventually([&] { return BlockCount() >= 2; }));
    // A second start under the running recording changes nothing of it.
    m_module->DialogSettings().blockLength = 882;
    m_module->DialogSettings().fourChannels = 1;
    EXPECT_FALSE(m_module->StartCapture());
    EXPECT_TRUE(m_module->Recording());
    size_t const before = BlockCount();
    ASSERT_TRUE(platform::testing::Eventually([&] { return BlockCount() >= before + 3; }));
    Command(mcAbortTestRun);
    EXPECT_FALSE(Running());
    for (SoundCardBlock const& block : Blocks()) {
        EXPECT_EQ(block.frames, 441);
        EXPECT_EQ(block.channels, 2u);
    }

    // A device index beyond the list leaves the device unusable: nothing starts.
    m_module->OnDeviceChosen(unsigned(m_deviceIndex + 5));
    EXPECT_FALSE(m_module->StartCapture());
    EXPECT_FALSE(Running());
}

// Without a thread head nothing could be sent: the fault is reported and recording refused.
TEST_F(SoundCardInputTree, WithoutThreadHeadRecordingIsRefusedAndReported) {
    Reference(441 * 4, {"1.0", "1.0"});
    m_settings = {{L"Snd-Autostart", L"1"}, {L"Snd-InputFormat", Format(22050, 441)}};
    Build(false);
    bool reported = false;
    for (std::wstring const& line : m_lines)
        reported = reported || line.find(L"Snd: Must have ThreadHead!") != std::wstring::npos;
    EXPECT_TRUE(reported);
    sondrel_test::Reports reports;
    Command(mcStartAudioSources);
    EXPECT_FALSE(m_module->Recording());
    EXPECT_FALSE(Running());
    ASSERT_FALSE(reports.lines.empty());
    EXPECT_NE(reports.lines.back().find(L"not started"), std::wstring::npos);
}

// Settings: defaults, the settings table's positions, written back at shut-down.
TEST_F(SoundCardInputTree, SettingsAreReadAndWrittenByPosition) {
    Reference(441, {"1.0", "1.0"});
    Build();
    CSoundCardInput::Settings const& s = m_module->DialogSettings();
    EXPECT_EQ(s.autoStart, 0);
    EXPECT_EQ(s.sampleRate, 44100u);
    EXPECT_EQ(s.blockLength, 2205u);
    EXPECT_EQ(s.ids[0], -1);
    EXPECT_EQ(s.ids[3], -1);
    EXPECT_EQ(s.fullScale[2], 1.0f);
    EXPECT_EQ(s.settingsVisible, 1);
    m_tree.Destroy();

    m_settings = {{L"Snd-Autostart", L"1"},
                  {L"Snd-InputFormat", L"3 22050 882"},
                  {L"Snd-AusgabeFormat", L"4 2.5 5 3.5"},
                  {L"Snd-AusgabeFormat2", L"1 6 4.5 7 5.5"}};
    CSeaBase::PreferenceSea()->SetLine(L"Snd-SettingsSichtbar", L"0");
    {
        sondrel_test::Reports reports;  // device 3 does not exist
        Build();
    }
    CSoundCardInput::Settings& t = m_module->DialogSettings();
    EXPECT_EQ(t.autoStart, 1);
    EXPECT_EQ(t.deviceIndex, 3u);
    EXPECT_EQ(t.sampleRate, 22050u);
    EXPECT_EQ(t.blockLength, 882u);
    EXPECT_EQ((std::vector<int>(t.ids, t.ids + 4)), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ((std::vector<float>(t.fullScale, t.fullScale + 4)), (std::vector<float>{2.5f, 3.5f, 4.5f, 5.5f}));
    EXPECT_EQ(t.fourChannels, 1);
    EXPECT_EQ(t.settingsVisible, 0);
    t.ids[2] = 13;
    t.fullScale[3] = 8.0f;
    t.settingsVisible = 1;
    t.deviceIndex = 1;
    m_tree.Destroy();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    EXPECT_EQ(sea->LookupGetInt(L"Snd-AusgabeFormat2", 1, 0), 13);
    EXPECT_EQ(sea->LookupGetFloat(L"Snd-AusgabeFormat2", 4, 0.0f), 8.0f);
    EXPECT_EQ(sea->LookupGetInt(L"Snd-InputFormat", 0, 0), 1);
    EXPECT_EQ(CSeaBase::PreferenceSea()->LookupGetInt(L"Snd-SettingsSichtbar", 0, 0), 1);
}

// The lists and texts of the dialog, without a window.
TEST_F(SoundCardInputTree, DialogListsAndLevelTexts) {
    Reference(441, {"1.0", "1.0"});
    m_settings = {{L"Snd-InputFormat", Format(48000, 2205)}};
    Build();
    // The test device offers 44.1 kHz of the list's rates only.
    CSoundCardInput::Choices const rates = m_module->RateChoices();
    std::vector<unsigned> rateData;
    for (auto const& item : rates.items)
        rateData.push_back(item.data);
    EXPECT_NE(std::find(rateData.begin(), rateData.end(), 44100u), rateData.end());
    EXPECT_EQ(std::find(rateData.begin(), rateData.end(), 48000u), rateData.end());
    EXPECT_EQ(rates.selected, 0);
    EXPECT_EQ(m_module->DialogSettings().sampleRate, 48000u);

    int const ids[4] = {-1, -1, -1, -1};
    m_module->OnListsChanged(44100, 2205, ids);
    CSoundCardInput::Choices const sizes = m_module->BlockSizeChoices();
    std::vector<unsigned> sizeData;
    for (auto const& item : sizes.items)
        sizeData.push_back(item.data);
    EXPECT_EQ(sizeData, (std::vector<unsigned>{1024, 2048, 4096, 882, 2205, 4410}));
    EXPECT_EQ(sizes.selected, 4);
    EXPECT_EQ(sizes.items[4].text, CString(L"2205 (0.050 s)"));
    CSoundCardInput::Choices const rates2 = m_module->RateChoices();
    ASSERT_GE(rates2.selected, 0);
    EXPECT_EQ(rates2.items[size_t(rates2.selected)].text, CString(L"44.100 kHz"));
    // Two equal sizes: the last is selected.
    m_module->OnListsChanged(51200, 1024, ids);
    EXPECT_EQ(m_module->BlockSizeChoices().selected, 3);

    CSoundCardInput::Choices const devices = m_module->DeviceChoices();
    ASSERT_EQ(devices.items.size(), size_t(m_deviceIndex + 1));
    EXPECT_EQ(devices.items.back().text, CString(L"sondrelcard"));
    EXPECT_EQ(devices.selected, m_deviceIndex);

    EXPECT_EQ(CSoundCardInput::FormatLevel(16384.0f / 32768.0f, 94.0f), CString(L" 50% (47.000)"));
    EXPECT_EQ(CSoundCardInput::FormatLevel(16383.0f / 32768.0f, 94.0f), CString(L" 49% (46.997)"));
    m_module->RefreshUnitTexts();
    EXPECT_TRUE(m_module->UnitText(0).IsEmpty());
}

// Each output channel carries the unit of its application signal; one without a record keeps the
// default unit.
TEST_F(SoundCardInputTree, OutputChannelsTakeTheUnitsOfTheirApplicationSignals) {
    CQtParamInstance parameters(nullptr);
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(
        CString(platform::testing::TreePath("Src/Dunmere/testdata/complete.lake").c_str())));
    ASSERT_TRUE(parameters.ReadTablesFromCandidateLake());
    Reference(441 * 4, {"1.0", "1.0", "1.0", "1.0"});
    m_settings = {{L"Snd-InputFormat", Format(22050, 441)},
                  {L"Snd-AusgabeFormat", L"21 1.0 20 1.0"},
                  {L"Snd-AusgabeFormat2", L"1 12 1.0 99 1.0"}};
    Build();
    ASSERT_TRUE(m_module->StartCapture());
    EXPECT_TRUE(platform::testing::Eventually([&] { return BlockCount() >= 1; }));
    m_module->StopCapture();
    auto const unitOf = [&](int id) {
        return std::wstring(parameters.AppSignalProperty().find(QIdx1(id))->second.Unit().prefixunit(false));
    };
    CDescription fresh;
    fresh.YDims(1);
    std::wstring const defaultUnit = fresh.Y(0).unit().prefixunit(false).GetString();
    std::vector<SoundCardBlock> const blocks = Blocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].units, (std::vector<std::wstring>{L"m/s\u00B2", unitOf(20), unitOf(12), defaultUnit}));
    m_module->RefreshUnitTexts();
    EXPECT_EQ(std::wstring(m_module->UnitText(0)), L"m/s\u00B2");
    EXPECT_TRUE(m_module->UnitText(3).IsEmpty());
    m_tree.Destroy();
    parameters.PurgeTables();
    CParameterLake::Lake().clear();
}
