/*
 * Drives cascades of second-order sections from analog design to decibel response. A design
 * function, lowpass2 or a prototype file fills the analog sections, ConvertToZ turns each into
 * digital taps for a given sample period, and z2f evaluates those taps with the cascade's factor.
 * A cascade must be sized before it is designed, and it needs a factor other than zero before its
 * response means anything. Results are compared with reference rows, with values worked out by
 * hand, or with the state before a refused call.
 */
#include "filters/Biquad.h"

#include "QuillonTestSupport.h"
#include "../../numeric/tests/Reference.h"

#include "numeric/ScaleSampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Filter::calc_result_t;

// One section designed by the design function of the type.
bool Design(CAnalogBiquad& biquad, int type, float f, float width, float gain) {
    // The design functions take one value per section, so a cascade of one section gets vectors of
    // one element. The caller must have sized the cascade; an unknown type answers false and fails
    // the caller's assertion.
    const std::vector<float> fs{f}, ws{width}, gs{gain};
    switch (type) {
    case 1: return Filter::lpf_eq(biquad, fs, ws);
    case 2: return Filter::hpf_eq(biquad, fs, ws);
    case 3: return Filter::peak_eq(biquad, fs, ws, gs);
    case 4: return Filter::notch_eq(biquad, fs, ws);
    case 5: return Filter::bpf0_eq(biquad, fs, ws);
    default: return false;
    }
}

// The order must match the "z" column of the reference rows, which is compared index by index.
std::vector<float> Coefs(const Filter::zCoefs& z) { return {z.b0, z.b1, z.b2, z.a0, z.a1, z.a2}; }

// Gives the response in dB at evenly spaced points from zero up towards half the sample rate,
// which is 1 on the sampler's scale.
std::vector<float> Response(const CBiquad& cascade, unsigned points) {
    numeric::CLinScaleSampler sampler(0.0f, static_cast<float>(points), 0.0f, 1.0f);
    // One element more than the sampler has points serves as a guard. It holds 999, so a write
    // past the end shows, and it is cut off again before the result is returned.
    std::vector<float> db(points + 1, 999.0f);
    Filter::z2f(cascade, sampler, db.data());
    EXPECT_EQ(db[points], 999.0f) << "z2f wrote past the sampler's points";
    db.resize(points);
    return db;
}

}  // namespace

TEST(AnalogBiquad, BilinearSectionsAndResponsesMatchScipy) {
    for (const ReferenceCase& c : ReferenceCases("section")) {
        CAnalogBiquad biquad;
        // Without this section the design function would refuse, as it does for an empty cascade.
        biquad.resize(1);
        ASSERT_TRUE(Design(biquad, static_cast<int>(c.count("type")), static_cast<float>(c.number("f")),
                           static_cast<float>(c.number("width")), static_cast<float>(c.number("gain"))));
        EXPECT_EQ(biquad.factor(), 1.0f);
        // Frequency in cycles per sample, where 0.5 is half the sample rate. With a limit of 1e-5,
        // values below 0.00001 or above 0.49999 are clamped and reported; 1000 Hz at 48000 Hz is
        // about 0.0208 and converts unchanged.
        const double x = c.number("f") / c.number("fs");
        const calc_result_t expected =
            x < c.number("limit") || x > 0.5 - c.number("limit") ? Filter::calc_limited : Filter::calc_ok;
        EXPECT_EQ(biquad.ConvertToZ(static_cast<float>(1.0 / c.number("fs")), static_cast<float>(c.number("limit"))),
                  expected)
            << c.label;
        const std::vector<float> z = Coefs(biquad.ZCoefs(0));
        const std::vector<float> ref = c.floats("z");
        // The tolerance is absolute for taps up to 1 and relative above that: a tap of 2 may be
        // off by 4e-5.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(z[i], ref[i], 2e-5 * std::max(1.0f, std::fabs(ref[i]))) << c.label << " tap " << i;

        const std::vector<float> response = c.floats("response");
        const std::vector<float> db = Response(biquad, static_cast<unsigned>(response.size()));
        for (size_t k = 0; k < response.size(); ++k) {
            // Deep notches and stop bands depend on the float rounding of the taps.
            const double tol = response[k] > -60 ? 2e-2 : 1.0;
            EXPECT_NEAR(db[k], response[k], tol) << c.label << " point " << k;
        }
    }
}

