#include "evaluation-modules/ui/ShiftForceWindows.h"

#include "evaluation-modules/ui/OstrelUiLibrary.h"
#include "evaluation-modules/OstrelUiTextIds.h"

#include "evaluation-modules/OstrelStrings.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

using W = CSchaltkraftAuswerterSettingsDlgWindow;

DialogTemplate const kShiftSettingsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    360,
    252,
    MAKEINTRESOURCEW(ostrelui_text::ShiftForceSettingsCaption),
    nullptr,
    0,
    {
        {WC_STATIC, 2120, MAKEINTRESOURCEW(147), WS_VISIBLE, 5, 5, 160, 10},
        {WC_LISTVIEW, W::IdScheme, L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 16, 160,
         212},
        {WC_STATIC, 2122, MAKEINTRESOURCEW(148), WS_VISIBLE, 172, 6, 100, 10},
        {WC_EDIT, W::IdIdlePosition, L"", kEdit, 275, 5, 50, 12},
        {WC_STATIC, W::IdPositionUnit, MAKEINTRESOURCEW(149), WS_VISIBLE, 328, 6, 30, 10},
        {WC_STATIC, 2123, MAKEINTRESOURCEW(150), WS_VISIBLE, 172, 21, 100, 10},
        {WC_EDIT, W::IdLaneWidth, L"", kEdit, 275, 20, 50, 12},
        {WC_STATIC, W::IdWidthUnit, MAKEINTRESOURCEW(149), WS_VISIBLE, 328, 21, 30, 10},
        {WC_STATIC, 2125, MAKEINTRESOURCEW(151), WS_VISIBLE, 172, 36, 100, 10},
        {WC_EDIT, W::IdLaneCentre, L"", kEdit, 275, 35, 50, 12},
        {WC_STATIC, W::IdSelectUnit, MAKEINTRESOURCEW(149), WS_VISIBLE, 328, 36, 30, 10},
        {WC_BUTTON, W::IdLaneActive, MAKEINTRESOURCEW(152), kCheck, 172, 52, 150, 10},
        {WC_STATIC, 2126, MAKEINTRESOURCEW(153), WS_VISIBLE, 182, 67, 60, 10},
        {WC_COMBOBOX, W::IdLocation, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 245, 65, 110, 100},
        {WC_STATIC, 2127, MAKEINTRESOURCEW(154), WS_VISIBLE, 172, 82, 150, 10},
        {WC_LISTVIEW, W::IdKey, L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 172, 93, 183,
         70},
        {WC_STATIC, 2128, MAKEINTRESOURCEW(155), WS_VISIBLE, 172, 167, 130, 17},
        {WC_EDIT, W::IdMinimumForce, L"", kEdit, 305, 168, 35, 12},
        {WC_STATIC, 2129, MAKEINTRESOURCEW(156), WS_VISIBLE, 343, 169, 12, 10},
        {WC_STATIC, 2130, MAKEINTRESOURCEW(157), WS_VISIBLE, 172, 186, 130, 17},
        {WC_EDIT, W::IdMinimumChange, L"", kEdit, 305, 187, 35, 12},
        {WC_STATIC, W::IdChangeUnit, MAKEINTRESOURCEW(149), WS_VISIBLE, 343, 188, 15, 10},
        {WC_BUTTON, W::IdAbsolute, MAKEINTRESOURCEW(158), kCheck, 172, 206, 150, 10},
        {WC_BUTTON, W::IdInversion, MAKEINTRESOURCEW(159), kCheck, 172, 219, 150, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 234, 50,
         14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, MAKEINTRESOURCEW(ostrelui_text::Apply), WS_TABSTOP | WS_VISIBLE,
         155, 234, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(ostrelui_text::Cancel), WS_TABSTOP | WS_VISIBLE, 305, 234, 50, 14},
    }};
platform::ui::DialogTemplateRegistration const g_shiftSettingsTemplate(W::kTemplateId, kShiftSettingsTemplate);

using R = CSchaltkraftErfasserDlgWindow;
constexpr DWORD kChoice = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kShown = ES_READONLY | WS_BORDER | WS_VISIBLE;

