#pragma once
// The older CIF driver library as the back-end Fieldane calls it, by name. Every value is
// 16-bit; results 0 mean success. Implemented by the simulated card.

#include <cstdint>
#include "io-backends/simcard/IoVendorApiExport.h"

namespace cif {

constexpr int16_t DRV_NO_ERROR = 0;
constexpr int16_t DRV_BOARD_NOT_INITIALIZED = -2;
constexpr int16_t DRV_NOT_OPENED = -32;
constexpr int16_t DRV_USR_NOT_INITIALIZED = -30;
constexpr int16_t DRV_USR_DEV_NUMBER_INVALID = -34;
constexpr int16_t DRV_USR_SIZE_TOO_LONG = -44;

IOVENDORAPI_EXPORT int16_t DevOpenDriver(uint16_t device);
IOVENDORAPI_EXPORT int16_t DevInitBoard(uint16_t board, uint16_t reserved);
IOVENDORAPI_EXPORT int16_t DevSetHostState(uint16_t board, uint16_t state, uint32_t timeout);
IOVENDORAPI_EXPORT int16_t DevExitBoard(uint16_t board);
IOVENDORAPI_EXPORT int16_t DevExchangeIO(uint16_t board, uint16_t sendOffset, uint16_t sendSize, void const* sendData,
                                         uint16_t receiveOffset, uint16_t receiveSize, void* receiveData,
                                         uint32_t timeout);

}  // namespace cif
