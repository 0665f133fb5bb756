// Speed pulse detection in float samples and in QRT code words.

#include "Sibrant/DzPulsDetektor.h"
#include "Sibrant/DzPulsQrtDetector.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace {

constexpr unsigned int kRate = 48000;

// The generator of testdata/make_pulses.py: a 32-bit linear congruential sequence.
std::vector<double> Noise(size_t count, double amplitude) {
    std::vector<double> out(count);
    uint64_t x = 12345;
    for (size_t i = 0; i < count; ++i) {
        x = (1664525u * x + 1013904223u) % (uint64_t(1) << 32);
        out[i] = (static_cast<double>(x >> 8) / 16777216.0 - 0.5) * amplitude;
    }
    return out;
}

// The synthetic signals of testdata/make_pulses.py, built by the same formulas.
std::vector<float> Signal(std::string const& name, size_t count) {
    double const pi = 3.14159265358979323846;
    std::vector<float> s(count);
    std::vector<double> const noise = Noise(count, name == "sine_drift" ? 0.02 : 0.05);
    double const last = static_cast<double>(count - 1) / kRate;
    for (size_t i = 0; i < count; ++i) {
        double const t = static_cast<double>(i) / kRate;
        double v = 0.0;
        if (name == "sine_drift")
            v = 0.5 + 0.5 * std::sin(2 * pi * (25.0 * t + 0.5 * 15.0 / last * t * t));
        else if (name == "square_teeth")
            v = 0.5 + 0.5 * std::tanh(8.0 * std::sin(2 * pi * 600.0 * t));
        else {
            double const tooth = 1200.0 * t;
            v = std::fmod(std::floor(tooth), 60.0) >= 58.0 ? 0.0
                                                           : 0.5 + 0.5 * std::tanh(8.0 * std::sin(2 * pi * tooth));
        }
        s[i] = static_cast<float>(v + noise[i]);
    }
    return s;
}

struct RefPulse {
    unsigned int index;
    double value;
};

std::map<std::string, std::vector<RefPulse>> ReferencePulses() {
    std::map<std::string, std::vector<RefPulse>> cases;
    std::vector<uint8_t> const bytes = sibranttest::Golden("pulses_reference.txt");
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    std::vector<RefPulse>* current = nullptr;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (line.rfind("case ", 0) == 0) {
            std::string tag, name;
            fields >> tag >> name;
            current = &cases[name];
            continue;
        }
        RefPulse p{};
        fields >> p.index >> p.value;
        if (current)
            current->push_back(p);
    }
    return cases;
}

struct Found {
    unsigned int index;
    float value;
    bool gap;
};

// Runs the detector block by block and collects the real pulses at their channel positions; gap
// correction (when asked) starts with the second block, after the partial first interval.
std::vector<Found> Detect(CDzPulsDetektor& detector, CDzPulsListe& list, std::vector<float> const& samples,
                          unsigned int stride, unsigned int block, bool gapCorrection = false) {
    std::vector<Found> found;
    unsigned int const count = static_cast<unsigned int>(samples.size() / stride);
    for (unsigned int at = 0; at < count; at += block) {
        if (gapCorrection && at == block)
            list.ActivatePulsGapCorrection(true, 0.0f);
        unsigned int const n = std::min(block, count - at);
        detector.PulseSuchen(samples.data() + static_cast<size_t>(at) * stride, n, stride, list);
        list.CalcAverPulsF(static_cast<float>(kRate));
        for (unsigned int i = 0; i < list.size(); ++i)
            if (!list[i].IsFiller())
                found.push_back({at + list.FindSampleForPuls(i), list[i].Value(), list[i].IsGapCorrected()});
    }
    return found;
}

void ExpectAgrees(std::vector<Found> const& found, std::vector<RefPulse> const& reference, double tolerance) {
    ASSERT_EQ(found.size(), reference.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].index, reference[i].index) << "pulse " << i;
        if (i > 0)  // the first pulse has no interval before it
        {
            EXPECT_NEAR(found[i].value, reference[i].value, tolerance) << "pulse " << i;
        }
    }
}

}  // namespace

