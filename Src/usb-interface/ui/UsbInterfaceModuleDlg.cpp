#include "usb-interface/ui/UsbInterfaceModuleDlg.h"

#include "usb-interface/UsbInterfaceModule.h"
#include "usb-interface/ui/LinkwellUiLibrary.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr UINT kLabel = 0xFFFF;
constexpr DWORD kButton = WS_TABSTOP | WS_VISIBLE;

using D = CUsbInterfaceModuleDlg;

const DialogTemplate kTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    175,
    71,
    L"",
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(55600), WS_VISIBLE, 7, 7, 58, 8},
        {WC_COMBOBOX, D::IdBoxCombo, L"", CBS_DROPDOWNLIST | WS_VSCROLL | kButton, 7, 17, 161, 30},
        {WC_BUTTON, D::IdOnBus, MAKEINTRESOURCEW(55601), BS_CHECKBOX | BS_PUSHLIKE | kButton, 7, 33, 50, 14},
        {WC_BUTTON, D::IdDedicatedBox, MAKEINTRESOURCEW(55602), BS_AUTOCHECKBOX | kButton, 62, 36, 62, 10},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(55603), kButton, 7, 50, 50, 14},
        {WC_BUTTON, D::IdApply, MAKEINTRESOURCEW(55604), kButton, 62, 50, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(55605), BS_DEFPUSHBUTTON | kButton, 117, 50, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_template(CUsbInterfaceModuleDlg::kTemplateId, kTemplate);

}  // namespace

CUsbInterfaceModuleDlg::CUsbInterfaceModuleDlg(CWnd* parent) : CDialog3d(LinkwellUiDLL, kTemplateId, parent) {}

CUsbInterfaceModuleDlg::~CUsbInterfaceModuleDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CUsbInterfaceModuleDlg::SetModule(CUsbInterfaceModule* module) {
    m_module = module;
    if (module != nullptr)
        SetDialogTitle(module->UserIfName());
}

void CUsbInterfaceModuleDlg::Popup() {
    if (IsOpen()) {
        BringWindowToTop();
        return;
    }
    DisplayDialog();
    UpdateConnectionState();
    if (IsOpen())
        UpdateData(FALSE);
}

BOOL CUsbInterfaceModuleDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    FillBoxList();
    return TRUE;
}

void CUsbInterfaceModuleDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdBoxCombo, m_boxCombo);
    DDX_Check(pDX, IdDedicatedBox, m_dedicatedBox);
}

void CUsbInterfaceModuleDlg::FillBoxList() {
    ASSERT(m_module != nullptr);
    if (m_module == nullptr)
        return;
    CSwitchResourceDefault resources(LinkwellUiDLL.hModule);
    m_dedicatedBox = m_module->DedicatedBox() ? 1 : 0;
    if (!IsOpen() || m_boxCombo.GetSafeHwnd() == nullptr)
        return;
    for (int i = m_boxCombo.GetCount() - 1; i >= 0; --i)
        m_boxCombo.DeleteString(static_cast<UINT>(i));
    int const none = m_boxCombo.AddString(kNoBox);
    // Nothing is chosen unless an entry matches the module's serial.
    m_boxCombo.SetCurSel(m_module->BoxSerial().IsEmpty() ? none : -1);
    for (auto const& [serial, owner] : m_module->Window().Boxes()) {
        int const index = m_boxCombo.AddString(serial);
        if (serial == m_module->BoxSerial())
            m_boxCombo.SetCurSel(index);
    }
    UpdateConnectionState();
    UpdateData(FALSE);
}

void CUsbInterfaceModuleDlg::UpdateConnectionState() {
    if (!IsOpen() || m_module == nullptr)
        return;
    CheckDlgButton(IdOnBus, m_module->Connected() ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* button = GetDlgItem(IdOnBus))
        button->EnableWindow(m_module->Connected() ? TRUE : FALSE);
}

bool CUsbInterfaceModuleDlg::Apply() {
    ASSERT(m_module != nullptr);
    if (m_module == nullptr || !IsOpen())
        return false;
    UpdateData(TRUE);
    CString serial;
    int const chosen = m_boxCombo.GetCurSel();
    if (chosen >= 0)
        m_boxCombo.GetLBText(chosen, serial);
    if (serial == kNoBox)
        serial.Empty();
    m_module->SetDedicatedBox(m_dedicatedBox != 0);
    bool const result = m_module->SelectBox(serial);
    UpdateConnectionState();
    return result;
}

void CUsbInterfaceModuleDlg::OnBus() {
    if (m_module != nullptr && IsDlgButtonChecked(IdOnBus) == BST_CHECKED)
        m_module->LetBoxGo();
}

BOOL CUsbInterfaceModuleDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdOnBus: OnBus(); return TRUE;
        case IdApply: Apply(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CUsbInterfaceModuleDlg::OnOK() {
    if (Apply())
        DestroyWindow();
}

void CUsbInterfaceModuleDlg::OnCancel() { DestroyWindow(); }
