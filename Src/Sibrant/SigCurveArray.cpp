/*
 * Manages a stack of curves held in the slots of m_curves, of which the first m_count are in use;
 * a slot may be empty, and slots past m_count can keep curves for reuse. A stack is filled either
 * by ErsteKurve and repeated WeitereKurve, which copy into a ring of slots, or by AttachNext,
 * which takes ownership. KurvenKomplett and its variants, or AttachOperationComplete, then fix the
 * count and the T range. Cross-sections and sums need a first curve, which serves as their
 * reference for length and units.
 */
#include "Sibrant/SigCurveArray.h"

#include "Sibrant/SortOrder.h"

#include "Sibrant/SigCurveAssistent.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The name field in the file has this many bytes plus a closing zero. DateiImport refuses a
// greater length, which keeps its read inside the fixed buffer.
constexpr unsigned kNameLength = 199;
// The least a curve record takes: name field, two unit records, data head.
constexpr uint64_t kMinCurveRecord = 40 + 2 * 14 + 28;

}  // namespace

CSigCurveArray::CSigCurveArray(int count) {
    // m_count is still 0 here, so TBereich falls back to a step of 1 instead of dividing by the
    // count.
    TBereich(0, 1, 0);
    m_fillPosition = 0;
    VonAnfangAn();
    if (count > 0)
        Expandieren(static_cast<unsigned>(count));
}

// Unlike Copy, this also takes over the fill and attach positions, so filling can go on in the new
// array where the source stood. Empty slots stay empty, and spare curves past the source's count
// are not copied.
CSigCurveArray::CSigCurveArray(CSigCurveArray const& o, bool deep) : CObject(), CClonable() {
    CopyHeader(o, deep);
    m_lastAttached = o.m_lastAttached;
    m_fillIndex = o.m_fillIndex;
    m_fillPosition = o.m_fillPosition;
    Expandieren(o.m_count);
    for (unsigned i = 0; i < m_count; ++i)
        if (o.m_curves[i])
            m_curves[i] = std::make_unique<CSigCurveExt>(*o.m_curves[i], deep);
    if (Kurve(0))
        TakeUnits(*Kurve(0));
}

CSigCurveArray::~CSigCurveArray() = default;

CSigCurveArray& CSigCurveArray::operator=(CSigCurveArray const& o) {
    if (this != &o)
        Copy(o, false);
    return *this;
}

void CSigCurveArray::CopyHeader(CSigCurveArray const& o, bool deep) {
    m_tMin = o.m_tMin;
    m_tMax = o.m_tMax;
    m_tStep = o.m_tStep;
    m_visible = o.m_visible;
    m_tUnit = o.m_tUnit;
    // Going through the raw character pointer gives the copy its own buffer; a plain CString copy
    // may share one with the source.
    m_name = deep ? CString(o.m_name.GetString()) : o.m_name;
}

CObject* CSigCurveArray::Clone(bool deep) const { return new CSigCurveArray(*this, deep); }

// Refuses a source of another type and the array itself. Curves already present are refitted
// rather than replaced. Each slot in use gets a curve, sized after the source's first one, even
// where the source slot is empty, which is why slot 0 can be read at the end without a check.
bool CSigCurveArray::Copy(CClonable const& source, bool deep) {
    auto const* o = dynamic_cast<CSigCurveArray const*>(&source);
    if (!o || o == this)
        return false;
    Expandieren(o->m_count);
    CopyHeader(*o, deep);
    if (m_count == 0)
        return true;
    AlleKurvenAusstatten(o->Kurve(0) ? o->Kurve(0)->DLen() : 0);
    for (unsigned i = 0; i < m_count; ++i)
        if (o->m_curves[i])
            *m_curves[i] = *o->m_curves[i];
    TakeUnits(*m_curves[0]);
    return true;
}

// Copies only where both arrays have a curve in the same slot; neither the count nor the T range
// changes.
void CSigCurveArray::CopyData(CSigCurveArray const& o) {
    if (m_count == 0)
        return;
    for (unsigned i = 0; i < m_count && i < o.m_count; ++i)
        if (m_curves[i] && o.m_curves[i])
            m_curves[i]->CopyData(*o.m_curves[i]);
    if (Kurve(0))
        TakeUnits(*Kurve(0));
}

// The array keeps its own copy of the units, so they follow whichever curve was handed over last
// and remain available when the slots are emptied.
void CSigCurveArray::TakeUnits(CSigCurve const& c) {
    m_xUnit = c.XUnit();
    m_yUnit = c.YUnit();
}

