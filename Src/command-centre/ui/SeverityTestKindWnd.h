#pragma once
// The test kinds by severity (216): the threshold, the kind of each severity class and the
// last test's result.

#include "command-centre/ui/PluginWnd.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "command-centre/PluvetUiExport.h"

#include <map>

class CCommandCenterPluginSeverityTestKind;

class PLUVETUI_EXPORT CSeverityTestKindWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 216;
    enum : int {
        IdThreshold = 1280,
        IdSystemError = 1281,
        IdList = 1278,
        IdLastSeverity = 1252,
        IdLastKind = 1253,
        IdApply = 1218
    };
    explicit CSeverityTestKindWnd(CCommandCenterPluginSeverityTestKind& plugin);
    // The texts of the last test.
    void Refresh() override;
    CXListCtrl& List() { return m_list; }
    // The background of a test kind's cell.
    static COLORREF KindColour(int kind);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Close(); }

private:
    void Apply();
    void Recolour(int row);

    CCommandCenterPluginSeverityTestKind& m_plugin;
    CXListCtrl m_list;
    std::map<int, CString> m_kinds;
};
