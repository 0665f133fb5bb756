// The wave player in a headless module tree: below a thread head, its output wire feeding a tap
// on the same head that keeps every block with the time it came. A recording stand-in for the
// command centre keeps the flow-control commands and the replay's dispatcher commands.

#include "SondrelTestSupport.h"
#include "TessilTestSupport.h"

#include "audio/AudioFilePlayer.h"
#include "audio/MonitorModule.h"
#include "audio/WavPlayer.h"

#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

using namespace tessiltest;
using Clock = std::chrono::steady_clock;

// A command the stand-in received, with the number of blocks sent before it.
struct FlowCall {
    std::wstring command;
    long number = 0;
    long data = 0;
    std::wstring text;
    size_t blocksBefore = 0;
    bool operator==(FlowCall const& o) const {
        return command == o.command && number == o.number && data == o.data && text == o.text;
    }
};

std::ostream& operator<<(std::ostream& out, FlowCall const& c) {
    return out << sondrel_test::Utf8(CString(c.command.c_str())) << "(" << c.number << ", " << c.data << ", \""
               << sondrel_test::Utf8(CString(c.text.c_str())) << "\")";
}

FlowCall Flow(long code, long parameter = 0, std::wstring text = L"") {
    return {mcWaveAblaufsteuerKommando, code, parameter, std::move(text)};
}

struct Block {
    Clock::time_point time;
    unsigned channels = 0;
    int frames = 0;
    float delta = 0.0f;
    std::vector<int> ids;
    std::vector<float> samples;
};

class CommandCentreStandIn : public CCommandDispatcherClient {
public:
    // The command's name comes as the registration's user data.
    long OnCommand(unsigned long number, void const* data, wchar_t const* text, void const* command) {
        std::lock_guard<std::mutex> guard(*lock);
        calls.push_back({static_cast<wchar_t const*>(command), long(number), long(reinterpret_cast<intptr_t>(data)),
                         text ? text : L"", blocks != nullptr ? blocks->size() : 0});
        return 0;
    }
    std::mutex* lock = nullptr;
    std::vector<Block>* blocks = nullptr;
    std::vector<FlowCall> calls;
};

// The fixture file: channels of one format with calibration and scale factors.
struct FixtureFile {
    std::string kind = "int16";
    unsigned channels = 2;
    unsigned frames = 4096;
    unsigned rate = 8000;
    unsigned blockFrames = 512;
    std::vector<float> calib{1.0f, 1.0f};
    std::vector<float> scale{1.0f, 1.0f};
    std::vector<AudioFile::CuePointInfo> cues;
    std::vector<int> dataTypes;    // default 2 (analog)
    std::vector<int> signalTypes;  // default the file object's
    std::vector<int> kinds;        // default 2 (analog coded)
    std::vector<int> signalIds;    // default channel number
    std::vector<char> samples;     // default: the pattern of the kind
};

using platform::testing::ReadBytesAs;

class WavPlayerTree : public ::testing::Test {
protected:
    void TearDown() override {
        m_tree.Destroy();
        sondrel_test::ForgetDeviceAndSeas();
    }

    CString Write(FixtureFile const& f, char const* name) {
        CString const path = m_folder.File(name);
        CAudioFile file;
        if (f.kind == "float")
            file.SetWaveFormatFloat(uint16_t(f.channels), f.rate);
        else
            file.SetWaveFormatInt(uint16_t(f.channels), f.rate,
                                  uint16_t(f.kind == "int16"   ? 2
                                           : f.kind == "int24" ? 3
                                                               : 4));
        file.SetMetaBasics(L"Getriebe 7", L"SN-12", L"Bench A");
        file.SetMetaTimestamp(CString(L"2016-03-05.14:07:09"));
        for (unsigned k = 0; k < f.channels; ++k) {
            auto& props = file.ChannelProps(k);
            CString channel;
            channel.Format(L"Kanal %u", k + 1);
            props.SetProps(channel.GetString(), k < f.signalIds.size() ? f.signalIds[k] : int(k + 1),
                           CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
            props.m_calibFactor = k < f.calib.size() ? f.calib[k] : 1.0f;
            props.m_scaleFactor = k < f.scale.size() ? f.scale[k] : 1.0f;
            props.m_dataType = k < f.dataTypes.size() ? f.dataTypes[k] : 2;
            if (k < f.signalTypes.size())
                props.m_signalType = f.signalTypes[k];
            props.m_kind = k < f.kinds.size() ? f.kinds[k] : 2;
        }
        file.SetSrcBlocklen(f.blockFrames);
        for (auto const& cue : f.cues)
            file.AddCuePoint(cue);
        file.AddCueModeName(3, L"Zug");
        EXPECT_TRUE(file.OpenForRecord(path));
        EXPECT_TRUE(file.WriteFormatHeader());
        std::vector<char> const samples =
            f.samples.empty() ? sondrel_test::PatternBytes(f.kind, f.channels, f.frames) : f.samples;
        EXPECT_EQ(file.Write(samples.data(), samples.size()), int(samples.size()));
        file.Close(false);
        return path;
    }

    // The reference's floats for the file and its factors.
    std::vector<float> Reference(CString const& path, FixtureFile const& f) {
        std::string const out = (m_folder.Path() / "reference.f32").string();
        std::vector<std::string> arguments{sondrel_test::Utf8(path), out};
        for (unsigned k = 0; k < f.channels; ++k) {
            arguments.push_back(std::to_string(f.calib[k]));
            arguments.push_back(std::to_string(f.scale[k]));
        }
        int code = -1;
        std::string const printed = sondrel_test::RunScript("player_reference.py", arguments, &code);
        EXPECT_EQ(code, 0) << printed;
        std::vector<char> const bytes = ReadBytesAs<std::vector<char>>(out);
        std::vector<float> values(bytes.size() / 4);
        std::memcpy(values.data(), bytes.data(), values.size() * 4);
        return values;
    }

    void Build(std::vector<std::pair<std::wstring, std::wstring>> settings = {},
               std::vector<std::pair<std::wstring, std::wstring>> extra = {}) {
        for (auto const& [key, line] : settings)
            CSeaBase::ApplicationSea()->SetLine(key.c_str(), line.c_str());
        std::vector<std::pair<std::wstring, std::wstring>> lines = {
            {L"Root.Modules", L"CThreadHead Head Head"},
            {L"Head.Modules", L"CWavPlayerModule Player Player"},
            {L"Head.Modules", L"CtInputWire Tap Blocks 17"},
            {L"Player.Modules", L"CtOutputWire Out Blocks 21"}};
        lines.insert(lines.end(), extra.begin(), extra.end());
        m_tree.Build(lines);
        m_player = dynamic_cast<CWavPlayerModuleT*>(m_tree.Find(L"Player"));
        ASSERT_NE(m_player, nullptr);
        auto* tap = dynamic_cast<CtInputWire*>(m_tree.Find(L"Tap"));
        ASSERT_NE(tap, nullptr);
        tap->Connect([this](CTrain const& train) { Keep(train); });
        m_centre.lock = &m_lock;
        m_centre.blocks = &m_blocks;
        CCommandDispatcher* dispatcher = m_tree.Manager().CommandDispatcher();
        for (wchar_t const* command : {mcWaveAblaufsteuerKommando, mcActivateVyrInput, wpWavPlaybackRunning})
            dispatcher->AddClient(command, &m_centre, AsCommandHandler(&CommandCentreStandIn::OnCommand), L"centre",
                                  const_cast<wchar_t*>(command));
    }

    void Keep(CTrain const& train) {
        CTypedSignal<uint32_t> scratch;
        CTypedSignal<uint32_t> const* signal = FindWagonObject(train, scratch);
        if (signal == nullptr)
            return;
        Block block;
        block.time = Clock::now();
        CDescription const& description = signal->description();
        block.channels = description.YDims();
        block.frames = description.X(0).size();
        block.delta = description.X(0).delta();
        for (unsigned k = 0; k < block.channels; ++k)
            block.ids.push_back(description.Y(k).AppSigId());
        block.samples.resize(signal->samples());
        std::memcpy(block.samples.data(), signal->begin(), block.samples.size() * 4);
        std::lock_guard<std::mutex> guard(m_lock);
        m_blocks.push_back(std::move(block));
    }
    std::vector<Block> Blocks() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_blocks;
    }
    std::vector<FlowCall> Calls() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_centre.calls;
    }
    std::vector<FlowCall> FlowCalls() {
        std::vector<FlowCall> flow;
        for (FlowCall const& c : Calls())
            if (c.command == mcWaveAblaufsteuerKommando)
                flow.push_back(c);
        return flow;
    }
    long Remote(int code, CString const& text = CString()) {
        return m_tree.Manager().CommandDispatcher()->ProcessCommand(L"WavPlayerRemoteControl", unsigned(code), nullptr,
                                                                    text);
    }
    bool Published() { return CSeaBase::MessagesSea()->LookupGetBool(wpWavPlaybackRunning, 0, false); }
    // Runs the main thread's messages until the replay was published and withdrawn again.
    bool PlayToEnd() {
        return platform::testing::PumpUntil([&] { return !m_player->Playing() && !Published(); },
                                            std::chrono::seconds(20));
    }

    platform::testing::TempFolder m_folder{"sondrel-player"};
    Tree m_tree;
    CWavPlayerModuleT* m_player = nullptr;
    CommandCentreStandIn m_centre;
    std::mutex m_lock;
    std::vector<Block> m_blocks;
};

}  // namespace

