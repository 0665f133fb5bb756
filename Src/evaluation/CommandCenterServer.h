#pragma once
// The process-wide channel of test-run events: whoever drives a test (the command centre, its
// plug-ins, the archive reloader) hands each event with its payload to CCommandCenterServer,
// which delivers it to every CCommandCenterClient (the evaluation sequencers) in the order they
// registered, each with a copy of its own. The server owns no client; a client is registered
// from its construction to its destruction.
//
// Main thread only; nothing locks. A client must not register or release clients from inside
// OnSequencerEvent.

#include "evaluation/QEvalHelpers.h"

#include "platform/core/ComSupport.h"

#include <vector>
#include "evaluation/VerdanExport.h"

class CCommandCenterClient;

class VERDAN_EXPORT CCommandCenterServer {
public:
    CCommandCenterServer() = default;
    CCommandCenterServer(CCommandCenterServer const&) = default;
    CCommandCenterServer& operator=(CCommandCenterServer const&) = default;
    ~CCommandCenterServer();

    // Created empty on first use, destroyed at exit.
    static CCommandCenterServer& Server();

    // Appended; no test for duplicates.
    void Register(CCommandCenterClient& client);
    // Every registration of the client goes; the others keep their order.
    void Release(CCommandCenterClient& client);
    // Synchronous. Each client gets a fresh copy of the payload (the by-reference triple of
    // se_end_shiftlane is copied into ints of its own), cleared after its call. What a client
    // throws is reported and the next client still gets the event; a payload that cannot be
    // copied ends the delivery with _com_error.
    void Message(QEval::sequencer_events_t event, _variant_t payload);

private:
    std::vector<CCommandCenterClient*> m_clients;
};

class VERDAN_EXPORT CCommandCenterClient {
public:
    CCommandCenterClient();
    virtual ~CCommandCenterClient();
    CCommandCenterClient(CCommandCenterClient const&) = delete;
    CCommandCenterClient& operator=(CCommandCenterClient const&) = delete;

    virtual void OnSequencerEvent(QEval::sequencer_events_t event, _variant_t payload) = 0;
};