TEST(AnalogBiquad, ResultCodesOfTheConversion) {
    CAnalogBiquad biquad;
    biquad.resize(3);
    std::vector<CAnalogBiquad::wCoefs>& w = biquad.WCoefs();
    // Section 0 lies in range, section 1 at 0.6 cycles per sample is beyond half the rate, and
    // section 2 is at zero. One clamped section is enough for the whole cascade to answer
    // calc_limited.
    Filter::lowpass2(w[0], 1.4f);
    w[0].f = 1000.0f;
    Filter::lowpass2(w[1], 1.4f);
    w[1].f = 0.6f * 48000.0f;
    Filter::lowpass2(w[2], 1.4f);
    w[2].f = 0.0f;
    EXPECT_EQ(biquad.ConvertToZ(1.0f / 48000.0f, 1e-5f), Filter::calc_limited);

    // The clamped sections act at 0.49999 and at 1e-5 cycles per sample.
    CAnalogBiquad high;
    high.resize(1);
    Filter::lowpass2(high.WCoefs()[0], 1.4f);
    high.WCoefs()[0].f = 0.49999f * 48000.0f;
    high.ConvertToZ(1.0f / 48000.0f, 1e-5f);
    for (float v : {biquad.ZCoefs(1).b0, biquad.ZCoefs(1).a1, biquad.ZCoefs(1).a2})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(biquad.ZCoefs(1).a1, high.ZCoefs(0).a1, 1e-4f);
    EXPECT_NEAR(biquad.ZCoefs(1).b0, high.ZCoefs(0).b0, 1e-4f);

    // A prototype without denominator fails and keeps the previous digital section.
    const Filter::zCoefs before = biquad.ZCoefs(0);
    w[0].d0 = w[0].d1 = w[0].d2 = 0.0f;
    // The other two sections move into range, so the failure of section 0 alone decides the
    // result.
    w[1].f = 1000.0f;
    w[2].f = 2000.0f;
    EXPECT_EQ(biquad.ConvertToZ(1.0f / 48000.0f, 1e-5f), Filter::calc_failed);
    EXPECT_EQ(Coefs(biquad.ZCoefs(0)), Coefs(before));
    // One section failing and one clamped: the larger code.
    w[2].f = 0.0f;
    // calc_limited therefore does not rule out that another section failed and still holds its old
    // taps.
    EXPECT_EQ(biquad.ConvertToZ(1.0f / 48000.0f, 1e-5f), Filter::calc_limited);
    CAnalogBiquad none;
    EXPECT_EQ(none.ConvertToZ(1.0f, 1e-5f), Filter::calc_ok);
}

TEST(AnalogBiquad, MirroredLowpassIsAButterworthHighpass) {
    CAnalogBiquad biquad;
    biquad.resize(1);
    Filter::lowpass2(biquad.WCoefs()[0], std::sqrt(2.0f));
    biquad.WCoefs()[0].f = 1000.0f;
    biquad.Mirror();
    // The factor of a cascade built by hand starts at zero, which would put the response below at
    // the floor of -144 dB.
    biquad.factor(1.0f);
    biquad.ConvertToZ(1.0f / 48000.0f, 1e-5f);
    const Filter::zCoefs& z = biquad.ZCoefs(0);
    // On the unit circle z is -1 at half the sample rate and 1 at zero frequency, so the response
    // there reduces to sums of taps, with alternating signs for the first. A high-pass must give 1
    // and 0.
    const float nyquist = (z.b0 - z.b1 + z.b2) / (z.a0 - z.a1 + z.a2);
    const float dc = (z.b0 + z.b1 + z.b2) / (z.a0 + z.a1 + z.a2);
    EXPECT_NEAR(nyquist, 1.0f, 1e-5f);
    EXPECT_NEAR(dc, 0.0f, 1e-6f);
    // -3 dB at the corner.
    numeric::CLinScaleSampler sampler(0.0f, 1.0f, 1000.0f / 24000.0f, 1.0f);
    // The sampler has a single point, at 1000/24000 of half the sample rate, so one float is room
    // enough. At the corner the gain is 1/sqrt(2), and 20*log10(0.7071) is -3.0103 dB.
    float db = 0;
    Filter::z2f(biquad, sampler, &db);
    EXPECT_NEAR(db, -3.0103f, 1e-3f);
}

