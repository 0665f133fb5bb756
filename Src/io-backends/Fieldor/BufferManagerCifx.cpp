/*
 * Gives the generic fieldbus image the process-wide cifX driver and reports a failed connection
 * both in a box and in the communication output.
 */
#include "io-backends/Fieldor/BufferManagerCifx.h"

#include "io-backends/Fieldor/DrvCifxBrenlo.h"

#include "Bellcove/PrWin.h"

#include "platform/core/MessageBox.h"

IMPLEMENT_DYNCREATE(CBufferManagerCifx, CFieldbusImage)

CFieldbusCardDriver& CBufferManagerCifx::CardDriver() { return CDrvCifxBrenlo::Instance(); }

// The box is modal: the start waits until it is confirmed.
void CBufferManagerCifx::ReportNoConnection() {
    CString text;
    text.Format(L"CifDrvDigIo: Could not establish connection with Board Nr %d", Board());
    AfxMessageBox(text, MB_OK);
    // Unlike the box, this line names the module, which tells apart images that use the same
    // board.
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                  L"%s: Could not establish connection with Board Nr %d\n", UserIfName().GetString(), Board());
}
