// The channel converter on files written here: proposals, selections, target records and the
// converted samples block by block.

#include "SondrelTestSupport.h"

#include "audio/KanalKonverter.h"

#include "result-views/ProgressWindow.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>

namespace {

// Writes small float wave files into a temporary folder, reopens them and runs them through the
// converter. A test passes the open file to Neustart, picks targets as a set of ids, may set a
// range or a new rate, and then pulls the result block by block. An id holds the source channel in
// its low bits and the derived form in higher ones, so 0x801 is channel 1 rectified. The converter
// is given the file by address, so the file has to stay open while copying. A recording progress
// window lets the tests watch and cancel a copy.
struct ConverterFile {
    platform::testing::TempFolder folder{"sondrel-converter"};
    CAudioFile file;

    // Float channels: channel c of frame f holds values(f, c).
    template <class Values>
    void Write(unsigned channels, unsigned rate, unsigned frames, Values values,
               void (*props)(unsigned, AudioFile::CAudioChannelProps&) = nullptr) {
        file.SetWaveFormatFloat(uint16_t(channels), rate);
        for (unsigned k = 0; k < channels; ++k) {
            auto& p = file.ChannelProps(k);
            CString name;
            name.Format(L"K%u", k);
            p.SetProps(name.GetString(), int(k + 1), CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
            p.m_dataType = 2;
            p.m_kind = 2;
            p.m_signalType = 1;
            // The callback runs after the defaults, so it can override any of them for a single
            // channel.
            if (props != nullptr)
                props(k, p);
        }
        // Samples are interleaved by frame: with 2 channels, frame 3 of channel 1 sits at index 3
        // * 2 + 1 = 7.
        std::vector<float> samples(size_t(frames) * channels);
        for (unsigned f = 0; f < frames; ++f)
            for (unsigned c = 0; c < channels; ++c)
                samples[size_t(f) * channels + c] = values(f, c);
        // The ASSERT macros return from the function they stand in, so it has to be void, and a
        // failure here ends Write but not the calling test.
        ASSERT_TRUE(file.OpenForRecord(folder.File("source.wav")));
        ASSERT_TRUE(file.WriteFormatHeader());
        // The length is in bytes, four for each float sample.
        file.Write(samples.data(), unsigned(samples.size() * 4));
        file.Close(false);
        ASSERT_TRUE(file.OpenGetInfos(folder.File("source.wav"), 0));
    }
};

// Runs one complete copy and returns the interleaved result; `blocks` receives the frame count of
// each block. It returns a value, so it can use EXPECT but not ASSERT.
std::vector<float> CopyAll(CKanalKonverter& converter, std::vector<unsigned>* blocks = nullptr) {
    std::vector<float> out;
    EXPECT_TRUE(converter.KopierenBeginnen());
    // A block of 0 frames ends the loop, both at the end of the range and after a cancel, so
    // KopierenBeenden is reached either way.
    for (unsigned n; (n = converter.KopierenEinBlock()) != 0;) {
        // n counts frames, while the buffer holds one float per target channel for each of them.
        out.insert(out.end(), converter.Ergebnispuffer(),
                   converter.Ergebnispuffer() + n * converter.NumExportKanaele());
        if (blocks != nullptr)
            blocks->push_back(n);
    }
    converter.KopierenBeenden();
    return out;
}

}  // namespace

TEST(KanalKonverter, ProposalsFollowTheChannelKinds) {
    ConverterFile f;
    f.Write(
        3, 8000, 100, [](unsigned, unsigned) { return 0.0f; },
        [](unsigned k, AudioFile::CAudioChannelProps& p) {
            if (k == 1)
                p.m_signalType = 2, p.m_kind = 0;  // a speed channel, not analogue coded
            if (k == 2)
                p.m_kind = 8, p.m_dataType = 8;  // CAN bus
        });
    CKanalKonverter converter;
    converter.Neustart(&f.file, nullptr);
    struct Case {
        unsigned flags;
        std::set<int> expected;
    };
    // Bit 0x100 asks for the plain channels and leaves no mark in the id, whereas 0x200 does:
    // 0x300 gives 0, 1 and 2 plus 0x201, since only K1 is a speed channel. Rectified (0x800) and
    // envelope (0x1000) are offered for K0 alone.
    for (Case const& c :
         {Case{0x300, {0, 1, 0x201, 2}}, Case{0x200, {0x201}}, Case{0x800, {0x800}}, Case{0x1400, {0x1000, 0x400}}}) {
        // The 99 must vanish: a proposal replaces the selection instead of adding to it.
        std::set<int> selection{99};
        converter.KanalAuswahlVorschlagen(selection, c.flags);
        EXPECT_EQ(selection, c.expected) << std::hex << c.flags;
    }
    // The bounds are given in reverse and come back ordered.
    converter.BereichSetzen(1000, 10);
    EXPECT_EQ(converter.RangeFirst(), 10u);
    EXPECT_EQ(converter.RangeLast(), 1000u);
    // 0x1b00 combines 0x1000, 0x800, 0x200 and 0x100. The list goes by source channel, with the
    // derived forms next to their channel, so it is kept as a vector; a set would sort 0x800
    // behind 2.
    std::vector<CKanalKonverter::Choice> const items = converter.KanalauswahlAufbauen(0x1b00);
    std::vector<int> ids;
    for (auto const& item : items)
        ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<int>{0, 0x800, 0x1000, 1, 0x201, 2}));
    EXPECT_EQ(items[4].name, CString(L"K1 \u03C9"));
}

