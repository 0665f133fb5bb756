#pragma once
// CQIdx8Set: a collection of eight-part keys (type, bench, then the six clavis parts) described
// element by element, as the clavis set does for the six parts, with a set of test-object types
// (element 6) and one of benches (element 7). -1 in an element set stands for every value.

#include "Dunmere/QtKeys.h"

#include "Sibrant/ClavisSet.h"

#include <set>
#include "Dunmere/DunmereExport.h"

class DUNMERE_EXPORT CQIdx8Set : public CClavisSet {
public:
    static constexpr unsigned kTypeElement = 6;
    static constexpr unsigned kBenchElement = 7;

    CQIdx8Set& operator+=(const CClavis& key);
    CQIdx8Set& operator+=(const QIdx8& key);
    CQIdx8Set& operator-=(const QIdx8& key);
    CQIdx8Set& operator|=(const CQIdx8Set& other);
    CQIdx8Set& operator&=(const CQIdx8Set& other);
    CQIdx8Set& insert(const QIdx8& key, bool wildcard);
    CQIdx8Set& insertTypeBench(int type, int bench, bool wildcard);
    using CClavisSet::insertInstrPar;
    using CClavisSet::insertLocaChan;

    bool operator&&(const QIdx8& key) const;
    bool operator&&(const CClavis& key) const { return CClavisSet::operator&&(key); }
    bool contains(const QIdx8& key) const { return *this && key; }
    bool contains(const CClavis& key) const { return *this && key; }
    // Elements 0 to 5 the clavis parts, 6 types, 7 benches.
    bool contains(unsigned element, int value) const;
    using CClavisSet::containsInstrPar;
    using CClavisSet::containsLocaChan;

    // Element sets equal to the reference's become {-1}; pair sets untouched.
    CQIdx8Set& completeness_check(const CQIdx8Set& reference);
    bool valid() const;
    void clear();

    std::set<int>& ElementSet(unsigned element);
    const std::set<int>& ElementSet(unsigned element) const;
    std::set<int>& TypeSet() { return m_types; }
    const std::set<int>& TypeSet() const { return m_types; }
    std::set<int>& BenchSet() { return m_benches; }
    const std::set<int>& BenchSet() const { return m_benches; }

private:
    static const int* ClavisParts(const QIdx8& key) { return key.part + 2; }

    std::set<int> m_types;
    std::set<int> m_benches;
};
