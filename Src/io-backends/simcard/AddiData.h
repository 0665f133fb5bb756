#pragma once
// The ADDI-DATA digital I/O library as the back-end Tolvar calls it, by name. Inputs and outputs
// go in groups of 8; results as the vendor's: the open call gives 0 on success, the others a
// nonzero byte. Implemented by the simulated card (board index = its board number) and, over
// comedilib, by IoComedi.

#include <cstdint>
#include "io-backends/simcard/IoVendorApiExport.h"

namespace addidata {

using Handle = void*;

IOVENDORAPI_EXPORT int32_t ADDIDATA_OpenWin32Driver(int32_t boardIndex, Handle* handle);
IOVENDORAPI_EXPORT uint8_t ADDIDATA_GetNumberOfDigitalInputs(Handle handle, uint16_t* count);
IOVENDORAPI_EXPORT uint8_t ADDIDATA_GetNumberOfDigitalOutputs(Handle handle, uint16_t* count);
// Prepares the digital outputs before the first exchange.
IOVENDORAPI_EXPORT uint8_t ADDIDATA_EnableDigitalIo(Handle handle);
IOVENDORAPI_EXPORT uint8_t ADDIDATA_Read8DigitalInputs(Handle handle, uint8_t group, uint8_t* value);
IOVENDORAPI_EXPORT uint8_t ADDIDATA_Set8DigitalOutputsOff(Handle handle, uint8_t group, uint8_t mask);
IOVENDORAPI_EXPORT uint8_t ADDIDATA_Set8DigitalOutputsOn(Handle handle, uint8_t group, uint8_t mask);
IOVENDORAPI_EXPORT uint8_t ADDIDATA_CloseWin32Driver(Handle handle);

}  // namespace addidata
