#pragma once
// The USB bus behind the kit classes of CyUsb.h: an abstract back-end that lists devices, opens
// them, moves control transfers synchronously and data transfers asynchronously, and tells
// watching windows of arrivals and removals. Two back-ends exist: libusb-1.0 for real devices
// (the process default) and the simulated boxes of the box simulator for tests and demos.

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/usb/PlatformUsbExport.h"

namespace platform::usb {

// One endpoint of a device's selected interface setting.
struct EndpointDescriptor {
    uint8_t address = 0;     // bit 7 set for IN
    uint8_t attributes = 0;  // 0 control, 1 isochronous, 2 bulk, 3 interrupt
    uint16_t maxPacketSize = 512;
};

// The set-up of one control transfer on endpoint 0.
struct ControlSetup {
    uint8_t requestType = 0;  // bit 7 IN, bits 5-6 type (2 vendor), bits 0-4 target
    uint8_t request = 0;
    uint16_t value = 0;
    uint16_t index = 0;
};

// How an asynchronous transfer ended.
enum class TransferStatus {
    Completed,
    Failed,
    Stalled,
    Cancelled,
    NoDevice
};

// Called once per transfer, on any thread, with the status and the bytes moved.
using TransferDone = std::function<void(TransferStatus, uint32_t)>;

class PLATFORMUSB_EXPORT Device {
public:
    virtual ~Device() = default;

    virtual uint16_t VendorId() const = 0;
    virtual uint16_t ProductId() const = 0;
    // The serial-number string descriptor as UTF-16 code units (at most 126).
    virtual std::u16string Serial() const = 0;

    // Opens the device (several opens of one device are counted; the last Close ends them); its
    // interface 0 is claimed when a transfer or setting first needs it. False when the device is
    // gone or refuses.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool SetAltSetting(uint8_t setting) = 0;
    // The endpoints of the current interface setting, without endpoint 0.
    virtual std::vector<EndpointDescriptor> Endpoints() const = 0;

    // One synchronous control transfer; the bytes moved, -1 on failure or time-out.
    virtual int Control(ControlSetup const& setup, uint8_t* data, uint16_t length, uint32_t timeoutMs) = 0;
    // Starts a bulk, interrupt or isochronous transfer; false when it could not be started (then
    // `done` is never called). The buffer stays the caller's until `done` ran.
    virtual bool Submit(uint8_t address, uint8_t* buffer, uint32_t length, TransferDone done) = 0;
    // Ends every running transfer of the endpoint; each one's `done` runs (Cancelled) before the
    // call returns.
    virtual void Abort(uint8_t address) = 0;

    // Resets the device's port; the device stays open.
    virtual bool ResetPort() = 0;
    // Cycles the port: the device leaves the bus and enumerates again.
    virtual bool CyclePort() = 0;
    // The bus's current frame number, -1 when the back-end has none.
    virtual int FrameNumber() const = 0;
};

// Notices to a watching window (WM_DEVICECHANGE, see CyUsb.h): an arrival of any device, the
// removal of a device.
class PLATFORMUSB_EXPORT Bus {
public:
    virtual ~Bus() = default;
    // The devices on the bus in enumeration order.
    virtual std::vector<std::shared_ptr<Device>> Devices() = 0;
    // Called with (device or null, arrived) on a thread of the bus for every plug and unplug.
    using Watcher = std::function<void(Device*, bool arrived)>;
    // A handle for Unwatch; watchers run until then, never after Unwatch returned.
    virtual int Watch(Watcher watcher) = 0;
    virtual void Unwatch(int id) = 0;
};

// The bus the kit classes use: the installed one, or else libusb's (made on first use).
PLATFORMUSB_EXPORT std::shared_ptr<Bus> CurrentBus();
// Installs a bus for the process (null: back to libusb's); returns the previous one. Kit objects
// made before keep the bus they were made on.
PLATFORMUSB_EXPORT std::shared_ptr<Bus> InstallBus(std::shared_ptr<Bus> bus);

}  // namespace platform::usb
