#include "audio/ui/SoundCardInputWindow.h"

#include "audio/ui/SondrelUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"

namespace {

// Plain labels without a role of their own.
enum : UINT {
    IdSoundCardLabelDevice = 1500,
    IdSoundCardLabelRate,
    IdSoundCardLabelBlock,
    IdSoundCardLevelGroup,
    IdSoundCardLabelLeft,
    IdSoundCardLabelRight,
    IdSoundCardLabelFull1,
    IdSoundCardLabelFull2
};

using W = CSoundCardInputWindow;
constexpr DWORD kSoundCardCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSoundCardReadOnly = ES_READONLY | WS_BORDER | WS_VISIBLE;
constexpr DWORD kSoundCardEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kSoundCardTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    262,
    246,
    MAKEINTRESOURCEW(44060),
    nullptr,
    0,
    {
        {WC_BUTTON, W::IdRecord, L"", BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_ICON | WS_TABSTOP | WS_VISIBLE, 7, 7, 28, 22},
        {WC_BUTTON, W::IdAutoStart, MAKEINTRESOURCEW(44061), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 42, 13, 110,
         10},
        {WC_BUTTON, W::IdSettings, MAKEINTRESOURCEW(44062), BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE,
         185, 10, 70, 14},
        {WC_BUTTON, W::IdSettingsGroup, MAKEINTRESOURCEW(44063), BS_GROUPBOX | WS_VISIBLE, 7, 34, 248, 62},
        {WC_STATIC, IdSoundCardLabelDevice, MAKEINTRESOURCEW(44064), WS_VISIBLE, 14, 48, 50, 10},
        {WC_COMBOBOX, W::IdDevice, L"", kSoundCardCombo, 70, 46, 178, 80},
        {WC_STATIC, IdSoundCardLabelRate, MAKEINTRESOURCEW(44065), WS_VISIBLE, 14, 64, 50, 10},
        {WC_COMBOBOX, W::IdRate, L"", kSoundCardCombo, 70, 62, 70, 80},
        {WC_STATIC, IdSoundCardLabelBlock, MAKEINTRESOURCEW(44066), WS_VISIBLE, 14, 80, 50, 10},
        {WC_COMBOBOX, W::IdBlockSize, L"", kSoundCardCombo, 70, 78, 90, 80},
        {WC_BUTTON, IdSoundCardLevelGroup, MAKEINTRESOURCEW(44067), BS_GROUPBOX | WS_VISIBLE, 166, 56, 82, 38},
        {WC_STATIC, IdSoundCardLabelLeft, MAKEINTRESOURCEW(44068), WS_VISIBLE, 171, 67, 8, 10},
        {WC_EDIT, W::IdLevelLeft, L"", kSoundCardReadOnly, 180, 66, 64, 11},
        {WC_STATIC, IdSoundCardLabelRight, MAKEINTRESOURCEW(44069), WS_VISIBLE, 171, 80, 8, 10},
        {WC_EDIT, W::IdLevelRight, L"", kSoundCardReadOnly, 180, 79, 64, 11},
        {WC_BUTTON, W::IdOutputGroup, MAKEINTRESOURCEW(44070), BS_GROUPBOX | WS_VISIBLE, 7, 100, 248, 139},
        {WC_STATIC, 1510, MAKEINTRESOURCEW(44071), WS_VISIBLE, 14, 114, 60, 10},
        {WC_COMBOBOX, W::IdChannel1, L"", kSoundCardCombo, 80, 112, 168, 80},
        {WC_STATIC, IdSoundCardLabelFull1, MAKEINTRESOURCEW(44072), WS_VISIBLE, 14, 130, 100, 10},
        {WC_EDIT, W::IdFullScale1, L"", kSoundCardEdit, 120, 128, 60, 12},
        {WC_EDIT, W::IdUnit1, L"", kSoundCardReadOnly, 186, 128, 62, 12},
        {WC_STATIC, 1511, MAKEINTRESOURCEW(44073), WS_VISIBLE, 14, 148, 60, 10},
        {WC_COMBOBOX, W::IdChannel2, L"", kSoundCardCombo, 80, 146, 168, 80},
        {WC_STATIC, IdSoundCardLabelFull2, MAKEINTRESOURCEW(44072), WS_VISIBLE, 14, 164, 100, 10},
        {WC_EDIT, W::IdFullScale2, L"", kSoundCardEdit, 120, 162, 60, 12},
        {WC_EDIT, W::IdUnit2, L"", kSoundCardReadOnly, 186, 162, 62, 12},
        {WC_BUTTON, W::IdFourChannels, MAKEINTRESOURCEW(44074), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 14, 180, 100,
         10},
        {WC_STATIC, W::IdChannelLabel3, MAKEINTRESOURCEW(44075), WS_VISIBLE, 14, 194, 30, 10},
        {WC_COMBOBOX, W::IdChannel3, L"", kSoundCardCombo, 46, 192, 70, 80},
        {WC_STATIC, W::IdFullScaleLabel3, MAKEINTRESOURCEW(44072), WS_VISIBLE, 14, 208, 100, 10},
        {WC_EDIT, W::IdFullScale3, L"", kSoundCardEdit, 14, 219, 50, 12},
        {WC_EDIT, W::IdUnit3, L"", kSoundCardReadOnly, 68, 219, 48, 12},
        {WC_STATIC, W::IdChannelLabel4, MAKEINTRESOURCEW(44076), WS_VISIBLE, 132, 194, 30, 10},
        {WC_COMBOBOX, W::IdChannel4, L"", kSoundCardCombo, 164, 192, 84, 80},
        {WC_STATIC, W::IdFullScaleLabel4, MAKEINTRESOURCEW(44072), WS_VISIBLE, 132, 208, 100, 10},
        {WC_EDIT, W::IdFullScale4, L"", kSoundCardEdit, 132, 219, 60, 12},
        {WC_EDIT, W::IdUnit4, L"", kSoundCardReadOnly, 196, 219, 52, 12},
    }};
