// The box model's settings through the configuration document and the configuration sea, for
// every family; hostile stored values; and the QRT26 stream analysis against numpy
// (testdata/make_qrt26_words.py).

#include "VyrModelSupport.h"

#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrClock.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSea.h"
#include "acquisition-box/VyrSpdif.h"

#include "Bellcove/ResourceSea.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using fenwicktest::ModelFixture;

// One module of every family under the box.
struct Tree {
    // The first argument of Add is the module's address, which comes back in the stored keys:
    // qrt24 at 5 reads "VyrQrtModule.A.5...". Tree keeps plain pointers into the model and frees
    // nothing, so the model has to be declared before the tree and outlive it.
    explicit Tree(ModelFixture& model) {
        unsigned counter = 0;
        clock = &model.Add<CVyrClock>(0, 16);
        adc = &model.Add<CVyrAdc96>(1, 0x40, counter, true);
        ads = &model.Add<CVyrADS127>(2, 0x44, counter, true);
        spdif = &model.Add<CVyrSpdif>(3, 0x42, counter, true);
        sporx = &model.Add<CVyrSporx>(4, 0x43, counter);
        qrt24 = &model.Add<CVyrRpmQrt24>(5, 0x80, true);
        qrt25 = &model.Add<CVyrRpmQrt25>(6, 0x81, true);
        qrt26 = &model.Add<CVyrRpmQrt26>(7, 0x82);
        // Kept in address order. Two trees built this way list their modules alike, which is what
        // lets their Described() texts be compared as whole strings.
        modules = {clock, adc, ads, spdif, sporx, qrt24, qrt25, qrt26};
    }
    // Every module's description (the values of all its channels' settings).
    std::wstring Described() const {
        std::wstring text;
        for (CVyrModule* module : modules)
            text += std::wstring(module->Description().GetString()) + L"\n";
        return text;
    }
    // The index counts from 0, while the stored keys count channels from 1: Analog(adc, 0) is the
    // channel of "VyrAdc96Channel.A.1.1". The child must exist and be a CVyrAdcChannel, because
    // the result of the cast is dereferenced directly.
    CVyrAdcChannel& Analog(CVyrModule* module, unsigned i) const {
        return *dynamic_cast<CVyrAdcChannel*>(module->Child(i));
    }
    CVyrClock* clock;
    CVyrAdc96* adc;
    CVyrADS127* ads;
    CVyrSpdif* spdif;
    CVyrSporx* sporx;
    CVyrRpmQrt24* qrt24;
    CVyrRpmQrt25* qrt25;
    CVyrRpmQrt26* qrt26;
    std::vector<CVyrModule*> modules;
};

// Changes at least one setting in each of the eight modules, so a family that failed to store or
// restore its edit would show up in the comparison of the descriptions.
void EditEverything(Tree& tree) {
    tree.clock->Setting().SetByName(L"ClockFrequency", L"50");
    tree.Analog(tree.adc, 0).SetByName(L"Coupling", L"DC");
    tree.Analog(tree.adc, 1).SetByName(L"Sensitivity", L"200mV");
    tree.Analog(tree.adc, 1).SetByName(L"Active", L"true");
    tree.Analog(tree.ads, 0).SetByName(L"ICP Check Op", L"Test");
    dynamic_cast<CVyrSpdifBaseChannel*>(tree.spdif->Child(1))->TerminationParameter().SetFlag(true);
    dynamic_cast<CVyrSporxChannel*>(tree.sporx->Child(0))->CouplingParameter().SetText(L"Electrical");
    // The QRT edits come after this loop, so nothing in this function sends them. The document has
    // to carry them all the same.
    for (CVyrModule* module : tree.modules)
        module->SendSettings();
    tree.qrt24->TableChannel(3)->PulsDivider().SetText(L"20");
    tree.qrt24->TableChannel(1)->Led(1).SetText(L"1/4");
    tree.qrt24->TableChannel(2)->ActiveParameter().SetFlag(true);
    // The fractional part makes the round trip fail if the dead time were stored as a whole
    // number.
    tree.qrt25->TableChannel(0)->DeadTimeNegative().SetText(L"250.5");
    tree.qrt25->TableChannel(3)->Attenuation().SetFlag(true);
    tree.qrt25->TableChannel(2)->Reference().SetFlag(true);
    tree.qrt25->TableChannel(1)->EdgeDetect().SetListValue(1);
    tree.qrt26->TableChannel(0)->Mode().SetListValue(CVyrRpmQrt26::LinearMode);
    tree.qrt26->TableChannel(1)->ErrorHandling().SetListValue(2);
}

