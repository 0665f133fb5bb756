// The libusb-1.0 back-end: one context per bus, an event thread that completes the
// asynchronous transfers, and a notice thread that runs the watchers of hot-plug events, so that
// a watcher that waits for transfers never blocks their completion.

#include "platform/usb/internal/LibUsbBus.h"

#include "platform/core/WinTypes.h"

#include <libusb.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform::usb {

namespace {

constexpr uint16_t kEnglish = 0x0409;

// Wraps one libusb device for as long as the wrapper lives, holding its own reference. m_lock
// guards the handle, the open count, the claim and m_running. It is not recursive, so a method
// that calls another locking method must let go of it first.
class LibUsbDevice : public Device {
public:
    // When the descriptor can't be read, the ids and the serial index stay 0, and a serial index
    // of 0 makes Serial return an empty string without touching the device.
    explicit LibUsbDevice(libusb_device* device) : m_device(libusb_ref_device(device)) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(device, &descriptor) == 0) {
            m_vendor = descriptor.idVendor;
            m_product = descriptor.idProduct;
            m_serialIndex = descriptor.iSerialNumber;
        }
    }
    ~LibUsbDevice() override {
        {
            // However many opens are still counted, the count is cut to 1 so that the single Close
            // below passes its gate and releases the handle. With 3 opens left, a plain Close
            // would stop at 2.
            std::lock_guard<std::mutex> guard(m_lock);
            m_openCount = m_openCount > 0 ? 1 : 0;
        }
        Close();
        libusb_unref_device(m_device);
    }

    libusb_device* Raw() const { return m_device; }
    uint16_t VendorId() const override { return m_vendor; }
    uint16_t ProductId() const override { return m_product; }

    std::u16string Serial() const override {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_serialRead || m_serialIndex == 0)
            return m_serial;
        libusb_device_handle* handle = m_handle;
        bool const temporary = handle == nullptr;
        // A closed device is opened just for this read and closed again below, leaving m_handle
        // and the open count untouched.
        if (temporary && libusb_open(m_device, &handle) != 0)
            return m_serial;
        unsigned char bytes[255];
        int const n = libusb_get_string_descriptor(handle, m_serialIndex, kEnglish, bytes, sizeof bytes);
        // A string descriptor: its length, type 3, then UTF-16LE code units.
        if (n >= 2 && bytes[1] == LIBUSB_DT_STRING) {
            // The end is the smaller of the bytes received and the length the descriptor claims,
            // so neither unread bytes nor padding is taken in. With both at 10, the units at
            // offsets 2, 4, 6 and 8 give four characters; an odd last byte is dropped. A failed
            // read leaves m_serialRead false, so the next call tries again.
            int const end = std::min<int>(n, bytes[0]);
            for (int i = 2; i + 1 < end; i += 2)
                m_serial.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
            m_serialRead = true;
        }
        if (temporary)
            libusb_close(handle);
        return m_serial;
    }

    bool Open() override {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_handle != nullptr) {
            ++m_openCount;
            return true;
        }
        if (libusb_open(m_device, &m_handle) != 0) {
            m_handle = nullptr;
            return false;
        }
        // Listing opens every device of the bus; only a device whose interface is used is
        // claimed (see Claimed), and no kernel driver is ever taken off a device.
        m_claimed = false;
        m_altSetting = 0;
        m_openCount = 1;
        return true;
    }

    // Kit devices share this device; the last close releases it.
    void Close() override {
        std::vector<uint8_t> addresses;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // With two opens, the first Close goes from 2 to 1 and returns; the second reaches 0
            // and carries on. A Close without an open does nothing.
            if (m_openCount == 0 || --m_openCount > 0)
                return;
            for (auto const& [transfer, address] : m_running)
                addresses.push_back(address);
        }
        // Runs outside the lock because Abort takes it, and so does the completion it waits for.
        // The handle may be closed only once these transfers have ended. An address listed twice
        // costs nothing, as the second Abort finds no transfer left.
        for (uint8_t address : addresses)
            Abort(address);
        std::lock_guard<std::mutex> guard(m_lock);
        // The lock was free during the aborts, so the handle is checked again before it is
        // released.
        if (m_handle == nullptr)
            return;
        if (m_claimed)
            libusb_release_interface(m_handle, 0);
        m_claimed = false;
        libusb_close(m_handle);
        m_handle = nullptr;
    }

    bool IsOpen() const override {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_handle != nullptr;
    }

    bool SetAltSetting(uint8_t setting) override {
        std::lock_guard<std::mutex> guard(m_lock);
        // Claimed runs first because it also rejects a closed device. The stored setting changes
        // only on success, as Endpoints uses it to choose which descriptors to list.
        if (!Claimed() || libusb_set_interface_alt_setting(m_handle, 0, setting) != 0)
            return false;
        m_altSetting = setting;
        return true;
    }

    std::vector<EndpointDescriptor> Endpoints() const override {
        std::vector<EndpointDescriptor> endpoints;
        libusb_config_descriptor* config = nullptr;
        // Reads the active configuration without needing an open handle. Only interface 0 is
        // looked at, the same one that Claimed claims; a device without an active configuration
        // gives an empty list.
        if (libusb_get_active_config_descriptor(m_device, &config) != 0 || config == nullptr)
            return endpoints;
        if (config->bNumInterfaces > 0) {
            libusb_interface const& interface = config->interface[0];
            for (int a = 0; a < interface.num_altsetting; ++a) {
                libusb_interface_descriptor const& alt = interface.altsetting[a];
                if (alt.bAlternateSetting != m_altSetting)
                    continue;
                // The mask keeps the two transfer-type bits and drops the isochronous
                // synchronisation and usage bits: 0x0D becomes 1, isochronous.
                for (int e = 0; e < alt.bNumEndpoints; ++e)
                    endpoints.push_back({alt.endpoint[e].bEndpointAddress,
                                         static_cast<uint8_t>(alt.endpoint[e].bmAttributes & 3),
                                         alt.endpoint[e].wMaxPacketSize});
            }
        }
        libusb_free_config_descriptor(config);
        return endpoints;
    }

    int Control(ControlSetup const& setup, uint8_t* data, uint16_t length, uint32_t timeoutMs) override {
        libusb_device_handle* handle = Handle();
        if (handle == nullptr)
            return -1;
        int const n = libusb_control_transfer(handle, setup.requestType, setup.request, setup.value, setup.index, data,
                                              length, timeoutMs);
        // Every libusb error code becomes -1, while 0 stays a success that moved no data.
        return n < 0 ? -1 : n;
    }

    bool Submit(uint8_t address, uint8_t* buffer, uint32_t length, TransferDone done) override {
        libusb_device_handle* handle = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!Claimed())
                return false;
            handle = m_handle;
        }
        libusb_transfer* transfer = libusb_alloc_transfer(0);
        if (transfer == nullptr)
            return false;
        // The record travels as the transfer's user data. Completed deletes it after a successful
        // submit; the failure path below deletes it otherwise. The last argument of the fill call,
        // 0, means no time-out, so a transfer that gets no answer runs until Abort cancels it.
        auto* record = new Running{this, std::move(done)};
        libusb_fill_bulk_transfer(transfer, handle, address, buffer, static_cast<int>(length), &LibUsbDevice::Completed,
                                  record, 0);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Must be entered before the submit, because the event thread may complete the
            // transfer before libusb_submit_transfer returns. Entered afterwards, the entry would
            // name a freed transfer and a later Abort on this address would wait for ever.
            m_running.emplace(transfer, address);
        }
        if (libusb_submit_transfer(transfer) != 0) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_running.erase(transfer);
            }
            delete record;
            libusb_free_transfer(transfer);
            return false;
        }
        return true;
    }

    void Abort(uint8_t address) override {
        // Cancelling only asks for the end, so this waits until Completed has removed each
        // matching entry. Holding the lock while cancelling keeps the transfers valid, since
        // Completed erases under the same lock before it frees. The wait needs the event thread,
        // so calling this from a transfer's done callback for the same endpoint would block for
        // ever.
        std::unique_lock<std::mutex> lock(m_lock);
        for (auto const& [transfer, endpoint] : m_running)
            if (endpoint == address)
                libusb_cancel_transfer(transfer);
        m_ended.wait(lock, [&] {
            for (auto const& [transfer, endpoint] : m_running)
                if (endpoint == address)
                    return false;
            return true;
        });
    }

    bool ResetPort() override {
        libusb_device_handle* handle = Handle();
        return handle != nullptr && libusb_reset_device(handle) == 0;
    }

    // Linux offers no port cycle to user space: a port reset and a fresh open of the device.
    bool CyclePort() override {
        if (!ResetPort())
            return false;
        Close();
        return Open();
    }

    int FrameNumber() const override { return -1; }

