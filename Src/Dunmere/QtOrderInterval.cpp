#include "Dunmere/QtOrderInterval.h"

#include <cmath>

namespace {

using Definition = QVSpecIntervalEntry::Definition;

float Position(const Definition& p, float baseOrder, float ratio, float factor, float lineSpacing) {
    return ((p.harmonic() * baseOrder + p.modulation()) * ratio + p.order()) * factor + p.frequency() +
           static_cast<float>(p.lines()) * lineSpacing;
}

// Rounds half up; a line beyond the 32-bit range stays at its largest value.
uint32_t Line(float frequency, float lineSpacing) {
    const float line = frequency / lineSpacing + 0.5f;
    return line < 4294967296.0f ? static_cast<uint32_t>(line) : UINT32_MAX;
}

}  // namespace

void CQtSpecInterval::LoadTransformParams(int mode, int location, int assembly) {
    mode = CQtParamInstance::VirtMode2BaseMode(mode);
    if (mode == m_mode && location == m_location && assembly == m_assembly)
        return;
    m_mode = mode;
    m_location = location;
    m_assembly = assembly;
    m_ratio = std::fabs(m_instance->FrequencyRatioToGeneratingRotor(mode, location, assembly));
    m_baseOrder = m_instance->BaseOrder(mode, assembly);
}

CQtSpecInterval::index_range_result_t CQtSpecInterval::FrequencyRange(const QVSpecIntervalEntry& entry,
                                                                      float lineSpacing, float speed, float& start,
                                                                      float& stop) const {
    const Definition& lower = entry.lower();
    const Definition& upper = entry.upper();
    const bool harmonic = lower.harmonic() != 0.0f || upper.harmonic() != 0.0f;
    if (harmonic && m_baseOrder == 0.0f)
        return range_no_base_order;
    if ((harmonic || lower.modulation() != 0.0f || upper.modulation() != 0.0f) && m_ratio == 0.0f)
        return range_no_ratio;
    // Only an interval that mixes Hz and orders is computed in Hz.
    const float factor = entry.domain() == QVSpecIntervalEntry::domainBoth ? speed : 1.0f;
    start = Position(lower, m_baseOrder, m_ratio, factor, lineSpacing);
    stop = Position(upper, m_baseOrder, m_ratio, factor, lineSpacing);
    if (!std::isfinite(start) || !std::isfinite(stop))
        return range_invalid;
    return start < 0.0f || stop < 0.0f || start > stop ? range_invalid : range_ok;
}

CQtSpecInterval::index_range_result_t CQtSpecInterval::IndexRange(const QVSpecIntervalEntry& entry,
                                                                  IndexInterval& result, unsigned lines,
                                                                  float lineSpacing, float speed) const {
    if (!(lineSpacing > 0.0f) || lines == 0)
        return range_invalid;
    IndexInterval range;
    if (const auto status = FrequencyRange(entry, lineSpacing, speed, range.startFrequency, range.stopFrequency);
        status != range_ok)
        return status;
    range.startLine = Line(range.startFrequency, lineSpacing);
    range.stopLine = Line(range.stopFrequency, lineSpacing);
    const uint32_t last = lines - 1;
    if (range.startLine > last)
        return range_beyond_spectrum;
    if (range.stopLine > last) {
        range.stopLine = last;
        range.stopFrequency = static_cast<float>(last) * lineSpacing;
    }
    result = range;
    return range_ok;
}

unsigned CQtSpecInterval::InvertIndexIntervalCollection(std::vector<IndexInterval>& ranges) {
    if (ranges.size() <= 1)
        return static_cast<unsigned>(ranges.size());
    size_t current = 0;
    bool alive = true;  // false once a cut covered the whole current piece
    for (size_t i = 1; i < ranges.size(); ++i) {
        const IndexInterval cut = ranges[i];
        if (!alive)
            break;
        IndexInterval& piece = ranges[current];
        const bool head = piece.startLine < cut.startLine;
        const bool tail = piece.stopLine > cut.stopLine;
        const bool overlaps = cut.startLine <= piece.stopLine && cut.stopLine >= piece.startLine;
        if (!overlaps)
            continue;
        if (!head && !tail) {
            // The cut covers the piece whole: nothing of it is left.
            alive = false;
            continue;
        }
        if (head && tail) {
            ranges[current + 1] = piece;
            IndexInterval& first = ranges[current];
            first.stopLine = cut.startLine - 1;
            first.stopFrequency = cut.startFrequency;
            ++current;
            ranges[current].startLine = cut.stopLine + 1;
            ranges[current].startFrequency = cut.stopFrequency;
        } else if (head) {
            piece.stopLine = cut.startLine - 1;
            piece.stopFrequency = cut.startFrequency;
        } else {
            piece.startLine = cut.stopLine + 1;
            piece.startFrequency = cut.stopFrequency;
        }
    }
    ranges.resize(alive ? current + 1 : current);
    return static_cast<unsigned>(ranges.size());
}
