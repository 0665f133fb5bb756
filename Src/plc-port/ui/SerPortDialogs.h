#pragma once
// The serial ports' modeless windows: the port dialog of the serial text port ("Serial
// Communication"), the test page shared by the serial and UDP ports ("External Control Test")
// and the settings dialog of the worker-thread serial port ("Serial Interface"). None changes a
// port by itself: each tells its owner module through OnDialogNotify. Main thread.

#include "plc-port/serial/SerPortMfcModule.h"
#include "plc-port/serial/SerPortModule.h"
#include "plc-port/serial/SerPortTestPage.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include <vector>
#include "plc-port/PlexoUiExport.h"

class PLEXOUI_EXPORT CSerPortDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 154;
    enum : int {
        IdTestText = 1025,
        IdSend = 1026,
        IdReceive = 1027,
        IdSettings = 1092,
        IdPrintout = 1093,
        IdReset = 1095
    };

    explicit CSerPortDialog(CSerPortModule& owner);
    ~CSerPortDialog() override;
    bool Open();
    void Close();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CSerPortModule& m_owner;
};

class PLEXOUI_EXPORT CSerPortTestDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 159;
    static constexpr int kFirstText = 1041;
    static constexpr int kInButtons[plexo::CSerPortTestPage::kTexts] = {1171, 1172, 1173, 1174, 1175, 1181, 1183};
    static constexpr int kOutButtons[plexo::CSerPortTestPage::kTexts] = {1176, 1177, 1178, 1179, 1180, 1182, 1184};
    enum : int {
        IdModeText = 1018,
        IdTypeText = 1019,
        IdModeText2 = 1020,
        IdMode = 1202,
        IdInsert = 1203,
        IdMeasure1 = 1204,
        IdMeasure0 = 1205,
        IdRemove = 1206,
        IdReset = 1207,
        IdMode2 = 1208
    };

    explicit CSerPortTestDialog(plexo::CSerPortTestPage& page);
    ~CSerPortTestDialog() override;
    bool Open();
    void Close();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { Close(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void TakeValues();

    plexo::CSerPortTestPage& m_page;
};

class PLEXOUI_EXPORT CSerPortMfcModuleDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 158;
    static constexpr unsigned int kBaudRates[] = {600,   1200,  2400,  4800,  9600,  14400,
                                                  19200, 38400, 56000, 57600, 115200};
    static constexpr unsigned int kByteSizes[] = {4, 5, 6, 7, 8};
    enum : int {
        IdMonitor = 1163,
        IdApply = 1214,
        IdPort = 1216,
        IdBaud = 1217,
        IdParity = 1218,
        IdStopBits = 1219,
        IdByteSize = 1220,
        IdFlowControl = 1222
    };

    explicit CSerPortMfcModuleDlg(CSerPortMfcModule& owner);
    ~CSerPortMfcModuleDlg() override;
    bool Open();
    void Close();
    // The owner's values into the controls (only while open).
    void Fill();
    // The controls' values into the owner, which then reopens its port.
    void Apply();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { Close(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CSerPortMfcModule& m_owner;
    std::vector<unsigned int> m_ports;
};

// The windows the library made for a module or a test page; null while none was made.
PLEXOUI_EXPORT CSerPortDialog* SerPortDialogWindow(CSerPortModule& module);
PLEXOUI_EXPORT CSerPortTestDialog* TestPageWindow(plexo::CSerPortTestPage& page);
PLEXOUI_EXPORT CSerPortMfcModuleDlg* SerPortMfcWindow(CSerPortMfcModule& module);
