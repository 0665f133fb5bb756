#pragma once
// The retype dialect's settings and table (211).

#include "command-centre/ui/PluginWnd.h"

#include "command-centre/PluvetUiExport.h"

class CVyrDecoderPluginRetype;

class PLUVETUI_EXPORT CRetypeWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 211;
    enum : int {
        IdBaseType = 1253,
        IdType = 1252,
        IdTable = 1254,
        IdReply = 1262,
        IdDismiss = 1169,
        IdOldArchive = 1258,
        IdResultText = 1250,
        IdInfoName = 1260,
        IdChangeSerial = 1265,
        IdPositionLabel = 1266,
        IdPosition = 1268,
        IdCountsFrom = 1269,
        IdOverwrite = 1267,
        IdApply = 1218,
        IdRefresh = 1264
    };
    explicit CRetypeWnd(CVyrDecoderPluginRetype& dialect);
    // Also empties the last reply.
    void Refresh() override;
    void ReplyChanged() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void TakeAndWrite();
    void EnablePosition();

    CVyrDecoderPluginRetype& m_dialect;
};
