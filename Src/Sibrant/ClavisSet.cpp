#include "Sibrant/ClavisSet.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kAll = -1;

template <class T>
std::set<T> Intersection(std::set<T> const& a, std::set<T> const& b) {
    std::set<T> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

}  // namespace

// ---- key set ----

void CClavisSet::clear() {
    for (auto& set : m_elements)
        set.clear();
    m_locaChan.clear();
    m_instrParam.clear();
}

bool CClavisSet::valid() const {
    return std::none_of(std::begin(m_elements), std::end(m_elements), [](auto const& set) { return set.empty(); });
}

void CClavisSet::addElement(std::set<int>& set, int value, bool all) {
    if (value != kAll)
        set.insert(value);
    else if (all && !set.count(kAll))
        set = {kAll};
}

CClavisSet& CClavisSet::operator+=(CClavis const& key) {
    insert(key, false);
    return *this;
}

void CClavisSet::insert(CClavis const& key, bool all) {
    for (unsigned i = 0; i < CClavis::elements; ++i)
        addElement(m_elements[i], key[i], all);
    if (key.Location() != kAll && key.Channel() != kAll)
        m_locaChan.insert({key.Location(), key.Channel()});
    if (key.Instrument() != kAll && key.Parameter() != kAll)
        m_instrParam.insert({key.Instrument(), key.Parameter()});
}

void CClavisSet::insertLocaChan(int location, int channel, bool all) {
    addElement(m_elements[Clavis::qLocation], location, all);
    addElement(m_elements[Clavis::qChannel], channel, all);
    if (location != kAll && channel != kAll)
        m_locaChan.insert({location, channel});
}

void CClavisSet::insertInstrPar(int instrument, int parameter, bool all) {
    addElement(m_elements[Clavis::qInstrument], instrument, all);
    addElement(m_elements[Clavis::qParameter], parameter, all);
    if (instrument != kAll && parameter != kAll)
        m_instrParam.insert({instrument, parameter});
}

CClavisSet& CClavisSet::operator-=(CClavis const& key) {
    for (unsigned i = 0; i < CClavis::elements; ++i)
        m_elements[i].erase(key[i]);
    m_locaChan.erase({key.Location(), key.Channel()});
    m_instrParam.erase({key.Instrument(), key.Parameter()});
    return *this;
}

CClavisSet& CClavisSet::operator|=(CClavisSet const& other) {
    for (unsigned i = 0; i < CClavis::elements; ++i)
        m_elements[i].insert(other.m_elements[i].begin(), other.m_elements[i].end());
    m_locaChan.insert(other.m_locaChan.begin(), other.m_locaChan.end());
    m_instrParam.insert(other.m_instrParam.begin(), other.m_instrParam.end());
    return *this;
}

CClavisSet& CClavisSet::operator&=(CClavisSet const& other) {
    for (unsigned i = 0; i < CClavis::elements; ++i) {
        std::set<int>& mine = m_elements[i];
        std::set<int> const& theirs = other.m_elements[i];
        if (theirs.count(kAll))
            continue;
        if (mine.count(kAll))
            mine = theirs;
        else
            mine = Intersection(mine, theirs);
    }
    m_locaChan = Intersection(m_locaChan, other.m_locaChan);
    m_instrParam = Intersection(m_instrParam, other.m_instrParam);
    return *this;
}

bool CClavisSet::contains(unsigned element, int value) const {
    if (element >= CClavis::elements)
        return false;
    std::set<int> const& set = m_elements[element];
    return set.count(kAll) || set.count(value);
}

bool CClavisSet::contains(CClavis const& key) const {
    for (unsigned i = 0; i < CClavis::elements; ++i)
        if (!contains(i, key[i]))
            return false;
    return true;
}

bool CClavisSet::containsPair(std::set<Pair> const& pairs, std::set<int> const& first, std::set<int> const& second,
                              int a, int b) {
    if (pairs.count({a, b}))
        return true;
    if (first.count(kAll))
        return second.count(kAll) || second.count(b);
    if (second.count(kAll))
        return first.count(a) > 0;
    return false;
}

bool CClavisSet::containsLocaChan(int location, int channel) const {
    return containsPair(m_locaChan, m_elements[Clavis::qLocation], m_elements[Clavis::qChannel], location, channel);
}

bool CClavisSet::containsInstrPar(int instrument, int parameter) const {
    return containsPair(m_instrParam, m_elements[Clavis::qInstrument], m_elements[Clavis::qParameter], instrument,
                        parameter);
}

