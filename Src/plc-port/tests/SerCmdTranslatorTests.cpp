// The PLC-code translator: byte commands to decoder lines and answers back to byte commands
// through the dictionary, the argument letters, and the faults it refuses.

#include "PlexoTestSupport.h"

#include "plc-port/SerCmdTranslator.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Records what the translator sends towards the PLC and the decoder.
class Ends : public CModule, public CCommandDispatcherClient {
public:
    // A binary port sends the low byte of each of the characters counted.
    long OnSps(unsigned long length, void const* data, wchar_t const*, void const*) {
        // The port's data arrives as wide characters, one for each byte, and the cast below would
        // silently cut a unit above 255 to its low byte. The check on each unit makes such a value
        // fail the test.
        auto const* units = static_cast<wchar_t const*>(data);
        std::vector<unsigned char> bytes;
        for (unsigned long i = 0; i < length; ++i) {
            EXPECT_LT(static_cast<unsigned long>(units[i]), 256u);
            bytes.push_back(static_cast<unsigned char>(units[i]));
        }
        sps.push_back(bytes);
        return 0;
    }
    // A decoder reads the line from the text argument alone.
    long OnDec(unsigned long, void const*, wchar_t const* text, void const*) {
        dec.emplace_back(text != nullptr ? text : L"<no text>");
        return 0;
    }
    std::vector<std::vector<unsigned char>> sps;
    std::vector<std::wstring> dec;
};

// Wires the translator between two plain output wires and an Ends module that records both of its
// outputs. The two ends of a connection share a display name: the root's "FromPlc" output feeds
// "InputSps", and "OutputDec" reaches the recorder through "ToDecoder". A test calls Build first,
// because the wires and the recorder are null until then.
class Translator : public ::testing::Test {
protected:
    CSerCmdTranslator* Build(std::vector<std::string> const& lines) {
        // The dictionary has to be open before the translator exists, otherwise the translator
        // would not find these lines.
        plexotest::OpenDictionary(lines);
        translator = tree.Add<CSerCmdTranslator>(tree.root, L"Translator", L"Translator");
        tree.Add<CModuleInputWire>(*translator, L"InputSps", L"FromPlc");
        tree.Add<CModuleInputWire>(*translator, L"InputDec", L"FromDecoder");
        tree.Add<CModuleOutputWire>(*translator, L"OutputSps", L"ToPlc");
        tree.Add<CModuleOutputWire>(*translator, L"OutputDec", L"ToDecoder");
        plc = tree.Add<CModuleOutputWire>(tree.root, L"Plc", L"FromPlc");
        decoder = tree.Add<CModuleOutputWire>(tree.root, L"Decoder", L"FromDecoder");
        ends = tree.Add<Ends>(tree.root, L"Ends", L"Ends");
        tree.Add<CModuleInputWire>(*ends, L"Sps", L"ToPlc")
            ->Connect(ends, AsCommandHandler(&Ends::OnSps), L"sps", nullptr);
        tree.Add<CModuleInputWire>(*ends, L"Dec", L"ToDecoder")
            ->Connect(ends, AsCommandHandler(&Ends::OnDec), L"dec", nullptr);
        // This fixture calls PostCreate on the translator alone and does not run the tree's Start,
        // so Build has to finish all the wiring before this line.
        translator->PostCreate();
        return translator;
    }
    void FromPlc(std::vector<unsigned char> const& bytes) {
        // A block from the PLC travels as raw bytes with a byte count and no text argument,
        // whereas FromDecoder below passes wide characters, counted without their terminating
        // zero.
        plc->SendData(bytes.data(), static_cast<unsigned long>(bytes.size()), nullptr);
    }
    void FromDecoder(wchar_t const* text) {
        decoder->SendData(text, static_cast<unsigned long>(std::wcslen(text)), nullptr);
    }

