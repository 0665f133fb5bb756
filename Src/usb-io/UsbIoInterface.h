#pragma once
// The one thing the library exports: CUsbIoInterface::io(), the process-wide USB I/O object that
// serves any number of acquisition boxes by serial, and the client interface through which it
// reports arrivals, removals and the data of the boxes' queued input endpoints.

#include "platform/core/CString.h"

#include <vector>
#include "usb-io/FenlinkExport.h"

class CThreadHead;

class CUsbIoClient {
public:
    virtual ~CUsbIoClient() = default;
    virtual void on_device_removed(CString const& serial) = 0;
    virtual void on_device_arrived(CString const& serial) = 0;
    // On the delivery thread given to set_client, for the queued input endpoints.
    virtual void on_data(unsigned char const* data, unsigned length, CString const& serial, unsigned endpoint) = 0;
};

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
class CUsbIoInterface {
public:
    // Results of write_data.
    static constexpr int kSent = 0;
    static constexpr int kTimedOut = 1;
    static constexpr int kNoEndpoint = 2;
    static constexpr int kNoBox = 3;

    // The one I/O object, made on the first call (which must not race with another first call).
    FENLINK_EXPORT static CUsbIoInterface& io();

    // The serial of every registered box, opened or not, in registry order.
    virtual std::vector<CString> device_serials() = 0;
    // Before the first open_device: the client and the thread on which stream data reaches it.
    virtual bool set_client(CUsbIoClient* client, CThreadHead* delivery) = 0;
    virtual bool open_device(CString const& serial) {
        (void)serial;
        return false;
    }
    virtual bool close_device(CString const& serial) {
        (void)serial;
        return false;
    }
    // 0 sent or queued, 1 timed out, 2 no such output endpoint, 3 no such open box.
    virtual int write_data(unsigned char const* data, unsigned length, CString const& serial, unsigned endpoint) {
        (void)data, (void)length, (void)serial, (void)endpoint;
        return kNoBox;
    }
    // Bytes read from a direct input endpoint; 0 for anything else or a failed read.
    virtual int read_data(unsigned char* buffer, unsigned length, CString const& serial, unsigned endpoint) {
        (void)buffer, (void)length, (void)serial, (void)endpoint;
        return 0;
    }
    // The box's current USB frame number; -1 when unknown.
    virtual int current_frame(CString const& serial) = 0;
    virtual bool reset_device(CString const& serial) = 0;
    virtual bool reset_all_devices() = 0;
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
