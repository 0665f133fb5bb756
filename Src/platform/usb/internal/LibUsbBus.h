#pragma once
// The bus over libusb-1.0; made by CurrentBus when no other bus is installed.

#include "platform/usb/UsbBus.h"

#include <memory>

namespace platform::usb {

std::shared_ptr<Bus> MakeLibUsbBus();

}  // namespace platform::usb
