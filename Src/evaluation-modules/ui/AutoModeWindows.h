#pragma once
// The automatic mode activator's settings dialog 1001: the dimensions' list with a signal combo
// and a split box in each row, the dwell and look-ahead times with their up-down steps, the
// hysteresis, the default gear, the gear from the speed ratio, the milestones. A test object in
// place locks what it must not change. Modeless, main thread only.

#include "evaluation-modules/AutoModeDialogs.h"

#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "Dunmere/ui/ClavisCtrl.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include <array>
#include <map>

#include "evaluation-modules/OstrelUiExport.h"

class OSTRELUI_EXPORT CAutoModeSettingsDlgWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 1001;
    enum : int {
        IdList = 1017,
        IdUp = 1018,
        IdDown = 1020,
        IdAdd = 1021,
        IdRemove = 1022,
        IdGearFromRatio = 1025,
        IdSpeedA = 1027,
        IdSpeedB = 1028,
        IdDwell = 1029,
        IdRotorA = 1031,
        IdDefaultGear = 1032,
        IdSetGear = 1033,
        IdRotorB = 1034,
        IdTolerance = 1035,
        IdDwellSpin = 1038,
        IdLookAhead = 1039,
        IdLookAheadSpin = 1040,
        IdHysteresis = 1045,
        IdMilestones = 1169,
        IdMinutes = 1215,
        IdNow = 1216,
        IdOnlyInSteps = 1219
    };
    explicit CAutoModeSettingsDlgWindow(CAutoModeSettingsDlg& state);
    CXListCtrl& List() { return m_list; }
    CClavisComboBox& Combo(int id);
    // The controls enabled as the lock and the two check boxes say.
    void EnableControls();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    bool OnButton(int id) override;
    void OnOK() override;
    CString StateTitle() const override;
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override;
    void StateOk() override { m_state.Close(); }
    void StateCancel() override { m_state.Close(); }

private:
    void FillList();
    // The row's cells from the state's dimension in that slot.
    void ShowRow(int row, unsigned slot);
    void OnCellEdited(int row, int column);
    bool ApplyEdits();
    void Spin(int edit, int delta);

    CAutoModeSettingsDlg& m_state;
    CXListCtrl m_list;
    CClavisComboBox m_defaultGear;
    std::array<CClavisComboBox, 4> m_sources;  // speed A, speed B, rotor A, rotor B
    std::map<int, CString> m_signals;
    CAutoModeSettingsDlg::Edits m_edits;
};
