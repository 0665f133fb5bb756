// Register records to a box and the judging of its replies.

#include "acquisition-box/VyrCommandIo.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrBoxModuleInterface.h"
#include "acquisition-box/VyrMessage.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <string>

namespace {

// Builds fixed-length register records, sends them through the box container and judges the
// replies. An exchange is one write followed by a blocking read, so requests and replies must stay
// in step. CommandValues normally sends a command together with an acknowledge request, while
// ReadRegister waits for the read-back itself. When a reply does not fit, EmptyCommandInputPipe
// sends a marker read and looks for its answer, so that a leftover reply is not taken for that of
// the next command. A device that is not open counts as success in CommandValues and in the drain,
// but as no data in ReadRegister.
constexpr int kNotOpen = 2;
// The one write result that is reported as a time-out; other failures are reported as
// VyrSystemError.
constexpr int kTimedOut = 4;

std::wstring BoxText(CVyrBoxModuleInterface* box) { return box != nullptr ? box->BoxName().GetString() : L""; }

// The read-back of register 0xD0 of the master controller, the end marker of the drain.
bool IsDrainMarker(CVyrMessage const& message) {
    unsigned char const* data = message.Data();
    // Bytes 2 to 4 repeat the module, code and register of the marker record. The length is tested
    // first because byte 4 is read.
    return message.Length() >= 5 && data[1] == 0x00 && data[2] == 0x01 && data[3] == CVyrCommandIo::kReadRegister &&
           data[4] == 0xD0;
}

}  // namespace

wchar_t const* CVyrCommandIo::CommandName(uint8_t code) {
    switch (code) {
    case kWriteRegister: return L"Write register";
    case kReadRegister: return L"Read register";
    case kAcknowledge: return L"Acknowledge";
    case kStopConversion: return L"Stop conversion";
    case kWriteAllModules: return L"Write register all modules";
    case kStartConversion: return L"Start conversion";
    case kReset: return L"Reset";
    default: return L"Unknown";
    }
}

bool CVyrCommandIo::Numbered() {
    // The container can exist without a box; requests then go out unnumbered.
    CVyrBox* box = m_box != nullptr ? m_box->Box() : nullptr;
    return box != nullptr && box->NumberedAcknowledgeSupported();
}

// Writes only the bytes it needs, so the caller passes a zeroed record. Byte 0 counts the bytes
// after it: 1 for the code alone, 2 with a number. Each numbered call uses up a counter value, so
// call it once per request sent.
void CVyrCommandIo::PrepareAcknowledgeRequest(uint8_t* record) {
    record[1] = kAcknowledge;
    if (Numbered()) {
        record[0] = 2;
        record[2] = m_box->TakeAcknowledgeNumber();
    } else {
        record[0] = 1;
    }
}

void CVyrCommandIo::ReportWriteFailure(wchar_t const* operation, int result) {
    fenwick::ReportCommunicationError(std::wstring(L"CVyrCommandIo::") + operation + L" failed on box '" +
                                          BoxText(m_box) + L"'",
                                      result == kTimedOut ? fenwick::TimeOutKind : fenwick::VyrSystemError);
}

int CVyrCommandIo::ReadReply(CVyrMessage& message) {
    // Messages are reused between reads; without the clearing, bytes of an earlier reply would
    // remain behind a shorter one.
    std::fill_n(message.Data(), CVyrMessage::kCapacity, uint8_t{0});
    int const length = m_box != nullptr ? m_box->Read(message.Data(), CVyrMessage::kCapacity) : 0;
    message.SetLength(length);
    return static_cast<int>(message.Length());
}

bool CVyrCommandIo::CommandValues(uint8_t code, int module, int reg, uint8_t const* values, unsigned count) {
    if (m_box == nullptr)
        return false;
    uint8_t records[2 * kRecordLength] = {};
    uint8_t* const command = records;
    uint8_t* const request = records + kRecordLength;
    request[0] = 1;
    request[1] = kAcknowledge;

    // These commands go out alone and no reply is read, so true only means that the write was
    // accepted. The masks compare module and register as the single bytes that are sent.
    bool const acknowledged = !(code == kReset || (code == kWriteRegister && (module & 0xFF) == 0x00) ||
                                (code == kWriteRegister && (module & 0xFF) == 0x01 && (reg & 0xFF) == 0xB7));
    if (values == nullptr)
        count = 0;
    if (code < 0xF0) {
        // Byte 0 counts the bytes after it: two values give 5, then module, code, register and the
        // values. Values beyond the seventh are dropped without notice.
        unsigned const n = std::min(count, 7u);
        command[0] = static_cast<uint8_t>(3 + n);
        command[1] = static_cast<uint8_t>(module);
        command[2] = code;
        command[3] = static_cast<uint8_t>(reg);
        std::copy_n(values, n, command + 4);
    } else if (code == kWriteAllModules) {
        // There is no module byte here, so one more value fits: 3 + 8 bytes fill the same 11 as 4
        // + 7 above.
        unsigned const n = std::min(count, 8u);
        command[0] = static_cast<uint8_t>(2 + n);
        command[1] = kWriteAllModules;
        command[2] = static_cast<uint8_t>(reg);
        std::copy_n(values, n, command + 3);
    } else {
        // The remaining codes stand alone; module, register and values are ignored.
        command[0] = 1;
        command[1] = code;
    }

    unsigned length = kRecordLength;
    // An acknowledge command is itself the request. A second request behind it would bring a reply
    // that is not read here.
    if (acknowledged && code != kAcknowledge) {
        PrepareAcknowledgeRequest(request);
        length = 2 * kRecordLength;
    } else if (code == kAcknowledge) {
        PrepareAcknowledgeRequest(command);
    }
    int const result = m_box->Write(records, length, acknowledged);
    if (result == kNotOpen)
        return true;
    if (result != 0) {
        ReportWriteFailure(L"CommandValues()", result);
        return false;
    }
    if (!acknowledged)
        return true;

    CVyrRegisterReadbackMessage reply(module, reg);
    if (ReadReply(reply) == 0)
        return false;
    switch (reply.Check()) {
    case CVyrRegisterReadbackMessage::Readback:
    case CVyrRegisterReadbackMessage::Acknowledge: return true;
    case CVyrRegisterReadbackMessage::CommandError: return false;
    // The reply belongs to something else. True then means that the drain succeeded, not that this
    // command was confirmed; it is not sent again.
    default: return EmptyCommandInputPipe();
    }
}

