/*
 * Keeps the process's one current bus behind a mutex and makes the libusb bus when first asked.
 */
#include "platform/usb/UsbBus.h"

#include "platform/usb/internal/LibUsbBus.h"

#include <mutex>

namespace platform::usb {

namespace {

std::mutex& BusLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<Bus>& Installed() {
    static std::shared_ptr<Bus> bus;
    return bus;
}

}  // namespace

std::shared_ptr<Bus> CurrentBus() {
    std::lock_guard<std::mutex> guard(BusLock());
    if (!Installed())
        Installed() = MakeLibUsbBus();
    return Installed();
}

std::shared_ptr<Bus> InstallBus(std::shared_ptr<Bus> bus) {
    std::lock_guard<std::mutex> guard(BusLock());
    // The old bus leaves with the caller, so it isn't destroyed under the lock.
    std::shared_ptr<Bus> previous = std::move(Installed());
    Installed() = std::move(bus);
    return previous;
}

}  // namespace platform::usb
