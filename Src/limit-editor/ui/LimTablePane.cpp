#include "limit-editor/ui/LimTablePane.h"

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/ui/KestrimUiStrings.h"

#include "result-views/FortschrittAnzeiger.h"

#include "Bellcove/PrWin.h"
#include "platform/db/Connection.h"
#include "Sibrant/Clavis.h"

#include "platform/core/LibraryStrings.h"

#include <memory>

namespace {

// Column slots of the key parts (mode, instrument, channel, location, parameter, sensor, type,
// bench) and of the three limit columns.
enum Slot : int {
    SlotMode = 0,
    SlotInstrument = 1,
    SlotChannel = 2,
    SlotLocation = 3,
    SlotParameter = 4,
    SlotSensor = 5,
    SlotType = 6,
    SlotBench = 7,
    SlotKind = 8,
    SlotLower = 9,
    SlotUpper = 10
};

// The key's parts: type, bench, mode, instrument, channel, location, parameter, sensor.
enum Part : int {
    PartType = 0,
    PartBench = 1,
    PartMode = 2,
    PartInstrument = 3,
    PartChannel = 4,
    PartLocation = 5,
    PartParameter = 6,
    PartSensor = 7
};

CString UiText(unsigned id) { return platform::LoadLibraryString(id); }

// The key is selected: every part covered, and its location/channel and instrument/parameter
// among the selection's pairs where it names pairs.
bool Selected(const CQIdx8Set& selection, const QIdx8& key) {
    if (!selection.contains(key))
        return false;
    const auto& locations = selection.LocaChanSet();
    const auto& instruments = selection.InstrParamSet();
    return (locations.empty() || locations.count({key.part[PartLocation], key.part[PartChannel]}) > 0) &&
           (instruments.empty() || instruments.count({key.part[PartInstrument], key.part[PartParameter]}) > 0);
}

}  // namespace

IMPLEMENT_DYNAMIC(CLimTablePane, CDockablePane)

BEGIN_MESSAGE_MAP(CLimTablePane, CDockablePane)
ON_WM_CREATE()
ON_WM_SIZE()
ON_BN_CLICKED(CmdRefresh, Refresh)
END_MESSAGE_MAP()

CLimTablePane::CLimTablePane() { BuildKindChoices(); }

CLimTablePane::~CLimTablePane() = default;

int CLimTablePane::KindOf(const QVLimCValue& value) {
    if (value.EvalOn == 0)
        return KindOff;
    return value.LimitType == 1 ? KindFixed : KindLearned;
}

void CLimTablePane::BuildKindChoices() {
    m_kindChoices.clear();
    m_kindChoices.emplace(-1, L"*");
    m_kindChoices.emplace(KindOff, UiText(kestrimui::kKindOff));
    m_kindChoices.emplace(KindLearned, UiText(kestrimui::kKindLearned));
    m_kindChoices.emplace(KindFixed, UiText(kestrimui::kKindFixed));
}

int CLimTablePane::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CRect empty(0, 0, 0, 0);
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!m_refresh.Create(UiText(kestrimui::kRefresh), kChild | BS_PUSHBUTTON, empty, this, CmdRefresh))
        return -1;
    if (!m_status.Create(L"", kChild | SS_SUNKEN, empty, this, StatusId))
        return -1;
    constexpr DWORD kListStyle =
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
    if (!m_list.Create(kListStyle, empty, this, ListId))
        return -1;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    m_list.m_StateCallback = [this](int row, int column) { OnCellChanged(row, column); };
    m_statusFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                            L"Microsoft Sans Serif");
    m_status.SetFont(&m_statusFont);
    if (LoadPaneImages(m_images, ImagesBitmap, RGB(255, 0, 0)))
        m_list.SetImageList(&m_images, LVSIL_SMALL);
    AdjustLayout();
    return 0;
}

void CLimTablePane::OnSize(UINT nType, int cx, int cy) {
    CDockablePane::OnSize(nType, cx, cy);
    AdjustLayout();
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.AutosizeColumnWidth(-1);
}

