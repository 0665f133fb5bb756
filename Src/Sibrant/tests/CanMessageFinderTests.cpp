// CAN messages in interleaved sample streams: finding, marking, downsampling and decoders.

#include "Sibrant/CanMessageFinder.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMark = 0xAA000055u;

// frames x stride words of filler; message words planted by the tests.
std::vector<uint32_t> Stream(unsigned frames, unsigned stride) {
    return std::vector<uint32_t>(static_cast<size_t>(frames) * stride, 0x12345678u);
}

// Plants a message with identifier id at frame in channel a (and b when given).
void Plant(std::vector<uint32_t>& stream, unsigned stride, unsigned frame, unsigned a, int b, uint32_t id) {
    uint32_t const words[4] = {kMark | 0x00080100u, id, 0x04030201u, 0x08070605u};
    for (unsigned w = 0; w < 4; ++w) {
        unsigned const f = b < 0 ? frame + w : frame + w / 2;
        unsigned const channel = b < 0 || w % 2 == 0 ? a : static_cast<unsigned>(b);
        stream[static_cast<size_t>(f) * stride + channel] = words[w];
    }
}

std::vector<float> AsFloats(std::vector<uint32_t> const& words) {
    std::vector<float> samples(words.size());
    std::memcpy(samples.data(), words.data(), words.size() * sizeof(float));
    return samples;
}

uint32_t Word(float sample) {
    uint32_t word;
    std::memcpy(&word, &sample, sizeof word);
    return word;
}

}  // namespace

TEST(CanMessageFinder, OneChannelSkipsTheFramesOfAMessage) {
    std::vector<uint32_t> stream = Stream(12, 1);
    stream[3] = kMark;
    stream[5] = kMark;
    Plant(stream, 1, 7, 0, -1, 0x123);
    CCanMessageFinder finder;
    finder.StartSearchBlock(stream.data(), 12, 0, -1, 1);
    ASSERT_TRUE(finder.FindNextMessage());
    EXPECT_EQ(finder.SamplePos(), 3u);
    ASSERT_TRUE(finder.FindNextMessage());
    EXPECT_EQ(finder.SamplePos(), 7u);
    EXPECT_EQ(finder.Message().Identifier(), 0x123u);
    EXPECT_EQ(finder.Message().Bus(), 1);
    EXPECT_EQ(finder.Message().DataLength(), 8);
    EXPECT_EQ(finder.Message().Data(5), 6);
    EXPECT_FALSE(finder.FindNextMessage());
    EXPECT_FALSE(finder.FindNextMessage());
}

TEST(CanMessageFinder, MarkTestLooksAtTheOuterBytesOnly) {
    struct Case {
        uint32_t word;
        bool found;
    } const cases[] = {{0xAA000055u, true},  {0xAAFFFF55u, true},  {0xAA123455u, true},
                       {0xAB000055u, false}, {0xAA000056u, false}, {0x55000AAu, false}};
    for (auto const& c : cases) {
        std::vector<uint32_t> stream = Stream(4, 1);
        stream[0] = c.word;
        CCanMessageFinder finder;
        finder.StartSearchBlock(stream.data(), 4, 0, -1, 1);
        EXPECT_EQ(finder.FindNextMessage(), c.found) << std::hex << c.word;
    }
}

TEST(CanMessageFinder, MessagesThatDoNotFitTheBlockAreNotRead) {
    // A mark in the last three frames: the message would run past the block.
    std::vector<uint32_t> stream = Stream(6, 1);
    stream[3] = kMark;
    CCanMessageFinder finder;
    finder.StartSearchBlock(stream.data(), 6, 0, -1, 1);
    EXPECT_FALSE(finder.FindNextMessage());
    finder.StartSearchBlock(stream.data(), 3, 0, -1, 1);
    EXPECT_FALSE(finder.FindNextMessage());
    // Two channels: a mark in the last frame.
    std::vector<uint32_t> pair = Stream(3, 2);
    pair[4] = kMark;
    finder.StartSearchBlock(pair.data(), 3, 0, 1, 2);
    EXPECT_FALSE(finder.FindNextMessage());
}