TEST(WavPlayerSpeed, SettingsGiveTheirFactors) {
    float const expected[] = {0.04f, 0.1f, 0.2f, 0.5f, 0.667f, 1.0f, 1.25f, 1.5f, 2.0f, 4.0f};
    for (int setting = -1; setting <= 8; ++setting)
        EXPECT_EQ(CWavPlayerModuleT::SpeedFactorOf(setting), expected[setting + 1]) << setting;
    EXPECT_EQ(CWavPlayerModuleT::SpeedFactorOf(-2), 1.0f);
    EXPECT_EQ(CWavPlayerModuleT::SpeedFactorOf(9), 1.0f);
}

// Swapped 16-bit stereo: each frame's second sample goes first, both times 2^-15 (numpy:
// int16 [16384, -32768, 32767, 1] * 2.0**-15), without the channels' factors.
TEST(WavPlayerConversion, SwappedStereoTakesTheOtherSampleTimesTwoToTheMinus15) {
    CAudioFile file;
    file.SetWaveFormatInt(2, 8000, 2);
    int16_t const samples[] = {16384, -32768, 32767, 1};
    std::vector<uint32_t> out(4);
    CWavPlayerModuleT::ConvertBlock(file, reinterpret_cast<char const*>(samples), 2, true, out.data());
    float values[4];
    std::memcpy(values, out.data(), sizeof values);
    EXPECT_EQ(values[0], -1.0f);
    EXPECT_EQ(values[1], 0.5f);
    EXPECT_EQ(values[2], 3.0517578125e-05f);
    EXPECT_EQ(values[3], 0.999969482421875f);
}

// Every format with its factors: the sent values equal numpy's conversion of the file's bytes,
// block by block; the replay is published at its start and withdrawn at its end.
TEST_F(WavPlayerTree, ReplayedValuesEqualTheReferenceForEveryFormat) {
    Build({{L"Player-AusgabeFormat", L"512 0 -1"}});
    struct Case {
        std::string kind;
        unsigned channels;
        std::vector<float> calib, scale;
    };
    std::vector<Case> const cases = {
        {"int16", 2, {1.0f, 2.0f}, {1.0f, 0.5f}},
        {"int24", 3, {1.0f, 4.0f, 1.0f}, {2.0f, 1.0f, 0.0f}},
        {"int32", 2, {2.0f, 1.0f}, {0.25f, 0.0f}},
        {"float", 4, {1.0f, 2.0f, 0.5f, 1.0f}, {1.0f, 3.0f, 1.0f, 0.0f}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        FixtureFile f;
        f.kind = c.kind;
        f.channels = c.channels;
        f.frames = 512 * 6 + 100;  // the rest shorter than a block is not sent
        f.calib = c.calib;
        f.scale = c.scale;
        CString const path = Write(f, (c.kind + ".wav").c_str());
        std::vector<float> const reference = Reference(path, f);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_blocks.clear();
            m_centre.calls.clear();
        }
        ASSERT_EQ(Remote(3, path), 1);
        ASSERT_EQ(Remote(2), 1);
        EXPECT_TRUE(Published());
        EXPECT_TRUE(CSeaBase::MessagesSea()->LookupGetBool(wpWavPlaybackNoRecording, 0, false));
        EXPECT_TRUE(CSeaBase::MessagesSea()->LookupGetBool(wpWavPlaybackNoArchive, 0, false));
        EXPECT_TRUE(CSeaBase::MessagesSea()->LookupGetBool(wpWavPlaybackSpeed, 1, false));
        EXPECT_FLOAT_EQ(CSeaBase::MessagesSea()->LookupGetFloat(wpWavPlaybackSpeed, 0, 0.0f), 0.04f);
        ASSERT_TRUE(PlayToEnd());
        for (wchar_t const* name : {wpWavPlaybackNoRecording, wpWavPlaybackNoLearning, wpWavPlaybackNoArchive,
                                    wpWavPlaybackBlockSpsCommands, wpWavPlaybackCalibFromWave})
            EXPECT_FALSE(CSeaBase::MessagesSea()->LookupGetBool(name, 0, true));

        std::vector<Block> const blocks = Blocks();
        ASSERT_EQ(blocks.size(), 6u);
        std::vector<float> sent;
        for (Block const& b : blocks) {
            EXPECT_EQ(b.channels, c.channels);
            EXPECT_EQ(b.frames, 512);
            EXPECT_FLOAT_EQ(b.delta, 1.0f / 8000.0f);
            std::vector<int> ids(c.channels);
            for (unsigned k = 0; k < c.channels; ++k)
                ids[k] = int(k + 1);
            EXPECT_EQ(b.ids, ids);
            sent.insert(sent.end(), b.samples.begin(), b.samples.end());
        }
        ASSERT_LE(sent.size(), reference.size());
        size_t differences = 0;
        for (size_t i = 0; i < sent.size(); ++i) {
            if (std::fabs(sent[i] - reference[i]) > 1e-6f * std::max(1.0f, std::fabs(reference[i])) &&
                differences++ < 5)
                ADD_FAILURE() << "value " << i << ": " << sent[i] << " != " << reference[i];
        }
        EXPECT_EQ(differences, 0u);

        // Input stepped back at the start and returned at the end; the replay's own command too.
        std::vector<FlowCall> other;
        for (FlowCall const& call : Calls())
            if (call.command != mcWaveAblaufsteuerKommando)
                other.push_back(call);
        std::vector<FlowCall> const expected = {{mcActivateVyrInput, 0, 0, L""},
                                                {wpWavPlaybackRunning, 1, 0, L""},
                                                {wpWavPlaybackRunning, 0, 0, L""},
                                                {mcActivateVyrInput, 1, 0, L""}};
        EXPECT_EQ(other, expected);
    }
}

