#pragma once
// The project dialogs the engine opens for its commands, filled by the window library; a hook
// left empty shows nothing (the command then does nothing). Main thread only.

#include "platform/core/CString.h"

#include <functional>

class CProjektOptionen;

struct RevoraraduzoProjektDialoge {
    // The new-project dialog, modal: true after OK with the new base file.
    std::function<bool(CString& basePath)> neuesProjekt;
    // The project-folder dialog, modal.
    std::function<void()> projektVerzeichnis;
    // The project settings, modal: the options shown and, after OK, as the user left them.
    std::function<bool(CProjektOptionen& options)> einstellungen;
    // The file-type registration, modal.
    std::function<void()> dateitypen;
};
