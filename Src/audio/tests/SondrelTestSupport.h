#pragma once
// Shared pieces of the audio library's tests: the scripts of testdata, a recorder of message
// boxes and output lines, and the sample pattern the reference scripts check.

#include "audio/AudioFile.h"

#include "platform/core/CString.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sondrel_test {

// Runs testdata/<script> with Debian's python3; its standard output (the exit code in `code`).
std::string RunScript(const char* script, const std::vector<std::string>& arguments, int* code = nullptr);
std::string Utf8(CString const& text);
// True when `output` has `line` as one whole line.
bool HasLine(std::string const& output, std::string const& line);

// Message boxes and output lines while the object lives; boxes answer with their default.
class Reports {
public:
    Reports();
    ~Reports();
    std::vector<std::wstring> boxes;
    std::vector<std::wstring> lines;
};

// ALSA's file plug-in over its null plug-in as the device of the settings named `name`: capture
// reads the raw file `infile`, playback writes "out.raw" in `folder`. Its index in the input list.
int UseFileCaptureDevice(std::string const& name, std::filesystem::path const& folder, std::string const& infile);

// Removes the device of the settings and empties the application, messages and preference seas.
void ForgetDeviceAndSeas();

// Sample bytes of the pattern of scipy_check.py for `frames` frames.
std::vector<char> PatternBytes(std::string const& kind, unsigned channels, unsigned frames);

}  // namespace sondrel_test