private:
    struct Running {
        LibUsbDevice* device;
        TransferDone done;
    };

    // Under the lock: the interface is claimed for this process (claimed on first use).
    bool Claimed() {
        if (m_handle == nullptr)
            return false;
        if (!m_claimed)
            m_claimed = libusb_claim_interface(m_handle, 0) == 0;
        return m_claimed;
    }

    libusb_device_handle* Handle() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_handle;
    }

    static void LIBUSB_CALL Completed(libusb_transfer* transfer) {
        auto* record = static_cast<Running*>(transfer->user_data);
        // Failed also stands for the libusb results not listed below, such as time-out and
        // overflow.
        TransferStatus status = TransferStatus::Failed;
        switch (transfer->status) {
        case LIBUSB_TRANSFER_COMPLETED: status = TransferStatus::Completed; break;
        case LIBUSB_TRANSFER_STALL: status = TransferStatus::Stalled; break;
        case LIBUSB_TRANSFER_CANCELLED: status = TransferStatus::Cancelled; break;
        case LIBUSB_TRANSFER_NO_DEVICE: status = TransferStatus::NoDevice; break;
        default: break;
        }
        // The callback runs before the entry is erased, which is what lets Abort promise that done
        // has run by the time it returns. It runs without m_lock, on the thread that handles
        // libusb events, so a slow callback holds up other completions.
        record->done(status, static_cast<uint32_t>(transfer->actual_length));
        LibUsbDevice* device = record->device;
        delete record;
        {
            std::lock_guard<std::mutex> guard(device->m_lock);
            device->m_running.erase(transfer);
        }
        device->m_ended.notify_all();
        libusb_free_transfer(transfer);
    }

    libusb_device* m_device;
    uint16_t m_vendor = 0;
    uint16_t m_product = 0;
    uint8_t m_serialIndex = 0;
    uint8_t m_altSetting = 0;
    mutable std::mutex m_lock;
    std::condition_variable m_ended;
    mutable std::u16string m_serial;
    mutable bool m_serialRead = false;
    libusb_device_handle* m_handle = nullptr;
    int m_openCount = 0;
    bool m_claimed = false;
    std::map<libusb_transfer*, uint8_t> m_running;
};

