#pragma once
// Collections of visualisation items of one kind in a reusing pool, with ranges across the items
// and, for vectors and polygons, statistics across all curves on a common grid of x intervals.

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>
#include "Sibrant/SibrantExport.h"

// Owns the items of one collection; released items stay allocated for reuse.
template <class T>
class CSimpleReservoir {
public:
    static constexpr unsigned kInitialCapacity = 16;

    CSimpleReservoir() : m_items(kInitialCapacity) {}

    unsigned Count() const { return m_count; }
    unsigned Capacity() const { return static_cast<unsigned>(m_items.size()); }
    T* GetAt(unsigned i) const { return m_items[i].get(); }

    T* Acquire() {
        if (m_count == m_items.size())
            m_items.resize(2 * m_items.size());
        if (m_items[m_count] == nullptr)
            m_items[m_count] = std::make_unique<T>();
        return m_items[m_count++].get();
    }

    // The item goes back to the pool; the last item in use takes its position.
    bool Release(T const* item) {
        if (m_count == 0)
            return false;
        unsigned const last = --m_count;
        if (m_items[last].get() == item)
            return true;
        for (unsigned i = 0; i < last; ++i) {
            if (m_items[i].get() == item) {
                std::swap(m_items[i], m_items[last]);
                return true;
            }
        }
        ++m_count;
        return false;
    }

    void Clear() { m_count = 0; }

private:
    std::vector<std::unique_ptr<T>> m_items;
    unsigned m_count = 0;
};

class SIBRANT_EXPORT CVisDataItemCollection_Base {
public:
    using Range_t = CVisDataItem::Range_t;
    using Dataaxis = CVisDataItem::Dataaxis;

    CVisDataItemCollection_Base() = default;
    CVisDataItemCollection_Base(CVisDataItemCollection_Base const& other);
    CVisDataItemCollection_Base& operator=(CVisDataItemCollection_Base const& other);
    virtual ~CVisDataItemCollection_Base();

    virtual int DataType() const = 0;
    virtual bool DtIsVector() const { return DataType() == CVisDataItem::dtVector; }
    virtual bool DtIsPolygon() const { return DataType() == CVisDataItem::dtPolygon; }
    virtual bool DtIsArray() const { return DataType() == CVisDataItem::dtArray; }
    virtual void Empty() = 0;
    virtual bool IsEmpty() const = 0;
    virtual unsigned Count() const = 0;
    // The covering range of the items on an axis; (0, 1) when empty.
    virtual Range_t MaxRange(Dataaxis axis) const = 0;
    // The common range; (0, 1) when empty, inverted when the items do not overlap.
    virtual Range_t MinRange(Dataaxis axis) const = 0;
    virtual bool MinMaxRange(Range_t& inner, Range_t& outer, Dataaxis axis) const = 0;
    // (mean, standard deviation) of the items' values at x.
    virtual Range_t CalcMeanStddev(float x) const = 0;
    virtual bool CalcOverallMean(float& x, float& y) const;
    // No item holds a value (or, for vectors, an x range end) that is NaN or infinite; false for
    // the kinds without such a check.
    virtual bool ValuesFinite() const { return false; }
    virtual bool CalcMinMaxVectors(CVisDataVector& lower, CVisDataVector& upper, float interval) const;
    virtual bool CalcMeanStddevVectors(CVisDataVector& mean, CVisDataVector& stddev, float interval) const;
    virtual bool CalcMaximumPolygon(CVisDataPolygon& polygon, float interval) const;
    virtual bool CalcRegressionPolygon(CVisDataPolygon& polygon, float interval) const;

    bool GetCalcIntervalMean() const { return m_calcIntervalMean; }
    void SetCalcIntervalMean(bool mean) { m_calcIntervalMean = mean; }

    // The line slope * x + intercept at the boundaries of the grid.
    bool ConstructLinearPolygon(CVisDataPolygon& polygon, float interval, float intercept, float slope) const;

