#pragma once
// A diagnostic module for any place in the module tree: its modeless dialog sets the trace level
// of the tree's command dispatcher, prints the command table and sends any command by hand.

#include "module-framework/Module.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "module-framework/NodaraUiExport.h"

class CCommandDispatcher;

class NODARAUI_EXPORT CCommandViewerDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 149;
    enum : int {
        IdLevelNothing = 1009,
        IdLevelCommands = 1010,
        IdLevelClients = 1011,
        IdPrintAll = 1008,
        IdCommand = 1038,
        IdNumber = 1039,
        IdText = 1040,
        IdSend = 1036
    };

    explicit CCommandViewerDialog(CWnd* parent = nullptr);
    ~CCommandViewerDialog() override;

    void SetDispatcher(CCommandDispatcher* dispatcher) { m_dispatcher = dispatcher; }
    // Opens the window, or refreshes its controls when it is open.
    void Show();
    bool IsDialogOpen() const { return m_open && IsWindow(); }
    int TraceLevel() const { return m_traceLevel; }
    // The send button's action.
    void Send();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Close();

    bool m_open = false;
    CCommandDispatcher* m_dispatcher = nullptr;
    int m_traceLevel = -1;
};

class NODARAUI_EXPORT CCommandViewerModule : public CModule {
    DECLARE_DYNCREATE(CCommandViewerModule)
public:
    CCommandViewerModule();
    ~CCommandViewerModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    long HelpId() override { return 149; }
    CCommandViewerDialog& Dialog() { return *m_dialog; }

private:
    CCommandViewerDialog* m_dialog;
};
