#pragma once
// CSerPortMfcModule: the serial port module read on a worker thread of its own. Received text
// is assembled into lines on that thread and each line leaves on the "Output" wire there (the
// decoder takes it over to the main thread); answers on the "Input" wire get one CR LF and are written on
// the caller's thread. Settings: the module's name with "-Params" (port, baud rate, parity,
// stop-bits index, byte size, flow control), else the serial text port's "%ComSetting".

#include "plc-port/serial/LineAssembler.h"
#include "plc-port/serial/SerPortTestPage.h"
#include "plc-port/serial/SerialPort.h"

#include "module-framework/WiredModule.h"

#include "Runcible/ThreadController.h"

#include "platform/core/CString.h"

#include <atomic>
#include <memory>
#include "plc-port/PlexoExport.h"

class PLEXO_EXPORT CSerPortMfcModule : public CWiredModule {
    DECLARE_DYNCREATE(CSerPortMfcModule)
public:
    class CSerPortMfcThread : public CThreadController {
    public:
        ~CSerPortMfcThread() override;
        bool Open(unsigned int port, unsigned int baud, unsigned char parity, unsigned char stopBits,
                  unsigned char byteSize, unsigned int flowControl);
        bool Close();
        bool LaunchFor(CSerPortMfcModule* owner);
        CSerialPort& Port() { return m_port; }
        // The number of the port opened last, for the reading thread's messages.
        unsigned int OpenPort() const { return m_openPort; }

    protected:
        UINT Thread() override;

    private:
        CSerPortMfcModule* m_owner = nullptr;
        CSerialPort m_port;
        // Set while the reading thread is stopped.
        unsigned int m_openPort = 0;
    };

    CSerPortMfcModule();
    ~CSerPortMfcModule() override;

    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;
    void OnDialogNotify(CDialog* dialog, int code) override;
    long OnSpecialPostCreate() override;
    void Lookup(lookup::mode mode) override;

    bool StartPort();
    bool StopPort();
    void Send(CString text);
    void Receive(CString const& text);
    void PseudoReceive(CString const& text);
    long OnInputData(unsigned long length, void const* data, wchar_t const* text, void const* context);
    void LookupMscommParams();
    static void MscommParamsFromMfc(CString& settings, unsigned int baud, unsigned int parity, unsigned int stopBits,
                                    unsigned int byteSize);
    static void MfcParamsFromMscomm(CString settings, unsigned int& baud, unsigned int& parity, unsigned int& stopBits,
                                    unsigned int& byteSize);

    unsigned int PortNumber() const { return m_port; }
    unsigned int BaudRate() const { return m_baud; }
    unsigned int Parity() const { return m_parity; }
    unsigned int StopBits() const { return m_stopBits; }
    unsigned int ByteSize() const { return m_byteSize; }
    unsigned int FlowControl() const { return m_flowControl; }
    bool Lienfeed() const { return m_lienfeed; }
    bool Monitor() const { return m_monitor; }
    bool Connected() { return m_thread.Port().Connected(); }
    plexo::CSerPortTestPage& TestPage() { return m_testPage; }

    unsigned int m_port = 1;
    unsigned int m_baud = 9600;
    unsigned int m_parity = 0;
    unsigned int m_stopBits = 1;
    unsigned int m_byteSize = 8;
    unsigned int m_flowControl = 1;
    bool m_lienfeed = true;
    // Set by the settings dialog on the main thread, read by the reading thread.
    std::atomic<bool> m_monitor{false};

private:
    void Deliver(CString const& line);

    plexo::CSerPortTestPage m_testPage;
    CSerPortMfcThread m_thread;
    // Used on the reading thread only.
    plexo::CLineAssembler m_assembler;
};
