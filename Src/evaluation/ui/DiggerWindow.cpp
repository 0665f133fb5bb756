// The mosaic window module's window side: the explorer frame with its tree, mosaic and list,
// the level icons and the settings dialog, through the evaluation library's mosaic hook.

#include "evaluation/ui/DiggerWindow.h"

#include "evaluation/ui/VerdanUiLibrary.h"

#include "evaluation/DiggerWindowModule.h"
#include "evaluation/ui/DiggerWindowDialog.h"
#include "evaluation/ui/SequencerDlg.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "plot/ui/Scope.h"
#include "result-views/ui/DiggerFrameWnd.h"
#include "result-views/ui/XListView.h"
#include "result-views/ui/XTreeView.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/HookRegistration.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Menu.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kLevelIconsBitmap = 10029;
constexpr UINT kDragBitmap = 10027;
constexpr int kIconSize = 15;
constexpr int kIconCount = 30;

// The level icons: image c (a level code) a coloured square with a mark, image c + 1 the same
// selected (a white centre).
std::string LevelIconsXpm() {
    static char const* const colours[] = {"#808080", "#808080", "#A0A0A0", "#2060C0", "#8040A0", "#C08020",
                                          "#C06040", "#C0A040", "#20A060", "#C02020", "#207070"};
    int const width = kIconSize * kIconCount;
    std::string xpm = "/* XPM */\nstatic char *levels[] = {\n\"" + std::to_string(width) + " " +
                      std::to_string(kIconSize) + " 13 1\",\n\"  c None\",\n\"w c #FFFFFF\",\n\"k c #202020\",\n";
    for (int i = 0; i < 10; ++i)
        xpm += "\"" + std::string(1, static_cast<char>('a' + i)) + " c " + colours[i + 1] + "\",\n";
    for (int y = 0; y < kIconSize; ++y) {
        std::string row;
        for (int image = 0; image < kIconCount; ++image) {
            char const fill = static_cast<char>('a' + std::min(image / 2, 9));
            bool const selected = image % 2 == 1;
            for (int x = 0; x < kIconSize; ++x) {
                bool const frame = x == 1 || x == kIconSize - 2 || y == 1 || y == kIconSize - 2;
                bool const inside = x > 1 && x < kIconSize - 2 && y > 1 && y < kIconSize - 2;
                bool const centre = x >= 5 && x <= 9 && y >= 5 && y <= 9;
                row += frame ? 'k' : inside ? (selected && centre ? 'w' : fill) : ' ';
            }
        }
        xpm += "\"" + row + "\"" + (y + 1 < kIconSize ? ",\n" : "\n");
    }
    return xpm + "};\n";
}

// The drag image: a grey bar with a dark frame.
std::string DragXpm() {
    std::string xpm = "/* XPM */\nstatic char *drag[] = {\n\"48 12 3 1\",\n\"  c #FFFFFF\",\n\"k c #404040\",\n"
                      "\"g c #C0C0C0\",\n";
    for (int y = 0; y < 12; ++y) {
        std::string row;
        for (int x = 0; x < 48; ++x)
            row += x == 0 || x == 47 || y == 0 || y == 11 ? 'k' : 'g';
        xpm += "\"" + row + "\"" + (y + 1 < 12 ? ",\n" : "\n");
    }
    return xpm + "};\n";
}

std::string const g_levelIconsXpm = LevelIconsXpm();
std::string const g_dragXpm = DragXpm();
const platform::ui::ImageResourceRegistration g_levelIcons(platform::ui::ImageResourceKind::Bitmap, kLevelIconsBitmap,
                                                           g_levelIconsXpm.data(), g_levelIconsXpm.size());
const platform::ui::ImageResourceRegistration g_dragImage(platform::ui::ImageResourceKind::Bitmap, kDragBitmap,
                                                          g_dragXpm.data(), g_dragXpm.size());

struct DiggerWindowRecord;

// Hears the frame and passes it on to the module.
class DiggerFrameUser : public CStandaloneFrameUser {
public:
    DiggerFrameUser(CDiggerWindowModule& module, DiggerWindowRecord& record) : m_module(module), m_record(record) {}
    void BeiFrameAbleben() override;
    void MenueKommando(int button) override { m_module.MenueKommando(button); }
    void FrameEreignis(int event, unsigned long number, void* data, wchar_t const* text) override;

private:
    CDiggerWindowModule& m_module;
    DiggerWindowRecord& m_record;
};