TEST(DzPulsDetektor, SyntheticTachosAgreeWithNumpy) {
    auto const reference = ReferencePulses();
    struct Case {
        char const* name;
        size_t count;
        unsigned int ppr;
        unsigned int stride;
        unsigned int block;
    } const cases[] = {
        {"sine_drift", 48000, 1, 1, 4800},
        {"square_teeth", 24000, 60, 2, 1000},
        {"square_teeth", 24000, 60, 1, 333},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " stride " + std::to_string(c.stride));
        ASSERT_TRUE(reference.count(c.name));
        std::vector<float> const signal = Signal(c.name, c.count);
        std::vector<float> samples(signal.size() * c.stride, -7.0f);
        for (size_t i = 0; i < signal.size(); ++i)
            samples[i * c.stride] = signal[i];
        CDzPulsDetektor detector;
        detector.QuellenPulseProUmdr(c.ppr);
        detector.PulsMinLenSetzen(0);  // the first crossings lie in the first samples
        CDzPulsListe list;
        // A thousandth of a sample per pulse interval.
        ExpectAgrees(Detect(detector, list, samples, c.stride, c.block), reference.at(c.name), 1e-3 * c.ppr);
        EXPECT_FLOAT_EQ(list.PulseProUmdrehung(), static_cast<float>(c.ppr));
    }
}

TEST(DzPulsDetektor, TriggerWheelWithMissingTeethAgreesWithNumpy) {
    auto const reference = ReferencePulses().at("wheel_60_2");
    CDzPulsDetektor detector;
    detector.QuellenPulseProUmdr(60u);
    detector.PulsMinLenSetzen(0);
    CDzPulsListe list;
    std::vector<Found> const found = Detect(detector, list, Signal("wheel_60_2", 24000), 1, 480, true);
    ExpectAgrees(found, reference, 0.06);
    EXPECT_FLOAT_EQ(list.PulseGapFactor(), 1.0f / 3.0f);
    int gaps = 0;
    for (Found const& f : found)
        gaps += f.gap ? 1 : 0;
    EXPECT_EQ(gaps, 9);  // the gap before the first tooth seen is not an interval
}

TEST(DzPulsDetektor, BlockWithoutCrossingsGivesOnlyFiller) {
    CDzPulsDetektor detector;
    CDzPulsListe list;
    std::vector<float> const flat(500, 0.5f);
    detector.PulseSuchen(flat.data(), 500, 1, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].IsFiller());
    EXPECT_EQ(list[0].NrSamples(), 500u);
    // The next pulse measures from the last one entered, across the flat block.
    std::vector<float> const step = {0.0f, 1.0f};
    detector.PulseSuchen(step.data(), 2, 1, list);
    ASSERT_EQ(list.NrRealPulses(), 1u);
    // Crossing at 500.75, measured from one sample before the first block after a restart.
    EXPECT_FLOAT_EQ(list[0].Value(), 501.75f);
}

namespace {

// Square pulses: low for `low` samples, then high for `high` samples, from the rising edges given.
std::vector<float> Pulses(size_t count, std::vector<size_t> const& risingAt, size_t high) {
    std::vector<float> s(count, 0.0f);
    for (size_t r : risingAt)
        for (size_t i = r; i < std::min(count, r + high); ++i)
            s[i] = 1.0f;
    return s;
}

std::vector<float> Values(CDzPulsListe const& list) {
    std::vector<float> v;
    for (unsigned int i = 0; i < list.size(); ++i)
        if (!list[i].IsFiller())
            v.push_back(list[i].Value());
    return v;
}

}  // namespace

