#pragma once
// The fixed replies' window: the commands with their replies, the test-step replacements and
// the fixed type name.

#include "command-centre/dialects/DummyCommandsDialect.h"
#include "command-centre/ui/DialectWnd.h"

#include "command-centre/PluvetUiExport.h"

#include <memory>

class CListCtrl;

class PLUVETUI_EXPORT CVyrDecoderPluginDummyCmdDlg : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 222;
    enum : int {
        IdReplies = 1298,
        IdReplaceType = 1169,
        IdFixedType = 1252,
        IdSteps = 1299
    };

    explicit CVyrDecoderPluginDummyCmdDlg(CVyrDecoderPluginDummyCommands& plugin);
    ~CVyrDecoderPluginDummyCmdDlg() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    CVyrDecoderPluginDummyCommands& m_plugin;
    std::unique_ptr<CListCtrl> m_replies;
    std::unique_ptr<CListCtrl> m_steps;
};
