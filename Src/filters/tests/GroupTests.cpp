/*
 * Exercises how a group joins the sections of its filters into one cascade and runs samples
 * through it. A typical test puts filters into a map under an id, inserts entries for those ids
 * into the group and calls fill, which builds the cascade from the filters as they are at that
 * moment. The cascade is then compared section by section, or run with init and process. A later
 * edit to a filter or an entry shows in the cascade only after another fill. The state from init
 * carries the coefficients, while the delay line carries the signal history.
 */
#include "filters/FilterGroup.h"
#include "filters/FilterSea.h"
#include "filters/XmlChildren.h"

#include "QuillonTestSupport.h"
#include "../../numeric/tests/Reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Filter;

namespace {

// The sample interval in seconds, about 20.8 microseconds, which is what delta takes.
constexpr float kDt = 1.0f / 48000.0f;

// A parametric low-pass designed and converted for 48 kHz, with the given factor.
CParametricFilter* Lowpass(const wchar_t* name, std::vector<float> frequencies, std::vector<float> widths,
                           float factor = 1.0f) {
    auto* f = new CParametricFilter;
    f->name(name);
    f->type(type_lowpass);
    // The section count comes from frequencies alone, so widths must have the same length.
    f->resize(static_cast<unsigned>(frequencies.size()));
    f->frequencies() = frequencies;
    f->widths() = widths;
    f->calculate();
    // Conversion needs the finished design and so follows calculate. Without it a0 stays 0, as in
    // the test with the filter named Raw.
    f->delta(kDt);
    // This is a copy, so the factor reaches the filter only when the copy is handed back. It is
    // taken after delta so that it carries the converted sections.
    CAnalogBiquad biquad = f->biquad();
    biquad.factor(factor);
    f->biquad(biquad);
    return f;
}

// With b0 = a0 = 1 and the rest 0 the section computes y[n] = x[n]. The comparison is exact, so
// nearly neutral coefficients do not count.
bool IsPassThrough(const zCoefs& z) {
    return z.b0 == 1 && z.b1 == 0 && z.b2 == 0 && z.a0 == 1 && z.a1 == 0 && z.a2 == 0;
}

// Exact equality on purpose: the group is expected to take over coefficients unchanged, without
// any rounding.
bool SameSection(const zCoefs& a, const zCoefs& b) {
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a0 == b.a0 && a.a1 == b.a1 && a.a2 == b.a2;
}

// Runs the group over the samples in one block with a fresh state and delay line.
std::vector<float> Filtered(CFilterGroup& group, std::vector<float> x) {
    // Both pointers start as null so that init creates a new state and delay line instead of
    // reusing one.
    IIRState_32f* state = nullptr;
    float* delay = nullptr;
    // EXPECT rather than ASSERT, because the fatal GoogleTest macros need a function that returns
    // void.
    EXPECT_EQ(group.init(&state, &delay), ippStsNoErr);
    // process overwrites its input. x is a by-value copy, so the caller's samples stay as they
    // were.
    EXPECT_EQ(group.process(x.data(), static_cast<unsigned>(x.size()), state, delay), ippStsNoErr);
    FreeDelayLine(delay);
    return x;
}

// n must be at least 1, since the first sample is written without a check.
std::vector<float> Impulse(unsigned n) {
    std::vector<float> x(n, 0.0f);
    x[0] = 1.0f;
    return x;
}

// Filters A (two sections, factor 0.5) and B (one section, inactive) in a group, in this order.
struct TwoFilters {
    filters_t filters;
    CFilterGroup group;
    unsigned keyA = 0, keyB = 0;

    TwoFilters() {
        filters.insert({0, Lowpass(L"A", {1000, 3000}, {1.2f, 0.5f}, 0.5f)});
        filters.insert({1, Lowpass(L"B", {200}, {0.7f})});
        // The filter itself is off while its entry in the group stays on. The tests rely on this
        // difference: the first keeps the section's place, the second gives it up.
        filters.find(1)->second->active(false);
        group.name(L"G");
        // The returned key names the entry, not the filter, and is what activate and erase take.
        // The filter's id is the first value in the braces.
        keyA = group.insert({0, true});
        keyB = group.insert({1, true});
    }
    CFilter& A() { return *filters.find(0)->second; }
    CFilter& B() { return *filters.find(1)->second; }
};

}  // namespace

