/*
 * Lists the signals of a DBC description with their ties to application signals, lets the user
 * edit them, and hands them back to the DbcXmlController on OK. The constructor parses the
 * controller's current content, OnInitDialog builds the controls, and Fill writes the rows from
 * m_description; from then on the rows themselves hold the edited ties. read_file swaps in another
 * description and carries the rows' ties across by signal name without setting anything in the
 * controller. accept checks the rows first, then the file, and writes the ties last, so a refusal
 * leaves the dialog open.
 */
#include "can-libraries/components/ui/DbcSettingsDlg.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/ui/CanComponentsUiLibrary.h"

#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <climits>
#include <cwchar>

namespace {

using namespace Brenlo::ZorCanLib;

constexpr DWORD kChild = WS_TABSTOP | WS_VISIBLE;
constexpr int kNoAppSignal = -1;

const DialogTemplate kSettingsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    320,
    190,
    MAKEINTRESOURCEW(53800),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, CDbcSettingsDlg::IdFileLabel, MAKEINTRESOURCEW(53801), WS_VISIBLE, 7, 9, 60, 8},
        {WC_EDIT, CDbcSettingsDlg::IdFile, L"", ES_AUTOHSCROLL | WS_BORDER | kChild, 70, 7, 189, 14},
        {WC_BUTTON, CDbcSettingsDlg::IdRead, MAKEINTRESOURCEW(53802), kChild, 263, 7, 50, 14},
        {WC_LISTVIEW, CDbcSettingsDlg::IdSignals, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | kChild, 7, 27, 306,
         136},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(53803), kChild, 7, 169, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(53804), BS_DEFPUSHBUTTON | kChild, 263, 169, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_settingsTemplate(CDbcSettingsDlg::kTemplateId, kSettingsTemplate);

void Refuse(std::wstring const& text) { Brenlo::Project::UiMessage::Raise(text, DecoderSettings::kErrorStyle); }

