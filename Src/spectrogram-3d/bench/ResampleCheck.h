#pragma once
// The check of a resampled curve in the spectra benchmarks: every point of `dst` (m points) lies
// within the values `src` (n points) has around the same place, the source points of one output
// and one more either side.

#include <algorithm>
#include <cstddef>

namespace trivolt_bench {

inline bool WithinItsSource(float const* src, size_t n, float const* dst, size_t m) {
    if (n == 0 || m == 0)
        return false;
    for (size_t j = 0; j < m; ++j) {
        size_t const group = n / m + 1;
        size_t const first = j * n / m;
        size_t const from = first > group ? first - group : 0;
        size_t const to = std::min(n, (j + 1) * n / m + group + 1);
        auto const [low, high] = std::minmax_element(src + from, src + to);
        if (!(dst[j] >= *low && dst[j] <= *high))
            return false;
    }
    return true;
}

}  // namespace trivolt_bench
