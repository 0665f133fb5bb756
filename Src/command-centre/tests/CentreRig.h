#pragma once
// A headless tree around the command centre: the centre with its "Commands" wire, the control
// sequencer, a thread head whose worker carries the state injector and a dummy worker module
// that gives the first receipt of every object it sees, the line decoder behind a port stub,
// a stand-in for the parameter-database module that loads a type's lake from testdata, a
// result shop, and recorders of every broadcast and every sequencer event.

#include "DecoderRig.h"

#include "command-centre/centre/CommandCenter.h"
#include "command-centre/decoders/VyrDecoder.h"
#include "command-centre/sequencing/ControlSequencer.h"
#include "command-centre/sequencing/SystemStateInjector.h"

#include "evaluation/CommandCenterServer.h"
#include "evaluation/ResultShop.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"
#include "module-framework/RailwayStation.h"

#include "Runcible/CentralMessageService.h"

#include "Runcible/ThreadSynch.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pluvettest {

std::string TestData(char const* name);

// Gives the first receipt of every synchronisation object that reaches it, and keeps the
// measure and mode states the objects carried.
class DummyWorker : public CRailwayStation {
public:
    DummyWorker();
    std::vector<std::wstring> Seen() const;
    // Gives the receipts it holds back.
    void ReleaseHeld();
    size_t HeldCount() const;
    std::atomic<bool> giveFirstReceipts{true};
    // Keeps every object open: no final receipt comes until ReleaseHeld.
    std::atomic<bool> holdReceipts{false};

private:
    void OnTrain(CTrain const& train);
    mutable std::mutex m_lock;
    std::vector<std::wstring> m_seen;
    std::vector<CThreadSynch::Key> m_held;
    // The count of m_held, readable without the lock: receipts call their handlers while the
    // synchronisation service's lock is held, which the worker takes inside m_lock.
    std::atomic<size_t> m_heldCount{0};
};

// The PLC side of the decoder: sends lines and keeps the replies.
class PortStub : public CSpecialModeClient {
public:
    long OnSpecialPostCreate() override;
    long OnReply(unsigned long length, void const* data, wchar_t const*, void const*);
    void Send(std::wstring const& line);
    std::vector<std::wstring> replies;
};

// Every broadcast the centre sends, as "name number text", in order.
class BroadcastRecorder : public CCommandDispatcherClient {
public:
    void Attach(CCommandDispatcher& dispatcher);
    long OnCommand(unsigned long number, void const* data, wchar_t const* text, void const* name);
    std::vector<std::wstring> Take();
    std::vector<std::wstring> calls;
};

class EventRecorder : public CCommandCenterClient {
public:
    void OnSequencerEvent(QEval::sequencer_events_t event, _variant_t payload) override;
    std::vector<int> events;
};

class CentreRig : public CCommandDispatcherClient {
public:
    // `startStop`: the tree holds a module of class "CStartStopMeasmt".
    // `serialPort`: the decoder sits behind the serial text port "Port" instead of the stub.
    // `populate` adds modules of its own before the tree is created (plug-ins below the centre).
    explicit CentreRig(bool withDecoder = true, bool withCommandsWire = true, bool startStop = false,
                       bool serialPort = false, std::function<void(CentreRig&)> const& populate = {});
    ~CentreRig();

    // Sends a line and pumps until `replies` replies are in (or 3 s passed).
    std::vector<std::wstring> Line(std::wstring const& line, size_t replies = 1);
    long Flow(unsigned long code, wchar_t const* text = nullptr, intptr_t data = 0);
    // Pumps the main thread's messages until the centre's pool is empty. The limit is generous:
    // a sanitizer build on a loaded machine can take seconds to hand the receipts back.
    bool Settle(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    long LoadParams(unsigned long, void const*, wchar_t const* text, void const*);

    CCentralMessageService service;
    CResultShop shop;
    CCommandDispatcher dispatcher;
    CModule root;
    CCommandCenter* centre = nullptr;
    CControlSequencer* sequencer = nullptr;
    CSystemStateInjector* injector = nullptr;
    DummyWorker* worker = nullptr;
    CVyrDecoder* decoder = nullptr;
    PortStub* port = nullptr;
    BroadcastRecorder broadcasts;
    EventRecorder events;
    std::vector<std::wstring> loads;

    template <class T>
    T* Add(CModule& parent, wchar_t const* name, wchar_t const* display) {
        return AddModule<T>(parent, name, display);
    }
};

}  // namespace pluvettest
