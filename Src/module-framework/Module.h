#pragma once
// CModule, the base of everything in the module tree: a name, two display names, an icon, a
// minimum user level, parent, top module, command dispatcher and an owned list of sub-modules,
// with the virtual hooks through which the tree, the module maker and the tree window talk to
// it. CModuleList is the list of sub-modules with its searches by name (':' on either side
// stands for any one character), display name, class name and position code. CBranch is the
// interface through which the tree is walked from a module or a module's dialog. The tree is
// built, searched and changed on the main thread only.

#include "platform/core/CString.h"
#include "platform/core/List.h"
#include "platform/core/Object.h"
#include "module-framework/NodaraExport.h"

class CCommandDispatcher;
class CModule;
class CModuleList;
class CCmdUI;
class CMenu;
class CDialog;
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

class NODARA_EXPORT CBranch {
public:
    virtual CModuleList& SubModules() = 0;
    virtual CModuleList const& SubModules() const = 0;
    virtual CString const& UserIfName() const = 0;
    virtual CString const& Name() const = 0;
    // The object that carries the branch.
    virtual CObject* Base() = 0;

protected:
    ~CBranch() = default;
};

class NODARA_EXPORT CModuleList : public CObList {
public:
    // An owning list deletes its modules; a not-owning one (search results) never does.
    explicit CModuleList(bool notOwning = false);
    ~CModuleList() override;

    POSITION AddModule(CModule* module);
    // The first node holding the module; the module is not deleted.
    void RemoveModule(CModule* module);
    void DeleteAllModules();

    CModule* GetNextModule(POSITION& position) const;
    CModule* GetPrevModule(POSITION& position) const;
    CModule* GetModuleAtPosition(POSITION const& position) const;

    // Continues a search at this level only; an empty name with no class finds nothing.
    CModule* FindNextModule(POSITION& position, wchar_t const* name, CRuntimeClass const* runtimeClass) const;
    // This level first, then the sub-trees one after another; depth -1 without limit, 0 this level.
    CModule* FindModule(wchar_t const* name, CRuntimeClass const* runtimeClass, int depth) const;
    CModule* FindModuleByName(wchar_t const* name) const { return FindModule(name, nullptr, -1); }
    // Every match of a level before any match of the level below; returns how many were appended.
    unsigned int FindModules(CModuleList& found, wchar_t const* name, CRuntimeClass const* runtimeClass,
                             int depth) const;
    // Display names compared exactly, in pre-order.
    unsigned int FindModulesByUIName(CModuleList& found, CString const& userIfName, CRuntimeClass const* runtimeClass,
                                     int depth) const;
    CModule* FindModuleByClassName(wchar_t const* className, int depth) const;
    bool VerifyModule(CModule const* module) const;

    // One character per level: 'A' to 'Z', then 'a' onwards by character code.
    CString ModulePositionCode(CModule const* module) const;
    CModule* FindModuleByPositionCode(CString code) const;

    bool NotOwning() const { return m_notOwning; }

private:
    bool m_notOwning;
};

class NODARA_EXPORT CModule : public CObject, public CBranch {
    DECLARE_DYNCREATE(CModule)
public:
    // The bitmap id a module made by class name starts with.
    static constexpr int kDefaultBitmapId = 12;

    CModule();
    CModule(CString const& userIfName, int bitmapId);
    // Deletes the whole sub-tree.
    ~CModule() override;

    virtual void Create(CString const& name, CModule* parent);
    // Recurses into the sub-modules; overrides call the base.
    virtual void PostCreate();
    virtual CString const& InfoText() const;
    virtual void OnPopupDialog() {}
    virtual void OnUserIfCommand(int) {}
    virtual void OnUpdateUserIfCommand(int, CCmdUI*) {}
    virtual void OnUpdateUserInterface(int, CObject*) {}
    virtual long HelpId() { return 0; }
    virtual void DisplayHelp() {}
    // Appends the module's own entries and returns how many.
    virtual int BuildContextMenu(CMenu*) { return 0; }
    virtual void ProcessContextMenu(int) {}
    virtual void OnDialogNotify(CDialog*, int) {}

    // "CurrentUserLevel" of the application sea, 2 when missing.
    static int CurrentUserLevel();

    // The module's own dispatcher when set or without a parent, else the parent's.
    CCommandDispatcher*& CommandDispatcher();
    void ConnectCommandDispatcher(CCommandDispatcher* dispatcher) { m_dispatcher = dispatcher; }

    void SetName(CString const& name) { m_name = name; }
    CString const& InstanceName() const { return m_name; }
    CString const& Name() const override { return m_name; }
    CString const& ClassName() const { return m_className; }
    int BitmapId() const { return m_bitmapId; }
    void SetBitmapId(int id) { m_bitmapId = id; }
    int MinUserLevel() const { return m_minUserLevel; }
    void SetMinUserLevel(int level) { m_minUserLevel = level; }
    CModule* ContainerModule() const { return m_parent; }
    void SetParent(CModule* parent) { m_parent = parent; }
    CModule* TopModule() const { return m_topModule; }
    void SetTopModule(CModule* top) { m_topModule = top; }
    void SetUserIfName(CString const& name);
    void SetUserIfName(CString const& name, CString const& nameNL);
    CString const& UserIfName() const override { return m_userIfName; }
    CString const& UserIfNameNL() const { return m_userIfNameNL; }
    CModuleList& SubModules() override { return m_subModules; }
    CModuleList const& SubModules() const override { return m_subModules; }
    CObject* Base() override { return this; }
    HTREEITEM TreeItem() const { return m_treeItem; }
    void SetTreeItem(HTREEITEM item) { m_treeItem = item; }

    void AddModule(CModule* module) { m_subModules.AddModule(module); }
    void RemoveModule(CModule* module) { m_subModules.RemoveModule(module); }

    // The module itself when it fits, else its sub-modules' search.
    CModule* FindModule(wchar_t const* name, CRuntimeClass const* runtimeClass, int depth);
    CModule* FindModuleByName(wchar_t const* name);
    CModule* FindModuleByClassName(wchar_t const* className);
    // The sub-modules only; the module itself is never a candidate.
    unsigned int FindModules(CModuleList& found, wchar_t const* name, CRuntimeClass const* runtimeClass,
                             int depth) const;

protected:
    // A dialog module names its dialog class here.
    void SetClassName(CString const& className) { m_className = className; }

private:
    CString m_name;
    CString m_userIfName;
    CString m_userIfNameNL;
    CString m_className;
    mutable CString m_infoText;
    int m_minUserLevel = 1;
    CCommandDispatcher* m_dispatcher = nullptr;
    CModule* m_topModule = nullptr;
    CModule* m_parent = nullptr;
    CModuleList m_subModules;
    int m_bitmapId;
    HTREEITEM m_treeItem = nullptr;
};

// Same length and, at every position, equal characters or a ':' on either side.
NODARA_EXPORT bool ModuleNameMatches(wchar_t const* moduleName, wchar_t const* searched);