TEST(VyrPersistence, EveryFamilyRoundTripsThroughTheDocument) {
    platform::testing::TempFolder folder;
    std::wstring const path = (folder.Path() / "box.xml").wstring();
    std::wstring edited;
    std::wstring fresh;
    {
        // The first model lives only in this block. It is gone before the second one is built, so
        // the edits can reach the second tree through the file alone.
        ModelFixture model(fenwicktest::EveryFamily());
        Tree tree(model);
        fresh = tree.Described();
        EditEverything(tree);
        edited = tree.Described();
        // Without a visible difference here, the final comparison with the edited text would prove
        // nothing.
        EXPECT_NE(edited, fresh);
        CVyrSea sea;
        // The second pass must replace the elements of the first, not append to them: the count
        // below has to be 8, not 16.
        for (int pass = 0; pass < 2; ++pass)
            for (CVyrModule* module : tree.modules)
                module->WriteXml(sea.ModulesElement());
        xmlnode all = sea.ModulesElement();
        all.Find(L"./*");
        EXPECT_EQ(all.ListLength(), static_cast<long>(tree.modules.size()));
        sea.ClearTouched();
        ASSERT_TRUE(sea.write(path.c_str()));
    }
    ModelFixture model(fenwicktest::EveryFamily());
    Tree tree(model);
    // The new tree starts from the defaults, so equality with the edited text further down can
    // only come from ReadXml.
    EXPECT_EQ(tree.Described(), fresh);
    CVyrSea sea;
    ASSERT_TRUE(sea.read(path.c_str()));
    for (CVyrModule* module : tree.modules)
        EXPECT_TRUE(!!module->ReadXml(sea.ModulesElement())) << module->Name().GetString();
    EXPECT_EQ(tree.Described(), edited);
    xmlnode untouched;
    // Reading a module is expected to mark its element as touched; after all eight have read, none
    // may be left over.
    sea.UntouchedModules(untouched);
    EXPECT_EQ(untouched.ListLength(), 0);
    // A module of another kind at a known address finds nothing.
    unsigned counter = 0;
    // Address 1 holds a CVyrAdc96 element in the document, so a match on the address alone would
    // wrongly succeed. This module is built outside the fixture and is therefore attached and
    // cleared by hand.
    CVyrSpdif stranger(nullptr, 1, 0x40, counter, false);
    stranger.Attach(&model.Box());
    EXPECT_FALSE(!!stranger.ReadXml(sea.ModulesElement()));
    stranger.Clear();
}

