#pragma once
// The two digital I/O boards' interfaces over the kernel's comedi drivers: board n is
// /dev/comedi<n>; its digital input and output subdevices (or one input/output subdevice,
// split into inputs and outputs by channel direction) are read and written in ports of 8 lines.
// Main thread only.

#include <string>

namespace comediboards {

// The device file of a board, empty outside 0 to 3.
std::string DeviceName(int board);

}  // namespace comediboards
