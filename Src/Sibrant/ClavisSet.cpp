#include "Sibrant/ClavisSet.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr unsigned kInstrument = 1;
constexpr unsigned kChannel = 2;
constexpr unsigned kLocation = 3;
constexpr unsigned kParameter = 4;

} // namespace

bool CClavisSet::CheckForCompleteness(ElementSetType& set, const ElementSetType& reference)
{
    if (set != reference)
        return false;
    set = {-1};
    return true;
}

void CClavisSet::MakeWildcard(ElementSetType& set)
{
    if (set.count(-1) == 0)
        set = {-1};
}

void CClavisSet::Intersect(ElementSetType& set, const ElementSetType& other)
{
    if (other.count(-1) != 0)
        return;
    if (set.count(-1) != 0)
    {
        set = other;
        return;
    }
    for (auto it = set.begin(); it != set.end();)
        it = other.count(*it) != 0 ? std::next(it) : set.erase(it);
}

CClavisSet& CClavisSet::operator+=(const int* six)
{
    for (unsigned i = 0; i < elements; ++i)
        if (six[i] != -1)
            m_element[i].insert(six[i]);
    if (six[kLocation] != -1 && six[kChannel] != -1)
        m_locaChan.emplace(six[kLocation], six[kChannel]);
    if (six[kInstrument] != -1 && six[kParameter] != -1)
        m_instrParam.emplace(six[kInstrument], six[kParameter]);
    return *this;
}

CClavisSet& CClavisSet::operator-=(const int* six)
{
    for (unsigned i = 0; i < elements; ++i)
        m_element[i].erase(six[i]);
    m_locaChan.erase({six[kLocation], six[kChannel]});
    m_instrParam.erase({six[kInstrument], six[kParameter]});
    return *this;
}

CClavisSet& CClavisSet::operator|=(const CClavisSet& other)
{
    for (unsigned i = 0; i < elements; ++i)
        m_element[i].insert(other.m_element[i].begin(), other.m_element[i].end());
    m_locaChan.insert(other.m_locaChan.begin(), other.m_locaChan.end());
    m_instrParam.insert(other.m_instrParam.begin(), other.m_instrParam.end());
    return *this;
}

CClavisSet& CClavisSet::operator&=(const CClavisSet& other)
{
    for (unsigned i = 0; i < elements; ++i)
        Intersect(m_element[i], other.m_element[i]);
    for (PairSetType* pairs : {&m_locaChan, &m_instrParam})
    {
        const PairSetType& theirs = pairs == &m_locaChan ? other.m_locaChan : other.m_instrParam;
        for (auto it = pairs->begin(); it != pairs->end();)
            it = theirs.count(*it) != 0 ? std::next(it) : pairs->erase(it);
    }
    return *this;
}

CClavisSet& CClavisSet::insert(const int* six, bool wildcard)
{
    *this += six;
    if (wildcard)
        for (unsigned i = 0; i < elements; ++i)
            if (six[i] == -1)
                MakeWildcard(m_element[i]);
    return *this;
}

void CClavisSet::InsertPair(PairSetType& pairs, unsigned first, unsigned second, int a, int b, bool wildcard)
{
    for (const auto& [element, value] : {std::pair{first, a}, std::pair{second, b}})
    {
        if (value != -1)
            m_element[element].insert(value);
        else if (wildcard)
            MakeWildcard(m_element[element]);
    }
    if (a != -1 && b != -1)
        pairs.emplace(a, b);
}

CClavisSet& CClavisSet::insertLocaChan(int location, int channel, bool wildcard)
{
    InsertPair(m_locaChan, kLocation, kChannel, location, channel, wildcard);
    return *this;
}

CClavisSet& CClavisSet::insertInstrPar(int instrument, int parameter, bool wildcard)
{
    InsertPair(m_instrParam, kInstrument, kParameter, instrument, parameter, wildcard);
    return *this;
}

bool CClavisSet::operator&&(const int* six) const
{
    for (unsigned i = 0; i < elements; ++i)
        if (!Holds(m_element[i], six[i]))
            return false;
    return true;
}

bool CClavisSet::contains(unsigned element, int value) const
{
    return element < elements && Holds(m_element[element], value);
}

bool CClavisSet::ContainsPair(const PairSetType& pairs, unsigned first, unsigned second, int a, int b) const
{
    if (pairs.count({a, b}) != 0)
        return true;
    if (m_element[first].count(-1) != 0)
        return Holds(m_element[second], b);
    if (m_element[second].count(-1) != 0)
        return Holds(m_element[first], a);
    return false;
}

bool CClavisSet::containsLocaChan(int location, int channel) const
{
    return ContainsPair(m_locaChan, kLocation, kChannel, location, channel);
}

bool CClavisSet::containsInstrPar(int instrument, int parameter) const
{
    return ContainsPair(m_instrParam, kInstrument, kParameter, instrument, parameter);
}

void CClavisSet::completeness_check(const CClavisSet& reference)
{
    for (unsigned i = 0; i < elements; ++i)
        CheckForCompleteness(m_element[i], reference.m_element[i]);
}

bool CClavisSet::valid() const
{
    return std::none_of(std::begin(m_element), std::end(m_element), [](const ElementSetType& set) { return set.empty(); });
}

void CClavisSet::clear()
{
    for (ElementSetType& set : m_element)
        set.clear();
    m_locaChan.clear();
    m_instrParam.clear();
}
