/*
 * Two command objects pass PLC phases on to FlowControl. The mode object may have to wait: it then
 * keeps the command record, and OnSetNormalMode later issues CallCmd for each one kept.
 */
#include "parallel-plc/MeasurementControl.h"

#include "module-framework/CommandNames.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMeasurementControl, CParIoModule)
IMPLEMENT_DYNCREATE(CModeControl, CParIoModule)

long CMeasurementControl::ExecuteCommand(int phase, CCallCmd*) {
    if (phase == 0) {
        FlowControl(4, nullptr, nullptr);
        m_started = true;
        return 1;
    }
    if (phase == 1) {
        // The command module runs phase 1 of every reset command in its first cycle; that must
        // not stop (and report) a measurement nobody started here.
        if (m_started)
            FlowControl(5, nullptr, L"Report");
        m_started = false;
        return 2;
    }
    return 1;
}

void CModeControl::ReadParams() {
    m_response = FindPartner(L"_Response", L"_Res");
    m_mode = FindPartner(L"_Object", L"_Ob");
    if (m_mode == nullptr)
        Report(L": No object defined\n");
    AddMain(mcSetNormalMode, &CModeControl::OnSetNormalMode);
}

long CModeControl::ExecuteCommand(int phase, CCallCmd* command) {
    // Phase 2 confirms the mode with 1 in the response, phase 1 takes it back to 0.
    if (phase == 2 || phase == 1) {
        if (m_response != nullptr)
            m_response->SetValue(phase == 2 ? 1 : 0);
        return 1;
    }
    if (m_mode == nullptr)
        return 1;
    long const answer = FlowControl(3, nullptr, m_mode->GetValueString());
    // Answer 1 leaves the command pending and the response untouched; any other answer goes
    // straight into the response and ends the command.
    if (answer == 1) {
        if (std::find(m_pendingModes.begin(), m_pendingModes.end(), command) == m_pendingModes.end())
            m_pendingModes.push_back(command);
        return 2;
    }
    if (m_response != nullptr)
        m_response->SetValue(static_cast<int>(answer));
    return 1;
}

long CModeControl::OnSetNormalMode(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_pendingModes.empty())
        return 0;
    int const dot = Name().Find(L'.');
    CString const command = dot >= 0 ? Name().Mid(dot + 1) : Name();
    // The list is emptied before the loop, so a mode command that becomes pending during these
    // calls joins a fresh list and cannot disturb the iteration.
    std::vector<CCallCmd*> const finished = std::move(m_pendingModes);
    m_pendingModes.clear();
    for (CCallCmd* record : finished)
        DoOwnCommand(L"CallCmd", 2, record, command);
    return 0;
}
