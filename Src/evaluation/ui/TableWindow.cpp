// The table window module's window side: a standalone frame with the extended list view of the
// result views, filled with the module's columns, rows, colours and icons, through the
// evaluation library's table hook; and the clipboard copy of the list.

#include "evaluation/ui/TableWindow.h"

#include "evaluation/ui/VerdanUiLibrary.h"

#include "evaluation/TableWindowModule.h"
#include "dialog-toolkit/ui/FrameRecords.h"
#include "evaluation/ui/SequencerDlg.h"
#include "evaluation/ui/TableWindowSettingsDlg.h"

#include "Bellcove/PrWin.h"
#include "dialog-toolkit/ui/FensterManager.h"
#include "result-views/ui/XListView.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/HookRegistration.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ImageResources.h"

#include <map>
#include <memory>
#include <string>

namespace {

constexpr DWORD kTableFrameStyle = 0x50CF0000;
constexpr UINT kRowIconsBitmap = 10022;
constexpr int kRowIconSize = 15;
constexpr int kRowIconCount = 5;

// The row icons: image 0 empty, image 4 a red ball; 1 to 3 stay empty.
std::string RowIconsXpm() {
    std::string xpm = "/* XPM */\nstatic char *rows[] = {\n\"" + std::to_string(kRowIconSize * kRowIconCount) + " " +
                      std::to_string(kRowIconSize) +
                      " 4 1\",\n\"  c #FFFFFF\",\n\"r c #E02020\",\n\"d c #901010\",\n"
                      "\"w c #FFB0B0\",\n";
    for (int y = 0; y < kRowIconSize; ++y) {
        std::string row;
        for (int image = 0; image < kRowIconCount; ++image)
            for (int x = 0; x < kRowIconSize; ++x) {
                int const dx = x - 7;
                int const dy = y - 7;
                int const d = dx * dx + dy * dy;
                bool const ball = image == 4 && d <= 36;
                row += !ball ? ' ' : d >= 30 ? 'd' : (dx + 2) * (dx + 2) + (dy + 2) * (dy + 2) <= 3 ? 'w' : 'r';
            }
        xpm += "\"" + row + "\"" + (y + 1 < kRowIconSize ? ",\n" : "\n");
    }
    return xpm + "};\n";
}

std::string const g_rowIconsXpm = RowIconsXpm();
const platform::ui::ImageResourceRegistration g_rowIcons(platform::ui::ImageResourceKind::Bitmap, kRowIconsBitmap,
                                                         g_rowIconsXpm.data(), g_rowIconsXpm.size());

struct TableWindowRecord;

class TableFrameUser : public CStandaloneFrameUser {
public:
    TableFrameUser(CTableWindowModule& module, TableWindowRecord& record) : m_module(module), m_record(record) {}
    void BeiFrameAbleben() override;
    void MenueKommando(int number) override { m_module.MenueKommando(number); }

private:
    CTableWindowModule& m_module;
    TableWindowRecord& m_record;
};

struct TableWindowRecord {
    explicit TableWindowRecord(CTableWindowModule& module) : user(module, *this) {}
    TableFrameUser user;
    CStandaloneFrameWnd* frame = nullptr;
    CXListView* view = nullptr;
    bool Alive() const { return frame != nullptr && view != nullptr && user.FrameLebt(); }
    void Detach() {
        frame = nullptr;
        view = nullptr;
    }
};

void TableFrameUser::BeiFrameAbleben() {
    CStandaloneFrameUser::BeiFrameAbleben();
    m_record.Detach();
    m_module.BeiFrameAbleben();
}

class VerdanUiTableWindows : public verdan::TableWindows {
public:
    bool Open(CTableWindowModule& module) override {
        TableWindowRecord& record = m_records.Get(module);
        if (record.Alive())
            return true;
        auto* frame = new CStandaloneFrameWnd;  // deletes itself with its window
        frame->BitteUmNachricht(&record.user);
        if (!frame->Erzeugen(module.UserIfName(), RUNTIME_CLASS(CXListView), kTableFrameStyle))
            return false;
        record.frame = frame;
        record.view = dynamic_cast<CXListView*>(frame->GetActiveView());
        if (record.view == nullptr) {
            Close(module);
            return false;
        }
        record.view->BenutzerAnbinden(&record.user);
        record.view->GetListCtrl().SetImageList(&verdanui::TableRowIcons(), LVSIL_SMALL);
        record.view->SetAutosizeColumns(true);
        return true;
    }

    bool IsOpen(CTableWindowModule const& module) const override { return m_records.IsOpen(module); }

