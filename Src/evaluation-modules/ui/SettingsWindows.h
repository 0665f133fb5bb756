#pragma once
// The settings windows of the outlier removal (dialog 1009: the limits and the error code of the
// end-of-step report) and of the modulation module (dialog 1003 "Modulation": "Remove DC",
// "Filter operation", the low-pass cut-off with its unit). A field that is no number is refused
// with the standard message and the state keeps its values. Modeless, main thread only.

#include "evaluation-modules/DetoxModule.h"
#include "evaluation-modules/Modulation.h"

#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "dialog-toolkit/ui/ComboBoxX.h"

#include "evaluation-modules/OstrelUiExport.h"

class OSTRELUI_EXPORT CDetoxModuleDlgWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 1009;
    enum : int {
        IdMaxCrest = 1103,
        IdMaxRms = 1104,
        IdMinRms = 1114,
        IdMaxRejects = 1115,
        IdMessage = 1116,
        IdMinRmsLabel = 1117,
        IdMaxCrestLabel = 1118,
        IdMaxRmsLabel = 1119,
        IdMaxRejectsLabel = 1120,
        IdMessageLabel = 1121
    };
    explicit CDetoxModuleDlgWindow(CDetoxModuleDlg& state);
    CComboBoxX& MessageControl() { return m_message; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    CString StateTitle() const override { return m_state.Title(); }
    // The state's settings and message choices into the controls.
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override;
    void StateOk() override {}
    void StateCancel() override { m_state.Close(); }

private:
    CDetoxModuleDlg& m_state;
    CComboBoxX m_message;
    Detox::SSettings m_values;
    // False when the last ReadControls refused a field.
    bool m_read = false;
};

class OSTRELUI_EXPORT CModulationDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 1003;
    enum : int {
        IdCutOff = 1044,
        IdRemoveDc = 1047,
        IdFilterOperation = 1048,
        IdCutOffLabel = 1049,
        IdUnit = 1050
    };
    explicit CModulationDialogWindow(CModulationDialog& state);
    // The state's unit text into its field.
    void RefreshUnit();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    CString StateTitle() const override { return m_state.Title(); }
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override;
    void StateOk() override {}
    void StateCancel() override { m_state.Close(); }

private:
    CModulationDialog& m_state;
    SModulationSettings m_values;
    bool m_read = false;
};