    // The work vectors of the last statistics call (0 to 3) and the counts per interval.
    CVisDataVector const& WorkVector(unsigned i) const { return m_work[i]; }
    CVisDataIntVector const& CountVector() const { return m_count; }

protected:
    // One curve's samples in one grid interval: values (and x positions) with a stride.
    struct Span {
        float const* y;
        float const* x;  // null for vectors: sample i of the item lies at x = i * dx + x0
        unsigned count;
        unsigned stride;
        float x0;
        float dx;
        unsigned first;  // vectors: the item's index of y[0]
    };

    // Lays the grid of x intervals over the covering X range onto the work vectors.
    bool HilfsvektorenVorbereiten(float interval) const;
    void RegressionsPolygonBauen(CVisDataPolygon& polygon) const;
    // Calls visit(j, span) for every item and every interval j it reaches.
    virtual void VisitIntervals(void (*visit)(void*, unsigned, Span const&), void* context) const;
    template <class F>
    void ForEachInterval(F&& f) const {
        VisitIntervals([](void* c, unsigned j, Span const& s) { (*static_cast<F*>(c))(j, s); }, &f);
    }
    // The value a span gives its interval: mean or maximum.
    float IntervalValue(Span const& span) const;
    // Fills gaps between reached intervals: combine(left, right).
    template <class F>
    void FillGaps(CVisDataVector& vector, F combine) const {
        for (unsigned j = 1; j + 1 < m_count.DLen(); ++j)
            if (m_count[j] == 0)
                vector.SetAt(j, combine(vector[j - 1], vector[j + 1]));
    }
    bool MinMaxEnvelopes(float interval) const;
    bool MeanStddevCurves(CVisDataVector& mean, CVisDataVector& stddev, float interval) const;
    bool EnvelopeCurves(CVisDataVector& lower, CVisDataVector& upper, float interval) const;
    bool Regression(CVisDataPolygon& polygon, float interval) const;
    // Points at the grid boundaries x_0 ... x_n (x advanced by the width): value(k, x_k).
    template <class F>
    void BoundaryPolygon(CVisDataPolygon& polygon, unsigned n, float width, F value) const {
        polygon.StartPolygon(n + 1);
        float x = m_start;
        for (unsigned k = 0; k <= n; ++k, x += width)
            polygon.AddPoint(x, value(k, x));
        polygon.PolygonCompleted(1);
    }

    bool m_calcIntervalMean = true;
    mutable CVisDataVector m_work[4];
    mutable CVisDataIntVector m_count;
    mutable float m_start = 0.0f;
    mutable float m_width = 1.0f;
};

template <class T>
class CVisDataItemCollection : public CVisDataItemCollection_Base {
public:
    CVisDataItemCollection() = default;
    // A copy holds deep copies of the items in use in its own pool.
    CVisDataItemCollection(CVisDataItemCollection const& other) : CVisDataItemCollection_Base(other) {
        CopyItems(other);
    }
    CVisDataItemCollection& operator=(CVisDataItemCollection const& other) {
        if (this != &other) {
            CVisDataItemCollection_Base::operator=(other);
            CopyItems(other);
        }
        return *this;
    }

    T* NewObject(T const* source) {
        T* item = m_pool.Acquire();
        if (source != nullptr)
            *item = *source;
        else
            item->Reset();
        return item;
    }
    void ReturnObject(T const* item) { m_pool.Release(item); }
    T* FindObject(int id) { return const_cast<T*>(std::as_const(*this).FindObject(id)); }
    T const* FindObject(int id) const {
        for (unsigned i = 0; i < m_pool.Count(); ++i)
            if (m_pool.GetAt(i)->ItemId() == id)
                return m_pool.GetAt(i);
        return nullptr;
    }
    T& operator[](unsigned i) { return *m_pool.GetAt(i); }
    T const& operator[](unsigned i) const { return *m_pool.GetAt(i); }
    unsigned Count() const override { return m_pool.Count(); }
    bool IsEmpty() const override { return m_pool.Count() == 0; }
    void Empty() override { m_pool.Clear(); }
    CSimpleReservoir<T>& TheReservoir() { return m_pool; }

