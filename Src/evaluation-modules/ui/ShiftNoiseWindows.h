#pragma once
// The shift-noise module's dialog 1008 (the sensors to take, the low-pass time constant with its
// up-down control, the result key whose channel can be edited, the latest results) and the
// automatic mode activator's status dialog 1000 (test step, gear, ratio, dwell time, one row per
// dimension, the progress toward the next milestone). Modeless, main thread only.

#include "evaluation-modules/AutoModeDialogs.h"
#include "evaluation-modules/ShiftNoiseDialog.h"

#include "evaluation-modules/ui/CheckedDialogWindow.h"

#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "dialog-toolkit/ui/IdNameMultiselect.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/ProgressCtrl.h"

#include "evaluation-modules/OstrelUiExport.h"

class OSTRELUI_EXPORT CSchaltgeraeuschMessungDlgWindow : public ostrelui::CheckedDialogWindow {
public:
    static constexpr UINT kTemplateId = 1008;
    enum : int {
        IdText = 1104,
        IdSourcesLabel = 1105,
        IdKeyLabel = 1106,
        IdResultsLabel = 1108,
        IdTimeLabel = 1111,
        IdTime = 1112,
        IdSpin = 1113,
        IdSources = 1088,
        IdKey = 1053,
        IdResults = 1107
    };
    explicit CSchaltgeraeuschMessungDlgWindow(CSchaltgeraeuschMessungDlg& state);
    CIdNameMultiselectCtrl& SourcesControl() { return m_sources; }
    CQuinterCtrl& KeyControl() { return m_key; }
    CXListCtrl& Results() { return m_results; }
    // The sensors, the key and the rows from the state.
    void RefreshContent();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnSize(UINT type, int cx, int cy);
    CString StateTitle() const override { return m_state.title; }
    void Refresh() override;
    void TakeControls() override;
    void ApplyState() override { m_state.Apply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.Close(); }
    DECLARE_MESSAGE_MAP()

private:
    void FitColumns();
    CSchaltgeraeuschMessungDlg& m_state;
    CIdNameMultiselectCtrl m_sources;
    CQuinterCtrl m_key;
    CXListCtrl m_results;
    UINT m_timeConstant = 0;
};

class OSTRELUI_EXPORT CAutoModeActivatorDlgWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 1000;
    enum : int {
        IdStep = 1006,
        IdGear = 1008,
        IdRatio = 1010,
        IdDwell = 1013,
        IdList = 1014,
        IdProgressLabel = 1218,
        IdProgress = 1217,
        IdSettings = 2099
    };
    explicit CAutoModeActivatorDlgWindow(CAutoModeActivatorDlg& state);
    // The fields, the rows and the progress from the module's present state.
    void Update() { Refresh(); }
    CXListCtrl& List() { return m_list; }
    CProgressCtrl& Progress() { return m_progress; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    CString StateTitle() const override { return m_state.title; }
    void Refresh() override;
    void StateApply() override {}
    void StateOk() override { m_state.Close(); }
    void StateCancel() override { m_state.Close(); }

private:
    CAutoModeActivatorDlg& m_state;
    CXListCtrl m_list;
    CProgressCtrl m_progress;
};
