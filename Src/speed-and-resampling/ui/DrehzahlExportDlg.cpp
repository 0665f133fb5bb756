/*
 * Shows and edits the speed export settings of one source in a window that works on a private
 * copy, m_values. Opening it reloads the copy from the settings, fills the controls and greys the
 * fields of a function that is switched off. Clicks on the check boxes change only the copy; the
 * settings receive values in OnOK, through Set. OK and Cancel both end in Close, which destroys
 * the window but keeps the object, so Toggle can open it again.
 */
#include "speed-and-resampling/ui/DrehzahlExportDlg.h"

#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

// Shared by several labels, so GetDlgItem cannot tell them apart; a control that code has to reach
// needs an id of its own.
constexpr UINT kExportDlgLabel = 0xFFFF;
constexpr DWORD kExportDlgCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kExportDlgEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kExportDlgCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

using E = CDrehzahlExportDlg;

const DialogTemplate kDrehzahlExportTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(43000),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, E::IdExportEnabled, MAKEINTRESOURCEW(43001), kExportDlgCheck, 7, 7, 150, 10},
        {WC_STATIC, 1104, MAKEINTRESOURCEW(43002), WS_VISIBLE, 17, 22, 60, 10},
        {WC_COMBOBOX, E::IdExportSignal, L"", kExportDlgCombo, 90, 20, 130, 80},
        {WC_STATIC, 1105, MAKEINTRESOURCEW(43003), WS_VISIBLE, 17, 38, 60, 10},
        {WC_STATIC, 1107, MAKEINTRESOURCEW(43004), WS_VISIBLE, 90, 38, 30, 10},
        {WC_EDIT, E::IdScaling, L"", kExportDlgEdit, 125, 36, 50, 12},
        {WC_STATIC, 1108, MAKEINTRESOURCEW(43005), WS_VISIBLE, 17, 54, 80, 10},
        {WC_EDIT, E::IdMaximum, L"", kExportDlgEdit, 125, 52, 50, 12},
        {WC_BUTTON, E::IdVariationEnabled, MAKEINTRESOURCEW(43006), kExportDlgCheck, 7, 72, 180, 10},
        {WC_STATIC, 1103, MAKEINTRESOURCEW(43007), WS_VISIBLE, 17, 87, 60, 10},
        {WC_COMBOBOX, E::IdVariationSignal, L"", kExportDlgCombo, 90, 85, 130, 80},
        {WC_STATIC, kExportDlgLabel, MAKEINTRESOURCEW(43008), WS_VISIBLE, 17, 103, 105, 10},
        {WC_EDIT, E::IdTimeConstant, L"", kExportDlgEdit, 125, 101, 50, 12},
        {WC_STATIC, kExportDlgLabel, MAKEINTRESOURCEW(43009), WS_VISIBLE, 17, 119, 60, 10},
        {WC_COMBOBOX, E::IdUnit, L"", kExportDlgCombo, 125, 117, 50, 60},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 116, 133, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), WS_TABSTOP | WS_VISIBLE, 170, 133, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_drehzahlExportTemplate(CDrehzahlExportDlg::kTemplateId,
                                                                        kDrehzahlExportTemplate);

// Measuring-unit codes of the variation and their texts.
struct DrehzahlExportUnit {
    int code;
    wchar_t const* text;
};
// The list shows these in table order, but the code travels as item data: a stored unit of 24
// selects rad/s, and the position in the list carries no meaning.
constexpr DrehzahlExportUnit kDrehzahlExportUnits[] = {{9, L"rpm"}, {8, L"Hz"}, {24, L"rad/s"}};

}  // namespace

// Keeps a reference to the settings, so they must outlive the dialog.
CDrehzahlExportDlg::CDrehzahlExportDlg(CDrehzahlExportSettings& settings, CWnd* parent)
    : CDialog3d(VarnockUiDLL, kTemplateId, parent), m_settings(settings), m_values(settings.Get()) {}

void CDrehzahlExportDlg::Toggle() {
    if (m_open) {
        Close();
        return;
    }
    m_open = true;
    DisplayDialog();
}

// The flag is cleared even when no window exists, so the next Toggle opens instead of closing
// again.
void CDrehzahlExportDlg::Close() {
    m_open = false;
    if (IsWindow())
        DestroyWindow();
}

BOOL CDrehzahlExportDlg::OnInitDialog() {
    // Must precede the base call, whose data exchange writes m_values into the check boxes and
    // edits. The Fill calls must follow it, because that exchange also attaches the combo boxes.
    m_values = m_settings.Get();
    CDialog3d::OnInitDialog();
    m_exportSignal.Fill(Clavis::qSensor, m_values.signal, 0);
    m_variationSignal.Fill(Clavis::qSensor, m_values.variationSignal, 0);
    for (DrehzahlExportUnit const& unit : kDrehzahlExportUnits)
        m_unit.AddItem(unit.text, unit.code);
    m_unit.SelectItemData(m_values.variationUnit);
    EnableControls();
    m_settings.Cancel();
    return TRUE;
}

// Runs in both directions: on opening from m_values to the controls, on UpdateData(TRUE) back. The
// combo boxes are only attached here; their selections are read in OnOK.
void CDrehzahlExportDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdExportSignal, m_exportSignal);
    DDX_Control(pDX, IdVariationSignal, m_variationSignal);
    DDX_Control(pDX, IdUnit, m_unit);
    int exportEnabled = m_values.enabled ? 1 : 0;
    int variationEnabled = m_values.variationEnabled ? 1 : 0;
    DDX_Check(pDX, IdExportEnabled, exportEnabled);
    DDX_Check(pDX, IdVariationEnabled, variationEnabled);
    DDX_Text(pDX, IdScaling, m_values.scaling);
    DDX_Text(pDX, IdMaximum, m_values.maximum);
    DDX_Text(pDX, IdTimeConstant, m_values.timeConstant);
    m_values.enabled = exportEnabled != 0;
    m_values.variationEnabled = variationEnabled != 0;
}

// Each group follows its own flag in m_values. The two check boxes are in neither list, so a
// function that is off can be switched on again.
void CDrehzahlExportDlg::EnableControls() {
    for (int id : {IdExportSignal, IdScaling, IdMaximum})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_values.enabled ? TRUE : FALSE);
    for (int id : {IdVariationSignal, IdTimeConstant, IdUnit})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_values.variationEnabled ? TRUE : FALSE);
}

BOOL CDrehzahlExportDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IdExportEnabled || id == IdVariationEnabled)) {
        // EnableControls decides by m_values and not by the buttons, so the exchange has to come
        // first.
        UpdateData(TRUE);
        EnableControls();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CDrehzahlExportDlg::OnOK() {
    // A number that does not parse makes UpdateData fail; the window then stays open and nothing
    // is stored. Greyed edits are exchanged too, so their text must also be valid.
    if (!UpdateData(TRUE))
        return;
    // The selections must be fetched before Close destroys the controls.
    m_values.signal = m_exportSignal.Retrieve();
    m_values.variationSignal = m_variationSignal.Retrieve();
    m_values.variationUnit = m_unit.GetSelectedItemData(8);
    m_settings.Set(m_values);
    Close();
}

void CDrehzahlExportDlg::OnCancel() {
    m_settings.Cancel();
    Close();
}
