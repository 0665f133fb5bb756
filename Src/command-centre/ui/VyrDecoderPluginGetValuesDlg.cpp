#include "command-centre/ui/VyrDecoderPluginGetValuesDlg.h"

#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"

namespace {

using namespace pluvetui::template_styles;

using GD = CVyrDecoderPluginGetValuesDlg;
const DialogTemplate kGetValuesTemplate{
    kDialectFrame | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    200,
    MAKEINTRESOURCEW(41657),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, 1257, MAKEINTRESOURCEW(41658), WS_VISIBLE, 7, 7, 286, 9},
        {WC_LISTVIEW, GD::IdNames, L"", kDialectList, 7, 18, 286, 120},
        {WC_BUTTON, GD::IdOptions, MAKEINTRESOURCEW(41536), BS_GROUPBOX | WS_VISIBLE, 7, 142, 180, 30},
        {WC_STATIC, GD::IdPrecisionLabel, MAKEINTRESOURCEW(41659), WS_VISIBLE, 13, 155, 110, 9},
        {WC_EDIT, GD::IdPrecision, L"", kDialectEdit | ES_NUMBER, 125, 153, 30, 12},
        {UPDOWN_CLASS, GD::IdSpin, L"", UDS_ARROWKEYS | UDS_SETBUDDYINT | WS_VISIBLE, 155, 153, 10, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kDialectButton, 135, 180, 50, 14},
        {WC_BUTTON, GD::IdApply, MAKEINTRESOURCEW(41545), kDialectButton, 189, 180, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41660), kDialectButton, 243, 180, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_getValuesTemplate(GD::kTemplateId, kGetValuesTemplate);

using pluvetui::FitColumns;

}  // namespace

BEGIN_MESSAGE_MAP(CVyrDecoderPluginGetValuesDlg, CDialectWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()

CVyrDecoderPluginGetValuesDlg::CVyrDecoderPluginGetValuesDlg(CVyrDecoderPluginGetValues& plugin)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

CVyrDecoderPluginGetValuesDlg::~CVyrDecoderPluginGetValuesDlg() = default;

BOOL CVyrDecoderPluginGetValuesDlg::OnInitDialog() {
    m_precision = m_plugin.Precision();
    CDialog3d::OnInitDialog();
    SetWindowText(m_plugin.UserIfName());
    m_list = std::make_unique<CListCtrl>();
    m_list->SubclassDlgItem(IdNames, this);
    m_list->InsertColumn(0, platform::LoadLibraryOwnString(41783));
    m_list->InsertColumn(1, platform::LoadLibraryOwnString(41784));
    m_list->InsertColumn(2, platform::LoadLibraryOwnString(41785));
    m_list->InsertColumn(3, platform::LoadLibraryOwnString(41786));
    CQtParamInstance& tables = m_plugin.Tables();
    int row = 0;
    for (auto const& [key, names] : tables.ClavisUserNames()) {
        QClavis clavis;
        QVClavisUserNames::Clavis(key, clavis);
        CString instrument;
        CString place;
        tables.FormatInstrParamText(instrument, clavis);
        tables.FormatLocaChanText(place, clavis);
        wchar_t const* sensor = tables.ApplicationSignalName(clavis.part[5]);
        int const item = m_list->InsertItem(row++, names.UserName);
        m_list->SetItemText(item, 1, instrument);
        m_list->SetItemText(item, 2, place);
        m_list->SetItemText(item, 3, sensor != nullptr ? sensor : L"");
        m_list->SetItemData(item, static_cast<DWORD_PTR>(names.ValueKey));
    }
    FitColumns(*m_list, 4);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdSpin))) {
        spin->SetBuddy(GetDlgItem(IdPrecision));
        spin->SetRange(0, 7);
        spin->SetPos(m_precision);
    }
    D3dLayoutChild(IdNames, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {int(IdOptions), int(IdPrecisionLabel), int(IdPrecision), int(IdSpin)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CVyrDecoderPluginGetValuesDlg::OnSize(UINT type, int cx, int cy) {
    CDialectWnd::OnSize(type, cx, cy);
    if (m_list != nullptr && m_list->GetSafeHwnd() != nullptr)
        FitColumns(*m_list, 4);
}

void CVyrDecoderPluginGetValuesDlg::DoDataExchange(CDataExchange* pDX) {
    CDialectWnd::DoDataExchange(pDX);
    DDX_Text(pDX, IdPrecision, m_precision);
}

bool CVyrDecoderPluginGetValuesDlg::TakePrecision() {
    if (!UpdateData(TRUE))
        return false;
    m_precision = m_precision < 0 ? 0 : m_precision > 7 ? 7 : m_precision;
    m_plugin.OnDialogNotify(m_precision);
    return true;
}

BOOL CVyrDecoderPluginGetValuesDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdApply && HIWORD(wParam) == BN_CLICKED) {
        TakePrecision();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CVyrDecoderPluginGetValuesDlg::OnOK() {
    if (TakePrecision())
        Close();
}