int CVyrCommandIo::ReadRegister(int module, int reg, uint8_t* buffer, unsigned capacity) {
    if (m_box == nullptr)
        return 0;
    // A failed read leaves zeros in the buffer, not old contents.
    if (buffer != nullptr)
        std::fill_n(buffer, capacity, uint8_t{0});
    uint8_t record[kRecordLength] = {3, static_cast<uint8_t>(module), kReadRegister, static_cast<uint8_t>(reg)};
    if (m_box->Write(record, kRecordLength, true) == kNotOpen)
        return 0;
    CVyrRegisterReadbackMessage reply(module, reg);
    ReadReply(reply);
    if (reply.Check() != CVyrRegisterReadbackMessage::Readback)
        return 0;
    int const dataLength = reply.DataLength();
    if (buffer != nullptr) {
        unsigned const n = std::min(static_cast<unsigned>(dataLength), capacity);
        std::copy_n(reply.Data() + 5, n, buffer);
    }
    // This is the length in the reply, not the number of bytes copied: 6 data bytes with a
    // capacity of 4 copy 4 and return 6. A null buffer just asks for the length.
    return dataLength;
}

bool CVyrCommandIo::CommandFifoReset() {
    if (m_box == nullptr)
        return false;
    WriteRegister(0x00, 0xF2, 0);
    uint8_t request[kRecordLength] = {};
    PrepareAcknowledgeRequest(request);
    m_box->Write(request, kRecordLength, true);

    CVyrMessage reply;
    bool received = false;
    for (int round = 0; round < 2; ++round) {
        ReadReply(reply);
        // An acknowledge in the second round ends the wait but still returns false, because a
        // faulty or absent reply came before it.
        if (reply.IsAcknowledge())
            return round == 0;
        std::wstring text =
            L"CVyrCommandIo::CommandFifoReset() received faulty response on box '" + BoxText(m_box) + L"'";
        if (reply.Length() > 0)
            text += L"\t" + reply.RawText();
        fenwick::ReportCommunicationError(text, fenwick::FlushError, PrWin::CatDebugging, PrWin::StyleLine);
        // Remembers whether anything arrived in either round, so that the final report can tell a
        // wrong reply from a time-out.
        received = received || reply.Length() > 0;
    }
    std::wstring text = L"CVyrCommandIo::CommandFifoReset() failed on box '" + BoxText(m_box);
    text += received ? L"', received\n\t" + reply.RawText() : std::wstring(L"', time out");
    fenwick::ReportCommunicationError(text, fenwick::FlushError);
    return false;
}

bool CVyrCommandIo::EmptyCommandInputPipe() {
    if (m_box == nullptr)
        return false;
    uint8_t const marker[kRecordLength] = {3, 0x01, kReadRegister, 0xD0};
    int const result = m_box->Write(marker, kRecordLength, true);
    if (result == kNotOpen)
        return true;
    if (result != 0) {
        ReportWriteFailure(L"EmptyCommandInputPipe()", result);
        return false;
    }
    CVyrMessage slots[2];
    bool received = false;
    // Two reads allow for one leftover reply ahead of the marker. Once the marker is seen, an
    // acknowledge exchange must also succeed, its reply overwriting the marker in the same slot.
    for (CVyrMessage& slot : slots) {
        ReadReply(slot);
        if (IsDrainMarker(slot)) {
            uint8_t request[kRecordLength] = {};
            PrepareAcknowledgeRequest(request);
            m_box->Write(request, kRecordLength, true);
            ReadReply(slot);
            if (slot.IsAcknowledge() || slot.ErrorReplyCode() == 12)
                return true;
        }
        received = received || slot.Length() > 0;
    }
    std::wstring text = L"CVyrCommandIo::EmptyCommandInputPipe() failed on box '" + BoxText(m_box);
    if (received) {
        text += L"', received\n";
        for (CVyrMessage const& slot : slots)
            text += L"\t" + slot.RawText();
    } else {
        text += L"', time out";
    }
    fenwick::ReportCommunicationError(text, fenwick::FlushError);
    return false;
}

bool CVyrCommandIo::ResetCommunication(bool rebootFpga) {
    // Every step runs even after a failure, because each later call stands to the left of "&& ok";
    // the other way round, the first failure would skip the rest. The drain comes last to take up
    // replies that the earlier steps left behind.
    bool ok = Command(kStopConversion);
    if (rebootFpga)
        ok = WriteRegister(0x00, 0xF4, 1) && ok;
    ok = WriteRegister(0x00, 0xF2, 0) && ok;
    ok = WriteRegister(0x00, 0xF0, 0) && ok;
    ok = EmptyCommandInputPipe() && ok;
    return ok;
}