const platform::ui::DialogTemplateRegistration g_soundCardTemplate(CSoundCardInput::kTemplateId, kSoundCardTemplate);

// A 16 x 16 dot: `fill` inside a ring of `frame`, transparent outside.
#define SOUNDCARD_DOT_XPM(frame, fill)                                                                                 \
    "/* XPM */\nstatic char* icon[] = {\n\"16 16 3 1\",\n\"  c None\",\n"                                              \
    "\"# c " frame "\",\n\". c " fill "\",\n"                                                                          \
    "\"                \",\n"                                                                                          \
    "\"     ######     \",\n"                                                                                          \
    "\"    ##....##    \",\n"                                                                                          \
    "\"   #........#   \",\n"                                                                                          \
    "\"  #..........#  \",\n"                                                                                          \
    "\" ##..........## \",\n"                                                                                          \
    "\" #............# \",\n"                                                                                          \
    "\" #............# \",\n"                                                                                          \
    "\" #............# \",\n"                                                                                          \
    "\" #............# \",\n"                                                                                          \
    "\" ##..........## \",\n"                                                                                          \
    "\"  #..........#  \",\n"                                                                                          \
    "\"   #........#   \",\n"                                                                                          \
    "\"    ##....##    \",\n"                                                                                          \
    "\"     ######     \",\n"                                                                                          \
    "\"                \"\n"                                                                                           \
    "};\n"

// Idle: a grey dot; recording: a red one.
constexpr char kSoundCardIdleXpm[] = SOUNDCARD_DOT_XPM("#555555", "#B0B0B0");
constexpr char kSoundCardRecordingXpm[] = SOUNDCARD_DOT_XPM("#800000", "#E02020");
#undef SOUNDCARD_DOT_XPM
const platform::ui::ImageResourceRegistration g_soundCardIdleIcon(platform::ui::ImageResourceKind::Icon,
                                                                  CSoundCardInput::kIdleIconId, kSoundCardIdleXpm,
                                                                  sizeof kSoundCardIdleXpm - 1);
const platform::ui::ImageResourceRegistration g_soundCardRecordingIcon(platform::ui::ImageResourceKind::Icon,
                                                                       CSoundCardInput::kRecordingIconId,
                                                                       kSoundCardRecordingXpm,
                                                                       sizeof kSoundCardRecordingXpm - 1);

int const kSoundCardChannelIds[CSoundCardInput::kChannels] = {W::IdChannel1, W::IdChannel2, W::IdChannel3,
                                                              W::IdChannel4};
int const kSoundCardFullScaleIds[CSoundCardInput::kChannels] = {W::IdFullScale1, W::IdFullScale2, W::IdFullScale3,
                                                                W::IdFullScale4};
int const kSoundCardUnitIds[CSoundCardInput::kChannels] = {W::IdUnit1, W::IdUnit2, W::IdUnit3, W::IdUnit4};

