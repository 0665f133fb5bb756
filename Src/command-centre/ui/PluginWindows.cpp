/*
 * Lays out six plug-in windows as in-memory dialog templates and moves values between their
 * controls and the modules they belong to. MakePluginWindow picks the window by the module's
 * class, and the window then works directly on that module. OnInitDialog fills the controls once
 * the base class has run, and Refresh shows the values that can change while the window is open.
 * Edits stay in the controls until a button handler in OnCommand, OnOK or OnCancel copies them
 * into the module. Settings that code elsewhere may change are therefore shown only as of the last
 * fill.
 */
#include "command-centre/ui/PluginWindows.h"

#include "command-centre/centre/ManualErrorCode.h"
#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/dialects/RetypeDialect.h"
#include "command-centre/plugins/SerialPlugins.h"
#include "command-centre/plugins/SgwEgwPlugin.h"
#include "command-centre/plugins/TestKindPlugins.h"
#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"

#include "module-framework/TestRunState.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cwchar>

namespace {

// Many controls share this id, so GetDlgItem cannot pick out a particular one. A control that code
// reads, fills or greys needs an id of its own, even if it is only a label.
constexpr UINT kPwLabel = 0xFFFF;
constexpr DWORD kPwTab = WS_TABSTOP | WS_VISIBLE;
// ES_AUTOHSCROLL lets the text grow past the visible width; without it an edit field stops taking
// characters at its right edge.
constexpr DWORD kPwEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_VISIBLE;
// Without WS_TABSTOP the Tab key passes over the fields that only display something.
constexpr DWORD kPwReadOnly = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE;
// An automatic check box toggles itself before it reports the click, so a handler that asks
// Checked already gets the new state.
constexpr DWORD kPwCheck = BS_AUTOCHECKBOX | kPwTab;
constexpr DWORD kPwGroup = BS_GROUPBOX | WS_VISIBLE;
// CBS_DROPDOWNLIST allows no free text: the selection is one of the filled entries or none at all.
// The height given in a template is that of the opened list, hence 80 for a box that looks one
// line high.
constexpr DWORD kPwDropList = CBS_DROPDOWNLIST | WS_VSCROLL | kPwTab;
constexpr DWORD kPwReport = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | kPwTab;
constexpr DWORD kPwWindow = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

using SgwW = CSgwEgwPluginWnd;
// An item gives class, id, text, style and then x, y, width and height in dialog units. Full-width
// items start at 7 and are 216 wide, which leaves the same margin on the right: 7 + 216 + 7 = 230.
// The order of the items is also the Tab order.
const DialogTemplate kSgwEgwTemplate{
    kPwWindow,
    0,
    0,
    0,
    230,
    120,
    L"SGW/EGW Plugin Settings",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kPwLabel, L"This extension executes gear shifting related commands.", WS_VISIBLE, 7, 7, 216, 10},
        {WC_BUTTON, kPwLabel, L"Last gear shift command:", kPwGroup, 7, 21, 216, 50},
        {WC_STATIC, kPwLabel, L"from", WS_VISIBLE, 13, 35, 20, 10},
        {WC_EDIT, SgwW::IdOutName, L"", kPwReadOnly, 35, 33, 80, 12},
        {WC_STATIC, kPwLabel, L"with", WS_VISIBLE, 121, 35, 18, 10},
        {WC_EDIT, SgwW::IdOutParameter, L"", kPwReadOnly, 141, 33, 76, 12},
        {WC_STATIC, kPwLabel, L"to", WS_VISIBLE, 13, 52, 20, 10},
        {WC_EDIT, SgwW::IdInName, L"", kPwReadOnly, 35, 50, 80, 12},
        {WC_STATIC, kPwLabel, L"with", WS_VISIBLE, 121, 52, 18, 10},
        {WC_EDIT, SgwW::IdInParameter, L"", kPwReadOnly, 141, 50, 76, 12},
        {WC_BUTTON, SgwW::IdSeparate, L"Send separate results for 'in' and 'out' part", kPwCheck, 7, 78, 216, 10},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kPwTab, 119, 99, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Cancel", kPwTab, 173, 99, 50, 14},
    }};
// Stands after its template because objects of one source file are constructed from top to bottom,
// and the template must be complete when it is registered. The window constructors find the layout
// again through the same kTemplateId.
const platform::ui::DialogTemplateRegistration g_sgwEgwTemplate(SgwW::kTemplateId, kSgwEgwTemplate);

