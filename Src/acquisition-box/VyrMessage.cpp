// Box replies: classification, wording and the three lookup tables.

#include "acquisition-box/VyrMessage.h"

#include "Bellcove/PrWin.h"
#include "Fundrel/Formatting.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

namespace {

// Turns the bytes of a box reply into an outcome and readable wording. Check asks the classifiers
// in a fixed order: empty, acknowledge, expected readback, error reply, and what is left is a
// format error. The wording resolves module, source and code bytes through three tables, each
// built on first use and constant from then on. Failures end in ReportCommunicationError, which
// puts the kind in front and sends the line to the output window. The order of the kind texts must
// match fenwick::ErrorKind, whose values index them.
wchar_t const* const kErrorKinds[] = {L"General error", L"Format error", L"Flush error", L"VYR system error",
                                      L"Time out"};

// Each key opens a range that runs to the next key.
std::map<unsigned, wchar_t const*> const& ModuleKinds() {
    // The entry for 0x00 must stay: ModuleKindName steps back one entry from its search result,
    // and only a lowest key of 0 guarantees that there is one to step back to.
    static std::map<unsigned, wchar_t const*> const table = {
        {0x00, L"Host interface"}, {0x01, L"Master PIC"},     {0x08, L"Reserved"}, {0x10, L"Power Control"},
        {0x11, L"Digital"},        {0x18, L"Analog (other)"}, {0x20, L"DAC"},      {0x40, L"ADC"},
        {0x80, L"Digital Speed"},  {0xD0, L"Empty slot"},     {0xE0, L"Global"},   {0xFF, L"Power-up"}};
    return table;
}

std::map<unsigned, wchar_t const*> const& ErrorSources() {
    // Single values, not ranges: a byte such as 0x11 is not covered by 0x10 and is worded "Module
    // " plus its hexadecimal value.
    static std::map<unsigned, wchar_t const*> const table = {
        {0x01, L"Master PIC"}, {0x10, L"FX2"}, {0xE1, L"EP1"}, {0xE2, L"EP2"}, {0xE6, L"EP6"}};
    return table;
}

// Numbers the texts upwards from `first`, so a text put in the middle of a run shifts the codes of
// those behind it. emplace leaves an existing key alone: where runs overlap, the earlier text
// stays.
void AddRun(std::map<unsigned, wchar_t const*>& table, unsigned first, std::initializer_list<wchar_t const*> texts) {
    for (wchar_t const* text : texts)
        table.emplace(first++, text);
}

std::map<unsigned, wchar_t const*> const& ErrorCodes() {
    static std::map<unsigned, wchar_t const*> const table = [] {
        std::map<unsigned, wchar_t const*> codes;
        // Codes 1 to 5. Code 6 has no entry, which is why the next run starts at 7; ErrorCodeText
        // words it as "Code 0x06".
        AddRun(codes, 1,
               {L"COMM_OUT_OVERFLOW", L"unknown command/address", L"COMM_BUF_LEN_ERROR", L"to many modules",
                L"PIC_CTL_NOT_RESPOND"});
        // Codes 7 to 28, for example 9 for "no reply, timeout".
        AddRun(codes, 7,
               {L"command too long",
                L"command too short",
                L"no reply, timeout",
                L"unknown reply",
                L"no modules",
                L"system already running",
                L"FX2: EP1 command length not a multiple of 11",
                L"FX2: EP1 No acknowledge from FPGA, FIFO could be full",
                L"FX2: EP1 Reply has zero length, VYR reply error",
                L"FX2: No FPGA/FPGA not configured",
                L"no sampling frequency set",
                L"PIC-EPROM: Bad address",
                L"PWR 12 reports error",
                L"Too many ICP channels on USB power",
                L"no response from FPGA",
                L"start command without any enabled channels",
                L"FX2: SPI flash for FPGA",
                L"FX2: SPI flash for FPGA timeout",
                L"FX2: SPI flash for FPGA is active, can't take new cmnd",
                L"FX2: bad length from VYR reply",
                L"FX2: zero length from VYR reply",
                L"SAMPL_FREQ is already set"});
        // Codes 32 to 42.
        AddRun(codes, 32,
               {L"Slot: Error", L"Slot: No acknowledge", L"Slot: Empty", L"Slot: Address", L"Slot: Timeout",
                L"Slot: No reply", L"Slot: 1st read, no acknowledge", L"Slot: 1st write, no acknowledge",
                L"Slot: Read, no acknowledge", L"Slot: Write, no acknowledge", L"Slot: Read length"});
        // Codes 64 to 76.
        AddRun(codes, 64,
               {L"FPGA: Error", L"FPGA: No acknowledge", L"FPGA: Empty", L"FPGA: Address", L"FPGA: Timeout",
                L"FPGA: No reply", L"FPGA: FX2ACT Timeout", L"FPGA: FIFO_T2U_FUL", L"FPGA: FIFO_U2T_MTY",
                L"FPGA: 1st read, no acknowledge", L"FPGA: 1st write, no acknowledge", L"FPGA: Read, no acknowledge",
                L"FPGA: Write, no acknowledge"});
        // Codes 80 to 94.
        AddRun(codes, 80,
               {L"Boot: Error", L"Boot: Enable", L"Boot: Sector", L"Boot: Page Data", L"Boot: Page Packet",
                L"Boot: Page Buffer", L"Boot: Checksum", L"Boot: Bootloader Start", L"Boot: Flash",
                L"Boot: Flash Write", L"Boot: Flash Read", L"Boot: Flash Errors", L"Boot: Flash Copy",
                L"Boot: Flash Test", L"Boot: Process"});
        return codes;
    }();
    return table;
}

std::wstring Exact(std::map<unsigned, wchar_t const*> const& table, unsigned byte, wchar_t const* prefix) {
    auto found = table.find(byte);
    return found != table.end() ? std::wstring(found->second) : prefix + fenwick::HexByte(byte);
}

}  // namespace