TEST(VyrPersistence, EveryFamilyReadsTheSea) {
    ModelFixture model(fenwicktest::EveryFamily(), true);
    CResourceSea& sea = *model.box.system.sea;
    struct Line {
        // The values of one key are stored at indices 0, 1 and so on: "Led A" gets "2" at index 0
        // and "0x0" at index 1.
        wchar_t const* key;
        std::vector<wchar_t const*> values;
    };
    std::vector<Line> const lines = {
        {L"VyrClock.A.0.1-ClockFrequency", {L"96"}},
        {L"VyrAdc96Channel.A.1.1-Input", {L"1"}},
        {L"VyrAdc96Channel.A.1.1-Sensitivity", {L"6"}},
        {L"VyrAdc96Channel.A.1.2-Active", {L"1"}},
        {L"VyrADS127Channel.A.2.2-Coupling", {L"2"}},
        {L"VyrSpdifModule.A.3-Terminated", {L"1"}},
        {L"VyrQrtModule.A.5.2-Active", {L"1"}},
        {L"CVyrRpmQrtChannel.A.5.3-PulsDivider", {L"40"}},
        {L"CVyrRpmQrtChannel.A.5.4-DeadTimePositiveEdge", {L"12.5"}},
        {L"VyrQrtModule.A.5-Led A", {L"2", L"0x0"}},
        {L"VyrQrtModule.A.5-Led B", {L"3", L"53"}},
        {L"VyrQrtModule.A.6.1-Attenuation", {L"1"}},
        {L"VyrQrtModule.A.6.2-HiRef", {L"true"}},
        {L"VyrQrtModule.A.7-Mode", {L"2"}},
    };
    // The sea must be filled before the tree is built: the checks follow the construction with no
    // ReadParams call between, so the modules have to pick up their values while they are added.
    for (Line const& line : lines)
        for (unsigned i = 0; i < line.values.size(); ++i)
            sea.LookupSetString(line.key, line.values[i], i);
    Tree tree(model);
    EXPECT_EQ(tree.clock->SelectedFrequency(), 96);
    // List settings are stored as numbers, not as texts: the stored "1" reads as "Single Ended",
    // and "6" as the sensitivity "5V".
    EXPECT_EQ(tree.Analog(tree.adc, 0).InputParameter().ValueText(), L"Single Ended");
    EXPECT_EQ(tree.Analog(tree.adc, 0).SensitivityParameter().ValueText(), L"5V");
    EXPECT_TRUE(tree.Analog(tree.adc, 1).AppliedState());
    EXPECT_EQ(tree.Analog(tree.ads, 1).CouplingParameter().ValueText(), L"DC");
    EXPECT_TRUE(tree.spdif->Terminated());
    EXPECT_TRUE(tree.qrt24->Set(1)->AppliedState());
    // One bit for each active set, with set i at bit i: only "A.5.2-Active" is stored, which is
    // set 1, so the result is 2.
    EXPECT_EQ(tree.qrt24->ActiveBits(), 2);
    // The key "A.5.3" names table channel 2. Its stored divider 40 appears as 20 in the control
    // word, with bit 0x8000 set beside it.
    EXPECT_EQ(tree.qrt24->TableChannel(2)->ControlWord(), 0x8000 | 20);
    EXPECT_FLOAT_EQ(tree.qrt24->TableChannel(3)->DeadTimePositive().RealValue(), 12.5f);
    // "0x0" is not a whole number: LED A keeps what the channels gave it; LED B shows on channel 3.
    EXPECT_EQ(tree.qrt24->LedByte(0), 0x40);
    EXPECT_EQ(model.box.Texts(L"VyrQrtModule.A.5-Led A").size(), 1u);
    EXPECT_EQ(tree.qrt24->LedByte(1), 53);
    EXPECT_EQ(tree.qrt24->TableChannel(3)->Led(1).ValueText(), L"1/32");
    EXPECT_EQ(tree.qrt24->TableChannel(0)->Led(1).ValueText(), L"-");
    auto* set0 = dynamic_cast<CVyrRpmQrt25ChannelSet*>(tree.qrt25->Set(0));
    auto* set1 = dynamic_cast<CVyrRpmQrt25ChannelSet*>(tree.qrt25->Set(1));
    EXPECT_TRUE(set0->AttenuationOn());
    // Stored as "true" where the attenuation above is stored as "1"; both spellings must switch a
    // flag on.
    EXPECT_TRUE(set1->HighReferenceOn());
    EXPECT_EQ(tree.qrt26->ModeValue(), CVyrRpmQrt26::LinearMode);
    // The mode is stored once for the module, yet the last table channel has to show it too.
    EXPECT_EQ(tree.qrt26->TableChannel(3)->Mode().ValueText(), L"Linear encoder");
    // The clock found its one key; the S/PDIF module misses its channels' keys.
    EXPECT_EQ(tree.clock->ReadParams(), 1);
    EXPECT_EQ(tree.spdif->ReadParams(), 0);
    // A result of 0 reports missing keys but does not undo what was found: the termination stays
    // on.
    EXPECT_TRUE(tree.spdif->Terminated());
}

