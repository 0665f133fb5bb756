#pragma once
// CClavisSet: a collection of clavis keys described element by element: per key part the set of
// values that occur (-1 in a set: every value), and the (location, channel) and (instrument,
// parameter) combinations that occur.

#include "Sibrant/Clavis.h"

#include <set>
#include <utility>

class CClavisSet
{
public:
    using ElementSetType = std::set<int>;
    using PairSetType = std::set<std::pair<int, int>>;

    static constexpr unsigned elements = 6;

    // When both sets hold the same values, the set becomes {-1} and true is returned.
    static bool CheckForCompleteness(ElementSetType& set, const ElementSetType& reference);

    CClavisSet& operator+=(const CClavis& key) { return *this += key.Field(); }
    CClavisSet& operator+=(const int* six);
    CClavisSet& operator-=(const int* six);
    CClavisSet& operator|=(const CClavisSet& other);
    // Per element: kept when the other holds -1, the other's copy when this holds -1, else the
    // common values; pair sets keep the common pairs.
    CClavisSet& operator&=(const CClavisSet& other);
    // As +=; with wildcard, a part of -1 turns its element set into {-1}.
    CClavisSet& insert(const int* six, bool wildcard);
    CClavisSet& insertLocaChan(int location, int channel, bool wildcard);
    CClavisSet& insertInstrPar(int instrument, int parameter, bool wildcard);

    // Every element set holds -1 or the part's value; pair sets are not consulted.
    bool operator&&(const int* six) const;
    bool operator&&(const CClavis& key) const { return *this && key.Field(); }
    bool contains(unsigned element, int value) const;
    bool containsLocaChan(int location, int channel) const;
    bool containsInstrPar(int instrument, int parameter) const;

    void completeness_check(const CClavisSet& reference);
    // None of the six element sets empty.
    bool valid() const;
    void clear();

    ElementSetType& ElementSet(unsigned element) { return m_element[element]; }
    const ElementSetType& ElementSet(unsigned element) const { return m_element[element]; }
    PairSetType& LocaChanSet() { return m_locaChan; }
    const PairSetType& LocaChanSet() const { return m_locaChan; }
    PairSetType& InstrParamSet() { return m_instrParam; }
    const PairSetType& InstrParamSet() const { return m_instrParam; }

protected:
    // Unless the set already holds -1 it becomes {-1}.
    static void MakeWildcard(ElementSetType& set);
    // Intersection with wildcard rules.
    static void Intersect(ElementSetType& set, const ElementSetType& other);
    static bool Holds(const ElementSetType& set, int value) { return set.count(-1) != 0 || set.count(value) != 0; }

private:
    bool ContainsPair(const PairSetType& pairs, unsigned first, unsigned second, int a, int b) const;
    void InsertPair(PairSetType& pairs, unsigned first, unsigned second, int a, int b, bool wildcard);

    ElementSetType m_element[elements];
    PairSetType m_locaChan;
    PairSetType m_instrParam;
};
