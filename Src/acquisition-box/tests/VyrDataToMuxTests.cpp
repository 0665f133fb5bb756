// The stream demultiplexer below a container on the simulated box: the layout of the box's
// active channels, the output blocks and their trains, the scaling and the software high-pass
// against a Python model, re-blocking, realignment, the structure check, sync and speed
// positions, and the refused layouts.

#include "VyrSystemSupport.h"

#include "acquisition-box/VyrCalibrator.h"
#include "acquisition-box/VyrDataToMux.h"
#include "acquisition-box/VyrRpmQrt.h"

#include "speed-and-resampling/DrehzahlQuelleStandard.h"
#include "speed-and-resampling/FueGroeSignalRegistry.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/TrainWires.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Sibrant/Description.h"
#include "Sibrant/Signalieee32.h"

#include "Runcible/CentralMessageService.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <chrono>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

namespace fenwicktest {
namespace {

// Converted positions carry the bit pattern of a float in a 32-bit word, so the bits are copied
// and not converted as a number: 0x3F800000 becomes 1.0f. Positions that stay raw, such as sync
// and speed words, are compared as words and do not go through here.
float AsFloat(uint32_t word) {
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// A box with a demultiplexer in its container, its output wire "Blocks" and a sink on it; the
// application signals 7, 20 and 21 (of the analog kinds) with their properties.
class DemuxFixture {
public:
    // The system is built first, from the tree lines, and the parameter tables are filled before
    // the first settings are applied. Failures are noted with EXPECT because a constructor cannot
    // return from an ASSERT; a test therefore goes on after a failed setup and may then use a null
    // demux.
    explicit DemuxFixture(boxsim::BoxDescription const& description = SystemFixture::Described(),
                          bool streaming = false, SystemFixture::TreeLines const& extra = {})
        : system(description, Joined(streaming ? StreamingTree() : DirectTree(), extra), streaming) {
        // The lake is reached through a static accessor and so is shared between tests: it is
        // emptied before reading here and again in the destructor, so that no entry of one test
        // shows up in the next.
        CParameterLake::Lake().clear();
        EXPECT_TRUE(CParameterLake::Lake().read(
            CString(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake").c_str())));
        EXPECT_TRUE(params.ReadTablesFromCandidateLake());
        // Dispatch entries read with the tables would change the ids under which blocks are sent,
        // for instance 21 going out as 7. The tests expect their own ids unless they add an entry
        // themselves.
        params.SignalDispatch().clear();
        for (int id : {7, 20, 21}) {
            QVAppSignalProperty record;
            record.SensorType = 3;
            // An insert leaves an existing record of the same id as it is, so the assignment
            // behind it is what puts the test's record in place whether or not the tables already
            // held that id.
            params.AppSignalProperty().insert({QIdx1(id), record}).first->second = record;
        }
        demux = dynamic_cast<CVyrDataToMux*>(system.box.Find(L"Demux"));
        EXPECT_NE(demux, nullptr);
        auto* wire = dynamic_cast<CtInputWire*>(system.box.Find(L"Sink"));
        // The callback captures this fixture and writes into its sink, so the wire must be gone
        // before the sink is. The destructor sees to that by destroying the tree first.
        EXPECT_TRUE(wire != nullptr && wire->Connect([this](CTrain const& train) { sink.Take(train); }));
        if (streaming)
            system.box.Box().EnableStream(true);
        EXPECT_TRUE(system.Connect());
        // Child 0 of the box is its clock. The value is in kHz: 48 here gives the 48000 samples
        // per second on which the expected sines, block times and delays of the tests rest.
        dynamic_cast<CVyrClock*>(system.Box0().Child(0))->Setting().SetByName(L"ClockFrequency", L"48");
    }
    // Takes the base lines by value and appends the extra ones, so the caller's list stays
    // unchanged and an extra line can hang a module below one that a base line names, such as
    // Demux.
    static SystemFixture::TreeLines Joined(SystemFixture::TreeLines lines, SystemFixture::TreeLines const& extra) {
        lines.insert(lines.end(), extra.begin(), extra.end());
        return lines;
    }
    // The demultiplexer in the container; its transfers come from the test.
    static SystemFixture::TreeLines DirectTree() {
        return {{L"Box.Modules", L"CVyrDataToMux Demux Demux"},
                {L"Demux.Modules", L"CtOutputWire Output Blocks"},
                {L"Root.Modules", L"CtInputWire Sink Blocks"}};
    }
    // Below a thread head, its input wire on the USB module's stream endpoint.
    static SystemFixture::TreeLines StreamingTree() {
        // The stream runs from the USB module's output wire "Stream" to the demultiplexer's input
        // wire of the same name; the names are what joins them. The endpoint's 8192 bytes match
        // the 2048 words per transfer that the tests on this tree see.
        return {{L"UsbEndpoints", L"6 2 In 8 8192 Stream Out"},       {L"Root.Modules", L"CThreadHead Head Head"},
                {L"Head.Modules", L"CVyrContainer Box Box"},          {L"Box.Modules", L"CUsbInterfaceModule Usb Usb"},
                {L"Usb.Modules", L"CModuleOutputWire Stream Stream"}, {L"Box.Modules", L"CVyrDataToMux Demux Demux"},
                {L"Demux.Modules", L"CModuleInputWire Input Stream"}, {L"Demux.Modules", L"CtOutputWire Output Blocks"},
                {L"Root.Modules", L"CtInputWire Sink Blocks"}};
    }
    // The body runs before the members are destroyed, and those go in reverse order: the sink
    // first, the system last. Without the explicit DestroyTree the tree would outlive the sink and
    // the parameter tables that its modules work with. The shared lake and tables are emptied
    // last, once no module is left to read them.
    ~DemuxFixture() {
        system.box.DestroyTree();
        params.AppSignalProperty().clear();
        params.SignalDispatch().clear();
        CParameterLake::Lake().clear();
    }

    // The record must exist already, as it does for 7, 20 and 21 from the constructor, because the
    // result of find is dereferenced directly. Call it before the first transfer, or request a
    // setup afterwards, for the scaling to be read with these values.
    void Property(int id, float sensitivity, float offset) {
        QVAppSignalProperty& record = params.AppSignalProperty().find(QIdx1(id))->second;
        record.CalibrationFactor = sensitivity;
        record.DcOffset = offset;
    }
    // Channel `index` of the module in `slot` active with signal `id`, range and coupling.
    CVyrAdcChannel& Analog(unsigned slot, unsigned index, int id, wchar_t const* coupling = L"DC") {
        CVyrAdcChannel& channel = system.Channel(slot, index);
        channel.RebuildSignalList();
        channel.SetByName(L"Active", L"true");
        if (id > 0)
            channel.SetByName(L"Signal Source", std::to_wstring(id).c_str());
        channel.SetByName(L"Coupling", coupling);
        channel.SetByName(L"Sensitivity", L"1V");
        return channel;
    }
    // The settings applied; the demultiplexer sends blocks.
    void Apply() {
        // A failed ASSERT returns from Apply alone: the demultiplexer then stays as it was, the
        // failure is recorded and the calling test runs on. Settings come before activation so
        // that the layout made at the first transfer is that of the applied channels.
        ASSERT_TRUE(system.system.ApplyChanges());
        demux->SetActive(true);
    }
    // Channels 0 and 1 of slot 1 converting on the streaming tree, the blocks sent: true once
    // two have arrived.
    bool RunTwoChannels() {
        // Both channels have no signal id, so the blocks hold zeros; the tests using this look at
        // the flow and structure of the stream, not at values. The demultiplexer is switched on
        // after the start, so its first block may begin at a later frame than the stream's first.
        Analog(1, 0, 0);
        Analog(1, 1, 0);
        if (!system.system.StartConversion())
            return false;
        demux->SetActive(true);
        return platform::testing::Eventually([&] { return sink.Count() >= 2; });
    }
    // The length is passed in bytes: 64 words make 256. An empty vector gives a transfer of length
    // 0, which a test uses on purpose.
    void Feed(std::vector<int32_t> const& words) {
        demux->OnStreamData(static_cast<unsigned long>(words.size() * 4), words.data(), L"", nullptr);
    }
    // `frames` frames of `positions` words, word k of frame f = f * 1000 + k with the address
    // bits of the channel stream addresses given.
    static std::vector<int32_t> Frames(unsigned frames, std::vector<uint32_t> const& addresses, unsigned first = 0) {
        // The sample sits in the upper 24 bits and the address in the low byte: frame 1, word 1
        // with address 0x08 is 1001 = 0x3E9, hence 0x0003E908. A value wider than a byte, such as
        // the 0x1234 of the sync tests, is ORed into the sample bits as well. Passing `first`
        // continues the numbering over several transfers, so 32 more frames from 32 on follow the
        // first 32 without a jump.
        std::vector<int32_t> words;
        for (unsigned f = first; f < first + frames; ++f)
            for (size_t k = 0; k < addresses.size(); ++k)
                words.push_back(static_cast<int32_t>(((f * 1000u + static_cast<unsigned>(k)) << 8) | addresses[k]));
        return words;
    }

    // The order of these members matters: the system is constructed before the parameters and the
    // sink, and destroyed after them.
    SystemFixture system;
    CQtParamInstance params{nullptr};
    CVyrDataToMux* demux = nullptr;
    Sink sink;
};

// Two channels with interleaved words: position 0 is AC coupled and runs through the high-pass,
// position 1 is DC coupled and is only scaled. Both results are compared word by word with the
// model's.
TEST(VyrDataToMux, SinesAreScaledAndTheAcChannelHighPassedAsThePythonModel) {
    std::ifstream file(TestData() + "/demux.txt");
    ASSERT_TRUE(file.good());
    std::string tag;
    unsigned rate = 0;
    unsigned frames = 0;
    float fullScale = 0;
    file >> tag >> rate >> frames >> fullScale;
    DemuxFixture fixture;
    int ids[2];
    for (int ch = 0; ch < 2; ++ch) {
        float sensitivity = 0;
        float offset = 0;
        unsigned address = 0;
        file >> tag >> ids[ch] >> sensitivity >> offset >> address;
        fixture.Property(ids[ch], sensitivity, offset);
    }
    fixture.Analog(1, 0, ids[0], L"AC");
    fixture.Analog(1, 1, ids[1], L"DC");
    fixture.Apply();
    std::vector<int32_t> words;
    std::vector<double> expected;
    // A row holds the raw words of one frame and then the two expected values. The loop ends when
    // no further pair of words can be read, and the size check behind it catches a file that is
    // cut short.
    for (int32_t w0, w1; file >> w0 >> w1;) {
        double e0 = 0;
        double e1 = 0;
        file >> e0 >> e1;
        words.insert(words.end(), {w0, w1});
        expected.insert(expected.end(), {e0, e1});
    }
    ASSERT_EQ(words.size(), 4u * frames);
    // The 4 * frames words are split into two transfers of 2 * frames words. Without a requested
    // length a block has as many samples per channel as a transfer has words, so with two channels
    // it takes exactly two transfers: after the first nothing may have been sent, after the second
    // one block.
    std::vector<int32_t> const first(words.begin(), words.begin() + 2 * frames);
    std::vector<int32_t> const second(words.begin() + 2 * frames, words.end());
    fixture.Feed(first);
    EXPECT_EQ(fixture.demux->ChannelCount(), 2u);
    EXPECT_EQ(fixture.demux->SampleRate(), rate);
    EXPECT_TRUE(fixture.demux->HighPassBit(0));
    EXPECT_FALSE(fixture.demux->HighPassBit(1));
    EXPECT_TRUE(fixture.sink.Blocks().empty()) << "one block spans C transfers";
    fixture.Feed(second);
    auto const blocks = fixture.sink.Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    CTypedSignal<uint32_t> const& block = blocks[0];
    ASSERT_EQ(block.samples(), 4u * frames);
    EXPECT_EQ(block.description().X(0).size(), static_cast<int>(2 * frames));
    EXPECT_FLOAT_EQ(block.description().X(0).delta(), 1.0f / (rate * 1000.0f));
    EXPECT_EQ(block.description().Y(0).AppSigId(), ids[0]);
    EXPECT_EQ(block.description().Y(1).AppSigId(), ids[1]);
    EXPECT_EQ(block.description().Y(0).kind(), 2);
    // The coefficient belongs to a time constant of one second. The tolerance is tight enough to
    // tell the exponential from its first-order approximation: at 48 kHz, 1/48000 is about 2.2e-10
    // larger than 1 - exp(-1/48000), well beyond 1e-11.
    EXPECT_NEAR(fixture.demux->HighPassCoefficient(), 1 - std::exp(-1.0 / (rate * 1000.0)), 1e-11);
    double worst = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        double const got = AsFloat(block.begin()[i]);
        worst = std::max(worst, std::fabs(got - expected[i]));
        // The allowance has an absolute part for values near zero and a relative part for large
        // ones: an expected 0.5 may be off by 3e-6. From a magnitude of 4 on it would exceed 1e-5,
        // so the check on `worst` after the loop caps the absolute error.
        ASSERT_NEAR(got, expected[i], 2e-6 + 2e-6 * std::fabs(expected[i])) << "word " << i;
    }
    EXPECT_LT(worst, 1e-5);
}

TEST(VyrDataToMux, BlockLengthsFromTheRequest) {
    struct Case {
        float requested;
        unsigned positions;
        unsigned transfer;
        unsigned samples;
    };
    // A request counts words over all positions and is divided down to whole frames: 4096 words
    // over 3 positions give 1365 samples, 4095 words in the block, and 7 words give 2 samples. A
    // request of 0 takes the words of one transfer as the samples per position, 512 here. The last
    // case shows that a block may be far shorter than the transfer that fills it.
    Case const cases[] = {{0.0f, 2, 512, 512}, {4096.0f, 3, 600, 1365}, {4096.0f, 2, 600, 2048}, {7.0f, 3, 300, 2}};
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.requested) + " words, " + std::to_string(c.positions) + " positions");
        boxsim::BoxDescription description;
        description.modules = {{0x41, 4, 2, 12}, {0x42, 4, 2, 12}};
        DemuxFixture fixture(description);
        // Positions are spread over two modules of two channels: p = 2 is channel 0 of slot 2.
        // With three positions the second channel of slot 2 stays inactive and takes no place in
        // the frame.
        for (unsigned p = 0; p < c.positions; ++p)
            fixture.Analog(1 + p / 2, p % 2, 0);
        fixture.Apply();
        // The length is set before the first transfer because that transfer sets up the block; the
        // sizes are read from the demultiplexer's own block signal, so no block has to be
        // completed.
        fixture.demux->SetRequestedBlockLength(c.requested);
        fixture.Feed(std::vector<int32_t>(c.transfer, 0));
        EXPECT_EQ(fixture.demux->ChannelCount(), c.positions);
        EXPECT_EQ(fixture.demux->BlockSignal().description().X(0).size(), static_cast<int>(c.samples));
        EXPECT_EQ(fixture.demux->BlockSignal().samples(), c.samples * c.positions);
    }
}

TEST(VyrDataToMux, AChannelWithoutPropertiesIsReportedAndDeliversZero) {
    DemuxFixture fixture;
    fixture.Analog(1, 0, 0);
    fixture.Apply();
    // The input is deliberately not zero, so a zero in the block can come from the gain of 0
    // alone. One channel and no requested length make the 64 words one whole block.
    fixture.Feed(std::vector<int32_t>(64, 0x12345600));
    EXPECT_EQ(fixture.demux->Gain(0), 0.0f);
    auto const texts = fixture.system.box.Texts(L"SetChannelScaling");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(L"no signal properties"), std::wstring::npos);
    auto const blocks = fixture.sink.Blocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(AsFloat(blocks[0].begin()[0]), 0.0f);
}

// The check compares the address bits of one position with the expected code under a mask. It
// starts out consistent, latches the first mismatch and reports it once; the latch is released by
// a new setup.
TEST(VyrDataToMux, TheStructureCheckReportsAMixUpOncePerSetup) {
    DemuxFixture fixture;
    fixture.Property(7, 1.0f, 0.0f);
    fixture.Property(20, 1.0f, 0.0f);
    fixture.Analog(1, 0, 7);
    fixture.Analog(1, 1, 20);
    fixture.Apply();
    EXPECT_TRUE(fixture.demux->StreamConsistent());
    fixture.Feed(DemuxFixture::Frames(32, {0x00, 0x08}));
    EXPECT_EQ(fixture.demux->StructurePosition(), 0);
    EXPECT_EQ(fixture.demux->ExpectedStructureCode(), 0u);
    EXPECT_TRUE(fixture.demux->StreamConsistent());
    // The mask is 0xB8, so 0x07 & 0xB8 is 0 and equals the expected code of position 0. The bits
    // that differ lie outside the mask.
    fixture.Feed(DemuxFixture::Frames(32, {0x07, 0x08}));
    EXPECT_TRUE(fixture.demux->StreamConsistent()) << "low bits outside the mask do not count";
    // A dropped word: every frame is one word off.
    std::vector<int32_t> shifted = DemuxFixture::Frames(33, {0x00, 0x08});
    // 33 frames are 66 words; without the first and cut to 64 the transfer keeps its length, so
    // the shift is visible in the address bits alone. It now starts with 0x00000108, word 1 of
    // frame 0, and position 0 shows 0x08 where 0x00 is expected.
    shifted.erase(shifted.begin());
    shifted.resize(64);
    fixture.Feed(shifted);
    // The same wrong transfer a second time must not add a second message, which the count of one
    // below checks.
    fixture.Feed(shifted);
    EXPECT_FALSE(fixture.demux->StreamConsistent());
    auto const texts = fixture.system.box.Texts(L"mix-up");
    ASSERT_EQ(texts.size(), 1u);
    // The text holds the first two frames of the transfer in hexadecimal, then the expected code,
    // the position, the mask and the masked code found. Changing the wording in the demultiplexer
    // means changing it here.
    EXPECT_EQ(texts[0], L"CVyrDataToMux::StructureCheck(): channel mix-up detected!\nData:"
                        L"\t00000108 0003E800 \n\t0003E908 0007D000 \n"
                        L"Expecting 00000000 at position 0 (with mask 000000B8), is 00000008\n");
    // The request takes effect at the next transfer, so a well-formed transfer has to follow
    // before the state is read again.
    fixture.demux->RequestSetup();
    fixture.Feed(DemuxFixture::Frames(32, {0x00, 0x08}));
    EXPECT_TRUE(fixture.demux->StreamConsistent()) << "a new setup forgets the mix-up";
}

// The number of words skipped is 4 - filled % 4. With 10 words, two are left to complete the
// frame; with 8 the position is already on a boundary and a whole frame of 4 is skipped, not 0.
TEST(VyrDataToMux, RealignSkipsToTheNextFrameBoundary) {
    struct Case {
        unsigned filled;
        unsigned skipped;
    };
    // C = 4: two converters with two channels each.
    for (Case const c : {Case{10, 2}, Case{8, 4}}) {
        SCOPED_TRACE(c.filled);
        boxsim::BoxDescription description;
        description.modules = {{0x41, 4, 2, 12}, {0x42, 4, 2, 12}};
        DemuxFixture fixture(description);
        fixture.Property(7, 1.0f, 0.0f);
        // Only position 0 gets a signal id and so a gain; the first word of the block is the one
        // compared, and it lies at position 0.
        for (unsigned p = 0; p < 4; ++p)
            fixture.Analog(1 + p / 2, p % 2, p == 0 ? 7 : 0);
        fixture.Apply();
        fixture.demux->SetRequestedBlockLength(64);
        std::vector<int32_t> words(c.filled);
        for (unsigned i = 0; i < c.filled; ++i)
            words[i] = static_cast<int32_t>(i);
        fixture.Feed(words);
        // This call asks for the realignment. The words fed so far do not appear in a block any
        // more: the first one sent begins inside the next transfer.
        fixture.demux->OnDialogNotify(nullptr, 0);
        std::vector<int32_t> next(64);
        for (unsigned i = 0; i < 64; ++i)
            next[i] = static_cast<int32_t>(100 + i);
        fixture.Feed(next);
        // After skipping 2 or 4 of the first 64 words, 62 or 60 remain, too few for the block of
        // 64. The second transfer completes it.
        fixture.Feed(next);
        auto const blocks = fixture.sink.Blocks();
        ASSERT_FALSE(blocks.empty());
        // The words count up from 100, so the first value tells how many were skipped: 102 for 10
        // words, 104 for 8. Scaling divides by 2^31 and by the full-scale factor 0.8881, with a
        // sensitivity of 1.
        EXPECT_FLOAT_EQ(AsFloat(blocks[0].begin()[0]), (100.0f + c.skipped) / 2147483648.0f / 0.8881f);
    }
}

// The first transfer of 60 words sets the transfer length, so one of 30 counts as short. The words
// before it cannot be joined to those after it, and the block begun is thrown away together with
// the short transfer.
TEST(VyrDataToMux, AShortTransferDropsThePartialBlock) {
    DemuxFixture fixture;
    fixture.Property(7, 1.0f, 0.0f);
    fixture.Analog(1, 0, 7);
    fixture.Apply();
    fixture.demux->SetRequestedBlockLength(100);
    fixture.Feed(std::vector<int32_t>(60, 1));
    fixture.Feed(std::vector<int32_t>(30, 2));
    fixture.Feed(std::vector<int32_t>(60, 3));
    // Kept words would show here: 60 + 60 already exceeds the block of 100, even if the 30 short
    // ones were ignored. An empty sink means that counting began anew with the third transfer.
    EXPECT_TRUE(fixture.sink.Blocks().empty());
    fixture.Feed(std::vector<int32_t>(60, 4));
    auto const blocks = fixture.sink.Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_FLOAT_EQ(AsFloat(blocks[0].begin()[0]), 3.0f / 2147483648.0f / 0.8881f)
        << "the block starts with the transfer after the short one";
}

// A setup request has to survive a transfer without data: were it used up there, the layout of one
// channel would stay in force.
TEST(VyrDataToMux, ASetupRequestedBeforeAnEmptyTransferIsMadeAtTheNextOne) {
    DemuxFixture fixture;
    fixture.Property(7, 1.0f, 0.0f);
    fixture.Property(20, 1.0f, 0.0f);
    fixture.Analog(1, 0, 7);
    fixture.Apply();
    fixture.Feed(DemuxFixture::Frames(32, {0x00}));
    ASSERT_EQ(fixture.demux->ChannelCount(), 1u);
    fixture.Analog(1, 1, 20);
    fixture.Apply();
    fixture.demux->RequestSetup();
    fixture.Feed({});
    // 16 frames of two words make the same 32 words as the 32 frames of one before, so the length
    // of the transfer gives no hint of the second channel. The count of 2 must come from the
    // requested setup.
    fixture.Feed(DemuxFixture::Frames(16, {0x00, 0x08}));
    EXPECT_EQ(fixture.demux->ChannelCount(), 2u) << "the layout of both channels";
}

// Inactive stops the output, not the bookkeeping: the arrival of data is still noted, and taking
// the flag clears it, so the second call returns false.
TEST(VyrDataToMux, NothingIsSentWhileInactive) {
    DemuxFixture fixture;
    fixture.Analog(1, 0, 0);
    fixture.Apply();
    fixture.demux->SetActive(false);
    fixture.Feed(std::vector<int32_t>(64, 0));
    fixture.Feed(std::vector<int32_t>(64, 0));
    EXPECT_TRUE(fixture.sink.Blocks().empty());
    EXPECT_TRUE(fixture.demux->TakeReceivedFlag());
    EXPECT_FALSE(fixture.demux->TakeReceivedFlag());
}

// The sync word takes position 0 and pushes the channel to position 1, which moves the structure
// check there as well. The sync flag must be set on the box before the settings are applied.
TEST(VyrDataToMux, WithSyncTheFirstPositionIsTheSyncWord) {
    DemuxFixture fixture;
    fixture.Property(7, 1.0f, 0.0f);
    fixture.Analog(1, 0, 7);
    CVyrChangeConsequence sync;
    sync.SetSystemFlag(CVyrChangeConsequence::SystemSyncOn);
    fixture.system.Box0().SetChangeConsequence(sync);
    ASSERT_TRUE(fixture.system.Box0().SyncRequested());
    fixture.Apply();
    // Two positions and 64 words per transfer make a block of 64 samples, or 128 words, so both
    // transfers are needed for it.
    fixture.Feed(DemuxFixture::Frames(32, {0x1234, 0x00}));
    fixture.Feed(DemuxFixture::Frames(32, {0x1234, 0x00}, 32));
    EXPECT_EQ(fixture.demux->ChannelCount(), 2u);
    EXPECT_EQ(fixture.demux->StructurePosition(), 1);
    EXPECT_FALSE(fixture.demux->ConvertBit(0));
    EXPECT_TRUE(fixture.demux->ConvertBit(1));
    auto const blocks = fixture.sink.Blocks();
    ASSERT_FALSE(blocks.empty());
    // The position of the sync word has a kind of its own and the id -1, as it belongs to no
    // application signal.
    EXPECT_EQ(blocks[0].description().Y(0).kind(), 7);
    EXPECT_EQ(blocks[0].description().Y(0).AppSigId(), -1);
    EXPECT_EQ(blocks[0].begin()[0], static_cast<uint32_t>(DemuxFixture::Frames(1, {0x1234})[0]))
        << "the sync word stays raw";
}

// Two speed channels share one description entry: the id of the first goes into the upper 16 bits
// and that of the second into the lower ones. 20 and 21 give 20 * 65536 + 21 = 1310741.
TEST(VyrDataToMux, RotarySpeedWordsStayRawWithPackedIds) {
    boxsim::BoxDescription description;
    description.modules = {{0x80, 1, 2, 5}};
    DemuxFixture fixture(description);
    // Child 0 of the box is the clock, so its one module is child 1.
    auto* qrt = dynamic_cast<CVyrRpmQrt24*>(fixture.system.Box0().Child(1));
    ASSERT_NE(qrt, nullptr);
    auto* set = dynamic_cast<CVyrRpmQrtChannelSet*>(qrt->Child(0));
    ASSERT_NE(set, nullptr);
    for (unsigned n : {0u, 1u}) {
        CVyrRpmQrtChannel* channel = set->Channel(n);
        ASSERT_NE(channel, nullptr);
        channel->RebuildSignalList();
        channel->ActiveParameter().SetFlag(true);
        channel->SetByName(L"Signal Source", n == 0 ? L"20" : L"21");
        ASSERT_EQ(channel->SignalSource(), n == 0 ? 20 : 21);
    }
    fixture.Apply();
    ASSERT_EQ(set->Channel(1)->SignalSource(), 21);
    fixture.Feed({static_cast<int32_t>(0xA0A00000u), 0x0000A0A0, 0x11112222, 0x33334444});
    // The layout is made at the first transfer and can be read before a block is complete.
    EXPECT_FALSE(fixture.demux->ConvertBit(0));
    fixture.Feed({static_cast<int32_t>(0xA0A00000u), 0x0000A0A0, 0x11112222, 0x33334444});
    auto const blocks = fixture.sink.Blocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].description().Y(0).kind(), 3);
    EXPECT_EQ(blocks[0].description().Y(0).flags(), 1);
    EXPECT_EQ(blocks[0].description().Y(0).AppSigId(), 20 * 65536 + 21);
    // The word leaves the demultiplexer with the bits it came in with, so it is compared as an
    // integer and not through AsFloat.
    EXPECT_EQ(blocks[0].begin()[2], 0x11112222u);

    // Sent under the dispatched ids, kept under the own ones.
    QVSignalDispatch dispatch;
    // Signal 21 is redirected to 7. The id is replaced within the packed value: the sent block
    // carries 20 * 65536 + 7, while the demultiplexer's own block signal keeps 20 * 65536 + 21.
    dispatch.DispatchTarget = 7;
    fixture.params.SignalDispatch().insert({QIdx1(21), dispatch}).first->second = dispatch;
    // The ids are read when the layout is set up, so the new dispatch entry needs a setup to take
    // effect.
    fixture.demux->RequestSetup();
    for (int round = 0; round < 2; ++round)
        fixture.Feed({1, 2, 3, 4});
    auto const dispatched = fixture.sink.Blocks();
    // Without a block newer than those collected before, back() would be one sent under the old
    // ids.
    ASSERT_GT(dispatched.size(), blocks.size());
    EXPECT_EQ(dispatched.back().description().Y(0).AppSigId(), 20 * 65536 + 7);
    EXPECT_EQ(fixture.demux->BlockSignal().description().Y(0).AppSigId(), 20 * 65536 + 21);
}

