#pragma once
// Dialog modules. A module dialog (CModuleDialog) is a resizable dialog that belongs to a module,
// follows the module life cycle and remembers in the preference sea whether it was open. The
// generic dialog module (CDialogModule) places such a dialog in the module tree: it creates the
// dialog class named by the configuration ("<name>.Dialog", or "<class>=<instance>" as module
// name), owns it and forwards the tree window's requests to it. Main thread only.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "Bellcove/ResourceSea.h"
#include "module-framework/NodaraUiExport.h"

class NODARAUI_EXPORT CModuleDialog : public CDialog3d, public CCommandDispatcherClient, public CBranch {
    DECLARE_DYNCREATE(CModuleDialog)
public:
    // The framework's empty dialog.
    static constexpr UINT kEmptyTemplateId = 129;

    CModuleDialog();
    CModuleDialog(AFX_EXTENSION_MODULE resources, unsigned int templateId, CWnd* parent, bool setTitle);
    ~CModuleDialog() override;

    virtual void Create(CModule* module);
    virtual void PostCreate() {}
    virtual void OpenDialog() { DisplayDialog(); }
    virtual void OnSpecialCreate() {}
    virtual void OnSpecialPostCreate() {}
    virtual void OnSpecialIdle() {}
    virtual void OnSpecialFileSave() {}
    virtual void OnSpecialShutdown() {}
    virtual void OnPrefsChange(bool restore);
    virtual void OnUserIfCommand(int) {}
    virtual void OnUpdateUserIfCommand(int, CCmdUI*) {}
    virtual void OnUpdateUserInterface(int, CObject*) {}
    virtual int BuildContextMenu(CMenu*) { return 0; }
    virtual void ProcessContextMenu(int) {}

    // When open: to the top, 1. Otherwise shown modeless; the open flag follows the result.
    int DisplayDialog() override;
    int DisplayDialog(AFX_EXTENSION_MODULE resources, unsigned int templateId);
    // 2 at once when open.
    INT_PTR DoModal() override;
    void CloseWindow();
    BOOL UpdateData(int saveAndValidate);

    CCommandDispatcher* CommandDispatcher() const;
    int MinUserLevel() const;
    void SetMinUserLevel(int level);
    CString const& UserIfNameNL() const;
    bool IsOpen() const { return m_open && IsWindow(); }
    bool IsModal() const { return m_modal; }
    CModule* Module() const { return m_module; }

    CModuleList& SubModules() override;
    CModuleList const& SubModules() const override;
    CString const& UserIfName() const override;
    CString const& Name() const override;
    CObject* Base() override { return this; }

protected:
    void OnOK() override { CloseWindow(); }
    void OnCancel() override { CloseWindow(); }
    bool LookupDisplayState(lookup::mode mode);

    CString m_displayStateKey;

private:
    long OnSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    long OnPrefsChangePrivate(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    CModule* m_module = nullptr;
    bool m_open = false;
    bool m_modal = false;
    bool m_setTitle;
};

class NODARAUI_EXPORT CDialogModule : public CModule {
    DECLARE_DYNCREATE(CDialogModule)
public:
    CDialogModule();
    ~CDialogModule() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    CString const& InfoText() const override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;
    void OnUpdateUserInterface(int command, CObject* object) override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;

    CModuleDialog* Dialog() const { return m_dialog; }

private:
    CModuleDialog* m_dialog = nullptr;
    mutable CString m_infoText;
};
