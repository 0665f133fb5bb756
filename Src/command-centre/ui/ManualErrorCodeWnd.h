#pragma once
// The error code by hand (209): a code sent as typed, the window staying open.

#include "command-centre/ui/PluginWnd.h"

#include "command-centre/PluvetUiExport.h"

class CManualErrorCode;

class PLUVETUI_EXPORT CManualErrorCodeWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 209;
    enum : int {
        IdCode = 1252,
        IdSend = 1253
    };
    explicit CManualErrorCodeWnd(CManualErrorCode& module);
    INT_PTR DoModal() override;
    bool Modal() const { return m_modal; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Closes; the field keeps its text for the next opening.
    void OnCancel() override;
    void OnOK() override {}

private:
    CManualErrorCode& m_module;
    bool m_modal = false;
};
