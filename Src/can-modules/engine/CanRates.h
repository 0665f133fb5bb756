#pragma once
// The source kinds and bus-rate tables of the CAN sources: value, text shown and the bytes per
// second a source reserves on its bus.

#include <cstddef>

namespace korvid {

struct RateEntry {
    int value;
    wchar_t const* text;
    unsigned bytesPerSecond;
};

inline constexpr RateEntry kClassicRates[] = {
    {-1, L"1M", 125000}, {-2, L"500k", 62500}, {-3, L"250k", 31250}, {-4, L"125k", 15625}, {-5, L"100k", 12500},
    {-8, L"83k", 10416}, {-6, L"62k", 7812},   {-7, L"50k", 6250},   {-9, L"10k", 1250},
};
inline constexpr RateEntry kArbitrationRates[] = {{-1001, L"1M", 125000}, {-1000, L"500k", 62500}};
inline constexpr RateEntry kDataRates[] = {
    {-1004, L"8M", 1000000}, {-1003, L"4M", 500000}, {-1002, L"2M", 250000}, {-1001, L"1M", 125000}};

inline constexpr wchar_t const* kSourceTypes[] = {L"Standard CAN Source", L"CAN Vehicle Simulation", L"CAN Sequencer"};
inline constexpr int kSourceTypeCount = 3;

// The bytes per second of a rate in a table, 0 for a value not in it.
template <size_t N>
constexpr unsigned BytesPerSecond(RateEntry const (&table)[N], int value) {
    for (RateEntry const& entry : table)
        if (entry.value == value)
            return entry.bytesPerSecond;
    return 0;
}

}  // namespace korvid
