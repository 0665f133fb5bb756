#pragma once
// Where the folders the system names with a Windows drive letter live for the user.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include "platform/core/PlatformCoreExport.h"

namespace platform {

// A folder given with a drive letter ("C:\\Brenlo\\Measurement\\") as a folder of the user's: the
// rest of the path under $XDG_DATA_HOME/sonvara (else ~/.local/share/sonvara), '/' separators,
// a closing separator kept. Any other path is returned unchanged.
PLATFORMCORE_EXPORT CString UserFolderOf(LPCWSTR path);

// The user's music folder: XDG_MUSIC_DIR when it names an existing folder, else $HOME/Music when
// that exists; empty when neither does.
PLATFORMCORE_EXPORT CString UserMusicFolder();

// The user's documents folder: XDG_DOCUMENTS_DIR when it names an existing folder, else $HOME
// when that exists; empty when neither does.
PLATFORMCORE_EXPORT CString UserDocumentsFolder();

// The login name of the process's user (the password database's entry of the real user id, else
// $USER); at most 256 characters, empty when neither names one.
PLATFORMCORE_EXPORT CString LoginName();

}  // namespace platform