    Range_t MaxRange(Dataaxis axis) const override { return CombinedRange(axis, true); }
    Range_t MinRange(Dataaxis axis) const override { return CombinedRange(axis, false); }
    bool MinMaxRange(Range_t& inner, Range_t& outer, Dataaxis axis) const override {
        if (IsEmpty())
            return false;
        inner = MinRange(axis);
        outer = MaxRange(axis);
        return inner.second > inner.first;
    }
    Range_t CalcMeanStddev(float x) const override {
        if (IsEmpty())
            return Range_t(0.0f, 0.0f);
        if (Count() == 1)
            return Range_t((*this)[0].GetValue(x), 0.0f);
        float sum = 0.0f;
        float squares = 0.0f;
        for (unsigned i = 0; i < Count(); ++i) {
            float const v = (*this)[i].GetValue(x);
            sum += v;
            squares += v * v;
        }
        float const n = static_cast<float>(Count());
        float const mean = sum / n;
        return Range_t(mean, std::sqrt(std::max(0.0f, squares / n - mean * mean)));
    }

private:
    // The covering range (smallest low end, largest high end) or the common one.
    Range_t CombinedRange(Dataaxis axis, bool covering) const {
        if (IsEmpty())
            return Range_t(0.0f, 1.0f);
        Range_t range = (*this)[0].Range(axis);
        for (unsigned i = 1; i < Count(); ++i) {
            Range_t const& other = (*this)[i].Range(axis);
            range.first = covering ? std::min(range.first, other.first) : std::max(range.first, other.first);
            range.second = covering ? std::max(range.second, other.second) : std::min(range.second, other.second);
        }
        return range;
    }

    void CopyItems(CVisDataItemCollection const& other) {
        m_pool.Clear();
        for (unsigned i = 0; i < other.Count(); ++i)
            NewObject(&other[i]);
    }

    CSimpleReservoir<T> m_pool;
};

class SIBRANT_EXPORT CVisDataVectorCollection : public CVisDataItemCollection<CVisDataVector> {
public:
    int DataType() const override { return CVisDataItem::dtVector; }
    bool ValuesFinite() const override;
    bool CalcOverallMean(float& x, float& y) const override;
    bool CalcMinMaxVectors(CVisDataVector& lower, CVisDataVector& upper, float interval) const override;
    bool CalcMeanStddevVectors(CVisDataVector& mean, CVisDataVector& stddev, float interval) const override;
    bool CalcMaximumPolygon(CVisDataPolygon& polygon, float interval) const override;
    bool CalcRegressionPolygon(CVisDataPolygon& polygon, float interval) const override;

protected:
    bool CalcInternalMinMaxVectors(float interval) const { return MinMaxEnvelopes(interval); }
    void VisitIntervals(void (*visit)(void*, unsigned, Span const&), void* context) const override;
};

class SIBRANT_EXPORT CVisDataPolygonCollection : public CVisDataItemCollection<CVisDataPolygon> {
public:
    int DataType() const override { return CVisDataItem::dtPolygon; }
    bool ValuesFinite() const override;
    bool CalcOverallMean(float& x, float& y) const override;
    bool CalcMinMaxVectors(CVisDataVector& lower, CVisDataVector& upper, float interval) const override;
    bool CalcMeanStddevVectors(CVisDataVector& mean, CVisDataVector& stddev, float interval) const override;
    bool CalcMaximumPolygon(CVisDataPolygon& polygon, float interval) const override;
    bool CalcRegressionPolygon(CVisDataPolygon& polygon, float interval) const override;

protected:
    void VisitIntervals(void (*visit)(void*, unsigned, Span const&), void* context) const override;
};

class SIBRANT_EXPORT CVisDataArrayCollection : public CVisDataItemCollection<CVisDataArray> {
public:
    int DataType() const override { return CVisDataItem::dtArray; }
};

class SIBRANT_EXPORT CVisDataGridCollection : public CVisDataItemCollection<CVisDataGrid> {
public:
    int DataType() const override { return CVisDataItem::dtGrid; }
};
