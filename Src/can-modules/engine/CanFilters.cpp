#include "can-modules/engine/CanFilters.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cwctype>
#include <istream>
#include <ostream>
#include <sstream>

namespace korvid {

namespace {

int& First(FilterRange& r) { return std::get<0>(r); }
int& Last(FilterRange& r) { return std::get<1>(r); }
bool& Pass(FilterRange& r) { return std::get<2>(r); }

// A decimal number of at most 10 digits within 0 to kLastIdentifier.
bool ParseIdentifier(std::wstring const& token, int& value) {
    if (token.empty() || token.size() > 10)
        return false;
    long long v = 0;
    for (wchar_t c : token) {
        if (c < L'0' || c > L'9')
            return false;
        v = v * 10 + (c - L'0');
    }
    if (v > kLastIdentifier)
        return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

FilterList PassAll() { return {FilterRange{0, kLastIdentifier, true}}; }

FilterList NormaliseFilters(std::vector<FilterRange> ranges) {
    for (FilterRange& r : ranges)
        if (Last(r) < First(r))
            std::swap(First(r), Last(r));
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](FilterRange const& a, FilterRange const& b) { return std::get<0>(a) < std::get<0>(b); });
    FilterList list(ranges.begin(), ranges.end());
    if (list.empty())
        return PassAll();

    FilterRange& front = list.front();
    if (First(front) > 0 && !Pass(front))
        list.push_front(FilterRange{0, First(front) - 1, true});
    First(list.front()) = 0;
    FilterRange& back = list.back();
    if (Last(back) < kLastIdentifier && !Pass(back))
        list.push_back(FilterRange{Last(back) + 1, kLastIdentifier, true});
    Last(list.back()) = kLastIdentifier;

    // Overlaps: the earlier range wins.
    for (auto it = std::next(list.begin()); it != list.end();) {
        auto const before = std::prev(it);
        if (First(*it) <= Last(*before))
            it = list.erase(it);
        else
            ++it;
    }
    // The last range may have gone with an overlap: the end stays covered.
    if (Last(list.back()) < kLastIdentifier) {
        if (Pass(list.back()))
            Last(list.back()) = kLastIdentifier;
        else
            list.push_back(FilterRange{Last(list.back()) + 1, kLastIdentifier, true});
    }

    // Gaps.
    for (auto it = std::next(list.begin()); it != list.end();) {
        auto const before = std::prev(it);
        if (First(*it) <= Last(*before) + 1) {
            ++it;
            continue;
        }
        if (Pass(*before) && Pass(*it)) {
            Last(*before) = Last(*it);
            it = list.erase(it);
        } else if (Pass(*before)) {
            Last(*before) = First(*it) - 1;
            ++it;
        } else if (Pass(*it)) {
            First(*it) = Last(*before) + 1;
            ++it;
        } else {
            list.insert(it, FilterRange{Last(*before) + 1, First(*it) - 1, true});
            ++it;
        }
    }

    // Equal neighbours.
    for (auto it = std::next(list.begin()); it != list.end();) {
        auto const before = std::prev(it);
        if (Pass(*before) == Pass(*it)) {
            Last(*before) = Last(*it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    return list;
}

bool FilterLookup(std::vector<FilterRange> const& ranges, int id) {
    if (ranges.empty())
        return true;
    auto const it = std::lower_bound(ranges.begin(), ranges.end(), id,
                                     [](FilterRange const& r, int value) { return std::get<1>(r) < value; });
    return it != ranges.end() ? std::get<2>(*it) : std::get<2>(ranges.back());
}

bool ParseFilterLine(std::wstring const& text, FilterRange& range) {
    std::vector<std::wstring> tokens;
    std::wstring token;
    for (wchar_t c : text) {
        if (std::iswspace(static_cast<wint_t>(c))) {
            if (!token.empty())
                tokens.push_back(std::move(token));
            token.clear();
            if (tokens.size() > 3)
                return false;
        } else {
            token.push_back(c);
            if (token.size() > 10)
                return false;
        }
    }
    if (!token.empty())
        tokens.push_back(std::move(token));
    if (tokens.size() != 3)
        return false;
    int first = 0;
    int last = 0;
    if (!ParseIdentifier(tokens[0], first) || !ParseIdentifier(tokens[1], last))
        return false;
    if (tokens[2] != L"0" && tokens[2] != L"1")
        return false;
    range = FilterRange{first, last, tokens[2] == L"1"};
    return true;
}

std::wstring FilterLineText(FilterRange const& range) {
    return std::to_wstring(std::get<0>(range)) + L' ' + std::to_wstring(std::get<1>(range)) + L' ' +
           (std::get<2>(range) ? L'1' : L'0');
}

FilterList ReadFilterLines(std::vector<std::wstring> const& lines, CString const& key) {
    std::vector<FilterRange> ranges;
    ranges.reserve(std::min(lines.size(), kMaxFilterRanges));
    size_t number = 0;
    for (std::wstring const& line : lines) {
        ++number;
        if (ranges.size() == kMaxFilterRanges) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CAN filter list '%s': more than %u ranges; the lines from %u on are left out.\n",
                          key.GetString(), static_cast<unsigned>(kMaxFilterRanges), static_cast<unsigned>(number));
            break;
        }
        FilterRange range;
        if (ParseFilterLine(line, range))
            ranges.push_back(range);
        else
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CAN filter list '%s', line %u: not 'first last pass' (identifiers 0 to %d, pass 0 "
                          L"or 1); the line is left out.\n",
                          key.GetString(), static_cast<unsigned>(number), kLastIdentifier);
    }
    return NormaliseFilters(std::move(ranges));
}

std::wistream& operator>>(std::wistream& in, FilterLine& line) {
    std::getline(in, line.text);
    return in;
}

std::wostream& operator<<(std::wostream& out, FilterLine const& line) { return out << line.text; }

}  // namespace korvid