TEST(VyrDataToMux, MoreThan32PositionsAndAMissingClockAreRefused) {
    boxsim::BoxDescription many;
    // Addresses 0x40 to 0x50 are 17 modules; with two channels each they give 34 positions, two
    // more than fit. The 68 words fed are two whole frames, so the refusal is due to the count
    // alone.
    for (uint8_t a = 0x40; a < 0x51; ++a)
        many.modules.push_back({a, 4, 2, 12});
    DemuxFixture fixture(many);
    for (unsigned slot = 1; slot <= 17; ++slot)
        for (unsigned n : {0u, 1u})
            fixture.Analog(slot, n, 0);
    fixture.Apply();
    fixture.Feed(std::vector<int32_t>(68, 0));
    // A refused layout leaves 0 words per transfer; one message tells why and no block is sent.
    EXPECT_EQ(fixture.demux->WordsPerTransfer(), 0u);
    EXPECT_EQ(fixture.system.box.Texts(L"at most 32 fit").size(), 1u);
    EXPECT_TRUE(fixture.sink.Blocks().empty());

    DemuxFixture clockless;
    clockless.Analog(1, 0, 0);
    clockless.Apply();
    // The frequency is set to 0 after the settings were applied with 48, so it is the setup at the
    // first transfer that finds no sampling frequency.
    dynamic_cast<CVyrClock*>(clockless.system.Box0().Child(0))->Setting().SetByName(L"ClockFrequency", L"0");
    clockless.Feed(std::vector<int32_t>(64, 0));
    EXPECT_EQ(clockless.demux->WordsPerTransfer(), 0u);
    EXPECT_EQ(clockless.system.box.Texts(L"no sampling frequency").size(), 1u);
}

