#pragma once
// A module of the tree that moves raw wire data onto the main thread: data arriving on its input
// wire "Input", on any thread, is handed to the main thread and sent on there through its output
// wire "Output"; the sending thread waits and gets the receivers' result (the bitwise OR of
// their results, 1 without an output wire). From the main thread the data goes on at once.
// "SetSpecialMode" 3 (shutdown) cancels the hand-over for good: a sender waiting in it and every
// later input get 1 without reaching the output wire.
//
// Threads: created, wired, shut down and destroyed on the main thread; inputs from any thread,
// one forwarded at a time.

#include "legacy/MainThreadSynch.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "legacy/AntrelExport.h"

class CModuleOutputWire;

class ANTREL_EXPORT CSynchThreadToApp : public CModule, public CCommandDispatcherClient, public CSelfSynch {
    DECLARE_DYNCREATE(CSynchThreadToApp)
public:
    static constexpr int kBitmapId = 12;

    CSynchThreadToApp();
    ~CSynchThreadToApp() override;

    void PostCreate() override;

    long OnSpecialMode(unsigned long mode, void const* data, wchar_t const* text, void const* parameter);
    long OnInputData(unsigned long length, void const* data, wchar_t const* text, void const* extra);

protected:
    long ReceiveDataInApp(void const* data, unsigned long length, wchar_t const* text, void const* extra) override;

private:
    CModuleOutputWire* m_outputWire = nullptr;
};