TEST(KanalKonverter, SelectionKeepsTheFirst64Targets) {
    ConverterFile f;
    f.Write(
        40, 8000, 10, [](unsigned, unsigned) { return 0.0f; },
        [](unsigned k, AudioFile::CAudioChannelProps& p) {
            if (k == 3)
                p.m_dataType = 5;
        });
    CKanalKonverter converter;
    converter.Neustart(&f.file, nullptr);
    std::set<int> selection{CKanalKonverter::kTimeChannel};
    for (int j = 0; j < 40; ++j) {
        selection.insert(j);
        selection.insert(j | 0x800);
    }
    // One time target, 40 plain and 40 rectified make 81 wishes, of which 64 are kept.
    EXPECT_EQ(converter.KanalAuswahlAnwenden(selection), 64u);
    EXPECT_EQ(converter.ZielKanalInfo(0).type, CKanalKonverter::typeTime);
    EXPECT_EQ(converter.ZielKanalInfo(1).source, 0u);
    EXPECT_EQ(converter.ZielKanalInfo(2).type, CKanalKonverter::typeRectified);
    // After the time target come pairs, plain channel k at 1 + 2k and rectified at 2 + 2k. Target
    // 63 is therefore plain channel 31; its rectified twin and everything from channel 32 on are
    // dropped.
    EXPECT_EQ(converter.ZielKanalInfo(63).source, 31u);
    EXPECT_FALSE(converter.ShortIntMoeglich());
    EXPECT_FALSE(converter.KomplettKopie());
    EXPECT_TRUE(converter.KanalWirdVerwendet(31));
    EXPECT_FALSE(converter.KanalWirdVerwendet(32));
}

