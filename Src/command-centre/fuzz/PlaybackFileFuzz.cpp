// The playback decoder's file reader on any bytes as a playback file (any coding the byte-order
// mark names): every command it keeps is one of the file format's, its texts fit the line
// buffer and no wait is negative.
#include "../tests/DecoderRig.h"

#include "command-centre/drivers/PlaybackDecoder.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace {

struct PlaybackFuzzRig {
    PlaybackFuzzRig() {
        static CSeaBase base;
        base.InitMemoryOnly();
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        decoder = pluvettest::AddModule<CPlaybackDecoder>(root, L"Playback", L"Playback");
        path = "/tmp/playback-fuzz-" + std::to_string(::getpid()) + ".txt";
    }
    ~PlaybackFuzzRig() { std::remove(path.c_str()); }
    CCommandDispatcher dispatcher;
    CModule root;
    CPlaybackDecoder* decoder = nullptr;
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024)
        return 0;
    static PlaybackFuzzRig rig;
    {
        std::ofstream file(rig.path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    }
    rig.decoder->Load(CString(rig.path.c_str()));
    static std::set<int> const codes = {-1, 1, 2, 3, 4, 5, 8, 11, 12, 16, 18, 19, 21, 22, 26};
    for (CPlaybackDecoder::Command const& command : rig.decoder->Commands()) {
        FUZZ_CHECK(codes.count(command.code) == 1);
        FUZZ_CHECK(command.text.GetLength() < static_cast<int>(CPlaybackDecoder::kLineBuffer));
        FUZZ_CHECK(command.command.GetLength() < static_cast<int>(CPlaybackDecoder::kLineBuffer));
        if (command.code == 21)
            FUZZ_CHECK(command.number >= 0);
        // Raw lines need the wire, which this decoder has not got.
        FUZZ_CHECK(command.code != -1);
    }
    return 0;
}
