/*
 * Three objects that turn a PLC command into a FlowControl call and write what comes back into
 * partner objects. ReadParams looks the partners up by name and keeps plain pointers that may stay
 * null, so ExecuteCommand tests them before use. Phase 1 clears the outputs, if there are any, and
 * the other phases do the work. Only the code object carries state from pulse to pulse: its
 * fetched list and the position in it.
 */
#include "parallel-plc/ExtControl.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceList.h"

#include <array>

IMPLEMENT_DYNCREATE(CExtCmdControl, CParIoModule)
IMPLEMENT_DYNCREATE(CExtCodeControl, CParIoModule)
IMPLEMENT_DYNCREATE(CExtErrorControl, CParIoModule)

// ---- CExtCmdControl ----

void CExtCmdControl::ReadParams() {
    CString name;
    if (ReadText(L"_AnswerRetVal", name, kNameChars))
        m_result = FindParIoModule(name);
    name.Empty();
    if (ReadText(L"_AnswerPtrArg", name, kNameChars))
        m_answer = FindParIoModule(name);
}

long CExtCmdControl::ExecuteCommand(int phase, CCallCmd*) {
    if (phase == 1) {
        if (m_answer != nullptr)
            m_answer->SetValueString(CString());
        if (m_result != nullptr)
            m_result->SetValue(0);
        return 1;
    }
    // The command is what follows the last dot, so "Process.Foo" issues "Foo". A name without a
    // dot issues nothing.
    int const dot = Name().ReverseFind(L'.');
    if (dot < 0)
        return 1;
    CString const command = Name().Mid(dot + 1);
    CString arguments;
    CResourceList lines(Image()->ConfigurationSea(), Name() + L"_Params");
    for (bool more = lines.GotoHead(); more; more = lines.GotoNext()) {
        CString const value = lines.GetCurrentLine()->GetString(0);
        CParIoModule* object = FindParIoModule(value);
        // An entry that names an object contributes that object's value text, any other entry
        // stands for itself. An object holding 12 followed by the word fast gives "12 fast" after
        // the trim.
        arguments += (object != nullptr ? object->GetValueString() : value) + L" ";
    }
    arguments.Trim();
    // One element more than the capacity given to the command leaves room for the terminator, and
    // the zero fill makes an untouched buffer read as an empty text.
    std::array<wchar_t, kAnswerChars + 1> answer{};
    CExtCmdRecord record{kAnswerChars, answer.data(), arguments.GetString()};
    long const result = FlowControl(22, &record, command);
    // The answer is read within its capacity whatever the command left in the buffer.
    answer[kAnswerChars] = 0;
    if (m_answer != nullptr)
        m_answer->SetValueString(CString(answer.data()));
    if (m_result != nullptr)
        m_result->SetValue(static_cast<int>(result));
    return 1;
}

// ---- CExtCodeControl ----

void CExtCodeControl::ReadParams() {
    m_target = FindPartner(L"_Object", L"_Ob");
    m_blocking = FindPartner(L"_2ndListObject", L"_2ndListOb");
    m_mode = FindPartner(L"_ModeObject", L"_ModeOb");
    ReadInt(L"_Params", m_perSeries);
    CString reset;
    if (ReadText(L"_CmdReset", reset, kObjectNameChars) && !reset.IsEmpty())
        AddOwn(L"Process." + reset, &CExtCodeControl::OnReset);
    if (m_target == nullptr)
        Report(L": No Object defined\n");
    if (m_perSeries == 0)
        Report(L": Can't believe: NrErrToWrite == 0 ??\n");
}

// Each early return leaves the list empty, which ExecuteCommand hands to the PLC as the code 0.
void CExtCodeControl::FetchCodes() {
    m_codes.clear();
    if (m_blocking != nullptr && m_blocking->GetValue() != 0)
        return;
    // The shop still holds the codes of the object removed last: they are not the next one's.
    long const status = FlowControl(6, nullptr, L"Details");
    // Only bit 0 without bit 1 refuses: status 1 stops here, 0 and 3 go on.
    if ((status & 1) != 0 && (status & 2) == 0) {
        Report(L": refused: no test object is inserted; the PLC reads the code 0\n");
        return;
    }
    int mode = -1;
    if (m_mode != nullptr) {
        CQtParamInstance instance;
        if (instance.Initialized())
            mode = instance.ModeId(m_mode->GetValueString());
    }
    if (CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1))
        shop->FehlercodesHolen(m_codes, mode);
}

long CExtCodeControl::ExecuteCommand(int phase, CCallCmd*) {
    if (m_target == nullptr)
        return 1;
    if (phase == 1) {
        m_target->SetValue(0);
        return 1;
    }
    if (m_perSeries == 0)
        return 1;
    // Position -1 means that no series is running, so the list is fetched on the first pulse only
    // and stays the same for the whole series.
    if (m_position == -1)
        FetchCodes();
    ++m_position;
    int const code = m_position < static_cast<int>(m_codes.size()) ? m_codes[static_cast<std::size_t>(m_position)] : 0;
    m_target->SetValue(code);
    // A series ends after m_perSeries codes or at the first 0. With the codes 7 and 9 and
    // m_perSeries 5, three pulses give 7, 9, 0 and the fourth fetches again.
    if (m_position >= m_perSeries - 1 || code == 0)
        m_position = -1;
    return 1;
}

long CExtCodeControl::OnReset(unsigned long, void const*, wchar_t const*, void const*) {
    m_position = -1;
    if (m_target != nullptr)
        m_target->SetValue(0);
    return 1;
}

// ---- CExtErrorControl ----

void CExtErrorControl::ReadParams() {
    m_error = FindPartner(L"_ErrObject", L"_ErrOb");
    ReadInt(L"_ErrOffset", m_offset);
    if (m_error == nullptr)
        Report(L": No ErrorObject defined\n");
}

long CExtErrorControl::ExecuteCommand(int phase, CCallCmd*) {
    if (phase == 1 || m_error == nullptr)
        return 1;
    int const error = m_error->GetValue();
    if (error == 0)
        return 1;
    CString text;
    // The sum is formed in 64 bits because error and offset together can leave the int range.
    text.Format(L"%lld", static_cast<long long>(error) + m_offset);
    FlowControl(25, nullptr, text);
    return 1;
}