using SerW = CAutoSerialWnd;
// WS_GROUP on the first radio button opens the group and WS_GROUP on the digits field ends it, so
// choosing one of the three formats clears the other two. The example fields between them carry no
// WS_GROUP; one that did would split the group.
const DialogTemplate kAutoSerialTemplate{
    kPwWindow,
    0,
    0,
    0,
    260,
    200,
    L"Automatic Serial Number",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kPwLabel, L"This extension generates a serial number for each new test cycle.", WS_VISIBLE, 7, 7,
         246, 10},
        {WC_STATIC, kPwLabel,
         L"The serial number is generated during the \"Insert:\" process and can be overwritten afterwards using "
         L"the \"Serial:\" command.",
         WS_VISIBLE, 7, 18, 246, 18},
        {WC_BUTTON, SerW::IdGenerate, L"Generate serial number at test run start (at \u201cInsert\u201d)", kPwCheck, 7,
         40, 246, 10},
        {WC_BUTTON, SerW::IdExtend, L"Extend serial number when set externally (with \u201cSerial\u201d)", kPwCheck, 7,
         53, 246, 10},
        {WC_BUTTON, kPwLabel, L"Construction of serial number", kPwGroup, 7, 68, 246, 104},
        {WC_BUTTON, SerW::IdWithPrefix, L"With prefix:", kPwCheck, 13, 82, 70, 10},
        {WC_EDIT, SerW::IdPrefix, L"", kPwEdit, 95, 80, 80, 12},
        {WC_BUTTON, SerW::IdDateTime, L"Date + time:", BS_AUTORADIOBUTTON | WS_GROUP | kPwTab, 13, 100, 104, 10},
        {WC_EDIT, SerW::IdExample0, L"", kPwReadOnly, 119, 98, 126, 12},
        {WC_BUTTON, SerW::IdSeconds, L"Date + time, with seconds:", BS_AUTORADIOBUTTON | kPwTab, 13, 116, 104, 10},
        {WC_EDIT, SerW::IdExample1, L"", kPwReadOnly, 119, 114, 126, 12},
        {WC_BUTTON, SerW::IdCounter, L"Date + counter (per day):", BS_AUTORADIOBUTTON | kPwTab, 13, 132, 104, 10},
        {WC_EDIT, SerW::IdExample2, L"", kPwReadOnly, 119, 130, 126, 12},
        {WC_EDIT, SerW::IdDigits, L"", kPwEdit | WS_GROUP, 119, 150, 24, 12},
        {UPDOWN_CLASS, SerW::IdDigitsSpin, L"", UDS_SETBUDDYINT | WS_VISIBLE, 143, 150, 10, 12},
        {WC_STATIC, kPwLabel, L"digits", WS_VISIBLE, 157, 152, 30, 10},
        {WC_BUTTON, SerW::IdResetCounter, L"-> 1", kPwTab, 195, 150, 50, 14},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kPwTab, 95, 179, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Cancel", kPwTab, 149, 179, 50, 14},
        {WC_BUTTON, SerW::IdApply, L"Apply", kPwTab, 203, 179, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_autoSerialTemplate(SerW::kTemplateId, kAutoSerialTemplate);

using RetW = CRetypeWnd;
// The three texts around the serial position have ids of their own, unlike the plain labels,
// because EnablePosition greys them together with the field.
const DialogTemplate kRetypeTemplate{
    kPwWindow,
    0,
    0,
    0,
    300,
    250,
    L"Umcodieren",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 1255, L"Aktueller Basistyp:", WS_VISIBLE, 7, 9, 80, 10},
        {WC_EDIT, RetW::IdBaseType, L"", kPwReadOnly, 90, 7, 120, 12},
        {WC_STATIC, 1256, L"Aktueller Typ:", WS_VISIBLE, 7, 25, 80, 10},
        {WC_EDIT, RetW::IdType, L"", kPwReadOnly, 90, 23, 120, 12},
        {WC_STATIC, 1257, L"Kann umcodiert werden zu (bis max. Severity)", WS_VISIBLE, 7, 41, 200, 10},
        {WC_LISTBOX, RetW::IdTable, L"", WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_VISIBLE, 7, 53, 286, 50},
        {WC_STATIC, 1261, L"Umcodiert zu:", WS_VISIBLE, 7, 111, 80, 10},
        {WC_EDIT, RetW::IdReply, L"", kPwReadOnly, 90, 109, 120, 12},
        {WC_BUTTON, 1229, L"Optionen", kPwGroup, 7, 127, 286, 96},
        {WC_BUTTON, RetW::IdDismiss, L"Fehlerberichte l\u00f6schen", kPwCheck, 13, 139, 200, 10},
        {WC_BUTTON, RetW::IdOldArchive, L"zus\u00e4tzl. Archiv f\u00fcr alten Typ erzeugen", kPwCheck, 13, 151, 200,
         10},
        {WC_STATIC, 1259, L"Ergebnis-Text:", WS_VISIBLE, 13, 165, 70, 10},
        {WC_EDIT, RetW::IdResultText, L"", kPwEdit, 90, 163, 120, 12},
        {WC_STATIC, kPwLabel, L"Archiv-Zusatzinfo:", WS_VISIBLE, 13, 181, 70, 10},
        {WC_EDIT, RetW::IdInfoName, L"", kPwEdit, 90, 179, 120, 12},
        {WC_BUTTON, RetW::IdChangeSerial, L"Seriennummer \u00e4ndern:", kPwCheck, 13, 197, 92, 10},
        {WC_STATIC, RetW::IdPositionLabel, L"Ab Zeichen-Position", WS_VISIBLE, 107, 197, 70, 10},
        {WC_EDIT, RetW::IdPosition, L"", kPwEdit | ES_NUMBER, 179, 195, 20, 12},
        {WC_STATIC, RetW::IdCountsFrom, L"(z\u00e4hlt ab 0)", WS_VISIBLE, 203, 197, 50, 10},
        {WC_STATIC, RetW::IdOverwrite, L"mit neuen Typ-Namen \u00fcberschreiben", WS_VISIBLE, 107, 209, 160, 10},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kPwTab, 7, 229, 50, 14},
        {WC_BUTTON, RetW::IdApply, L"Anwenden", kPwTab, 61, 229, 50, 14},
        {WC_BUTTON, RetW::IdRefresh, L"Aktualisieren", kPwTab, 115, 229, 60, 14},
        {WC_BUTTON, IDCANCEL, L"Abbruch", kPwTab, 243, 229, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_retypeTemplate(RetW::kTemplateId, kRetypeTemplate);

using KindW = CTestKindWnd;
// The list is empty here and has no columns; OnInitDialog adds them, since the heading of the
// first depends on the plug-in's operation mode.
const DialogTemplate kTestKindTemplate{
    kPwWindow,
    0,
    0,
    0,
    250,
    200,
    L"Set Test Run Type",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kPwLabel,
         L"This plugin sets the 'test run type' (or 'kind of measurement') for all normal test runs als well as for "
         L"special test procedures.",
         WS_VISIBLE, 7, 7, 236, 20},
        {WC_STATIC, kPwLabel, L"Default type of test runs:", WS_VISIBLE, 7, 33, 100, 10},
        {WC_COMBOBOX, KindW::IdDefault, L"", kPwDropList, 110, 31, 133, 80},
        {WC_STATIC, kPwLabel, L"Test run types for special test procedures:", WS_VISIBLE, 7, 51, 200, 10},
        {WC_LISTVIEW, KindW::IdList, L"", kPwReport, 7, 63, 236, 108},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kPwTab, 7, 179, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Cancel", kPwTab, 61, 179, 50, 14},
        {WC_BUTTON, KindW::IdApply, L"Apply", kPwTab, 115, 179, 50, 14},
        {WC_BUTTON, KindW::IdHelp, L"Help...", kPwTab, 193, 179, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_testKindTemplate(KindW::kTemplateId, kTestKindTemplate);

using SevW = CSeverityTestKindWnd;
// The buttons end at 213 + 50 = 263, which keeps the margin of 7 to the width of 270. The upper
// part is filled once on opening, the fields under "Letzte Messung:" by each Refresh.
const DialogTemplate kSeverityKindTemplate{
    kPwWindow,
    0,
    0,
    0,
    270,
    210,
    L"Art der Messung setzen",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kPwLabel,
         L"Dieses Plugin setzt die \"Art der Messung\" in Abh\u00e4ngigkeit von der erreichten Fehlerschwere "
         L"(\"Severity\", Fehlergruppe).",
         WS_VISIBLE, 7, 7, 256, 20},
        {WC_STATIC, kPwLabel, L"Severity-Schwelle:", WS_VISIBLE, 7, 33, 80, 10},
        {WC_COMBOBOX, SevW::IdThreshold, L"", kPwDropList, 90, 31, 173, 80},
        {WC_STATIC, kPwLabel, L"Systemfehler-Severity:", WS_VISIBLE, 7, 49, 80, 10},
        {WC_COMBOBOX, SevW::IdSystemError, L"", kPwDropList, 90, 47, 173, 80},
        {WC_LISTVIEW, SevW::IdList, L"", kPwReport, 7, 65, 256, 80},
        {WC_BUTTON, kPwLabel, L"Letzte Messung:", kPwGroup, 7, 149, 256, 30},
        {WC_EDIT, SevW::IdLastSeverity, L"", kPwReadOnly, 13, 161, 110, 12},
        {WC_STATIC, kPwLabel, L"-->", WS_VISIBLE, 127, 163, 16, 10},
        {WC_EDIT, SevW::IdLastKind, L"", kPwReadOnly, 145, 161, 112, 12},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kPwTab, 105, 189, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Abbruch", kPwTab, 159, 189, 50, 14},
        {WC_BUTTON, SevW::IdApply, L"Anwenden", kPwTab, 213, 189, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_severityKindTemplate(SevW::kTemplateId, kSeverityKindTemplate);

using ManW = CManualErrorCodeWnd;
// "Send" is the default button, so Enter in the code field sends the code. There is no IDOK
// button; the window is left through IDCANCEL.
const DialogTemplate kManualErrorTemplate{
    kPwWindow,
    0,
    0,
    0,
    170,
    50,
    L"Error code",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kPwLabel, L"Code", WS_VISIBLE, 7, 9, 24, 10},
        {WC_EDIT, ManW::IdCode, L"", kPwEdit, 33, 7, 130, 12},
        {WC_BUTTON, ManW::IdSend, L"Send", BS_DEFPUSHBUTTON | kPwTab, 59, 29, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Close", kPwTab, 113, 29, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_manualErrorTemplate(ManW::kTemplateId, kManualErrorTemplate);

using pluvetui::Check;
using pluvetui::Checked;
using pluvetui::Enable;
using pluvetui::Number;
using pluvetui::Text;

// WM_COMMAND carries the control's id in the low word and the notification in the high word. Both
// are compared, because a control also reports other events, such as a focus change, under the
// same id.
bool PwClicked(WPARAM wParam, int id) { return LOWORD(wParam) == id && HIWORD(wParam) == BN_CLICKED; }

// Test kinds with their names, as the windows offer them.
std::map<int, CString> PwKinds(std::initializer_list<int> kinds) {
    // The map sorts by kind and ignores a kind given twice, so the windows offer the names in
    // ascending order of kind, whatever the order of the arguments.
    std::map<int, CString> names;
    for (int kind : kinds)
        names.emplace(kind, pluvet::TestKindName(kind));
    return names;
}

}  // namespace

// Tries the known classes one after the other, and the first that fits decides; a class derived
// from one of them gets the same window. The window refers to the module instead of owning it, so
// it has to be destroyed before the module.
std::unique_ptr<CDialectWnd> MakePluginWindow(CModule& module) {
    if (auto* manual = dynamic_cast<CManualErrorCode*>(&module))
        return std::make_unique<CManualErrorCodeWnd>(*manual);
    if (auto* shift = dynamic_cast<CCommandCenterPluginSgwEgw*>(&module))
        return std::make_unique<CSgwEgwPluginWnd>(*shift);
    if (auto* serial = dynamic_cast<CCommandCenterPluginAutoSerial*>(&module))
        return std::make_unique<CAutoSerialWnd>(*serial);
    if (auto* retype = dynamic_cast<CVyrDecoderPluginRetype*>(&module))
        return std::make_unique<CRetypeWnd>(*retype);
    if (auto* kinds = dynamic_cast<CCommandCenterPluginTestKindSelector*>(&module))
        return std::make_unique<CTestKindWnd>(*kinds);
    if (auto* severity = dynamic_cast<CCommandCenterPluginSeverityTestKind*>(&module))
        return std::make_unique<CSeverityTestKindWnd>(*severity);
    return nullptr;
}

// ---- the last gear shift ----

CSgwEgwPluginWnd::CSgwEgwPluginWnd(CCommandCenterPluginSgwEgw& plugin)
    : CPluginWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

// The base class comes first, then the controls are filled. The check box is set here and not in
// Refresh, so a new gear shift shown while the window is open leaves an unconfirmed tick alone.
BOOL CSgwEgwPluginWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    Check(*this, IdSeparate, m_plugin.SeparateResults() != 0);
    Refresh();
    return TRUE;
}

void CSgwEgwPluginWnd::Refresh() {
    // The window object lives on after its window is closed, so a refresh can arrive when there
    // are no controls to write to.
    if (!IsWindow())
        return;
    auto const& last = m_plugin.Last();
    SetDlgItemText(IdOutName, last.outName);
    SetDlgItemText(IdOutParameter, last.outParameter);
    SetDlgItemText(IdInName, last.inName);
    SetDlgItemText(IdInParameter, last.inParameter);
}

void CSgwEgwPluginWnd::OnOK() {
    // The tick reaches the plug-in here and nowhere else; "Cancel" leaves the old value. The
    // setting is a number, hence 1 or 0.
    m_plugin.SetSeparateResults(Checked(*this, IdSeparate) ? 1 : 0);
    Close();
}

// ---- automatic serial number ----

CAutoSerialWnd::CAutoSerialWnd(CCommandCenterPluginAutoSerial& plugin)
    : CPluginWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

// Fills the option controls once; Refresh then adds the examples, which are built from the
// plug-in's options and not from the controls.
BOOL CAutoSerialWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    auto const& options = m_plugin.Options();
    Check(*this, IdGenerate, options.generateAtInsert != 0);
    Check(*this, IdExtend, options.extendReceived != 0);
    Check(*this, IdWithPrefix, options.withPrefix != 0);
    SetDlgItemText(IdPrefix, options.prefix);
    // Format 0 is date and time, 2 is the counter, and any other value, not only 1, falls to the
    // variant with seconds.
    int const format = options.format == 0 ? IdDateTime : options.format == 2 ? IdCounter : IdSeconds;
    // Clears all ids from IdDateTime to IdCounter and sets the chosen one, so the three radio
    // buttons need consecutive ids with nothing else between them.
    CheckRadioButton(IdDateTime, IdCounter, format);
    SetDlgItemInt(IdDigits, static_cast<UINT>(options.counterDigits), TRUE);
    // The arrows move between 2 and 6 digits; the lower end is the same minimum that "Apply" and
    // "OK" enforce on typed values.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdDigitsSpin)))
        spin->SetRange32(2, 6);
    Enable(*this, IdPrefix, options.withPrefix != 0);
    Refresh();
    return TRUE;
}

// Builds one example for each of the three formats, whichever is selected, so that they can be
// compared. As the plug-in's options feed them, a changed field shows up only after TakeValues.
void CAutoSerialWnd::Refresh() {
    if (!IsWindow())
        return;
    SetDlgItemText(IdExample0, m_plugin.BuildSerial(nullptr, 0));
    SetDlgItemText(IdExample1, m_plugin.BuildSerial(nullptr, 1));
    SetDlgItemText(IdExample2, m_plugin.BuildSerial(nullptr, 2));
}

// Copies all controls into the plug-in's options. The prefix text is read even while its field is
// greyed, so switching the prefix off does not lose it.
void CAutoSerialWnd::TakeValues() {
    auto& options = m_plugin.Options();
    options.generateAtInsert = Checked(*this, IdGenerate) ? 1 : 0;
    options.extendReceived = Checked(*this, IdExtend) ? 1 : 0;
    options.withPrefix = Checked(*this, IdWithPrefix) ? 1 : 0;
    options.prefix = Text(*this, IdPrefix);
    // Returns 0 when no button of the group is set; the format then stays as it was. Otherwise the
    // distance from the first id is the format: IdCounter - IdDateTime = 2, which matches the
    // mapping in OnInitDialog as long as the ids are consecutive.
    int const format = GetCheckedRadioButton(IdDateTime, IdCounter);
    if (format != 0)
        options.format = format - IdDateTime;
    options.counterDigits = Number(*this, IdDigits);
}

BOOL CAutoSerialWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The examples depend on the options, so the values are taken first and the examples rebuilt
    // last. This takes over every field of the window, not just the tick.
    if (PwClicked(wParam, IdWithPrefix)) {
        TakeValues();
        Enable(*this, IdPrefix, m_plugin.Options().withPrefix != 0);
        Refresh();
        return TRUE;
    }
    // Acts on the plug-in's counter at once, without "Apply", and does not read the other fields,
    // so pending edits stay pending.
    if (PwClicked(wParam, IdResetCounter)) {
        m_plugin.SetCounter(1);
        Refresh();
        return TRUE;
    }
    if (PwClicked(wParam, IdApply)) {
        TakeValues();
        // An entry of 1, for example, becomes 2. The window stays open, so the field is corrected
        // too, and this happens before Refresh so that the examples are built with the corrected
        // number.
        if (m_plugin.Options().counterDigits < 2) {
            m_plugin.Options().counterDigits = 2;
            SetDlgItemInt(IdDigits, 2, TRUE);
        }
        Refresh();
        return TRUE;
    }
    // Everything else goes to the base class, including "OK" and "Cancel", which reach OnOK and
    // OnCancel that way.
    return CPluginWnd::OnCommand(wParam, lParam);
}

