#include "main-application/ui/LoadDlg.h"

#include "main-application/ui/SonvaraStrings.h"

#include "Runcible/CentralMessageService.h"
#include "Runcible/ThreadController.h"

#include "platform/core/Resources.h"
#include "platform/core/ThreadCpuTime.h"

#include <vector>

namespace {

const DialogTemplate kLoadTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SHELLFONT,
    0,
    0,
    0,
    230,
    160,
    MAKEINTRESOURCEW(47011),
    L"MS Shell Dlg",
    8,
    {
        {WC_LISTVIEW, CLoadDlg::kListId, L"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, 7, 7, 216, 124},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(47012), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 173, 139, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_loadTemplate(CLoadDlg::kTemplateId, kLoadTemplate);

enum Column : int {
    ColumnName = 0,
    ColumnId = 1,
    ColumnLoad = 2
};

}  // namespace

CLoadDlg::CLoadDlg(CWnd* parent)
    : CDialog3d(CDialog3d::NO_DLL, kTemplateId, parent), m_ticks([] { return GetTickCount(); }) {}

CLoadDlg::~CLoadDlg() { Close(); }

void CLoadDlg::Show() {
    if (IsDialogOpen()) {
        BringWindowToTop();
        return;
    }
    m_records.clear();
    m_callbackId = CCentralMessageService::RegisterRegularCallback([this] { Refresh(); }, kRefreshMs, true);
    m_open = DisplayDialog() != 0;
    if (m_open) {
        ShowWindow(SW_SHOW);
        UpdateData(FALSE);
    }
}

void CLoadDlg::Close() {
    if (m_callbackId != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callbackId);
    m_callbackId = 0;
    m_open = false;
    if (IsWindow())
        DestroyWindow();
}

void CLoadDlg::OnCancel() { Close(); }

void CLoadDlg::OnOK() { Close(); }

BOOL CLoadDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SubclassDlgItem(kListId, this);
    m_list.SetFullRowSelect();
    m_list.InsertColumn(ColumnName, SonvaraLoadString(sonvara_text::Name), LVCFMT_LEFT, 122);
    m_list.InsertColumn(ColumnId, SonvaraLoadString(sonvara_text::Id), LVCFMT_RIGHT, 49);
    m_list.InsertColumn(ColumnLoad, SonvaraLoadString(sonvara_text::Load), LVCFMT_LEFT, 130);
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(kListId, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_HEIGHT);
    m_lastTick = 0;
    Refresh();
    return TRUE;
}

int CLoadDlg::LoadOfRow(int row) const {
    const XLISTCTRLDATA* cell = m_list.GetRowItemDataDirect(row, ColumnLoad);
    return cell != nullptr ? cell->ExtraOrDefault().progress : -1;
}

void CLoadDlg::Refresh() {
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    const DWORD now = m_ticks();
    const uint32_t elapsed = static_cast<uint32_t>(now - m_lastTick) * 100u;
    if (elapsed == 0)
        return;
    const CThreadControllerRegistry::Map threads = CThreadControllerRegistry::Object().Threads();

    // Threads that ended lose their rows; the rows below move up with their records.
    std::vector<int> gone;
    for (const auto& [id, record] : m_records)
        if (threads.count(id) == 0)
            gone.push_back(id);
    for (int id : gone) {
        const int row = m_records[id].row;
        m_list.DeleteItem(row);
        m_records.erase(id);
        for (auto& [other, record] : m_records)
            if (record.row > row)
                --record.row;
    }

    for (const auto& [id, entry] : threads) {
        auto found = m_records.find(id);
        if (found == m_records.end()) {
            const int row = m_list.AddItem(entry.second);
            CString number;
            number.Format(L"%llu", static_cast<unsigned long long>(static_cast<unsigned int>(id)));
            m_list.SetItemText(row, ColumnId, number);
            m_list.SetProgress(row, ColumnLoad, true);
            found = m_records.emplace(id, Record{row, 0}).first;
        }
        ULONGLONG total = 0;
        platform::GetThreadCpuTime(static_cast<DWORD>(id), &total);
        Record& record = found->second;
        const int64_t load =
            m_lastTick == 0 ? 0 : static_cast<int64_t>(total - record.previous) / static_cast<int64_t>(elapsed);
        record.previous = total;
        m_list.UpdateProgress(record.row, ColumnLoad, load < 0 ? 0 : static_cast<int>(load));
    }
    m_lastTick = now;
}