// 32-bit words of coded channels (data type 3 and above) pass unchanged.
TEST_F(WavPlayerTree, CodedChannelsOfIntegerFilesPassAsRawWords) {
    Build({{L"Player-AusgabeFormat", L"256 0 -1"}});
    FixtureFile f;
    f.kind = "int32";
    f.frames = 256 * 2;
    f.blockFrames = 256;
    f.dataTypes = {2, 3};
    f.scale = {1.0f, 7.0f};
    CString const path = Write(f, "coded.wav");
    std::vector<char> const bytes = sondrel_test::PatternBytes("int32", 2, f.frames);
    ASSERT_EQ(Remote(3, path), 1);
    ASSERT_EQ(Remote(2), 1);
    ASSERT_TRUE(PlayToEnd());
    std::vector<Block> const blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    for (unsigned b = 0; b < 2; ++b)
        for (unsigned i = 0; i < 256; ++i) {
            uint32_t word;
            std::memcpy(&word, bytes.data() + ((b * 256 + i) * 2 + 1) * 4, 4);
            uint32_t sent;
            std::memcpy(&sent, &blocks[b].samples[i * 2 + 1], 4);
            ASSERT_EQ(sent, word) << b << " " << i;
        }
}

// The time between blocks at the sink is the block duration times the factor of the setting.
TEST_F(WavPlayerTree, BlocksArePacedByTheSpeedFactor) {
    Build();
    FixtureFile f;
    f.frames = 400 * 8;
    CString const path = Write(f, "paced.wav");
    for (int setting : {-1, 2, 4, 7, 8}) {
        SCOPED_TRACE(setting);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_blocks.clear();
        }
        ASSERT_EQ(Remote(3, path), 1);
        // 400 frames at 8 kHz: 50 ms per block.
        m_player->ApplyOptions(400, false, setting, false);
        ASSERT_EQ(Remote(2), 1);
        ASSERT_TRUE(PlayToEnd());
        std::vector<Block> const blocks = Blocks();
        ASSERT_EQ(blocks.size(), 8u);
        std::vector<double> periods;
        for (size_t i = 1; i < blocks.size(); ++i)
            periods.push_back(std::chrono::duration<double, std::milli>(blocks[i].time - blocks[i - 1].time).count());
        std::sort(periods.begin(), periods.end());
        double const median = periods[periods.size() / 2];
        double const expected = std::max(1.0, std::floor(50.0 * CWavPlayerModuleT::SpeedFactorOf(setting)));
        // Never faster than the period, less a tenth and the timer's resolution; later only by
        // what a busy machine's scheduling adds.
        EXPECT_GE(median, expected * 0.9 - 1.0);
        EXPECT_LE(median, expected * 1.1 + 10.0);
    }
}

// A cue list and the switches give exactly this sequence at the command centre, each cue point
// before the block that holds it, the Remove step after the last block.
TEST_F(WavPlayerTree, CuePointsReplayAsFlowControlCommands) {
    struct Case {
        char const* name;
        std::vector<AudioFile::CuePointInfo> cues;
        std::vector<bool> kinds;
        std::wstring autoTypSernr;
        std::vector<FlowCall> expected;
        std::vector<size_t> blocksBefore;  // per expected call; ~0 not checked
    };
    size_t const any = ~size_t(0);
    std::vector<FlowCall> const insert = {Flow(19, 0, L"Bench A"), Flow(1, 3, L"Getriebe 7"), Flow(8, 0, L"SN-12")};
    std::vector<FlowCall> const general = {Flow(1, 0, L"$General")};
    std::vector<FlowCall> const end = {Flow(2), Flow(21, 2)};
    auto join = [](std::initializer_list<std::vector<FlowCall>> parts) {
        std::vector<FlowCall> all;
        for (auto const& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    std::vector<Case> const cases = {
        {"default switches skip measurements",
         {{0, 1, 3}, {300, 2, 1}, {700, 1, 4}, {900, 3, 2}, {1100, 4, 5}, {1500, 5, 7}, {1600, 2, 0}},
         {true, true, false, true, true, true},
         L"",
         join({insert,
               general,
               {Flow(3, 3, L""), Flow(3, 4, L""), Flow(13, 0, L"Diff"), Flow(14, 5, L"Replay SGW/EGW"), Flow(21, 7)},
               end}),
         {any, any, any, any, 0, 2, 3, 4, 5, 8, 8}},
        {"measurements on, steps off",
         {{10, 1, 3}, {300, 2, 1}, {700, 2, 3}, {900, 2, 7}, {1000, 3, 9}},
         {true, false, true, false, true, true},
         L"",
         join({insert, general, {Flow(4), Flow(5), Flow(16)}, end}),
         {any, any, any, any, 1, 2, 3, 8, 8}},
        {"no test cycle: neither insert nor remove",
         {{300, 1, 3}},
         {false, true, true, true, true, true},
         L"",
         join({general, {Flow(3, 3, L"")}, {Flow(21, 2)}}),
         {any, 1, 8}},
        {"no cue points: the inserted object is removed at the end",
         {},
         {true, true, false, true, true, true},
         L"",
         join({insert, general, end}),
         {any, any, any, any, 8, 8}},
        {"overrides: type, empty serial, time stamp from the file",
         {},
         {true, true, false, true, true, true},
         L"1 \"Typ X\" 1 \"\" 1",
         join({{Flow(19, 0, L"Bench A"), Flow(1, 3, L"Typ X"), Flow(9, 0, L"2016-03-05.14:07:09")}, general, end}),
         {}},
    };
    int fileNumber = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFile f;
        f.frames = 256 * 8;
        f.blockFrames = 256;
        f.cues = c.cues;
        std::string const name = "cues" + std::to_string(fileNumber++) + ".wav";
        CString const path = Write(f, name.c_str());
        if (m_player == nullptr) {
            Build({{L"Player-AusgabeFormat", L"0 0 -1"}});
            ASSERT_FALSE(HasFatalFailure());
        }
        std::wstringstream kinds;
        kinds << 1;
        for (bool k : c.kinds)
            kinds << L" " << (k ? 1 : 0);
        CSeaBase::ApplicationSea()->SetLine(L"Player-AutoAblauf", kinds.str().c_str());
        CSeaBase::ApplicationSea()->SetLine(L"Player-AutoTypSernr",
                                            c.autoTypSernr.empty() ? L"0 \"\" 0 \"\" 0" : c.autoTypSernr.c_str());
        m_player->LookupSettings(1);
        m_player->PlaybackOptions().timestampText.Empty();
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_blocks.clear();
            m_centre.calls.clear();
        }
        ASSERT_EQ(Remote(3, path), 1);
        if (!c.autoTypSernr.empty())
            m_player->PlaybackOptions().timestampText.Empty();
        ASSERT_EQ(Remote(2), 1);
        ASSERT_TRUE(PlayToEnd());
        EXPECT_EQ(Blocks().size(), 8u);
        std::vector<FlowCall> const calls = FlowCalls();
        EXPECT_EQ(calls, c.expected);
        for (size_t i = 0; i < c.blocksBefore.size() && i < calls.size(); ++i) {
            if (c.blocksBefore[i] != any) {
                EXPECT_EQ(calls[i].blocksBefore, c.blocksBefore[i]) << "call " << i << ": " << calls[i];
            }
        }
    }
}

