#pragma once
// CDrvCifBrenlo: the one CIF card driver of the process. It holds no handles: the library
// addresses a card by its board number. The driver is opened with the first card and stays
// open; a card gets host state 1 with its first user and 0 when its last one goes. The library
// takes 16-bit values only: a stretch that does not fit in them is refused, never cut. Main
// thread only.

#include "io-backends/common/FieldbusCardDriver.h"

class CDrvCifBrenlo : public CFieldbusCardDriver {
public:
    static CDrvCifBrenlo& Instance();

    int OpenBoard(int board) override;
    int CloseBoard(int board) override;
    int Exchange(unsigned board, unsigned char const* output, int outputLength, int outputStart, unsigned char* input,
                 int inputLength, int inputStart) override;
};