DialogTemplate const kRecorderTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    200,
    MAKEINTRESOURCEW(ostrelui_text::ShiftForceRecorderCaption),
    nullptr,
    0,
    {
        {WC_BUTTON, 2140, MAKEINTRESOURCEW(160), BS_GROUPBOX | WS_VISIBLE, 5, 3, 290, 82},
        {WC_STATIC, 2141, MAKEINTRESOURCEW(161), WS_VISIBLE, 12, 16, 70, 10},
        {WC_COMBOBOX, R::IdPositionGear, L"", kChoice, 85, 14, 200, 100},
        {WC_STATIC, 2142, MAKEINTRESOURCEW(162), WS_VISIBLE, 12, 29, 70, 10},
        {WC_COMBOBOX, R::IdForceGear, L"", kChoice, 85, 27, 200, 100},
        {WC_STATIC, 2143, MAKEINTRESOURCEW(163), WS_VISIBLE, 12, 42, 70, 10},
        {WC_COMBOBOX, R::IdPositionSelect, L"", kChoice, 85, 40, 200, 100},
        {WC_STATIC, 2144, MAKEINTRESOURCEW(164), WS_VISIBLE, 12, 55, 70, 10},
        {WC_COMBOBOX, R::IdForceSelect, L"", kChoice, 85, 53, 200, 100},
        {WC_STATIC, 2145, MAKEINTRESOURCEW(165), WS_VISIBLE, 12, 68, 70, 10},
        {WC_COMBOBOX, R::IdSpeed, L"", kChoice, 85, 66, 200, 100},
        {WC_BUTTON, 2146, MAKEINTRESOURCEW(166), BS_GROUPBOX | WS_VISIBLE, 5, 88, 142, 56},
        {WC_STATIC, 2147, MAKEINTRESOURCEW(167), WS_VISIBLE, 12, 101, 80, 10},
        {WC_EDIT, R::IdResolution, L"", kEdit, 95, 100, 45, 12},
        {WC_STATIC, 2148, MAKEINTRESOURCEW(168), WS_VISIBLE, 12, 115, 80, 10},
        {WC_EDIT, R::IdMaximumTime, L"", kEdit, 95, 114, 45, 12},
        {WC_STATIC, 2149, MAKEINTRESOURCEW(169), WS_VISIBLE, 12, 129, 40, 10},
        {WC_COMBOBOX, R::IdInstrument, L"", kChoice, 55, 127, 85, 100},
        {WC_BUTTON, 2150, MAKEINTRESOURCEW(170), BS_GROUPBOX | WS_VISIBLE, 153, 88, 142, 70},
        {WC_STATIC, 2151, MAKEINTRESOURCEW(171), WS_VISIBLE, 160, 101, 70, 10},
        {WC_EDIT, R::IdValuePositionGear, L"", kShown, 235, 100, 52, 12},
        {WC_STATIC, 2152, MAKEINTRESOURCEW(172), WS_VISIBLE, 160, 115, 70, 10},
        {WC_EDIT, R::IdValueForceGear, L"", kShown, 235, 114, 52, 12},
        {WC_STATIC, 2153, MAKEINTRESOURCEW(173), WS_VISIBLE, 160, 129, 70, 10},
        {WC_EDIT, R::IdValuePositionSelect, L"", kShown, 235, 128, 52, 12},
        {WC_STATIC, 2154, MAKEINTRESOURCEW(174), WS_VISIBLE, 160, 143, 70, 10},
        {WC_EDIT, R::IdValueForceSelect, L"", kShown, 235, 142, 52, 12},
        {WC_BUTTON, 2155, MAKEINTRESOURCEW(175), BS_GROUPBOX | WS_VISIBLE, 5, 147, 142, 30},
        {WC_BUTTON, R::IdMeasuring, MAKEINTRESOURCEW(176), BS_AUTOCHECKBOX | WS_DISABLED | WS_VISIBLE, 12, 160, 60, 10},
        {WC_STATIC, 2156, MAKEINTRESOURCEW(177), WS_VISIBLE, 75, 153, 20, 10},
        {WC_EDIT, R::IdFrom, L"", kShown, 95, 152, 47, 11},
        {WC_STATIC, 2157, MAKEINTRESOURCEW(178), WS_VISIBLE, 75, 164, 20, 10},
        {WC_EDIT, R::IdTo, L"", kShown, 95, 163, 47, 11},
        {WC_STATIC, 2158, MAKEINTRESOURCEW(179), WS_VISIBLE, 160, 163, 30, 10},
        {WC_EDIT, R::IdPoints, L"", kShown, 235, 162, 52, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 182, 50,
         14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, MAKEINTRESOURCEW(ostrelui_text::Apply), WS_TABSTOP | WS_VISIBLE,
         125, 182, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(ostrelui_text::Cancel), WS_TABSTOP | WS_VISIBLE, 245, 182, 50, 14},
    }};
platform::ui::DialogTemplateRegistration const g_recorderTemplate(R::kTemplateId, kRecorderTemplate);

constexpr std::array<int, 5> kSourceIds{R::IdPositionGear, R::IdForceGear, R::IdPositionSelect, R::IdForceSelect,
                                        R::IdSpeed};
constexpr std::array<int, 4> kValueIds{R::IdValuePositionGear, R::IdValueForceGear, R::IdValuePositionSelect,
                                       R::IdValueForceSelect};

CString TriggerName(CQtParamInstance const& params, int trigger) {
    wchar_t const* name = params.TriggerName(trigger);
    return name != nullptr ? CString(name) : CString();
}

}  // namespace