// The entries are keyed by signal id and hold a name, the full-scale factor and whether the
// channel is AC coupled. The channel without an id is found under -1.
TEST(VyrDataToMux, CalibrationChannelsOfTheActiveChannels) {
    DemuxFixture fixture;
    fixture.Analog(1, 0, 7, L"AC");
    fixture.Analog(1, 1, 0, L"DC");
    fixture.Apply();
    auto const channels = fixture.demux->CalibrationChannels();
    ASSERT_EQ(channels.channels.size(), 2u);
    auto const& seven = channels.channels.at(7);
    EXPECT_EQ(std::wstring(std::get<0>(seven).GetString()), L"A.0.1");
    EXPECT_FLOAT_EQ(std::get<1>(seven), 0.8881f);
    EXPECT_TRUE(std::get<2>(seven));
    EXPECT_FALSE(std::get<2>(channels.channels.at(-1)));
    // The layout does not exist before the first transfer, so there are no positions whose scaling
    // could be updated and the call returns false.
    EXPECT_FALSE(fixture.demux->UpdateChannelScaling()) << "no data seen yet";
}

// The sync word counts as a position: a box streaming only its sync word has its scaling read
// (nothing to scale), and the update is not asked for again at every transfer.
TEST(VyrDataToMux, ScalingIsReadWhenAnyPositionIsStreamed) {
    CVyrChangeConsequence sync;
    sync.SetSystemFlag(CVyrChangeConsequence::SystemSyncOn);
    // No analog channel is active, so the frame is the sync word alone; 32 frames are 32 words.
    // The update has to report success although there is no gain to read, otherwise it would stay
    // pending.
    DemuxFixture empty;
    empty.system.Box0().SetChangeConsequence(sync);
    ASSERT_TRUE(empty.system.Box0().SyncRequested());
    empty.Apply();
    empty.Feed(DemuxFixture::Frames(32, {0x1234}));
    EXPECT_TRUE(empty.demux->UpdateChannelScaling());

    // The counterpart with one channel behind the sync word, where there is a gain to read.
    DemuxFixture one;
    one.Property(7, 1.0f, 0.0f);
    one.Analog(1, 0, 7);
    one.system.Box0().SetChangeConsequence(sync);
    one.Apply();
    one.Feed(DemuxFixture::Frames(32, {0x1234, 0x00}));
    EXPECT_TRUE(one.demux->UpdateChannelScaling());
}

}  // namespace

