/*
 * Shows the polygons and calculation parameters of a document as a tree and turns commands and
 * double clicks on its items into calls on the document. Refresh drops the tree and has the four
 * Fill methods build the branches; two of these put in a placeholder first and load their content
 * on a double click. Tree items carry a kind, an id, an eight-part key and sometimes a raw pointer
 * into the document's tables. GetSelection copies the selected item's record to m_current, on
 * which the item tests and handlers work, so it has to run before them.
 */
#include "limit-editor/ui/NaviPane.h"

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/ui/KestrimUiStrings.h"

#include "result-views/FortschrittAnzeiger.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Menu.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

CString UiText(unsigned id) { return platform::LoadLibraryString(id); }

// Fills the single argument of a library text, as for the captions of instrument and mode nodes.
CString Formatted(unsigned id, const CString& argument) {
    return platform::FormatLibraryString(id, {argument.GetString()});
}

// The item key: mode, instrument, channel, location, instrument parameter, sensor, type, bench.
struct Key {
    // The value -1 marks a part that is not set. The builders fill in more parts as they go down
    // the tree, so nodes with the same id under different parents still have different keys.
    int part[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// FillPolygons puts the polygon usage into the parameter part: InstrumentKey(3, 1) is instrument 3
// with usage 1, the other six parts staying -1.
Key InstrumentKey(int instrument, int instrParam = -1) {
    Key key;
    key.part[CNaviPane::KeyInstrument] = instrument;
    key.part[CNaviPane::KeyInstrParam] = instrParam;
    return key;
}

// Positions in the tree's image strip. 9, 11 and 12 are not among them because OnChangeVisualStyle
// uses these as overlays.
constexpr int kImageRoot = 1;
constexpr int kImageGroup = 2;
constexpr int kImageInstrument = 3;
constexpr int kImagePolygon = 4;
constexpr int kImageType = 5;
constexpr int kImageModeLocation = 6;
constexpr int kImagePlaceholder = 8;
constexpr int kImageMissing = 10;
constexpr int kImageSpecificNode = 13;

}  // namespace

IMPLEMENT_DYNAMIC(CNaviPane, CDockablePane)

BEGIN_MESSAGE_MAP(CNaviPane, CDockablePane)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CNaviPane::CNaviPane() = default;

CNaviPane::~CNaviPane() = default;

// The tree and the bar must exist before OnChangeVisualStyle gives them their pictures. Refresh
// without a document then puts in the placeholder, and the layout comes last. Returning -1 makes
// Windows give up creating the pane.
int CNaviPane::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    constexpr DWORD kStyle =
        WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    if (!m_tree.Create(kStyle, CRect(0, 0, 0, 0), this, TreeId)) {
        TRACE(L"Failed to create file view\n");
        return -1;
    }
    if (LoadPaneImages(m_images, TreeBitmap, RGB(255, 0, 255)))
        m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    // Locked, with tool tips, owned by the pane, its commands not routed through the frame.
    if (!m_toolBar.CreateInPane(this, ToolBarId))
        return -1;
    OnChangeVisualStyle();
    Refresh(nullptr, KindRoot, -1, nullptr);
    AdjustLayout();
    return 0;
}

void CNaviPane::OnChangeVisualStyle() {
    // This platform always has the colours of the high-colour pictures.
    m_toolBar.LoadBitmap(ToolBarHiColourId);
    if (LoadPaneImages(m_images, TreeBitmapStrip, RGB(255, 0, 255))) {
        // Overlays 1 to 3 are images 9, 11 and 12 of the strip.
        m_images.SetOverlayImage(9, 1);
        m_images.SetOverlayImage(11, 2);
        m_images.SetOverlayImage(12, 3);
        // A tree control does not take ownership of these image lists, so m_images has to stay
        // alive while the tree shows it.
        m_tree.SetImageList(&m_images, TVSIL_NORMAL);
        m_tree.SetImageList(&m_images, TVSIL_STATE);
    }
}

void CNaviPane::OnSize(UINT nType, int cx, int cy) {
    CDockablePane::OnSize(nType, cx, cy);
    AdjustLayout();
}