void CSigCurveArray::SetYUnit(CMeasuringUnit const& u) {
    m_yUnit = u;
    ForEachCurve([&u](CSigCurveExt& c) { c.SetYUnit(u); });
}

// Visits the slots in use and skips the empty ones. Although the method is const, f gets a
// changeable curve, because a const unique_ptr does not make its target const; the modifying
// operators rely on this.
template <class F>
void CSigCurveArray::ForEachCurve(F f) const {
    for (unsigned i = 0; i < m_count; ++i)
        if (m_curves[i])
            f(*m_curves[i]);
}

// Changes the number of slots in use but never shrinks the vector. Going from 10 to 4 leaves six
// spare slots with their curves, which a later growth brings back into use. New slots start empty.
void CSigCurveArray::Expandieren(unsigned n) {
    if (m_curves.size() < n)
        m_curves.resize(n);
    m_count = n;
}

// The limit is the number of slots, not m_count, so a spare slot can be prepared before it comes
// into use.
void CSigCurveArray::KurveAusstatten(unsigned i, unsigned n) {
    if (i >= m_curves.size())
        return;
    if (m_curves[i])
        m_curves[i]->Malloc(n);
    else
        m_curves[i] = std::make_unique<CSigCurveExt>(n);
}

void CSigCurveArray::AlleKurvenAusstatten(unsigned n) {
    for (unsigned i = 0; i < m_count; ++i)
        KurveAusstatten(i, n);
}

void CSigCurveArray::AlleKurvenNullsetzen(bool reset) {
    // Runs over the whole vector, so curves in spare slots past m_count are cleared too.
    for (auto const& c : m_curves) {
        if (!c)
            continue;
        if (reset)
            c->Reset();
        else
            c->Nullsetzen();
    }
}

// The visible X range is set along with the curves, so the whole range is on view afterwards.
void CSigCurveArray::AlleKurvenBereich(float x0, float x1, CMeasuringUnit const& xu, CMeasuringUnit const& yu) {
    ForEachCurve([&](CSigCurveExt& c) {
        c.SetXMinMax(x0, x1);
        c.ResetVMinMax();
        c.SetXUnit(xu);
        c.SetYUnit(yu);
    });
    m_visible.xMin = x0;
    m_visible.xMax = x1;
}

// Fails for a slot past m_count, and for an occupied one unless replace is set. A replaced curve
// is deleted.
bool CSigCurveArray::Attach(unsigned i, CSigCurveExt* c, bool replace) {
    if (i >= m_count || (m_curves[i] && !replace))
        return false;
    // Attaching the curve that already sits in the slot must not reach reset, which would delete
    // it and keep a dangling pointer.
    if (m_curves[i].get() != c)
        m_curves[i].reset(c);
    if (c)
        TakeUnits(*c);
    return true;
}

// The position moves on only after a successful Attach, so a refused curve can be followed by
// another try at the same slot.
bool CSigCurveArray::AttachNext(CSigCurveExt* c, bool replace) {
    if (!Attach(static_cast<unsigned>(m_lastAttached + 1), c, replace))
        return false;
    ++m_lastAttached;
    return true;
}

// Cuts the count down to the attached run: with 10 slots and 6 attached curves, m_count becomes 6;
// with none attached it becomes 0. The count has to be set first, since TBereich derives the step
// from it.
void CSigCurveArray::AttachOperationComplete() {
    m_count = static_cast<unsigned>(m_lastAttached + 1);
    if (m_lastAttached >= 0 && m_curves[0] && m_curves[size_t(m_lastAttached)])
        TBereich(m_curves[0]->Date(), m_curves[size_t(m_lastAttached)]->Date(), 0);
}

// The count stays the same, so the later curves keep their indices.
std::unique_ptr<CSigCurveExt> CSigCurveArray::Detach(unsigned i) {
    if (i >= m_count)
        return nullptr;
    return std::move(m_curves[i]);
}

void CSigCurveArray::DetachAll() {
    // The curves belong to whoever attached them again.
    for (unsigned i = 0; i < m_count; ++i)
        (void)m_curves[i].release();
    m_lastAttached = -1;
}