void CAutoSerialWnd::OnOK() {
    TakeValues();
    // The same minimum as for "Apply", but the field needs no correction because the window
    // closes.
    if (m_plugin.Options().counterDigits < 2)
        m_plugin.Options().counterDigits = 2;
    Close();
}

// ---- retype ----

CRetypeWnd::CRetypeWnd(CVyrDecoderPluginRetype& dialect) : CPluginWnd(PluvetUiDLL, kTemplateId), m_dialect(dialect) {}

// Refresh fills every control of this window, so there is nothing else to set up here.
BOOL CRetypeWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    Refresh();
    return TRUE;
}

// Shows the table, the current types, the last reply and the stored settings anew. Option entries
// that were not yet applied are overwritten by the stored ones.
void CRetypeWnd::Refresh() {
    if (!IsWindow())
        return;
    auto* table = static_cast<CListBox*>(GetDlgItem(IdTable));
    CQtParamInstance& instance = m_dialect.Instance();
    if (table != nullptr) {
        table->ResetContent();
        auto const& retype = instance.RetypeDefinition();
        // Three cases need different texts: no type loaded yet, a type without retype entries, and
        // a type with entries. The first is tested before the emptiness of the table, since an
        // empty table says nothing while no type is loaded.
        if (!instance.Initialized()) {
            table->AddString(L"(noch kein Typ geladen)");
        } else if (retype.empty()) {
            for (wchar_t const* line : {L"Die Retype-Tabelle", L"in der Datenbank", L"enth\u00e4lt keine Eintr\u00e4ge",
                                        L"f\u00fcr den aktuellen Typ."})
                table->AddString(line);
        } else {
            for (auto const& [key, entry] : retype) {
                // The first part of the key is the id of the target type. The name can be null, so
                // the formatting below puts an empty text in its place.
                wchar_t const* name = instance.TypeAliasName(key.part[0]);
                CString line;
                // With ids switched on, type 7 named "A1" and a highest severity of 3 gives "Typ
                // A1 [7] bis Severity 3", otherwise "Typ A1 bis Severity 3". The casts to int are
                // needed because Format takes variable arguments and %d reads exactly an int.
                if (CQtParamInstance::ShowIdsInDialogs())
                    line.Format(L"Typ %s [%d] bis Severity %d", name != nullptr ? name : L"", key.part[0],
                                static_cast<int>(entry.Ref));
                else
                    line.Format(L"Typ %s bis Severity %d", name != nullptr ? name : L"", static_cast<int>(entry.Ref));
                table->AddString(line);
            }
        }
    }
    SetDlgItemText(IdBaseType, McGetBaseType());
    SetDlgItemText(IdType, McGetType());
    SetDlgItemText(IdReply, m_dialect.LastReply());
    // The settings are read through the class and not through m_dialect, so they are the stored
    // ones and not a copy kept in this dialect object.
    CVyrDecoderPluginRetype::Settings const settings = CVyrDecoderPluginRetype::ReadSettings();
    Check(*this, IdDismiss, settings.dismissErrors);
    Check(*this, IdOldArchive, settings.writeOldArchive);
    SetDlgItemText(IdResultText, settings.longResultName);
    SetDlgItemText(IdInfoName, settings.infoName);
    Check(*this, IdChangeSerial, settings.changeSerial);
    SetDlgItemInt(IdPosition, static_cast<UINT>(settings.serialPosition), TRUE);
    // Has to follow the setting of the IdChangeSerial box above, because it takes its state from
    // that box.
    EnablePosition();
}

