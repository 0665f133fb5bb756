#pragma once
// The box system module's window: the box found (a double click opens its container's window),
// "Run" to arm and disarm by hand, "Reset", "Enumerate", the firmware log file and the test
// step and error codes the module enters into the result shop. Modeless; main thread.

#include "acquisition-box/FenwickWindows.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XEditBrowseCtrl.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "acquisition-box/FenwickUiExport.h"

class CVyrSystemModule;

class FENWICKUI_EXPORT CVyrSystemDialog : public CDialog3d, public fenwick::SystemDialog {
public:
    static constexpr UINT kTemplateId = 1024;
    enum : int {
        IdReset = 1016,
        IdApply = 1019,
        IdBoxes = 1028,
        IdRun = 1029,
        IdFirmwareLog = 1034,
        IdMissingCode = 1048,
        IdFirmwareGroup = 1049,
        IdMissingGroup = 1050,
        IdOverflowCode = 1053,
        IdMode = 1061,
        IdMessagesGroup = 1062,
        IdOverflowGroup = 1063,
        IdModeLabel = 1064,
        IdDataFlowGroup = 1066,
        IdDataFlowCode = 1067,
        IdEnumerate = 1069,
        IdCheck = 1070
    };

    explicit CVyrSystemDialog(CVyrSystemModule& module);
    ~CVyrSystemDialog() override;

    void PopUp() override;
    bool Shown() const override { return m_shown; }
    void SetRun(bool run) override;
    void Close() override;

    CXListCtrl& Boxes() { return m_boxes; }
    CComboBoxX& Modes() { return m_modes; }
    CComboBoxX& MissingCodes() { return m_missing; }
    CComboBoxX& OverflowCodes() { return m_overflow; }
    CComboBoxX& DataFlowCodes() { return m_dataFlow; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnApply();
    void OnRun();
    void OnDoubleClick(int row);
    void FillModes();
    void FillCodes(CComboBoxX& combo, int code);

    CXListCtrl m_boxes;
    CXEditBrowseCtrl m_firmwareLog;
    CButton m_run;
    CComboBoxX m_modes;
    CComboBoxX m_missing;
    CComboBoxX m_overflow;
    CComboBoxX m_dataFlow;
    bool m_shown = false;
    int m_check = 1;
    CString m_firmwareLogPath;
    CVyrSystemModule& m_module;
};
