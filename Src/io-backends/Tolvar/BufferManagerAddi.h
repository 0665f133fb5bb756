#pragma once
// CBufferManagerAddi: the process image of parallel I/O on an ADDI-DATA digital I/O board, at
// most 4 input and 4 output bytes, one per group of 8 lines. "_BoardNr" (module name + suffix,
// application sea, read only) selects the board 0 to 3. Main thread only.

#include "io-backends/common/ExchangeWatch.h"

#include "plc-port/BufferManager.h"

#include "io-backends/simcard/AddiData.h"

class CBufferManagerAddi : public CBufferManager {
    DECLARE_DYNCREATE(CBufferManagerAddi)
public:
    static constexpr int kMaxBytes = 4;

    CBufferManagerAddi();
    ~CBufferManagerAddi() override;
    void PostCreate() override;

protected:
    char* GetBuffer(int side) override;
    void RefreshBuffers() override;

private:
    bool Initialise();
    void Close();

    int m_boardNr = 0;
    char m_input[kMaxBytes] = {};
    char m_output[kMaxBytes] = {};
    char m_lastWritten[kMaxBytes] = {};
    addidata::Handle m_handle = nullptr;
    bool m_initialised = false;
    CExchangeWatch m_watch;
};
