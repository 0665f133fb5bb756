#include "io-backends/Fieldor/BufferManagerCifx.h"

#include "io-backends/Fieldor/DrvCifxBrenlo.h"

#include "Bellcove/PrWin.h"

IMPLEMENT_DYNCREATE(CBufferManagerCifx, CFieldbusImage)

CFieldbusCardDriver& CBufferManagerCifx::CardDriver() { return CDrvCifxBrenlo::Instance(); }

// The start-up box of old went modal and held the whole start until confirmed; its text now
// goes to the message window, which does not wait.
void CBufferManagerCifx::ReportNoConnection() {
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                  L"CifDrvDigIo: Could not establish connection with Board Nr %d\n", Board());
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                  L"%s: Could not establish connection with Board Nr %d\n", UserIfName().GetString(), Board());
}
