#pragma once
// The last gear shift (195): its two parts, and whether they are sent as separate results.

#include "command-centre/ui/PluginWnd.h"

#include "command-centre/PluvetUiExport.h"

class CCommandCenterPluginSgwEgw;

class PLUVETUI_EXPORT CSgwEgwPluginWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 195;
    enum : int {
        IdOutName = 1251,
        IdOutParameter = 1250,
        IdInName = 1252,
        IdInParameter = 1253,
        IdSeparate = 1169
    };
    explicit CSgwEgwPluginWnd(CCommandCenterPluginSgwEgw& plugin);
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    CCommandCenterPluginSgwEgw& m_plugin;
};
