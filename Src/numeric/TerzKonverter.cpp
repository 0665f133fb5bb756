#include "numeric/TerzKonverter.h"

#include <cmath>
#include <iterator>

namespace numeric {

namespace {

// 27.5 * 2^(k/3) Hz rounded to three decimals; edges 8, 25 and 32 keep the values stored with
// earlier results.
constexpr float kThirdEdges[] = {
    27.5f,     34.648f,    43.654f,    55.0f,     69.296f,    87.307f,    110.0f,     138.591f,  174.604f,   220.0f,
    277.183f,  349.228f,   440.0f,     554.365f,  698.456f,   880.0f,     1108.731f,  1396.913f, 1760.0f,    2217.461f,
    2793.826f, 3520.0f,    4434.922f,  5587.652f, 7040.0f,    8869.845f,  11175.303f, 14080.0f,  17739.688f, 22350.607f,
    28160.0f,  35479.377f, 44701.219f, 56320.0f,  70958.754f, 89402.427f, 112640.0f,
};

// 27.5 * 2^((2b - 1)/6) Hz, centre 21 as stored with earlier results; entry 0 is never returned.
constexpr float kThirdCentres[] = {
    12.25f,     30.868f,    38.891f,    48.999f,    61.735f,     77.782f,    97.999f,    123.471f,
    155.563f,   195.998f,   246.942f,   311.127f,   391.995f,    493.883f,   622.254f,   783.991f,
    987.767f,   1244.508f,  1567.982f,  1975.533f,  2489.016f,   3322.438f,  3951.066f,  4978.032f,
    6271.927f,  7902.133f,  9956.063f,  12543.854f, 15804.266f,  19912.127f, 25087.708f, 31608.531f,
    39824.254f, 50175.416f, 63217.063f, 79648.508f, 100350.832f,
};

constexpr float kOctaveEdges[] = {
    27.5f, 55.0f, 110.0f, 220.0f, 440.0f, 880.0f, 1760.0f, 3520.0f, 7040.0f, 14080.0f, 28160.0f, 56320.0f, 112640.0f,
};

constexpr float kOctaveCentres[] = {
    12.25f,    38.891f,   77.782f,   155.563f,   311.127f,   622.254f,   1244.508f,
    2489.016f, 4978.032f, 9956.063f, 19912.127f, 39824.254f, 79648.508f,
};

// 27.5 * 2^(k/12) Hz rounded to three decimals.
constexpr float kSemitoneEdges[] = {
    27.5f,      29.135f,    30.868f,    32.703f,    34.648f,    36.708f,    38.891f,    41.203f,     43.654f,
    46.249f,    48.999f,    51.913f,    55.0f,      58.27f,     61.735f,    65.406f,    69.296f,     73.416f,
    77.782f,    82.407f,    87.307f,    92.499f,    97.999f,    103.826f,   110.0f,     116.541f,    123.471f,
    130.813f,   138.591f,   146.832f,   155.563f,   164.814f,   174.614f,   184.997f,   195.998f,    207.652f,
    220.0f,     233.082f,   246.942f,   261.626f,   277.183f,   293.665f,   311.127f,   329.628f,    349.228f,
    369.994f,   391.995f,   415.305f,   440.0f,     466.164f,   493.883f,   523.251f,   554.365f,    587.33f,
    622.254f,   659.255f,   698.456f,   739.989f,   783.991f,   830.609f,   880.0f,     932.328f,    987.767f,
    1046.502f,  1108.731f,  1174.659f,  1244.508f,  1318.51f,   1396.913f,  1479.978f,  1567.982f,   1661.219f,
    1760.0f,    1864.655f,  1975.533f,  2093.005f,  2217.461f,  2349.318f,  2489.016f,  2637.02f,    2793.826f,
    2959.955f,  3135.963f,  3322.438f,  3520.0f,    3729.31f,   3951.066f,  4186.009f,  4434.922f,   4698.636f,
    4978.032f,  5274.041f,  5587.652f,  5919.911f,  6271.927f,  6644.875f,  7040.0f,    7458.62f,    7902.133f,
    8372.018f,  8869.844f,  9397.273f,  9956.063f,  10548.082f, 11175.303f, 11839.822f, 12543.854f,  13289.75f,
    14080.0f,   14917.24f,  15804.266f, 16744.036f, 17739.688f, 18794.545f, 19912.127f, 21096.164f,  22350.607f,
    23679.643f, 25087.708f, 26579.501f, 28160.0f,   29834.481f, 31608.531f, 33488.072f, 35479.377f,  37589.09f,
    39824.254f, 42192.327f, 44701.214f, 47359.286f, 50175.416f, 53159.001f, 56320.0f,   59668.961f,  63217.063f,
    66976.145f, 70958.754f, 75178.181f, 79648.508f, 84384.655f, 89402.427f, 94718.572f, 100350.832f, 106318.003f,
    112640.0f,
};

// Critical bands after Zwicker, extended to the top of the other scales; each edge once.
constexpr float kBarkEdges[] = {
    20.0f,   100.0f,  200.0f,  300.0f,   400.0f,   510.0f,   630.0f,   770.0f,    920.0f,  1080.0f,
    1270.0f, 1480.0f, 1720.0f, 2000.0f,  2320.0f,  2700.0f,  3150.0f,  3700.0f,   4400.0f, 5300.0f,
    6400.0f, 7700.0f, 9500.0f, 12000.0f, 15500.0f, 20500.0f, 27000.0f, 112640.0f,
};

constexpr float kBarkCentres[] = {
    10.0f,   60.0f,   150.0f,  250.0f,   350.0f,   450.0f,   570.0f,   700.0f,   840.0f,  1000.0f,
    1170.0f, 1370.0f, 1600.0f, 1850.0f,  2150.0f,  2500.0f,  2900.0f,  3400.0f,  4000.0f, 4800.0f,
    5800.0f, 7000.0f, 8500.0f, 10500.0f, 13500.0f, 18000.0f, 23500.0f, 56000.0f,
};

static_assert(std::size(kThirdEdges) == 37 && std::size(kThirdCentres) == 37);
static_assert(std::size(kOctaveEdges) == 13 && std::size(kOctaveCentres) == 13);
static_assert(std::size(kSemitoneEdges) == 145);
static_assert(std::size(kBarkEdges) == 28 && std::size(kBarkCentres) == 28);

// Values that stand for a type outside 0 to 3.
constexpr float kUnknownStart = 112640.0f;
constexpr float kUnknownEnd = 225280.0f;
constexpr float kUnknownCentre = 159297.02f;

constexpr float kLowestFrequency = 20.0f;       // Hz; band numbers are 0 up to here
constexpr float kScaleBase = 27.5f;             // Hz; the musical scales start here
constexpr double kLevel = 0.23025850929940458;  // ln(10) / 10
constexpr double kEmptyEnergy = 1e-9;

struct Table {
    float const* edges;
    unsigned edgeCount;
    float const* centres;  // null: the mean of the band's edges
    unsigned centreCount;
};

template <size_t E, size_t C>
constexpr Table MakeTable(float const (&edges)[E], float const (&centres)[C]) {
    return {edges, unsigned(E), centres, unsigned(C)};
}

Table TableOf(int type) {
    switch (type) {
    case 1: return MakeTable(kOctaveEdges, kOctaveCentres);
    case 2: return {kSemitoneEdges, unsigned(std::size(kSemitoneEdges)), nullptr, 0};
    case 3: return MakeTable(kBarkEdges, kBarkCentres);
    default: return MakeTable(kThirdEdges, kThirdCentres);
    }
}

bool known(int type) { return type >= 0 && type <= 3; }

// Edge i, or the last edge beyond the table.
float edge(Table const& t, unsigned i) { return t.edges[i < t.edgeCount ? i : t.edgeCount - 1]; }

double SumOf(float const* lines, unsigned first, unsigned end, bool levels, float reference) {
    double sum = 0;
    if (levels) {
        for (unsigned j = first; j < end; ++j)
            sum += std::exp(kLevel * (double(lines[j]) - reference));
        return sum;
    }
    // Four partial sums, so that the additions do not wait on one another; each term is a float,
    // so the double sums round far below the float the band is given as.
    double part[4] = {0, 0, 0, 0};
    float const* p = lines + first;
    float const* const stop = lines + end;
    for (; stop - p >= 4; p += 4)
        for (size_t k = 0; k < 4; ++k)
            part[k] += double(p[k]);
    for (; p < stop; ++p)
        sum += double(*p);
    return sum + ((part[0] + part[1]) + (part[2] + part[3]));
}

// The first line from `from` on whose frequency (line j lies at j * spacing) is not below `edge`,
// or `count`. The guess from the quotient is corrected by the product itself, so that the line
// is the one a walk from `from` would stop at.
unsigned FirstLineFrom(unsigned from, unsigned count, float spacing, float edge) {
    auto below = [&](unsigned j) { return float(j) * spacing < edge; };
    if (!(spacing > 0) || !std::isfinite(spacing)) {
        unsigned j = from;
        while (j < count && below(j))
            ++j;
        return j;
    }
    double const guess = std::ceil(double(edge) / double(spacing));
    unsigned j = !(guess > double(from)) ? from : guess >= double(count) ? count : unsigned(guess);
    while (j > from && !below(j - 1))
        --j;
    while (j < count && below(j))
        ++j;
    return j;
}

float BandValue(double sum, bool levels, float reference) {
    if (!levels)
        return float(sum);
    if (!(sum > kEmptyEnergy))
        return 0;
    return float(std::log(sum) / kLevel + reference);
}

// Runs of empty bands between two bands with lines get the straight line between those two.
void FillGaps(float* bands, bool const* empty, unsigned bandCount) {
    unsigned b = 1;
    while (b < bandCount) {
        if (!empty[b]) {
            ++b;
            continue;
        }
        unsigned i = b;
        unsigned k = i;
        while (k < bandCount && empty[k])
            ++k;
        if (k == bandCount)
            return;
        float v = bands[i - 1];
        float w = bands[k];
        float steps = float(k - i + 1);
        for (unsigned m = 0; i + m < k; ++m)
            bands[i + m] = v + float(m + 1) * (w - v) / steps;
        b = k;
    }
}

}  // namespace

float CTerzKonverter::Freq2Terz(float frequency, int type) {
    if (!(frequency > kLowestFrequency))
        return 0;
    switch (type) {
    case 1: return std::log2(frequency / kScaleBase);
    case 2: return 12 * std::log2(frequency / kScaleBase);
    case 3: return 13 * std::atan(0.00076f * frequency) + 3.5f * std::atan((frequency / 7500) * (frequency / 7500));
    default: return 3 * std::log2(frequency / kScaleBase);
    }
}

unsigned CTerzKonverter::InTerz(float frequency, int type) {
    // The whole part is taken toward zero, so 20 to 27.5 Hz join band 1 like the frequencies below.
    float band = std::trunc(Freq2Terz(frequency, type));
    unsigned whole = band > 0 ? unsigned(band) : 0;
    return type == 3 ? whole : whole + 1;
}

unsigned CTerzKonverter::MaxBand(int type) {
    switch (type) {
    case 0:
    case 1:
    case 3: return TableOf(type).edgeCount;
    default: return unsigned(std::size(kSemitoneEdges));
    }
}

float CTerzKonverter::BandStart(unsigned band, int type) {
    if (band == 0)
        return 0;
    if (!known(type))
        return kUnknownStart;
    return edge(TableOf(type), band - 1);
}

float CTerzKonverter::BandEnd(unsigned band, int type) {
    if (!known(type))
        return kUnknownEnd;
    return edge(TableOf(type), band);
}

float CTerzKonverter::BandCenter(unsigned band, int type) {
    if (band == 0)
        return 0;
    if (!known(type))
        return kUnknownCentre;
    Table t = TableOf(type);
    if (!t.centres)
        return (edge(t, band - 1) + edge(t, band)) / 2;
    // Bands beyond the table keep the last centre, as they keep the last edge.
    return t.centres[band < t.centreCount ? band : t.centreCount - 1];
}

unsigned CTerzKonverter::TerzConversion(float* bands, float const* lines, unsigned lineCount, float lineSpacing,
                                        bool levels, int type) {
    if (lineCount == 0 || lineSpacing == 0)
        return 0;
    Table t = TableOf(type);
    bool empty[std::size(kSemitoneEdges)];
    float reference = lines[0];
    unsigned j = 0;
    unsigned b = 0;
    while (b < t.edgeCount && j < lineCount) {
        unsigned first = j;
        j = FirstLineFrom(j, lineCount, lineSpacing, t.edges[b]);
        empty[b] = j == first;
        bands[b] = empty[b] ? 0.0f : BandValue(SumOf(lines, first, j, levels, reference), levels, reference);
        ++b;
    }
    FillGaps(bands, empty, b);
    return b;
}

}  // namespace numeric
