#include "legacy/SigCurveAssistent4Sca.h"

#include <algorithm>
#include <cmath>

namespace {

CSigCurveArray* ArrayAt(POSITION pos, CObList const& list) { return static_cast<CSigCurveArray*>(list.GetAt(pos)); }

// Every curve present, of the point count n, with finite date and samples and a finite rising
// x axis (the minimum and maximum place the points along it).
bool UsableArray(CSigCurveArray const& array, unsigned& n) {
    for (unsigned i = 0; i < array.ALen(); ++i) {
        CSigCurveExt const* c = array.Kurve(i);
        if (!c || c->DLen() == 0 || !std::isfinite(c->Date()))
            return false;
        if (!std::isfinite(c->XMin()) || !std::isfinite(c->XMax()) || !(c->XMin() < c->XMax()))
            return false;
        if (n == 0)
            n = c->DLen();
        if (c->DLen() != n)
            return false;
        float const* v = c->FData();
        if (!std::all_of(v, v + n, [](float x) { return std::isfinite(x); }))
            return false;
    }
    return true;
}

// All arrays usable and of one point count; empty arrays allowed only with allowEmpty.
bool UsableList(CObList const& arrays, bool allowEmpty) {
    unsigned n = 0;
    for (POSITION pos = arrays.GetHeadPosition(); pos; arrays.GetNext(pos)) {
        CSigCurveArray const* a = ArrayAt(pos, arrays);
        if (!a || (!allowEmpty && a->ALen() == 0) || !UsableArray(*a, n))
            return false;
    }
    return true;
}

}  // namespace

CSigCurveAssistent4Sca::CSigCurveAssistent4Sca() = default;

CSigCurveAssistent4Sca::~CSigCurveAssistent4Sca() = default;

bool CSigCurveAssistent4Sca::ScaOperationVorbereiten(CObList& arrays, CSigPairs& grid, bool deleteEmpty) {
    if (arrays.IsEmpty() || !UsableList(arrays, true))
        return false;
    if (arrays.GetCount() == 1) {
        CSigCurveArray const* only = ArrayAt(arrays.GetHeadPosition(), arrays);
        return only->ALen() > 0 && only->Querschnitt(0u, &grid);
    }
    if (!m_pairs)
        m_pairs = std::make_unique<CSigPairsList>();
    m_pairs->AllesInDenVorrat();
    for (POSITION pos = arrays.GetHeadPosition(); pos;) {
        POSITION here = pos;
        CSigCurveArray* a = static_cast<CSigCurveArray*>(arrays.GetNext(pos));
        if (a->ALen() == 0) {
            arrays.RemoveAt(here);
            if (deleteEmpty)
                delete a;
            continue;
        }
        CSigPairs* section = m_pairs->NeuesObjekt(static_cast<int>(a->ALen()));
        a->Querschnitt(0u, section);
        section->DatenSortieren(false);
    }
    if (m_pairs->IstLeer())
        return false;
    CSigPairsList::Range range = m_pairs->XMinMaxBereich();
    if (!(range.first.first < range.first.second))
        return false;
    grid = m_pairs->Intervalle();
    return true;
}

bool CSigCurveAssistent4Sca::ScaBerechnung(CObList& arrays, CSigPairs const& grid, CSigCurveArray* out, int mode) {
    if (!out || grid.NPaare() == 0 || arrays.IsEmpty() || !UsableList(arrays, false))
        return false;
    out->VonAnfangAn();
    out->Expandieren(grid.NPaare());
    out->AlleKurvenAusstatten(1024);
    float const count = static_cast<float>(arrays.GetCount());
    for (unsigned i = 0; i < grid.NPaare(); ++i) {
        float x = grid.Punkt(i);
        CSigCurveExt* r = out->Kurve(i);
        POSITION pos = arrays.GetHeadPosition();
        CSigCurveArray const* first = static_cast<CSigCurveArray const*>(arrays.GetNext(pos));
        *r = *first->Kurve(static_cast<unsigned>(first->FindeKurveZu(x, 0)));
        if (mode == scaQuadratMittel)
            r->Square();
        while (pos) {
            CSigCurveArray const* a = static_cast<CSigCurveArray const*>(arrays.GetNext(pos));
            CSigCurveExt const* c = a->Kurve(static_cast<unsigned>(a->FindeKurveZu(x, 0)));
            switch (mode) {
            case scaMittelwert: *r += static_cast<CSigCurve const&>(*c); break;
            case scaQuadratMittel: r->AddSquared(*c, 1.0f); break;
            case scaMinimum: r->Maximize(c, 0); break;
            case scaMaximum: r->Maximize(c, 1); break;
            default: break;
            }
        }
        if (mode == scaMittelwert || mode == scaQuadratMittel)
            r->CSigCurve::operator/=(count);
        r->Date(x);
        out->KurveSetzen(i, r);
    }
    out->TBereich(grid.Punkt(0), grid.Punkt(grid.NPaare() - 1), 0);
    return true;
}

void CSigCurveAssistent4Sca::ScaGlaettung(CSigCurveArray& array, int n, float width) {
    CSigCurveExt const* head = array.Kurve(0);
    if (array.ALen() == 0 || !head || head->DLen() == 0)
        return;
    int points = static_cast<int>(head->DLen());
    if (n > 0) {
        for (unsigned i = 0; i < array.ALen(); ++i)
            if (CSigCurveExt* c = array.Kurve(i))
                Glaetten(c, std::min(n, points), 0);
    }
    float span = head->XMax() - head->XMin();
    if (!(width > 0) || !(span > 0))
        return;
    // The width is a span along x, not a position counted from xMin: on an axis that does not
    // start at 0 it keeps its number of points.
    float v = static_cast<float>(points) * width / span + 0.5f;
    int m = v < static_cast<float>(points) ? static_cast<int>(v) : points;
    if (m <= 0)
        return;
    for (unsigned i = 0; i < array.ALen(); ++i)
        if (CSigCurveExt* c = array.Kurve(i))
            Glaetten(c, m, 1);
}
