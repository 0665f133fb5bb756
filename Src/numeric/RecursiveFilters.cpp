/*
 * One loop, run, drives all the filters here: a public function hands it a recurrence for the
 * state and an emitter that outputs either the new state or the input minus it. The two filters
 * with a start flag can seed the state from the block's mean before the loop overwrites the block.
 */
#include "numeric/RecursiveFilters.h"

#include "numeric/StridedLoops.h"
#include "numeric/VectorStatistics.h"

#include <cmath>

namespace DVL {

namespace {

// Runs y = next(y, x) over the input and writes emit(x, y); the state carries y between blocks.
template <class Next, class Emit>
void run(float* out, unsigned outStep, const float* in, unsigned inStep, unsigned count, float& state, Next next,
         Emit emit) {
    if (count == 0)
        return;
    float y = state;
    for (size_t k = 0, i = 0, j = 0; k < count; ++k, i += outStep, j += inStep) {
        // Read before out[i] is written, which lets the in-place filters pass the same vector as
        // input and output.
        float x = in[j];
        y = next(y, x);
        out[i] = emit(x, y);
    }
    state = y;
}

float smoothed(float, float y) { return y; }

float remainder(float x, float y) { return x - y; }

}  // namespace

void ExpLowPass(float* out, unsigned outStep, const float* in, unsigned inStep, unsigned count, float& state, float a) {
    run(
        out, outStep, in, inStep, count, state, [a](float y, float x) { return y * (1 - a) + x * a; }, smoothed);
}

void DcRemoval(float* out, unsigned outStep, const float* in, unsigned inStep, unsigned count, float& state, float a) {
    run(
        out, outStep, in, inStep, count, state, [a](float y, float x) { return y * (1 - a) + x * a; }, remainder);
}

void ExpPeakHold(float* out, unsigned outStep, const float* in, unsigned inStep, unsigned count, float& state,
                 float decay) {
    run(
        out, outStep, in, inStep, count, state,
        [decay](float y, float x) {
            float held = y * decay;
            float level = std::fabs(x);
            // A NaN sample fails the comparison, so the decayed hold carries on.
            return level > held ? level : held;
        },
        smoothed);
}

void VectorTiefpass(float* v, unsigned count, unsigned step, float a, float& state, bool start) {
    if (count == 0)
        return;
    if (start)
        state = VectorMean(v, count, step);
    run(
        v, step, v, step, count, state, [a](float y, float x) { return y * a + x * (1 - a); }, smoothed);
}

void VectorHochpass(float* v, unsigned count, unsigned step, float a, float& state, bool start) {
    if (count == 0)
        return;
    if (start)
        state = VectorMean(v, count, step);
    run(
        v, step, v, step, count, state, [a](float y, float x) { return y * a + x * (1 - a); }, remainder);
}

// Gain and decay are independent: a constant input is removed completely in the long run only if
// gain equals 1 - decay, such as 0.25 with 0.75.
void AcFilterIp(float* v, float gain, float decay, float* state, unsigned count) {
    run(
        v, 1, v, 1, count, *state, [gain, decay](float y, float x) { return y * decay + x * gain; }, remainder);
}

}  // namespace DVL
