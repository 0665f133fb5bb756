#pragma once
// CControlSequencer takes the command centre's sequencer commands from its input wire
// "Commands", lets the system-control manager apply each to its state machines and has the new
// state published through the control-sequence manager. It owns the process's table of
// thread-synchronisation objects and brings every receipt back to the main thread. One per
// process; main thread, except DeliverReceipt.

#include "module-framework/WiredModule.h"

#include "Runcible/SimpleDataPacket.h"

#include "command-centre/PluvetEngineExport.h"

#include <thread>

class PLUVETENGINE_EXPORT CControlSequencer : public CWiredModule {
    DECLARE_DYNCREATE(CControlSequencer)
public:
    CControlSequencer();
    ~CControlSequencer() override;

    void PostCreate() override;
    long OnSpecialShutdown() override;

    // The wire handler; data is the CControlSequencerCommandPacket. Returns 0.
    long OnCommand(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    // Any thread: the receipt's callback runs at once on the main thread, else it is queued there.
    void DeliverReceipt(CSimpleCallbackDataPacket const& packet) const;

private:
    std::thread::id m_mainThread;
    bool m_ownsTable = false;
};