// ---- CVyrMessage ----

void CVyrMessage::SetLength(int length) { m_length = std::clamp(length, 0, kCapacity); }

bool CVyrMessage::IsAcknowledge() const {
    // The length is tested first, because bytes at and beyond m_length are no part of the reply.
    // The shortest match is 03 00 01 F0 with length 4.
    return m_length >= 4 && m_length <= 8 && m_data[0] == m_length - 1 && m_data[1] == 0x00 && m_data[2] == 0x01 &&
           m_data[3] == 0xF0;
}

unsigned char CVyrMessage::ErrorReplyCode() const {
    bool const errorReply = m_length == 6 && m_data[0] == 5 && m_data[1] == 0x00 && m_data[3] == 0xF7;
    // An error reply whose own code is 0 gives the same result as no error reply, so Check goes on
    // to word it as a format error.
    return errorReply ? m_data[5] : 0;
}

std::wstring CVyrMessage::RawText() const {
    std::wstring text = L"Message: '";
    for (int i = 0; i < m_length; ++i)
        text += fenwick::HexByte(m_data[i]) + L" ";
    return text + L"'";
}

std::wstring CVyrMessage::UnexpectedReplyText() const {
    // At supplies 0 for a missing byte, so a reply of one byte is still worded, with both
    // addresses shown as "Host interface".
    std::wstring text = L"  Unexpected reply of length " + std::to_wstring(m_length) + L" from " +
                        fenwick::ModuleKindName(At(2)) + L" (" + fenwick::HexByte(At(2)) + L") to " +
                        fenwick::ModuleKindName(At(1)) + L" (" + fenwick::HexByte(At(1)) + L")";
    // From here m_data is indexed directly, and each length test guards the byte it adds. Bytes
    // from index 5 on are listed as values.
    if (m_length > 3)
        text += L".\n  Command is " + fenwick::HexByte(m_data[3]);
    if (m_length > 4)
        text += L", register is " + fenwick::HexByte(m_data[4]);
    if (m_length > 5) {
        text += L", and values are \n  ";
        for (int i = 5; i < m_length; ++i)
            text += fenwick::HexByte(m_data[i]) + L" ";
    }
    return text;
}

