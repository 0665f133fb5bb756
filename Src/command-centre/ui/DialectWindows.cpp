/*
 * Holds the dialogs of the decoder plugins, of the serial entry and of the command tester, and
 * picks the window that fits a given module. Dialog templates are registered under their ids at
 * program start, and a window's constructor names the id it is built from. OnInitDialog then
 * copies the state of the plugin or module into the controls, and OnOK or an Apply button hands
 * the values back. The windows hold references to their plugin, module or decoder, which must
 * therefore outlive them. MakeDialectWindow tests the module's type and passes one it does not
 * know on to MakePluginWindow.
 */
#include "command-centre/ui/DialectWindows.h"
#include "command-centre/ui/PluginWindows.h"
#include "command-centre/ui/DialogControls.h"

#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/ui/PluvetUiLibrary.h"

#include "Bellcove/SeaBase.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <cwchar>

namespace {

// The 16-bit form of -1, the id Windows uses for static controls. Several controls share it, so it
// suits only those that no code looks up.
constexpr UINT kDialectLabel = 0xFFFF;
constexpr DWORD kDialectButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDialectCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDialectEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDialectReadOnly = kDialectEdit | ES_READONLY;
// A drop-down list takes no typed text, so its state is either one of the listed entries or no
// selection (-1). It is not sorted, so entries keep the order in which they are added.
constexpr DWORD kDialectCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDialectList = WS_BORDER | WS_TABSTOP | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL;
constexpr DWORD kDialectFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU;

using TD = CVyrDecoderPluginTervanDlg;
// The check boxes carry bare numbers, while the option loops of this window find them through
// kOptionIds; a number changed in one place must change in the other.
const DialogTemplate kTervanTemplate{
    kDialectFrame,
    0,
    0,
    0,
    201,
    154,
    L"Tervan-Kommandosyntax-\u00dcbersetzer",
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, kDialectLabel, L"letztes Kommando:", WS_VISIBLE, 7, 7, 80, 9},
        {WC_EDIT, TD::IdCommand, L"", kDialectReadOnly, 7, 17, 187, 12},
        {WC_STATIC, kDialectLabel, L"Antwort:", WS_VISIBLE, 7, 33, 80, 9},
        {WC_EDIT, TD::IdReply, L"", kDialectReadOnly, 7, 43, 187, 12},
        {WC_BUTTON, 1169, L"\"GMVSTART\" beinhaltet \"Messung Start\"", kDialectCheck, 7, 61, 187, 10},
        {WC_BUTTON, 1205, L"\"PRUEFLAUFABBRUCH\" ist \"Reset\" (nicht\"Remove\")", kDialectCheck, 7, 73, 187, 10},
        {WC_BUTTON, 1220, L"\"PRUEFLAUFENDE\" mit Info-Eingabe und Quittierung", kDialectCheck, 7, 85, 187, 10},
        {WC_BUTTON, 1275, L"\"PRUEFTYP\" entfernt \"Series_\"-Pr\u00e4fix", kDialectCheck, 7, 97, 187, 10},
        {WC_STATIC, kDialectLabel,
         L"Schalten Sie im Kommando-Decoder die Option \"Qmr73-Syntax\" ein, um zus\u00e4tzliche Kompatibilit\u00e4t "
         L"der "
         L"Antworten zu aktivieren.",
         WS_VISIBLE, 7, 109, 187, 26},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kDialectButton, 90, 136, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Abbruch", kDialectButton, 144, 136, 50, 14},
    }};
// Runs during static initialization. Objects of one source file are initialized from top to
// bottom, so the template has to stand above its registration.
const platform::ui::DialogTemplateRegistration g_tervanTemplate(TD::kTemplateId, kTervanTemplate);