void CNaviPane::AdjustLayout() {
    // A size message can come during creation, before there is a tree to place.
    if (GetSafeHwnd() == nullptr || m_tree.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int barHeight = m_toolBar.GetSafeHwnd() != nullptr ? m_toolBar.CalcFixedLayout(FALSE, TRUE).cy : 0;
    constexpr UINT kFlags = SWP_NOACTIVATE | SWP_NOZORDER;
    if (m_toolBar.GetSafeHwnd() != nullptr)
        m_toolBar.SetWindowPos(nullptr, client.left, client.top, client.Width(), barHeight, kFlags);
    // Keeps one pixel free on each side for the frame from OnPaint. With a client area of 240 by
    // 400 and a bar 30 high, the tree sits at (1, 31) and measures 238 by 368.
    m_tree.SetWindowPos(nullptr, client.left + 1, client.top + barHeight + 1, client.Width() - 2,
                        client.Height() - barHeight - 2, kFlags);
}

void CNaviPane::OnPaint() {
    CPaintDC dc(this);
    CRect frame;
    m_tree.GetWindowRect(&frame);
    ScreenToClient(&frame);
    // Grows the tree's rectangle by the pixel that AdjustLayout left free, so the frame lies
    // around the tree and not beneath it.
    frame.InflateRect(1, 1);
    CBrush shadow;
    shadow.CreateSysColorBrush(COLOR_3DSHADOW);
    dc.FrameRect(&frame, &shadow);
}

void CNaviPane::OnSetFocus(CWnd* pOldWnd) {
    CDockablePane::OnSetFocus(pOldWnd);
    m_tree.SetFocus();
}

void CNaviPane::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (pWnd != &m_tree) {
        CDockablePane::OnContextMenu(pWnd, point);
        return;
    }
    // (-1, -1) comes from the keyboard: the selection stays.
    if (point != CPoint(-1, -1)) {
        CPoint inTree = point;
        m_tree.ScreenToClient(&inTree);
        UINT flags = 0;
        // The commands work on the selected item, so the item under the pointer has to be selected
        // before the menu asks for their states. A click on empty space keeps the selection.
        if (HTREEITEM item = m_tree.HitTest(inTree, &flags))
            m_tree.SelectItem(item);
    }
    m_tree.SetFocus();
    // Menu 174 through the application's context menus; the states come from the pane.
    platform::ui::ContextMenuManager().ShowPopupMenu(ContextMenuId, point.x, point.y, this);
}

LRESULT CNaviPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The tree reports a double click with the key flags in wParam and the item in lParam. It is
    // finished here and does not go to the base class.
    if (message == WM_XTREECTRL_DBLCLK) {
        OnTreeDblClk(static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam));
        return 0;
    }
    return CDockablePane::WindowProc(message, wParam, lParam);
}

BOOL CNaviPane::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Two ids are tested singly and the rest as a range that ends at 32795. A command added above
    // that number needs this test extended, or it will never reach RunCommand.
    const bool ours = nID == CmdProperties || nID == CmdCopyFromReference || (nID >= CmdNewObject && nID <= 32795);
    if (ours && pHandlerInfo == nullptr) {
        if (nCode == CN_COMMAND) {
            // Runs without asking CommandEnabled; the handlers call GetSelection themselves and
            // leave when nothing suitable is selected.
            RunCommand(nID);
            return TRUE;
        }
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra != nullptr) {
            static_cast<CCmdUI*>(pExtra)->Enable(CommandEnabled(nID) ? TRUE : FALSE);
            return TRUE;
        }
    }
    return CDockablePane::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Building the tree ----

HTREEITEM CNaviPane::Insert(const CString& text, int image, HTREEITEM parent, bool sorted, int kind, int id,
                            const int* key, void* pointer) {
    // The same picture serves the normal and the selected state. Unsorted items go to the end, so
    // they keep the order in which they are inserted.
    HTREEITEM item = m_tree.InsertTreeItem(text, image, image, parent, kind, id, sorted ? TVI_SORT : TVI_LAST);
    if (item == nullptr)
        return nullptr;
    if (key != nullptr)
        m_tree.SetItemData8(item, kind, id, key);
    // The pointer is stored untyped and cast back by kind, so both must match: KindInstrument goes
    // with CInstrCalcParamDef, KindInstrumentParameter with CIpParamEntry, KindValue with
    // CCalcParamValue. The tree does not own the object.
    if (pointer != nullptr)
        m_tree.SetItemDataPtr(item, pointer);
    return item;
}

void CNaviPane::SetBold(HTREEITEM item) { m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD); }

void CNaviPane::SetOverlay(HTREEITEM item, int overlay) {
    // Windows keeps the overlay number in bits 8 to 11 of the item state: overlay 2 becomes 0x200.
    // The mask leaves the other state bits, such as bold, unchanged.
    m_tree.SetItemState(item, static_cast<UINT>(overlay) << 8, TVIS_OVERLAYMASK);
}

int CNaviPane::OverlayOf(HTREEITEM item) const {
    return static_cast<int>((m_tree.GetItemState(item, TVIS_OVERLAYMASK) & TVIS_OVERLAYMASK) >> 8);
}

// Gives a branch without content a visible line, with id -1 and no pointer.
void CNaviPane::AddEmpty(HTREEITEM parent) {
    Insert(UiText(kestrimui::kNaviNoEntries), kImagePlaceholder, parent, false, KindEmpty, -1, nullptr);
}

// Needs a document. The tables as used here: 0 mode, 1 instrument, 2 channel, 3 location, 4
// instrument parameter, 5 sensor, 6 type, 7 bench.
CString CNaviPane::Name(unsigned table, int id) const { return m_document->IdNameService().GetName(table, id); }