// Stored values out of range or of the wrong kind: one message each where a module reads them
// itself, clamped or refused where a setting reads them; never a value outside its range.
TEST(VyrPersistence, HostileStoredValues) {
    ModelFixture model(fenwicktest::EveryFamily(), true);
    CResourceSea& sea = *model.box.system.sea;
    // The numbers go past the limits of their types: 1e999 is beyond the range of a double, and
    // -2147483649 is one below the smallest 32-bit int.
    std::vector<std::pair<wchar_t const*, std::vector<wchar_t const*>>> const lines = {
        {L"VyrClock.A.0.1-ClockFrequency", {L"1e999"}},
        {L"VyrAdc96Channel.A.1.1-Sensitivity", {L"-2147483649"}},
        {L"VyrAdc96Channel.A.1.1-Input", {L"nan"}},
        {L"VyrSpdifModule.A.3-Terminated", {L"maybe"}},
        {L"VyrQrtModule.A.5-Led A", {L"99", L"1"}},
        {L"VyrQrtModule.A.5-Led B", {L"1", L"4096"}},
        {L"CVyrRpmQrtChannel.A.5.1-PulsDivider", {L"-5"}},
        {L"CVyrRpmQrtChannel.A.5.2-DeadTimeNegativeEdge", {L"inf"}},
        {L"CVyrRpmQrtChannel.A.5.3-DeadTimePositiveEdge", {L"1e30"}},
        {L"CVyrRpmQrtChannel.A.5.4-Led A", {L"999999"}},
        {L"VyrQrtModule.A.7-Mode", {L"7"}},
        {L"VyrQrtModule.A.6.1-HiRef", {L"x"}},
    };
    for (auto const& [key, values] : lines)
        for (unsigned i = 0; i < values.size(); ++i)
            sea.LookupSetString(key, values[i], i);
    // Set before the tree exists, since the clock reads its stored value on being added. The
    // unusable frequency must still give 0, not this 48.
    model.box.system.masterFrequency = 48;
    Tree tree(model);
    EXPECT_EQ(tree.clock->SelectedFrequency(), 0);
    // The stored -5 is raised to 1, the lowest divider.
    EXPECT_EQ(tree.qrt24->TableChannel(0)->PulsDivider().IntValue(), 1);
    for (unsigned n = 0; n < 4; ++n) {
        CVyrRpmQrtChannel& channel = *tree.qrt24->TableChannel(n);
        // Written as two bounds that must both hold, so a NaN fails the check as well as a value
        // out of range.
        EXPECT_TRUE(channel.DeadTimeNegative().RealValue() >= 0 && channel.DeadTimeNegative().RealValue() <= 5000);
        EXPECT_TRUE(channel.DeadTimePositive().RealValue() >= 0 && channel.DeadTimePositive().RealValue() <= 5000);
    }
    // 1e30 is limited before it is turned into a word, which ends at 65535, the largest 16-bit
    // value.
    EXPECT_EQ(tree.qrt24->TableChannel(2)->DeadTimePositiveWord(), 65535);
    EXPECT_EQ(tree.qrt26->ModeValue(), CVyrRpmQrt26::RotaryMode);
    // Exactly one message for each key: none would mean the bad value was dropped silently, two
    // that it was reported again. These are keys the modules read themselves; values clamped by a
    // setting are not listed.
    for (wchar_t const* key : {L"VyrSpdifModule.A.3-Terminated", L"VyrQrtModule.A.5-Led A", L"VyrQrtModule.A.5-Led B",
                               L"VyrQrtModule.A.7-Mode", L"VyrQrtModule.A.6.1-HiRef"})
        EXPECT_EQ(model.box.Texts(key).size(), 1u) << CStringA(key).GetString();
    // No result is checked here; sending has to get through with whatever the bad values left
    // behind.
    for (CVyrModule* module : tree.modules)
        module->SendSettings();

    // The same in the document.
    platform::testing::TempFolder folder;
    std::wstring const path = (folder.Path() / "hostile.xml").wstring();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Besides bad numbers, the text has an empty Input element and two
    // channels with the same Id.
    std::ofstream(folder.Path() / "hostile.xml") << R"(<VYR><Modules>
<VyrClock Address="A.0" Kind="2" Id="0"><ClockFrequency>abc</ClockFrequency></VyrClock>
<VyrAdc96 Address="A.1" Kind="0" Id="1"><VyrAdc96Channel Id="0"><Active>nan</Active><Sensitivity>1e300</Sensitivity>
<Input/></VyrAdc96Channel><VyrAdc96Channel Id="0"><Coupling>3</Coupling></VyrAdc96Channel></VyrAdc96>
<VyrSpdifModule Address="A.3" Kind="6" Id="3" Terminated="2x"/>
<VyrSporxModule Address="A.4" Kind="7" Id="4" Connection="7"/>
<VyrQrtModule Address="A.7" Kind="5" Id="7" Mode="-1" ErrorHandling="abc"><VyrQrtModule Id="1" Active="yes"
 Attenuation="1"><CVyrRpmQrtChannel Id="0"><PulsDivider>99999999999</PulsDivider><Led_A>-3</Led_A></CVyrRpmQrtChannel>
</VyrQrtModule></VyrQrtModule>
</Modules></VYR>)";
    CVyrSea document;
    ASSERT_TRUE(document.read(path.c_str()));
    // The result is not checked, because the document has no element for A.2, A.5 and A.6.
    for (CVyrModule* module : tree.modules)
        module->ReadXml(document.ModulesElement());
    EXPECT_EQ(tree.sporx->ConnectionValue(), CVyrSporx::Optical);
    EXPECT_EQ(tree.qrt26->ModeValue(), CVyrRpmQrt26::RotaryMode);
    EXPECT_EQ(tree.qrt26->ErrorHandlingValue(), 0);
    // Messages from the document name the address and the attribute. Ids in the document count
    // from 0 but addresses from 1, so the set with Id 1 under A.7 is reported as "A.7.2".
    for (wchar_t const* what :
         {L"A.3 Terminated", L"A.4 Connection", L"A.7 Mode", L"A.7 ErrorHandling", L"A.7.2 Active"})
        EXPECT_EQ(model.box.Texts(what).size(), 1u) << CStringA(what).GetString();
    for (CVyrModule* module : tree.modules)
        module->SendSettings();
}

