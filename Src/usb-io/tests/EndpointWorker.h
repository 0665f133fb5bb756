#pragma once
// A thread that serves host endpoints as the I/O object's worker does, until it is destroyed
// (then their transfers are aborted): for the endpoint tests and the transfers' fuzz target.

#include "usb-io/HostEndpoints.h"

#include "platform/core/Sync.h"

#include <thread>
#include <utility>
#include <vector>

namespace fenlinktest {

class EndpointWorker {
public:
    explicit EndpointWorker(std::vector<CUsbEndpoint*> endpoints) : m_endpoints(std::move(endpoints)) {
        m_thread = std::thread([this] { Run(); });
    }
    ~EndpointWorker() {
        m_stop.SetEvent();
        m_thread.join();
        for (CUsbEndpoint* endpoint : m_endpoints)
            endpoint->AbortTransfers();
    }
    EndpointWorker(EndpointWorker const&) = delete;
    EndpointWorker& operator=(EndpointWorker const&) = delete;

private:
    void Run() {
        std::vector<HANDLE> handles;
        for (;;) {
            for (CUsbEndpoint* endpoint : m_endpoints)
                endpoint->ServiceTransfers();
            handles.assign(1, m_stop);
            for (CUsbEndpoint* endpoint : m_endpoints)
                endpoint->AddWaitHandles(handles);
            if (WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE) ==
                WAIT_OBJECT_0)
                return;
        }
    }

    std::vector<CUsbEndpoint*> m_endpoints;
    CEvent m_stop{FALSE, FALSE};
    std::thread m_thread;
};

}  // namespace fenlinktest
