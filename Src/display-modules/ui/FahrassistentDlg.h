#pragma once
// The driving assistant: a module dialog (placed in the tree by the dialog module under the class
// names "CFahrassistentDlg" and "CFahrassistent") that keeps a table of driving profiles and
// answers its control-value indicator sub-module ("CFueGroeAnzeiger") with the control value and
// the scale, marks and limits of the current profile, which it reads from the application sea at
// every insert and every query. The two meet only through the indicator's two named commands.
// Main thread only.

#include "display-modules/driving/DrivingProfiles.h"

#include "module-framework/ui/DialogModule.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "Dunmere/ui/ClavisCtrl.h"

#include "display-modules/PanoretUiExport.h"

class CModule;

class PANORETUI_EXPORT CFahrassistentDlg : public CModuleDialog {
    DECLARE_DYNCREATE(CFahrassistentDlg)
public:
    static constexpr UINT kTemplateId = 1009;
    enum : int {
        IdIntro = 1027,
        IdControlLabel = 1028,
        IdControlValues = 1121,
        IdProfilesLabel = 1030,
        IdProfiles = 1086,
        IdListNameLabel = 1033,
        IdListName = 1032,
        IdApply = 1031
    };

    CFahrassistentDlg();
    ~CFahrassistentDlg() override;
    CFahrassistentDlg(CFahrassistentDlg const&) = delete;
    CFahrassistentDlg& operator=(CFahrassistentDlg const&) = delete;

    void Create(CModule* module) override;
    void OpenDialog() override;
    void OnSpecialCreate() override;
    void OnSpecialFileSave() override;

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnCallSettingsDialog(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnQuerySettings(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // Mode 1 reads, 2 writes "-AppSigId" and "-FahrstufenName".
    void LookupSettings(int mode);
    void ReadProfileList();
    void WriteProfileList();
    void FillProfileView();
    void MarkCurrentProfile();
    void OnProfileEditEnd(int row, int column);
    void OnProfileRadioClicked(int row, int column);
    void OnApply();

    CModule* Indicator() const { return m_indicator; }
    panoret::DrivingProfiles const& Profiles() const { return m_profiles; }
    int ControlValueId() const { return m_controlValueId; }
    void SetControlValueId(int id) { m_controlValueId = id; }
    CString const& ListName() const { return m_listName; }
    void SetListName(CString const& name) { m_listName = name; }
    CString const& CurrentProfile() const { return m_currentProfile; }
    int CurrentRow() const { return m_currentRow; }
    CXListCtrl& ProfileView() { return m_view; }
    CClavisComboBox& ControlValues() { return m_controlValues; }
    CString Key(wchar_t const* suffix) const { return Name() + suffix; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    // The current profile from the application sea entry named by the list name.
    void ReadCurrentProfile();
    // Takes the list name the dialog gave (`before` the one in use): a refused name is reported and
    // put back; another has its list and current profile read. Whether the list name changed.
    bool AdoptListName(CString const& before);
    void NotifyIndicator();
    void FitColumns();

    CModule* m_indicator = nullptr;
    panoret::DrivingProfiles m_profiles;
    CXListCtrl m_view;
    CClavisComboBox m_controlValues;
    int m_controlValueId = -1;
    CString m_listName{panoret::DrivingProfiles::kDefaultListName};
    CString m_currentProfile;
    int m_currentRow = -1;
};