// A decimal whole number of int range, nothing else on the line.
bool WholeNumber(CString const& text, int& value) {
    std::wstring const s(text.GetString());
    if (s.empty())
        return false;
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    long long const v = std::wcstoll(s.c_str(), &end, 10);
    // "7" passes. "1x" stops with end at the x and is refused, and 2147483648 fits a long long but
    // exceeds INT_MAX. On refusal value keeps what it held, which read_file relies on.
    if (errno != 0 || end == s.c_str() || *end != L'\0' || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

// The signals a decoder is given: in a multiplexed message only those under a switch value.
template <class Fn>
void ForEachTiedSignal(DbcXml::DbcDescription const& description, Fn fn) {
    for (DbcXml::DbcMessage const& message : description.messages) {
        // With a switch, signals whose muxNr is negative are left out, the switch among them;
        // without one, all signals of the message are passed on.
        bool const multiplexed = message.Switch() != nullptr;
        for (DbcXml::DbcSignal const& signal : message.signals)
            if (!multiplexed || signal.muxNr >= 0)
                fn(message, signal);
    }
}

}  // namespace

CDbcSettingsDlg::CDbcSettingsDlg(DecoderSettings::DbcXmlController& controller)
    : CDialog3d(CanComponentsUiDLL, kTemplateId), m_controller(controller) {
    SetDialogTitle(
        platform::FormatLibraryString(CanComponentsUiDLL.hResource, 53830, {controller.InstanceName().c_str()}));
    DbcXml::DbcError error;
    // The controller accepted its description once; one it cannot read lists nothing.
    if (!DbcXml::ParseDbc(platform::WideToUtf8(controller.GetDbcXmlContent()), m_description, error))
        m_description = {};
    // emplace keeps an entry that is already there, so "---" stays the text for -1 and, of two
    // application signals with one id, the first is shown.
    m_appSignals.emplace(kNoAppSignal, L"---");
    for (DecoderSettings::AppSignal const& app : controller.ApplicationSignals())
        m_appSignals.emplace(app.Id, CString(app.Name.c_str()));
}

CDbcSettingsDlg::~CDbcSettingsDlg() {
    // The window goes here because m_file and m_signals, which are attached to its child controls,
    // are destroyed right after this body.
    if (IsWindow())
        DestroyWindow();
}

BOOL CDbcSettingsDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_file.SubclassDlgItem(IdFile, this);
    m_file.EnableFileBrowseButton(L"dbc", platform::LoadLibraryString(CanComponentsUiDLL.hResource, 53831));
    m_file.SetWindowText(m_controller.GetFileName().c_str());
    m_signals.SubclassDlgItem(IdSignals, this);
    // Title ids and widths of the columns.
    struct Col {
        UINT title;
        int width;
    } const columns[] = {{53832, 100}, {53833, 90}, {53834, 45}, {53835, 130}, {53836, 55}, {53837, 50}};
    int index = 0;
    for (Col const& column : columns)
        m_signals.InsertColumn(index++, platform::LoadLibraryString(CanComponentsUiDLL.hResource, column.title),
                               LVCFMT_LEFT, column.width);
    m_signals.SetFullRowSelect();
    // No kept ties yet, so each row takes its tie from the controller. The columns must already
    // exist, since Fill writes into them.
    Fill({});
    D3dLayoutChild(IdFileLabel, CEdges::TOP_LEFT());
    // The file field is held on both sides and widens with the dialog, the list grows in both
    // directions, and the buttons keep to their corners.
    D3dLayoutChild(IdFile, CEdges::TOP_LEFT() | CEdges::RIGHT());
    D3dLayoutChild(IdRead, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdSignals, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CDbcSettingsDlg::Fill(Ties const& kept) {
    m_signals.DeleteAllItems();
    ForEachTiedSignal(m_description, [&](DbcXml::DbcMessage const& message, DbcXml::DbcSignal const& signal) {
        // A tie kept from the rows comes before the controller's, so edits not yet confirmed
        // survive reading another file; signals new to the list fall back to TieOf.
        auto const k = kept.find(signal.name);
        DecoderSettings::Tie const tie = k != kept.end() ? k->second : m_controller.TieOf(signal.name);
        // A tie to a signal the host does not offer now stays, shown by its id.
        if (m_appSignals.count(tie.appSignalId) == 0) {
            // With only 10 and 20 offered, a tie to 30 adds the entry "30", so the combo box below
            // has an item for its selection and accept reads 30 back unchanged.
            CString id;
            id.Format(L"%d", tie.appSignalId);
            m_appSignals.emplace(tie.appSignalId, id);
        }
        int const row = m_signals.InsertItem(m_signals.GetItemCount(), signal.name.c_str());
        m_signals.SetItemText(row, ColumnMessage, message.name.c_str());
        m_signals.SetItemText(row, ColumnUnit, signal.unit.c_str());
        m_signals.SetComboBox(row, ColumnAppSignal, &m_appSignals, tie.appSignalId, kNoAppSignal);
        m_signals.SetItemText(row, ColumnDataId, tie.dataId);
        m_signals.SetEdit(row, ColumnDataId, true);
        m_signals.SetCheckbox(row, ColumnActive, tie.active ? 1 : 0);
    });
}

bool CDbcSettingsDlg::RowTies(Ties& ties) {
    for (int row = 0; row < m_signals.GetItemCount(); ++row) {
        std::wstring const name(m_signals.GetItemText(row, ColumnSignal).GetString());
        CString const dataText = m_signals.GetItemText(row, ColumnDataId);
        DecoderSettings::Tie tie;
        // The first bad data id ends the walk with one message; the ties gathered so far are
        // dropped by accept.
        if (!WholeNumber(dataText, tie.dataId)) {
            Refuse(
                platform::FormatLibraryString(CanComponentsUiDLL.hResource, 53838, {name.c_str(), dataText.GetString()})
                    .GetString());
            return false;
        }
        tie.appSignalId = m_signals.GetComboCurSel(row, ColumnAppSignal);
        tie.active = m_signals.GetCheckbox(row, ColumnActive) == 1;
        // The key is the signal name alone, so of two rows with the same name the lower one
        // decides.
        ties[name] = tie;
    }
    return true;
}

bool CDbcSettingsDlg::read_file() {
    CString file;
    m_file.GetWindowText(file);
    DbcXml::DbcDescription description;
    // The file is read into a local, so a failure leaves the list, m_description and m_readFile as
    // they were.
    if (!DecoderSettings::ReadDescriptionFile(file.GetString(), description))
        return false;
    // The rows' ties stay with their signal names, whatever their data ids say.
    Ties kept;
    for (int row = 0; row < m_signals.GetItemCount(); ++row) {
        DecoderSettings::Tie tie;
        // The result is ignored on purpose of the rule above: text that is no whole number leaves
        // dataId as constructed, and the row's other two values are still kept.
        WholeNumber(m_signals.GetItemText(row, ColumnDataId), tie.dataId);
        tie.appSignalId = m_signals.GetComboCurSel(row, ColumnAppSignal);
        tie.active = m_signals.GetCheckbox(row, ColumnActive) == 1;
        kept[m_signals.GetItemText(row, ColumnSignal).GetString()] = tie;
    }
    m_description = std::move(description);
    m_readFile = file.GetString();
    // Must come after the rows were gathered, as Fill deletes them, and after m_description was
    // replaced, as Fill lists from it.
    Fill(kept);
    return true;
}

bool CDbcSettingsDlg::accept() {
    Ties ties;
    // Checked before the controller is touched, so a bad data id leaves both its file and its ties
    // alone.
    if (!RowTies(ties))
        return false;
    CString file;
    m_file.GetWindowText(file);
    std::wstring const chosen(file.GetString());
    // The file is taken when the path differs from the controller's, or when the same path was
    // read again here and its content may be new. An untouched path skips this, so a controller
    // without a file name can still have its ties changed.
    if (chosen != m_controller.GetFileName() || (!chosen.empty() && chosen == m_readFile)) {
        // Reached only when the controller has a file name and the field was cleared.
        if (chosen.empty()) {
            Refuse(platform::LoadLibraryString(CanComponentsUiDLL.hResource, 53839).GetString());
            return false;
        }
        if (!m_controller.SetFileName(chosen))
            return false;
    }
    // Set only once the file was accepted, so a refused file changes no tie.
    for (auto const& [name, tie] : ties)
        m_controller.SetTie(name, tie);
    return true;
}

BOOL CDbcSettingsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdRead) {
        read_file();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CDbcSettingsDlg::OnOK() {
    if (accept())
        EndDialog(IDOK);
}
