#pragma once
// What the fieldbus back-ends and port modules of one plug-in share: the process-wide card
// driver that opens a card for its first user, counts its users (boards 0 to 3) and moves the
// data of its input and output areas. Main thread only.

#include "io-backends/common/IoBackendsExport.h"

class IOBACKENDS_EXPORT CFieldbusCardDriver {
public:
    static constexpr int kBoards = 4;

    virtual ~CFieldbusCardDriver() = default;
    // 0 when the card can be used (the caller now counts as a user); else the failing result.
    virtual int OpenBoard(int board) = 0;
    // One user less; the last one closes the card. A board nobody holds stays as it is.
    virtual int CloseBoard(int board) = 0;
    // Reads `inputLength` bytes of the input area at `inputStart`, then writes `outputLength`
    // bytes to the output area at `outputStart`. 0 on success; nothing is done for a board that
    // nobody holds open.
    virtual int Exchange(unsigned board, unsigned char const* output, int outputLength, int outputStart,
                         unsigned char* input, int inputLength, int inputStart) = 0;
    // Writes the output bytes alone (a status bit the PLC must see before the cycle ends); the
    // same result codes as Exchange.
    virtual int WriteOutputs(unsigned board, unsigned char const* output, int outputLength, int outputStart) {
        return Exchange(board, output, outputLength, outputStart, nullptr, 0, 0);
    }
    // Whether a result of Exchange says the fieldbus has no communication: the inputs read are
    // the last ones the master wrote, the outputs were written.
    virtual bool NoCommunication(int result) const {
        (void)result;
        return false;
    }
    // The user count of a board, 0 outside 0 to 3.
    int OpenCount(int board) const { return board >= 0 && board < kBoards ? m_counts[board] : 0; }

protected:
    bool AnyOpen() const;
    int m_counts[kBoards] = {};
};
