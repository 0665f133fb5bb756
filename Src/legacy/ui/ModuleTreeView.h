#pragma once
// The view of a free module tree: one item per module with its picture and its user-interface
// name (asked for when drawn), in the order of the sub-module lists. Double-click opens a
// module's dialog (with Shift its information box), F1 asks for its help, and the right button
// gives a context menu that the module may extend (its entries 10001 to 10098 come back as codes
// 1 to 98, 10099 as its user-interface command -1, 10000 and 10100 show the information box).
//
// Internal to the library: its run-time class has a name of its own, so that it never shadows
// the framework's "CModuleTreeView". Main thread.

#include "platform/ui/CtrlView.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TreeCtrl.h"

#include <memory>

#include "legacy/ui/AntrelUiExport.h"

class CModule;

class ANTRELUI_EXPORT CFreeModuleTreeView : public CTreeView {
    DECLARE_DYNCREATE(CFreeModuleTreeView)
public:
    CFreeModuleTreeView();
    ~CFreeModuleTreeView() override;

    // Takes effect at the next Rebuild.
    CModule* m_topModule = nullptr;

    void SetImages(HINSTANCE module, unsigned int bitmap, int count);
    void Rebuild();
    HTREEITEM InsertModuleItem(CModule* container, CModule* module);
    void RemoveModuleItem(CModule* module);
    void ShowModuleInfo(CModule* module);

    CModule* ModuleOf(HTREEITEM item) const;
    CImageList* Images() const { return m_images.get(); }
    // The context menu of a module: menu 3000's first pop-up with the module's own entries, a
    // separator and a second information entry after them; null when the menu is missing.
    static CMenu* BuildModuleMenu(CMenu& menu, CModule& module);

    void OnDraw(CDC*) override {}

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnRClick(NMHDR* header, LRESULT* result);
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    void OnModuleCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM InsertItem(HTREEITEM parent, CModule* module);
    HTREEITEM InsertBranch(HTREEITEM parent, CModule* module);
    void SelectedModuleHelp();

    std::unique_ptr<CImageList> m_images;
    CBitmap m_mainStrip;
    CBitmap m_extraStrip;
};
