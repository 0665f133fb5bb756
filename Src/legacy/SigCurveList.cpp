#include "legacy/SigCurveList.h"

#include "legacy/internal/CurveParts.h"

#include <cmath>
#include <cwchar>

CSigCurveList::CSigCurveList() : CObList(10), m_reserve(10) {}

CSigCurveList::~CSigCurveList() {
    if (!m_notMine)
        AllesLoeschen();
}

CSigCurveExt* CSigCurveList::TakeSpare() {
    if (m_reserve.IsEmpty())
        return nullptr;
    return static_cast<CSigCurveExt*>(m_reserve.RemoveTail());
}

CSigCurveExt* CSigCurveList::NeueKurve(int n) {
    if (n > kKurveMaxPunkte)
        return nullptr;
    CSigCurveExt* c = TakeSpare();
    if (!c) {
        c = new CSigCurveExt(n > 0 ? static_cast<unsigned>(n) : 0u);
    } else {
        c->Reset();
        if (n > 0)
            c->Malloc(static_cast<unsigned>(n));
    }
    AddTail(c);
    return c;
}

CSigCurveExt* CSigCurveList::NeueKurve(CSigCurve const* source) {
    ASSERT(source);
    if (!source)
        return nullptr;
    CSigCurveExt* c = TakeSpare();
    if (!c)
        c = new CSigCurveExt(source->DLen());
    antrel::CopyInto(*c, *source);
    AddTail(c);
    return c;
}

CSigCurveExt* CSigCurveList::NeueKurve(CSigCurveExt const* source) {
    return NeueKurve(static_cast<CSigCurve const*>(source));
}

CSigCurveExt* CSigCurveList::NeueKurve(CSigCurve const* source, float date) {
    CSigCurveExt* c = NeueKurve(source);
    if (c)
        c->Date(date);
    return c;
}

CSigCurveList& CSigCurveList::operator+=(CSigCurve const* source) {
    NeueKurve(source);
    return *this;
}

CSigCurveList& CSigCurveList::operator+=(CSigCurveArray const* array) { return Append(array); }

CSigCurveList& CSigCurveList::Append(CSigCurveArray const* array) {
    if (!array)
        return *this;
    for (unsigned i = 0; i < array->ALen(); ++i)
        if (CSigCurveExt const* c = array->Kurve(i))
            NeueKurve(c);
    return *this;
}

void CSigCurveList::AnsEndeSetzen(CSigCurveExt const* curve) {
    POSITION pos = Find(const_cast<CSigCurveExt*>(curve));
    if (!pos)
        return;
    RemoveAt(pos);
    AddTail(const_cast<CSigCurveExt*>(curve));
}

CSigCurveExt* CSigCurveList::FindeKurve(wchar_t const* name) const {
    if (!name)
        return nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CSigCurveExt* c = GetNext(pos);
        if (std::wcscmp(c->Name(), name) == 0)
            return c;
    }
    return nullptr;
}

CSigCurveExt* CSigCurveList::FindeKurve(int id) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CSigCurveExt* c = GetNext(pos);
        if (c->CurveId() == id)
            return c;
    }
    return nullptr;
}

CSigCurveExt* CSigCurveList::FindeKurveZu(float date) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CSigCurveExt* c = GetNext(pos);
        if (c->Date() == date)
            return c;
    }
    return nullptr;
}

CSigCurveExt* CSigCurveList::FindeKurveUngefaehr(float date) const {
    CSigCurveExt* best = nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CSigCurveExt* c = GetNext(pos);
        if (c->Date() == date)
            return c;
        if (!best || std::fabs(date - c->Date()) < std::fabs(date - best->Date()))
            best = c;
    }
    return best;
}

CSigCurveExt* CSigCurveList::FindeKurveZuExtData(void const* data) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CSigCurveExt* c = GetNext(pos);
        if (c->ExtData() == data)
            return c;
    }
    return nullptr;
}