CSchaltkraftAuswerterSettingsDlgWindow::CSchaltkraftAuswerterSettingsDlgWindow(CSchaltkraftAuswerterSettingsDlg& state)
    : CheckedDialogWindow(OstrelUiDLL, kTemplateId,
                          platform::LoadLibraryString(ostrelui_text::ShiftForceSettingsCaption)),
      m_state(state) {}

CString CSchaltkraftAuswerterSettingsDlgWindow::StateTitle() const {
    return platform::LoadLibraryString(ostrelui_text::ShiftForceSettingsCaption);
}

BOOL CSchaltkraftAuswerterSettingsDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_scheme.SetFullRowSelect();
    m_scheme.InsertColumn(0, OstrelLoadString(ostrel_text::Gear), LVCFMT_LEFT, 70);
    m_scheme.InsertColumn(1, OstrelLoadString(ostrel_text::Position), LVCFMT_LEFT, 90);
    m_scheme.InsertColumn(2, OstrelLoadString(ostrel_text::Pane), LVCFMT_LEFT, 70);
    m_sides = {{0, OstrelLoadString(ostrel_text::Left)}, {1, OstrelLoadString(ostrel_text::Right)}};
    // The unit texts after the shift-axis fields and the select-axis field.
    CSchaltkraftAuswerter& module = m_state.Module();
    CString position = module.PositionUnit().prefixunit();
    if (CQtParamInstance::ShowIdsInDialogs())
        position.Format(L"[%d]", m_state.Values().signalIds[0]);
    for (int id : {static_cast<int>(IdPositionUnit), static_cast<int>(IdWidthUnit), static_cast<int>(IdChangeUnit)})
        SetDlgItemText(id, position);
    SetDlgItemText(IdSelectUnit, module.SelectPositionUnit().prefixunit());
    Refresh();
    D3dLayoutChild(IdScheme, CEdges::TOP_LEFT_BOTTOM());
    D3dLayoutChild(IdKey, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

void CSchaltkraftAuswerterSettingsDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdScheme, m_scheme);
    DDX_Control(pDX, IdKey, m_key);
    DDX_Control(pDX, IdLocation, m_location);
    if (!pDX->m_bSaveAndValidate)
        return;
    ostrelui::ExchangeNumber(pDX, IdIdlePosition, m_idlePosition);
    ostrelui::ExchangeNumber(pDX, IdLaneWidth, m_laneWidth, 0.0f);
    ostrelui::ExchangeNumber(pDX, IdLaneCentre, m_laneCentre);
    ostrelui::ExchangeNumber(pDX, IdMinimumForce, m_minimumForce);
    ostrelui::ExchangeNumber(pDX, IdMinimumChange, m_minimumChange);
}

void CSchaltkraftAuswerterSettingsDlgWindow::Refresh() {
    CSchaltkraftAuswerter::Settings const& values = m_state.Values();
    CString text;
    text.Format(L"%g", values.idlePosition);
    SetDlgItemText(IdIdlePosition, text);
    text.Format(L"%g", m_state.LaneWidth());
    SetDlgItemText(IdLaneWidth, text);
    text.Format(L"%g", values.laneCentre);
    SetDlgItemText(IdLaneCentre, text);
    text.Format(L"%g", values.minimumForce);
    SetDlgItemText(IdMinimumForce, text);
    text.Format(L"%g", values.minimumPositionChange);
    SetDlgItemText(IdMinimumChange, text);
    CheckDlgButton(IdLaneActive, values.laneActive ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdAbsolute, values.absoluteCurves ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdInversion, values.inversionAllowed ? BST_CHECKED : BST_UNCHECKED);
    m_location.Fill(Clavis::qLocation, values.laneLocation, 0);
    EnableLocation();
    FillRows();
    FillKey();
}

void CSchaltkraftAuswerterSettingsDlgWindow::FillRows() {
    m_scheme.DeleteAllItems();
    int row = 0;
    for (CSchaltkraftAuswerterSettingsDlg::Row const& entry : m_state.Rows()) {
        m_scheme.InsertItem(row, entry.name);
        m_scheme.SetItemData(row, entry.gear);
        if (entry.gear == -1)
            m_scheme.SetItemText(row, 1, L"---");
        else
            m_scheme.SetComboBox(row, 1, &m_sides, entry.left ? 0 : 1, 1);
        m_scheme.SetItemText(row, 2, entry.pane);
        m_scheme.SetEdit(row, 2, true);
        ++row;
    }
    m_scheme.AutosizeColumnWidth();
}

