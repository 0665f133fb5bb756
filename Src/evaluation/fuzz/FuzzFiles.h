#pragma once
// The evaluation fuzz targets' file plumbing: a reader over the input as a file of the scratch
// folder, and the bytes a writer puts into a file there.

#include "platform/core/File.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <functional>
#include <string>

namespace verdanfuzz {

inline bool ReadInput(const uint8_t* data, size_t size, std::function<bool(CFile&)> const& read) {
    CFile file(CString(fuzz::WriteFile("input.bin", data, size).c_str()), CFile::modeRead);
    return read(file);
}

inline std::string Written(const char* name, std::function<void(CFile&)> const& write) {
    {
        CFile file(CString((fuzz::ScratchFolder() / name).c_str()), CFile::modeCreate | CFile::modeWrite);
        write(file);
    }
    return fuzz::ReadFile(fuzz::ScratchFolder() / name);
}

inline bool ReadBytes(std::string const& bytes, std::function<bool(CFile&)> const& read) {
    return ReadInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), read);
}

}  // namespace verdanfuzz
