#include "Dunmere/QIdx8Set.h"

namespace {

constexpr int kType = 0;
constexpr int kBench = 1;

} // namespace

CQIdx8Set& CQIdx8Set::operator+=(const CClavis& key)
{
    CClavisSet::operator+=(key);
    return *this;
}

CQIdx8Set& CQIdx8Set::operator+=(const QIdx8& key)
{
    CClavisSet::operator+=(ClavisParts(key));
    return insertTypeBench(key.part[kType], key.part[kBench], false);
}

CQIdx8Set& CQIdx8Set::operator-=(const QIdx8& key)
{
    CClavisSet::operator-=(ClavisParts(key));
    m_types.erase(key.part[kType]);
    m_benches.erase(key.part[kBench]);
    return *this;
}

CQIdx8Set& CQIdx8Set::operator|=(const CQIdx8Set& other)
{
    CClavisSet::operator|=(other);
    m_types.insert(other.m_types.begin(), other.m_types.end());
    m_benches.insert(other.m_benches.begin(), other.m_benches.end());
    return *this;
}

CQIdx8Set& CQIdx8Set::operator&=(const CQIdx8Set& other)
{
    CClavisSet::operator&=(other);
    Intersect(m_types, other.m_types);
    Intersect(m_benches, other.m_benches);
    return *this;
}

CQIdx8Set& CQIdx8Set::insert(const QIdx8& key, bool wildcard)
{
    CClavisSet::insert(ClavisParts(key), wildcard);
    return insertTypeBench(key.part[kType], key.part[kBench], wildcard);
}

CQIdx8Set& CQIdx8Set::insertTypeBench(int type, int bench, bool wildcard)
{
    for (auto [set, value] : {std::pair{&m_types, type}, std::pair{&m_benches, bench}})
    {
        if (value != -1)
            set->insert(value);
        else if (wildcard)
            MakeWildcard(*set);
    }
    return *this;
}

bool CQIdx8Set::operator&&(const QIdx8& key) const
{
    return CClavisSet::operator&&(ClavisParts(key)) && Holds(m_types, key.part[kType]) && Holds(m_benches, key.part[kBench]);
}

bool CQIdx8Set::contains(unsigned element, int value) const
{
    return element <= kBenchElement && Holds(ElementSet(element), value);
}

CQIdx8Set& CQIdx8Set::completeness_check(const CQIdx8Set& reference)
{
    CClavisSet::completeness_check(reference);
    CheckForCompleteness(m_types, reference.m_types);
    CheckForCompleteness(m_benches, reference.m_benches);
    return *this;
}

bool CQIdx8Set::valid() const
{
    return CClavisSet::valid() && !m_types.empty() && !m_benches.empty();
}

void CQIdx8Set::clear()
{
    CClavisSet::clear();
    m_types.clear();
    m_benches.clear();
}

CClavisSet::ElementSetType& CQIdx8Set::ElementSet(unsigned element)
{
    return element == kTypeElement ? m_types : element == kBenchElement ? m_benches : CClavisSet::ElementSet(element);
}

const CClavisSet::ElementSetType& CQIdx8Set::ElementSet(unsigned element) const
{
    return element == kTypeElement ? m_types : element == kBenchElement ? m_benches : CClavisSet::ElementSet(element);
}