void FillSoundCardList(CComboBox& combo, CSoundCardInput::Choices const& choices) {
    combo.ResetContent();
    for (auto const& item : choices.items) {
        int const index = combo.AddString(item.text);
        combo.SetItemData(index, item.data);
    }
    combo.SetCurSel(choices.selected);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSoundCardInputWindow, CDialog3d)
ON_MESSAGE(CSoundCardInputWindow::kModuleMessage, OnModuleMessage)
END_MESSAGE_MAP()

CSoundCardInputWindow::CSoundCardInputWindow(CSoundCardInput& module)
    : CDialog3d(SondrelUiDLL, CSoundCardInput::kTemplateId), m_module(module) {
    SetDialogTitle(L"Soundkarten Front End");
}

CSoundCardInputWindow::~CSoundCardInputWindow() { Close(); }

void CSoundCardInputWindow::Show() {
    if (IsWindow()) {
        BringWindowToTop();
        return;
    }
    DisplayDialog();
    m_window.store(m_hWnd);
}

void CSoundCardInputWindow::Close() {
    m_window.store(nullptr);
    if (IsWindow())
        DestroyWindow();
    m_module.WindowClosed();
}

bool CSoundCardInputWindow::Post(int parameter) {
    HWND const window = m_window.load();
    return window != nullptr && ::PostMessageW(window, kModuleMessage, static_cast<WPARAM>(parameter), 0) != FALSE;
}

BOOL CSoundCardInputWindow::OnInitDialog() {
    m_icons[0] = ::LoadIconW(SondrelUiDLL.hModule, MAKEINTRESOURCE(CSoundCardInput::kIdleIconId));
    m_icons[1] = ::LoadIconW(SondrelUiDLL.hModule, MAKEINTRESOURCE(CSoundCardInput::kRecordingIconId));
    CDialog3d::OnInitDialog();
    m_window.store(m_hWnd);
    SetRecordIcon(m_module.Recording() ? CSoundCardInput::kRecordingIconId : CSoundCardInput::kIdleIconId);
    FillDeviceList();
    FillRateList();
    FillBlockSizeList();
    FillChannelLists();
    RefreshUnits();
    EnableFourChannels();
    m_settingsShown = true;
    ShowSettings(m_module.DialogSettings().settingsVisible != 0);
    return TRUE;
}

void CSoundCardInputWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    CSoundCardInput::Settings& s = m_module.DialogSettings();
    DDX_Control(pDX, IdDevice, m_device);
    DDX_Control(pDX, IdRate, m_rate);
    DDX_Control(pDX, IdBlockSize, m_blockSize);
    for (int k = 0; k < CSoundCardInput::kChannels; ++k)
        DDX_Control(pDX, kSoundCardChannelIds[k], m_channels[k]);
    if (!pDX->m_bSaveAndValidate)
        m_recordCheck = m_module.Recording() ? 1 : 0;
    DDX_Check(pDX, IdRecord, m_recordCheck);
    DDX_Check(pDX, IdAutoStart, s.autoStart);
    DDX_Check(pDX, IdSettings, s.settingsVisible);
    DDX_Check(pDX, IdFourChannels, s.fourChannels);
    for (int k = 0; k < CSoundCardInput::kChannels; ++k)
        DDX_Text(pDX, kSoundCardFullScaleIds[k], s.fullScale[k]);
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IdLevelLeft, m_module.LevelText(0));
        SetDlgItemText(IdLevelRight, m_module.LevelText(1));
        for (int k = 0; k < CSoundCardInput::kChannels; ++k)
            SetDlgItemText(kSoundCardUnitIds[k], m_module.UnitText(k));
    }
}

void CSoundCardInputWindow::TakeData() {
    if (IsWindow())
        UpdateData(TRUE);
}

void CSoundCardInputWindow::FillDeviceList() { FillSoundCardList(m_device, m_module.DeviceChoices()); }

void CSoundCardInputWindow::FillRateList() { FillSoundCardList(m_rate, m_module.RateChoices()); }

void CSoundCardInputWindow::FillBlockSizeList() { FillSoundCardList(m_blockSize, m_module.BlockSizeChoices()); }

void CSoundCardInputWindow::FillChannelLists() {
    for (int k = 0; k < CSoundCardInput::kChannels; ++k)
        m_channels[k].Fill(Clavis::qSensor, m_module.DialogSettings().ids[k], 0);
}

