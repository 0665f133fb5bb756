#include "processing-modules/ui/AddMuxChannelsDialogWindow.h"
#include "processing-modules/ui/internal/AddMuxEntries.h"
#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/TessilStrings.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "Bellcove/PrWin.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

#include <cmath>
#include <set>

using tessilui::AddMuxName;
using tessilui::LiveEntry;

namespace {

using M = CAddMuxChannelsDialogWindow;

const DialogTemplate kAddMuxDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    420,
    180,
    MAKEINTRESOURCEW(56000),
    nullptr,
    0,
    {
        {WC_LISTVIEW, M::IdList, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 5, 410, 130},
        {WC_BUTTON, M::IdAdd, MAKEINTRESOURCEW(56001), WS_TABSTOP | WS_VISIBLE, 5, 141, 50, 14},
        {WC_BUTTON, M::IdDelete, MAKEINTRESOURCEW(56002), WS_TABSTOP | WS_VISIBLE, 60, 141, 50, 14},
        {WC_BUTTON, M::IdFilter, MAKEINTRESOURCEW(56003), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 290, 143, 125, 10},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 5, 161, 50, 14},
        {WC_BUTTON, M::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 185, 161, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 365, 161, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_addMuxDialogTemplate(M::kTemplateId, kAddMuxDialogTemplate);

constexpr int kAddMuxInputColour = 21;
constexpr int kAddMuxErrorColour = 4;

COLORREF AddMuxText() { return GetSysColor(COLOR_WINDOWTEXT); }
COLORREF AddMuxBack() { return GetSysColor(COLOR_WINDOW); }

// The flags of an application signal's property record; none without a record.
bool AddMuxFlags(CQtParamInstance& params, int id, int& flags) {
    auto const& properties = params.AppSignalProperty();
    auto const found = properties.find(QIdx1(id));
    if (found == properties.end())
        return false;
    flags = found->second.SensorType;
    return true;
}

}  // namespace

CAddMuxChannelsDialogWindow::CAddMuxChannelsDialogWindow(CAddMuxChannelsDialog& state)
    : StateDialogWindow(kTemplateId, state), m_balance(state.Module()) {
    for (int kind = SConstruction::create; kind <= SConstruction::subtract; ++kind)
        m_constructions[kind] = TessilLoadString(tessil_text::ConstructionCreate + static_cast<unsigned>(kind));
}

BOOL CAddMuxChannelsDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SetFullRowSelect();
    m_list.InsertColumn(ColumnSource, TessilLoadString(tessil_text::ColumnSource), LVCFMT_LEFT, 78);
    m_list.InsertColumn(ColumnSource2, TessilLoadString(tessil_text::ColumnSource), LVCFMT_LEFT, 78);
    m_list.InsertColumn(ColumnDestination, TessilLoadString(tessil_text::ColumnDestination), LVCFMT_LEFT, 78);
    m_list.InsertColumn(ColumnConstruction, TessilLoadString(tessil_text::ColumnConstruction), LVCFMT_LEFT, 80);
    m_list.InsertColumn(ColumnSettings, TessilLoadString(tessil_text::ColumnSettings), LVCFMT_LEFT, 80);
    m_list.m_StateCallback = [this](int row, int column) { OnCellChanged(row, column); };
    Refresh();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {static_cast<int>(IdAdd), static_cast<int>(IdDelete), IDCANCEL})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdFilter, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_CENTER());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CAddMuxChannelsDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

void CAddMuxChannelsDialogWindow::Refresh() {
    CheckDlgButton(IdFilter, m_state.filter_virtuality ? BST_CHECKED : BST_UNCHECKED);
    CheckConsistency();
    BuildLists();
    FillRows();
}

void CAddMuxChannelsDialogWindow::ReadControls() {
    m_state.filter_virtuality = IsDlgButtonChecked(IdFilter) == BST_CHECKED;
}

void CAddMuxChannelsDialogWindow::CheckConsistency() {
    CQtParamInstance params(nullptr);
    bool consistent = true;
    for (auto const& [first, entry] : m_state.Table()) {
        int flags = 0;
        if (entry.source2 != -1 && AddMuxFlags(params, entry.source2, flags) && (flags & 1) == 0)
            consistent = false;
        if (!entry.isInputChannel && AddMuxFlags(params, entry.destination, flags) && (flags & 1) != 0)
            consistent = false;
    }
    if (!consistent)
        CheckDlgButton(IdFilter, BST_UNCHECKED);
    if (CWnd* box = GetDlgItem(IdFilter))
        box->EnableWindow(consistent ? TRUE : FALSE);
}

