#pragma once

#include "processing-modules/AddMuxChannels.h"
#include "processing-modules/ui/BalanceDlgWindow.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include <map>
#include <vector>

#include "processing-modules/TessilUiExport.h"

// The channel addition module's settings window: the table of mixed channels and the balance of
// a live entry, over the dialog state the module holds.
class TESSILUI_EXPORT CAddMuxChannelsDialogWindow : public tessilui::StateDialogWindow<CAddMuxChannelsDialog> {
public:
    static constexpr UINT kTemplateId = 2042;
    enum : int {
        IdList = 1036,
        IdAdd = 2095,
        IdDelete = 2099,
        IdFilter = 2102
    };
    enum : int {
        ColumnSource = 0,
        ColumnSource2 = 1,
        ColumnDestination = 2,
        ColumnConstruction = 3,
        ColumnSettings = 4
    };

    explicit CAddMuxChannelsDialogWindow(CAddMuxChannelsDialog& state);
    CXListCtrl& List() { return m_list; }
    CBalanceDlgWindow& Balance() { return m_balance; }
    // The entry a row shows.
    AddMuxChannelTable::iterator EntryOf(int row) const;
    void FillRows();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    void OnOK() override;
    void OnCancel() override;
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override;
    void StateOk() override {}

private:
    void BuildLists();
    void CheckConsistency();
    void FillRow(int row);
    void ColourRow(int row);
    void ColourDestinations(int changedRow);
    void ColourSource2AndConstruction(int row);
    void OnCellChanged(int row, int column);
    void OnAdd();
    void OnDelete();

    CXListCtrl m_list;
    CBalanceDlgWindow m_balance;
    std::vector<AddMuxChannelTable::iterator> m_rows;
    std::map<int, CString> m_sources;
    std::map<int, CString> m_destinations;
    std::map<int, CString> m_constructions;
};