// Taking over a selection that fills the target file warns once with the limit; a source of more
// than 63 channels is cut to 63 with its own warning.
TEST(KanalKonverter, TakingOverWarnsAtTheChannelLimits) {
    ConverterFile f;
    f.Write(40, 8000, 10, [](unsigned, unsigned) { return 0.0f; });
    CKanalKonverter converter;
    sondrel_test::Reports reports;
    converter.Neustart(&f.file, nullptr);
    EXPECT_TRUE(reports.boxes.empty());
    // The 7 stands for an earlier selection, which the taken-over one replaces.
    std::set<int> chosen, selection{7};
    for (int j = 0; j < 40; ++j)
        chosen.insert(j);
    EXPECT_EQ(converter.KanalauswahlUebernehmen(chosen, selection), 40u);
    EXPECT_EQ(selection, chosen);
    EXPECT_TRUE(reports.boxes.empty());
    // 24 rectified targets on top of the 40 plain ones make exactly 64. The warning comes on
    // reaching the limit, even though no target is lost.
    for (int j = 0; j < 24; ++j)
        chosen.insert(j | 0x800);
    EXPECT_EQ(converter.KanalauswahlUebernehmen(chosen, selection), 64u);
    EXPECT_EQ(selection, chosen);
    EXPECT_EQ(reports.boxes, (std::vector<std::wstring>{L"Export is limited to 64 channels in target file!"}));

    ConverterFile wide;
    wide.Write(70, 8000, 10, [](unsigned, unsigned c) { return float(c); });
    // The earlier message has to go, or the comparison below would find two.
    reports.boxes.clear();
    converter.Neustart(&wide.file, nullptr);
    EXPECT_EQ(reports.boxes, (std::vector<std::wstring>{L"Export is limited to 64 channels in source file!"}));
    std::set<int> proposal;
    converter.KanalAuswahlVorschlagen(proposal, CKanalKonverter::offerPlain);
    // The 63 remaining channels have the ids 0 to 62.
    ASSERT_EQ(proposal.size(), 63u);
    EXPECT_EQ(*proposal.rbegin(), 62);
}

// Without resampling: whole blocks, the last cut at the range end; plain, rectified, envelope and
// time targets carry the source values, their magnitudes, the values and the time from 0 to 1.
TEST(KanalKonverter, CopiesWithoutResampling) {
    ConverterFile f;
    unsigned const frames = 8000;
    auto value = [](unsigned fr, unsigned c) {
        // K1 swings to 2, so the comparison also shows that values beyond 1 pass through
        // unclipped.
        return std::sin(0.01f * float(fr) + float(c)) * (c == 1 ? 2.0f : 1.0f);
    };
    f.Write(2, 1000, frames, value);
    CKanalKonverter converter;
    converter.Neustart(&f.file, nullptr);
    ASSERT_EQ(converter.KanalAuswahlAnwenden({CKanalKonverter::kTimeChannel, 0, 1 | 0x800, 1 | 0x1000}), 4u);
    // The end is exclusive: 7900 - 100 gives 7800 frames.
    converter.BereichSetzen(100, 7900);
    std::vector<unsigned> blocks;
    std::vector<float> const out = CopyAll(converter, &blocks);
    ASSERT_EQ(out.size(), size_t(7800) * 4);
    // Writing i + 1 < size() leaves out the last block, which may be shorter, and avoids the
    // unsigned wrap of size() - 1 when there are no blocks.
    for (size_t i = 0; i + 1 < blocks.size(); ++i)
        EXPECT_EQ(blocks[i], converter.BlockSize());
    for (unsigned i = 0; i < 7800; ++i) {
        // Time counts from the start of the file, not of the range: the first output frame is
        // source frame 100, 0.1 s, which scales to 0.0125.
        unsigned const fr = 100 + i;
        // 8000 frames at 1 kHz: eight seconds, the time scale 1/8.
        ASSERT_NEAR(out[i * 4], float(fr) / 1000.0f / 8.0f, 1e-6f) << i;
        ASSERT_FLOAT_EQ(out[i * 4 + 1], value(fr, 0)) << i;
        ASSERT_FLOAT_EQ(out[i * 4 + 2], std::fabs(value(fr, 1))) << i;
        ASSERT_FLOAT_EQ(out[i * 4 + 3], value(fr, 1)) << i;
    }
    AudioFile::CAudioChannelProps props;
    converter.ZielKanalInfoSetzen(0, props);
    EXPECT_EQ(props.m_signalId, 100);
    EXPECT_EQ(props.m_signalType, 8);
    converter.ZielKanalInfoSetzen(2, props);
    EXPECT_EQ(props.m_name, CString(L"K1 \u2259"));
    converter.ZielKanalInfoSetzen(3, props);
    EXPECT_EQ(props.m_name, CString(L"K1 \u21D5"));
}