void CSigCurveArray::Append(CSigCurveArray const& o) {
    if (o.m_count == 0)
        return;
    unsigned old = m_count;
    Expandieren(old + o.m_count);
    for (unsigned i = 0; i < o.m_count; ++i) {
        CSigCurveExt const* source = o.m_curves[i].get();
        if (!source)
            continue;
        // Growing may have brought a spare curve back into use; it is overwritten rather than
        // allocated anew.
        if (m_curves[old + i])
            *m_curves[old + i] = *source;
        else
            m_curves[old + i] = std::make_unique<CSigCurveExt>(*source);
    }
    // Points at the last appended slot, so that the next WeitereKurve goes on behind it. The count
    // is at least 1 here because an empty source has returned early.
    m_fillIndex = m_count - 1;
}

// Also resets the visible T range to the full one. A reversed range is ignored and the old one
// stays. A step of 0 or less asks for one derived from the count, so callers fix m_count
// beforehand.
void CSigCurveArray::TBereich(float a, float b, float step) {
    if (a > b)
        return;
    m_tMin = m_visible.tMin = a;
    m_tMax = m_visible.tMax = b;
    m_tStep = step > 0 ? step : m_count ? (b - a) / static_cast<float>(m_count) : 1.0f;
}

void CSigCurveArray::TBereichSkalieren(float f) {
    if (f == 0 || f == 1)
        return;
    m_visible.tMin *= f;
    m_visible.tMax *= f;
    m_tStep *= f;
    ForEachCurve([f](CSigCurveExt& c) { c.Date(c.Date() * f); });
}

// The window is view state and therefore mutable in a const array. The inner max keeps the upper
// limit from falling below the lower one, which std::clamp requires.
void CSigCurveArray::TVBereich(float a, float b) const {
    m_visible.tMin = std::clamp(a, m_tMin, std::max(m_tMin, m_tMax));
    m_visible.tMax = std::clamp(b, m_tMin, std::max(m_tMin, m_tMax));
}

// Curve 0 sets the limits: if it spans 0 to 100, a request for -20 to 50 becomes 0 to 50. Without
// a first curve the request is taken as it is.
void CSigCurveArray::XVBereich(float a, float b) const {
    if (CSigCurveExt const* c = Kurve(0); c && m_count) {
        a = std::max(a, c->XMin());
        b = std::min(b, c->XMax());
    }
    m_visible.xMin = a;
    m_visible.xMax = b;
}

// A factor of 0 would collapse each axis to a point and is ignored; 1 changes nothing.
void CSigCurveArray::XBereichSkalieren(float f) {
    if (f == 0 || f == 1)
        return;
    m_visible.xMin *= f;
    m_visible.xMax *= f;
    ForEachCurve([f](CSigCurveExt& c) {
        c.SetXMinMax(c.XMin() * f, c.XMax() * f);
        c.ResetVMinMax();
    });
}

// Compares the counts and then only the first curves. Two arrays that both lack a first curve fit;
// if just one lacks it, they do not.
bool CSigCurveArray::FitTogether(CSigCurveArray const* o) const {
    if (!o || o->m_count != m_count)
        return false;
    CSigCurveExt const* a = m_count ? Kurve(0) : nullptr;
    CSigCurveExt const* b = o->m_count ? o->Kurve(0) : nullptr;
    if (!a || !b)
        return !a && !b;
    return a->FitTogether(b);
}

// Without a first curve lo and hi are not written, so the caller should give them values
// beforehand.
void CSigCurveArray::GlobalesMinMax(float& lo, float& hi) const {
    if (m_count == 0 || !m_curves[0])
        return;
    m_curves[0]->YMinMax(lo, hi);
    for (unsigned i = 1; i < m_count && m_curves[i]; ++i) {
        float a = lo, b = hi;
        m_curves[i]->YMinMax(a, b);
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }
}

// Only the fill position goes back to the start; the curves already stored stay until they are
// overwritten.
void CSigCurveArray::VonAnfangAn() {
    m_fillIndex = 0;
    m_fillPosition = m_tMin;
}

void CSigCurveArray::ErsteKurve(CSigCurve const* c) {
    VonAnfangAn();
    KurveSetzen(m_fillIndex, c, m_fillPosition);
    if (c)
        TakeUnits(*c);
}

// Dates advance by one step from the last fill position: starting at 0 with a step of 0.5, the
// curves get 0, 0.5, 1 and so on.
void CSigCurveArray::WeitereKurve(CSigCurve const* c, int grow) { WeitereKurve(c, m_fillPosition + m_tStep, grow); }