// A calibrator that writes down what the demultiplexer tells it: "b" and the block's signal ids
// for a block, "r" for a reset of the layout.
class CRecordingCalibrator : public CCalibratorInterface {
    DECLARE_DYNCREATE(CRecordingCalibrator)
public:
    // A line is built from the block during the call, and the pointer is not kept. A block of
    // signals 7 and 20 becomes "b 7 20", so order, number and layout of the blocks can be compared
    // as plain strings. The line is finished before the lock is taken.
    void OnCalibrationBlock(CSignalBase const* block) override {
        std::string line = "b";
        CDescription const& description = block->description();
        for (unsigned y = 0; y < description.YDims(); ++y)
            line += " " + std::to_string(description.Y(y).AppSigId());
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.push_back(line);
    }
    void ResetCalibrationLayout() override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.push_back("r");
    }
    // Returns a copy made under the lock, so a test can compare it while further events may be
    // added.
    std::vector<std::string> Events() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.clear();
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_events;
};
// The dynamic creation and the registration under its name are what let a tree line such as
// "CRecordingCalibrator First First" create this module.
IMPLEMENT_DYNCREATE(CRecordingCalibrator, CCalibratorInterface)
CModuleRegister g_recordingCalibrator(RUNTIME_CLASS(CRecordingCalibrator), L"CRecordingCalibrator");