    plexotest::Tree tree;
    CSerCmdTranslator* translator = nullptr;
    CModuleOutputWire* plc = nullptr;
    CModuleOutputWire* decoder = nullptr;
    Ends* ends = nullptr;
};

std::vector<std::string> const kDictionary = {
    "CmdLen: 4",        "SpsToDec: {",        "\t20 x003z W",     "\t21 x002c Chars",     "\t22 x002s Word",
    "\t23 x001i Kind",  "\t24 $- Silent",     "\t25 abcd Broken", "} \t;-- SpsToDec",     "DecToSps: {",
    "\tW2 x002Z 9",     "\tName x000S 7",     "\tFirst x001C 8",  "\tIdx x002I 6",        "\tQuiet $- 0",
    "} \t;-- DecToSps", "IndexFromSps: {",    "\t3 Gear",         "} \t;-- IndexFromSps", "IndexToSps: {",
    "\t11 Left",        "} \t;-- IndexToSps",
};

// The rows are blocks of exactly four bytes, the CmdLen of the dictionary. Bytes 0, 1, 2 under
// "x003z" give 0 * 65536 + 1 * 256 + 2 = 258.
TEST_F(Translator, PlcCommandsBecomeDecoderLines) {
    Build(kDictionary);
    seatest::ReportRecorder reports;
    struct Case {
        std::vector<unsigned char> bytes;
        std::vector<std::wstring> lines;
    };
    // Index 4 has no line in IndexFromSps, so "Kind " keeps its space with nothing behind it. The
    // unreadable format of 25 still sends the bare name and is reported, while the unknown command
    // 99 is reported and sends nothing. The "$-" of 24 suppresses the line altogether.
    Case const cases[] = {
        {{20, 0, 1, 2}, {L"W 258"}},     {{21, 65, 66, 0}, {L"Chars A B"}},
        {{22, 79, 75, 0}, {L"Word OK"}}, {{23, 3, 0, 0}, {L"Kind Gear"}},
        {{23, 4, 0, 0}, {L"Kind "}},     {{24, 1, 2, 3}, {}},
        {{25, 1, 2, 3}, {L"Broken"}},    {{99, 0, 0, 0}, {}},
    };
    for (Case const& row : cases) {
        ends->dec.clear();
        FromPlc(row.bytes);
        EXPECT_EQ(ends->dec, row.lines) << int(row.bytes[0]);
    }
    EXPECT_EQ(reports.Containing(L"Translator: Fehlender Eintrag in dictionary.sea: 99").size(), 1u);
    EXPECT_EQ(reports.Containing(L"Translator: Fehlerhafter Eintrag in dictionary.sea: Broken abcd").size(), 1u);
}

// A command holds five units: the four of CmdLen, filled up with zeros, and a closing zero. For
// "W2 1000" that is 9, then 1000 = 3 * 256 + 232 as the bytes 3 and 232, then 0 and the closing 0.
// "First Zulu" keeps only the Z (90) because its format takes one character, and "Right", which is
// absent from IndexToSps, becomes 0.
TEST_F(Translator, DecoderAnswersBecomePlcCommands) {
    Build(kDictionary);
    using Bytes = std::vector<unsigned char>;
    struct Case {
        wchar_t const* answer;
        std::vector<Bytes> commands;
    };
    // "Quiet" is translated into zeros on purpose; an answer the dictionary does not know sends
    // nothing, so the PLC never takes it for a command of zeros.
    Case const cases[] = {
        {L"W2 1000", {Bytes{9, 3, 232, 0, 0}}},   {L"Name AB", {Bytes{7, 65, 66, 0, 0}}},
        {L"First Zulu", {Bytes{8, 90, 0, 0, 0}}}, {L"Idx Left Right", {Bytes{6, 11, 0, 0, 0}}},
        {L"Quiet", {Bytes{0, 0, 0, 0, 0}}},       {L"Unknown 1", {}},
    };
    for (Case const& row : cases) {
        ends->sps.clear();
        FromDecoder(row.answer);
        EXPECT_EQ(ends->sps, row.commands) << std::wstring(row.answer).size();
    }
}

