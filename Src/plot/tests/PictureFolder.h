#pragma once
// Pictures written for a look: beside the test program in the build tree.

#include <filesystem>

inline std::filesystem::path PictureFolder() {
    std::filesystem::path folder = std::filesystem::canonical("/proc/self/exe").parent_path() / "scope-pictures";
    std::filesystem::create_directories(folder);
    return folder;
}
