// The DBC reader over text of any bytes, and the decoder over what it reads: every extraction
// it works out stays within the 8 data bytes, decoding reads nothing beyond them, no identifier
// or name is kept twice, and every signal the reader keeps the decoder takes.

#include "can-libraries/Cormant/DbcDecoder.h"
#include "can-libraries/components/DbcAnalysis.h"

#include "platform/can/CanLib.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

using namespace Brenlo::ZorCanLib::DbcXml;

namespace {

// The sizes a value type allows, and an extraction inside the frame that a double fills.
void CheckSignal(DbcSignal const& signal) {
    // The start byte is the highest byte of a little-endian signal and the lowest of a big-endian
    // one. With startByte 3 and nrBytes 2, the first covers bytes 2 to 3 and the second bytes 3 to
    // 4.
    Extraction const& e = signal.extraction;
    uint32_t const low = signal.littleEndian ? e.startByte + 1 - e.nrBytes : e.startByte;
    uint32_t const high = signal.littleEndian ? e.startByte : e.startByte + e.nrBytes - 1;
    // Unsigned wrap-around is caught as well: little-endian with startByte 1 and nrBytes 3 gives a
    // low of 0xFFFFFFFF, which exceeds the high of 1.
    if (e.nrBytes < 1 || e.nrBytes > 8 || e.startByte > 7 || low > high || high > 7)
        std::abort();
    // Only the double has a fixed byte count: a 32-bit field that starts inside a byte touches 5
    // bytes, while 64 bits fit the frame only when they fill it.
    bool const sized = signal.valueType == ValueType::Integer  ? signal.size >= 1 && signal.size <= 32
                       : signal.valueType == ValueType::Single ? signal.size == 32
                                                               : signal.size == 64 && e.nrBytes == 8;
    if (!sized)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    DbcDescription description;
    DbcError error;
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    // Rejected text is a normal result, but the error must name a line counted from 1 and give a
    // reason.
    if (!ParseDbc(text, description, error)) {
        if (error.line < 1 || error.reason.empty())
            std::abort();
        return 0;
    }
    for (DbcError const& left : description.leftOut)
        if (left.line < 1 || left.reason.empty())
            std::abort();
    unsigned decoded = 0;
    Cormant::CDbcDecoder decoder(L"Fuzz", [&decoded](int, int, float, int) { ++decoded; });
    decoder.Create();
    std::set<uint32_t> ids;
    std::set<std::wstring> names;
    for (DbcMessage const& message : description.messages) {
        if (!ids.insert(message.DbcIdentifier()).second || !names.insert(message.name).second)
            std::abort();
        // An identifier with bit 31 set turns negative here; its bits are kept, and the decoder's
        // table reads them unsigned.
        int const canId = static_cast<int>(message.DbcIdentifier());
        DbcSignal const* mux = message.Switch();
        Extraction const none;
        Extraction const& m = mux != nullptr ? mux->extraction : none;
        if (!decoder.AddDbcMessage(canId, message.name.c_str(), message.length, mux != nullptr, 0, mux ? mux->size : 0,
                                   mux ? mux->littleEndian : true, m.startByte, m.nrBytes, m.maskFirstByte,
                                   m.finalShiftRight))
            std::abort();
        // Made anew for each message, so two messages may share a signal name.
        std::set<std::wstring> signalNames;
        for (DbcSignal const& signal : message.signals) {
            CheckSignal(signal);
            if (!signalNames.insert(signal.name).second)
                std::abort();
            Extraction const& e = signal.extraction;
            if (!decoder.AddDbcSignal(canId, signal.muxNr < 0 ? 0 : signal.muxNr, signal.name.c_str(), false,
                                      signal.startBit, signal.size, signal.littleEndian, signal.isSigned, signal.factor,
                                      signal.offset, 0, 0, L"", e.startByte, e.nrBytes, e.maskFirstByte,
                                      e.finalShiftRight, true, 0, 0, static_cast<int>(signal.valueType)))
                std::abort();
        }
        ZorCanDriverKvaser::CanMessage frame;
        frame.id = message.canId;
        // An extended identifier of 0x7FF or less, such as 0x123, would pass for a standard one
        // without this flag and miss its message.
        frame.flags = message.extended ? canMSG_EXT : 0;
        frame.dlc = 8;
        // The modulo needs a size above 0, which holds here because the text yielded a message.
        // With size 10 the bytes come from 0, 7, 4, 1, 8, 5, 2 and 9.
        for (size_t k = 0; k < 8; ++k)
            frame.data[k] = data[(k * 7) % size];
        decoder.Decode(frame);
    }
    return 0;
}
