#pragma once
// A new, empty presentation project: its base file and, beside it, the configuration sea with
// the archive presentation as the only module and the application sea with the settings a
// fresh project needs (German when the user's language is German, else English). The files are
// Windows-1252 text with CR LF line ends. And the project folder's two global options.

#include "platform/core/CString.h"

#include <string>

#include "presentation/RevoraraduzoEngineExport.h"

namespace revoraraduzo {

// The files' names beside the base file.
inline constexpr wchar_t const* kKonfigurationsSee = L"PresentConfig.sea";
inline constexpr wchar_t const* kApplikationsSee = L"Application.sea";

// The three files' content, as stored.
REVORARADUZOENGINE_EXPORT std::string BasisDateiText(CString const& basePath);
REVORARADUZOENGINE_EXPORT std::string KonfigurationsSeeText();
REVORARADUZOENGINE_EXPORT std::string ApplikationsSeeText(bool german);

// "Auswahl...": a save-file dialog for the base file starting in the path's folder (the data
// folder's root when the path is empty); true with the chosen path.
REVORARADUZOENGINE_EXPORT bool NeueBasisdateiAuswaehlen(CString& path);

// The dialog's OK: an empty path gives string 18 and false (the dialog stays); a base file that
// cannot be written string 15 and false. Else the two seas are written (a sea that exists is
// replaced only when the user agrees; one that cannot be written gives string 15 and the other
// is still written) and the result is true (the dialog closes).
REVORARADUZOENGINE_EXPORT bool ProjektAnlegen(CString const& basePath);

// The project-folder dialog: the current project's folder and base file name, and the two
// options of section "Settings" (RememberProject, NetquillProjectOverride).
struct ProjektVerzeichnis {
    CString ordner;
    CString basisdatei;
    int projektMerken = 1;
    int archivProjektIgnorieren = 0;
};
REVORARADUZOENGINE_EXPORT ProjektVerzeichnis ProjektVerzeichnisLesen();
REVORARADUZOENGINE_EXPORT void ProjektVerzeichnisSchreiben(ProjektVerzeichnis const& values);
// Button 1032: the folder opened by the desktop's file manager; false when that could not start.
REVORARADUZOENGINE_EXPORT bool ProjektVerzeichnisOeffnen(CString const& folder);

}  // namespace revoraraduzo
