#pragma once
// The endpoint table of a USB interface module and its settings list "UsbEndpoints": one line
// per endpoint with seven columns (number, transfer type, direction, queue length, receiver block
// length, wire name, wire type). Reading fills at most 31 entries; a missing column keeps what the
// entry had. Values that no endpoint can serve are kept as read and refused when the endpoint is
// added (Refusal). Main thread only.

#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include "usb-interface/LinkwellExport.h"

class CModuleOutputWire;
class CResourceSea;

namespace linkwell {

struct LINKWELL_EXPORT EndpointInfo {
    static constexpr int kOut = 0;
    static constexpr int kIn = 1;
    static constexpr int kControl = 2;
    static constexpr int kWireIn = 1;
    static constexpr int kWireOut = 2;
    static constexpr int kWireReadback = 3;
    // Bounds of what an endpoint allocates: packets of 4096 bytes and one staging block.
    static constexpr int kMaxQueueLength = 1024;
    static constexpr int kMaxBlockLength = 16 * 1024 * 1024;

    int number = 0;
    bool opened = false;
    int transferType = 0;
    int direction = kControl;
    int queueLength = 0;
    int blockLength = 0;
    CString wireName;
    int wireType = kWireOut;
    CModuleOutputWire* wire = nullptr;

    // Why no endpoint class serves the entry; empty when one does.
    CString Refusal() const;
};

struct LINKWELL_EXPORT EndpointTable {
    static constexpr unsigned kEntries = 31;
    std::array<EndpointInfo, kEntries> entries;
    unsigned count = 0;
};

// The list's comment line.
LINKWELL_EXPORT extern wchar_t const* const kEndpointListComment;

// Reads the list "UsbEndpoints" of the sea into the table; each line that cannot be read as it
// stands (beyond 31 lines, a column that is no integer, an unknown wire type) gives one message.
LINKWELL_EXPORT void ReadEndpointList(CResourceSea& sea, EndpointTable& table);
// Replaces the list by the comment line and one line per entry.
LINKWELL_EXPORT void WriteEndpointList(CResourceSea& sea, EndpointTable const& table);

}  // namespace linkwell
