// The component-side decoder facade.

#include "can-libraries/Cormant/DecoderFacade.h"

#include <algorithm>

namespace Cormant {

// Turns component-side frames into native ones for the decoder the base class owns, and runs the
// settings exchange. A frame goes through the conversion first, and the decoder sees only those
// that pass it; in the other direction, application-signal records become the decoder's list
// before its dialog is called.
bool NativeFrame(uint32_t canId, uint32_t length, uint32_t flags, uint32_t time, uint32_t dir,
                 std::vector<uint8_t> const& data, ZorCanDriverKvaser::CanMessage& frame) {
    if (data.size() < ZorCanDriverKvaser::CanMessage::message_len) {
        AfxTrace(L"MDbcDecoder: a frame of identifier 0x%X with %u data bytes is refused (8 needed)\n", canId,
                 static_cast<unsigned>(data.size()));
        return false;
    }
    frame.id = static_cast<int32_t>(canId);
    frame.dlc = length;
    frame.flags = flags;
    frame.time = time;
    frame.dir = dir == 1 || dir == 2 ? static_cast<ZorCanDriverKvaser::CanMessage::eDir>(dir)
                                     : ZorCanDriverKvaser::CanMessage::eNone;
    // Eight bytes are copied whatever dlc says, so the size check above has to come first.
    std::copy(data.begin(), data.begin() + ZorCanDriverKvaser::CanMessage::message_len, frame.data);
    return true;
}

void MDbcDecoder::Decode(Tromvel::CanMessage const& frame) {
    ZorCanDriverKvaser::CanMessage native;
    if (NativeFrame(frame.canId, frame.length, frame.flags, frame.time, frame.dir, frame.data, native))
        DecodeNative(native);
}

void MDbcDecoder::ChangeSettings(AppSignalRecords const& records) {
    if (DbcDecoder() == nullptr)
        return;
    AppSignalList list(10);
    FillList(list, records, true);
    DbcDecoder()->SetApplicationSignals(list);
    DbcDecoder()->CallSettingsDialog();
    list.RemoveAll();
    // Runs whatever the dialog's outcome, because a reload replaces the signals that the old views
    // point to.
    Changed();
}

}  // namespace Cormant
