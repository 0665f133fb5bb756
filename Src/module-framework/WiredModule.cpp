/*
 * Collects input and output boxes, passed to the constructor or added by the Setup methods, and
 * connects them all in OnSpecialCreate; a box added later keeps its null wire.
 */
#include "module-framework/WiredModule.h"

IMPLEMENT_DYNAMIC(CWiredModule, CSpecialModeClient)

CWiredModule::CWiredModule() = default;

CWiredModule::CWiredModule(InBoxes inputs, OutBoxes outputs)
    : m_inputs(std::move(inputs)), m_outputs(std::move(outputs)) {}

CWiredModule::~CWiredModule() = default;

long CWiredModule::OnSpecialCreate() {
    long const result = CSpecialModeClient::OnSpecialCreate();
    Connect();
    return result;
}

void CWiredModule::SetupInput(CommandHandler handler, CString const& name, bool required) {
    m_inputs.push_back(std::make_unique<CInWireBox<>>(handler, name, required));
}

void CWiredModule::SetupOutput(CString const& name, bool required) {
    m_outputs.push_back(std::make_unique<COutWireBox>(name, required));
}

// The box's Connect stands left of the &&, so the remaining boxes are still tried after one has
// failed.
bool CWiredModule::Connect() {
    bool result = true;
    for (auto const& box : m_inputs)
        result = box->Connect(this) && result;
    for (auto const& box : m_outputs)
        result = box->Connect(this) && result;
    return result;
}

// Null for a number past the last box, and also for a box whose wire was not found.
CModuleInputWire* CWiredModule::InWire(unsigned int number) {
    return number < m_inputs.size() ? m_inputs[number]->Wire_() : nullptr;
}

CModuleOutputWire* CWiredModule::OutWire(unsigned int number) {
    return number < m_outputs.size() ? m_outputs[number]->Wire_() : nullptr;
}
