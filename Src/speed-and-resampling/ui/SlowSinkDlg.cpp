#include "speed-and-resampling/ui/SlowSinkDlg.h"

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "dialog-toolkit/ui/Edges.h"
#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using SinkDlgD = CSlowSinkDlg;
constexpr DWORD kButtonSinkDlg = WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kSlowSinkTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    260,
    180,
    MAKEINTRESOURCEW(43108),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_LISTVIEW, SinkDlgD::IdList, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | kButtonSinkDlg, 7, 7, 246,
         145},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kButtonSinkDlg, 91, 159, 50, 14},
        {WC_BUTTON, SinkDlgD::IdApply, MAKEINTRESOURCEW(43027), kButtonSinkDlg, 147, 159, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kButtonSinkDlg, 203, 159, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_slowSinkTemplate(SinkDlgD::kTemplateId, kSlowSinkTemplate);

}  // namespace

CSlowSinkDlg::CSlowSinkDlg(CSlowSink& sink) : CDialog3d(VarnockUiDLL, kTemplateId), m_sink(sink) {
    SetDialogTitle(sink.UserIfName());
}

CSlowSinkDlg::~CSlowSinkDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CSlowSinkDlg::Show() {
    if (IsWindow()) {
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

BOOL CSlowSinkDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IdApply), static_cast<int>(IDCANCEL)})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_list.SubclassDlgItem(IdList, this);
    m_list.SetFullRowSelect();
    m_list.InsertColumn(ColumnName, VarnockLoadString(varnock_text::Name), LVCFMT_LEFT, 150);
    m_list.InsertColumn(ColumnSignal, VarnockLoadString(varnock_text::Signal), LVCFMT_LEFT, 150);
    m_list.InsertColumn(ColumnShow, VarnockLoadString(varnock_text::Show), LVCFMT_LEFT, 50);
    m_list.InsertColumn(ColumnDeliver, VarnockLoadString(varnock_text::Deliver), LVCFMT_LEFT, 50);
    Fill();
    return TRUE;
}

void CSlowSinkDlg::Fill() {
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    m_list.DeleteAllItems();
    CQtParamInstance params(nullptr);
    if (!params.Initialized() || m_sink.selectable().empty())
        return;
    auto const guard = m_sink.Lock();
    for (SlowSampling::CClient const& client : m_sink.clients()) {
        m_list.InsertItem(m_list.GetItemCount(), client.name, ::GetSysColor(COLOR_WINDOWTEXT),
                          Farbtabellen::ScopePalette[21]);
        if (client.signals == nullptr)
            continue;
        for (SlowSampling::CSignal& signal : *client.signals) {
            int const row = m_list.InsertItem(m_list.GetItemCount(), signal.name, &signal);
            m_list.SetItemText(row, ColumnSignal, signal.signalName != nullptr ? signal.signalName : L"");
            m_list.SetCheckbox(row, ColumnShow, signal.show ? 1 : 0);
            m_list.SetCheckbox(row, ColumnDeliver, signal.deliver ? 1 : 0);
        }
    }
}

bool CSlowSinkDlg::Apply() {
    CQtParamInstance params(nullptr);
    if (!params.Initialized())
        return false;
    auto const guard = m_sink.Lock();
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        auto* signal = static_cast<SlowSampling::CSignal*>(const_cast<void*>(m_list.GetItemDataPtr(row)));
        // Only signals assigned to an application signal take their boxes.
        if (signal == nullptr || m_list.GetItemText(row, ColumnSignal).IsEmpty())
            continue;
        signal->show = m_list.GetCheckbox(row, ColumnShow) == 1;
        signal->deliver = m_list.GetCheckbox(row, ColumnDeliver) == 1;
    }
    m_sink.apply_settings();
    return true;
}

BOOL CSlowSinkDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CSlowSinkDlg::OnOK() {
    if (Apply())
        DestroyWindow();
}

void CSlowSinkDlg::OnCancel() { DestroyWindow(); }