namespace {

// Of two calibrators the direct child of the demultiplexer is served, although the deeper one
// comes first in the tree; each block reaches it once, with the channels' signal ids, before
// its train goes out; a scaling change applied resets the layout before the next block.
TEST(VyrDataToMux, TheFirstCalibratorFoundGetsEveryBlockOnceAndTheResetBeforeTheNext) {
    // The group with the deep calibrator is listed before the direct child. A plain walk down the
    // tree would meet Deep first, so finding First shows that direct children take precedence.
    DemuxFixture fixture(SystemFixture::Described(), false,
                         {{L"Demux.Modules", L"CModule Group Group"},
                          {L"Group.Modules", L"CRecordingCalibrator Deep Deep"},
                          {L"Demux.Modules", L"CRecordingCalibrator First First"}});
    auto* first = dynamic_cast<CRecordingCalibrator*>(fixture.system.box.Find(L"First"));
    auto* deep = dynamic_cast<CRecordingCalibrator*>(fixture.system.box.Find(L"Deep"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(fixture.demux->Calibrator(), first);
    fixture.Property(7, 1.0f, 0.0f);
    fixture.Property(20, 1.0f, 0.0f);
    fixture.Analog(1, 0, 7);
    fixture.Analog(1, 1, 20);
    fixture.Apply();
    // Forgets what the setup of the fixture and Apply may have caused, such as layout resets, so
    // that only events of the transfers below are compared.
    first->Clear();
    // A transfer has 256 frames of two words. Two of them fill a block of 512 samples per channel,
    // so the six make three blocks.
    for (unsigned k = 0; k < 6; ++k)
        fixture.Feed(DemuxFixture::Frames(256, {0x10, 0x11}, 256 * k));
    size_t const blocks = fixture.sink.Count();
    ASSERT_GE(blocks, 2u);
    // As many entries as blocks in the sink, and no "r" among them: a block is neither told twice
    // nor left out.
    EXPECT_EQ(first->Events(), std::vector<std::string>(blocks, "b 7 20"));
    EXPECT_TRUE(deep->Events().empty());

    // A range changed and applied; the box system module passes the scaling change on to its
    // container's clients (this tree has none above the container, so the test does).
    first->Clear();
    fixture.system.Channel(1, 0).SetByName(L"Sensitivity", L"2V");
    ASSERT_TRUE(fixture.system.system.ApplyChanges());
    fixture.demux->OnScalingChanged();
    for (unsigned k = 6; k < 8; ++k)
        fixture.Feed(DemuxFixture::Frames(256, {0x10, 0x11}, 256 * k));
    // The reset has to come first, because a block measured with the new range must not be added
    // to results of the old one. The size check comes before the slice from the second entry on,
    // which needs at least one block after the reset.
    std::vector<std::string> const after = first->Events();
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], "r");
    EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()),
              std::vector<std::string>(fixture.sink.Count() - blocks, "b 7 20"));
    EXPECT_TRUE(deep->Events().empty());
}

// The whole path at once: the simulated box converts, the USB module reads, the head's thread
// brings the transfers to the demultiplexer and the blocks reach the sink. The order is start,
// activate, wait, stop, deactivate, and then the blocks are read.
TEST(VyrDataToMux, ARunningAcquisitionOnTheSimulatedBox) {
    DemuxFixture fixture(SystemFixture::Described(), true);
    fixture.Property(7, 1.0f, 0.0f);
    fixture.Property(20, 2.0f, 0.0f);
    fixture.Analog(1, 0, 7);
    fixture.Analog(1, 1, 20);
    ASSERT_TRUE(fixture.system.system.StartConversion());
    fixture.demux->SetActive(true);
    ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() >= 8; }));
    fixture.system.system.StopConversion();
    fixture.demux->SetActive(false);
    EXPECT_TRUE(fixture.demux->StreamConsistent());
    EXPECT_EQ(fixture.demux->ChannelCount(), 2u);
    auto const blocks = fixture.sink.Blocks();
    ASSERT_GE(blocks.size(), 8u);
    // The box's sines of 1 and 2 kHz with amplitude 0.5, through the 1 V range and the
    // sensitivities 1 and 2.
    double const peaks[2] = {0.5 / 0.8881, 0.5 / 0.8881 / 2.0};
    for (unsigned ch = 0; ch < 2; ++ch) {
        double peak = 0;
        for (CTypedSignal<uint32_t> const& block : blocks)
            for (unsigned k = ch; k < block.samples(); k += 2)
                peak = std::max(peak, std::fabs(static_cast<double>(AsFloat(block.begin()[k]))));
        EXPECT_NEAR(peak, peaks[ch], 2e-3 * peaks[ch]) << ch;
    }
    // Consecutive samples of the 1 kHz sine at 48 kHz: no sample lost between blocks.
    std::vector<double> samples;
    for (CTypedSignal<uint32_t> const& block : blocks)
        for (unsigned k = 0; k < block.samples(); k += 2)
            samples.push_back(AsFloat(block.begin()[k]) / peaks[0]);
    // For equally spaced samples of a sine, x[k] = 2 cos(step) x[k-1] - x[k-2] whatever its phase.
    // This suits a first block that may begin anywhere in the period. The step is 2 pi / 48 =
    // 0.1309 rad and the factor 1.98289; a lost or doubled sample at a block boundary breaks the
    // relation there.
    double const step = 2 * M_PI * 1000.0 / 48000.0;
    for (size_t k = 2; k < samples.size(); ++k)
        ASSERT_NEAR(samples[k], 2 * std::cos(step) * samples[k - 1] - samples[k - 2], 1e-4) << k;
}

// Channel 0 alone converting on the streaming tree: its first block holds its 1 kHz sine.
void ExpectChannel0CarriesItsSine(DemuxFixture& fixture) {
    // The caller sets no sensitivity, so the peak of 0.5 / 0.8881 also rests on the record's
    // defaults of no offset and a sensitivity of 1. With one position the words of the block are
    // consecutive samples.
    fixture.Analog(1, 0, 7);
    // Activated before the start, so that the first block begins at frame 0, where the sine has
    // phase 0: word 0 is 0 and word 12 the peak of 0.5630. Activated later, the phase would be
    // arbitrary and the comparison with sin(2 pi k / 48) would fail.
    fixture.demux->SetActive(true);
    ASSERT_TRUE(fixture.system.system.StartConversion());
    ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() >= 1; }));
    fixture.system.system.StopConversion();
    CTypedSignal<uint32_t> const block = fixture.sink.Blocks().front();
    double const peak = 0.5 / 0.8881;
    for (unsigned k = 0; k < 48; ++k)
        ASSERT_NEAR(AsFloat(block.begin()[k]), peak * std::sin(2 * M_PI * k / 48.0), 1e-4) << k;
}

