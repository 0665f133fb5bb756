/*
 * Shows what a resampling container receives and how it is set, in two lists and a group of option
 * controls. Refill writes lists and options from the container; it runs on opening and when a
 * kRefresh message arrives, which RequestRefresh posts. Option edits return through Apply, which
 * checks the two typed numbers before it hands anything over, while a rotor picked in the lower
 * list goes to the container at once through RotorChosen. m_choices ties that path together:
 * FillRotors offers the texts it holds, and RotorChosen turns the picked text back into an id.
 */
#include "speed-and-resampling/ui/ResampContainerDlg.h"

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <climits>
#include <cmath>
#include <cwchar>

namespace {

using R = CResampContainerDlg;
constexpr UINT kResampLabel = 0xFFFF;
constexpr DWORD kResampEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kResampButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kResampList = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

// WS_THICKFRAME lets the user resize the window, and OnInitDialog says how the controls follow.
// The text given to IdMaxRatio is only a start value that Refill overwrites. There is no cancel
// button; closing by the caption leads to OnCancel.
const DialogTemplate kResampContainerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    330,
    MAKEINTRESOURCEW(43094),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, R::IdInfo, MAKEINTRESOURCEW(43095), WS_VISIBLE, 7, 7, 286, 10},
        {WC_STATIC, R::IdModeLabel, MAKEINTRESOURCEW(43096), WS_VISIBLE, 7, 21, 80, 10},
        {WC_EDIT, R::IdMode, L"", kResampEdit | ES_READONLY, 150, 19, 143, 12},
        {WC_STATIC, R::IdStreamLabel, MAKEINTRESOURCEW(43097), WS_VISIBLE, 7, 36, 286, 10},
        {WC_LISTVIEW, R::IdStream, L"", kResampList, 7, 48, 286, 90},
        {WC_BUTTON, R::IdOptions, MAKEINTRESOURCEW(43098), BS_GROUPBOX | WS_VISIBLE, 7, 142, 286, 98},
        {WC_STATIC, R::IdMinSpeedLabel, MAKEINTRESOURCEW(43099), WS_VISIBLE, 14, 154, 200, 18},
        {WC_EDIT, R::IdMinSpeed, L"", kResampEdit, 220, 154, 66, 12},
        {WC_BUTTON, R::IdExtreme, MAKEINTRESOURCEW(43100), BS_AUTOCHECKBOX | kResampButton, 14, 174, 140, 10},
        {WC_EDIT, R::IdMaxRatio, MAKEINTRESOURCEW(43101), kResampEdit | ES_READONLY, 220, 172, 66, 12},
        {WC_BUTTON, R::IdUpsampling, MAKEINTRESOURCEW(43102), BS_AUTOCHECKBOX | kResampButton, 14, 188, 140, 10},
        {WC_STATIC, R::IdWarnLabel, MAKEINTRESOURCEW(43103), WS_VISIBLE, 14, 202, 200, 10},
        {WC_EDIT, R::IdWarn, L"", kResampEdit, 220, 200, 66, 12},
        {WC_BUTTON, R::IdRestart, MAKEINTRESOURCEW(43104), BS_AUTOCHECKBOX | kResampButton, 14, 214, 270, 10},
        {WC_BUTTON, R::IdDelay, MAKEINTRESOURCEW(43105), BS_AUTOCHECKBOX | kResampButton, 14, 226, 270, 10},
        {WC_STATIC, R::IdRotorLabel, MAKEINTRESOURCEW(43106), WS_VISIBLE, 7, 244, 286, 10},
        {WC_LISTVIEW, R::IdRotors, L"", kResampList, 7, 256, 286, 50},
        {WC_BUTTON, R::IdApply, MAKEINTRESOURCEW(43027), kResampButton, 7, 310, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kResampButton, 243, 310, 50, 14},
    }};