TEST(CanMessageFinder, TwoChannelsInterleaveTheWords) {
    std::vector<uint32_t> stream = Stream(8, 4);
    Plant(stream, 4, 2, 0, 1, 0x7FF);
    CCanMessageFinder finder;
    finder.StartSearchBlock(stream.data(), 8, 0, 1, 4);
    ASSERT_TRUE(finder.FindNextMessage());
    EXPECT_EQ(finder.SamplePos(), 2u);
    EXPECT_EQ(finder.Message().Identifier(), 0x7FFu);
    EXPECT_EQ(finder.Message().words[2], 0x04030201u);
    EXPECT_EQ(finder.Message().words[3], 0x08070605u);

    // Channel B equal to A, negative or beyond the stride: channel A alone.
    std::vector<uint32_t> single = Stream(8, 4);
    Plant(single, 4, 1, 2, -1, 0x55);
    for (int b : {2, -1, 4}) {
        finder.StartSearchBlock(single.data(), 8, 2, b, 4);
        ASSERT_TRUE(finder.FindNextMessage()) << b;
        EXPECT_EQ(finder.Message().Identifier(), 0x55u) << b;
    }
}

TEST(CanMessageFinder, WavEditorCurveMarksMessages) {
    std::vector<uint32_t> words = Stream(16, 2);
    Plant(words, 2, 1, 0, -1, 1);
    Plant(words, 2, 9, 0, -1, 2);
    std::vector<float> samples = AsFloats(words);
    CCanMessageFinder finder;
    EXPECT_EQ(finder.GenerateWavEditorCurve(samples.data(), 16, 0, -1, 2), 2u);
    unsigned ones = 0;
    for (unsigned f = 0; f < 16; ++f)
        ones += samples[f * 2] == 1.0f;
    EXPECT_EQ(ones, 8u);
    EXPECT_EQ(samples[2], 1.0f);
    EXPECT_EQ(samples[8], 1.0f);
    EXPECT_EQ(Word(samples[10]), 0x12345678u);
    EXPECT_EQ(Word(samples[3]), 0x12345678u);

    std::vector<uint32_t> pair = Stream(6, 2);
    Plant(pair, 2, 2, 0, 1, 3);
    std::vector<float> marked = AsFloats(pair);
    EXPECT_EQ(finder.GenerateWavEditorCurve(marked.data(), 6, 0, 1, 2), 1u);
    EXPECT_EQ(marked[4], 1.0f);
    EXPECT_EQ(marked[7], -1.0f);
    // Channel B equal to A: channel A alone over four frames, and -1.0 written last.
    std::vector<float> same = AsFloats(pair);
    EXPECT_EQ(finder.GenerateWavEditorCurve(same.data(), 6, 0, 0, 2), 1u);
    for (unsigned f = 2; f < 6; ++f)
        EXPECT_EQ(same[f * 2], -1.0f) << f;
    EXPECT_EQ(Word(same[5]), 3u);
}

