#pragma once
// The command centre's operator window: who may drive the test run (the test stand, the operator
// or both, never neither; at user level 0 always the stand), the inserted object and the running
// measurement, and the test steps of the inserted type. In manual operation the operator inserts
// and removes an object of a chosen type, chooses the step and starts and stops the measurement;
// every action goes to the centre with this window as sender. While a wave playback blocks the
// stand's commands the stand's controls are disabled. Main thread.

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XTreeCtrl.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/MFCButton.h"

#include "Dunmere/QtParamInstance.h"

#include "command-centre/PluvetUiExport.h"

class CCommandCenter;

class PLUVETUI_EXPORT CCommandCenterManualControl : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 183;
    // The refresh the window posts itself (WM_USER + 77), the hint as parameter.
    static constexpr UINT kRefreshMessage = 0x0400 + 77;
    // Button images: normal, checked, checked while a playback blocks the stand, test stand
    // normal, measuring checked.
    static constexpr UINT kNormalBitmap = 177;
    static constexpr UINT kCheckedBitmap = 180;
    static constexpr UINT kBlockedBitmap = 221;
    static constexpr UINT kStandBitmap = 194;
    static constexpr UINT kMeasuringBitmap = 179;
    // Item texts are cut to this length.
    static constexpr int kItemTextLimit = 98;
    enum : int {
        IdControlledBy = 1195,
        IdTestStand = 1169,
        IdManual = 1170,
        IdVerbose = 1206,
        IdSmallDisplay = 1020,
        IdTypeGroup = 1194,
        IdType = 1004,
        IdInserted = 1005,
        IdMeasuring = 1007,
        IdStepGroup = 1193,
        IdSteps = 1006
    };

    explicit CCommandCenterManualControl(CCommandCenter& centre);
    ~CCommandCenterManualControl() override;

    // Shows the window modeless, or brings it to the front.
    bool Show();
    void Close();
    bool Shown() const { return m_shown && IsWindow(); }
    // The centre's flags into the check values; the window refreshes itself with the hint.
    void Refresh(int hint);
    bool PlaybackBlocks() const { return m_playbackBlocks; }
    // The text an item of the step tree gets for a step (without the current-step mark).
    CString StepText(int mode) const;
    // The tooltip of the switch to the small display while the window is open.
    CString SmallDisplayTooltip() const { return m_smallButton.GetTooltip(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }

private:
    void OnTestStandChange();
    void OnManualChange();
    void OnInsertedClicked();
    void OnMeasuringClicked();
    void OnTypeDropDown();
    void OnRefreshMessage(int hint);
    void UpdateControls();
    void RebuildTree();
    void MarkCurrentStep();
    void WriteControlMode();
    void SetButtonImage(int id, CBitmap& image);

    CCommandCenter& m_centre;
    bool m_shown = false;
    bool m_playbackBlocks = false;
    CQtParamInstance m_instance;
    CXTreeCtrl m_tree;
    CComboBoxX m_types;
    CMFCButton m_smallButton;
    CBitmap m_normalImage;
    CBitmap m_checkedImage;
    CBitmap m_blockedImage;
    CBitmap m_standImage;
    CBitmap m_measuringImage;
    int m_measuring = 0;
    int m_inserted = 0;
    int m_manual = 0;
    int m_testStand = 1;
    int m_verbose = 0;
};

// The centre's windows, once made (for tests): null before the centre first showed one.
class CCommandCenterSettingsWnd;
class CMeasureCourseDisplay;
PLUVETUI_EXPORT CCommandCenterSettingsWnd* CentreSettingsWindow(CCommandCenter& centre);
PLUVETUI_EXPORT CCommandCenterManualControl* CentreManualControl(CCommandCenter& centre);
PLUVETUI_EXPORT CMeasureCourseDisplay* CentreCourseDisplay(CCommandCenter& centre);
