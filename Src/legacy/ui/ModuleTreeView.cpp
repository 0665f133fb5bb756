/*
 * Shows modules as items of a tree control and lets the user open them, read about them, ask for
 * help or pick commands from a context menu. Each item carries a raw pointer to its module, and
 * the module is given its item's handle, so either leads to the other; a module must therefore
 * outlive its item. Rebuild does nothing until m_topModule is set, and then fills the tree from
 * that module downwards. A menu choice returns through OnModuleCommand, which acts on the selected
 * item.
 */
#include "legacy/ui/ModuleTreeView.h"

#include "legacy/ui/AntrelUiLibrary.h"
#include "legacy/ui/AntrelUiResources.h"
#include "legacy/ui/AntrelUiTextIds.h"

#include "module-framework/Module.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/FrameIds.h"
#include "platform/ui/ToolTip.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
// Only the starting room: the library's own strips hold 81 + 9 = 90 pictures, so the list grows
// while they are added.
constexpr int kInitialPictures = 80;
constexpr int kGrowPictures = 10;
constexpr int kOwnPictureCount = 25;
// Ids 10000 to 10100 become codes 0 to 100 in OnModuleCommand: 0 and 100 show the module's
// information, 99 calls OnUserIfCommand, and 1 to 98 go to the module's ProcessContextMenu.
constexpr UINT kFirstCommand = 10000;
constexpr UINT kLastCommand = 10100;
constexpr int kUserIfCommandCode = 99;

// Restores the resource handle when it goes.
class ResourcesOf {
public:
    // The initialiser reads the former handle before the body replaces it, so nested objects
    // unwind correctly in scope order.
    explicit ResourcesOf(HINSTANCE module) : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(module); }
    ~ResourcesOf() { AfxSetResourceHandle(m_previous); }
    ResourcesOf(ResourcesOf const&) = delete;
    ResourcesOf& operator=(ResourcesOf const&) = delete;

private:
    HINSTANCE m_previous;
};

}  // namespace

IMPLEMENT_DYNCREATE(CFreeModuleTreeView, CTreeView)

BEGIN_MESSAGE_MAP(CFreeModuleTreeView, CTreeView)
ON_WM_CREATE()
ON_WM_LBUTTONDBLCLK()
ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnGetDispInfo)
ON_WM_HELPINFO()
ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_COMMAND_RANGE(kFirstCommand, kLastCommand, OnModuleCommand)
END_MESSAGE_MAP()

CFreeModuleTreeView::CFreeModuleTreeView() = default;

CFreeModuleTreeView::~CFreeModuleTreeView() = default;

int CFreeModuleTreeView::OnCreate(LPCREATESTRUCT create) {
    ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES);
    return CTreeView::OnCreate(create) == -1 ? -1 : 0;
}

// Gives null for no item, so the result of a hit test or of a selection query can be passed in
// directly.
CModule* CFreeModuleTreeView::ModuleOf(HTREEITEM item) const {
    return item ? reinterpret_cast<CModule*>(GetTreeCtrl().GetItemData(item)) : nullptr;
}

// The count is not used; the image list works out the number of pictures from the strip's width,
// 25 pixels for each.
void CFreeModuleTreeView::SetImages(HINSTANCE module, unsigned int bitmap, int) {
    auto images = std::make_unique<CImageList>();
    {
        ResourcesOf resources(module);
        // A bitmap object must be empty before it can load again, which matters when the images
        // are changed a second time.
        m_mainStrip.DeleteObject();
        m_extraStrip.DeleteObject();
        m_mainStrip.LoadBitmap(bitmap);
        m_extraStrip.LoadBitmap(antrel_resources::MorePictures);
        // With the mask, so that the magenta ground shows as the window's colour.
        images->Create(antrel_resources::PictureSize, antrel_resources::PictureSize, ILC_COLOR8 | ILC_MASK,
                       kInitialPictures, kGrowPictures);
        images->SetBkColor(::GetSysColor(COLOR_WINDOW));
        // The order of adding fixes the picture numbers: after a main strip of 81 pictures, the
        // extra ones follow as 81 to 89.
        images->Add(&m_mainStrip, kMagenta);
        images->Add(&m_extraStrip, kMagenta);
    }
    // The control does not own this list, so the view keeps it. The control gets the new list
    // before the assignment below frees the old one.
    GetTreeCtrl().SetImageList(images.get(), TVSIL_NORMAL);
    m_images = std::move(images);
}