using GD = CVyrDecoderPluginGetValuesDlg;
// The thick frame lets the user resize the window, which goes with the layout set up in
// OnInitDialog. The spin control has no automatic buddy style, so its edit field is assigned there
// as well.
const DialogTemplate kGetValuesTemplate{
    kDialectFrame | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    200,
    L"Get/Set Values Plugin",
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, 1257, L"In der Datenbank definierte Namen f\u00fcr Werte:", WS_VISIBLE, 7, 7, 286, 9},
        {WC_LISTVIEW, GD::IdNames, L"", kDialectList, 7, 18, 286, 120},
        {WC_BUTTON, 1285, L"Optionen", BS_GROUPBOX | WS_VISIBLE, 7, 142, 180, 30},
        {WC_STATIC, 1284, L"Nachkommastellen in Ausgabe:", WS_VISIBLE, 13, 155, 110, 9},
        {WC_EDIT, GD::IdPrecision, L"", kDialectEdit | ES_NUMBER, 125, 153, 30, 12},
        {UPDOWN_CLASS, GD::IdSpin, L"", UDS_ARROWKEYS | UDS_SETBUDDYINT | WS_VISIBLE, 155, 153, 10, 12},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kDialectButton, 135, 180, 50, 14},
        {WC_BUTTON, GD::IdApply, L"Anwenden", kDialectButton, 189, 180, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Abbrechen", kDialectButton, 243, 180, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_getValuesTemplate(GD::kTemplateId, kGetValuesTemplate);

using ED = CVyrDecoderPluginExtErrorDlg;
// Builds the five equal rows in a loop and takes the ids from the class's tables, the same ones
// OnCommand and SelectedCode use to get from a control to its row.
DialogTemplate ExtErrorTemplate() {
    DialogTemplate dialog{kDialectFrame, 0, 0, 0, 290, 190, L"Fehler-Handeingabe", L"Microsoft Sans Serif", 10, {}};
    int const labels[5] = {1335, 1338, 1341, 1344, 1347};
    for (int row = 0; row < 5; ++row) {
        // Rows are 18 units apart: row 2 has its label at y = 45 and its box and buttons at 43.
        // The last row, at 81, ends at 93, just above the group box at 100.
        auto const y = static_cast<short>(9 + 18 * row);
        static wchar_t const* const texts[5] = {L"Fehlercode 1:", L"Fehlercode 2:", L"Fehlercode 3:", L"Fehlercode 4:",
                                                L"Fehlercode 5:"};
        dialog.items.push_back({WC_STATIC, static_cast<UINT>(labels[row]), texts[row], WS_VISIBLE, 7, y, 50, 10});
        // For a drop-down combo box the height of 100 includes the opened list, not just the
        // closed field.
        dialog.items.push_back({WC_COMBOBOX, static_cast<UINT>(ED::kComboIds[row]), L"", kDialectCombo, 60,
                                static_cast<short>(y - 2), 120, 100});
        dialog.items.push_back({WC_BUTTON, static_cast<UINT>(ED::kSendIds[row]), L"Senden", kDialectButton, 184,
                                static_cast<short>(y - 2), 48, 14});
        dialog.items.push_back({WC_BUTTON, static_cast<UINT>(ED::kClearIds[row]), L"L\u00f6schen", kDialectButton, 236,
                                static_cast<short>(y - 2), 48, 14});
    }
    dialog.items.push_back({WC_BUTTON, 1350, L"Optionale Angaben", BS_GROUPBOX | WS_VISIBLE, 7, 100, 277, 62});
    dialog.items.push_back({WC_BUTTON, ED::IdUseValues, L"Messwerte verwenden:", kDialectCheck, 13, 112, 120, 10});
    dialog.items.push_back({WC_STATIC, 1351, L"Messwert:", WS_VISIBLE, 13, 128, 40, 10});
    dialog.items.push_back({WC_EDIT, ED::IdValue, L"", kDialectEdit, 55, 126, 50, 12});
    dialog.items.push_back({WC_STATIC, 1352, L"Grenze:", WS_VISIBLE, 110, 128, 35, 10});
    dialog.items.push_back({WC_EDIT, ED::IdLimit, L"", kDialectEdit, 147, 126, 50, 12});
    dialog.items.push_back({WC_STATIC, 1353, L"Position:", WS_VISIBLE, 13, 146, 40, 10});
    dialog.items.push_back({WC_EDIT, ED::IdPosition, L"", kDialectEdit, 55, 144, 50, 12});
    dialog.items.push_back({WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kDialectButton, 180, 170, 50, 14});
    dialog.items.push_back({WC_BUTTON, IDCANCEL, L"Abbrechen", kDialectButton, 234, 170, 50, 14});
    return dialog;
}
const DialogTemplate kExtErrorTemplate = ExtErrorTemplate();
const platform::ui::DialogTemplateRegistration g_extErrorTemplate(ED::kTemplateId, kExtErrorTemplate);

using SD = CVyrDecoderPluginSpeicherStrategieDlg;
// The standard scheme has two inputs, a choice and a number field. They are linked in OnCommand
// and Apply: the number counts unless it is empty, and picking a choice empties it.
const DialogTemplate kSchemeTemplate{
    kDialectFrame,
    0,
    0,
    0,
    300,
    290,
    L"Command Extension for Storage Schemes",
    L"MS Shell Dlg",
    8,
    {
        {WC_BUTTON, 1306, L"Currently active storage scheme", BS_GROUPBOX | WS_VISIBLE, 7, 7, 286, 30},
        {WC_EDIT, SD::IdName, L"", kDialectReadOnly, 13, 18, 110, 12},
        {WC_EDIT, SD::IdDecimal, L"", kDialectReadOnly, 127, 18, 40, 12},
        {WC_EDIT, SD::IdHex, L"", kDialectReadOnly, 171, 18, 40, 12},
        {WC_EDIT, SD::IdBinary, L"", kDialectReadOnly, 215, 18, 72, 12},
        {WC_BUTTON, 1319, L"Standard scheme", BS_GROUPBOX | WS_VISIBLE, 7, 41, 286, 32},
        {WC_STATIC, 1316, L"This storage scheme is normally used:", WS_VISIBLE, 13, 55, 140, 10},
        {WC_COMBOBOX, SD::IdStandardChoice, L"", kDialectCombo, 155, 53, 90, 100},
        {WC_EDIT, SD::IdStandardNumber, L"", kDialectEdit, 249, 53, 38, 12},
        {WC_BUTTON, 1307, L"Automatic samples", BS_GROUPBOX | WS_VISIBLE, 7, 77, 286, 82},
        {WC_BUTTON, SD::IdAutomatic, L"Use a special storage scheme, the 'sample scheme', every x test runs",
         kDialectCheck, 13, 88, 274, 10},
        {WC_STATIC, 1312, L"Take sample every x test runs:", WS_VISIBLE, 13, 103, 120, 10},
        {WC_EDIT, SD::IdInterval, L"", kDialectEdit | ES_NUMBER, 135, 101, 40, 12},
        {WC_STATIC, 1313, L"Current countdown value:", WS_VISIBLE, 13, 117, 120, 10},
        {WC_EDIT, SD::IdCountdown, L"", kDialectEdit | ES_NUMBER, 135, 115, 40, 12},
        {WC_STATIC, 1308, L"Normal scheme:", WS_VISIBLE, 13, 131, 120, 10},
        {WC_COMBOBOX, SD::IdNormal, L"", kDialectCombo, 135, 129, 100, 100},
        {WC_STATIC, 1309, L"Sample scheme:", WS_VISIBLE, 13, 145, 120, 10},
        {WC_COMBOBOX, SD::IdSample, L"", kDialectCombo, 135, 143, 100, 100},
        {WC_BUTTON, 1314, L"Switch storage scheme externally", BS_GROUPBOX | WS_VISIBLE, 7, 163, 286, 50},
        {WC_STATIC, 1315,
         L"The storage scheme can be set by the test stand control command 'SetStorageScheme'. This command must be "
         L"sent after 'Insert' and before 'Remove'. The set scheme is valid only for the current test run.",
         WS_VISIBLE, 13, 174, 274, 34},
        {WC_BUTTON, 1320, L"Archive labelling", BS_GROUPBOX | WS_VISIBLE, 7, 217, 286, 44},
        {WC_BUTTON, SD::IdLabelling,
         L"Store the name of the storage scheme in the archive 'additional infos' under the label:",
         kDialectCheck | BS_MULTILINE, 13, 227, 274, 18},
        {WC_EDIT, SD::IdLabel, L"", kDialectEdit, 13, 246, 120, 12},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kDialectButton, 135, 270, 50, 14},
        {WC_BUTTON, SD::IdApply, L"Apply", kDialectButton, 189, 270, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Cancel", kDialectButton, 243, 270, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_schemeTemplate(SD::kTemplateId, kSchemeTemplate);

using DD = CVyrDecoderPluginDummyCmdDlg;
// Both lists are for display: the dialog fills them from the plugin and reads back only the check
// box and the fixed type name.
const DialogTemplate kDummyTemplate{
    kDialectFrame,
    0,
    0,
    0,
    260,
    250,
    L"Dummy Commands",
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, kDialectLabel,
         L"This plugin acknowledges the commands in this list with the given answers (without any further operation):",
         WS_VISIBLE, 7, 7, 246, 18},
        {WC_LISTVIEW, DD::IdReplies, L"", kDialectList, 7, 27, 246, 60},
        {WC_STATIC, kDialectLabel, L"(This list is set as \"VyrDecoderDummyCommands\" in Application.sea.)",
         WS_VISIBLE | WS_DISABLED, 7, 89, 246, 10},
        {WC_STATIC, kDialectLabel,
         L"Optionally, in 'Insert' commands the type name can be replaced with a fixed type name:", WS_VISIBLE, 7, 104,
         246, 18},
        {WC_BUTTON, DD::IdReplaceType, L"Replace type name with:", kDialectCheck, 7, 124, 100, 10},
        {WC_EDIT, DD::IdFixedType, L"", kDialectEdit, 110, 122, 100, 12},
        {WC_STATIC, kDialectLabel,
         L"This plugin can replace test stand names in 'Mode:' commands according to this list:", WS_VISIBLE, 7, 140,
         246, 18},
        {WC_LISTVIEW, DD::IdSteps, L"", kDialectList, 7, 160, 246, 50},
        {WC_STATIC, kDialectLabel, L"(This list is defined as \"VyrDecoderDummyModeReplacement\" in Application.sea.)",
         WS_VISIBLE | WS_DISABLED, 7, 212, 246, 10},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kDialectButton, 149, 230, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Cancel", kDialectButton, 203, 230, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_dummyTemplate(DD::kTemplateId, kDummyTemplate);

using SW = CEnterSerialWnd;
// The OK button is enabled here and gets disabled in OnInitDialog until an entry is complete.
const DialogTemplate kSerialTemplate{
    kDialectFrame,
    0,
    0,
    0,
    90,
    113,
    L"Seriennummer",
    L"Microsoft Sans Serif",
    12,
    {
        {WC_BUTTON, kDialectLabel, L"Laufende Nr. (1234)", BS_GROUPBOX | WS_VISIBLE, 7, 7, 76, 32},
        {WC_EDIT, SW::IdNumber, L"", kDialectEdit, 13, 20, 64, 13},
        {WC_BUTTON, kDialectLabel, L"Baudatum (TTMMJJ)", BS_GROUPBOX | WS_VISIBLE, 7, 43, 76, 32},
        {WC_EDIT, SW::IdBuildDate, L"", kDialectEdit, 13, 56, 64, 13},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kDialectButton, 20, 88, 50, 16},
    }};
const platform::ui::DialogTemplateRegistration g_serialTemplate(SW::kTemplateId, kSerialTemplate);

using CT = CDecoderCommandTester;
DialogTemplate TesterTemplate() {
    DialogTemplate dialog{kDialectFrame, 0, 0, 0, 205, 182, L"Decoder Command Tester", L"MS Shell Dlg", 8, {}};
    dialog.items.push_back({WC_STATIC, kDialectLabel, L"Command text:", WS_VISIBLE, 7, 7, 100, 9});
    dialog.items.push_back({WC_EDIT, CT::IdFreeLine, L"", kDialectEdit, 7, 17, 140, 12});
    dialog.items.push_back({WC_BUTTON, CT::IdFreeGo, L"Go!", BS_DEFPUSHBUTTON | kDialectButton, 151, 16, 30, 14});
    dialog.items.push_back({WC_BUTTON, CT::IdClear, L"x", kDialectButton, 185, 16, 13, 14});
    dialog.items.push_back({WC_STATIC, kDialectLabel, L"More commands:", WS_VISIBLE, 7, 36, 100, 9});
    for (int i = 0; i < 7; ++i) {
        auto const y = static_cast<short>(46 + 16 * i);
        dialog.items.push_back({WC_EDIT, static_cast<UINT>(CT::IdFirstLine + i), L"", kDialectEdit, 7, y, 140, 12});
        dialog.items.push_back({WC_BUTTON, static_cast<UINT>(CT::IdFirstGo + i), L"Go!", kDialectButton, 151,
                                static_cast<short>(y - 1), 30, 14});
    }
    dialog.items.push_back({WC_BUTTON, IDOK, L"Done", kDialectButton, 148, 162, 50, 14});
    return dialog;
}
const DialogTemplate kTesterTemplate = TesterTemplate();
const platform::ui::DialogTemplateRegistration g_testerTemplate(CT::kTemplateId, kTesterTemplate);

// Reads the leading number and stops at the first character that does not fit, so "12.5 mm" gives
// 12.5. An empty field or one without a number gives 0.
float EditFloat(CWnd& window, int id) {
    CString text;
    window.GetDlgItemText(id, text);
    return std::wcstof(text.GetString(), nullptr);
}

// %g writes up to six significant digits without trailing zeros: 0.0f shows as "0" and 2.50f as
// "2.5".
void SetFloat(CWnd& window, int id, float value) {
    CString text;
    text.Format(L"%g", static_cast<double>(value));
    window.SetDlgItemText(id, text);
}

using pluvetui::Check;
using pluvetui::Checked;
using pluvetui::Enable;

// Every column as wide as its widest text or its heading.
void FitColumns(CListCtrl& list, int columns) {
    // The widths are measured from the texts present, so this has to run after the rows are in.
    // With this setting Windows also stretches the last column over the remaining width.
    for (int column = 0; column < columns; ++column)
        list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
}

}  // namespace

// ---- keyword protocol ----

CVyrDecoderPluginTervanDlg::CVyrDecoderPluginTervanDlg(CVyrDecoderPluginTervan& plugin)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

// The loop index serves both as the option's enum value and as the index into kOptionIds, so the
// two must keep the same order.
BOOL CVyrDecoderPluginTervanDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    for (int i = 0; i < CVyrDecoderPluginTervan::kOptions; ++i)
        Check(*this, kOptionIds[i], m_plugin.GetOption(static_cast<CVyrDecoderPluginTervan::Option>(i)));
    SetDlgItemText(IdCommand, m_plugin.LastCommand());
    SetDlgItemText(IdReply, m_plugin.LastReply());
    return TRUE;
}

