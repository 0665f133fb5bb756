/*
 * Keeps the pairs interleaved in the inherited float buffer, x at even and y at odd positions,
 * with m_pairs counting pairs rather than floats. Single points are reached through Punkt, Wert
 * and Setzen, runs of x or of y through iterators that step over the other coordinate. Arithmetic
 * with a second pair curve goes through Verrechnen, which first brings the knots of both together
 * and depends on the sorted flag and the point tolerance held here. Work against a CSigCurve
 * instead walks the straight segments between neighbouring pairs, index by index. Both ways depend
 * on the order of the pairs, so code that writes x values directly has to mind m_sorted.
 */
#pragma once
// The older curve of free (x, y) point pairs.

#include "Sibrant/SigCurve.h"

#include <algorithm>
#include <utility>
#include <valarray>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CSigPairs : public CSignal {
    // MFC creates objects of this class at run time through this macro, which needs the default
    // constructor below.
    DECLARE_DYNCREATE(CSigPairs)
public:
    // Steps over the x (or y) values of the interleaved pairs.
    template <class T>
    class Iterator {
    public:
        explicit Iterator(T* p) : m_p(p) {}
        T& operator*() const { return *m_p; }
        // Two floats further lies the same coordinate of the next pair. Begin and end must both
        // come from the Punkte or both from the Werte functions: x and y positions never coincide,
        // so a mixed loop would miss its end.
        Iterator& operator++() {
            m_p += 2;
            return *this;
        }
        bool operator==(Iterator const& o) const { return m_p == o.m_p; }
        bool operator!=(Iterator const& o) const { return m_p != o.m_p; }

    private:
        T* m_p;
    };

    CSigPairs();
    // Being explicit, this keeps the 3 in an expression like p + 3 from turning into a curve of
    // its own.
    explicit CSigPairs(unsigned n);
    CSigPairs(CSigPairs const& o, bool deepCopyExtName = true);
    explicit CSigPairs(CSigCurve const& c);
    CSigPairs& operator=(CSigPairs const& o);
    CSigPairs& operator=(CSigCurve const& c);

    unsigned NPaare() const { return m_pairs; }
    bool Gueltig() const { return m_pairs != 0; }
    float& Parameter() { return m_parameter; }
    float Parameter() const { return m_parameter; }
    int& Nummer() { return m_number; }
    int Nummer() const { return m_number; }
    // The upper 16 bits of m_number hold a second, signed number; the lower 16 bits stay out of
    // it.
    int NummerOH() const { return m_number >> 16; }
    // Multiplying instead of shifting also serves negative k, which must fit into 16 signed bits.
    // With m_number 5 and k 3 the result is 196608 | 5 = 196613, from which NummerOH reads 3
    // again.
    void SetzeNummerOH(int k) { m_number = (m_number & 0xFFFF) | k * 65536; }
    void NummerOH_Neu() { m_number &= 0xFFFF; }
    bool IstSortiert() const { return m_sorted; }
    bool IstInversSortiert() const { return m_inverse; }
    // One field carries both kinds of tolerance, told apart by sign: zero or more is an absolute x
    // distance, a negative value a percentage of the mean point spacing. Punktgleichheit returns
    // this raw form, so a reader has to check the sign.
    void PunktgleichheitToleranz(float t) { m_tolerance = t; }
    void PunktgleichheitToleranzP(float p) { m_tolerance = -p; }
    // -101 is the mark for automatic; PointTolerance turns it into 5 percent, not 101.
    void PunktgleichheitAutoToleranz() { m_tolerance = -101; }
    float Punktgleichheit() const { return m_tolerance; }

    // The index is not checked; i must be below m_pairs.
    float Punkt(unsigned i) const { return FloatData()[2 * i]; }
    float Wert(unsigned i) const { return FloatData()[2 * i + 1]; }
    std::pair<float, float> Point(int i) const { return {Punkt(unsigned(i)), Wert(unsigned(i))}; }
    // Overwrites an existing pair and leaves m_pairs, m_sorted and m_inverse as they are. If a new
    // x breaks the order while m_sorted stays true, Verrechnen will take this curve as its second
    // operand without making a sorted copy.
    void Setzen(unsigned i, float x, float y) {
        FloatData()[2 * i] = x;
        FloatData()[2 * i + 1] = y;
    }
    Iterator<float> Punkte() { return Iterator<float>(FloatData()); }
    Iterator<float> PunkteEnd() { return Iterator<float>(FloatData() + 2 * m_pairs); }
    Iterator<float> Werte() { return Iterator<float>(FloatData() + 1); }
    Iterator<float> WerteEnd() { return Iterator<float>(FloatData() + 1 + 2 * m_pairs); }
    Iterator<float const> Punkte() const { return Iterator<float const>(FloatData()); }
    Iterator<float const> PunkteEnd() const { return Iterator<float const>(FloatData() + 2 * m_pairs); }
    Iterator<float const> Werte() const { return Iterator<float const>(FloatData() + 1); }
    Iterator<float const> WerteEnd() const { return Iterator<float const>(FloatData() + 1 + 2 * m_pairs); }
    std::valarray<float> ValArray() const;

    bool NeueGroesse(unsigned n);
    void Neustart();
    bool Resize(unsigned pairs) override;

    int NeuesPaar(float x, float y);
    int NeuesPaarEinsortieren(float x, float y);
    unsigned Aendern(unsigned i, float x, float y);
    void PunktEntfernen(unsigned i);
    void PunkteEntfernen(unsigned i, unsigned m);
    virtual void Append(CSigPairs const& o);
    unsigned AbschnittKopieren(CSigPairs const& o, float a, float b);
    unsigned AbschnittKopierenIdx(CSigPairs const& o, int i1, int i2);

    void DatenSortieren(bool force);
    void DatenWenden();
    void PunkteSpiegeln();
    void DatenSpiegeln();

    float WertBei(float x) const;
    int IndexZu(float x, int mode) const;
    bool HatWertBei(float x, float tol) const;
    void XBereich(float& lo, float& hi, int init) const;
    void YBereich(float& lo, float& hi, int init) const;
    float FindeYMin(float& x, unsigned* index) const { return FindY(x, index, false); }
    float FindeYMax(float& x, unsigned* index) const { return FindY(x, index, true); }

    bool IsInRange(float x) const override;
    float GetValue(float x) const override { return WertBei(x); }
    void GetXRange(float& lo, float& hi) const override { XBereich(lo, hi, 1); }
    void GetYRange(float& lo, float& hi) const override { YBereich(lo, hi, 1); }
    void GetYRangeX(float& lo, float& hi, float a, float b) const override;
    void GetYRangeXI(float& lo, float& hi, unsigned i1, unsigned i2) const override;
    Range YRange() const override;
    float PointDistance(float x, float y, unsigned* index) const override;

    void CutLeft(float x) override;
    void CutRight(float x) override;
    void CutLR(float a, float b) override;

    CSigPairs& operator=(float c);
    CSigPairs& operator+=(float c);
    CSigPairs& operator-=(float c) { return *this += -c; }
    CSigPairs& operator*=(float c);
    CSigPairs& operator/=(float c);
    CSigPairs& operator<<(float c);
    CSigPairs& operator>>(float c);
    void Abs() override;
    void Clip(float c, bool upper) override;
    void Add(float c) override { *this += c; }
    void Scale(float c) override { *this *= c; }
    CSigPairs& WurzelZiehen();

    CSigPairs& Glaetten(float width);
    CSigPairs& Unterabtasten(unsigned step, bool mean);
    CSigPairs& Linearisieren(float divisor);

    float Mittelwert(float* sd) const;
    float MittelwertDb() const;
    float RmsWert() const;

    void KurveBilden(CSigCurve* c, bool setRange) const;

    // Combines with a second pair curve at the knots of both (modes: 0 union, 1 intersection, 2 sum,
    // 3 difference, 4 and 9 minimum, 5 and 8 maximum, 6 product, 7 quotient, 10 plus square,
    // 11 minus square, 12 knots only).
    CSigPairs& Verrechnen(CSigPairs const& o, int mode);
    // These change the own curve and its set of knots, not just its y values. All but |= also cut
    // it to the x range of o, widened by the tolerance.
    CSigPairs& operator|=(CSigPairs const& o) { return Verrechnen(o, 0); }
    CSigPairs& operator&=(CSigPairs const& o) { return Verrechnen(o, 1); }
    CSigPairs& operator+=(CSigPairs const& o) { return Verrechnen(o, 2); }
    CSigPairs& operator-=(CSigPairs const& o) { return Verrechnen(o, 3); }
    CSigPairs& operator*=(CSigPairs const& o) { return Verrechnen(o, 6); }
    CSigPairs& operator/=(CSigPairs const& o) { return Verrechnen(o, 7); }
    CSigPairs& AddSquared(CSigPairs const& o) { return Verrechnen(o, 10); }
    CSigPairs& SubtractSquared(CSigPairs const& o) { return Verrechnen(o, 11); }
    // The temporary copy takes the changes, so both operands stay as they were. Returning by value
    // is essential, because the compound operator hands back a reference to that temporary.
    CSigPairs operator|(CSigPairs const& o) const { return CSigPairs(*this) |= o; }
    CSigPairs operator&(CSigPairs const& o) const { return CSigPairs(*this) &= o; }
    CSigPairs operator+(CSigPairs const& o) const { return CSigPairs(*this) += o; }
    CSigPairs operator-(CSigPairs const& o) const { return CSigPairs(*this) -= o; }
    CSigPairs operator*(CSigPairs const& o) const { return CSigPairs(*this) *= o; }
    CSigPairs operator/(CSigPairs const& o) const { return CSigPairs(*this) /= o; }
    // Nowhere above (below) o where both are defined.
    bool operator<(CSigPairs const& o) const;
    // Equality passes in both directions: curves that agree at every common knot are each < and >
    // the other. The operators therefore give no strict order to sort by.
    bool operator>(CSigPairs const& o) const;
    // The largest (upper) or smallest difference of c's values to the polyline.
    float MaxKurvenAbstand(CSigCurve const* c, float* where, bool upper) const;
    // Strict, unlike the comparison of two pair curves: touching c at one index already gives
    // false. MaxKurvenAbstand returns 0 when nothing could be compared, so then both operators are
    // false.
    bool operator<(CSigCurve const& c) const { return MaxKurvenAbstand(&c, nullptr, false) > 0; }
    bool operator>(CSigCurve const& c) const { return MaxKurvenAbstand(&c, nullptr, true) < 0; }

    // Walks the segments over c's index range first..last: f(index, line value) at every index a
    // segment covers (the mean of both ends where a segment falls on one index). With swapEnds
    // each segment runs from its second pair to its first.
    template <class F>
    void WalkSegments(CSigCurve const& c, bool swapEnds, int first, int last, F f) const {
        // Written as s + 1 < m_pairs because m_pairs - 1 would wrap around for an empty curve.
        for (unsigned s = 0; s + 1 < m_pairs; ++s) {
            unsigned a = swapEnds ? s + 1 : s;
            unsigned b = swapEnds ? s : s + 1;
            int j = c.GetIndexA(Punkt(a));
            int m = c.GetIndexA(Punkt(b));
            // A segment that runs towards lower indices is skipped, not turned round. A curve with
            // falling x therefore yields its segments only with swapEnds.
            if (m < first || m < j || j > last)
                continue;
            float y1 = Wert(a), y2 = Wert(b);
            // Also keeps the slope below from dividing by zero.
            if (j == m) {
                f(m, (y1 + y2) * 0.5f);
                continue;
            }
            float slope = (y2 - y1) / static_cast<float>(m - j);
            // Only k is limited to first..last; the line still starts at j, so clipping does not
            // shift it. From y 10 at index 2 to y 18 at index 6 the slope is 2, and index 4 gets
            // 14 even if first is 4. Both ends are included, so f can see an index shared by two
            // segments twice.
            for (int k = std::max(j, first); k <= std::min(m, last); ++k)
                f(k, y1 + slope * static_cast<float>(k - j));
        }
    }

    bool WriteToFile(CFile& file, unsigned version) const override;
    bool ReadFromFile(CFile& file, unsigned version) override;
    void DateiExport(CFile& file) const;
    // 1 on success; 0 for a short or inconsistent section, the curve then unchanged.
    int DateiImport(CFile& file);

