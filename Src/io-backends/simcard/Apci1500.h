#pragma once
// The APCI-1500 library as the back-end Tolvix calls it, by name: two 8-bit ports each way.
// Results 0 mean success, except the slot search, which returns the number of boards found.
// Implemented by the simulated card and, over comedilib, by IoComedi.

#include <cstdint>
#include "io-backends/simcard/IoVendorApiExport.h"

namespace apci1500 {

IOVENDORAPI_EXPORT int32_t APCI1500_InitCompiler(int32_t mode);
// Fills up to 8 slot numbers.
IOVENDORAPI_EXPORT int32_t APCI1500_GetPCISlot(uint8_t slots[8]);
IOVENDORAPI_EXPORT int32_t APCI1500_SetBoardInformation(uint8_t slot, uint8_t* handle);
IOVENDORAPI_EXPORT int32_t APCI1500_GetHardwareInformation(uint8_t handle, uint32_t* baseAddress, uint8_t* irq,
                                                           uint8_t* slot);
IOVENDORAPI_EXPORT int32_t APCI1500_TestInput(uint8_t handle, uint32_t* value);
IOVENDORAPI_EXPORT int32_t APCI1500_OutputOn(uint8_t handle);
IOVENDORAPI_EXPORT int32_t APCI1500_OutputReset(uint8_t handle, uint16_t mask);
IOVENDORAPI_EXPORT int32_t APCI1500_OutputOff(uint8_t handle);
IOVENDORAPI_EXPORT int32_t APCI1500_CloseBoardHandle(uint8_t handle);
IOVENDORAPI_EXPORT int32_t APCI1500_Read8DigitalInput(uint8_t handle, uint8_t port, uint8_t* value);
IOVENDORAPI_EXPORT int32_t APCI1500_Set8DigitalOutputOff(uint8_t handle, uint8_t port, uint8_t mask);
IOVENDORAPI_EXPORT int32_t APCI1500_Set8DigitalOutputOn(uint8_t handle, uint8_t port, uint8_t mask);

}  // namespace apci1500