void CAddMuxChannelsDialogWindow::BuildLists() {
    CWnd* box = GetDlgItem(IdFilter);
    bool const filtering =
        IsDlgButtonChecked(IdFilter) == BST_CHECKED && box != nullptr && box->IsWindowEnabled() != FALSE;
    CQtParamInstance params(nullptr);
    m_sources = {{-1, L"---"}};
    m_destinations = {{-1, L"---"}};
    for (auto const& [key, record] : params.AppSignalProperty()) {
        int const id = key.part[0];
        wchar_t const* name = params.ApplicationSignalName(id);
        if ((record.SensorType & 4) != 0 || !params.IsValidApplicationSignal(id) || name == nullptr)
            continue;
        bool const real = (record.SensorType & 1) != 0;
        if (!filtering || real)
            m_sources[id] = name;
        if (!filtering || !real)
            m_destinations[id] = name;
    }
}

AddMuxChannelTable::iterator CAddMuxChannelsDialogWindow::EntryOf(int row) const {
    auto const index = static_cast<size_t>(m_list.GetItemData(row));
    return index < m_rows.size() ? m_rows[index] : m_state.Table().end();
}

void CAddMuxChannelsDialogWindow::FillRows() {
    if (!m_list.IsWindow())
        return;
    m_list.DeleteAllItems();
    m_rows.clear();
    // Every entry on an analog input channel gets its row, however many there are.
    CDescription const description = m_state.Module().LastDescription();
    AddMuxChannelTable& table = m_state.Table();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (!AddMuxAnalogChannel(description, it->first))
            continue;
        int const row = static_cast<int>(m_rows.size());
        m_rows.push_back(it);
        m_list.InsertItem(row, L"");
        m_list.SetItemData(row, row);
        FillRow(row);
    }
}

void CAddMuxChannelsDialogWindow::FillRow(int row) {
    auto const it = m_rows[static_cast<size_t>(row)];
    SConstruction const& entry = it->second;
    if (entry.isInputChannel) {
        CQtParamInstance names(nullptr);
        m_list.SetItemText(row, ColumnSource, AddMuxName(names, it->first));
        m_list.SetItemText(row, ColumnDestination, AddMuxName(names, entry.destination));
        m_list.SetRowColors(row, AddMuxText(), Farbtabellen::ScopeFarbe(kAddMuxInputColour));
        return;
    }
    m_list.SetComboBox(row, ColumnSource, &m_sources, it->first, -1);
    m_list.SetComboBox(row, ColumnSource2, &m_sources, entry.source2, -1);
    m_list.SetComboBox(row, ColumnDestination, &m_destinations, entry.destination, -1);
    m_list.SetComboBox(row, ColumnConstruction, &m_constructions, entry.construction, SConstruction::copy);
    m_list.SetItemText(row, ColumnSettings, entry.Weighted() ? TessilLoadString(tessil_text::BalanceLink) : CString());
    m_list.SetHyperlink(row, ColumnSettings, entry.Weighted(), true);
}

void CAddMuxChannelsDialogWindow::ColourSource2AndConstruction(int row) {
    SConstruction const& entry = EntryOf(row)->second;
    bool const fits = (entry.source2 != -1) == entry.Weighted();
    COLORREF const back = fits ? AddMuxBack() : Farbtabellen::ScopeFarbe(kAddMuxErrorColour);
    m_list.SetItemColors(row, ColumnSource2, AddMuxText(), back);
    m_list.SetItemColors(row, ColumnConstruction, AddMuxText(), back);
}

void CAddMuxChannelsDialogWindow::ColourDestinations(int changedRow) {
    std::map<int, int> uses;
    for (auto const it : m_rows)
        ++uses[it->second.destination];
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        SConstruction const& entry = m_rows[static_cast<size_t>(row)]->second;
        if (entry.isInputChannel)
            continue;
        bool const error = entry.destination == -1 || uses[entry.destination] > 1 || row == changedRow;
        m_list.SetItemColors(row, ColumnDestination, AddMuxText(),
                             error ? Farbtabellen::ScopeFarbe(kAddMuxErrorColour) : AddMuxBack());
    }
}

