/*
 * Shows the wave player's playback settings and carries them between the controls and the module.
 * FillFromFile must run before DoModal, because OnInitDialog and the first data exchange already
 * read the fields it loads. Fields of the class itself reach the module in OnOK, whereas the
 * module's Options struct is bound straight into DoDataExchange and changes with each
 * UpdateData(TRUE). Click handlers therefore pull the controls first, then adjust enabling or
 * texts, and push the values back where a text has changed.
 */
#include "audio/ui/WavPlayerOptionenDlg.h"

#include "audio/ui/SondrelUiLibrary.h"

#include "audio/SondrelStrings.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/SeaBase.h"

#include "Fundrel/DateTimeFormat.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

#include <algorithm>

namespace {

using O = CWavPlayerOptionenDlg;
constexpr DWORD kOptCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kOptEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

// Ids that only the template uses; controls the methods look up have theirs in the class's enum.
enum : UINT {
    IdOptBlockLabel = 1229,
    IdOptSpeedLabel = 1230,
    IdOptGroup = 1339,
    IdOptCommandsLabel = 1341
};

// The monitor notice lies over the same area as the speed slider and starts without WS_VISIBLE;
// OnInitDialog shows one of the two. The swap box starts hidden as well, until the file is known
// to allow swapping.
const DialogTemplate kOptionsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    300,
    292,
    MAKEINTRESOURCEW(44077),
    nullptr,
    0,
    {
        {WC_STATIC, IdOptBlockLabel, MAKEINTRESOURCEW(44078), WS_VISIBLE, 7, 9, 90, 10},
        {WC_COMBOBOX, O::IdBlockSize, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 110, 7, 100, 80},
        {WC_STATIC, IdOptSpeedLabel, MAKEINTRESOURCEW(44079), WS_VISIBLE, 7, 27, 100, 10},
        {TRACKBAR_CLASS, O::IdSpeed, L"", TBS_AUTOTICKS | WS_TABSTOP | WS_VISIBLE, 110, 24, 120, 16},
        {WC_EDIT, O::IdSpeedLabel, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 236, 25, 57, 12},
        {WC_STATIC, O::IdMonitorNotice, MAKEINTRESOURCEW(44080), SS_CENTER, 110, 26, 183, 10},
        {WC_BUTTON, O::IdSwap, MAKEINTRESOURCEW(44081), kOptCheck & ~WS_VISIBLE, 7, 44, 140, 10},
        {WC_BUTTON, O::IdDirectMonitor, MAKEINTRESOURCEW(44082), kOptCheck, 150, 44, 143, 10},
        {WC_BUTTON, O::IdCalibration, MAKEINTRESOURCEW(44083), kOptCheck, 7, 58, 200, 10},
        {WC_BUTTON, IdOptGroup, MAKEINTRESOURCEW(44084), BS_GROUPBOX | WS_VISIBLE, 7, 72, 286, 138},
        {WC_BUTTON, O::IdAutoPlayback, MAKEINTRESOURCEW(44085), kOptCheck, 14, 85, 180, 10},
        {WC_BUTTON, O::IdLogCues, MAKEINTRESOURCEW(44086), BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE, 256,
         82, 30, 14},
        {WC_BUTTON, O::IdType, MAKEINTRESOURCEW(44087), kOptCheck, 14, 101, 60, 10},
        {WC_EDIT, O::IdTypeText, L"", kOptEdit, 78, 99, 90, 12},
        {WC_BUTTON, O::IdBench, MAKEINTRESOURCEW(44088), kOptCheck, 14, 117, 60, 10},
        {WC_EDIT, O::IdBenchText, L"", kOptEdit, 78, 115, 90, 12},
        {WC_BUTTON, O::IdSerial, MAKEINTRESOURCEW(44089), kOptCheck, 14, 133, 60, 10},
        {WC_EDIT, O::IdSerialText, L"", kOptEdit, 78, 131, 90, 12},
        {WC_BUTTON, O::IdStamp, MAKEINTRESOURCEW(44090), kOptCheck, 14, 149, 60, 10},
        {WC_EDIT, O::IdStampText, L"", kOptEdit, 78, 147, 90, 12},
        {WC_STATIC, IdOptCommandsLabel, MAKEINTRESOURCEW(44091), WS_VISIBLE, 176, 101, 110, 10},
        {WC_LISTVIEW, O::IdCommands, L"", LVS_REPORT | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 176,
         112, 110, 92},
        {WC_BUTTON, O::IdNoLearning, MAKEINTRESOURCEW(44092), kOptCheck, 7, 216, 200, 10},
        {WC_BUTTON, O::IdNoArchive, MAKEINTRESOURCEW(44093), kOptCheck, 7, 229, 200, 10},
        {WC_BUTTON, O::IdNoRecording, MAKEINTRESOURCEW(44094), kOptCheck, 7, 242, 200, 10},
        {WC_BUTTON, O::IdNoCommands, MAKEINTRESOURCEW(44095), kOptCheck, 7, 255, 200, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(44017), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 186, 271, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(44018), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 243, 271, 50, 14},
    }};
