#pragma once
// The keyword protocol's window: its options as check boxes, its last command and reply.

#include "command-centre/dialects/TervanDialect.h"
#include "command-centre/ui/DialectWnd.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CVyrDecoderPluginTervanDlg : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 196;
    enum : int {
        IdCommand = 1028,
        IdReply = 1029
    };
    static constexpr int kOptionIds[CVyrDecoderPluginTervan::kOptions] = {1169, 1205, 1220, 1275};

    explicit CVyrDecoderPluginTervanDlg(CVyrDecoderPluginTervan& plugin);
    // The check boxes into the options, the last command and reply shown.
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void TakeOptions();
    CVyrDecoderPluginTervan& m_plugin;
};
