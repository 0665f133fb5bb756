#pragma once
// Windowed curves stacked along a third axis (their dates): filling, cross-sections, reductions
// and the archive section.

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include <memory>
#include <vector>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CClonable {
public:
    virtual CObject* Clone(bool deep) const = 0;
    virtual bool Copy(CClonable const& source, bool deep) = 0;
    virtual ~CClonable() = default;
};

class SIBRANT_EXPORT CSigCurveArray : public CObject, public CClonable {
public:
    // Visible range: X minimum, X maximum, T minimum, T maximum.
    struct VisibleRange {
        float xMin = 0, xMax = 1, tMin = 0, tMax = 1;
    };
    // Errors of DateiImport.
    enum {
        importVersionTooNew = 1,
        importNotAnArray = 2
    };
    static constexpr uint32_t kMagic = 0xCDEF;

    explicit CSigCurveArray(int count = 0);
    CSigCurveArray(CSigCurveArray const& o, bool deep = true);
    ~CSigCurveArray() override;
    CSigCurveArray& operator=(CSigCurveArray const& o);

    CObject* Clone(bool deep) const override;
    bool Copy(CClonable const& source, bool deep) override;
    void CopyData(CSigCurveArray const& o);

    // Every slot, the empty ones as null; the array owns the curves.
    std::vector<std::unique_ptr<CSigCurveExt>> const& DieKurven() const { return m_curves; }
    unsigned ALen() const { return m_count; }
    bool KurvenVoll() const { return m_count == m_curves.size(); }
    float TMin() const { return m_tMin; }
    float TMax() const { return m_tMax; }
    float& TDelta() { return m_tStep; }
    VisibleRange const& VBereich() const { return m_visible; }
    float TVMin() const { return m_visible.tMin; }
    float TVMax() const { return m_visible.tMax; }
    CString& Name() { return m_name; }
    CString const& Name() const { return m_name; }
    CMeasuringUnit const& TUnit() const { return m_tUnit; }
    void SetTUnit(CMeasuringUnit const& u) { m_tUnit = u; }
    void SetTUnit(CString const& text) { m_tUnit = CMeasuringUnit(text); }
    CString TEinheit() const { return m_tUnit.prefixunit(false); }
    CMeasuringUnit const& XUnit() const { return m_xUnit; }
    CMeasuringUnit const& YUnit() const { return m_yUnit; }
    void SetYUnit(CMeasuringUnit const& u);

    CSigCurveExt* Kurve(unsigned i) { return i < m_curves.size() ? m_curves[i].get() : nullptr; }
    CSigCurveExt const* Kurve(unsigned i) const { return i < m_curves.size() ? m_curves[i].get() : nullptr; }
    CSigCurveExt* operator[](unsigned i) { return Kurve(i); }
    CSigCurveExt const* operator[](unsigned i) const { return Kurve(i); }
    float Wert(int i, int j) const { return (*m_curves[size_t(i)])[j]; }
    void WertSetzen(int i, unsigned j, float v) { m_curves[size_t(i)]->SetAt(j, v); }
    float TPos(unsigned i) const { return m_curves[i]->Date(); }
    void TPos(unsigned i, float t) { m_curves[i]->Date(t); }
    float XDelta() const { return Kurve(0) ? Kurve(0)->XDelta() : 0.0f; }

    void Expandieren(unsigned n);
    void AlleKurvenAusstatten(unsigned n);
    void KurveAusstatten(unsigned i, unsigned n);
    void AlleKurvenNullsetzen(bool reset);
    void AlleKurvenBereich(float x0, float x1, CMeasuringUnit const& xu, CMeasuringUnit const& yu);
    // The array takes the curve (null empties the slot) when it answers true; a refused curve
    // stays the caller's.
    bool Attach(unsigned i, CSigCurveExt* c, bool replace);
    bool AttachNext(CSigCurveExt* c, bool replace);
    void AttachOperationComplete();
    // Hands the curve of a slot back to the caller; the slot is empty after.
    std::unique_ptr<CSigCurveExt> Detach(unsigned i);
    // Empties the slots without deleting their curves: they belong to whoever attached them.
    void DetachAll();
    void Append(CSigCurveArray const& o);

