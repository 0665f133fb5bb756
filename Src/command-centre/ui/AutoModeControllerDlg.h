#pragma once
// The automatic mode controller's window: its step list with the buttons that move, add and
// delete steps and set the time-stamp step, its nine options, and "Cancel test run" during a
// run. Editing is closed during a test run and for a sequence from the parameter database.
// Modeless. Main thread.

#include "command-centre/sequencing/AutoModeController.h"

#include "command-centre/ui/PluvetModelessWnd.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CAutoModeControllerDlg : public CPluvetModelessWnd {
public:
    static constexpr UINT kTemplateId = 203;
    // The add box's entries beyond the modes: a mode id + 100, or these.
    static constexpr int kAddPause = 99;
    static constexpr int kAddWavePause = 98;
    static constexpr int kLoadTypeHint = 7;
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
    // The add box: the modes of the loaded type, or only the hint without one.
    void BuildAddList();
    // The step list's rows as shown.
    std::vector<CString> Rows() const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void TakeValues();
    void ShowOptions();
    void UpdateControls();
    size_t SelectedStep() const;

    CAutoModeController& m_controller;
    size_t m_selected = CAutoModeController::kNone;
};

// The window made for a controller, open or not; null when none was made.
PLUVETUI_EXPORT CAutoModeControllerDlg* AutoModeWindow(CAutoModeController& controller);
