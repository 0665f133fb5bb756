// The calculated, VCO, test and rotor speed sources and the zero-pulse marker on speed lists and
// channels built here: the combination against the numpy reference, the window means, the ramp
// against the closed form of a constant acceleration, the rotor ratio from the lake fixture, the
// shifted zero pulses with their carry, and the bad inputs that must neither loop nor crash.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"

#include "speed-and-resampling/FueGroeSignalRegistry.h"
#include "speed-and-resampling/speed-sources/DrehzahlNullpulsMarker.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleBerechnet.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleRotor.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleTester.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleVCO.h"

#include "Sibrant/Signalieee32.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cmath>
#include <numeric>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace varnocktest {
namespace {

// Called with "combine", block length, window length and two weights; the two lists go in as one
// row of floats, and one revolution time per window comes out.
constexpr char kDerivedReference[] = "../../speed-and-resampling/testdata/derived_speeds_reference.py";

// A block of `channels` channels, channel c carrying signal `first + c`, filled by `value(k, c)`.
template <class F>
CSignalieee32 Block(unsigned length, float rate, unsigned channels, int first, unsigned id, F value) {
    // Channels get consecutive signal numbers: two channels from 12 on carry 12 and 13. `value` is
    // called once for each cell, sample by sample.
    CDescription description;
    description.XDims(1);
    description.YDims(channels);
    description.X(0).size(static_cast<int>(length));
    description.X(0).delta(1.0f / rate);
    for (unsigned c = 0; c < channels; ++c) {
        description.Y(c).AppSigId(first + static_cast<int>(c));
        description.Y(c).kind(2);
    }
    CSignalieee32 signal(description);
    signal.reshape_array();
    for (unsigned k = 0; k < length; ++k)
        for (unsigned c = 0; c < channels; ++c)
            signal.begin()[static_cast<size_t>(k) * channels + c] = value(k, c);
    signal.set_id(id);
    return signal;
}

// For modules that take their input from speed lists or settings: the block then matters for its
// length, rate and id, not for its samples.
CSignalieee32 Silent(unsigned length, float rate = kRate, unsigned id = 500) {
    return Block(length, rate, 1, 12, id, [](unsigned, unsigned) { return 0.0f; });
}

CDzPulsListe const* Coupled(CTrain const& train, int signal) {
    // Wagons with serialised data have no object and are skipped by the cast. The result points to
    // the list itself, so it can be used after the train is gone, as Combine and the `run` helpers
    // do, until its owner changes it.
    for (CTrain::SWagon const& wagon : train)
        if (auto const* list = dynamic_cast<CDzPulsListe const*>(wagon.object))
            if (list->SignalId() == signal)
                return list;
    return nullptr;
}

// Source makes modules the way the tests need them, Combine and MarkBlock run one block through a
// module, and List builds inputs. Lists are coupled by reference, so a test must keep them alive
// while the module works.
class DerivedSourceTest : public ResampTest {
protected:
    template <class T>
    T* Source(wchar_t const* name, int signal) {
        // Written before Lookup reads it; the marker tests pass -1 because the marker gets its
        // signals through its own settings.
        CSeaBase::ApplicationSea()->LookupSetInt(CString(name) + L"-ApplicationSignal", signal, 0);
        auto* module = new T;
        module->SetUserIfName(name);
        module->Create(name, &root);
        root.AddModule(module);
        module->Lookup(lookup::read);
        return module;
    }
    ~DerivedSourceTest() override {
        for (auto const& entry : CFueGroeSignalRegistry::Instance().Snapshot())
            CFueGroeSignalRegistry::Instance().Unregister(entry.first);
    }
    // One block of 4096 samples with both lists; the calculated list, or null.
    static CDzPulsListe const* Combine(CDrehzahlQuelleBerechnet& calc, CDzPulsListe& a, CDzPulsListe& b, unsigned id) {
        CSignalieee32 signal = Silent(4096, kRate, id);
        CTrain train;
        train.couple(a);
        train.couple(b);
        calc.ProcessSignal(signal, train);
        // The lists `a` and `b` belong to the caller and the result to the calculated source, so
        // returning the pointer past the local train is fine.
        return Coupled(train, calc.AppSignal());
    }
    // A list of `signal` with the entries, completed to `length`.
    // Block `block` of the zero pulses (once per revolution, signal 40) beside the target list.
    static void MarkBlock(CDrehzahlNullpulsMarker& marker, CDzPulsListe& target, CDzPulsListe& zero, unsigned block,
                          unsigned id);
    // FillList adds a filler entry up to `length`: {100, 800}, {100, 900} in 300 samples become
    // three entries of 100 samples. The signal number is what the modules search the train by.
    static CDzPulsListe List(int signal, std::vector<std::pair<unsigned, float>> const& entries, unsigned length) {
        CDzPulsListe list;
        FillList(list, entries, length);
        list.SetSignalId(signal);
        return list;
    }
};

// Entries of a speed that drifts: revolution times around `period`.
std::vector<std::pair<unsigned, float>> Drifting(float period, float drift, unsigned length) {
    std::vector<std::pair<unsigned, float>> entries;
    unsigned covered = 0;
    for (unsigned i = 0; covered + 100 <= length; ++i) {
        // Entry lengths run through 90, 127, 124, 121 and so on, between 90 and 129, so they do
        // not line up with windows of 512. For 4096 samples this yields 37 entries covering 4092.
        unsigned const samples = 90 + (i * 37) % 40;
        entries.push_back({samples, period + drift * static_cast<float>(i)});
        covered += samples;
    }
    return entries;
}

std::vector<float> Flatten(std::vector<std::pair<unsigned, float>> const& entries, unsigned length) {
    // The leading count includes the filler: 37 entries announce 38 pairs. It lets the script find
    // where the second list begins.
    std::vector<float> out{static_cast<float>(entries.size() + 1)};
    unsigned covered = 0;
    for (auto const& [samples, value] : entries) {
        out.push_back(static_cast<float>(samples));
        out.push_back(value);
        covered += samples;
    }
    // The filler repeats the last revolution time.
    out.push_back(static_cast<float>(length - covered));
    out.push_back(entries.back().second);
    return out;
}

TEST_F(DerivedSourceTest, CalculatedSpeedCombinesWindowsLikeTheReference) {
    constexpr unsigned kLength = 4096;
    auto const first = Drifting(1024.0f, 1.5f, kLength);
    auto const second = Drifting(900.0f, -2.0f, kLength);
    // The factors go into the settings, w1 and w2 into the reference. They differ for the
    // difference, where 0.5 and 0.5 are replaced by 1 and -1.
    struct Case {
        char const* what;
        float factor1, factor2;
        bool difference;
        float w1, w2;
    } const cases[] = {
        {"mean", 0.5f, 0.5f, false, 0.5f, 0.5f},
        {"weighted sum", 2.0f, 0.25f, false, 2.0f, 0.25f},
        {"difference", 0.5f, 0.5f, true, 1.0f, -1.0f},
    };
    CSeaBase::ApplicationSea()->LookupSetInt(L"Calc-ApplicationSignal", 30, 0);
    auto* calc = Source<CDrehzahlQuelleBerechnet>(L"Calc", 30);
    std::vector<float> input = Flatten(first, kLength);
    std::vector<float> const more = Flatten(second, kLength);
    input.insert(input.end(), more.begin(), more.end());
    unsigned id = 600;
    for (Case const& c : cases) {
        SBerechnetSettings s;
        s.source1 = 20;
        s.source2 = 21;
        s.factor1 = c.factor1;
        s.factor2 = c.factor2;
        s.difference = c.difference;
        calc->SetSettings(s);
        CDzPulsListe a = List(20, first, kLength);
        CDzPulsListe b = List(21, second, kLength);
        CDzPulsListe const* out = Combine(*calc, a, b, ++id);
        ASSERT_NE(out, nullptr) << c.what;
        std::vector<float> const ref = tessiltest::RunReference(
            kDerivedReference, input,
            {"combine", std::to_string(kLength), "512", std::to_string(c.w1), std::to_string(c.w2)});
        ASSERT_EQ(ref.size(), 8u);
        // 4096 samples in windows of 512 give 8 entries, whatever the entry boundaries of the
        // inputs are.
        ASSERT_EQ(out->size(), 8u) << c.what << ": the windows cover the block";
        for (unsigned i = 0; i < 8; ++i) {
            EXPECT_EQ(out->entry(i).NrSamples(), 512u);
            // The tolerance is a fraction of the reference, so it presumes positive times; the
            // direction is carried separately by the reverse factor checked below.
            EXPECT_NEAR(out->entry(i).Value(), ref[i], 1e-3f * ref[i]) << c.what << " " << i;
        }
        // Entries are revolution times in samples, so the speed is the rate divided by their mean
        // over the block: a mean of 1024 samples would be 50 revolutions per second.
        EXPECT_NEAR(calc->CurrentSpeed(), kRate / (std::accumulate(ref.begin(), ref.end(), 0.0f) / 8.0f), 0.01f);
        // The difference of a faster second speed turns the direction.
        EXPECT_EQ(out->ReverseFactor(), c.difference ? -1.0f : 1.0f) << c.what;
    }
    // The difference option overrides whatever factors the settings hold.
    EXPECT_EQ(calc->Working().factor1, 1.0f);
    EXPECT_EQ(calc->Working().factor2, -1.0f);
}

TEST_F(DerivedSourceTest, CalculatedSpeedOfOneListTwiceAndEqualSpeedsInADifference) {
    auto* calc = Source<CDrehzahlQuelleBerechnet>(L"Calc", 30);
    auto const entries = Drifting(1000.0f, 3.0f, 4096);
    // With both sources at 20 the result keeps that list's own entries; with source 21, equal in
    // content but another list, it is made of windows.
    struct Case {
        char const* what;
        int source2;
        float factor1, factor2;
        bool difference;
    } const cases[] = {
        {"same list, defaults", 20, 0.5f, 0.5f, false},
        {"same list, 0.7 + 0.8", 20, 0.7f, 0.8f, false},
        {"equal speeds, difference", 21, 0.5f, 0.5f, true},
    };
    unsigned id = 700;
    for (Case const& c : cases) {
        SBerechnetSettings s;
        s.source1 = 20;
        s.source2 = c.source2;
        s.factor1 = c.factor1;
        s.factor2 = c.factor2;
        s.difference = c.difference;
        calc->SetSettings(s);
        CDzPulsListe a = List(20, entries, 4096);
        CDzPulsListe b = List(21, entries, 4096);
        CDzPulsListe const* out = Combine(*calc, a, b, ++id);
        ASSERT_NE(out, nullptr) << c.what;
        if (c.difference) {
            // Speed 0, explicitly: no infinite or NaN revolution time.
            ASSERT_EQ(out->size(), 8u);
            for (PulsEntry const& e : out->entries())
                EXPECT_EQ(e.Value(), 0.0f) << c.what;
            EXPECT_EQ(calc->CurrentSpeed(), 0.0f);
            continue;
        }
        // As many entries as the input has, not 8: one list used twice is scaled entry by entry.
        ASSERT_EQ(out->size(), a.size()) << c.what;
        for (unsigned i = 0; i < a.size(); ++i) {
            EXPECT_EQ(out->entry(i).NrSamples(), a.entry(i).NrSamples());
            // Weights add up in speed and so divide the revolution time: 0.7 + 0.8 turns 1000
            // samples into 666.7.
            EXPECT_NEAR(out->entry(i).Value(), a.entry(i).Value() / (c.factor1 + c.factor2), 1e-3f) << c.what;
        }
    }
}

TEST_F(DerivedSourceTest, CalculatedSpeedReportsAMissingInputOnceAndKeepsAShortStep) {
    auto* calc = Source<CDrehzahlQuelleBerechnet>(L"Calc", 30);
    SBerechnetSettings s;
    s.source1 = 20;
    s.source2 = 21;
    calc->SetSettings(s);
    // Filled up to 300 samples, it is the first source; the second is left out of the train in the
    // loop below.
    CDzPulsListe a = List(20, {{100, 800.0f}, {100, 800.0f}}, 300);
    for (unsigned block = 0; block < 3; ++block) {
        CSignalieee32 signal = Silent(300, kRate, 800);
        CTrain train;
        train.couple(a);
        calc->ProcessSignal(signal, train);
        EXPECT_EQ(Coupled(train, 30), nullptr);
    }
    // Three blocks without signal 21 give a single message, not one per block.
    EXPECT_EQ(reports.Containing(L"input speed for").size(), 1u);
    // A block of 300 samples makes the window 300 for the rest of the run.
    EXPECT_EQ(calc->Step(), 300u);
    CDzPulsListe b = List(21, {{100, 700.0f}}, 300);
    CDzPulsListe c = List(20, {{4096, 800.0f}}, 4096);
    CDzPulsListe d = List(21, {{4096, 700.0f}}, 4096);
    CSignalieee32 longer = Silent(4096, kRate, 801);
    CTrain train;
    train.couple(c);
    train.couple(d);
    calc->ProcessSignal(longer, train);
    // The longer block does not raise the window to 512 again, and its first entry is 300 samples
    // long.
    EXPECT_EQ(calc->Step(), 300u);
    ASSERT_NE(Coupled(train, 30), nullptr);
    EXPECT_EQ(Coupled(train, 30)->entry(0).NrSamples(), 300u);
    // An empty block changes nothing and does not loop.
    CSignalieee32 empty = Silent(0, kRate, 802);
    CTrain none;
    calc->ProcessSignal(empty, none);
    EXPECT_EQ(calc->Step(), 300u);
}

TEST_F(DerivedSourceTest, VcoWindowsGiveRevolutionTimes) {
    auto* vco = Source<CDrehzahlQuelleVCO>(L"Vco", 12);
    SVcoSettings s;
    // 10 V at 300 rpm per volt are 3000 rpm or 50 revolutions per second, which at 51200 Hz makes
    // 1024 samples per revolution.
    s.scale = 300.0f;
    s.rpm = true;
    s.window = 512;
    vco->SetSettings(s);
    struct Case {
        char const* what;
        float volts;
        unsigned length;
        std::vector<unsigned> samples;
        float value;
    } const cases[] = {
        {"10 V at 300 rpm per volt", 10.0f, 1024, {512, 512}, 1024.0f},
        {"a block of 1000", 10.0f, 1000, {512, 488}, 1024.0f},
        {"reverse", -10.0f, 512, {512}, -1024.0f},
        {"standstill", 0.0f, 1024, {512, 512}, 0.0f},
    };
    unsigned id = 900;
    for (Case const& c : cases) {
        CSignalieee32 signal = Block(c.length, kRate, 1, 12, ++id, [&](unsigned, unsigned) { return c.volts; });
        CTrain train;
        vco->ProcessSignal(signal, train);
        CDzPulsListe const* out = Coupled(train, 12);
        ASSERT_NE(out, nullptr) << c.what;
        ASSERT_EQ(out->size(), c.samples.size()) << c.what;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            EXPECT_EQ(out->entry(static_cast<unsigned>(i)).NrSamples(), c.samples[i]) << c.what;
            EXPECT_FLOAT_EQ(out->entry(static_cast<unsigned>(i)).Value(), c.value) << c.what;
        }
    }
    // A NaN voltage makes its window a standstill, not a NaN speed.
    CSignalieee32 nan = Block(1024, kRate, 1, 12, 950, [](unsigned k, unsigned) {
        // Sample 3 lies in the first window of 512, so the second window has to keep its normal
        // 1024.
        return k == 3 ? std::numeric_limits<float>::quiet_NaN() : 10.0f;
    });
    CTrain train;
    vco->ProcessSignal(nan, train);
    ASSERT_NE(Coupled(train, 12), nullptr);
    EXPECT_EQ(Coupled(train, 12)->entry(0).Value(), 0.0f);
    EXPECT_FLOAT_EQ(Coupled(train, 12)->entry(1).Value(), 1024.0f);
    EXPECT_TRUE(std::isfinite(vco->CurrentSpeed()));
    // Scale 0, or no channel of the signal: nothing is coupled.
    s.scale = 0.0f;
    vco->SetSettings(s);
    CSignalieee32 again = Block(512, kRate, 1, 12, 951, [](unsigned, unsigned) { return 10.0f; });
    CTrain silent;
    vco->ProcessSignal(again, silent);
    EXPECT_EQ(Coupled(silent, 12), nullptr);
    CSignalieee32 other = Block(512, kRate, 1, 13, 952, [](unsigned, unsigned) { return 10.0f; });
    // The scale is set back to 300 first, so that the missing channel is the one reason left for
    // an empty train.
    s.scale = 300.0f;
    vco->SetSettings(s);
    vco->ProcessSignal(other, silent);
    EXPECT_EQ(Coupled(silent, 12), nullptr);
    EXPECT_FALSE(vco->ChannelFound());
}

