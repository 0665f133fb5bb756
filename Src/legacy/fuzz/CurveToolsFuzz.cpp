// Curves as the archives hand them to the curve tools, made of any bytes: 20 bytes of settings,
// then curves, each a kind byte (bit 0: a window by index, bit 1: a window along x, bits 2-3:
// which of three arrays it joins), a point count (0 to 63), x from, x to, date, the window's two
// bytes and a byte per sample. A value byte below 224 is (b - 112) / 4; the others stand for
// NaN, the infinities, the largest and smallest floats, -0 and other edges. The curves are
// learned from and rated, resampled and rasterised, combined into statistics over arrays and
// smoothed, and collected in a curve list for its mean and envelopes. Nothing reads past a
// curve; a rating is never NaN; refused input leaves the result as it was; results from bounded
// finite samples are finite; the statistics keep minimum <= mean <= maximum and the list's
// envelopes hold its mean.
#include "legacy/KurvenLernWerkzeug.h"
#include "legacy/ResampleTool4SigCurve.h"
#include "legacy/SigCurveAssistent4Sca.h"
#include "legacy/SigCurveList.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Learn takes the first 8 of these bytes, Resample the next 7 and Statistics up to 2 more, so a
// byte added to one of them shifts the meaning of those that follow.
constexpr size_t kSettings = 20;
constexpr size_t kMaxCurves = 16;
constexpr float kBound = 1e6f;

float Value(uint8_t b) {
    constexpr float kEdges[] = {std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::min(),
                                std::numeric_limits<float>::denorm_min(),
                                -0.0f,
                                1e6f,
                                -1e6f,
                                1e-6f,
                                1000.0f,
                                -1000.0f,
                                0.1f,
                                1.0f / 3.0f,
                                4096.0f,
                                1e20f,
                                -1e20f,
                                1e-30f,
                                16777217.0f,
                                0.5f,
                                -0.5f,
                                2.0f,
                                100.0f,
                                -100.0f,
                                10000.0f,
                                1e5f,
                                -1e5f,
                                0.01f,
                                7.0f,
                                60.0f,
                                1e38f};
    // Byte 0 gives -28, 112 gives 0 and 223 gives 27.75, all exact in binary. Bytes 224 to 255
    // index the table, which must therefore keep exactly 32 entries.
    return b < 224 ? static_cast<float>(b - 112) / 4.0f : kEdges[b - 224];
}

// The bound itself still counts, so the edges 1e6 and -1e6 are bounded while 16777217 is not.
bool Bounded(float v) { return std::isfinite(v) && std::fabs(v) <= kBound; }

struct Reader {
    uint8_t const* data;
    size_t size;
    size_t at = 0;
    // Past the end every byte reads as 0, which Number turns into -28, not 0: a curve cut short by
    // the end of the input is filled up with samples of -28.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    float Number() { return Value(Byte()); }
};

struct Input {
    std::vector<std::unique_ptr<CSigCurveExt>> curves;
    std::vector<int> arrays;
    // Every sample, x bound and date of every curve bounded and finite.
    bool bounded = true;
    // No curve windowed, all of one point count over one x axis: combined index by index.
    bool plain = true;
};

Input ReadCurves(Reader& in) {
    Input input;
    // Each curve takes 7 bytes plus one per sample, so the loop always advances; input left after
    // the sixteenth curve is ignored.
    while (in.at < in.size && input.curves.size() < kMaxCurves) {
        uint8_t const kind = in.Byte();
        unsigned const n = in.Byte() % 64;
        auto c = std::make_unique<CSigCurveExt>(n);
        float const from = in.Number(), to = in.Number(), date = in.Number();
        uint8_t const w1 = in.Byte(), w2 = in.Byte();
        c->SetXMinMax(from, to);
        c->ResetVMinMax();
        if ((kind & 1) != 0)
            c->SetVIMinMax(static_cast<int8_t>(w1), static_cast<int8_t>(w2));
        else if ((kind & 2) != 0)
            c->SetVMinMax(Value(w1), Value(w2));
        c->Date(date);
        for (unsigned i = 0; i < n; ++i) {
            float const v = in.Number();
            c->SetAt(i, v);
            input.bounded = input.bounded && Bounded(v);
        }
        input.bounded = input.bounded && Bounded(from) && Bounded(to) && Bounded(date);
        // The current curve is not in the list yet, so the first one is compared with itself. A
        // NaN x bound still clears plain there, because NaN equals nothing.
        CSigCurveExt const* head = input.curves.empty() ? c.get() : input.curves[0].get();
        input.plain =
            input.plain && (kind & 3) == 0 && c->DLen() == head->DLen() && from == head->XMin() && to == head->XMax();
        // All upper six bits of the kind take part: kind 16 gives 4 % 3 = 1.
        input.arrays.push_back((kind >> 2) % 3);
        input.curves.push_back(std::move(c));
    }
    return input;
}

