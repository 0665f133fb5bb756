#include "plc-port/ui/SerPortDialogs.h"

#include "plc-port/serial/SerialDevice.h"
#include "plc-port/ui/ModelessWindow.h"
#include "plc-port/ui/PlexoUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr UINT kSerialLabel = 0xFFFF;
constexpr DWORD kSerialButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSerialEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kSerialCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

using P = CSerPortDialog;
using T = CSerPortTestDialog;
using M = CSerPortMfcModuleDlg;

const DialogTemplate kSerPortDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    198,
    80,
    MAKEINTRESOURCEW(46039),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kSerialLabel, MAKEINTRESOURCEW(46040), BS_GROUPBOX | WS_VISIBLE, 7, 7, 125, 50},
        {WC_EDIT, P::IdTestText, L"", kSerialEdit, 14, 20, 110, 12},
        {WC_BUTTON, P::IdSend, MAKEINTRESOURCEW(46041), kSerialButton, 14, 37, 50, 14},
        {WC_BUTTON, P::IdReceive, MAKEINTRESOURCEW(46042), kSerialButton, 70, 37, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(46043), BS_DEFPUSHBUTTON | kSerialButton, 140, 7, 50, 14},
        {WC_BUTTON, P::IdSettings, MAKEINTRESOURCEW(46044), kSerialButton, 140, 24, 50, 14},
        {WC_BUTTON, P::IdPrintout, MAKEINTRESOURCEW(46045), kSerialButton, 140, 41, 50, 14},
        {WC_BUTTON, P::IdReset, MAKEINTRESOURCEW(46046), kSerialButton, 140, 58, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_serPortDialogTemplate(CSerPortDialog::kTemplateId,
                                                                       kSerPortDialogTemplate);

DialogTemplate MakeTestPageTemplate() {
    DialogTemplate page{
        WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 258, 188, MAKEINTRESOURCEW(46090), L"Microsoft Sans Serif", 8, {}};
    for (int row = 0; row < plexo::CSerPortTestPage::kTexts; ++row) {
        auto const y = static_cast<short>(7 + row * 16);
        page.items.push_back({WC_EDIT, static_cast<UINT>(T::kFirstText + row), L"", kSerialEdit, 7, y, 170, 12});
        page.items.push_back({WC_BUTTON, static_cast<UINT>(T::kInButtons[row]), MAKEINTRESOURCEW(46091), kSerialButton,
                              182, static_cast<short>(y - 1), 32, 14});
        page.items.push_back({WC_BUTTON, static_cast<UINT>(T::kOutButtons[row]), MAKEINTRESOURCEW(46092), kSerialButton,
                              218, static_cast<short>(y - 1), 32, 14});
    }
    std::vector<DialogItemTemplate> const rest{
        {WC_BUTTON, kSerialLabel, MAKEINTRESOURCEW(46093), BS_GROUPBOX | WS_VISIBLE, 7, 121, 246, 44},
        {WC_BUTTON, T::IdInsert, MAKEINTRESOURCEW(46094), kSerialButton, 14, 132, 40, 14},
        {WC_EDIT, T::IdTypeText, L"", kSerialEdit, 56, 133, 50, 12},
        {WC_BUTTON, T::IdMode, MAKEINTRESOURCEW(46095), kSerialButton, 112, 132, 40, 14},
        {WC_EDIT, T::IdModeText, L"", kSerialEdit, 154, 133, 92, 12},
        {WC_BUTTON, T::IdMode2, MAKEINTRESOURCEW(46095), kSerialButton, 14, 148, 40, 14},
        {WC_EDIT, T::IdModeText2, L"", kSerialEdit, 56, 149, 50, 12},
        {WC_BUTTON, T::IdMeasure1, MAKEINTRESOURCEW(46096), kSerialButton, 112, 148, 36, 14},
        {WC_BUTTON, T::IdMeasure0, MAKEINTRESOURCEW(46097), kSerialButton, 150, 148, 36, 14},
        {WC_BUTTON, T::IdRemove, MAKEINTRESOURCEW(46098), kSerialButton, 188, 148, 30, 14},
        {WC_BUTTON, T::IdReset, MAKEINTRESOURCEW(46099), kSerialButton, 220, 148, 28, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(46089), BS_DEFPUSHBUTTON | kSerialButton, 203, 169, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(46022), WS_TABSTOP, 150, 169, 50, 14},
    };
    page.items.insert(page.items.end(), rest.begin(), rest.end());
    return page;
}
const DialogTemplate kTestPageTemplate = MakeTestPageTemplate();
const platform::ui::DialogTemplateRegistration g_testPageTemplate(CSerPortTestDialog::kTemplateId, kTestPageTemplate);

const DialogTemplate kSerPortMfcTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    200,
    142,
    MAKEINTRESOURCEW(46047),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kSerialLabel, MAKEINTRESOURCEW(46044), BS_GROUPBOX | WS_VISIBLE, 7, 7, 186, 113},
        {WC_STATIC, kSerialLabel, MAKEINTRESOURCEW(46048), WS_VISIBLE, 14, 21, 55, 10},
        {WC_COMBOBOX, M::IdPort, L"", kSerialCombo, 72, 19, 110, 80},
        {WC_STATIC, kSerialLabel, MAKEINTRESOURCEW(46049), WS_VISIBLE, 14, 35, 55, 10},
        {WC_COMBOBOX, M::IdBaud, L"", kSerialCombo, 72, 33, 110, 80},
        {WC_STATIC, kSerialLabel, MAKEINTRESOURCEW(46050), WS_VISIBLE, 14, 49, 55, 10},
        {WC_COMBOBOX, M::IdParity, L"", kSerialCombo, 72, 47, 110, 80},
        {WC_STATIC, kSerialLabel, MAKEINTRESOURCEW(46051), WS_VISIBLE, 14, 63, 55, 10},
        {WC_COMBOBOX, M::IdStopBits, L"", kSerialCombo, 72, 61, 110, 80},
        {WC_STATIC, kSerialLabel, MAKEINTRESOURCEW(46052), WS_VISIBLE, 14, 77, 55, 10},
        {WC_COMBOBOX, M::IdByteSize, L"", kSerialCombo, 72, 75, 110, 80},
        {WC_STATIC, kSerialLabel, MAKEINTRESOURCEW(46053), WS_VISIBLE, 14, 91, 55, 10},
        {WC_COMBOBOX, M::IdFlowControl, L"", kSerialCombo, 72, 89, 110, 80},
        {WC_BUTTON, M::IdMonitor, MAKEINTRESOURCEW(46054), BS_AUTOCHECKBOX | kSerialButton, 72, 105, 100, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(46021), BS_DEFPUSHBUTTON | kSerialButton, 33, 124, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(46022), kSerialButton, 88, 124, 50, 14},
        {WC_BUTTON, M::IdApply, MAKEINTRESOURCEW(46023), kSerialButton, 143, 124, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_serPortMfcTemplate(CSerPortMfcModuleDlg::kTemplateId,
                                                                    kSerPortMfcTemplate);

CComboBox* SerialCombo(CWnd& dialog, int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id)); }

