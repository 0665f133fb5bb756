#pragma once
// The cifX driver library as the back-end Fieldor calls it, by name. Results 0 mean success;
// the card's data are an input area and an output area of bytes. Implemented by the simulated
// card (board name "cifX<n>" for board n) and, as a Modbus/TCP server, by IoModbusCard.

#include <cstdint>
#include "io-backends/simcard/IoVendorApiExport.h"

namespace cifx {

using Handle = void*;

constexpr int32_t CIFX_NO_ERROR = 0;
constexpr int32_t CIFX_INVALID_BOARD = static_cast<int32_t>(0x800A0005);
constexpr int32_t CIFX_INVALID_HANDLE = static_cast<int32_t>(0x800A0006);
constexpr int32_t CIFX_INVALID_ACCESS_SIZE = static_cast<int32_t>(0x800B0007);
constexpr int32_t CIFX_INVALID_PARAMETER = static_cast<int32_t>(0x800A0001);
// The fieldbus has no communication: the area read holds the last data the master wrote.
constexpr int32_t CIFX_DEV_NO_COM_FLAG = static_cast<int32_t>(0x800C0021);

IOVENDORAPI_EXPORT int32_t xDriverOpen(Handle* driver);
IOVENDORAPI_EXPORT int32_t xDriverClose(Handle driver);
IOVENDORAPI_EXPORT int32_t xDriverEnumBoards(Handle driver, uint32_t board, uint32_t size, void* information);
IOVENDORAPI_EXPORT int32_t xChannelOpen(Handle driver, char const* boardName, uint32_t channel, Handle* handle);
IOVENDORAPI_EXPORT int32_t xChannelClose(Handle channel);
IOVENDORAPI_EXPORT int32_t xChannelIORead(Handle channel, uint32_t area, uint32_t offset, uint32_t length, void* data,
                                          uint32_t timeout);
IOVENDORAPI_EXPORT int32_t xChannelIOWrite(Handle channel, uint32_t area, uint32_t offset, uint32_t length,
                                           void const* data, uint32_t timeout);

}  // namespace cifx