std::vector<float> Samples(CSigCurve const& c) { return std::vector<float>(c.FData(), c.FData() + c.DLen()); }

bool AllFinite(CSigCurve const& c) {
    return std::all_of(c.FData(), c.FData() + c.DLen(), [](float v) { return std::isfinite(v); });
}

// Equal bit for bit (NaN samples included).
bool Unchanged(CSigCurve const& c, std::vector<float> const& before) {
    // The empty case is settled before memcmp, which must not be given the null pointers that
    // empty storage may return.
    return c.DLen() == before.size() &&
           (before.empty() || std::memcmp(c.FData(), before.data(), sizeof(float) * before.size()) == 0);
}

// The slack covers rounding: for values near 1000 it is 0.001 + 0.1 = 0.101. A NaN on either side
// answers false and so fails the check that uses it.
bool NotAbove(float a, float b) { return a <= b + 1e-3f + 1e-4f * std::max(std::fabs(a), std::fabs(b)); }

// The low bits of how choose the path: bit 0 takes the first curve as template instead of an empty
// range of points, bit 1 restarts with 1 to 16 from the upper four bits, bit 2 sets an external
// learning factor.
void Learn(Input const& input, Reader& settings) {
    CKurvenLernWerkzeug tool;
    uint8_t const how = settings.Byte();
    float const offset = settings.Number(), factor = settings.Number(), width = settings.Number();
    float const external = settings.Number();
    int const points = 1 + settings.Byte() % 64;
    float const from = settings.Number(), to = settings.Number();
    if ((how & 1) == 0 || input.curves.empty())
        tool.Vorlage(points, from, to, L"fuzz");
    else
        tool.Vorlage(input.curves[0].get());
    if ((how & 2) != 0)
        tool.Neustart(1 + (how >> 4));
    tool.Bildungsregel(offset, factor, width);
    if ((how & 4) != 0)
        tool.ExternerLernFaktor(external);
    // Every curve is offered, whether or not it fits the template in point count or axis, so that
    // the tool has to cope with mismatches.
    for (auto const& c : input.curves)
        tool.NeueMessung(c.get());
    tool.StandardAbwBilden();
    tool.GrenzeBilden();
    // The ratings are asked for even when nothing was learned. An infinite rating passes; only NaN
    // is ruled out.
    for (auto const& c : input.curves) {
        for (int reference : {0, 1}) {
            float where[3] = {};
            FUZZ_CHECK(!std::isnan(tool.RmsAbweichung(c.get(), reference)));
            FUZZ_CHECK(!std::isnan(tool.MaxAbweichung(c.get(), where, reference)));
        }
    }
    // Finite results are demanded only when samples and settings are all bounded. An external
    // factor above 1 lifts the demand, while a NaN factor does not.
    bool const tame = input.bounded && Bounded(offset) && Bounded(factor) && Bounded(width) &&
                      ((how & 4) == 0 || std::isnan(external) || external <= 1);
    if (tame && tool.HatGelernt())
        for (CSigCurveExt const* c : {tool.Mittelwert(), tool.StandardAbw(), tool.Grenzkurve()})
            FUZZ_CHECK(c != nullptr && AllFinite(*c));
    (void)tool.GrenzParameterText();
}