// Box channel 0 plays a channel of a WAV file, channel 1 noise; the blocks carry them scaled
// as the Python model, which read the files back with wave and struct.
TEST(VyrDataToMux, WavFileAndNoiseChannelsOfTheSimulatedBoxAsThePythonModel) {
    std::ifstream file(TestData() + "/wav.txt");
    ASSERT_TRUE(file.good());
    std::string tag;
    float fullScale = 0;
    float scaling[4] = {};
    double amplitude = 0;
    uint64_t seed = 0;
    // After the full-scale factor come sensitivity and offset of signal 7, then those of signal
    // 20; the next row has the amplitude and seed of the noise.
    file >> tag >> fullScale >> scaling[0] >> scaling[1] >> scaling[2] >> scaling[3];
    file >> tag >> amplitude >> seed;
    struct Case {
        std::string name;
        unsigned channel = 0;
        std::vector<double> expected;
    };
    std::vector<Case> cases;
    std::vector<double> noise;
    for (std::string kind; file >> kind;) {
        size_t count = 0;
        // A "case" row fills a new entry, another kind of row the noise. The pointer is set anew
        // in each round and after emplace_back, because growing the vector moves its elements and
        // would leave an older pointer dangling.
        std::vector<double>* into = &noise;
        if (kind == "case") {
            cases.emplace_back();
            file >> cases.back().name >> cases.back().channel;
            into = &cases.back().expected;
        }
        file >> count;
        into->resize(count);
        for (double& value : *into)
            file >> value;
    }
    // The counts are fixed so that a cut or misread file fails here and does not pass with fewer
    // comparisons.
    ASSERT_EQ(cases.size(), 4u);
    ASSERT_EQ(noise.size(), 2048u);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name + " channel " + std::to_string(c.channel));
        DemuxFixture fixture(SystemFixture::Described(), true);
        fixture.Property(7, scaling[0], scaling[1]);
        fixture.Property(20, scaling[2], scaling[3]);
        EXPECT_FLOAT_EQ(fixture.Analog(1, 0, 7).FullScaleFactor(), fullScale);
        fixture.Analog(1, 1, 20);
        boxsim::BoxCommandInterpreter& box = fixture.system.box.Box();
        // Both signals are set before the start, so that frame 0 already carries them.
        ASSERT_TRUE(box.PlayWavFile(0, platform::Utf8ToWide(TestData() + "/wav/" + c.name), c.channel));
        boxsim::BoxCommandInterpreter::ChannelSignal signal;
        signal.kind = boxsim::BoxCommandInterpreter::ChannelSignal::Kind::Noise;
        signal.amplitude = amplitude;
        signal.seed = seed;
        ASSERT_TRUE(box.SetChannelSignal(1, signal));
        // Active before the start: the first block sent holds the first frames.
        fixture.demux->SetActive(true);
        ASSERT_TRUE(fixture.system.system.StartConversion());
        ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() >= 1; }));
        fixture.system.system.StopConversion();
        fixture.demux->SetActive(false);
        CTypedSignal<uint32_t> const block = fixture.sink.Blocks().front();
        // samples() counts the words of both positions: 2048 frames of noise need a block of at
        // least 4096 words.
        ASSERT_GE(block.samples(), 2 * noise.size());
        for (size_t k = 0; k < noise.size(); ++k) {
            // The box repeats the file from its start when it ends, so the expected values are
            // taken modulo their number: with 100 of them, frame 250 is compared with value 50.
            double const wav = c.expected[k % c.expected.size()];
            ASSERT_NEAR(AsFloat(block.begin()[2 * k]), wav, 2e-6 + 2e-6 * std::fabs(wav)) << "frame " << k;
            ASSERT_NEAR(AsFloat(block.begin()[2 * k + 1]), noise[k], 2e-6 + 2e-6 * std::fabs(noise[k]))
                << "frame " << k;
        }
    }
}

// The refusals are an unsupported sample format, a channel beyond those in the file, an absent
// file and a file that is not a WAV. The whole message with its path is compared, and as the full
// list, so a second message would fail the test too.
TEST(VyrDataToMux, AWavFileTheBoxCannotPlayIsRefusedWithAMessage) {
    struct Case {
        char const* name;
        unsigned channel;
        wchar_t const* reason;
    };
    Case const cases[] = {
        {"tone8.wav", 0, L"holds samples other than 16, 24 or 32-bit integers or 32-bit floats"},
        {"tone16.wav", 2, L"has no such channel"},
        {"absent.wav", 0, L"cannot be read as a WAV file"},
        {"../demux.txt", 0, L"cannot be read as a WAV file"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DemuxFixture fixture(SystemFixture::Described(), true);
        std::wstring const path = platform::Utf8ToWide(TestData() + "/wav/" + c.name);
        EXPECT_FALSE(fixture.system.box.Box().PlayWavFile(0, path, c.channel));
        EXPECT_EQ(
            fixture.system.box.Texts(L"PlayWavFile"),
            std::vector<std::wstring>{L"BoxCommandInterpreter::PlayWavFile(): '" + path + L"' " + c.reason + L"\n"});
        // Nothing changed.
        ExpectChannel0CarriesItsSine(fixture);
    }
}

// Box channel 0 carries pulses per revolution at a steady speed, in a run-up, a run-down and
// standing still; the blocks change level at the frames of the Python model's pulse times.
TEST(VyrDataToMux, PulsesPerRevolutionOfTheSimulatedBoxAsThePythonModel) {
    std::ifstream file(TestData() + "/pulses.txt");
    ASSERT_TRUE(file.good());
    std::string tag;
    float fullScale = 0;
    float sensitivity = 0;
    float offset = 0;
    file >> tag >> fullScale >> sensitivity >> offset;
    unsigned cases = 0;
    // The signal is declared in the loop head and lives through all cases; the fields used here
    // are written again in each round, so nothing carries over from the case before.
    for (boxsim::BoxCommandInterpreter::ChannelSignal signal; file >> tag;) {
        ASSERT_EQ(tag, "case");
        signal.kind = boxsim::BoxCommandInterpreter::ChannelSignal::Kind::Pulses;
        size_t frames = 0;
        double levels[2] = {};
        size_t count = 0;
        // Speeds, run-up and levels go to the box; the two scaled levels and the frames at which
        // the level changes come from the model. The words between the groups are read into `tag`
        // and not checked.
        file >> signal.pulsesPerRevolution >> signal.rpm >> signal.rpmFrom >> signal.runUpSeconds >> signal.high >>
            signal.low >> frames >> tag >> levels[0] >> levels[1] >> tag >> count;
        std::vector<size_t> edges(count);
        for (size_t& edge : edges)
            file >> edge;
        ASSERT_TRUE(file.good());
        ++cases;
        SCOPED_TRACE("case " + std::to_string(cases));
        DemuxFixture fixture(SystemFixture::Described(), true);
        fixture.Property(7, sensitivity, offset);
        EXPECT_FLOAT_EQ(fixture.Analog(1, 0, 7).FullScaleFactor(), fullScale);
        fixture.Analog(1, 1, 20);
        ASSERT_TRUE(fixture.system.box.Box().SetChannelSignal(0, signal));
        fixture.demux->SetActive(true);
        ASSERT_TRUE(fixture.system.system.StartConversion());
        // The blocks follow each other from the first frame on.
        auto sent = [&] {
            // The sum counts words, and the two channels give two per frame, which is why the wait
            // is for 2 * frames.
            size_t samples = 0;
            for (CTypedSignal<uint32_t> const& block : fixture.sink.Blocks())
                samples += block.samples();
            return samples;
        };
        ASSERT_TRUE(platform::testing::Eventually([&] { return sent() >= 2 * frames; }));
        fixture.system.system.StopConversion();
        fixture.demux->SetActive(false);
        std::vector<float> channel;
        for (CTypedSignal<uint32_t> const& block : fixture.sink.Blocks())
            for (size_t i = 0; i < block.samples(); i += 2)
                channel.push_back(AsFloat(block.begin()[i]));
        ASSERT_GE(channel.size(), frames);
        size_t next = 0;
        for (size_t k = 0; k < frames; ++k) {
            // `next` counts the edges up to frame k, and its parity selects the level: with edges
            // at 10 and 20, frames 0 to 9 have levels[0], 10 to 19 levels[1] and from 20 on
            // levels[0] again. It is a while and not an if because two edges may fall on the same
            // frame.
            while (next < edges.size() && edges[next] <= k)
                ++next;
            double const expected = levels[next % 2];
            ASSERT_NEAR(channel[k], expected, 2e-6 + 2e-6 * std::fabs(expected)) << "frame " << k;
        }
    }
    // The reading loop also ends quietly at the end of a shortened file; the count notices that.
    EXPECT_EQ(cases, 6u);
}

// Varnock's standard speed source on the pulses of box channel 0 (60 per revolution, a run-up
// from 10 to 30 rev/s in half a second, then steady) measures each block's mean speed.
TEST(VyrDataToMux, TheStandardSpeedSourceMeasuresTheSimulatedSpeed) {
    constexpr unsigned kBlock = 4096;
    // 8 blocks of 4096 frames are 32768 frames or 0.683 s at 48 kHz. The run-up of 0.5 s ends
    // after 24000 frames, within block 5, so rising, mixed and steady blocks are all measured.
    constexpr unsigned kBlocks = 8;
    constexpr double kRate = 48000;
    DemuxFixture fixture(SystemFixture::Described(), true);
    fixture.Property(20, 1.0f, 0.0f);
    fixture.Analog(1, 0, 20);
    boxsim::BoxCommandInterpreter::ChannelSignal pulses;
    pulses.kind = boxsim::BoxCommandInterpreter::ChannelSignal::Kind::Pulses;
    pulses.pulsesPerRevolution = 60;
    pulses.rpmFrom = 600;
    pulses.rpm = 1800;
    pulses.runUpSeconds = 0.5;
    // Levels 1 and 0 once scaled.
    pulses.high = fixture.system.Channel(1, 0).FullScaleFactor();
    pulses.low = 0;
    ASSERT_TRUE(fixture.system.box.Box().SetChannelSignal(0, pulses));
    fixture.demux->SetActive(true);
    ASSERT_TRUE(fixture.system.system.StartConversion());
    std::vector<float> channel;
    ASSERT_TRUE(platform::testing::Eventually([&] {
        // Each poll collects the blocks from the beginning, so the vector is emptied first;
        // otherwise samples of earlier polls would be counted twice and the series would not be
        // continuous.
        channel.clear();
        for (CTypedSignal<uint32_t> const& block : fixture.sink.Blocks())
            for (size_t i = 0; i < block.samples(); ++i)
                channel.push_back(AsFloat(block.begin()[i]));
        return channel.size() >= kBlocks * kBlock;
    }));
    fixture.system.system.StopConversion();
    fixture.demux->SetActive(false);

    CCommandDispatcher dispatcher;
    CModule root;
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    // The entry is written before the source looks up its settings, and its name starts with the
    // source's user name "Wheel". The two ASSERTs below make sure that signal 20 and the box's 60
    // pulses per revolution were taken over.
    CSeaBase::ApplicationSea()->LookupSetInt(L"Wheel-ApplicationSignal", 20, 0);
    auto* source = new CDrehzahlQuelleStandard;
    source->SetUserIfName(L"Wheel");
    source->Create(L"Wheel", &root);
    root.AddModule(source);
    source->Lookup(lookup::read);
    ASSERT_EQ(source->AppSignal(), 20);
    ASSERT_EQ(source->SourcePulsesPerRev(), 60);
    SDrehzahlQuelleSettings settings = source->Settings();
    settings.minGating = 0;
    source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleStandard::SettingsPacket(settings)));
    // Revolutions after t seconds.
    auto turned = [&](double t) {
        double const r = pulses.runUpSeconds;
        double const from = pulses.rpmFrom / 60;
        double const to = pulses.rpm / 60;
        return t < r ? from * t + (to - from) * t * t / (2 * r) : (from + to) * r / 2 + to * (t - r);
    };
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(kBlock));
    description.X(0).delta(static_cast<float>(1 / kRate));
    description.Y(0).AppSigId(20);
    description.Y(0).kind(2);
    for (unsigned b = 0; b < kBlocks; ++b) {
        CSignalieee32 signal(description);
        // The array is sized from the description before samples are copied into it; with one
        // channel on the box a block is a plain slice of the collected samples.
        signal.reshape_array();
        std::copy_n(channel.begin() + b * kBlock, kBlock, signal.begin());
        signal.set_id(77);
        CTrain train;
        source->ProcessSignal(signal, train);
        // The block is still processed, and only its result is left out, since the source needs it
        // to judge the next one.
        if (b == 0)
            continue;  // the detector learns the first interval
        // Revolutions turned in the block divided by its 0.0853 s: block 1 gives 10 + 20 * (0.0853
        // + 0.1707) = 15.12 revolutions per second, and the measured speed may be 1 % or about
        // 0.15 off.
        double const mean = (turned((b + 1) * kBlock / kRate) - turned(b * kBlock / kRate)) / (kBlock / kRate);
        EXPECT_NEAR(source->CurrentSpeed(), mean, 0.01 * mean) << "block " << b;
    }
    // The registry is one shared instance, so entries made by the source would outlast this test.
    // The loop runs over a snapshot while the registry itself is changed.
    for (auto const& entry : CFueGroeSignalRegistry::Instance().Snapshot())
        CFueGroeSignalRegistry::Instance().Unregister(entry.first);
}

