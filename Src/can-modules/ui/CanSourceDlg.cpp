#include "can-modules/ui/CanSourceDlg.h"

#include "can-modules/engine/CanRates.h"
#include "can-modules/ui/KorvidUiLibrary.h"

#include "acquisition-box/GridParameter.h"

#include "Bellcove/PrWin.h"

#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"

#include <set>

namespace {

constexpr DWORD kChild = WS_TABSTOP | WS_VISIBLE;
constexpr int kNoRate = 0;

const DialogTemplate kSourcesTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    230,
    146,
    MAKEINTRESOURCEW(52313),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_LISTVIEW, CCanSourceDlg::IdList, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | kChild, 7, 7, 216, 71},
        {WC_BUTTON, CCanSourceDlg::IdAdd, MAKEINTRESOURCEW(52314), kChild, 7, 84, 50, 14},
        {WC_BUTTON, CCanSourceDlg::IdRemove, MAKEINTRESOURCEW(52315), kChild, 61, 84, 50, 14},
        {WC_STATIC, CCanSourceDlg::IdDelayLabel, MAKEINTRESOURCEW(52316), WS_VISIBLE, 83, 107, 100, 8},
        {WC_EDIT, CCanSourceDlg::IdDelay, L"", ES_AUTOHSCROLL | WS_BORDER | kChild, 187, 104, 36, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52308), kChild, 7, 125, 50, 14},
        {WC_BUTTON, CCanSourceDlg::IdApply, MAKEINTRESOURCEW(52309), kChild, 90, 125, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52310), BS_DEFPUSHBUTTON | kChild, 173, 125, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_sourcesTemplate(CCanSourceDlg::kTemplateId, kSourcesTemplate);

const DialogTemplate kStandardTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    309,
    177,
    MAKEINTRESOURCEW(52317),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, CCanStandardSrcDlg::IdRateLabel, MAKEINTRESOURCEW(52318), WS_VISIBLE, 7, 9, 40, 8},
        {WC_EDIT, CCanStandardSrcDlg::IdRate, L"", ES_READONLY | WS_BORDER | kChild, 50, 7, 60, 12},
        {WC_STATIC, CCanStandardSrcDlg::IdRateUnit, MAKEINTRESOURCEW(52319), WS_VISIBLE, 114, 9, 50, 8},
        {WC_LISTVIEW, CCanStandardSrcDlg::IdIdentifiers, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | kChild, 7,
         25, 295, 62},
        {WC_LISTVIEW, CCanStandardSrcDlg::IdRanges, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | kChild, 7, 91,
         295, 57},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52308), kChild, 7, 156, 50, 14},
        {WC_BUTTON, CCanStandardSrcDlg::IdApply, MAKEINTRESOURCEW(52309), kChild, 198, 156, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52310), BS_DEFPUSHBUTTON | kChild, 252, 156, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_standardTemplate(CCanStandardSrcDlg::kTemplateId, kStandardTemplate);

CString Title(UINT id) { return platform::LoadLibraryOwnString(id); }

template <size_t N>
std::map<int, CString> Items(korvid::RateEntry const (&table)[N]) {
    std::map<int, CString> items;
    for (korvid::RateEntry const& entry : table)
        items.emplace(entry.value, entry.text);
    return items;
}

// A decimal whole number in [low, high].
bool WholeNumber(CString const& text, long long low, long long high, long long& value) {
    return fenwick::ParseWholeNumber(text, value) && value >= low && value <= high;
}

void Refuse(wchar_t const* what, int row, CString const& text) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                  L"CAN sources: %s of row %d is not a whole number in its range: '%s'; nothing was applied.\n", what,
                  row + 1, text.GetString());
}

}  // namespace

// ---- CCanSourceDlg ----

CCanSourceDlg::CCanSourceDlg(CCanSourceModule& module)
    : CDialog3d(KorvidUiDLL, kTemplateId), m_module(module), m_classic(Items(korvid::kClassicRates)),
      m_arbitration(Items(korvid::kArbitrationRates)), m_dataRates(Items(korvid::kDataRates)) {
    for (int type = 0; type < korvid::kSourceTypeCount; ++type)
        m_types.emplace(type, korvid::kSourceTypes[type]);
    SetDialogTitle(module.UserIfName());
}

