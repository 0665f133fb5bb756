#pragma once
// The settings window of the storage module: whether archives are written, the archive folder,
// the folder's size limit with its error report and clean-up, the verbose switch and the
// composition of the archive name beside the parts of the last built name. Modeless; main
// thread only.

#include "archive/StorageDialogDaten.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/EditBrowse.h"
#include "platform/ui/ToolTip.h"

#include "archive/CairnelUiExport.h"

class CStorageModule;

class CAIRNELUI_EXPORT CStorageDialog3 : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 166;
    static constexpr UINT kVerboseIcon = 159;
    enum : UINT {
        IdActive = 1003,
        IdOptions = 1130,
        IdFolder = 1011,
        IdMaxSize = 1118,
        IdReport = 1198,
        IdErrorCode = 1199,
        IdDeleteOldest = 1200,
        IdVerbose = 1069,
        IdApply = 1017,
        IdBaseNameEdit = 1062
    };
    // Check box and text of each name part, in the order of CStorageDialogDaten::Part.
    static constexpr UINT kPartChecks[CStorageDialogDaten::Parts] = {1010, 1105, 1107, 1101, 1093, 1094, 1103, 1211};
    static constexpr UINT kPartTexts[CStorageDialogDaten::Parts] = {1062, 1106, 1108, 1102, 1098, 1033, 1104, 1210};

    explicit CStorageDialog3(CStorageModule& module);
    ~CStorageDialog3() override;

    // Refreshed from the module, then displayed or brought to the front.
    void Show();
    // Takes the module's data; updates the controls while displayed.
    void Refresh();
    CStorageDialogDaten const& Daten() const { return m_data; }
    CToolTipCtrl const& ToolTip() const { return m_tip; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // False when a control holds a value that cannot be read; nothing is applied then.
    bool Apply();
    void EnableControls();
    void ShowData();

    CStorageModule& m_module;
    CStorageDialogDaten m_data;
    CToolTipCtrl m_tip;
    CMFCEditBrowseCtrl m_folder;
    CComboBoxX m_errorCodes;
    HICON m_verboseIcon = nullptr;
};