CSigCurveExt* CSigCurveList::FindeKurveZuExtData(void const* data, CSigCurveExt const* after) const {
    POSITION pos = Find(const_cast<CSigCurveExt*>(after));
    if (!pos)
        return nullptr;
    GetNext(pos);
    while (pos) {
        CSigCurveExt* c = GetNext(pos);
        if (c->ExtData() == data)
            return c;
    }
    return nullptr;
}

CSigCurveExt* CSigCurveList::FindeKurveZuExtData(void const* data, CString const& name) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CSigCurveExt* c = GetNext(pos);
        if (c->ExtData() == data && c->ExtName() == name)
            return c;
    }
    return nullptr;
}

bool CSigCurveList::Combinable() const {
    if (IsEmpty())
        return false;
    unsigned n = GetHead() ? static_cast<CSigCurveExt*>(GetHead())->DLen() : 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CSigCurveExt const* c = GetNext(pos);
        // Curves are combined index by index: a curve of another length would be read past
        // its end or leave points of the others uncombined. The envelope places them along x: a
        // curve without a finite rising axis has its points nowhere.
        if (c->DLen() == 0 || c->DLen() != n || !antrel::FiniteOverOwnRange(*c) || !std::isfinite(c->XMin()) ||
            !std::isfinite(c->XMax()) || !(c->XMin() < c->XMax()))
            return false;
    }
    return true;
}

void CSigCurveList::Mittelwert(CSigCurveExt* out) const {
    if (!out || !Combinable())
        return;
    POSITION pos = GetHeadPosition();
    *out = *GetNext(pos);
    while (pos) {
        CSigCurveExt const* c = GetNext(pos);
        out->Schrumpfen(c);
        *out += static_cast<CSigCurve const&>(*c);
    }
    if (GetCount() > 1)
        out->CSigCurve::operator/=(static_cast<float>(GetCount()));
}

void CSigCurveList::Maximum(CSigCurveExt* out, int max) const {
    if (!out || !Combinable())
        return;
    POSITION pos = GetHeadPosition();
    *out = *GetNext(pos);
    while (pos) {
        CSigCurveExt const* c = GetNext(pos);
        out->Maximize(c, max);
        *out ^= *c;
    }
}

void CSigCurveList::AllesInDenVorrat() {
    while (!IsEmpty())
        m_reserve.AddTail(RemoveHead());
}

void CSigCurveList::InDenVorrat(POSITION pos) {
    if (!pos)
        return;
    m_reserve.AddTail(CObList::GetAt(pos));
    RemoveAt(pos);
}

void CSigCurveList::AllesLoeschen() {
    for (CObList* list : {&m_reserve, static_cast<CObList*>(this)}) {
        while (!list->IsEmpty())
            delete static_cast<CSigCurveExt*>(list->RemoveHead());
    }
}

void CopyToCurveList(CSigPairsList const& pairs, CSigCurveList* target, int n, bool withExt) {
    if (!target || n <= 0 || n > kKurveMaxPunkte)
        return;
    // Nothing to draw: the target holds none of its earlier curves.
    if (pairs.IsEmpty()) {
        target->AllesInDenVorrat();
        return;
    }
    CSigPairsList::Range range = pairs.XMinMaxBereich();
    float lo = range.second.first;
    float hi = range.second.second;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi))
        return;
    target->AllesInDenVorrat();
    for (POSITION pos = pairs.GetHeadPosition(); pos;) {
        CSigPairs const* p = pairs.GetNext(pos);
        CSigCurveExt* c = target->NeueKurve(n);
        c->SetXMinMax(lo, hi);
        c->ResetVMinMax();
        c->Nullsetzen();
        p->KurveBilden(c, false);
        if (withExt) {
            c->SetExtData(const_cast<void*>(p->ExtData()));
            c->SetExtName(p->ExtName());
        }
    }
}