TEST(DzPulsDetektor, EdgeChoicesMinimumLengthAndDeadTime) {
    // Rising edges at 10, 110, 125 (too close), 210; each pulse 5 samples high.
    std::vector<float> const s = Pulses(300, {10, 110, 125, 210}, 5);
    struct Case {
        char const* what;
        bool falling;
        bool both;
        unsigned int minLength;
        unsigned int deadTime;
        std::vector<float> values;
    } const cases[] = {
        // With 0/1 steps the crossing lies 0.75 (rising) or 0.75 (falling) into the step.
        {"rising, no minimum", false, false, 0, 0, {10.75f, 100.0f, 15.0f, 85.0f}},
        {"rising, minimum 20 merges", false, false, 20, 0, {110.75f / 2.0f, 50.0f}},
        {"falling", true, false, 0, 0, {15.75f, 100.0f, 15.0f, 85.0f}},
        {"both", false, true, 0, 0, {10.75f, 5.0f, 95.0f, 5.0f, 10.0f, 5.0f, 80.0f, 5.0f}},
        // The dead time also runs from the restart, so the edge at 10 is not counted.
        {"dead time 20", false, false, 0, 20, {110.75f, 100.0f}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        CDzPulsDetektor detector;
        detector.PulsMinLenSetzen(c.minLength);
        detector.FallendeFlankenSuchen(c.falling);
        detector.BeideFlankenSuchen(c.both);
        detector.StoerpulsFilterAktivieren(false, 0.2f, 5, c.deadTime);
        detector.Neustart();
        CDzPulsListe list;
        detector.PulseSuchen(s.data(), static_cast<unsigned int>(s.size()), 1, list);
        std::vector<float> const got = Values(list);
        ASSERT_EQ(got.size(), c.values.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.values[i], 1e-4) << "pulse " << i;
    }
}

TEST(DzPulsDetektor, PulseDividerEntersEveryNthEdge) {
    std::vector<float> const s = Pulses(1000, {100, 200, 300, 400, 500, 600, 700}, 5);
    CDzPulsDetektor detector;
    detector.PulsTeilerSetzen(2);
    CDzPulsListe list;
    detector.PulseSuchen(s.data(), 1000, 1, list);
    std::vector<float> const got = Values(list);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[1], 100.0f, 1e-4);  // 200 samples over two edges
    EXPECT_FLOAT_EQ(list.PulseProUmdrehung(), 0.5f);
}

TEST(DzPulsDetektor, InterferenceFilterHoldsLastLengthThenFollows) {
    // Five pulses at 100, then seven at 130.
    std::vector<size_t> rising;
    size_t at = 50;
    for (int i = 0; i < 13; ++i) {
        rising.push_back(at);
        at += i < 5 ? 100 : 130;
    }
    std::vector<float> const s = Pulses(at + 10, rising, 10);
    CDzPulsDetektor detector;
    detector.StoerpulsFilterAktivieren(true, 0.2f, 5, 0);
    detector.Neustart();
    CDzPulsListe list;
    detector.PulseSuchen(s.data(), static_cast<unsigned int>(s.size()), 1, list);
    std::vector<float> const got = Values(list);
    // Run-in: 5 pulses accepted (the first from the block start); then 100 for each of the
    // five rejected 130s, the sixth 130 is accepted.
    std::vector<float> const want = {50.75f, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 130, 130};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-3) << "pulse " << i;
}

TEST(DzPulsDetektor, InterferenceFilterWithoutRunInTakesFirstPulseAndRecovers) {
    // Run-in 0 and threshold 1: the first pulse has no reference and must not be compared with 0.
    std::vector<size_t> rising;
    size_t at = 100;
    for (int i = 0; i < 8; ++i) {
        rising.push_back(at);
        at += i < 4 ? 100 : 250;
    }
    std::vector<float> const s = Pulses(at + 10, rising, 10);
    struct Case {
        float threshold;
        std::vector<float> want;
    } const cases[] = {
        {1.0f, {100.75f, 100, 100, 100, 100, 250, 250, 250}},
        // A change of 60 % is held once, then followed.
        {0.5f, {100.75f, 100, 100, 100, 100, 100, 250, 250}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.threshold);
        CDzPulsDetektor detector;
        detector.StoerpulsFilterAktivieren(true, c.threshold, 0, 0);
        detector.Neustart();
        CDzPulsListe list;
        detector.PulseSuchen(s.data(), static_cast<unsigned int>(s.size()), 1, list);
        std::vector<float> const got = Values(list);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-3) << "pulse " << i;
    }
}