// Changes the options in the plugin but does not write them; that is left to WriteOptions in OnOK.
void CVyrDecoderPluginTervanDlg::TakeOptions() {
    for (int i = 0; i < CVyrDecoderPluginTervan::kOptions; ++i)
        m_plugin.SetOption(static_cast<CVyrDecoderPluginTervan::Option>(i), Checked(*this, kOptionIds[i]));
}

// Shows the latest command and reply. The check boxes are taken over at the same time, so a box
// ticked while the window is open counts from the next refresh, without OK.
void CVyrDecoderPluginTervanDlg::Refresh() {
    // With no window there are no check boxes to read, and the plugin's options must stay as they
    // are.
    if (!IsWindow())
        return;
    TakeOptions();
    SetDlgItemText(IdCommand, m_plugin.LastCommand());
    SetDlgItemText(IdReply, m_plugin.LastReply());
}

// The boxes are taken once more because they may have changed since the last refresh, and before
// writing, so that the written options match what the user sees.
void CVyrDecoderPluginTervanDlg::OnOK() {
    TakeOptions();
    m_plugin.WriteOptions();
    Close();
}

// ---- values by name ----

CVyrDecoderPluginGetValuesDlg::CVyrDecoderPluginGetValuesDlg(CVyrDecoderPluginGetValues& plugin)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

