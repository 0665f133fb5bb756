/*
 * Keeps the scope's curves in a doubly linked drawing order and, in parallel, in m_ids, a vector
 * sorted by number for lookup. NewCurve takes a curve from the pool, resets it, gives it a number
 * and enters it in both structures; RemoveCurve undoes this and hands the object back. Id must
 * stay unchanged while a curve is listed, because m_ids is keyed by it. A curve either owns a
 * clone of its data item or borrows the caller's, as EigeneKopie records, and its markers belong
 * to the pool of the list.
 */
#include "plot/ScopeCurve.h"

#include "Sibrant/VisDataHelper.h"

#include <algorithm>
#include <cwchar>

using namespace traceon;

// Frees the data only and leaves Marken alone: the markers belong to the list's marker pool, which
// as the later member is already destroyed when the curve pool deletes its curves.
CnScopeCurve::~CnScopeCurve() { FreeOwnedData(); }

void CnScopeCurve::FreeOwnedData() {
    if (EigeneKopie)
        delete Daten;
    // Clearing pointer and flag makes a repeated call harmless, such as Reset followed by the
    // destructor.
    Daten = nullptr;
    EigeneKopie = false;
}

void CnScopeCurve::Reset() {
    FreeOwnedData();
    ZusatzName.Empty();
    Name.Empty();
    Id = 0;
    Farbe = 0;
    FarbIndex = 0;
    Pane = 0;
    Sichtbar = true;
    RemoveAllMarks();
}

// The clone is made before the old data go, so a failed clone leaves the curve as it was, and a
// copying call may even pass the item the curve already holds.
void CnScopeCurve::SetData(CVisDataItem* item, bool copy) {
    if (!item)
        throw kNoDataException;
    CVisDataItem* own = nullptr;
    if (copy) {
        own = CVisDataHelper::Clone(item);
        if (!own)
            throw kWrongDataTypeException;
    }
    FreeOwnedData();
    Daten = copy ? own : item;
    EigeneKopie = copy;
}

// Flags are collected against the old data before anything is replaced. A new name together with
// another data type gives 1 | 4 = 5; without compare the result is 0 or 4.
int CnScopeCurve::NeueDaten(CVisDataItem* item, bool compare) {
    if (!item || !Daten)
        throw kNoDataException;
    int flags = 0;
    if (compare) {
        if (std::wcscmp(item->Name(), Daten->Name()) != 0)
            flags |= 1;
        const bool map = Daten->DtIsArray() || Daten->DtIsGrid();
        if (!(item->XUnit() == Daten->XUnit()) || !(item->YUnit() == Daten->YUnit()) ||
            (map && !(item->ZUnit() == Daten->ZUnit())))
            flags |= 2;
    }
    // Another data type cannot be copied into the existing object, so SetData replaces it and
    // keeps the ownership mode. With the same type an own copy is overwritten in place, and the
    // Daten pointer stays the same.
    if (!item->DtSameAs(*Daten)) {
        SetData(item, EigeneKopie);
        return flags | 4;
    }
    if (EigeneKopie)
        CVisDataHelper::Copy(Daten, item);
    else
        Daten = item;
    return flags;
}

void CnScopeCurve::NameSetzen(CString const& name) {
    if (!Daten)
        throw kNoDataException;
    Daten->SetName(name);
}

KurvenMarke* CnScopeCurve::NewMark(float x1, float x2, int art, wchar_t const* text, int row) {
    KurvenMarke* m = MarkenPool->Take();
    *m = KurvenMarke{};
    m->X1 = x1;
    m->X2 = x2;
    m->Art = art;
    m->Farbe = Farbe;
    // Keeps the low 24 colour bits and sets the top byte to 0xC8: 0x00123456 becomes 0xC8123456.
    m->ArgbFarbe = (Farbe & 0x00FFFFFFu) | 0xC8000000u;
    // Copies at most 31 characters; the last of the 32 stays zero from the assignment above and
    // ends the text. A null text leaves it empty.
    for (int i = 0; text && text[i] && i < 31; ++i)
        m->Text[i] = text[i];
    m->TextZeile = row;
    Marken.push_back(m);
    return m;
}

KurvenMarke* CnScopeCurve::AddPointMark(float x, wchar_t const* text, int row) { return NewMark(x, x, 1, text, row); }

KurvenMarke* CnScopeCurve::AddRangeMark(float x1, float x2, wchar_t const* text, int row) {
    return NewMark(x1, x2, 2, text, row);
}

// Compares exactly and by the left edge, so a range mark is not found by its X2. Among equal
// positions the earliest added wins.
KurvenMarke* CnScopeCurve::MarkAt(float x) const {
    for (KurvenMarke* m : Marken)
        if (m->X1 == x)
            return m;
    return nullptr;
}

KurvenMarke* CnScopeCurve::MarkNumber(int n) const {
    if (n < 0 || n >= static_cast<int>(Marken.size()))
        return nullptr;
    return Marken[n];
}