// The position field and its texts mean something only when the serial number is to be changed.
// The box itself is asked, not the stored settings, so this also works before "Anwenden".
void CRetypeWnd::EnablePosition() {
    bool const on = Checked(*this, IdChangeSerial);
    for (int id : {IdPositionLabel, IdPosition, IdCountsFrom, IdOverwrite})
        Enable(*this, id, on);
}

// Fills a fresh Settings object from the controls and writes it as a whole. A setting without a
// line here would be written with its default, so a new one needs a line both here and in Refresh.
void CRetypeWnd::TakeAndWrite() {
    CVyrDecoderPluginRetype::Settings settings;
    settings.dismissErrors = Checked(*this, IdDismiss);
    settings.writeOldArchive = Checked(*this, IdOldArchive);
    settings.longResultName = Text(*this, IdResultText);
    settings.infoName = Text(*this, IdInfoName);
    settings.changeSerial = Checked(*this, IdChangeSerial);
    // Read even when the serial number is not to be changed, so the position is still there when
    // the box is ticked again.
    settings.serialPosition = Number(*this, IdPosition);
    CVyrDecoderPluginRetype::WriteSettings(settings);
}

BOOL CRetypeWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only greys or frees the position controls; nothing is stored until "Anwenden" or "OK".
    if (PwClicked(wParam, IdChangeSerial)) {
        EnablePosition();
        return TRUE;
    }
    if (PwClicked(wParam, IdApply)) {
        TakeAndWrite();
        return TRUE;
    }
    // Reads everything again and so drops entries that were not applied.
    if (PwClicked(wParam, IdRefresh)) {
        Refresh();
        return TRUE;
    }
    return CPluginWnd::OnCommand(wParam, lParam);
}

