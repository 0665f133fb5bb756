/*
 * Gives the engine the functions that open this library's project dialogs, so the engine can call
 * for them without knowing the window classes. Each function builds its dialog on the stack, runs
 * it modally and passes on the result where one is wanted. owner is captured as a plain pointer,
 * so the window must outlive the engine's use of these functions.
 */
#include "presentation/ui/ProjektDialoge.h"

#include "presentation/ui/ProjektAnlegenDialog.h"
#include "presentation/ui/ProjektEigenschaftenDialog.h"
#include "presentation/ui/ProjektFavoritenDialog.h"
#include "presentation/ui/ProjektOptionenDialog.h"
#include "presentation/ui/ProjektPfadDialog.h"
#include "presentation/ui/RegisterFileTypesDlg.h"

void RevoraraduzoProjektDialogeAnbinden(CRevoraraduzoEngine& engine, CWnd* owner) {
    engine.Favoriten().SetDialoge(
        [owner](CProjektFavoriten& favourites) {
            CProjektFavoritenDialog dialog(favourites, owner);
            dialog.DoModal();
        },
        [owner](CProjektFavoriten::Eintrag& entry) {
            CProjektEigenschaftenDialog dialog(entry, owner);
            return dialog.DoModal() == IDOK;
        });
    RevoraraduzoProjektDialoge dialogs;
    dialogs.neuesProjekt = [owner](CString& basePath) {
        CProjektAnlegenDialog dialog(owner);
        if (dialog.DoModal() != IDOK)
            return false;
        // The caller's path is set only after OK; Cancel leaves it as it was.
        basePath = dialog.Basisdatei();
        return true;
    };
    dialogs.projektVerzeichnis = [owner] {
        CProjektPfadDialog dialog(owner);
        dialog.DoModal();
    };
    dialogs.einstellungen = [owner](CProjektOptionen& options) {
        CProjektOptionenDialog dialog(options, owner);
        return dialog.DoModal() == IDOK;
    };
    // Read once here and captured by value, since the function below can run long after this one
    // has returned.
    CString const program = engine.Programmdatei();
    dialogs.dateitypen = [owner, program] {
        CRegisterFileTypesDlg dialog(revoraraduzo::StandardDateitypenZiel(program, revoraraduzo::DateitypenErhoeht()),
                                     owner);
        dialog.DoModal();
    };
    engine.SetProjektDialoge(std::move(dialogs));
}
