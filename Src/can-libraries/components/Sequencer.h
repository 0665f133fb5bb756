#pragma once
// The CAN sequencer component: two lists of steps (a delay in milliseconds, then one frame:
// identifier, length, data), the single list sent once per action, the regular list once per
// tick of a timer. Steps are sent on a thread of the sequencer, each after its delay on the
// components' clock; a run that is still going when the next tick comes takes that tick. The
// lists live in the application context's dictionary under the instance name, as text:
// "delay,id,length,data" per step (id and data in hex), steps separated by ';'.

#include "can-libraries/components/ComponentTimer.h"
#include "can-libraries/components/Tromvel.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include "can-libraries/components/CanComponentsExport.h"

namespace Brenlo::ZorCanLib::Sequencer {

struct CANCOMPONENTS_EXPORT SequenceStep {
    static constexpr uint32_t kMaxDelayMs = 60000;
    static constexpr uint32_t kMaxId = 0x1FFFFFFF;
    uint32_t delayMs = 0;
    uint32_t id = 0;
    uint32_t length = 0;
    uint8_t data[8] = {};
    bool operator==(SequenceStep const& other) const;
};

constexpr size_t kMaxSteps = 256;

// The steps of a stored text; false, with the reason, for text that is not a list of steps
// (`steps` unchanged then). The empty text is the empty list.
CANCOMPONENTS_EXPORT bool ParseSteps(std::wstring_view text, std::vector<SequenceStep>& steps, std::wstring& reason);
CANCOMPONENTS_EXPORT std::wstring StepsText(std::vector<SequenceStep> const& steps);

enum class List {
    Single,
    Regular,
};

class CANCOMPONENTS_EXPORT SequencerController {
public:
    // The settings dialog: true when the user confirmed it. Filled by the window library.
    using DialogHook = std::function<bool(SequencerController& controller)>;

    // Throws a component error without an instance name. A stored list that cannot be read is
    // reported and taken as empty.
    SequencerController(std::wstring instanceName, Tromvel::CanControl& control);
    // Ends the timer and the sending thread; a step waiting for its delay is not sent.
    ~SequencerController();
    SequencerController(SequencerController const&) = delete;
    SequencerController& operator=(SequencerController const&) = delete;

    void ChangeSettings();
    // The single list, once.
    void StartAction();
    void StartTimer();
    // Below 1 ms refused with a user-interface message (the period unchanged).
    void SetTimer(int ms);
    void StopTimer();
    // The timer stopped and the runs not yet sent dropped.
    void Shutdown();
    bool IsTimerEnabled() const { return m_timer.Enabled(); }
    int TimerPeriod() const { return m_timer.Period(); }

    std::vector<SequenceStep> Steps(List list) const;
    // Stored under the instance name; false (nothing changed) beyond kMaxSteps or for a step out
    // of range.
    bool SetSteps(List list, std::vector<SequenceStep> const& steps);
    std::wstring const& InstanceName() const { return m_instance; }
    // Frames handed to the channel so far.
    uint64_t Sent() const;

    static void SetDialogHook(DialogHook hook);

private:
    void Enqueue(List list, bool once);
    void Run();

    std::wstring const m_instance;
    Tromvel::CanControl& m_control;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<SequenceStep> m_single;
    std::vector<SequenceStep> m_regular;
    // The runs to send, each with the time it was asked for (its steps' delays count from it).
    std::deque<std::pair<List, uint64_t>> m_runs;
    bool m_quit = false;
    uint64_t m_dropGeneration = 0;
    uint64_t m_sent = 0;
    std::thread m_sender;
    PeriodicTimer m_timer;
};

}  // namespace Brenlo::ZorCanLib::Sequencer
