#pragma once
// The command centre's settings window "Command Center Core": its options, the double-insert
// behaviour and the log of sequencer commands. "Anwenden" hands the values to the centre and
// refreshes its displays; OK does the same and closes. A plain modeless dialog. Main thread.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "platform/ui/ListBox.h"

#include "command-centre/PluvetUiExport.h"

class CCommandCenter;

class PLUVETUI_EXPORT CCommandCenterSettingsWnd : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 219;
    enum : int {
        IdOptions = 1229,
        IdVerbose = 1170,
        IdNilEntry = 1297,
        IdDoubleInsertGroup = 1291,
        IdDoubleInsertError = 1292,
        IdDoubleInsertIgnore = 1293,
        IdDoubleInsertCancel = 1294,
        IdDebugOutput = 1169,
        IdLogLabel = 1290,
        IdLog = 1289,
        IdApply = 1218
    };

    explicit CCommandCenterSettingsWnd(CCommandCenter& centre);
    ~CCommandCenterSettingsWnd() override;

    bool Open();
    void Close();
    // A new line of the centre's log, while open.
    void AddLogLine(CString const& line);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    // The controls' values into the centre; its displays refreshed.
    void Apply();

    CCommandCenter& m_centre;
    CListBox m_log;
    int m_verbose = 0;
    int m_debugOutput = 0;
    int m_nilEntry = 0;
    int m_doubleInsert = 0;
};
