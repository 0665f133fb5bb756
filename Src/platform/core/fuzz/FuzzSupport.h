#pragma once
// Helpers shared by the fuzz targets: a private scratch folder for readers that take a file,
// and a check that stops the run with a message when a round trip does not hold.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

// A folder of this process's own (in memory where /dev/shm exists), made on first use and
// removed with its files when the process exits. A run that libFuzzer ends at once (a finding,
// a timeout, an interrupt) leaves it behind, with the files of the last input.
inline const std::filesystem::path& ScratchFolder() {
    // The owner removes the folder in its destructor, so that nothing reaches the path after
    // it is gone; a forked child leaves its parent's folder alone.
    struct Owner {
        pid_t pid = getpid();
        std::filesystem::path path;
        Owner() {
            const std::filesystem::path base =
                std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
            path = base / ("sonvara-fuzz-" + std::to_string(pid));
            std::filesystem::create_directories(path);
        }
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        ~Owner() {
            std::error_code ignored;
            if (getpid() == pid)
                std::filesystem::remove_all(path, ignored);
        }
    };
    static const Owner owner;
    return owner.path;
}

// Writes the bytes to a file of that name in the scratch folder; returns its path.
inline std::filesystem::path WriteFile(const char* name, const uint8_t* data, size_t size) {
    std::filesystem::path path = ScratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: round trip broken: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : ::fuzz::Fail(#condition, __FILE__, __LINE__))
