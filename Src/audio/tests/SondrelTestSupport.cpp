#include "SondrelTestSupport.h"

#include "audio/AudioDevice.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <cstring>
#include <sstream>

namespace sondrel_test {

std::string RunScript(const char* script, const std::vector<std::string>& arguments, int* code) {
    std::string command = "/usr/bin/python3 " +
                          platform::testing::ShellQuoted(platform::testing::TreePath(SONDREL_TESTDATA) + "/" + script);
    for (std::string const& argument : arguments)
        command += " " + platform::testing::ShellQuoted(argument);
    std::string output;
    int const result = platform::testing::RunCommand(command, output);
    if (code != nullptr)
        *code = result;
    return output;
}

std::string Utf8(CString const& text) { return platform::WideToUtf8(text.GetString()); }

bool HasLine(std::string const& output, std::string const& line) {
    std::istringstream in(output);
    std::string candidate;
    while (std::getline(in, candidate))
        if (candidate == line)
            return true;
    return false;
}

Reports::Reports() {
    platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
        boxes.emplace_back(text.GetString());
        return platform::DefaultMessageBoxAnswer(type);
    });
    PrWin::InstallOutputHandler(
        [this](PrWin::Category, PrWin::Style, const wchar_t* text) { lines.emplace_back(text); });
}

Reports::~Reports() {
    platform::SetMessageBoxHook({});
    PrWin::UninstallOutputHandler();
}

int UseFileCaptureDevice(std::string const& name, std::filesystem::path const& folder, std::string const& infile) {
    CAudioDevice::SetSettingsDevice(name, "pcm." + name + " { type file slave { pcm { type null } } file \"" +
                                              (folder / "out.raw").string() + "\" infile \"" + infile +
                                              "\" format \"raw\" }\n");
    return CAudioInputDevice().NumDevices() - 1;
}

void ForgetDeviceAndSeas() {
    CAudioDevice::SetSettingsDevice({});
    CSeaBase::ApplicationSea()->PurgeDataBase();
    CSeaBase::MessagesSea()->PurgeDataBase();
    CSeaBase::PreferenceSea()->PurgeDataBase();
    CSeaBase::StatusSea()->PurgeDataBase();
}

std::vector<char> PatternBytes(std::string const& kind, unsigned channels, unsigned frames) {
    std::vector<char> out;
    for (int64_t f = 0; f < frames; ++f) {
        for (int64_t c = 0; c < channels; ++c) {
            uint8_t bytes[4];
            size_t size = 4;
            if (kind == "int16") {
                platform::le::PutU16(bytes, uint16_t((f * 7 + c * 1000) % 65536 - 32768));
                size = 2;
            } else if (kind == "int24") {
                platform::le::PutU32(bytes, uint32_t(((f * 123 + c * 99991) % (1 << 24)) - (1 << 23)));
                size = 3;
            } else if (kind == "int32") {
                platform::le::PutU32(bytes,
                                     uint32_t(((f * 65537 + c * 1000003) % (int64_t(1) << 32)) - (int64_t(1) << 31)));
            } else {
                platform::le::PutF32(bytes, float((double(f) - double(c) * 0.5) / 1024.0));
            }
            out.insert(out.end(), bytes, bytes + size);
        }
    }
    return out;
}

}  // namespace sondrel_test