TEST_F(DerivedSourceTest, VcoTakesTheSampleRateOfEveryBlock) {
    auto* vco = Source<CDrehzahlQuelleVCO>(L"Vco", 12);
    vco->SetSettings({300.0f, true, 512});
    auto tenVolts = [](unsigned, unsigned) { return 10.0f; };
    CSignalieee32 first = Block(1024, kRate, 1, 12, 960, tenVolts);
    CTrain train;
    vco->ProcessSignal(first, train);
    // The same result at half the rate, with no restart: 50 revolutions per second are 512
    // samples per revolution at 25600 Hz.
    CSignalieee32 second = Block(1024, kRate / 2.0f, 1, 12, 960, tenVolts);
    CTrain next;
    vco->ProcessSignal(second, next);
    EXPECT_FLOAT_EQ(vco->SampleRate(), kRate / 2.0f);
    CDzPulsListe const* out = Coupled(next, 12);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->size(), 2u);
    EXPECT_FLOAT_EQ(out->entry(0).Value(), 512.0f);
    EXPECT_FLOAT_EQ(out->entry(1).Value(), 512.0f);
    EXPECT_FLOAT_EQ(out->TimeBase(), kRate / 2.0f);
    EXPECT_FLOAT_EQ(vco->CurrentSpeed(), 50.0f);
    // A spacing whose rate overflows, or none: standstill entries, no infinite ones.
    for (float spacing : {std::numeric_limits<float>::denorm_min(), 0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // The rate of 1 is a stand-by value for building the block; the next line replaces the
        // spacing. The reciprocal of the smallest denormal overflows a float to infinity.
        CSignalieee32 odd = Block(1024, 1.0f, 1, 12, 960, tenVolts);
        odd.description().X(0).delta(spacing);
        CTrain oddTrain;
        vco->ProcessSignal(odd, oddTrain);
        EXPECT_EQ(vco->SampleRate(), 0.0f) << spacing;
        // Coupling a list or none is both accepted here; what is ruled out is an entry that is
        // infinite or NaN.
        if (CDzPulsListe const* list = Coupled(oddTrain, 12)) {
            for (unsigned i = 0; i < list->size(); ++i)
                EXPECT_TRUE(std::isfinite(list->entry(i).Value())) << spacing;
        }
        EXPECT_TRUE(std::isfinite(vco->CurrentSpeed())) << spacing;
    }
}