// Rebuilds the whole tree whatever kind, id and key are passed. A null document leaves a single
// placeholder.
void CNaviPane::Refresh(CKestrimDoc* document, int /*kind*/, int /*id*/, const int* /*key*/) {
    m_tree.ResetContent();
    m_document = document;
    // Emptying the tree ends the life of its items, so the remembered handles and m_current are
    // cleared with it. The Fill methods take a null handle as the sign to insert their root anew.
    m_polygonsRoot = m_individualNode = m_generalRoot = m_specificRoot = nullptr;
    m_current = nullptr;
    if (m_document == nullptr) {
        m_tree.InsertTreeItem(UiText(kestrimui::kNaviNoEntries), kImagePlaceholder, kImagePlaceholder, TVI_ROOT);
        return;
    }
    // The polygons come first because FillIndividualPolygons hangs its node below m_polygonsRoot
    // and returns at once without it.
    FillPolygons();
    FillIndividualPolygons(false);
    FillGeneralCalcParams();
    FillSpecificCalcParams(false);
}

void CNaviPane::FillPolygons() {
    if (m_document == nullptr)
        return;
    if (m_polygonsRoot != nullptr) {
        m_tree.DeleteAllSubItems(m_polygonsRoot);
        // The individual node is a child of this root and was just deleted with the others. A
        // caller that wants it back has to call FillIndividualPolygons afterwards, which inserts a
        // new one.
        m_individualNode = nullptr;
    } else {
        m_polygonsRoot = Insert(UiText(kestrimui::kNaviPolygons), kImageRoot, TVI_ROOT, false, KindRoot, -1, nullptr);
        SetBold(m_polygonsRoot);
    }
    CIpPolygonContainer& store = m_document->Polygons();
    bool parameterPolygons = false;
    HTREEITEM groups[2] = {nullptr, nullptr};
    // General polygons (usage 1, kind 4), then parameter polygons (usage 0, kind 3).
    for (int pass = 0; pass < 2; ++pass) {
        const int usage = pass == 0 ? 1 : 0;
        const int kind = pass == 0 ? KindGeneralPolygon : KindParameterPolygon;
        HTREEITEM group =
            Insert(UiText(pass == 0 ? kestrimui::kNaviGeneralPolygons : kestrimui::kNaviParameterPolygons), kImageGroup,
                   m_polygonsRoot, false, KindGroup, -1, nullptr);
        SetBold(group);
        groups[pass] = group;
        bool any = false;
        for (int instrument : store.Instruments()) {
            std::vector<const CIpPolygonInfo*> polygons;
            store.ListPolygons(usage, instrument, polygons);
            // An instrument without polygons of this usage gets no folder.
            if (polygons.empty())
                continue;
            const Key key = InstrumentKey(instrument, usage);
            // The folder has the same kind as its polygons but id -1. IsPolygonItem therefore
            // rejects it, while the command for a new object still accepts it and takes the
            // instrument from its key.
            HTREEITEM folder = Insert(Formatted(kestrimui::kNaviFor, Name(1, instrument)), kImageInstrument, group,
                                      true, kind, -1, key.part);
            for (const CIpPolygonInfo* polygon : polygons)
                Insert(polygon->Name, kImagePolygon, folder, true, kind, polygon->Id, key.part);
            any = true;
        }
        if (!any)
            AddEmpty(group);
        if (pass == 1)
            parameterPolygons = any;
    }
    m_tree.Expand(m_polygonsRoot, TVE_EXPAND);
    m_tree.Expand(groups[0], TVE_EXPAND);
    // The parameter group is opened when it holds polygons; if it has just the placeholder it
    // stays closed. The general group is opened in both cases.
    if (parameterPolygons)
        m_tree.Expand(groups[1], TVE_EXPAND);
}

// Makes the indicator and hands ownership to the caller, who keeps it in a unique_ptr. Above the
// threshold it is also shown, remembered in m_progress and passed to the observer, so the caller
// has to clear m_progress before the object is freed.
CFortschrittAnzeiger2* CNaviPane::StartProgress(int range, unsigned label) {
    auto* progress = new CFortschrittAnzeiger2();
    progress->BereichIst(range);
    progress->Beschriftung(UiText(label) + L"...");
    if (range > kProgressThreshold) {
        progress->AufDenSchirm();
        m_progress = progress;
        if (m_progressObserver)
            m_progressObserver(*progress, m_progressContext);
    }
    return progress;
}

