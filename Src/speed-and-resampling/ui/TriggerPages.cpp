#include "speed-and-resampling/ui/TriggerPages.h"

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/triggers/TriggerModule.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "Fundrel/Formatting.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TabCtrl.h"

namespace {

const DialogTemplate kTriggerPageTemplate{
    WS_CHILD | DS_CONTROL,
    0,
    0,
    0,
    300,
    160,
    MAKEINTRESOURCEW(43120),
    nullptr,
    0,
    {
        {WC_LISTVIEW, CTriggerPP::IdList, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7,
         7, 286, 146},
    }};
const platform::ui::DialogTemplateRegistration g_triggerPageTemplate(CTriggerPP::IDD, kTriggerPageTemplate);

// The trigger's name, with its id when the dialogs show ids.
CString PageTitle(int id) {
    CQtParamInstance params(nullptr);
    CString title = params.TriggerName(id);
    if (CQtParamInstance::ShowIdsInDialogs()) {
        CString suffix;
        suffix.Format(L" [%d]", id);
        title += suffix;
    }
    return title;
}

}  // namespace

// ---- page ----

BEGIN_MESSAGE_MAP(CTriggerPP, CPropertyPage3d)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_COMBO_SELECTION, OnComboSelection)
END_MESSAGE_MAP()

CTriggerPP::CTriggerPP(CString const& title, CTriggerModule& module, int index)
    : CPropertyPage3d(VarnockUiDLL, IDD, title), m_module(module), m_index(index) {}

CTriggerPP::~CTriggerPP() = default;

std::map<int, CString> const& CTriggerPP::TraceLevels() {
    static std::map<int, CString> const names{{0, L"Off"}, {1, L"Start/Stop"}, {2, L"Pulses"}, {3, L"Any"}};
    return names;
}

void CTriggerPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

BOOL CTriggerPP::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    m_list.SetFullRowSelect();
    BuildColumns();
    m_module.FillTriggerPage(m_index);
    return TRUE;
}

void CTriggerPP::BuildColumns() {
    if (!m_list.IsWindow())
        return;
    m_list.DeleteAllItems();
    while (m_list.DeleteColumn(0)) {
    }
    unsigned const texts[] = {varnock_text::Signal, varnock_text::Start, varnock_text::Step,
                              varnock_text::Stop,   varnock_text::Unit,  varnock_text::Dwell};
    int column = 0;
    for (unsigned text : texts)
        m_list.InsertColumn(column++, VarnockLoadString(text), LVCFMT_LEFT, 50);
    if (m_module.Debug() != 0)
        m_list.InsertColumn(ColumnDebug, VarnockLoadString(varnock_text::Debug), LVCFMT_LEFT, 80);
    m_list.AutosizeColumnWidth(-1);
}

void CTriggerPP::Fill() {
    if (!IsWindow() || !m_list.IsWindow())
        return;
    m_list.DeleteAllItems();
    CTriggerModule::PageView const trigger = m_module.PageTrigger(static_cast<size_t>(m_index));
    CQtParamInstance params(nullptr);
    if (!trigger.enabled || !params.Initialized() || trigger.mode < 0)
        return;
    auto const& table = params.TriggerParam();
    auto const last = table.lower_bound(QIdx3(trigger.mode, trigger.id + 1, 0));
    int row = 0;
    for (auto it = table.lower_bound(QIdx3(trigger.mode, trigger.id, 0)); it != last; ++it, ++row) {
        QVTriggerParams const& r = it->second;
        m_list.InsertItem(row, params.ApplicationSignalName(r.SignalId));
        m_list.SetItemText(row, 1, Formatting::format(r.Start, 3, 6));
        m_list.SetItemText(row, 2, Formatting::format(r.Step, 3, 6));
        m_list.SetItemText(row, 3, Formatting::format(r.Stop, 3, 6));
        m_list.SetItemText(row, 4, params.ApplicationSignalUnit(r.SignalId).prefixunit());
        CString dwell;
        dwell.Format(L"%u", static_cast<unsigned>(r.DwellTime));
        m_list.SetItemText(row, 5, dwell);
    }
    if (m_module.Debug() != 0 && row > 0)
        m_list.SetComboBox(0, ColumnDebug, &TraceLevels(), trigger.trace, 0);
}

int CTriggerPP::DebugChoice() const {
    if (m_module.Debug() == 0 || !m_list.IsWindow() || m_list.GetItemCount() == 0)
        return -1;
    return m_list.GetComboCurSel(0, ColumnDebug);
}

LRESULT CTriggerPP::OnComboSelection(WPARAM row, LPARAM column) {
    ASSERT(row == 0 && column == ColumnDebug && m_module.Debug() != 0);
    if (row == 0 && column == ColumnDebug)
        m_module.SetTraceLevel(static_cast<size_t>(m_index), m_list.GetComboCurSel(0, ColumnDebug));
    return 0;
}

// ---- sheet ----

CTriggerSheet::CTriggerSheet(CTriggerModule& module) : m_module(module), m_sheet(module.UserIfName()) {
    m_sheet.SetDialogTitle(module.UserIfName());
}

CTriggerSheet::~CTriggerSheet() {
    if (m_sheet.IsWindow())
        m_sheet.DestroyWindow();
}

void CTriggerSheet::Show() {
    CQtParamInstance params(nullptr);
    size_t index = 0;
    if (params.Initialized())
        for (auto const& row : params.Trigger()) {
            CString const title = PageTitle(row.first.part[0]);
            if (index < m_pages.size()) {
                m_pages[index]->SetTitle(title);
                if (CTabCtrl* tabs = m_sheet.IsWindow() ? m_sheet.GetTabControl() : nullptr) {
                    TCITEM item{};
                    item.mask = TCIF_TEXT;
                    item.pszText = const_cast<wchar_t*>(title.GetString());
                    tabs->SetItem(static_cast<int>(index), &item);
                }
            } else {
                m_pages.push_back(std::make_unique<CTriggerPP>(title, m_module, static_cast<int>(index)));
                m_sheet.AddPage(m_pages.back().get());
            }
            ++index;
        }
    while (m_pages.size() > index) {
        m_sheet.RemovePage(m_pages.back().get());
        m_pages.pop_back();
    }
    m_sheet.Display();
}

void CTriggerSheet::FillPage(int index) {
    if (index >= 0 && static_cast<size_t>(index) < m_pages.size())
        m_pages[static_cast<size_t>(index)]->Fill();
}

std::vector<int> CTriggerSheet::Rebuild() {
    std::vector<int> choices;
    for (auto const& page : m_pages) {
        if (!page->IsWindow()) {
            choices.push_back(-1);
            continue;
        }
        page->BuildColumns();
        page->Fill();
        // A page without the choice (no rows) keeps its trigger's level.
        int const choice = page->DebugChoice();
        choices.push_back(choice >= 0 ? choice : m_module.PageTrigger(static_cast<size_t>(page->Index())).trace);
    }
    return choices;
}
