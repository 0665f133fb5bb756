#pragma once
// The window of the values by name: the names the database defines, and the output's precision.

#include "command-centre/dialects/GetValuesDialect.h"
#include "command-centre/ui/DialectWnd.h"

#include "command-centre/PluvetUiExport.h"

#include <memory>

class CListCtrl;

class PLUVETUI_EXPORT CVyrDecoderPluginGetValuesDlg : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 218;
    enum : int {
        IdNames = 1254,
        IdPrecision = 1252,
        IdSpin = 1286,
        IdApply = 1218,
        IdOptions = 1285,
        IdPrecisionLabel = 1284
    };

    explicit CVyrDecoderPluginGetValuesDlg(CVyrDecoderPluginGetValues& plugin);
    ~CVyrDecoderPluginGetValuesDlg() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void TakePrecision();
    CVyrDecoderPluginGetValues& m_plugin;
    std::unique_ptr<CListCtrl> m_list;
};
