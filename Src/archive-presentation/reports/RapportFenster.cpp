/*
 * Passes window requests of the report engine to one registered RapportFenster and supplies a
 * fallback when none is set. Message processing then does nothing, while questions, messages and
 * parameter queries are written to the output window, and questions and queries return false.
 */
#include "archive-presentation/reports/RapportFenster.h"

#include "Bellcove/PrWin.h"

namespace rapport {

namespace {
// Not owned here: the registering side must keep the object alive until it sets another one or
// null.
RapportFenster* g_fenster = nullptr;
}

void RapportFensterSetzen(RapportFenster* fenster) { g_fenster = fenster; }
RapportFenster* GetRapportFenster() { return g_fenster; }

void FensterNachrichtenVerarbeiten() {
    if (g_fenster != nullptr)
        g_fenster->FensterNachrichten();
}

void MalNachrichtenVerarbeiten() {
    if (g_fenster != nullptr)
        g_fenster->MalNachrichten();
}

bool JaNeinFragen(CString const& text) {
    if (g_fenster != nullptr)
        return g_fenster->JaNeinFrage(text);
    PrWin::Output(text + L" -- No\n", PrWin::CatInternal, PrWin::StyleWarning);
    return false;
}

void MeldungZeigen(CString const& text, RapportFenster::Symbol symbol) {
    if (g_fenster != nullptr) {
        g_fenster->Meldung(text, symbol);
        return;
    }
    PrWin::Output(text + L"\n", PrWin::CatInternal,
                  symbol == RapportFenster::Fehler ? PrWin::StyleAlarm : PrWin::StyleWarning);
}

bool ParameterAbfragen(ParameterAbfrage& abfrage) {
    if (g_fenster != nullptr)
        return g_fenster->ParameterAbfragen(abfrage);
    PrWin::Output(L"Start " + abfrage.rapportName + L": no window to ask its parameters in -- cancelled\n",
                  PrWin::CatInternal, PrWin::StyleWarning);
    return false;
}

}  // namespace rapport
