/*
 * Connects PLC commands to the flow-control commands 1, 2, 7 and 8 and writes their outcome to
 * configured data objects. Create registers the "Process." handlers that CCmdModule calls with a
 * phase, while ReadParams finds the data objects and adds the handlers for the main commands. An
 * accepted insert is kept in m_pendingInserts and answered with 2, which holds back its response
 * bit until OnInsertCompleted sends phase 2 through "CallCmd".
 */
#include "parallel-plc/CandidateControl.h"

#include "module-framework/CommandNames.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceList.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CCandidateControl, CParIoModule)

void CCandidateControl::Create(CString const& name, CModule* parent) {
    CParIoModule::Create(name, parent);
    AddOwn(L"Process.Remove", &CCandidateControl::OnRemove);
    AddOwn(L"Process.Reset", &CCandidateControl::OnReset);
    AddOwn(L"Process.Insert", &CCandidateControl::OnInsert);
    AddOwn(L"Process.Serial", &CCandidateControl::OnSerial);
}

void CCandidateControl::ReadParams() {
    struct Role {
        wchar_t const* name;
        CParIoModule** field;
    };
    Role const roles[] = {{L"TYPE", &m_type},
                          {L"SERIAL", &m_serial},
                          {L"INSERTRES", &m_insertResult},
                          {L"TYPERES", &m_typeResult},
                          {L"BASETYPERES", &m_baseTypeResult}};
    CResourceList lines(Image()->ConfigurationSea(), Name() + L"_Parameter");
    for (bool more = lines.GotoHead(); more; more = lines.GotoNext()) {
        CResourceEntry* line = lines.GetCurrentLine();
        CString const role = line->GetString(0);
        CString const object = line->GetString(1);
        if (role.GetLength() > kIdentifierChars || object.GetLength() > kIdentifierChars) {
            Report(L": Line %s %s longer than %d characters ignored\n", role, object, kIdentifierChars);
            continue;
        }
        // An unknown role is passed over without a report. When a role appears twice the later
        // line wins, even if its object is not found and the field becomes null.
        for (Role const& known : roles) {
            if (role != known.name)
                continue;
            CParIoModule* found = FindParIoModule(object);
            if (found == nullptr)
                Report(L": %s-Module %s not found\n", role, object);
            *known.field = found;
        }
    }
    if (m_typeResult != nullptr || m_baseTypeResult != nullptr)
        AddMain(mcInsertCandidate, &CCandidateControl::OnInsertCandidate);
    AddMain(mcInsertCandidateCompleted, &CCandidateControl::OnInsertCompleted);
}

void CCandidateControl::ShowInsertResult(int value) {
    if (m_insertResult != nullptr)
        m_insertResult->SetValue(value);
}

// Phase 2 reports success, phase 1 clears the result, and what remains is the insert itself. A
// return of 1 lets CCmdModule write the response bit at once, a return of 2 postpones it.
long CCandidateControl::OnInsert(unsigned long phase, void const* data, wchar_t const*, void const*) {
    if (phase == 2) {
        ShowInsertResult(1);
        return 1;
    }
    if (phase == 1) {
        ShowInsertResult(0);
        return 1;
    }
    CString const type = m_type != nullptr ? m_type->GetValueString() : CString();
    if (FlowControl(1, nullptr, type, true) == 0) {
        ShowInsertResult(0);
        return 1;
    }
    // A second accepted insert of another command waits beside the first, so that the completion
    // answers both response bits.
    auto* record = static_cast<CCallCmd*>(const_cast<void*>(data));
    // The pointers are borrowed from CCmdModule, which owns the records. A command that fires
    // again while pending is stored once, so one completion answers it once.
    if (std::find(m_pendingInserts.begin(), m_pendingInserts.end(), record) == m_pendingInserts.end())
        m_pendingInserts.push_back(record);
    return 2;
}

long CCandidateControl::OnRemove(unsigned long phase, void const*, wchar_t const*, void const*) {
    if (phase != 0)
        return 1;
    // A pending insert stays: its completion still answers the PLC's Insert command.
    FlowControl(2, nullptr, nullptr, true);
    ShowInsertResult(0);
    return 1;
}

long CCandidateControl::OnReset(unsigned long phase, void const*, wchar_t const*, void const*) {
    if (phase != 0)
        return 1;
    FlowControl(7, nullptr, nullptr);
    ShowInsertResult(0);
    return 1;
}

long CCandidateControl::OnSerial(unsigned long phase, void const*, wchar_t const*, void const*) {
    if (phase != 0)
        return 1;
    CString const serial = m_serial != nullptr ? m_serial->GetValueString() : CString();
    FlowControl(8, nullptr, serial);
    return 1;
}

long CCandidateControl::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    CQtParamInstance instance;
    // Without an initialized instance both result objects keep their former values.
    if (!instance.Initialized())
        return 0;
    if (m_typeResult != nullptr)
        m_typeResult->SetValueString(instance.AliasType());
    if (m_baseTypeResult != nullptr)
        m_baseTypeResult->SetValueString(instance.BaseType());
    return 0;
}

long CCandidateControl::OnInsertCompleted(unsigned long, void const*, wchar_t const*, void const*) {
    // The list is emptied before the loop because each call runs handlers, and an insert accepted
    // there would otherwise change the vector being walked. Each record comes back to OnInsert as
    // phase 2, whose result of 1 releases the response bit.
    std::vector<CCallCmd*> const finished = std::move(m_pendingInserts);
    m_pendingInserts.clear();
    for (CCallCmd* record : finished)
        DoOwnCommand(L"CallCmd", 2, record, L"Insert");
    return 0;
}
