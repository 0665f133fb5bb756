#pragma once
// The DBC analysis of the CAN components: DBC text (BO_ messages, SG_ signals with start bit,
// size, byte order, sign, factor, offset, range, unit and M/mN multiplexing) read into messages
// and signals, and each signal's byte extraction worked out for the decoder: the first byte to
// read, the number of bytes, the mask of the first byte and the final right shift. Intel
// signals are read downward from their highest byte, Motorola signals upward from the byte of
// their most significant bit; the first byte read is the most significant one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "can-libraries/components/CanComponentsExport.h"

namespace Brenlo::ZorCanLib::DbcXml {

// The extraction of a field of `size` bits; none when it does not lie within 8 data bytes.
struct Extraction {
    uint32_t startByte = 0;
    uint32_t nrBytes = 0;
    uint32_t maskFirstByte = 0;
    uint32_t finalShiftRight = 0;
};
CANCOMPONENTS_EXPORT std::optional<Extraction> ExtractionOf(int startBit, int size, bool littleEndian);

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
    Extraction extraction;
};

struct CANCOMPONENTS_EXPORT DbcMessage {
    int canId = 0;  // without the extended-frame flag
    std::wstring name;
    int length = 0;
    std::vector<DbcSignal> signals;
    // The switch among the signals, when the message is multiplexed.
    DbcSignal const* Switch() const;
};

struct DbcDescription {
    std::vector<DbcMessage> messages;
};

struct DbcError {
    int line = 0;
    std::string reason;
};

// The description in `text`; on failure the first fault with its line (from 1).
CANCOMPONENTS_EXPORT bool ParseDbc(std::string_view text, DbcDescription& description, DbcError& error);

}  // namespace Brenlo::ZorCanLib::DbcXml
