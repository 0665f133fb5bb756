#include "Runcible/SCSClient.h"

#include <cwchar>
#include <stdexcept>

namespace {

constexpr int kBufferChars = 200;

// A machine's bit position; ids outside the bit sets fail as the bit sets' own range check does.
size_t Position(const CStateMachineBase& machine) {
    const int id = machine.MyId();
    if (id < 0 || id >= CSCSClient::Width)
        throw std::out_of_range("invalid bitset<N> position");
    return static_cast<size_t>(id);
}

}  // namespace

CSCSClient::CSCSClient() : m_states{} {}

void CSCSClient::Register(const CStateMachineBase& machine) { m_registered.set(Position(machine)); }

void CSCSClient::RegisterAll() {
    for (const CStateMachineBase* machine : CSCSManager::SCSManager().Machines())
        Register(*machine);
}

bool CSCSClient::Process(const CThreadSynch::Key& key) {
    CThreadSynch& service = CThreadSynch::ThreadSynch();
    if (!service.IsInitialized() || key.Handle() == CThreadSynch::TsInvalidHandle || key.Thread() == -1)
        return false;
    bool anyChanged = false;
    for (int id = 0; id < Width; ++id) {
        if (!m_registered.test(static_cast<size_t>(id)))
            continue;
        const bool valid = service.FlagsSet(key.Handle(), id, 1);
        m_valid.set(static_cast<size_t>(id), valid);
        if (!valid) {
            m_changed.reset(static_cast<size_t>(id));
            continue;
        }
        const int state = service.State(key.Handle(), id);
        const bool changed = state != m_states[id];
        m_changed.set(static_cast<size_t>(id), changed);
        m_states[id] = state;
        anyChanged = anyChanged || changed;
    }
    return anyChanged;
}

CSCSClient::result_t CSCSClient::State(const CStateMachineBase& machine) const {
    const size_t id = Position(machine);
    return result_t{m_valid.test(id), m_states[id], m_changed.test(id)};
}

void CSCSClient::ToString(wchar_t* buffer, int count) const {
    buffer[0] = L'\0';
    size_t used = 0;
    for (int id = 0; id < count && id < Width; ++id) {
        wchar_t piece[20];
        if (!m_valid.test(static_cast<size_t>(id)))
            std::swprintf(piece, 20, L"x ");
        else
            std::swprintf(piece, 20, m_changed.test(static_cast<size_t>(id)) ? L"*%d " : L"%d ", m_states[id]);
        const size_t length = std::wcslen(piece);
        if (used + length >= kBufferChars)
            break;
        std::wmemcpy(buffer + used, piece, length + 1);
        used += length;
    }
}

CString CSCSClient::ToString() const {
    CString text;
    const auto& machines = CSCSManager::SCSManager().Machines();
    for (int id = 0; id < Width; ++id) {
        if (!m_changed.test(static_cast<size_t>(id)) || static_cast<size_t>(id) >= machines.size())
            continue;
        const CStateMachineBase& machine = *machines[static_cast<size_t>(id)];
        text += machine.MachineName();
        text += L": ";
        text += machine.StateText(m_states[id]);
    }
    return text;
}
