#pragma once
// The storage schemes' window: the active scheme, the standard one, automatic samples and the
// archive's label.

#include "command-centre/dialects/StorageSchemeDialect.h"
#include "command-centre/ui/DialectWnd.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CVyrDecoderPluginSpeicherStrategieDlg : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 225;
    enum : int {
        IdName = 1255,
        IdDecimal = 1252,
        IdHex = 1253,
        IdBinary = 1254,
        IdStandardChoice = 1317,
        IdStandardNumber = 1318,
        IdAutomatic = 1169,
        IdInterval = 1250,
        IdCountdown = 1251,
        IdNormal = 1310,
        IdSample = 1311,
        IdLabelling = 1322,
        IdLabel = 1323,
        IdApply = 1218
    };

    explicit CVyrDecoderPluginSpeicherStrategieDlg(CVyrDecoderPluginSpeicherStrategie& plugin);
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void Apply();
    CVyrDecoderPluginSpeicherStrategie& m_plugin;
};