TEST(VyrDataToMux, BadPulseSettingsAreRefusedWithAMessage) {
    using Signal = boxsim::BoxCommandInterpreter::ChannelSignal;
    double const inf = std::numeric_limits<double>::infinity();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        // The lambdas take infinity and NaN as arguments because a function pointer allows no
        // captures. Each one spoils a single field of an otherwise valid signal, so the message
        // can be traced to that field.
        void (*bad)(Signal&, double, double);
        wchar_t const* reason;
    };
    // NaN needs cases of its own: comparing it with 0 by "less than" is false, so a test for
    // negative values alone would let it pass. Infinity is refused with either sign.
    Case const cases[] = {
        {[](Signal& s, double, double) { s.pulsesPerRevolution = 0; }, L"pulses per revolution must be 1 or more"},
        {[](Signal& s, double, double) { s.pulsesPerRevolution = -4; }, L"pulses per revolution must be 1 or more"},
        {[](Signal& s, double, double) { s.rpm = -1; }, L"speeds must be finite and not negative"},
        {[](Signal& s, double, double n) { s.rpm = n; }, L"speeds must be finite and not negative"},
        {[](Signal& s, double i, double) { s.rpm = i; }, L"speeds must be finite and not negative"},
        {[](Signal& s, double i, double) { s.rpmFrom = -i; }, L"speeds must be finite and not negative"},
        {[](Signal& s, double, double n) { s.rpmFrom = n; }, L"speeds must be finite and not negative"},
        {[](Signal& s, double, double) { s.runUpSeconds = -0.5; }, L"the run-up must be finite and not negative"},
        {[](Signal& s, double i, double) { s.runUpSeconds = i; }, L"the run-up must be finite and not negative"},
        {[](Signal& s, double, double n) { s.high = n; }, L"levels must be finite"},
        {[](Signal& s, double i, double) { s.low = -i; }, L"levels must be finite"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.reason));
        DemuxFixture fixture(SystemFixture::Described(), true);
        Signal signal;
        signal.kind = Signal::Kind::Pulses;
        signal.runUpSeconds = 0.1;
        c.bad(signal, inf, nan);
        EXPECT_FALSE(fixture.system.box.Box().SetChannelSignal(0, signal));
        EXPECT_EQ(fixture.system.box.Texts(L"SetChannelSignal"),
                  std::vector<std::wstring>{std::wstring(L"BoxCommandInterpreter::SetChannelSignal(): channel 0: ") +
                                            c.reason + L"\n"});
        // Nothing changed.
        ExpectChannel0CarriesItsSine(fixture);
    }
}

// One lost word shifts the rest of the stream, so the later transfers are off as well, yet one
// message is expected. The structure error is no longer part of the box's state once the
// conversion has stopped.
TEST(VyrDataToMux, ADroppedStreamWordIsOneMixUp) {
    DemuxFixture fixture(SystemFixture::Described(), true);
    ASSERT_TRUE(fixture.RunTwoChannels());
    EXPECT_TRUE(fixture.demux->StreamConsistent());
    fixture.system.box.Box().DropStreamWord();
    ASSERT_TRUE(platform::testing::Eventually([&] { return !fixture.demux->StreamConsistent(); }));
    fixture.system.system.StopConversion();
    EXPECT_EQ(fixture.system.box.Texts(L"channel mix-up detected").size(), 1u);
    EXPECT_EQ(fixture.system.Box0().CheckForErrors() & CVyrBox::StructureCorrupted, 0)
        << "a box that does not convert is not judged by its stream";
}

