// "Synthesizer.xml" from any bytes: the file is loaded (or refused with the last good settings
// kept), then processes a block; loaded settings are written and read back again.
#include "speed-and-resampling/slow-sampling/Synthesizer.h"

#include "Sibrant/Signalieee32.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    static std::string const path =
        (std::filesystem::temp_directory_path() / ("synthesizer-fuzz-" + std::to_string(::getpid()) + ".xml")).string();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    }
    CSynthesizer synth;
    synth.Chain(3).active.store(true);
    bool const loaded = synth.Load(CString(path.c_str()));
    if (!loaded)
        FUZZ_CHECK(synth.ChainIds().size() == 1);
    CDescription d;
    d.XDims(1);
    d.YDims(2);
    d.X(0).size(64);
    d.X(0).delta(0.001f);
    d.Y(0).AppSigId(3);
    d.Y(1).AppSigId(7);
    CSignalieee32 block(d);
    block.reshape_array();
    synth.SetActive(true);
    synth.Process(block);
    FUZZ_CHECK(synth.Offset() == 0 || synth.Offset() == 64);
    if (loaded) {
        synth.SetModified();
        FUZZ_CHECK(synth.Save(CString(path.c_str())));
        CSynthesizer again;
        FUZZ_CHECK(again.Load(CString(path.c_str())));
        FUZZ_CHECK(again.ChainIds() == synth.ChainIds());
    }
    std::remove(path.c_str());
    return 0;
}
