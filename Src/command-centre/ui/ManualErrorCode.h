#pragma once
// CManualErrorCode lets the operator enter an error code by hand: "Send" hands the code field's
// text, unchanged, to the command centre as an external error (flow-control code 25). A dialog
// module, opened by the dispatcher command "DefectReportManualInput" (number 0 modeless, any
// other modal) or from the module tree; every user level may use it. Main thread.

#include "module-framework/DialogModule.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CManualErrorCode : public CModuleDialog {
    DECLARE_DYNCREATE(CManualErrorCode)
public:
    static constexpr UINT kTemplateId = 209;
    enum : int {
        IdCode = 1252,
        IdSend = 1253
    };

    CManualErrorCode();

    void Create(CModule* module) override;
    long OnManualInput(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    CString const& Code() const { return m_code; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

private:
    void Send();

    CString m_code;
};