TEST(AnalogBiquad, DesignFunctionsRefuseAnEmptyCascadeOrShortParameters) {
    CAnalogBiquad biquad;
    const std::vector<float> one{1000.0f};
    EXPECT_FALSE(Filter::lpf_eq(biquad, one, one));
    EXPECT_EQ(biquad.factor(), 0.0f);
    biquad.resize(2);
    // Two sections need two gains and only one is given. The lengths have to be checked before
    // anything is stored, since the first section must still be untouched afterwards.
    EXPECT_FALSE(Filter::peak_eq(biquad, {1.0f, 2.0f}, {1.0f, 2.0f}, one));
    EXPECT_EQ(biquad.WCoefs(0).f, 0.0f);
    EXPECT_EQ(biquad.factor(), 0.0f);
}

TEST(AnalogBiquad, ResizeAndEraseKeepBothKindsOfSectionsAligned) {
    CAnalogBiquad biquad;
    biquad.resize(3);
    for (unsigned i = 0; i < 3; ++i) {
        // Both kinds of section carry their number, as 1, 2, 3 and 10, 20, 30. After the middle
        // one is erased, index 1 must hold 3 and 30; any other pair would mean the two lists have
        // slipped apart.
        biquad.WCoefs()[i].f = static_cast<float>(i + 1);
        biquad.ZCoefs(i).b0 = static_cast<float>(10 * (i + 1));
    }
    biquad.erase(1);
    ASSERT_EQ(biquad.size(), 2u);
    ASSERT_EQ(biquad.WCoefs().size(), 2u);
    EXPECT_EQ(biquad.WCoefs(1).f, 3.0f);
    EXPECT_EQ(biquad.ZCoefs(1).b0, 30.0f);
    // Clearing through the base class must empty the analog sections too, or the two lists would
    // differ in length.
    CBiquad& base = biquad;
    base.clear();
    EXPECT_TRUE(biquad.WCoefs().empty());
}

TEST(Z2f, CascadeWithFactorZeroIsAtTheFloorAndSectionGainIsLinear) {
    CBiquad cascade;
    cascade.resize(1);
    // This section passes its input unchanged, so the floor comes from the factor alone.
    cascade.ZCoefs(0) = Filter::zCoefs(1, 0, 0, 1, 0, 0);
    for (float v : Response(cascade, 8))
        EXPECT_EQ(v, -144.0f);
    numeric::CLinScaleSampler sampler(0.0f, 4.0f, 0.0f, 1.0f);
    float db[4];
    // This overload takes one section and a linear gain instead of the cascade's factor:
    // 20*log10(10) is 20 dB.
    Filter::z2f(cascade.ZCoefs(0), 10.0f, sampler, db);
    for (float v : db)
        EXPECT_NEAR(v, 20.0f, 1e-5f);
}

// ---- prototype files ----------------------------------------------------------------------------

TEST(AnalogBiquadRead, ReadsTheSampleFile) {
    CAnalogBiquad biquad;
    ASSERT_TRUE(biquad.Read(Fixture("sample.adt")));
    ASSERT_EQ(biquad.size(), 1u);
    EXPECT_EQ(biquad.factor(), 1.0f);
    const CAnalogBiquad::wCoefs& w = biquad.WCoefs(0);
    EXPECT_EQ(w.f, 1000.0f);
    EXPECT_EQ(w.n2, 0.0f);
    EXPECT_EQ(w.n1, 0.0f);
    EXPECT_EQ(w.n0, 1.0f);
    EXPECT_EQ(w.d2, 1.0f);
    EXPECT_FLOAT_EQ(w.d1, 1.414f);
    EXPECT_EQ(w.d0, 1.0f);
}