// Stays below kOptionsTemplate: objects of one source file are initialised in the order of their
// definition, and the constructor finds the template by this same id.
const platform::ui::DialogTemplateRegistration g_optionsTemplate(O::kTemplateId, kOptionsTemplate);

}  // namespace

// A trackbar reports to its parent through WM_HSCROLL, so the slider is handled in OnHScroll and
// not in OnCommand.
BEGIN_MESSAGE_MAP(CWavPlayerOptionenDlg, CDialog3d)
ON_WM_HSCROLL()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CWavPlayerOptionenDlg::CWavPlayerOptionenDlg(CWavPlayerModuleT& module)
    : CDialog3d(SondrelUiDLL, kTemplateId), m_module(module) {
    SetDialogTitle(L"Wave Playback Settings");
}

// Lets the module refresh its options from the file first, then takes a snapshot; later changes in
// the module do not reach these fields while the dialog is open.
void CWavPlayerOptionenDlg::FillFromFile() {
    m_module.FillOptionsFromFile();
    CAudioFile& file = m_module.InfoFile();
    m_playing = m_module.Playing();
    m_rate = file.Abtastrate();
    m_sourceBlock = file.OrigSrcBlocklen();
    m_blockFrames = m_module.BlockFrames();
    // The slider runs from 0 to 9 and the module's setting lies one below it: setting -1 is
    // position 0, setting 0 is position 1. OnOK subtracts the 1 again.
    m_speed = m_module.SpeedSetting() + 1;
    m_swap = m_module.SwapChannels() ? 1 : 0;
    m_canSwap = file.NumChannels() == 2 && file.BitsPerSample() == 16;
    m_autoPlayback = m_module.AutoPlayback() ? 1 : 0;
    m_hasCues = file.HasCuePoints();
    // Fraction to whole percent, rounded by adding one half: 0.876 gives 87.6 + 0.5 = 88.1, cut to
    // 88.
    m_load = static_cast<int>(m_module.Load() * 100.0f + 0.5f);
}

BOOL CWavPlayerOptionenDlg::OnInitDialog() {
    // Must come first: the base class runs the first data exchange, which attaches m_blockSizes
    // and m_commands to their controls.
    CDialog3d::OnInitDialog();
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IdSpeed));
    if (slider != nullptr)
        slider->SetRange(0, 9, TRUE);
    if (CWnd* swap = GetDlgItem(IdSwap)) {
        swap->EnableWindow(m_canSwap);
        swap->ShowWindow(m_canSwap ? SW_SHOW : SW_HIDE);
    }
    // Without cue points automatic playback is forced off before EnableOverrides reads it, so the
    // override fields start greyed too.
    if (!m_hasCues)
        m_autoPlayback = 0;
    GetDlgItem(IdAutoPlayback)->EnableWindow(m_hasCues);
    // Taken before the calibration check below can force the value to 1. If it was 0 here, OnOK
    // then still reports a changed calibration source.
    m_calibBefore = m_module.PlaybackOptions().calibFromWave;

    m_tips.Create(this);
    m_tips.AddTool(GetDlgItem(IdBenchText), SondrelLoadString(sondrel_text::FromWaveFileTip));
    m_tips.AddTool(GetDlgItem(IdSerialText), SondrelLoadString(sondrel_text::NoSerialTip));
    m_tips.AddTool(GetDlgItem(IdStampText), SondrelLoadString(sondrel_text::FromWaveFileTip));
    // Registered with an empty text; UpdateSpeedLabel fills in the load later.
    m_tips.AddTool(GetDlgItem(IdSpeedLabel), L"");

    m_commands.AddColumn(L"Kommando", LVCFMT_LEFT, 100);
    m_commands.SetFullRowSelect();
    // Without command kinds the list stays empty, and the loop in OnOK then writes nothing back.
    if (m_module.CommandKinds() != nullptr) {
        for (int k = 0; k < CWavPlayerModuleT::kCommandKinds; ++k) {
            m_commands.InsertItem(k, SondrelLoadString(sondrel_text::CommandKindFirst + unsigned(k)));
            // The kind travels as item data, so OnOK does not depend on the row number to find it.
            m_commands.SetItemData(k, k);
            m_commands.SetCheckbox(k, 0, m_module.CommandKind(k) ? 1 : 0);
        }
    }
    FillBlockSizes();
    EnableOverrides();

    // Has to follow EnableOverrides, which sets some of the same controls and would switch them on
    // again.
    if (m_playing)
        for (int id : {IdBlockSize, IdSwap, IdDirectMonitor, IdCalibration, IdType, IdBench, IdSerial, IdStamp,
                       IdNoLearning, IdNoRecording, IdNoCommands})
            GetDlgItem(id)->EnableWindow(FALSE);
    GetDlgItem(IdDirectMonitor)->ShowWindow(m_module.HasMonitorLink() ? SW_SHOW : SW_HIDE);
    CResourceSea* application = CSeaBase::ApplicationSea();
    // A missing application resource counts as monitor off, which leaves the slider visible.
    bool const monitor = application != nullptr && application->LookupGetBool(L"AudioSignalMonitor", 0, false);
    GetDlgItem(IdMonitorNotice)->ShowWindow(monitor ? SW_SHOW : SW_HIDE);
    if (slider != nullptr)
        slider->ShowWindow(monitor ? SW_HIDE : SW_SHOW);
    CResourceSea* messages = CSeaBase::MessagesSea();
    // Unless the calibration is reported as good, the wave file's calibration is selected and the
    // box locked. A missing message resource is treated the same way.
    if (messages == nullptr || !messages->LookupGetBool(mcCalibrationOK, 0, false)) {
        m_module.PlaybackOptions().calibFromWave = 1;
        GetDlgItem(IdCalibration)->EnableWindow(FALSE);
    }
    // Ends in UpdateData(FALSE), which brings the values changed since the base call, such as
    // m_autoPlayback and calibFromWave, into their check boxes.
    UpdateSpeedLabel();
    return TRUE;
}

