// The signal synthesizer: "Synthesizer.xml" written and read back, well-formed for xmllint and
// read by Python's ElementTree, whose pulse samples a numpy reference computes; noise in range
// and restarting with its amplitude; the time base starting when it runs; malformed files.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"

#include "speed-and-resampling/slow-sampling/Synthesizer.h"

#include "Sibrant/Signalieee32.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace varnocktest {
namespace {

// One block of two channels (signals 7 and 12), zeros.
CSignalieee32 Block(unsigned n, float dt, unsigned id = 70) {
    // Samples lie interleaved by frame, so the order of the Y entries fixes where the tests look:
    // signal 7 at index 2 * k, signal 12 at 2 * k + 1.
    CDescription d;
    d.XDims(1);
    d.YDims(2);
    d.X(0).size(static_cast<int>(n));
    d.X(0).delta(dt);
    d.Y(0).AppSigId(7);
    d.Y(1).AppSigId(12);
    CSignalieee32 s(d);
    s.reshape_array();
    // The tests expect exact zeros wherever no step is at work, so the block must start from zero.
    std::fill(s.begin(), s.begin() + s.samples(), 0.0f);
    s.set_id(id);
    return s;
}

// A negative width means a pulse that never ends. The result is a unique_ptr because a chain takes
// over the steps appended to it.
std::unique_ptr<Synthesizer::COneShot> Pulse(float position, float width, float amplitude) {
    auto pulse = std::make_unique<Synthesizer::COneShot>();
    pulse->position = position;
    pulse->width = width;
    pulse->amplitude = amplitude;
    return pulse;
}

using SynthesizerTest = ResampTest;

TEST_F(SynthesizerTest, FileRoundTripAndPulsesWhereNumpyPutsThem) {
    platform::testing::TempFolder folder;
    std::string const path = (folder.Path() / "Synthesizer.xml").string();
    CSynthesizer synth;
    synth.SetActive(true);
    Synthesizer::CProcessChain& chain = synth.Chain(7);
    // Chain 7 is active and chain 12 stays inactive, so the file carries both values of the flag
    // through the round trip.
    chain.active.store(true);
    chain.Append(Pulse(1.0f, 0.25f, 3.0f));
    // 1.6 s at 1024 Hz is sample 1638.4, rounded to 1638. This pulse therefore begins inside the
    // fourth block, at its sample 102, and lasts to the end of the data.
    chain.Append(Pulse(1.6f, -1.0f, -2.0f));
    auto noise = std::make_unique<Synthesizer::CSteadySignal>();
    noise->amplitude = 0.5f;
    synth.Chain(12).Append(std::move(noise));
    synth.SetModified();
    ASSERT_TRUE(synth.Save(CString(path.c_str())));
    EXPECT_FALSE(synth.Modified());
    std::string printed;
    EXPECT_EQ(
        platform::testing::RunCommand("xmllint --noout " + platform::testing::ShellQuoted(path) + " 2>&1", printed), 0)
        << printed;
    // Read back and written again: the same file.
    CSynthesizer back;
    ASSERT_TRUE(back.Load(CString(path.c_str())));
    EXPECT_TRUE(back.Active());
    EXPECT_EQ(back.ChainIds(), (std::vector<int>{7, 12}));
    EXPECT_EQ(back.Chain(7).Size(), 2u);
    EXPECT_TRUE(back.Chain(7).active.load());
    EXPECT_FALSE(back.Chain(12).active.load());
    std::string const second = (folder.Path() / "again.xml").string();
    back.SetModified();
    ASSERT_TRUE(back.Save(CString(second.c_str())));
    // Equal bytes show that loading keeps everything that saving writes, including the order of
    // the chains and steps.
    EXPECT_EQ(ReadBytes(second), ReadBytes(path));
    // The pulses over four blocks of 512 samples at 1024 Hz.
    float const dt = 1.0f / 1024.0f;
    std::vector<float> got;
    // The blocks share one stream id, so the offset kept by the synthesizer grows by 512 per block
    // and the pulses fall at 1.0 s and 1.6 s of the whole run.
    for (unsigned b = 0; b < 4; ++b) {
        CSignalieee32 block = Block(512, dt);
        back.Process(block);
        for (unsigned k = 0; k < 512; ++k)
            got.push_back(block.begin()[2 * k]);
    }
    // The reference reads the same XML file. Its step 0.0009765625 is exactly 1/1024, so both
    // sides compute with the same time step and can be compared without a tolerance.
    std::vector<float> const expected = tessiltest::RunReference(
        "../../speed-and-resampling/testdata/synthesizer_reference.py", {}, {path, "4", "512", "0.0009765625", "7"});
    ASSERT_EQ(expected.size(), got.size());
    EXPECT_EQ(got, expected);
    // The second block, whose end meets the pulse's start, gets nothing; the third starts with it.
    EXPECT_EQ(got[1023], 0.0f);
    // The pulse covers 1.0 s to 1.25 s, which is samples 1024 up to but not including 1280.
    EXPECT_EQ(got[1024], 3.0f);
    EXPECT_EQ(got[1279], 3.0f);
    EXPECT_EQ(got[1280], 0.0f);
}

TEST_F(SynthesizerTest, PositionsRoundToTheNearestSample) {
    struct Case {
        // first and last are counted from the start of the block and last is exclusive; equal
        // values stand for an empty range. In the first case 0.001f lies slightly above 0.001, so
        // 1.0f / 0.001f falls just under 1000 and cutting off the fraction would give 999.
        float position, width, dt;
        unsigned offset, n, first, last;
    } const cases[] = {
        {1.0f, 0.25f, 0.001f, 0, 2000, 1000, 1250},  // not 999
        {1.0f, 0.25f, 1.0f / 1024, 512, 512, 0, 0},  // ends where the pulse starts
        {1.0f, 0.25f, 1.0f / 1024, 1024, 512, 0, 256},
        {1.0f, -1.0f, 1.0f / 1024, 1536, 512, 0, 512},  // never ends
        {0.1f, 0.1f, 0.01f, 100, 10, 0, 0},             // ended before the block
    };
    for (Case const& c : cases) {
        unsigned first = 0;
        unsigned last = 0;
        Synthesizer::COneShot::Range(c.position, c.width, c.dt, c.offset, c.n, first, last);
        if (c.first == c.last) {
            // An empty range has no fixed pair of numbers; it is enough that a loop from first to
            // last does not run.
            EXPECT_GE(first, last) << c.position << " " << c.offset;
        } else {
            EXPECT_EQ(first, c.first) << c.position << " " << c.offset;
            EXPECT_EQ(last, c.last) << c.position << " " << c.offset;
        }
    }
}

TEST_F(SynthesizerTest, NoiseStaysInRangeAndRestartsWithItsAmplitude) {
    Synthesizer::CSteadySignal noise;
    noise.amplitude = 0.5f;
    noise.Changed();
    CSignalieee32 a = Block(1000, 0.001f);
    // The return value is the number of frames treated, and 0 when the block has no channel for
    // the signal, as the end of this test shows.
    ASSERT_EQ(noise.Process(a, 12, 0), 1000);
    // Both start outside the range of the noise on the opposite side, so the first sample replaces
    // them.
    float low = 1.0f;
    float high = -1.0f;
    for (unsigned k = 0; k < 1000; ++k) {
        float const v = a.begin()[2 * k + 1];
        low = std::min(low, v);
        high = std::max(high, v);
        EXPECT_EQ(a.begin()[2 * k], 0.0f) << "signal 7 untouched";
    }
    EXPECT_GE(low, -0.5f);
    EXPECT_LE(high, 0.5f);
    // The limits above would also hold for silence; these two demand that the noise nearly fills
    // its range.
    EXPECT_LT(low, -0.4f);
    EXPECT_GT(high, 0.4f);
    // Changed() starts the sequence again, so a block of the same length must repeat the first one
    // sample for sample.
    noise.Changed();
    CSignalieee32 b = Block(1000, 0.001f);
    noise.Process(b, 12, 0);
    for (unsigned k = 0; k < 1000; ++k)
        ASSERT_EQ(a.begin()[2 * k + 1], b.begin()[2 * k + 1]) << k;
    // A signal without a channel is left alone.
    CSignalieee32 c = Block(10, 0.001f);
    EXPECT_EQ(noise.Process(c, 99, 0), 0);
}

TEST_F(SynthesizerTest, TimeCountsFromTheFirstBlockWhileRunning) {
    CSynthesizer synth;
    synth.Chain(7).active.store(true);
    synth.Chain(7).Append(Pulse(0.0f, 0.01f, 1.0f));
    CSignalieee32 off = Block(100, 0.001f);
    synth.Process(off);
    // A block that passes while the synthesizer is off does not advance the time. The pulse at
    // position 0 is thus still ahead when it is switched on.
    EXPECT_EQ(synth.Offset(), 0u);
    EXPECT_EQ(off.begin()[0], 0.0f);
    synth.SetActive(true);
    CSignalieee32 on = Block(100, 0.001f);
    synth.Process(on);
    EXPECT_EQ(on.begin()[0], 1.0f);
    // 0.01 s at 0.001 s per sample is ten samples, 0 to 9.
    EXPECT_EQ(on.begin()[2 * 9], 1.0f);
    EXPECT_EQ(on.begin()[2 * 10], 0.0f);
    EXPECT_EQ(synth.Offset(), 100u);
    // A new stream restarts the time base; the chains follow the application-signal table.
    synth.Chain(4711);
    // The id changes from 70 to 71, which marks a new stream: the offset ends at 100 again, not
    // 200. The chain made for 4711 is gone afterwards because the table has no such signal, while
    // signal 20 has gained one.
    CSignalieee32 next = Block(100, 0.001f, 71);
    synth.Process(next);
    EXPECT_EQ(synth.Offset(), 100u);
    std::vector<int> const ids = synth.ChainIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 4711), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 20), 1);
}