void CSchaltkraftAuswerterSettingsDlgWindow::FillKey() {
    CQtParamInstance const params(nullptr);
    std::bitset<6> readOnly;
    readOnly.set(Clavis::qMode);
    readOnly.set(Clavis::qChannel);
    m_key.set_readonly_mask(readOnly);
    int const shift = m_state.Values().shiftTrigger;
    int const lane = m_state.Module().LaneTrigger();
    if (lane == -1) {
        m_key.add_extra_row(platform::LoadLibraryString(ostrelui_text::KeyTrigger), TriggerName(params, shift), 0,
                            shift);
        m_key.add_extra_row(L"", L"", 1, -1);
    } else {
        m_key.add_extra_row(platform::LoadLibraryString(ostrelui_text::KeyTriggerX), TriggerName(params, shift), 0,
                            shift);
        m_key.add_extra_row(platform::LoadLibraryString(ostrelui_text::KeyTriggerY), TriggerName(params, lane), 1,
                            lane);
    }
    m_key.fill(m_state.Values().key);
}

void CSchaltkraftAuswerterSettingsDlgWindow::EnableLocation() {
    if (CWnd* combo = GetDlgItem(IdLocation))
        combo->EnableWindow((IsDlgButtonChecked(IdLaneActive) == BST_CHECKED));
}

bool CSchaltkraftAuswerterSettingsDlgWindow::OnButton(int id) {
    if (id != IdLaneActive)
        return false;
    EnableLocation();
    return true;
}

void CSchaltkraftAuswerterSettingsDlgWindow::TakeControls() {
    CSchaltkraftAuswerter::Settings& values = m_state.Values();
    values.idlePosition = m_idlePosition;
    m_state.LaneWidth() = m_laneWidth;
    values.laneCentre = m_laneCentre;
    values.minimumForce = m_minimumForce;
    values.minimumPositionChange = m_minimumChange;
    values.laneActive = (IsDlgButtonChecked(IdLaneActive) == BST_CHECKED);
    values.absoluteCurves = (IsDlgButtonChecked(IdAbsolute) == BST_CHECKED);
    values.inversionAllowed = (IsDlgButtonChecked(IdInversion) == BST_CHECKED);
    values.laneLocation = m_location.Retrieve();
    values.key = m_key.retrieve();
    int row = 0;
    for (CSchaltkraftAuswerterSettingsDlg::Row& entry : m_state.Rows()) {
        if (entry.gear != -1)
            entry.left = m_scheme.GetComboCurSel(row, 1) == 0;
        entry.pane = m_scheme.GetItemText(row, 2);
        ++row;
    }
}

// ---- the recorder ----

CSchaltkraftErfasserDlgWindow::CSchaltkraftErfasserDlgWindow(CSchaltkraftErfasserDlg& state)
    : CheckedDialogWindow(OstrelUiDLL, kTemplateId, state.title), m_state(state) {}

BOOL CSchaltkraftErfasserDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    Refresh();
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

void CSchaltkraftErfasserDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    for (size_t i = 0; i < kSourceIds.size(); ++i)
        DDX_Control(pDX, kSourceIds[i], m_sources[i]);
    DDX_Control(pDX, IdInstrument, m_instrument);
    if (!pDX->m_bSaveAndValidate)
        return;
    ostrelui::ExchangeNumber(pDX, IdResolution, m_milliseconds);
    ostrelui::ExchangeNumber(pDX, IdMaximumTime, m_maximumTime);
}

void CSchaltkraftErfasserDlgWindow::Refresh() {
    CSchaltkraftErfasser::Values const& values = m_state.Values();
    for (size_t i = 0; i < m_sources.size(); ++i)
        m_sources[i].Fill(Clavis::qSensor, values.sources[i], i == CSchaltkraftErfasser::speed ? 2 : 1);
    m_instrument.Fill(Clavis::qInstrument, values.outputInstrument, 0);
    CString text;
    text.Format(L"%g", m_state.Milliseconds());
    SetDlgItemText(IdResolution, text);
    text.Format(L"%g", values.maximumTime);
    SetDlgItemText(IdMaximumTime, text);
    RefreshProgress();
}

void CSchaltkraftErfasserDlgWindow::RefreshProgress() {
    CSchaltkraftErfasserDlg::Progress const& progress = m_state.LastProgress();
    CheckDlgButton(IdMeasuring, progress.measuring ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IdPoints, progress.points);
    for (size_t i = 0; i < kValueIds.size(); ++i)
        SetDlgItemText(kValueIds[i], progress.values[i]);
    SetDlgItemText(IdFrom, progress.from);
    SetDlgItemText(IdTo, progress.to);
}

void CSchaltkraftErfasserDlgWindow::TakeControls() {
    CSchaltkraftErfasser::Values& values = m_state.Values();
    for (size_t i = 0; i < m_sources.size(); ++i)
        values.sources[i] = m_sources[i].Retrieve();
    values.outputInstrument = m_instrument.Retrieve();
    m_state.Milliseconds() = m_milliseconds;
    values.maximumTime = m_maximumTime;
}
