#pragma once
// The modeless window of a collector (dialog 3000, "Collector") over the collector's dialog
// object: its operator settings, progress bars and the "Letzte Daten" of the last measurement.
// OK takes the controls into the object; Cancel only closes. Main thread.

#include "production-database/ui/HolletUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/ToolTip.h"

class CProdDbCollectorDialog;

class HOLLETUI_EXPORT CProdDbCollectorWindow : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 3000;
    enum : int {
        IdType = 3000,
        IdSerial = 3001,
        IdRepetition = 3002,
        IdBench = 3003,
        IdTime = 3004,
        IdResult = 3005,
        IdVerbose = 3006,
        IdKeepInBackup = 3007,
        IdArchivesPerRound = 3008,
        IdDatabaseSettings = 3011,
        IdWriteLogBook = 3012,
        IdLogFolder = 3013,
        IdChooseLogFolder = 3014,
        IdChooseInbox = 3015,
        IdKeepInGarbage = 3041,
        IdPause = 3044,
        IdFileProgress = 3045,
        IdEntryProgress = 3046,
        IdCodePage = 3047,
        IdInbox = 1031,
        IdLastFile = 1032
    };

    explicit CProdDbCollectorWindow(CProdDbCollectorDialog& values);
    ~CProdDbCollectorWindow() override;

    bool Show();
    void Close();
    // The controls show the object's values again.
    void Refresh();
    // A folder field after the folder browser: made absolute for the browser, the chosen folder
    // (empty when cancelled) taken with a separator, then made relative again.
    static CString FolderAfterChoice(const CString& text, const CString& chosen);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ChooseFolder(CString& text, UINT titleId);
    void EnableLogFolder();

    CProdDbCollectorDialog& m_values;
    CProgressCtrl m_fileProgress;
    CProgressCtrl m_entryProgress;
    CToolTipCtrl m_toolTips;
};

// The window the library made for a collector's dialog object; null while none was made.
HOLLETUI_EXPORT CProdDbCollectorWindow* ProdDbCollectorWindow(CProdDbCollectorDialog& values);