void CRetypeWnd::OnOK() {
    TakeAndWrite();
    Close();
}

// ---- test kinds by command text ----

CTestKindWnd::CTestKindWnd(CCommandCenterPluginTestKindSelector& plugin)
    : CPluginWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin), m_kinds(PwKinds({0, 1, 2, 3, 4, 5})) {}

BOOL CTestKindWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // Ties m_list to the list control made from the template. The column and row calls below go to
    // that control, so this must come first.
    m_list.SubclassDlgItem(IdList, this);
    // The first column holds the text that is compared, and the operation mode says what it is.
    // Modes 1, 2 and 3 have their own heading string; 0 and any other value use string 101. The
    // help text in OnCommand names the modes.
    unsigned int const heading = m_plugin.OperationMode() == 1   ? 38
                                 : m_plugin.OperationMode() == 2 ? 39
                                 : m_plugin.OperationMode() == 3 ? 41
                                                                 : 101;
    m_list.InsertColumn(0, PluvetLoadString(heading), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, PluvetLoadString(18), LVCFMT_LEFT, 100);
    Refresh();
    return TRUE;
}

// Rebuilds the default box and all rows from the plug-in, so choices not yet applied are replaced.
void CTestKindWnd::Refresh() {
    if (!IsWindow())
        return;
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(IdDefault))) {
        box->ResetContent();
        // If the plug-in's default kind is not among the offered ones, the first entry is shown as
        // selected, and "Apply" would then hand over that one.
        int selection = 0;
        for (auto const& [kind, name] : m_kinds) {
            int const index = box->AddString(name);
            // The kind travels with the entry as item data, so Apply does not depend on the
            // position in the box being equal to the kind.
            box->SetItemData(index, static_cast<DWORD_PTR>(kind));
            if (kind == m_plugin.DefaultKind())
                selection = index;
        }
        box->SetCurSel(selection);
    }
    m_list.DeleteAllItems();
    for (auto const& [text, kind] : m_plugin.Associations()) {
        int const row = m_list.InsertItem(m_list.GetItemCount(), text);
        // The cell gets a pointer to m_kinds, not a list of its own, so the map has to stay in
        // place as long as the rows do; as a member of the window it does.
        m_list.SetComboBox(row, 1, &m_kinds, kind, 1);
    }
    // Comes after the rows are filled, so that the widths follow their contents.
    m_list.AutosizeColumnWidth();
}

