#pragma once
// CManualErrorCode lets the operator enter an error code by hand: "Send" hands the code, unchanged,
// to the command centre as an external error (flow-control code 25). Its window opens from the
// module tree or by the dispatcher command "DefectReportManualInput" (number 0 modeless, any other
// modal); every user level may use it. Main thread; the window is in PluvetUi.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

class PLUVETENGINE_EXPORT CManualErrorCode : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CManualErrorCode)
public:
    ~CManualErrorCode() override;
    void Create(CString const& name, CModule* parent) override;
    // The window, modeless; an open one comes to the front.
    void OnPopupDialog() override;
    long OnManualInput(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // Keeps the code for the next opening and sends it.
    void Send(CString const& code);
    CString const& Code() const { return m_code; }
    void SetCode(CString const& code) { m_code = code; }

private:
    CString m_code;
};