// More than 50 cue points inside one block: all are executed, in batches, before that block.
TEST_F(WavPlayerTree, ManyCuePointsOfOneBlockComeInBatchesBeforeIt) {
    Build({{L"Player-AusgabeFormat", L"256 0 -1"}, {L"Player-AutoAblauf", L"1 0 1 0 0 0 1"}});
    FixtureFile f;
    f.frames = 256 * 2;
    f.blockFrames = 256;
    for (unsigned i = 0; i < 120; ++i)
        f.cues.push_back({300 + i, 5, int(i)});
    CString const path = Write(f, "many.wav");
    ASSERT_EQ(Remote(3, path), 1);
    ASSERT_EQ(Remote(2), 1);
    ASSERT_TRUE(PlayToEnd());
    std::vector<FlowCall> marks;
    for (FlowCall const& c : FlowCalls())
        if (c.number == 21 && c.text.empty() && c.blocksBefore == 1)
            marks.push_back(c);
    ASSERT_EQ(marks.size(), 120u);
    for (size_t i = 0; i < marks.size(); ++i)
        EXPECT_EQ(marks[i].data, long(i));
}

// Pause, a single step (one block and its position), resume, and stop by remote control.
TEST_F(WavPlayerTree, PauseSingleStepAndStopByRemoteControl) {
    Build({{L"Player-AusgabeFormat", L"256 0 4"}, {L"Player-AutoAblauf", L"0"}});
    FixtureFile f;
    f.frames = 256 * 40;
    f.blockFrames = 256;
    CString const path = Write(f, "long.wav");
    ASSERT_EQ(Remote(3, path), 1);
    ASSERT_EQ(Remote(2), 1);
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return Blocks().size() >= 2; }));
    ASSERT_EQ(Remote(2), 1);  // pause
    EXPECT_TRUE(m_player->PauseChecked());
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return m_player->WorkerState() == CWavPlayerModuleT::stPaused; }));
    platform::testing::PumpFor(std::chrono::milliseconds(150));
    size_t const paused = Blocks().size();
    platform::testing::PumpFor(std::chrono::milliseconds(150));
    EXPECT_EQ(Blocks().size(), paused);
    ASSERT_EQ(Remote(4), 1);  // single step
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return m_player->PositionSample() == (paused + 1) * 256; }))
        << m_player->PositionSample() << " " << paused << " " << Blocks().size();
    platform::testing::PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(Blocks().size(), paused + 1);
    ASSERT_EQ(Remote(2), 1);  // resume
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return Blocks().size() >= paused + 3; }));
    ASSERT_EQ(Remote(1), 1);
    ASSERT_TRUE(PlayToEnd());
    EXPECT_LT(Blocks().size(), 40u);
    // Pause and resume marks, then the end's pause mark.
    std::vector<FlowCall> const expected = {Flow(1, 0, L"$General"), Flow(21, 2), Flow(21, 3), Flow(21, 2)};
    EXPECT_EQ(FlowCalls(), expected);
}

// The archiving and test-stand options take their defaults when not set; a value of neither 0
// nor 1 counts as 0. The start says nothing about them beyond its line of active features.
TEST_F(WavPlayerTree, OptionsTakeTheirDefaultsWithoutFurtherMessages) {
    struct Case {
        wchar_t const* options;  // "Player-AutoAblaufOptionen", or none
        bool noArchive;
        bool blocked;
    } const cases[] = {
        {nullptr, true, true},
        {L"0 1", true, true},
        {L"0 2 1 0", false, false},
        {L"0 0 1 1", false, true},
    };
    FixtureFile f;
    f.frames = 256 * 400;
    f.blockFrames = 256;
    for (Case const& c : cases) {
        std::vector<std::pair<std::wstring, std::wstring>> settings = {{L"Player-AusgabeFormat", L"256 0 4"},
                                                                       {L"Player-AutoAblauf", L"0"}};
        if (c.options != nullptr)
            settings.emplace_back(L"Player-AutoAblaufOptionen", c.options);
        Build(settings);
        CString const path = Write(f, "options.wav");
        sondrel_test::Reports reports;
        ASSERT_EQ(Remote(3, path), 1);
        ASSERT_EQ(Remote(2), 1);
        for (std::wstring const& line : reports.lines)
            EXPECT_EQ(line.find(L"AutoAblaufOptionen"), std::wstring::npos)
                << line << (c.options != nullptr ? c.options : L"(none)");
        CResourceSea* messages = CSeaBase::MessagesSea();
        EXPECT_EQ(messages->LookupGetBool(wpWavPlaybackNoArchive, 0, false), c.noArchive);
        EXPECT_EQ(messages->LookupGetBool(wpWavPlaybackBlockSpsCommands, 0, false), c.blocked);
        ASSERT_EQ(Remote(1), 1);
        ASSERT_TRUE(PlayToEnd());
        m_tree.Destroy();
        sondrel_test::ForgetDeviceAndSeas();
    }
}

// The command kinds are published as replayed only while automatic playback replays them: the
// step sequencer and the trigger start and stop step back for them.
TEST_F(WavPlayerTree, CommandKindsArePublishedOnlyWhenTheyAreReplayed) {
    struct Case {
        wchar_t const* autoAblauf;
        std::vector<bool> published;  // indices 1 to 5
    } const cases[] = {
        {L"0 1 1 1 1 1 1", {false, false, false, false, false}},
        {L"0", {false, false, false, false, false}},
        {L"1 1 1 0 1 1 1", {true, false, true, true, true}},
        {L"1", {true, false, true, true, true}},
    };
    FixtureFile f;
    f.frames = 256 * 400;
    f.blockFrames = 256;
    for (Case const& c : cases) {
        Build({{L"Player-AusgabeFormat", L"256 0 4"}, {L"Player-AutoAblauf", c.autoAblauf}});
        CString const path = Write(f, "kinds.wav");
        ASSERT_EQ(Remote(3, path), 1);
        ASSERT_EQ(Remote(2), 1);
        CResourceSea* messages = CSeaBase::MessagesSea();
        EXPECT_TRUE(messages->LookupGetBool(wpWavPlaybackRunning, 0, false));
        std::vector<bool> published;
        for (unsigned i = 1; i <= 5; ++i)
            published.push_back(messages->LookupGetBool(wpWavPlaybackRunning, i, true));
        EXPECT_EQ(published, c.published) << std::wstring(c.autoAblauf).size();
        ASSERT_EQ(Remote(1), 1);
        ASSERT_TRUE(PlayToEnd());
        m_tree.Destroy();
        sondrel_test::ForgetDeviceAndSeas();
    }
}

