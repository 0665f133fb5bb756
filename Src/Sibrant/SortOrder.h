#pragma once
// Sort orders of positions that may be no number: those go behind all others, so that the order
// stays a strict weak order for std::sort.

#include <cmath>

namespace sibrant {

inline bool AscendingNanLast(float a, float b) { return !std::isnan(a) && (std::isnan(b) || a < b); }
inline bool DescendingNanLast(float a, float b) { return !std::isnan(a) && (std::isnan(b) || a > b); }

}  // namespace sibrant