TEST(CanMessageCompressor, DownsamplingKeepsMessagesWhole) {
    struct Case {
        std::vector<unsigned> frames;
        std::vector<unsigned> places;
    } const cases[] = {{{40}, {11}}, {{40, 44}, {11, 15}}, {{0, 4}, {1, 5}}, {{96}, {21}}, {{}, {}}};
    for (auto const& c : cases) {
        std::vector<uint32_t> words = Stream(100, 2);
        for (unsigned k = 0; k < words.size(); k += 2)
            words[k] = 0;
        for (unsigned i = 0; i < c.frames.size(); ++i)
            Plant(words, 2, c.frames[i], 0, -1, 100 + i);
        std::vector<float> const in = AsFloats(words);
        std::vector<float> out(60, 9.0f);
        float carry = 0.0f;
        CCanMessageCompressor compressor;
        ASSERT_EQ(compressor.CanDownsampling(out.data(), 2, in.data(), 100, 2, 4.0f, carry), 25u);
        EXPECT_EQ(carry, 0.0f);
        unsigned nonZero = 0;
        for (unsigned k = 0; k < 25; ++k)
            nonZero += out[k * 2] != 0.0f;
        EXPECT_EQ(nonZero, 4 * c.places.size());
        for (unsigned i = 0; i < c.places.size(); ++i) {
            EXPECT_EQ(Word(out[c.places[i] * 2]) & CCanMessageFinder::magic_mask, kMark);
            EXPECT_EQ(Word(out[(c.places[i] + 1) * 2]), 100 + i);
        }
        EXPECT_EQ(out[1], 9.0f);
        EXPECT_EQ(out[50], 9.0f);
    }
}

TEST(CanMessageCompressor, CarryRunsAcrossBlocks) {
    std::vector<float> const in(30, 0.0f);
    std::vector<float> out(10, 9.0f);
    float carry = 0.0f;
    CCanMessageCompressor compressor;
    EXPECT_EQ(compressor.CanDownsampling(out.data(), 1, in.data(), 30, 1, 4.0f, carry), 7u);
    EXPECT_FLOAT_EQ(carry, 0.5f);
    EXPECT_EQ(compressor.CanDownsampling(out.data(), 1, in.data(), 30, 1, 4.0f, carry), 8u);
    EXPECT_FLOAT_EQ(carry, 0.0f);
    EXPECT_EQ(out[8], 9.0f);
}

// A factor that is no positive number gives no output: nothing written, the carry kept.
TEST(CanMessageCompressor, FactorsThatAreNoPositiveNumberGiveNoOutput) {
    std::vector<float> const in(30, 0.0f);
    CCanMessageCompressor compressor;
    for (float factor : {0.0f, -1.0f, -4.0f, std::numeric_limits<float>::quiet_NaN(), 1e-30f}) {
        std::vector<float> out(10, 9.0f);
        float carry = 0.25f;
        EXPECT_EQ(compressor.CanDownsampling(out.data(), 1, in.data(), 30, 1, factor, carry), 0u) << factor;
        EXPECT_EQ(carry, 0.25f) << factor;
        EXPECT_EQ(out, std::vector<float>(10, 9.0f)) << factor;
    }
}

namespace {

// A decoder that reports the identifier and collects its signal.
class EchoDecoder : public CCanMessageDecoderBase {
public:
    unsigned DecodeCanMessage(CanMessageBlock_s const& block) override {
        SetResult(0, static_cast<int>(block.Identifier()), 1.5f);
        SetResultCount(1);
        AppSigIdSammeln(static_cast<int>(block.Identifier()));
        return NumResults();
    }
};

}  // namespace

TEST(CanMessageDecoder, SignalListsAndSessions) {
    EchoDecoder decoder;
    EXPECT_TRUE(decoder.Create());
    decoder.AppSignalBekanntmachen(7, L"Drehzahl");
    decoder.AppSignalBekanntmachen(8, L"Moment");
    decoder.AppSignalBekanntmachen(7, L"Drehzahl neu");
    EXPECT_EQ(decoder.AppSignalAnzahl(), 2u);
    EXPECT_FALSE(decoder.AppSigIdGesehen(9));
    CanMessageBlock_s block{{kMark, 7, 0, 0}};
    EXPECT_EQ(decoder.DecodeCanMessage(block), 1u);
    EXPECT_EQ(decoder.AppSignalId(0), 7);
    EXPECT_EQ(decoder.ResultValue(0), 1.5f);
    EXPECT_TRUE(decoder.AppSigIdGesehen(7));
    EXPECT_FALSE(decoder.AppSigIdGesehen(8));

    EchoDecoder copy(decoder);
    EXPECT_EQ(copy.AppSignalAnzahl(), 2u);
    EXPECT_TRUE(copy.AppSigIdGesehen(7));

    decoder.StartDecoderSession();
    EXPECT_FALSE(decoder.AppSigIdGesehen(7));
    decoder.AppSignalListeNeustart();
    decoder.AppSignalBekanntmachen(11, L"Gang");
    EXPECT_EQ(decoder.AppSignalAnzahl(), 1u);
    EXPECT_EQ(decoder.AppSignal(0), 11);
    EXPECT_FALSE(decoder.AppSigIdGesehen(8));

    CCanMessageDecoderDemo demo;
    EXPECT_EQ(demo.DecodeCanMessage(block), 0u);
    EXPECT_EQ(demo.NumResults(), 0u);
    CCanMessageDecoderBase base;
    EXPECT_EQ(base.DecodeCanMessage(block), 0u);
}