// Code 2 right after a stop (code 1, or code 3 loading another file) finds the replay ending, not
// playing: it starts the next replay once the stop is done instead of pausing the old one.
TEST_F(WavPlayerTree, StartRightAfterAStopStartsAgainInsteadOfPausing) {
    Build({{L"Player-AusgabeFormat", L"256 0 4"}, {L"Player-AutoAblauf", L"0"}});
    FixtureFile f;
    f.frames = 256 * 400;
    f.blockFrames = 256;
    CString const first = Write(f, "first.wav");
    CString const second = Write(f, "second.wav");
    ASSERT_EQ(Remote(3, first), 1);
    ASSERT_EQ(Remote(2), 1);
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return Blocks().size() >= 2; }));
    for (int stop : {3, 1}) {
        if (stop == 3)
            ASSERT_EQ(Remote(3, second), 1);
        else
            ASSERT_EQ(Remote(1), 1);
        ASSERT_EQ(Remote(2), 1);
        EXPECT_FALSE(m_player->PauseChecked()) << stop;
        size_t const before = Blocks().size();
        ASSERT_TRUE(platform::testing::PumpUntil([&] { return Blocks().size() >= before + 3; })) << stop;
        EXPECT_EQ(m_player->WorkerState(), CWavPlayerModuleT::stPlaying) << stop;
        EXPECT_EQ(m_player->WavePath(), second) << stop;
        EXPECT_TRUE(Published()) << stop;
        // No pause mark; the stop of code 1 ends the replay with its end mark.
        std::vector<FlowCall> const calls = FlowCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), Flow(21, 2)), stop == 1 ? 1 : 0) << stop;
    }
    ASSERT_EQ(Remote(2), 1);
    EXPECT_TRUE(m_player->PauseChecked()) << "code 2 on a playing replay still pauses it";
    ASSERT_EQ(Remote(1), 1);
    ASSERT_TRUE(PlayToEnd());
}

// A playlist plays its files in turn; with the loop it starts over and counts the cycles.
TEST_F(WavPlayerTree, PlaylistAndLoop) {
    Build({{L"Player-AusgabeFormat", L"256 0 -1"}, {L"Player-AutoAblauf", L"0"}});
    FixtureFile f;
    f.frames = 256 * 2;
    f.blockFrames = 256;
    CString const first = Write(f, "a.wav");
    f.frames = 256 * 3;
    CString const second = Write(f, "b.wav");
    EXPECT_EQ(Remote(19), 1);
    EXPECT_EQ(Remote(20, first), 1);
    EXPECT_EQ(Remote(20, second), 1);
    EXPECT_EQ(Remote(20, m_folder.File("missing.wav")), 2);
    EXPECT_EQ(Remote(21), 1);
    EXPECT_EQ(m_player->WavePath(), first);
    ASSERT_EQ(Remote(2), 1);
    EXPECT_EQ(m_player->PlaylistCounter(), CString(L"1/2"));
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(Blocks().size(), 5u);
    // Publications are made once for the whole list.
    std::vector<FlowCall> const calls = Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](FlowCall const& c) {
                                return c == FlowCall{mcActivateVyrInput, 0, 0, L""};
                            }),
              1);

    // One file looping: restarted without a new preparation until stopped.
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_blocks.clear();
    }
    EXPECT_EQ(Remote(3, first), 1);
    ASSERT_EQ(Remote(2), 1);
    m_player->SetLoop(true);
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return m_player->Cycles() >= 3; }, std::chrono::seconds(10)));
    EXPECT_TRUE(Published());
    ASSERT_EQ(Remote(1), 1);
    ASSERT_TRUE(PlayToEnd());
    EXPECT_GE(Blocks().size(), 6u);
}

// Bad files end the replay with a message and its publications withdrawn; nothing crashes.
TEST_F(WavPlayerTree, BadFilesEndTheReplayWithAMessage) {
    Build({{L"Player-AusgabeFormat", L"256 0 -1"}});
    FixtureFile f;
    f.frames = 256 * 3;
    f.blockFrames = 256;
    CString const good = Write(f, "good.wav");
    std::vector<char> bytes = ReadBytesAs<std::vector<char>>(sondrel_test::Utf8(good));

    // Cut inside the data: the file object refuses it.
    std::vector<char> cut(bytes.begin(), bytes.begin() + 46 + 2 * 2 * 600);
    std::string const cutPath = (m_folder.Path() / "cut.wav").string();
    std::ofstream(cutPath, std::ios::binary).write(cut.data(), std::streamsize(cut.size()));
    // A file with a hostile channel count.
    std::vector<char> wide = bytes;
    wide[22] = char(0xFF);
    wide[23] = char(0xFF);
    std::string const widePath = (m_folder.Path() / "wide.wav").string();
    std::ofstream(widePath, std::ios::binary).write(wide.data(), std::streamsize(wide.size()));
    // Nothing but a header.
    std::string const stubPath = (m_folder.Path() / "stub.wav").string();
    std::ofstream(stubPath, std::ios::binary).write(bytes.data(), 30);

    for (std::string const& path : {cutPath, widePath, stubPath}) {
        SCOPED_TRACE(path);
        sondrel_test::Reports reports;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_blocks.clear();
        }
        CString const wpath(path.c_str());
        long const loaded = Remote(3, wpath);
        if (loaded == 1) {
            m_player->SetWavePath(wpath);
            Remote(2);
            ASSERT_TRUE(PlayToEnd());
        }
        EXPECT_FALSE(Published());
        EXPECT_FALSE(m_player->Playing());
        EXPECT_TRUE(Blocks().empty());
        EXPECT_FALSE(reports.boxes.empty());
    }

    // A playlist entry that vanished before its turn: the replay ends after the first file.
    CString const other = Write(f, "other.wav");
    EXPECT_EQ(Remote(19), 1);
    EXPECT_EQ(Remote(20, good), 1);
    EXPECT_EQ(Remote(20, other), 1);
    EXPECT_EQ(Remote(21), 1);
    ASSERT_TRUE(CAudioFile::Delete(other));
    sondrel_test::Reports reports;
    ASSERT_EQ(Remote(2), 1);
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(Blocks().size(), 3u);
    EXPECT_EQ(std::count_if(reports.boxes.begin(), reports.boxes.end(),
                            [](std::wstring const& box) { return box.find(L"other.wav") != std::wstring::npos; }),
              1);
}

// A file whose data is shorter than one block starts, sends nothing and ends as its data ends,
// without a failure message (its unknown signal id is only asked about).
TEST_F(WavPlayerTree, AFileShorterThanOneBlockEndsWithoutAFailure) {
    Build({{L"Player-AusgabeFormat", L"256 0 -1"}, {L"Player-AutoAblauf", L"0"}});
    FixtureFile f;
    f.frames = 100;
    f.blockFrames = 256;
    CString const path = Write(f, "short.wav");
    sondrel_test::Reports reports;
    ASSERT_EQ(Remote(3, path), 1);
    ASSERT_EQ(Remote(2), 1);
    EXPECT_TRUE(Published());
    ASSERT_TRUE(PlayToEnd());
    EXPECT_TRUE(Blocks().empty());
    EXPECT_EQ(std::count_if(reports.boxes.begin(), reports.boxes.end(),
                            [](std::wstring const& box) { return box.find(L"Unable to start") != std::wstring::npos; }),
              0);
}

// A block too large for the read buffer is halved until it fits; the setting learns the size.
TEST_F(WavPlayerTree, LargeBlocksAreHalvedUntilTheyFit) {
    Build({{L"Player-AusgabeFormat", L"40000 0 -1"}, {L"Player-AutoAblauf", L"0"}});
    FixtureFile f;
    f.kind = "int32";
    f.channels = 4;
    f.calib.assign(4, 1.0f);
    f.scale.assign(4, 1.0f);
    f.frames = 10000;
    f.blockFrames = 40000;
    CString const path = Write(f, "large.wav");
    ASSERT_EQ(Remote(3, path), 1);
    EXPECT_EQ(m_player->BlockFrames(), 40000u);
    ASSERT_EQ(Remote(2), 1);
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(m_player->BlockFrames(), 5000u);
    std::vector<Block> const blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].frames, 5000);
}