HTREEITEM CFreeModuleTreeView::InsertItem(HTREEITEM parent, CModule* module) {
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    // The control stores no text and asks OnGetDispInfo whenever it needs the name. The picture,
    // in contrast, is fixed when the item is inserted.
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.iImage = module->BitmapId();
    insert.item.iSelectedImage = module->BitmapId();
    insert.item.lParam = reinterpret_cast<LPARAM>(module);
    HTREEITEM item = GetTreeCtrl().InsertItem(&insert);
    module->SetTreeItem(item);
    return item;
}

HTREEITEM CFreeModuleTreeView::InsertBranch(HTREEITEM parent, CModule* module) {
    HTREEITEM item = InsertItem(parent, module);
    // Descends as deep as the modules nest, with siblings in list order. The modules must form a
    // true tree: a cycle would never end, and a module reached twice would remember only its later
    // item.
    CModuleList& subs = module->SubModules();
    for (POSITION position = subs.GetHeadPosition(); position;) {
        CModule* sub = subs.GetNextModule(position);
        if (sub->SubModules().IsEmpty())
            InsertItem(item, sub);
        else
            InsertBranch(item, sub);
    }
    return item;
}

void CFreeModuleTreeView::Rebuild() {
    if (!m_topModule)
        return;
    // Pictures chosen earlier through SetImages stay; the library's own are loaded only when there
    // are none yet.
    if (!m_images)
        SetImages(AntrelUiDLL.hModule, antrel_resources::ModulePictures, kOwnPictureCount);
    CTreeCtrl& tree = GetTreeCtrl();
    tree.DeleteAllItems();
    m_topModule->SetTreeItem(InsertBranch(TVI_ROOT, m_topModule));
    tree.Expand(m_topModule->TreeItem(), TVE_EXPAND);
    RedrawWindow();
}

HTREEITEM CFreeModuleTreeView::InsertModuleItem(CModule* container, CModule* module) {
    if (!container || !module)
        return nullptr;
    // The container should already have its item, since a null parent handle makes the control
    // insert at the root.
    return InsertItem(container->TreeItem(), module);
}

void CFreeModuleTreeView::RemoveModuleItem(CModule* module) {
    if (module && module->TreeItem())
        GetTreeCtrl().DeleteItem(module->TreeItem());
}

void CFreeModuleTreeView::ShowModuleInfo(CModule* module) {
    if (module)
        MessageBox(module->InfoText(), platform::LoadLibraryString(antrelui_text::ModuleInfoCaption),
                   MB_ICONINFORMATION | MB_OK);
}