CCanSourceDlg::~CCanSourceDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CCanSourceDlg::open() {
    if (IsWindow()) {
        BringWindowToTop();
        return;
    }
    m_delay = m_module.delay();
    DisplayDialog();
}

void CCanSourceDlg::set_buttons_enabled(bool enabled) {
    if (!IsWindow())
        return;
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IdApply)})
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(enabled ? TRUE : FALSE);
}

BOOL CCanSourceDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SubclassDlgItem(IdList, this);
    struct Col {
        UINT title;
        int width;
    } const columns[] = {{1001, 60}, {1007, 110}, {1002, 70}, {1003, 60},
                         {1013, 60}, {1011, 60},  {1012, 60}, {1006, 55}};
    int index = 0;
    for (Col const& column : columns)
        m_list.InsertColumn(index++, Title(column.title), LVCFMT_LEFT, column.width);
    m_list.SetFullRowSelect();
    m_list.SetHeaderCheckedState(ColumnActive, 1);
    m_list.SetHeaderAutoCheckbox(true);
    Fill();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdDelayLabel, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdDelay, CEdges::BOTTOM_RIGHT());
    for (int id : {static_cast<int>(IdAdd), static_cast<int>(IdRemove), static_cast<int>(IDCANCEL)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    CString delay;
    delay.Format(L"%d", m_delay);
    SetDlgItemText(IdDelay, delay);
    set_buttons_enabled(!m_module.audio_sources_running());
    return TRUE;
}

void CCanSourceDlg::FillRateColumn(int row, bool fd, int rate) {
    m_list.SetComboBox(row, ColumnRate, fd ? &m_arbitration : &m_classic, rate, kNoRate);
}

void CCanSourceDlg::Fill() {
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    m_list.DeleteAllItems();
    for (auto const& [id, source] : m_module.sources()) {
        int const row = m_list.InsertItem(m_list.GetItemCount(), L"");
        m_list.SetItemData(row, id);
        m_list.SetCheckbox(row, ColumnActive, source->active() ? 1 : 0);
        m_list.SetComboBox(row, ColumnType, &m_types, source->type(), 0);
        m_list.SetItemText(row, ColumnName, source->name());
        m_list.SetEdit(row, ColumnName, true);
        m_list.SetItemText(row, ColumnChannel, source->channel());
        m_list.SetEdit(row, ColumnChannel, true);
        m_list.SetCheckbox(row, ColumnFd, source->fd() ? 1 : 0);
        FillRateColumn(row, source->fd(), source->fd() ? source->arbitration_rate() : source->bitrate());
        m_list.SetComboBox(row, ColumnDataRate, &m_dataRates, source->data_rate(), kNoRate);
        m_list.SetItemText(row, ColumnSettings, source->has_settings() ? Title(1006) : CString());
        if (source->has_settings())
            m_list.SetHyperlink(row, ColumnSettings, true, true);
    }
}

void CCanSourceDlg::add_row() {
    int const row = m_list.InsertItem(m_list.GetItemCount(), L"");
    m_list.SetItemData(row, -1);
    m_list.SetCheckbox(row, ColumnActive, 0);
    m_list.SetComboBox(row, ColumnType, &m_types, 0, 0);
    m_list.SetItemText(row, ColumnName, Title(1014));
    m_list.SetEdit(row, ColumnName, true);
    m_list.SetItemText(row, ColumnChannel, -1);
    m_list.SetEdit(row, ColumnChannel, true);
    m_list.SetCheckbox(row, ColumnFd, 0);
    FillRateColumn(row, false, kNoRate);
    m_list.SetComboBox(row, ColumnDataRate, &m_dataRates, kNoRate, kNoRate);
}

void CCanSourceDlg::remove_selected() {
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row)
        if ((m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0)
            m_list.DeleteItem(row);
}

void CCanSourceDlg::fd_clicked(int row) {
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    CCanSource* const source = m_module.source(m_list.GetItemData(row));
    bool checked = m_list.GetCheckbox(row, ColumnFd) == 1;
    if (checked && source != nullptr && source->type() != 0) {
        m_list.SetCheckbox(row, ColumnFd, 0);
        checked = false;
    }
    int const rate = source == nullptr ? kNoRate : checked ? source->arbitration_rate() : source->bitrate();
    FillRateColumn(row, checked, rate);
}

void CCanSourceDlg::link_clicked(int row) {
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    if (CCanSource* const source = m_module.source(m_list.GetItemData(row)))
        source->open_settings();
}

bool CCanSourceDlg::apply() {
    if (m_module.audio_sources_running())
        return false;
    CString delayText;
    GetDlgItemText(IdDelay, delayText);
    long long delay = 0;
    if (!WholeNumber(delayText, INT_MIN, INT_MAX, delay)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CAN sources: the CAN bus delay is not a whole number: '%s'; nothing was applied.\n",
                      delayText.GetString());
        return false;
    }
    struct Row {
        int id;
        bool active;
        int type;
        CString name;
        int channel;
        bool fd;
        int rate;
        int dataRate;
    };
    std::vector<Row> rows;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        CString const channelText = m_list.GetItemText(row, ColumnChannel);
        long long channel = 0;
        if (!WholeNumber(channelText, -1, 255, channel)) {
            Refuse(L"the channel", row, channelText);
            return false;
        }
        int type = m_list.GetComboCurSel(row, ColumnType);
        ASSERT(type <= 2);
        if (type < 0 || type >= korvid::kSourceTypeCount)
            type = 0;
        rows.push_back({m_list.GetItemData(row), m_list.GetCheckbox(row, ColumnActive) == 1, type,
                        m_list.GetItemText(row, ColumnName), static_cast<int>(channel),
                        m_list.GetCheckbox(row, ColumnFd) == 1, m_list.GetComboCurSel(row, ColumnRate),
                        m_list.GetComboCurSel(row, ColumnDataRate)});
    }
    m_delay = static_cast<int>(delay);
    std::set<CCanSource*> kept;
    for (Row const& row : rows) {
        CCanSource* source = row.id >= 0 ? m_module.source(row.id) : nullptr;
        bool const same = source != nullptr && source->type() == row.type && source->channel() == row.channel &&
                          source->fd() == row.fd &&
                          (row.fd ? source->arbitration_rate() == row.rate : source->bitrate() == row.rate) &&
                          (!row.fd || source->data_rate() == row.dataRate);
        if (same) {
            source = m_module.rename_source(*source, row.name);
            if (source != nullptr) {
                source->set_channel(row.channel);
                source->activate(row.active);
            }
        } else {
            if (source != nullptr)
                m_module.remove_source(source);
            source =
                m_module.create(row.type, row.name, row.channel, row.fd, row.rate, row.rate, row.dataRate, row.active);
        }
        if (source != nullptr)
            kept.insert(source);
    }
    for (auto const& [id, source] : m_module.sources())
        if (kept.count(source) == 0)
            m_module.remove_source(source);
    m_module.set_delay(m_delay);
    m_module.apply_delay();
    Fill();
    return true;
}

