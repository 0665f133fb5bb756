// The modulation spectrogram module in a module tree on the main thread: segment rows against
// numpy rfft (straddling segments included, and FFT lengths and advances that do not fit the
// block), zero DC and the modulation index, the output axes, and the dialog's checks.

#include "TessilTestSupport.h"

#include "processing-modules/ModulationsSpektrum.h"
#include "processing-modules/Modulationsspektrogramm.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace tessiltest;

// Feeds two-dimensional blocks through the modulation spectrogram to one sink, all on the calling
// thread, so the outputs are complete when a block has been sent. Each test writes the settings
// through Build, since the tree is made from them.
class ModulationSpectrogram : public ::testing::Test {
protected:
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
    void Build(wchar_t const* fftParameter) {
        CSeaBase::ApplicationSea()->SetLine(L"Mod-FftParameter", fftParameter);
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CModulationsspektrogramm Mod Mod"},
            {L"Root.Modules", L"CTessilSink Sink Sink"},
            {L"Source.Modules", L"CtOutputWire Out Spectra 21"},
            {L"Mod.Modules", L"CtInputWire Input Spectra 17"},
            {L"Mod.Modules", L"CtOutputWire Output Modulation 21"},
            {L"Sink.Modules", L"CtInputWire In Modulation 17"},
        });
        module = dynamic_cast<CModulationsspektrogramm*>(tree.Find(L"Mod"));
        ASSERT_NE(module, nullptr);
    }
    // Sends the blocks (rows x t values each) and returns the output signals.
    std::vector<CSignalieee32> Send(std::vector<std::vector<float>> const& blocks, unsigned t, unsigned rows,
                                    float d0 = 0.01f, unsigned unit = CMeasuringUnit::muSecond) {
        // Removes what earlier calls left, so the returned list holds the outputs of these blocks
        // alone. The module keeps its state between calls, as the dialog test needs.
        tree.Sink().Clear();
        for (auto const& block : blocks) {
            CSignalieee32 signal = MakeSignal(block, t, d0, unit, rows);
            tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
        }
        std::vector<CSignalieee32> signals;
        for (ReceivedTrain const& train : tree.Sink().Trains())
            if (train.signal)
                signals.push_back(*train.signal);
        return signals;
    }

    seatest::ReportRecorder reports;
    Tree tree;
    CModulationsspektrogramm* module = nullptr;
};

// Carriers modulated at a few frequencies, with noise.
std::vector<std::vector<float>> ModulatedBlocks(unsigned count, unsigned t, unsigned rows, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    // A block stores its rows one after the other: value i of row r is at r * t + i.
    std::vector<std::vector<float>> blocks(count, std::vector<float>(t * rows));
    for (unsigned b = 0; b < count; ++b)
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned i = 0; i < t; ++i) {
                // Counts on over block borders, so a segment that straddles two blocks sees a
                // continuous signal. Starting at zero per block would put a jump into it.
                double const n = static_cast<double>(b) * t + i;
                // Rows differ in strength and speed, which makes swapped rows visible: row 0
                // swings by 0.3 at 0.05 rad per value, row 3 by 1.2 at 0.2 rad.
                blocks[b][r * t + i] =
                    static_cast<float>(1.0 + 0.3 * (r + 1) * std::sin(0.05 * (r + 1) * n) + 0.1 * std::cos(0.7 * n)) +
                    noise(random);
            }
    return blocks;
}

