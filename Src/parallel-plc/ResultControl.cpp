/*
 * Brings verdicts of the flow control into parallel I/O objects. CResultControl asks when its
 * command is executed and writes the answer once; CResultStatus keeps a status set by main-tree
 * commands and copies it in ThreadCall. Both look up their partners in ReadParams and keep working
 * without a response object.
 */
#include "parallel-plc/ResultControl.h"

#include "module-framework/CommandNames.h"

#include <cstdint>

IMPLEMENT_DYNCREATE(CResultControl, CParIoModule)
IMPLEMENT_DYNCREATE(CResultStatus, CParIoModule)

// ---- CResultControl ----

void CResultControl::ReadParams() {
    m_source = FindPartner(L"_Object", L"_Ob");
    m_response = FindPartner(L"_Response", L"_Res");
    if (m_response == nullptr)
        Report(L": No response defined\n");
}

long CResultControl::ExecuteCommand(int phase, CCallCmd*) {
    // Phase 1 only clears the response, so that an earlier verdict does not stay visible; other
    // phases ask for the verdict.
    if (phase == 1) {
        if (m_response != nullptr)
            m_response->SetValue(0);
        return 1;
    }
    CString const step = m_source != nullptr ? m_source->GetValueString() : CString();
    long answer = FlowControl(15, reinterpret_cast<void*>(1), step);
    // Answer 12 counts as 1, so both show 2. Answer 0 shows 1, which keeps it apart from the
    // cleared 0.
    if (answer == 12)
        answer = 1;
    // The addition is unsigned to avoid signed overflow; an answer of -1 gives 0.
    if (m_response != nullptr)
        m_response->SetValue(static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(answer) + 1)));
    return 1;
}

// ---- CResultStatus ----

void CResultStatus::ReadParams() {
    CString mode;
    // Only the first character counts, and its case matters; A stays when the setting is missing
    // or empty.
    if (ReadText(L"_ResponseMode", mode, INT_MAX) && !mode.IsEmpty())
        m_responseMode = mode[0];
    m_response = FindPartner(L"_Response", L"_Res");
    if (m_response == nullptr)
        Report(L": No response defined\n");
    AddMain(mcInsertCandidate, &CResultStatus::OnInsertCandidate);
    AddMain(mcSetNormalMode, &CResultStatus::OnSetNormalMode);
    AddMain(mcRefreshReport, &CResultStatus::OnRefreshReport);
}

long CResultStatus::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    m_status = 2;
    m_stepText = L"-N-";
    return 0;
}

long CResultStatus::OnSetNormalMode(unsigned long, void const*, wchar_t const* text, void const*) {
    m_status = 0;
    CString step(text != nullptr ? text : L"");
    // R keeps the part before the first dash: 12-A-3 becomes 12, and a text starting with a dash
    // becomes empty.
    if (m_responseMode == L'R') {
        int const dash = step.Find(L'-');
        if (dash >= 0)
            step = step.Left(dash);
    }
    // The field holds 29 characters: a longer name keeps its beginning.
    m_stepText = step.Left(kStepChars);
    return 0;
}

long CResultStatus::OnRefreshReport(unsigned long, void const*, wchar_t const*, void const*) {
    // Modes M and R send the stored step text, other modes send null.
    bool const named = m_responseMode == L'M' || m_responseMode == L'R';
    long const answer = FlowControl(15, nullptr, named ? m_stepText.GetString() : nullptr);
    m_status = answer == 0 ? 1 : 2;
    return 0;
}

void CResultStatus::ThreadCall(void*) {
    if (m_response != nullptr)
        m_response->SetValue(m_status);
}