void CLimTablePane::AdjustLayout() {
    if (GetSafeHwnd() == nullptr || m_list.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    constexpr UINT kFlags = SWP_NOACTIVATE | SWP_NOZORDER;
    m_refresh.SetWindowPos(nullptr, client.left, client.top, 80, 22, kFlags);
    m_status.SetWindowPos(nullptr, client.left + 81, client.top, client.Width() - 81, 22, kFlags);
    m_list.SetWindowPos(nullptr, client.left + 1, client.top + 23, client.Width() - 2, client.Height() - 24, kFlags);
}

void CLimTablePane::SetShowAllColumns(bool show) {
    if (show == m_showAllColumns)
        return;
    m_showAllColumns = show;
    if (GetSafeHwnd() != nullptr && m_document != nullptr)
        Refresh();
}

void CLimTablePane::Refresh() {
    if (m_document != nullptr)
        m_document->RefreshLimitTable();
}

void CLimTablePane::UpdateTexts() {
    BuildKindChoices();
    if (m_refresh.GetSafeHwnd() != nullptr)
        m_refresh.SetWindowText(UiText(kestrimui::kRefresh));
}

void CLimTablePane::ShowSelection(CKestrimDoc* document, const CQIdx8Set& selection) {
    m_list.DeleteAllItems();
    m_document = document;
    m_selection = selection;
    if (m_document == nullptr)
        return;
    m_entryCount = 0;
    for (const auto& entry : m_document->LimCValueTable().GetTableMap())
        m_entryCount += Selected(m_selection, entry.first) ? 1 : 0;
    CString status;
    if (m_entryCount == 0) {
        status = UiText(kestrimui::kNoEntries);
    } else if (m_entryCount == 1) {
        status.Format(L"1 %s", UiText(kestrimui::kOneEntry).GetString());
    } else {
        status.Format(UiText(kestrimui::kEntries), static_cast<int>(m_entryCount));
    }
    m_status.SetWindowText(status);
    if (m_entryCount == 0)
        return;
    m_placeholder = m_entryCount > kPlaceholderThreshold;
    if (m_placeholder)
        ShowPlaceholder();
    else
        Fill();
}

void CLimTablePane::SetColumns() {
    const CQIdx8Set& keys = m_document->LimCValueTable().GetIdCollection();
    const bool bench = m_showAllColumns || keys.BenchSet().size() > 1;
    const bool sensor = m_showAllColumns || keys.ElementSet(5).size() > 1;
    const int wanted = 9 - (bench ? 0 : 1) - (sensor ? 0 : 1);
    if (m_columnCount == wanted)
        return;
    ++m_columnBuilds;
    m_columnCount = wanted;
    m_list.DeleteAllColumns();
    for (int& column : m_columns)
        column = -1;
    auto add = [this](int slot, const wchar_t* title, int format, int width) {
        m_columns[slot] = m_list.AddColumn(title, format, width);
    };
    if (bench)
        add(SlotBench, Clavis::BenchName(), LVCFMT_LEFT, 100);
    add(SlotType, Clavis::TypeName(), LVCFMT_LEFT, 100);
    add(SlotMode, Clavis::ModeName(), LVCFMT_LEFT, 60);
    CString locationChannel;
    locationChannel.Format(L"%s / %s", Clavis::LocationName().GetString(), Clavis::ChannelName().GetString());
    add(SlotLocation, locationChannel, LVCFMT_LEFT, 100);
    add(SlotInstrument, Clavis::InstrumentName(), LVCFMT_LEFT, 100);
    if (sensor)
        add(SlotSensor, Clavis::SensorName(), LVCFMT_LEFT, 60);
    add(SlotKind, UiText(kestrimui::kLimitTypeTitle), LVCFMT_CENTER, 60);
    add(SlotLower, UiText(kestrimui::kLowerLimitTitle), LVCFMT_LEFT, 100);
    add(SlotUpper, UiText(kestrimui::kUpperLimitTitle), LVCFMT_LEFT, 100);
    m_list.AutosizeColumnWidth(-1);
}

CFortschrittAnzeiger2* CLimTablePane::StartProgress(unsigned captionId) {
    // Made only when it is to be shown: below the threshold the work is short.
    if (m_entryCount <= kPlaceholderThreshold)
        return nullptr;
    auto* progress = new CFortschrittAnzeiger2();
    progress->BereichIst(static_cast<int>(m_entryCount));
    progress->Beschriftung(UiText(captionId));
    progress->AufDenSchirm();
    m_progress = progress;
    if (m_progressObserver)
        m_progressObserver(*progress, m_progressContext);
    return progress;
}

void CLimTablePane::BuildPolygonChoices() {
    m_polygonChoices.clear();
    m_polygonIds.clear();
    m_polygonChoices.emplace(-1, L"*");
    if (m_document == nullptr)
        return;
    const std::set<int>& instruments = m_selection.ElementSet(1);
    const int instrument = instruments.size() == 1 ? *instruments.begin() : -1;
    std::vector<const CIpPolygonInfo*> polygons;
    m_document->Polygons().ListPolygons(1, instrument, polygons);
    for (const CIpPolygonInfo* polygon : polygons) {
        m_polygonIds.push_back(polygon->Id);
        m_polygonChoices.emplace(polygon->Id, polygon->Name);
    }
}

void CLimTablePane::ShowValue(int row, const QVLimCValue& value) {
    const int kind = KindOf(value);
    m_list.SetComboBox(row, m_columns[SlotKind], &m_kindChoices, kind, kind);
    if (kind == KindFixed) {
        m_list.SetComboBox(row, m_columns[SlotLower], nullptr, -1, -1);
        m_list.SetComboBox(row, m_columns[SlotUpper], nullptr, -1, -1);
        m_list.SetItemText(row, m_columns[SlotLower], L"\u00D7");
        m_list.SetItemText(row, m_columns[SlotUpper], m_document->Polygons().Name(value.FixLimitIdx));
        return;
    }
    for (const auto& [slot, polygon] :
         {std::pair{SlotLower, value.MinBoundIdx}, std::pair{SlotUpper, value.MaxBoundIdx}}) {
        m_list.SetComboBox(row, m_columns[slot], &m_polygonChoices, polygon, -1);
        m_list.SetComboStyle(row, m_columns[slot], true, 20);
    }
}

void CLimTablePane::Fill() {
    m_list.DeleteAllItems();
    SetColumns();
    std::unique_ptr<CFortschrittAnzeiger2> progress(StartProgress(kestrimui::kFillCaption));
    m_list.SetBatchInsertMode(true);
    BuildPolygonChoices();
    if (m_entryCount > 2) {
        const int row = m_list.AddItem(L"");
        m_list.SetItemData(row, static_cast<LONGLONG>(-1));
        const int none[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        m_list.SetItemIdx8(row, none);
        m_list.SetComboBox(row, m_columns[SlotKind], &m_kindChoices, -1, -1);
        if (m_polygonChoices.size() > 2) {
            for (int slot : {SlotLower, SlotUpper}) {
                m_list.SetComboBox(row, m_columns[slot], &m_polygonChoices, -1, -1);
                m_list.SetComboStyle(row, m_columns[slot], true, 20);
            }
        }
    }
    const CVyrDbIdNameService& names = m_document->IdNameService();
    for (const auto& [key, value] : m_document->LimCValueTable().GetTableMap()) {
        if (!Selected(m_selection, key))
            continue;
        const int* part = key.part;
        const bool bench = m_columns[SlotBench] >= 0;
        const int row = m_list.AddItem(names.GetName(bench ? 7 : 6, part[bench ? PartBench : PartType]));
        if (bench)
            m_list.SetItemText(row, m_columns[SlotType], names.GetName(6, part[PartType]));
        m_list.SetItemData(row, part[PartBench], part[PartType]);
        m_list.SetItemIdx8(row, part);
        m_list.SetItemText(row, m_columns[SlotMode], names.GetName(0, part[PartMode]));
        CString text;
        if (names.BuildLocaChanName({part[PartLocation], part[PartChannel]}, text))
            m_list.SetItemText(row, m_columns[SlotLocation], text);
        text.Empty();
        if (names.BuildInstrParName({part[PartInstrument], part[PartParameter]}, text))
            m_list.SetItemText(row, m_columns[SlotInstrument], text);
        if (m_columns[SlotSensor] >= 0)
            m_list.SetItemText(row, m_columns[SlotSensor], names.GetName(5, part[PartSensor]));
        ShowValue(row, value);
        if (progress)
            progress->Inkrement(1);
    }
    m_list.SetBatchInsertMode(false);
    m_progress = nullptr;
}

void CLimTablePane::ShowPlaceholder() {
    if (m_columnCount == 1) {
        m_list.DeleteAllItems();
    } else {
        ++m_columnBuilds;
        m_columnCount = 1;
        m_list.DeleteAllColumns();
        for (int& column : m_columns)
            column = -1;
        m_list.AddColumn(UiText(kestrimui::kPlaceholderTitle), LVCFMT_LEFT, 100);
        m_list.AutosizeColumnWidth(-1);
    }
    CString first;
    first.Format(UiText(kestrimui::kPlaceholderCount), static_cast<int>(m_entryCount));
    m_list.AddItem(first);
    m_list.AddItem(UiText(kestrimui::kPlaceholderLink));
    m_list.SetHyperlink(1, 0, true, true);
}

bool CLimTablePane::RowKey(int row, QIdx8& key) const { return m_list.GetItemIdx8(row, key.part); }

bool CLimTablePane::IsStarRow(int row) const { return row == 0 && m_list.GetItemData64(0) == -1; }

void CLimTablePane::OnCellChanged(int row, int column) {
    if (m_placeholder) {
        if (row == 1 && column == 0) {
            m_placeholder = false;
            Fill();
        }
        return;
    }
    if (m_document == nullptr || row < 0 || column < 0)
        return;
    const bool kindColumn = column == m_columns[SlotKind];
    const bool lower = column == m_columns[SlotLower];
    if (!kindColumn && !lower && column != m_columns[SlotUpper])
        return;
    const int picked = m_list.GetComboCurSel(row, column);
    std::map<QIdx8, QVLimCValue> changed;
    m_changed = &changed;
    if (IsStarRow(row)) {
        std::unique_ptr<CFortschrittAnzeiger2> progress(StartProgress(kestrimui::kUpdateCaption));
        m_list.SetBatchInsertMode(true);
        if (m_document->EnsureWorkingCopy() && picked >= 0) {
            for (int r = 1; r < m_list.GetItemCount(); ++r) {
                if (kindColumn)
                    SetLimitKind(r, picked, true);
                else
                    SetLimitPolygon(r, lower, picked, true);
                if (progress)
                    progress->Inkrement(1);
            }
        }
        m_list.SetBatchInsertMode(false);
        // One write for the whole column, also when nothing changed.
        Write(changed);
        m_progress = nullptr;
    } else if (kindColumn) {
        if (picked >= 0 && BeginEditing(row))
            SetLimitKind(row, picked, false);
    } else if (BeginEditing(row)) {
        SetLimitPolygon(row, lower, picked, false);
    }
    m_changed = nullptr;
}

bool CLimTablePane::BeginEditing(int row) {
    if (m_document->EnsureWorkingCopy())
        return true;
    // The row shows its stored value again.
    QIdx8 key;
    QVLimCValue value;
    if (RowKey(row, key) && m_document->LimCValueTable().GetValues(key, value))
        ShowValue(row, value);
    return false;
}

bool CLimTablePane::SetLimitKind(int row, int kind, bool batch) {
    QIdx8 key;
    QVLimCValue value;
    CVyrDbLimCValueTable& table = m_document->LimCValueTable();
    if (!RowKey(row, key) || !table.GetValues(key, value))
        return false;
    if (KindOf(value) == kind)
        return true;
    if (kind < KindOff || kind > KindFixed)
        return false;
    if (!batch && !m_document->EnsureWorkingCopy()) {
        ShowValue(row, value);
        return false;
    }
    const QVLimCValue old = value;
    value.EvalOn = kind == KindOff ? 0 : 1;
    if (kind == KindLearned)
        value.LimitType = 0;
    if (kind == KindFixed)
        value.LimitType = value.FixLimitIdx > 0 ? 1 : 0;
    table.SetValues(key, value);
    m_list.SetComboSelection(row, m_columns[SlotKind], KindOf(value));
    std::map<QIdx8, QVLimCValue> single;
    std::map<QIdx8, QVLimCValue>& changed = m_changed ? *m_changed : single;
    changed.emplace(key, old);
    if (batch)
        return true;
    return Write(changed);
}

bool CLimTablePane::SetLimitPolygon(int row, bool lower, int polygon, bool batch) {
    QIdx8 key;
    QVLimCValue value;
    CVyrDbLimCValueTable& table = m_document->LimCValueTable();
    if (!RowKey(row, key) || !table.GetValues(key, value))
        return false;
    int32_t& field = lower ? value.MinBoundIdx : value.MaxBoundIdx;
    if (field == polygon)
        return true;
    if (!batch && !m_document->EnsureWorkingCopy()) {
        ShowValue(row, value);
        return false;
    }
    const QVLimCValue old = value;
    field = polygon;
    table.SetValues(key, value);
    std::map<QIdx8, QVLimCValue> single;
    std::map<QIdx8, QVLimCValue>& changed = m_changed ? *m_changed : single;
    changed.emplace(key, old);
    if (batch) {
        m_list.SetComboSelection(row, m_columns[lower ? SlotLower : SlotUpper], polygon);
        return true;
    }
    return Write(changed);
}

bool CLimTablePane::Write(const std::map<QIdx8, QVLimCValue>& changed) {
    CVyrDbLimCValueTable& table = m_document->LimCValueTable();
    CVyrParamDbConnection* connection = m_document->Connection();
    // Changes held from before, which an undone write must not lose.
    const std::map<QIdx8, int> held = table.ChangeMarks();
    bool written = false;
    if (connection != nullptr && connection->Connected()) {
        // One change of the pane is stored whole or not at all.
        platform::db::Transaction transaction(connection->Database());
        written = transaction.Started() && table.WriteData(connection) && transaction.Commit();
    }
    if (written)
        return true;
    // Nothing was stored: the entries get their stored values back, in the table and on screen.
    for (const auto& [key, old] : changed)
        table.ResetValues(key, old);
    for (const auto& [key, mark] : held) {
        QVLimCValue value;
        if (changed.count(key) == 0 && table.GetValues(key, value))
            table.SetValues(key, value);
    }
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        QIdx8 key;
        if (IsStarRow(row) || !RowKey(row, key))
            continue;
        const auto old = changed.find(key);
        if (old != changed.end())
            ShowValue(row, old->second);
    }
    CString text;
    text.Format(UiText(kestrimui::kLimitWriteFailed), static_cast<int>(changed.size()));
    PrWin::Output(text + L"\n", PrWin::CatParameterDataBase, PrWin::StyleWarning);
    return false;
}
