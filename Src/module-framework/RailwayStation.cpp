/*
 * Ties a module's numbered boxes to its wire sub-modules, so that derived classes reach their
 * wires by index. Boxes are given to the constructor or added by the set-up methods;
 * OnSpecialCreate then runs Connect, which adds the automatic boxes and looks up the wires. Until
 * then a box set up by name has no wire, and the accessors answer null or false.
 */
#include "module-framework/RailwayStation.h"

IMPLEMENT_DYNAMIC(CRailwayStation, CSpecialModeClient)

bool CRailwayStation::COutWireBox::Connect(CRailwayStation* station) {
    m_wire = CtOutputWire::FindAndConnectOutWire(station, m_name, m_required ? 0 : 1);
    return m_wire != nullptr;
}

CRailwayStation::CRailwayStation(InBoxes inputs, OutBoxes outputs)
    : m_inputs(std::move(inputs)), m_outputs(std::move(outputs)) {}

CRailwayStation::CRailwayStation(bool allOutputs, Handler allInputsHandler)
    : m_allOutputs(allOutputs), m_allInputsHandler(std::move(allInputsHandler)) {}

CRailwayStation::~CRailwayStation() {
    // Inputs first, then outputs, each list from the front.
    for (auto& box : m_inputs)
        box.reset();
    for (auto& box : m_outputs)
        box.reset();
}

long CRailwayStation::OnSpecialCreate() {
    long const result = CSpecialModeClient::OnSpecialCreate();
    Connect();
    return result;
}

// Returns the index for InWire and InputExists: 0 for the first box, 1 for the second. Call it
// before the create step, because a box added later is not connected.
unsigned int CRailwayStation::SetupInput(Handler handler, CString const& name, bool required) {
    m_inputs.push_back(std::make_unique<CInWireBox<>>(std::move(handler), name, required));
    return static_cast<unsigned int>(m_inputs.size() - 1);
}

unsigned int CRailwayStation::SetupOutput(CString const& name, bool required) {
    m_outputs.push_back(std::make_unique<COutWireBox>(name, required));
    return static_cast<unsigned int>(m_outputs.size() - 1);
}

bool CRailwayStation::Connect() {
    bool result = true;
    // Automatic boxes go behind those already present, so numbers handed out earlier stay valid:
    // after two set-up boxes the first wire found becomes number 2.
    if (m_allInputsHandler) {
        CModuleList wires(true);
        SubModules().FindModules(wires, L"", RUNTIME_CLASS(CtInputWire), 0);
        for (POSITION position = wires.GetHeadPosition(); position != nullptr;)
            m_inputs.push_back(
                std::make_unique<CInWireBox<>>(m_allInputsHandler, wires.GetNextModule(position)->Name(), false));
    }
    // The call stands left of the && so that each box is tried even after an earlier one failed.
    for (auto const& box : m_inputs)
        result = box->Connect(this) && result;
    if (m_allOutputs) {
        CModuleList wires(true);
        SubModules().FindModules(wires, L"", RUNTIME_CLASS(CtOutputWire), 0);
        for (POSITION position = wires.GetHeadPosition(); position != nullptr;) {
            // The cast relies on the class filter given to FindModules. The box gets its wire at
            // once and needs no Connect.
            auto* wire = static_cast<CtOutputWire*>(wires.GetNextModule(position));
            m_outputs.push_back(std::make_unique<COutWireBox>(wire->Name(), false, wire));
        }
        return result;
    }
    for (auto const& box : m_outputs)
        result = box->Connect(this) && result;
    return result;
}

CtInputWire* CRailwayStation::InWire(unsigned int number) {
    return number < m_inputs.size() ? m_inputs[number]->Wire() : nullptr;
}

bool CRailwayStation::InputExists(unsigned int number) const {
    return number < m_inputs.size() && m_inputs[number]->Wire() != nullptr;
}

CtOutputWire* CRailwayStation::OutWire(unsigned int number) {
    return number < m_outputs.size() ? m_outputs[number]->Wire() : nullptr;
}

bool CRailwayStation::OutputExists(unsigned int number) const {
    // The order matters: range first, then the null check, and only then the call on the wire.
    return number < m_outputs.size() && m_outputs[number]->Wire() != nullptr &&
           m_outputs[number]->Wire()->NrConnections() > 0;
}
