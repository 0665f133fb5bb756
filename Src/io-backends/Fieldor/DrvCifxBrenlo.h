#pragma once
// CDrvCifxBrenlo: the one cifX card driver of the process. The driver handle is opened with the
// first card and closed with the last; each board has its own channel, so two boards held at
// once never share or close each other's channel. Main thread only.

#include "io-backends/common/FieldbusCardDriver.h"

#include "io-backends/simcard/Cifx.h"

class CDrvCifxBrenlo : public CFieldbusCardDriver {
public:
    static CDrvCifxBrenlo& Instance();

    int OpenBoard(int board) override;
    int CloseBoard(int board) override;
    int Exchange(unsigned board, unsigned char const* output, int outputLength, int outputStart, unsigned char* input,
                 int inputLength, int inputStart) override;
    int WriteOutputs(unsigned board, unsigned char const* output, int outputLength, int outputStart) override;
    bool NoCommunication(int result) const override { return result == cifx::CIFX_DEV_NO_COM_FLAG; }

private:
    cifx::Handle m_driver = nullptr;
    cifx::Handle m_channels[kBoards] = {};
};
