#pragma once
// External errors by hand: five error codes to send or clear, with optional measured values.

#include "command-centre/dialects/ExtErrorDialect.h"
#include "command-centre/ui/DialectWnd.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CVyrDecoderPluginExtErrorDlg : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 244;
    static constexpr int kComboIds[5] = {1336, 1339, 1342, 1345, 1348};
    static constexpr int kSendIds[5] = {1337, 1340, 1343, 1346, 1349};
    static constexpr int kClearIds[5] = {1222, 1223, 1224, 1225, 1226};
    enum : int {
        IdUseValues = 1169,
        IdValue = 1252,
        IdLimit = 1253,
        IdPosition = 1254
    };

    explicit CVyrDecoderPluginExtErrorDlg(CVyrDecoderPluginExtError& plugin);
    bool DefaultEntryPresent() const { return m_defaultEntry; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int SelectedCode(int row);
    void SendRow(int row, bool clear);
    void Enable();
    CVyrDecoderPluginExtError& m_plugin;
    bool m_defaultEntry = false;
    // The check box and the three values, kept while the window is closed and shown again when
    // it opens; a send and OK take them from the controls.
    int m_useValues = 0;
    float m_value = 0.0f;
    float m_limit = 0.0f;
    float m_position = 0.0f;
};
