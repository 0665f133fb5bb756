/*
 * Picks the parent folder from the environment or from one TempFolder shared by the whole process,
 * and makes the group's folder below it under a lock.
 */
#include "platform/testing/PictureFolder.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

namespace platform::testing {

std::filesystem::path PictureFolder(const std::string& group) {
    static std::mutex guard;
    std::lock_guard<std::mutex> lock(guard);
    std::filesystem::path folder;
    const char* named = std::getenv("SONVARA_PICTURES");
    if (named != nullptr && *named != '\0') {
        folder = std::filesystem::path(named) / group;
    } else {
        // Static, so it is made on the first call that needs it and its destructor removes the
        // pictures at process exit.
        static TempFolder process("sonvara-pictures");
        folder = process.Path() / group;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        ADD_FAILURE() << "cannot make the picture folder " << folder << ": " << error.message();
    return folder;
}

}  // namespace platform::testing