TEST(DzPulsDetektor, TtlSmoothingAndAutomaticThresholds) {
    std::vector<float> const s = {0.0f, 1.0f, 1.0f, 1.0f};
    CDzPulsDetektor detector;
    detector.TtlKorrekturAktivieren(true);
    detector.PulsMinLenSetzen(0);
    detector.SchrankenSetzen(0.9f, 0.1f);
    CDzPulsListe list;
    detector.PulseSuchen(s.data(), 4, 1, list);
    // 0.85, 0.9775: the second smoothed sample crosses 0.9.
    ASSERT_EQ(list.NrRealPulses(), 1u);
    EXPECT_EQ(list[0].NrSamples(), 3u);
    EXPECT_NEAR(list[0].Value(), 2.0f + (0.9f - 0.85f) / (0.9775f - 0.85f), 1e-4);

    EXPECT_TRUE(detector.AutoSchrankenSetzen(0.0f, 3.0f, 1.5f, 0.5f));
    EXPECT_FLOAT_EQ(detector.UntereSchranke(), 0.99f);
    EXPECT_FLOAT_EQ(detector.ObereSchranke(), 3.0f - 0.99f);

    detector.TtlKorrekturAktivieren(false);
    EXPECT_FALSE(detector.AutoSchrankenSetzen(0.0f, 3.0f, 1.0f, 1.2f));
    EXPECT_FLOAT_EQ(detector.UntereSchranke(), 0.3f);  // min + 10 % beats mean - sdv
    EXPECT_FLOAT_EQ(detector.ObereSchranke(), 2.2f);
    float const stats[4] = {0.0f, 1.0f, 0.5f, 0.5f * 0.5f + 0.1f * 0.1f};
    EXPECT_TRUE(detector.AutoSchrankenSetzen(stats));
    EXPECT_NEAR(detector.UntereSchranke(), 0.4f, 1e-5);
    EXPECT_NEAR(detector.ObereSchranke(), 0.6f, 1e-5);
}

TEST(DzPulsDetektor, LongTermStatisticsFollowBlocks) {
    CDzPulsDetektor detector;
    CDzPulsListe list;
    std::vector<float> const s = {0.0f, 2.0f, 0.0f, 2.0f};
    detector.PulseSuchen(s.data(), 4, 1, list);
    EXPECT_FLOAT_EQ(detector.MinSample(), 0.0f);
    EXPECT_FLOAT_EQ(detector.MaxSample(), 0.5f);
    EXPECT_FLOAT_EQ(detector.AvgSample(), 0.25f);
    EXPECT_FLOAT_EQ(detector.SampleStatistik().meanSquare, 0.5f);
    EXPECT_FLOAT_EQ(detector.SdvSample(), std::sqrt(0.5f - 0.0625f));
    detector.NeustartLevels();
    EXPECT_EQ(detector.MaxSample(), 0.0f);
}

TEST(DzPulsDetektor, TtlBlockRangeOpensAtTheUnsmoothedFirstSample) {
    CDzPulsDetektor detector;
    detector.TtlKorrekturAktivieren(true);
    CDzPulsListe list;
    std::vector<float> const high = {1.0f, 1.0f, 1.0f, 1.0f};
    detector.PulseSuchen(high.data(), 4, 1, list);
    EXPECT_FLOAT_EQ(detector.MinSample(), 0.25f);
    // Smoothed, the next block reads 0.15, 0.8725, ...; its first sample as it came is 0.
    std::vector<float> const dip = {0.0f, 1.0f, 1.0f, 1.0f};
    detector.PulseSuchen(dip.data(), 4, 1, list);
    EXPECT_FLOAT_EQ(detector.MinSample(), 0.25f * 0.0f + 0.75f * 0.25f);
}