// To a quarter of the rate: a tone well below the new Nyquist frequency keeps its amplitude and
// frequency; the envelope gives the smallest and largest value of each interval.
TEST(KanalKonverter, ResamplesToALowerRate) {
    ConverterFile f;
    unsigned const rate = 8000, frames = 16000;
    float const pi = 3.14159265f;
    auto value = [&](unsigned fr, unsigned) { return 0.5f * std::sin(2 * pi * 100.0f * float(fr) / float(rate)); };
    f.Write(1, rate, frames, value);
    CKanalKonverter converter;
    converter.Neustart(&f.file, nullptr);
    ASSERT_EQ(converter.KanalAuswahlAnwenden({0}), 1u);
    // The argument is the new rate in Hz; the ratio is new to old, 2000 / 8000.
    converter.ResamplingSetzen(2000);
    EXPECT_FLOAT_EQ(converter.Ratio(), 0.25f);
    std::vector<float> const out = CopyAll(converter);
    // The filter's half length at each end gives no output: 4440 of the 16000 samples.
    ASSERT_EQ(out.size(), 2890u);
    // Amplitude and zero crossings in the middle, away from the ends.
    float peak = 0.0f;
    unsigned crossings = 0;
    // Starting at 300 keeps clear of the beginning and makes out[i - 1] valid. The tolerance of 2
    // crossings allows for where the window cuts the wave.
    for (size_t i = 300; i < 2300; ++i) {
        peak = std::max(peak, std::fabs(out[i]));
        crossings += (out[i - 1] < 0.0f) != (out[i] < 0.0f);
    }
    EXPECT_NEAR(peak, 0.5f, 0.02f);
    // 2000 samples at 2 kHz hold 100 periods of 100 Hz: 200 crossings.
    EXPECT_NEAR(double(crossings), 200.0, 2.0);
}

namespace {

// Records what a progress window is told; cancels after `cancelAfter` steps (0: never).
class RecordingProgress : public ravelin::FortschrittFenster {
public:
    // The window writes everything into its owner, because the window itself belongs to whoever
    // called Neu and may be gone when the test looks at the results.
    struct Window : ravelin::Fortschritt {
        explicit Window(RecordingProgress& owner) : owner(owner) {}
        void Beschriftung(CString const& text) override { owner.caption = text; }
        void BereichIst(int maximum) override { owner.range = maximum; }
        void Inkrement(int steps) override { owner.steps += steps; }
        void AufDenSchirm() override { owner.shown = true; }
        void Verschwinden() override { owner.shown = false; }
        bool AbbruchGewuenscht() const override { return owner.cancelAfter > 0 && owner.steps >= owner.cancelAfter; }
        RecordingProgress& owner;
    };
    // Registers itself for its lifetime and puts the previous factory back on destruction, so
    // nested recorders have to end in reverse order.
    RecordingProgress() : m_previous(ravelin::GetFortschrittFenster()) { ravelin::RegisterFortschrittFenster(this); }
    ~RecordingProgress() override { ravelin::RegisterFortschrittFenster(m_previous); }
    std::unique_ptr<ravelin::Fortschritt> Neu(bool cancellable) override {
        ++windows;
        this->cancellable = cancellable;
        return std::make_unique<Window>(*this);
    }

    int windows = 0;
    bool cancellable = false;
    CString caption;
    // -1 tells a range that was never set from a range of 0.
    int range = -1;
    int steps = 0;
    bool shown = false;
    int cancelAfter = 0;

private:
    ravelin::FortschrittFenster* m_previous;
};

}  // namespace