TEST(CanMessageDecoder, AskForDecoderXmlFileOpensTheXmlDialog) {
    platform::OpenFileRequest seen;
    bool confirm = true;
    int asked = 0;
    auto previous = platform::SetOpenFileHook([&](const platform::OpenFileRequest& request, CString& path) {
        ++asked;
        seen = request;
        path = L"/decoders/gearbox.xml";
        return confirm;
    });
    CCanMessageDecoderBase decoder;

    CString path = L"unchanged";
    EXPECT_TRUE(decoder.AskForDecoderXmlFile(path));
    EXPECT_EQ(CString(L"/decoders/gearbox.xml"), path);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(CString(L"Load Decoder File"), seen.title);
    EXPECT_EQ(CString(L"XML Files (*.xml)|*.xml|All Files (*.*)|*.*||"), seen.filter);
    EXPECT_EQ(CString(L"*.xml"), seen.defaultExtension);
    EXPECT_EQ(CString(L"*.xml"), seen.fileName);
    EXPECT_EQ(CString(L"C:\\Brenlo\\Measurement\\Zentavo"), seen.initialFolder);
    EXPECT_EQ(static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_ENABLESIZING), seen.flags);

    confirm = false;
    path = L"unchanged";
    EXPECT_FALSE(decoder.AskForDecoderXmlFile(path));
    EXPECT_EQ(CString(L"unchanged"), path);
    EXPECT_EQ(2, asked);

    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    EXPECT_FALSE(decoder.AskForDecoderXmlFile(path));
    platform::SetResourceLanguage(0);
    EXPECT_EQ(CString(L"Decoder-Datei laden"), seen.title);
    EXPECT_EQ(CString(L"XML-Dateien (*.xml)|*.xml|Alle Dateien (*.*)|*.*||"), seen.filter);

    platform::SetOpenFileHook(previous);
}

// The numeric locale is C after the dialog, chosen or cancelled, whatever was set before it.
TEST(CanMessageDecoder, AskForDecoderXmlFileLeavesTheNumberFormatC) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    for (const bool confirm : {true, false}) {
        auto previous = platform::SetOpenFileHook([&](const platform::OpenFileRequest&, CString& path) {
            path = L"/decoders/gearbox.xml";
            return confirm;
        });
        std::setlocale(LC_NUMERIC, "C.UTF-8");
        CString path;
        EXPECT_EQ(CCanMessageDecoderBase().AskForDecoderXmlFile(path), confirm);
        EXPECT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr)) << confirm;
        platform::SetOpenFileHook(previous);
    }
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(CanMessageDecoder, AskForDecoderXmlFileWithoutDialogIsCancelled) {
    auto previous = platform::SetOpenFileHook({});
    testing::internal::CaptureStderr();
    CString path = L"unchanged";
    CCanMessageDecoderBase decoder;
    EXPECT_FALSE(decoder.AskForDecoderXmlFile(path));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CString(L"unchanged"), path);
    EXPECT_NE(std::string::npos, output.find("Load Decoder File")) << output;
    platform::SetOpenFileHook(previous);
}