TEST(DzPulsDetektor, BadBlocksGiveNoPulseAndNoCrash) {
    CDzPulsDetektor detector;
    CDzPulsListe list;
    list.AddEntry(5, 9.0f);
    detector.PulseSuchen(nullptr, 10, 1, list);
    std::vector<float> const none;
    detector.PulseSuchen(none.data(), 0, 1, list);
    EXPECT_EQ(list.size(), 1u);  // untouched

    float const nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> s(100, nan);
    detector.PulseSuchen(s.data(), 100, 1, list);
    EXPECT_EQ(list.NrRealPulses(), 0u);
    EXPECT_FALSE(std::isnan(detector.AvgSample()));
    // A NaN in a real pulse train: the edges around it still count and the smoothing recovers.
    std::vector<float> p = Pulses(400, {100, 200, 300}, 10);
    p[150] = nan;
    detector.TtlKorrekturAktivieren(true);
    detector.Neustart();
    detector.PulseSuchen(p.data(), 400, 1, list);
    EXPECT_EQ(list.NrRealPulses(), 3u);
    EXPECT_EQ(list.CalcAverPulsF(0.0f), 0.0f);  // no time base, no speed

    // A block that starts with NaN: the smoothing starts at the first number, the range is finite.
    p[0] = nan;
    detector.Neustart();
    detector.PulseSuchen(p.data(), 400, 1, list);
    EXPECT_EQ(list.NrRealPulses(), 3u);
    EXPECT_EQ(detector.MinSample(), 0.0f);
    EXPECT_NEAR(detector.MaxSample(), 0.25f, 1e-6);
}

// The edges of a stream do not depend on where its blocks are cut: a noisy wheel with gaps of
// NaN (at block starts, right before edges and long ones), detected in one block and in blocks
// cut at random, gives the same edges at the same stream positions, and the same intervals up to
// the rounding of their carried fractions; with TTL smoothing, a dead time, both edges, a divider
// and a minimum length that merges pulses over the cuts.
TEST(DzPulsDetektor, EdgesDoNotDependOnWhereTheBlocksAreCut) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-0.08f, 0.08f);
    std::vector<float> s(20000);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f + 0.5f * static_cast<float>(std::sin(0.09 * static_cast<double>(i))) + noise(random);
    for (size_t i = 3; i < s.size(); i += 157)
        s[i] = nan;
    std::fill(s.begin() + 5000, s.begin() + 5040, nan);
    struct Setting {
        char const* what;
        bool ttl;
        bool both;
        unsigned divider;
        unsigned minLength;
        unsigned deadTime;
    } const settings[] = {
        {"plain", false, false, 1, 0, 0},
        {"ttl, dead time", true, false, 1, 0, 12},
        {"both edges, divider 2", false, true, 2, 0, 0},
        {"minimum length merges", true, false, 1, 90, 0},
    };
    struct Edge {
        size_t at;
        float value;
        bool rising;
    };
    for (Setting const& setting : settings) {
        SCOPED_TRACE(setting.what);
        auto detect = [&](std::vector<size_t> const& cuts) {
            CDzPulsDetektor detector;
            detector.SchrankenSetzen(0.7f, 0.3f);
            detector.TtlKorrekturAktivieren(setting.ttl);
            detector.BeideFlankenSuchen(setting.both);
            detector.PulsTeilerSetzen(setting.divider);
            detector.PulsMinLenSetzen(setting.minLength);
            detector.StoerpulsFilterAktivieren(false, 0.2f, 5, setting.deadTime);
            detector.Neustart();
            std::vector<Edge> edges;
            CDzPulsListe list;
            size_t at = 0;
            for (size_t end : cuts) {
                detector.PulseSuchen(s.data() + at, static_cast<unsigned int>(end - at), 1, list);
                size_t position = at;
                for (unsigned int i = 0; i < list.size(); ++i) {
                    position += list[i].NrSamples();
                    if (!list[i].IsFiller())
                        edges.push_back({position, list[i].Value(), list[i].IsHiFlank()});
                }
                at = end;
            }
            return edges;
        };
        std::vector<Edge> const whole = detect({s.size()});
        ASSERT_GT(whole.size(), 100u);
        for (int trial = 0; trial < 5; ++trial) {
            SCOPED_TRACE(::testing::Message() << "cuts " << trial);
            // Cuts of 1 to 700 samples, one at the start of the long gap.
            std::vector<size_t> cuts;
            for (size_t at = 0; at < s.size();) {
                at = std::min(s.size(), at + std::uniform_int_distribution<size_t>(1, 700)(random));
                if (at > 5000 && (cuts.empty() || cuts.back() < 5000))
                    cuts.push_back(5000);
                cuts.push_back(at);
            }
            std::vector<Edge> const cut = detect(cuts);
            ASSERT_EQ(cut.size(), whole.size());
            for (size_t i = 0; i < cut.size(); ++i) {
                ASSERT_EQ(cut[i].at, whole[i].at) << "edge " << i;
                ASSERT_EQ(cut[i].rising, whole[i].rising) << "edge " << i;
                ASSERT_NEAR(cut[i].value, whole[i].value, 1e-3f) << "edge " << i;
            }
        }
    }
}