// ---- QRT26 analysis ----

std::vector<int> Words(char const* name) {
    // Reads little-endian 32-bit words whatever the byte order of the host: the bytes 01 02 00 00
    // give 513. Each byte is widened to uint32_t first, so that shifting by 24 cannot run into the
    // sign bit of an int. A trailing group of fewer than four bytes is dropped.
    std::ifstream file(fenwicktest::TestData() + "/" + name, std::ios::binary);
    std::vector<int> words;
    uint8_t bytes[4];
    while (file.read(reinterpret_cast<char*>(bytes), 4))
        words.push_back(static_cast<int>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                         static_cast<uint32_t>(bytes[2]) << 16 |
                                         static_cast<uint32_t>(bytes[3]) << 24));
    return words;
}

std::vector<std::vector<std::string>> Expected() {
    std::ifstream file(fenwicktest::TestData() + "/qrt26.txt");
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        lines.push_back(fields);
    }
    return lines;
}

// Sets up a 48 clock and one QRT26 whose first set has its analysis switched on. The raw pointers
// lead into the model member, which owns what they point to.
class Qrt26Analysis : public ::testing::Test {
protected:
    void SetUp() override {
        clock = &model.Add<CVyrClock>(0, 16);
        clock->Setting().SetByName(L"ClockFrequency", L"48");
        qrt = &model.Add<CVyrRpmQrt26>(7, 0x82);
        // In these tests a change of the clock frequency is followed by SendSettings on the QRT
        // module.
        qrt->SendSettings();
        set = dynamic_cast<CVyrRpmQrt26ChannelSet*>(qrt->Set(0));
        set->SetAnalysisEnabled(true);
    }
    ModelFixture model{fenwicktest::EveryFamily()};
    CVyrClock* clock = nullptr;
    CVyrRpmQrt26* qrt = nullptr;
    CVyrRpmQrt26ChannelSet* set = nullptr;
};