// Fills a combo box with texts and selects one (-1 none).
void FillSerialCombo(CWnd& dialog, int id, std::vector<CString> const& texts, int selected) {
    CComboBox* combo = SerialCombo(dialog, id);
    if (combo == nullptr)
        return;
    combo->ResetContent();
    for (CString const& text : texts)
        combo->AddString(text);
    combo->SetCurSel(selected);
}

template <std::size_t N>
int SerialIndexOf(unsigned int const (&values)[N], unsigned int value) {
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == value)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

// ---- port dialog ----

CSerPortDialog::CSerPortDialog(CSerPortModule& owner) : CDialog3d(PlexoUiDLL, kTemplateId), m_owner(owner) {}

CSerPortDialog::~CSerPortDialog() { Close(); }

bool CSerPortDialog::Open() { return plexoui::OpenModeless(*this); }

void CSerPortDialog::Close() { plexoui::CloseModeless(*this); }

BOOL CSerPortDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetDlgItemText(IdTestText, m_owner.PortDialogText());
    return TRUE;
}

BOOL CSerPortDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IdSettings: m_owner.OnDialogNotify(this, 1); return TRUE;
    case IdPrintout: m_owner.OnDialogNotify(this, 5); return TRUE;
    case IdReset: m_owner.OnDialogNotify(this, 2); return TRUE;
    case IdSend:
        GetDlgItemText(IdTestText, m_owner.PortDialogText());
        m_owner.PortDialogText() += L"\n";
        m_owner.OnDialogNotify(this, 3);
        return TRUE;
    case IdReceive:
        GetDlgItemText(IdTestText, m_owner.PortDialogText());
        m_owner.OnDialogNotify(this, 4);
        return TRUE;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
}

