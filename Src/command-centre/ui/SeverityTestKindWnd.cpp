#include "command-centre/ui/SeverityTestKindWnd.h"

#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/plugins/TestKindPlugins.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace pluvetui::template_styles;

using SevW = CSeverityTestKindWnd;
const DialogTemplate kSeverityKindTemplate{
    kPwWindow,
    0,
    0,
    0,
    270,
    210,
    MAKEINTRESOURCEW(41634),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41708), WS_VISIBLE, 7, 7, 256, 20},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41635), WS_VISIBLE, 7, 33, 80, 10},
        {WC_COMBOBOX, SevW::IdThreshold, L"", kPwDropList, 90, 31, 173, 80},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41636), WS_VISIBLE, 7, 49, 80, 10},
        {WC_COMBOBOX, SevW::IdSystemError, L"", kPwDropList, 90, 47, 173, 80},
        {WC_LISTVIEW, SevW::IdList, L"", kPwReport, 7, 65, 256, 80},
        {WC_BUTTON, kPwLabel, MAKEINTRESOURCEW(41637), kPwGroup, 7, 149, 256, 30},
        {WC_EDIT, SevW::IdLastSeverity, L"", kPwReadOnly, 13, 161, 110, 12},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41638), WS_VISIBLE, 127, 163, 16, 10},
        {WC_EDIT, SevW::IdLastKind, L"", kPwReadOnly, 145, 161, 112, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kPwTab, 105, 189, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41548), kPwTab, 159, 189, 50, 14},
        {WC_BUTTON, SevW::IdApply, MAKEINTRESOURCEW(41545), kPwTab, 213, 189, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_severityKindTemplate(SevW::kTemplateId, kSeverityKindTemplate);

using pluvetui::PwClicked;
using pluvetui::PwKinds;

}  // namespace

CSeverityTestKindWnd::CSeverityTestKindWnd(CCommandCenterPluginSeverityTestKind& plugin)
    : CPluginWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin), m_kinds(PwKinds({0, 1, 2, 3, 4, 12, 13})) {}

COLORREF CSeverityTestKindWnd::KindColour(int kind) {
    switch (kind) {
    case 0: return 0xC8C8C8;
    case 1: return 0x64FF64;
    case 2: return 0x64FFFF;
    case 3: return 0xFFFF64;
    case 4: return 0xFF8CB4;
    case 7: return 0x64FFC8;
    default: return 0xFFFFFF;
    }
}

BOOL CSeverityTestKindWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_plugin.UserIfName());
    struct Choice {
        int id;
        int value;
    };
    for (Choice const choice :
         {Choice{IdThreshold, m_plugin.Threshold()}, Choice{IdSystemError, m_plugin.SystemErrorSeverity()}}) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(choice.id));
        if (box == nullptr)
            continue;
        auto const& groups = m_plugin.Instance().SeverityProperty();
        int selection = -1;
        for (auto const& [key, group] : groups) {
            CString text;
            text.Format(L"%d: %s", key.part[0], group.SeverityName);
            int const index = box->AddString(text);
            box->SetItemData(index, static_cast<DWORD_PTR>(key.part[0]));
            if (key.part[0] == choice.value)
                selection = index;
        }
        // A value that names no group selects nothing; "Apply" then keeps it.
        box->SetCurSel(selection);
        if (groups.empty()) {
            CString text;
            text.Format(platform::LoadLibraryOwnString(41771).GetString(), choice.value);
            box->SetItemData(box->AddString(text), static_cast<DWORD_PTR>(choice.value));
            box->SetCurSel(0);
        }
    }
    m_list.SubclassDlgItem(IdList, this);
    m_list.InsertColumn(0, PluvetLoadString(105), LVCFMT_LEFT, 65);
    m_list.InsertColumn(1, PluvetLoadString(18), LVCFMT_LEFT, 35);
    static UINT const rows[] = {41772, 41773, 41774, 41775};
    for (int category = 0; category < 4; ++category) {
        int const row = m_list.InsertItem(category, platform::LoadLibraryOwnString(rows[category]));
        m_list.SetComboBox(row, 1, &m_kinds, m_plugin.KindOf(category), 1);
        Recolour(row);
    }
    m_list.m_StateCallback = [this](int row, int column) {
        if (column == 1)
            Recolour(row);
    };
    m_list.AutosizeColumnWidth();
    Refresh();
    return TRUE;
}

void CSeverityTestKindWnd::Recolour(int row) {
    m_list.SetItemColors(row, 1, 0, KindColour(m_list.GetComboCurSel(row, 1)), 0xFFFFFF);
}

void CSeverityTestKindWnd::Refresh() {
    if (!IsWindow())
        return;
    SetDlgItemText(IdLastSeverity, m_plugin.LastSeverityText());
    SetDlgItemText(IdLastKind, m_plugin.LastKindText());
}

void CSeverityTestKindWnd::Apply() {
    for (int row = 0; row < m_list.GetItemCount() && row < 4; ++row)
        m_plugin.Kinds()[row] = m_list.GetComboCurSel(row, 1);
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(IdThreshold)); box != nullptr && box->GetCurSel() >= 0)
        m_plugin.SetThreshold(static_cast<int>(box->GetItemData(box->GetCurSel())));
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(IdSystemError)); box != nullptr && box->GetCurSel() >= 0)
        m_plugin.SetSystemErrorSeverity(static_cast<int>(box->GetItemData(box->GetCurSel())));
    m_plugin.LookupParams(lookup::write);
}

BOOL CSeverityTestKindWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (PwClicked(wParam, IdApply)) {
        Apply();
        return TRUE;
    }
    return CPluginWnd::OnCommand(wParam, lParam);
}

void CSeverityTestKindWnd::OnOK() {
    Apply();
    Close();
}
