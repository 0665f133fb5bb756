#include "command-centre/ui/VyrDecoderPluginExtErrorDlg.h"

#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace pluvetui::template_styles;

using ED = CVyrDecoderPluginExtErrorDlg;
DialogTemplate ExtErrorTemplate() {
    DialogTemplate dialog{kDialectFrame, 0, 0, 0, 290, 190, MAKEINTRESOURCEW(41723), L"Microsoft Sans Serif", 10, {}};
    int const labels[5] = {1335, 1338, 1341, 1344, 1347};
    for (int row = 0; row < 5; ++row) {
        auto const y = static_cast<short>(9 + 18 * row);
        static UINT const texts[5] = {41778, 41779, 41780, 41781, 41782};
        dialog.items.push_back(
            {WC_STATIC, static_cast<UINT>(labels[row]), MAKEINTRESOURCEW(texts[row]), WS_VISIBLE, 7, y, 50, 10});
        dialog.items.push_back({WC_COMBOBOX, static_cast<UINT>(ED::kComboIds[row]), L"", kDialectCombo, 60,
                                static_cast<short>(y - 2), 120, 100});
        dialog.items.push_back({WC_BUTTON, static_cast<UINT>(ED::kSendIds[row]), MAKEINTRESOURCEW(41716),
                                kDialectButton, 184, static_cast<short>(y - 2), 48, 14});
        dialog.items.push_back({WC_BUTTON, static_cast<UINT>(ED::kClearIds[row]), MAKEINTRESOURCEW(41717),
                                kDialectButton, 236, static_cast<short>(y - 2), 48, 14});
    }
    dialog.items.push_back({WC_BUTTON, 1350, MAKEINTRESOURCEW(41718), BS_GROUPBOX | WS_VISIBLE, 7, 100, 277, 62});
    dialog.items.push_back({WC_BUTTON, ED::IdUseValues, MAKEINTRESOURCEW(41719), kDialectCheck, 13, 112, 120, 10});
    dialog.items.push_back({WC_STATIC, 1351, MAKEINTRESOURCEW(41720), WS_VISIBLE, 13, 128, 40, 10});
    dialog.items.push_back({WC_EDIT, ED::IdValue, L"", kDialectEdit, 55, 126, 50, 12});
    dialog.items.push_back({WC_STATIC, 1352, MAKEINTRESOURCEW(41721), WS_VISIBLE, 110, 128, 35, 10});
    dialog.items.push_back({WC_EDIT, ED::IdLimit, L"", kDialectEdit, 147, 126, 50, 12});
    dialog.items.push_back({WC_STATIC, 1353, MAKEINTRESOURCEW(41722), WS_VISIBLE, 13, 146, 40, 10});
    dialog.items.push_back({WC_EDIT, ED::IdPosition, L"", kDialectEdit, 55, 144, 50, 12});
    dialog.items.push_back(
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kDialectButton, 180, 170, 50, 14});
    dialog.items.push_back({WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41660), kDialectButton, 234, 170, 50, 14});
    return dialog;
}
const DialogTemplate kExtErrorTemplate = ExtErrorTemplate();
const platform::ui::DialogTemplateRegistration g_extErrorTemplate(ED::kTemplateId, kExtErrorTemplate);

using pluvetui::Checked;
using pluvetui::Enable;

}  // namespace

CVyrDecoderPluginExtErrorDlg::CVyrDecoderPluginExtErrorDlg(CVyrDecoderPluginExtError& plugin)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {
    m_plugin.SetWindowSend([this](int row, bool clear) { SendRow(row, clear); });
}

BOOL CVyrDecoderPluginExtErrorDlg::OnInitDialog() {
    CQtParamInstance& tables = m_plugin.Tables();
    m_defaultEntry = tables.ExternalError().find(QIdx1(0)) != tables.ExternalError().end();
    if (!m_defaultEntry)
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"SetExtError: --\u00bb no default entry in 'ExternalError' table in parameter data base!\n");
    CDialog3d::OnInitDialog();
    m_plugin.LoadManualCodes();
    auto const codes = m_plugin.ManualCodes();
    for (int row = 0; row < 5; ++row) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(kComboIds[row]));
        if (box == nullptr)
            continue;
        box->ResetContent();
        box->SetCurSel(-1);
        for (auto const& [key, entry] : tables.ErrorCode()) {
            CString text;
            text.Format(L"[%d] %s", key.part[0], CString(entry.ErrorText).Left(199).GetString());
            int const item = box->AddString(text);
            box->SetItemData(item, static_cast<DWORD_PTR>(key.part[0]));
            if (codes[static_cast<size_t>(row)] > 0 && codes[static_cast<size_t>(row)] == key.part[0])
                box->SetCurSel(item);
        }
        if (codes[static_cast<size_t>(row)] < 1)
            box->SetCurSel(-1);
    }
    Enable();
    return TRUE;
}

void CVyrDecoderPluginExtErrorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialectWnd::DoDataExchange(pDX);
    DDX_Check(pDX, IdUseValues, m_useValues);
    // The values count only while they are used.
    if (!pDX->m_bSaveAndValidate || m_useValues != 0) {
        DDX_Text(pDX, IdValue, m_value);
        DDX_Text(pDX, IdLimit, m_limit);
        DDX_Text(pDX, IdPosition, m_position);
    }
}

void CVyrDecoderPluginExtErrorDlg::Enable() {
    bool const values = m_defaultEntry && Checked(*this, IdUseValues);
    for (int row = 0; row < 5; ++row)
        for (int id : {kComboIds[row], kSendIds[row], kClearIds[row]})
            ::Enable(*this, id, m_defaultEntry);
    ::Enable(*this, IdUseValues, m_defaultEntry);
    for (int id : {IdValue, IdLimit, IdPosition})
        ::Enable(*this, id, values);
}

int CVyrDecoderPluginExtErrorDlg::SelectedCode(int row) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(kComboIds[row]));
    int const selected = box != nullptr ? box->GetCurSel() : -1;
    return selected >= 0 ? static_cast<int>(box->GetItemData(selected)) : -1;
}

void CVyrDecoderPluginExtErrorDlg::SendRow(int row, bool clear) {
    if (!UpdateData(TRUE))
        return;
    int const code = SelectedCode(row);
    m_plugin.SetManualCode(row, code);
    if (code < 1)
        return;
    m_plugin.SendCode(code, clear, m_useValues != 0, m_value, m_limit, m_position);
    m_value = m_limit = m_position = 0.0f;
    UpdateData(FALSE);
}

BOOL CVyrDecoderPluginExtErrorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        int const id = LOWORD(wParam);
        if (id == IdUseValues) {
            Enable();
            return TRUE;
        }
        for (int row = 0; row < 5; ++row)
            if (id == kSendIds[row] || id == kClearIds[row]) {
                SendRow(row, id == kClearIds[row]);
                return TRUE;
            }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CVyrDecoderPluginExtErrorDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    auto codes = m_plugin.ManualCodes();
    for (int row = 0; row < 5; ++row)
        if (int const code = SelectedCode(row); code > 0)
            codes[static_cast<size_t>(row)] = code;
    m_plugin.StoreManualCodes(codes);
    Close();
}
