#include "module-framework/WiredModule.h"

#include "module-framework/WireSupport.h"

IMPLEMENT_DYNAMIC(CWiredModule, CSpecialModeClient)

CWiredModule::CWiredModule() = default;

CWiredModule::CWiredModule(std::vector<CInWireBoxBase*> const& inputs, std::vector<COutWireBox*> const& outputs)
    : m_inputs(inputs), m_outputs(outputs) {}

CWiredModule::~CWiredModule() {
    wire_support::DeleteAll(m_inputs);
    wire_support::DeleteAll(m_outputs);
}

long CWiredModule::OnSpecialCreate() {
    long const result = CSpecialModeClient::OnSpecialCreate();
    Connect();
    return result;
}

void CWiredModule::SetupInput(CommandHandler handler, CString const& name, bool required) {
    m_inputs.push_back(new CInWireBox<>(handler, name, required));
}

void CWiredModule::SetupOutput(CString const& name, bool required) {
    m_outputs.push_back(new COutWireBox(name, required));
}

bool CWiredModule::Connect() {
    bool result = true;
    for (CInWireBoxBase* box : m_inputs)
        result = box->Connect(this) && result;
    for (COutWireBox* box : m_outputs)
        result = box->Connect(this) && result;
    return result;
}

CModuleInputWire* CWiredModule::InWire(unsigned int number) {
    return number < m_inputs.size() ? m_inputs[number]->Wire_() : nullptr;
}

CModuleOutputWire* CWiredModule::OutWire(unsigned int number) {
    return number < m_outputs.size() ? m_outputs[number]->Wire_() : nullptr;
}