TEST(FilterGroup, FillJoinsMembersWithPassThroughForInactiveFilters) {
    TwoFilters t;
    t.group.fill(t.filters, false);
    const CBiquad& cascade = t.group.biquad();
    // Two sections of A plus one placeholder for the inactive B: 2 + 1 = 3.
    ASSERT_EQ(cascade.size(), 3u);
    EXPECT_TRUE(SameSection(cascade.ZCoefs(0), t.A().biquad().ZCoefs(0)));
    EXPECT_TRUE(SameSection(cascade.ZCoefs(1), t.A().biquad().ZCoefs(1)));
    EXPECT_TRUE(IsPassThrough(cascade.ZCoefs(2)));
    EXPECT_EQ(cascade.factor(), 0.5f);
    EXPECT_TRUE(t.group.active());
    EXPECT_TRUE(t.group.defined());
    EXPECT_FALSE(t.group.changed());

    // The factor rides on the first section: the impulse response is half that of A alone.
    CFilterGroup alone;
    alone.insert({0, true});
    // The group was filled while A still had the factor 0.5 and keeps that cascade. Setting A to 1
    // here therefore reaches only the second group, which is filled afterwards.
    CAnalogBiquad unit = t.A().biquad();
    unit.factor(1.0f);
    t.A().biquad(unit);
    alone.fill(t.filters, false);
    const std::vector<float> a = Filtered(alone, Impulse(64));
    const std::vector<float> g = Filtered(t.group, Impulse(64));
    for (unsigned i = 0; i < 64; ++i)
        EXPECT_FLOAT_EQ(g[i], 0.5f * a[i]) << i;
}