TEST(AnalogBiquadRead, FileContentsAndResults) {
    // The first line holds the section count and the factor. Each further line is one section in
    // the order f, n2, n1, n0, d2, d1, d0, so the second has f = 200, n2 = 1 and d1 = 0.7.
    const std::string sections = "2 0.25\n100 0 0 1 1 1.4 1\n200 1 0 0 1 0.7 1";
    struct Case {
        const char* label;
        std::string text;
        bool ok;
        bool reported;
    } cases[] = {
        {"header lines before DATA, CRLF", "comment\r\nmore\r\n DATA\r\n" + sections + "\r\n", true, false},
        {"ends right after the last number", " DATA\n" + sections, true, false},
        {"truncated", " DATA\n2 0.25\n100 0 0 1 1 1.4 1\n200 1 0", false, false},
        {"letters for numbers", " DATA\n2 0.25\n100 0 0 1 one 1.4 1\n200 1 0 0 1 0.7 1\n", false, false},
        {"no DATA line", "DATA\n" + sections + "\n", false, true},
        {"DATA after an overlong line", std::string(300, 'x') + "\n DATA\n" + sections + "\n", false, true},
        {"a billion sections", " DATA\n1000000000 1\n1 0 0 1 1 1.4 1\n", false, false},
        {"negative section count", " DATA\n-1 1\n1 0 0 1 1 1.4 1\n", false, false},
        {"empty file", "", false, true},
    };
    // The reader reports only when it finds no " DATA" line, whose leading space is required.
    // Wrong numbers or counts after that line fail without a report.
    for (const Case& c : cases) {
        TestFolder folder;
        const CString path = WriteFile(folder, L"proto.adt", c.text);
        CapturedOutput output;
        CAnalogBiquad biquad;
        // Values that occur in none of the files, so that a partly applied read would show.
        biquad.resize(1);
        biquad.WCoefs()[0].f = 77.0f;
        biquad.factor(3.0f);
        EXPECT_EQ(biquad.Read(path), c.ok) << c.label;
        EXPECT_EQ(output.reports().size(), c.reported ? 1u : 0u) << c.label;
        if (c.ok) {
            ASSERT_EQ(biquad.size(), 2u) << c.label;
            EXPECT_EQ(biquad.factor(), 0.25f);
            EXPECT_EQ(biquad.WCoefs(1).f, 200.0f);
            EXPECT_EQ(biquad.WCoefs(1).n2, 1.0f);
            EXPECT_FLOAT_EQ(biquad.WCoefs(1).d1, 0.7f);
        } else {
            // A refused file leaves the cascade as it was.
            ASSERT_EQ(biquad.size(), 1u) << c.label;
            EXPECT_EQ(biquad.WCoefs(0).f, 77.0f) << c.label;
            EXPECT_EQ(biquad.factor(), 3.0f) << c.label;
        }
        if (c.reported) {
            const CapturedOutput::Report& r = output.reports()[0];
            EXPECT_EQ(r.category, PrWin::CatInternal);
            EXPECT_EQ(r.style, PrWin::StyleAlarm);
            // Searching backwards from position 0 can match only at the start, so this compares
            // the prefix and leaves the quoted text that was read open.
            EXPECT_EQ(r.text.rfind(L"CAnalogBiquad::Read(): Error reading Filter definition file '" +
                                       std::wstring(path.GetString()) + L"', read '",
                                   0),
                      0u)
                << c.label;
        }
    }
}

// Reporting a missing file is left to the caller, unlike a file that opens but has no " DATA"
// line.
TEST(AnalogBiquadRead, MissingFileFailsSilently) {
    TestFolder folder;
    CapturedOutput output;
    CAnalogBiquad biquad;
    EXPECT_FALSE(biquad.Read(folder / L"absent.adt"));
    EXPECT_TRUE(output.reports().empty());
}