// Keeps one wrapper per libusb device and passes plug events from the event thread through m_queue
// to the notice thread. m_lock guards the queue, the device map, the watchers and the notice
// flags.
class LibUsbBus : public Bus, public std::enable_shared_from_this<LibUsbBus> {
public:
    LibUsbBus() {
        if (libusb_init(&m_context) != 0) {
            // A null context marks a bus without threads: Devices then returns an empty list and
            // the destructor has nothing to stop.
            m_context = nullptr;
            TRACE(L"LibUsbBus: libusb could not be started\n");
            return;
        }
        m_events = std::thread([this] { HandleEvents(); });
        m_notices = std::thread([this] { RunNotices(); });
        if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0)
            libusb_hotplug_register_callback(m_context,
                                             static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                                                               LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
                                             LIBUSB_HOTPLUG_NO_FLAGS, LIBUSB_HOTPLUG_MATCH_ANY,
                                             LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, &LibUsbBus::Hotplug,
                                             this, &m_hotplug);
    }

    ~LibUsbBus() override {
        if (m_context == nullptr)
            return;
        // The order matters. Deregistering first stops new notices; the notice thread is joined
        // while events are still handled, so a watcher waiting for a transfer can finish. Only
        // then does the event thread end.
        if (m_hotplug != 0)
            libusb_hotplug_deregister_callback(m_context, m_hotplug);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stopping = true;
        }
        m_noticeWake.notify_all();
        m_notices.join();
        m_running = false;
        libusb_interrupt_event_handler(m_context);
        m_events.join();
        // Wrappers give back their libusb references when they go, which has to happen before the
        // context is closed.
        m_devices.clear();
        libusb_exit(m_context);
    }

    std::vector<std::shared_ptr<Device>> Devices() override {
        std::vector<std::shared_ptr<Device>> devices;
        if (m_context == nullptr)
            return devices;
        libusb_device** list = nullptr;
        ssize_t const count = libusb_get_device_list(m_context, &list);
        std::lock_guard<std::mutex> guard(m_lock);
        // On an error the count is negative and the loop doesn't run. Freeing the list below drops
        // its references, but each wrapper holds its own.
        for (ssize_t i = 0; i < count; ++i)
            devices.push_back(Wrap(list[i]));
        if (list != nullptr)
            libusb_free_device_list(list, 1);
        return devices;
    }

    int Watch(Watcher watcher) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_watchers.emplace(++m_nextWatch, std::move(watcher));
        return m_nextWatch;
    }

    void Unwatch(int id) override {
        std::unique_lock<std::mutex> lock(m_lock);
        // Erasing alone is not enough, because RunNotices works on copies. The wait covers
        // whichever notice is in progress. A watcher that calls Unwatch from the notice thread
        // skips it, since it would be waiting for itself.
        m_watchers.erase(id);
        // A notice that runs this watcher now ends before Unwatch returns.
        if (std::this_thread::get_id() != m_notices.get_id())
            m_noticeIdle.wait(lock, [&] { return !m_noticeRunning; });
    }

