#pragma once
// CBufferManagerPCI1500: the process image of parallel I/O on an APCI-1500 board, two 8-bit
// ports each way (image bytes 1 and 2), both always exchanged. "_BoardNr" (module name +
// suffix, application sea, read only) chooses among the boards the slot search reports, in its
// order. Main thread only.

#include "io-backends/common/ExchangeWatch.h"

#include "plc-port/BufferManager.h"

#include <cstdint>

class CBufferManagerPCI1500 : public CBufferManager {
    DECLARE_DYNCREATE(CBufferManagerPCI1500)
public:
    static constexpr int kPorts = 2;

    CBufferManagerPCI1500();
    ~CBufferManagerPCI1500() override;
    void PostCreate() override;

protected:
    char* GetBuffer(int side) override;
    void RefreshBuffers() override;

private:
    bool Initialise();
    void Release();

    int m_boardNr = 0;
    char m_input[kPorts] = {};
    char m_output[kPorts] = {};
    char m_lastWritten[kPorts] = {};
    uint8_t m_handle = 0;
    bool m_initialised = false;
    CExchangeWatch m_watch;
};
