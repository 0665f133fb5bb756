// The report engine's window hook: messages pumped during a run, its message boxes, and the
// parameter query in its dialog.
#include "archive-presentation/reports/RapportFenster.h"
#include "archive-presentation/ui/reports/RapportParameterDialog.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/HookRegistration.h"
#include "platform/core/MessageBox.h"

namespace {

class RapportFensterUi : public rapport::RapportFenster {
public:
    void FensterNachrichten() override { CDialog3d::PumpWindowsMessages(0); }
    void MalNachrichten() override { CDialog3d::PumpWindowsMessages(WM_PAINT); }
    bool JaNeinFrage(CString const& text) override { return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES; }
    void Meldung(CString const& text, Symbol symbol) override {
        AfxMessageBox(text, MB_OK | (symbol == Fehler ? MB_ICONERROR : MB_ICONWARNING));
    }
    bool ParameterAbfragen(rapport::ParameterAbfrage& abfrage) override {
        CRapportParameterDialog dialog(abfrage.rapportName, abfrage.parameter, abfrage.positionsSchluessel);
        dialog.meldungen = abfrage.meldungen;
        dialog.praeferenzen = abfrage.praeferenzen;
        dialog.m_wiederholen = abfrage.wiederholen;
        bool const ok = dialog.DoModal() == IDOK;
        abfrage.wiederholen = dialog.m_wiederholen;
        return ok;
    }
};

platform::HookRegistration<
    RapportFensterUi,
    platform::HookFunctions<rapport::RapportFenster, rapport::RapportFensterSetzen, rapport::GetRapportFenster>>
    g_rapportFenster;

}  // namespace