// Fills the slots as a ring. Past the last slot in use, grow takes a spare slot if there is one;
// otherwise filling wraps to slot 0 and overwrites the oldest curve. With 3 of 5 slots in use and
// index 2, grow leads to slot 3 and a count of 4, no grow to slot 0. The vector itself is not
// enlarged here.
void CSigCurveArray::WeitereKurve(CSigCurve const* c, float t, int grow) {
    unsigned previous = m_fillIndex;
    ++m_fillIndex;
    m_fillPosition = t;
    if (m_fillIndex >= m_count) {
        if (grow && m_count < m_curves.size())
            ++m_count;
        else
            m_fillIndex = 0;
    }
    // A refused curve puts the fill index back, so it still names the last slot written.
    if (!KurveSetzen(m_fillIndex, c, m_fillPosition))
        m_fillIndex = previous;
}

int CSigCurveArray::KurveSetzen(unsigned i, CSigCurve const* c, float t) {
    if (!c || i >= m_curves.size())
        return 0;
    if (!m_curves[i])
        m_curves[i] = std::make_unique<CSigCurveExt>(c->DLen());
    *m_curves[i] = *c;
    // The date comes after the assignment so that t holds whatever the copy did to the header.
    m_curves[i]->Date(t);
    TakeUnits(*c);
    return 1;
}

// This overload and its partner below give out no dates: each curve arrives with its own, and the
// running fill position is not used.
void CSigCurveArray::ErsteKurve(CSigCurveExt const* c) {
    VonAnfangAn();
    KurveSetzen(m_fillIndex, c);
}

void CSigCurveArray::WeitereKurve(CSigCurveExt const* c, int grow) {
    unsigned previous = m_fillIndex;
    ++m_fillIndex;
    if (m_fillIndex >= m_count) {
        if (grow && m_count < m_curves.size())
            ++m_count;
        else
            m_fillIndex = 0;
    }
    if (!KurveSetzen(m_fillIndex, c))
        m_fillIndex = previous;
}

int CSigCurveArray::KurveSetzen(unsigned i, CSigCurveExt const* c) {
    if (!c || i >= m_curves.size())
        return 0;
    // A new row gets its samples and its whole header from the copy: no zeroed buffer first.
    if (!m_curves[i])
        m_curves[i] = std::make_unique<CSigCurveExt>();
    *m_curves[i] = *c;
    TakeUnits(*c);
    return 1;
}

void CSigCurveArray::KurvenSortieren() {
    // Spare slots past m_count stay out of the sort.
    std::sort(m_curves.begin(), m_curves.begin() + m_count,
              [](std::unique_ptr<CSigCurveExt> const& a, std::unique_ptr<CSigCurveExt> const& b) {
                  // Empty slots go to the end. Two empty ones count as equal, which std::sort
                  // needs for a consistent order.
                  if (!a || !b)
                      return a != nullptr && b == nullptr;
                  return sibrant::AscendingNanLast(a->Date(), b->Date());
              });
}

// Ends the filling: a positive k states the number of curves, otherwise the fill index does. With
// index 4 and 10 slots the count becomes 5; with k = 3 it becomes 3. Visible X range and T range
// then follow from the first and last curve.
void CSigCurveArray::KurvenKomplett(int k) {
    if (k > 0)
        m_fillIndex = static_cast<unsigned>(k - 1);
    m_count = std::min<unsigned>(m_fillIndex + 1, static_cast<unsigned>(m_curves.size()));
    // A fill index past the slots ends at the last slot.
    if (m_count && m_fillIndex >= m_count)
        m_fillIndex = m_count - 1;
    if (m_count && m_curves[0]) {
        m_visible.xMin = m_curves[0]->VMin();
        m_visible.xMax = m_curves[0]->VMax();
        if (m_curves[m_fillIndex])
            TBereich(m_curves[0]->Date(), m_curves[m_fillIndex]->Date(), 0);
    }
}

void CSigCurveArray::KurvenKomplettUndSortieren() {
    m_count = std::min<unsigned>(m_fillIndex + 1, static_cast<unsigned>(m_curves.size()));
    // Sorting comes before the range is taken, so that the first and last slots hold the smallest
    // and largest dates; TBereich would ignore a reversed pair. If a slot in use is empty, the
    // last one is empty after the sort, and the ranges stay as they were.
    KurvenSortieren();
    if (m_count && m_curves[0] && m_curves[m_count - 1]) {
        m_visible.xMin = m_curves[0]->VMin();
        m_visible.xMax = m_curves[0]->VMax();
        TBereich(m_curves[0]->Date(), m_curves[m_count - 1]->Date(), 0);
    }
}