void CSoundCardInputWindow::RefreshUnits() {
    m_module.RefreshUnitTexts();
    UpdateData(FALSE);
}

void CSoundCardInputWindow::SetRecordIcon(unsigned id) {
    m_recordIcon = id;
    if (auto* button = static_cast<CButton*>(GetDlgItem(IdRecord)))
        button->SetIcon(m_icons[id == CSoundCardInput::kRecordingIconId ? 1 : 0]);
}

void CSoundCardInputWindow::EnableFourChannels() {
    BOOL const on = m_module.DialogSettings().fourChannels != 0;
    for (int id : {IdChannelLabel3, IdChannel3, IdFullScaleLabel3, IdFullScale3, IdUnit3, IdChannelLabel4, IdChannel4,
                   IdFullScaleLabel4, IdFullScale4, IdUnit4})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
}

void CSoundCardInputWindow::ShowSettings(bool show) {
    if (show == m_settingsShown)
        return;
    CWnd* settings = GetDlgItem(IdSettingsGroup);
    CWnd* output = GetDlgItem(IdOutputGroup);
    if (settings == nullptr || output == nullptr)
        return;
    CRect top;
    CRect bottom;
    settings->GetWindowRect(&top);
    output->GetWindowRect(&bottom);
    int const distance = bottom.bottom - top.top;
    settings->ShowWindow(show ? SW_SHOW : SW_HIDE);
    CRect window;
    GetWindowRect(&window);
    window.bottom += show ? distance : -distance;
    MoveWindow(&window);
    m_settingsShown = show;
    SetDlgItemText(IdSettings, platform::LoadLibraryString(show ? 44062 : 44146));
    CheckDlgButton(IdSettings, show ? BST_CHECKED : BST_UNCHECKED);
}

void CSoundCardInputWindow::OnListsChanged() {
    UpdateData(TRUE);
    int const block = m_blockSize.GetCurSel();
    int const rate = m_rate.GetCurSel();
    CSoundCardInput::Settings const& s = m_module.DialogSettings();
    unsigned const blockLength = block >= 0 ? static_cast<unsigned>(m_blockSize.GetItemData(block)) : s.blockLength;
    unsigned const sampleRate = rate >= 0 ? static_cast<unsigned>(m_rate.GetItemData(rate)) : s.sampleRate;
    int ids[CSoundCardInput::kChannels];
    for (int k = 0; k < CSoundCardInput::kChannels; ++k)
        ids[k] = m_channels[k].Retrieve();
    bool const rateChanged = sampleRate != s.sampleRate;
    m_module.OnListsChanged(sampleRate, blockLength, ids);
    if (rateChanged)
        FillBlockSizeList();
    RefreshUnits();
}

BOOL CSoundCardInputWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IdRecord:
            UpdateData(TRUE);
            m_module.OnRecordButton(m_recordCheck != 0);
            UpdateData(FALSE);
            return TRUE;
        case IdAutoStart:
            UpdateData(TRUE);
            m_module.DataTaken();
            return TRUE;
        case IdSettings:
            UpdateData(TRUE);
            m_module.DataTaken();
            ShowSettings(m_module.DialogSettings().settingsVisible != 0);
            return TRUE;
        case IdFourChannels:
            UpdateData(TRUE);
            m_module.DataTaken();
            EnableFourChannels();
            return TRUE;
        default: break;
        }
    }
    if (code == CBN_SELENDOK && id == IdDevice) {
        int const selected = m_device.GetCurSel();
        if (selected >= 0) {
            m_module.OnDeviceChosen(static_cast<unsigned>(m_device.GetItemData(selected)));
            FillRateList();
        }
        return TRUE;
    }
    if (code == CBN_SELCHANGE && (id == IdRate || id == IdBlockSize || id == IdChannel1 || id == IdChannel2 ||
                                  id == IdChannel3 || id == IdChannel4)) {
        OnListsChanged();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

LRESULT CSoundCardInputWindow::OnModuleMessage(WPARAM wParam, LPARAM) {
    int const parameter = static_cast<int>(wParam);
    m_module.OnWindowMessage(parameter);
    if (parameter == CSoundCardInput::msgStarted)
        SetRecordIcon(CSoundCardInput::kRecordingIconId);
    else if (parameter == CSoundCardInput::msgStopped)
        SetRecordIcon(CSoundCardInput::kIdleIconId);
    UpdateData(FALSE);
    return 0;
}
