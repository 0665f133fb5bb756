#pragma once
// What the benchmarks share to set a measured side against its reference in one run: rounds of
// the two taken in turns, their ratio, the spread of the reference's rounds, and refusals that
// Google Benchmark's statistics over repetitions survive, and a reference in a process of its own
// that runs a round whenever asked. Header only; the benchmark's state is a template parameter,
// so nothing here needs the benchmark library.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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
    double SubjectSpread() const { return Spread(m_subject); }
    double MedianSubject() const { return Median(m_subject); }
    double MedianReference() const { return Median(m_reference); }

private:
    std::vector<double> m_subject;
    std::vector<double> m_reference;
};

// A figure is the median over all rounds of one repetition: registered with Apply(OneFigure), a
// benchmark runs one repetition whatever --benchmark_repetitions asks, so that a refusal refuses
// the one figure. (Google Benchmark totals the accepted repetitions of a benchmark and leaves the
// refused ones out, so a refused repetition beside accepted ones would leave a figure standing.)
template <class Benchmark>
void OneFigure(Benchmark* benchmark) {
    benchmark->Repetitions(1);
}

// Google Benchmark takes the statistics of a benchmark's repetitions from the first repetition's
// report, which a refused run lacks, and stops the program when a refused run among accepted ones
// counts other iterations than the first; and it calls a benchmark without a fixed count more
// than once to find one. So once a run of a benchmark has been refused, every later run of it is
// refused too, naming the first reason, and a run refused before its rounds still enters its
// (then empty) loop, which counts the iterations asked for. `name` tells the benchmarks (and
// their arguments) apart.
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

// The first check a timed loop failed, refused once the loop has ended: Google Benchmark stops the
// program when a refused run pauses or resumes its timer, and the loop runs on after a refusal.
class LoopFailure {
public:
    // Notes a failed check; the first one noted is the reason.
    void Note(char const* reason) {
        if (m_reason == nullptr)
            m_reason = reason;
    }
    bool Failed() const { return m_reason != nullptr; }
    // Refuses the run when a check failed; true if so. After the loop.
    template <class State>
    bool RefuseAfterLoop(State& state) const {
        if (m_reason != nullptr)
            state.SkipWithError(m_reason);
        return m_reason != nullptr;
    }

private:
    char const* m_reason = nullptr;
};

// A reference in a process of its own (Debian's python3 on a script file, with its arguments):
// for every line asked it runs one round and answers with the round's seconds, or with a line
// that does not start with a number when its round failed.
class RoundsProcess {
public:
    RoundsProcess(std::string const& script, std::vector<std::string> const& arguments) {
        // A socket rather than pipes: a round asked of a process that has ended fails without
        // SIGPIPE.
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            return;
        std::vector<std::string> words{"/usr/bin/python3", script};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(ends[1], 0);
            ::dup2(ends[1], 1);
            ::close(ends[0]);
            ::close(ends[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(ends[1]);
        if (m_pid < 0) {
            ::close(ends[0]);
            return;
        }
        m_answer = ::fdopen(ends[0], "r");
    }
    ~RoundsProcess() {
        if (m_answer != nullptr) {
            ::shutdown(::fileno(m_answer), SHUT_WR);
            std::fclose(m_answer);
        }
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    RoundsProcess(RoundsProcess const&) = delete;
    RoundsProcess& operator=(RoundsProcess const&) = delete;

    // One round's seconds; false with the reason.
    bool Round(double& seconds, std::string& why) {
        static constexpr char kAsk[] = "round\n";
        char line[512] = {};
        if (m_answer == nullptr ||
            ::send(::fileno(m_answer), kAsk, sizeof kAsk - 1, MSG_NOSIGNAL) != ssize_t(sizeof kAsk - 1) ||
            std::fgets(line, sizeof line, m_answer) == nullptr) {
            why = "the reference (python3) did not answer";
            return false;
        }
        char* end = nullptr;
        seconds = std::strtod(line, &end);
        if (end == line || !(seconds > 0.0)) {
            std::string text = line;
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            why = "the reference failed: " + text;
            return false;
        }
        return true;
    }

private:
    pid_t m_pid = -1;
    FILE* m_answer = nullptr;
};

}  // namespace platform::testing