// Defined here, where CListCtrl is a complete type, as destroying the owned list control requires.
CVyrDecoderPluginGetValuesDlg::~CVyrDecoderPluginGetValuesDlg() = default;

// Lists the names the parameter tables define, one row per entry, and sets up the field for the
// decimals. The list is filled once per opening; later changes of the tables do not show until the
// window is opened again.
BOOL CVyrDecoderPluginGetValuesDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_plugin.UserIfName());
    // The template has already created the list view; a fresh object is attached to it on each
    // opening and replaces one left from an earlier window.
    m_list = std::make_unique<CListCtrl>();
    m_list->SubclassDlgItem(IdNames, this);
    m_list->InsertColumn(0, L"Name");
    m_list->InsertColumn(1, L"Instrument");
    m_list->InsertColumn(2, L"Location/Channel");
    m_list->InsertColumn(3, L"Sensor");
    CQtParamInstance& tables = m_plugin.Tables();
    int row = 0;
    for (auto const& [key, names] : tables.ClavisUserNames()) {
        // The table key packs several parts into one value. Unpacked, it yields the instrument and
        // place texts, and part 5 selects the signal name.
        QClavis clavis;
        QVClavisUserNames::Clavis(key, clavis);
        CString instrument;
        CString place;
        tables.FormatInstrParamText(instrument, clavis);
        tables.FormatLocaChanText(place, clavis);
        wchar_t const* sensor = tables.ApplicationSignalName(clavis.part[5]);
        // InsertItem returns the index the row really got, and the further columns and the item
        // data go to that index.
        int const item = m_list->InsertItem(row++, names.UserName);
        m_list->SetItemText(item, 1, instrument);
        m_list->SetItemText(item, 2, place);
        // There may be no signal name for the part; the cell then stays blank.
        m_list->SetItemText(item, 3, sensor != nullptr ? sensor : L"");
        m_list->SetItemData(item, static_cast<DWORD_PTR>(names.ValueKey));
    }
    FitColumns(*m_list, 4);
    // The buddy is set before the position, because the spin control writes its position into the
    // buddy field. The range 0 to 7 is the one TakePrecision enforces for typed numbers.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdSpin))) {
        spin->SetBuddy(GetDlgItem(IdPrecision));
        spin->SetRange(0, 7);
        spin->SetPos(m_plugin.Precision());
    }
    // Written directly as well, so the field shows the precision even if the spin control is not
    // found.
    SetDlgItemInt(IdPrecision, static_cast<UINT>(m_plugin.Precision()), FALSE);
    // The list is tied to all four edges and takes up the space when the window grows, while the
    // buttons keep their distance to the lower right corner.
    D3dLayoutChild(IdNames, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

// Hands the number of decimals to the plugin, which both Apply and OK do through this method.
void CVyrDecoderPluginGetValuesDlg::TakePrecision() {
    int precision = static_cast<int>(GetDlgItemInt(IdPrecision, nullptr, FALSE));
    // The spin range does not bind typed text. 12 becomes 7 and an empty field reads as 0;
    // 3000000000 turns negative in the conversion to int and also ends at 0.
    precision = precision < 0 ? 0 : precision > 7 ? 7 : precision;
    m_plugin.OnDialogNotify(precision);
}

BOOL CVyrDecoderPluginGetValuesDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdApply && HIWORD(wParam) == BN_CLICKED) {
        TakePrecision();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CVyrDecoderPluginGetValuesDlg::OnOK() {
    TakePrecision();
    Close();
}

// ---- external errors by hand ----

CVyrDecoderPluginExtErrorDlg::CVyrDecoderPluginExtErrorDlg(CVyrDecoderPluginExtError& plugin)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

// Fills the five rows with the codes of the parameter tables and selects the ones the plugin
// remembers. Without the default entry, key 0 of the external error table, a warning is put out
// and the controls are disabled.
BOOL CVyrDecoderPluginExtErrorDlg::OnInitDialog() {
    CQtParamInstance& tables = m_plugin.Tables();
    // Kept as a member because Enable needs the answer again whenever the check box for the values
    // is clicked.
    m_defaultEntry = tables.ExternalError().find(QIdx1(0)) != tables.ExternalError().end();
    if (!m_defaultEntry)
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"SetExtError: --\u00bb no default entry in 'ExternalError' table in parameter data base!\n");
    CDialog3d::OnInitDialog();
    SetWindowText(m_plugin.UserIfName());
    auto const codes = m_plugin.ManualCodes();
    for (int row = 0; row < 5; ++row) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(kComboIds[row]));
        if (box == nullptr)
            continue;
        box->ResetContent();
        box->SetCurSel(-1);
        // The entry reads like "[17] text", with the text cut to 199 characters. The code itself
        // goes into the item data, so SelectedCode need not parse it back out of the text.
        for (auto const& [key, entry] : tables.ErrorCode()) {
            CString text;
            text.Format(L"[%d] %s", key.part[0], CString(entry.ErrorText).Left(199).GetString());
            int const item = box->AddString(text);
            box->SetItemData(item, static_cast<DWORD_PTR>(key.part[0]));
            // Codes below 1 mean that nothing is chosen, so a table entry with code 0 is not
            // preselected for such a row. Selecting during the filling works because entries are
            // appended and earlier indices do not move.
            if (codes[static_cast<size_t>(row)] > 0 && codes[static_cast<size_t>(row)] == key.part[0])
                box->SetCurSel(item);
        }
        if (codes[static_cast<size_t>(row)] < 1)
            box->SetCurSel(-1);
    }
    SetFloat(*this, IdValue, 0.0f);
    SetFloat(*this, IdLimit, 0.0f);
    SetFloat(*this, IdPosition, 0.0f);
    // Comes last, once the remembered default entry and the check box can both be read.
    Enable();
    return TRUE;
}