    void BringToFront(CTableWindowModule& module) override { m_records.BringToFront(module); }

    void Close(CTableWindowModule& module) override { m_records.Close(module); }

    void ShowColumns(CTableWindowModule& module) override {
        TableWindowRecord* record = m_records.Live(module);
        if (record == nullptr)
            return;
        CXListCtrl& list = record->view->GetListCtrl();
        list.DeleteAllItems();
        list.DeleteAllColumns();
        for (verdan::TableColumn const& column : module.Columns())
            list.AddColumn(column.caption, LVCFMT_LEFT, column.width);
    }

    void ShowRows(CTableWindowModule& module) override {
        TableWindowRecord* record = m_records.Live(module);
        if (record == nullptr)
            return;
        CXListCtrl& list = record->view->GetListCtrl();
        list.DeleteAllItems();
        list.SetBatchInsertMode(true);
        for (verdan::TableRow const& row : module.Rows()) {
            if (row.cells.empty())
                continue;
            int const item = list.AddItem(row.cells[0].text);
            list.SetItemClavis(item, row.key.part);
            for (size_t i = 0; i < row.cells.size(); ++i) {
                verdan::TableCell const& cell = row.cells[i];
                int const column = static_cast<int>(i);
                if (i > 0)
                    list.SetItemText(item, column, cell.text);
                long const background = cell.background >= 0 ? cell.background : row.background;
                if (background >= 0)
                    list.SetItemColors(item, column, 0x000000, static_cast<COLORREF>(background), 0xFFFFFF);
            }
            if (row.image >= 0)
                list.SetItemImage(item, 0, row.image);
        }
        list.SetBatchInsertMode(false);
        list.AutosizeColumnWidth(-1);
        record->view->SetInfoText(module.InfoText());
    }

    void CopyToClipboard(CTableWindowModule& module) override {
        if (TableWindowRecord* record = m_records.Live(module))
            record->view->GetListCtrl().ExportToClipboard(true);
    }

    void ShowSettings(CTableWindowModule& module) override {
        auto& dialog = m_dialogs[&module];
        if (!dialog)
            dialog = std::make_unique<CTableWindowSettingsDlg>(module);
        dialog->ZeigeDialog();
    }

    CTableWindowSettingsDlg* Dialog(CTableWindowModule const& module) const {
        auto const found = m_dialogs.find(&module);
        return found == m_dialogs.end() ? nullptr : found->second.get();
    }

    void SavePosition(CTableWindowModule& module) override { m_records.SavePosition(module); }

    void LoadPosition(CTableWindowModule& module) override { m_records.LoadPosition(module); }

    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }

    bool NowExit() const override { return CFensterManager::NowExit(); }

    void Forget(CTableWindowModule const& module) override {
        m_dialogs.erase(&module);
        m_records.Forget(module);
    }

    TableWindowRecord* Live(CTableWindowModule const& module) const { return m_records.Live(module); }

private:
    facetta::FrameRecords<CTableWindowModule, TableWindowRecord> m_records;
    std::map<CTableWindowModule const*, std::unique_ptr<CTableWindowSettingsDlg>> m_dialogs;
};

platform::HookRegistration<
    VerdanUiTableWindows,
    platform::HookFunctions<verdan::TableWindows, verdan::RegisterTableWindows, verdan::GetTableWindows>>
    g_tableWindowsRegistration;

}  // namespace

namespace verdanui {

CStandaloneFrameWnd* TableFrame(CTableWindowModule const& module) {
    TableWindowRecord* record = g_tableWindowsRegistration.Hook().Live(module);
    return record != nullptr ? record->frame : nullptr;
}

CXListView* TableView(CTableWindowModule const& module) {
    TableWindowRecord* record = g_tableWindowsRegistration.Hook().Live(module);
    return record != nullptr ? record->view : nullptr;
}

CTableWindowSettingsDlg* TableSettingsDialog(CTableWindowModule const& module) {
    return g_tableWindowsRegistration.Hook().Dialog(module);
}

CImageList& TableRowIcons() {
    static CImageList icons;
    if (icons.GetSafeHandle() == nullptr) {
        CSwitchResourceDefault resources(VerdanUiDLL.hModule);
        CBitmap bitmap;
        if (icons.Create(kRowIconSize, kRowIconSize, ILC_COLOR8 | ILC_MASK, kRowIconCount, 1) &&
            bitmap.LoadBitmap(kRowIconsBitmap))
            icons.Add(&bitmap, RGB(255, 255, 255));
    }
    return icons;
}

}  // namespace verdanui
