#include "command-centre/ui/VyrDecoderPluginSpeicherStrategieDlg.h"

#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cwchar>

namespace {

using namespace pluvetui::template_styles;

using SD = CVyrDecoderPluginSpeicherStrategieDlg;
const DialogTemplate kSchemeTemplate{
    kDialectFrame,
    0,
    0,
    0,
    300,
    290,
    MAKEINTRESOURCEW(41661),
    L"MS Shell Dlg",
    8,
    {
        {WC_BUTTON, 1306, MAKEINTRESOURCEW(41662), BS_GROUPBOX | WS_VISIBLE, 7, 7, 286, 30},
        {WC_EDIT, SD::IdName, L"", kDialectReadOnly, 13, 18, 110, 12},
        {WC_EDIT, SD::IdDecimal, L"", kDialectReadOnly, 127, 18, 40, 12},
        {WC_EDIT, SD::IdHex, L"", kDialectReadOnly, 171, 18, 40, 12},
        {WC_EDIT, SD::IdBinary, L"", kDialectReadOnly, 215, 18, 72, 12},
        {WC_BUTTON, 1319, MAKEINTRESOURCEW(41663), BS_GROUPBOX | WS_VISIBLE, 7, 41, 286, 32},
        {WC_STATIC, 1316, MAKEINTRESOURCEW(41664), WS_VISIBLE, 13, 55, 140, 10},
        {WC_COMBOBOX, SD::IdStandardChoice, L"", kDialectCombo, 155, 53, 90, 100},
        {WC_EDIT, SD::IdStandardNumber, L"", kDialectEdit, 249, 53, 38, 12},
        {WC_BUTTON, 1307, MAKEINTRESOURCEW(41665), BS_GROUPBOX | WS_VISIBLE, 7, 77, 286, 82},
        {WC_BUTTON, SD::IdAutomatic, MAKEINTRESOURCEW(41666), kDialectCheck, 13, 88, 274, 10},
        {WC_STATIC, 1312, MAKEINTRESOURCEW(41667), WS_VISIBLE, 13, 103, 120, 10},
        {WC_EDIT, SD::IdInterval, L"", kDialectEdit | ES_NUMBER, 135, 101, 40, 12},
        {WC_STATIC, 1313, MAKEINTRESOURCEW(41668), WS_VISIBLE, 13, 117, 120, 10},
        {WC_EDIT, SD::IdCountdown, L"", kDialectEdit | ES_NUMBER, 135, 115, 40, 12},
        {WC_STATIC, 1308, MAKEINTRESOURCEW(41669), WS_VISIBLE, 13, 131, 120, 10},
        {WC_COMBOBOX, SD::IdNormal, L"", kDialectCombo, 135, 129, 100, 100},
        {WC_STATIC, 1309, MAKEINTRESOURCEW(41670), WS_VISIBLE, 13, 145, 120, 10},
        {WC_COMBOBOX, SD::IdSample, L"", kDialectCombo, 135, 143, 100, 100},
        {WC_BUTTON, 1314, MAKEINTRESOURCEW(41671), BS_GROUPBOX | WS_VISIBLE, 7, 163, 286, 50},
        {WC_STATIC, 1315, MAKEINTRESOURCEW(41724), WS_VISIBLE, 13, 174, 274, 34},
        {WC_BUTTON, 1320, MAKEINTRESOURCEW(41672), BS_GROUPBOX | WS_VISIBLE, 7, 217, 286, 44},
        {WC_BUTTON, SD::IdLabelling, MAKEINTRESOURCEW(41673), kDialectCheck | BS_MULTILINE, 13, 227, 274, 18},
        {WC_EDIT, SD::IdLabel, L"", kDialectEdit, 13, 246, 120, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kDialectButton, 135, 270, 50, 14},
        {WC_BUTTON, SD::IdApply, MAKEINTRESOURCEW(41513), kDialectButton, 189, 270, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41524), kDialectButton, 243, 270, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_schemeTemplate(SD::kTemplateId, kSchemeTemplate);

using pluvetui::Check;
using pluvetui::Checked;

}  // namespace

CVyrDecoderPluginSpeicherStrategieDlg::CVyrDecoderPluginSpeicherStrategieDlg(CVyrDecoderPluginSpeicherStrategie& plugin)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

BOOL CVyrDecoderPluginSpeicherStrategieDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    auto const& settings = m_plugin.GetSettings();
    for (auto const& [id, selected] :
         {std::pair{IdStandardChoice, settings.standard}, {IdNormal, settings.normal}, {IdSample, settings.sample}}) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(id));
        if (box == nullptr)
            continue;
        for (auto const& [number, name] : m_plugin.Choices()) {
            int const item = box->AddString(name);
            box->SetItemData(item, static_cast<DWORD_PTR>(number));
            if (number == selected)
                box->SetCurSel(item);
        }
    }
    CString standard;
    standard.Format(L"%d", settings.standard);
    SetDlgItemText(IdStandardNumber, standard);
    Check(*this, IdAutomatic, settings.automatic);
    SetDlgItemInt(IdInterval, static_cast<UINT>(settings.interval), TRUE);
    Check(*this, IdLabelling, settings.labelling);
    SetDlgItemText(IdLabel, settings.label);
    Refresh();
    return TRUE;
}