// This method hides the free function of the same name, hence the leading colons in the calls
// below. The three value fields need both the default entry and the ticked box; the other controls
// need just the default entry.
void CVyrDecoderPluginExtErrorDlg::Enable() {
    bool const values = m_defaultEntry && Checked(*this, IdUseValues);
    for (int row = 0; row < 5; ++row)
        for (int id : {kComboIds[row], kSendIds[row], kClearIds[row]})
            ::Enable(*this, id, m_defaultEntry);
    ::Enable(*this, IdUseValues, m_defaultEntry);
    for (int id : {IdValue, IdLimit, IdPosition})
        ::Enable(*this, id, values);
}

// Returns the code from the item data, or -1 if nothing is selected or the box does not exist.
// Callers treat anything below 1 as no code.
int CVyrDecoderPluginExtErrorDlg::SelectedCode(int row) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(kComboIds[row]));
    int const selected = box != nullptr ? box->GetCurSel() : -1;
    return selected >= 0 ? static_cast<int>(box->GetItemData(selected)) : -1;
}

// Remembers the row's code and sends it, or clears it, with the optional values. Storing comes
// before the check, so a row without a selection puts -1 in place of its remembered code although
// nothing is sent.
void CVyrDecoderPluginExtErrorDlg::SendRow(int row, bool clear) {
    auto codes = m_plugin.ManualCodes();
    int const code = SelectedCode(row);
    codes[static_cast<size_t>(row)] = code;
    m_plugin.StoreManualCodes(codes);
    if (code < 1)
        return;
    m_plugin.SendCode(code, clear, Checked(*this, IdUseValues), EditFloat(*this, IdValue), EditFloat(*this, IdLimit),
                      EditFloat(*this, IdPosition));
    // Back to zero after sending, so that the values of one error do not go out with the next.
    SetFloat(*this, IdValue, 0.0f);
    SetFloat(*this, IdLimit, 0.0f);
    SetFloat(*this, IdPosition, 0.0f);
}

BOOL CVyrDecoderPluginExtErrorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        int const id = LOWORD(wParam);
        // An automatic check box has already changed its state when the click arrives, so Enable
        // sees the new one.
        if (id == IdUseValues) {
            Enable();
            return TRUE;
        }
        // Send and clear buttons of a row lead to the same method; which table the id matched in
        // decides the clear flag.
        for (int row = 0; row < 5; ++row)
            if (id == kSendIds[row] || id == kClearIds[row]) {
                SendRow(row, id == kClearIds[row]);
                return TRUE;
            }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// Takes the selected codes without sending them. A row without a selection keeps its stored code,
// unlike in SendRow: if the plugin remembers 12 but the table no longer lists it, the box stays
// empty and 12 survives OK.
void CVyrDecoderPluginExtErrorDlg::OnOK() {
    auto codes = m_plugin.ManualCodes();
    for (int row = 0; row < 5; ++row)
        if (int const code = SelectedCode(row); code > 0)
            codes[static_cast<size_t>(row)] = code;
    m_plugin.StoreManualCodes(codes);
    Close();
}

// ---- storage schemes ----

CVyrDecoderPluginSpeicherStrategieDlg::CVyrDecoderPluginSpeicherStrategieDlg(CVyrDecoderPluginSpeicherStrategie& plugin)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

// Fills the three boxes from the same choices and shows the plugin's settings; the live part,
// current scheme and countdown, is left to Refresh.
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
            // The scheme number travels as item data, since the position in the list need not
            // equal it.
            box->SetItemData(item, static_cast<DWORD_PTR>(number));
            if (number == selected)
                box->SetCurSel(item);
        }
    }
    // Shows the standard scheme even when it is not among the choices and its box has no
    // selection. Setting a selection from code raises no CBN_SELCHANGE, so filling the boxes does
    // not empty this field.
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

// Updates the current scheme in its four notations and the countdown, and leaves the fields for
// the settings alone. A countdown typed but not yet applied is overwritten.
void CVyrDecoderPluginSpeicherStrategieDlg::Refresh() {
    if (!IsWindow())
        return;
    int const scheme = m_plugin.CurrentScheme();
    CString text;
    SetDlgItemText(IdName, m_plugin.SchemeName(scheme));
    text.Format(L"%d", scheme);
    SetDlgItemText(IdDecimal, text);
    // Left-aligned in at least four places with the 0x prefix: 26 gives "0x1a". Zero gets no
    // prefix and shows as "0" with blanks after it.
    text.Format(L"%-#4x", static_cast<unsigned>(scheme));
    SetDlgItemText(IdHex, text);
    CString binary;
    // Puts the lowest bit in front of the text so far: 6 gives "0", "10", then "110". The test for
    // an empty text makes 0 run once and show "0". The unsigned type shifts in zeros, so the loop
    // also ends for a negative scheme.
    for (unsigned bits = static_cast<unsigned>(scheme); bits != 0 || binary.IsEmpty(); bits >>= 1)
        binary = CString((bits & 1) != 0 ? L"1" : L"0") + binary;
    SetDlgItemText(IdBinary, binary);
    SetDlgItemInt(IdCountdown, static_cast<UINT>(m_plugin.Countdown()), TRUE);
}