TEST_F(DerivedSourceTest, VcoUnchangedValuesDoNotRestart) {
    auto* vco = Source<CDrehzahlQuelleVCO>(L"Vco", 12);
    CSignalieee32 signal = Silent(512);
    CTrain train;
    // One block first, which leaves no refresh pending; the checks that follow then show the
    // effect of SetSettings alone.
    vco->ProcessSignal(signal, train);
    EXPECT_FALSE(vco->RefreshDue());
    vco->SetSettings(vco->Settings());
    EXPECT_FALSE(vco->RefreshDue());
    SVcoSettings s = vco->Settings();
    s.window = 0;  // below one sample: one sample
    vco->SetSettings(s);
    EXPECT_TRUE(vco->RefreshDue());
    EXPECT_EQ(vco->Settings().window, 1u);
}

// Ramp entries against v(t) = v0 + sign a t: each entry starts at sample t with the revolution time
// rate / v(t) and lasts that time over the pulses per revolution, truncated.
void ExpectRamp(CDzPulsListe const& list, double v0, double a, double rate, unsigned pulses, double t0,
                char const* what) {
    // `t` counts samples since the ramp began, so `t / rate` is the time in seconds. The caller
    // passes the start of the block, which lets one ramp be followed across blocks.
    double t = t0;
    for (unsigned i = 0; i < list.size(); ++i) {
        PulsEntry const& e = list.entry(i);
        double const v = v0 + a * t / rate;
        double const revolution = rate / v;
        EXPECT_NEAR(e.Value(), revolution, 1e-4 * revolution) << what << " entry " << i;
        // The last entry is cut off by the block's end, so its length says nothing about the
        // speed. For the others, 10 revolutions per second at 51200 Hz and 60 pulses give 5120 /
        // 60 = 85.33, truncated to 85 samples.
        if (i + 1 < list.size()) {
            EXPECT_EQ(e.NrSamples(), static_cast<unsigned>(revolution / pulses)) << what << " entry " << i;
        }
        // Moves on by the real entry length, so the truncated fractions do not add up to an error
        // in the expected speed.
        t += e.NrSamples();
    }
}

