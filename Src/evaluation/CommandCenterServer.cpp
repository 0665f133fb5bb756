/*
 * Keeps a list of event listeners and hands each event to them synchronously, one after the other,
 * so that a listener that throws does not keep the event from those behind it. Clients enter the
 * list in their base-class constructor and leave it in their base-class destructor; the list holds
 * bare pointers.
 */
#include "evaluation/CommandCenterServer.h"

#include "Bellcove/PrWin.h"
#include "platform/core/CString.h"

#include <algorithm>
#include <array>
#include <exception>

namespace {

void ReportClientFailure(QEval::sequencer_events_t event, wchar_t const* what) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                  L"CCommandCenterServer::Message(): a client failed on event %d: %s\n", static_cast<int>(event), what);
}

}  // namespace

CCommandCenterServer::~CCommandCenterServer() = default;

CCommandCenterServer& CCommandCenterServer::Server() {
    static CCommandCenterServer server;
    return server;
}

void CCommandCenterServer::Register(CCommandCenterClient& client) { m_clients.push_back(&client); }

void CCommandCenterServer::Release(CCommandCenterClient& client) {
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), &client), m_clients.end());
}

void CCommandCenterServer::Message(QEval::sequencer_events_t event, _variant_t payload) {
    // The shift-lane triple (mode, physical mode left, physical mode entered) is copied too.
    const bool byReference =
        event == QEval::se_end_shiftlane && payload.vt == (VT_BYREF | VT_I4) && payload.plVal != nullptr;
    // Refilled from the payload for each client, so what one client writes into its triple reaches
    // neither the next client nor the sender. The sender's pointer must lead to at least three
    // LONGs.
    std::array<LONG, 3> triple{};
    for (size_t i = 0; i < m_clients.size(); ++i) {
        CCommandCenterClient* client = m_clients[i];
        _variant_t copy(payload);
        if (byReference) {
            std::copy(payload.plVal, payload.plVal + triple.size(), triple.begin());
            copy.plVal = triple.data();
        }
        // _com_error does not derive from std::exception and needs a handler of its own.
        try {
            client->OnSequencerEvent(event, copy);
        } catch (_com_error const& error) {
            ReportClientFailure(event, error.ErrorMessage());
        } catch (std::exception const& error) {
            ReportClientFailure(event, CString(error.what()).GetString());
        } catch (...) {
            ReportClientFailure(event, L"unknown exception");
        }
        // Clearing a by-reference variant does not free what it points to, so the triple on the
        // stack stays untouched.
        copy.Clear();
    }
}

CCommandCenterClient::CCommandCenterClient() { CCommandCenterServer::Server().Register(*this); }

CCommandCenterClient::~CCommandCenterClient() { CCommandCenterServer::Server().Release(*this); }
