#pragma once
// CQtSpecInterval: the intervals of a spectral evaluation as frequency and line ranges of one
// measured quantity (test step, location, assembly), and the pieces of a spectrum outside a
// collection of ranges. Keeps one cached set of transform parameters; must not outlive the
// instance it was made on.

#include "Dunmere/QtParamInstance.h"

#include <cstdint>
#include <vector>
#include "Dunmere/DunmereExport.h"

class DUNMERE_EXPORT CQtSpecInterval {
public:
    struct IndexInterval {
        float startFrequency = 0.0f;
        float stopFrequency = 0.0f;
        uint32_t startLine = 0;  // inclusive
        uint32_t stopLine = 0;   // inclusive
    };

    enum index_range_result_t {
        range_ok = 0,
        range_beyond_spectrum = 1,
        range_no_base_order = 2,
        range_no_ratio = 3,
        range_invalid = 4
    };

    explicit CQtSpecInterval(const CQtParamInstance& instance) : m_instance(&instance) {}

    // Looks base order and ratio up unless the (base) mode, location and assembly are cached.
    void LoadTransformParams(int mode, int location, int assembly);
    float RatioAssembly2SpeedSrc() const { return m_ratio; }
    float BaseOrder() const { return m_baseOrder; }
    // Writes start and stop whenever the harmonic and ratio checks pass.
    index_range_result_t FrequencyRange(const QVSpecIntervalEntry& entry, float lineSpacing, float speed, float& start,
                                        float& stop) const;
    // The result is left unchanged on failure; the stop line is clipped to the spectrum.
    index_range_result_t IndexRange(const QVSpecIntervalEntry& entry, IndexInterval& result, unsigned lines,
                                    float lineSpacing, float speed) const;
    // Element 0 the whole range, then the cuts in ascending order: replaced by the pieces
    // outside every cut; returns their number.
    static unsigned InvertIndexIntervalCollection(std::vector<IndexInterval>& ranges);

private:
    const CQtParamInstance* m_instance;
    float m_baseOrder = 0.0f;
    float m_ratio = 0.0f;
    int m_mode = -1;
    int m_location = -1;
    int m_assembly = -1;
};
