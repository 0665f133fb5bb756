#pragma once
// Selections of measured quantities built on the key: CClavisSet (a set of values per key element
// plus the location/channel and instrument/parameter pairs that belong together), CMaskedClavis
// (a key of which only the masked elements count) and CClavisFilter (key patterns matched for a
// test step). In all three -1 stands for every value of an element.

#include "Sibrant/Clavis.h"

#include <bitset>
#include <set>
#include <utility>
#include <vector>
#include "Sibrant/SibrantExport.h"

class CResourceEntry;
class CResourceSea;

class SIBRANT_EXPORT CClavisSet {
public:
    using Pair = std::pair<int, int>;

    CClavisSet() = default;

    std::set<int>& ElementSet(unsigned i) { return m_elements[i]; }
    std::set<int> const& ElementSet(unsigned i) const { return m_elements[i]; }
    std::set<int>& operator[](unsigned i) { return m_elements[i]; }
    std::set<int> const& operator[](unsigned i) const { return m_elements[i]; }
    std::set<Pair>& LocaChanSet() { return m_locaChan; }
    std::set<Pair> const& LocaChanSet() const { return m_locaChan; }
    std::set<Pair>& InstrParamSet() { return m_instrParam; }
    std::set<Pair> const& InstrParamSet() const { return m_instrParam; }

    void clear();
    // None of the six element sets is empty.
    bool valid() const;

    // Adds every set element of the key, and the pairs whose two elements are set.
    CClavisSet& operator+=(CClavis const& key);
    CClavisSet& operator+=(int const* six) { return *this += CClavis(six); }
    // As +=; with `all`, an unset element makes its set hold only -1 (unless it holds -1 already).
    void insert(CClavis const& key, bool all);
    void insert(int const* six, bool all) { insert(CClavis(six), all); }
    void insertLocaChan(int location, int channel, bool all);
    void insertInstrPar(int instrument, int parameter, bool all);
    // Removes the key's values from their sets and its two pairs from the pair sets.
    CClavisSet& operator-=(CClavis const& key);
    CClavisSet& operator-=(int const* six) { return *this -= CClavis(six); }
    CClavisSet& operator|=(CClavisSet const& other);
    // Per element: -1 on the other side keeps this set, -1 on this side takes the other's,
    // otherwise the intersection. Pair sets intersect plainly.
    CClavisSet& operator&=(CClavisSet const& other);

    // Every element of the key is covered (its set holds -1 or the value); pairs not consulted.
    bool operator&&(CClavis const& key) const { return contains(key); }
    bool operator&&(int const* six) const { return contains(six); }
    bool contains(CClavis const& key) const;
    bool contains(int const* six) const { return contains(CClavis(six)); }
    // False for an element number out of range.
    bool contains(unsigned element, int value) const;
    bool containsLocaChan(int location, int channel) const;
    bool containsInstrPar(int instrument, int parameter) const;

    // Each element set that selects every available value becomes the every-value marker.
    void completeness_check(CClavisSet const& available);

protected:
    static bool CheckForCompleteness(std::set<int>& selected, std::set<int> const& available);

private:
    static void addElement(std::set<int>& set, int value, bool all);
    static bool containsPair(std::set<Pair> const& pairs, std::set<int> const& first, std::set<int> const& second,
                             int a, int b);

    std::set<int> m_elements[CClavis::elements];
    std::set<Pair> m_locaChan;
    std::set<Pair> m_instrParam;
};

class SIBRANT_EXPORT CMaskedClavis {
public:
    using Mask = std::bitset<CClavis::elements>;
    static Mask const default_mask;

    CMaskedClavis() : m_mask(default_mask) {}
    explicit CMaskedClavis(Mask mask) : m_mask(mask) {}
    CMaskedClavis(CClavis const& key, Mask mask) : m_key(key), m_mask(mask) {}
    CMaskedClavis(CClavisPODOwner const& key, Mask mask) : m_key(key), m_mask(mask) {}

    CMaskedClavis& operator=(CClavis const& key) {
        m_key = key;
        return *this;
    }

    CClavis const& key() const { return m_key; }
    CClavis& key() { return m_key; }
    Mask mask() const { return m_mask; }
    void mask(Mask m) { m_mask = m; }

    bool operator==(CMaskedClavis const& other) const;
    bool operator!=(CMaskedClavis const& other) const { return !(*this == other); }
    // The masked elements of the left operand, in element order.
    bool operator<(CMaskedClavis const& other) const;
    bool operator>(CMaskedClavis const& other) const { return other < *this; }
    bool operator<=(CMaskedClavis const& other) const { return !(other < *this); }
    bool operator>=(CMaskedClavis const& other) const { return !(*this < other); }

    // Value 0: the mask (bit i = element i); then the masked elements. Returns the values written.
    unsigned Write(CResourceEntry& entry) const;
    // The same layout; missing values take the current ones (and are appended to the entry).
    unsigned Read(CResourceEntry& entry);
    unsigned Write(wchar_t const* name, CResourceSea& sea) const;
    unsigned Read(wchar_t const* name, CResourceSea& sea);

private:
    CClavis m_key;
    Mask m_mask;
};

class SIBRANT_EXPORT CClavisFilter {
public:
    CClavisFilter(int mode = -1, bool orMode = true) : m_orMode(orMode), m_mode(mode) {}

    int Mode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    bool Active() const { return !m_entries.empty(); }

    // Keeps elements 1 to 5 of the pattern (its test step is the filter's).
    void append(SClavis const& pattern, bool inverted);
    void append(CClavis const& pattern, bool inverted);

    // Any entry passes / every entry passes; true without entries.
    bool operator||(SClavis const& key) const { return anyMatch(CClavis(key)); }
    bool operator&&(SClavis const& key) const { return allMatch(CClavis(key)); }
    // False when both test steps are set and differ; otherwise the matching of the filter's mode.
    bool FilterMatch(CClavis const& key) const;

private:
    struct Entry {
        int element[5];
        bool inverted;
    };

    static bool covers(Entry const& e, CClavis const& key);
    static bool touches(Entry const& e, CClavis const& key);
    bool anyMatch(CClavis const& key) const;
    bool allMatch(CClavis const& key) const;

    std::vector<Entry> m_entries;
    bool m_orMode;
    int m_mode;
};