void CNaviPane::FillIndividualPolygons(bool load) {
    if (m_document == nullptr || m_polygonsRoot == nullptr)
        return;
    if (m_individualNode != nullptr) {
        m_tree.DeleteAllSubItems(m_individualNode);
    } else {
        m_individualNode = Insert(UiText(kestrimui::kNaviIndividualPolygons), kImageGroup, m_polygonsRoot, false,
                                  KindIndividualNode, -1, nullptr);
        SetBold(m_individualNode);
    }
    const CVyrDbLimCValueTable& limits = m_document->LimCValueTable();
    const auto& table = limits.GetTableMap();
    if (!load) {
        // A quick test of the limit type alone. Loading also checks the polygon index, so a branch
        // that offered loading can still end up with the placeholder for no entries.
        const bool anyFixed =
            std::any_of(table.begin(), table.end(), [](const auto& entry) { return entry.second.LimitType == 1; });
        // The placeholder's id tells OnTreeDblClk which branch to load, here the individual
        // polygons.
        if (anyFixed)
            Insert(UiText(kestrimui::kNaviDoubleClickToLoad), kImagePlaceholder, m_individualNode, false,
                   KindLoadOnDemand, KindIndividualPolygon, nullptr);
        else
            AddEmpty(m_individualNode);
        m_tree.Expand(m_individualNode, TVE_COLLAPSE);
        return;
    }
    std::unique_ptr<CFortschrittAnzeiger2> progress(
        StartProgress(static_cast<int>(table.size()), kestrimui::kNaviIndividualPolygons));
    // Bench names appear in the captions when there is more than one bench, and sensor names
    // likewise. The keys contain both in any case, so nodes stay apart even if their captions are
    // the same.
    const bool manyBenches = limits.GetIdCollection().BenchSet().size() > 1;
    const bool manySensors = limits.GetIdCollection().ElementSet(5).size() > 1;
    CIpPolygonContainer& store = m_document->Polygons();
    bool any = false;
    // Looks a grouping node up among the parent's children by its key, or makes it.
    auto node = [this](HTREEITEM parent, const Key& key, const CString& text, bool sorted, int image) {
        // The search uses the key and not the caption, so limits that share a level meet in the
        // same node.
        if (HTREEITEM found = m_tree.FindChildItem(KindIndividualNode, -1, key.part, nullptr, parent, false))
            return found;
        return Insert(text, image, parent, sorted, KindIndividualNode, -1, key.part);
    };
    // The polygons of each location node, inserted in order at once when all are known.
    struct Leaf {
        CString text;
        int id;
        Key key;
    };
    // Sorted by item handle, which affects the order in which the location nodes are filled but
    // not the order shown.
    std::map<HTREEITEM, std::vector<Leaf>> leaves;
    for (const auto& [q, value] : table) {
        (*progress)++;
        // Limits of another type, or with a polygon index of -1 or 0, add no leaf and no node.
        if (value.LimitType != 1 || value.FixLimitIdx == -1 || value.FixLimitIdx == 0)
            continue;
        // The limit key: type, bench, mode, instrument, channel, location, parameter, sensor.
        const int type = q.part[0], bench = q.part[1], mode = q.part[2], instrument = q.part[3];
        const int channel = q.part[4], location = q.part[5], instrParam = q.part[6], sensor = q.part[7];
        // The limit's key and the item's key order their parts differently, so they are copied one
        // by one. The key grows on the way down: type and bench, then instrument, then mode, then
        // location with channel and sensor, and for the leaf the instrument parameter.
        Key key;
        key.part[KeyType] = type;
        key.part[KeyBench] = bench;
        CString text = Name(6, type);
        if (manyBenches) {
            // Name is called again because passing text itself would make Format read the buffer
            // that it is writing to.
            text.Format(L"%s, %s", Name(6, type).GetString(), Name(7, bench).GetString());
        }
        HTREEITEM typeNode = node(m_individualNode, key, text, true, kImageType);
        key.part[KeyInstrument] = instrument;
        HTREEITEM instrumentNode =
            node(typeNode, key, Formatted(kestrimui::kNaviFor, Name(1, instrument)), true, kImageInstrument);
        key.part[KeyMode] = mode;
        // Mode and location nodes are not sorted, so they stand in the order in which the table
        // first brings them.
        HTREEITEM modeNode =
            node(instrumentNode, key, Formatted(kestrimui::kNaviIn, Name(0, mode)), false, kImageModeLocation);
        key.part[KeyLocation] = location;
        key.part[KeyChannel] = channel;
        key.part[KeySensor] = sensor;
        if (manySensors)
            text.Format(L"%s (%s), %s", Name(3, location).GetString(), Name(2, channel).GetString(),
                        Name(5, sensor).GetString());
        else
            text.Format(L"%s (%s)", Name(3, location).GetString(), Name(2, channel).GetString());
        HTREEITEM locationNode = node(modeNode, key, text, false, kImageModeLocation);
        key.part[KeyInstrParam] = instrParam;
        text.Format(L"%s: %s", Name(4, instrParam).GetString(), store.Name(value.FixLimitIdx).GetString());
        // The leaf's id is the polygon's id. Limits that share a polygon give several leaves with
        // the same id, told apart by their keys.
        leaves[locationNode].push_back({text, value.FixLimitIdx, key});
        any = true;
    }
    for (const auto& [parent, polygons] : leaves) {
        std::vector<CXTreeCtrl::SortedItem> items;
        items.reserve(polygons.size());
        // leaf is a reference, so the key handed over lies in leaves itself, which does not change
        // until the items are inserted. A copy here would leave the key behind at the end of the
        // round.
        for (const Leaf& leaf : polygons)
            items.push_back({leaf.text.GetString(), kImagePolygon, KindIndividualPolygon, leaf.id, leaf.key.part});
        m_tree.InsertSortedTreeItems(parent, items);
    }
    // The unique_ptr frees the indicator when the method returns, so the member has to let go of
    // it before that.
    m_progress = nullptr;
    if (!any)
        AddEmpty(m_individualNode);
    m_tree.Expand(m_individualNode, TVE_EXPAND);
}

