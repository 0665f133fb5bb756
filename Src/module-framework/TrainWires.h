#pragma once
// The train wires. A module hands its trains to a CtOutputWire, which delivers them to every
// CtInputWire of the same display name anywhere in the tree: a plain input wire is called on the
// sender's thread, a buffer wire (CtBufferWire) gets the train scheduled into its ring for
// another thread, and filter wires see a modifiable train first when the sender uses SendDataF.
// Wires are sub-modules of the modules that send and receive; they connect on the main thread
// while no train moves. A wire that is deleted leaves its peers' lists, so a module removed at
// run time is never called again.

#include "module-framework/Module.h"

#include "Runcible/Train.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>
#include "module-framework/NodaraExport.h"

class CtInputWire;
class CtBufferWire;

class NODARA_EXPORT CtOutputWire : public CModule {
    DECLARE_DYNCREATE(CtOutputWire)
public:
    CtOutputWire();
    ~CtOutputWire() override;

    void Create(CString const& name, CModule* parent) override;

    // An output wire among the branch's direct sub-modules whose name matches (empty: the first);
    // connects nothing. A missing one is reported unless quiet.
    static CtOutputWire* FindAndConnectOutWire(CBranch* branch, wchar_t const* name, int quiet);

    // Buffer wires go to the thread connections, others to the direct ones; never listed twice.
    void ConnectInputWire(CtInputWire* wire, bool connect);
    // A buffer wire is refused.
    void ConnectFilterWire(CtInputWire* wire, bool connect);

    // Flags: 2 delivered directly, 4 scheduled to a thread, 1 with either; 0 nobody received it.
    unsigned int SendData(CTrain const& train) const;
    // Filters first, then SendData; 1 is set as well when there are no filters.
    unsigned int SendDataF(CTrain& train) const;
    int NrConnections() const;

    void PrintConnections();
    void PrintStatistics();
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;

private:
    friend class CtInputWire;
    // The input wire forgets this wire on its side only.
    void Forget(CtInputWire* wire);

    std::vector<CtInputWire*> m_direct;
    std::vector<CtBufferWire*> m_threaded;
    std::vector<CtInputWire*> m_filters;
    // Sends in the low 32 bits, deliveries in the high: one locked addition counts a train.
    mutable std::atomic<uint64_t> m_traffic{0};
};

class NODARA_EXPORT CtInputWire : public CModule {
    DECLARE_DYNCREATE(CtInputWire)
public:
    using Handler = std::function<void(CTrain const&)>;
    using FilterHandler = std::function<void(CTrain&)>;

    CtInputWire();
    ~CtInputWire() override;

    void Create(CString const& name, CModule* parent) override;

    // Connects to every output wire of the same display name in the tree; false (reported)
    // when there is none, the handler then stays stored and the wire disabled.
    bool Connect(Handler handler);
    bool ConnectFilter(FilterHandler handler);
    // Relays every train it receives to `output`, on the delivering thread.
    void ConnectRelaisOutput(CtOutputWire const* output);
    // Leaves the output wires of its own display name; true when it left one.
    bool Disconnect();

    void ProcessData(CTrain const& train) const;
    void ProcessDataFilter(CTrain& train) const;
    // Only with a handler: a suspended wire counts trains but passes none on.
    void SuspendTraffic(bool suspend);
    bool IsConnected() const { return !m_outputWires.empty(); }
    bool IsEnabled() const { return m_enabled; }
    int Received() const { return m_received; }

    static CtInputWire* FindAndConnectInWire(CBranch* branch, Handler handler, wchar_t const* name, int quiet);
    static CtInputWire* FindAndConnectFilterWire(CBranch* branch, FilterHandler handler, wchar_t const* name,
                                                 int quiet);

    void PrintConnections();
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;

protected:
    void OnRelaisData(CTrain const& train);
    bool CollectOutputWires(CModuleList& found);
    // Received-counter line with the given style, then the counter is reset.
    void PrintReceived(int style);

    std::atomic<bool> m_enabled{false};

private:
    friend class CtOutputWire;
    template <class H>
    bool ConnectWith(H handler, H& slot, bool filter);

    Handler m_handler;
    FilterHandler m_filterHandler;
    std::vector<CtOutputWire*> m_outputWires;
    CtOutputWire const* m_relay = nullptr;
    // Counted by the receiving thread on a line of its own, so a sender that looks at the wire
    // does not share it.
    alignas(64) mutable std::atomic<int> m_received{0};
};