TEST_F(Qrt26Analysis, RotaryStatisticsEqualNumpy) {
    std::vector<int> const words = Words("qrt26_rotary.bin");
    auto const expected = Expected();
    ASSERT_EQ(words.size(), 6000u);
    // Interleaved with another source: every second word is this set's.
    std::vector<int> stream(words.size() * 2, -1);
    // The words of the other source stay at -1, all bits set, so a stride taken wrongly would
    // disturb the statistics.
    for (size_t i = 0; i < words.size(); ++i)
        stream[2 * i] = words[i];
    size_t at = 0;
    // Field 0 is skipped; the others are block lengths. The analysis must carry its state across
    // the block borders, as the expected values cover the whole stream. The offset counts this
    // set's words, so it is doubled for the pointer: after 100 words the next block starts at
    // stream[200].
    for (size_t b = 1; b < expected[0].size(); ++b) {
        unsigned const count = static_cast<unsigned>(std::stoul(expected[0][b]));
        set->AnalyseData(stream.data() + 2 * at, count, 2);
        at += count;
    }
    Qrt26Status const status = set->Snapshot();
    for (int c = 0; c < 2; ++c) {
        auto const& line = expected[1 + static_cast<size_t>(c)];
        EXPECT_EQ(status.channels[c].periods, std::stoi(line[2])) << c;
        // The tolerances are relative to the expected value, and a hundred times wider for sigma
        // than for the mean.
        EXPECT_NEAR(status.channels[c].meanFrequency, std::stod(line[3]), 1e-7 * std::stod(line[3])) << c;
        EXPECT_NEAR(status.channels[c].Sigma(), std::stod(line[4]), 1e-5 * std::stod(line[4])) << c;
    }
    set->ResetAverages();
    EXPECT_EQ(set->Snapshot().channels[0].periods, 0);
    EXPECT_TRUE(set->Snapshot().channels[0].skipNextEdge);
}

TEST_F(Qrt26Analysis, LinearPositionAndErrorsEqualTheReference) {
    // No SendSettings follows, so the analysis has to take the mode from the setting itself.
    qrt->TableChannel(0)->Mode().SetListValue(CVyrRpmQrt26::LinearMode);
    std::vector<int> const words = Words("qrt26_linear.bin");
    auto const expected = Expected();
    for (size_t block = 0; block < 4; ++block) {
        set->AnalyseData(words.data() + 4 * block, 4, 1);
        Qrt26Status const status = set->Snapshot();
        auto const& line = expected[3 + block];
        EXPECT_EQ(status.position, std::stoi(line[1])) << block;
        EXPECT_NEAR(status.LinearPosition(), std::stod(line[2]), 1e-9) << block;
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(status.errors[f], line[3 + static_cast<size_t>(f)] == "1") << block << " " << f;
        EXPECT_TRUE(status.changed);
    }
}

