// The filter reader over stored lines of any bytes: every list it gives covers all identifiers
// in ascending order with alternating pass flags, and it never keeps more than its bound.

#include "can-modules/engine/CanFilters.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    std::vector<std::wstring> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(static_cast<wchar_t>(data[i]));
    }
    korvid::FilterList const list = korvid::ReadFilterLines(lines, L"fuzz");
    if (list.empty() || list.size() > korvid::kMaxFilterRanges + 2)
        std::abort();
    int next = 0;
    bool first = true;
    bool previous = false;
    for (korvid::FilterRange const& range : list) {
        if (std::get<0>(range) != next || std::get<1>(range) < std::get<0>(range))
            std::abort();
        if (!first && std::get<2>(range) == previous)
            std::abort();
        first = false;
        previous = std::get<2>(range);
        next = std::get<1>(range) + 1;
    }
    if (next != korvid::kLastIdentifier + 1)
        std::abort();
    return 0;
}