void CTestKindWnd::Apply() {
    // Without a selection the plug-in receives -1 as default kind, which is none of the offered
    // kinds.
    int defaultKind = -1;
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(IdDefault)); box != nullptr && box->GetCurSel() >= 0)
        defaultKind = static_cast<int>(box->GetItemData(box->GetCurSel()));
    std::vector<CCommandCenterPluginTestKindSelector::Association> rows;
    // Collects text and chosen kind of each row in the order of the list and hands them over
    // together with the default kind in a single call.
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
        // The name is inserted twice: for a plug-in called "X" the user is told to search for
        // "X-Associations" and "X-OpMode". GetString is needed because variable arguments take a
        // character pointer, not a CString.
        help.Format(L"List rows are stored in Application.sea; search for \u201c%s-Associations\u201d.\n"
                    L"Operation mode is also set in Application.sea; search for \u201c%s-OpMode\u201d.\n"
                    L"Available modes: 0 = test procedure, 1 = serial number, 2 = type name, 3 = ext.error codes.",
                    m_plugin.Name().GetString(), m_plugin.Name().GetString());
        AfxMessageBox(help, MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    return CPluginWnd::OnCommand(wParam, lParam);
}

void CTestKindWnd::OnOK() {
    Apply();
    Close();
}

// ---- test kinds by severity ----

