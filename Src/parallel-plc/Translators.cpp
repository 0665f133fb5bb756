/*
 * Passes values between parallel I/O objects and converts them on the way. ReadParams resolves the
 * partners once; reads and writes then go through the partner's virtual operations, so converting
 * objects can be chained. The translator overrides the text pair and the bitwise objects the
 * integer pair, and the base class derives the other pair from it. In each cycle ThreadCall pushes
 * the results of the bitwise objects and the wire value onward.
 */
#include "parallel-plc/Translators.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/ResourceList.h"

// CLogInteger has no runtime class of its own, so its two heirs name CParIoModule as their base,
// the class FindParIoModule searches for.
IMPLEMENT_DYNCREATE(CDataTranslator, CParIoModule)
IMPLEMENT_DYNCREATE(CInvertInteger, CParIoModule)
IMPLEMENT_DYNCREATE(CLogAndInteger, CParIoModule)
IMPLEMENT_DYNCREATE(CLogOrInteger, CParIoModule)
IMPLEMENT_DYNCREATE(CFloat2Wire, CParIoModule)

// ---- CDataTranslator ----

void CDataTranslator::ReadParams() {
    m_object = FindPartner(L"_Object", L"_Ob", INT_MAX);
    if (m_object == nullptr)
        ReportCategory(2, L": No object defined\n");
    CResourceList lines(Image()->ConfigurationSea(), Name() + L"_Params");
    for (bool more = lines.GotoHead(); more; more = lines.GotoNext()) {
        CResourceEntry* line = lines.GetCurrentLine();
        std::wstring const inner(line->GetString(0).GetString());
        std::wstring const outer(line->GetString(1).GetString());
        m_innerToOuter[inner] = outer;
        m_outerToInner[outer] = inner;
    }
    CResourceSea* sea = Image()->ConfigurationSea();
    sea->LookupString(lookup::readonly, Name() + L"_Defaults", m_defaultWritten, 0);
    sea->LookupString(lookup::readonly, Name() + L"_Defaults", m_defaultShown, 1);
}

CString CDataTranslator::GetValueString() {
    if (m_object == nullptr)
        return CString();
    CString const inner = m_object->GetValueString();
    auto const found = m_innerToOuter.find(std::wstring(inner.GetString()));
    if (found != m_innerToOuter.end())
        return CString(found->second.c_str());
    // An unlisted text is shown unchanged unless a default is set.
    return m_defaultShown.IsEmpty() ? inner : m_defaultShown;
}

// Unlike reading, an unlisted text is not passed on: the default is written, even when it is
// empty.
void CDataTranslator::SetValueString(CString text) {
    if (m_object == nullptr)
        return;
    auto const found = m_outerToInner.find(std::wstring(text.GetString()));
    if (found != m_outerToInner.end())
        m_object->SetValueString(CString(found->second.c_str()));
    else
        m_object->SetValueString(m_defaultWritten);
}

// ---- CInvertInteger ----

void CInvertInteger::ReadParams() {
    m_object = FindPartner(L"_Object", L"_Ob");
    m_response = FindPartner(L"_Response", L"_Res");
    // Without the setting the mask stays 0 and values pass unchanged.
    int mask = 0;
    if (ReadInt(L"_InvertMask", mask))
        m_mask = static_cast<uint32_t>(mask);
    if (m_object == nullptr)
        Report(L": No object defined\n");
}

// XOR undoes itself, so reading and writing use the same mask: with mask 255, writing 5 stores 250
// and reading gives 5 again.
int CInvertInteger::GetValue() {
    return m_object != nullptr ? static_cast<int>(static_cast<uint32_t>(m_object->GetValue()) ^ m_mask) : 0;
}

void CInvertInteger::SetValue(int value) {
    if (m_object != nullptr)
        m_object->SetValue(static_cast<int>(static_cast<uint32_t>(value) ^ m_mask));
}

void CInvertInteger::ThreadCall(void*) {
    if (m_response != nullptr && m_object != nullptr)
        m_response->SetValue(GetValue());
}

// ---- AND and OR ----

void CLogInteger::ReadParams() {
    m_object = FindPartner(L"_Object", L"_Ob");
    m_argument = FindPartner(L"_ArgObject", L"_ArgOb");
    // A missing response is not reported, since the object still answers when another one asks for
    // its value.
    m_response = FindPartner(L"_Response", L"_Res");
    if (m_object == nullptr)
        Report(L": No object defined\n");
    if (m_argument == nullptr)
        Report(L": No ArgObject defined\n");
}

// HasResult decides per class: AND needs both operands, OR just one. Without a result the response
// is left alone.
void CLogInteger::ThreadCall(void*) {
    if (m_response != nullptr && HasResult())
        m_response->SetValue(GetValue());
}

// 12 and 10 give 8; a missing operand makes the result 0.
int CLogAndInteger::GetValue() {
    return m_object != nullptr && m_argument != nullptr ? m_object->GetValue() & m_argument->GetValue() : 0;
}

// Without an argument there is no mask, and nothing is written.
void CLogAndInteger::SetValue(int value) {
    if (m_object != nullptr && m_argument != nullptr)
        m_object->SetValue(value & m_argument->GetValue());
}

// 12 and 10 give 14; a missing operand counts as 0.
int CLogOrInteger::GetValue() {
    if (m_object != nullptr && m_argument != nullptr)
        return m_object->GetValue() | m_argument->GetValue();
    if (m_object != nullptr)
        return m_object->GetValue();
    return m_argument != nullptr ? m_argument->GetValue() : 0;
}

void CLogOrInteger::SetValue(int value) {
    // Writing masks with the argument, as the AND object does.
    if (m_object != nullptr && m_argument != nullptr)
        m_object->SetValue(value & m_argument->GetValue());
    else if (m_object != nullptr)
        m_object->SetValue(value);
}

// ---- CFloat2Wire ----

void CFloat2Wire::ReadParams() {
    CString name;
    // There is no default name here as in FindPartner; an empty name gives null and is reported
    // below.
    if (ReadText(L"_ValueObject", name, kObjectNameChars))
        m_value = FindParIoModule(name);
    if (m_value == nullptr)
        Report(L": No ValueObject defined\n");
    CString wire;
    if (ReadText(L"_WireName", wire, kObjectNameChars) && !wire.IsEmpty())
        m_wire = Image()->FindAndConnectMainOutWire(wire);
    if (m_wire == nullptr)
        Report(L": No OutWire %s found\n", wire);
}

void CFloat2Wire::ThreadCall(void*) {
    if (m_value == nullptr || m_wire == nullptr)
        return;
    // Integers are exact in a float up to 16777216; 16777217 is sent as 16777216. SendData gets
    // the address of this local, which is valid only during the call.
    float const number = static_cast<float>(m_value->GetValue());
    m_wire->SendData(&number, 1, nullptr);
}
