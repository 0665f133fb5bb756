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
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The typed precision to the plug-in; false, with a prompt, when the field holds no number.
    bool TakePrecision();
    CVyrDecoderPluginGetValues& m_plugin;
    std::unique_ptr<CListCtrl> m_list;
    int m_precision = 0;
};
