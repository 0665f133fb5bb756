#pragma once
// The DBC analysis of the CAN components: DBC text (BO_ messages, SG_ signals with start bit,
// size, byte order, sign, factor, offset, range, unit and M/mN multiplexing, SIG_VALTYPE_ value
// types) read into messages and signals, and each signal's byte extraction worked out for the
// decoder: the first byte to read, the number of bytes, the mask of the first byte and the final
// right shift. Intel signals are read downward from their highest byte, Motorola signals upward
// from the byte of their most significant bit; the first byte read is the most significant one.
//
// Standard and extended identifiers are apart: bit 31 of a BO_ identifier marks an extended one.
// Of a repeated message identifier, message name or signal name within a message, the first
// definition is kept; the later one is left out (a message with all its signals) and noted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "can-libraries/components/CanComponentsExport.h"

namespace Brenlo::ZorCanLib::DbcXml {

// Bit 31 of an identifier as the description writes it marks an extended one.
constexpr uint32_t kExtendedIdentifierFlag = 0x80000000u;
constexpr uint32_t kExtendedIdentifierMask = 0x1FFFFFFFu;
constexpr uint32_t kStandardIdentifierMask = 0x7FFu;

// The extraction of a field of 1 to 64 bits; none when it does not lie within 8 data bytes.
struct Extraction {
    uint32_t startByte = 0;
    uint32_t nrBytes = 0;
    uint32_t maskFirstByte = 0;
    uint32_t finalShiftRight = 0;
};
CANCOMPONENTS_EXPORT std::optional<Extraction> ExtractionOf(int startBit, int size, bool littleEndian);

// How a signal's raw bits are read: the numbers of SIG_VALTYPE_.
enum class ValueType {
    Integer = 0,
    Single = 1,
    Double = 2
};

struct DbcSignal {
    std::wstring name;
    int startBit = 0;
    int size = 0;
    bool littleEndian = true;
    bool isSigned = false;
    double factor = 1.0;
    double offset = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    std::wstring unit;
    bool isSwitch = false;
    int muxNr = -1;  // the multiplexer value of an mN signal; -1 for others
    ValueType valueType = ValueType::Integer;
    int line = 0;  // of its SG_
    Extraction extraction;
};

struct CANCOMPONENTS_EXPORT DbcMessage {
    int canId = 0;  // without the extended-frame flag
    bool extended = false;
    std::wstring name;
    int length = 0;
    int line = 0;  // of its BO_
    std::vector<DbcSignal> signals;
    // The switch among the signals, when the message is multiplexed.
    DbcSignal const* Switch() const;
    // The identifier as the description writes it: bit 31 set for an extended identifier.
    uint32_t DbcIdentifier() const;
};

struct DbcError {
    int line = 0;
    std::string reason;
};

struct DbcDescription {
    std::vector<DbcMessage> messages;
    // The definitions left out because they repeat an identifier or a name, with line and why.
    std::vector<DbcError> leftOut;
};

// The description in `text`; on failure the first fault with its line (from 1). A message
// whose extended identifier leaves the 29 bits describes no frame (CANdb++ keeps signals of no
// message under 0xC0000000): it is read and left out without a note.
CANCOMPONENTS_EXPORT bool ParseDbc(std::string_view text, DbcDescription& description, DbcError& error);

}  // namespace Brenlo::ZorCanLib::DbcXml