    void TBereich(float a, float b, float step);
    void TBereichSkalieren(float f);
    void TVBereich(float a, float b) const;
    void XVBereich(float a, float b) const;
    void XBereichSkalieren(float f);
    bool FitTogether(CSigCurveArray const* o) const;
    void GlobalesMinMax(float& lo, float& hi) const;

    void VonAnfangAn();
    void ErsteKurve(CSigCurve const* c);
    void WeitereKurve(CSigCurve const* c, int grow);
    void WeitereKurve(CSigCurve const* c, float t, int grow);
    int KurveSetzen(unsigned i, CSigCurve const* c, float t);
    void ErsteKurve(CSigCurveExt const* c);
    void WeitereKurve(CSigCurveExt const* c, int grow);
    int KurveSetzen(unsigned i, CSigCurveExt const* c);
    void KurvenSortieren();
    void KurvenKomplett(int k);
    void KurvenKomplettUndSortieren();
    void KurvenKomplettUndPositionieren(float start, float step);

    int FindeKurveZu(float t, unsigned start) const;
    int FindeKurveHinter(float t, unsigned start) const;
    int FindeKurveZuExtData(void* p, unsigned start) const;

    CSigCurveArray& operator+=(float c);
    CSigCurveArray& operator*=(float c);
    CSigCurveArray& operator+=(CSigCurveArray const& o);
    CSigCurveArray& QuadratAddieren(CSigCurveArray const& o, float g);
    CSigCurveArray& WurzelZiehen();
    CSigCurveArray& Log(float ref);

    bool Querschnitt(unsigned i, CSigPairs* out) const;
    bool Querschnitt(float x, CSigPairs* out) const;
    bool Querschnitt(unsigned i, CSigCurveExt* out) const;
    bool Querschnitt(float x, CSigCurveExt* out) const;

    void Mittelwert(CSigCurveExt* out) const;
    void Mittelwert(CSigCurveExt* out, CSigPairs const* w) const;
    void Maximum(CSigCurveExt* out, int upper) const;
    void Summe(CSigCurveExt* out) const;
    void Summe(CSigCurveExt* out, CSigPairs const* w) const;
    void QuadratSumme(CSigCurveExt* out, CSigPairs const* w) const;
    void RMS(CSigCurveExt* out) const;
    void RMS(CSigCurveExt* out, CSigPairs const* w) const;

    // Band values along the T axis (mode 0 section sum, 1 largest value, 2 section sum around the
    // largest value), one pair (date, value) per curve inside the band; the number of pairs.
    unsigned FlaechenKurveBilden(CSigPairs* out, CSigPairs const& centre, CSigPairs const& halfWidth, bool dB, int mode,
                                 float& total) const;

    void DateiExport(CFile& file) const;
    // 1 on success; 0 with error 1 (version too new), 2 (not an array section) or 0 (cut or
    // inconsistent section). A failed read leaves the array unchanged.
    int DateiImport(CFile& file, int& error);

private:
    void TakeUnits(CSigCurve const& c);
    void CopyHeader(CSigCurveArray const& o, bool deep);
    template <class F>
    void ForEachCurve(F f) const;
    float WeightAt(CSigPairs const* w, unsigned i) const { return w ? w->WertBei(m_curves[i]->Date()) : 1.0f; }
    // out = curve 0 scaled by its weight; then, for every further curve, the window shrinks to it
    // and add(out, curve, weight) runs. The sum of the weights is returned.
    template <class Add>
    float Accumulate(CSigCurveExt* out, CSigPairs const* w, bool fromZero, Add add) const;

    std::vector<std::unique_ptr<CSigCurveExt>> m_curves;
    unsigned m_count = 0;
    float m_tMin = 0, m_tMax = 1, m_tStep = 1;
    mutable VisibleRange m_visible;
    CString m_name;
    CMeasuringUnit m_tUnit, m_xUnit, m_yUnit;
    int m_lastAttached = -1;
    unsigned m_fillIndex = 0;
    float m_fillPosition = 0;
};
