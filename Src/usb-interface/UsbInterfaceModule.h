#pragma once
// CUsbInterfaceModule stands for one acquisition box on USB in the module tree. It lists the
// boxes on the bus (04b4:2205, by serial), claims the configured or the next free one, takes the
// box's inter-process mutex, opens it through its transfer object, adds the endpoints of its
// "UsbEndpoints" list (a queued input's blocks leave on the named output wire on the thread
// head's worker), serves the box system through CUsbInterface, follows plug and unplug through a
// hidden window and tells the process's CUsbInterfaceClient when its box came or went.
// Settings: name + "-AltInterface", "-Serial", "-DedicatedBox", "-Fx2Loader" (the Intel HEX file of
// the FX2 loader; without it no firmware goes to the FX2), "Master-VYR" and "UsbEndpoints".
// Main thread, except write, read and endpoint_failed (any thread).

#include "usb-interface/UsbEndpointList.h"
#include "usb-interface/UsbInterface.h"
#include "usb-interface/UsbIo.h"
#include "usb-interface/VyrBoxMutex.h"

#include "module-framework/WiredModule.h"

#include "platform/core/CString.h"
#include "platform/core/Wnd.h"

#include <map>
#include <memory>
#include <string>
#include "usb-interface/LinkwellExport.h"

class LINKWELL_EXPORT CUsbInterfaceModule : public CWiredModule, public CUsbInterface {
    DECLARE_DYNCREATE(CUsbInterfaceModule)
public:
    static constexpr int kVendor = 0x04B4;
    static constexpr int kProduct = 0x2205;
    // The box pane of the status bar; its states.
    static constexpr unsigned kStatusPane = 32778;
    static constexpr unsigned kNotReady = 1;
    static constexpr unsigned kReady = 2;

    // The hidden window: the device notices of the transfer object's kit device arrive here; it
    // keeps the list of boxes on the bus (serial → claiming module) and the master serial.
    class LINKWELL_EXPORT CDummyWnd : public CWnd {
    public:
        using BoxList = std::map<CString, CUsbInterfaceModule*>;

        explicit CDummyWnd(CUsbInterfaceModule& module);
        ~CDummyWnd() override;

        // Lists the boxes on the bus again, keeping the owners of those still there; the count.
        size_t Refresh();
        bool Claim(CString const& serial, CUsbInterfaceModule* owner);
        // The first unowned serial after `serial` (from the head for an empty one); empty for none.
        CString NextCandidate(CString const& serial) const;
        BoxList const& Boxes() const { return m_boxes; }
        CString const& MasterSerial() const { return m_masterSerial; }
        CString& MasterSerialSetting() { return m_masterSerial; }

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        CUsbInterfaceModule& m_module;
        BoxList m_boxes;
        CString m_masterSerial;
    };

    CUsbInterfaceModule();
    ~CUsbInterfaceModule() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    long OnSpecialShutdown() override;
    void OnPopupDialog() override;

    // CUsbInterface
    bool open_usb_device() override;
    bool open_endpoints(uint32_t endpoints) override;
    bool start_io() override;
    int write(unsigned char const* data, unsigned length, int address, bool hold) override;
    unsigned read(unsigned char* buffer, unsigned length, int address) override;
    bool endpoint_failed(int address) override;
    int usb_frame() override;
    int reconnect_usb_device() override;
    bool program_fx2_eeprom(std::string const& image) override;
    CString serial() override;

    void OnBoxArrived();
    void OnBoxRemoved(HANDLE device);
    void Disconnect();
    // Stops the transfer object, then disconnects (the dialog's "On Bus").
    void LetBoxGo();
    bool SelectBox(CString const& serial);

    bool Connected() const { return m_connected; }
    bool DedicatedBox() const { return m_dedicatedBox; }
    void SetDedicatedBox(bool dedicated) { m_dedicatedBox = dedicated; }
    CString const& BoxSerial() const { return m_boxSerial; }
    int AltInterface() const { return m_altInterface; }
    CDummyWnd& Window() { return *m_window; }
    CUsbIo* UsbIo() { return m_usbIo.get(); }
    linkwell::EndpointTable const& EndpointTable() const { return m_endpoints; }

private:
    bool TryCandidate(CString const& candidate);
    void PostStatus(unsigned state);
    void UpdateDialog();
    void AddEndpoint(linkwell::EndpointInfo& entry);
    void EndpointSendData(linkwell::EndpointInfo const& entry, unsigned char const* bytes, uint32_t length);

    CVyrBoxMutex m_boxMutex;
    std::unique_ptr<CUsbIo> m_usbIo;
    int m_altInterface = 1;
    int m_badAltInterface = 1;
    CString m_boxSerial;
    bool m_connected = false;
    linkwell::EndpointTable m_endpoints;
    bool m_dedicatedBox = false;
    CString m_loaderFile;
    std::unique_ptr<CDummyWnd> m_window;
};
