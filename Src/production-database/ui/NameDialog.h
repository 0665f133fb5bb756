#pragma once
// The small modal dialog that asks for a name (dialog 3005), with a prompt above the field.
// Main thread.

#include "production-database/ui/HolletUiExport.h"

#include "platform/ui/Dialog.h"

class HOLLETUI_EXPORT CNameDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 3005;
    enum : int {
        IdPrompt = 3028,
        IdName = 3029
    };

    CNameDialog(const CString& initialName, CWnd* parent);
    ~CNameDialog() override;

    const CString& Name() const { return m_name; }
    const CString& Prompt() const { return m_prompt; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_prompt;
    CString m_name;
};
