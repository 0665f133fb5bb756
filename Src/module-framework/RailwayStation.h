#pragma once
// CRailwayStation, the base of modules that receive and send trains: numbered input and output
// wire boxes, each naming the wire sub-module it expects, connected in $Create. A station can
// also take every input wire sub-module with one handler and every output wire sub-module.
// Numbers: first the boxes given or set up, then the automatic ones in sub-module order.

#include "module-framework/LifeCycleClient.h"
#include "module-framework/TrainWires.h"

#include <functional>
#include <memory>
#include <vector>
#include "module-framework/NodaraExport.h"

class NODARA_EXPORT CRailwayStation : public CSpecialModeClient {
    DECLARE_DYNAMIC(CRailwayStation)
public:
    using Handler = std::function<void(CTrain const&)>;

    template <class W>
    class CWireBox {
    public:
        CWireBox(CString const& name, bool required, W wire = nullptr)
            : m_wire(wire), m_name(name), m_required(required) {}
        virtual ~CWireBox() = default;
        virtual bool Connect(CRailwayStation* station) = 0;
        // Null until connected.
        W Wire() const { return m_wire; }

    protected:
        W m_wire;
        CString m_name;
        bool m_required;
    };

    class CInWireBoxBase : public CWireBox<CtInputWire*> {
    public:
        explicit CInWireBoxBase(CString const& name = L"", bool required = true) : CWireBox(name, required) {}
    };

    template <class H = Handler>
    class CInWireBox : public CInWireBoxBase {
    public:
        explicit CInWireBox(H handler = {}, CString const& name = L"", bool required = true)
            : CInWireBoxBase(name, required), m_handler(std::move(handler)) {}
        bool Connect(CRailwayStation* station) override {
            m_wire = CtInputWire::FindAndConnectInWire(station, m_handler, m_name, m_required ? 0 : 1);
            return m_wire != nullptr;
        }

    private:
        H m_handler;
    };

    class COutWireBox : public CWireBox<CtOutputWire*> {
    public:
        explicit COutWireBox(CString const& name = L"", bool required = true, CtOutputWire* wire = nullptr)
            : CWireBox(name, required, wire) {}
        bool Connect(CRailwayStation* station) override;
    };

    using InBoxes = std::vector<std::unique_ptr<CInWireBoxBase>>;
    using OutBoxes = std::vector<std::unique_ptr<COutWireBox>>;

    // Explicit mode: the station owns the boxes.
    CRailwayStation(InBoxes inputs, OutBoxes outputs);
    explicit CRailwayStation(bool allOutputs = false, Handler allInputsHandler = {});
    ~CRailwayStation() override = 0;

    long OnSpecialCreate() override;

protected:
    unsigned int SetupInput(Handler handler, CString const& name, bool required);
    unsigned int SetupOutput(CString const& name, bool required);
    CtInputWire* InWire(unsigned int number);
    bool InputExists(unsigned int number) const;
    CtOutputWire* OutWire(unsigned int number);
    // The output has a wire with at least one connection.
    bool OutputExists(unsigned int number) const;
    unsigned int OutputCount() const { return static_cast<unsigned int>(m_outputs.size()); }

private:
    bool Connect();

    InBoxes m_inputs;
    OutBoxes m_outputs;
    bool m_allOutputs = false;
    Handler m_allInputsHandler;
};
