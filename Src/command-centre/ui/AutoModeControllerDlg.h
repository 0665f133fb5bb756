#pragma once
// The automatic mode controller's window: its step list with the buttons that move, add and
// delete steps and set the time-stamp step, its nine options, and "Cancel test run" during a
// run. Editing is closed during a test run and for a sequence from the parameter database.
// Modeless. Main thread.

#include "command-centre/sequencing/AutoModeController.h"

#include "command-centre/ui/PluvetModelessWnd.h"

#include "dialog-toolkit/ui/XListCtrl.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MFCMenuButton.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolTip.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CAutoModeControllerDlg : public CPluvetModelessWnd {
public:
    static constexpr UINT kTemplateId = 203;
    // The add box's entries beyond the modes: a mode id + 100, or these.
    static constexpr int kAddPause = 99;
    static constexpr int kAddWavePause = 98;
    static constexpr int kLoadTypeHint = 7;
    // The add button's menu, the step list's images and the buttons' bitmaps.
    static constexpr UINT kAddMenu = 237;
    static constexpr UINT kStepImages = 213;
    static constexpr UINT kUpBitmap = 205;
    static constexpr UINT kDownBitmap = 204;
    static constexpr UINT kAddBitmap = 233;
    static constexpr UINT kDeleteBitmap = 232;
    static constexpr UINT kTimestampBitmap = 212;
    static constexpr UINT kCancelRunBitmap = 193;
    // The first row's background for a sequence from the parameter database.
    static constexpr COLORREF kDatabaseRowColour = 0xF0DCDC;
    enum : int {
        IdActive = 1231,
        IdCancelRun = 1222,
        IdSequenceGroup = 1225,
        IdSteps = 1226,
        IdUp = 1227,
        IdDown = 1228,
        IdAdd = 1238,
        IdDelete = 1239,
        IdTimestamp = 1237,
        IdOptionsGroup = 1229,
        IdStartAfterInsert = 1273,
        IdPauseOn = 1232,
        IdPause = 1233,
        IdPauseUnit = 1234,
        IdImmediate = 1169,
        IdAutoRemove = 1272,
        IdConfirmRemove = 1230,
        IdAutoInsert = 1270,
        IdInsertDelay = 1235,
        IdInsertUnit = 1236,
        IdNote = 1224,
        IdApply = 1218
    };

    explicit CAutoModeControllerDlg(CAutoModeController& controller);
    void Close();
    // The step list again (the selected step stays selected) and the controls' states.
    void Refill();
    // The add menu: the modes of the loaded type, or only the hint without one.
    void BuildAddMenu();
    // The step list's rows as shown (the Mode column).
    std::vector<CString> Rows() const;
    CXListCtrl& StepList() { return m_list; }
    CMFCMenuButton& AddButton() { return m_addButton; }
    const CToolTipCtrl& Tooltips() const { return m_tips; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void TakeValues();
    void ShowOptions();
    void UpdateControls();
    void LayOut();
    size_t SelectedStep() const;

    CAutoModeController& m_controller;
    size_t m_selected = CAutoModeController::kNone;
    CXListCtrl m_list;
    CMFCButton m_upButton, m_downButton, m_deleteButton, m_timestampButton, m_cancelRunButton;
    CMFCMenuButton m_addButton;
    CToolTipCtrl m_tips;
    CImageList m_images;
    CMenu m_menu;
    bool m_refilling = false;
};

// The window made for a controller, open or not; null when none was made.
PLUVETUI_EXPORT CAutoModeControllerDlg* AutoModeWindow(CAutoModeController& controller);
