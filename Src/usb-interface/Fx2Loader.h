#pragma once
// CFx2Loader programs the boot EEPROM of a box's FX2 controller: it places a loader program in
// the FX2's RAM through the controller's firmware-load request while the core is held in reset,
// lets the core run it, then writes the image through the loader (request 0xA9), reads it back
// and compares, and ends with request 0xF5. The loader is Intel HEX text the caller supplies
// (the bench names its file); nothing is sent without one. Runs on the caller's thread and
// blocks it (500 ms after each CPU-control request, up to 25 s per EEPROM request).

#include "platform/usb/CyUsb.h"

#include <cstdint>
#include <string>
#include <vector>
#include "usb-interface/LinkwellExport.h"

class LINKWELL_EXPORT CFx2Loader {
public:
    // Records of the loader must end below this RAM address.
    static constexpr uint32_t kRamEnd = 0x4000;
    // The smallest address written: the loader's image is written from here or from its first
    // record, whichever is lower.
    static constexpr uint32_t kRamStart = 0x800;
    static constexpr uint32_t kRamChunk = 2048;
    static constexpr uint32_t kEepromChunk = 4096;
    // Images must be shorter than the EEPROM.
    static constexpr size_t kEepromSize = 65536;

    // The loader's lines, without line ends.
    explicit CFx2Loader(std::vector<std::string> loaderLines);

    // Request 0xA0 on the CPU-control register with one byte (1 holds the core, 0 lets it run);
    // true when one byte moved. Sleeps 500 ms after it in any case.
    bool SetCpuReset(CCyUSBDevice& device, uint8_t value);
    // Writes the loader into RAM and lets the core run; true when the core was released. A
    // failed RAM write gives false and leaves the core held.
    bool LoadRamLoader(CCyUSBDevice& device);
    // Loads the loader, writes `image` into the EEPROM from offset 0, reads it back and compares,
    // then sends the end request. False at the first failure.
    bool ProgramEeprom(CCyUSBDevice& device, std::vector<uint8_t> const& image);

private:
    bool ProgramWithLoader(CCyControlEndPoint& control, std::vector<uint8_t> const& image);

    std::vector<std::string> m_lines;
};
