#include "io-backends/Fieldane/BufferManagerCif.h"

#include "io-backends/Fieldane/DrvCifBrenlo.h"

#include "Bellcove/PrWin.h"

IMPLEMENT_DYNCREATE(CBufferManagerCif, CFieldbusImage)

CFieldbusCardDriver& CBufferManagerCif::CardDriver() { return CDrvCifBrenlo::Instance(); }

// The start-up box of old went modal and held the whole start until confirmed; its text now
// goes to the message window, which does not wait.
void CBufferManagerCif::ReportNoConnection() {
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                  L"CifDrvDigIo: Could not establish connection with Board Nr %d\n", Board());
}
