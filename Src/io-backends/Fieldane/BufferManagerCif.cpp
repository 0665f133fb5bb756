#include "io-backends/Fieldane/BufferManagerCif.h"

#include "io-backends/Fieldane/DrvCifBrenlo.h"

#include "platform/core/MessageBox.h"

IMPLEMENT_DYNCREATE(CBufferManagerCif, CFieldbusImage)

CFieldbusCardDriver& CBufferManagerCif::CardDriver() { return CDrvCifBrenlo::Instance(); }

// The box is modal: the start waits until it is confirmed.
void CBufferManagerCif::ReportNoConnection() {
    CString text;
    text.Format(L"CifDrvDigIo: Could not establish connection with Board Nr %d", Board());
    AfxMessageBox(text, MB_OK);
}