// ---- test page ----

CSerPortTestDialog::CSerPortTestDialog(plexo::CSerPortTestPage& page)
    : CDialog3d(PlexoUiDLL, kTemplateId), m_page(page) {}

CSerPortTestDialog::~CSerPortTestDialog() { Close(); }

bool CSerPortTestDialog::Open() {
    m_page.m_isOpen = plexoui::OpenModeless(*this);
    return m_page.m_isOpen;
}

void CSerPortTestDialog::Close() {
    plexoui::CloseModeless(*this);
    m_page.m_isOpen = false;
}

BOOL CSerPortTestDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    for (int row = 0; row < plexo::CSerPortTestPage::kTexts; ++row)
        SetDlgItemText(kFirstText + row, m_page.Text(row));
    SetDlgItemText(IdTypeText, m_page.TypeText());
    SetDlgItemText(IdModeText, m_page.ModeText(0));
    SetDlgItemText(IdModeText2, m_page.ModeText(1));
    // Cancel stays for Esc only.
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->ShowWindow(SW_HIDE);
    return TRUE;
}

void CSerPortTestDialog::TakeValues() {
    for (int row = 0; row < plexo::CSerPortTestPage::kTexts; ++row)
        GetDlgItemText(kFirstText + row, m_page.Text(row));
    GetDlgItemText(IdTypeText, m_page.TypeText());
    GetDlgItemText(IdModeText, m_page.ModeText(0));
    GetDlgItemText(IdModeText2, m_page.ModeText(1));
}

BOOL CSerPortTestDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    int const id = LOWORD(wParam);
    for (int row = 0; row < plexo::CSerPortTestPage::kTexts; ++row) {
        if (id == kInButtons[row] || id == kOutButtons[row]) {
            TakeValues();
            if (id == kInButtons[row])
                m_page.In(row);
            else
                m_page.Out(row);
            return TRUE;
        }
    }
    switch (id) {
    case IdInsert:
        TakeValues();
        m_page.Insert();
        return TRUE;
    case IdMode:
        TakeValues();
        m_page.Mode(0);
        return TRUE;
    case IdMode2:
        TakeValues();
        m_page.Mode(1);
        return TRUE;
    // The fixed commands do not take the edits.
    case IdMeasure1: m_page.Fixed(L"Measure: 1"); return TRUE;
    case IdMeasure0: m_page.Fixed(L"Measure: 0"); return TRUE;
    case IdRemove: m_page.Fixed(L"Remove:"); return TRUE;
    case IdReset: m_page.Fixed(L"Reset:"); return TRUE;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
}

void CSerPortTestDialog::OnOK() {
    TakeValues();
    Close();
}

LRESULT CSerPortTestDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY)
        m_page.m_isOpen = false;
    return CDialog3d::WindowProc(message, wParam, lParam);
}

// ---- worker-thread port settings ----

CSerPortMfcModuleDlg::CSerPortMfcModuleDlg(CSerPortMfcModule& owner)
    : CDialog3d(PlexoUiDLL, kTemplateId), m_owner(owner) {}

