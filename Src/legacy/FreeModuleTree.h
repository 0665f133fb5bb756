#pragma once
// A module tree that a program keeps of its own, apart from the main application's: built from
// a module list of a configuration sea with a command dispatcher of its own, started with the
// special-mode steps, written back, deleted, and shown in a free-standing window. The window
// comes from AntrelUi through the hook below; without it OpenView reports and opens nothing.
//
// The tree's dispatcher answers "RepaintTree", "AddModuleToTreeView" and
// "RemoveModuleFromTreeView" (data: the module) while a window is open, else with 0.
//
// Threads: the user-interface thread only.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "platform/core/Object.h"
#include "platform/core/Wnd.h"

#include <memory>

#include "legacy/AntrelExport.h"

class CResourceSea;
class CFreeModuleTree;

namespace antrel {

// The window of one free tree, as the tree sees it: the tree view inside it.
class ANTREL_EXPORT FreeTreeWindow {
public:
    virtual ~FreeTreeWindow() = default;
    virtual void SetTopModule(CModule* top) = 0;
    // The pictures from `module`'s bitmap `firstBitmap` and the library's second strip.
    virtual void SetImages(HINSTANCE module, unsigned int firstBitmap, int count) = 0;
    virtual void Rebuild() = 0;
    // Appends an item for the module under its container's item; the new item.
    virtual HTREEITEM InsertModuleItem(CModule* container, CModule* module) = 0;
    virtual void RemoveModuleItem(CModule* module) = 0;
    virtual void Expand(HTREEITEM item) = 0;
    virtual void EnsureVisible(HTREEITEM item) = 0;
    // Destroys the window; the tree hears of it through FrameEnded.
    virtual void Close() = 0;
    // The frame window itself.
    virtual CWnd* Frame() const = 0;
};

// Filled by AntrelUi when it loads.
class ANTREL_EXPORT FreeTreeWindows {
public:
    virtual ~FreeTreeWindows() = default;
    // A new free-standing frame titled `title` with a module tree view, owned by the
    // application's main window; null when it could not be made. The window tells the tree of
    // its end (FrameEnded) and is not the tree's to delete.
    virtual FreeTreeWindow* OpenFreeTreeWindow(CFreeModuleTree& tree, CString const& title) = 0;
};

ANTREL_EXPORT void RegisterFreeTreeWindows(FreeTreeWindows* windows);
ANTREL_EXPORT FreeTreeWindows* GetFreeTreeWindows();

}  // namespace antrel

class ANTREL_EXPORT CFreeModuleTree : public CObject, public CCommandDispatcherClient {
public:
    CFreeModuleTree();
    // Closes an open window; the modules stay (DeleteModules deletes them).
    ~CFreeModuleTree() override;
    CFreeModuleTree(CFreeModuleTree const&) = delete;
    CFreeModuleTree& operator=(CFreeModuleTree const&) = delete;

    // Creation, then (when it made modules) CallSpecial; 0 when the list gave no module.
    int Create(CResourceSea* sea, wchar_t const* listName);
    // Builds the tree; without a module from the list, the placeholder "Empty" ("Empty Tree").
    int Creation(CResourceSea* sea, wchar_t const* listName);
    // "SetSpecialMode" 1, 2 and 5 on the tree; the number of its modules.
    int CallSpecial();
    int WriteBack(CResourceSea* sea, wchar_t const* listName);
    // Closes an open window, runs "SetSpecialMode" 3 and deletes the modules.
    void DeleteModules();
    // The pictures the next OpenView(1) gives the view; a count of 0 or less keeps its own.
    void BaumBebildern(HINSTANCE module, unsigned int bitmap, int count);
    // Nonzero opens or refreshes the window, 0 closes it.
    void OpenView(int open);
    int ViewIsOpen() const { return m_window != nullptr ? 1 : 0; }
    antrel::FreeTreeWindow* Window() const { return m_window; }
    void WindowTitle(wchar_t const* title) { m_title = title ? title : L""; }
    CString const& WindowTitle() const { return m_title; }
    CCommandDispatcher* CommandDispatcher() { return m_dispatcher.get(); }
    long DoCommand(CString command, unsigned long value, void* data, wchar_t const* text);
    CModule* FindModule(CString name);
    void Init(CModule* module) { m_top = module; }
    CModule* TopModule() { return m_top; }

    // From the window: it has ended.
    void FrameEnded() { m_window = nullptr; }

protected:
    long OnRepaintTree(unsigned long value, void const* data, wchar_t const* text, void const* parameter);
    long OnAddRemoveModule(unsigned long value, void const* data, wchar_t const* text, void const* parameter);

private:
    CModule* m_top = nullptr;
    antrel::FreeTreeWindow* m_window = nullptr;
    CString m_title;
    std::unique_ptr<CCommandDispatcher> m_dispatcher;
    HINSTANCE m_pictureModule = nullptr;
    unsigned int m_pictureBitmap = 0;
    int m_pictureCount = -1;
};
