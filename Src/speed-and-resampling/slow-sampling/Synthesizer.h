#pragma once
// The signal synthesizer: per application signal a chain of steps, each overwriting part of that
// signal's channel in every block, with a rectangular pulse at a given time or uniform noise.
// The settings live in "Synthesizer.xml" in the project folder. The chains are processed on the
// control-value container's worker thread and edited on the main thread, each under its lock.

#include "Fundrel/DescriptionTree.h"

#include "Sibrant/Signal.h"

#include "platform/core/CString.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

class CSynthesizer;

namespace Synthesizer {

struct VARNOCK_EXPORT CProcessingStep {
    virtual ~CProcessingStep() = default;
    virtual wchar_t const* TypeName() const = 0;
    // False, with the step unchanged, when a value is no number.
    virtual bool Read(xmlnode const&) { return true; }
    virtual void Write(xmlnode&) const {}
    virtual void Changed() {}
    virtual int Process(CSignalBase& signal, int signal_id, unsigned offset) = 0;
};

// One rectangular pulse; a negative width never ends.
struct VARNOCK_EXPORT COneShot : CProcessingStep {
    wchar_t const* TypeName() const override { return L"Pulse"; }
    bool Read(xmlnode const& node) override;
    void Write(xmlnode& node) const override;
    int Process(CSignalBase& signal, int signal_id, unsigned offset) override;
    // The samples [first, last) of a block the pulse covers; first >= last when none.
    static void Range(double position, double width, double dt, unsigned offset, unsigned n, unsigned& first,
                      unsigned& last);

    float width = 0.0f;
    float amplitude = 0.0f;
    float position = 0.0f;
};

// Uniform noise in [-amplitude, amplitude]; every change of the amplitude restarts the sequence.
struct VARNOCK_EXPORT CSteadySignal : CProcessingStep {
    CSteadySignal() { Restart(); }
    wchar_t const* TypeName() const override { return L"Steady"; }
    bool Read(xmlnode const& node) override;
    void Write(xmlnode& node) const override;
    void Changed() override { Restart(); }
    int Process(CSignalBase& signal, int signal_id, unsigned offset) override;
    void Restart();

    float amplitude = 0.0f;
    std::minstd_rand generator;
    std::vector<float> buffer;
};

class VARNOCK_EXPORT CProcessChain {
public:
    using Step = std::shared_ptr<CProcessingStep>;

    // False, with the chain unchanged, when an element holds letters where a number belongs.
    bool Read(xmlnode const& node);
    void Write(xmlnode& node) const;
    void Process(CSignalBase& signal, int signal_id, unsigned offset);
    void Append(std::unique_ptr<CProcessingStep> step);
    size_t Size() const;
    // The windows' side: the steps in processing order (shared: a window holds them while they
    // are shown), the steps replaced, and a change of a step's values, each under the lock.
    std::vector<Step> Steps() const;
    void SetSteps(std::vector<Step> steps);
    void Change(std::function<void()> const& edit);

    std::atomic<bool> active{false};

private:
    mutable std::mutex m_lock;
    std::vector<Step> m_steps;
};

}  // namespace Synthesizer

class VARNOCK_EXPORT CSynthesizer {
public:
    static constexpr wchar_t kFileName[] = L"Synthesizer.xml";

    // The file in the project folder (the folder of the project's base file).
    static CString FilePath();

    // False (one message) for a missing, foreign or malformed file; the synthesizer keeps its
    // last good settings.
    bool Load(CString const& path = FilePath());
    bool Save(CString const& path = FilePath());
    // Adds an inactive chain for every application signal without one and drops the chains of
    // signals the parameter tables no longer hold.
    void SyncChains();
    void Process(CSignalBase& signal);
    bool IsRunning() const;
    void SetModified() { m_modified.store(true); }
    bool Modified() const { return m_modified.load(); }
    void SetActive(bool on) { m_active.store(on); }
    bool Active() const { return m_active.load(); }
    // The chain of a signal, made when absent.
    Synthesizer::CProcessChain& Chain(int signal);
    std::vector<int> ChainIds() const;
    // The chain of a signal, shared with the window that shows it; null when absent.
    std::shared_ptr<Synthesizer::CProcessChain> ChainOf(int signal) const;
    unsigned Offset() const { return m_offset; }

private:
    std::atomic<bool> m_active{false};
    unsigned m_streamId = 0;
    bool m_haveStream = false;
    unsigned m_offset = 0;
    mutable std::mutex m_chainsLock;
    std::map<int, std::shared_ptr<Synthesizer::CProcessChain>> m_chains;
    std::atomic<bool> m_modified{false};
};