// ---- CVyrRegisterReadbackMessage ----

bool CVyrRegisterReadbackMessage::IsExpectedReadback() const {
    // Module and register are held as int and compared by their low byte. For module 0x11,
    // register 8 and one value the reply is 05 00 11 04 08 plus the value, 6 bytes long.
    return m_length >= 5 && m_length == m_data[0] + 1 && m_data[1] == 0x00 && m_data[2] == (m_module & 0xFF) &&
           m_data[3] == 0x04 && m_data[4] == (m_register & 0xFF);
}

int CVyrRegisterReadbackMessage::Check() const {
    // An empty reply has to be caught first: it fails the other tests too and would otherwise be
    // reported as a format error.
    if (m_length == 0) {
        fenwick::ReportCommunicationError(L"CVyrRegisterReadbackMessage: Timeout!", fenwick::TimeOutKind);
        return TimeOut;
    }
    if (IsAcknowledge())
        return Acknowledge;
    if (IsExpectedReadback())
        return Readback;
    if (ErrorReplyCode() != 0) {
        // The temporary copies the message part of this object, so the wording works on the same
        // bytes and length. An acknowledge and a readback return before this point without a
        // report.
        fenwick::ReportCommunicationError(L"CVyrRegisterReadbackMessage: Command error!\n" +
                                              CVyrErrorMessage(*this).ErrorText(),
                                          fenwick::VyrSystemError);
        return CommandError;
    }
    fenwick::ReportCommunicationError(L"CVyrRegisterReadbackMessage: Format error!\n" + UnexpectedReplyText(),
                                      fenwick::FormatErrorKind);
    return FormatError;
}

// ---- CVyrErrorMessage ----

std::wstring CVyrErrorMessage::ErrorText() const {
    // Byte 2 is the sender, byte 4 the source and byte 5 the code. The reply 05 00 01 F7 10 09
    // reads: Reported from 'Master PIC': Vyr Error Source is 'FX2', Type is 'no reply, timeout'.
    return L"Reported from '" + fenwick::ErrorSourceName(At(2)) + L"': Vyr Error Source is '" +
           fenwick::ErrorSourceName(At(4)) + L"', Type is '" + fenwick::ErrorCodeText(At(5)) + L"'";
}

// ---- lookups and reporting ----

namespace fenwick {

std::wstring ModuleKindName(unsigned address) {
    auto const& table = ModuleKinds();
    // Finds the first key above the address; the entry before it opens the range. For 0x13 that is
    // 0x18, and one back is 0x11, "Digital". For 0xFF the search gives end(), and one back is
    // "Power-up".
    auto above = table.upper_bound(address & 0xFF);
    return std::prev(above)->second;
}

std::wstring ErrorSourceName(unsigned byte) { return Exact(ErrorSources(), byte & 0xFF, L"Module "); }

std::wstring ErrorCodeText(unsigned byte) { return Exact(ErrorCodes(), byte & 0xFF, L"Code "); }

std::wstring HexByte(unsigned byte) {
    std::wostringstream stream;
    stream << Formatting::hexbyte(byte & 0xFF);
    return stream.str();
}

void PrefixErrorKind(std::wstring& text, int kind) {
    // The line is built from back to front: the separator goes in first, then the kind before it.
    // "abc" with TimeOutKind becomes "Time out: abc" and a line feed.
    if (!text.empty())
        text.insert(0, L": ");
    // A kind outside the table falls back to "General error" instead of indexing past the end.
    int const index = kind >= 0 && kind < static_cast<int>(std::size(kErrorKinds)) ? kind : GeneralError;
    text.insert(0, kErrorKinds[index]);
    text += L"\n";
}

void ReportCommunicationError(std::wstring text, int kind, int category, int style) {
    // The text was taken by value, so the prefix does not show up in the caller's string.
    PrefixErrorKind(text, kind);
    PrWin::Output(text.c_str(), static_cast<PrWin::Category>(category), static_cast<PrWin::Style>(style));
}

}  // namespace fenwick