// Empty blocks, disabled analysis, any stride and words of every value leave finite statistics.
TEST_F(Qrt26Analysis, EmptyBlocksAndEveryWordValue) {
    // Null data, a count of 0, a stride of 0 and a negative stride must each be ignored. The
    // temporary vectors live until the end of their statement, so the pointers hold during the
    // call.
    set->AnalyseData(nullptr, 5, 1);
    set->AnalyseData(std::vector<int>(1).data(), 0, 1);
    set->AnalyseData(std::vector<int>(4).data(), 4, 0);
    set->AnalyseData(std::vector<int>(4).data(), 4, -3);
    EXPECT_EQ(set->Snapshot().channels[0].samplesSinceEdge, 0);
    std::vector<int> words(65536 * 2);
    // The product is cut to 32 bits. As the multiplier is odd, different indices give different
    // words, spread over the whole range: index 1 gives 2654435761, which becomes a negative int.
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<int>(static_cast<uint32_t>(i * 2654435761u));
    for (int mode : {1, 2}) {
        qrt->TableChannel(0)->Mode().SetListValue(mode);
        // The 0 checks that statistics which depend on the clock do not turn into infinity or NaN.
        for (int khz : {48, 100, 0}) {
            clock->Setting().SetByName(L"ClockFrequency", std::to_wstring(khz).c_str());
            qrt->SendSettings();
            // Nothing in the loop resets the averages, so the sample counters face six long runs
            // in a row and must not wrap below zero.
            set->AnalyseData(words.data(), static_cast<unsigned>(words.size()), 1);
            Qrt26Status const status = set->Snapshot();
            for (auto const& channel : status.channels) {
                EXPECT_TRUE(std::isfinite(channel.meanFrequency));
                EXPECT_TRUE(std::isfinite(channel.Sigma()));
                EXPECT_GE(channel.samplesSinceEdge, 0);
            }
        }
    }
    // The order matters: with the analysis off and the averages reset, a counter still at 0 after
    // the call shows that the 100 words were ignored.
    set->SetAnalysisEnabled(false);
    set->ResetAverages();
    set->AnalyseData(words.data(), 100, 1);
    EXPECT_EQ(set->Snapshot().channels[0].samplesSinceEdge, 0);
}

// The stream thread analyses while the main thread resets, reads and changes mode and clock:
// every snapshot is whole (and ThreadSanitizer finds no race).
TEST_F(Qrt26Analysis, ResetsAndSnapshotsDuringTheStream) {
    std::vector<int> const words = Words("qrt26_rotary.bin");
    std::atomic<bool> stop{false};
    // The lambda uses the locals by reference, so the thread must be joined before they go out of
    // scope. It checks the flag only between full runs over the words.
    std::thread stream([&] {
        while (!stop.load())
            for (size_t at = 0; at + 100 <= words.size(); at += 100)
                set->AnalyseData(words.data() + at, 100, 1);
    });
    for (int i = 0; i < 2000; ++i) {
        if (i % 3 == 0)
            set->ResetAverages();
        // Mode and clock change on the main thread while the stream runs.
        if (i % 500 == 0) {
            // Rounds 0 and 1000 select mode 2 with 96, rounds 500 and 1500 mode 1 with 48, so each
            // change really switches both.
            qrt->TableChannel(0)->Mode().SetListValue(i % 1000 == 0 ? 2 : 1);
            clock->Setting().SetByName(L"ClockFrequency", i % 1000 == 0 ? L"96" : L"48");
            qrt->SendSettings();
        }
        Qrt26Status const status = set->Snapshot();
        for (auto const& channel : status.channels)
            EXPECT_EQ(channel.periods == 0, channel.meanFrequency == 0.0);
    }
    // The flag must be set before the join, or the join would wait forever.
    stop.store(true);
    stream.join();
}

}  // namespace
