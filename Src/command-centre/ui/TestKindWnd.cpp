#include "command-centre/ui/TestKindWnd.h"

#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/plugins/TestKindPlugins.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace pluvetui::template_styles;

using KindW = CTestKindWnd;
const DialogTemplate kTestKindTemplate{
    kPwWindow,
    0,
    0,
    0,
    250,
    200,
    MAKEINTRESOURCEW(41646),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41709), WS_VISIBLE, 7, 7, 236, 20},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41647), WS_VISIBLE, 7, 33, 100, 10},
        {WC_COMBOBOX, KindW::IdDefault, L"", kPwDropList, 110, 31, 133, 80},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41648), WS_VISIBLE, 7, 51, 200, 10},
        {WC_LISTVIEW, KindW::IdList, L"", kPwReport, 7, 63, 236, 108},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kPwTab, 7, 179, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41524), kPwTab, 61, 179, 50, 14},
        {WC_BUTTON, KindW::IdApply, MAKEINTRESOURCEW(41513), kPwTab, 115, 179, 50, 14},
        {WC_BUTTON, KindW::IdHelp, MAKEINTRESOURCEW(41649), kPwTab, 193, 179, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_testKindTemplate(KindW::kTemplateId, kTestKindTemplate);

using pluvetui::PwClicked;
using pluvetui::PwKinds;

}  // namespace

CTestKindWnd::CTestKindWnd(CCommandCenterPluginTestKindSelector& plugin)
    : CPluginWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin), m_kinds(PwKinds({0, 1, 2, 3, 4, 5})) {}

BOOL CTestKindWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SubclassDlgItem(IdList, this);
    unsigned int const heading = m_plugin.OperationMode() == 1   ? 38
                                 : m_plugin.OperationMode() == 2 ? 39
                                 : m_plugin.OperationMode() == 3 ? 41
                                                                 : 101;
    m_list.InsertColumn(0, PluvetLoadString(heading), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, PluvetLoadString(18), LVCFMT_LEFT, 100);
    Refresh();
    return TRUE;
}

void CTestKindWnd::Refresh() {
    if (!IsWindow())
        return;
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(IdDefault))) {
        box->ResetContent();
        int selection = 0;
        for (auto const& [kind, name] : m_kinds) {
            int const index = box->AddString(name);
            box->SetItemData(index, static_cast<DWORD_PTR>(kind));
            if (kind == m_plugin.DefaultKind())
                selection = index;
        }
        box->SetCurSel(selection);
    }
    m_list.DeleteAllItems();
    for (auto const& [text, kind] : m_plugin.Associations()) {
        int const row = m_list.InsertItem(m_list.GetItemCount(), text);
        m_list.SetComboBox(row, 1, &m_kinds, kind, 1);
    }
    m_list.AutosizeColumnWidth();
}

void CTestKindWnd::Apply() {
    int defaultKind = -1;
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(IdDefault)); box != nullptr && box->GetCurSel() >= 0)
        defaultKind = static_cast<int>(box->GetItemData(box->GetCurSel()));
    std::vector<CCommandCenterPluginTestKindSelector::Association> rows;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        rows.emplace_back(m_list.GetItemText(row, 0), m_list.GetComboCurSel(row, 1));
    m_plugin.Apply(defaultKind, rows);
}

BOOL CTestKindWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (PwClicked(wParam, IdApply)) {
        Apply();
        return TRUE;
    }
    if (PwClicked(wParam, IdHelp)) {
        CString help;
        help.Format(platform::LoadLibraryOwnString(41776).GetString(), m_plugin.Name().GetString(),
                    m_plugin.Name().GetString());
        AfxMessageBox(help, MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    return CPluginWnd::OnCommand(wParam, lParam);
}

void CTestKindWnd::OnOK() {
    Apply();
    Close();
}
