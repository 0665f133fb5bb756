/*
 * Compares the result of an exchange with the last known state and prints a message only when the
 * two differ.
 */
#include "io-backends/common/ExchangeWatch.h"

#include "Bellcove/PrWin.h"

void CExchangeWatch::Result(bool ok, CString const& module, CString const& what) {
    // m_failing starts false, so a first success prints nothing and a first failure does.
    if (ok == !m_failing)
        return;
    m_failing = !ok;
    if (m_failing)
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"%s: exchange with the card failed (%s); the PLC sees no new data\n", module.GetString(),
                      what.GetString());
    else
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"%s: exchange with the card works again\n",
                      module.GetString());
}