CSeverityTestKindWnd::CSeverityTestKindWnd(CCommandCenterPluginSeverityTestKind& plugin)
    : CPluginWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin), m_kinds(PwKinds({0, 1, 2, 3, 4, 12, 13})) {}

// COLORREF holds blue, green and red from the high byte to the low one, the reverse of the usual
// web notation. 0x64FFFF is therefore red 255, green 255, blue 100, a light yellow, and 0xFFFF64 a
// light cyan. Kinds without a case are white.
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
    // Pairs a box with the value it has to show, so one loop fills both severity boxes from the
    // same groups.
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
        // -1 is "no selection" for SetCurSel and remains if no group has the current value.
        int selection = -1;
        for (auto const& [key, group] : groups) {
            CString text;
            text.Format(L"%d: %s", key.part[0], group.SeverityName);
            int const index = box->AddString(text);
            // The item data is the severity number from the group's key; Apply reads this and not
            // the position or the text.
            box->SetItemData(index, static_cast<DWORD_PTR>(key.part[0]));
            if (key.part[0] == choice.value)
                selection = index;
        }
        // A value that names no group selects nothing; "Apply" then keeps it.
        box->SetCurSel(selection);
        // Without any groups the box gets one entry for the current value, "Severity 3" for a
        // threshold of 3, and selects it. Apply then writes the same number back.
        if (groups.empty()) {
            CString text;
            text.Format(L"Severity %d", choice.value);
            box->SetItemData(box->AddString(text), static_cast<DWORD_PTR>(choice.value));
            box->SetCurSel(0);
        }
    }
    m_list.SubclassDlgItem(IdList, this);
    m_list.InsertColumn(0, PluvetLoadString(105), LVCFMT_LEFT, 65);
    m_list.InsertColumn(1, PluvetLoadString(18), LVCFMT_LEFT, 35);
    // The position in this array is the category number that KindOf and Kinds() use, so the texts
    // must not be reordered on their own.
    static wchar_t const* const rows[] = {L"Severity 0 (i.O.)", L"Severity aller Fehler < Schwelle",
                                          L"Severity aller Fehler \u2265 Schwelle",
                                          L"Severities der Fehler < und \u2265 Schwelle"};
    for (int category = 0; category < 4; ++category) {
        int const row = m_list.InsertItem(category, rows[category]);
        m_list.SetComboBox(row, 1, &m_kinds, m_plugin.KindOf(category), 1);
        // The first colours are set by hand, because the callback that recolours a row is
        // installed only after the loop.
        Recolour(row);
    }
    // Column 1 holds the kind, so changes in other columns are ignored. The callback captures
    // this, which is possible because the list is a member and does not outlive the window object.
    m_list.m_StateCallback = [this](int row, int column) {
        if (column == 1)
            Recolour(row);
    };
    m_list.AutosizeColumnWidth();
    Refresh();
    return TRUE;
}

