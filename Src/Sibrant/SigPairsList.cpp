#include "Sibrant/SigPairsList.h"

#include <cfloat>
#include <cmath>

CSigPairsList::CSigPairsList() : CObList(10), m_supply(16) {}

CSigPairsList::~CSigPairsList() { AllesLoeschen(); }

CSigPairs* CSigPairsList::TakeFromSupply() {
    if (m_top == m_supply.size())
        m_supply.resize(2 * m_supply.size());
    if (!m_supply[m_top])
        m_supply[m_top] = std::make_unique<CSigPairs>();
    return m_supply[m_top++].get();
}

CSigPairs* CSigPairsList::NeuesObjekt(int n) {
    CSigPairs* p = TakeFromSupply();
    p->Neustart();
    if (n > 0)
        p->NeueGroesse(static_cast<unsigned>(n));
    AddTail(p);
    return p;
}

CSigPairs* CSigPairsList::NeuesObjekt(CSigPairs const* source) {
    CSigPairs* p = TakeFromSupply();
    *p = *source;
    AddTail(p);
    return p;
}

void CSigPairsList::AnsEndeSetzen(CSigPairs const* p) {
    POSITION pos = Find(const_cast<CSigPairs*>(p));
    if (!pos)
        return;
    RemoveAt(pos);
    AddTail(const_cast<CSigPairs*>(p));
}

void CSigPairsList::InDenVorrat(POSITION pos) {
    CSigPairs* p = GetAt(pos);
    RemoveAt(pos);
    for (unsigned i = 0; i < m_top; ++i) {
        if (m_supply[i].get() == p) {
            std::swap(m_supply[i], m_supply[m_top - 1]);
            --m_top;
            return;
        }
    }
}

void CSigPairsList::AllesInDenVorrat() {
    m_top = 0;
    RemoveAll();
}

void CSigPairsList::AllesLoeschen() {
    RemoveAll();
    for (auto& slot : m_supply)
        slot.reset();
    m_top = 0;
}

std::vector<CSigPairs*> CSigPairsList::Entries() const {
    std::vector<CSigPairs*> out;
    for (POSITION pos = GetHeadPosition(); pos;)
        out.push_back(static_cast<CSigPairs*>(CObList::GetNext(pos)));
    return out;
}

CSigPairs* CSigPairsList::FindeObjekt(wchar_t const* name) const {
    for (CSigPairs* p : Entries())
        if (std::wcscmp(p->Name(), name) == 0)
            return p;
    return nullptr;
}

CSigPairs* CSigPairsList::FindeObjektZu(float v) const {
    for (CSigPairs* p : Entries())
        if (p->Parameter() == v)
            return p;
    return nullptr;
}

CSigPairs* CSigPairsList::FindeObjektUngefaehr(float v) const {
    CSigPairs* best = nullptr;
    for (CSigPairs* p : Entries()) {
        if (p->Parameter() == v)
            return p;
        if (!best || std::fabs(p->Parameter() - v) < std::fabs(best->Parameter() - v))
            best = p;
    }
    return best;
}

CSigPairs* CSigPairsList::FindeObjektZuExtData(void const* data) const {
    for (CSigPairs* p : Entries())
        if (p->ExtData() == data)
            return p;
    return nullptr;
}

CSigPairs* CSigPairsList::FindeObjektZuExtData(void const* data, CSigPairs const* after) const {
    std::vector<CSigPairs*> entries = Entries();
    auto it = std::find(entries.begin(), entries.end(), after);
    if (it == entries.end())
        return nullptr;
    for (++it; it != entries.end(); ++it)
        if ((*it)->ExtData() == data)
            return *it;
    return nullptr;
}

CSigPairs* CSigPairsList::FindeObjektZuExtData(void* data, CString const& extName) const {
    for (CSigPairs* p : Entries())
        if (p->ExtData() == data && p->ExtName() == extName)
            return p;
    return nullptr;
}

bool CSigPairsList::AlleSortiert() const {
    std::vector<CSigPairs*> entries = Entries();
    if (entries.empty())
        return true;
    bool ascending = entries.front()->IstSortiert();
    for (CSigPairs* p : entries)
        if (ascending ? !p->IstSortiert() : !p->IstInversSortiert())
            return false;
    return true;
}