// Replaces the dates by an even grid: start 10 and step 5 with 4 curves give 10, 15, 20 and 25,
// and a T range of 10 to 25. A step of 0 or less still fixes the count but leaves dates and ranges
// alone.
void CSigCurveArray::KurvenKomplettUndPositionieren(float start, float step) {
    m_count = std::min<unsigned>(m_fillIndex + 1, static_cast<unsigned>(m_curves.size()));
    if (step <= 0)
        return;
    if (m_count && m_curves[0]) {
        m_visible.xMin = m_curves[0]->VMin();
        m_visible.xMax = m_curves[0]->VMax();
    }
    m_tMin = m_visible.tMin = start;
    m_tMax = m_visible.tMax = start + static_cast<float>(m_count ? m_count - 1 : 0) * step;
    m_tStep = step;
    for (unsigned i = 0; i < m_count; ++i)
        if (m_curves[i])
            m_curves[i]->Date(static_cast<float>(i) * step + start);
}

// Expects ascending dates. Returns the curve before the first later one: for dates 0, 10, 20, t =
// 12 gives 1 and t = 25 gives 2. A t before all dates gives start itself, as the curve at start is
// not compared. Only an array without curves gives -1.
int CSigCurveArray::FindeKurveZu(float t, unsigned start) const {
    if (m_count == 0)
        return -1;
    for (unsigned a = start; a + 1 < m_count; ++a)
        if (m_curves[a + 1] && m_curves[a + 1]->Date() > t)
            return static_cast<int>(a);
    return static_cast<int>(m_count) - 1;
}

// The counterpart that looks forward: for dates 0, 10, 20, t = 12 gives 2. If no date reaches t
// the result is the count, which is not a valid index, so callers must check it.
int CSigCurveArray::FindeKurveHinter(float t, unsigned start) const {
    for (unsigned a = start; a < m_count; ++a)
        if (m_curves[a] && m_curves[a]->Date() >= t)
            return static_cast<int>(a);
    return static_cast<int>(m_count);
}

// Compares the pointer itself, not what it points to; -1 means no match.
int CSigCurveArray::FindeKurveZuExtData(void* p, unsigned start) const {
    for (unsigned a = start; a < m_count; ++a)
        if (m_curves[a] && m_curves[a]->ExtData() == p)
            return static_cast<int>(a);
    return -1;
}

CSigCurveArray& CSigCurveArray::operator+=(float c) {
    if (c != 0)
        ForEachCurve([c](CSigCurveExt& k) { k += c; });
    return *this;
}

CSigCurveArray& CSigCurveArray::operator*=(float c) {
    // The qualified call picks the base operator, whatever the derived class declares under the
    // same name.
    if (c != 1)
        ForEachCurve([c](CSigCurveExt& k) { k.CSigCurve::operator*=(c); });
    return *this;
}

CSigCurveArray& CSigCurveArray::operator+=(CSigCurveArray const& o) {
    for (unsigned i = 0; i < m_count && i < o.m_count; ++i)
        if (m_curves[i] && o.m_curves[i])
            *m_curves[i] += static_cast<CSigCurve const&>(*o.m_curves[i]);
    return *this;
}

CSigCurveArray& CSigCurveArray::QuadratAddieren(CSigCurveArray const& o, float g) {
    for (unsigned i = 0; i < m_count && i < o.m_count; ++i)
        if (m_curves[i] && o.m_curves[i])
            m_curves[i]->AddSquared(*o.m_curves[i], g, 0);
    return *this;
}

CSigCurveArray& CSigCurveArray::WurzelZiehen() {
    ForEachCurve([](CSigCurveExt& k) { k.SquareRoot(); });
    return *this;
}

CSigCurveArray& CSigCurveArray::Log(float ref) {
    ForEachCurve([ref](CSigCurveExt& k) { k.Log(ref); });
    return *this;
}

// Takes sample i of each curve as one pair (date, value). The index is checked against curve 0,
// and again for each curve, so empty slots and shorter curves leave no pair and the result can
// have fewer than m_count entries.
bool CSigCurveArray::Querschnitt(unsigned i, CSigPairs* out) const {
    if (m_count == 0 || !m_curves[0] || !out || i >= m_curves[0]->DLen())
        return false;
    out->NeueGroesse(m_count);
    ForEachCurve([out, i](CSigCurveExt const& c) {
        if (i < c.DLen())
            out->NeuesPaar(c.Date(), c[static_cast<int>(i)]);
    });
    out->SetXUnit(m_tUnit);
    out->SetYUnit(m_curves[0]->YUnit());
    return true;
}

