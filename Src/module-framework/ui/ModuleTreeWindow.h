#pragma once
// The windows that show a module tree: the tree control of the docking pane (filtered by user
// level, with neutral-language names, favourites and the modules' context menus), the pane with
// its toolbar, the toolbar shared with the favourites pane, and the tree view that a module tree
// of its own shows in a stand-alone frame. Every item's data is the module it shows; the text
// is asked for when the item is drawn. Main thread only.

#include "platform/ui/CtrlView.h"
#include "platform/ui/Frame.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TreeCtrl.h"
#include "module-framework/NodaraUiExport.h"

class CModule;
class CModuleTree;
class CModuleTreeManager;
class CModuleFavoritesPane;

// The module icons: 25 x 25 images from a strip of the first bitmap and bitmap 144, magenta
// transparent on the window colour. Image i is the icon of bitmap id i.
class NODARAUI_EXPORT CModuleIconList {
public:
    // From the resources of `module` (null: the framework's own); false when a strip is missing.
    bool Build(HINSTANCE module, UINT firstBitmap);
    CImageList* List() { return m_list.m_hImageList ? &m_list : nullptr; }

private:
    CImageList m_list;
    CBitmap m_first;
    CBitmap m_second;
};

namespace nodara {
// A pane's toolbar across the top of its client area and its body below, inset by one pixel.
NODARAUI_EXPORT void LayoutToolbarAndBody(CWnd& pane, CToolBar& toolbar, CWnd& body);
// The one-pixel frame in the 3D-shadow colour around the body.
NODARAUI_EXPORT void PaintBodyFrame(CWnd& pane, CWnd& body);
}  // namespace nodara

// The toolbar of the tree and favourites panes: its buttons follow the pane that owns it, it is
// not offered among the frame's toolbars, and its tooltips are the framework's texts.
class NODARAUI_EXPORT CModuleTreeToolbar : public CMFCToolBar {
public:
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    BOOL AllowShowOnList() const override { return FALSE; }
    BOOL OnUserToolTip(CMFCToolBarButton* button, CString& text) const override;
    // Creates the bar in `pane`, loads its template and images from the framework and routes
    // its commands to the pane.
    bool CreateFor(CWnd* pane, UINT toolBarId, UINT images, UINT hotImages);
};

class NODARAUI_EXPORT CModuleTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CModuleTreeCtrl)
public:
    static constexpr UINT kFavouriteCommand = 10099;

    CModuleTreeCtrl();
    ~CModuleTreeCtrl() override;

    void AttachModuleTree(CModuleTreeManager* manager) { m_manager = manager; }
    void AttachFavouritesPane(CModuleFavoritesPane* pane) { m_favourites = pane; }
    void ZeigeNeutraleSprache(bool neutral) { m_neutralLanguage = neutral; }
    // Rebuilds every item; a level below 0 keeps the current one.
    void BaumAnzeigen(int userLevel, bool neutralLanguage, CModule* select);
    void Standardansicht();
    void FavoritHinzunehmen();
    void CallPopupMenu(HTREEITEM item, CPoint screenPoint);

    int UserLevel() const { return m_userLevel; }
    bool NeutralLanguage() const { return m_neutralLanguage; }
    CModule* ModuleOf(HTREEITEM item) const;

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnTvnGetdispinfo(NMHDR* header, LRESULT* result);
    void OnMenuCommandRange(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void ZweigAufbauen(HTREEITEM parent, CModule* module, CModule* select, HTREEITEM& selected);

    CModuleTreeManager* m_manager = nullptr;
    CModuleFavoritesPane* m_favourites = nullptr;
    int m_userLevel = 2;
    bool m_neutralLanguage = false;
    CModuleIconList m_icons;
};

class NODARAUI_EXPORT CModuleTreePane : public CDockablePane {
    DECLARE_DYNAMIC(CModuleTreePane)
public:
    static constexpr UINT kTreeId = 2;

    CModuleTreePane();
    ~CModuleTreePane() override;

    void AttachFavouritesPane(CModuleFavoritesPane* pane);
    void AttachModuleTree(CModuleTreeManager* manager);
    void RefreshTree(int userLevel);
    void ShowNeutralLanguage(bool neutral) { m_neutralLanguage = neutral; }
    void AdjustLayout() override;
    virtual void OnChangeVisualStyle() {}

    CModuleTreeCtrl& Tree() { return m_tree; }
    CModuleTreeToolbar& Toolbar() { return m_toolbar; }
    bool NeutralLanguage() const { return m_neutralLanguage; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnSetFocus(CWnd* oldWnd);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnSystreeReset();
    void OnSystreeRebuild();
    void OnSystreeAddFavorite();
    void OnSystreeNeutralLang();
    LRESULT OnSystreeRebuildMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CModuleTreeToolbar m_toolbar;
    CModuleTreeCtrl m_tree;
    CModuleFavoritesPane* m_favourites = nullptr;
    bool m_neutralLanguage = false;
};

class NODARAUI_EXPORT CModuleTreeView : public CTreeView {
    DECLARE_DYNCREATE(CModuleTreeView)
public:
    CModuleTreeView();
    ~CModuleTreeView() override;

    void SetImages(HINSTANCE module, unsigned firstBitmap, int imageSize);
    void FillTree();
    HTREEITEM InsertModuleItem(CModule* container, CModule* module);
    void DeleteModuleItem(CModule* module);
    void ShowModuleInfo(CModule* module);

    void SetTreeManager(CModuleTree* tree) { m_tree = tree; }
    void SetRootModule(CModule* root) { m_root = root; }
    CModule* ModuleOf(HTREEITEM item) const;
    CImageList* Icons() { return m_icons ? m_icons->List() : nullptr; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC*) override {}

protected:
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnTvnGetdispinfo(NMHDR* header, LRESULT* result);
    void OnRClick(NMHDR* header, LRESULT* result);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextHelp();
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    void OnMenuCommandRange(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM InsertItemFor(HTREEITEM parent, CModule* module);
    void InsertBranch(HTREEITEM parent, CModule* module);

    CModuleTree* m_tree = nullptr;
    CModule* m_root = nullptr;
    std::unique_ptr<CModuleIconList> m_icons;
};
