/*
 * Edits the settings of a modulation spectrogram and shows what they mean for the block of spectra
 * at the input. FillInfo derives the block length, the step between spectra and the angle flag
 * from the captured description; FillCombos and UpdateResolution work from these three members, so
 * it has to run before them. WriteControls brings the state to the screen in that order, and
 * ReadControls takes the choices back. A length or advance of 0 stands for the "(maximal)" entry
 * throughout.
 */
#include "processing-modules/ui/ModulationsspektrogrammDialogWindow.h"
#include "processing-modules/TessilStrings.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <cmath>

namespace {

enum : UINT {
    IdModInputGroup = 2124,
    IdModFftLengthLabel = 2125,
    IdModAdvanceLabel = 2062,
    IdModResolutionLabel = 2064,
    IdModWindowLabel = 2127,
    IdModDcLabel = 2129,
    IdModKeyLabel = 2128,
    IdModReceivedGroup = 2177
};

constexpr unsigned kModMaximumText = 83;  // "(maximal)"
constexpr unsigned kModTimeText = 80;     // "entsprechend"
// The value is 1/360, the revolutions in one degree: multiplying turns degrees into revolutions
// (720 becomes 2), dividing turns revolutions into degrees (2 becomes 720).
constexpr float kModDegreesPerRevolution = 0.002777778f;

const DialogTemplate kModulationsspektrogrammTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    230,
    330,
    MAKEINTRESOURCEW(56052),
    nullptr,
    0,
    {
        {WC_BUTTON, IdModInputGroup, MAKEINTRESOURCEW(56053), BS_GROUPBOX | WS_VISIBLE, 5, 5, 220, 56},
        {WC_EDIT, CModulationsspktgDialogWindow::IdInfo1, L"", ES_READONLY | WS_VISIBLE, 12, 17, 206, 12},
        {WC_EDIT, CModulationsspktgDialogWindow::IdInfo2, L"", ES_READONLY | WS_VISIBLE, 12, 30, 206, 12},
        {WC_EDIT, CModulationsspktgDialogWindow::IdInfo3, L"", ES_READONLY | WS_VISIBLE, 12, 43, 206, 12},
        {WC_STATIC, IdModFftLengthLabel, MAKEINTRESOURCEW(56054), WS_VISIBLE, 12, 68, 70, 10},
        {WC_COMBOBOX, CModulationsspktgDialogWindow::IdFftLength, L"",
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 90, 66, 128, 100},
        {WC_STATIC, IdModAdvanceLabel, MAKEINTRESOURCEW(56055), WS_VISIBLE, 12, 86, 70, 10},
        {WC_COMBOBOX, CModulationsspktgDialogWindow::IdAdvance, L"",
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 90, 84, 128, 100},
        {WC_STATIC, IdModResolutionLabel, MAKEINTRESOURCEW(56056), WS_VISIBLE, 12, 104, 70, 10},
        {WC_EDIT, CModulationsspktgDialogWindow::IdResolution, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 90, 102, 128,
         12},
        {WC_STATIC, IdModWindowLabel, MAKEINTRESOURCEW(56057), WS_VISIBLE, 12, 122, 70, 10},
        {WC_COMBOBOX, CModulationsspktgDialogWindow::IdWindowing, L"",
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 90, 120, 128, 80},
        {WC_STATIC, IdModDcLabel, MAKEINTRESOURCEW(56058), WS_VISIBLE, 12, 140, 70, 10},
        {WC_BUTTON, CModulationsspktgDialogWindow::IdZeroDc, MAKEINTRESOURCEW(56059),
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 90, 140, 128, 10},
        {WC_BUTTON, CModulationsspktgDialogWindow::IdModulationIndex, MAKEINTRESOURCEW(56060),
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 90, 154, 128, 10},
        {WC_STATIC, CModulationsspktgDialogWindow::IdOffsetLabel, MAKEINTRESOURCEW(56061), WS_VISIBLE, 100, 170, 50,
         10},
        {WC_EDIT, CModulationsspktgDialogWindow::IdOffset, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 152, 168, 66, 12},
        {WC_STATIC, IdModKeyLabel, MAKEINTRESOURCEW(56062), WS_VISIBLE, 12, 186, 206, 10},
        {WC_LISTVIEW, CModulationsspktgDialogWindow::IdResultKey, L"",
         LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 12, 198, 206, 32},
        {WC_BUTTON, IdModReceivedGroup, MAKEINTRESOURCEW(56063), BS_GROUPBOX | WS_VISIBLE, 5, 236, 220, 70},
        {WC_LISTBOX, CModulationsspktgDialogWindow::IdReceived, L"",
         WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_VISIBLE, 12, 248, 206, 52},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 312, 55, 14},
        {WC_BUTTON, CModulationsspktgDialogWindow::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 87, 312,
         55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 170, 312, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration
    g_modulationsspektrogrammTemplate(CModulationsspktgDialogWindow::kTemplateId, kModulationsspektrogrammTemplate);

// The position in this list is cast to and from CIpWindow::WindowType, so the order has to match
// the values of that enum. The combo box has no CBS_SORT, which would break the match.
wchar_t const* const kModWindowItems[] = {L"Keine", L"Hamming", L"von Hann", L"Blackman", L"Kaiser", L"Bartlett"};
// Both tables have to stay ascending, because FillCombos stops at the first value that is larger
// than the block.
unsigned const kModLengths[] = {32, 64, 128, 256, 512, 1024, 2048};
unsigned const kModAdvances[] = {8, 16, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024};

CString ModUnitText(unsigned unit) { return CMeasuringUnit(unit, 0, 1, 1.0f, 0).prefixunit(); }

CComboBox* ModCombo(CWnd& window, int id) { return static_cast<CComboBox*>(window.GetDlgItem(id)); }

// The item whose data is the value; the first ("(maximal)") when none is.
void ModSelect(CComboBox* combo, unsigned value) {
    int selection = 0;
    for (int i = 0; i < combo->GetCount(); ++i)
        if (combo->GetItemData(i) == value)
            selection = i;
    combo->SetCurSel(selection);
}

unsigned ModSelected(CComboBox* combo) {
    // GetCurSel gives -1 without a selection; this is reported as 0, the same as "(maximal)".
    int const selection = combo->GetCurSel();
    return selection < 0 ? 0u : static_cast<unsigned>(combo->GetItemData(selection));
}

}  // namespace

CModulationsspktgDialogWindow::CModulationsspktgDialogWindow(CModulationsspktgDialog& state)
    : StateDialogWindow(kTemplateId, state) {}

void CModulationsspktgDialogWindow::FillCombos() {
    auto fill = [this](int id, auto const& values) {
        CComboBox* combo = ModCombo(*this, id);
        combo->ResetContent();
        // The number is kept as item data, so reading a choice back does not depend on the text of
        // the label.
        combo->SetItemData(combo->AddString(TessilLoadString(kModMaximumText)), 0);
        for (unsigned value : values) {
            // A block length of 0 means that no block is known, and every value is offered. With a
            // block of 200 spectra the lengths end at 128 and the advances at 192.
            if (m_blockLength != 0 && value > m_blockLength)
                break;
            // On a time axis the label adds the duration in milliseconds: 128 spectra at a step of
            // 0.002 s read "128 (256ms)". The step is 0 while nothing is captured, and so is the
            // duration shown.
            CString text;
            if (m_angle)
                text.Format(L"%3u (%3d°)", value, static_cast<int>(std::lround(value * m_d0 * 360.0f)));
            else
                text.Format(L"%3u (%3dms)", value, static_cast<int>(std::lround(value * m_d0 * 1000.0f)));
            combo->SetItemData(combo->AddString(text), value);
        }
    };
    fill(IdFftLength, kModLengths);
    fill(IdAdvance, kModAdvances);
}

void CModulationsspktgDialogWindow::FillInfo() {
    std::optional<CDescription> const captured = m_state.Captured();
    // Reset before the test, so that without a captured description no values of an earlier input
    // remain: the combo boxes then offer all sizes and the resolution field stays empty.
    m_blockLength = 0;
    m_d0 = 0.0f;
    m_angle = false;
    if (!captured)
        return;
    // Axis 0 runs from spectrum to spectrum and supplies the length and step of the block; axis 1
    // runs along the lines of one spectrum and supplies the range and resolution shown in the
    // third line.
    CXChannelDescription const& x0 = captured->X(0);
    CXChannelDescription const& x1 = captured->X(1);
    m_blockLength = static_cast<unsigned>(x0.size());
    m_d0 = x0.delta();
    unsigned const unit = x0.unit().pod().unit();
    m_angle = unit == CMeasuringUnit::muDegree || unit == CMeasuringUnit::muRevolution;
    CString line;
    line.Format(L"Blocklänge: %u Spektren, ", m_blockLength);
    SetDlgItemText(IdInfo1, line);
    // Length of the block in the unit of axis 0. On a time axis, 500 spectra at 0.002 s give 1 s,
    // shown as 1000.0 ms.
    float const span = static_cast<float>(m_blockLength) * m_d0;
    if (!m_angle) {
        line.Format(L"%s %4.1f ms", TessilLoadString(kModTimeText).GetString(), static_cast<double>(span * 1000.0f));
        SetDlgItemText(IdInfo2, line);
        line.Format(L"Spektren bis %4.0f Hz, Auflösung %4.1f", static_cast<double>(x1.size() * x1.delta()),
                    static_cast<double>(x1.delta()));
    } else {
        // The axis's own unit is printed first and the converted value second: a span of 720
        // degrees reads as 720° = 2.0 revolutions, a span of 2 revolutions as 2.0 revolutions =
        // 720°.
        if (unit == CMeasuringUnit::muDegree)
            line.Format(L"%s %4.0f° = %3.1f %s", TessilLoadString(kModTimeText).GetString(), static_cast<double>(span),
                        static_cast<double>(span * kModDegreesPerRevolution),
                        ModUnitText(CMeasuringUnit::muRevolution).GetString());
        else
            line.Format(L"%s %3.1f %s = %4.0f°", TessilLoadString(kModTimeText).GetString(), static_cast<double>(span),
                        ModUnitText(CMeasuringUnit::muRevolution).GetString(),
                        static_cast<double>(span / kModDegreesPerRevolution));
        SetDlgItemText(IdInfo2, line);
        line.Format(L"Spektren bis %4.0f %s, Auflösung %4.1f", static_cast<double>(x1.size() * x1.delta()),
                    ModUnitText(CMeasuringUnit::muOrder).GetString(), static_cast<double>(x1.delta()));
    }
    SetDlgItemText(IdInfo3, line);
}

void CModulationsspktgDialogWindow::FillReceived() {
    tessilui::FillListBox(*this, IdReceived, m_state.ReceivedLines());
}

void CModulationsspktgDialogWindow::UpdateResolution() {
    unsigned length = ModSelected(ModCombo(*this, IdFftLength));
    // With "(maximal)" selected the resolution is worked out for the whole block.
    if (length == 0)
        length = m_blockLength;
    CString text;
    // Keeps both divisions below away from zero. If the length or the step is unknown, the text
    // stays empty and clears the field.
    if (length != 0 && m_d0 > 0.0f) {
        // Half the rate at which the spectra follow each other is the highest modulation
        // frequency, and the inverse of the transform's duration is the line spacing. For 128
        // spectra at 0.002 s that is 0.5 / 0.002 = 250 Hz and 1 / 0.256 = 3.9 Hz.
        double const top = 0.5 / m_d0;
        double const step = 1.0 / (length * m_d0);
        if (m_angle)
            text.Format(L"%4.0f / %4.1f (mod)%s", top, step, ModUnitText(CMeasuringUnit::muOrder).GetString());
        else
            text.Format(L"%4.0f / %4.1f Hz (mod)", top, step);
    }
    SetDlgItemText(IdResolution, text);
}

void CModulationsspktgDialogWindow::ShowOffset(bool show) {
    for (int id : {static_cast<int>(IdOffsetLabel), static_cast<int>(IdOffset)})
        GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CModulationsspktgDialogWindow::WriteControls() {
    // The order matters: FillInfo sets the block length and step for the labels, FillCombos
    // empties the boxes and with them their selection, and only then can the stored values be
    // selected. UpdateResolution comes last because it reads the selected length.
    FillInfo();
    FillCombos();
    // A stored length that is larger than the block is not in the list and shows as "(maximal)".
    // With 1024 stored and a block of 512, the next ReadControls therefore writes 0 to the state.
    ModSelect(ModCombo(*this, IdFftLength), m_state.values.fft_length);
    ModSelect(ModCombo(*this, IdAdvance), m_state.values.advance);
    ModCombo(*this, IdWindowing)->SetCurSel(static_cast<int>(m_state.values.window));
    static_cast<CButton*>(GetDlgItem(IdZeroDc))->SetCheck(m_state.values.zero_dc ? BST_CHECKED : BST_UNCHECKED);
    static_cast<CButton*>(GetDlgItem(IdModulationIndex))
        ->SetCheck(m_state.values.modulation_index ? BST_CHECKED : BST_UNCHECKED);
    CString offset;
    offset.Format(L"%g", static_cast<double>(m_state.values.index_offset));
    SetDlgItemText(IdOffset, offset);
    ShowOffset(m_state.values.modulation_index);
    m_resultKey.fill(m_state.values.result_key);
    FillReceived();
    UpdateResolution();
}

void CModulationsspktgDialogWindow::Refresh() { WriteControls(); }

void CModulationsspktgDialogWindow::DoDataExchange(CDataExchange* pDX) {
    // Only the key control is bound here. The other controls are set by WriteControls and read by
    // ReadControls, so UpdateData does not transfer their values.
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdResultKey, m_resultKey);
}

BOOL CModulationsspktgDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The window names do not depend on the input and are added once; FillCombos rebuilds only the
    // other two boxes. They have to be in place before WriteControls selects one by position.
    for (wchar_t const* item : kModWindowItems)
        ModCombo(*this, IdWindowing)->AddString(item);
    tessilui::ShowInstrumentAndParameter(m_resultKey);
    WriteControls();
    D3dLayoutChild(IdModReceivedGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdReceived, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

// Keeps the two check boxes from being on together, though both may be off. They are automatic
// check boxes, so GetCheck already returns the new state when the click is reported, and SetCheck
// reports no click of its own. Checking IdModulationIndex while IdZeroDc is on clears IdZeroDc and
// shows the offset field.
void CModulationsspktgDialogWindow::OnSwitch(int id) {
    auto* zero = static_cast<CButton*>(GetDlgItem(IdZeroDc));
    auto* index = static_cast<CButton*>(GetDlgItem(IdModulationIndex));
    if (id == IdZeroDc && zero->GetCheck() == BST_CHECKED)
        index->SetCheck(BST_UNCHECKED);
    if (id == IdModulationIndex && index->GetCheck() == BST_CHECKED)
        zero->SetCheck(BST_UNCHECKED);
    ShowOffset(index->GetCheck() == BST_CHECKED);
}

bool CModulationsspktgDialogWindow::OnButton(int id) {
    // False tells the caller that the button was not handled here.
    if (id != IdZeroDc && id != IdModulationIndex)
        return false;
    OnSwitch(id);
    return true;
}

BOOL CModulationsspktgDialogWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Of the combo boxes only the FFT length enters the resolution, so a change of the advance or
    // the window needs no update.
    if (LOWORD(wParam) == IdFftLength && HIWORD(wParam) == CBN_SELCHANGE) {
        UpdateResolution();
        return TRUE;
    }
    return CProcModuleDialogWindow::OnCommand(wParam, lParam);
}

void CModulationsspktgDialogWindow::ReadControls() {
    ModulationSettings& values = m_state.values;
    values.fft_length = ModSelected(ModCombo(*this, IdFftLength));
    values.advance = ModSelected(ModCombo(*this, IdAdvance));
    int const window = ModCombo(*this, IdWindowing)->GetCurSel();
    // Without a selection the position is -1, which is no window type; the state then keeps its
    // present one.
    if (window >= 0)
        values.window = static_cast<CIpWindow::WindowType>(window);
    values.zero_dc = static_cast<CButton*>(GetDlgItem(IdZeroDc))->GetCheck() == BST_CHECKED;
    values.modulation_index = static_cast<CButton*>(GetDlgItem(IdModulationIndex))->GetCheck() == BST_CHECKED;
    CString offset;
    GetDlgItemText(IdOffset, offset);
    // Text that does not begin with a number, an empty field included, gives 0. The field is read
    // even while it is hidden, so the offset is kept when the modulation index is off.
    values.index_offset = static_cast<float>(std::wcstod(offset.GetString(), nullptr));
    tessilui::TakeInstrumentAndParameter(m_resultKey, values.result_key);
}

void CModulationsspktgDialogWindow::StateApply() {
    if (!m_state.OnApply())
        AfxMessageBox(m_state.error, MB_ICONERROR);
}

void CModulationsspktgDialogWindow::OnOK() {
    // Copies the screen into the state first, since the state's OnOK has no access to the
    // controls.
    ReadControls();
    if (!m_state.OnOK()) {
        // A refusal leaves the window open with the entries as typed, so they can be corrected.
        // The state's values have already been overwritten by ReadControls at this point.
        AfxMessageBox(m_state.error, MB_ICONERROR);
        return;
    }
    Close();
}
