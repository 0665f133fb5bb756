/*
 * Keeps a curve's window in two forms, an X range and an inclusive index range, next to a date and
 * an id. The window can be set from X values or from indexes, and IsValid judges it by the indexes
 * and the presence of data. Code that refills the data through the base class calls ResetVMinMax
 * afterwards, as the curve assistant does on import.
 */
#pragma once
// An equidistant curve with a valid window, a date on a third axis and a curve id.

#include "Sibrant/SigCurve.h"
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CSigCurveExt : public CSigCurve {
    DECLARE_DYNCREATE(CSigCurveExt)
public:
    CSigCurveExt();
    explicit CSigCurveExt(unsigned n);
    CSigCurveExt(CSigCurveExt const& o, bool deepCopyExtName = true);
    CSigCurveExt& operator=(CSigCurveExt const& o);
    CSigCurveExt& operator=(CSigCurve const& o);
    void MakeSameSize(CSigCurveExt const& o);
    void Reset() override;

    float VMin() const { return m_vMin; }
    float VMax() const { return m_vMax; }
    float& Date() { return m_date; }
    float Date() const { return m_date; }
    void Date(float d) { m_date = d; }
    int CurveId() const { return m_curveId; }
    void CurveId(int id) { m_curveId = id; }
    int IMin() const { return m_iMin; }
    int IMax() const { return m_iMax; }
    // Both ends count, so indexes 2 to 5 give 4, and the empty pair 0 and -1 gives 0.
    int ILen() const { return m_iMax - m_iMin + 1; }
    // The upper index is not compared with the data length here; WindowInData is the stricter
    // test.
    bool IsValid() const { return DLen() > 0 && m_iMax >= m_iMin; }
    // Passes a start index behind the end index, a pair that IsValid rejects whatever the data
    // length.
    void Invalidate() { SetVIMinMax(1, 0); }

    void SetVMinMax(float a, float b);
    void SetVIMinMax(int i1, int i2);
    void ResetVMinMax();
    void Expandieren(float a, float b);
    // The X bounds are passed on, not the indexes, because an index can mean another X on a curve
    // with a different start or spacing. o is dereferenced at once and must not be null.
    void Expandieren(CSigCurveExt const* o) { Expandieren(o->m_vMin, o->m_vMax); }
    void Schrumpfen(float a, float b);
    void Schrumpfen(CSigCurveExt const* o) { Schrumpfen(o->m_vMin, o->m_vMax); }
    int GetIndexV(float x) const;

    float GetValue(float x) const override;
    bool IsInRange(float x) const override;
    void GetXRange(float& lo, float& hi) const override;
    void GetYRange(float& lo, float& hi) const override;
    void GetYRangeX(float& lo, float& hi, float x1, float x2) const override;
    using CSigCurve::GetYRangeXI;
    // Respects the window.
    virtual void GetYRangeXI(float& lo, float& hi, int i1, int i2) const;
    float PointDistance(float x, float y, unsigned* index) const override;
    float AbschnittSumme(float a, float b, bool dB) const;

    CSigCurveExt& operator=(float c);
    CSigCurveExt& operator+=(float c);
    CSigCurveExt& operator+=(CSigCurve const& o);
    CSigCurveExt& Maximize(CSigCurveExt const* o, int upper);
    CSigCurveExt& AddWithWeight(CSigCurve const& o, float g, int offset = 0);
    CSigCurveExt& AddSquared(CSigCurve const& o, float g, int offset = 0);
    CSigCurveExt& MirrorX();
    void CutLeft(float x) override;
    void CutRight(float x) override;
    void CutLR(float a, float b) override;
    void Append(CSigCurveExt const& o);
    bool Resize(unsigned n) override;
    using CSigCurve::Resize;
    CSigCurveExt& operator|=(CSigCurveExt const& o);
    CSigCurveExt& operator^=(CSigCurveExt const& o);

    bool WriteToFile(CFile& file, unsigned version) const override;
    bool ReadFromFile(CFile& file, unsigned version) override;

protected:
    void Append(CSignal const& o) override;
    void InitHeader() override;
    void InitHeader(CSigCurveExt const& o, bool deepCopyExtName);
    void InitHeader(CSigCurve const& o, bool deepCopyExtName);

private:
    // A valid window whose indexes all lie in the data.
    bool WindowInData() const;
    void InitExtHeader();
    // o's kind, window and curve id (not its date).
    void TakeWindow(CSigCurveExt const& o);
    template <class F>
    CSigCurveExt& AddFrom(CSigCurve const& o, int offset, F f);

    float m_vMin = 0;
    float m_vMax = 1;
    float m_date = 0;
    int m_curveId = 0;
    int m_iMin = 0;
    // With m_iMin at 0 this makes an empty window, although the X bounds start as 0 and 1.
    int m_iMax = -1;
};