TEST_F(DerivedSourceTest, TestSpeedConstantAndRampsFollowTheClosedForm) {
    auto* tester = Source<CDrehzahlQuelleTester>(L"Tester", 20);
    STesterSettings s;
    s.mode = 0;
    s.fixedSpeed = 20.0f;
    tester->SetSettings(s);
    CSignalieee32 fixed = Silent(4800, 48000.0f, 1000);
    CTrain train;
    tester->ProcessSignal(fixed, train);
    CDzPulsListe const* out = Coupled(train, 20);
    ASSERT_NE(out, nullptr);
    // 48000 / 20 = 2400 samples per revolution, 40 samples for each of 60 pulses, and 4800 / 40 =
    // 120 entries.
    EXPECT_EQ(out->size(), 120u);
    for (PulsEntry const& e : out->entries()) {
        EXPECT_EQ(e.NrSamples(), 40u);
        EXPECT_FLOAT_EQ(e.Value(), 2400.0f);
    }
    EXPECT_FLOAT_EQ(tester->CurrentSpeed(), 20.0f);
    s.fixedSpeed = 0.0f;
    tester->SetSettings(s);
    CTrain still;
    tester->ProcessSignal(fixed, still);
    ASSERT_NE(Coupled(still, 20), nullptr);
    // At speed 0 the list is still coupled but has no entries, which differs from the switched-off
    // mode, where none is coupled.
    EXPECT_TRUE(Coupled(still, 20)->empty());
    EXPECT_EQ(tester->CurrentSpeed(), 0.0f);

    // A falling ramp begins at the upper limit, so its v0 is 60. Six blocks last 0.48 s and change
    // the speed by 1.44 at most, so no case reaches its other limit.
    struct Case {
        char const* what;
        int direction;
        float start, end, v0;
        float sign;
    } const cases[] = {
        {"rising", 0, 10.0f, 60.0f, 10.0f, 1.0f},
        {"falling", 1, 10.0f, 60.0f, 60.0f, -1.0f},
        {"up and down", 2, 10.0f, 60.0f, 10.0f, 1.0f},
    };
    for (Case const& c : cases) {
        s.mode = 1;
        s.rampStart = c.start;
        s.rampEnd = c.end;
        s.acceleration = 3.0f;
        s.direction = c.direction;
        tester->SetSettings(s);
        // Each case must begin at its own v0 rather than where the previous ramp stopped.
        tester->ResetRamp();
        double t = 0.0;
        // Two measurements of three blocks: the ramp runs on over both.
        for (unsigned block = 0; block < 6; ++block) {
            // Blocks 0 to 2 carry id 1100 and blocks 3 to 5 id 1101.
            CSignalieee32 signal = Silent(kBlock, kRate, 1100 + block / 3);
            CTrain ramp;
            tester->ProcessSignal(signal, ramp);
            CDzPulsListe const* list = Coupled(ramp, 20);
            ASSERT_NE(list, nullptr) << c.what;
            ExpectRamp(*list, c.v0, c.sign * 3.0, kRate, 60, t, c.what);
            EXPECT_EQ(list->BlockLength(), kBlock);
            // Advanced before the speed check, as CurrentSpeed is the speed at the end of the
            // block: 10.24 after the first rising one.
            t += kBlock;
            EXPECT_NEAR(tester->CurrentSpeed(), c.v0 + c.sign * 3.0 * t / kRate, 1e-3) << c.what << " " << block;
        }
    }
}

TEST_F(DerivedSourceTest, TestSpeedRampTurnsAtItsLimitsAndEndsBlocksOfSubSamplePulses) {
    auto* tester = Source<CDrehzahlQuelleTester>(L"Tester", 20);
    STesterSettings s;
    s.mode = 1;
    s.rampStart = 10.0f;
    s.rampEnd = 11.0f;
    s.acceleration = 50.0f;
    struct Case {
        char const* what;
        int direction;
        float after;
        float sign;
    } const cases[] = {
        {"up starts again at the start", 0, 10.0f, 1.0f},
        {"up and down turns at the end", 2, 11.0f, -1.0f},
        {"down jumps back to the end", 1, 11.0f, -1.0f},
    };
    // After one block the rising ramps stand at 14 and the falling one at 7, outside 10 to 11. The
    // limit shows at the start of the second block, so that block's first entry is checked.
    for (Case const& c : cases) {
        s.direction = c.direction;
        tester->SetSettings(s);
        tester->ResetRamp();
        // 4096 samples at 50 Hz/s: 4 Hz per block, past the limit after the first block.
        CSignalieee32 signal = Silent(kBlock, kRate, 1200);
        CTrain first;
        tester->ProcessSignal(signal, first);
        CTrain second;
        tester->ProcessSignal(signal, second);
        CDzPulsListe const* list = Coupled(second, 20);
        ASSERT_NE(list, nullptr);
        EXPECT_NEAR(list->entry(0).Value(), kRate / c.after, 1e-3) << c.what;
        EXPECT_EQ(tester->RampSign(), c.sign) << c.what;
    }
    CSignalieee32 fast = Silent(kBlock, kRate, 1300);
    // One block with the settings; the list coupled, or null.
    auto run = [&](bool reset) {
        // `s` is captured by reference, so edits made between the calls take effect here. The ramp
        // is reset only on request; the constant and switched-off modes do without it.
        tester->SetSettings(s);
        if (reset)
            tester->ResetRamp();
        CTrain train;
        tester->ProcessSignal(fast, train);
        return Coupled(train, 20);
    };
    // Speed times pulses above the rate: intervals below one sample. The block ends.
    s.rampStart = 1000.0f;
    s.rampEnd = 2000.0f;
    s.direction = 0;
    // 1000 revolutions per second times 60 pulses exceed 51200 Hz: an interval of 0.85 samples
    // truncates to 0, and a loop that adds it would not move on.
    CDzPulsListe const* list = run(true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->BlockLength(), kBlock);
    // The constant form as well.
    s.mode = 0;
    s.fixedSpeed = 5000.0f;
    // 5000 * 60 = 300000 pulses per second, or 0.17 samples per interval.
    list = run(false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->BlockLength(), kBlock);
    // A ramp from 0 rpm starts at 0.01 Hz.
    s.mode = 1;
    s.rampStart = 0.0f;
    list = run(true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), 1u) << "one revolution lasts 100 s";
    // 4096 samples last 0.08 s, so an acceleration of 50 adds 4 to the starting 0.01.
    EXPECT_NEAR(tester->CurrentSpeed(), 0.01f + 50.0f * kBlock / kRate, 1e-4f);
    // Switched off: nothing.
    s.mode = 2;
    EXPECT_EQ(run(false), nullptr);
    EXPECT_FALSE(tester->IsEnabled());
    // Values stand in the order mode, fixed speed, ramp start, ramp end, acceleration, direction.
    // A ramp start above its end and a negative fixed speed are refused, a fixed speed of 0 is
    // allowed.
    EXPECT_FALSE(CDrehzahlQuelleTester::Valid({1, 0.0f, 20.0f, 10.0f, 1.0f, 0}));
    EXPECT_FALSE(CDrehzahlQuelleTester::Valid({0, -1.0f, 10.0f, 20.0f, 1.0f, 0}));
    EXPECT_TRUE(CDrehzahlQuelleTester::Valid({1, 0.0f, 10.0f, 20.0f, 1.0f, 0}));
}