// With the sync word a frame of two channels takes three words, so frames cross the transfers:
// reads of the box's registers while the stream flows leave its frames whole, and the block's
// first sync word counts the box's microframes from the frame counter at the start (1000 ms),
// 2048 samples at 48 kHz (341 1/3 microframes) a block.
TEST(VyrDataToMux, WithSyncTheStreamStaysWholeAndItsSyncWordsCountMicroframes) {
    DemuxFixture fixture(SystemFixture::Described(), true);
    CVyrChangeConsequence sync;
    sync.SetSystemFlag(CVyrChangeConsequence::SystemSyncOn);
    fixture.system.Box0().SetChangeConsequence(sync);
    ASSERT_TRUE(fixture.system.Box0().SyncRequested());
    // The frame counter is set before the start, as the sync words count from its value there.
    fixture.system.box.Device().SetFrameNumber(1000);
    fixture.Analog(1, 0, 0);
    fixture.Analog(1, 1, 0);
    ASSERT_TRUE(fixture.system.system.StartConversion());
    fixture.demux->SetActive(true);
    // Each round reads a register while data flows and then waits for one more block. The 20
    // rounds therefore also guarantee the 20 blocks asked for below.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(fixture.system.Box0().ReadCanSync() & 1, 1);
        size_t const seen = fixture.sink.Count();
        ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() > seen; }));
    }
    fixture.system.system.StopConversion();
    fixture.demux->SetActive(false);
    EXPECT_TRUE(fixture.demux->StreamConsistent());
    EXPECT_TRUE(fixture.system.box.Texts(L"channel mix-up detected").empty());
    // Sync word and two channels. A transfer of 2048 words does not divide by 3, so frames are cut
    // at transfer boundaries and have to be joined again.
    ASSERT_EQ(fixture.demux->ChannelCount(), 3u);
    auto const blocks = fixture.sink.Blocks();
    ASSERT_GE(blocks.size(), 20u);
    // The demultiplexer's first block starts at some frame of the stream: from there each block's
    // sync word lies 2048 samples of microframes (341 1/3) further, rounded down.
    uint32_t const first = blocks[0].begin()[0] & 0xFFFFu;
    for (size_t b = 1; b < blocks.size(); ++b) {
        // The counter has 14 bits and wraps at 16384. Subtracting first and masking afterwards
        // handles the wrap: from 16300 to 257 gives 341. The expected value is wrapped in the same
        // way by fmod, and the tolerance of 1 covers the rounding down at both ends, as 341 1/3
        // may show as 341 or 342.
        uint32_t const advance = ((blocks[b].begin()[0] & 0xFFFFu) - first) & 0x3FFFu;
        double const expected = std::fmod(static_cast<double>(b) * 2048.0 * 8.0 / 48.0, 16384.0);
        EXPECT_LE(std::fabs(static_cast<double>(advance) - expected), 1.0) << b;
    }
}

TEST(VyrDataToMux, AStalledStreamFailsTheDataFlowCheckAfterItsDelay) {
    // The timer posts the check to the main thread's message service.
    CCentralMessageService service;
    DemuxFixture fixture(SystemFixture::Described(), true);
    fixture.Analog(1, 0, 0);
    fixture.Analog(1, 1, 0);
    fixture.system.box.Box().StallStream(true);
    auto const start = std::chrono::steady_clock::now();
    ASSERT_TRUE(fixture.system.system.StartConversion());
    fixture.demux->SetActive(true);
    // ceil(4096 / (48 kHz x 2 channels)) ms, then 200 ms more.
    unsigned long const delay = fixture.system.Box0().DataFlowDelay();
    // 4096 / 96 is 42.67, rounded up to 43 ms, which with the 200 ms gives 243.
    EXPECT_EQ(delay, 43ul + 200ul);
    std::wstring const failed = L"CVyrBox::check_data_flow_delayed() box 'A': failed\n";
    // The wait has to pump messages: the check is posted to this thread, and a wait that merely
    // slept would not let it run.
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return !fixture.system.box.Texts(failed.c_str()).empty(); },
                                             std::chrono::seconds(10)));
    // The failure must not be reported before the delay is over. The start time was taken before
    // StartConversion, so the measured time cannot come out shorter than the real one.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(delay));
    EXPECT_EQ(fixture.system.box.Texts(failed.c_str()), std::vector<std::wstring>{failed});
    EXPECT_EQ(fixture.sink.Count(), 0u);
    EXPECT_TRUE(fixture.system.Box0().ErrorLatched());
    EXPECT_EQ(fixture.system.box.Texts(L"resetting all VYR boxes").size(), 1u) << "the first step of the escalation";
    fixture.system.box.Box().StallStream(false);
    fixture.system.system.StopConversion();
}

// A stream that stops while the box converts is found by the watch that follows the start's
// check: one report naming the box's serial, the error latch and the first recovery step.
TEST(VyrDataToMux, AStreamThatStopsMidConversionIsReportedOnceWithTheBoxSerial) {
    CCentralMessageService service;
    DemuxFixture fixture(SystemFixture::Described(), true);
    ASSERT_TRUE(fixture.RunTwoChannels());
    unsigned long const delay = fixture.system.Box0().DataFlowDelay();
    // 4 * 243 + 200 = 1172 ms, long enough for the start's check and several rounds of the watch
    // to pass while data flows.
    platform::testing::PumpFor(std::chrono::milliseconds(4 * delay + 200));
    EXPECT_FALSE(fixture.system.Box0().ErrorLatched()) << "the flowing stream passes the start's check and the watch";
    fixture.system.box.Box().StallStream(true);
    std::wstring const serial = fixture.system.box.Container().BoxSerial().GetString();
    // Makes sure that a real serial goes into the expected text; an empty one would let a message
    // without a serial pass.
    ASSERT_EQ(serial.rfind(L"S1", 0), 0u) << "the fixture's box";
    std::wstring const stopped = L"CVyrBox::check_data_flow_delayed() box 'A': the stream of VYR '" + serial +
                                 L"' stopped: no data for " + std::to_wstring(CVyrBox::kStalledChecks * delay) +
                                 L" ms; the test under way gets the data-flow code\n";
    ASSERT_TRUE(
        platform::testing::PumpUntil([&] { return fixture.system.Box0().ErrorLatched(); }, std::chrono::seconds(10)));
    // The same time again after the latch, to show that the stall is not reported a second time.
    platform::testing::PumpFor(std::chrono::milliseconds(4 * delay + 200));
    // The filter matches the start's check as well as the watch, so a list with this one text also
    // shows that the start's check reported nothing.
    EXPECT_EQ(fixture.system.box.Texts(L"check_data_flow_delayed"), std::vector<std::wstring>{stopped});
    EXPECT_EQ(fixture.system.box.Texts(L"resetting all VYR boxes").size(), 1u);
    EXPECT_FALSE(fixture.system.system.Running()) << "the recovery stopped the conversion";
    fixture.system.box.Box().StallStream(false);
}

TEST(VyrDataToMux, AShortStreamTransferDropsItsBlockAndOnlyAPartFrameMixesUp) {
    struct Case {
        uint32_t words;
        size_t mixUps;
    };
    // Two positions: 4 words are two whole frames, 3 words leave the stream a word off.
    for (Case const c : {Case{4, 0}, Case{0, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.words);
        DemuxFixture fixture(SystemFixture::Described(), true);
        ASSERT_TRUE(fixture.RunTwoChannels());
        fixture.system.box.Box().ShortStreamTransfer(c.words);
        size_t const before = fixture.sink.Count();
        // Blocks completed before the short transfer may still arrive, so four more are awaited
        // before the result is read.
        ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() >= before + 4; }))
            << "blocks follow the short transfer";
        fixture.system.system.StopConversion();
        fixture.demux->SetActive(false);
        EXPECT_EQ(fixture.system.box.Texts(L"channel mix-up detected").size(), c.mixUps);
        EXPECT_EQ(fixture.demux->StreamConsistent(), c.mixUps == 0);
        EXPECT_EQ(fixture.demux->WordsPerTransfer(), 2048u) << "a short transfer sets nothing up";
    }
}

TEST(VyrDataToMux, SupplyFaultsDuringTheStreamAreReportedAndNotRecovered) {
    DemuxFixture fixture(SystemFixture::Described(), true);
    ASSERT_TRUE(fixture.RunTwoChannels());
    fixture.system.box.Box().SetRegister(0x10, 0xE0, {0x0C});
    // The recorder starts after the stream is running, so reports from the start are not among
    // those examined.
    seatest::ReportRecorder reports;
    // The result equals the power fault alone, with no bit for the stream's structure or another
    // error. Both supplies are named in a single report.
    EXPECT_EQ(fixture.system.Box0().CheckForErrors(), CVyrBox::PowerFault);
    auto const found = reports.Containing(L"CheckForErrors");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, L"CVyrBox::CheckForErrors() box 'A':\n"
                             L"Failure on 5V ADC power supply/reference\n"
                             L"Failure on 24V ICP power supply\n");
    EXPECT_EQ(found[0].style, PrWin::StyleAlarm);
    EXPECT_TRUE(reports.Containing(L"HandleFaultyState").empty()) << "a supply fault only reports";
    EXPECT_FALSE(fixture.system.Box0().ErrorLatched());
    // The count is taken after the check, so the further blocks prove that the check itself did
    // not stop the stream.
    size_t const before = fixture.sink.Count();
    ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() >= before + 4; }))
        << "the stream goes on";
    fixture.system.system.StopConversion();
    fixture.demux->SetActive(false);
    EXPECT_TRUE(fixture.demux->StreamConsistent());
}

}  // namespace
}  // namespace fenwicktest