// A start refused at the unknown-signals question resets the test run and withdraws the replay.
TEST_F(WavPlayerTree, RefusedStartWithdrawsThePublications) {
    Build();
    FixtureFile f;
    f.frames = 256 * 2;
    f.blockFrames = 256;
    CString const path = Write(f, "refused.wav");
    ASSERT_EQ(Remote(3, path), 1);
    std::vector<std::wstring> questions;
    platform::MessageBoxHook const previous =
        platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT) {
            questions.emplace_back(text.GetString());
            return IDNO;
        });
    EXPECT_FALSE(m_player->OnStartStop(true));
    platform::SetMessageBoxHook(previous);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(L"\n1   \"Kanal 1\"   [1]\n2   \"Kanal 2\"   [2]"), std::wstring::npos);
    EXPECT_FALSE(Published());
    EXPECT_FALSE(m_player->StartChecked());
    std::vector<FlowCall> const expected = {{mcActivateVyrInput, 0, 0, L""},
                                            {wpWavPlaybackRunning, 1, 0, L""},
                                            Flow(19, 0, L"Bench A"),
                                            Flow(1, 3, L"Getriebe 7"),
                                            Flow(8, 0, L"SN-12"),
                                            Flow(1, 0, L"$General"),
                                            Flow(7),
                                            {wpWavPlaybackRunning, 0, 0, L""},
                                            {mcActivateVyrInput, 1, 0, L""}};
    EXPECT_EQ(Calls(), expected);
    platform::testing::PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(Blocks().empty());
}

namespace {

class WavPlayerTablesTree : public WavPlayerTree {
protected:
    void TearDown() override {
        WavPlayerTree::TearDown();
        CQtParamInstance().PurgeTables();
    }
};

}  // namespace

// A replayed channel gives its application signal's record the file's signal-type flags, by
// which the speed sources, the resampling and the slow sink pick their signals; the pulses per
// revolution of a speed signal stay the tables' own.
TEST_F(WavPlayerTablesTree, ReplayedChannelsTakeTheirSignalTypeAndKeepThePulses) {
    CQtParamInstance parameters;
    QVAppSignalProperty speed;
    speed.SignalTag = 60;
    parameters.AppSignalProperty().insert({QIdx1(1), speed});
    parameters.AppSignalProperty().insert({QIdx1(2), QVAppSignalProperty()});
    Build({{L"Player-AutoAblauf", L"0"}});
    FixtureFile f;
    f.frames = 256 * 2;
    f.blockFrames = 256;
    f.signalTypes = {3, 9};
    CString const path = Write(f, "speed.wav");
    ASSERT_EQ(Remote(3, path), 1);
    ASSERT_EQ(Remote(2), 1);
    auto const& table = parameters.AppSignalProperty();
    auto const first = table.find(QIdx1(1));
    auto const second = table.find(QIdx1(2));
    ASSERT_TRUE(first != table.end() && second != table.end());
    EXPECT_EQ(first->second.SensorType, 3);
    EXPECT_EQ(first->second.SignalTag, 60) << "the pulses per revolution";
    EXPECT_EQ(second->second.SensorType, 9);
    EXPECT_EQ(second->second.SignalTag, 0);
    ASSERT_TRUE(PlayToEnd());
}

// The two words of a coded channel give their records the channel's signal type and factors;
// the log reference and the range value of those records stay the tables' own.
TEST_F(WavPlayerTablesTree, CodedChannelWordsKeepTheLogReferenceAndRangeOfTheirRecords) {
    CQtParamInstance parameters;
    QVAppSignalProperty word;
    word.DbReference = 7.0f;
    word.AcqChannelValue = 3.0f;
    for (int id : {1, 5, 6})
        parameters.AppSignalProperty().insert({QIdx1(id), word});
    Build({{L"Player-AutoAblauf", L"0"}});
    FixtureFile f;
    f.frames = 256 * 2;
    f.blockFrames = 256;
    f.calib = {1.0f, 2.5f};
    f.signalTypes = {1, 2};
    f.kinds = {2, 1};
    f.signalIds = {1, (6 << 16) | 5};
    CString const path = Write(f, "words.wav");
    ASSERT_EQ(Remote(3, path), 1);
    ASSERT_EQ(Remote(2), 1);
    auto const& table = parameters.AppSignalProperty();
    for (int id : {5, 6}) {
        auto const record = table.find(QIdx1(id));
        ASSERT_TRUE(record != table.end()) << id;
        EXPECT_EQ(record->second.SensorType, 2) << id;
        EXPECT_FLOAT_EQ(record->second.CalibrationFactor, 2.5f) << id;
        EXPECT_FLOAT_EQ(record->second.DbReference, 7.0f) << id;
        EXPECT_FLOAT_EQ(record->second.AcqChannelValue, 3.0f) << id;
    }
    // The plain channel hands over its log reference and range value as well.
    auto const plain = table.find(QIdx1(1));
    ASSERT_TRUE(plain != table.end());
    EXPECT_FLOAT_EQ(plain->second.DbReference, 1e-5f);
    ASSERT_TRUE(PlayToEnd());
}