TEST_F(DerivedSourceTest, RotorScalesItsReferenceByTheModeRatio) {
    auto* rotor = Source<CDrehzahlQuelleRotor>(L"Rotor", 31);
    SRotorSettings s;
    s.location = 1;  // in test step 1 its speed source is signal 20
    rotor->SetSettings(s, true);
    CDzPulsListe reference = List(20, Drifting(1000.0f, 2.0f, kBlock), kBlock);
    // A reversed reference, so that the check on Direction below proves that the sign is passed on
    // and not just a default.
    reference.ReverseFactor(-1.0f);
    auto run = [&](unsigned id) {
        CSignalieee32 signal = Silent(kBlock, kRate, id);
        CTrain train;
        // `reference` outlives the calls, and the list returned belongs to the rotor, not to the
        // local train.
        train.couple(reference);
        rotor->ProcessSignal(signal, train);
        return Coupled(train, 31);
    };
    // No test step with a source has been read yet, so there is nothing to keep and the rotor
    // couples no list.
    rotor->ReadModeTables(0);
    EXPECT_EQ(run(1400), nullptr) << "test step 0: no reference";
    rotor->ReadModeTables(1);
    EXPECT_EQ(rotor->Source(), 20);
    float const ratio = params.RotorFrequencyRelativeToSpeedSourceRotor(1, 1);
    // The expected values are divided by this ratio, so a 0 from the tables has to stop the test
    // here.
    ASSERT_NE(ratio, 0.0f);
    struct Case {
        // An extra factor of 0 counts as 1. With 2 the rotor turns twice as fast, and its
        // revolution time halves.
        float extra, factor;
    } const cases[] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {2.0f, 2.0f}};
    unsigned id = 1401;
    for (Case const& c : cases) {
        s.extraFactor = c.extra;
        rotor->SetSettings(s, true);
        CDzPulsListe const* out = run(id++);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(out->size(), reference.size());
        for (unsigned i = 0; i < out->size(); ++i) {
            // Only the values are scaled; the entries keep the lengths of the reference.
            EXPECT_EQ(out->entry(i).NrSamples(), reference.entry(i).NrSamples());
            EXPECT_FLOAT_EQ(out->entry(i).Value(), reference.entry(i).Value() / ratio / c.factor) << c.extra;
        }
        EXPECT_EQ(rotor->Direction(), -1.0f);
    }
    // A test step below 1 keeps the source and ratio of the last one.
    rotor->ReadModeTables(0);
    CDzPulsListe const* kept = run(id++);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(rotor->Source(), 20);
    EXPECT_FLOAT_EQ(kept->entry(0).Value(), reference.entry(0).Value() / ratio / 2.0f);
    rotor->ReadModeTables(1);
    // A missing reference: one message per test step, nothing coupled.
    CTrain empty;
    CSignalieee32 signal = Silent(kBlock, kRate, 1500);
    // Two blocks without the reference within one test step must leave one message between them.
    rotor->ProcessSignal(signal, empty);
    rotor->ProcessSignal(signal, empty);
    EXPECT_EQ(Coupled(empty, 31), nullptr);
    EXPECT_EQ(reports.Containing(L"input speed").size(), 1u);
    // A rotor whose location has no source in the step stays silent.
    s.location = 2;
    rotor->SetSettings(s, true);
    EXPECT_EQ(run(1501), nullptr);
    // The source of location 1 is given up here: a new location without a source sets it to -1,
    // whereas a test step below 1 keeps it.
    EXPECT_EQ(rotor->Source(), -1);
}

// Zero pulses once per revolution of 1000 samples, at 300 + 1000 j.
std::vector<std::pair<unsigned, float>> ZeroPulses(unsigned block, unsigned length) {
    std::vector<std::pair<unsigned, float>> entries;
    // Positions count from the start of block 0, so the pulse grid continues over block borders.
    // An entry ends on its pulse's sample, hence the + 1: block 0 begins with 301 samples, and
    // block 1, with its pulse at 4300, with 205.
    unsigned const begin = block * length;
    unsigned last = begin;
    for (unsigned p = 300; p < begin + length; p += 1000) {
        if (p >= begin) {
            entries.push_back({p + 1 - last, 1000.0f});
            last = p + 1;
        }
    }
    return entries;
}

// The marker between the target list of signal 20 and the zero pulses of signal 40.
SMarkerSettings MarkerSettings(float delay) {
    SMarkerSettings s;
    s.target = 20;
    s.source = 40;
    // The delay is an angle of the target's revolution in degrees.
    s.delay = delay;
    return s;
}

void DerivedSourceTest::MarkBlock(CDrehzahlNullpulsMarker& marker, CDzPulsListe& target, CDzPulsListe& zero,
                                  unsigned block, unsigned id) {
    // The zero list is refilled for every block. Both lists are coupled by reference, so the
    // caller sees the marker's changes in its own `target` and `zero`.
    FillList(zero, ZeroPulses(block, kBlock), kBlock);
    zero.SetSignalId(40);
    // The marker takes source lists with one pulse per revolution and refuses more.
    zero.SetPulseProUmdr(1.0f);
    CSignalieee32 signal = Silent(kBlock, kRate, id);
    CTrain train;
    train.couple(target);
    train.couple(zero);
    marker.ProcessSignal(signal, train);
}

