#pragma once
// Replies of an acquisition box on endpoint 1 in, held as small messages that classify and spell
// themselves out: CVyrMessage (the bytes as read), CVyrRegisterReadbackMessage (the reply an
// acknowledged command or a register read expects) and CVyrErrorMessage (a copy that words an
// error reply). Beside them the lookups of module kinds, error sources and error codes, and the
// wording and reporting of a communication failure. Plain values, used on the caller's thread;
// the lookup tables are built once and read-only after.

#include "platform/core/CString.h"

#include <cstdint>
#include <string>
#include "acquisition-box/FenwickExport.h"

class FENWICK_EXPORT CVyrMessage {
public:
    static constexpr int kCapacity = 64;

    CVyrMessage() = default;
    CVyrMessage(CVyrMessage const&) = default;
    CVyrMessage& operator=(CVyrMessage const&) = default;
    virtual ~CVyrMessage() = default;

    unsigned Length() const { return static_cast<unsigned>(m_length); }
    // Kept within 0 to 64.
    void SetLength(int length);
    unsigned char* Data() { return m_data; }
    unsigned char const* Data() const { return m_data; }

    // 4 to 8 bytes, byte 0 = length - 1, from module 0x01 to 0x00, code 0xF0.
    bool IsAcknowledge() const;
    // Byte 5 of a well-formed error reply (6 bytes, byte 0 = 5, to 0x00, code 0xF7), else 0.
    unsigned char ErrorReplyCode() const;
    // "Message: '" + each byte in hexadecimal and a blank + "'".
    std::wstring RawText() const;
    std::wstring UnexpectedReplyText() const;

protected:
    // The byte at `index` when the reply has it, else 0: nothing beyond the reply is read.
    unsigned char At(int index) const { return index < m_length ? m_data[index] : 0; }

    unsigned char m_data[kCapacity] = {};
    int m_length = 0;
};

class FENWICK_EXPORT CVyrRegisterReadbackMessage : public CVyrMessage {
public:
    // Outcomes of Check.
    enum Outcome : int {
        Readback = 0,
        Acknowledge = 1,
        TimeOut = 2,
        CommandError = 3,
        FormatError = 4
    };

    CVyrRegisterReadbackMessage(int module, int reg) : m_module(module), m_register(reg) {}

    // Length = byte 0 + 1, to 0x00, from the expected module, code 0x04, the expected register.
    bool IsExpectedReadback() const;
    // Length - 5 (negative for a short reply).
    int DataLength() const { return m_length - 5; }
    // Classifies the reply and reports a time-out, an error reply or a reply that fits nothing.
    int Check() const;

private:
    int m_module;
    int m_register;
};

class FENWICK_EXPORT CVyrErrorMessage : public CVyrMessage {
public:
    explicit CVyrErrorMessage(CVyrMessage const& message) : CVyrMessage(message) {}
    // "Reported from '<sender>': Vyr Error Source is '<source>', Type is '<code>'".
    std::wstring ErrorText() const;
};

namespace fenwick {

// The first word of a reported communication failure.
enum ErrorKind : int {
    GeneralError = 0,
    FormatErrorKind = 1,
    FlushError = 2,
    VyrSystemError = 3,
    TimeOutKind = 4
};

FENWICK_EXPORT std::wstring ModuleKindName(unsigned address);
FENWICK_EXPORT std::wstring ErrorSourceName(unsigned byte);
FENWICK_EXPORT std::wstring ErrorCodeText(unsigned byte);
// The byte as "0x0c" (a zero byte as "0000").
FENWICK_EXPORT std::wstring HexByte(unsigned byte);
// "<kind>: <text>" and a line feed; only the kind and the line feed for an empty text.
FENWICK_EXPORT void PrefixErrorKind(std::wstring& text, int kind);
// The worded failure to the output window (category 1, style 3 unless given).
FENWICK_EXPORT void ReportCommunicationError(std::wstring text, int kind, int category = 1, int style = 3);

}  // namespace fenwick
