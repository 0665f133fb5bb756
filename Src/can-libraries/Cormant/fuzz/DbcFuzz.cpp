// The DBC reader over text of any bytes, and the decoder over what it reads: every extraction
// it works out stays within the 8 data bytes, and decoding reads nothing beyond them.

#include "can-libraries/Cormant/DbcDecoder.h"
#include "can-libraries/components/DbcAnalysis.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Brenlo::ZorCanLib::DbcXml;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    DbcDescription description;
    DbcError error;
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    if (!ParseDbc(text, description, error)) {
        if (error.line < 1 || error.reason.empty())
            std::abort();
        return 0;
    }
    unsigned decoded = 0;
    Cormant::CDbcDecoder decoder(L"Fuzz", [&decoded](int, int, float, int) { ++decoded; });
    decoder.Create();
    for (DbcMessage const& message : description.messages) {
        DbcSignal const* mux = message.Switch();
        Extraction const none;
        Extraction const& m = mux != nullptr ? mux->extraction : none;
        decoder.AddDbcMessage(message.canId, message.name.c_str(), message.length, mux != nullptr, 0,
                              mux ? mux->size : 0, mux ? mux->littleEndian : true, m.startByte, m.nrBytes,
                              m.maskFirstByte, m.finalShiftRight);
        for (DbcSignal const& signal : message.signals) {
            Extraction const& e = signal.extraction;
            uint32_t const low = signal.littleEndian ? e.startByte + 1 - e.nrBytes : e.startByte;
            uint32_t const high = signal.littleEndian ? e.startByte : e.startByte + e.nrBytes - 1;
            if (e.nrBytes < 1 || e.nrBytes > 5 || e.startByte > 7 || low > high || high > 7)
                std::abort();
            if (!decoder.AddDbcSignal(message.canId, signal.muxNr < 0 ? 0 : signal.muxNr, signal.name.c_str(), false,
                                      signal.startBit, signal.size, signal.littleEndian, signal.isSigned, signal.factor,
                                      signal.offset, 0, 0, L"", e.startByte, e.nrBytes, e.maskFirstByte,
                                      e.finalShiftRight, true, 0, 0))
                std::abort();
        }
        ZorCanDriverKvaser::CanMessage frame;
        frame.id = message.canId;
        frame.dlc = 8;
        for (size_t k = 0; k < 8; ++k)
            frame.data[k] = data[(k * 7) % size];
        decoder.Decode(frame);
    }
    return 0;
}