TEST_F(SynthesizerTest, MalformedFilesKeepTheLastGoodSettings) {
    platform::testing::TempFolder folder;
    std::string const path = (folder.Path() / "Synthesizer.xml").string();
    CSynthesizer synth;
    // These are the settings that must survive: one chain with one pulse, not active. Each bad
    // text sets Active to 1, so a partly applied file would show.
    synth.Chain(7).Append(Pulse(1.0f, 0.5f, 2.0f));
    struct Case {
        char const* what;
        char const* text;
    } const cases[] = {
        {"letters in a position",
         "<Synthesizer><Active>1</Active><Signals><Chain SignalId=\"7\" Active=\"1\"><Step><Name>Pulse</Name>"
         "<Position>1x</Position><Width>1</Width><Amplitude>1</Amplitude></Step></Chain></Signals></Synthesizer>"},
        {"letters in a signal id",
         "<Synthesizer><Active>1</Active><Signals><Chain SignalId=\"seven\" Active=\"1\"></Chain></Signals>"
         "</Synthesizer>"},
        {"a foreign root", "<Filter><Active>1</Active></Filter>"},
        {"not XML", "<Synthesizer><Active>1</Active>"},
    };
    for (Case const& c : cases) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Load opens it.
        std::ofstream(path) << c.text;
        size_t const before = reports.Containing(L"Synthesizer:").size();
        EXPECT_FALSE(synth.Load(CString(path.c_str()))) << c.what;
        EXPECT_EQ(reports.Containing(L"Synthesizer:").size(), before + 1) << c.what;
        EXPECT_EQ(synth.ChainIds(), std::vector<int>{7}) << c.what;
        EXPECT_EQ(synth.Chain(7).Size(), 1u) << c.what;
        EXPECT_FALSE(synth.Active()) << c.what;
    }
    // An unknown step is skipped; a missing file changes nothing and says nothing.
    std::ofstream(path) << "<Synthesizer><Active>0</Active><Signals><Chain SignalId=\"9\" Active=\"0\"><Step>"
                           "<Name>Sweep</Name></Step></Chain></Signals></Synthesizer>";
    ASSERT_TRUE(synth.Load(CString(path.c_str())));
    // A good file replaces the settings as a whole: chain 7 is gone, and chain 9 stands without
    // its unknown step.
    EXPECT_EQ(synth.ChainIds(), std::vector<int>{9});
    EXPECT_EQ(synth.Chain(9).Size(), 0u);
    size_t const before = reports.Containing(L"Synthesizer:").size();
    EXPECT_FALSE(synth.Load(CString((folder.Path() / "absent.xml").string().c_str())));
    EXPECT_EQ(reports.Containing(L"Synthesizer:").size(), before);
    // A file that cannot be written (a file stands where its folder would be) is told, and the
    // settings stay to be saved.
    std::ofstream((folder.Path() / "plain").string()) << "x";
    synth.SetModified();
    EXPECT_FALSE(synth.Save(CString((folder.Path() / "plain" / "Synthesizer.xml").string().c_str())));
    EXPECT_EQ(reports.Containing(L"could not be written").size(), 1u);
    // A failed save must leave the flag set, or the changes would no longer count as unsaved; the
    // save to a usable path then clears it.
    EXPECT_TRUE(synth.Modified());
    EXPECT_TRUE(synth.Save(CString(path.c_str())));
    EXPECT_FALSE(synth.Modified());
}

}  // namespace
}  // namespace varnocktest
