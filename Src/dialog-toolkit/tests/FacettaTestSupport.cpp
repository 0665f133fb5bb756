/*
 * Prepares the GUI for tests and supplies a folder for picture files, taken from an environment
 * variable or else placed under the system's temporary directory.
 */
#include "FacettaTestSupport.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"

#include <cstdlib>
#include <filesystem>

namespace facettatest {

void StartWindowsAndSeas() {
    platform::ui::StartForTests();
    // A function-local static is initialised once per process, so repeated calls run the
    // memory-only setup a single time.
    static const bool seas = CSeaBase().InitMemoryOnly();
    (void)seas;
}

std::string PictureFolder() {
    const char* named = std::getenv("FACETTA_PICTURES");
    const std::filesystem::path folder =
        named && *named ? std::filesystem::path(named) : std::filesystem::temp_directory_path() / "facetta-pictures";
    std::filesystem::create_directories(folder);
    return folder.string();
}

CString PicturePath(const char* name) {
    return platform::FromNativePath((std::filesystem::path(PictureFolder()) / name).string());
}

}  // namespace facettatest