// Lists the entry's values and compares them with the instrument's definition. With values 10 and
// 12 and defined ids 10 and 11, 10 appears plain, 12 gets overlay 2 because the definition lacks
// it, and 11 is added as not set.
void CNaviPane::AddValues(HTREEITEM parameterNode, CIpParamEntry& entry, const CInstrCalcParamDef* definition,
                          const int* key) {
    CCalcParamNameService& names = m_document->CalcParamNames();
    CString text;
    for (CCalcParamValue* value : entry.Values) {
        // Comes before the caption is put together, because the caption uses the value's
        // DisplayText.
        names.ResolveDisplay(*value, true);
        text.Format(L"%s: %s", names.GetName(value->Id).GetString(), value->DisplayText.GetString());
        HTREEITEM item = Insert(text, value->IsPolygonRef() ? kImagePolygon : kImagePlaceholder, parameterNode, false,
                                KindValue, value->Id, key, value);
        if (definition != nullptr && definition->ParamIds.count(value->Id) == 0)
            SetOverlay(item, 2);
    }
    if (definition == nullptr)
        return;
    for (int id : definition->ParamIds) {
        if (entry.FindValue(id) != nullptr)
            continue;
        text.Format(L"%s: %s", names.GetName(id).GetString(), UiText(kestrimui::kNaviNotSet).GetString());
        // No pointer is stored, since there is no value. EntryOf then gives null and PolygonIdOf
        // gives -1 for this item.
        Insert(text, kImageMissing, parameterNode, false, KindValue, id, key);
    }
}

void CNaviPane::FillGeneralCalcParams() {
    if (m_document == nullptr)
        return;
    if (m_generalRoot != nullptr) {
        m_tree.DeleteAllSubItems(m_generalRoot);
    } else {
        m_generalRoot =
            Insert(UiText(kestrimui::kNaviGeneralCalcParams), kImageRoot, TVI_ROOT, false, KindRoot, -1, nullptr);
        SetBold(m_generalRoot);
    }
    CIpCalcParamTables& tables = m_document->CalcParamTables();
    if (tables.GeneralEntries().empty()) {
        AddEmpty(m_generalRoot);
        return;
    }
    for (CIpParamEntry* entry : tables.GeneralEntries()) {
        const Key instrumentKey = InstrumentKey(entry->InstrumentId);
        // Entries of the same instrument share one node, so it is looked up by instrument id and
        // key before a new one is made.
        HTREEITEM instrumentNode = m_tree.FindItem(KindInstrument, entry->InstrumentId, instrumentKey.part,
                                                   m_tree.GetChildItem(m_generalRoot), true);
        CInstrCalcParamDef* definition = tables.FindInstrDef(entry->InstrumentId);
        if (instrumentNode == nullptr)
            instrumentNode =
                Insert(Formatted(kestrimui::kNaviFor, Name(1, entry->InstrumentId)), kImageInstrument, m_generalRoot,
                       true, KindInstrument, entry->InstrumentId, instrumentKey.part, definition);
        // Without a definition the instrument node is marked with overlay 3 and its parameters are
        // left out. Its stored pointer is null, so InstrDefOf finds nothing for it.
        if (definition == nullptr) {
            SetOverlay(instrumentNode, 3);
            continue;
        }
        const Key key = InstrumentKey(entry->InstrumentId, entry->IpParamId);
        HTREEITEM parameterNode =
            m_tree.FindChildItem(KindInstrumentParameter, entry->IpParamId, key.part, nullptr, instrumentNode, true);
        // The node keeps the first entry that led to it. A later entry with the same key adds its
        // values below the same node, and those values find their own entry through Owner.
        if (parameterNode == nullptr)
            parameterNode = Insert(Name(4, entry->IpParamId), kImageModeLocation, instrumentNode, true,
                                   KindInstrumentParameter, entry->IpParamId, key.part, entry);
        AddValues(parameterNode, *entry, definition, key.part);
    }
    // Rebuilding leaves the branch closed; SelectFirst then selects the edited item again.
    m_tree.Expand(m_generalRoot, TVE_COLLAPSE);
}