bool CnScopeCurve::RemoveMark(float x) {
    auto it = std::find_if(Marken.begin(), Marken.end(), [x](KurvenMarke* m) { return m->X1 == x; });
    if (it == Marken.end())
        return false;
    // The marker goes back to its pool while the iterator is still valid; the erase then moves
    // later markers down by one, which changes their MarkNumber.
    MarkenPool->GiveBack(*it);
    Marken.erase(it);
    return true;
}

void CnScopeCurve::RemoveAllMarks() {
    for (KurvenMarke* m : Marken)
        MarkenPool->GiveBack(m);
    Marken.clear();
}

CnScopeCurveList::CnScopeCurveList() { m_ids.reserve(16); }

CnScopeCurveList::~CnScopeCurveList() { AlleKurvenEntfernen(); }

// In an empty list the conditional assignment sets the opposite end instead of a neighbour's link,
// so head and tail both point to the new curve.
void CnScopeCurveList::Link(CnScopeCurve* c, bool atHead) {
    c->m_listed = true;
    if (atHead) {
        c->m_prev = nullptr;
        c->m_next = m_head;
        (m_head ? m_head->m_prev : m_tail) = c;
        m_head = c;
    } else {
        c->m_next = nullptr;
        c->m_prev = m_tail;
        (m_tail ? m_tail->m_next : m_head) = c;
        m_tail = c;
    }
}

void CnScopeCurveList::Unlink(CnScopeCurve* c) {
    (c->m_prev ? c->m_prev->m_next : m_head) = c->m_next;
    (c->m_next ? c->m_next->m_prev : m_tail) = c->m_prev;
    c->m_prev = c->m_next = nullptr;
    c->m_listed = false;
}

// Relies on the ascending order of m_ids: with 1, 2 and 4 taken, the candidate rises to 3 and the
// entry 4 ends the search.
int CnScopeCurveList::FreeNumber() const {
    int candidate = 1;
    for (auto const& entry : m_ids) {
        if (entry.first > candidate)
            break;
        if (entry.first == candidate)
            ++candidate;
    }
    return candidate;
}

CnScopeCurve* CnScopeCurveList::NewCurve(int requested, bool atHead) {
    CnScopeCurve* c = m_curvePool.Take();
    c->MarkenPool = &m_markPool;
    // Needs MarkenPool set first, since Reset gives leftover markers back through it. It also
    // frees data that AlleKurvenEntfernen left in a pooled curve.
    c->Reset();
    // A requested number that is taken, zero or negative is replaced by the lowest free one, so
    // callers must read Id from the result.
    c->Id = requested > 0 && !KurveSuchen(requested) ? requested : FreeNumber();
    Link(c, atHead);
    auto at = std::lower_bound(m_ids.begin(), m_ids.end(), std::make_pair(c->Id, static_cast<CnScopeCurve*>(nullptr)));
    m_ids.insert(at, {c->Id, c});
    return c;
}

CnScopeCurve* CnScopeCurveList::KurveSuchen(int id) const {
    auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id, [](auto const& e, int v) { return e.first < v; });
    return at != m_ids.end() && at->first == id ? at->second : nullptr;
}

// Compares pointers, so the source item of a curve that owns a copy is not found.
int CnScopeCurveList::CurveNumber(CVisDataItem const* item) const {
    for (CnScopeCurve* c = m_head; c; c = c->m_next)
        if (c->Daten == item)
            return c->Id;
    return -1;
}

CnScopeCurve* CnScopeCurveList::RemoveCurve(int id) {
    CnScopeCurve* c = m_head;
    while (c && c->Id != id)
        c = c->m_next;
    if (!c)
        return nullptr;
    auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id, [](auto const& e, int v) { return e.first < v; });
    m_ids.erase(at);
    Unlink(c);
    c->Reset();
    m_curvePool.GiveBack(c);
    // The object is already reset and back in the pool, first in line for the next NewCurve; the
    // pointer serves as a sign of success.
    return c;
}

void CnScopeCurveList::AlleKurvenEntfernen() {
    // Curves are reset when handed out again; their markers go back now so that the marker
    // pool never counts records of curves that left the list.
    for (CnScopeCurve* c = m_head; c; c = c->m_next)
        c->RemoveAllMarks();
    while (m_head)
        Unlink(m_head);
    m_curvePool.Clear();
    m_ids.clear();
}

void CnScopeCurveList::MoveCurve(CnScopeCurve* curve, int position) {
    // The lookup by number also rejects a curve that is listed in a different list.
    if (!curve || !curve->m_listed || KurveSuchen(curve->Id) != curve)
        return;
    Unlink(curve);
    // Any position from 1 up means the head, everything else the tail.
    Link(curve, position >= 1);
}

CnScopeCurve* CnScopeCurveList::FirstVisibleCurve(unsigned pane, Position& pos) const {
    pos = m_head;
    return NextVisibleCurve(pane, pos);
}

CnScopeCurve* CnScopeCurveList::NextVisibleCurve(unsigned pane, Position& pos) const {
    while (pos) {
        CnScopeCurve* c = pos;
        // The position moves on before the curve is returned, so the caller may remove that curve
        // and continue.
        pos = c->m_next;
        if (c->Pane == pane && c->Sichtbar)
            return c;
    }
    return nullptr;
}