// The chosen block size has no entry here: only the combo box itself is attached, and OnCommand
// stores each new selection in m_blockFrames.
void CWavPlayerOptionenDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    CWavPlayerModuleT::Options& o = m_module.PlaybackOptions();
    DDX_Control(pDX, IdBlockSize, m_blockSizes);
    DDX_Control(pDX, IdCommands, m_commands);
    DDX_Slider(pDX, IdSpeed, m_speed);
    DDX_Text(pDX, IdSpeedLabel, m_speedLabel);
    DDX_Check(pDX, IdSwap, m_swap);
    DDX_Check(pDX, IdDirectMonitor, o.directMonitor);
    DDX_Check(pDX, IdCalibration, o.calibFromWave);
    DDX_Check(pDX, IdAutoPlayback, m_autoPlayback);
    DDX_Check(pDX, IdLogCues, o.logCuePoints);
    DDX_Check(pDX, IdType, o.typeOverride);
    DDX_Text(pDX, IdTypeText, o.typeText);
    DDX_Check(pDX, IdBench, o.benchOverride);
    DDX_Text(pDX, IdBenchText, o.benchText);
    DDX_Check(pDX, IdSerial, o.serialOverride);
    DDX_Text(pDX, IdSerialText, o.serialText);
    DDX_Check(pDX, IdStamp, o.timestampOverride);
    DDX_Text(pDX, IdStampText, o.timestampText);
    DDX_Check(pDX, IdNoLearning, o.noLearning);
    DDX_Check(pDX, IdNoArchive, o.noArchive);
    DDX_Check(pDX, IdNoRecording, o.noRecording);
    DDX_Check(pDX, IdNoCommands, o.blockSpsCommands);
}

