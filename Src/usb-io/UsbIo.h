#pragma once
// CUsbIo: the process-wide USB I/O object behind CUsbIoInterface::io(). It keeps a registry of
// every box on the bus by serial, opens boxes with the built-in endpoint table, moves the data
// of all open boxes on one worker thread "CUsbIo", follows device-change notices through a
// hidden window (on the thread that made the object, which must run a message loop), tells one
// client of arrivals, removals and data, and recovers boxes by resetting and reconnecting them.
//
// Locks: the registry lock guards only the map and is never held while a device is used;
// callers copy a box's device and lock and take the lock afterwards. Each box entry's
// reader-writer lock is held for reading by every user of its device and for writing by
// whoever destroys or resets it.

#include "usb-io/ReadWriteLock.h"
#include "usb-io/UsbDevice.h"
#include "usb-io/UsbIoInterface.h"

#include "Runcible/ThreadController.h"

#include "platform/core/Sync.h"
#include "platform/core/Wnd.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CUsbIo : public CUsbIoInterface, public CThreadController {
public:
    static constexpr uint16_t kVendor = 0x04B4;
    static constexpr uint16_t kProduct = 0x2205;
    static constexpr uint8_t kAltSetting = 1;
    static constexpr DWORD kCloseWaitMs = 3000;
    // Two handles per endpoint of the built-in table and box, beside the exit and data events:
    // the boxes one wait can serve.
    static constexpr unsigned kMaxOpenBoxes = (MAXIMUM_WAIT_OBJECTS - 2) / 10;

    // The hidden window of the device-change notices. A notice is handled from the message loop
    // after the call that raised it has returned, as the system's notices are.
    class CDummyWnd : public CWnd {
    public:
        CDummyWnd(std::function<void()> arrival, std::function<void(void*)> removal);
        ~CDummyWnd() override;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        std::function<void()> m_arrival;
        std::function<void(void*)> m_removal;
        std::atomic<bool> m_arrivalPending{false};
    };

    // The entry lock and whether the device it guarded was destroyed: a caller that copied the
    // device before it went finds that out under the lock and leaves the device alone.
    struct CBoxLock : CReadWriteLock {
        std::atomic<bool> deviceGone{false};
    };

    struct CBoxEntry {
        std::unique_ptr<CUsbDevice> device;
        std::shared_ptr<CBoxLock> lock = std::make_shared<CBoxLock>();
        bool closeRequest = false;
    };

    // Serials in the order of their UTF-16 code units.
    struct CSerialOrder {
        bool operator()(CString const& a, CString const& b) const;
    };
    using Registry = std::map<CString, CBoxEntry, CSerialOrder>;

    CUsbIo();
    ~CUsbIo() override;

    std::vector<CString> device_serials() override;
    bool set_client(CUsbIoClient* client, CThreadHead* delivery) override;
    bool open_device(CString const& serial) override;
    bool close_device(CString const& serial) override;
    int write_data(unsigned char const* data, unsigned length, CString const& serial, unsigned endpoint) override;
    int read_data(unsigned char* buffer, unsigned length, CString const& serial, unsigned endpoint) override;
    int current_frame(CString const& serial) override;
    bool reset_device(CString const& serial) override;
    bool reset_all_devices() override;

    // Lists the boxes on the bus again; the number found.
    size_t GetDevices();
    // True while the worker thread runs.
    bool WorkerRunning() { return !ThreadHasTerminated(); }
    HWND NoticeWindow() const { return m_window->GetSafeHwnd(); }

protected:
    UINT Thread() override;

private:
    struct Copy {
        CUsbDevice* device = nullptr;
        std::shared_ptr<CBoxLock> lock;
    };

    void OnArrival();
    void OnRemoval(void* handle);
    void OnData(CString const& serial, unsigned char const* data, unsigned length, unsigned endpoint);
    bool RequestClose(CString const& serial);
    bool StopEverything();
    void StartWorker();
    // The box's device and lock, copied under the registry lock; no device for an unknown serial.
    Copy Find(CString const& serial);
    std::vector<Copy> OpenBoxes();
    // Ends delivery, then destroys the device under its lock held for writing.
    static void Destroy(std::unique_ptr<CUsbDevice> device, std::shared_ptr<CBoxLock> const& lock);

    std::unique_ptr<CDummyWnd> m_window;
    std::mutex m_enumerationLock;
    std::unique_ptr<CCyUSBDevice> m_enumeration;
    Registry m_registry;
    CCriticalSection m_registryLock;
    std::atomic<CUsbIoClient*> m_client{nullptr};
    std::atomic<CThreadHead*> m_delivery{nullptr};
    CEvent m_closeDone{FALSE, FALSE};
};