TEST_F(ModulationSpectrogram, SegmentRowsAgainstNumpy) {
    // The columns ls and advance hold the values in effect, not those of the settings line: a
    // length of 0, or 128 for a block of 96, ends up as the whole block. Segments per block follow
    // from the advance: 512 / 128 = 4 in the first case, 96 / 32 = 3 in the fourth. With advance
    // 96 in a block of 256 there are three, although the division leaves a remainder.
    struct Case {
        wchar_t const* settings;
        unsigned t, rows, ls, advance, window;
        bool zero, index;
        unsigned perBlock;
        char const* what;
    } const cases[] = {
        {L"256 128 0 1 0 0.002", 512, 4, 256, 128, 0, true, false, 4, "one straddling and three inner segments"},
        {L"0 0 2 1 0 0.002", 128, 3, 128, 0, 2, true, false, 1, "whole blocks, Hann"},
        {L"64 16 2 0 1 0.5", 64, 2, 64, 16, 2, false, true, 4, "modulation index, three straddling"},
        {L"128 32 0 0 0 0.002", 96, 2, 96, 32, 0, false, false, 3, "FFT length above the block: whole block"},
        {L"64 128 0 1 0 0.002", 256, 2, 64, 128, 0, true, false, 2, "advance above the segment: inner segments only"},
        {L"0 96 0 1 0 0.002", 256, 2, 256, 96, 0, true, false, 3, "advance not a part of the block"},
    };
    for (Case const& c : cases) {
        Build(c.settings);
        auto const blocks = ModulatedBlocks(3, c.t, c.rows, 7);
        auto const outputs = Send(blocks, c.t, c.rows);
        std::vector<float> flat;
        for (auto const& block : blocks)
            flat.insert(flat.end(), block.begin(), block.end());
        // The last argument repeats the last field of the settings line, 0.5 for the modulation
        // index case and 0.002 for the others.
        std::vector<float> const expected = RunReference(
            "modulation_reference.py", flat,
            {std::to_string(c.t), std::to_string(c.rows), std::to_string(c.ls), std::to_string(c.advance),
             std::to_string(c.window), c.zero ? "1" : "0", c.index ? "1" : "0", c.index ? "0.5" : "0.002"});
        // Each row has half as many lines as the segment has values, 128 for 256, one fewer than
        // numpy's rfft returns.
        unsigned const m = c.ls / 2;
        // The total is not reduced for the first block, although no block precedes it. Both sizes
        // are asserted before the loops index into the arrays.
        ASSERT_EQ(outputs.size(), 3 * c.perBlock) << c.what;
        ASSERT_EQ(expected.size(), outputs.size() * c.rows * m) << c.what;
        for (size_t o = 0; o < outputs.size(); ++o) {
            ASSERT_EQ(outputs[o].samples(), c.rows * m) << c.what;
            // Output o starts at o * rows * m in the reference: in the first case output 1 begins
            // at 4 * 128 = 512.
            for (size_t i = 0; i < c.rows * m; ++i)
                ASSERT_NEAR(outputs[o].begin()[i], expected[o * c.rows * m + i], 1e-4f)
                    << c.what << " output " << o << " value " << i;
        }
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

TEST_F(ModulationSpectrogram, OutputAxesAndKey) {
    Build(L"0 0 0 1 0 0.002");
    // 360 values at 1 degree are one full revolution, so 180 lines come out, spaced by one per
    // revolution.
    auto const outputs = Send(ModulatedBlocks(1, 360, 2, 1), 360, 2, 1.0f, CMeasuringUnit::muDegree);
    ASSERT_EQ(outputs.size(), 1u);
    CDescription const& description = outputs[0].description();
    EXPECT_EQ(description.X(0).size(), 180);
    EXPECT_NEAR(description.X(0).delta(), 1.0f, 1e-4f) << "per revolution";
    EXPECT_EQ(description.X(1).size(), 2);
    EXPECT_EQ(outputs[0].clavis().Instrument(), 3700);
    EXPECT_EQ(outputs[0].clavis().Mode(), 3);
    EXPECT_EQ(outputs[0].begin()[0], 0.0f) << "zero DC";

    tree.Destroy();
    CSeaBase::ApplicationSea()->PurgeDataBase();
    // Now the zero-DC flag is off and the modulation index is on, which turns the value axis into
    // percent. On the time axis 200 values of 0.01 s last 2 s, so the lines lie 0.5 apart.
    Build(L"0 0 0 0 1 0.002");
    auto const time = Send(ModulatedBlocks(1, 200, 1, 1), 200, 1, 0.01f);
    ASSERT_EQ(time.size(), 1u);
    EXPECT_NEAR(time[0].description().X(0).delta(), 0.5f, 1e-6f) << "1 / (d0 N)";
    EXPECT_EQ(time[0].description().Y(0).unit().pod().unit(), CMeasuringUnit::muPercent);
}

TEST_F(ModulationSpectrogram, DialogChecksAndHandOver) {
    Build(L"0 0 0 1 0 0.002");
    // A block goes through first, so that the dialog has a block length of 256 to check its values
    // against.
    Send(ModulatedBlocks(1, 256, 2, 3), 256, 2);
    CModulationsspktgDialog& dialog = module->Dialog();
    dialog.Show();
    // The dialog is stricter than the settings line. It refuses a length above the block (512), an
    // advance that does not divide 256 (96) and one above the segment (128 against 64), all of
    // which the module accepts in the segment test. The valid pair stands last, so it is the one
    // in force afterwards.
    struct Case {
        unsigned length, advance;
        bool valid;
    } const cases[] = {{512, 0, false}, {0, 96, false}, {64, 128, false}, {128, 64, true}};
    for (Case const& c : cases) {
        dialog.values.fft_length = c.length;
        dialog.values.advance = c.advance;
        EXPECT_EQ(dialog.OnApply(), c.valid) << c.length << " " << c.advance;
        // The error text has to vanish again on success: the valid case follows three refused
        // ones.
        EXPECT_EQ(dialog.error.IsEmpty(), c.valid);
    }
    // Segments of 128 at an advance of 64 give 256 / 64 = 4 outputs. The straddling one needs the
    // end of a preceding block. The settings are read after this block, when the module has taken
    // them over.
    auto const outputs = Send(ModulatedBlocks(1, 256, 2, 4), 256, 2);
    EXPECT_EQ(outputs.size(), 4u) << "one straddling and three inner segments of 128";
    EXPECT_EQ(module->Settings().fft_length, 128u);
}

TEST(ModulationIndex, RowValuesRelativeToTheFirstLine) {
    float row[] = {2.0f, 1.0f, 0.0f, 4.0f};
    CModulationsspektrogramm::ModulationIndex(row, 4, 0.5f);
    float const expected[] = {100.0f * 2 / 4.5f, 100.0f * 1 / 3.5f, 0.0f, 100.0f * 4 / 6.5f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(row[i], expected[i], 1e-4f);
}

}  // namespace

namespace {

// Feeds the second module, which reduces a block of several carrier rows to a single row. As above
// it runs on the calling thread, and each case gets its own tree and settings line.
class ModulationSpectrum : public ::testing::Test {
protected:
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
    void Build(wchar_t const* parameter) {
        CSeaBase::ApplicationSea()->SetLine(L"Spek-Parameter", parameter);
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CModulationsSpektrum Spek Spek"},
            {L"Root.Modules", L"CTessilSink Sink Sink"},
            {L"Source.Modules", L"CtOutputWire Out Modulation 21"},
            {L"Spek.Modules", L"CtInputWire Input Modulation 17"},
            {L"Spek.Modules", L"CtOutputWire Output Spectrum 21"},
            {L"Sink.Modules", L"CtInputWire In Spectrum 17"},
        });
    }

    Tree tree;
};

TEST_F(ModulationSpectrum, CarrierRowsInsideOrOutsideTheIntervalAgainstNumpy) {
    // Sixteen values per row and ten rows; the output keeps the sixteen and loses the rows.
    constexpr unsigned a = 16;
    constexpr unsigned b = 10;
    // The three strings repeat the fields of the parameter line for the reference script and must
    // agree with it.
    struct Case {
        wchar_t const* parameter;
        char const *lower, *upper, *exclude;
    } const cases[] = {
        {L"0 -1 0", "0", "-1", "0"},      // all rows
        {L"25 65 0", "25", "65", "0"},    // rows 3 to 5
        {L"25 65 1", "25", "65", "1"},    // the others
        {L"500 -1 0", "500", "-1", "0"},  // beyond the axis: the last row
        {L"0 -1 1", "0", "-1", "1"},      // nothing outside: zeros
        {L"35 12 0", "35", "12", "0"},    // upper not above lower: up to the top
    };
    std::vector<float> rows(a * b);
    // A fixed pattern from 0 to 10 without visible order, such as 0, 3.7, 7.4, 1.0, so that taking
    // a wrong row changes the result.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<float>((i * 37) % 101) / 10.0f;
    for (Case const& c : cases) {
        Build(c.parameter);
        CSignalieee32 signal = MakeSignal(rows, a, 0.5f, CMeasuringUnit::muHertz, b);
        // Places the rows at 0, 10 and so on up to 90, which gives the limits in the cases their
        // meaning. The argument "10" of the reference is the same step.
        signal.description().X(1).delta(10.0f);
        tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
        auto const trains = tree.Sink().Trains();
        ASSERT_EQ(trains.size(), 1u);
        ASSERT_TRUE(trains[0].signal.has_value());
        CSignalieee32 const& output = *trains[0].signal;
        EXPECT_EQ(output.description().XDims(), 1u);
        EXPECT_EQ(output.clavis().Instrument(), 2700);
        // A result over several carrier rows carries no parameter, so the field is -1.
        EXPECT_EQ(output.clavis().Parameter(), -1);
        std::vector<float> const expected =
            RunReference("modulation_spectrum_reference.py", rows,
                         {std::to_string(a), std::to_string(b), "10", c.lower, c.upper, c.exclude});
        // Asserted before the loop, which reads sixteen values from the output.
        ASSERT_EQ(output.samples(), a);
        for (unsigned i = 0; i < a; ++i)
            EXPECT_NEAR(output.begin()[i], expected[i], 1e-4f) << c.lower << " " << c.upper << " " << c.exclude;
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

TEST_F(ModulationSpectrum, OneDimensionalSignalsPassUnchanged) {
    Build(L"0 -1 0");
    CSignalieee32 signal = MakeSignal({1.0f, 2.0f, 3.0f}, 3, 1.0f, CMeasuringUnit::muHertz);
    tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 1u);
    EXPECT_EQ(trains[0].signal->samples(), 3u);
    // The instrument is not the 2700 of a computed spectrum: a signal without carrier rows is not
    // relabelled either.
    EXPECT_EQ(trains[0].signal->clavis().Instrument(), -1);
}

// The pair holds the first and the last row, both included. A negative upper limit means up to the
// last row, and a lower limit beyond the axis, 1000 against 90, is held at row 9.
TEST(ModulationSpectrumRows, EdgesOfTheCarrierInterval) {
    using Rows = std::pair<unsigned, unsigned>;
    EXPECT_EQ(CModulationsSpektrum::CarrierRows(10, 10.0f, 0.0f, -1.0f), Rows(0, 9));
    EXPECT_EQ(CModulationsSpektrum::CarrierRows(10, 10.0f, 1000.0f, -1.0f), Rows(9, 9));
    // The lower limit 25 is rounded up to row 3. At the top, row 6 at 60 stays out although 60 is
    // below 65, so the last row is 5.
    EXPECT_EQ(CModulationsSpektrum::CarrierRows(10, 10.0f, 25.0f, 65.0f), Rows(3, 5));
    EXPECT_EQ(CModulationsSpektrum::CarrierRows(10, 10.0f, 25.0f, 26.0f), Rows(3, 3)) << "never below the first";
}

}  // namespace
