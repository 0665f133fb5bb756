#pragma once
// What the benchmarks share to set a measured side against its reference in one run: rounds of
// the two taken in turns, their ratio, the spread of the reference's rounds, and refusals that
// Google Benchmark's statistics over repetitions survive. Header only; the benchmark's state is
// a template parameter, so nothing here needs the benchmark library.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

// The seconds run() takes.
template <class Run>
double TimedSeconds(Run&& run) {
    auto const start = std::chrono::steady_clock::now();
    std::forward<Run>(run)();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The value at fraction q (0 ... 1) of the sorted values, by nearest rank; 0 for none.
inline double Quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    auto const last = static_cast<double>(values.size() - 1);
    return values[static_cast<size_t>(std::clamp(q, 0.0, 1.0) * last + 0.5)];
}

inline double Median(std::vector<double> values) { return Quantile(std::move(values), 0.5); }

// The upper quartile over the lower one: 1 when the rounds agree; 0 for none.
inline double Spread(std::vector<double> const& values) {
    double const lower = Quantile(values, 0.25);
    return lower > 0.0 ? Quantile(values, 0.75) / lower : 0.0;
}

// Rounds of a measured side and of its reference, one of each in turn: a stretch of load on the
// machine slows both sides of a round, so the ratio is the median of the rounds' own ratios.
class PairedRounds {
public:
    void Add(double subject, double reference) {
        m_subject.push_back(subject);
        m_reference.push_back(reference);
    }
    size_t Count() const { return m_subject.size(); }
    // The subject's time over the reference's (1: as fast as the reference).
    double Ratio() const {
        std::vector<double> ratios;
        for (size_t i = 0; i < m_subject.size(); ++i)
            if (m_reference[i] > 0.0)
                ratios.push_back(m_subject[i] / m_reference[i]);
        return Median(std::move(ratios));
    }
    double ReferenceSpread() const { return Spread(m_reference); }
    double MedianSubject() const { return Median(m_subject); }
    double MedianReference() const { return Median(m_reference); }

private:
    std::vector<double> m_subject;
    std::vector<double> m_reference;
};

// Google Benchmark takes the statistics of a benchmark's repetitions from the first repetition's
// report, which a refused run lacks, and stops the program when a refused run among accepted ones
// counts other iterations than the first. So once a repetition of a benchmark has been refused,
// every later repetition of it is refused too, naming the first reason, and a run refused before
// its rounds still enters its (then empty) loop, which counts the iterations asked for. `name`
// tells the benchmarks (and their arguments) apart.
class Refusals {
public:
    explicit Refusals(std::string name) : m_name(std::move(name)) {}

    // True, with the state refused, when an earlier repetition was refused. Before the rounds.
    template <class State>
    bool Earlier(State& state) const {
        auto const found = Table().find(m_name);
        if (found == Table().end())
            return false;
        state.SkipWithError(found->second.c_str());
        EmptyLoop(state);
        return true;
    }
    // The same after the rounds, once the loop has run its count.
    template <class State>
    bool EarlierAfterRounds(State& state) const {
        auto const found = Table().find(m_name);
        if (found == Table().end())
            return false;
        state.SkipWithError(found->second.c_str());
        return true;
    }
    // A refusal before the rounds.
    template <class State>
    void RefuseBeforeRounds(State& state, std::string const& why) const {
        Refuse(state, why);
        EmptyLoop(state);
    }
    // A refusal after the rounds.
    template <class State>
    void Refuse(State& state, std::string const& why) const {
        auto const inserted = Table().emplace(m_name, "an earlier repetition was refused: " + why);
        (void)inserted;
        state.SkipWithError(why.c_str());
    }
    // Refuses a figure whose reference's rounds (`what`) spread beyond `most` (upper over lower
    // quartile); true when refused.
    template <class State>
    bool RefuseUnsteady(State& state, std::string const& what, double spread, double most) const {
        if (spread <= most)
            return false;
        Refuse(state, what + " differ too much for a figure: upper over lower quartile " + std::to_string(spread) +
                          ", beyond " + std::to_string(most));
        return true;
    }

private:
    template <class State>
    static void EmptyLoop(State& state) {
        for (auto _ : state)
            (void)_;
    }
    static std::map<std::string, std::string>& Table() {
        static std::map<std::string, std::string> table;
        return table;
    }
    std::string m_name;
};

}  // namespace platform::testing
