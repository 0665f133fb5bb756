#pragma once
// Polygon items: (x, y) points at arbitrary x, stored as float pairs in the raw buffer, with
// interpolation, look-up by x and simplification.

#include "Sibrant/VisDataVector.h"

#include <cstdint>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CVisDataPolygon : public CVisDataItem {
    DECLARE_DYNAMIC(CVisDataPolygon)

public:
    // One search result: a measure and a point index.
    struct Entry {
        float measure = 0.0f;
        uint32_t index = 0;
    };

    CVisDataPolygon();
    CVisDataPolygon(CVisDataPolygon const& other);
    CVisDataPolygon& operator=(CVisDataPolygon const& other);
    CVisDataPolygon& operator=(CVisDataVector const& vector);
    ~CVisDataPolygon() override;

    void Reset() override;
    bool IsValid() const override { return m_points != 0; }
    void CalcRange(Dataaxis axis) override;
    void CalcYRangePos(Range_t& positions) const override;
    float GetValue(float x) const override;
    CVisDataItem& AddOffset(float value, Dataaxis axis) override;
    CVisDataItem& MultFactor(float value, Dataaxis axis) override;

    unsigned NPoints() const { return m_points; }
    float Point(unsigned i) const { return FData()[2 * i]; }
    float Value(unsigned i) const { return FData()[2 * i + 1]; }

    void StartPolygon(unsigned count);
    void AddPoint(float x, float y);
    void SetValue(unsigned i, float y);
    void MovePoint(unsigned i, float x, float y);
    void DeletePoint(unsigned i);
    // Order 1 ascending x, 2 descending, else kept; then the X and Y ranges.
    void PolygonCompleted(int order);
    void CopyPolygonPoints(CVisDataPolygon const& other);

    unsigned GetIndex(float x) const;
    unsigned GetIndexInterval(float a, float b, unsigned& first, unsigned& last) const;

    CVisDataPolygon& AbsValue();
    CVisDataPolygon& ClipppingMinMax(float a, float b);
    CVisDataPolygon& ClipppingCenter(float a, float b);

    bool PolygonTidy(float tolerance, int order);
    bool ReduceStraightLines(double angle, unsigned maxRun);
    bool ReduceComplexity(unsigned target, int order);
    unsigned NearestNeighbour(float* distance) const;
    unsigned NearestNeighbours(Entry* entries, unsigned count) const;
    unsigned BestStraightLine(float* detour) const;
    unsigned BestStraightLines(Entry* entries, unsigned count) const;

private:
    unsigned FirstNotBelow(float x) const;
    void SortPoints(bool descending);
    float SquaredDistance(unsigned k) const;
    float Detour(unsigned k) const;
    // Fills up to count entries from measure(k) for k in [first, end), keeps the smallest ones.
    // The k in [first, end) of the smallest measure (the first on ties); its measure into value.
    template <class Measure>
    static unsigned Smallest(unsigned first, unsigned end, float* value, Measure measure);
    template <class Measure>
    static unsigned SmallestEntries(Entry* entries, unsigned count, unsigned first, unsigned end, Measure measure);

    uint32_t m_points = 0;
};
