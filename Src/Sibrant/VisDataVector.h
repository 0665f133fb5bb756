#pragma once
// Vector items: equidistant samples over X (sample i at X minimum + i * X step), as floats or as
// integers stored one per float slot.

#include "Sibrant/VisDataItem.h"
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CVisDataVector : public CVisDataItem {
    DECLARE_DYNAMIC(CVisDataVector)

public:
    CVisDataVector();
    CVisDataVector(CVisDataVector const& other);
    CVisDataVector& operator=(CVisDataVector const& other);
    ~CVisDataVector() override;

    void Reset() override;
    bool IsValid() const override { return m_length != 0 && m_xDelta != 0.0f; }
    void CalcRange(Dataaxis axis) override;
    void CalcYRangePos(Range_t& positions) const override;
    float GetValue(float x) const override;
    CVisDataItem& AddOffset(float value, Dataaxis axis) override;
    CVisDataItem& MultFactor(float value, Dataaxis axis) override;

    unsigned DLen() const { return m_length; }
    float XDelta() const { return m_xDelta; }
    float operator[](unsigned i) const { return FData()[i]; }
    void SetAt(unsigned i, float value) { FDataA()[i] = value; }

    bool Prepare(unsigned count);
    void CopyInfos(CVisDataVector const& other);
    using CVisDataItem::CopyInfos;
    bool CopyCurveData(float const* values, unsigned count);
    bool CopyCurve(float const* values, unsigned count, float xmin, float xstep);
    bool FormatCurve(unsigned count, float xmin, float xstep);
    void SetXMinMax(float a, float b);

    int GetIndexA(float x) const;
    unsigned GetIndex(float x) const;
    bool GetIndexValidate(float x, int& index) const;
    float GetPoint(unsigned i) const;

    CVisDataVector& SetZero();
    CVisDataVector& Square();
    CVisDataVector& SquareRoot();
    // Logarithm against ref (not 0): 20 / power * log10(s * ref^-power); the Y unit becomes log.
    CVisDataVector& Log(float ref);
    CVisDataVector& ClipppingMinMax(float a, float b);
    CVisDataVector& ClipppingCenter(float a, float b);
    bool AddVector(CVisDataVector const& other);

protected:
    explicit CVisDataVector(Datatype type);
    // Length 0 and false when the buffer cannot be had.
    bool TakeSamples(float const* values, unsigned count);
    void SetLength(unsigned length) { m_length = length; }
    template <class Sample>
    float InterpolatedValue(Sample const* samples, float x) const;

private:
    uint32_t m_length = 0;
    float m_xDelta = 1.0f;
};

class SIBRANT_EXPORT CVisDataIntVector : public CVisDataVector {
    DECLARE_DYNAMIC(CVisDataIntVector)

public:
    CVisDataIntVector();
    CVisDataIntVector(CVisDataIntVector const& other) = default;
    CVisDataIntVector& operator=(CVisDataIntVector const& other) = default;
    ~CVisDataIntVector() override;

    void CalcRange(Dataaxis axis) override;
    float GetValue(float x) const override;

    int const* IData() const { return reinterpret_cast<int const*>(FData()); }
    int* IData() { return reinterpret_cast<int*>(FDataA()); }
    int operator[](int i) const { return IData()[i]; }
    int operator[](unsigned i) const { return IData()[i]; }
    void SetAt(unsigned i, int value) { IData()[i] = value; }

    bool CopyCurveData(int const* values, unsigned count);
    bool CopyCurve(int const* values, unsigned count, float xmin, float xstep);
};
