/*
 * Keeps the samples in the float buffer of the CSignal base and adds the X axis as two ends only,
 * m_xMin and m_xMax, so a sample's position follows from its index and is not stored with it. The
 * arithmetic operators work on the curve in place and hand back a reference, so calls can be
 * chained; ForEach and ForEachWith supply the loops for such changes. Reading is split in two:
 * ReadCurveSection fills a CurveSection without a curve at hand, and TakeCurveSection then hands
 * that section to a curve.
 */
#pragma once
// The older equidistant curve: n float values over an evenly divided X range.

#include "Sibrant/SigRaw.h"

#include <algorithm>
#include <vector>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CSigCurve : public CSignal {
    DECLARE_DYNCREATE(CSigCurve)
public:
    CSigCurve();
    explicit CSigCurve(unsigned n);
    CSigCurve(CSigCurve const& o, bool deepCopyExtName = true);
    CSigCurve& operator=(CSigCurve const& o);

    void CopyData(CSigCurve const& o);
    void MakeSameSize(CSigCurve const& o);
    void Append(CSigCurve const& o);
    virtual void Reset();

    float* FData() { return FloatData(); }
    float const* FData() const { return FloatData(); }
    // No range check here or in SetAt: the caller keeps the index below DLen().
    float operator[](int i) const { return FloatData()[i]; }
    void SetAt(unsigned i, float v) { FloatData()[i] = v; }
    int GetIndexFromY(float y) const;

    float XMin() const { return m_xMin; }
    float XMax() const { return m_xMax; }
    // Relabels the axis only. The samples keep their values and indices, and the two ends are
    // stored as given, without being put in order.
    void SetXMinMax(float lo, float hi) {
        m_xMin = lo;
        m_xMax = hi;
    }
    float ScaleFactor() const { return m_scale; }
    void SetScaleFactor(float f) { m_scale = f; }
    int FileCompression() const { return m_compression; }
    void SetFileCompression(int mode) { m_compression = mode; }

    float XDelta() const;
    float GetPoint(int i) const;
    int GetIndexA(float x) const;
    unsigned GetIndex(float x) const;
    // The int is an X position, not a sample index: GetIndex(3) looks up the sample at X = 3.0.
    unsigned GetIndex(int i) const { return GetIndex(static_cast<float>(i)); }
    bool GetIndexValidate(float x, int& i) const;
    bool FitTogether(CSigCurve const* o) const;

    bool IsInRange(float x) const override;
    void GetXRange(float& lo, float& hi) const override;
    void GetYRange(float& lo, float& hi) const override;
    void YMinMax(float& lo, float& hi) const { GetYRange(lo, hi); }
    void GetYRangeX(float& lo, float& hi, float x1, float x2) const override;
    void GetYRangeXI(float& lo, float& hi, unsigned i1, unsigned i2) const override;
    Range YRange() const override;
    float GetValue(float x) const override;
    float PointDistance(float x, float y, unsigned* index) const override;

    CSigCurve& operator=(float c);
    CSigCurve& operator+=(float c);
    CSigCurve& operator-=(float c);
    CSigCurve& operator*=(float c);
    CSigCurve& operator/=(float c);
    CSigCurve& operator+=(CSigCurve const& o);
    CSigCurve& operator-=(CSigCurve const& o);
    CSigCurve& AddWithWeight(CSigCurve const& o, float g);
    CSigCurve& AddSquared(CSigCurve const& o, float g);
    CSigCurve& SubtractSquared(CSigCurve const& o);
    CSigCurve& Min(CSigCurve const& o);
    CSigCurve& Max(CSigCurve const& o);
    CSigCurve& Square();
    CSigCurve& SquareRoot();
    CSigCurve& Log(float ref);
    CSigCurve& MirrorY();
    CSigCurve& MirrorX();
    void Abs() override;
    void Clip(float c, bool upper) override;
    // Add and Scale make the constant operators reachable through a CSignal pointer or reference.
    void Add(float c) override { *this += c; }
    void Scale(float c) override { *this *= c; }

    void CutLeft(float x) override;
    void CutRight(float x) override;
    void CutLR(float a, float b) override;
    // Both cuts are made at X = 0; the sign of the sample values plays no part.
    void CutNegative() { CutLeft(0); }
    void CutPositive() { CutRight(0); }
    // Moves the curve's window over the X axis; 0 when refused.
    int Resize(float& from, float& to);
    using CSignal::Resize;

    bool WriteToFile(CFile& file, unsigned version) const override;
    bool ReadFromFile(CFile& file, unsigned version) override;

protected:
    // The data section, read but not yet taken over.
    struct CurveSection {
        SignalSection signal;
        int mode = 0;
        float xMin = 0;
        float xMax = 1;
        std::vector<float> values;
    };

    void Append(CSignal const& o) override;
    void InitHeader() override;
    void InitHeader(CSigCurve const& o, bool deepCopyExtName);
    // Static, so a section that breaks off halfway has no curve it could leave half changed.
    static bool ReadCurveSection(CFile& file, unsigned version, CurveSection& out);
    // False when no buffer could be had (the curve then stays as it was).
    bool TakeCurveSection(CurveSection const& section);

    // Applies f to every value (and the paired value of o over the common indices).
    template <class F>
    CSigCurve& ForEach(F f) {
        float* v = FData();
        for (unsigned i = 0; i < DLen(); ++i)
            v[i] = f(v[i]);
        return *this;
    }
    template <class F>
    CSigCurve& ForEachWith(CSigCurve const& o, F f) {
        float* v = FData();
        float const* w = o.FData();
        // Samples are paired by index, not by X position; the axis ends of o are not compared.
        // With 100 values here and 80 in o, the last 20 stay as they are.
        unsigned n = std::min(DLen(), o.DLen());
        for (unsigned i = 0; i < n; ++i)
            v[i] = f(v[i], w[i]);
        return *this;
    }

private:
    void InitCurveHeader();

    // The defaults give the range 0 to 1, the same as an unread CurveSection.
    float m_xMin = 0;
    float m_xMax = 1;
    float m_scale = 1;
    int m_compression = 1;
};
