// The CAN sequencer component.

#include "can-libraries/components/Sequencer.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DialogHook.h"

#include "platform/can/CanLib.h"

#include <algorithm>
#include <cwchar>

namespace Brenlo::ZorCanLib::Sequencer {

namespace {

constexpr int kErrorStyle = 3;

Project::SettingsDictionary& Dict() { return Project::ApplicationFile::SeaDict(); }

std::wstring ListKey(std::wstring const& instance, List list) {
    return instance + (list == List::Single ? L".Sequencer.Single" : L".Sequencer.Regular");
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

// Digits only (decimal or hex), at most `limit`.
bool Number(std::wstring_view text, bool hex, uint32_t limit, uint32_t& value) {
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t v = 0;
    for (wchar_t c : text) {
        int const d = hex ? HexDigit(c) : (c >= L'0' && c <= L'9' ? c - L'0' : -1);
        if (d < 0)
            return false;
        v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        if (v > limit)
            return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    for (size_t k = 0; k <= text.size(); ++k)
        if (k == text.size() || text[k] == separator) {
            parts.push_back(text.substr(start, k - start));
            start = k + 1;
        }
    return parts;
}

bool StepValid(SequenceStep const& step) {
    return step.delayMs <= SequenceStep::kMaxDelayMs && step.id <= SequenceStep::kMaxId && step.length <= 8;
}

DialogHookSlot<SequencerController>& SequencerDialog() {
    static DialogHookSlot<SequencerController> slot;
    return slot;
}

}  // namespace

bool SequenceStep::operator==(SequenceStep const& other) const {
    return delayMs == other.delayMs && id == other.id && length == other.length &&
           std::equal(data, data + length, other.data);
}

bool ParseSteps(std::wstring_view text, std::vector<SequenceStep>& steps, std::wstring& reason) {
    std::vector<SequenceStep> read;
    if (!text.empty()) {
        std::vector<std::wstring_view> const items = Split(text, L';');
        if (items.size() > kMaxSteps) {
            reason = L"more than " + std::to_wstring(kMaxSteps) + L" steps";
            return false;
        }
        for (size_t k = 0; k < items.size(); ++k) {
            std::vector<std::wstring_view> const fields = Split(items[k], L',');
            std::wstring const where = L"step " + std::to_wstring(k + 1) + L": ";
            SequenceStep step;
            if (fields.size() != 4) {
                reason = where + L"four fields expected (delay, id, length, data)";
                return false;
            }
            if (!Number(fields[0], false, SequenceStep::kMaxDelayMs, step.delayMs)) {
                reason = where + L"the delay is not a number of milliseconds up to 60000";
                return false;
            }
            if (!Number(fields[1], true, SequenceStep::kMaxId, step.id)) {
                reason = where + L"the identifier is not a hex number up to 1FFFFFFF";
                return false;
            }
            if (!Number(fields[2], false, 8, step.length)) {
                reason = where + L"the length is not 0 to 8";
                return false;
            }
            if (fields[3].size() != 2 * step.length) {
                reason = where + L"the data does not have the length's bytes";
                return false;
            }
            for (uint32_t b = 0; b < step.length; ++b) {
                int const high = HexDigit(fields[3][2 * b]);
                int const low = HexDigit(fields[3][2 * b + 1]);
                if (high < 0 || low < 0) {
                    reason = where + L"the data is not hex";
                    return false;
                }
                step.data[b] = static_cast<uint8_t>(high * 16 + low);
            }
            read.push_back(step);
        }
    }
    steps = std::move(read);
    return true;
}

std::wstring StepsText(std::vector<SequenceStep> const& steps) {
    std::wstring text;
    for (SequenceStep const& step : steps) {
        wchar_t item[64];
        std::swprintf(item, 64, L"%u,%X,%u,", step.delayMs, step.id, step.length);
        if (!text.empty())
            text += L';';
        text += item;
        for (uint32_t b = 0; b < step.length && b < 8; ++b) {
            std::swprintf(item, 64, L"%02X", step.data[b]);
            text += item;
        }
    }
    return text;
}

SequencerController::SequencerController(std::wstring instanceName, Tromvel::CanControl& control)
    : m_instance(std::move(instanceName)), m_control(control), m_timer([this] { Enqueue(List::Regular, false); }) {
    if (m_instance.empty())
        throw Project::ComponentError("a sequencer needs an instance name");
    for (List list : {List::Single, List::Regular}) {
        std::wstring text;
        std::wstring reason;
        std::vector<SequenceStep> steps;
        if (Dict().Lookup(ListKey(m_instance, list), text) && !ParseSteps(text, steps, reason))
            Project::UiMessage::Raise(m_instance +
                                          (list == List::Single ? L": the single list" : L": the regular list") +
                                          L" cannot be read (" + reason + L"); it is taken as empty",
                                      kErrorStyle);
        (list == List::Single ? m_single : m_regular) = std::move(steps);
    }
    m_sender = std::thread([this] { Run(); });
}

SequencerController::~SequencerController() {
    m_timer.Stop();
    {
        std::lock_guard<std::mutex> const guard(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    ComponentClock::Wake();
    m_sender.join();
}

void SequencerController::Enqueue(List list, bool once) {
    uint64_t const now = ComponentClock::NowMs();
    {
        std::lock_guard<std::mutex> const guard(m_lock);
        // A tick while the regular list still waits to be sent is merged into it.
        if (!once &&
            std::any_of(m_runs.begin(), m_runs.end(), [](auto const& run) { return run.first == List::Regular; }))
            return;
        m_runs.emplace_back(list, now);
    }
    m_wake.notify_all();
}

void SequencerController::Run() {
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [&] { return m_quit || !m_runs.empty(); });
        if (m_quit)
            return;
        auto const [list, asked] = m_runs.front();
        std::vector<SequenceStep> const steps = list == List::Single ? m_single : m_regular;
        uint64_t const generation = m_dropGeneration;
        guard.unlock();
        bool dropped = false;
        bool taken = false;
        uint64_t due = asked;
        for (SequenceStep const& step : steps) {
            due += step.delayMs;
            auto const stop = [&] {
                std::lock_guard<std::mutex> const g(m_lock);
                return m_quit || m_dropGeneration != generation;
            };
            if (!ComponentClock::WaitUntil(due, stop)) {
                dropped = true;
                break;
            }
            ZorCanDriverKvaser::CanMessage frame;
            frame.id = static_cast<int32_t>(step.id);
            frame.dlc = step.length;
            frame.flags = step.id > 0x7FF ? canMSG_EXT : 0;
            std::copy(step.data, step.data + 8, frame.data);
            // With its last frame the run no longer waits: a tick from then on is a run of its own.
            if (&step == &steps.back()) {
                std::lock_guard<std::mutex> const g(m_lock);
                if (!m_runs.empty() && m_dropGeneration == generation) {
                    m_runs.pop_front();
                    taken = true;
                }
            }
            m_control.Send(frame);
            std::lock_guard<std::mutex> const g(m_lock);
            ++m_sent;
        }
        guard.lock();
        // A drop already emptied the queue.
        if (!dropped && !taken && !m_runs.empty() && m_dropGeneration == generation)
            m_runs.pop_front();
    }
}

void SequencerController::ChangeSettings() { SequencerDialog().Show(*this, m_instance); }

void SequencerController::StartAction() { Enqueue(List::Single, true); }

void SequencerController::StartTimer() { m_timer.Start(); }

void SequencerController::SetTimer(int ms) {
    if (!m_timer.SetPeriod(ms))
        Project::UiMessage::Raise(m_instance + L": a timer period of " + std::to_wstring(ms) +
                                      L" ms is refused; it stays " + std::to_wstring(m_timer.Period()) + L" ms",
                                  kErrorStyle);
}

void SequencerController::StopTimer() { m_timer.Stop(); }

void SequencerController::Shutdown() {
    m_timer.Stop();
    {
        std::lock_guard<std::mutex> const guard(m_lock);
        m_runs.clear();
        ++m_dropGeneration;
    }
    ComponentClock::Wake();
}

std::vector<SequenceStep> SequencerController::Steps(List list) const {
    std::lock_guard<std::mutex> const guard(m_lock);
    return list == List::Single ? m_single : m_regular;
}

bool SequencerController::SetSteps(List list, std::vector<SequenceStep> const& steps) {
    if (steps.size() > kMaxSteps || !std::all_of(steps.begin(), steps.end(), StepValid))
        return false;
    {
        std::lock_guard<std::mutex> const guard(m_lock);
        (list == List::Single ? m_single : m_regular) = steps;
    }
    Dict().Set(ListKey(m_instance, list), StepsText(steps));
    return true;
}

uint64_t SequencerController::Sent() const {
    std::lock_guard<std::mutex> const guard(m_lock);
    return m_sent;
}

void SequencerController::SetDialogHook(DialogHook hook) { SequencerDialog().Set(std::move(hook)); }

}  // namespace Brenlo::ZorCanLib::Sequencer