bool CSigCurveArray::Querschnitt(float x, CSigPairs* out) const {
    // The X position is turned into an index on curve 0 alone, and that index then serves for all
    // curves.
    return m_count && m_curves[0] && Querschnitt(m_curves[0]->GetIndex(x), out);
}

// Goes through the pairs of the overload above and turns them into a curve, so the T axis of the
// array becomes the X axis of the result.
bool CSigCurveArray::Querschnitt(unsigned i, CSigCurveExt* out) const {
    CSigPairs section;
    if (!out || !Querschnitt(i, &section))
        return false;
    out->Malloc(m_count);
    out->CSigCurve::Resize(m_count);
    section.KurveBilden(out, true);
    // The roles of the axes are swapped: the X position of the cut becomes the date of the new
    // curve.
    out->Date(m_curves[0]->GetPoint(static_cast<int>(i)));
    out->ResetVMinMax();
    return true;
}

bool CSigCurveArray::Querschnitt(float x, CSigCurveExt* out) const {
    return m_count && m_curves[0] && Querschnitt(m_curves[0]->GetIndex(x), out);
}

// Shared loop of the sums and means. Callers must have checked that out and curve 0 exist. With
// fromZero, curve 0 goes through add like the others; otherwise it is the starting value and the
// loop begins at 1. Weights are looked up by date: 1, 2 and 1 for three curves return 4, and
// without w each counts 1.
template <class Add>
float CSigCurveArray::Accumulate(CSigCurveExt* out, CSigPairs const* w, bool fromZero, Add add) const {
    float weights = 0;
    unsigned first = 0;
    if (fromZero) {
        out->MakeSameSize(*m_curves[0]);
    } else {
        *out = *m_curves[0];
        weights = WeightAt(w, 0);
        if (w)
            out->CSigCurve::operator*=(weights);
        first = 1;
    }
    for (unsigned i = first; i < m_count; ++i) {
        // This check has to precede WeightAt, which reads the date of the curve.
        if (!m_curves[i])
            continue;
        out->Schrumpfen(m_curves[i].get());
        float g = WeightAt(w, i);
        weights += g;
        add(*out, *m_curves[i], g);
    }
    return weights;
}

void CSigCurveArray::Mittelwert(CSigCurveExt* out) const {
    if (!out || m_count == 0 || !m_curves[0])
        return;
    Accumulate(out, nullptr, false,
               [](CSigCurveExt& o, CSigCurveExt const& c, float) { o += static_cast<CSigCurve const&>(c); });
    out->CSigCurve::operator/=(static_cast<float>(m_count));
}

void CSigCurveArray::Mittelwert(CSigCurveExt* out, CSigPairs const* w) const {
    if (!out || m_count == 0 || !m_curves[0])
        return;
    float weights =
        Accumulate(out, w, false, [](CSigCurveExt& o, CSigCurveExt const& c, float g) { o.AddWithWeight(c, g, 0); });
    // Weights that add up to 0 leave the plain weighted sum in out, since the division would be by
    // zero.
    if (weights != 0)
        out->CSigCurve::operator/=(weights);
}

void CSigCurveArray::Maximum(CSigCurveExt* out, int upper) const {
    if (!out || m_count == 0 || !m_curves[0])
        return;
    *out = *m_curves[0];
    for (unsigned i = 1; i < m_count; ++i) {
        if (!m_curves[i])
            continue;
        out->Maximize(m_curves[i].get(), upper);
        *out ^= *m_curves[i];
    }
}

void CSigCurveArray::Summe(CSigCurveExt* out) const {
    if (!out || m_count == 0 || !m_curves[0])
        return;
    Accumulate(out, nullptr, false,
               [](CSigCurveExt& o, CSigCurveExt const& c, float) { o += static_cast<CSigCurve const&>(c); });
}

void CSigCurveArray::Summe(CSigCurveExt* out, CSigPairs const* w) const {
    if (!out || m_count == 0 || !m_curves[0])
        return;
    Accumulate(out, w, false, [](CSigCurveExt& o, CSigCurveExt const& c, float g) { o.AddWithWeight(c, g, 0); });
}

void CSigCurveArray::QuadratSumme(CSigCurveExt* out, CSigPairs const* w) const {
    if (!out || m_count == 0 || !m_curves[0])
        return;
    // Starts from zero because curve 0 has to be squared as well; the other start would copy it
    // unsquared.
    Accumulate(out, w, true, [](CSigCurveExt& o, CSigCurveExt const& c, float g) { o.AddSquared(c, g, 0); });
}

