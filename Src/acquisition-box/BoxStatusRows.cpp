// The rows of a box's status window.

#include "acquisition-box/BoxStatusRows.h"

#include "acquisition-box/FenwickStrings.h"

#include "Fundrel/Formatting.h"

#include <algorithm>
#include <cmath>

namespace fenwick {

namespace {

// How a supply value is judged. Both limits are exclusive; Above reads just the low limit and
// Below just the high one, so the unused limit in the table is 0. None means the value is shown
// without a verdict.
enum class Range {
    Within,
    NegatedWithin,
    Above,
    Below,
    None
};

// One supply row. The index selects the entry in the delivered and supply arrays of the status and
// is independent of the row order: U_ICP has index 3 but comes sixth.
struct Supply {
    int index;
    wchar_t const* name;
    Range range;
    double low;
    double high;
};

// In the order of the rows.
constexpr Supply kSupplies[] = {
    {0, L"Digital supply voltage U_3V3", Range::Within, 0.9 * 3.3, 1.1 * 3.3},
    {1, L"Digital supply voltage U_1V2", Range::Within, 0.9 * 1.2, 1.1 * 1.2},
    {2, L"Analog supply voltage U_A5V", Range::Within, 0.9 * 5, 1.1 * 5},
    {4, L"Analog supply voltage U_A2V7+", Range::Within, 0.9 * 2.7, 1.1 * 2.7},
    {5, L"Analog supply voltage U_A2V7-", Range::NegatedWithin, 0.9 * 2.7, 1.1 * 2.7},
    {3, L"Analog supply voltage U_ICP", Range::Within, 18.9, 26.95},
    {6, L"Analog supply voltage U_A12V+", Range::Within, 0.9 * 12, 1.1 * 12},
    {7, L"Analog supply voltage U_A12V-", Range::NegatedWithin, 0.9 * 12, 1.1 * 12},
    {8, L"Input supply voltage U_DCX", Range::None, 0, 0},
    {9, L"Input supply voltage U_in", Range::Above, 4.9, 0},
    {10, L"Input supply current I_in", Range::Below, 0, 1000},
};

// A value that is not finite is never good.
int SupplyImage(Supply const& supply, float value) {
    double const v = value;
    // Needed for the one-sided ranges: positive infinity would pass Above and negative infinity
    // would pass Below. A supply without a range is exempt and keeps StatusNone.
    if (supply.range != Range::None && !std::isfinite(v))
        return StatusBad;
    switch (supply.range) {
    case Range::Within: return v > supply.low && v < supply.high ? StatusGood : StatusBad;
    // The limits are stored as magnitudes, so the sign is turned first: -2.7 becomes 2.7 and lies
    // between 2.43 and 2.97, while +2.7 is bad.
    case Range::NegatedWithin: return -v > supply.low && -v < supply.high ? StatusGood : StatusBad;
    case Range::Above: return v > supply.low ? StatusGood : StatusBad;
    case Range::Below: return v < supply.high ? StatusGood : StatusBad;
    case Range::None: break;
    }
    return StatusNone;
}

// A set bit reports a fault: flags 0x10 make bit 4 bad and bits 0 to 3 good.
int FlagImage(uint8_t flags, int bit) { return (flags >> bit) & 1 ? StatusBad : StatusGood; }

}  // namespace

std::vector<StatusRow> BoxStatusRows(BoxStatus const& status) {
    std::vector<StatusRow> rows;
    CString count;
    count.Format(L"%d", status.moduleCount);
    CString temperature;
    // The byte is read as signed, so 0xF6 shows as -10 and not as 246.
    temperature.Format(L"%d", static_cast<int>(static_cast<int8_t>(status.statusByte)));
    struct Fixed {
        unsigned name;
        CString text;
    };
    Fixed const fixed[] = {{fenwick_text::StatusModuleCount, count},
                           {fenwick_text::StatusIcpChannels, L"n/a"},
                           {fenwick_text::StatusAdcSupply, L"n/a"},
                           {fenwick_text::StatusIcpSupply, L"n/a"},
                           {fenwick_text::StatusTemperature, temperature}};
    // The position in the fixed table is also the bit in powerFlags, so reordering the table would
    // give rows the wrong image. Temperature, for example, takes bit 4.
    for (int bit = 0; bit < 5; ++bit) {
        StatusRow row;
        row.name = FenwickLoadString(fixed[bit].name);
        row.text = fixed[bit].text;
        row.image = FlagImage(status.powerFlags, bit);
        rows.push_back(row);
    }
    for (Supply const& supply : kSupplies) {
        // A supply that was not delivered gets no row at all, so the number of rows varies and a
        // row's position does not identify its supply.
        if (!status.delivered[supply.index])
            continue;
        StatusRow row;
        row.name = supply.name;
        row.supply = true;
        row.value = status.supply[supply.index];
        row.image = SupplyImage(supply, row.value);
        rows.push_back(row);
    }
    return rows;
}

std::vector<StatusRow> SpdifStatusRows(SpdifStatus const& status) {
    std::vector<StatusRow> rows;
    auto add = [&](unsigned name, CString const& text, int image) {
        StatusRow row;
        row.name = FenwickLoadString(name);
        row.text = text;
        row.image = image;
        rows.push_back(row);
    };
    // Either of bits 0 and 2 is enough: 0x04 counts as unlocked, 0x02 as locked.
    bool const unlocked = (status.receiver & 0x05) != 0;
    add(fenwick_text::SpdifPll, unlocked ? L"not locked" : L"locked", unlocked ? StatusBad : StatusGood);
    // The six bits that have a text; the text and the image agree on them.
    CString errors;
    for (int bit = 0; bit < 6; ++bit) {
        if ((status.error >> bit & 1) == 0)
            continue;
        // The separator goes in front of each text but the first, so two errors give one bar and a
        // single error none.
        if (!errors.IsEmpty())
            errors += L" | ";
        errors += SupplyErrorText(bit);
    }
    add(fenwick_text::SpdifError, errors.IsEmpty() ? CString(L"OK") : errors,
        errors.IsEmpty() ? StatusGood : StatusBad);
    CString uptime;
    uptime.Format(L"%d", status.uptime);
    add(fenwick_text::SpdifUptime, uptime, StatusNone);
    // Both thresholds belong to the better class: 5.3 is good, 5.0 is amber. NaN fails both
    // comparisons and ends as bad.
    float const volts = status.voltage;
    add(fenwick_text::SpdifVoltage, Formatting::format(volts, 3, 6),
        volts >= 5.3f   ? StatusGood
        : volts >= 5.0f ? StatusAmber
                        : StatusBad);
    uint8_t const* id = status.identification;
    // A first byte of 0 suppresses the firmware row and the type row together. Bytes 2, 24 and 7
    // would read V2 (2024-7).
    if (id[0] != 0) {
        CString firmware;
        firmware.Format(L"V%u (20%u-%u)", unsigned{id[0]}, unsigned{id[1]}, unsigned{id[2]});
        add(fenwick_text::Firmware, firmware, StatusNone);
        CString type;
        type.Format(L"VAC%u-%u", unsigned{id[3]}, unsigned{id[4]});
        add(fenwick_text::DemuxType, type, StatusNone);
    }
    return rows;
}

LinearBar LinearEncoderBar(int value) {
    // Single precision, as the fraction of the largest 24-bit position.
    float const x = static_cast<float>(value) / static_cast<float>(0x7FFFFFFF >> 8);
    LinearBar bar;
    // Centres the bar at 50: 4194304 is about half of 8388607 and gives 25 + 50 = 75, its negative
    // gives 25. Values below the negative full scale stop at 0, while the shown percentage keeps
    // its sign and is not limited.
    bar.position = std::max(static_cast<int>(x * 50.0f) + 50, 0);
    bar.shown = static_cast<int>(x * 100.0f);
    return bar;
}

}  // namespace fenwick