CSerPortMfcModuleDlg::~CSerPortMfcModuleDlg() { Close(); }

bool CSerPortMfcModuleDlg::Open() { return plexoui::OpenModeless(*this); }

void CSerPortMfcModuleDlg::Close() { plexoui::CloseModeless(*this); }

BOOL CSerPortMfcModuleDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_owner.UserIfName());
    Fill();
    return TRUE;
}

void CSerPortMfcModuleDlg::Fill() {
    if (!IsWindow())
        return;
    unsigned int const current = m_owner.m_port;
    std::vector<CString> ports;
    m_ports.clear();
    CString text;
    text.Format(L"COM%u", current);
    ports.push_back(text);
    m_ports.push_back(current);
    for (unsigned int port = 0; port <= 255; ++port) {
        if (port == current || !plexo::SerialDevice::Available(static_cast<int>(port)))
            continue;
        text.Format(L"COM%u", port);
        ports.push_back(text);
        m_ports.push_back(port);
    }
    FillSerialCombo(*this, IdPort, ports, 0);
    std::vector<CString> bauds;
    for (unsigned int baud : kBaudRates) {
        text.Format(L"%u", baud);
        bauds.push_back(text);
    }
    FillSerialCombo(*this, IdBaud, bauds, SerialIndexOf(kBaudRates, m_owner.m_baud));
    FillSerialCombo(*this, IdParity,
                    {platform::LoadLibraryString(46100), platform::LoadLibraryString(46101),
                     platform::LoadLibraryString(46102), platform::LoadLibraryString(46103),
                     platform::LoadLibraryString(46104)},
                    static_cast<int>(m_owner.m_parity));
    FillSerialCombo(*this, IdStopBits, {L"1,5", L"1", L"2"}, static_cast<int>(m_owner.m_stopBits));
    std::vector<CString> sizes;
    for (unsigned int size : kByteSizes) {
        text.Format(L"%u", size);
        sizes.push_back(text);
    }
    FillSerialCombo(*this, IdByteSize, sizes, SerialIndexOf(kByteSizes, m_owner.m_byteSize));
    FillSerialCombo(
        *this, IdFlowControl,
        {platform::LoadLibraryString(46105), platform::LoadLibraryString(46106), platform::LoadLibraryString(46107)},
        static_cast<int>(m_owner.m_flowControl));
    CheckDlgButton(IdMonitor, m_owner.m_monitor ? BST_CHECKED : BST_UNCHECKED);
}

void CSerPortMfcModuleDlg::Apply() {
    // A combo box without a selection leaves its value unchanged.
    auto const selection = [this](int id) {
        CComboBox* combo = SerialCombo(*this, id);
        return combo != nullptr ? combo->GetCurSel() : -1;
    };
    if (int const port = selection(IdPort); port >= 0 && port < static_cast<int>(m_ports.size()))
        m_owner.m_port = m_ports[static_cast<std::size_t>(port)];
    if (int const baud = selection(IdBaud); baud >= 0 && baud < static_cast<int>(std::size(kBaudRates)))
        m_owner.m_baud = kBaudRates[baud];
    if (int const size = selection(IdByteSize); size >= 0 && size < static_cast<int>(std::size(kByteSizes)))
        m_owner.m_byteSize = kByteSizes[size];
    if (int const parity = selection(IdParity); parity >= 0)
        m_owner.m_parity = static_cast<unsigned int>(parity);
    if (int const stop = selection(IdStopBits); stop >= 0)
        m_owner.m_stopBits = static_cast<unsigned int>(stop);
    if (int const flow = selection(IdFlowControl); flow >= 0)
        m_owner.m_flowControl = static_cast<unsigned int>(flow);
    m_owner.m_monitor = IsDlgButtonChecked(IdMonitor) == BST_CHECKED;
    m_owner.OnDialogNotify(this, 0);
}

BOOL CSerPortMfcModuleDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CSerPortMfcModuleDlg::OnOK() {
    Apply();
    Close();
}