BOOL CVyrDecoderPluginSpeicherStrategieDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    // The emptied number field is the sign for Apply to use the choice. Without this, the number
    // of the former scheme would win over the new selection.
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

// Hands the settings and the countdown to the plugin, then shows what the plugin holds afterwards.
// OK uses it too and closes the window.
void CVyrDecoderPluginSpeicherStrategieDlg::Apply() {
    auto selected = [this](int id) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(id));
        int const item = box != nullptr ? box->GetCurSel() : -1;
        // A box without a selection counts as scheme 0.
        return item >= 0 ? static_cast<int>(box->GetItemData(item)) : 0;
    };
    // Starts from a copy of the present settings, so a setting without a control in this window
    // keeps its value.
    CVyrDecoderPluginSpeicherStrategie::Settings settings = m_plugin.GetSettings();
    settings.automatic = Checked(*this, IdAutomatic);
    settings.interval = static_cast<int>(GetDlgItemInt(IdInterval, nullptr, TRUE));
    settings.normal = selected(IdNormal);
    settings.sample = selected(IdSample);
    settings.labelling = Checked(*this, IdLabelling);
    GetDlgItemText(IdLabel, settings.label);
    CString number;
    GetDlgItemText(IdStandardNumber, number);
    // A number in the field has precedence over the choice. "0x1F" is read as hexadecimal and
    // gives 31, "31" as decimal gives the same; text that does not start with a number gives 0.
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

// ---- fixed replies ----

CVyrDecoderPluginDummyCmdDlg::CVyrDecoderPluginDummyCmdDlg(CVyrDecoderPluginDummyCommands& plugin)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

// Defined where CListCtrl is complete, which the unique pointers to the two lists need for
// deletion.
CVyrDecoderPluginDummyCmdDlg::~CVyrDecoderPluginDummyCmdDlg() = default;

BOOL CVyrDecoderPluginDummyCmdDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_plugin.UserIfName());
    // Shared by both lists: attaches a new control object to the list view from the template, adds
    // two headings and one row per map entry. The pointer is passed by reference because the
    // member must own the object for as long as the window uses it.
    auto fill = [this](std::unique_ptr<CListCtrl>& list, int id, CString const& first, CString const& second,
                       CVyrDecoderPluginDummyCommands::TextMap const& rows) {
        list = std::make_unique<CListCtrl>();
        list->SubclassDlgItem(id, this);
        list->InsertColumn(0, first);
        list->InsertColumn(1, second);
        int row = 0;
        for (auto const& [key, value] : rows) {
            int const item = list->InsertItem(row++, key);
            list->SetItemText(item, 1, value);
        }
        // Last step, since the column widths depend on the rows just added.
        FitColumns(*list, 2);
    };
    fill(m_replies, IdReplies, PluvetLoadString(33), PluvetLoadString(34), m_plugin.DummyReplies());
    fill(m_steps, IdSteps, L"Mode-Name", PluvetLoadString(35), m_plugin.StepReplacements());
    Check(*this, IdReplaceType, m_plugin.ReplaceType());
    SetDlgItemText(IdFixedType, m_plugin.FixedType());
    return TRUE;
}

// The flag and the type name go to the plugin together, so the name is handed over even when the
// box is not ticked.
void CVyrDecoderPluginDummyCmdDlg::OnOK() {
    CString type;
    GetDlgItemText(IdFixedType, type);
    m_plugin.SetTypeReplacement(Checked(*this, IdReplaceType), type);
    Close();
}

// ---- serial entry ----

CEnterSerialWnd::CEnterSerialWnd(CEnterSerialModDlg& module)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_module(module) {}

// Proposes the module's build date and starts with an empty running number. OK is disabled after
// the texts are set, because setting an edit field's text raises EN_CHANGE and would run the check
// in OnCommand.
BOOL CEnterSerialWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetDlgItemText(IdBuildDate, m_module.BuildDate());
    SetDlgItemText(IdNumber, L"");
    ::Enable(*this, IDOK, false);
    return TRUE;
}

