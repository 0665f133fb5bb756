#include "Dunmere/QIdx8Set.h"

#include <iterator>
#include <utility>

namespace {

constexpr int kType = 0;
constexpr int kBench = 1;

bool Holds(std::set<int> const& set, int value) { return set.count(-1) != 0 || set.count(value) != 0; }

// Unless the set already holds -1 it becomes {-1}.
void MakeWildcard(std::set<int>& set) {
    if (set.count(-1) == 0)
        set = {-1};
}

// -1 on the other side keeps the set, -1 on this side takes the other's, else the common values.
void Intersect(std::set<int>& set, std::set<int> const& other) {
    if (other.count(-1) != 0)
        return;
    if (set.count(-1) != 0) {
        set = other;
        return;
    }
    for (auto it = set.begin(); it != set.end();)
        it = other.count(*it) != 0 ? std::next(it) : set.erase(it);
}

}  // namespace

CQIdx8Set& CQIdx8Set::operator+=(const CClavis& key) {
    CClavisSet::operator+=(key);
    return *this;
}

CQIdx8Set& CQIdx8Set::operator+=(const QIdx8& key) {
    CClavisSet::operator+=(ClavisParts(key));
    return insertTypeBench(key.part[kType], key.part[kBench], false);
}

CQIdx8Set& CQIdx8Set::operator-=(const QIdx8& key) {
    CClavisSet::operator-=(ClavisParts(key));
    m_types.erase(key.part[kType]);
    m_benches.erase(key.part[kBench]);
    return *this;
}

CQIdx8Set& CQIdx8Set::operator|=(const CQIdx8Set& other) {
    CClavisSet::operator|=(other);
    m_types.insert(other.m_types.begin(), other.m_types.end());
    m_benches.insert(other.m_benches.begin(), other.m_benches.end());
    return *this;
}

CQIdx8Set& CQIdx8Set::operator&=(const CQIdx8Set& other) {
    CClavisSet::operator&=(other);
    Intersect(m_types, other.m_types);
    Intersect(m_benches, other.m_benches);
    return *this;
}

CQIdx8Set& CQIdx8Set::insert(const QIdx8& key, bool wildcard) {
    CClavisSet::insert(ClavisParts(key), wildcard);
    return insertTypeBench(key.part[kType], key.part[kBench], wildcard);
}

CQIdx8Set& CQIdx8Set::insertTypeBench(int type, int bench, bool wildcard) {
    for (auto [set, value] : {std::pair{&m_types, type}, std::pair{&m_benches, bench}}) {
        if (value != -1)
            set->insert(value);
        else if (wildcard)
            MakeWildcard(*set);
    }
    return *this;
}

bool CQIdx8Set::operator&&(const QIdx8& key) const {
    return CClavisSet::operator&&(ClavisParts(key)) && Holds(m_types, key.part[kType]) &&
           Holds(m_benches, key.part[kBench]);
}

bool CQIdx8Set::contains(unsigned element, int value) const {
    return element <= kBenchElement && Holds(ElementSet(element), value);
}

CQIdx8Set& CQIdx8Set::completeness_check(const CQIdx8Set& reference) {
    CClavisSet::completeness_check(reference);
    CheckForCompleteness(m_types, reference.m_types);
    CheckForCompleteness(m_benches, reference.m_benches);
    return *this;
}

bool CQIdx8Set::valid() const { return CClavisSet::valid() && !m_types.empty() && !m_benches.empty(); }

void CQIdx8Set::clear() {
    CClavisSet::clear();
    m_types.clear();
    m_benches.clear();
}

std::set<int>& CQIdx8Set::ElementSet(unsigned element) {
    return element == kTypeElement ? m_types : element == kBenchElement ? m_benches : CClavisSet::ElementSet(element);
}

const std::set<int>& CQIdx8Set::ElementSet(unsigned element) const {
    return element == kTypeElement ? m_types : element == kBenchElement ? m_benches : CClavisSet::ElementSet(element);
}