TEST(DzPulsDetektor, SettingsTextRoundTrip) {
    CDzPulsDetektor detector;
    EXPECT_EQ(detector.SettingsStringBilden(), CString(L"[0.250000|0.750000|1|20|0|0|0|0.200000|5|0|0]"));

    CDzPulsDetektor other;
    other.SchrankenSetzen(0.9f, 0.1f);
    ASSERT_TRUE(other.SettingsStringLesen(detector.SettingsStringBilden()));
    EXPECT_EQ(other.ObereSchranke(), 0.75f);
    other.StoerpulsFilterAktivieren(false, 0.2f, 5, 0);  // the text's 0.2 is a double
    EXPECT_TRUE(other == detector);

    CDzPulsDetektor read;
    ASSERT_TRUE(read.SettingsStringLesen(CString(L"[0.3|0.6|0|10|1|0|1|0.25|3|2|0]")));
    EXPECT_FLOAT_EQ(read.UntereSchranke(), 0.3f);
    EXPECT_FLOAT_EQ(read.ObereSchranke(), 0.6f);
    EXPECT_EQ(read.PulsTeiler(), 1u);
    EXPECT_EQ(read.PulsMinLen(), 10u);
    EXPECT_TRUE(read.BeideFlankenSuchen());
    EXPECT_FALSE(read.TtlKorrektur());
    EXPECT_TRUE(read.StoerpulsFilter());
    EXPECT_FLOAT_EQ(read.StoerpulsSchwelle(), 0.25f);
    EXPECT_EQ(read.PulsFilterRunin(), 3u);
    EXPECT_EQ(read.PulsFilterTotzeit(), 2u);
    EXPECT_FALSE(read.FallendeFlankenSuchen());

    CDzPulsDetektor shortText;
    EXPECT_FALSE(shortText.SettingsStringLesen(CString(L"[0.4|0.7|3]")));
    EXPECT_FLOAT_EQ(shortText.UntereSchranke(), 0.4f);
    EXPECT_EQ(shortText.PulsTeiler(), 3u);
    EXPECT_EQ(shortText.PulsMinLen(), 20u);
    EXPECT_FALSE(shortText.SettingsStringLesen(CString()));
}

