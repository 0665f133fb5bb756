#pragma once
// First-order recursive filters over strided vectors. The state is one float the caller keeps
// between blocks, so consecutive blocks filter as one signal; a count of 0 leaves it unchanged.

#include "numeric/ZifraExport.h"

namespace DVL {

// y = y (1 - a) + x a; output y.
ZIFRA_EXPORT void ExpLowPass(float* out, unsigned outStep, const float* in, unsigned inStep, unsigned count,
                             float& state, float a);
// y = y (1 - a) + x a; output x - y.
ZIFRA_EXPORT void DcRemoval(float* out, unsigned outStep, const float* in, unsigned inStep, unsigned count,
                            float& state, float a);
// y = max(y decay, |x|); output y.
ZIFRA_EXPORT void ExpPeakHold(float* out, unsigned outStep, const float* in, unsigned inStep, unsigned count,
                              float& state, float decay);
// In place, y = y a + x (1 - a); v = y. start first sets the state to the vector's mean.
ZIFRA_EXPORT void VectorTiefpass(float* v, unsigned count, unsigned step, float a, float& state, bool start);
// In place, y = y a + x (1 - a); v = x - y.
ZIFRA_EXPORT void VectorHochpass(float* v, unsigned count, unsigned step, float a, float& state, bool start);
// In place on a contiguous vector: y = y decay + x gain; v = x - y.
ZIFRA_EXPORT void AcFilterIp(float* v, float gain, float decay, float* state, unsigned count);

}  // namespace DVL
