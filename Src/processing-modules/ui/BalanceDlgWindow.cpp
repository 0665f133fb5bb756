#include "processing-modules/ui/BalanceDlgWindow.h"
#include "processing-modules/ui/internal/AddMuxEntries.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

#include <cmath>

using tessilui::AddMuxName;
using tessilui::LiveEntry;

namespace {

using B = CBalanceDlgWindow;

const DialogTemplate kBalanceDialogTemplate{
    WS_POPUP | WS_BORDER,
    0,
    0,
    0,
    200,
    62,
    L"",
    nullptr,
    0,
    {
        {WC_STATIC, B::IdSource1, L"", WS_VISIBLE, 5, 5, 90, 10},
        {WC_STATIC, B::IdSource2, L"", SS_RIGHT | WS_VISIBLE, 105, 5, 90, 10},
        {TRACKBAR_CLASS, B::IdSlider, L"", TBS_AUTOTICKS | TBS_BOTH | WS_TABSTOP | WS_VISIBLE, 5, 17, 190, 20},
        {WC_BUTTON, B::IdReset, MAKEINTRESOURCEW(56007), WS_TABSTOP | WS_VISIBLE, 5, 43, 50, 14},
        {WC_EDIT, B::IdValue, L"", ES_READONLY | ES_CENTER | WS_BORDER | WS_VISIBLE, 75, 44, 50, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56008), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 145, 43, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_balanceDialogTemplate(B::kTemplateId, kBalanceDialogTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CBalanceDlgWindow, CDialog3d)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CBalanceDlgWindow::CBalanceDlgWindow(CAddMuxChannels& module) : CDialog3d(TessilUiDLL, kTemplateId), m_module(module) {}

CBalanceDlgWindow::~CBalanceDlgWindow() { Close(); }

void CBalanceDlgWindow::Open(int destination) {
    Close();
    m_destination = destination;
    DisplayDialog();
}

void CBalanceDlgWindow::Close() {
    m_destination = -1;
    if (IsWindow())
        DestroyWindow();
}

BOOL CBalanceDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    int first = -1;
    AddMuxChannelTable const live = m_module.ChannelTable();
    SConstruction const* entry = LiveEntry(live, m_destination, &first);
    float const balance = entry != nullptr ? entry->balance : 0.0f;
    CQtParamInstance names(nullptr);
    SetDlgItemText(IdSource1, AddMuxName(names, first));
    SetDlgItemText(IdSource2, entry != nullptr ? AddMuxName(names, entry->source2) : CString());
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IdSlider))) {
        slider->SetRange(-1000, 1000, TRUE);
        slider->SetPageSize(10);
        slider->SetTicFreq(200);
        slider->SetPos(static_cast<int>(std::lround(balance * 1000.0f)));
    }
    ShowBalance(balance);
    return TRUE;
}

void CBalanceDlgWindow::ShowBalance(float balance) {
    CString text;
    text.Format(L"%.3f", static_cast<double>(balance));
    SetDlgItemText(IdValue, text);
}

void CBalanceDlgWindow::OnHScroll(UINT, UINT, CScrollBar*) {
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IdSlider));
    if (slider == nullptr || m_destination == -1)
        return;
    float const balance = static_cast<float>(slider->GetPos()) / 1000.0f;
    ShowBalance(balance);
    m_module.SetBalance(m_destination, balance);
}

BOOL CBalanceDlgWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdReset) {
        if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IdSlider)))
            slider->SetPos(0);
        ShowBalance(0.0f);
        m_module.SetBalance(m_destination, 0.0f, false);
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}