void Resample(Input const& input, Reader& settings) {
    CResampleTool4SigCurve tool;
    int const opts = settings.Byte();
    // Each curve is resampled onto a copy of its successor, so the shared input stays as it was
    // for the later steps. Writing i + 1 < size, not i < size - 1, keeps an empty input from
    // wrapping around.
    for (size_t i = 0; i + 1 < input.curves.size(); ++i) {
        CSigCurveExt const& src = *input.curves[i];
        CSigCurveExt dst(*input.curves[i + 1]);
        std::vector<float> const before = Samples(dst);
        tool.Resample1d(&src, &dst, opts & CResampleTool::kContinue);
        // The window is clipped to the samples that exist: -56 to 10 on 20 points becomes 0 to 10.
        // A window wholly outside leaves first above last, which makes finite false, and the
        // target must then stay unchanged.
        int first = std::max(src.IMin(), 0), last = std::min(src.IMax(), static_cast<int>(src.DLen()) - 1);
        bool finite = first <= last;
        for (int k = first; k <= last; ++k)
            finite = finite && std::isfinite(src[k]);
        if (src.DLen() > 0 && dst.DLen() > 0 && finite)
            FUZZ_CHECK(AllFinite(dst));
        else
            FUZZ_CHECK(Unchanged(dst, before));
    }
    CSigCurveArray array(static_cast<int>(input.curves.size()));
    array.Expandieren(static_cast<unsigned>(input.curves.size()));
    // Starting from the infinities lets the first date replace both. A NaN date changes neither,
    // since it stands as the second argument of min and max and compares false.
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (size_t i = 0; i < input.curves.size(); ++i) {
        array.KurveSetzen(static_cast<unsigned>(i), input.curves[i].get());
        lo = std::min(lo, input.curves[i]->Date());
        hi = std::max(hi, input.curves[i]->Date());
    }
    array.TBereich(lo, hi, 0);
    uint8_t const cut = settings.Byte();
    tool.Setze2dAusschnitt((cut & 1) != 0, settings.Number(), settings.Number(), settings.Number(), settings.Number());
    // Bit 0 of cut switches the cut-out on and the next bits give the rows: cut 7 means switched
    // on with 1 + 3 = 4 rows. Both counts lie between 1 and 64.
    unsigned const columns = 1 + settings.Byte() % 64, rows = 1 + (cut >> 1) % 64;
    if (tool.Resample2d(&array, columns, rows))
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned k = 0; k < columns; ++k)
                FUZZ_CHECK(std::isfinite(tool.PZeile(r)[k]));
}

void Statistics(Input const& input, Reader& settings) {
    std::vector<std::unique_ptr<CSigCurveArray>> arrays;
    CObList list;
    for (int a = 0; a < 3; ++a) {
        auto array = std::make_unique<CSigCurveArray>();
        std::vector<CSigCurveExt const*> members;
        for (size_t i = 0; i < input.curves.size(); ++i)
            if (input.arrays[i] == a)
                members.push_back(input.curves[i].get());
        // The first array joins the list even without members, so an empty array gets tried and
        // the list is never empty; the other two are left out when empty.
        if (members.empty() && a > 0)
            continue;
        array->Expandieren(static_cast<unsigned>(members.size()));
        for (size_t i = 0; i < members.size(); ++i)
            array->KurveSetzen(static_cast<unsigned>(i), members[i]);
        // The range comes from the first and last member in input order, not from the smallest and
        // largest date, so it may run backwards or hold NaN.
        if (!members.empty())
            array->TBereich(members.front()->Date(), members.back()->Date(), 0);
        // The list holds the bare pointer; ownership moves into arrays, which does not change the
        // object's address and keeps it alive until the function ends.
        list.AddTail(array.get());
        arrays.push_back(std::move(array));
    }
    CSigCurveAssistent4Sca tool;
    CSigPairs grid;
    // A refusal is a valid outcome for such arrays, so it ends the step without failing.
    if (!tool.ScaOperationVorbereiten(list, grid, false))
        return;
    FUZZ_CHECK(grid.NPaare() > 0);
    CSigCurveArray out[4];
    bool done = true;
    for (int mode = 0; mode < 4; ++mode)
        done = tool.ScaBerechnung(list, grid, &out[mode], mode) && done;
    if (!done)
        return;
    for (int mode = 0; mode < 4; ++mode)
        FUZZ_CHECK(out[mode].ALen() == grid.NPaare());
    for (unsigned i = 0; i < grid.NPaare(); ++i) {
        // The modes are 0 for the mean, 1 for the square mean, 2 for the minimum and 3 for the
        // maximum.
        CSigCurveExt const *mean = out[0].Kurve(i), *square = out[1].Kurve(i), *low = out[2].Kurve(i),
                           *high = out[3].Kurve(i);
        FUZZ_CHECK(mean && square && low && high);
        FUZZ_CHECK(mean->DLen() == low->DLen() && mean->DLen() == high->DLen() && mean->DLen() == square->DLen());
        for (unsigned k = 0; k < mean->DLen(); ++k) {
            if (input.bounded)
                FUZZ_CHECK(std::isfinite((*mean)[int(k)]) && std::isfinite((*square)[int(k)]));
            // Written negated so that a NaN from unbounded samples passes while any negative value
            // fails.
            FUZZ_CHECK(!((*square)[int(k)] < 0));
            // The order of minimum, mean and maximum is checked only for curves without windows on
            // one common axis.
            if (input.bounded && input.plain)
                FUZZ_CHECK(NotAbove((*low)[int(k)], (*mean)[int(k)]) && NotAbove((*mean)[int(k)], (*high)[int(k)]));
        }
    }
    uint8_t const n = settings.Byte();
    // Smoothing comes last because it works on the mean that the checks above have read; its count
    // runs from 0 to 39.
    tool.ScaGlaettung(out[0], n % 40, settings.Number());
    if (input.bounded)
        for (unsigned i = 0; i < out[0].ALen(); ++i)
            FUZZ_CHECK(out[0].Kurve(i) && AllFinite(*out[0].Kurve(i)));
}