CSigPairsList::Range CSigPairsList::XMinMaxBereich() const {
    Range r{{-FLT_MAX, FLT_MAX}, {FLT_MAX, -FLT_MAX}};
    for (CSigPairs* p : Entries()) {
        float lo = 0, hi = 0;
        p->GetXRange(lo, hi);
        r.first.first = std::max(r.first.first, lo);
        r.first.second = std::min(r.first.second, hi);
        r.second.first = std::min(r.second.first, lo);
        r.second.second = std::max(r.second.second, hi);
    }
    return r;
}

unsigned CSigPairsList::MaxNPaare() const {
    unsigned n = 0;
    for (CSigPairs* p : Entries())
        n = std::max(n, p->NPaare());
    return n;
}

CSigPairs CSigPairsList::Intervalle() {
    std::vector<CSigPairs*> entries = Entries();
    if (entries.empty())
        return CSigPairs();
    if (entries.size() == 1)
        return CSigPairs(*entries.front());
    CSigPairs result;
    result.SetXUnit(entries.front()->XUnit());
    result.SetYUnit(entries.front()->YUnit());
    auto commonRange = [&entries](float& lo, float& hi) {
        lo = -FLT_MAX;
        hi = FLT_MAX;
        for (CSigPairs* p : entries) {
            if (!p->Gueltig())
                continue;
            lo = std::max(lo, p->Punkt(0));
            hi = std::min(hi, p->Punkt(p->NPaare() - 1));
        }
    };
    float lo = 0, hi = 0;
    commonRange(lo, hi);
    if (hi < lo) {
        // Descending entries are turned; the common range is then taken again (exchanging the
        // bounds would give the total range).
        for (CSigPairs* p : entries) {
            p->DatenWenden();
            p->DatenSortieren(true);
        }
        commonRange(lo, hi);
    }
    std::vector<unsigned> cursor(entries.size(), 0);
    for (;;) {
        result.NeuesPaar(lo, 0);
        float best = hi, g = 0;
        bool found = false;
        for (size_t e = 0; e < entries.size(); ++e) {
            CSigPairs const& p = *entries[e];
            unsigned& c = cursor[e];
            while (c + 1 < p.NPaare() && p.Punkt(c) < lo)
                ++c;
            if (c + 1 < p.NPaare() && p.Punkt(c + 1) < best) {
                best = p.Punkt(c + 1);
                g = p.Punkt(c);
                found = true;
            }
        }
        if (!found)
            break;
        float next = (g + best) / 2;
        if (next == lo)
            break;
        lo = next;
    }
    result.NeuesPaar(hi, 0);
    return result;
}

template <class Combine>
CSigPairs CSigPairsList::Reduce(float start, Combine combine) {
    CSigPairs grid = Intervalle();
    std::vector<CSigPairs*> entries = Entries();
    for (unsigned i = 0; i < grid.NPaare(); ++i) {
        float y = start;
        for (CSigPairs* p : entries)
            y = combine(y, p->GetValue(grid.Punkt(i)));
        grid.Setzen(i, grid.Punkt(i), y);
    }
    return grid;
}

CSigPairs CSigPairsList::Mittelwert() {
    float n = static_cast<float>(std::max(1u, Anzahl()));
    CSigPairs sum = Reduce(0.0f, [](float y, float v) { return y + v; });
    sum /= n;
    return sum;
}

CSigPairs CSigPairsList::Maximum() {
    return Reduce(-FLT_MAX, [](float y, float v) { return std::max(y, v); });
}

CSigPairs CSigPairsList::Minimum() {
    return Reduce(FLT_MAX, [](float y, float v) { return std::min(y, v); });
}

CSigPairs CSigPairsList::QuadratSumme() {
    return Reduce(0.0f, [](float y, float v) { return y + v * v; });
}

CSigPairs CSigPairsList::VerbundAllerPunkte() const {
    std::vector<CSigPairs*> entries = Entries();
    if (entries.empty())
        return CSigPairs();
    CSigPairs result(*entries.front());
    for (size_t i = 1; i < entries.size(); ++i)
        result.Append(*entries[i]);
    return result;
}
