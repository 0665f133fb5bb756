#pragma once
// The "Special Commands" page of the box's settings sheet: start and stop of the box system, an
// FPGA reboot and a reconnect of the box, the box status window, the switch of the stream
// clients' structure check, and one register of one module read by hand. Main thread.

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "acquisition-box/FenwickUiExport.h"

class CVyrContainer;

class FENWICKUI_EXPORT CSpcCommands : public CPropertyPage3d {
public:
    enum : int {
        IDD = 106,
        IdStart = 1009,
        IdStop = 1010,
        IdReadRegister = 1012,
        IdRegister = 1013,
        IdResult = 1014,
        IdModule = 1015,
        IdReconnect = 1016,
        IdStatus = 1019,
        IdFpgaReboot = 1020,
        IdCheckStructure = 1029,
        IdGroup = 1054,
        IdModuleLabel = 1055,
        IdRegisterLabel = 1056,
        IdHexLabel = 1057
    };

    explicit CSpcCommands(CVyrContainer* container);

    BOOL OnInitDialog() override;
    // The register read of the edits' texts (hexadecimal; 0 for a text that starts with none).
    void ReadRegister();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CString m_register;
    CString m_module;
    int m_check = 0;
    CVyrContainer* m_container;
};