TEST_F(Translator, TokensAndBytesFollowTheirRules) {
    struct Case {
        wchar_t const* text;
        wchar_t const* token;
        wchar_t const* rest;
    };
    // NextToken returns the first word and shortens its argument in place. Leading spaces are
    // skipped and the one space after the word is dropped, so "A B  C" leaves "B  C" with its
    // inner double space intact.
    Case const cases[] = {{L"A B  C", L"A", L"B  C"}, {L" lead", L"lead", L""}, {L"one", L"one", L""}};
    for (Case const& row : cases) {
        CString rest = row.text;
        EXPECT_EQ(CSerCmdTranslator::NextToken(rest), CString(row.token));
        EXPECT_EQ(rest, CString(row.rest));
    }
    // Each call consumes one word, so the order of the four checks matters: 300 is limited to 255,
    // -5 to 0, and a word that is no number counts as 0 without stopping the 7 behind it.
    CString bytes = L"300 -5 x 7";
    EXPECT_EQ(CSerCmdTranslator::NextByte(bytes), 255);
    EXPECT_EQ(CSerCmdTranslator::NextByte(bytes), 0);
    EXPECT_EQ(CSerCmdTranslator::NextByte(bytes), 0);
    EXPECT_EQ(CSerCmdTranslator::NextByte(bytes), 7);
}

// Translate needs only a sea and a section name, so no module is built here. Nine bytes of 255
// make 2^72 - 1, which keeps its low 64 bits, 2^64 - 1. In the second call the 1 and 2 are the
// last of the nine items, which gives 1 * 256 + 2 = 258.
TEST(TranslatorRules, ManyZItemsWrapInsteadOfOverflowing) {
    CResourceSea dictionary;
    dictionary.Create();
    dictionary.AddListLine(L"SpsToDec", L"30 x009z Big");
    EXPECT_EQ(CSerCmdTranslator::Translate(&dictionary, L"SpsToDec", L"30 255 255 255 255 255 255 255 255 255", L"T"),
              CString(L"Big 18446744073709551615"));
    EXPECT_EQ(CSerCmdTranslator::Translate(&dictionary, L"SpsToDec", L"30 0 0 0 0 0 0 0 1 2", L"T"),
              CString(L"Big 258"));
}

TEST_F(Translator, ShortBlocksAndOversizedCommandLengthsAreRefused) {
    std::vector<std::string> lines = kDictionary;
    lines[0] = "CmdLen: 500";
    // Made before Build, unlike in the first test, because the report about the command length is
    // raised while the translator is being set up.
    seatest::ReportRecorder reports;
    Build(lines);
    EXPECT_EQ(translator->CmdLen(), CSerCmdTranslator::kMaxCmdLen);
    EXPECT_EQ(reports.Containing(L"CmdLen 500 outside 1..198").size(), 1u);
    FromPlc({20, 0, 1, 2});
    EXPECT_TRUE(ends->dec.empty()) << "a block of 4 bytes is no command of 198";
    EXPECT_EQ(reports.Containing(L"PLC block of 4 bytes").size(), 1u);
    // A block of the limited length is accepted. Its bytes 1 to 3 are 0, 0 and 5, so "x003z"
    // yields 5, and the zeros behind them are not part of the line.
    std::vector<unsigned char> block(198, 0);
    block[0] = 20;
    block[3] = 5;
    FromPlc(block);
    EXPECT_EQ(ends->dec, std::vector<std::wstring>{L"W 5"});
    ends->sps.clear();
    FromDecoder(L"W2 1000");
    ASSERT_EQ(ends->sps.size(), 1u);
    // The limited command length of 198 plus the closing zero.
    EXPECT_EQ(ends->sps[0].size(), 199u);
}

}  // namespace