// Depends on kResampContainerTemplate being initialised first, so the order of the two definitions
// matters.
const platform::ui::DialogTemplateRegistration g_resampContainerTemplate(R::kTemplateId, kResampContainerTemplate);

// Backgrounds that set the added speed and control value rows apart from the channel rows, and
// mark a speed source that has a rotor chosen.
constexpr COLORREF kSpeedRow = RGB(200, 220, 200);
constexpr COLORREF kValueRow = RGB(200, 200, 220);
constexpr COLORREF kChosenRotor = RGB(210, 200, 255);

}  // namespace

CResampContainerDlg::CResampContainerDlg(CResampContainer& container)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_container(container) {
    SetDialogTitle(container.UserIfName());
}

CResampContainerDlg::~CResampContainerDlg() {
    // Both list members are attached to controls of this window, so it is destroyed while they
    // still exist.
    if (IsWindow())
        DestroyWindow();
}

void CResampContainerDlg::Display() {
    // On an open window only the option controls are written again, which replaces typed values
    // that were not applied. The lists wait for the next kRefresh.
    if (IsWindow()) {
        ShowOptions();
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

void CResampContainerDlg::RequestRefresh() {
    // Posting returns at once and lets Refill run on the window's own thread. Without a window
    // there is nothing to do, since opening one fills it anyway.
    if (HWND window = GetSafeHwnd())
        ::PostMessage(window, kRefresh, 0, 0);
}

void CResampContainerDlg::DoDataExchange(CDataExchange* pDX) {
    // Only the lists are attached. The options are read and written by hand in ShowOptions and
    // Apply, which lets Apply judge the typed text itself.
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdStream, m_stream);
    DDX_Control(pDX, IdRotors, m_rotors);
}

BOOL CResampContainerDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // Read once per opening, so a change of this setting shows after the window has been closed
    // and opened again.
    m_showIds = CQtParamInstance::ShowIdsInDialogs();
    D3dLayoutChild(IdInfo, CEdges::TOP() | CEdges::LEFT_RIGHT());
    D3dLayoutChild(IdStreamLabel, CEdges::TOP() | CEdges::LEFT_HALF());
    D3dLayoutChild(IdModeLabel, CEdges::TOP() | CEdges::LEFT_HALF());
    D3dLayoutChild(IdMode, CEdges::TOP() | CEdges::RIGHT_HALF());
    D3dLayoutChild(IdStream, CEdges::TOP() | CEdges::TOP_TWOTHIRD() | CEdges::LEFT_RIGHT());
    // The options move down by two thirds of the growth (factors in 1/10000).
    constexpr int kOptionsDown = 6666;
    // The four factors say how far the left, top, right and bottom edges follow the growth. Equal
    // top and bottom factors move a control without stretching it: 300 pixels more height push
    // these down by about 200, while their right edge follows the full width.
    for (int id : {static_cast<int>(IdOptions), static_cast<int>(IdMaxRatio), static_cast<int>(IdUpsampling),
                   static_cast<int>(IdRestart), static_cast<int>(IdDelay), static_cast<int>(IdRotorLabel)})
        D3dLayoutChild(id, CRect(0, kOptionsDown, 10000, kOptionsDown));
    // Labels take the left half of the extra width and the edits the right half, so the two do not
    // grow into each other.
    D3dLayoutChild(IdMinSpeedLabel, CRect(0, kOptionsDown, 5000, kOptionsDown));
    D3dLayoutChild(IdWarnLabel, CRect(0, kOptionsDown, 5000, kOptionsDown));
    D3dLayoutChild(IdMinSpeed, CRect(5000, kOptionsDown, 10000, kOptionsDown));
    D3dLayoutChild(IdWarn, CRect(5000, kOptionsDown, 10000, kOptionsDown));
    // Both side factors are 0, so this box keeps its width and only moves down.
    D3dLayoutChild(IdExtreme, CRect(0, kOptionsDown, 0, kOptionsDown));
    // The rotor list gets the last third of the extra height, which is what the growth of the
    // stream list leaves over.
    D3dLayoutChild(IdRotors, CEdges::BOTTOM_THIRD() | CEdges::BOTTOM() | CEdges::LEFT_RIGHT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_stream.SetFullRowSelect();
    m_stream.AddColumn(VarnockLoadString(varnock_text::AdMuxChannel), LVCFMT_LEFT, 50);
    m_stream.AddColumn(VarnockLoadString(varnock_text::Signal), LVCFMT_LEFT, 100);
    m_stream.AddColumn(VarnockLoadString(varnock_text::SensorGroup), LVCFMT_LEFT, 100);
    m_rotors.SetFullRowSelect();
    m_rotors.AddColumn(VarnockLoadString(varnock_text::SpeedSource), LVCFMT_LEFT, 160);
    m_rotors.AddColumn(VarnockLoadString(varnock_text::ReferenceRotor), LVCFMT_LEFT, 160);
    // Comes last because the rows set their cells by column, and the columns are added just above.
    Refill();
    return TRUE;
}

// With ids switched on, the name "Shaft" and the id 12 give "Shaft [12]"; otherwise the name is
// passed through.
CString CResampContainerDlg::Named(CString const& name, int id) const {
    if (!m_showIds)
        return name;
    CString text;
    text.Format(L"%s [%d]", name.GetString(), id);
    return text;
}

// Also puts the option controls back to the container's values, so a refresh replaces typed values
// that were not applied.
void CResampContainerDlg::Refill() {
    FillStream();
    FillRotors();
    CString ratio;
    // A largest ratio of 4 reads "(< 1:4)".
    ratio.Format(L"(< 1:%g)", static_cast<double>(m_container.Filter().MaxRatio()));
    SetDlgItemText(IdMaxRatio, ratio);
    ShowOptions();
}

void CResampContainerDlg::ShowOptions() {
    ResampContainerOptions const o = m_container.Options();
    CString text;
    text.Format(L"%g", static_cast<double>(o.minSpeedRpm));
    SetDlgItemText(IdMinSpeed, text);
    text.Format(L"%u", o.warnPercent);
    SetDlgItemText(IdWarn, text);
    // The switches are numbers, and just the value 1 ticks a box. Apply writes back 0 or 1.
    CheckDlgButton(IdExtreme, o.extremeDownsampling == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdUpsampling, o.upsampling == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdRestart, o.restartAtStart == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdDelay, o.delayCompensation == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// Lists one row per input channel with the channel number as row data, then coloured rows for the
// speed signals and control values. The flags of a channel are looked at before its signal id,
// because they decide how that number is to be read.
void CResampContainerDlg::FillStream() {
    CQtParamInstance params(nullptr);
    m_stream.DeleteAllItems();
    CDescription const description = m_container.InputDescription();
    CString text;
    for (unsigned i = 0; i < description.YDims(); ++i) {
        CYChannelDescription const& y = description.Y(i);
        text.Format(L"%u", i);
        int const row = m_stream.AddItem(text, nullptr, static_cast<LONGLONG>(i));
        int const signal = y.AppSigId();
        if (y.flags() == 1) {
            // Two signals in one coded channel: the ids in the low and the high half.
            auto name = [&](int id) {
                CString n = id >= 0 ? CString(params.ApplicationSignalName(id)) : CString();
                return n.IsEmpty() ? CString(L"---") : Named(n, id);
            };
            // For example 0x0007000C stands for the ids 12 and 7, shown in that order.
            m_stream.SetItemText(row, 1, name(signal & 0xFFFF) + L" | " + name((signal >> 16) & 0xFFFF));
        } else if (y.flags() == 8) {
            m_stream.SetItemText(row, 1, platform::LoadLibraryString(43246));
        } else if (signal == -1) {
            m_stream.SetItemText(row, 1, platform::LoadLibraryString(43247));
        } else {
            m_stream.SetItemText(row, 1, Named(params.ApplicationSignalName(signal), signal));
            CString groups;
            // A signal can occur more than once in the same group. Insert reports true only for
            // the first occurrence, so each group is named once.
            std::set<int> seen;
            for (auto const& entry : params.SensorGroupList())
                if (entry.second.SensorId == signal && seen.insert(entry.first.part[0]).second) {
                    if (!groups.IsEmpty())
                        groups += L", ";
                    groups += Named(params.SensorGroupName(entry.first.part[0]), entry.first.part[0]);
                }
            m_stream.SetItemText(row, 2, groups.IsEmpty() ? CString(L"---") : groups);
        }
    }
    auto extra = [&](std::set<int> const& ids, CString const& kind, COLORREF colour) {
        for (int id : ids) {
            // The row data -1 tells these rows from channel rows, whose data starts at 0.
            int const row = m_stream.AddItem(L" ", nullptr, static_cast<LONGLONG>(-1));
            m_stream.SetItemText(row, 1, Named(params.ApplicationSignalName(id), id));
            m_stream.SetItemText(row, 2, kind);
            m_stream.SetRowColors(row, RGB(0, 0, 0), colour);
        }
    };
    extra(m_container.SpeedSignals(), VarnockLoadString(varnock_text::SpeedSource), kSpeedRow);
    extra(m_container.ControlValues(), VarnockLoadString(varnock_text::ControlValue), kValueRow);
    m_stream.AutosizeColumnWidth(-1);
}

// Builds, for each speed source, the rotors that can serve as its reference, and shows the one now
// set. The combo of a row gets the address of its map in m_choices, so that map has to live as
// long as the row; adding further sources does not move it, since std::map keeps its elements in
// place.
void CResampContainerDlg::FillRotors() {
    m_rotors.DeleteAllItems();
    int const mode = m_container.CurrentModeId();
    CQtParamInstance params(nullptr);
    // Without a current mode there are no speed relations to look up, so the mode text and the
    // list stay empty.
    if (mode == -1) {
        SetDlgItemText(IdMode, L"");
        return;
    }
    SetDlgItemText(IdMode, params.ModeName(mode));
    for (auto const& [source, rotor] : m_container.ReferenceRotors()) {
        CString name = params.ApplicationSignalName(source);
        if (name.IsEmpty())
            name.Format(L"(Sensor %d)", source);
        int const row = m_rotors.AddItem(name, nullptr, static_cast<LONGLONG>(source));
        Choices& choices = m_choices[source];
        choices.clear();
        CString self;
        self.Format(L"(Sensor %s)", params.ApplicationSignalName(source));
        // The id -1 stands for the speed source itself, with no rotor chosen. This entry is
        // present for every source.
        choices[-1] = self;
        // A location is offered when the lowest bit of its property flag is set and its speed in
        // the current mode comes from this source.
        for (auto const& location : params.Location())
            if ((params.LocationPropertyFlag(location.first.part[0]) & 1u) != 0 &&
                params.SpeedInfoOfRotor(mode, location.first.part[0]) == source)
                choices[location.first.part[0]] = params.LocationName(location.first.part[0]);
        // A rotor set earlier may not qualify in this mode. It is added with a text that says so,
        // which keeps the current setting visible: with rotor 5 set and only 3 offered, the list
        // holds -1, 3 and 5.
        if (rotor != -1 && choices.count(rotor) == 0) {
            CString inactive;
            inactive.Format(L"(%s, %s)", params.LocationName(rotor),
                            VarnockLoadString(varnock_text::Inactive).GetString());
            choices[rotor] = inactive;
        }
        // One entry means that only the source itself is left, so plain text replaces the combo.
        if (choices.size() == 1)
            m_rotors.SetItemText(row, 1, VarnockLoadString(varnock_text::Self));
        else
            m_rotors.SetComboBox(row, 1, &choices, rotor, -1);
        // Writes the text just set once more, this time with the colour that marks a chosen rotor.
        if (rotor != -1)
            m_rotors.SetItemText(row, 1, m_rotors.GetItemText(row, 1), RGB(0, 0, 0), kChosenRotor);
    }
    m_rotors.AutosizeColumnWidth(-1);
}

CResampContainerDlg::Choices const* CResampContainerDlg::ChoicesOf(int speedSource) const {
    // A lookup with find leaves the map as it is, where the index operator would add an empty
    // entry for an unknown source.
    auto const found = m_choices.find(speedSource);
    return found != m_choices.end() ? &found->second : nullptr;
}

// Takes effect at once, without Apply. The list gives back only the text, so the id is searched in
// the choices that FillRotors stored for this source; a text that matches none changes nothing.
void CResampContainerDlg::RotorChosen(int row) {
    int const source = m_rotors.GetItemData(row);
    Choices const* choices = ChoicesOf(source);
    if (choices == nullptr)
        return;
    CString const text = m_rotors.GetComboText(row, 1);
    // Ids are visited in ascending order, so among equal texts the lowest id is taken.
    for (auto const& [id, name] : *choices)
        if (name == text) {
            m_container.SetReferenceRotor(source, id);
            return;
        }
}

bool CResampContainerDlg::Apply() {
    // Starts from the container's current options, so a field without a control here keeps its
    // value.
    ResampContainerOptions o = m_container.Options();
    CString speed, warn;
    GetDlgItemText(IdMinSpeed, speed);
    GetDlgItemText(IdWarn, warn);
    wchar_t* end = nullptr;
    float const rpm = std::wcstof(speed.GetString(), &end);
    // The text counts only if it is a number to its end. Empty input leaves end at the start,
    // "12x" stops at the x, and "inf" or a number too large for a float fails the isfinite test.
    bool const speedRead = end != speed.GetString() && *end == L'\0' && rpm >= 0.0f && std::isfinite(rpm);
    long const percent = std::wcstol(warn.GetString(), &end, 10);
    bool const warnRead = end != warn.GetString() && *end == L'\0' && percent >= 0 && percent <= UINT_MAX;
    // Both numbers are judged before any option is changed, so a bad one leaves the container as
    // it was. If both are bad, the focus goes to the speed first.
    if (!speedRead || !warnRead) {
        AfxMessageBox(VarnockLoadString(varnock_text::EnterANumber), MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(speedRead ? IdWarn : IdMinSpeed));
        return false;
    }
    o.minSpeedRpm = rpm;
    o.warnPercent = static_cast<unsigned>(percent);
    o.extremeDownsampling = IsDlgButtonChecked(IdExtreme) == BST_CHECKED ? 1 : 0;
    o.upsampling = IsDlgButtonChecked(IdUpsampling) == BST_CHECKED ? 1 : 0;
    o.restartAtStart = IsDlgButtonChecked(IdRestart) == BST_CHECKED ? 1 : 0;
    o.delayCompensation = IsDlgButtonChecked(IdDelay) == BST_CHECKED ? 1 : 0;
    m_container.SetOptions(o);
    return true;
}

BOOL CResampContainerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

LRESULT CResampContainerDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRefresh) {
        Refill();
        return 0;
    }
    // wParam carries the row and lParam the column; the rotor combos are in column 1.
    if (message == WM_XLISTCTRL_COMBO_SELECTION && static_cast<int>(lParam) == 1) {
        RotorChosen(static_cast<int>(wParam));
        return 0;
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}

void CResampContainerDlg::OnOK() {
    // Input that cannot be read keeps the window open at that control.
    if (Apply())
        DestroyWindow();
}

// Drops option edits that were not applied. Rotors already picked stay set, since RotorChosen
// passed them on.
void CResampContainerDlg::OnCancel() { DestroyWindow(); }
