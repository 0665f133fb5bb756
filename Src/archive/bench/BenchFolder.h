#pragma once
// The folder of one benchmark run, under the temporary folder and named with the process id;
// removed with everything in it when the program ends.

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace cairnel_bench {

// `prefix` names the benchmark ("cairnel-index-bench"); the first call makes the folder.
inline std::filesystem::path const& BenchFolder(std::string const& prefix) {
    struct Folder {
        std::filesystem::path path;
        explicit Folder(std::string const& name)
            : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder(prefix);
    return folder.path;
}

}  // namespace cairnel_bench