struct DiggerWindowRecord {
    explicit DiggerWindowRecord(CDiggerWindowModule& module) : user(module, *this) {}
    DiggerFrameUser user;
    CDiggerFrameWnd* frame = nullptr;
    CXTreeView* tree = nullptr;
    CMosaicView* mosaic = nullptr;
    CXListView* list = nullptr;
    std::vector<HTREEITEM> items;
    std::vector<CMosaicView::Mosaikstein*> tiles;
    std::vector<int> curves;
    int selectionEvents = 0;
    unsigned treeResets = 0;
    std::unique_ptr<CDiggerWindowDialog> dialog;

    int ItemIndex(HTREEITEM item) const {
        auto const found = std::find(items.begin(), items.end(), item);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
    int TileIndex(CMosaicView::Mosaikstein const* tile) const {
        auto const found = std::find(tiles.begin(), tiles.end(), tile);
        return found == tiles.end() ? -1 : static_cast<int>(found - tiles.begin());
    }
    void Forget() {
        frame = nullptr;
        tree = nullptr;
        mosaic = nullptr;
        list = nullptr;
        items.clear();
        tiles.clear();
        curves.clear();
        treeResets = 0;
    }
};

void DiggerFrameUser::BeiFrameAbleben() {
    CStandaloneFrameUser::BeiFrameAbleben();
    m_record.Forget();
    m_module.BeiFrameAbleben();
}

void DiggerFrameUser::FrameEreignis(int event, unsigned long number, void* data, wchar_t const* text) {
    if (event == 0) {
        ++m_record.selectionEvents;
        int const item = m_record.ItemIndex(static_cast<HTREEITEM>(data));
        m_module.FrameEreignis(0, static_cast<unsigned long>(item), nullptr, text);
    } else {
        m_module.FrameEreignis(event, number, data, text);
    }
}

class VerdanUiDiggerWindows : public verdan::DiggerWindows {
public:
    bool Open(CDiggerWindowModule& module) override {
        DiggerWindowRecord& record = Record(module);
        if (Alive(record))
            return true;
        auto* frame = new CDiggerFrameWnd;  // deletes itself with its window
        frame->BitteUmNachricht(&record.user);
        if (!frame->Erzeugen(module.UserIfName(), 0, 0))
            return false;
        record.frame = frame;
        record.tree = frame->GetTreeView();
        record.mosaic = frame->GetMoasicView();
        record.list = frame->GetListView();
        if (record.tree == nullptr || record.mosaic == nullptr) {
            Close(module);
            return false;
        }
        record.tree->GetTreeCtrl().SetImageList(&verdanui::DiggerLevelIcons(), TVSIL_NORMAL);
        DiggerWindowRecord* held = &record;
        CDiggerWindowModule* owner = &module;
        record.mosaic->MosaikEventHandlerSetzen(
            [held, owner](CMosaicView::Mosaikstein* tile, unsigned event, unsigned flags) {
                int const index = held->TileIndex(tile);
                if (index >= 0)
                    owner->SteinEreignis(index, event, flags);
            });
        record.mosaic->SetScopePrefResName(module.InstanceName());
        return true;
    }

    bool IsOpen(CDiggerWindowModule const& module) const override {
        DiggerWindowRecord const* record = Found(module);
        return record != nullptr && Alive(*record);
    }

    void BringToFront(CDiggerWindowModule& module) override {
        if (DiggerWindowRecord* record = Live(module))
            record->frame->BringWindowToTop();
    }

    void Close(CDiggerWindowModule& module) override {
        if (DiggerWindowRecord* record = Live(module))
            record->frame->DestroyWindow();
    }

    void ShowTree(CDiggerWindowModule& module) override {
        DiggerWindowRecord* record = Live(module);
        if (record == nullptr)
            return;
        auto const& tree = module.Tree();
        if (module.TreeResets() != record->treeResets || tree.size() < record->items.size()) {
            record->treeResets = module.TreeResets();
            record->items.clear();
            record->tree->ResetTreeView();
        }
        for (size_t i = record->items.size(); i < tree.size(); ++i) {
            verdan::DiggerTreeItem const& item = tree[i];
            HTREEITEM const parent = item.parent >= 0 && static_cast<size_t>(item.parent) < record->items.size()
                                         ? record->items[static_cast<size_t>(item.parent)]
                                         : TVI_ROOT;
            HTREEITEM const handle = record->tree->CreateTreeItem(item.text, parent, item.level, item.level + 1);
            record->tree->SetItemData(handle, item.level, item.value, item.key.part);
            record->items.push_back(handle);
        }
    }

