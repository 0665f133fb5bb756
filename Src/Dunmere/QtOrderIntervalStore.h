#pragma once
// Spectral intervals of the spectral evaluations: the order-definition language (positions as
// signed sums of F, O, M, L, H terms, separated by ";", "Hx" for a harmonic series) and the
// derived table "<PiSpecIntervalStore>" that keeps, per evaluation id, the intervals of its
// definition text and its three calculation parameters. Rebuilt after every read of the tables.
//
// Threads: built on the main thread, then only read.

#include "Dunmere/DataSource.h"
#include "Dunmere/QParamTable.h"
#include "Dunmere/QtKeys.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include "Dunmere/DunmereExport.h"

class DUNMERE_EXPORT QVSpecIntervalEntry : public QValueBase {
public:
    enum domain_t : int32_t {
        domainNone = 0,
        domainFrequency = 1,
        domainOrder = 2,
        domainBoth = 3
    };

    // One spectral position: frequency in Hz + orders of the speed source, of the harmonic
    // base and of the assembly + a number of spectral lines.
    class Definition {
    public:
        float& frequency() { return m_frequency; }
        float frequency() const { return m_frequency; }
        float& order() { return m_order; }
        float order() const { return m_order; }
        float& harmonic() { return m_harmonic; }
        float harmonic() const { return m_harmonic; }
        float& modulation() { return m_modulation; }
        float modulation() const { return m_modulation; }
        int32_t& lines() { return m_lines; }
        int32_t lines() const { return m_lines; }
        domain_t& domain() { return m_domain; }
        domain_t domain() const { return m_domain; }
        void clear() { *this = Definition(); }

        // The fields as the dump shows them; the domain is not one of them.
        auto tuple() const { return std::make_tuple(m_frequency, m_order, m_harmonic, m_modulation, m_lines); }

    private:
        float m_frequency = 0.0f;
        float m_order = 0.0f;
        float m_harmonic = 0.0f;
        float m_modulation = 0.0f;
        int32_t m_lines = 0;
        domain_t m_domain = domainNone;
    };

    QVSpecIntervalEntry() = default;
    QVSpecIntervalEntry(const Definition& lower, const Definition& upper) : m_lower(lower), m_upper(upper) {}

    const Definition& lower() const { return m_lower; }
    const Definition& upper() const { return m_upper; }
    domain_t domain() const { return m_lower.domain() == m_upper.domain() ? m_lower.domain() : domainBoth; }

    auto tuple() const { return std::tuple_cat(m_lower.tuple(), m_upper.tuple()); }

private:
    Definition m_lower;
    Definition m_upper;
};

// The collected calculation parameters of one spectral evaluation.
struct DUNMERE_EXPORT QVIpSvOfSpec : QValueBase {
    int32_t interpretation = 0;
    const wchar_t* definition = nullptr;  // owned by the definition source's cache
    int32_t reference = -1;
};

namespace OrderInterpreter {

// Reads at most `maximum` positions; 0 for a null or empty text and after a syntax error (reported).
DUNMERE_EXPORT unsigned GetSpecPositions(const wchar_t* text, QVSpecIntervalEntry::Definition* positions,
                                         unsigned maximum);
// (ok, series): series when the H term was "x".
DUNMERE_EXPORT std::pair<bool, bool> ParsePosition(QVSpecIntervalEntry::Definition& position, const wchar_t* text);
// 0 syntax error, 1 letter absent, 2 number read, 3 "x" read.
DUNMERE_EXPORT int ParseTerm(float& value, const wchar_t* text, wchar_t letter);
DUNMERE_EXPORT int ParseTerm(int32_t& value, const wchar_t* text, wchar_t letter);
DUNMERE_EXPORT int ReportSyntaxError(const wchar_t* text);

}  // namespace OrderInterpreter

class DUNMERE_EXPORT CQtSpecIntervalStore : public CQParamTypedTable<std::map<QIdx2, QVSpecIntervalEntry>> {
public:
    static constexpr unsigned max_orders = 32;
    // Calculation parameters of a spectral evaluation.
    static constexpr int kInterpretation = 2;
    static constexpr int kDefinition = 3;
    static constexpr int kReference = 4;

    CQtSpecIntervalStore();

    // Stores the intervals of one definition text under (id, 0), (id, 2), ...
    void ProcessTables(int id, const wchar_t* text, unsigned nr_orders);
    void Build(unsigned nr_orders);
    void Purge() override;
    // Purge, empty the three sources, Build(max_orders).
    void Reload();
    const wchar_t* DefinitionText(int id) const;
    // The entries of one id in position order.
    std::pair<const_iterator, const_iterator> Entries(int id) const;
    const std::map<QIdx1, QVIpSvOfSpec>& IpSvOfSpec() const { return m_ipSvOfSpec; }
    // Intervals of a text without storing it: pairs of positions; returns how many it wrote.
    static unsigned Range(const wchar_t* text, QVSpecIntervalEntry* entries, unsigned n);

private:
    std::map<QIdx1, QVIpSvOfSpec> m_ipSvOfSpec;
    DataSource::CCandidateSeaDataSource<int> m_interpretation{kInterpretation, -1};
    DataSource::CCandidateSeaDataSource<const wchar_t*> m_definition{kDefinition, -1};
    DataSource::CCandidateSeaDataSource<int> m_reference{kReference, -1};
};
