#pragma once
// The modeless settings window of a mirror module: both folders with the files the mask selects
// in each, every option of the mirror, and the "Perform now" button. A folder that loses the
// focus gets its trailing separator; "Move" greys and clears the two copy-only options; the step
// spin shows the name of the post-processing command of its step. Changes reach the module
// through CMirrorModule::OnDialogNotify. Main thread only.

#include "basic-modules/MirrorWindows.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/SmallControls.h"

#include "platform/ui/EditBrowse.h"

#include "basic-modules/StemwoodUiExport.h"

class STEMWOODUI_EXPORT CMirrorModuleDlg : public CDialog3d, public stemwood::MirrorDialog {
public:
    static constexpr UINT kTemplateId = 1002;
    enum : int {
        IdActive = 1003,
        IdCommandName = 1004,
        IdMask = 1005,
        IdNewerOnly = 1006,
        IdPerformNow = 1007,
        IdTriggerSource = 1009,
        IdSource = 1010,
        IdSourceFiles = 1012,
        IdDestinationFiles = 1013,
        IdDestination = 1015,
        IdCopy = 1016,
        IdApply = 1017,
        IdMove = 1018,
        IdAtStart = 1023,
        IdAtShutdown = 1024,
        IdDeleteObsolete = 1038,
        IdCommandStep = 1059,
        IdStepSpin = 1060,
        IdOwnThread = 1077,
        IdMaxSize = 1118,
        IdReportSizeError = 1198,
        IdErrorCode = 1199,
        IdDeleteOldest = 1200
    };
    static constexpr int kMaskLength = 77;

    CMirrorModuleDlg();
    ~CMirrorModuleDlg() override;

    int Open(CMirrorModule& module) override;
    void Refresh() override;
    bool IsOpen() const override { return m_open && GetSafeHwnd() != nullptr; }

    CListBoxX& SourceFiles() { return m_sourceFiles; }
    CListBoxX& DestinationFiles() { return m_destinationFiles; }
    CComboBoxX& ErrorCodes() { return m_errorCodes; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void RefreshFileLists();
    void FillFileList(CString const& folder, CListBox& list, bool source);
    void OnKillFocusFolder(bool source);
    void OnApply();
    void OnPerformNow();
    void OnCopyOrMove(bool move);
    void OnStepSpin(int delta);
    void OnModuleActive();
    void UpdateControlStates();
    void FillErrorCodeCombo();
    void Close();

    bool m_open = false;
    CMirrorModule* m_module = nullptr;
    CMFCEditBrowseCtrl m_sourceEdit;
    CMFCEditBrowseCtrl m_destinationEdit;
    CListBoxX m_sourceFiles;
    CListBoxX m_destinationFiles;
    CComboBoxX m_errorCodes;
    CString m_commandNameAtOpening;
    unsigned m_commandStepAtOpening = 0;
};
