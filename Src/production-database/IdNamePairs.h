#pragma once
// The key vocabulary of the result database above its SQL: a key member (CMember) with its id
// table and referring column, a key value as an id/name pair of a member (with a wildcard for any
// value and a pattern for names that match), the five-pair quinter key and lists of quinters
// that tell which values of one member occur with given values of the others and that can be
// kept in the application sea.
//
// Pairs of different members are never compared or assigned to each other (a programming error,
// asserted).
//
// Threads: the member tables and the two fixed lists are made at first use (thread-safe) and
// only read afterwards; their texts are in the user-interface language of that moment. Pairs,
// quinters and lists are plain values.

#include "platform/core/CString.h"

#include <list>
#include "production-database/HolletExport.h"

class CIdNamePair;
using CFakeTable = std::list<CIdNamePair>;
using CIdNamePairList = std::list<CIdNamePair>;

class HOLLET_EXPORT CMember {
public:
    static const CMember TYPE;
    static const CMember BASE_TYPE;
    static const CMember BENCH;
    static const CMember STORE_MODULE;
    static const CMember ADDITIONAL_KEY;
    static const CMember ADDITIONAL_VALUE;
    static const CMember RESULT;
    static const CMember TEST_KIND;
    static const CMember MODE;
    static const CMember ANY;
    static const CMember CHANNEL;
    static const CMember LOCATION;
    static const CMember INSTRUMENT;
    static const CMember PARAMETER;
    static const CMember THIS_LAST;
    static const CMember ORDINAL;
    static const CMember FACTORY;

    static CMember Type() { return CMember(2347890); }
    static CMember BaseType() { return CMember(2347891); }
    static CMember Bench() { return CMember(2347892); }
    static CMember StoreModule() { return CMember(2347893); }
    static CMember AdditionalKey() { return CMember(2347894); }
    static CMember AdditionalValue() { return CMember(2347895); }
    static CMember Result() { return CMember(2347896); }
    static CMember TestKind() { return CMember(2347897); }
    static CMember Mode() { return CMember(2347898); }
    static CMember Any() { return CMember(2347899); }
    static CMember Channel() { return CMember(2347900); }
    static CMember Location() { return CMember(2347901); }
    static CMember Instrument() { return CMember(2347902); }
    static CMember Parameter() { return CMember(2347903); }
    static CMember ThisLast() { return CMember(2347904); }
    static CMember Ordinal() { return CMember(2347905); }
    static CMember Factory() { return CMember(2347906); }

    int Int() const { return m_value; }
    bool operator==(const CMember& other) const { return m_value == other.m_value; }
    bool operator!=(const CMember& other) const { return m_value != other.m_value; }
    bool operator<(const CMember& other) const { return m_value < other.m_value; }

    // The member's id table and the column that refers to it; empty for the members without
    // (asked for ANY, ADDITIONAL_KEY or ADDITIONAL_VALUE: a programming error). The column is one
    // of "MainData", but STORE_MODULE's ("FkStoreModule") is one of the archive rows, and those
    // of the quinter members belong to the protocol and error rows.
    const CString& GetTableName() const;
    const CString& GetColumnName() const;
    // THIS_LAST and ORDINAL have a fixed list instead of a table.
    bool HasFakeTable() const;
    // The fixed list (an empty one for another member: a programming error).
    const CFakeTable& GetFakeTable() const;

private:
    explicit CMember(int value) : m_value(value) {}
    int m_value;
};

class HOLLET_EXPORT CIdNamePair {
public:
    static constexpr long WILDCARD_ID = -1;
    static constexpr long PATTERN_ID = -2;
    static const wchar_t* const WILDCARD_NAME;

    CIdNamePair(long id, const CString& name, CMember member) : m_id(id), m_name(name), m_member(member) {}
    CIdNamePair(const CIdNamePair&) = default;
    ~CIdNamePair() = default;
    // Id and name of a pair of the same member; the member stays.
    CIdNamePair& operator=(const CIdNamePair& other);

    static CIdNamePair CreateWildcard(CMember member);
    static CIdNamePair CreatePattern(CMember member, const CString& pattern);

    long ID() const { return m_id; }
    const CString& Name() const { return m_name; }
    CMember Member() const { return m_member; }
    bool IsWildcard() const { return m_id == WILDCARD_ID; }
    bool IsPattern() const { return m_id == PATTERN_ID; }

    // Equal ids and names (letter case counts).
    bool operator==(const CIdNamePair& other) const;
    bool operator!=(const CIdNamePair& other) const { return !(*this == other); }
    // By id, then by name.
    bool operator<(const CIdNamePair& other) const;
    void TrimSpaces() { m_name.Trim(); }

    class HasId {
    public:
        explicit HasId(long id) : m_id(id) {}
        bool operator()(const CIdNamePair& pair) const { return pair.ID() == m_id; }

    private:
        long m_id;
    };
    class HasIdAndName {
    public:
        HasIdAndName(long id, const CString& name) : m_id(id), m_name(name) {}
        bool operator()(const CIdNamePair& pair) const { return pair.ID() == m_id && pair.Name() == m_name; }

    private:
        long m_id;
        CString m_name;
    };

private:
    long m_id;
    CString m_name;
    CMember m_member;
};

// Replaces out by a copy of in, with the member's wildcard first when asked.
HOLLET_EXPORT void CopyIdNamePairs(CIdNamePairList& out, const CIdNamePairList& in, CMember member, bool addWildcard);

class HOLLET_EXPORT CIdNameQuinter {
public:
    // Five wildcards.
    CIdNameQuinter();
    CIdNameQuinter(const CIdNamePair& mode, const CIdNamePair& channel, const CIdNamePair& location,
                   const CIdNamePair& instrument, const CIdNamePair& parameter);
    CIdNameQuinter(const CIdNameQuinter&) = default;
    CIdNameQuinter& operator=(const CIdNameQuinter&) = default;

    // The pair of MODE, CHANNEL, LOCATION, INSTRUMENT or PARAMETER (another member: a
    // programming error, answered with the mode's pair).
    CIdNamePair GetMember(CMember member) const;
    bool operator==(const CIdNameQuinter& other) const;
    // Lexicographic over mode, channel, location, instrument and parameter.
    bool operator<(const CIdNameQuinter& other) const;

private:
    const CIdNamePair& Pair(CMember member) const;

    CIdNamePair m_mode;
    CIdNamePair m_channel;
    CIdNamePair m_location;
    CIdNamePair m_instrument;
    CIdNamePair m_parameter;
};

class HOLLET_EXPORT CIdNameQuinterList : public std::list<CIdNameQuinter> {
public:
    // The distinct pairs of the member among the quinters whose pairs have the ids of every
    // filter pair, in pair order (the wildcard first when asked).
    void GetMemberList(CIdNamePairList& out, CMember member, const CIdNamePairList& filter, bool addWildcard) const;
    // One line of ten fields (id and name of each member) per quinter, in the application sea's
    // list of that name (saved with the sea).
    void WriteToSea(const CString& listName) const;
    void ReadFromSea(const CString& listName);
};
