#pragma once
// The report generator's settings dialog: its values are the module's settings record, taken
// over at Apply, OK, a click on the active box and a completed browse; Cancel closes without
// taking them. Modeless; the window goes on OK and Cancel, the object lives with its module.
// Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XEditBrowseCtrl.h"

#include "platform/ui/Controls.h"

#include "display-modules/PanoretUiExport.h"

class CJorvelReportGenerator;

class PANORETUI_EXPORT CJorvelReportGeneratorDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1017;
    enum : int {
        IdApply = 1031,
        IdActive = 1024,
        IdProject = 1045,
        IdProjectLabel = 1046,
        IdMacroLabel = 1047,
        IdMacros = 1048,
        IdSetup = 1050,
        IdStartNow = 1051,
        IdArchiveLabel = 1053,
        IdArchive = 1054,
        IdAutoPrint = 1055,
        IdLeaveOpen = 1056,
        IdDuringRemove = 1057,
        IdNoWave = 1058
    };

    explicit CJorvelReportGeneratorDlg(CJorvelReportGenerator& module);
    ~CJorvelReportGeneratorDlg() override;
    CJorvelReportGeneratorDlg(CJorvelReportGeneratorDlg const&) = delete;
    CJorvelReportGeneratorDlg& operator=(CJorvelReportGeneratorDlg const&) = delete;

    // To the front when open; otherwise marked open and displayed.
    void ShowDialog();
    // Marked closed; the window destroyed.
    void CloseDialog();
    void TakeValues();
    void ShowValues();
    bool Open() const { return IsWindow() != FALSE; }

    void OnApply();
    void OnStartNow();
    void OnBrowseCompleted(unsigned control);
    CComboBox& Macros() { return m_macros; }
    CXEditBrowseCtrl& ProjectControl() { return m_project; }
    CXEditBrowseCtrl& ArchiveControl() { return m_archive; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void EnableProjectControls();
    // The macro list's selected text; false without a selection.
    bool SelectedMacro(CString& text);

    CJorvelReportGenerator& m_module;
    CXEditBrowseCtrl m_project;
    CXEditBrowseCtrl m_archive;
    CComboBox m_macros;
};

namespace panoretui {
// The module's dialog object, null before its first showing.
PANORETUI_EXPORT CJorvelReportGeneratorDlg* ReportGeneratorDialog(CJorvelReportGenerator const& module);
}  // namespace panoretui