void CSigCurveArray::RMS(CSigCurveExt* out) const { RMS(out, nullptr); }

void CSigCurveArray::RMS(CSigCurveExt* out, CSigPairs const* w) const {
    if (!out || m_count == 0 || !m_curves[0])
        return;
    // The order matters: a sum of 25 over 4 curves is divided to 6.25 and gives a root of 2.5,
    // while taking the root first would give 1.25.
    QuadratSumme(out, w);
    out->CSigCurve::operator/=(static_cast<float>(m_count));
    out->SquareRoot();
}

// Follows a band whose centre and half width are given at support points along T. Consecutive
// points form a segment, and each curve in it is evaluated between limits interpolated at its
// date. Both lists are read by the same index, with positions taken from centre, and the shorter
// one sets the number of points.
unsigned CSigCurveArray::FlaechenKurveBilden(CSigPairs* out, CSigPairs const& centre, CSigPairs const& halfWidth,
                                             bool dB, int mode, float& total) const {
    total = 0;
    if (!out)
        return 0;
    out->Neustart();
    unsigned segments = std::min(centre.NPaare(), halfWidth.NPaare());
    // A band lying entirely before or after the T range yields no pairs.
    if (m_count == 0 || segments == 0 || centre.Punkt(0) > m_tMax || centre.Punkt(segments - 1) < m_tMin)
        return 0;
    out->NeueGroesse(m_count);
    out->SetXUnit(m_tUnit);
    if (m_curves[0])
        out->SetYUnit(m_curves[0]->YUnit());
    // The band value of curve k inside segment j.
    auto band = [&](unsigned k, unsigned j) {
        CSigCurveExt const* c = m_curves[k].get();
        if (!c)
            return;
        float e = c->Date();
        float t0 = centre.Punkt(j), t1 = centre.Punkt(j + 1);
        float c0 = centre.Wert(j), c1 = centre.Wert(j + 1);
        float w0 = halfWidth.Wert(j), w1 = halfWidth.Wert(j + 1);
        // Linear interpolation of centre minus half width, and below of centre plus half width.
        // For t0 = 0, t1 = 10, centres 100 and 200 and half widths of 5, a curve at e = 5 gets the
        // limits 145 and 155.
        float lower = ((e - t0) * (c1 - w1) + (t1 - e) * (c0 - w0)) / (t1 - t0);
        float upper = ((e - t0) * (c1 + w1) + (t1 - e) * (c0 + w0)) / (t1 - t0);
        float v = 0;
        if (mode == 0) {
            v = c->AbschnittSumme(lower, upper, dB);
            total += v;
        } else {
            // The other modes look for the peak between the limits first; mode 1 keeps its value,
            // and the remaining case sums one X step to either side of its position.
            float peak = 0;
            float p = CSigCurveAssistent::FindePosition(c, peak, 0, lower, upper);
            v = mode == 1 ? peak : c->AbschnittSumme(p - c->XDelta(), p + c->XDelta(), dB);
        }
        out->NeuesPaar(e, v);
    };
    // s is the first curve not yet evaluated. It only moves forward, so no curve enters the result
    // twice.
    int s = FindeKurveZu(centre.Punkt(0), 0);
    for (unsigned j = 0; j + 1 < segments && s >= 0 && unsigned(s) + 1 < m_count; ++j) {
        float t1 = centre.Punkt(j + 1);
        int next = FindeKurveZu(t1, unsigned(s));
        // Two support points at the same T would make the interpolation divide by zero, so such a
        // segment is skipped.
        if (s < next && t1 != centre.Punkt(j)) {
            for (int k = s; k < next; ++k)
                band(unsigned(k), j);
            // A curve lying at or before the segment's end still belongs to this segment; stepping
            // past it keeps the next segment from taking it again.
            if (m_curves[unsigned(next)] && t1 >= m_curves[unsigned(next)]->Date()) {
                band(unsigned(next), j);
                ++next;
            }
        }
        s = std::max(s, next);
    }
    if (mode != 0)
        total = 0;
    return out->NPaare();
}