void CNaviPane::FillSpecificCalcParams(bool load) {
    if (m_document == nullptr)
        return;
    if (m_specificRoot != nullptr) {
        m_tree.DeleteAllSubItems(m_specificRoot);
    } else {
        m_specificRoot =
            Insert(UiText(kestrimui::kNaviSpecificCalcParams), kImageRoot, TVI_ROOT, false, KindRoot, -1, nullptr);
        SetBold(m_specificRoot);
    }
    CIpCalcParamTables& tables = m_document->CalcParamTables();
    const auto& entries = tables.SpecificEntries();
    if (entries.empty()) {
        AddEmpty(m_specificRoot);
        return;
    }
    // The first stage puts in a single line whose id, KindSpecificNode, makes OnTreeDblClk call
    // this method again with load set.
    if (!load) {
        Insert(UiText(kestrimui::kNaviDoubleClickToLoad), kImagePlaceholder, m_specificRoot, false, KindLoadOnDemand,
               KindSpecificNode, nullptr);
        m_tree.Expand(m_specificRoot, TVE_COLLAPSE);
        return;
    }
    std::unique_ptr<CFortschrittAnzeiger2> progress(
        StartProgress(static_cast<int>(entries.size()), kestrimui::kNaviSpecificCalcParams));
    for (CIpParamEntry* entry : entries) {
        (*progress)++;
        // On a cancel the loop stops and the entries inserted so far stay in the tree.
        if (progress->AbbruchGewuenscht())
            break;
        Key key = InstrumentKey(entry->InstrumentId);
        HTREEITEM instrumentNode =
            m_tree.FindChildItem(KindInstrument, entry->InstrumentId, key.part, nullptr, m_specificRoot, true);
        CInstrCalcParamDef* definition = tables.FindInstrDef(entry->InstrumentId);
        if (instrumentNode == nullptr)
            instrumentNode = Insert(Formatted(kestrimui::kNaviFor, Name(1, entry->InstrumentId)), kImageInstrument,
                                    m_specificRoot, true, KindInstrument, entry->InstrumentId, key.part, definition);
        if (definition == nullptr) {
            SetOverlay(instrumentNode, 3);
            continue;
        }
        HTREEITEM parent = instrumentNode;
        const std::pair<int, KeyPart> levels[] = {
            {entry->BenchId, KeyBench}, {entry->TypeId, KeyType}, {entry->ModeId, KeyMode}};
        // Levels with id -1 are left out. An entry with bench 2, no type and mode 1 gives
        // instrument, bench 2, mode 1, parameter.
        for (const auto& [id, part] : levels) {
            if (id == -1)
                continue;
            // The three levels share one kind, so the key is what tells bench 3 from type 3. It is
            // extended before the search and stays extended for the levels below.
            key.part[part] = id;
            const unsigned table = part == KeyBench ? 7u : part == KeyType ? 6u : 0u;
            HTREEITEM found = m_tree.FindChildItem(KindSpecificNode, id, key.part, nullptr, parent, true);
            parent = found != nullptr
                         ? found
                         : Insert(Name(table, id), kImageSpecificNode, parent, true, KindSpecificNode, id, key.part);
        }
        key.part[KeyInstrParam] = entry->IpParamId;
        HTREEITEM parameterNode =
            m_tree.FindChildItem(KindInstrumentParameter, entry->IpParamId, key.part, nullptr, parent, true);
        if (parameterNode == nullptr)
            parameterNode = Insert(Name(4, entry->IpParamId), kImageModeLocation, parent, true, KindInstrumentParameter,
                                   entry->IpParamId, key.part, entry);
        AddValues(parameterNode, *entry, definition, key.part);
    }
    // Cleared before the unique_ptr frees the indicator at the end of the method, on a cancel as
    // well.
    m_progress = nullptr;
    m_tree.Expand(m_specificRoot, TVE_EXPAND);
}

void CNaviPane::RenamePolygonItems(int polygon) {
    if (m_document == nullptr)
        return;
    const CString name = m_document->Polygons().Name(polygon);
    std::list<HTREEITEM> items;
    // Walks the whole tree, because a polygon can be shown at several places.
    m_tree.CollectAllItems(items, TVI_ROOT);
    for (HTREEITEM item : items) {
        const CXTreeCtrl::ItemData* data = m_tree.GetItemData(item);
        if (data == nullptr || data->id != polygon)
            continue;
        // Ids are unique within a kind at best: a parameter or an instrument can have the same
        // number as the polygon, so the kind is checked before the text is changed.
        if (data->type == KindParameterPolygon || data->type == KindGeneralPolygon ||
            data->type == KindIndividualPolygon)
            m_tree.SetItemText(item, name);
    }
}

// ---- Item tests ----

CInstrCalcParamDef* CNaviPane::InstrDefOf(const CXTreeCtrl::ItemData* item) {
    // The cast is valid for this kind alone. The result is also null for an instrument node that
    // was inserted without a definition.
    if (item == nullptr || item->type != KindInstrument)
        return nullptr;
    return static_cast<CInstrCalcParamDef*>(item->data);
}

CIpParamEntry* CNaviPane::EntryOf(const CXTreeCtrl::ItemData* item) {
    if (item == nullptr)
        return nullptr;
    if (item->type == KindInstrumentParameter)
        return static_cast<CIpParamEntry*>(item->data);
    // A value leads to the entry that owns it, so commands on a value can act on the whole
    // parameter. A value that is not set has no pointer and gives null.
    if (item->type == KindValue && item->data != nullptr)
        return static_cast<CCalcParamValue*>(item->data)->Owner;
    return nullptr;
}

// Gives the polygon that a value refers to. -1 stands for other kinds, values that are not set and
// values that are no polygon reference.
int CNaviPane::PolygonIdOf(const CXTreeCtrl::ItemData* item) {
    if (item == nullptr || item->type != KindValue || item->data == nullptr)
        return -1;
    const auto* value = static_cast<const CCalcParamValue*>(item->data);
    return value->IsPolygonRef() ? value->IntValue : -1;
}