void CVyrDecoderPluginSpeicherStrategieDlg::Refresh() {
    if (!IsWindow())
        return;
    int const scheme = m_plugin.CurrentScheme();
    CString text;
    SetDlgItemText(IdName, m_plugin.SchemeName(scheme));
    text.Format(L"%d", scheme);
    SetDlgItemText(IdDecimal, text);
    text.Format(L"%-#4x", static_cast<unsigned>(scheme));
    SetDlgItemText(IdHex, text);
    CString binary;
    for (unsigned bits = static_cast<unsigned>(scheme); bits != 0 || binary.IsEmpty(); bits >>= 1)
        binary = CString((bits & 1) != 0 ? L"1" : L"0") + binary;
    SetDlgItemText(IdBinary, binary);
    SetDlgItemInt(IdCountdown, static_cast<UINT>(m_plugin.Countdown()), TRUE);
}

BOOL CVyrDecoderPluginSpeicherStrategieDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (id == IdStandardChoice && HIWORD(wParam) == CBN_SELCHANGE) {
        SetDlgItemText(IdStandardNumber, L"");
        return TRUE;
    }
    if (id == IdApply && HIWORD(wParam) == BN_CLICKED) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CVyrDecoderPluginSpeicherStrategieDlg::Apply() {
    auto selected = [this](int id) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(id));
        int const item = box != nullptr ? box->GetCurSel() : -1;
        return item >= 0 ? static_cast<int>(box->GetItemData(item)) : 0;
    };
    CVyrDecoderPluginSpeicherStrategie::Settings settings = m_plugin.GetSettings();
    settings.automatic = Checked(*this, IdAutomatic);
    settings.interval = static_cast<int>(GetDlgItemInt(IdInterval, nullptr, TRUE));
    settings.normal = selected(IdNormal);
    settings.sample = selected(IdSample);
    settings.labelling = Checked(*this, IdLabelling);
    GetDlgItemText(IdLabel, settings.label);
    CString number;
    GetDlgItemText(IdStandardNumber, number);
    if (number.IsEmpty())
        settings.standard = selected(IdStandardChoice);
    else
        settings.standard =
            static_cast<int>(std::wcstol(number.GetString(), nullptr, number.Find(L"0x") >= 0 ? 16 : 10));
    m_plugin.Apply(settings, static_cast<int>(GetDlgItemInt(IdCountdown, nullptr, TRUE)));
    Refresh();
}

void CVyrDecoderPluginSpeicherStrategieDlg::OnOK() {
    Apply();
    Close();
}