void CAddMuxChannelsDialogWindow::OnCellChanged(int row, int column) {
    auto it = EntryOf(row);
    if (it == m_state.Table().end() || it->second.isInputChannel)
        return;
    SConstruction& entry = it->second;
    switch (column) {
    case ColumnSource: {
        int const first = m_list.GetComboCurSel(row, ColumnSource);
        if (first != it->first) {
            auto node = m_state.Table().extract(it);
            node.key() = first;
            m_rows[static_cast<size_t>(m_list.GetItemData(row))] = m_state.Table().insert(std::move(node));
        }
        FillRow(row);
        break;
    }
    case ColumnSource2:
    case ColumnConstruction:
        entry.source2 = m_list.GetComboCurSel(row, ColumnSource2);
        entry.construction = m_list.GetComboCurSel(row, ColumnConstruction);
        ColourSource2AndConstruction(row);
        if (column == ColumnConstruction) {
            m_list.SetItemText(row, ColumnSettings,
                               entry.Weighted() ? TessilLoadString(tessil_text::BalanceLink) : CString());
            m_list.SetHyperlink(row, ColumnSettings, entry.Weighted(), true);
        }
        break;
    case ColumnDestination: {
        std::multiset<int> used;
        for (auto const& [first, other] : m_state.Table())
            if (other.sourceIndex >= 0)
                AddMuxDestinationParts(other.destination, used);
        entry.destination = m_list.GetComboCurSel(row, ColumnDestination);
        CString const text = m_list.GetItemText(row, ColumnDestination);
        if (entry.destination == -1)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"CAddMuxChannelsDialog::OnCombobox(): Destination signal '%s' has invalid ID\n",
                          text.GetString());
        std::multiset<int> own;
        AddMuxDestinationParts(entry.destination, own);
        bool taken = false;
        for (int part : own)
            taken = taken || used.count(part) > 0;
        for (auto const other : m_rows)
            taken = taken || (other != it && entry.destination != -1 && other->second.destination == entry.destination);
        ColourDestinations(taken ? row : -1);
        if (taken)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"CAddMuxChannelsDialog::OnCombobox(): Destination signal '%s' already assigned\n",
                          text.GetString());
        CheckConsistency();
        break;
    }
    case ColumnSettings:
        if (entry.Weighted() && entry.source2 != -1) {
            AddMuxChannelTable const live = m_state.Module().ChannelTable();
            if (LiveEntry(live, entry.destination) != nullptr)
                m_balance.Open(entry.destination);
        }
        break;
    default: break;
    }
}

bool CAddMuxChannelsDialogWindow::OnButton(int id) {
    switch (id) {
    case IdAdd: OnAdd(); return true;
    case IdDelete: OnDelete(); return true;
    case IdFilter:
        ReadControls();
        BuildLists();
        FillRows();
        return true;
    default: return false;
    }
}

void CAddMuxChannelsDialogWindow::OnAdd() {
    std::vector<int> firsts;
    for (int row = m_list.GetCurSel(); row >= 0; row = m_list.GetCurSel(row))
        if (auto const it = EntryOf(row); it != m_state.Table().end())
            firsts.push_back(it->first);
    std::vector<SConstruction const*> added;
    for (int first : firsts) {
        auto const like = m_state.Table().find(first);
        if (!m_state.OnAdd(like))
            break;
        added.push_back(&std::prev(m_state.Table().upper_bound(first))->second);
    }
    FillRows();
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row)
        for (SConstruction const* entry : added)
            if (&m_rows[static_cast<size_t>(row)]->second == entry)
                m_list.SetItemColors(row, ColumnDestination, AddMuxText(),
                                     Farbtabellen::ScopeFarbe(kAddMuxErrorColour));
}

void CAddMuxChannelsDialogWindow::OnDelete() {
    std::vector<AddMuxChannelTable::iterator> doomed;
    for (int row = m_list.GetCurSel(); row >= 0; row = m_list.GetCurSel(row)) {
        auto const it = EntryOf(row);
        if (it == m_state.Table().end())
            continue;
        if (it->second.isInputChannel)
            m_list.SetItemState(row, 0, LVIS_SELECTED);
        else
            doomed.push_back(it);
    }
    if (doomed.empty())
        return;
    for (auto const it : doomed) {
        if (m_balance.Destination() == it->second.destination)
            m_balance.Close();
        m_state.OnDelete(it);
    }
    FillRows();
}

void CAddMuxChannelsDialogWindow::StateApply() {
    int const shown = m_balance.Destination();
    if (!m_state.OnApply(shown))
        return;
    if (shown != -1) {
        m_balance.Close();
        if (LiveEntry(m_state.Table(), shown) != nullptr)
            m_balance.Open(shown);
    }
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row)
        if (!m_rows[static_cast<size_t>(row)]->second.isInputChannel)
            m_list.SetItemColors(row, ColumnDestination, AddMuxText(), AddMuxBack());
}

void CAddMuxChannelsDialogWindow::OnOK() {
    ReadControls();
    m_state.OnOK(m_balance.Destination());
    if (m_state.IsShown())
        return;
    m_balance.Close();
    Close();
}

void CAddMuxChannelsDialogWindow::OnCancel() {
    int const shown = m_balance.Destination();
    if (shown != -1)
        if (SConstruction const* kept = LiveEntry(m_state.Table(), shown))
            m_state.Module().SetBalance(shown, kept->balance);
    m_balance.Close();
    CProcModuleDialogWindow::OnCancel();
}
