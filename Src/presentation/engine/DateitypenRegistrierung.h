#pragma once
// The registration of the viewer's two file types, ".mzq" (measurement archive) and ".bse"
// (project base file): the shell's entries in the registry's file-type hive, in the order the
// shell expects them, and the same for the desktop: a desktop entry that opens a file with the
// program and a shared-mime-info package naming both types, whose indexes the desktop's two
// tools rebuild. And the suite's software root as a system environment value. Root registers
// for every user of the computer, anyone else for himself. Main thread only.

#include "platform/core/CString.h"

#include <functional>
#include <string>
#include <vector>

#include "presentation/RevoraraduzoEngineExport.h"

namespace revoraraduzo {

// Where a registration writes.
struct DateitypenZiel {
    CString programm;             // the running program file
    std::string datenOrdner;      // "applications" and "mime" lie below it
    std::string umgebungsOrdner;  // the environment.d folder of BrenloSoftwareRoot
    // Runs one of the two index tools with its arguments, without a shell; its exit code, -1
    // when it could not be started.
    std::function<int(std::vector<std::string> const&)> werkzeug;
};

// Root: /usr/local/share and /etc/environment.d; anyone else $XDG_DATA_HOME (else
// ~/.local/share) and $XDG_CONFIG_HOME/environment.d (else ~/.config/environment.d).
REVORARADUZOENGINE_EXPORT DateitypenZiel StandardDateitypenZiel(CString const& program, bool root);
// Whether the process runs as root.
REVORARADUZOENGINE_EXPORT bool DateitypenErhoeht();

// The files as written.
REVORARADUZOENGINE_EXPORT std::string DesktopEintrag(CString const& program);
REVORARADUZOENGINE_EXPORT std::string MimePaket();
// The program as one argument of a desktop entry's Exec line: quoted, with the characters that
// line reserves escaped.
REVORARADUZOENGINE_EXPORT std::string ExecArgument(CString const& program);

// The shell's entries, the old document type removed, then the desktop's files and indexes;
// false when a step failed (its message shown; what was written stays).
REVORARADUZOENGINE_EXPORT bool DateitypenEintragen(DateitypenZiel const& target);
// The folder up to the first folder named "Brenlo" of the program's path; empty when none.
REVORARADUZOENGINE_EXPORT CString SoftwareRoot(CString const& program);
// BrenloSoftwareRoot in the system environment (registry and environment.d file).
REVORARADUZOENGINE_EXPORT bool SoftwareRootEintragen(DateitypenZiel const& target, CString const& root);
// The dialog's "Registrieren": the registration, the question for the software root (a failure
// there is shown and ends nothing) and string 40. True when the dialog closes.
REVORARADUZOENGINE_EXPORT bool DateitypenRegistrieren(DateitypenZiel const& target);

}  // namespace revoraraduzo
