// The ADDI-DATA interface over comedi: group g is channels 8g to 8g + 7 of the board's digital
// input (or output) subdevice.

#include "io-backends/comedi/ComediBoards.h"

#include "io-backends/simcard/AddiData.h"

#include <comedilib.h>

#include <memory>

namespace comediboards {

// Offers comedi devices through the ADDI-DATA calls. Opening allocates a Board with the device and
// the numbers of its two subdevices; the opaque Handle points to it and closing deletes it, so a
// handle is dead after the close. Opening returns 0 for success and -1 for failure, the other
// calls 1 and 0. Board numbers 0 to 3 become device paths; others give an empty name, which the
// open call refuses.
std::string DeviceName(int board) {
    if (board < 0 || board > 3)
        return {};
    return "/dev/comedi" + std::to_string(board);
}

}  // namespace comediboards

namespace addidata {

namespace {

struct Board {
    comedi_t* device = nullptr;
    // -1 means that no such subdevice is known; the calls test for a negative number before they
    // use it.
    int inputs = -1;
    int outputs = -1;
};

Board* Of(Handle handle) { return static_cast<Board*>(handle); }

// Prefers a subdevice of the wanted type and falls back to the first combined one. The searches
// for inputs and outputs can then return the same number, which ADDIDATA_EnableDigitalIo checks
// for. With neither kind the result is negative.
int FindDigital(comedi_t* device, int type) {
    int const found = comedi_find_subdevice_by_type(device, type, 0);
    return found >= 0 ? found : comedi_find_subdevice_by_type(device, COMEDI_SUBD_DIO, 0);
}

uint8_t Bits(Board* board, int subdevice, uint8_t group, unsigned int mask, unsigned int value) {
    if (board == nullptr || subdevice < 0)
        return 0;
    // comedi takes the values from this variable and writes the line states back into it, hence
    // the local copy. The base channel shifts the mask: for group 2 it is 16, so bit 0 of the mask
    // means channel 16.
    unsigned int bits = value;
    return comedi_dio_bitfield2(board->device, static_cast<unsigned int>(subdevice), mask, &bits,
                                static_cast<unsigned int>(group) * 8) < 0
               ? 0
               : 1;
}

}  // namespace

int32_t ADDIDATA_OpenWin32Driver(int32_t boardIndex, Handle* handle) {
    std::string const name = comediboards::DeviceName(boardIndex);
    // The handle pointer is checked before the device is opened, so this failure leaves nothing to
    // close.
    comedi_t* device = name.empty() || handle == nullptr ? nullptr : comedi_open(name.c_str());
    if (device == nullptr)
        return -1;
    auto board = std::make_unique<Board>();
    board->device = device;
    // A missing subdevice does not fail the open; it shows up later, when the lines are counted.
    board->inputs = FindDigital(device, COMEDI_SUBD_DI);
    board->outputs = FindDigital(device, COMEDI_SUBD_DO);
    *handle = board.release();
    return 0;
}

uint8_t ADDIDATA_GetNumberOfDigitalInputs(Handle handle, uint16_t* count) {
    Board* board = Of(handle);
    // Missing inputs are an error here, while missing outputs count as zero below.
    // CBufferManagerAddi therefore refuses a board without digital inputs but accepts one without
    // outputs.
    if (board == nullptr || count == nullptr || board->inputs < 0)
        return 0;
    int const channels = comedi_get_n_channels(board->device, static_cast<unsigned int>(board->inputs));
    *count = static_cast<uint16_t>(channels > 0 ? channels : 0);
    return channels >= 0 ? 1 : 0;
}

uint8_t ADDIDATA_GetNumberOfDigitalOutputs(Handle handle, uint16_t* count) {
    Board* board = Of(handle);
    if (board == nullptr || count == nullptr)
        return 0;
    // A board without digital outputs has none to count.
    int const channels =
        board->outputs < 0 ? 0 : comedi_get_n_channels(board->device, static_cast<unsigned int>(board->outputs));
    *count = static_cast<uint16_t>(channels > 0 ? channels : 0);
    return channels >= 0 ? 1 : 0;
}

// One input/output subdevice: its channels become outputs when inputs and outputs share it, so
// the first half reads and the second half writes.
uint8_t ADDIDATA_EnableDigitalIo(Handle handle) {
    Board* board = Of(handle);
    // With separate subdevices, or without outputs, there is nothing to configure and the call
    // succeeds; only a null handle fails.
    if (board == nullptr || board->outputs < 0 || board->outputs != board->inputs)
        return board != nullptr ? 1 : 0;
    auto const subdevice = static_cast<unsigned int>(board->outputs);
    int const channels = comedi_get_n_channels(board->device, subdevice);
    for (int channel = 0; channel < channels; ++channel)
        comedi_dio_config(board->device, subdevice, static_cast<unsigned int>(channel),
                          channel < channels / 2 ? COMEDI_INPUT : COMEDI_OUTPUT);
    return 1;
}

uint8_t ADDIDATA_Read8DigitalInputs(Handle handle, uint8_t group, uint8_t* value) {
    Board* board = Of(handle);
    if (board == nullptr || value == nullptr || board->inputs < 0)
        return 0;
    unsigned int bits = 0;
    // Mask 0 writes nothing, which makes this a pure read. Bit 0 of the result is the group's
    // first channel; the lines beyond its eight are cut off below.
    if (comedi_dio_bitfield2(board->device, static_cast<unsigned int>(board->inputs), 0, &bits,
                             static_cast<unsigned int>(group) * 8) < 0)
        return 0;
    *value = static_cast<uint8_t>(bits & 0xFF);
    return 1;
}

uint8_t ADDIDATA_Set8DigitalOutputsOff(Handle handle, uint8_t group, uint8_t mask) {
    Board* board = Of(handle);
    // Value 0 under the mask switches exactly the named lines off; a mask of 0 changes nothing.
    return Bits(board, board != nullptr ? board->outputs : -1, group, mask, 0);
}

uint8_t ADDIDATA_Set8DigitalOutputsOn(Handle handle, uint8_t group, uint8_t mask) {
    Board* board = Of(handle);
    // The mask doubles as the value, so its 1 bits switch on and its 0 bits leave their lines
    // alone. Switching off needs the separate call above.
    return Bits(board, board != nullptr ? board->outputs : -1, group, mask, mask);
}

uint8_t ADDIDATA_CloseWin32Driver(Handle handle) {
    // Takes ownership back from the handle, so the Board is freed even when comedi_close reports
    // an error.
    std::unique_ptr<Board> board(Of(handle));
    if (!board)
        return 0;
    return comedi_close(board->device) == 0 ? 1 : 0;
}

}  // namespace addidata
