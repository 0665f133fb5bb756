// The wave editor's decoder over message blocks of any 16 bytes: it reads nothing past the
// block, and what it answers fits its result table.

#include "can-libraries/Cordex/WaveEditorDecoder.h"
#include "platform/testing/BuildPaths.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

CCanDecoder4WaveEditor& Decoder() {
    static CCanDecoder4WaveEditor* decoder = [] {
        auto* d = new CCanDecoder4WaveEditor;
        for (int id = 0; id < 20; ++id)
            d->AppSignalBekanntmachen(id, L"signal");
        d->Create();
        std::string const path = platform::testing::TreePath(CORMANT_TESTDATA "/vehicle.dbc");
        d->SetDecoderXmlFile(std::wstring(path.begin(), path.end()).c_str());
        d->StartDecoderSession();
        return d;
    }();
    return *decoder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    if (size != sizeof(CanMessageBlock_s))
        return 0;
    // A copy of exactly the block's bytes: a read past it is the sanitizer's to see.
    auto block = std::make_unique<CanMessageBlock_s>();
    std::memcpy(block.get(), data, size);
    CCanDecoder4WaveEditor& decoder = Decoder();
    unsigned const count = decoder.DecodeCanMessage(*block);
    if (count > CCanMessageDecoderBase::kMaxResults || count != decoder.NumResults())
        std::abort();
    return 0;
}