BOOL CWavPlayerOptionenDlg::PreTranslateMessage(MSG* msg) {
    // Mouse messages go to the child controls, so the tooltip has to be fed from here. The handle
    // test covers messages that arrive before OnInitDialog creates it.
    if (m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(msg);
    return CDialog3d::PreTranslateMessage(msg);
}

// Each entry keeps its frame count as item data. If no choice equals m_blockFrames, nothing is
// selected and the old value stays in force until the user picks one.
void CWavPlayerOptionenDlg::FillBlockSizes() {
    m_blockSizes.ResetContent();
    for (auto const& [frames, text] : CWavPlayerModuleT::BlockSizeChoices(m_rate, m_sourceBlock)) {
        int const index = m_blockSizes.AddString(text);
        m_blockSizes.SetItemData(index, frames);
        if (frames == m_blockFrames)
            m_blockSizes.SetCurSel(index);
    }
}

// Works from m_autoPlayback and the module's options, not from the controls, so handlers call
// UpdateData(TRUE) first. A text field needs both switches: automatic on with typeOverride 0
// leaves the type box usable and its text grey.
void CWavPlayerOptionenDlg::EnableOverrides() {
    CWavPlayerModuleT::Options const& o = m_module.PlaybackOptions();
    bool const automatic = m_autoPlayback != 0;
    for (int id : {IdType, IdSerial, IdStamp})
        GetDlgItem(id)->EnableWindow(automatic);
    GetDlgItem(IdTypeText)->EnableWindow(automatic && o.typeOverride);
    GetDlgItem(IdBenchText)->EnableWindow(automatic && o.benchOverride);
    GetDlgItem(IdSerialText)->EnableWindow(automatic && o.serialOverride);
    GetDlgItem(IdStampText)->EnableWindow(automatic && o.timestampOverride);
    m_commands.EnableWindow(automatic);
}

// Writes all bound fields to the controls at the end; a caller reacting to user input must have
// read them with UpdateData(TRUE), or that input is overwritten.
void CWavPlayerOptionenDlg::UpdateSpeedLabel() {
    m_speedLabel = CWavPlayerModuleT::SpeedLabel(m_speed);
    m_loadTip.Empty();
    // A load of 0 means nothing to report and leaves the tooltip empty; 88 makes a text ending in
    // "88%)".
    if (m_load > 0)
        m_loadTip.Format(L"(\u2192 %s %d%%)", SondrelLoadString(sondrel_text::Load).GetString(), m_load);
    if (m_tips.GetSafeHwnd() != nullptr)
        m_tips.UpdateTipText(m_loadTip, GetDlgItem(IdSpeedLabel));
    UpdateData(FALSE);
}

HBRUSH CWavPlayerOptionenDlg::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
    // The monitor notice stands on the light-blue brush, its text without a background of its own.
    if (kind == CTLCOLOR_STATIC && dc != nullptr && window != nullptr && window->GetDlgCtrlID() == IdMonitorNotice) {
        dc->SetBkMode(TRANSPARENT);
        // The dialog keeps ownership of the brush, which has to live as long as the control is
        // painted with it.
        return static_cast<HBRUSH>(m_noticeBrush.GetSafeHandle());
    }
    return CDialog3d::OnCtlColor(dc, window, kind);
}

// Ticked, the field takes the file's own time stamp; unticked, the current time. Only the option
// changes here, so the caller has to push it to the control.
void CWavPlayerOptionenDlg::SetStampText() {
    CWavPlayerModuleT::Options& o = m_module.PlaybackOptions();
    o.timestampText = o.timestampOverride ? m_module.InfoFile().Timestamp()
                                          : DateTimeFormat::SortableDateTime(CTime::GetCurrentTime());
}

void CWavPlayerOptionenDlg::OnHScroll(UINT code, UINT, CScrollBar*) {
    // Reacts once the slider comes to rest; the stream of messages during a drag is ignored.
    if (code != TB_ENDTRACK && code != TB_THUMBPOSITION)
        return;
    UpdateData(TRUE);
    // The load was measured at the previous speed, so its tooltip is cleared.
    m_load = 0;
    UpdateSpeedLabel();
}

BOOL CWavPlayerOptionenDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && id == IdBlockSize) {
        int const selected = m_blockSizes.GetCurSel();
        // With no selection the block size falls back to 4096 frames, the field's initial value.
        m_blockFrames = selected >= 0 ? unsigned(m_blockSizes.GetItemData(selected)) : 4096;
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (id) {
    case IdAutoPlayback:
    case IdType:
    case IdBench:
    case IdSerial:
        UpdateData(TRUE);
        EnableOverrides();
        return TRUE;
    case IdStamp:
        // The order matters: read the box, choose the text by it, show the text, then enable the
        // field.
        UpdateData(TRUE);
        SetStampText();
        UpdateData(FALSE);
        EnableOverrides();
        return TRUE;
    case IdLogCues:
        UpdateData(TRUE);
        UpdateSpeedLabel();
        return TRUE;
    default: break;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CWavPlayerOptionenDlg::OnOK() {
    // A failed exchange keeps the dialog open and skips everything below.
    if (!UpdateData(TRUE))
        return;
    CWavPlayerModuleT::Options& o = m_module.PlaybackOptions();
    o.calibSourceChanged = o.calibFromWave != m_calibBefore;
    for (int row = 0; row < m_commands.GetItemCount(); ++row)
        m_module.SetCommandKind(m_commands.GetItemData(row), m_commands.GetCheckbox(row, 0) != 0);
    m_module.ApplyOptions(m_blockFrames, m_swap != 0, m_speed - 1, m_autoPlayback != 0);
    CDialog3d::OnOK();
}