protected:
    // Protected overload for any other signal; outside callers that pass a CSigPairs get the
    // public one.
    void Append(CSignal const& o) override;
    void InitHeader() override;
    void InitHeader(CSigPairs const& o, bool deepCopyExtName);
    void AusSigCurveBilden(CSigCurve const& c);
    bool PruefeSortierung();
    bool PruefeInverseSortierung();
    bool OperationVorbereiten(CSigPairs const& o, float& tol);

private:
    // The section, read but not yet taken over.
    struct PairSection {
        unsigned length = 0;
        float parameter = 0;
        int number = 0;
        std::string name;
        std::vector<float> x, y;
    };
    // Static, so reading has no curve it could alter; the members can change only once
    // TakePairSection is given the section.
    static bool ReadPairSection(CFile& file, PairSection& out);
    bool TakePairSection(PairSection const& section);
    // Points at x, with y at [1]. The pointer must not be kept across a call that may replace the
    // buffer.
    float* Pair(unsigned i) { return FloatData() + 2 * i; }
    bool Grow();
    float PointTolerance() const;
    // The first smallest (or largest) y, its x and index.
    float FindY(float& x, unsigned* index, bool largest) const;
    // Over the common range: the own curve nowhere above o (or nowhere below it).
    bool Compare(CSigPairs const& o, bool nowhereAbove) const;
    template <class F>
    CSigPairs& ForEachY(F f);
    template <class F>
    CSigPairs& ForEachX(F f);

    // Has to be kept in step with the inherited length: Verrechnen calls SetXLen right after
    // lowering it.
    unsigned m_pairs = 0;
    float m_parameter = 0;
    int m_number = 0;
    // Both flags start true, since a curve without pairs is in rising and in falling order at
    // once.
    bool m_sorted = true;
    bool m_inverse = true;
    float m_tolerance = -101;
};