TEST_F(DerivedSourceTest, MarkerShiftsZeroPulsesByTheDelayWithItsCarry) {
    auto* marker = Source<CDrehzahlNullpulsMarker>(L"Marker", -1);
    marker->OnSpecialCreate();
    EXPECT_EQ(marker->DisplayUnit(), CMeasuringUnit::muPercent) << "the display shows the ratio in percent";
    // A quarter of the target's revolution of 2000 samples: 500 samples.
    marker->SetSettings(MarkerSettings(90.0f));
    marker->RequestCapture();
    std::vector<unsigned> found;
    for (unsigned block = 0; block < 6; ++block) {
        CDzPulsListe target = List(20, {{kBlock, 2000.0f}}, kBlock);
        CDzPulsListe zero;
        // All six blocks have the id 1600, so they are one run, and pulses pushed over a block's
        // end are carried along.
        MarkBlock(*marker, target, zero, block, 1600);
        EXPECT_EQ(target.AssociatedListId(), 40);
        EXPECT_EQ(zero.BlockLength(), kBlock);
        unsigned at = block * kBlock;
        for (PulsEntry const& e : zero.entries()) {
            // Entry lengths are summed first, since the pulse sits on the last sample of its
            // entry, at `at - 1`. The filler ends the block without a pulse and is not collected.
            at += e.NrSamples();
            if (!e.IsFiller())
                found.push_back(at - 1);
        }
        // A requested capture runs over four blocks: the counter reads 3, 2, 1, 0 after them and
        // stays at 0.
        EXPECT_EQ(marker->CaptureCounter(), block < 4 ? static_cast<int>(3 - block) : 0);
    }
    // Every pulse 500 samples later, those that left a block among the first of the next.
    std::vector<unsigned> expected;
    // The carry shows at 16300 in block 3, which moves to 16800 in block 4. The pulse at 24300
    // would land at 24800, past the sixth block's end at 24576, and is not expected.
    for (unsigned p = 300 + 500; p < 6 * kBlock; p += 1000)
        expected.push_back(p);
    EXPECT_EQ(found, expected);
    // The target takes 2000 samples per revolution and the zero source 1000, so the source turns
    // at 200 percent.
    EXPECT_NEAR(marker->Percentage(), 200.0f, 1e-3f);
}

TEST_F(DerivedSourceTest, MarkerCapturesNamedCurvesOfSamplesOverVolts) {
    auto* marker = Source<CDrehzahlNullpulsMarker>(L"Marker", -1);
    marker->SetSettings(MarkerSettings(90.0f));
    marker->RequestCapture();
    // Four blocks are what one requested capture takes; with fewer the counter would not have
    // reached 0.
    for (unsigned block = 0; block < 4; ++block) {
        CDzPulsListe target = List(20, {{kBlock, 2000.0f}}, kBlock);
        CDzPulsListe zero;
        MarkBlock(*marker, target, zero, block, 1700);
    }
    CSimpleDataPacket packet;
    CSimpleParameterPacket captured(packet, 0, 0, 0);
    // The parameter packet writes into `packet`, from which a second one is made below. The test
    // hands this notice to the main-thread handler itself; the curves are looked at after that.
    captured.SetNumArg(CDrehzahlNullpulsMarker::PacketCaptured);
    captured.SetText(L"OK");
    marker->PaketFuerMainThread(CSimpleParameterPacket(packet));
    ASSERT_EQ(marker->Captures(), 1);
    struct Case {
        CDrehzahlNullpulsMarker::Curve curve;
        wchar_t const* name;
    };
    for (Case const& c : {Case{CDrehzahlNullpulsMarker::SpeedCurve, L"Rpm speed pulses"},
                          Case{CDrehzahlNullpulsMarker::ZeroCurve, L"Zero Pulses"},
                          Case{CDrehzahlNullpulsMarker::ShiftedCurve, L"Shifted Zero Pulses"}}) {
        CVisDataPolygon const& curve = marker->ShownCurve(c.curve);
        EXPECT_STREQ(curve.Name(), c.name);
        EXPECT_EQ(curve.XUnit().unit(), static_cast<unsigned>(CMeasuringUnit::muCount)) << c.name;
        EXPECT_EQ(curve.YUnit().unit(), 12u) << c.name << ": volts";
        EXPECT_GT(curve.NPoints(), 0u) << c.name;
    }
}

// Lists that arrive serialised (from another thread's ring) are changed in the train, not in a
// copy only: downstream finds the associated list and the shifted pulses.
TEST_F(DerivedSourceTest, MarkerChangesListsOfRawWagonsInTheTrain) {
    auto* marker = Source<CDrehzahlNullpulsMarker>(L"Marker", -1);
    SMarkerSettings s;
    s.target = 20;
    s.source = 40;
    s.delay = 90.0f;  // 500 samples
    marker->SetSettings(s);
    CDzPulsListe target = List(20, {{kBlock, 2000.0f}}, kBlock);
    CDzPulsListe zero;
    FillList(zero, ZeroPulses(0, kBlock), kBlock);
    zero.SetSignalId(40);
    zero.SetPulseProUmdr(1.0f);
    // Wagons are recognised by this id. Without an object, it is all that tells a reader which
    // type the bytes hold.
    auto const id = static_cast<uint32_t>(MarshalingYard::ID<CDzPulsListe>::id());
    std::vector<uint8_t> targetImage(target.length()), zeroImage(zero.length());
    target.write(targetImage.data());
    zero.write(zeroImage.data());
    // Object pointer null, data pointer set: that makes a serialised wagon. Its length counts the
    // wagon header as well as the image.
    CTrain::SWagon const raw[] = {
        {id, static_cast<uint32_t>(CTrain::headlen + targetImage.size()), nullptr, targetImage.data()},
        {id, static_cast<uint32_t>(CTrain::headlen + zeroImage.size()), nullptr, zeroImage.data()}};
    CTrain train;
    for (auto const& wagon : raw)
        train.append(&wagon);
    CSignalieee32 signal = Silent(kBlock, kRate, 1600);
    marker->ProcessSignal(signal, train);
    // Still two wagons, so the changed lists took the place of the raw ones and were not appended
    // as extra ones.
    ASSERT_EQ(train.count(), 2);
    CDzPulsListe scratch;
    // `scratch` serves both searches, so the associated id is checked before the second search can
    // overwrite it.
    CDzPulsListe const* attached = varnock::FindSpeedList(train, 20, true, scratch);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->AssociatedListId(), 40);
    CDzPulsListe const* shifted = varnock::FindSpeedList(train, 40, true, scratch);
    ASSERT_NE(shifted, nullptr);
    unsigned at = 0, first = 0;
    for (PulsEntry const& e : shifted->entries()) {
        at += e.NrSamples();
        if (!e.IsFiller()) {
            first = at - 1;
            break;
        }
    }
    EXPECT_EQ(first, 800u) << "the pulse at 300, 500 samples later";
}