namespace {

// Float samples of two channels: block b of channel c swings between ±amplitude[c][b].
std::vector<char> SwingBytes(std::vector<std::vector<float>> const& amplitudes, unsigned blockFrames) {
    size_t const blocks = amplitudes[0].size();
    std::vector<float> values;
    for (size_t b = 0; b < blocks; ++b)
        for (unsigned f = 0; f < blockFrames; ++f)
            for (auto const& channel : amplitudes)
                values.push_back(channel[b] * float(int(f % 7) - 3 + (f % 7 == 3 ? 4 : 0)) / 3.0f);
    std::vector<char> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

class MonitorTree : public WavPlayerTree {
protected:
    void TearDown() override {
        WavPlayerTree::TearDown();
        CQtParamInstance().PurgeTables();
    }
    // The monitor below the same head, its input on the player's wire, its device ALSA's file
    // plug-in writing "out.raw".
    void BuildMonitor(std::wstring const& params, bool direct, int speed,
                      std::vector<std::pair<std::wstring, std::wstring>> extra = {}) {
        std::string const silence = (m_folder.Path() / "silence.raw").string();
        std::ofstream(silence, std::ios::binary).write("\0\0\0\0", 4);
        sondrel_test::UseFileCaptureDevice("sondrelmon", m_folder.Path(), silence);
        int const device = CLoopingSoundBuffer().NumDevices() - 1;
        // The application signals 1 and 2 are known; the player fills in the file's factors.
        CQtParamInstance parameters;
        for (int id : {1, 2})
            parameters.AppSignalProperty().insert({QIdx1(id), QVAppSignalProperty()});
        Build({{L"Player-AusgabeFormat", L"0 0 " + std::to_wstring(speed)},
               {L"Player-AutoAblauf", L"0"},
               {L"Player-AbspielOptionen", direct ? L"1" : L"0"},
               {L"Mon", params + L" " + std::to_wstring(device)},
               {L"Mon-LastSampleTime", L"0.000125"}},
              [&] {
                  std::vector<std::pair<std::wstring, std::wstring>> lines = {
                      {L"Head.Modules", L"CMonitorModule Mon Mon"}, {L"Mon.Modules", L"CtInputWire Input Blocks 17"}};
                  lines.insert(lines.end(), extra.begin(), extra.end());
                  return lines;
              }());
        m_monitor = dynamic_cast<CMonitorModule*>(m_tree.Find(L"Mon"));
        ASSERT_NE(m_monitor, nullptr);
    }
    std::vector<int16_t> Played() {
        std::vector<char> const bytes = ReadBytesAs<std::vector<char>>((m_folder.Path() / "out.raw").string());
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    // The reference's final peak and smoothed level per channel.
    std::vector<std::pair<float, float>> LevelReference(CString const& path, unsigned frames) {
        int code = -1;
        std::string const printed = sondrel_test::RunScript(
            "monitor_reference.py", {sondrel_test::Utf8(path), std::to_string(frames), "1", "1"}, &code);
        EXPECT_EQ(code, 0) << printed;
        std::vector<std::pair<float, float>> levels;
        std::istringstream in(printed);
        float peak = 0.0f, smoothed = 0.0f;
        while (in >> peak >> smoothed)
            levels.push_back({peak, smoothed});
        return levels;
    }

    CMonitorModule* m_monitor = nullptr;
};

}  // namespace

// In real time through the wire: the levels follow numpy's reference, the two channels play at
// full scale times the manual gain, starting with the first block.
TEST_F(MonitorTree, LevelsAndOutputOfAReplayThroughTheWire) {
    std::vector<std::vector<float>> const amplitudes = {{0.2f, 0.4f, 0.1f, 0.3f, 0.05f, 0.35f, 0.15f, 0.25f},
                                                        {0.1f, 0.05f, 0.3f, 0.2f, 0.4f, 0.1f, 0.2f, 0.05f}};
    FixtureFile f;
    f.kind = "float";
    f.frames = 400 * 8;
    f.blockFrames = 400;
    f.calib = {2.0f, 1.0f};
    f.scale = {1.0f, 0.5f};
    f.samples = SwingBytes(amplitudes, 400);
    CString const path = Write(f, "swing.wav");
    BuildMonitor(L"1 0 1 2 0 6", false, 4);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_player->HasMonitorLink());
    ASSERT_TRUE(m_monitor->Sound().Created());
    EXPECT_EQ(m_monitor->Sound().Rate(), 8000u);
    ASSERT_EQ(Remote(3, path), 1);
    ASSERT_EQ(Remote(2), 1);
    ASSERT_TRUE(PlayToEnd());
    // The end of the replay stops the sound; what was played is written out as the device closes.
    EXPECT_FALSE(m_monitor->Sound().IsPlaying());
    m_monitor->Sound().Release();

    float const manual = std::exp(6 * 0.115f);
    EXPECT_FLOAT_EQ(m_monitor->ManualGain(), manual);
    EXPECT_FLOAT_EQ(m_monitor->PeakDecay(), std::exp(-0.05f / 1.5f));
    EXPECT_FLOAT_EQ(m_monitor->Smoothing(), std::exp(-0.05f / 0.7f));
    std::vector<std::pair<float, float>> const levels = LevelReference(path, 400);
    ASSERT_EQ(levels.size(), 2u);
    for (unsigned k = 0; k < 2; ++k) {
        EXPECT_NEAR(m_monitor->Peak(k), levels[k].first, 1e-5f) << k;
        EXPECT_NEAR(m_monitor->Smoothed(k), levels[k].second, 1e-5f) << k;
    }
    // Full scale: calibration times scale factor of the channel's record.
    EXPECT_FLOAT_EQ(m_monitor->LeftGain(), 2.0f * manual);
    EXPECT_FLOAT_EQ(m_monitor->RightGain(), 0.5f * manual);

    // Playing starts after the second block, so the end comes about two blocks before the last.
    std::vector<int16_t> const played = Played();
    ASSERT_GE(played.size(), size_t(2 * 400 * 5));
    std::vector<float> const values = [&] {
        std::vector<float> v(f.samples.size() / 4);
        std::memcpy(v.data(), f.samples.data(), f.samples.size());
        return v;
    }();
    size_t differences = 0;
    for (size_t i = 0; i < std::min(values.size(), played.size()); ++i) {
        int const expected = int(std::lround(std::clamp(values[i] * manual, -1.0f, 1.0f) * 32767.0f));
        if (std::abs(played[i] - expected) > 1 && differences++ < 5)
            ADD_FAILURE() << "sample " << i << ": " << played[i] << " != " << expected;
    }
}

// Automatic gain divides by the smoothed level; a silent channel stays silent. An overload is
// reported once per test object.
TEST_F(MonitorTree, AutomaticGainAndOverloadReport) {
    std::vector<std::vector<float>> const amplitudes = {{0.2f, 0.81f, 0.1f, 0.9f, 0.3f, 0.2f},
                                                        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
    FixtureFile f;
    f.kind = "float";
    f.frames = 400 * 6;
    f.blockFrames = 400;
    f.samples = SwingBytes(amplitudes, 400);
    CString const path = Write(f, "loud.wav");
    BuildMonitor(L"1 0 1 2 1 0", true, 4);
    ASSERT_FALSE(HasFatalFailure());
    sondrel_test::Reports reports;
    ASSERT_EQ(Remote(3, path), 1);
    ASSERT_EQ(Remote(2), 1);
    ASSERT_TRUE(PlayToEnd());
    std::vector<std::pair<float, float>> const levels = LevelReference(path, 400);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_NEAR(m_monitor->Smoothed(0), levels[0].second, 1e-5f);
    EXPECT_NEAR(m_monitor->LeftGain(), 1.0f / levels[0].second, 1e-3f);
    EXPECT_EQ(m_monitor->RightGain(), 0.0f);
    EXPECT_EQ(std::count(reports.lines.begin(), reports.lines.end(),
                         std::wstring(L"MonitorModule: Some level exceeds 80% fullscale\n")),
              1);
}

// The test run's flow-control marks reach the monitor with the synchronisation key: a pause mark
// stops the sound, a play mark plays it again, a cut mark leaves it.
TEST_F(MonitorTree, PauseAndPlayMarksStopAndRestartTheSound) {
    CFlowControlMachine::FlowControlMachine();
    States states;
    BuildMonitor(L"1 0 1 2 0 6", false, 4,
                 {{L"Head.Modules", L"CTessilSource Marks Marks"}, {L"Marks.Modules", L"CtOutputWire Out Blocks 21"}});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_monitor->Sound().Created());
    auto* source = dynamic_cast<CTessilSource*>(m_tree.Find(L"Marks"));
    ASSERT_NE(source, nullptr);
    auto send = [&](wchar_t const* command) {
        CThreadSynch::Key key = states.Command(command);
        states.Enter(key);
        CTrain train;
        train.couple(key);
        source->Send(train);
        states.Release(key);
    };
    m_monitor->Sound().Play();
    send(L"FlowControlPauseMark");
    EXPECT_FALSE(m_monitor->Sound().IsPlaying());
    send(L"FlowControlPlayMark");
    EXPECT_TRUE(m_monitor->Sound().IsPlaying());
    send(L"FlowControlCutMark");
    EXPECT_TRUE(m_monitor->Sound().IsPlaying());
    m_monitor->Sound().Stop();
    m_monitor->Sound().Release();
}

// Two chosen channels of a file through ALSA's file plug-in, the short last period included; the
// owner hears of the start, every period and the stop.
TEST(AudioFilePlayer, TwoChosenChannelsReachTheDevice) {
    platform::testing::TempFolder folder("sondrel-fileplayer");
    std::string const silence = (folder.Path() / "silence.raw").string();
    std::ofstream(silence, std::ios::binary).write("\0\0\0\0", 4);
    sondrel_test::UseFileCaptureDevice("sondrelfp", folder.Path(), silence);
    CString const path = folder.File("three.wav");
    {
        CAudioFile file;
        file.SetWaveFormatInt(3, 8000, 2);
        std::vector<char> const samples = sondrel_test::PatternBytes("int16", 3, 4800);  // 1.2 periods
        ASSERT_TRUE(file.OpenForRecord(path));
        ASSERT_TRUE(file.WriteFormatHeader());
        file.Write(samples.data(), unsigned(samples.size()));
        file.Close(false);
    }
    struct Case {
        int left, right;
    };
    for (Case const& c : {Case{2, 0}, Case{-1, 1}}) {
        SCOPED_TRACE(c.left);
        std::filesystem::remove(folder.Path() / "out.raw");
        std::mutex lock;
        std::vector<std::pair<int, long>> events;
        {
            CAudioFilePlayer player([&](int code, long value) {
                std::lock_guard<std::mutex> guard(lock);
                events.push_back({code, value});
            });
            player.SelectDevice(unsigned(player.NumDevices() - 1));
            CAudioFile file;
            ASSERT_TRUE(file.OpenForPlayback(path, 0));
            ASSERT_TRUE(player.PlayAudioFile(&file, c.left, c.right, true));
            ASSERT_TRUE(platform::testing::Eventually([&] {
                std::lock_guard<std::mutex> guard(lock);
                return !events.empty() && events.back().first == 0;
            }));
            EXPECT_FALSE(player.IsPlaying());
            EXPECT_FALSE(player.PausePlayback());
        }
        std::vector<std::pair<int, long>> const expected = {{1, 0}, {3, 500}, {3, 1000}, {0, 0}};
        EXPECT_EQ(events, expected);
        int code = -1;
        std::string const printed =
            sondrel_test::RunScript("file_player_check.py",
                                    {sondrel_test::Utf8(path), (folder.Path() / "out.raw").string(),
                                     std::to_string(c.left), std::to_string(c.right)},
                                    &code);
        EXPECT_EQ(code, 0) << printed;
        EXPECT_EQ(printed, "ok 4800\n");
    }
    CAudioDevice::SetSettingsDevice({});
}

// The outside editor of the settings gets the path as its only argument, without a shell: a name
// that a shell would expand arrives unchanged.
TEST_F(WavPlayerTree, WaveEditorGetsThePathWithoutAShell) {
    Build();
    FixtureFile f;
    f.frames = 256;
    CString const path = Write(f, "take $(touch expanded) one.wav");
    std::string const argumentFile = (m_folder.Path() / "argument.txt").string();
    std::string const editor = (m_folder.Path() / "editor.sh").string();
    std::ofstream(editor) << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > '" << argumentFile << "'\n";
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    m_player->SetWavePath(path);
    EXPECT_FALSE(m_player->OpenInWaveEditor());  // no editor named in the settings
    CSeaBase::ApplicationSea()->SetLine(L"WavEditorProgram", CString(editor.c_str()));
    ASSERT_TRUE(m_player->OpenInWaveEditor());
    ASSERT_TRUE(platform::testing::Eventually([&] { return !ReadBytesAs<std::vector<char>>(argumentFile).empty(); }));
    std::vector<char> const written = ReadBytesAs<std::vector<char>>(argumentFile);
    EXPECT_EQ(std::string(written.begin(), written.end()), sondrel_test::Utf8(path) + "|1");
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "expanded"));
    EXPECT_FALSE(std::filesystem::exists("expanded"));
}

