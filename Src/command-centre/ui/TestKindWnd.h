#pragma once
// The test kinds by command text (215): the default kind and the kind of each text.

#include "command-centre/ui/PluginWnd.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "command-centre/PluvetUiExport.h"

#include <map>

class CCommandCenterPluginTestKindSelector;

class PLUVETUI_EXPORT CTestKindWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 215;
    enum : int {
        IdDefault = 1277,
        IdList = 1278,
        IdApply = 1218,
        IdHelp = 1358
    };
    explicit CTestKindWnd(CCommandCenterPluginTestKindSelector& plugin);
    void Refresh() override;
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void Apply();

    CCommandCenterPluginTestKindSelector& m_plugin;
    CXListCtrl m_list;
    std::map<int, CString> m_kinds;
};
