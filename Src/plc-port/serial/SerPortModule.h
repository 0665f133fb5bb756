#pragma once
// CSerPortModule: the serial text port of the PLC protocol. Received lines leave on its
// "Output" wire; answers arrive on its "Input" wire or by the command "SendToSerialPort" with the
// module's name, get the port's framing (STX/ETX, exactly one CR LF) and leave through the
// container's sender thread. Settings live in the application sea under the module's name with
// "%ComSetting", "%ComNewLine", "%ComBinary", "%ComMonitor" and the test-page keys.
// With binary transfer set, the binary container takes the container's place: answers leave as
// the low bytes of their characters and nothing received is forwarded.
// Main thread only, except that answers may arrive on the thread of the caller.

#include "plc-port/serial/BinSerPortContainer.h"
#include "plc-port/serial/SerPortContainer.h"
#include "plc-port/serial/SerPortTestPage.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include <memory>
#include "plc-port/PlexoExport.h"

class CModuleOutputWire;

class PLEXO_EXPORT CSerPortModule : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CSerPortModule)
public:
    CSerPortModule();
    ~CSerPortModule() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;
    void OnDialogNotify(CDialog* dialog, int code) override;

    virtual long OnInputData(unsigned long length, void const* data, wchar_t const* text, void const* context);
    virtual void LookupParams(int mode);
    long OnSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* context);

    // Hands a received line on: the "Output" wire with no data, the length in characters and the text.
    void ForwardLine(CString const& line);
    // The text with "\n" as if received (text mode only).
    void PseudoReceive(CString const& text);
    void Reset();
    void SendTestPage();
    // Builds the container and opens the port with the current settings.
    void SetupInterface();
    // The settings dialog, modal: on OK the values are written and the port set up again.
    void RunSettingsDialog();
    bool SettingsDialogOpen() const { return m_settingsDialogOpen; }

    int State() const { return m_state; }
    CSerPortContainer* Container() { return m_container.get(); }
    CBinSerPortContainer* BinaryContainer() { return m_binContainer.get(); }
    plexo::CSerPortTestPage& TestPage() { return m_testPage; }
    CString& PortDialogText() { return m_portDialogText; }

    CString m_settings = L"9600,N,8,1";
    int m_port = 2;
    int m_handshaking = 1;
    int m_appendNewline = 1;
    int m_stxEtx = 0;
    int m_binary = 0;
    int m_monitor = 0;
    int m_hexMonitor = 0;

private:
    void OpenPort();

    CString m_portDialogText;
    plexo::CSerPortTestPage m_testPage;
    std::unique_ptr<CSerPortContainer> m_container;
    std::unique_ptr<CBinSerPortContainer> m_binContainer;
    CModuleOutputWire* m_output = nullptr;
    int m_state = 0;
    bool m_settingsDialogOpen = false;
};
