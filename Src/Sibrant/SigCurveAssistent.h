#pragma once
// Algorithms on curves: smoothing, limiting, editing, accumulating, shifting and joining.

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include <memory>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CSigCurveAssistent {
public:
    // Limiting modes: keep the smaller value, keep the larger, take the limit, change nothing.
    enum {
        limitUpper = 0,
        limitLower = 2,
        limitTake = 3,
        limitNone = 4
    };

    CSigCurveAssistent();
    explicit CSigCurveAssistent(int n);
    CSigCurveAssistent(CSigCurveAssistent const&);
    CSigCurveAssistent& operator=(CSigCurveAssistent const&);
    virtual ~CSigCurveAssistent();

    void Glaetten(CSigCurve* c, int halfWidth, int mode);
    void GlaettenIP(CSigCurve* c, float width);

    static void Begrenzen(CSigCurve* c, CSigCurve const* limit, int mode);
    static void BesserBegrenzen(CSigCurve* c, CSigCurve const* limit, int mode);
    static void BegrenzenUndWachsen(CSigCurve* c, CSigCurve const* limit, int mode);
    static void BegrenzenUndSchrumpfen(CSigCurve* c, CSigCurve const* limit, int mode);
    static void Begrenzen(CSigCurve* c, CSigPairs const* limit, int mode);

    static void SetzenAuf(CSigCurve* c, unsigned i1, unsigned i2, float v);
    static void SetzenAuf(CSigCurve* c, float a, float b, float v);
    static void SchiebenAuf(CSigCurve* c, unsigned i1, unsigned i2, float v, int mode);
    static void SchiebenAuf(CSigCurve* c, float a, float b, float v, int mode);
    static void Linienstueck(CSigCurve* c, unsigned i1, unsigned i2, float y1, float y2, float w);
    static void Linienstueck(CSigCurve* c, float a, float b, float y1, float y2, float w);

    static void Addieren(CSigCurveExt* sum, CSigCurve const* c, float g);
    static void AddierenMitQuadrat(CSigCurveExt* sum, CSigCurveExt* sumSq, CSigCurve const* c, float g);

    bool Verschieben(CSigCurve* c, int k, int right);
    void Rollen(CSigCurve* c, int k, int right);

    static void Verbinden(CSigRaw* a, CSigRaw const* b);
    static void Verbinden(CSigCurve* a, CSigRaw const* b);
    static void Verbinden(CSigCurveExt* a, CSigRaw const* b);

    // Statistics, distributions and text files.
    static float FindePosition(CSigCurve const* c, float& value, int mode, float a, float b);
    static float MittelwertBerechnen(CSigCurve const* c, float a, float b);
    static float MittelwertBerechnen(CSigCurve const* c, float const* ranges, int count);
    static float MittelwertStdabwBerechnen(CSigCurve const* c, float& sd);
    static float MaximumBestimmen(CSigCurve const* c, float const* ranges, int count);
    static float RmswertBerechnen(CSigCurve const* c, float a, float b);
    static float RmswertBerechnen(CSigCurve const* c, float const* ranges, int count);
    static float Integral(CSigCurve const* c, bool dB);
    static float Integral(CSigCurve const* c, float a, float b, bool dB);
    static float PunkteSumme(CSigCurve const* c, float const* xs, int count, bool dB);
    static float IntervallSumme(CSigCurve const* c, float const* bounds, int count, bool dB);
    static float MittelwertGewichtet(CSigCurve const* c, CSigPairs const* w);
    static float RmswertGewichtet(CSigCurve const* c, CSigPairs const* w);
    static float SummeGewichtet(CSigCurve const* c, CSigPairs const* w);
    static float IntegralGewichtet(CSigCurve const* c, CSigPairs const* w);
    static float MaxAbweichung(CSigCurve const* a, CSigCurve const* b, float* where);
    static void VerteilungVorbereiten(CSigCurve const* c, CSigCurve* dist, float& lo, float& hi, float& step);
    static void VerteilungBilden(CSigCurve const* c, CSigCurve* dist, CSigCurve* cumulative, bool exactBins,
                                 bool skipZeros);
    // A step for about n classes over lo..hi; lo and hi are rounded to it.
    static float NiceStep(int n, float& lo, float& hi);
    // Flags: 1 index as X, 2 X as integer, 4 value as integer, 8 name line, 0x10 no unit line.
    static int ExcelExport(CSigCurve const* c, CString const& path, unsigned flags);
    static int ExcelImport(CSigCurve* c, CString const& path, unsigned flags);
    static void PrWinAusgabe(CSigCurve const* c);

protected:
    int BereichAnpassen(unsigned n);
    static bool VonBisAnpassen(CSigCurve const* c, float a, float b, unsigned& i1, unsigned& i2);
    // The own index range: the window of a windowed curve, else 0..n-1 (last -1 when empty).
    static void OwnIndexRange(CSigCurve const* c, int& first, int& last);
    // The own X range: the window of a windowed curve, else XMin..XMax.
    static void OwnXRange(CSigCurve const* c, float& lo, float& hi);
    static float Limited(float value, float limit, int mode);
    float* Buffer() { return m_buffer.get(); }

private:
    // Calls f(i) for every index of the (from, to) pairs of ranges; a last single value is ignored.
    template <class F>
    static void ForEachRangeIndex(CSigCurve const* c, float const* ranges, int count, F f);
    // False when nothing is left to do (no input, or curves on one grid, limited index by index);
    // otherwise the own X ranges of c (s..t) and of the limit (ls..lt).
    static bool RangesToLimit(CSigCurve* c, CSigCurve const* limit, int mode, float& s, float& t, float& ls, float& lt);
    // The limiting pass of the growing and shrinking forms over c's indices from..to-1.
    static void LimitByPosition(CSigCurve* c, CSigCurve const* limit, int from, int to, int mode);

    std::unique_ptr<float[]> m_buffer;
    unsigned m_capacity = 0;
};