TEST_F(DerivedSourceTest, MarkerRefusesTwoPulsesPerRevolutionOnceAndLeavesAZeroDelayAlone) {
    auto* marker = Source<CDrehzahlNullpulsMarker>(L"Marker", -1);
    SMarkerSettings s;
    s.target = 20;
    s.source = 40;
    marker->SetSettings(s);
    // SetSettings tells by its result whether anything changed; the same values a second time must
    // return false.
    EXPECT_FALSE(marker->SetSettings(s)) << "unchanged values do not restart";
    CDzPulsListe target = List(20, {{kBlock, 2000.0f}}, kBlock);
    CDzPulsListe zero;
    FillList(zero, ZeroPulses(0, kBlock), kBlock);
    zero.SetSignalId(40);
    zero.SetPulseProUmdr(2.0f);
    CSignalieee32 signal = Silent(kBlock, kRate, 1700);
    // The refused source list is offered in three blocks, yet the message may come once only.
    for (int i = 0; i < 3; ++i) {
        CTrain train;
        train.couple(target);
        train.couple(zero);
        marker->ProcessSignal(signal, train);
    }
    EXPECT_EQ(target.AssociatedListId(), -1) << "nothing attached";
    EXPECT_EQ(reports.Containing(L"more than 1 pulse per revolution").size(), 1u);
    zero.SetPulseProUmdr(1.0f);
    // A copy, because the marker works on `zero` itself through the train; comparing `zero` with a
    // reference to it would prove nothing.
    CDzPulsListe const before = zero;
    CTrain train;
    train.couple(target);
    train.couple(zero);
    marker->ProcessSignal(signal, train);
    EXPECT_EQ(target.AssociatedListId(), 40);
    EXPECT_EQ(zero.entries(), before.entries()) << "a delay of 0 shifts nothing";
    // The missing lists have their messages.
    CTrain none;
    s.delay = 10.0f;
    // The delay is changed from 0 to 10 before the block without lists is run, so the settings
    // differ from those of the successful block above.
    marker->SetSettings(s);
    marker->ProcessSignal(signal, none);
    EXPECT_EQ(reports.Containing(L"Source Speed not found").size(), 1u);
}

}  // namespace
}  // namespace varnocktest

namespace varnocktest {
namespace {

// Settings lines by position: what one module writes, another of the same name reads.
TEST_F(DerivedSourceTest, SettingsLinesHoldTheirValuesByPosition) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    {
        // In this scope each module writes its settings and is deleted. The second set of modules,
        // made after it, can get the values only from the sea.
        auto* calc = Source<CDrehzahlQuelleBerechnet>(L"Calc", 30);
        // Order: source 1, source 2, location 1, location 2, factor 1, factor 2, difference. The
        // first six share one line, where column 3 is location 2 and column 5 factor 2; the
        // difference has a key of its own.
        calc->SetSettings({20, 21, -1, 4, 0.25f, 0.75f, true});
        calc->Lookup(lookup::write);
        EXPECT_EQ(sea->LookupGetInt(L"Calc-Quellen", 3, 0), 4);
        EXPECT_FLOAT_EQ(sea->LookupGetFloat(L"Calc-Quellen", 5, 0.0f), 0.75f);
        EXPECT_TRUE(sea->LookupGetBool(L"Calc-Optionen", 0, false));
        auto* vco = Source<CDrehzahlQuelleVCO>(L"Vco", 12);
        vco->SetSettings({300.0f, false, 256});
        vco->Lookup(lookup::write);
        EXPECT_EQ(sea->LookupGetInt(L"Vco-Skalierung", 2, 0), 256);
        auto* tester = Source<CDrehzahlQuelleTester>(L"Tester", 22);
        // In the stored line, acceleration is column 4 and direction column 5, the same positions
        // as in this list.
        tester->SetSettings({1, 20.0f, 5.0f, 50.0f, 2.0f, 1});
        tester->Lookup(lookup::write);
        EXPECT_FLOAT_EQ(sea->LookupGetFloat(L"Tester-Params", 4, 0.0f), 2.0f);
        EXPECT_EQ(sea->LookupGetInt(L"Tester-Params", 5, 0), 1);
        auto* rotor = Source<CDrehzahlQuelleRotor>(L"Rotor", 31);
        rotor->SetSettings({3, 2.5f}, true);
        rotor->Lookup(lookup::write);
        auto* marker = Source<CDrehzahlNullpulsMarker>(L"Marker", -1);
        // Order: target, source, delay, expected ratio.
        marker->SetSettings({20, 40, 45.0f, 0});
        marker->SetBroadcast(true, L"Nullpuls");
        marker->Lookup(lookup::write);
        EXPECT_EQ(sea->LookupGetInt(L"Marker-NullpulsQuelle", 1, 0), 1) << "an expected ratio of 0 is stored as 1";
        EXPECT_EQ(sea->LookupGetString(L"Marker-NullpulsRundruf", 1, CString()), CString(L"Nullpuls"));
        // Removed before they are deleted, which also frees the names for the modules made below.
        for (CModule* module : std::vector<CModule*>{calc, vco, tester, rotor, marker}) {
            root.RemoveModule(module);
            delete module;
        }
    }
    // Source writes the signal key again and then reads; the remaining settings come from the
    // lines written above.
    auto* calc = Source<CDrehzahlQuelleBerechnet>(L"Calc", 30);
    EXPECT_EQ(calc->Settings().location2, 4);
    EXPECT_FLOAT_EQ(calc->Settings().factor1, 0.25f);
    EXPECT_TRUE(calc->Settings().difference);
    auto* vco = Source<CDrehzahlQuelleVCO>(L"Vco", 12);
    EXPECT_FLOAT_EQ(vco->Settings().scale, 300.0f);
    EXPECT_FALSE(vco->Settings().rpm);
    EXPECT_EQ(vco->Settings().window, 256u);
    auto* tester = Source<CDrehzahlQuelleTester>(L"Tester", 22);
    EXPECT_EQ(tester->Settings().mode, 1);
    EXPECT_FLOAT_EQ(tester->Settings().rampEnd, 50.0f);
    EXPECT_TRUE(tester->IsEnabled());
    auto* rotor = Source<CDrehzahlQuelleRotor>(L"Rotor", 31);
    EXPECT_EQ(rotor->Settings().location, 3);
    EXPECT_FLOAT_EQ(rotor->Settings().extraFactor, 2.5f);
    auto* marker = Source<CDrehzahlNullpulsMarker>(L"Marker", -1);
    EXPECT_EQ(marker->Settings().source, 40);
    EXPECT_FLOAT_EQ(marker->Settings().delay, 45.0f);
    EXPECT_TRUE(marker->Broadcast());
    EXPECT_EQ(marker->BroadcastCommand(), CString(L"Nullpuls"));
    // A window of 0 samples in the settings is read as one sample.
    sea->SetLine(L"Vco2-Skalierung", L"1 1 0");
    EXPECT_EQ(Source<CDrehzahlQuelleVCO>(L"Vco2", 13)->Settings().window, 1u);
}

TEST_F(DerivedSourceTest, CalculatedSpeedOfEmptyStandingAndOneEntryInputs) {
    auto* calc = Source<CDrehzahlQuelleBerechnet>(L"Calc", 30);
    SBerechnetSettings s;
    s.source1 = 20;
    s.source2 = 21;
    s.factor1 = 0.5f;
    s.factor2 = 2.0f;
    calc->SetSettings(s);
    // Unequal weights tell the inputs apart: 1000 / 2 = 500 if only the second counts, 1000 / 0.5
    // = 2000 if only the first does. For two entries, the speeds add up to 0.0005 + 0.004, giving
    // a time of 222.2 samples.
    struct Case {
        char const* what;
        std::vector<std::pair<unsigned, float>> first, second;
        float value;  // of every entry
    } const cases[] = {
        // An empty first input: the second scaled by its weight.
        {"first empty", {}, {{2048, 1000.0f}, {2048, 1000.0f}}, 500.0f},
        {"second empty", {{2048, 1000.0f}, {2048, 1000.0f}}, {}, 2000.0f},
        // A standing input (revolution time 0) adds nothing.
        {"second standing", {{4096, 1000.0f}}, {{2048, 0.0f}, {2048, 0.0f}}, 2000.0f},
        // One entry each: the harmonic combination in every window.
        {"one entry each", {{4096, 1000.0f}}, {{4096, 500.0f}}, 1.0f / (0.5f / 1000.0f + 2.0f / 500.0f)},
    };
    unsigned id = 2000;
    for (Case const& c : cases) {
        CDzPulsListe a;
        CDzPulsListe b;
        // An empty input skips List, which would add a filler entry, and stays a list without
        // entries that only has its signal number.
        if (!c.first.empty())
            a = List(20, c.first, 4096);
        else
            a.SetSignalId(20);
        if (!c.second.empty())
            b = List(21, c.second, 4096);
        else
            b.SetSignalId(21);
        CDzPulsListe const* out = Combine(*calc, a, b, ++id);
        ASSERT_NE(out, nullptr) << c.what;
        ASSERT_FALSE(out->empty()) << c.what;
        for (PulsEntry const& e : out->entries())
            EXPECT_NEAR(e.Value(), c.value, 1e-3f * c.value) << c.what;
        EXPECT_TRUE(std::isfinite(calc->CurrentSpeed())) << c.what;
    }
    // Both weights 0: an empty list, no division.
    s.factor1 = 0.0f;
    s.factor2 = 0.0f;
    calc->SetSettings(s);
    CDzPulsListe a = List(20, {{4096, 1000.0f}}, 4096);
    CDzPulsListe b = List(21, {{4096, 500.0f}}, 4096);
    CDzPulsListe const* out = Combine(*calc, a, b, 2100);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->empty());
    EXPECT_EQ(calc->CurrentSpeed(), 0.0f);
    // A location that has no speed source in the test step: silent.
    s.location1 = 9;
    calc->SetSettings(s);
    calc->ReadModeTables(1);
    EXPECT_EQ(Combine(*calc, a, b, 2100), nullptr);
    EXPECT_TRUE(reports.Containing(L"not fount").empty());
}

