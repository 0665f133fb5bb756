// The APCI-1500 interface over comedi's "apci1500" driver: the slot of a board is its comedi
// minor number; port p is channels 8(p - 1) to 8p - 1 of the digital input or output subdevice.
// The output function has no counterpart in comedi: switching it on and off always succeeds.

#include "io-backends/comedi/ComediBoards.h"

#include "io-backends/simcard/Apci1500.h"

#include <comedilib.h>

#include <array>
#include <cstring>

namespace apci1500 {

namespace {

constexpr int32_t kError = -1;

// One slot's state. A null device marks the slot as free, and -1 stands for a subdevice the board
// does not have, which is also what comedi's search by type returns when it finds none.
struct Open {
    comedi_t* device = nullptr;
    int slot = 0;
    int inputs = -1;
    int outputs = -1;
};

// Handles are 1 + the slot; 0 is none.
std::array<Open, 4>& Boards() {
    static std::array<Open, 4> boards;
    return boards;
}

// Turns a handle back into its slot: handle 3 is Boards()[2]. Zero is sorted out first because
// handle - 1 would otherwise index outside the array. A slot that is not open gives null too.
Open* Of(uint8_t handle) {
    if (handle == 0 || handle > Boards().size() || Boards()[handle - 1].device == nullptr)
        return nullptr;
    return &Boards()[handle - 1];
}

bool IsApci1500(comedi_t* device) {
    char const* name = comedi_get_board_name(device);
    return name != nullptr && std::strstr(name, "1500") != nullptr;
}

// Bit 0 of `mask` and `bits` belongs to channel `first`. Masked channels are written, and a mask
// of 0 only reads. A board without the wanted subdevice is refused like an unknown handle.
int32_t Bits(uint8_t handle, bool outputs, unsigned int first, unsigned int mask, unsigned int& bits) {
    Open* board = Of(handle);
    int const subdevice = board == nullptr ? -1 : outputs ? board->outputs : board->inputs;
    if (subdevice < 0)
        return kError;
    return comedi_dio_bitfield2(board->device, static_cast<unsigned int>(subdevice), mask, &bits, first) < 0 ? kError
                                                                                                             : 0;
}

}  // namespace

int32_t APCI1500_InitCompiler(int32_t) { return 0; }

// Puts the minor numbers of matching boards at the front of `slots` and leaves the rest untouched:
// boards at 1 and 3 give 1, 3 and the result 2. A device is open only for the name check.
int32_t APCI1500_GetPCISlot(uint8_t slots[8]) {
    int found = 0;
    for (int board = 0; board < 4 && slots != nullptr; ++board) {
        comedi_t* device = comedi_open(comediboards::DeviceName(board).c_str());
        if (device == nullptr)
            continue;
        if (IsApci1500(device))
            slots[found++] = static_cast<uint8_t>(board);
        comedi_close(device);
    }
    return found;
}

// A slot cannot be opened again until its handle is closed. A board that lacks one of the
// subdevices still opens; the calls that need it then fail in Bits.
int32_t APCI1500_SetBoardInformation(uint8_t slot, uint8_t* handle) {
    if (handle == nullptr || slot >= Boards().size() || Boards()[slot].device != nullptr)
        return kError;
    comedi_t* device = comedi_open(comediboards::DeviceName(slot).c_str());
    if (device == nullptr)
        return kError;
    Open& board = Boards()[slot];
    board = Open{device, slot, comedi_find_subdevice_by_type(device, COMEDI_SUBD_DI, 0),
                 comedi_find_subdevice_by_type(device, COMEDI_SUBD_DO, 0)};
    *handle = static_cast<uint8_t>(slot + 1);
    return 0;
}

int32_t APCI1500_GetHardwareInformation(uint8_t handle, uint32_t* baseAddress, uint8_t* irq, uint8_t* slot) {
    Open* board = Of(handle);
    if (board == nullptr || baseAddress == nullptr || irq == nullptr || slot == nullptr)
        return kError;
    // Comedi hides the bus resources: the slot is all there is to tell.
    *baseAddress = 0;
    *irq = 0;
    *slot = static_cast<uint8_t>(board->slot);
    return 0;
}

int32_t APCI1500_TestInput(uint8_t handle, uint32_t* value) {
    unsigned int bits = 0;
    if (value == nullptr || Bits(handle, false, 0, 0, bits) != 0)
        return kError;
    *value = bits & 0xFFFF;
    return 0;
}

int32_t APCI1500_OutputOn(uint8_t handle) { return Of(handle) != nullptr ? 0 : kError; }

// `bits` stays 0, so the channels in the mask go off and the others keep their state: 0x0003
// clears channels 0 and 1.
int32_t APCI1500_OutputReset(uint8_t handle, uint16_t mask) {
    unsigned int bits = 0;
    return Bits(handle, true, 0, mask, bits);
}

int32_t APCI1500_OutputOff(uint8_t handle) { return Of(handle) != nullptr ? 0 : kError; }

// The emptied entry makes the handle invalid and lets the slot be opened again.
int32_t APCI1500_CloseBoardHandle(uint8_t handle) {
    Open* board = Of(handle);
    if (board == nullptr)
        return kError;
    comedi_close(board->device);
    *board = Open{};
    return 0;
}

int32_t APCI1500_Read8DigitalInput(uint8_t handle, uint8_t port, uint8_t* value) {
    unsigned int bits = 0;
    // Port 2 starts at channel (2 - 1) * 8 = 8. A refused port or a failed read leaves `*value`
    // alone.
    if (value == nullptr || (port != 1 && port != 2) || Bits(handle, false, (port - 1u) * 8, 0, bits) != 0)
        return kError;
    *value = static_cast<uint8_t>(bits & 0xFF);
    return 0;
}

int32_t APCI1500_Set8DigitalOutputOff(uint8_t handle, uint8_t port, uint8_t mask) {
    unsigned int bits = 0;
    return port == 1 || port == 2 ? Bits(handle, true, (port - 1u) * 8, mask, bits) : kError;
}

// With `bits` equal to the mask, just the masked lines go on: port 2 with 0x05 switches channels 8
// and 10.
int32_t APCI1500_Set8DigitalOutputOn(uint8_t handle, uint8_t port, uint8_t mask) {
    unsigned int bits = mask;
    return port == 1 || port == 2 ? Bits(handle, true, (port - 1u) * 8, mask, bits) : kError;
}

}  // namespace apci1500