TEST(FilterGroup, AllInactiveIsDefinedButNotActiveAndSwitchingAnEntryOffShrinks) {
    TwoFilters t;
    t.A().active(false);
    t.group.fill(t.filters, false);
    ASSERT_EQ(t.group.biquad().size(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(IsPassThrough(t.group.biquad().ZCoefs(i)));
    // A cascade made of placeholders alone is defined, because it has sections, but not active,
    // because no filter does any work.
    EXPECT_FALSE(t.group.active());
    EXPECT_TRUE(t.group.defined());

    // Switching the entry off, unlike the filter, removes its sections: 3 become 2, and none are
    // left once A's entry is off too. Only then does defined turn false.
    t.group.activate(t.keyB, false);
    EXPECT_TRUE(t.group.changed());
    t.group.fill(t.filters, false);
    EXPECT_EQ(t.group.biquad().size(), 2u);
    t.group.activate(t.keyA, false);
    t.group.fill(t.filters, false);
    EXPECT_FALSE(t.group.defined());
    EXPECT_FALSE(t.group.active());
}

TEST(FilterGroup, OrderTrackingFiltersCountOnlyWithSynch) {
    TwoFilters t;
    t.B().active(true);
    // An order source makes B an order-tracking filter. It adds its section only if the second
    // argument of fill is true, so the count goes from 2 to 3.
    t.B().ordersource(L"Shaft");
    t.group.fill(t.filters, false);
    EXPECT_EQ(t.group.biquad().size(), 2u);
    // The first fill cleared the flag, and a different synch argument is no edit of the group, so
    // the rebuild is requested by hand.
    t.group.changed(true);
    t.group.fill(t.filters, true);
    EXPECT_EQ(t.group.biquad().size(), 3u);
}

TEST(FilterGroup, AdiabaticChangeRewritesSectionsInPlace) {
    TwoFilters t;
    t.group.fill(t.filters, false);
    // Clears what is left over from building the filters, so that the next check starts with
    // nothing pending.
    for (auto& [key, f] : t.filters)
        f->changed(false);
    EXPECT_FALSE(t.group.adiabatic(t.filters));

    // Two low-pass sections like A, so the new values fit the existing layout. This filter never
    // enters the map, hence the unique_ptr.
    std::unique_ptr<CFilter> retuned(Lowpass(L"A2", {1500, 2500}, {1.0f, 0.4f}, 0.25f));
    ASSERT_TRUE(t.A().adiabatic_copy(*retuned));
    EXPECT_TRUE(t.group.adiabatic(t.filters));
    t.group.fill(t.filters, false);
    EXPECT_EQ(t.group.biquad().size(), 3u);
    EXPECT_TRUE(SameSection(t.group.biquad().ZCoefs(1), retuned->biquad().ZCoefs(1)));
    EXPECT_EQ(t.group.biquad().factor(), 0.25f);

    // Switching the filter itself off keeps the layout.
    t.A().active(false);
    // Set by hand after the switch. fill must pick it up although the group's own adiabatic is not
    // called again.
    t.A().adiabatic(true);
    t.group.fill(t.filters, false);
    EXPECT_EQ(t.group.biquad().size(), 3u);
    EXPECT_TRUE(IsPassThrough(t.group.biquad().ZCoefs(0)));
}

TEST(FilterGroup, FilterWithoutCoefficientsPassesThroughAndIsReported) {
    filters_t filters;
    auto* raw = new CParametricFilter;  // designed but never converted: a0 = 0 everywhere
    raw->name(L"Raw");
    raw->type(type_lowpass);
    raw->resize(1);
    raw->frequencies()[0] = 100;
    raw->widths()[0] = 1;
    raw->calculate();
    filters.insert({0, raw});
    filters.insert({1, Lowpass(L"Good", {500}, {0.8f}, 2.0f)});
    CFilterGroup group;
    group.name(L"G");
    group.insert({0, true});
    group.insert({1, true});
    // Has to exist before fill, since only reports made during its lifetime are collected.
    CapturedOutput output;
    group.fill(filters, false);
    // The unconverted filter still takes up its one section, so the layout is the same as if it
    // were usable.
    ASSERT_EQ(group.biquad().size(), 2u);
    EXPECT_TRUE(IsPassThrough(group.biquad().ZCoefs(0)));
    EXPECT_EQ(group.biquad().factor(), 2.0f);
    EXPECT_TRUE(group.active());
    ASSERT_EQ(output.reports().size(), 1u);
    EXPECT_NE(output.reports()[0].text.find(L"'Raw'"), std::wstring::npos);
    // The recursion divides by a0, so a section with a0 = 0 could not run. The neutral section in
    // its place lets init succeed.
    IIRState_32f* state = nullptr;
    float* delay = nullptr;
    EXPECT_EQ(group.init(&state, &delay), ippStsNoErr);
    FreeDelayLine(delay);
}

TEST(FilterGroup, OutputMatchesScipySosfiltWithTheFactorFolded) {
    const ReferenceCase c = ReferenceCases("group").at(0);
    filters_t filters;
    filters.insert({0, Lowpass(L"lp", {2000, 4000}, {1.2f, 0.6f})});
    auto* hp = new CPolynomialFilter;
    hp->name(L"hp");
    hp->type(type_highpass);
    hp->polynomial(poly_butterworth);
    hp->resize(2);
    hp->frequencies()[0] = 100;
    ASSERT_TRUE(hp->calculate());
    hp->delta(kDt);
    filters.insert({1, hp});
    auto* file = new CFileFilter;
    file->name(L"file");
    // The name has no folder of its own, so the base folder is set before calculate, whose result
    // is asserted.
    file->filename(L"halfgain.adt");
    file->basefolder(Fixture(""));
    ASSERT_TRUE(file->calculate());
    file->delta(kDt);
    filters.insert({2, file});

    CFilterGroup group;
    for (int id : {0, 1, 2})
        group.insert({id, true});
    group.fill(filters, false);
    // Two sections come from the low-pass, the other three from the high-pass and the file filter
    // together.
    ASSERT_EQ(group.biquad().size(), 5u);
    EXPECT_EQ(group.biquad().factor(), 0.5f);
    const std::vector<float> y = Filtered(group, c.floats("x"));
    const std::vector<float> expected = c.floats("y");
    double top = 0;
    for (float v : expected)
        top = std::max(top, std::fabs(static_cast<double>(v)));
    // The tolerance scales with the largest expected magnitude: a peak of 0.8 allows a deviation
    // of 0.00008 at each sample.
    for (size_t i = 0; i < y.size(); ++i)
        ASSERT_NEAR(y[i], expected[i], 1e-4 * top) << i;
}

TEST(FilterGroup, BlocksWithCarriedDelayLinesEqualOneBlockAndChannelsShareOneState) {
    TwoFilters t;
    t.B().active(true);
    t.group.fill(t.filters, false);
    std::vector<float> left(1000), right(1000);
    for (unsigned i = 0; i < 1000; ++i) {
        // The channels get clearly different signals, two sines against sparse unit pulses on a
        // small staircase, so that mixed-up histories would show.
        left[i] = std::sin(0.05f * i) + 0.3f * std::sin(1.9f * i);
        right[i] = (i % 37 == 0) ? 1.0f : -0.01f * (i % 5);
    }
    const std::vector<float> leftWhole = Filtered(t.group, left);
    const std::vector<float> rightWhole = Filtered(t.group, right);

    IIRState_32f* state = nullptr;
    float* leftDelay = nullptr;
    ASSERT_EQ(t.group.init(&state, &leftDelay), ippStsNoErr);
    // The second channel needs only its own delay line, sized by the section count, because the
    // state is shared.
    float* rightDelay = AllocDelayLine(t.group.biquad().size());
    // Blocks of uneven sizes, the channels taking turns on the one state.
    const unsigned cuts[] = {0, 1, 7, 256, 257, 600, 1000};
    // Seven cuts give six blocks of 1, 6, 249, 1, 343 and 400 samples, including single-sample
    // ones.
    for (size_t b = 0; b + 1 < std::size(cuts); ++b) {
        const unsigned n = cuts[b + 1] - cuts[b];
        ASSERT_EQ(t.group.process(left.data() + cuts[b], n, state, leftDelay), ippStsNoErr);
        ASSERT_EQ(t.group.process(right.data() + cuts[b], n, state, rightDelay), ippStsNoErr);
    }
    // Exact equality, not a tolerance: splitting the signal must not change a single bit of the
    // output.
    EXPECT_EQ(left, leftWhole);
    EXPECT_EQ(right, rightWhole);
    FreeDelayLine(leftDelay);
    FreeDelayLine(rightDelay);
}

TEST(FilterGroup, ReinitTakesNewTapsInPlaceOnlyWhileTheSectionCountStays) {
    TwoFilters t;
    t.group.fill(t.filters, false);
    IIRState_32f* state = nullptr;
    float* delay = nullptr;
    ASSERT_EQ(t.group.init(&state, &delay), ippStsNoErr);
    // Remembered to prove later that init refilled the same state instead of allocating another.
    IIRState_32f* const first = state;
    std::vector<float> x = Impulse(32);
    t.group.process(x.data(), 32, state, delay);

    std::unique_ptr<CFilter> retuned(Lowpass(L"A2", {500, 900}, {1.0f, 0.4f}));
    t.A().adiabatic_copy(*retuned);
    t.group.fill(t.filters, false);
    ASSERT_EQ(t.group.init(&state, &delay), ippStsNoErr);
    EXPECT_EQ(state, first);
    std::vector<float> y = Impulse(32);
    // The old delay line still holds the history of the first impulse, so the comparison needs an
    // unused one for 3 sections.
    float* fresh = AllocDelayLine(3);
    t.group.process(y.data(), 32, state, fresh);
    EXPECT_EQ(y, Filtered(t.group, Impulse(32)));

    // After the structure changed only a new state will do.
    t.group.activate(t.keyB, false);
    t.group.fill(t.filters, false);
    // The state was made for 3 sections and the cascade now has 2, so init refuses instead of
    // resizing.
    EXPECT_EQ(t.group.init(&state, &delay), ippStsSizeErr);
    FreeDelayLine(delay);
    FreeDelayLine(fresh);
    // Null pointers ask init for a new state, now sized for 2 sections.
    state = nullptr;
    delay = nullptr;
    EXPECT_EQ(t.group.init(&state, &delay), ippStsNoErr);
    FreeDelayLine(delay);
}

TEST(FilterGroup, EmptyCascadeHasNoState) {
    CFilterGroup group;
    filters_t filters;
    group.fill(filters, false);
    IIRState_32f* state = nullptr;
    float* delay = nullptr;
    EXPECT_EQ(group.init(&state, &delay), ippStsSizeErr);
    // The failed init allocated no delay line, so there is nothing to free.
    EXPECT_EQ(delay, nullptr);
}

TEST(FilterGroup, EntryKeysIncreaseAcrossGroupsAndUsageEditsMarkChanged) {
    CFilterGroup a, b;
    const unsigned k1 = a.insert({5, true});
    const unsigned k2 = b.insert({5, false});
    const unsigned k3 = a.insert({6, true});
    // The groups draw their keys from one increasing sequence, so a key is not reused between a
    // and b here.
    EXPECT_LT(k1, k2);
    EXPECT_LT(k2, k3);

    a.changed(false);
    // The argument is a filter id, not an entry key. No entry uses 9, so the flag stays clear; 6
    // is in use and sets it.
    a.update_usage(9);
    EXPECT_FALSE(a.changed());
    a.update_usage(6);
    EXPECT_TRUE(a.changed());
    a.changed(false);
    a.erase_usage(9);
    EXPECT_FALSE(a.changed());
    a.erase_usage(5);
    EXPECT_TRUE(a.changed());
    EXPECT_EQ(a.filterset().size(), 1u);
    a.changed(false);
    // This entry is on already, and the next key is unknown. Neither call may set the flag or
    // create an entry.
    a.activate(k3, true);
    a.activate(k1 + 1000, true);
    EXPECT_FALSE(a.changed());
    EXPECT_EQ(a.filterset().size(), 1u);
    a.erase(k3);
    EXPECT_TRUE(a.filterset().empty());

    b.changed(false);
    CFilterGroup copy(b);
    // The copy reports a change although its source had the flag cleared, so a copy is due for a
    // fill of its own.
    EXPECT_TRUE(copy.changed());
    EXPECT_EQ(copy.filterset().size(), 1u);
}

TEST(FilterGroup, ReadTakesKnownMembersAndReportsUnreadableOnes) {
    filters_t filters;
    filters.insert({3, Lowpass(L"Known", {100}, {1})});
    CFilterSea sea;
    ASSERT_TRUE(sea.read_string(LR"(<Filter><Version>1</Version><Groups>
        <GroupDef><Name>G</Name><Filters>
          <Filter><Name>Known</Name><Active>1</Active></Filter>
          <Member><Name>Known</Name></Member>
          <Filter><Name>Unknown</Name><Active>1</Active></Filter>
        </Filters></GroupDef>
        <GroupDef><Name>Bad</Name><Filters><Filter><Name>Known</Name><Active>maybe</Active></Filter></Filters></GroupDef>
        <Group><Name>Other</Name></Group>
      </Groups></Filter>)"));
    const xmlnode groups = sea[CFilterSea::eGroups];
    CFilterGroup group;
    ASSERT_TRUE(group.read(filters, groups[L"GroupDef"]));
    EXPECT_EQ(group.name(), L"G");
    // The two entries naming Known are taken. Unknown has no filter in the map and is dropped
    // without failing the read.
    ASSERT_EQ(group.filterset().size(), 2u);
    EXPECT_EQ(group.filterset().begin()->second.id, 3);
    EXPECT_TRUE(group.filterset().begin()->second.on);
    // The Member element has no Active child, so its entry comes in switched off.
    EXPECT_FALSE(std::next(group.filterset().begin())->second.on);

    CFilterGroup other;
    // This element exists but has no Filters child, while the next one does not exist. Both make
    // read return false.
    EXPECT_FALSE(other.read(filters, groups[L"Group"]));
    EXPECT_FALSE(other.read(filters, groups[L"Missing"]));

    // Found by iteration: a handle found by a path is named by that path.
    std::vector<xmlnode> defs;
    ForEachChildElement(groups, [&](const xmlnode& child) { defs.push_back(child); });
    ASSERT_EQ(defs.size(), 3u);
    CapturedOutput output;
    CFilterGroup bad;
    // "maybe" is not a valid flag. The exception is caught inside read and becomes one report and
    // a false result.
    EXPECT_FALSE(bad.read(filters, defs[1]));
    ASSERT_EQ(output.reports().size(), 1u);
    // rfind with position 0 tests for a prefix. The exception's own text in between is left
    // unchecked.
    EXPECT_EQ(output.reports()[0].text.rfind(L"CFilterGroup::read: Exception '", 0), 0u);
    EXPECT_NE(output.reports()[0].text.find(L"' catched while trying to read a channel definition.\n"),
              std::wstring::npos);
}