// Copying shows "Writing exported wave file..." over the blocks of the range, steps once a block,
// ends with the copy, and a cancel stops it; without the progress display nothing is shown.
TEST(KanalKonverter, CopyShowsItsProgressAndCanBeCancelled) {
    ConverterFile f;
    f.Write(1, 1000, 8000, [](unsigned fr, unsigned) { return float(fr); });
    CKanalKonverter converter;
    converter.Neustart(&f.file, nullptr);
    ASSERT_EQ(converter.KanalAuswahlAnwenden({0}), 1u);
    {
        // The inner scope matters: at its end the recorder unregisters itself, which the last copy
        // of this test relies on.
        RecordingProgress progress;
        std::vector<unsigned> blocks;
        std::vector<float> const out = CopyAll(converter, &blocks);
        EXPECT_EQ(out.size(), 8000u);
        EXPECT_EQ(progress.windows, 1);
        EXPECT_TRUE(progress.cancellable);
        EXPECT_EQ(progress.caption, CString(L"Writing exported wave file..."));
        // The division rounds down, but a short last block is a step too, so steps can exceed the
        // range by one: blocks of 3000 would give a range of 2 and 3 steps.
        EXPECT_EQ(progress.range, int(8000 / converter.BlockSize()));
        EXPECT_EQ(progress.steps, int(blocks.size()));
        EXPECT_FALSE(progress.shown) << "gone with the end of the copy";

        // Steps add up over copies; without the reset, the count of the first copy could already
        // meet the cancel condition.
        progress.steps = 0;
        progress.cancelAfter = 2;
        blocks.clear();
        std::vector<float> const cut = CopyAll(converter, &blocks);
        EXPECT_EQ(blocks.size(), 2u) << "the cancel stops after two blocks";
        EXPECT_EQ(cut.size(), size_t(2) * converter.BlockSize());

        progress.windows = 0;
        converter.FortschrittAnzeigen(false);
        // steps and cancelAfter are still 2 here, so a window would cancel at once. All 8000
        // frames arrive because there is no window to ask.
        EXPECT_EQ(CopyAll(converter).size(), 8000u);
        EXPECT_EQ(progress.windows, 0) << "no window without the progress display";
    }
    converter.FortschrittAnzeigen(true);
    EXPECT_EQ(CopyAll(converter).size(), 8000u) << "without the window library, no window and no cancel";
}

// CAN control values keep a picture each; updating one by its signal replaces it.
TEST(KanalKonverter, CanControlValuesKeepTheirPictures) {
    CKanalKonverter converter;
    AudioFile::CAppSigInfo info;
    // The first argument is the signal number by which CanFueGroeAktualisieren later finds the
    // entry.
    info.set(41, L"Pedal", 0, 0, 0);
    CVisDataPolygon picture;
    picture.AddPoint(1.0f, 2.0f);
    ASSERT_TRUE(converter.CanFueGroeHinzufuegen(info, &picture));
    info.set(42, L"Gear", 0, 0, 0);
    // Without a picture the entry still gets one, with no points.
    ASSERT_TRUE(converter.CanFueGroeHinzufuegen(info));
    EXPECT_EQ(converter.CanFueGroeBild(0).NPoints(), 1u);
    EXPECT_EQ(converter.CanFueGroeBild(1).NPoints(), 0u);
    picture.AddPoint(3.0f, 4.0f);
    // Entries are read by position but updated by signal: 42 is entry 1, whose picture goes from 0
    // to 2 points.
    EXPECT_TRUE(converter.CanFueGroeAktualisieren(42, &picture));
    EXPECT_EQ(converter.CanFueGroeBild(1).NPoints(), 2u);
    EXPECT_FALSE(converter.CanFueGroeAktualisieren(7, &picture)) << "no value of that signal";
    // Two entries exist, so 62 more fill the table to 64. They all carry signal 42, so adding does
    // not refuse duplicates.
    for (int i = 2; i < 64; ++i)
        ASSERT_TRUE(converter.CanFueGroeHinzufuegen(info)) << i;
    EXPECT_FALSE(converter.CanFueGroeHinzufuegen(info)) << "a 65th is refused";
    EXPECT_EQ(converter.NumCanFueGroe(), 64u);
    converter.CanFueGroeNeustart();
    EXPECT_EQ(converter.NumCanFueGroe(), 0u);
}