BOOL CCanSourceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdApply: apply(); return TRUE;
        case IdAdd: add_row(); return TRUE;
        case IdRemove: remove_selected(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

LRESULT CCanSourceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_XLISTCTRL_CHECKBOX_CLICKED) {
        if (static_cast<int>(lParam) == ColumnFd)
            fd_clicked(static_cast<int>(wParam));
        return 0;
    }
    if (message == WM_XLISTCTRL_LINK_CLICKED) {
        link_clicked(static_cast<int>(wParam));
        return 0;
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}

void CCanSourceDlg::OnOK() {
    // A refused Apply keeps the window with the user's rows.
    if (apply())
        DestroyWindow();
}

void CCanSourceDlg::OnCancel() { DestroyWindow(); }

// ---- CCanStandardSrcDlg ----

CCanStandardSrcDlg::CCanStandardSrcDlg(CCanStandardSource& source)
    : CDialog3d(KorvidUiDLL, kTemplateId), m_lastRefresh(static_cast<uint32_t>(GetTickCount())), m_source(source) {
    SetDialogTitle(source.name());
}

CCanStandardSrcDlg::~CCanStandardSrcDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CCanStandardSrcDlg::open() {
    if (IsWindow()) {
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

BOOL CCanStandardSrcDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_identifiers.SubclassDlgItem(IdIdentifiers, this);
    m_ranges.SubclassDlgItem(IdRanges, this);
    m_identifiers.InsertColumn(0, Title(1004), LVCFMT_LEFT, 80);
    m_identifiers.InsertColumn(1, Title(1008), LVCFMT_LEFT, 358);
    m_ranges.InsertColumn(ColumnStart, Title(1009), LVCFMT_LEFT, 80);
    m_ranges.InsertColumn(ColumnStop, Title(1010), LVCFMT_LEFT, 80);
    m_ranges.InsertColumn(ColumnPass, Title(1001), LVCFMT_LEFT, 40);
    m_ranges.InsertColumn(ColumnShare, Title(1008), LVCFMT_LEFT, 238);
    FillRanges(m_source.filters());
    D3dLayoutChild(IdIdentifiers, CEdges::LEFT_RIGHT() | CEdges::TOP_HALF());
    D3dLayoutChild(IdRanges, CEdges::LEFT_RIGHT() | CEdges::BOTTOM_HALF());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CCanStandardSrcDlg::FillRanges(korvid::FilterList const& filters) {
    m_ranges.DeleteAllItems();
    for (korvid::FilterRange const& range : filters) {
        int const row = m_ranges.InsertItem(m_ranges.GetItemCount(), L"");
        m_ranges.SetItemText(row, ColumnStart, std::get<0>(range));
        m_ranges.SetEdit(row, ColumnStart, true);
        m_ranges.SetItemText(row, ColumnStop, std::get<1>(range));
        m_ranges.SetEdit(row, ColumnStop, true);
        m_ranges.SetCheckbox(row, ColumnPass, std::get<2>(range) ? 1 : 0);
        m_ranges.SetProgress(row, ColumnShare);
        m_ranges.SetItemData(row, std::get<1>(range));
    }
}

void CCanStandardSrcDlg::add_range() {
    FillRanges([&] {
        korvid::FilterList rows;
        for (int row = 0; row < m_ranges.GetItemCount(); ++row) {
            long long first = 0;
            long long last = 0;
            WholeNumber(m_ranges.GetItemText(row, ColumnStart), 0, korvid::kLastIdentifier, first);
            WholeNumber(m_ranges.GetItemText(row, ColumnStop), 0, korvid::kLastIdentifier, last);
            rows.emplace_back(static_cast<int>(first), static_cast<int>(last),
                              m_ranges.GetCheckbox(row, ColumnPass) == 1);
        }
        rows.emplace_back(0, korvid::kLastIdentifier, true);
        return rows;
    }());
}

void CCanStandardSrcDlg::delete_selected_ranges() {
    for (int row = m_ranges.GetItemCount() - 1; row >= 0; --row)
        if ((m_ranges.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0)
            m_ranges.DeleteItem(row);
}

void CCanStandardSrcDlg::select_all_ranges() {
    for (int row = 0; row < m_ranges.GetItemCount(); ++row)
        m_ranges.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

bool CCanStandardSrcDlg::ranges_click(CPoint point) {
    int column = 0;
    if (m_ranges.GetPointItem(point, column) >= 0)
        return false;
    add_range();
    return true;
}

bool CCanStandardSrcDlg::ranges_key(UINT key, bool control) {
    if (key == VK_DELETE && !control) {
        delete_selected_ranges();
        return true;
    }
    if (control && key == 'A') {
        select_all_ranges();
        return true;
    }
    if (control && key == 'N') {
        add_range();
        return true;
    }
    return false;
}

BOOL CCanStandardSrcDlg::PreTranslateMessage(MSG* message) {
    if (message != nullptr && m_ranges.GetSafeHwnd() != nullptr && message->hwnd == m_ranges.GetSafeHwnd()) {
        if (message->message == WM_KEYDOWN &&
            ranges_key(static_cast<UINT>(message->wParam), (GetKeyState(VK_CONTROL) & 0x8000) != 0))
            return TRUE;
        if (message->message == WM_LBUTTONDOWN && ranges_click(CPoint(static_cast<short>(LOWORD(message->lParam)),
                                                                      static_cast<short>(HIWORD(message->lParam)))))
            return TRUE;
    }
    return CDialog3d::PreTranslateMessage(message);
}

bool CCanStandardSrcDlg::apply() {
    std::vector<korvid::FilterRange> ranges;
    for (int row = 0; row < m_ranges.GetItemCount(); ++row) {
        long long first = 0;
        long long last = 0;
        CString const start = m_ranges.GetItemText(row, ColumnStart);
        CString const stop = m_ranges.GetItemText(row, ColumnStop);
        if (!WholeNumber(start, 0, korvid::kLastIdentifier, first)) {
            Refuse(L"the start identifier", row, start);
            return false;
        }
        if (!WholeNumber(stop, 0, korvid::kLastIdentifier, last)) {
            Refuse(L"the stop identifier", row, stop);
            return false;
        }
        ranges.emplace_back(static_cast<int>(first), static_cast<int>(last),
                            m_ranges.GetCheckbox(row, ColumnPass) == 1);
    }
    korvid::FilterList const filters = korvid::NormaliseFilters(std::move(ranges));
    FillRanges(filters);
    m_source.set_filters(filters);
    m_source.apply_filters();
    return true;
}

void CCanStandardSrcDlg::refresh() {
    if (!IsWindow())
        return;
    CCanStandardSource::IdTable const table = m_source.identifiers();
    uint64_t total = 0;
    for (auto const& entry : table)
        total += entry.second.count;
    m_shares.clear();
    for (auto const& [id, entry] : table) {
        float const share =
            total > 0 ? static_cast<float>(static_cast<double>(entry.count) * 100.0 / static_cast<double>(total))
                      : 0.0f;
        m_shares.emplace_back(id, share);
        int row = m_identifiers.FindDataItem(id);
        if (row < 0) {
            // At its place in identifier order.
            row = 0;
            while (row < m_identifiers.GetItemCount() && m_identifiers.GetItemData(row) < id)
                ++row;
            CString text;
            text.Format(L"%d", id);
            row = m_identifiers.InsertItem(row, text);
            m_identifiers.SetItemData(row, id);
            m_identifiers.SetProgress(row, 1);
        }
        m_identifiers.UpdateProgress(row, 1, static_cast<int>(share));
    }
    // Each range: the shares of the identifiers after the previous range up to its stop.
    int previous = -1;
    for (int row = 0; row < m_ranges.GetItemCount(); ++row) {
        int const stop = m_ranges.GetItemData(row);
        float sum = 0.0f;
        for (auto const& [id, share] : m_shares)
            if (id > previous && id <= stop)
                sum += share;
        m_ranges.UpdateProgress(row, ColumnShare, static_cast<int>(sum));
        previous = stop;
    }
    uint32_t const now = static_cast<uint32_t>(GetTickCount());
    uint32_t const elapsed = now - m_lastRefresh;
    CString rate;
    if (elapsed > 0)
        rate.Format(L"%u", static_cast<unsigned>(total * 1000 / elapsed));
    SetDlgItemText(IdRate, rate);
    m_lastRefresh = now;
    m_source.request_reset();
}

BOOL CCanStandardSrcDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CCanStandardSrcDlg::OnOK() {
    if (apply())
        DestroyWindow();
}

void CCanStandardSrcDlg::OnCancel() { DestroyWindow(); }