TEST(DzPulsDetektor, CopyTakesSettingsNotState) {
    CDzPulsDetektor detector;
    detector.PulsMinLenSetzen(7);
    detector.PulsLueckenKorrigieren(true, 0.5f);
    std::vector<float> const s = {0.0f, 1.0f, 1.0f};
    CDzPulsListe list;
    detector.PulseSuchen(s.data(), 3, 1, list);
    CDzPulsDetektor copy(detector);
    EXPECT_TRUE(copy == detector);
    EXPECT_EQ(copy.MaxSample(), 0.0f);
    copy.PulsTeilerSetzen(4);
    EXPECT_TRUE(copy != detector);
}

// ---- QRT code words ----

namespace {

// One code half for an edge at a fraction of a sample (ticks of the box clock at 50 kHz).
uint32_t EdgeCode(unsigned int ticks) { return 0xA0u | (ticks & 0xFFu) << 8; }

}  // namespace

TEST(DzPulsQrtDetector, CodedEdgesByFormulaGiveTheirIntervals) {
    struct Case {
        unsigned int rate;
        double tickSeconds;
        bool lowHalf;
    } const cases[] = {
        {50000, 1.0 / 12800000.0, false},
        {48000, 1.0 / 12288000.0, true},
        {25000, 1.0 / 6400000.0, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.rate);
        // Edges every 97.3 samples, slowing down by a hundredth of a sample per edge.
        std::vector<uint32_t> words(4000, 0x00100010u);  // unused bits set, no edge
        std::vector<double> edges;
        double t = 23.2;
        for (int k = 0; t < 3990; ++k) {
            edges.push_back(t);
            t += 97.3 + 0.01 * k;
        }
        double const ticksPerSample = 1.0 / (c.rate * c.tickSeconds);
        std::vector<double> coded;
        for (double e : edges) {
            auto const i = static_cast<size_t>(e);
            auto const ticks = static_cast<unsigned int>((e - static_cast<double>(i)) * ticksPerSample);
            words[i] |= c.lowHalf ? EdgeCode(ticks) : EdgeCode(ticks) << 16;
            coded.push_back(static_cast<double>(i) + ticks / ticksPerSample);
        }
        CDzPulsQrtDetector detector;
        detector.Restart(c.rate, 2, c.lowHalf);
        detector.SetMinPulsSamples(10);
        std::vector<double> values;
        for (unsigned int at = 0; at < words.size(); at += 1000) {
            CDzPulsListe list;
            EXPECT_EQ(detector.PulseSuchen(words.data() + at, 1000, 1, list), 0u);
            EXPECT_EQ(list.PulseProUmdrehung(), 2.0f);
            for (unsigned int i = 0; i < list.size(); ++i)
                if (!list[i].IsFiller())
                    values.push_back(list[i].Value());
        }
        ASSERT_EQ(values.size(), coded.size());
        for (size_t k = 1; k < coded.size(); ++k)
            EXPECT_NEAR(values[k], 2.0 * (coded[k] - coded[k - 1]), 2e-3) << "edge " << k;
    }
}

TEST(DzPulsQrtDetector, HalfSampleAndDivider) {
    // 0x80A0 at 50 kHz: 128 ticks of 1/256 sample.
    std::vector<uint32_t> words(100, 0);
    for (size_t i : {10u, 30u, 50u, 70u})
        words[i] = 0x80A0u << 16;
    CDzPulsQrtDetector detector;
    detector.Restart(50000, 1, false);
    detector.SetMinPulsSamples(0);
    CDzPulsListe list;
    detector.PulseSuchen(words.data(), 100, 1, list);
    ASSERT_EQ(list.NrRealPulses(), 4u);
    EXPECT_FLOAT_EQ(list[0].Value(), 10.5f);
    EXPECT_FLOAT_EQ(list[1].Value(), 20.0f);
    EXPECT_EQ(list[0].NrSamples(), 10u);
    EXPECT_EQ(list[4].NrSamples(), 30u);  // filler to the block end

    detector.SetPulsteiler(2);
    detector.Restart(50000, 1, false);
    detector.SetMinPulsSamples(0);
    detector.PulseSuchen(words.data(), 100, 1, list);
    ASSERT_EQ(list.NrRealPulses(), 2u);
    EXPECT_FLOAT_EQ(list[1].Value(), 20.0f);  // 40 samples over two intervals
    EXPECT_EQ(list[1].NrSamples(), 40u);
}