// Takes the kind from the cell, not from the plug-in, so the colour follows a choice before it is
// applied.
void CSeverityTestKindWnd::Recolour(int row) {
    m_list.SetItemColors(row, 1, 0, KindColour(m_list.GetComboCurSel(row, 1)), 0xFFFFFF);
}

// Touches only the result of the last measurement. The boxes and the kinds are left out, so a
// measurement that ends while the user is editing does not undo the choices.
void CSeverityTestKindWnd::Refresh() {
    if (!IsWindow())
        return;
    SetDlgItemText(IdLastSeverity, m_plugin.LastSeverityText());
    SetDlgItemText(IdLastKind, m_plugin.LastKindText());
}

void CSeverityTestKindWnd::Apply() {
    // Row and category are the same number, and the limit of 4 matches the four rows that
    // OnInitDialog creates.
    for (int row = 0; row < m_list.GetItemCount() && row < 4; ++row)
        m_plugin.Kinds()[row] = m_list.GetComboCurSel(row, 1);
    // GetCurSel is -1 when nothing is selected; the plug-in then keeps its threshold. The system
    // error severity below is treated the same way.
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(IdThreshold)); box != nullptr && box->GetCurSel() >= 0)
        m_plugin.SetThreshold(static_cast<int>(box->GetItemData(box->GetCurSel())));
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(IdSystemError)); box != nullptr && box->GetCurSel() >= 0)
        m_plugin.SetSystemErrorSeverity(static_cast<int>(box->GetItemData(box->GetCurSel())));
    // Comes last, so that the values written are the ones just set above.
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

// ---- manual error code ----

CManualErrorCodeWnd::CManualErrorCodeWnd(CManualErrorCode& module)
    : CPluginWnd(PluvetUiDLL, kTemplateId), m_module(module) {}

// The flag is set for exactly as long as the modal loop runs, and OnCancel uses it to choose the
// way of closing.
INT_PTR CManualErrorCodeWnd::DoModal() {
    m_modal = true;
    INT_PTR const result = CPluginWnd::DoModal();
    m_modal = false;
    return result;
}

BOOL CManualErrorCodeWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_module.UserIfName());
    // Shows the code that OnCancel stored when the window was last closed, so a half-typed code is
    // not lost.
    SetDlgItemText(IdCode, m_module.Code());
    return TRUE;
}

// The window stays open; the code goes unchecked.
BOOL CManualErrorCodeWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (PwClicked(wParam, IdSend)) {
        m_module.Send(Text(*this, IdCode));
        return TRUE;
    }
    return CPluginWnd::OnCommand(wParam, lParam);
}

// Keeps the typed text in the module even though the window is being cancelled. A modal window has
// to leave through EndDialog, which ends the loop in DoModal and gives it the result; a modeless
// one has no such loop and is closed directly.
void CManualErrorCodeWnd::OnCancel() {
    m_module.SetCode(Text(*this, IdCode));
    if (m_modal)
        EndDialog(IDCANCEL);
    else
        Close();
}
