#pragma once
// Change notification on one folder (no subfolders), as FindFirstChangeNotification with
// last-write changes gives it: any file of the folder written, created, moved in or removed.
// One thread waits on it; Wait returns after a change or the time-out.

#include "platform/core/PlatformCoreExport.h"

#include <functional>
#include <string>

namespace platform {

class PLATFORMCORE_EXPORT FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Starts watching the folder (a path as the file system names it); false when it cannot be
    // watched. A running watch is closed first.
    bool Start(const std::string& folder);
    void Close();
    bool Watching() const { return m_fd >= 0; }

    // Waits up to `milliseconds` for changes; true when there were some (all pending ones are
    // taken). False on time-out or when nothing is watched.
    bool Wait(int milliseconds);

private:
    int m_fd = -1;
};

// Opens the file in the user's text editor: $VISUAL, else xdg-open, started without a shell
// with the path as its one argument. False when no editor could be started.
PLATFORMCORE_EXPORT bool OpenInTextEditor(const std::string& file);

// Opens the file with the program the desktop chooses for it (xdg-open, started without a
// shell with the path as its one argument); false when it could not be started. A hook, when
// installed, is asked instead (tests keep programs from starting); an empty one removes it.
using DefaultProgramHook = std::function<bool(const std::string& file)>;
PLATFORMCORE_EXPORT DefaultProgramHook SetDefaultProgramHook(DefaultProgramHook hook);
PLATFORMCORE_EXPORT bool OpenWithDefaultProgram(const std::string& file);

}  // namespace platform