void CFreeModuleTreeView::OnGetDispInfo(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    // A request for something other than the text, or one without room for it, is left unanswered.
    // The size check also keeps the subtraction below from wrapping round.
    if (!(info->item.mask & TVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0)
        return;
    auto const* module = reinterpret_cast<CModule const*>(info->item.lParam);
    if (!module)
        return;
    // Cut to the control's buffer and always terminated.
    const CString& name = module->UserIfName();
    // A buffer of 260 characters takes at most 259 of the name, leaving one for the terminator.
    const size_t length =
        std::min(static_cast<size_t>(info->item.cchTextMax) - 1, static_cast<size_t>(name.GetLength()));
    std::wmemcpy(info->item.pszText, name.GetString(), length);
    info->item.pszText[length] = L'\0';
}

void CFreeModuleTreeView::OnLButtonDblClk(UINT flags, CPoint point) {
    HTREEITEM item = GetTreeCtrl().HitTest(point);
    if (!item)
        return;
    CModule* module = ModuleOf(item);
    // Only an item without a module gets the control's own handling. For a module it is left out,
    // so the double-click does not also expand or collapse the branch.
    if (!module) {
        Default();
        return;
    }
    if (flags & MK_SHIFT)
        ShowModuleInfo(module);
    else
        module->OnPopupDialog();
}

void CFreeModuleTreeView::SelectedModuleHelp() {
    if (CModule* module = ModuleOf(GetTreeCtrl().GetSelectedItem()))
        module->DisplayHelp();
}

BOOL CFreeModuleTreeView::OnHelpInfo(HELPINFO*) {
    SelectedModuleHelp();
    return TRUE;
}

LRESULT CFreeModuleTreeView::OnCommandHelp(WPARAM, LPARAM) {
    SelectedModuleHelp();
    return TRUE;
}

LRESULT CFreeModuleTreeView::OnHelpHitTest(WPARAM, LPARAM lParam) {
    // The point under the cursor arrives packed in lParam. Help is shown right here, for the
    // module hit and not the selected one, and 0 reports no help context to the framework.
    const CPoint point(static_cast<int>(LOWORD(lParam)), static_cast<int>(HIWORD(lParam)));
    if (CModule* module = ModuleOf(GetTreeCtrl().HitTest(point)))
        module->DisplayHelp();
    return 0;
}

// The returned popup belongs to `menu`, so it may be used only while the caller keeps that object.
CMenu* CFreeModuleTreeView::BuildModuleMenu(CMenu& menu, CModule& module) {
    {
        // The scope ends before the module adds its entries, so BuildContextMenu runs with the
        // former resource handle.
        ResourcesOf resources(AntrelUiDLL.hResource);
        if (!menu.LoadMenu(antrel_resources::ModuleMenu))
            return nullptr;
    }
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return nullptr;
    // Only when the module reports added entries does a second information entry follow them,
    // under an id of its own that leads to the same message.
    if (module.BuildContextMenu(popup) > 0) {
        popup->AppendMenu(MF_SEPARATOR, 0, nullptr);
        popup->AppendMenu(MF_STRING, antrel_resources::SecondModuleInfoCommand,
                          platform::LoadLibraryString(antrelui_text::SecondModuleInfo));
    }
    return popup;
}

void CFreeModuleTreeView::OnRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CTreeCtrl& tree = GetTreeCtrl();
    // During a right-click the control marks the item under the mouse as a drop target without
    // selecting it, so the mark comes before the selection.
    HTREEITEM highlighted = tree.GetDropHilightItem();
    HTREEITEM item = highlighted ? highlighted : tree.GetSelectedItem();
    CModule* module = ModuleOf(item);
    if (!module)
        return;
    // The menu's command looks only at the selected item, so the clicked one must be selected
    // before the menu opens.
    if (highlighted)
        tree.SelectItem(highlighted);
    CMenu menu;
    CMenu* popup = BuildModuleMenu(menu, *module);
    if (!popup)
        return;
    CRect text;
    tree.GetItemRect(item, &text, TRUE);
    CPoint point(text.right, text.bottom);
    ClientToScreen(&point);
    // Moves from the label's right edge back to its middle: a label from 40 to 120 starts at 120,
    // less 40 gives 80.
    point.x -= text.Width() / 2;
    // The choice reaches this view as a command message. The popup is part of `menu`, which is
    // destroyed only after the tracking has returned.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
}

void CFreeModuleTreeView::OnModuleCommand(UINT id) {
    const int code = static_cast<int>(id) - static_cast<int>(kFirstCommand);
    if (code < 0 || code > 100)
        return;
    // The selection is read anew, so a command without a selected module does nothing.
    CModule* module = ModuleOf(GetTreeCtrl().GetSelectedItem());
    if (!module)
        return;
    if (code == 0 || code == 100)
        ShowModuleInfo(module);
    else if (code == kUserIfCommandCode)
        module->OnUserIfCommand(-1);
    else
        module->ProcessContextMenu(code);
}