// A status file whose recent-files key holds a value: saving writes the list over it.
TEST_F(WavPlayerTree, RecentFilesAreWrittenOverAValueOfTheirName) {
    CSeaBase::StatusSea()->SetLine(L"WavPlayer-RecentFiles", L"damaged");
    Build();
    m_player->AddRecentFile(L"/data/b.wav");
    m_player->AddRecentFile(L"/data/a.wav");
    m_player->OnSpecialFileSave();
    ASSERT_TRUE(CSeaBase::StatusSea()->IsListEntry(L"WavPlayer-RecentFiles"));
    CResourceList list(static_cast<CResourceSea const*>(CSeaBase::StatusSea()), L"WavPlayer-RecentFiles");
    std::vector<CString> lines;
    for (bool more = list.GotoHead(); more; more = list.GotoNext())
        lines.push_back(list.GetCurrentLine()->GetString(0));
    EXPECT_EQ(lines, (std::vector<CString>{L"/data/a.wav", L"/data/b.wav"}));
}

// The wave file is stored relative to the configuration's default folder and read back absolute.
TEST_F(WavPlayerTree, TheWaveFileIsStoredRelativeToTheDefaultFolder) {
    Build();
    CString const base = CSeaBase::DefaultPath();
    ASSERT_FALSE(base.IsEmpty());
    m_player->SetWavePath(base + L"runs/a.wav");
    m_player->OnSpecialFileSave();
    EXPECT_EQ(std::wstring(CSeaBase::StatusSea()->LookupGetString(L"Player-WavFile", 0, CString()).GetString()),
              L"runs/a.wav");
    CSeaBase::StatusSea()->SetLine(L"Player-WavFile", L"\"older/b.wav\"");
    m_player->LookupParams(1);
    EXPECT_EQ(std::wstring(m_player->WavePath().GetString()), std::wstring((base + L"older/b.wav").GetString()));
}

TEST(WavPlayerOptions, BlockSizesAndSpeedLabels) {
    std::vector<unsigned> sizes;
    for (auto const& choice : CWavPlayerModuleT::BlockSizeChoices(50000, 2500))
        sizes.push_back(choice.first);
    EXPECT_EQ(sizes, (std::vector<unsigned>{1024, 2048, 4096, 1000, 2500, 5000}));
    auto const choices = CWavPlayerModuleT::BlockSizeChoices(50000, 2500);
    EXPECT_EQ(choices[4].second, CString(L"2500 (0.050 s) \u00AB"));
    EXPECT_EQ(choices[0].second, CString(L"1024 (0.020 s)"));
    EXPECT_EQ(CWavPlayerModuleT::BlockSizeChoices(96000, 0).front().first, 2048u);
    std::vector<std::wstring> labels;
    for (int position = 0; position <= 9; ++position)
        labels.push_back(CWavPlayerModuleT::SpeedLabel(position).GetString());
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"max.", L"x 10", L"x 5", L"x 2", L"x 1.5", L"1:1", L"1 : 1.25",
                                                 L"1 : 1.5", L"1 : 2", L"1 : 4"}));
}

// Texts not overridden come from the file; the automatic test cycle stays as it is (the options
// dialog switches it off for a file without cue points when it is confirmed).
TEST_F(WavPlayerTree, OptionsTakeTheFilesValues) {
    Build();
    FixtureFile f;
    f.frames = 256;
    CString const path = Write(f, "plain.wav");
    ASSERT_EQ(Remote(3, path), 1);
    m_player->PlaybackOptions().serialOverride = 1;
    m_player->PlaybackOptions().serialText = L"kept";
    EXPECT_TRUE(m_player->AutoPlayback());
    m_player->FillOptionsFromFile();
    EXPECT_TRUE(m_player->AutoPlayback());
    EXPECT_EQ(m_player->PlaybackOptions().typeText, CString(L"Getriebe 7"));
    EXPECT_EQ(m_player->PlaybackOptions().benchText, CString(L"Bench A"));
    EXPECT_EQ(m_player->PlaybackOptions().serialText, CString(L"kept"));
    EXPECT_EQ(m_player->PlaybackOptions().timestampText.GetLength(), 19);
}