    void SelectTreeItem(CDiggerWindowModule& module, int item) override {
        DiggerWindowRecord* record = Live(module);
        if (record == nullptr)
            return;
        CTreeCtrl& control = record->tree->GetTreeCtrl();
        HTREEITEM const handle = item >= 0 && static_cast<size_t>(item) < record->items.size()
                                     ? record->items[static_cast<size_t>(item)]
                                     : nullptr;
        HTREEITEM const before = control.GetSelectedItem();
        int const events = record->selectionEvents;
        control.SelectItem(handle);
        if (handle == nullptr) {
            for (HTREEITEM top = control.GetRootItem(); top != nullptr; top = control.GetNextSiblingItem(top))
                control.Expand(top, TVE_COLLAPSE);
        } else {
            control.EnsureVisible(handle);
        }
        // A change the control did not report reaches the module all the same.
        if (before != handle && record->selectionEvents == events)
            module.FrameEreignis(0, static_cast<unsigned long>(handle != nullptr ? item : -1), nullptr, nullptr);
    }

    void ShowMosaic(CDiggerWindowModule& module) override {
        DiggerWindowRecord* record = Live(module);
        if (record == nullptr)
            return;
        CMosaicView& view = *record->mosaic;
        if (CnScope* scope = view.DasScope())
            for (int curve : record->curves)
                scope->KurveAbmelden(curve);
        record->curves.clear();
        view.ScopeSteinSetzen(nullptr);
        view.AlleSteineInDenVorrat();
        record->tiles.clear();
        CMosaicView::Mosaikstein* focus = nullptr;
        auto const& tiles = module.Tiles();
        for (size_t i = 0; i < tiles.size(); ++i) {
            verdan::DiggerTile const& tile = tiles[i];
            CMosaicView::Mosaikstein* shown = view.NeuenSteinSetzen(tile.column, tile.row, tile.text, tile.text2,
                                                                    tile.level, tile.value, tile.key.part);
            record->tiles.push_back(shown);
            if (shown == nullptr)
                continue;
            shown->Farbe = tile.colour;
            shown->Gesperrt = tile.header;
            std::wcsncpy(shown->Tipp, tile.tip, std::size(shown->Tipp) - 1);
            if (tile.focus)
                focus = shown;
            if (static_cast<int>(i) == module.ScopeTile())
                view.ScopeSteinSetzen(shown);
        }
        view.ErsteZeileFixieren(module.FirstRowFixed());
        view.ErsteSpalteFixieren(module.FirstColumnFixed());
        if (focus != nullptr)
            view.MosaiksteinFokus(focus);
        view.LayoutErneuern();
        if (module.Plot() != verdan::DiggerPlot::none && module.ScopeTile() >= 0) {
            view.SelectScopePrefs(static_cast<unsigned>(module.PlotSelector()));
            if (CnScope* scope = view.DasScope()) {
                bool const curve = module.Plot() == verdan::DiggerPlot::curve;
                CVisDataItem const& measured =
                    curve ? static_cast<CVisDataItem const&>(module.CurveBuffer(0)) : module.PolygonBuffer(0);
                CVisDataItem const& limit =
                    curve ? static_cast<CVisDataItem const&>(module.CurveBuffer(1)) : module.PolygonBuffer(1);
                record->curves.push_back(scope->NeueKurveAnmelden(&measured, false, 11, 0, -1));
                record->curves.push_back(scope->NeueKurveAnmelden(&limit, false, 10, 0, -1));
                scope->AutoscaleAusfuehren(1 | 2, -1);
            }
        }
        view.Invalidate();
    }

    void ZoomTile(CDiggerWindowModule& module, int tile) override {
        DiggerWindowRecord* record = Live(module);
        if (record == nullptr || tile < 0 || static_cast<size_t>(tile) >= record->tiles.size() ||
            record->tiles[static_cast<size_t>(tile)] == nullptr)
            return;
        record->mosaic->ZoomAufStein(record->tiles[static_cast<size_t>(tile)]);
    }

    void ShowSettings(CDiggerWindowModule& module) override {
        DiggerWindowRecord& record = Record(module);
        if (!record.dialog)
            record.dialog = std::make_unique<CDiggerWindowDialog>(module);
        record.dialog->ZeigeDialog();
    }