BOOL CEnterSerialWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only a change of the running number weighs the entry again.
    if (LOWORD(wParam) == IdNumber && HIWORD(wParam) == EN_CHANGE) {
        // The check needs both texts, so the date is read along with the number as it stands at
        // this moment.
        CString date;
        CString number;
        GetDlgItemText(IdBuildDate, date);
        GetDlgItemText(IdNumber, number);
        ::Enable(*this, IDOK, CEnterSerialModDlg::EntryComplete(date, number));
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// Reads both fields afresh, so a date changed after the number is submitted as shown. If the
// module refuses the entry, the window stays open with the texts for correction.
void CEnterSerialWnd::OnOK() {
    CString date;
    CString number;
    GetDlgItemText(IdBuildDate, date);
    GetDlgItemText(IdNumber, number);
    if (m_module.Submit(date, number))
        Close();
}

// ---- command tester ----

namespace {
// Indexed by line number, with the empty free line at 0. A trailing blank, as in "Insert: ",
// leaves the user to type just the value.
wchar_t const* const kTesterDefaults[CDecoderCommandTester::kLines] = {
    L"", L"Insert: ", L"Mode: ", L"Mode: ", L"Measure: 1", L"Measure: 0", L"Remove:", L"Reset:"};

CString TesterKey(int line) {
    CString key;
    key.Format(L"DecoderCommandTester-M%d", line);
    return key;
}
}  // namespace

CDecoderCommandTester::CDecoderCommandTester(CVyrDecoder& decoder)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_decoder(decoder) {
    // Gives every line a text before the stored ones are looked up, so the tester also works when
    // there is no application sea.
    for (int i = 0; i < kLines; ++i)
        m_lines[static_cast<size_t>(i)] = kTesterDefaults[i];
}

bool CDecoderCommandTester::OpenTester() {
    // While the window is open the lines are not read again, so opening it a second time does not
    // replace the lines taken from it.
    if (!IsWindow())
        if (CResourceSea* application = CSeaBase::ApplicationSea())
            for (int i = 1; i < kLines; ++i)
                application->LookupString(lookup::read, TesterKey(i).GetString(), m_lines[static_cast<size_t>(i)], 0);
    return Open();
}

BOOL CDecoderCommandTester::OnInitDialog() {
    CDialog3d::OnInitDialog();
    Show();
    return TRUE;
}

// Copies the lines into the fields and overwrites what stands there, so a caller that wants to
// keep edits calls Take first. Line i belongs to edit IdFirstLine + i - 1.
void CDecoderCommandTester::Show() {
    SetDlgItemText(IdFreeLine, m_lines[0]);
    for (int i = 1; i < kLines; ++i)
        SetDlgItemText(IdFirstLine + i - 1, m_lines[static_cast<size_t>(i)]);
}

void CDecoderCommandTester::Take() {
    GetDlgItemText(IdFreeLine, m_lines[0]);
    for (int i = 1; i < kLines; ++i)
        GetDlgItemText(IdFirstLine + i - 1, m_lines[static_cast<size_t>(i)]);
}

void CDecoderCommandTester::WriteLines() {
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        for (int i = 1; i < kLines; ++i)
            application->LookupSetString(TesterKey(i).GetString(), m_lines[static_cast<size_t>(i)], 0);
}

BOOL CDecoderCommandTester::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    int line = -1;
    if (id == IdFreeGo)
        line = 0;
    else if (id >= IdFirstGo && id < IdFirstGo + kLines - 1)
        line = id - IdFirstGo + 1;
    if (line >= 0) {
        // Takes all fields, so the decoder gets what is typed now and not the text of the last
        // Take. The copy below stays unchanged even if the lines change while the command is
        // processed.
        Take();
        CString const text = m_lines[static_cast<size_t>(line)];
        m_decoder.ProcessSerialCommand(0, nullptr, text.GetString(), nullptr);
        return TRUE;
    }
    if (id == IdClear) {
        // Saves the edits of the other lines before Show writes all fields anew.
        Take();
        m_lines[0].Empty();
        Show();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// The fields have to be read before Close destroys them.
void CDecoderCommandTester::OnOK() {
    Take();
    WriteLines();
    Close();
}

// Skips Take, so it stores the lines as they were at the last Go, clear or OK, and later typing is
// lost.
void CDecoderCommandTester::OnCancel() {
    WriteLines();
    Close();
}

// The caller owns the returned window and must keep the module alive as long as it exists. The
// casts are tried in order and the first that fits decides, so a class derived from another one
// listed here would have to be tested before its base.
std::unique_ptr<CDialectWnd> MakeDialectWindow(CModule& module) {
    if (auto* tervan = dynamic_cast<CVyrDecoderPluginTervan*>(&module))
        return std::make_unique<CVyrDecoderPluginTervanDlg>(*tervan);
    if (auto* values = dynamic_cast<CVyrDecoderPluginGetValues*>(&module))
        return std::make_unique<CVyrDecoderPluginGetValuesDlg>(*values);
    if (auto* errors = dynamic_cast<CVyrDecoderPluginExtError*>(&module))
        return std::make_unique<CVyrDecoderPluginExtErrorDlg>(*errors);
    if (auto* scheme = dynamic_cast<CVyrDecoderPluginSpeicherStrategie*>(&module))
        return std::make_unique<CVyrDecoderPluginSpeicherStrategieDlg>(*scheme);
    if (auto* dummy = dynamic_cast<CVyrDecoderPluginDummyCommands*>(&module))
        return std::make_unique<CVyrDecoderPluginDummyCmdDlg>(*dummy);
    if (auto* serial = dynamic_cast<CEnterSerialModDlg*>(&module))
        return std::make_unique<CEnterSerialWnd>(*serial);
    return MakePluginWindow(module);
}