bool CNaviPane::IsPolygonItem() const {
    // Reads m_current, so GetSelection or OnTreeDblClk must have set it. The id test keeps out the
    // instrument folders, which share the polygon kinds but have id -1.
    return m_current != nullptr && m_current->id != -1 &&
           (m_current->type == KindParameterPolygon || m_current->type == KindGeneralPolygon ||
            m_current->type == KindIndividualPolygon);
}

bool CNaviPane::IsSelectedKind(int kind, bool needsPointer) const {
    return m_current != nullptr && m_current->type == kind && (!needsPointer || m_current->data != nullptr);
}

bool CNaviPane::GetSelection() {
    if (m_document == nullptr)
        return false;
    HTREEITEM selected = m_tree.GetSelectedItem();
    // Points to the tree's own record of the item, so it is good until that item is deleted. It is
    // also set when the result is false because of the item's kind.
    m_current = selected != nullptr ? m_tree.GetItemData(selected) : nullptr;
    // Relies on the order of the kinds: a kind that should take commands has to be numbered above
    // KindGroup.
    return m_current != nullptr && m_current->type > KindGroup;
}

bool CNaviPane::CommandEnabled(UINT id) {
    // Sets m_current for the tests below. The cases start with selection, which also guards the
    // direct use of m_document and m_current.
    const bool selection = GetSelection();
    switch (id) {
    case CmdProperties: return selection;
    case CmdEditObject:
        // Also on the individual-polygon nodes and on an instrument without a definition, where
        // it does nothing.
        return selection && (IsPolygonItem() || IsSelectedKind(KindIndividualNode, false) ||
                             IsSelectedKind(KindInstrument, false) || EntryOf(m_current) != nullptr);
    case CmdUseAsReference:
        return selection &&
               (IsPolygonItem() || IsSelectedKind(KindIndividualNode, false) || PolygonIdOf(m_current) != -1);
    case CmdCopyFromReference:
        // There must be a reference polygon with points, and it must not be the selected polygon
        // itself.
        return selection && IsPolygonItem() && m_document->ReferencePolygon().NPoints() != 0 &&
               m_document->ReferencePolygon().ItemId() != m_current->id;
    case CmdNewObject:
        // Accepts the instrument folders too, so a first click on a folder is enough to add a
        // polygon for that instrument.
        return selection && (m_current->type == KindParameterPolygon || m_current->type == KindGeneralPolygon ||
                             m_current->type == KindIndividualNode);
    case CmdDuplicateObject: return selection && (IsPolygonItem() || EntryOf(m_current) != nullptr);
    case CmdDeleteObject: return selection && (IsPolygonItem() || IsSelectedKind(KindIndividualNode, false));
    default: return false;
    }
}

// The result says whether the id is known here, not whether the handler did anything.
bool CNaviPane::RunCommand(UINT id) {
    switch (id) {
    case CmdProperties: OnProperties(); return true;
    case CmdEditObject: OnEditObject(); return true;
    case CmdUseAsReference: OnUseAsReference(); return true;
    case CmdCopyFromReference: OnCopyFromReference(); return true;
    case CmdNewObject: OnNewObject(); return true;
    case CmdDuplicateObject: OnDuplicateObject(); return true;
    case CmdDeleteObject: OnDeleteObject(); return true;
    default: return false;
    }
}

// ---- Handlers ----

void CNaviPane::SelectFirst(int kind, int id) {
    if (m_generalRoot == nullptr)
        return;
    // Searches below the general parameters alone, by kind and id and without a key.
    if (HTREEITEM item = m_tree.FindItem(kind, id, nullptr, m_generalRoot, false))
        m_tree.SelectItem(item);
}

void CNaviPane::OnProperties() {
    if (!GetSelection())
        return;
    // The tests exclude one another by kind: polygon item, instrument, then parameter or value. An
    // instrument without a definition falls through and nothing happens.
    if (IsPolygonItem()) {
        m_document->ShowPolygonProperties(m_current->id, true);
    } else if (CInstrCalcParamDef* definition = InstrDefOf(m_current)) {
        m_document->CalcParamTables().EditInstrumentCalcParams(*definition, false);
    } else if (CIpParamEntry* entry = EntryOf(m_current)) {
        m_document->SelectCalcParameter(entry, m_current->key);
    }
}

void CNaviPane::OnEditObject() {
    if (!GetSelection())
        return;
    if (IsPolygonItem()) {
        m_document->SelectPolygon(m_current->type, m_current->id);
    } else if (const int polygon = PolygonIdOf(m_current); polygon != -1) {
        m_document->SelectPolygon(m_current->type, polygon);
    } else if (CInstrCalcParamDef* definition = InstrDefOf(m_current)) {
        // The id is noted ahead of the edit, as it is needed to find the item again after the
        // rebuild.
        const int instrument = definition->InstrumentId;
        if (m_document->CalcParamTables().EditInstrumentCalcParams(*definition, true)) {
            // The rebuild deletes the items of this branch together with their records. m_current
            // must not be used after this until GetSelection has set it again.
            FillGeneralCalcParams();
            SelectFirst(KindInstrument, instrument);
        }
    } else if (CIpParamEntry* entry = EntryOf(m_current)) {
        m_document->SelectCalcParameter(entry, m_current->key);
        const int parameter = entry->IpParamId;
        if (m_document->CalcParamTables().EditGeneralEntry(*entry)) {
            FillGeneralCalcParams();
            SelectFirst(KindInstrumentParameter, parameter);
        }
    }
}

