#pragma once
// CModuleTreeManager owns one module tree and its command dispatcher: it builds the tree from
// the module lists of a configuration sea, starts it with the life-cycle broadcasts
// ("SetSpecialMode" with $Create, $PostCreate, $Idle), carries the program's commands into it,
// writes it back, tells an attached window of repaints, additions and removals, and finally
// shuts the tree down ($Shutdown) and deletes it. Main thread only.

#include "module-framework/CommandDispatcher.h"

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "module-framework/NodaraExport.h"

class CModule;
class CModuleList;
class CResourceSea;
class CMenu;
class CWnd;

class NODARA_EXPORT CModuleTreeManager : public CCommandDispatcherClient {
public:
    // The change notice posted to the attached window: wParam 0 repaint, 1 added, 2 removed;
    // lParam the module (null: the whole tree).
    static constexpr unsigned int kChangeNotice = 0x8043;

    // Life-cycle codes of "SetSpecialMode".
    enum SpecialMode : unsigned long {
        ModeCreate = 1,
        ModePostCreate = 2,
        ModeShutdown = 3,
        ModeFileSave = 4,
        ModeIdle = 5,
        ModeRevertToDefaults = 6
    };

    CModuleTreeManager();
    CModuleTreeManager(CModuleTreeManager const&) = delete;
    CModuleTreeManager& operator=(CModuleTreeManager const&) = delete;
    // Deletes the dispatcher; DeleteModules must have run before.
    virtual ~CModuleTreeManager();

    // Builds and starts the tree; returns the number of modules, root included.
    int Create(CResourceSea* sea, wchar_t const* key);
    // Takes an existing tree; no broadcast, no registration.
    void Attach(CModule* root);
    // Broadcasts $Shutdown, then deletes the tree.
    void DeleteModules();
    int WriteBack(CResourceSea* sea, wchar_t const* key);

    // A set of modules of the tree in the application sea: lines of name and class name.
    void ReadModuleList(CModuleList& list, wchar_t const* key) const;
    void WriteModuleList(CModuleList& list, wchar_t const* key) const;

    long DoCommand(CString command, unsigned long number, void const* data, wchar_t const* text);
    CCommandDispatcher* CommandDispatcher() { return m_dispatcher; }
    CModule* RootModule() { return m_root; }
    CModule* FindModule(CString const& name);

    void AttachWindow(CWnd* window) { m_window = window; }
    long OnRepaintTree(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnAddRemoveModule(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    virtual void RepaintTree(CModule* module);
    virtual void AddRemoveModule(CModule* module, bool add, bool expand);

    // 0 and 100 show the module's info text; any other command goes to the module.
    void CallModulePopupCommand(CModule* module, unsigned int command);
    // Shows the module's context menu at the screen point; the chosen command goes to `owner`.
    // Favourite mode: 0 none, 1 "Add Favourite", 2 the same greyed, 3 "Remove Favourite".
    void CallModulePopupMenu(CModule* module, CPoint point, CWnd* owner, int favouriteMode);
    // The popup of that menu; the caller owns `menu` (the loaded menu) and tracks the popup.
    static CMenu* BuildModulePopupMenu(CMenu& menu, CModule* module, int favouriteMode);

protected:
    // Takes `root` as the tree's root without touching it (Create without a sea counts it).
    void SetRoot(CModule* root) { m_root = root; }

private:
    void Broadcast(SpecialMode code, wchar_t const* text);
    void RegisterTreeCommands();
    CModule* MakeDefaultRoot();
    void PostChange(unsigned int what, CModule* module);

    CModule* m_root = nullptr;
    CCommandDispatcher* m_dispatcher;
    CWnd* m_window = nullptr;
};