private:
    // Call with m_lock held. Repeated listings return the same wrapper, so its open count is
    // shared. The wrapper's reference keeps the raw pointer from being reused for another device
    // while it is a key here.
    std::shared_ptr<Device> Wrap(libusb_device* raw) {
        auto found = m_devices.find(raw);
        if (found != m_devices.end())
            return found->second;
        auto device = std::make_shared<LibUsbDevice>(raw);
        m_devices.emplace(raw, device);
        return device;
    }

    void HandleEvents() {
        while (m_running) {
            // Wakes after at most 100 ms even without events, so a cleared m_running is noticed.
            timeval wait{0, 100000};
            libusb_handle_events_timeout_completed(m_context, &wait, nullptr);
        }
    }

    static int LIBUSB_CALL Hotplug(libusb_context*, libusb_device* raw, libusb_hotplug_event event, void* self) {
        auto* bus = static_cast<LibUsbBus*>(self);
        std::lock_guard<std::mutex> guard(bus->m_lock);
        bool const arrived = event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED;
        std::shared_ptr<Device> device = bus->Wrap(raw);
        // The queue shares ownership, so a device that has left stays alive for its notice after
        // the map entry is erased. The notice is only queued here, because watchers may wait for
        // transfers that this thread completes. Returning 0 keeps the callback registered.
        bus->m_queue.emplace_back(device, arrived);
        if (!arrived)
            bus->m_devices.erase(raw);
        bus->m_noticeWake.notify_all();
        return 0;
    }

    void RunNotices() {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_noticeWake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            // Stopping comes before the queue, so notices still waiting at shutdown are dropped.
            if (m_stopping)
                return;
            // Copied before the pop, so the device outlives the calls below.
            auto [device, arrived] = m_queue.front();
            m_queue.pop_front();
            std::vector<Watcher> watchers;
            for (auto const& [id, watcher] : m_watchers)
                watchers.push_back(watcher);
            // Set before the lock is let go, so an Unwatch that gets in during the calls sees a
            // notice running and waits.
            m_noticeRunning = true;
            lock.unlock();
            for (Watcher const& watcher : watchers)
                watcher(device.get(), arrived);
            lock.lock();
            m_noticeRunning = false;
            m_noticeIdle.notify_all();
        }
    }

    libusb_context* m_context = nullptr;
    libusb_hotplug_callback_handle m_hotplug = 0;
    std::atomic<bool> m_running{true};
    std::thread m_events;
    std::thread m_notices;
    std::mutex m_lock;
    std::condition_variable m_noticeWake;
    std::condition_variable m_noticeIdle;
    bool m_noticeRunning = false;
    bool m_stopping = false;
    std::deque<std::pair<std::shared_ptr<Device>, bool>> m_queue;
    std::map<libusb_device*, std::shared_ptr<Device>> m_devices;
    std::map<int, Watcher> m_watchers;
    int m_nextWatch = 0;
};

}  // namespace

// Returns a bus even when libusb could not start; that one lists no devices.
std::shared_ptr<Bus> MakeLibUsbBus() { return std::make_shared<LibUsbBus>(); }

}  // namespace platform::usb