void Collect(Input const& input) {
    CSigCurveList list;
    for (auto const& c : input.curves)
        FUZZ_CHECK(list.NeueKurve(c.get()) != nullptr);
    // The curves of the list are combined index by index, placed along their rising axes.
    bool combinable = !input.curves.empty();
    // Works out independently of the list whether it has to combine the curves or refuse them.
    // Only samples inside the clipped window need be finite, so a NaN outside it does not make a
    // curve unfit.
    for (auto const& c : input.curves) {
        int first = std::max(c->IMin(), 0), last = std::min(c->IMax(), static_cast<int>(c->DLen()) - 1);
        combinable = combinable && c->DLen() > 0 && c->DLen() == input.curves[0]->DLen() && std::isfinite(c->XMin()) &&
                     std::isfinite(c->XMax()) && c->XMin() < c->XMax();
        for (int k = first; k <= last; ++k)
            combinable = combinable && std::isfinite((*c)[k]);
    }
    // The results start as three points of a value no input byte can produce, so a refused call
    // that wrote anything shows up in Unchanged.
    CSigCurveExt mean(3), high(3), low(3);
    for (CSigCurveExt* out : {&mean, &high, &low})
        for (unsigned k = 0; k < 3; ++k)
            out->SetAt(k, -12345.0f);
    list.Mittelwert(&mean);
    list.Maximum(&high, 1);
    list.Maximum(&low, 0);
    if (!combinable) {
        for (CSigCurveExt const* out : {&mean, &high, &low})
            FUZZ_CHECK(Unchanged(*out, std::vector<float>(3, -12345.0f)));
    } else {
        unsigned const n = input.curves[0]->DLen();
        FUZZ_CHECK(mean.DLen() == n && high.DLen() == n && low.DLen() == n);
        for (unsigned k = 0; k < n; ++k) {
            // Judged index by index: a sample of 1e20 in one curve exempts only that index from
            // the order check, not the whole curve.
            bool finite = true;
            for (auto const& c : input.curves)
                finite = finite && Bounded((*c)[int(k)]);
            if (finite && input.plain)
                FUZZ_CHECK(NotAbove(low[int(k)], mean[int(k)]) && NotAbove(mean[int(k)], high[int(k)]));
        }
    }
    for (auto const& c : input.curves) {
        // NaN equals nothing, so the check below could not hold for such a date.
        if (std::isnan(c->Date()))
            continue;
        CSigCurveExt const* found = list.FindeKurveUngefaehr(c->Date());
        // Several curves may share a date, so the dates are compared, not the pointers. An
        // infinite date has to be found as well.
        FUZZ_CHECK(found != nullptr && found->Date() == c->Date());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kSettings)
        return 0;
    Reader settings{data, kSettings};
    // Two readers over separate parts: reading too many settings yields zeros and never runs into
    // the curves.
    Reader curves{data + kSettings, size - kSettings};
    Input const input = ReadCurves(curves);
    Learn(input, settings);
    Resample(input, settings);
    Statistics(input, settings);
    Collect(input);
    return 0;
}