// Writes a fixed header with magic, version, name length and name field, then the T unit, a block
// of seven 4-byte values and the curves. DateiImport reads in exactly this order, so both must
// change together.
void CSigCurveArray::DateiExport(CFile& file) const {
    std::vector<uint8_t> head(12 + kNameLength + 1);
    platform::le::LeWriter out(head.data(), head.size());
    out.U32(kMagic);
    out.U32(1);
    out.U32(kNameLength);
    // The cut is made in UTF-8 bytes, not characters, and the zeros below fill the field to its
    // fixed size including the closing zero.
    std::string name = platform::CutUtf8(platform::WideToUtf8(m_name.GetString()), kNameLength);
    out.Bytes(name.data(), name.size());
    out.Zeros(kNameLength + 1 - name.size());
    file.Write(head.data(), static_cast<UINT>(head.size()));
    // Works on a copy, so adjusting the log reference for the file leaves the array's own unit
    // alone.
    CMeasuringUnit unit(m_tUnit);
    if (!unit.is_log())
        unit.logref(0);
    unit.WriteToFile(file);
    uint8_t tail[28];
    platform::le::LeWriter t(tail, sizeof tail);
    t.U32(m_count);
    t.F32(m_tMin);
    t.F32(m_tMax);
    t.F32(m_tStep);
    t.F32(m_visible.tMin);
    t.F32(m_visible.tMax);
    t.U32(CSignal::CurrentFileVersion());
    file.Write(tail, sizeof tail);
    for (unsigned i = 0; i < m_count; ++i) {
        // An empty slot is written as an empty curve, so that the count stays true.
        CSigCurveExt empty;
        (m_curves[i] ? *m_curves[i] : empty).WriteToFile(file, CSignal::CurrentFileVersion());
    }
}

// Reads the whole section into locals first, so each return of 0 comes before the first member is
// changed. error stays 0 for a section that is cut or inconsistent.
int CSigCurveArray::DateiImport(CFile& file, int& error) {
    error = 0;
    uint8_t head[12];
    if (!sigfile::ReadExactly(file, head, 4))
        return 0;
    if (platform::le::GetU32(head) != kMagic) {
        error = importNotAnArray;
        return 0;
    }
    if (!sigfile::ReadExactly(file, head + 4, 8))
        return 0;
    uint32_t version = platform::le::GetU32(head + 4);
    uint32_t nameLength = platform::le::GetU32(head + 8);
    if (version > 2) {
        error = importVersionTooNew;
        return 0;
    }
    if (nameLength > kNameLength)
        return 0;
    char name[kNameLength + 1] = {};
    // The closing zero is read as well; with the greatest allowed length of 199 this fills the
    // 200-byte buffer exactly.
    if (!sigfile::ReadExactly(file, name, nameLength + 1))
        return 0;
    CMeasuringUnit tUnit;
    if (!tUnit.ReadFromFile(file))
        return 0;
    uint8_t tail[28];
    if (!sigfile::ReadExactly(file, tail, sizeof tail))
        return 0;
    platform::le::LeReader in(tail, sizeof tail);
    uint32_t count = in.U32();
    float tMin = in.F32(), tMax = in.F32(), tStep = in.F32(), tvMin = in.F32(), tvMax = in.F32();
    uint32_t curveVersion = in.U32();
    // A count the rest of the file cannot hold is refused before anything is allocated.
    uint64_t rest = file.GetLength() - std::min(file.GetLength(), file.GetPosition());
    // A record takes at least 40 + 28 + 28 = 96 bytes, so 960 remaining bytes allow at most 10
    // curves.
    if (count > rest / kMinCurveRecord)
        return 0;
    // Every curve must read; only then the array takes the section over.
    std::vector<std::unique_ptr<CSigCurveExt>> curves;
    for (uint32_t i = 0; i < count; ++i) {
        auto c = std::make_unique<CSigCurveExt>();
        if (!c->ReadFromFile(file, curveVersion))
            return 0;
        curves.push_back(std::move(c));
    }
    // strnlen stops at the first zero but never runs past the bytes read, so a name without a
    // closing zero is handled too.
    m_name = CString(platform::Utf8ToWide(std::string(name, strnlen(name, nameLength + 1))).c_str());
    m_tUnit = tUnit;
    Expandieren(count);
    // The T values are stored directly, because TBereich would overwrite the visible range that
    // the file brings along.
    m_tMin = tMin;
    m_tMax = tMax;
    m_tStep = tStep;
    m_visible.tMin = tvMin;
    m_visible.tMax = tvMax;
    for (uint32_t i = 0; i < count; ++i) {
        m_curves[i] = std::move(curves[i]);
    }
    // The visible X range is not part of the section and is taken from the first curve. That curve
    // exists whenever count is above 0, as each slot has just been given one.
    if (count) {
        m_visible.xMin = m_curves[0]->XMin();
        m_visible.xMax = m_curves[0]->XMax();
        TakeUnits(*m_curves[0]);
    }
    return 1;
}