// Stands in for a listener of the marker's command and keeps what arrived, so the test can check
// values and number of calls after the loop.
class BroadcastReceiver : public CCommandDispatcherClient {
public:
    long OnZero(unsigned long number, void const* data, wchar_t const*, void const*) {
        EXPECT_EQ(number, 1u);
        // The data pointer is taken as three floats and copied at once, so nothing depends on it
        // after the handler returns.
        auto const* values = static_cast<float const*>(data);
        received.assign(values, values + 3);
        ++calls;
        return 0;
    }
    std::vector<float> received;
    int calls = 0;
};

TEST_F(DerivedSourceTest, MarkerBroadcastsTheFirstZeroPulseAsACommand) {
    auto* marker = Source<CDrehzahlNullpulsMarker>(L"Marker", -1);
    marker->SetSettings({20, 40, 0.0f, 1});
    BroadcastReceiver receiver;
    dispatcher.AddClient(L"ZeroAt", &receiver, AsCommandHandler(&BroadcastReceiver::OnZero), L"test", nullptr);
    // The first round has broadcasting on but an empty command, the second a named one. The
    // display text must appear in both, the command only in the second.
    for (wchar_t const* command : {L"", L"ZeroAt"}) {
        marker->SetBroadcast(true, command);
        CDzPulsListe target = List(20, {{kBlock, 2000.0f}}, kBlock);
        CDzPulsListe zero;
        FillList(zero, ZeroPulses(0, kBlock), kBlock);
        zero.SetSignalId(40);
        zero.SetPulseProUmdr(1.0f);
        CSignalieee32 signal = Silent(kBlock, kRate, 2200);
        CTrain train;
        train.couple(target);
        train.couple(zero);
        marker->ProcessSignal(signal, train);
        CSimpleDataPacket packet;
        CSimpleParameterPacket values(packet, 3, 0, 0);
        values.SetNumArg(CDrehzahlNullpulsMarker::PacketBroadcast);
        // The pulse on sample 300 ends an entry of 301 samples; over a revolution of 2000 that is
        // 0.1505, displayed as 15%. The next value is the block's length in revolutions, 2.048.
        values.SetFloat(0, 301.0f / 2000.0f);
        values.SetFloat(1, kBlock / 2000.0f);
        values.SetFloat(2, 5.0f);
        marker->PaketFuerMainThread(CSimpleParameterPacket(packet));
        EXPECT_EQ(marker->PercentageText(), CString(L" 15%"));
    }
    ASSERT_EQ(receiver.received.size(), 3u) << "only the named command is sent";
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_FLOAT_EQ(receiver.received[0], 301.0f / 2000.0f);
    EXPECT_FLOAT_EQ(receiver.received[2], 5.0f);
    // The receiver is a local object, so it has to leave the dispatcher before the test returns.
    dispatcher.RemoveClient(&receiver);
}

}  // namespace
}  // namespace varnocktest

namespace varnocktest {
namespace {

// Lists that arrive serialised (from another thread's ring) are read only as far as their wagon
// reaches.
TEST_F(DerivedSourceTest, SpeedListsInRawWagonsAreReadOnlyWhole) {
    CDzPulsListe list = List(20, {{100, 800.0f}, {100, 900.0f}}, 300);
    std::vector<uint8_t> image(list.length());
    list.write(image.data());
    auto const id = static_cast<uint32_t>(MarshalingYard::ID<CDzPulsListe>::id());
    auto const whole = static_cast<uint32_t>(CTrain::headlen + image.size());
    // Claims 16 bytes less than the image needs, although the buffer behind it is complete: the
    // wagon's stated length has to decide, and the list is refused as a whole.
    CTrain::SWagon const cut{id, whole - 16, nullptr, image.data()};
    CTrain::SWagon const full{id, whole, nullptr, image.data()};
    CDzPulsListe buffer;
    CTrain broken;
    broken.append(&cut);
    EXPECT_EQ(varnock::FindSpeedList(broken, 20, true, buffer), nullptr);
    CTrain train;
    train.append(&full);
    CDzPulsListe object = List(20, {{300, 700.0f}}, 300);
    train.couple(object);
    // The flag chooses the last match. That one is a live object and is returned itself, without a
    // copy into the buffer.
    EXPECT_EQ(varnock::FindSpeedList(train, 20, true, buffer), &object) << "the last one";
    CDzPulsListe const* first = varnock::FindSpeedList(train, 20, false, buffer);
    // The first match is the serialised wagon, so it is unpacked into `buffer` and the result
    // points there; a later search with the same buffer may replace it.
    ASSERT_EQ(first, &buffer) << "the first one";
    // Two given entries and the filler of 100 samples that completes the 300.
    ASSERT_EQ(first->size(), 3u);
    EXPECT_EQ(first->entry(1).Value(), 900.0f);
    EXPECT_EQ(varnock::FindSpeedList(train, 21, true, buffer), nullptr);
}

}  // namespace
}  // namespace varnocktest
