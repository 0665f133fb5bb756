#pragma once
// CWiredModule is to raw-data wires what the railway station is to train wires: a special-mode
// client with numbered input and output boxes that connect in $Create. A missing required wire
// is reported; a missing optional one is silent and its box keeps a null wire.

#include "module-framework/RawDataWires.h"
#include "module-framework/LifeCycleClient.h"

#include <memory>
#include <vector>
#include "module-framework/NodaraExport.h"

class NODARA_EXPORT CWiredModule : public CSpecialModeClient {
    DECLARE_DYNAMIC(CWiredModule)
public:
    template <class Wire>
    class CWireBox {
    public:
        CWireBox(CString const& name, bool required) : m_name(name), m_required(required) {}
        virtual ~CWireBox() = default;
        virtual bool Connect(CWiredModule* module) = 0;
        Wire Wire_() const { return m_wire; }

    protected:
        Wire m_wire = nullptr;
        CString m_name;
        bool m_required;
    };

    class CInWireBoxBase : public CWireBox<CModuleInputWire*> {
    public:
        explicit CInWireBoxBase(CString const& name = L"", bool required = true) : CWireBox(name, required) {}
    };

    template <class H = CommandHandler>
    class CInWireBox : public CInWireBoxBase {
    public:
        explicit CInWireBox(H handler = nullptr, CString const& name = L"", bool required = true)
            : CInWireBoxBase(name, required), m_handler(handler) {}
        bool Connect(CWiredModule* module) override {
            m_wire = CModuleInputWire::FindAndConnectInWire(module, m_handler, m_name, nullptr, !m_required);
            return m_wire != nullptr;
        }

    private:
        H m_handler;
    };

    class COutWireBox : public CWireBox<CModuleOutputWire*> {
    public:
        explicit COutWireBox(CString const& name = L"", bool required = true) : CWireBox(name, required) {}
        bool Connect(CWiredModule* module) override {
            m_wire = CModuleOutputWire::FindAndConnectOutWire(module, m_name, !m_required);
            return m_wire != nullptr;
        }
    };

    using InBoxes = std::vector<std::unique_ptr<CInWireBoxBase>>;
    using OutBoxes = std::vector<std::unique_ptr<COutWireBox>>;

    CWiredModule();
    // The module owns the boxes.
    CWiredModule(InBoxes inputs, OutBoxes outputs);
    ~CWiredModule() override = 0;

    long OnSpecialCreate() override;

    CModuleInputWire* InWire(unsigned int number);
    CModuleOutputWire* OutWire(unsigned int number);

protected:
    void SetupInput(CommandHandler handler, CString const& name, bool required);
    void SetupOutput(CString const& name, bool required);

private:
    bool Connect();

    InBoxes m_inputs;
    OutBoxes m_outputs;
};
