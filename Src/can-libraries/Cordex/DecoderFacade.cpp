// The wave editor's build of the decoder facade.

#include "can-libraries/Cordex/DecoderFacade.h"

namespace Cordex {

// Turns the facade's frames and signal records into native ones and hands them to the decoder,
// when there is one. Decode drops a frame that NativeFrame refuses; canChannel is not passed on.
void MCanMessage::SetData(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6,
                          uint8_t b7) {
    // The constructor takes an array of any length. A shorter one grows to 8; one of 12 keeps its
    // last 4 bytes.
    if (data.size() < 8)
        data.resize(8);
    uint8_t const bytes[8] = {b0, b1, b2, b3, b4, b5, b6, b7};
    std::copy(bytes, bytes + 8, data.begin());
}

void MDbcDecoder::Decode(MCanMessage const& frame) {
    ZorCanDriverKvaser::CanMessage native;
    if (Cormant::NativeFrame(frame.canId, frame.length, frame.flags, frame.time, frame.dir, frame.data, native))
        DecodeNative(native);
}

void MDbcDecoder::SetApplicationSignals(AppSignalRecords const& records) {
    if (DbcDecoder() == nullptr)
        return;
    Cordex::AppSignalList list(10);
    FillList(list, records, false);
    DbcDecoder()->SetApplicationSignals(list);
    list.RemoveAll();
    Changed();
}

void MDbcDecoder::ChangeSettings() {
    if (DbcDecoder() != nullptr)
        DbcDecoder()->ChangeSettings();
}

}  // namespace Cordex