TEST(DzPulsQrtDetector, ErrorBitsMinimumAndBadInput) {
    std::vector<uint32_t> words(60, 0);
    words[10] = 0xE0u << 16;  // edge with error bit
    words[12] = 0xA0u << 16;  // too close: merged into the next
    words[40] = 0xA0u << 16;
    CDzPulsQrtDetector detector;
    detector.Restart(50000, 1, false);
    detector.SetMinPulsTime(0.0001f);  // 5 samples
    EXPECT_EQ(detector.MinPulseSamples(), 5u);
    CDzPulsListe list;
    EXPECT_EQ(detector.PulseSuchen(words.data(), 60, 1, list), 1u);
    EXPECT_EQ(detector.NumFehlerbits(), 1u);
    ASSERT_EQ(list.NrRealPulses(), 2u);
    EXPECT_FLOAT_EQ(list[1].Value(), 15.0f);  // 30 samples over two merged pulses

    // Empty block, null words, a sample rate of 0 and a stream cut after half a code: no pulse.
    EXPECT_EQ(detector.PulseSuchen(nullptr, 5, 1, list), 0u);
    EXPECT_EQ(list.NrRealPulses(), 0u);
    EXPECT_EQ(detector.PulseSuchen(words.data(), 0, 1, list), 0u);
    detector.Restart(0, 1, false);
    EXPECT_EQ(detector.MinPulseSamples(), 0u);
    std::vector<uint32_t> cut = {0, 0, 0x0000A000u};  // the low byte of a code that never came
    detector.PulseSuchen(cut.data(), 3, 1, list);
    EXPECT_EQ(list.NrRealPulses(), 0u);
    detector.SetMinPulsSamples(3);
    EXPECT_EQ(detector.MinPulseTime(), 0.0f);
}

TEST(DzPulsQrtDetector, DownsamplingMovesEdgesAndMarksCollisions) {
    CDzPulsQrtDetector detector;
    detector.Restart(50000, 1, false);
    std::vector<uint32_t> in(10, 0);
    in[2] = EdgeCode(0);         // low half: position 2 -> 2 * 0.5 + 1 = output 2
    in[3] = EdgeCode(128);       // position 3.5 -> 2.75: collides in output 2
    in[6] = EdgeCode(64) << 16;  // upper half: 6.25 -> 4.125
    in[9] = EdgeCode(200);       // 9.78 -> 5.89: one past the 5 outputs, dropped
    std::vector<uint32_t> out(6, 0xFFFFFFFFu);
    float carry = 0.0f;
    EXPECT_EQ(detector.Downsampling(in.data(), 10, out.data(), 1, 0.5f, carry), 5u);
    EXPECT_EQ(carry, 0.0f);
    EXPECT_EQ(out[2], 0xA0u | 0x40u);             // first code at tick 0, then the collision
    EXPECT_EQ(out[4], (0xA0u | 32u << 8) << 16);  // 0.125 of 256 ticks
    EXPECT_EQ(out[0] | out[1] | out[3], 0u);
    EXPECT_EQ(out[5], 0xFFFFFFFFu);  // nothing written past the counted words

    std::vector<uint32_t> copy(20, 0);
    EXPECT_EQ(detector.Downsampling(in.data(), 10, copy.data(), 2, 1.0f, carry), 10u);
    EXPECT_EQ(copy[4], in[2]);
    EXPECT_EQ(detector.Downsampling(in.data(), 10, copy.data(), 1, 0.0f, carry), 0u);
}