void CClavisSet::completeness_check(CClavisSet const& available) {
    for (unsigned i = 0; i < CClavis::elements; ++i)
        CheckForCompleteness(m_elements[i], available.m_elements[i]);
}

bool CClavisSet::CheckForCompleteness(std::set<int>& selected, std::set<int> const& available) {
    if (selected != available)
        return false;
    selected = {kAll};
    return true;
}

// ---- masked key ----

CMaskedClavis::Mask const CMaskedClavis::default_mask = CMaskedClavis::Mask().set();

bool CMaskedClavis::operator==(CMaskedClavis const& other) const {
    if (m_mask != other.m_mask)
        return false;
    for (unsigned i = 0; i < CClavis::elements; ++i)
        if (m_mask[i] && m_key[i] != other.m_key[i])
            return false;
    return true;
}

bool CMaskedClavis::operator<(CMaskedClavis const& other) const {
    for (unsigned i = 0; i < CClavis::elements; ++i)
        if (m_mask[i] && m_key[i] != other.m_key[i])
            return m_key[i] < other.m_key[i];
    return false;
}

unsigned CMaskedClavis::Write(CResourceEntry& entry) const {
    entry.SetInt(static_cast<int>(m_mask.to_ulong()), 0);
    unsigned index = 1;
    for (unsigned i = 0; i < CClavis::elements; ++i)
        if (m_mask[i])
            entry.SetInt(m_key[i], index++);
    return index;
}

unsigned CMaskedClavis::Read(CResourceEntry& entry) {
    int bits = entry.GetIntFb(0, static_cast<int>(m_mask.to_ulong()));
    m_mask = Mask(static_cast<unsigned long>(bits) & default_mask.to_ulong());
    unsigned index = 1;
    for (unsigned i = 0; i < CClavis::elements; ++i)
        if (m_mask[i]) {
            m_key[i] = entry.GetIntFb(index, m_key[i]);
            ++index;
        }
    return index;
}

unsigned CMaskedClavis::Write(wchar_t const* name, CResourceSea& sea) const {
    sea.LookupSetInt(name, static_cast<int>(m_mask.to_ulong()), 0);
    unsigned index = 1;
    for (unsigned i = 0; i < CClavis::elements; ++i)
        if (m_mask[i])
            sea.LookupSetInt(name, m_key[i], index++);
    return index;
}

unsigned CMaskedClavis::Read(wchar_t const* name, CResourceSea& sea) {
    int bits = sea.LookupGetInt(name, 0, static_cast<int>(m_mask.to_ulong()));
    m_mask = Mask(static_cast<unsigned long>(bits) & default_mask.to_ulong());
    unsigned index = 1;
    for (unsigned i = 0; i < CClavis::elements; ++i)
        if (m_mask[i]) {
            m_key[i] = sea.LookupGetInt(name, index, m_key[i]);
            ++index;
        }
    return index;
}

// ---- filter ----

void CClavisFilter::append(SClavis const& pattern, bool inverted) { append(CClavis(pattern), inverted); }

void CClavisFilter::append(CClavis const& pattern, bool inverted) {
    Entry e{{pattern[1], pattern[2], pattern[3], pattern[4], pattern[5]}, inverted};
    m_entries.push_back(e);
}

bool CClavisFilter::covers(Entry const& e, CClavis const& key) {
    for (unsigned i = 0; i < 5; ++i) {
        int k = key[i + 1];
        if (e.element[i] != kAll && k != kAll && e.element[i] != k)
            return false;
    }
    return true;
}

bool CClavisFilter::touches(Entry const& e, CClavis const& key) {
    for (unsigned i = 0; i < 5; ++i) {
        int k = key[i + 1];
        if (e.element[i] != kAll && k != kAll && e.element[i] == k)
            return true;
    }
    return false;
}

bool CClavisFilter::anyMatch(CClavis const& key) const {
    if (m_entries.empty())
        return true;
    for (Entry const& e : m_entries)
        if (e.inverted ? !covers(e, key) : touches(e, key))
            return true;
    return false;
}

bool CClavisFilter::allMatch(CClavis const& key) const {
    for (Entry const& e : m_entries)
        if (!(e.inverted ? touches(e, key) : !covers(e, key)))
            return false;
    return true;
}

bool CClavisFilter::FilterMatch(CClavis const& key) const {
    if (m_mode != kAll && key.Mode() != kAll && m_mode != key.Mode())
        return false;
    return m_orMode ? anyMatch(key) : allMatch(key);
}