void CNaviPane::OnNewObject() {
    if (!GetSelection())
        return;
    if (m_current->type == KindGeneralPolygon || m_current->type == KindParameterPolygon) {
        // The numbers match the usages in FillPolygons: 1 for general and 0 for parameter
        // polygons. The instrument comes from the key, so this works from a folder as well as from
        // a polygon.
        m_document->NewPolygon(m_current->type == KindGeneralPolygon ? 1 : 0, m_current->key[KeyInstrument]);
    } else if (m_current->type == KindIndividualNode) {
        m_document->CreateIndividualPolygons(m_current->type, m_current->id, m_current->key);
    }
}

void CNaviPane::OnDuplicateObject() {
    if (!GetSelection())
        return;
    if (IsPolygonItem()) {
        m_document->DuplicatePolygon(m_current->type, m_current->id);
    } else if (CIpParamEntry* entry = EntryOf(m_current)) {
        // Read before the table is changed and the branch rebuilt, so that the parameter can be
        // selected again.
        const int parameter = entry->IpParamId;
        if (m_document->CalcParamTables().DuplicateEntry(*entry)) {
            FillGeneralCalcParams();
            SelectFirst(KindInstrumentParameter, parameter);
        }
    }
}

void CNaviPane::OnDeleteObject() {
    if (!GetSelection())
        return;
    if (IsPolygonItem()) {
        // Kind and id are copied first, because the message box runs its own message loop, in
        // which a command update can set m_current anew.
        const int kind = m_current->type;
        const int id = m_current->id;
        const CString question =
            Formatted(kestrimui::kNaviDeleteQuestion, m_tree.GetItemText(m_tree.GetSelectedItem()));
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
            m_document->RemovePolygon(kind, id);
    } else if (m_current->type == KindIndividualNode) {
        // For a grouping node the key tells the document which limits are meant; no question is
        // asked here.
        m_document->RevertToLearnedLimits(m_current->type, m_current->id, m_current->key);
    }
}

void CNaviPane::OnUseAsReference() {
    if (!GetSelection())
        return;
    // Grouping nodes pass their key as well, since their id is -1 and says nothing by itself. A
    // value that refers to a polygon passes that polygon's id without a key.
    if (IsPolygonItem() || m_current->type == KindIndividualNode)
        m_document->ShowReferencePolygon(m_current->type, m_current->id, m_current->key);
    else if (const int polygon = PolygonIdOf(m_current); polygon != -1)
        m_document->ShowReferencePolygon(m_current->type, polygon);
}

void CNaviPane::OnCopyFromReference() {
    if (!GetSelection())
        return;
    // The points are checked again, because the handler can be reached without asking
    // CommandEnabled.
    if (IsPolygonItem() && m_document->ReferencePolygon().NPoints() != 0)
        m_document->ApplyReferencePolygon(m_current->type, m_current->id);
}

void CNaviPane::OnTreeDblClk(UINT flags, HTREEITEM item) {
    if (m_document == nullptr || item == nullptr)
        return;
    CXTreeCtrl::ItemData* data = m_tree.GetItemData(item);
    if (data == nullptr)
        return;
    // Taken from the clicked item and not from the selection, so that IsPolygonItem below judges
    // the item that was clicked.
    m_current = data;
    const bool shift = (flags & MK_SHIFT) != 0;
    if (data->type == KindLoadOnDemand) {
        // The builders delete the placeholder and its record.
        const int which = data->id;
        // The fill below deletes the record that m_current points to, so the pointer is cleared
        // first.
        m_current = nullptr;
        if (which == KindSpecificNode)
            FillSpecificCalcParams(true);
        else if (which == KindIndividualPolygon)
            FillIndividualPolygons(true);
        return;
    }
    if (IsPolygonItem()) {
        // With Shift the polygon becomes the reference, without it the polygon is selected. The
        // same rule holds below for values that refer to a polygon.
        if (shift)
            m_document->ShowReferencePolygon(data->type, data->id);
        else
            m_document->SelectPolygon(data->type, data->id);
        return;
    }
    // From here on it is an instrument, a polygon reference or another parameter item. The polygon
    // test comes before EntryOf, as in OnEditObject, because a referring value passes both.
    // Instrument folders of the polygon groups match none of them and do nothing.
    if (CInstrCalcParamDef* definition = InstrDefOf(data)) {
        m_document->CalcParamTables().EditInstrumentCalcParams(*definition, false);
    } else if (const int polygon = PolygonIdOf(data); polygon != -1) {
        if (shift)
            m_document->ShowReferencePolygon(data->type, polygon);
        else
            m_document->SelectPolygon(data->type, polygon);
    } else if (CIpParamEntry* entry = EntryOf(data)) {
        m_document->SelectCalcParameter(entry, data->key);
    }
}