    void ShowErrorList(CDiggerWindowModule& module) override {
        DiggerWindowRecord* record = Live(module);
        if (record == nullptr || record->list == nullptr)
            return;
        CXListView& view = *record->list;
        CXListCtrl& list = view.GetListCtrl();
        view.SetInfoText(module.ErrorInfoText());
        view.SetTextFieldColor(static_cast<unsigned>(module.ErrorInfoColour()));
        list.DeleteAllItems();
        auto const& columns = module.ErrorColumns();
        list.DeleteAllColumns();
        for (verdan::ErrorListColumn const& column : columns)
            list.AddColumn(column.caption, column.right ? LVCFMT_RIGHT : LVCFMT_LEFT, column.width);
        list.SetBatchInsertMode(true);
        for (verdan::ErrorListRow const& row : module.ErrorRows()) {
            int const item = list.AddItem(L"(Platzhalter)", nullptr, row.serial);
            for (size_t column = 0; column < row.cells.size(); ++column)
                list.SetItemText(item, static_cast<int>(column), row.cells[column]);
        }
        list.AutosizeColumnWidth(-1);
        list.SetBatchInsertMode(false);
    }

    void SavePosition(CDiggerWindowModule& module) override {
        if (DiggerWindowRecord* record = Live(module))
            record->frame->FensterpositionSpeichern();
    }

    void LoadPosition(CDiggerWindowModule& module) override {
        if (DiggerWindowRecord* record = Live(module))
            record->frame->FensterpositionLaden();
    }

    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }

    bool NowExit() const override { return CFensterManager::NowExit(); }

    // The module goes first: its frame no longer reports to it and closes, its dialog goes.
    void Forget(CDiggerWindowModule const& module) override {
        auto const found = m_windows.find(&module);
        if (found == m_windows.end())
            return;
        DiggerWindowRecord& record = *found->second;
        if (Alive(record)) {
            CDiggerFrameWnd* frame = record.frame;
            frame->BitteUmNachricht(nullptr);
            record.Forget();
            frame->DestroyWindow();
        }
        m_windows.erase(found);
    }

    DiggerWindowRecord* Found(CDiggerWindowModule const& module) const {
        auto const found = m_windows.find(&module);
        return found == m_windows.end() ? nullptr : found->second.get();
    }

private:
    static bool Alive(DiggerWindowRecord const& record) { return record.frame != nullptr && record.user.FrameLebt(); }

    // The record of an open window, else null.
    DiggerWindowRecord* Live(CDiggerWindowModule const& module) const {
        DiggerWindowRecord* record = Found(module);
        return record != nullptr && Alive(*record) ? record : nullptr;
    }

    DiggerWindowRecord& Record(CDiggerWindowModule& module) {
        auto& record = m_windows[&module];
        if (!record)
            record = std::make_unique<DiggerWindowRecord>(module);
        return *record;
    }

    std::map<CDiggerWindowModule const*, std::unique_ptr<DiggerWindowRecord>> m_windows;
};

platform::HookRegistration<
    VerdanUiDiggerWindows,
    platform::HookFunctions<verdan::DiggerWindows, verdan::RegisterDiggerWindows, verdan::GetDiggerWindows>>
    g_diggerWindowsRegistration;

}  // namespace

namespace verdanui {

CDiggerFrameWnd* DiggerFrame(CDiggerWindowModule const& module) {
    if (!g_diggerWindowsRegistration.Hook().IsOpen(module))
        return nullptr;
    return g_diggerWindowsRegistration.Hook().Found(module)->frame;
}

CDiggerWindowDialog* DiggerDialog(CDiggerWindowModule const& module) {
    DiggerWindowRecord* record = g_diggerWindowsRegistration.Hook().Found(module);
    return record != nullptr ? record->dialog.get() : nullptr;
}

CMosaicView::Mosaikstein* DiggerViewTile(CDiggerWindowModule const& module, int index) {
    DiggerWindowRecord* record = g_diggerWindowsRegistration.Hook().Found(module);
    if (record == nullptr || index < 0 || static_cast<size_t>(index) >= record->tiles.size())
        return nullptr;
    return record->tiles[static_cast<size_t>(index)];
}

CImageList& DiggerLevelIcons() {
    static CImageList icons;
    if (icons.GetSafeHandle() == nullptr) {
        CSwitchResourceDefault resources(VerdanUiDLL.hModule);
        CBitmap bitmap;
        if (icons.Create(kIconSize, kIconSize, ILC_COLOR8 | ILC_MASK, kIconCount, 10) &&
            bitmap.LoadBitmap(kLevelIconsBitmap))
            icons.Add(&bitmap, ::GetSysColor(COLOR_WINDOW));
    }
    return icons;
}

}  // namespace verdanui
