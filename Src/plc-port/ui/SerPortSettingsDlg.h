#pragma once
// The serial port settings dialog: port number (1 to 10), handshaking, settings text and the
// five switches. Modal only; the owner fills the values before the run and reads them after OK.

#include "plc-port/PlexoWindows.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "plc-port/PlexoUiExport.h"

class PLEXOUI_EXPORT CSerPortSettingsDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 177;
    enum : int {
        IdStxEtx = 1051,
        IdPort = 1158,
        IdSettings = 1159,
        IdHandshaking = 1160,
        IdAppendNewline = 1161,
        IdBinary = 1162,
        IdMonitor = 1163,
        IdAllChars = 1169
    };

    explicit CSerPortSettingsDlg(CWnd* parent = nullptr);

    plexo::SerPortSettingsValues m_values;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
